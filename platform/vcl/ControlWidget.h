// Inside the layer only: the Qt side of the controls. TControlWidget<Base>
// is a Qt widget that passes the operator's mouse and keyboard on to its
// control in the class library's terms.
#pragma once

#include "platform/vcl/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

#include <optional>

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
TMouseButton ButtonFromQt(Qt::MouseButton button);
// The virtual key code of a Qt key, 0 for keys without one.
WORD VirtualKeyFromQt(int key);
// The character a key press types, 0 for none or for a character outside ASCII.
char KeyCharFromQt(const QKeyEvent& event);
QColor QColorFromColor(TColor color);
// The Qt shape of a cursor; none for crDefault and cursors without one.
std::optional<Qt::CursorShape> CursorShapeFromCursor(TCursor cursor);
TColor ColorFromQColor(const QColor& color);

// Lets a control tell its widget whom to report to.
class IControlBinding {
public:
    virtual ~IControlBinding() = default;
    virtual void BindControl(TControl* control) = 0;
};

template <class Base>
class TControlWidget : public Base, public IControlBinding {
public:
    template <class... Args>
    explicit TControlWidget(Args&&... args) : Base(std::forward<Args>(args)...) {}
    void BindControl(TControl* control) override { control_ = control; }

protected:
    TControl* Control() const { return control_; }

    void mousePressEvent(QMouseEvent* e) override
    {
        // The widget acts first (a tree selects the node pressed), then the event.
        Base::mousePressEvent(e);
        if (!control_)
            return;
        if (e->button() == Qt::LeftButton)
            leftPressed_ = true;
        const QPoint p = e->position().toPoint();
        control_->MouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Base::mouseDoubleClickEvent(e);
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
        shift << ssDouble;
        control_->MouseDown(ButtonFromQt(e->button()), shift, p.x(), p.y());
        if (e->button() == Qt::LeftButton)
            control_->DblClick();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        control_->MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Base::mouseReleaseEvent(e);
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        const bool click = e->button() == Qt::LeftButton && leftPressed_ && this->rect().contains(p);
        if (e->button() == Qt::LeftButton)
            leftPressed_ = false;
        control_->MouseUp(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
        if (click && control_)
            control_->Click();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        auto* win = dynamic_cast<TWinControl*>(control_);
        if (win) {
            WORD key = VirtualKeyFromQt(e->key());
            if (key != 0) {
                win->KeyDown(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
                if (key == 0) {
                    e->accept();
                    return;
                }
            }
            char c = KeyCharFromQt(*e);
            if (c != 0) {
                win->KeyPress(c);
                if (c == 0) {
                    e->accept();
                    return;
                }
            }
        }
        Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (auto* win = dynamic_cast<TWinControl*>(control_)) {
            WORD key = VirtualKeyFromQt(e->key());
            if (key != 0) {
                win->KeyUp(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
                if (key == 0) {
                    e->accept();
                    return;
                }
            }
        }
        Base::keyReleaseEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        if (control_)
            control_->ApplyFont();
        Base::paintEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        Base::resizeEvent(e);
        if (control_ && this->isWindow())
            control_->WidgetResized(e->size().width(), e->size().height());
    }

private:
    TControl* control_ = nullptr;
    bool leftPressed_ = false;
};
