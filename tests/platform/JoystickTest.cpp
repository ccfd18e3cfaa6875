// The joystick calls over the simulated joystick: absent by default, its
// capabilities and position, and the capture's period and change-only rule
// on the virtual clock.
#include "platform/sim/SimJoystick.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FindControl.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Joystick.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The defaulted comparison lets a test compare a whole vector of messages at once, so a wrong
// order, a wrong count or one wrong parameter fails it.
struct Received {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    friend bool operator==(const Received&, const Received&) = default;
};

// A window that keeps the messages it is sent.
class Receiver : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& m) override
    {
        // The range spans the move, Z move, button down and button up messages of both joysticks,
        // so a message from the wrong stick is recorded too and fails the comparison.
        if (m.Msg >= MM_JOY1MOVE && m.Msg <= MM_JOY2BUTTONUP) {
            // The message is stored before the callback runs, so a handler that releases the
            // capture still leaves the message that triggered it in the list.
            got.push_back({m.Msg, m.WParam, m.LParam});
            if (onMessage)
                onMessage();
        }
        // Joystick messages are passed on as well; recording them does not consume them.
        TCustomControl::WndProc(m);
    }
    std::vector<Received> got;
    // Optional: WndProc tests it first, because calling an empty std::function throws.
    std::function<void()> onMessage;
};

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest()
    {
        // The machine is a singleton shared by the tests, so it is emptied before each one.
        SimMachine::Instance().Reset();
        form = new TForm(Application);
        window = new Receiver(form, form);
    }
    ~JoystickTest() override
    {
        // The captures are kept outside the fixture, so they are released here; otherwise the next
        // test could find joystick 1 held by this test's window. Most tests have no capture left
        // on one or both sticks, so the results are ignored.
        joyReleaseCapture(JOYSTICKID1);
        joyReleaseCapture(JOYSTICKID2);
        SimMachine::Instance().Reset();
    }
    // Plugs into place 0, which the joystick calls know as JOYSTICKID1. The reference is what a
    // test uses to move, press or unplug the stick.
    SimJoystick& Plug(SimJoystickCaps caps = {}) { return SimMachine::Instance().Plug<SimJoystick>(0, caps); }

    TForm* form;
    Receiver* window;
};

}  // namespace

TEST_F(JoystickTest, NoJoystickIsThereUntilOneIsPlugged)
{
    JOYCAPSA caps;
    JOYINFO info;
    // An absent stick gives two different errors: the capabilities call reports a bad parameter,
    // while position and capture report it as unplugged.
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_PARMS);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_UNPLUGGED);
    // A refused capture must not leave the window registered.
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, nullptr);

    SimJoystick& stick = Plug();
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    // Joystick 2 is another joystick.
    EXPECT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_UNPLUGGED);
    SimMachine::Instance().Unplug(stick);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
}

TEST_F(JoystickTest, BadArgumentsAreRefused)
{
    // With a stick present, the refusals for JOYSTICKID1 below can come only from the other
    // arguments.
    Plug();
    JOYCAPSA caps;
    JOYINFO info;
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, nullptr, sizeof(caps)), MMSYSERR_INVALPARAM);
    // One byte short of the structure is already too small.
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps) - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(joyGetDevCapsA(16, &caps, sizeof(caps)), JOYERR_PARMS);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
    EXPECT_EQ(joyGetPos(7, &info), JOYERR_PARMS);
    // A null window gives the joystick error code, unlike the null buffers above, which give the
    // general multimedia one.
    EXPECT_EQ(joySetCapture(nullptr, JOYSTICKID1, 50, TRUE), JOYERR_PARMS);
    EXPECT_EQ(joySetCapture(window->Handle(), 9, 50, TRUE), JOYERR_PARMS);
    EXPECT_EQ(joyReleaseCapture(9), JOYERR_PARMS);
}

