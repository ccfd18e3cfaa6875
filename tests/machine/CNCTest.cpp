// The stage controller over the simulated machine: a motion card moves the
// stage, the USB counter reads it through the scales, and virtual time runs
// while the controller's waits hand on their messages.
#include "MotionTest.h"

#include "machine/CNC.h"
#include "machine/JoyStick.h"
#include "machine/TarsinUsbCounter.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/vcl/ExtCtrls.h"
#include "support/RealClockWait.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Drives the stage controller against simulated cards and checks what it sends, where the stage
// ends up and what it answers. Build makes a fresh controller with a counter and one kind of
// motion card; Wire then sets how scales and motors are turned. Targets are mostly formed from
// Reading, so a move starts from wherever the counter says the stage stands. Tests that loop over
// cases with Build call MachineAtPowerUp before it, so each case starts from the same machine. The
// controller holds plain pointers to cards that the fixture or the test owns.
class StageController : public MotionTest {
protected:
    // A motorised controller with both cards, opened.
    void Build(TCardKind kind)
    {
        // The controller goes first because it points at the cards, and all three old objects are
        // gone before new ones are made.
        cnc_.reset();
        card_.reset();
        counter_.reset();
        cnc_ = std::make_unique<TCNC>();
        counter_ = std::make_unique<TTarsinUsbCounter>();
        card_ = MakeMotionCard(kind);
        cnc_->CounterCard = counter_.get();
        cnc_->MotionCard = card_.get();
        // Only types 0 and 1 are set here. The test for type 2 changes the field after Build, when
        // the card is already open.
        cnc_->CardType = kind == TCardKind::Pci1240 ? 0 : 1;
        ASSERT_TRUE(cnc_->Open());
        // Opening sends calls of its own, such as the axis profiles. Dropping them lets a test
        // compare the log with its own calls alone.
        ClearLogs();
    }
    // Ruler signs and reversed motors of X, Y, Z.
    void Wire(bool rulerSign, bool iniMotor)
    {
        // The fourth axis keeps its settings; only the three stage axes are turned.
        for (int axis = 0; axis < 3; ++axis) {
            counter_->AxisSign[axis] = rulerSign;
            card_->Parameters.IniMotor[axis] = iniMotor;
        }
    }
    float Reading(int axis) { return static_cast<float>(counter_->Readout(axis)); }

    // Vandrel command words of drives: fixed-pulse, continuous, lines.
    static int VandrelDrives(uint16_t code)
    {
        const auto words = VandrelCommands();
        // Only the low byte is compared, so 0x0130 and 0x0230 would both count as code 0x30.
        return static_cast<int>(
            std::count_if(words.begin(), words.end(), [&](uint16_t w) { return (w & 0xFF) == code; }));
    }
    static int VandrelDriveStarts()
    {
        int n = 0;
        for (uint16_t code : {0x20, 0x21, 0x22, 0x23, 0x30, 0x31})
            n += VandrelDrives(code);
        return n;
    }

    // Members are destroyed in reverse order, so the controller declared last goes before the
    // cards it points at.
    std::unique_ptr<TCounterCard> counter_;
    std::unique_ptr<TMotionCard> card_;
    std::unique_ptr<TCNC> cnc_;
};

// Compares a call log with expected calls; an expected call ending in "*"
// matches any call that starts with the part before it.
void ExpectCalls(const std::vector<std::string>& calls, const std::vector<std::string>& expected,
                 const std::string& what)
{
    // A wrong length ends the function here with the whole log printed, which also keeps
    // expected[i] below within range.
    ASSERT_EQ(calls.size(), expected.size()) << what << ": " << ::testing::PrintToString(calls);
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string& e = expected[i];
        // The empty check must come before back(). For a pattern, rfind from position 0 can match
        // only at the start, so a result of 0 means the call begins with the text before the star.
        if (!e.empty() && e.back() == '*')
            EXPECT_EQ(calls[i].rfind(e.substr(0, e.size() - 1), 0), 0u) << what << ": " << calls[i];
        else
            EXPECT_EQ(calls[i], e) << what;
    }
}

