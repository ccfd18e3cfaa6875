// The counter cards that read the scales through other hardware: the motion
// card's positions (type 2), the Vandrel card's encoders (type 3) and the
// three Leadshine cards (types 5, 6, 7), each made by the factory from the
// program folder's parameter file and opened by the stage controller.
#include "MotionTest.h"
#include "SimOperator.h"
#include "StartUp.h"

#include "drivers/vandrel/Vandrel.h"
#include "machine/CorvaneCounter.h"
#include "machine/LeisaiCounters.h"
#include "platform/sim/SimEncoderCard.h"
#include "platform/vendor/Dmc5400.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Starts counter cards by type on the simulated machine, with extra parameter lines where a test
// needs them.
class CountCards : public MotionTest {
protected:
    // Uses EXPECT because a fatal gtest assertion needs a function that returns void. Tests that
    // need the motion card too call StartCards themselves with true as the last argument.
    std::unique_ptr<TStartedCards> Start(int type, const std::string& more = "")
    {
        auto cards = StartCards(folder_.Path(), "CounterCardType=" + std::to_string(type) + "\n" + more, false);
        EXPECT_TRUE(cards->Opened) << "type " << type;
        return cards;
    }
    static bool Logged(const SimEncoderCard& card, const std::string& call)
    {
        const auto& calls = card.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Type 2 is left out: it reports the motion card's position without sign or compensation, which
// the loops over these types check.
const int CountTypes[] = {3, 5, 6, 7};

}  // namespace

TEST_F(CountCards, EdgeCasesOfTheCards)
{
    {
        SCOPED_TRACE("type 5: a count of 2000 at 0.0005 mm reads 1 mm");
        // Sign 0 keeps the result positive: 2000 * 0.0005 = 1. With the default resolution of
        // 0.001 the same count would read 2.
        auto cards = Start(5, "RulerResolutionX=0.0005\nRulerSignX=0\n");
        cards->Card().PresetCounter(0, 2000);
        EXPECT_FLOAT_EQ(cards->Card().Readout(0), 1.0f);
    }
    {
        SCOPED_TRACE("type 3: the library's latched length over the display resolution, times the axis's");
        // The axis resolution stays at its default 0.001, so the factor is 0.001 / display: 1 for
        // 0.001 and 0.5 for 0.002.
        for (auto [display, expectedFactor] : {std::pair{0.001f, 1.0f}, {0.002f, 0.5f}}) {
            auto cards = Start(3, "RulerSignX=0\nRulerResolution=" + std::to_string(display) + "\n");
            TCounterCard& card = cards->Card();
            uint8_t state = 7;
            // The latch is enabled before the stage moves and the probe touches, so the touch at
            // 12.5 mm is what it records.
            ASSERT_TRUE(card.ExternalReadEnable0());
            Machine().MoveBy(SimAxis::X, 12.5);
            Machine().TouchProbe();
            ASSERT_TRUE(card.ExternalPinValue0(&state));
            EXPECT_EQ(state, 1);
            Machine().ReleaseProbe();
            float x = 0, y = 0, z = 0;
            CorvaneMotProbeReadout(&x, &y, &z);
            // Guards the comparison below, which 0 would pass with any factor.
            EXPECT_NE(x, 0.0f);
            EXPECT_FLOAT_EQ(card.ExternalReadValue(0), x * expectedFactor) << display;
        }
    }
    {
        SCOPED_TRACE("type 7: a state of 1 on a released input re-arms the latch once");
        auto cards = Start(7);
        SimEnc7480Card& device = *Machine().Find<SimEnc7480Card>();
        // The state byte is input as well as output: the card takes it as the state of the
        // previous poll. A 1 with the input now released means a touch has ended, so the latch is
        // reset and its flag cleared for the next one. The byte is then 0, and the second poll
        // just reads the inputs.
        uint8_t state = 1;
        device.ClearCalls();
        EXPECT_TRUE(cards->Card().ExternalPinValue0(&state));
        EXPECT_EQ(state, 0);
        EXPECT_EQ(device.Calls(), (std::vector<std::string>{"Enc7480ReadInputs 0", "Enc7480ResetLatch 0",
                                                             "Enc7480ClearLatchFlag 0"}));
        device.ClearCalls();
        EXPECT_TRUE(cards->Card().ExternalPinValue0(&state));
        EXPECT_EQ(state, 0);
        EXPECT_EQ(device.Calls(), std::vector<std::string>{"Enc7480ReadInputs 0"});
        Machine().PressFootSwitch();
        EXPECT_TRUE(cards->Card().ExternalPinValue0(&state));
        EXPECT_EQ(state, 1);
    }
    {
        SCOPED_TRACE("type 6: the input is bit 14 of axis 3's status");
        auto cards = Start(6);
        for (bool pressed : {false, true, false}) {
            if (pressed) Machine().PressFootSwitch(); else Machine().ReleaseFootSwitch();
            // The raw status has other bits set even when the switch is released, so the card must
            // mask with 0x4000; testing the whole word for non-zero would report a press each
            // time.
            const uint32_t status = Dmc5400AxisStatus(3);
            EXPECT_NE(status, 0u) << "other bits are set as well";
            uint8_t state = 9;
            EXPECT_TRUE(cards->Card().ExternalPinValue0(&state));
            EXPECT_EQ(state, (status & 0x4000) ? 1 : 0);
            EXPECT_EQ(state, pressed ? 1 : 0);
        }
    }
    {
        SCOPED_TRACE("type 2: the motion card's position, whatever the sign, compensation and plane");
        auto cards = StartCards(folder_.Path(), "CounterCardType=2\nMotionCardType=0\n", true);
        ASSERT_TRUE(cards->Opened);
        TCounterCard& card = cards->Card();
        // The counter is compared with the position the motion card itself reports, once RunFor
        // has given the move time to finish.
        ASSERT_TRUE(cards->Motion->MoveAxisMm(0, 0, 12.5f));
        RunFor(2000);
        const float position = cards->Motion->ReadRealPosition(0);
        EXPECT_NEAR(position, 12.5f, 1e-4);
        // Sign, compensation and plane are all switched on at once. The sign alone would give
        // -12.5 and the compensation alone 12.50125, both far outside the tolerance of
        // EXPECT_FLOAT_EQ.
        card.AxisSign[0] = true;
        CompensateXByTenthOfAPermille(card);
        CalibrateHorizontalPlane(card);
        EXPECT_FLOAT_EQ(card.Readout(0), position);
        card.AxisSign[0] = false;
        card.Compensation.SetEnabled(false);
        card.PlaneTransform.Enabled = false;
        EXPECT_FLOAT_EQ(card.Readout(0), position);
    }
}

// Follows a stage move through count, resolution, sign and compensation. The X sign is on by
// default, so +12.5 mm becomes -12.5 and then -12.50125 with the table's factor of 1.0001.
TEST_F(CountCards, ReadTheSimulatedStageWithResolutionSignAndCompensation)
{
    for (int type : CountTypes) {
        SCOPED_TRACE("type " + std::to_string(type));
        MachineAtPowerUp();
        // The simulated scale and the parameter file must agree on 0.0005; with the default 0.001
        // on one side the reading would be off by a factor of two.
        Machine().Scale(SimAxis::X).SetResolution(0.0005);
        auto cards = Start(type, "RulerResolutionX=0.0005\n");
        TCounterCard& card = cards->Card();
        CompensateXByTenthOfAPermille(card);
        EXPECT_FLOAT_EQ(card.Readout(0), 0.0f);
        Machine().MoveBy(SimAxis::X, 12.5);
        // The tolerance of 0.0001 is well below the 0.00125 that compensation adds, so a missing
        // correction fails here.
        EXPECT_NEAR(card.Readout(0), -12.5 * 1.0001, 1e-4);
        EXPECT_NEAR(card.LastReadout[0], -12.5 * 1.0001, 1e-4);
        Machine().MoveBy(SimAxis::Y, -3.0);
        EXPECT_NEAR(card.Readout(1), 3.0, 1e-5) << "Y uncompensated, signed";
    }
}

// Runs the X-Y search with a simulated operator and samples signs and compensation while it is
// under way, since both are back in place when it returns.
TEST_F(CountCards, ReferenceSearchesEndAtTheMarkInEitherDirection)
{
    // Type 5 clears no signs and leaves compensation on.
    struct Case {
        int Type;
        bool ClearsSigns;
    };
    for (Case c : {Case{3, true}, {5, false}, {6, true}, {7, true}}) {
        for (double start : {150.0, 90.0}) {
            SCOPED_TRACE("type " + std::to_string(c.Type) + " from " + std::to_string(start));
            MachineAtPowerUp();
            // The marks lie at X 100 and Y 60. From 150 the axes start at 150 and 110, above both
            // marks; from 90 they start at 90 and 50, below both.
            Machine().SetPosition({start, start - 40.0, 75.0});  // both above or both below their marks
            auto cards = Start(c.Type);
            TCounterCard& card = cards->Card();
            CompensateXByTenthOfAPermille(card);
            card.Compensation.StartEnabled = true;
            bool compensationSeen = false, xySignSeen = false, zSignCleared = false;
            SimOperator operatorAtStage(Machine(), card);
            operatorAtStage.AnswerPrompts(4);
            // The capture takes the present hook before the assignment replaces it, and the new
            // hook calls it last. Without that call the operator would no longer move the stage
            // and the search could not cross a mark.
            Machine().OnDeviceRequest = [&, move = Machine().OnDeviceRequest] {
                compensationSeen = compensationSeen || card.Compensation.ActiveAxes[0];
                xySignSeen = xySignSeen || card.AxisSign[0] || card.AxisSign[1];
                zSignCleared = zSignCleared || !card.AxisSign[2];
                move();
            };
            EXPECT_TRUE(card.FindReferenceXY());
            EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                           "After press 'OK', move the table to the left, then to the right!!",
                                           "Set X axis completed!!",
                                           "After press 'OK', move the table to the foreward, then to the backward!!",
                                           "Set Y axis completed!!",
                                       }));
            Responder().Reset();
            // One sight of a set X or Y sign is enough to fail the types that clear them, so they
            // have to be cleared before the first device request.
            EXPECT_EQ(xySignSeen, !c.ClearsSigns);
            EXPECT_FALSE(zSignCleared) << "an X-Y search leaves the Z sign";
            EXPECT_EQ(compensationSeen, !c.ClearsSigns) << "suspended exactly when the card suspends it";
            for (bool sign : card.AxisSign)
                EXPECT_TRUE(sign);
            EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
            // The counters count from the marks now.
            Machine().OnDeviceRequest = nullptr;
            // The hook is gone by now, so the stage stays where it is put. X is 30 past its mark
            // at 100 and Y 15 past its mark at 60; the signs make both negative, and X also
            // carries the factor 1.0001.
            Machine().SetPosition({130.0, 75.0, 75.0});
            EXPECT_NEAR(card.Readout(0), -30.0 * 1.0001, 1e-3);
            EXPECT_NEAR(card.Readout(1), -15.0, 1e-3);
        }
    }
}

