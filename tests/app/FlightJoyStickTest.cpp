// The joystick display: its layout, painting, the joystick's messages from a
// simulated joystick 1, and the mouse standing in for the stick.
#include "app/FlightJoyStick.h"

#include "platform/sim/SimJoystick.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Joystick.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a TFlightJoyStick control on a simulated machine and checks its rectangles, pixels,
// stored values, handler calls and recorded cursor calls. Values reach the control in three ways:
// a simulated stick polled while the virtual clock advances, joystick messages sent straight
// through Perform, and mouse calls on the control. The fixture resets the shared SimMachine before
// and after a test, then builds controls whose handlers write into its own lists. A stick has to
// be plugged before the control is enabled, and the clock has to advance before a polled change
// shows. With auto polling off, a query reads the stick at once instead.
constexpr unsigned Max = 65535;

// Counts repaint requests and still passes them on, so that tests can tell a setter that repaints
// from one that does not.
class CountingStick : public TFlightJoyStick {
public:
    using TFlightJoyStick::TFlightJoyStick;
    // While the base constructor runs, a virtual call reaches the base's own Invalidate, so
    // repaints asked for during construction are not counted and a new control starts at 0.
    void Invalidate() override
    {
        ++invalidated;
        TFlightJoyStick::Invalidate();
    }
    int invalidated = 0;
};

class FlightJoyStickTest : public ::testing::Test {
protected:
    // SimMachine is one shared instance, so a stick or cursor state left by another test would
    // show here without the reset. The form gives the control a parent and, placed away from the
    // screen's corner, makes client and screen coordinates differ.
    FlightJoyStickTest()
    {
        SimMachine::Instance().Reset();
        form = new TForm(Application);
        form->SetBounds(40, 30, 400, 300);
    }
    ~FlightJoyStickTest() override { SimMachine::Instance().Reset(); }

    // The handlers capture the fixture. The axis handlers keep the address of the record they are
    // given, not a copy, so a test can check that the same record comes each time; the button
    // handlers append to one string, which keeps their order.
    CountingStick* Make()
    {
        auto* s = new CountingStick(form, form);
        s->OnXYChange = [this](TObject*, TJoyStickInfo& info) { xyChanges.push_back(&info); };
        s->OnZChange = [this](TObject*, TJoyStickInfo& info) { zChanges.push_back(&info); };
        s->OnButton1Down = [this](TObject*) { events += "1D "; };
        s->OnButton2Down = [this](TObject*) { events += "2D "; };
        s->OnButton3Down = [this](TObject*) { events += "3D "; };
        s->OnButton4Down = [this](TObject*) { events += "4D "; };
        s->OnButton1Up = [this](TObject*) { events += "1U "; };
        s->OnButton2Up = [this](TObject*) { events += "2U "; };
        s->OnButton3Up = [this](TObject*) { events += "3U "; };
        s->OnButton4Up = [this](TObject*) { events += "4U "; };
        return s;
    }
    // Index 0 is JOYSTICKID1, the joystick whose MM_JOY1 messages the control handles.
    SimJoystick& PlugStick(SimJoystickCaps caps = {})
    {
        return SimMachine::Instance().Plug<SimJoystick>(0, caps);
    }
    // A stick plugged, the control made and the stick enabled by a click on its square.
    CountingStick* MakeEnabled()
    {
        stick = &PlugStick();
        CountingStick* s = Make();
        Click(s, s->StickEnabledRect().Left + 2, s->StickEnabledRect().Top + 2);
        EXPECT_TRUE(s->StickEnabled());
        return s;
    }
    // The release carries an empty shift state, as the left button is no longer held by then.
    static void Click(TFlightJoyStick* s, int x, int y)
    {
        s->MouseDown(mbLeft, TShiftState() << ssLeft, x, y);
        s->MouseUp(mbLeft, TShiftState(), x, y);
    }
    // Drags the mouse so that it stands at the screen point.
    static void DragToScreen(TFlightJoyStick* s, int sx, int sy)
    {
        // MouseMove takes client coordinates, so the screen point is converted first. The result
        // may lie far outside the control or be negative, as it does in a real drag under mouse
        // capture.
        const TPoint p = s->ScreenToClient(TPoint(sx, sy));
        s->MouseMove(TShiftState() << ssLeft, p.x, p.y);
    }
    static POINT CursorAt()
    {
        POINT p;
        GetCursorPos(&p);
        return p;
    }

