#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/WinApi.h"

#include <QPainter>

#include <QCursor>
#include <QFont>
#include <QPalette>

#include <algorithm>
#include <array>
#include <utility>

// --- Qt translations -------------------------------------------------------------

namespace {

struct KeyMap {
    int Qt;
    WORD Vk;
};
constexpr std::array<KeyMap, 26> KeyTable{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
}};

}  // namespace

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s << ssShift;
    if (modifiers & Qt::AltModifier)
        s << ssAlt;
    if (modifiers & Qt::ControlModifier)
        s << ssCtrl;
    if (buttons & Qt::LeftButton)
        s << ssLeft;
    if (buttons & Qt::RightButton)
        s << ssRight;
    if (buttons & Qt::MiddleButton)
        s << ssMiddle;
    return s;
}

TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

WORD VirtualKeyFromQt(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<WORD>(key);  // the same codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    for (const auto& k : KeyTable)
        if (k.Qt == key)
            return k.Vk;
    return 0;
}

char KeyCharFromQt(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return '\t';
    default: break;
    }
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() < 128 && text[0].unicode() >= 32)
        return static_cast<char>(text[0].unicode());
    return 0;
}

std::optional<Qt::CursorShape> CursorShapeFromCursor(TCursor cursor)
{
    static constexpr std::array<std::pair<TCursor, Qt::CursorShape>, 14> Shapes{{
        {crArrow, Qt::ArrowCursor}, {crCross, Qt::CrossCursor}, {crIBeam, Qt::IBeamCursor},
        {crSizeNS, Qt::SizeVerCursor}, {crSizeWE, Qt::SizeHorCursor}, {crSizeAll, Qt::SizeAllCursor},
        {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNWSE, Qt::SizeFDiagCursor},
        {crHourGlass, Qt::WaitCursor}, {crHandPoint, Qt::PointingHandCursor}, {crNo, Qt::ForbiddenCursor},
        {crUpArrow, Qt::UpArrowCursor}, {crAppStart, Qt::BusyCursor}, {crHelp, Qt::WhatsThisCursor},
    }};
    for (const auto& [c, shape] : Shapes)
        if (c == cursor)
            return shape;
    return std::nullopt;
}

QColor QColorFromColor(TColor color)
{
    color = ColorToRGB(color);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
TColor ColorFromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// --- TComponent ----------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    destroying_ = true;
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[static_cast<size_t>(index)].get();
}

TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    const AnsiString wanted = name.UpperCase();
    for (const auto& c : components_)
        if (c->name_.UpperCase() == wanted)
            return c.get();
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this)
        return;
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    component->owner_ = this;
    components_.emplace_back(component);
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end())
        return;
    it->release();
    components_.erase(it);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last->owner_ = nullptr;
        last.reset();
    }
}

// --- TControl ----------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner, QWidget* widget)
    : TComponent(AOwner), widget_(widget), font_(std::make_unique<TFont>())
{
    if (auto* binding = dynamic_cast<IControlBinding*>(widget))
        binding->BindControl(this);
    widget_->hide();
    constraints_.OnChange = [this] {
        widget_->setMinimumSize(constraints_.MinWidth(), constraints_.MinHeight());
        widget_->setMaximumSize(constraints_.MaxWidth() > 0 ? constraints_.MaxWidth() : QWIDGETSIZE_MAX,
                                constraints_.MaxHeight() > 0 ? constraints_.MaxHeight() : QWIDGETSIZE_MAX);
        SetBounds(left_, top_, width_, height_);
    };
}

TControl::~TControl()
{
    BeginDestroy();
    if (auto* binding = dynamic_cast<IControlBinding*>(widget_.get()))
        binding->BindControl(nullptr);
    widget_->blockSignals(true);
    if (parent_) {
        TWinControl* parent = parent_;
        auto& list = parent->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        std::erase(parent->tabList_, this);
        parent_ = nullptr;
        if (!parent->Destroying())
            parent->ControlsChanged();
    }
    widget_.reset();
}