// Nobody moves the stage here, so the search has to give up by itself, restore signs and
// compensation and disarm the counter.
TEST_F(CountCards, ASearchThatNeverCrossesEndsAtTheBoundWithItsMessage)
{
    for (int type : CountTypes) {
        SCOPED_TRACE("type " + std::to_string(type));
        MachineAtPowerUp();
        auto cards = Start(type);
        TCounterCard& card = cards->Card();
        CompensateXByTenthOfAPermille(card);
        card.Compensation.StartEnabled = true;
        // Two answers: one for the prompt, one for the failure message.
        AnswerOk(2);
        bool xSignSeen = false;
        // X is watched although Z is searched, because a Z search also touches the signs of the
        // other axes.
        Machine().OnDeviceRequest = [&] { xSignSeen = xSignSeen || card.AxisSign[0]; };
        const DWORD start = GetTickCount();
        EXPECT_FALSE(card.FindReferenceZ());
        Machine().OnDeviceRequest = nullptr;
        EXPECT_EQ(xSignSeen, type == 5) << "a Z search clears every sign, except on type 5";
        // Checks that the search waited the full time; a card giving up early would deny the
        // operator the time to reach the mark.
        EXPECT_GE(GetTickCount() - start, TCounterCard::ReferenceSearchTimeoutMs);
        EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                       "After press 'OK', move the Z axis table to the top, then to the bottom!!",
                                       "Can not find phase Z index of Z axis, please check if scale ruler in "
                                       "correctly connected",
                                   }));
        Responder().Reset();
        for (bool sign : card.AxisSign)
            EXPECT_TRUE(sign);
        EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
        // Disarmed: crossing the mark later leaves the counter alone.
        const double before = card.Readout(2);
        // A counter still armed would restart from zero at the mark, and the difference would no
        // longer be 40. The sign turns the move of -40 into +40.
        Machine().MoveBy(SimAxis::Z, -40.0);
        EXPECT_NEAR(card.Readout(2), before + 40.0, 1e-3);
    }
}