    TForm* form;
    // Null until a test plugs a stick through MakeEnabled or by itself; tests that call just Make
    // must not use it.
    SimJoystick* stick = nullptr;
    std::vector<TJoyStickInfo*> xyChanges;
    std::vector<TJoyStickInfo*> zChanges;
    std::string events;
};

}  // namespace

TEST_F(FlightJoyStickTest, StartsBlackAt120By80WithEveryPartShownAndTheStickOff)
{
    CountingStick* s = Make();
    EXPECT_EQ(s->Width(), 120);
    EXPECT_EQ(s->Height(), 80);
    EXPECT_EQ(s->Color(), clBlack);
    EXPECT_FALSE(s->StickEnabled());
    EXPECT_FALSE(s->Stickybuttons());
    EXPECT_TRUE(s->ShowZAxis());
    EXPECT_TRUE(s->ShowButtons());
    EXPECT_TRUE(s->AutoPolling());
    EXPECT_EQ(s->PollingInterval(), 50);
    EXPECT_EQ(s->Spacing(), 4);
    EXPECT_EQ(s->ZRulerColor(), 0xC0C0C0);
    EXPECT_EQ(s->RulerColor(), 0xFFFFFF);
    EXPECT_EQ(s->EnabledColor(), 0x008000);
    // Colours are 0x00BBGGRR, so 255 is pure red and 0x008000 above is green; the painting test
    // finds them again as clRed and clGreen.
    EXPECT_EQ(s->ButtonColor(), 255);
    EXPECT_EQ(s->ButtonEdgeColor(), 0xFFFFFF);
    EXPECT_EQ(s->ZPointerColor(), 0xFFFFFF);
    EXPECT_EQ(s->PointerColor(), 0xFFFFFF);
    const TJoyStickInfo info = s->GetJoyStickInfo();
    // Exactly 0 means that nothing was read from a stick: a centred one reads 32767 of 65535,
    // which gives about -0.000015.
    EXPECT_EQ(info.X_Axis, 0.0f);
    EXPECT_EQ(info.Y_Axis, 0.0f);
    EXPECT_EQ(info.Z_Axis, 0.0f);
    EXPECT_FALSE(info.Button1 || info.Button2 || info.Button3 || info.Button4);
}

// The Z ruler takes x 2 to 12, so the XY area starts at 12. The buttons, 8 wide, span 16 to 114:
// the gap is (98 - 32) / 3 = 22, which puts their left edges 30 apart. The Y ruler is 6 wide about
// the area's middle, (12 + 118) / 2 = 65, and the stick square fills the area's lower right
// corner.
TEST_F(FlightJoyStickTest, AreasAtTheDefaultSize)
{
    CountingStick* s = Make();
    EXPECT_EQ(s->ButtonRect(1), TRect(16, 68, 24, 78));
    EXPECT_EQ(s->ButtonRect(2), TRect(46, 68, 54, 78));
    EXPECT_EQ(s->ButtonRect(3), TRect(76, 68, 84, 78));
    EXPECT_EQ(s->ButtonRect(4), TRect(106, 68, 114, 78));
    EXPECT_EQ(s->XRulerRect(), TRect(12, 2, 118, 12));
    EXPECT_EQ(s->YRulerRect(), TRect(62, 16, 68, 64));
    EXPECT_EQ(s->XYAreaRect(), TRect(12, 16, 118, 64));
    EXPECT_EQ(s->ZRulerRect(), TRect(2, 12, 12, 74));
    EXPECT_EQ(s->StickEnabledRect(), TRect(110, 56, 118, 64));
}