bool TControl::EventsAllowed() const
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->Destroying())
            return false;
    return true;
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == parent_ || AParent == this)
        return;
    TWinControl* old = parent_;
    auto* self = dynamic_cast<TWinControl*>(this);
    if (old) {
        auto& list = old->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        std::erase(old->tabList_, self);
    }
    parent_ = AParent;
    if (parent_) {
        parent_->controls_.push_back(this);
        if (self)
            parent_->tabList_.push_back(self);
    }
    widget_->setParent(parent_ ? parent_->ClientWidget() : nullptr);
    if (parent_ && parentColor_)
        SetParentColor(true);
    ApplyBounds();
    ApplyVisible();
    if (old)
        old->ControlsChanged();
    if (parent_) {
        parent_->ApplyTabOrder();
        parent_->ControlsChanged();
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = constraints_.ClampWidth(AWidth);
    AHeight = constraints_.ClampHeight(AHeight);
    const bool resized = AWidth != width_ || AHeight != height_;
    const bool moved = resized || ALeft != left_ || ATop != top_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    ApplyBounds();
    if (resized)
        Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width_, height_));
    if (moved && parent_)
        parent_->ControlsChanged();
}

void TControl::WidgetResized(int width, int height)
{
    width = constraints_.ClampWidth(width);
    height = constraints_.ClampHeight(height);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width_, height_));
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_SIZE) {
        Resized();
        Fire(OnResize, this);
    }
}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    const QPoint p = widget_->mapToGlobal(QPoint(point.x, point.y));
    return TPoint(p.x(), p.y());
}

TPoint TControl::ScreenToClient(const TPoint& point) const
{
    const QPoint p = widget_->mapFromGlobal(QPoint(point.x, point.y));
    return TPoint(p.x(), p.y());
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    ApplyVisible();
    if (parent_)
        parent_->ControlsChanged();
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    widget_->setEnabled(enabled);
}

void TControl::SetText(const AnsiString& text)
{
    if (text == text_)
        return;
    text_ = text;
    ApplyText();
}

void TControl::SetHint(const AnsiString& hint)
{
    hint_ = hint;
    ApplyHint();
}

void TControl::ApplyHint() { widget_->setToolTip(showHint_ ? QString::fromStdString(hint_.str()) : QString()); }

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    SetHint(hint_);
}

void TControl::SetColor(TColor color)
{
    parentColor_ = false;
    color_ = color;
    ApplyColor();
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (TControl* c : win->controls_)
            if (c->parentColor_) {
                c->SetColor(color);
                c->parentColor_ = true;
            }
}

void TControl::SetParentColor(bool on)
{
    if (on && parent_) {
        SetColor(parent_->Color());
    }
    parentColor_ = on;
}

void TControl::ApplyColor()
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, QColorFromColor(color_));
    palette.setColor(QPalette::Base, QColorFromColor(color_));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

void TControl::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (auto shape = CursorShapeFromCursor(cursor))
        widget_->setCursor(*shape);
    else if (HCURSOR own = cursor > 0 && Screen ? Screen->Cursors(cursor) : nullptr)
        widget_->setCursor(*static_cast<QCursor*>(own));
    else
        widget_->unsetCursor();
}

void TControl::ApplyFont()
{
    const FontShown now{font_->Name(), font_->Height(), font_->Color(), font_->Style().Contains(fsBold),
                        font_->Style().Contains(fsItalic), font_->Style().Contains(fsUnderline)};
    if (now == fontShown_)
        return;
    fontShown_ = now;
    QFont font(QString::fromStdString(now.Name.str()));
    // Negative heights are character heights; positive ones include the
    // leading above the characters, about a fifth.
    const int pixels = now.Height < 0 ? -now.Height : now.Height * 4 / 5;
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(now.Bold);
    font.setItalic(now.Italic);
    font.setUnderline(now.Underline);
    widget_->setFont(font);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::WindowText, QColorFromColor(now.Color));
    palette.setColor(QPalette::Text, QColorFromColor(now.Color));
    widget_->setPalette(palette);
}

int TControl::TextWidth(const AnsiString& text)
{
    ApplyFont();
    return widget_->fontMetrics().horizontalAdvance(QString::fromStdString(text.str()));
}

void TControl::BringToFront() { widget_->raise(); }
void TControl::SendToBack() { widget_->lower(); }
void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() { widget_->repaint(); }
void TControl::Update() { widget_->update(); }