// A failing library call is different from a mark not found: the search ends before its first
// prompt, so no message appears and no answer is prepared. Signs and compensation must come back
// on this path too.
TEST_F(CountCards, VandrelSearchFailingCallEndsAtOnceAndRestores)
{
    auto cards = Start(3);
    TCounterCard& card = cards->Card();
    CompensateXByTenthOfAPermille(card);
    card.Compensation.StartEnabled = true;
    Vandrel().SetFailing(true);
    EXPECT_FALSE(card.FindReferenceXY());
    EXPECT_TRUE(ShownMessages().empty());
    for (bool sign : card.AxisSign)
        EXPECT_TRUE(sign);
    EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
}

// Callers have to tell a failed read from a real zero. A position keeps its last good value, and a
// probe state byte stays unwritten while the call returns false.
TEST_F(CountCards, VandrelCounterKeepsItsPositionWhenAReadFailsAndBoundsTheThreeAxisReference)
{
    auto cards = Start(3, "RulerSignX=0\n");
    TCounterCard& card = cards->Card();
    Machine().MoveBy(SimAxis::X, 12.5);
    EXPECT_NEAR(card.Readout(0), 12.5, 1e-5);
    Vandrel().SetFailing(true);
    // The stage is now at 17.5, but the failing read must repeat 12.5.
    Machine().MoveBy(SimAxis::X, 5.0);
    EXPECT_NEAR(card.Readout(0), 12.5, 1e-5) << "not 0";
    // Probe state: a failed library call writes nothing.
    uint8_t state = 5;
    EXPECT_FALSE(card.ExternalPinValue0(&state));
    EXPECT_EQ(state, 5);
    Vandrel().ClearPortWrites();
    // That this call returns at all is part of the check: an unlimited retry would hang here. It
    // must also leave the output ports unwritten.
    card.RefZeroAll();  // every try fails
    Vandrel().SetFailing(false);
    EXPECT_TRUE(Vandrel().PortWrites().empty());
    uint8_t untouched = 5;
    EXPECT_TRUE(card.ExternalPinValue0(&untouched));
    EXPECT_EQ(untouched, 0) << "no touch reads 0";
}