TEST_F(FlightJoyStickTest, AreasFollowTheSizeAndWhatIsShown)
{
    CountingStick* s = Make();
    s->SetShowButtons(false);
    // No buttons: their rectangles have no height; the Y ruler reaches H - 6.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(s->ButtonRect(n).Top, 78) << n;
        EXPECT_EQ(s->ButtonRect(n).Height(), 0) << n;
    }
    EXPECT_EQ(s->YRulerRect(), TRect(62, 16, 68, 74));
    EXPECT_EQ(s->XYAreaRect(), TRect(12, 16, 118, 74));
    EXPECT_EQ(s->StickEnabledRect(), TRect(110, 66, 118, 74));
    // A click where button 1 was presses nothing.
    Click(s, 18, 72);
    // The point (18, 72) now belongs to the XY area, which has grown down to 74, so the click must
    // raise no button event.
    EXPECT_EQ(events, "");

    // A new size lays everything out again.
    s->SetShowButtons(true);
    s->SetShowZAxis(false);
    s->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(s->XRulerRect(), TRect(2, 2, 198, 12));
    EXPECT_EQ(s->ButtonRect(1), TRect(2, 88, 10, 98));
    // gap (194 - 32) div 3 = 54
    EXPECT_EQ(s->ButtonRect(4), TRect(188, 88, 196, 98));
    // The XY area now runs from 2 to 198, so its middle is 100 and the ruler spans 97 to 103; the
    // bottom is 100 - 16 = 84.
    EXPECT_EQ(s->YRulerRect(), TRect(97, 16, 103, 84));
    EXPECT_EQ(s->StickEnabledRect(), TRect(190, 76, 198, 84));
    // The hidden Z ruler kept its place, but button 1 under it takes the click.
    EXPECT_EQ(s->ZRulerRect(), TRect(2, 12, 12, 74));
    s->SetBounds(0, 0, 120, 80);
    EXPECT_EQ(s->ButtonRect(1), TRect(2, 68, 10, 78));
    // (4, 70) lies both in the stale Z ruler rectangle and in button 1. A Z drag would raise no
    // button events, so the events below show which of the two is tried first.
    Click(s, 4, 70);
    EXPECT_EQ(events, "1D 1U ");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FlightJoyStickTest, SpacingBelowTwoIsStoredAsTwo)
{
    CountingStick* s = Make();
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {-7, 2}, {2, 2}, {3, 3}, {9, 9}};
    for (auto [written, stored] : cases) {
        const int before = s->invalidated;
        s->SetSpacing(written);
        EXPECT_EQ(s->Spacing(), stored) << written;
        // One repaint per write, even when the stored value stays the same, as with 1 written
        // after 0: both are stored as 2.
        EXPECT_EQ(s->invalidated, before + 1) << written;
    }
}