// Indexed by axis. The second number is the axis bit: 1, 2, 4 and 8 for axes 0 to 3, so a 7 in
// other calls means X, Y and Z together.
const std::vector<std::string> AxisProfiles = {
    "P1240MotAxisParaSet 0 1 0 51 100000 100000 1000000 10000000",
    "P1240MotAxisParaSet 0 2 0 51 100000 100000 1000000 10000000",
    "P1240MotAxisParaSet 0 4 0 51 100000 100000 1000000 10000000",
    "P1240MotAxisParaSet 0 8 0 51 100000 100000 1000000 10000000",
};

// The first list is taken by value, so it can be extended without changing the caller's list.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

}  // namespace

// --- opening ---------------------------------------------------------------------

TEST_F(StageController, NotMotorisedOpensOnlyTheCounterCard)
{
    // Built by hand, since Build sets both cards and demands that Open succeeds, while this test
    // needs the steps in between.
    TTarsinUsbCounter counter;
    TPCI1240MotionCard card;
    TCNC cnc;
    cnc.Motorised = false;
    cnc.MotionCard = &card;
    EXPECT_FALSE(cnc.Open()) << "no counter card";
    cnc.CounterCard = &counter;
    EXPECT_TRUE(cnc.Open());
    EXPECT_FALSE(Pci().Open());
    EXPECT_TRUE(Pci().Calls().empty()) << "the motion card is left alone";
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_FALSE(ExitRequested());
    // 1000 is the ratio the card starts with; it stays because the pitches are not applied to a
    // card that is left alone.
    EXPECT_EQ(card.Parameters.Ratio[0], 1000.0);
}

TEST_F(StageController, MotorisedOpensBothSetsTheRatiosAndSendsTheAxisProfiles)
{
    TTarsinUsbCounter counter;
    TPCI1240MotionCard card;
    TCNC cnc;
    cnc.CounterCard = &counter;
    cnc.MotionCard = &card;
    cnc.CardType = 0;
    // Set before Open, which turns pitches into ratios. Only Y is changed, so only its ratio may
    // differ: 4000 against 2000 on X and Z.
    cnc.Pitch[1] = 2.5;
    ASSERT_TRUE(cnc.Motorised) << "as its constructor leaves it";
    EXPECT_TRUE(cnc.Open());
    EXPECT_TRUE(Pci().Open());
    EXPECT_EQ(card.Parameters.Ratio[0], 2000.0);
    EXPECT_EQ(card.Parameters.Ratio[1], 4000.0);
    EXPECT_EQ(card.Parameters.Ratio[2], 2000.0);
    EXPECT_EQ(card.Parameters.Ratio[3], 1000.0) << "the fourth axis goes by counts";
    EXPECT_EQ(Pci().Calls(), Then({"P1240MotDevOpen 0"}, AxisProfiles));
    EXPECT_TRUE(Responder().Shown().empty());

    // The Galil card keeps its ratios.
    TPCI1240MotionCard other;
    // A fresh card is needed because the first already carries ratios. Its 1000 must survive
    // although the pitches are still set.
    cnc.MotionCard = &other;
    cnc.CardType = 2;
    cnc.ApplyPitches();
    EXPECT_EQ(other.Parameters.Ratio[0], 1000.0);
}

TEST_F(StageController, ACardThatDoesNotOpenEndsTheProgram)
{
    struct Case {
        const char* What;
        std::function<void()> Fault;
        bool HasMotionCard;
        int Boxes;  // the counter card shows its own message first
    };
    // In the last case the counter card fails as well and shows its own box, so two answers are
    // needed and the controller's message is the second.
    const Case cases[] = {
        {"the motion card refuses", [] { Pci().FailCall("P1240MotDevOpen"); }, true, 1},
        {"no motion card (an unknown card type)", [] {}, false, 1},
        {"no scale counter box", [] { Machine().UnplugAll<SimUsbCounterBox>(); }, true, 2},
    };
    for (const Case& c : cases) {
        MachineAtPowerUp();
        Responder().Reset();
        ClearExitRequest();
        // The fault comes after the reset to power-up, which could otherwise undo it, and before
        // Open, which has to meet it.
        c.Fault();
        TTarsinUsbCounter counter;
        TPCI1240MotionCard card;
        TCNC cnc;
        cnc.CardType = 0;
        cnc.CounterCard = &counter;
        cnc.MotionCard = c.HasMotionCard ? &card : nullptr;
        // The answers are queued beforehand because the boxes appear while Open is running.
        AnswerOk(c.Boxes);
        EXPECT_FALSE(cnc.Open()) << c.What;
        const std::vector<std::string> shown = ShownMessages();
        // Stops the test on a wrong count, so back() below is not called on an empty list.
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.Boxes)) << c.What;
        EXPECT_EQ(shown.back(), "Please check if CNC control box in correctly connected") << c.What;
        EXPECT_TRUE(ExitRequested()) << c.What;
        EXPECT_EQ(RequestedExitCode(), 0u) << c.What;
        EXPECT_EQ(card.Parameters.Ratio[0], 1000.0) << c.What << ": no ratios set";
    }
    // The last case leaves an exit request behind; clearing it keeps it from the tests that
    // follow.
    ClearExitRequest();
}