TEST_F(JoystickTest, CapabilitiesAndPositionAreThoseOfThePluggedStick)
{
    SimJoystickCaps given;
    given.XMax = 1000;
    given.YMax = 2000;
    // A Z maximum of zero describes a stick without a third axis, hence two axes and no
    // JOYCAPS_HASZ below.
    given.ZMax = 0;
    given.Buttons = 2;
    SimJoystick& stick = Plug(given);
    JOYCAPSA caps;
    // Filled with a pattern so that the fields expected to be zero pass only if the call really
    // writes them.
    std::memset(&caps, 0x55, sizeof(caps));
    ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmax, 1000u);
    EXPECT_EQ(caps.wYmax, 2000u);
    EXPECT_EQ(caps.wZmax, 0u);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wNumButtons, 2u);
    EXPECT_EQ(caps.wNumAxes, 2u);
    EXPECT_EQ(caps.wCaps & JOYCAPS_HASZ, 0u);
    EXPECT_STREQ(caps.szPname, given.Name.c_str());

    JOYINFO info;
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 500u);  // powers up centred
    EXPECT_EQ(info.wYpos, 1000u);
    stick.SetPosition(5000, 7);  // beyond the range stops at its end
    stick.Press(1);
    stick.Press(3);              // it has two buttons only
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 1000u);
    EXPECT_EQ(info.wYpos, 7u);
    // The press of button 3 leaves no bit behind, so the mask is exactly button 1.
    EXPECT_EQ(info.wButtons, JOY_BUTTON1);
}

TEST_F(JoystickTest, CaptureSendsMovesOnlyWhenTheStickMovedOncePerPeriod)
{
    SimJoystick& stick = Plug();
    ASSERT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 100, TRUE), JOYERR_NOERROR);
    // Ten periods pass in silence: with the change rule on, the position at the time of capture
    // counts as already known.
    AdvanceVirtualClock(1000);
    EXPECT_TRUE(window->got.empty());

    stick.SetPosition(10, 20);
    stick.SetX(30);  // both within one period: one message with the last place
    // The capture began at 0 and the clock stands at 1000, so the next period ends at 1100. At
    // 1099 nothing may have come; one more millisecond delivers the message.
    AdvanceVirtualClock(99);
    EXPECT_TRUE(window->got.empty());
    AdvanceVirtualClock(1);
    // WParam is zero because no button is held. X is in the low word and Y in the high word: 30
    // from SetX, 20 kept from SetPosition.
    const std::vector<Received> move{{MM_JOY1MOVE, 0, MAKELPARAM(30, 20)}};
    EXPECT_EQ(window->got, move);

    window->got.clear();
    stick.SetZ(65535);
    AdvanceVirtualClock(100);
    // Z travels alone in the low word. X and Y did not change, so no MM_JOY1MOVE comes with it.
    const std::vector<Received> zMove{{MM_JOY1ZMOVE, 0, MAKELPARAM(65535, 0)}};
    EXPECT_EQ(window->got, zMove);
}

TEST_F(JoystickTest, ButtonMessagesCarryTheChangedAndTheHeldButtons)
{
    SimJoystick& stick = Plug();
    ASSERT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_NOERROR);
    // The stick is never moved here, so each message carries the centre, 65535 / 2 = 32767 on both
    // axes.
    const LPARAM centre = MAKELPARAM(32767, 32767);
    stick.Press(2);
    AdvanceVirtualClock(50);
    stick.Press(4);
    AdvanceVirtualClock(50);
    stick.Release(2);
    AdvanceVirtualClock(50);
    // Each WParam joins the CHG bit of the button that changed with the bits of those held
    // afterwards. Releasing button 2 while 4 is down therefore gives JOY_BUTTON2CHG with
    // JOY_BUTTON4, and no bit for button 2 itself.
    const std::vector<Received> expected{
        {MM_JOY1BUTTONDOWN, JOY_BUTTON2CHG | JOY_BUTTON2, centre},
        {MM_JOY1BUTTONDOWN, JOY_BUTTON4CHG | JOY_BUTTON2 | JOY_BUTTON4, centre},
        {MM_JOY1BUTTONUP, JOY_BUTTON2CHG | JOY_BUTTON4, centre},
    };
    EXPECT_EQ(window->got, expected);
}