TEST_F(FlightJoyStickTest, PaintsRulersSquareButtonsAndPointers)
{
    CountingStick* s = MakeEnabled();
    s->SetRulerColor(clYellow);
    s->SetZRulerColor(clAqua);
    s->SetPointerColor(clLime);
    s->SetZPointerColor(clFuchsia);
    s->SetButtonEdgeColor(clSilver);
    stick->Press(2);
    // The clock does not advance in this test, so no message can bring the press of button 2. With
    // polling off, the query on the next line fetches it from the stick.
    s->SetAutoPolling(false);
    ASSERT_TRUE(s->Button2());  // read from the stick: the stick is centred
    s->PaintedImage();
    TCanvas* c = s->Canvas();
    struct Probe {
        int x, y;
        TColor colour;
        const char* what;
    };
    const Probe probes[] = {
        {16, 8, clYellow, "X tick at 12 + 4"},
        {17, 8, clBlack, "between X ticks"},
        {16, 5, clBlack, "X ticks start 4 below the ruler's top"},
        {64, 20, clYellow, "Y tick at 16 + 4"},
        {64, 21, clBlack, "between Y ticks"},
        {8, 16, clAqua, "Z tick"},
        {5, 16, clBlack, "Z ticks start 4 right of the ruler's left"},
        {110, 60, clYellow, "outline of the stick square"},
        {113, 60, clGreen, "stick square while enabled"},
        {50, 73, clRed, "button 2 pressed"},
        {20, 73, clBlack, "button 1 released"},
        {46, 73, clSilver, "edge of button 2"},
        {0, 40, clBlack, "background"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(c->Pixels(p.x, p.y), p.colour) << p.what;
    // The pointers at the stick's centre (32767 of 65535, just below 0).
    const TJoyStickInfo info = s->GetJoyStickInfo();
    // 53 is half the XY area's width of 106 and 12 its left edge. The centre reading gives 0.99998
    // * 53 = 52.999, cut to 52, so the pointer stands at 64; an exact 0 would put it at 65.
    const int px = static_cast<int>((info.X_Axis + 1) * 53) + 12;
    EXPECT_EQ(px, 64);
    EXPECT_EQ(c->Pixels(px, 4), clLime);      // down arrow, apex (x, 5)
    EXPECT_EQ(c->Pixels(px - 2, 3), clLime);
    EXPECT_EQ(c->Pixels(px, 6), clYellow);    // the tick below the apex stays
    EXPECT_EQ(c->Pixels(60, 39), clLime);     // right arrow at (61, 39)
    EXPECT_EQ(c->Pixels(69, 39), clLime);     // left arrow at (68, 39)
    EXPECT_EQ(c->Pixels(4, 43), clFuchsia);   // Z arrow at (5, 43)

    // Disabled, the square is filled with the background.
    s->SetStickEnabled(false);
    // The canvas keeps the old picture until the control is painted again.
    s->PaintedImage();
    EXPECT_EQ(c->Pixels(113, 60), clBlack);
}

TEST_F(FlightJoyStickTest, EnablingWithoutAJoystickLeavesTheStickOffAndRepaints)
{
    CountingStick* s = Make();
    s->SetStickEnabled(true);
    EXPECT_FALSE(s->StickEnabled());
    EXPECT_EQ(s->invalidated, 1);
    // The point is inside the stick square. Press and release together ask for one repaint,
    // although the stick stays off.
    Click(s, 112, 58);
    EXPECT_FALSE(s->StickEnabled());
    EXPECT_EQ(s->invalidated, 2);
}

// One axis at a time gets a zero maximum while the other keeps its full range, so either one alone
// has to be enough to refuse the stick.
TEST_F(FlightJoyStickTest, AJoystickWithoutAnXOrYRangeCountsAsAbsent)
{
    for (auto [xMax, yMax] : {std::pair{0u, Max}, std::pair{Max, 0u}}) {
        SimMachine::Instance().Reset();
        SimJoystickCaps caps;
        caps.XMax = xMax;
        caps.YMax = yMax;
        PlugStick(caps);
        CountingStick* s = Make();
        s->SetStickEnabled(true);
        EXPECT_FALSE(s->StickEnabled()) << xMax << " " << yMax;
        delete s;
    }
}

TEST_F(FlightJoyStickTest, JoystickMovesPointersAndHandsOverTheControlsOwnRecord)
{
    CountingStick* s = MakeEnabled();
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, s->Handle());
    // Painted once before the move. PaintedImage is not called again, so the pixel changes checked
    // below must come about while the clock runs.
    s->PaintedImage();
    TCanvas* c = s->Canvas();
    ASSERT_EQ(c->Pixels(64, 4), clWhite);  // X pointer at the centre

    // X reads 0 and becomes -1, Y reads 65535 and becomes +1. Both axes change within one polling
    // period, and the handler is called once for the pair.
    stick->SetPosition(0, Max);
    AdvanceVirtualClock(50);
    EXPECT_EQ(s->X_Axis(), -1.0f);
    EXPECT_EQ(s->Y_Axis(), 1.0f);
    // X pointer moved from 64 to 12, Y pointer from 39 to 64.
    EXPECT_EQ(c->Pixels(64, 4), clBlack);
    EXPECT_EQ(c->Pixels(12, 4), clWhite);
    EXPECT_EQ(c->Pixels(69, 39), clBlack);
    EXPECT_EQ(c->Pixels(69, 64), clWhite);
    ASSERT_EQ(xyChanges.size(), 1u);

    // The handler's record is the control's: a change there is the control's value.
    s->OnXYChange = [](TObject*, TJoyStickInfo& info) { info.X_Axis = 0.25f; };
    stick->SetX(Max);
    AdvanceVirtualClock(50);
    EXPECT_EQ(s->X_Axis(), 0.25f);

    // Z runs the other way from X and Y: the highest reading gives -1 and the lowest +1.
    stick->SetZ(Max);
    AdvanceVirtualClock(50);
    EXPECT_EQ(s->Z_Axis(), -1.0f);
    stick->SetZ(0);
    AdvanceVirtualClock(50);
    EXPECT_EQ(s->Z_Axis(), 1.0f);
    ASSERT_EQ(zChanges.size(), 2u);
    EXPECT_EQ(zChanges[0], zChanges[1]);
    // Nothing moved: no more messages.
    AdvanceVirtualClock(500);
    EXPECT_EQ(zChanges.size(), 2u);
}

// An axis value is 2 * reading / 65535 - 1, with the sign turned round for Z. The third case uses
// 16384, the nearest reading to a quarter: 32768 / 65535 - 1 = -0.499992, well within the
// tolerance of 0.0001.
TEST_F(FlightJoyStickTest, ReadingsAtTheEndsOfTheRanges)
{
    CountingStick* s = MakeEnabled();
    s->SetAutoPolling(false);  // read the stick on every query
    struct Case {
        unsigned x, y, z;
        float X, Y, Z;
    };
    const Case cases[] = {
        {0, 0, 0, -1, -1, 1},
        {Max, Max, Max, 1, 1, -1},
        {Max / 4 + 1, 3 * (Max / 4) + 2, Max / 4 + 1, -0.5f, 0.5f, 0.5f},
    };
    for (const Case& k : cases) {
        stick->SetPosition(k.x, k.y);
        stick->SetZ(k.z);
        EXPECT_NEAR(s->X_Axis(), k.X, 1e-4) << k.x;
        EXPECT_NEAR(s->Y_Axis(), k.Y, 1e-4) << k.y;
        EXPECT_NEAR(s->Z_Axis(), k.Z, 1e-4) << k.z;
    }
    // The messages give the same at the ends.
    s->Perform(MM_JOY1MOVE, 0, MAKELPARAM(0, static_cast<int>(Max)));
    s->Perform(MM_JOY1ZMOVE, 0, MAKELPARAM(static_cast<int>(Max), 0));
    // The stick still stands at the last case's readings, so a query with polling off would return
    // about -0.5 for X and hide what the messages stored.
    s->SetAutoPolling(true);  // keep the stored values
    EXPECT_EQ(s->X_Axis(), -1.0f);
    EXPECT_EQ(s->Y_Axis(), 1.0f);
    EXPECT_EQ(s->Z_Axis(), -1.0f);
}

TEST_F(FlightJoyStickTest, ButtonsFollowOrToggleWithTheJoysticksButtons)
{
    struct Case {
        bool sticky;
        const char* events;
        bool afterPress, afterRelease, afterSecondPress;
    };
    const Case cases[] = {
        {false, "1D 1U 1D ", true, false, true},
        // Sticky: a press toggles, a release reports the kept state again.
        {true, "1D 1D 1U ", true, true, false},
    };
    // Each state is held for one 50 ms period so that a poll can see it. In the sticky case the
    // press turns button 1 on (1D), the release reports it still on (1D), and the second press
    // turns it off (1U).
    for (const Case& k : cases) {
        SimMachine::Instance().Reset();
        events.clear();
        CountingStick* s = MakeEnabled();
        s->SetStickybuttons(k.sticky);
        stick->Press(1);
        AdvanceVirtualClock(50);
        EXPECT_EQ(s->Button1(), k.afterPress) << k.sticky;
        stick->Release(1);
        AdvanceVirtualClock(50);
        EXPECT_EQ(s->Button1(), k.afterRelease) << k.sticky;
        stick->Press(1);
        AdvanceVirtualClock(50);
        EXPECT_EQ(s->Button1(), k.afterSecondPress) << k.sticky;
        EXPECT_EQ(events, k.events) << k.sticky;
        delete s;
    }
}

TEST_F(FlightJoyStickTest, ButtonMessagesWorkWithTheStickOffAndActOnEveryFlag)
{
    CountingStick* s = Make();
    // The changed flag names button 2 alone, yet button 4 is held too and goes down with it: the
    // handler goes by the held flags. In the release message button 2 is still held, so it stays
    // down and raises no second event.
    s->Perform(MM_JOY1BUTTONDOWN, JOY_BUTTON2CHG | JOY_BUTTON2 | JOY_BUTTON4, 0);
    EXPECT_TRUE(s->Button2());
    EXPECT_TRUE(s->button4());
    EXPECT_FALSE(s->Button1());
    s->Perform(MM_JOY1BUTTONUP, JOY_BUTTON4CHG | JOY_BUTTON2, 0);
    EXPECT_TRUE(s->Button2());
    EXPECT_FALSE(s->button4());
    EXPECT_EQ(events, "2D 4D 4U ");
    // Sticky: a button already held toggles again with the next press message.
    events.clear();
    s->SetStickybuttons(true);
    s->Perform(MM_JOY1BUTTONDOWN, JOY_BUTTON3CHG | JOY_BUTTON2 | JOY_BUTTON3, 0);
    EXPECT_FALSE(s->Button2());
    EXPECT_TRUE(s->Button3());
    EXPECT_EQ(events, "2U 3D ");
}

TEST_F(FlightJoyStickTest, MovesAreIgnoredWhileTheMouseDragsButButtonsAreNot)
{
    struct Case {
        const char* area;
        int x, y;
    };
    // Either drag blocks all three axes, not just those it sets, while the button press still gets
    // through. The lists are cleared for each case because the fixture outlives the control.
    for (const Case& k : {Case{"XY area", 30, 30}, Case{"Z ruler", 6, 40}}) {
        SimMachine::Instance().Reset();
        xyChanges.clear();
        zChanges.clear();
        CountingStick* s = MakeEnabled();
        s->MouseDown(mbLeft, TShiftState() << ssLeft, k.x, k.y);
        const TJoyStickInfo before = s->GetJoyStickInfo();
        stick->SetPosition(0, 0);
        stick->SetZ(Max);
        stick->Press(3);
        AdvanceVirtualClock(50);
        EXPECT_EQ(s->X_Axis(), before.X_Axis) << k.area;
        EXPECT_EQ(s->Y_Axis(), before.Y_Axis) << k.area;
        EXPECT_EQ(s->Z_Axis(), before.Z_Axis) << k.area;
        EXPECT_TRUE(xyChanges.empty()) << k.area;
        EXPECT_TRUE(zChanges.empty()) << k.area;
        EXPECT_TRUE(s->Button3()) << k.area;
        s->MouseUp(mbLeft, TShiftState(), k.x, k.y);
        // After the drag the stick is heard again.
        stick->SetPosition(Max, Max);
        AdvanceVirtualClock(50);
        EXPECT_EQ(s->X_Axis(), 1.0f) << k.area;
        delete s;
    }
    // A disabled stick is not heard at all.
    CountingStick* s = Make();
    // Had these messages been heard, X would become -1 and Z +1.
    s->Perform(MM_JOY1MOVE, 0, MAKELPARAM(0, 0));
    s->Perform(MM_JOY1ZMOVE, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(s->X_Axis(), 0.0f);
    EXPECT_EQ(s->Z_Axis(), 0.0f);
}

// The capture needs a window handle, so it waits for the parent. After that a new interval renews
// it, switching auto polling off releases it and switching it on takes it again.
TEST_F(FlightJoyStickTest, CaptureIsTakenWithAParentFollowsPollingAndEndsWithTheControl)
{
    stick = &PlugStick();
    auto* s = new CountingStick(form);  // no parent yet: no capture
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, nullptr);
    s->SetParent(form);
    TJoystickCapture capture = JoystickCapture(JOYSTICKID1);
    EXPECT_EQ(capture.Window, s->Handle());
    EXPECT_EQ(capture.Period, 50u);
    EXPECT_TRUE(capture.Changed);

    s->SetStickEnabled(true);
    s->SetPollingInterval(200);
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Period, 200u);
    stick->SetX(0);
    // The new interval counts from the moment it is set: nothing arrives by 199 ms, and the poll
    // at 200 ms brings the move.
    AdvanceVirtualClock(199);
    EXPECT_EQ(s->X_Axis(), 0.0f);
    AdvanceVirtualClock(1);
    EXPECT_EQ(s->X_Axis(), -1.0f);

    s->SetAutoPolling(false);
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, nullptr);
    s->SetAutoPolling(true);
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, s->Handle());

    delete s;
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, nullptr);
    stick->SetX(Max);
    // Passes if no message goes to the deleted control, although the stick has moved.
    AdvanceVirtualClock(500);  // nobody to tell
}