// --- closed-loop moves -------------------------------------------------------------------

TEST_F(StageController, MoveToCorrectsFromTheScalesWhenSignsAndMotorsAgree)
{
    struct Case {
        const char* What;
        bool RulerSign, IniMotor, Reaches;
    };
    // A correction comes from the distance still missing on the scales, so the reading must change
    // in the direction the command intends. Turning both the ruler sign and the motors keeps that
    // true; turning only one makes each correction enlarge the error.
    const Case cases[] = {
        {"default signs", true, false, true},
        {"ruler sign 0 with reversed motors", false, true, true},
        {"ruler sign 0 with plain motors: runs away", false, false, false},
    };
    for (const Case& c : cases) {
        MachineAtPowerUp();
        Build(TCardKind::Vandrel);
        Wire(c.RulerSign, c.IniMotor);
        // Taken after Wire, so the targets are in the same sense as the readings the move will
        // use. The axes get different distances and directions, so a mix-up between them shows.
        const float target[3] = {Reading(0) + 29.5f, Reading(1) - 19.75f, Reading(2) + 15.0f};
        EXPECT_EQ(cnc_->MoveTo(target[0], target[1], target[2], 3, 0.005), c.Reaches) << c.What;
        for (int axis = 0; axis < 3; ++axis) {
            const float error = std::fabs(Reading(axis) - target[axis]);
            if (c.Reaches)
                EXPECT_LE(error, 0.005f) << c.What << " axis " << axis;
            else
                EXPECT_GT(error, 1.0f) << c.What << " axis " << axis;
        }
        EXPECT_TRUE(card_->AreAxesIdle()) << c.What;
    }
}

TEST_F(StageController, ATargetBeyondTheTravelStopsAtTheLimitSwitchAndAnswersFalse)
{
    Build(TCardKind::Vandrel);
    // 200 mm more on the reading is 200 mm less on this stage, which ends at 0.
    EXPECT_FALSE(cnc_->MoveTo(Reading(0) + 200.0f, Reading(1), Reading(2), 3, 0.005));
    // The travel ends before the target can be read, so the answer is false, but the stage must be
    // at rest at its end.
    EXPECT_NEAR(Machine().Position(SimAxis::X), 0.0, 1e-6);
    EXPECT_TRUE(Machine().LimitSwitch(0, 1));
    EXPECT_TRUE(card_->AreAxesIdle());
}

TEST_F(StageController, AFirstCorrectionWithinToleranceIsTheOnlyMove)
{
    Build(TCardKind::Vandrel);
    EXPECT_TRUE(cnc_->MoveTo(Reading(0) - 4.25f, Reading(1) + 7.5f, Reading(2) - 2.0f, 3, 0.005));
    // Three tries were allowed, so a count of one shows that the others were not used. The Z codes
    // are summed because either direction's code is acceptable.
    EXPECT_EQ(VandrelDrives(0x30), 1) << "one X-Y line";
    EXPECT_EQ(VandrelDrives(0x20) + VandrelDrives(0x21), 1) << "one Z move";
}

TEST_F(StageController, NoTriesMovesNothingAndSaysWhetherTheStageIsThere)
{
    Build(TCardKind::Vandrel);
    const float here[3] = {Reading(0), Reading(1), Reading(2)};
    // With no tries the answer rests only on comparing the reading with the target: no difference
    // passes, 1 mm against a tolerance of 0.005 does not.
    EXPECT_TRUE(cnc_->MoveTo(here[0], here[1], here[2], 0, 0.005)) << "standing at the target";
    EXPECT_FALSE(cnc_->MoveTo(here[0] + 1.0f, here[1], here[2], 0, 0.005)) << "a millimetre away";
    EXPECT_EQ(VandrelDriveStarts(), 0);
    EXPECT_EQ(Reading(0), here[0]);
}