void TControl::Click() { Fire(OnClick, this); }
void TControl::MouseClick(int, int) { Click(); }

void TControl::ContextPopup(int X, int Y)
{
    if (!popupMenu_ || !popupMenu_->AutoPopup() || !EventsAllowed())
        return;
    const TPoint at = ClientToScreen(TPoint(X, Y));
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(at.x, at.y);
}
void TControl::DblClick() { Fire(OnDblClick, this); }
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) { Fire(OnMouseDown, this, Button, Shift, X, Y); }
void TControl::MouseMove(TShiftState Shift, int X, int Y) { Fire(OnMouseMove, this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { Fire(OnMouseUp, this, Button, Shift, X, Y); }

void TControl::ApplyText() {}

void TControl::ApplyBounds()
{
    widget_->setGeometry(left_, top_, std::max(width_, 0), std::max(height_, 0));
}

void TControl::ApplyVisible()
{
    // A control shows only inside a parent; without one its widget would be
    // a window of its own.
    widget_->setVisible(visible_ && parent_ != nullptr);
}

// --- TWinControl -------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

TWinControl::~TWinControl()
{
    BeginDestroy();
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        delete child;  // leaves controls_ and its owner's list
    }
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        return nullptr;
    return controls_[static_cast<size_t>(index)];
}

HWND TWinControl::Handle() const { return static_cast<HWND>(Widget()); }
bool TWinControl::Focused() const { return Widget()->hasFocus(); }
void TWinControl::SetFocus() { Widget()->setFocus(); }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) { Fire(OnKeyDown, this, Key, Shift); }
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) { Fire(OnKeyUp, this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { Fire(OnKeyPress, this, Key); }

void TWinControl::SetTabStop(bool on)
{
    tabStop_ = on;
    Widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->tabList_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent())
        return;
    auto& list = Parent()->tabList_;
    std::erase(list, this);
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    Parent()->ApplyTabOrder();
}

void TWinControl::ApplyTabOrder()
{
    for (size_t i = 1; i < tabList_.size(); ++i)
        QWidget::setTabOrder(tabList_[i - 1]->Widget(), tabList_[i]->Widget());
}

// --- TGraphicControl, TCustomControl ------------------------------------------------------

namespace {

// Paints its control into the control's image and shows the image.
template <class Control, class Base>
class SelfPaintingWidget : public TControlWidget<Base> {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        TControlWidget<Base>::paintEvent(e);
        auto* control = dynamic_cast<Control*>(this->Control());
        if (!control)
            return;
        const QImage* shown = nullptr;
        CallGuarded([&] { shown = &control->PaintedImage(); });
        if (shown) {
            QPainter painter(this);
            painter.drawImage(QPoint(0, 0), *shown);
        }
    }
};

QImage SizedImage(const QImage& old, int width, int height)
{
    QImage resized(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!resized.isNull() && !old.isNull())
        QPainter(&resized).drawImage(0, 0, old);
    return resized;
}

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner, TWinControl* AParent)
    : TControl(AOwner, new SelfPaintingWidget<TGraphicControl, QWidget>()), image_(std::make_unique<QImage>()),
      canvas_(std::make_unique<TCanvas>(image_.get()))
{
    if (AParent)
        SetParent(AParent);
}

TGraphicControl::~TGraphicControl() { BeginDestroy(); }

const QImage& TGraphicControl::PaintedImage()
{
    if (image_->width() != std::max(Width(), 0) || image_->height() != std::max(Height(), 0))
        Resized();
    Paint();
    return *image_;
}

void TGraphicControl::Resized() { *image_ = SizedImage(*image_, Width(), Height()); }

TCustomControl::TCustomControl(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new SelfPaintingWidget<TCustomControl, QWidget>()), image_(std::make_unique<QImage>()),
      canvas_(std::make_unique<TCanvas>(image_.get()))
{
    if (AParent)
        SetParent(AParent);
}

TCustomControl::~TCustomControl() { BeginDestroy(); }

const QImage& TCustomControl::PaintedImage()
{
    if (image_->width() != std::max(Width(), 0) || image_->height() != std::max(Height(), 0))
        Resized();
    Paint();
    return *image_;
}

void TCustomControl::Resized() { *image_ = SizedImage(*image_, Width(), Height()); }
