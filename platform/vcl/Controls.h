// The component and control base of the class library: TComponent owns and
// destroys the components given to it, TControl is a visible control with
// position, size, caption and the mouse events, TWinControl a control that
// holds other controls and takes the keyboard. Each control owns the Qt
// widget that shows it; the values the code reads back are kept here, so
// they never depend on a display.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/Types.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class QImage;
class TWinControl;
class TPopupMenu;

// A message sent to a control's WndProc; Result is what Perform returns.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Results of modal forms and message dialogs (the same numbers as IDOK ...).
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateValue>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Border styles of forms; a control's border takes the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A handler that sets Key to 0 takes the key: the control does not see it.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Destroys the components it owns, newest first.
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    AnsiString Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name, ignoring case; nullptr when none.
    TComponent* FindComponent(const AnsiString& name) const;
    // Takes over ownership of the component from its present owner.
    void InsertComponent(TComponent* component);
    // Gives up ownership without destroying the component.
    void RemoveComponent(TComponent* component);
    void DestroyComponents();

    // True from the start of destruction on; no events are fired then.
    bool Destroying() const { return destroying_; }

protected:
    void BeginDestroy() { destroying_ = true; }

private:
    TComponent* owner_ = nullptr;
    std::vector<std::unique_ptr<TComponent>> components_;
    AnsiString name_;
    int tag_ = 0;
    bool destroying_ = false;
};

// Size limits of a control; 0 is no limit. SetBounds keeps the size
// within them, and a change applies them to the present size at once.
class TSizeConstraints {
public:
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int v) { Set(minWidth_, v); }
    void SetMinHeight(int v) { Set(minHeight_, v); }
    void SetMaxWidth(int v) { Set(maxWidth_, v); }
    void SetMaxHeight(int v) { Set(maxHeight_, v); }
    // The width and height these limits allow.
    int ClampWidth(int w) const { return Clamp(w, minWidth_, maxWidth_); }
    int ClampHeight(int h) const { return Clamp(h, minHeight_, maxHeight_); }

    std::function<void()> OnChange;

private:
    static int Clamp(int v, int lo, int hi)
    {
        if (hi > 0 && v > hi)
            v = hi;
        if (lo > 0 && v < lo)
            v = lo;
        return v;
    }
    void Set(int& field, int v)
    {
        field = v < 0 ? 0 : v;
        if (OnChange)
            OnChange();
    }
    int minWidth_ = 0;
    int minHeight_ = 0;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
};

class TControl : public TComponent {
public:
    // Takes ownership of the widget that shows the control.
    TControl(TComponent* AOwner, QWidget* widget);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Keeps the size within the Constraints; a new size sends WM_SIZE,
    // whose default handling fires OnResize.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TSizeConstraints* Constraints() { return &constraints_; }
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    TRect BoundsRect() const { return TRect(left_, top_, left_ + width_, top_ + height_); }
    TRect ClientRect() const { return TRect(0, 0, width_, height_); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Caption and Text are one value, as in the class library.
    AnsiString Caption() const { return text_; }
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& text);
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& hint);
    bool ShowHint() const { return showHint_; }
    virtual void SetShowHint(bool show);
    TColor Color() const { return color_; }
    // Setting a colour ends ParentColor; the controls inside that take their
    // parent's colour follow.
    void SetColor(TColor color);
    // With ParentColor the control shows its parent's colour.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    // Opened by a right click on the control (when its AutoPopup is on).
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align) { align_ = align; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // The control's font; the screen follows changes made to it.
    TFont* Font() const { return font_.get(); }
    // The width in pixels of the text in the control's font as it is drawn
    // on the screen.
    int TextWidth(const AnsiString& text);

    // A point of the control in screen coordinates and back.
    TPoint ClientToScreen(const TPoint& point) const;
    TPoint ScreenToClient(const TPoint& point) const;

    // Sends the message to WndProc at once and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Handles every message sent to the control; a control that handles
    // messages of its own replaces it and passes the others on to this one.
    virtual void WndProc(TMessage& Message);

    void BringToFront();
    void SendToBack();
    virtual void Invalidate();
    void Repaint();
    void Refresh() { Repaint(); }
    void Update();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The operator's actions as the layer passes them on from the widget;
    // each fires its event. Tests may call them to act as the operator.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // A left click at the position (pressed and released on the control);
    // fires OnClick unless the control handles clicks its own way.
    virtual void MouseClick(int X, int Y);
    // A right click released at the position: opens the PopupMenu at the
    // mouse when it has one with AutoPopup on.
    virtual void ContextPopup(int X, int Y);

    // For the layer: the widget that shows the control.
    QWidget* Widget() const { return widget_.get(); }
    // For the layer: the widget was resized on screen (a form by the operator).
    void WidgetResized(int width, int height);
    // For the layer: gives the widget the font's present description.
    void ApplyFont();

protected:
    // False while the control or its owner is being destroyed.
    bool EventsAllowed() const;
    template <class Event, class... Args>
    void Fire(const Event& event, Args&&... args) const
    {
        if (event && EventsAllowed())
            event(std::forward<Args>(args)...);
    }
    // Shows the present values on the widget; a control with its own way of
    // showing its text or place replaces these.
    virtual void ApplyText();
    virtual void ApplyBounds();
    virtual void ApplyVisible();
    virtual void ApplyColor();
    // Shows the hint as the widget's tool tip (when ShowHint is on).
    virtual void ApplyHint();
    // Called for a new size, before OnResize.
    virtual void Resized() {}

private:
    std::unique_ptr<QWidget> widget_;
    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    bool parentColor_ = false;
    TPopupMenu* popupMenu_ = nullptr;
    TSizeConstraints constraints_;
    AnsiString text_;
    AnsiString hint_;
    TColor color_ = clBtnFace;
    TAlign align_ = alNone;
    TCursor cursor_ = crDefault;
    std::unique_ptr<TFont> font_;
    struct FontShown {
        AnsiString Name;
        int Height = 0;
        TColor Color = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        friend bool operator==(const FontShown&, const FontShown&) = default;
    } fontShown_;
};

class TWinControl : public TControl {
public:
    TWinControl(TComponent* AOwner, QWidget* widget);
    // Destroys the controls it holds, as the class library does.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    // The window handle: the widget, as an opaque value.
    HWND Handle() const;
    bool Focused() const;
    void SetFocus();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);

    // Whether Tab reaches the control, and its place in the Tab order among
    // the windowed controls of its parent (0 first).
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    int TabOrder() const;
    void SetTabOrder(int order);

    // For the layer: the widget that holds the child controls' widgets.
    virtual QWidget* ClientWidget() const { return Widget(); }
    // For the layer: a control inside moved, was resized, came or left.
    virtual void ControlsChanged() {}

private:
    friend class TControl;
    void ApplyTabOrder();
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = true;
};

// A control without a window of its own that paints itself on its Canvas
// in Paint. The canvas draws on an image the size of the control, which the
// screen shows; Invalidate has Paint run again.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    // Draws the control on its canvas; nothing here.
    virtual void Paint() {}

    // For the layer: paints and gives the image to show.
    const QImage& PaintedImage();

protected:
    void Resized() override;

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
};

// A windowed control that paints itself on its Canvas in Paint, as
// TGraphicControl does, and may hold other controls and take the keyboard.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TCustomControl() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    virtual void Paint() {}

    const QImage& PaintedImage();

protected:
    void Resized() override;

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
};
