/*
 * Draws the position and buttons of the first joystick and lets the mouse act in its place.
 * Readings come from the captured joystick messages or, with auto polling off, from ReadJoyStick
 * when a value is asked for; both end in info_, which pointers and buttons are painted from.
 * CalcAreas sets the rectangles that painting and mouse hits share, so it has to follow a change
 * of size or of the parts shown. mouseMode_ is 0 when idle, 1 for the XY area, 2 for the Z ruler,
 * 3 to 6 for a held button and 7 for a sticky one; unless it is 0, axis messages are ignored.
 */
#include "app/FlightJoyStick.h"

#include "geometry/SetWhile.h"
#include "platform/win/WinCursor.h"

#include <cmath>

namespace {

// The right and bottom edges are outside, so an area of no height, such as the hidden button
// strip, is never hit.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// An axis value from a reading: 0 .. maximum maps to -1 .. +1.
float Scaled(unsigned position, unsigned maximum) { return static_cast<float>(double(position) / maximum * 2 - 1); }
// The Z axis runs the other way: 0 .. maximum maps to +1 .. -1.
float ScaledZ(unsigned position, unsigned maximum) { return static_cast<float>(double(position) / maximum * -2 + 1); }

}  // namespace

TFlightJoyStick::TFlightJoyStick(TComponent* AOwner, TWinControl* AParent) : TCustomControl(AOwner, AParent)
{
    // Drawing outside Paint (pointers, buttons) shows at once.
    Canvas()->OnChange = [this] {
        // Update during Paint would ask for painting while it is under way, so painting_ holds it
        // back.
        if (!painting_)
            Update();
    };
    SetBounds(Left(), Top(), 120, 80);
    TCustomControl::SetColor(clBlack);
    // The capture needs a window handle, which needs a parent; without one SetParent captures
    // later.
    if (Parent() && !captured_)
        Capture();
}

TFlightJoyStick::~TFlightJoyStick()
{
    BeginDestroy();
    // The handler holds this, so it is cut before the destruction goes on and a late drawing could
    // call it.
    Canvas()->OnChange = nullptr;
    // A drag cut short must not leave the cursor hidden and the mouse held.
    if (mouseMode_ == 1 || mouseMode_ == 2) {
        ReleaseCapture();
        ShowCursor(TRUE);
    }
    joyReleaseCapture(JOYSTICKID1);
}

void TFlightJoyStick::Capture()
{
    // A joystick already captured cannot be captured again, so an earlier capture is released
    // first. TRUE asks for messages only when the position has changed beyond the threshold.
    joyReleaseCapture(JOYSTICKID1);
    joySetCapture(Handle(), JOYSTICKID1, static_cast<UINT>(pollingInterval_), TRUE);
    captured_ = true;
}

void TFlightJoyStick::SetParent(TWinControl* AParent)
{
    TCustomControl::SetParent(AParent);
    if (Parent() && !captured_) {
        Capture();
        ReadJoyStick();
    }
}

// --- properties ---------------------------------------------------------------------

void TFlightJoyStick::SetStickEnabled(bool value)
{
    if (value == stickEnabled_)
        return;
    // A joystick without an X or a Y range cannot be read: it counts as absent.
    stickEnabled_ = value && joyGetDevCapsA(JOYSTICKID1, &joyCaps_, sizeof(joyCaps_)) == JOYERR_NOERROR &&
                    joyCaps_.wXmax > 0 && joyCaps_.wYmax > 0;
    Invalidate();
}

float TFlightJoyStick::X_Axis()
{
    // With auto polling the messages keep info_ current; without it the stick is read at this
    // call. The other getters work the same way.
    if (!autoPolling_)
        ReadJoyStick();
    return info_.X_Axis;
}

float TFlightJoyStick::Y_Axis()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Y_Axis;
}

float TFlightJoyStick::Z_Axis()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Z_Axis;
}

bool TFlightJoyStick::Button1()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Button1;
}

bool TFlightJoyStick::Button2()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Button2;
}

bool TFlightJoyStick::Button3()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Button3;
}

bool TFlightJoyStick::button4()
{
    if (!autoPolling_)
        ReadJoyStick();
    return info_.Button4;
}

void TFlightJoyStick::SetShowZAxis(bool value)
{
    // The Z ruler takes room from the X ruler and the button strip, so the areas are worked out
    // again before the repaint.
    showZAxis_ = value;
    CalcAreas();
    Invalidate();
}

void TFlightJoyStick::SetShowButtons(bool value)
{
    showButtons_ = value;
    CalcAreas();
    Invalidate();
}