TEST_F(StageController, AStalledMotorEndsTheMoveWithFalse)
{
    // The PCI-1240 axis keeps reporting motion: the wait ends at its bound
    // and stops the stage. The Vandrel motor takes its pulses without
    // turning: the tries run out.
    struct Case {
        TCardKind Kind;
        bool WaitsToTheBound;
    };
    for (const Case& c : {Case{TCardKind::Pci1240, true}, Case{TCardKind::Vandrel, false}}) {
        MachineAtPowerUp();
        Build(c.Kind);
        if (c.Kind == TCardKind::Pci1240)
            Pci().SetStalled(0, true);
        else
            Vandrel().SetStalled(0, true);
        // Time is read from the virtual clock, so waiting out the bound need not take that long in
        // reality. The unsigned subtraction also stays right if the tick count wraps.
        const DWORD start = GetTickCount();
        EXPECT_FALSE(cnc_->MoveTo(Reading(0) + 5.0f, Reading(1) + 5.0f, Reading(2), 3, 0.005)) << KindName(c.Kind);
        const DWORD took = GetTickCount() - start;
        if (c.WaitsToTheBound) {
            // The wait may not give up early; the extra second leaves room for the steps around
            // it.
            EXPECT_GE(took, TCNC::MoveTimeoutMs);
            EXPECT_LT(took, TCNC::MoveTimeoutMs + 1000);
            // 7 is 1 + 2 + 4: the bound stops X, Y and Z together, not just the stalled X axis.
            EXPECT_EQ(Pci().Calls().back(), "P1240MotStop 0 7 15");
            EXPECT_TRUE(card_->AreAxesIdle());
        } else {
            EXPECT_LT(took, TCNC::MoveTimeoutMs);
            // Each try sends one X-Y line, and since X never turns, no try ends within the
            // tolerance.
            EXPECT_EQ(VandrelDrives(0x30), 3) << "three tries";
        }
    }
}

// The running program's clock: the stage takes real time to get there and
// nothing posts a message meanwhile, so only a wait that wakes by itself
// sees the move end (or its own timeout come).
TEST_F(StageController, OnTheRealClockTheMoveWaitWakesWithNoMessageComing)
{
    Build(TCardKind::Pci1240);
    // Must be set up before the move. If the wait sleeps on, the guard wakes it after 30 seconds
    // and records that, so the test fails instead of hanging.
    const RealClockWait guard(30000);
    const float target[2] = {Reading(0) + 5.0f, Reading(1) - 3.0f};
    EXPECT_TRUE(cnc_->MoveTo(target[0], target[1], Reading(2), 3, 0.005));
    EXPECT_FALSE(guard.Rescued()) << "the wait slept until it was woken from outside";
    EXPECT_NEAR(Reading(0), target[0], 0.005);
    EXPECT_NEAR(Reading(1), target[1], 0.005);
}

TEST_F(StageController, CloseFromAHandlerInsideTheWaitEndsTheMove)
{
    // The first pass only closes; the second also deletes the cards while MoveTo is still on the
    // call stack.
    for (bool deleteCards : {false, true}) {
        MachineAtPowerUp();
        Build(TCardKind::Vandrel);
        int requests = 0;
        Machine().OnDeviceRequest = [&] { ++requests; };
        // -1 can equal no count, so the check below fails if the handler never ran.
        int requestsWhenDeleted = -1;
        TTimer closing(nullptr);
        // 300 ms is short against a 50 mm move, so the handler runs from inside the wait while the
        // stage is still on its way.
        closing.SetInterval(300);
        closing.OnTimer = [&](TObject*) {
            // Switched off first, so that closing and deleting happen once.
            closing.SetEnabled(false);
            // The main window's close: stop, then delete the cards.
            cnc_->Close();
            if (deleteCards) {
                card_.reset();
                counter_.reset();
                cnc_->DropCards();
                requestsWhenDeleted = requests;
            }
        };
        closing.SetEnabled(true);
        const float target = Reading(0) + 50.0f;
        EXPECT_FALSE(cnc_->MoveTo(target, Reading(1), Reading(2), 3, 0.005)) << deleteCards;
        EXPECT_FALSE(cnc_->AbortRequested) << "the wait took the abort";
        if (deleteCards) {
            EXPECT_EQ(requests, requestsWhenDeleted) << "no card was asked after it was deleted";
        } else {
            // The Vandrel card brakes rather than halting at once, so the stage gets time to come
            // to rest before it is checked.
            RunFor(2000);
            EXPECT_TRUE(card_->AreAxesIdle());
            EXPECT_GT(std::fabs(Reading(0) - target), 10.0f) << "stopped on the way";
        }
        // The callback holds a reference to a local of this pass and must be gone before that
        // local is.
        Machine().OnDeviceRequest = nullptr;
    }
}

