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
class TWinControl;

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
    // Fires OnResize when the size changes.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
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
    void SetShowHint(bool show);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align) { align_ = align; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // The control's font; the screen follows changes made to it.
    TFont* Font() const { return font_.get(); }

    void BringToFront();
    void SendToBack();
    void Invalidate();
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

    // For the layer: the widget that holds the child controls' widgets.
    virtual QWidget* ClientWidget() const { return Widget(); }

private:
    friend class TControl;
    std::vector<TControl*> controls_;
};