void TFlightJoyStick::SetSpacing(int value)
{
    // The tick loops in paint step by this value; a step of 0 would never end.
    spacing_ = value < 2 ? 2 : value;
    Invalidate();
}

void TFlightJoyStick::SetAutoPolling(bool value)
{
    if (value == autoPolling_)
        return;
    autoPolling_ = value;
    if (value)
        joySetCapture(Handle(), JOYSTICKID1, static_cast<UINT>(pollingInterval_), TRUE);
    else
        joyReleaseCapture(JOYSTICKID1);
}

void TFlightJoyStick::SetPollingInterval(int value)
{
    if (value == pollingInterval_)
        return;
    pollingInterval_ = value;
    // The period is fixed when the joystick is captured, so a new one takes a release and a new
    // capture.
    joyReleaseCapture(JOYSTICKID1);
    joySetCapture(Handle(), JOYSTICKID1, static_cast<UINT>(pollingInterval_), TRUE);
}

void TFlightJoyStick::SetColour(TColor& field, TColor value)
{
    if (value == field)
        return;
    field = value;
    Invalidate();
}

TRect TFlightJoyStick::ButtonRect(int n) const { return n >= 1 && n <= 4 ? buttonRects_[n - 1] : TRect(); }

// Hands out the field itself, so callers can change it. A number outside 1 to 3 means button 4.
bool& TFlightJoyStick::ButtonState(int button)
{
    switch (button) {
    case 1: return info_.Button1;
    case 2: return info_.Button2;
    case 3: return info_.Button3;
    default: return info_.Button4;
    }
}

// --- reading the joystick -------------------------------------------------------------

void TFlightJoyStick::ReadJoyStick()
{
    if (!stickEnabled_)
        return;
    JOYINFO pos{};
    // A stick that stopped answering keeps the values last read.
    if (joyGetPos(JOYSTICKID1, &pos) != JOYERR_NOERROR)
        return;
    // SetStickEnabled turns the stick on only with X and Y maxima above 0, which these divisions
    // rely on. With a maximum of 1000 a reading of 750 gives X 0.5 and, the other way round, Z
    // -0.5.
    info_.X_Axis = pos.wXpos == 0 ? -1.0f : Scaled(pos.wXpos, joyCaps_.wXmax);
    info_.Y_Axis = pos.wYpos == 0 ? -1.0f : Scaled(pos.wYpos, joyCaps_.wYmax);
    // Without a Z range the stick has no Z axis: Z stays at its top.
    info_.Z_Axis = pos.wZpos == 0 || joyCaps_.wZmax == 0 ? 1.0f : ScaledZ(pos.wZpos, joyCaps_.wZmax);
    info_.Button1 = (pos.wButtons & JOY_BUTTON1) != 0;
    info_.Button2 = (pos.wButtons & JOY_BUTTON2) != 0;
    info_.Button3 = (pos.wButtons & JOY_BUTTON3) != 0;
    info_.Button4 = (pos.wButtons & JOY_BUTTON4) != 0;
}

TJoyStickInfo TFlightJoyStick::GetJoyStickInfo()
{
    if (!autoPolling_)
        ReadJoyStick();
    const TJoyStickInfo copy = info_;
    PaintJoystickInfo();
    return copy;
}

// --- messages --------------------------------------------------------------------------

void TFlightJoyStick::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE: WMSIZE(Message); break;
    case MM_JOY1MOVE: MMJOY1MOVE(Message); break;
    case MM_JOY1ZMOVE: MMJOY1ZMOVE(Message); break;
    case MM_JOY1BUTTONDOWN: MMJOY1BUTTONDOWN(Message); break;
    case MM_JOY1BUTTONUP: MMJOY1BUTTONUP(Message); break;
    default: TCustomControl::WndProc(Message); break;
    }
}

void TFlightJoyStick::WMSIZE(TMessage& Message)
{
    CalcAreas();
    TCustomControl::WndProc(Message);
}

void TFlightJoyStick::MMJOY1MOVE(TMessage& Message)
{
    if (mouseMode_ != 0 || !stickEnabled_)
        return;
    // The message packs Y in the high word and X in the low word. Both are stored and drawn before
    // the event, so its handler gets a matching pair.
    info_.Y_Axis = Scaled(HIWORD(Message.LParam), joyCaps_.wYmax);
    PaintYPointer(false);
    info_.X_Axis = Scaled(LOWORD(Message.LParam), joyCaps_.wXmax);
    PaintXPointer(false);
    Fire(OnXYChange, this, info_);
}