TEST_F(StageController, WithoutCardsNothingMoves)
{
    TCNC cnc;
    cnc.Motorised = false;
    EXPECT_FALSE(cnc.MoveTo(1, 2, 3, 3, 0.005));
    EXPECT_FALSE(cnc.WaitAxis(0));
    EXPECT_FALSE(cnc.WaitAllAxes());
    EXPECT_FALSE(cnc.WaitStandstill());
    cnc.MoveFourthAxis(100);
    EXPECT_EQ(cnc.FourthAxisPosition, 0);
    TJogRecord drag;
    // Far outside the dead zone of 0.005, so a jog would be due if there were a card to send it
    // to.
    drag.Speed[0] = 0.5f;
    cnc.JogByMouse(&drag, 0.005);
    cnc.JogByJoystick(&drag);
    cnc.Close();
    // With no move to take it, an abort left standing would end the next move instead.
    EXPECT_FALSE(cnc.AbortRequested);
    EXPECT_TRUE(NothingSent());
}

// --- fourth axis ---------------------------------------------------------------------------

TEST_F(StageController, TheFourthAxisMovesTheZoomByCounts)
{
    struct Step {
        int32_t Position;
        int32_t Commanded;  // FourthAxisPosition after it
        int32_t Lens;       // the zoom motor after it
    };
    // Each run starts from power-up and its steps build on each other. 2600 is still reached,
    // while 2601 leaves the commanded count and the lens at 2600.
    const std::vector<std::vector<Step>> runs = {
        {{2600, 2600, 2600}, {2601, 2600, 2600}},
        {{1250, 1250, 1250}, {1200, 1200, 1200}},
    };
    for (const auto& run : runs) {
        MachineAtPowerUp();
        Build(TCardKind::Vandrel);
        for (const Step& s : run) {
            cnc_->MoveFourthAxis(s.Position);
            EXPECT_EQ(cnc_->FourthAxisPosition, s.Commanded) << s.Position;
            EXPECT_EQ(Machine().ZoomMotorPosition(), s.Lens) << s.Position;
            EXPECT_EQ(Vandrel().LP(3), s.Lens) << s.Position;
        }
    }
    // Relies on the last run having left the zoom at 1200. A smaller pixel size than at the lowest
    // zoom means the lens did zoom in.
    EXPECT_EQ(SimCamera::PixelSize(Machine().Zoom()), SimCamera::PixelSize(1200.0));
    EXPECT_LT(SimCamera::PixelSize(Machine().Zoom()), SimCamera::LowestZoomPixelSize);
}

// --- jogs ------------------------------------------------------------------------------------

