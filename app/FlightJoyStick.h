// A control that shows joystick 1 (three axes, four buttons) and lets the
// mouse stand in for it: an X ruler along the top, a Y ruler down the
// middle, a Z ruler at the left, four round buttons along the bottom and a
// small square that switches the stick on and off and shows its state.
// Arrow pointers on the rulers mark the axis values, each from -1 to +1.
//
// The control captures joystick 1 once it has a parent and takes the
// capture's messages: moves and Z moves while the stick is enabled and the
// mouse is not dragging, button presses always. Dragging in the XY area or
// on the Z ruler sets the axes from the mouse's place on the screen; a
// click on a button presses it.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Joystick.h"

#include <cstdint>
#include <functional>

struct TJoyStickInfo {
    float X_Axis = 0;
    float Y_Axis = 0;
    float Z_Axis = 0;
    bool Button1 = false;
    bool Button2 = false;
    bool Button3 = false;
    bool Button4 = false;
};
static_assert(sizeof(TJoyStickInfo) == 16);

// The handler gets the control's own current record.
using TPosChangeEvent = std::function<void(TObject* Sender, TJoyStickInfo& JoyStickInfo)>;

class TFlightJoyStick : public TCustomControl {
public:
    explicit TFlightJoyStick(TComponent* AOwner, TWinControl* AParent = nullptr);
    // Releases the capture of joystick 1.
    ~TFlightJoyStick() override;

    void SetParent(TWinControl* AParent) override;

    // Buttons toggle on each press instead of following it.
    bool Stickybuttons() const { return stickyButtons_; }
    void SetStickybuttons(bool value) { stickyButtons_ = value; }
    // Becomes true only when joystick 1 reports its capabilities with an X
    // and a Y range.
    bool StickEnabled() const { return stickEnabled_; }
    void SetStickEnabled(bool value);

    // The values; read from the joystick first while AutoPolling is off.
    float X_Axis();
    float Y_Axis();
    float Z_Axis();
    bool Button1();
    bool Button2();
    bool Button3();
    bool button4();

    bool ShowZAxis() const { return showZAxis_; }
    void SetShowZAxis(bool value);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool value);
    // Distance between ruler ticks, at least 2.
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    // On: the joystick's capture sends the control its moves.
    bool AutoPolling() const { return autoPolling_; }
    void SetAutoPolling(bool value);
    // The capture's period in milliseconds.
    int PollingInterval() const { return pollingInterval_; }
    void SetPollingInterval(int value);

    TColor ZRulerColor() const { return zRulerColor_; }
    void SetZRulerColor(TColor value) { SetColour(zRulerColor_, value); }
    TColor RulerColor() const { return rulerColor_; }
    void SetRulerColor(TColor value) { SetColour(rulerColor_, value); }
    TColor EnabledColor() const { return enabledColor_; }
    void SetEnabledColor(TColor value) { SetColour(enabledColor_, value); }
    TColor ButtonColor() const { return buttonColor_; }
    void SetButtonColor(TColor value) { SetColour(buttonColor_, value); }
    TColor ButtonEdgeColor() const { return buttonEdgeColor_; }
    void SetButtonEdgeColor(TColor value) { SetColour(buttonEdgeColor_, value); }
    TColor ZPointerColor() const { return zPointerColor_; }
    void SetZPointerColor(TColor value) { SetColour(zPointerColor_, value); }
    TColor PointerColor() const { return pointerColor_; }
    void SetPointerColor(TColor value) { SetColour(pointerColor_, value); }

    TPosChangeEvent OnXYChange;
    TPosChangeEvent OnZChange;
    TNotifyEvent OnButton1Down;
    TNotifyEvent OnButton2Down;
    TNotifyEvent OnButton3Down;
    TNotifyEvent OnButton4Down;
    TNotifyEvent OnButton1Up;
    TNotifyEvent OnButton2Up;
    TNotifyEvent OnButton3Up;
    TNotifyEvent OnButton4Up;

    // Reads joystick 1 into the current record (only while the stick is enabled).
    void ReadJoyStick();
    // A copy of the current record, read first while AutoPolling is off;
    // then the buttons and pointers are drawn again.
    TJoyStickInfo GetJoyStickInfo();

    // The areas as the last layout left them.
    TRect StickEnabledRect() const { return stickEnabledRect_; }
    TRect XRulerRect() const { return xRulerRect_; }
    TRect YRulerRect() const { return yRulerRect_; }
    TRect ZRulerRect() const { return zRulerRect_; }
    TRect XYAreaRect() const { return xyAreaRect_; }
    // Buttons 1 to 4.
    TRect ButtonRect(int n) const;

    // The background, then paint.
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    void paint();
    void CalcAreas();
    void ButtonEvent(int button, bool down);
    void paintButton(int button, bool pressed);
    void PaintJoystickInfo();
    void PaintStickEnabled(bool enabled);
    void PaintXPointer(bool force);
    void PaintYPointer(bool force);
    void PaintZPointer(bool force);

    void WMSIZE(TMessage& Message);
    void MMJOY1MOVE(TMessage& Message);
    void MMJOY1ZMOVE(TMessage& Message);
    void MMJOY1BUTTONDOWN(TMessage& Message);
    void MMJOY1BUTTONUP(TMessage& Message);

private:
    static constexpr int ButtonWidth = 8;
    static constexpr int Margin = 2;
    static constexpr int RulerWidth = 6;

    void Capture();
    void SetColour(TColor& field, TColor value);
    bool& ButtonState(int button);
    void DrawLeftArrow(TPoint p);
    void DrawRightArrow(TPoint p);
    void DrawDownArrow(TPoint p);
    void EraseLeftArrow(TPoint p);
    void EraseRightArrow(TPoint p);
    void EraseDownArrow(TPoint p);
    void Stroke(int x1, int y1, int x2, int y2);
    void EraseRect(const TRect& r);

    bool stickyButtons_ = false;
    bool stickEnabled_ = false;
    TPoint cursorPos_;
    uint8_t mouseMode_ = 0;  // 0 idle, 1 X/Y, 2 Z, 3..6 button held, 7 sticky click
    TJoyStickInfo info_;
    int lastX_ = 0;
    int lastY_ = 0;
    int lastZ_ = 0;
    bool captured_ = false;
    TRect stickEnabledRect_;
    TRect xRulerRect_;
    TRect yRulerRect_;
    TRect zRulerRect_;
    TRect xyAreaRect_;
    TRect buttonRects_[4];
    bool showZAxis_ = true;
    bool showButtons_ = true;
    int spacing_ = 4;
    bool autoPolling_ = true;
    TColor zRulerColor_ = 0xC0C0C0;
    TColor rulerColor_ = 0xFFFFFF;
    TColor enabledColor_ = 0x008000;
    TColor buttonColor_ = 255;
    TColor buttonEdgeColor_ = 0xFFFFFF;
    TColor zPointerColor_ = 0xFFFFFF;
    TColor pointerColor_ = 0xFFFFFF;
    int pollingInterval_ = 50;
    JOYCAPSA joyCaps_{};
    bool painting_ = false;
};