void TFlightJoyStick::MMJOY1ZMOVE(TMessage& Message)
{
    if (mouseMode_ != 0 || !stickEnabled_ || joyCaps_.wZmax == 0)
        return;
    info_.Z_Axis = ScaledZ(LOWORD(Message.LParam), joyCaps_.wZmax);
    // A hidden ruler stops the drawing, not the value or the event.
    if (showZAxis_)
        PaintZPointer(false);
    Fire(OnZChange, this, info_);
}

void TFlightJoyStick::MMJOY1BUTTONDOWN(TMessage& Message)
{
    for (int n = 1; n <= 4; ++n) {
        if ((Message.WParam & (JOY_BUTTON1 << (n - 1))) == 0)
            continue;
        bool& state = ButtonState(n);
        state = stickyButtons_ ? !state : true;
        paintButton(n, state);
        ButtonEvent(n, state);
    }
}

void TFlightJoyStick::MMJOY1BUTTONUP(TMessage& Message)
{
    for (int n = 1; n <= 4; ++n) {
        // The change bits name the button released. A sticky button keeps its state here; it
        // changes on a press.
        if ((Message.WParam & (JOY_BUTTON1CHG << (n - 1))) == 0)
            continue;
        bool& state = ButtonState(n);
        if (!stickyButtons_)
            state = false;
        paintButton(n, state);
        ButtonEvent(n, state);
    }
}

void TFlightJoyStick::ButtonEvent(int button, bool down)
{
    static constexpr TNotifyEvent TFlightJoyStick::*Down[4] = {
        &TFlightJoyStick::OnButton1Down, &TFlightJoyStick::OnButton2Down, &TFlightJoyStick::OnButton3Down,
        &TFlightJoyStick::OnButton4Down};
    static constexpr TNotifyEvent TFlightJoyStick::*Up[4] = {
        &TFlightJoyStick::OnButton1Up, &TFlightJoyStick::OnButton2Up, &TFlightJoyStick::OnButton3Up,
        &TFlightJoyStick::OnButton4Up};
    if (button < 1 || button > 4)
        return;
    // The tables hold pointers to members, indexed from 0: button 2 going down picks
    // OnButton2Down.
    Fire(this->*(down ? Down : Up)[button - 1], this);
}

// --- layout ------------------------------------------------------------------------------

void TFlightJoyStick::CalcAreas()
{
    const int W = Width();
    const int H = Height();

    // For a height of 80 the strip runs from 68 to 78 with buttons and is empty at 78 without,
    // which moves the Y ruler's end from 64 down to 74.
    TRect strip = showButtons_ ? TRect(Margin, H - 12, W - 4, H - 2) : TRect(Margin, H - 2, W - 4, H - 2);
    if (showZAxis_)
        strip.Left += 14;
    // Four buttons have three gaps between them; the division drops a remainder, so the last
    // button can end up to two pixels short of the edge.
    const int gap = (strip.Width() - 4 * ButtonWidth) / 3;
    int left = strip.Left;
    for (TRect& button : buttonRects_) {
        button = TRect(left, strip.Top, left + ButtonWidth, strip.Bottom);
        left = button.Right + gap;
    }

    xRulerRect_ = TRect(Margin, Margin, W - Margin, 12);
    if (showZAxis_)
        xRulerRect_.Left = 12;
    const int half = xRulerRect_.Width() / 2;
    yRulerRect_ = TRect(xRulerRect_.Left + half - RulerWidth / 2, xRulerRect_.Bottom + 4,
                        xRulerRect_.Left + half + RulerWidth / 2, strip.Top - 4);
    xyAreaRect_ = TRect(xRulerRect_.Left, yRulerRect_.Top, xRulerRect_.Right, yRulerRect_.Bottom);
    if (showZAxis_)
        zRulerRect_ = TRect(Margin, xRulerRect_.Bottom, 12, H - 6);
    // This box lies inside the XY area, in its lower right corner, so MouseDown has to test it
    // first.
    stickEnabledRect_ = TRect(xyAreaRect_.Right - 8, xyAreaRect_.Bottom - 8, xyAreaRect_.Right, xyAreaRect_.Bottom);
}

// --- painting ------------------------------------------------------------------------------

void TFlightJoyStick::Paint()
{
    const TSetWhile painting(painting_);
    // The window's background, as erasing it before a paint fills it.
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    paint();
}

void TFlightJoyStick::paint()
{
    TCanvas* canvas = Canvas();
    PaintStickEnabled(stickEnabled_);
    if (showZAxis_) {
        canvas->Pen()->SetColor(zRulerColor_);
        for (int y = zRulerRect_.Top; y < zRulerRect_.Bottom; y += spacing_)
            Stroke(zRulerRect_.Left + 4, y, zRulerRect_.Right, y);
    }
    canvas->Pen()->SetColor(rulerColor_);
    for (int x = xRulerRect_.Left; x < xRulerRect_.Right; x += spacing_)
        Stroke(x, xRulerRect_.Top + 4, x, xRulerRect_.Bottom);
    for (int y = yRulerRect_.Top; y < yRulerRect_.Bottom; y += spacing_)
        Stroke(yRulerRect_.Left, y, yRulerRect_.Right, y);
    PaintJoystickInfo();
}