TEST_F(JoystickTest, WithoutTheChangeRuleMovesComeEveryPeriodWithinTheSticksLimits)
{
    SimJoystickCaps caps;
    caps.PeriodMin = 20;
    Plug(caps);
    ASSERT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 1, FALSE), JOYERR_NOERROR);
    // The requested period of 1 is raised to the stick's minimum instead of being refused.
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Period, 20u);
    // 60 / 20 gives three periods, each with a move followed by a Z move although the stick stands
    // still: six messages.
    AdvanceVirtualClock(60);
    std::vector<UINT> msgs;
    for (const Received& r : window->got)
        msgs.push_back(r.Msg);
    const std::vector<UINT> expected{MM_JOY1MOVE, MM_JOY1ZMOVE, MM_JOY1MOVE, MM_JOY1ZMOVE, MM_JOY1MOVE, MM_JOY1ZMOVE};
    EXPECT_EQ(msgs, expected);
}

TEST_F(JoystickTest, OneWindowHoldsTheCaptureUntilItIsReleased)
{
    SimJoystick& stick = Plug();
    auto* other = new Receiver(form, form);
    ASSERT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_NOERROR);
    // A second window is refused while another holds the capture; the holder is not replaced.
    EXPECT_EQ(joySetCapture(other->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_NOCANDO);
    // The holder may capture again with a new period.
    EXPECT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 70, TRUE), JOYERR_NOERROR);
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Period, 70u);
    EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), JOYERR_NOERROR);
    stick.SetX(1);
    // Nearly three of the 70 ms periods, so a capture still alive after the release would have
    // reported the move.
    AdvanceVirtualClock(200);
    EXPECT_TRUE(window->got.empty());
    ASSERT_EQ(joySetCapture(other->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_NOERROR);
    stick.SetX(2);
    AdvanceVirtualClock(50);
    EXPECT_EQ(other->got.size(), 1u);
    EXPECT_TRUE(window->got.empty());
}

TEST_F(JoystickTest, CaptureSurvivesAnUnpluggedStickAndAHandlerThatReleasesIt)
{
    // A pointer, not a reference, because plugging again below yields a different stick object.
    SimJoystick* stick = &Plug();
    ASSERT_EQ(joySetCapture(window->Handle(), JOYSTICKID1, 50, TRUE), JOYERR_NOERROR);
    SimMachine::Instance().Unplug(*stick);
    // Ten periods without a stick send nothing, yet the capture stays: the stick plugged in next
    // reports to the window with no new joySetCapture.
    AdvanceVirtualClock(500);
    EXPECT_TRUE(window->got.empty());

    // Plugged again: a new stick, centred. A move and a press in one period;
    // the handler releases the capture at the move, so the press never comes.
    stick = &Plug();
    stick->SetX(0);
    stick->Press(1);
    window->onMessage = [] { joyReleaseCapture(JOYSTICKID1); };
    AdvanceVirtualClock(50);
    // Within one period the move is sent before the buttons, and the capture is checked again
    // between the two.
    ASSERT_EQ(window->got.size(), 1u);
    EXPECT_EQ(window->got[0].Msg, MM_JOY1MOVE);
    EXPECT_EQ(JoystickCapture(JOYSTICKID1).Window, nullptr);
}

TEST_F(JoystickTest, FindControlKnowsTheHandlesOfTheFormsControlsOnly)
{
    EXPECT_EQ(FindControl(window->Handle()), window);
    EXPECT_EQ(FindControl(form->Handle()), form);
    // Kept beforehand, since the handle can no longer be asked of a deleted control.
    const HWND gone = window->Handle();
    // The fixture's destructor does not use window, so the control may go before the test ends.
    delete window;
    EXPECT_EQ(FindControl(gone), nullptr);
    EXPECT_EQ(FindControl(nullptr), nullptr);
}