TEST_F(StageController, JogSpeedGrowsWithTheFourthPowerOfTheDeflection)
{
    struct Case {
        float D;
        int32_t Low, High, Speed;
    };
    // The speed is (High - Low) times the fourth power of D, with the fraction cut off: 99000 *
    // 0.0625 = 6187.5 gives 6187. The sign of D does not matter, and 3 counts as 1. A High below
    // Low, no deflection or a NaN gives 0, not a negative or undefined speed.
    const Case cases[] = {
        {0.5f, 1000, 100000, 6187}, {1.0f, 1000, 100000, 99000}, {-0.5f, 1000, 100000, 6187},
        {3.0f, 1000, 100000, 99000}, {1.0f, 1000, 500, 0},        {0.0f, 1000, 100000, 0},
        {std::nanf(""), 1000, 100000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCNC::JogSpeed(c.D, c.Low, c.High), c.Speed) << c.D << " " << c.High;
}

TEST_F(StageController, MouseJogs)
{
    struct Event {
        float X, Y;
        bool ZMode;
    };
    struct Case {
        const char* What;
        std::vector<Event> Before;  // events before the one whose calls are checked
        Event Last;
        std::vector<std::string> Calls;
    };
    // At rest the three axes are stopped with one call and all four profiles are sent again, since
    // a jog changes the drive speed.
    const std::vector<std::string> restAll = Then({"P1240MotStop 0 7 15"}, AxisProfiles);
    // X and Y take 150000 as their highest speed and Z takes 100000, so half a deflection gives
    // 149000 * 0.0625 = 9312 for X but 6187 for Z. In P1240MotCmove the last number is the
    // direction: 15 for X right, 0 for Z up. On a reversal the new speed is sent first, then the
    // stop, then the jog the other way.
    const Case cases[] = {
        {"a drag inside the dead zone", {}, {0.003f, -0.004f, false}, restAll},
        {"Z mode: up", {}, {0.0f, 0.5f, true}, {"P1240MotChgDV 0 4 6187", "P1240MotCmove 0 4 0"}},
        {"Z mode: a reversal stops Z first",
         {{0.0f, 0.5f, true}},
         {0.0f, -1.0f, true},
         {"P1240MotChgDV 0 4 99000", "P1240MotStop 0 4 15", "P1240MotCmove 0 4 15"}},
        {"Z mode inside the dead zone", {{0.0f, 0.5f, true}}, {0.3f, 0.004f, true}, {"P1240MotStop 0 4 15"}},
        {"Z mode stops X and Y that jog", {{0.5f, 0.0f, false}}, {0.0f, 0.5f, true},
         {"P1240MotStop 0 7 15", "P1240MotChgDV 0 4 6187", "P1240MotCmove 0 4 0"}},
        {"X right", {}, {0.5f, 0.0f, false},
         {"P1240MotChgDV 0 1 9312", "P1240MotCmove 0 1 15", "P1240MotStop 0 2 15"}},
        {"an X reversal stops X first",
         {{0.5f, 0.0f, false}},
         {-0.5f, 0.0f, false},
         {"P1240MotChgDV 0 1 *", "P1240MotStop 0 1 15", "P1240MotCmove 0 1 0", "P1240MotStop 0 2 15"}},
        {"leaving Z mode stops Z",
         {{0.0f, 0.5f, true}},
         {0.0f, 0.0f, false},
         Then({"P1240MotStop 0 4 15"}, restAll)},
        {"a diagonal: both axes at the speed's share", {}, {1.0f, -1.0f, false},
         {"P1240MotChgDV 0 1 *", "P1240MotCmove 0 1 15", "P1240MotChgDV 0 2 *", "P1240MotCmove 0 2 0"}},
    };
    for (const Case& c : cases) {
        MachineAtPowerUp();
        Build(TCardKind::Pci1240);
        // Each event gets its own record, so nothing carries over from the one before; Buttons[2]
        // alone selects Z mode.
        auto send = [&](const Event& e) {
            TJogRecord drag;
            drag.Speed[0] = e.X;
            drag.Speed[1] = e.Y;
            drag.Buttons[2] = e.ZMode ? 1 : 0;
            cnc_->JogByMouse(&drag, 0.005);
        };
        for (const Event& e : c.Before)
            send(e);
        // The earlier events only bring the controller into a state; their calls must not count
        // towards the expected ones.
        Pci().ClearCalls();
        send(c.Last);
        ExpectCalls(Pci().Calls(), c.Calls, c.What);
        // Ends the jog before the next pass replaces the cards.
        card_->StopAll();
    }
}

TEST_F(StageController, JoystickJogs)
{
    struct Case {
        const char* What;
        float X, Y, Z;
        int32_t XYHighest, ZHighest;
        std::vector<std::string> Calls;
    };
    // 101 is the least Z speed sent. A deflection of 0.06 yields only 99000 * 0.06^4, about 1, and
    // a highest speed of 500 yields 0, yet both go out as 101. With 3 the deflection counts as 1:
    // 120000 - 1000 = 119000 for X and 50000 - 1000 = 49000 for Z. Z is handled first; while it
    // jogs, resting X and Y each get their own stop and profile.
    const Case cases[] = {
        {"z = 0.03 is rest", 0.0f, 0.0f, 0.03f, 150000, 100000, Then({"P1240MotStop 0 7 15"}, AxisProfiles)},
        {"z = 0.06 jogs Z with direction 0", 0.0f, 0.0f, 0.06f, 150000, 100000,
         {"P1240MotChgDV 0 4 101", "P1240MotCmove 0 4 15", "P1240MotStop 0 1 15", AxisProfiles[0],
          "P1240MotStop 0 2 15", AxisProfiles[1]}},
        {"a deflection of 3 stays within the highest speeds", 3.0f, 0.0f, -3.0f, 120000, 50000,
         {"P1240MotChgDV 0 4 49000", "P1240MotCmove 0 4 0", "P1240MotChgDV 0 1 119000", "P1240MotCmove 0 1 15",
          "P1240MotStop 0 2 15", AxisProfiles[1]}},
        {"a highest Z speed below the low end", 0.0f, 0.0f, 1.0f, 150000, 500,
         {"P1240MotChgDV 0 4 101", "P1240MotCmove 0 4 15", "P1240MotStop 0 1 15", AxisProfiles[0],
          "P1240MotStop 0 2 15", AxisProfiles[1]}},
    };
    for (const Case& c : cases) {
        MachineAtPowerUp();
        Build(TCardKind::Pci1240);
        // The joystick's highest speeds come from the card's parameters, so they must be set
        // before the jog.
        card_->Parameters.XYJoyStickSpeed = c.XYHighest;
        card_->Parameters.ZJoyStickSpeed = c.ZHighest;
        TJogRecord stick;
        stick.Speed[0] = c.X;
        stick.Speed[1] = c.Y;
        stick.Speed[2] = c.Z;
        cnc_->JogByJoystick(&stick);
        ExpectCalls(Pci().Calls(), c.Calls, c.What);
        card_->StopAll();
    }
}

// The Vandrel card brakes on a stop: the jog the other way, sent right after
// it, is refused while the axis still moves, and starts with the next event.
TEST_F(StageController, AVandrelJogReversalStartsOnTheNextEvent)
{
    Build(TCardKind::Vandrel);
    auto drag = [&](float x) {
        TJogRecord record;
        record.Speed[0] = x;
        cnc_->JogByMouse(&record, 0.005);
    };
    drag(0.8f);
    RunFor(300);
    const double afterForward = Machine().Position(SimAxis::X);
    EXPECT_GT(afterForward, SimMachine::StartPosition.X) << "a positive drag raises X on this stage";
    drag(-0.8f);
    RunFor(1000);
    const double stopped = Machine().Position(SimAxis::X);
    // Not an exact match: X still rises a little while braking, but it may not fall below where
    // the reversal was asked for.
    EXPECT_GE(stopped, afterForward) << "braked, not reversed";
    EXPECT_TRUE(card_->AreAxesIdle()) << "the reversal did not start";
    // The same event again. Now the axis stands still, so the card accepts the drive.
    drag(-0.8f);
    RunFor(300);
    EXPECT_LT(Machine().Position(SimAxis::X), stopped) << "the next event reverses";
}

TEST_F(StageController, TheSimulatedStickJogsTheStageAndStopsItAtRest)
{
    TempFolder::Write(folder_ / "JoyStick.sys", "0 0 128 0 127 127\n0 0 128 0 127 127\n0 0 128 0 127 127\n");
    for (bool sign : {false, true}) {
        MachineAtPowerUp();
        Build(TCardKind::Vandrel);
        // Only the Y sign changes and only Y is deflected below, so the direction of Y is the sole
        // difference between the passes.
        card_->Parameters.JoyStickSign[1] = sign;
        TJoyStick joy;
        joy.Kind = 3;
        joy.Device.Kind = 3;
        joy.PortName = "COM4";
        ASSERT_TRUE(joy.Open());
        // Taken anew in each pass, after the machine's reset and the opening of the port. The cast
        // holds only while the peer on COM4 is the six-byte stick.
        auto& stick = *static_cast<SimSixByteJoystick*>(Machine().SerialPort("COM4")->Peer());
        // The main window's joystick timer: read, apply the signs, jog.
        auto tick = [&] {
            // The clock runs before the stick is read, so the jog sent by the previous tick gets
            // its 200 ms. Five ticks make one second.
            AdvanceVirtualClock(200);
            joy.Device.GetSpeed();
            TJogRecord record;
            for (int axis = 0; axis < 3; ++axis) {
                const float speed = joy.Device.Speed[axis];
                // The sign is applied here, by the caller; JogByJoystick takes the record as it
                // stands.
                record.Speed[axis] = card_->Parameters.JoyStickSign[axis] ? -speed : speed;
            }
            cnc_->JogByJoystick(&record);
        };
        const double startY = Machine().Position(SimAxis::Y);
        stick.SetDeflection(0.0, 0.6, 0.0);
        for (int i = 0; i < 5; ++i)
            tick();
        const double movedY = Machine().Position(SimAxis::Y) - startY;
        if (sign)
            EXPECT_LT(movedY, -1.0) << "the sign turns the jog";
        else
            EXPECT_GT(movedY, 1.0) << "a positive deflection raises Y";
        EXPECT_EQ(Machine().Position(SimAxis::X), SimMachine::StartPosition.X);
        stick.SetDeflection(0.0, 0.0, 0.0);
        // The first ticks see the stick at rest and stop the jog; the remaining ones give the card
        // time to brake.
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_TRUE(card_->AreAxesIdle()) << sign;
        const double restY = Machine().Position(SimAxis::Y);
        // One more event at rest must not move an axis that already stands.
        tick();
        EXPECT_EQ(Machine().Position(SimAxis::Y), restY) << sign;
    }
}

// --- gate -------------------------------------------------------------------------------------

TEST_F(StageController, TheGateParksAtTheLoadingPositionAndComesBack)
{
    Build(TCardKind::Vandrel);
    // Counts rising with the stage, motors reversed to match; the counter
    // zeroed near the stage's lower corner.
    Wire(false, true);
    // These positions become reading 0, so the gate's reading of 250 on Y lies at 260 on the
    // stage, and X and Z park at 5 and 20.
    Machine().SetPosition({5.0, 10.0, 20.0});
    for (int axis = 0; axis < 3; ++axis)
        counter_->ZeroAxis(axis);
    Machine().SetPosition({42.0, 71.5, 33.0});
    const float before[3] = {Reading(0), Reading(1), Reading(2)};
    cnc_->OpenGate();
    // GatePosition keeps where the stage was, not where the gate is. The match is exact because it
    // is saved before anything moves, and CloseGate needs it to come back.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(cnc_->GatePosition[axis], before[axis]);
    const float gate[3] = {0.0f, 250.0f, 0.0f};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(Reading(axis), gate[axis], 0.005) << axis;
    EXPECT_NEAR(Machine().Position(SimAxis::Y), 260.0, 0.01);
    cnc_->CloseGate();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(Reading(axis), before[axis], 0.005) << axis;
}

// Card type 2 (the Galil card) moves once without correction, with a
// gentler line acceleration for a short move, and moves the fourth axis to
// absolute positions. A PCI-1240 card stands in for it here.
TEST_F(StageController, TheGalilCardTypeMovesOnceAndKeepsItsAcceleration)
{
    Build(TCardKind::Pci1240);
    // Changed only after Build, so the card was opened and given its ratios as a PCI-1240 card.
    cnc_->CardType = 2;
    // 3 and 4 mm make a line of 5 mm, below the 10 mm under which the gentler acceleration
    // applies.
    EXPECT_TRUE(cnc_->MoveTo(Reading(0) + 3.0f, Reading(1) - 4.0f, Reading(2) + 1.0f, 3, 0.005));
    // A reference, not a copy: count must also see the calls logged after ClearCalls further down.
    const std::vector<std::string>& calls = Pci().Calls();
    auto count = [&](const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("P1240MotLine 0 3 0 "), 1);
    EXPECT_EQ(count("P1240MotAxisParaSet 0 0 0 0 100000 100000 400000 0"), 1) << "a move below 10 mm";
    EXPECT_EQ(count("P1240MotAxisParaSet 0 4 0 0 100000 100000 400000 0"), 1);
    // The move lowers the shared parameter from 1000000 to 400000 for its own line only, so later
    // moves must find the old value.
    EXPECT_EQ(card_->Parameters.VectorAccleration, 1000000) << "restored";

    Pci().ClearCalls();
    cnc_->MoveFourthAxis(800);
    cnc_->MoveFourthAxis(600);
    // Going from 800 to 600 sends 600 itself, not the difference of -200.
    EXPECT_EQ(count("P1240MotPtp 0 8 15 600 600 600 600"), 1) << "absolute on this card type";
    EXPECT_EQ(Machine().ZoomMotorPosition(), 600);
}