void TFlightJoyStick::PaintStickEnabled(bool enabled)
{
    // An absent or disabled stick shows as the outline alone, filled with the background colour.
    Canvas()->Brush()->SetColor(enabled ? enabledColor_ : Color());
    Canvas()->Pen()->SetColor(rulerColor_);
    Canvas()->Rectangle(stickEnabledRect_);
}

void TFlightJoyStick::paintButton(int button, bool pressed)
{
    if (!showButtons_ || button < 1 || button > 4)
        return;
    Canvas()->Pen()->SetColor(buttonEdgeColor_);
    Canvas()->Brush()->SetColor(pressed ? buttonColor_ : Color());
    Canvas()->Ellipse(buttonRects_[button - 1]);
}

void TFlightJoyStick::PaintJoystickInfo()
{
    if (showButtons_) {
        paintButton(1, info_.Button1);
        paintButton(2, info_.Button2);
        paintButton(3, info_.Button3);
        paintButton(4, info_.Button4);
    }
    // Forced, because a full repaint has wiped the pointers although their positions may be the
    // same.
    PaintXPointer(true);
    PaintYPointer(true);
    if (showZAxis_)
        PaintZPointer(true);
}

void TFlightJoyStick::PaintXPointer(bool force)
{
    // Axis -1 falls on the left end and +1 on the right: with a ruler 100 wide, 0 gives (0 + 1) *
    // 50 = 50 from the left.
    const int x = static_cast<int>(std::trunc((double(info_.X_Axis) + 1) * (xRulerRect_.Width() / 2))) +
                  xRulerRect_.Left;
    if (x == lastX_ && !force)
        return;
    // The old arrow goes first, as the new one may overlap it.
    EraseDownArrow(TPoint(lastX_, 5));
    Canvas()->Pen()->SetColor(pointerColor_);
    DrawDownArrow(TPoint(x, 5));
    lastX_ = x;
}

void TFlightJoyStick::PaintYPointer(bool force)
{
    const int y = static_cast<int>(std::trunc((double(info_.Y_Axis) + 1) * (yRulerRect_.Height() / 2))) +
                  yRulerRect_.Top;
    if (y == lastY_ && !force)
        return;
    EraseRightArrow(TPoint(yRulerRect_.Left - 1, lastY_));
    EraseLeftArrow(TPoint(yRulerRect_.Right, lastY_));
    Canvas()->Pen()->SetColor(pointerColor_);
    DrawRightArrow(TPoint(yRulerRect_.Left - 1, y));
    DrawLeftArrow(TPoint(yRulerRect_.Right, y));
    lastY_ = y;
}

void TFlightJoyStick::PaintZPointer(bool force)
{
    // Measured up from the bottom: in a ruler 60 high, +1 lies 60 above the bottom and -1 on it.
    const int z = zRulerRect_.Bottom -
                  static_cast<int>(std::trunc((double(info_.Z_Axis) + 1) * (zRulerRect_.Height() / 2)));
    if (z == lastZ_ && !force)
        return;
    EraseRightArrow(TPoint(zRulerRect_.Left + 3, lastZ_));
    Canvas()->Pen()->SetColor(zPointerColor_);
    DrawRightArrow(TPoint(zRulerRect_.Left + 3, z));
    lastZ_ = z;
}

void TFlightJoyStick::Stroke(int x1, int y1, int x2, int y2)
{
    // LineTo leaves out its last pixel; the arrows' widest stroke is therefore 8 pixels, from -4
    // to +3, which the erase rectangles are cut to.
    Canvas()->MoveTo(x1, y1);
    Canvas()->LineTo(x2, y2);
}

void TFlightJoyStick::DrawLeftArrow(TPoint p)
{
    for (int i = 0; i <= 4; ++i)
        Stroke(p.x + i, p.y - i, p.x + i, p.y + i);
}

void TFlightJoyStick::DrawRightArrow(TPoint p)
{
    for (int i = 0; i <= 4; ++i)
        Stroke(p.x - i, p.y - i, p.x - i, p.y + i);
}

void TFlightJoyStick::DrawDownArrow(TPoint p)
{
    for (int i = 0; i <= 4; ++i)
        Stroke(p.x - i, p.y - i, p.x + i, p.y - i);
}