// The board handle h314[0] is shared between motion card and counter. Whoever opened the board
// closes it; a counter closing a board it merely found open would cut off the motion card.
TEST_F(CountCards, VandrelCounterOpensTheBoardOnlyWhenNobodyHas)
{
    {
        SCOPED_TRACE("no board");
        Machine().UnplugAll<SimVandrelCard>();
        AnswerOk();
        auto cards = StartCards(folder_.Path(), "CounterCardType=3\n", false);
        EXPECT_FALSE(cards->Opened);
        EXPECT_EQ(ShownMessages(), std::vector<std::string>{"Please check if scale ruler in correctly connected"});
        Responder().Reset();
    }
    // Brings back the board unplugged in the block above.
    MachineAtPowerUp();
    {
        SCOPED_TRACE("opened and closed by the counter");
        auto cards = Start(3);
        EXPECT_NE(h314[0], INVALID_HANDLE_VALUE);
        EXPECT_TRUE(cards->Card().Close());
        EXPECT_EQ(h314[0], INVALID_HANDLE_VALUE);
    }
    {
        SCOPED_TRACE("opened by the motion card: left to it");
        // The motion card has opened the board before the counter looks for it, so Close on the
        // counter succeeds but leaves the handle valid.
        auto cards = StartCards(folder_.Path(), "CounterCardType=3\nMotionCardType=1\n", true);
        ASSERT_TRUE(cards->Opened);
        EXPECT_TRUE(cards->Card().Close());
        EXPECT_NE(h314[0], INVALID_HANDLE_VALUE);
    }
}