TEST_F(FlightJoyStickTest, DraggingInTheXYAreaSetsXAndYFromTheScreen)
{
    CountingStick* s = Make();
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(sw, 0);
    ASSERT_GT(sh, 0);
    // Taken before the press, because the press moves the cursor away and the release has to bring
    // it back to this point.
    const TPoint click = s->ClientToScreen(TPoint(30, 30));

    s->MouseDown(mbLeft, TShiftState() << ssLeft, 30, 30);
    // The cursor goes to where the values (0, 0) put it, hidden, the mouse held.
    EXPECT_EQ(CursorAt(), (POINT{sw / 2, sh / 2}));
    EXPECT_EQ(GetCapture(), s->Handle());
    const std::vector<TCursorCall> pressed{
        {"SetCursorPos", sw / 2, sh / 2}, {"ShowCursor", FALSE, 0},
        {"SetCapture", static_cast<long>(reinterpret_cast<intptr_t>(s->Handle())), 0}};
    EXPECT_EQ(RecordedCursorCalls(), pressed);

    // The whole screen stands for the range -1 to +1: a quarter across gives 2 * 0.25 - 1 = -0.5,
    // and three quarters down gives +0.5. The tolerance covers whole-pixel rounding.
    DragToScreen(s, sw / 4, 3 * sh / 4);
    EXPECT_NEAR(s->X_Axis(), -0.5, 0.01);
    EXPECT_NEAR(s->Y_Axis(), 0.5, 0.01);
    EXPECT_EQ(xyChanges.size(), 1u);
    // Moves without the left button change nothing.
    const TPoint centre = s->ScreenToClient(TPoint(sw / 2, sh / 2));
    // This point would set both axes to 0 if the move were taken as a drag.
    s->MouseMove(TShiftState(), centre.x, centre.y);
    EXPECT_NEAR(s->X_Axis(), -0.5, 0.01);

    ClearRecordedCursorCalls();
    s->SetCursor(crCross);
    // The release comes at (0, 0), but the cursor has to return to where the press was. The cross
    // set just before shows that the release puts the control's cursor back to the default.
    s->MouseUp(mbLeft, TShiftState(), 0, 0);
    EXPECT_EQ(CursorAt(), (POINT{click.x, click.y}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(s->Cursor(), crDefault);
    const std::vector<TCursorCall> released{
        {"ReleaseCapture", 0, 0}, {"SetCursorPos", click.x, click.y}, {"ShowCursor", TRUE, 0}};
    EXPECT_EQ(RecordedCursorCalls(), released);

    // The next press puts the cursor where the new values are.
    s->MouseDown(mbLeft, TShiftState() << ssLeft, 30, 30);
    const POINT at = CursorAt();
    EXPECT_NEAR(at.x, sw / 4, 2);
    EXPECT_NEAR(at.y, 3 * sh / 4, 2);
    s->MouseUp(mbLeft, TShiftState(), 30, 30);
}

TEST_F(FlightJoyStickTest, DraggingOnTheZRulerSetsZFromTheScreensHeight)
{
    CountingStick* s = Make();
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    s->MouseDown(mbLeft, TShiftState() << ssLeft, 6, 40);
    // Z 0 puts the cursor half-way down the screen.
    EXPECT_EQ(CursorAt(), (POINT{sw / 2, sh / 2}));
    // The top of the screen is +1 and the bottom -1, so a quarter down gives 1 - 2 * 0.25 = 0.5.
    // The horizontal position, 10 here, has no effect.
    DragToScreen(s, 10, sh / 4);
    EXPECT_NEAR(s->Z_Axis(), 0.5, 0.01);
    EXPECT_EQ(s->X_Axis(), 0.0f);
    EXPECT_EQ(zChanges.size(), 1u);
    EXPECT_TRUE(xyChanges.empty());
    s->MouseUp(mbLeft, TShiftState(), 6, 40);

    // Z +0.5 is a quarter down; the right button starts no drag.
    s->MouseDown(mbRight, TShiftState() << ssRight, 6, 40);
    EXPECT_EQ(GetCapture(), nullptr);
    s->MouseDown(mbLeft, TShiftState() << ssLeft, 6, 40);
    EXPECT_NEAR(CursorAt().y, sh / 4, 2);
    s->MouseUp(mbLeft, TShiftState(), 6, 40);
}

TEST_F(FlightJoyStickTest, ClicksOnTheButtonsPressThemOrToggleThem)
{
    CountingStick* s = Make();
    s->MouseDown(mbLeft, TShiftState() << ssLeft, 50, 72);
    EXPECT_TRUE(s->Button2());
    s->MouseUp(mbLeft, TShiftState(), 50, 72);
    EXPECT_FALSE(s->Button2());
    EXPECT_EQ(events, "2D 2U ");

    events.clear();
    s->SetStickybuttons(true);
    // With the mouse, a sticky button changes on the press and the release raises nothing, so two
    // clicks give two events. A joystick's release message would report the kept state once more.
    Click(s, 110, 72);
    EXPECT_TRUE(s->button4());
    Click(s, 110, 72);
    EXPECT_FALSE(s->button4());
    EXPECT_EQ(events, "4D 4U ");
    EXPECT_TRUE(RecordedCursorCalls().empty());
}

TEST_F(FlightJoyStickTest, ControlDestroyedDuringADragGivesTheCursorBack)
{
    CountingStick* s = Make();
    s->MouseDown(mbLeft, TShiftState() << ssLeft, 30, 30);
    ASSERT_EQ(GetCapture(), s->Handle());
    delete s;
    EXPECT_EQ(GetCapture(), nullptr);
    // ShowCursor returns the new display count. Pressing took it from 0 to -1; if the destructor
    // had not raised it again, this call would return 0.
    EXPECT_EQ(ShowCursor(TRUE), 1);  // shown again before this call
}