void TFlightJoyStick::EraseRect(const TRect& r)
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
}

// For a tip at (50, 5) the arrow covers x 46 to 53 and y 1 to 5, and the rectangle 46, 1, 54, 6
// leaves out its right and bottom edges.
void TFlightJoyStick::EraseDownArrow(TPoint p) { EraseRect(TRect(p.x - 4, p.y - 4, p.x + 4, p.y + 1)); }
void TFlightJoyStick::EraseRightArrow(TPoint p) { EraseRect(TRect(p.x - 4, p.y - 4, p.x + 1, p.y + 4)); }
void TFlightJoyStick::EraseLeftArrow(TPoint p) { EraseRect(TRect(p.x, p.y - 4, p.x + 5, p.y + 4)); }

// --- the mouse in place of the stick -------------------------------------------------------

void TFlightJoyStick::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // A drag spans the whole screen: on a width of 1920 an X of 0.5 puts the cursor at 960 * 1.5 =
    // 1440, and MouseMove turns 1440 back into 0.5, so the value does not jump when the drag
    // starts.
    const int halfWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int halfHeight = GetSystemMetrics(SM_CYSCREEN) / 2;
    if (Inside(stickEnabledRect_, X, Y)) {
        SetStickEnabled(!stickEnabled_);
    } else if (Inside(xyAreaRect_, X, Y)) {
        // Kept so that MouseUp can put the cursor back where the drag began.
        cursorPos_ = ClientToScreen(TPoint(X, Y));
        SetCursorPos(static_cast<int>(std::lround(halfWidth * (double(info_.X_Axis) + 1))),
                     static_cast<int>(std::lround(halfHeight * (double(info_.Y_Axis) + 1))));
        mouseMode_ = 1;
        ShowCursor(FALSE);
        // Capture keeps the moves coming while the cursor is outside the control.
        SetCapture(Handle());
    } else if (showZAxis_ && Inside(zRulerRect_, X, Y)) {
        // A hidden Z ruler keeps its place but takes no clicks (button 1
        // lies under it then).
        cursorPos_ = ClientToScreen(TPoint(X, Y));
        // Z runs upwards: on a height of 1080 a Z of 0.5 gives 540 * 0.5 = 270, in the upper half.
        SetCursorPos(static_cast<int>(std::lround(halfWidth * (double(info_.X_Axis) + 1))),
                     static_cast<int>(std::lround(halfHeight * (2 - (double(info_.Z_Axis) + 1)))));
        mouseMode_ = 2;
        ShowCursor(FALSE);
        SetCapture(Handle());
    } else {
        for (int n = 1; n <= 4; ++n) {
            if (!Inside(buttonRects_[n - 1], X, Y))
                continue;
            bool& state = ButtonState(n);
            state = stickyButtons_ ? !state : true;
            // 3 to 6 tell MouseUp which button to let go; 7 leaves a sticky button as it is.
            mouseMode_ = static_cast<uint8_t>(stickyButtons_ ? 7 : 2 + n);
            paintButton(n, state);
            ButtonEvent(n, state);
            break;
        }
    }
}

void TFlightJoyStick::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft))
        return;
    // The axes are fractions of the screen, so the position is taken out of the control's
    // coordinates.
    const TPoint screen = ClientToScreen(TPoint(X, Y));
    const double width = GetSystemMetrics(SM_CXSCREEN);
    const double height = GetSystemMetrics(SM_CYSCREEN);
    if (mouseMode_ == 1) {
        info_.X_Axis = static_cast<float>(screen.x / width * 2 - 1);
        info_.Y_Axis = static_cast<float>(screen.y / height * 2 - 1);
        PaintXPointer(false);
        PaintYPointer(false);
        Fire(OnXYChange, this, info_);
    } else if (mouseMode_ == 2) {
        info_.Z_Axis = static_cast<float>(screen.y / height * -2 + 1);
        if (showZAxis_)
            PaintZPointer(false);
        Fire(OnZChange, this, info_);
    }
}

void TFlightJoyStick::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    switch (mouseMode_) {
    case 1:
    case 2:
        ReleaseCapture();
        SetCursorPos(cursorPos_.x, cursorPos_.y);
        SetCursor(crDefault);
        // ShowCursor counts its calls, so the hide in MouseDown needs exactly one show.
        ShowCursor(TRUE);
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        const int n = mouseMode_ - 2;
        ButtonState(n) = false;
        paintButton(n, false);
        ButtonEvent(n, false);
        break;
    }
    default: break;
    }
    // From here on the axis messages of the stick are taken again.
    mouseMode_ = 0;
}