// Checks that a press freezes the position until the next press, however far the stage moves in
// between.
TEST_F(CountCards, LatchedReadsOfTheLeadshineCards)
{
    for (int type : {5, 6, 7}) {
        SCOPED_TRACE("type " + std::to_string(type));
        MachineAtPowerUp();
        // Y is left unsigned so that one loop covers both cases: X at 12.5 reads -12.5, Y at -2
        // reads -2.
        auto cards = Start(type, "RulerSignY=0\n");
        TCounterCard& card = cards->Card();
        ASSERT_TRUE(card.ExternalReadEnable0());
        // The probe-point mode's polling: the state byte goes to 1 on the
        // press and back to 0 after the release.
        auto press = [&] {
            // The same byte goes into both polls. The release poll must see the 1 from the press,
            // or type 7 would not re-arm its latch and the second press would record nothing new.
            uint8_t state = 0;
            Machine().PressFootSwitch();
            EXPECT_TRUE(card.ExternalPinValue0(&state));
            EXPECT_EQ(state, 1);
            Machine().ReleaseFootSwitch();
            EXPECT_TRUE(card.ExternalPinValue0(&state));
            EXPECT_EQ(state, 0);
        };
        Machine().MoveBy(SimAxis::X, 12.5);
        Machine().MoveBy(SimAxis::Y, -2.0);
        press();
        Machine().MoveBy(SimAxis::X, 30.0);
        // Kept to show that on types 6 and 7 a latched read does not overwrite the last live
        // position; type 5 is exempt from this check.
        const float lastY = card.LastReadout[1];
        EXPECT_NEAR(card.ExternalReadValue(0), -12.5, 1e-5);
        EXPECT_NEAR(card.ExternalReadValue(1), -2.0, 1e-5);
        if (type != 5) { EXPECT_EQ(card.LastReadout[1], lastY) << "untouched"; }
        // The stage stands at 12.5 + 30 = 42.5 now, so an answer of -12.5 would mean the first
        // latch was still held.
        press();
        EXPECT_NEAR(card.ExternalReadValue(0), -42.5, 1e-5) << "latched anew";
    }
}

// The return value says that the read worked, and the byte says whether the input is pressed, so a
// released switch gives true with 0. Both pins follow the same foot switch.
TEST_F(CountCards, Enc7300PinValuesWriteTheStateAndAnswerTrue)
{
    auto cards = Start(5);
    TCounterCard& card = cards->Card();
    for (bool pressed : {true, false}) {
        if (pressed) Machine().PressFootSwitch(); else Machine().ReleaseFootSwitch();
        uint8_t states[2] = {9, 9};
        EXPECT_TRUE(card.ExternalPinValue0(&states[0]));
        EXPECT_TRUE(card.ExternalPinValue1(&states[1]));
        EXPECT_EQ(states[0], pressed ? 1 : 0);
        EXPECT_EQ(states[1], pressed ? 1 : 0);
    }
    // With the card gone, opening again must fail with a message, although the same object was
    // open before.
    Machine().UnplugAll<SimEnc7300Card>();
    AnswerOk();
    EXPECT_FALSE(card.Open(0.001f));
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{"Please check if scale ruler in correctly connected"});
}
