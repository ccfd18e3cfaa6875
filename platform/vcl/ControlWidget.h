// Inside the layer only: the Qt side of the controls. TControlWidget<Base>
// is a Qt widget that passes the operator's mouse and keyboard on to its
// control in the class library's terms.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

#include <functional>
#include <optional>

// Every call from Qt into the program's handlers goes through here: an
// Exception or std::exception that leaves the call is shown in the
// application's error box and the event loop goes on, as the class
// library's message loop does.
void CallGuarded(const std::function<void()>& call);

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
// The Qt font that draws as the canvas draws in the font: its face, pixel
// height, weight and slant, without smoothing.
QFont QFontFromFont(const TFont& font);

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

    // Whether the widget passes the mouse press on to Qt's own handling
    // first; a widget that handles a button itself says no.
    virtual bool PressReachesQt(const QMouseEvent&) const { return true; }

    void mousePressEvent(QMouseEvent* e) override
    {
        // The widget acts first (a tree selects the node pressed), then the event.
        if (PressReachesQt(*e))
            Base::mousePressEvent(e);
        if (!control_)
            return;
        if (e->button() == Qt::LeftButton)
            leftPressed_ = true;
        const QPoint p = e->position().toPoint();
        CallGuarded([&] {
            control_->MouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
        });
        // The mouse is this control's: it does not go on to the controls it
        // lies on (a press on the live image is no press on its dockable
        // panel), as the class library sends a mouse message to one control.
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Base::mouseDoubleClickEvent(e);
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
        shift << ssDouble;
        CallGuarded([&] {
            control_->MouseDown(ButtonFromQt(e->button()), shift, p.x(), p.y());
            if (control_ && e->button() == Qt::LeftButton)
                control_->DblClick();
        });
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        if (!control_)
            return;
        const QPoint p = e->position().toPoint();
        CallGuarded([&] { control_->MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y()); });
        e->accept();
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
        CallGuarded([&] {
            control_->MouseUp(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
            if (click && control_)
                control_->MouseClick(p.x(), p.y());
            if (e->button() == Qt::RightButton && control_)
                control_->ContextPopup(p.x(), p.y());
        });
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        bool taken = false;
        CallGuarded([&] { taken = PassKeyPress(e); });
        if (taken) {
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        bool taken = false;
        CallGuarded([&] { taken = PassKeyRelease(e); });
        if (taken) {
            e->accept();
            return;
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
            CallGuarded([&] { control_->WidgetResized(e->size().width(), e->size().height()); });
    }

private:
    // True when a handler took the key (set it to 0).
    bool PassKeyPress(QKeyEvent* e)
    {
        auto* win = dynamic_cast<TWinControl*>(control_);
        if (!win)
            return false;
        WORD key = VirtualKeyFromQt(e->key());
        if (key != 0) {
            win->KeyDown(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
            if (key == 0)
                return true;
        }
        char c = KeyCharFromQt(*e);
        if (c != 0 && control_) {
            win->KeyPress(c);
            if (c == 0)
                return true;
        }
        return false;
    }
    bool PassKeyRelease(QKeyEvent* e)
    {
        auto* win = dynamic_cast<TWinControl*>(control_);
        if (!win)
            return false;
        WORD key = VirtualKeyFromQt(e->key());
        if (key == 0)
            return false;
        win->KeyUp(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
        return key == 0;
    }

    TControl* control_ = nullptr;
    bool leftPressed_ = false;
};

// The Items of a list control: a string list that tells the control of
// every change.
class TControlStrings : public TStringList {
public:
    std::function<void()> OnChange;

    void InsertObject(int index, const AnsiString& s, void* object) override
    {
        TStringList::InsertObject(index, s, object);
        Changed();
    }
    int AddObject(const AnsiString& s, void* object) override
    {
        ++updating_;
        const int index = TStringList::AddObject(s, object);
        --updating_;
        Changed();
        return index;
    }
    void Delete(int index) override
    {
        TStringList::Delete(index);
        Changed();
    }
    void Clear() override
    {
        TStringList::Clear();
        Changed();
    }
    void SetString(int index, const AnsiString& s) override
    {
        TStringList::SetString(index, s);
        Changed();
    }
    void Exchange(int index1, int index2) override
    {
        TStringList::Exchange(index1, index2);
        Changed();
    }
    void Move(int curIndex, int newIndex) override
    {
        TStringList::Move(curIndex, newIndex);
        Changed();
    }
    void SetText(const AnsiString& text) override
    {
        ++updating_;
        TStringList::SetText(text);
        --updating_;
        Changed();
    }

private:
    void Changed()
    {
        if (updating_ == 0 && OnChange)
            OnChange();
    }
    int updating_ = 0;
};
