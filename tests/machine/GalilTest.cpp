// The Galil motion card, its counter and the touch probe over the simulated
// Galil controller, whose line log shows what the card sends.
#include "MotionTest.h"
#include "StartUp.h"

#include "machine/GalilCounter.h"
#include "machine/GalilMotionCard.h"
#include "platform/sim/SimGalilController.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the Galil motion card, the counter built on it and the stage controller against a
// simulated controller, and compares the command lines sent, the answers and the stage positions.
// The fixture writes both controller programs to the test folder and plugs the controller into the
// shared simulated machine. A test then opens a card directly or through StartCards, queues
// replies where it needs special ones, and reads the line log back. Opening a card sends lines of
// its own, so the log is cleared before the lines under test.
const char* const StartupProgram = "#G\nGOK=1\nEN\n";
// OK stays 1 until input 1 goes low and then becomes 0, so a 0 in reply to "OK=" means the probe
// has touched.
const char* const ProbeProgram = "#PT\nOK=1\nAI-1\nOK=0\nEN\n";

class Galil : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        WritePrograms();
        Machine().Plug<SimGalilController>(1);
    }
    void WritePrograms(bool startup = true, bool probe = true)
    {
        if (startup) TempFolder::Write(folder_.Path() + "config.dmc", StartupProgram);
        if (probe) TempFolder::Write(folder_.Path() + "TouchProbe2.dmc", ProbeProgram);
    }
    // Looks the controller up on each call, so a test that plugs in a new one after a power-up
    // gets that one. The result is dereferenced unchecked: a controller must be plugged in first.
    static SimGalilController& Controller() { return *Machine().Find<SimGalilController>(); }
    // A card opened on a fresh controller, the log cleared.
    std::unique_ptr<TGalilMotionCard> OpenedCard()
    {
        auto card = std::make_unique<TGalilMotionCard>();
        EXPECT_TRUE(card->Open());
        // Open sends "XQ #G" and at least one "GOK=", which would otherwise stand ahead of the
        // lines a test expects.
        Controller().ClearLines();
        return card;
    }
    static std::vector<std::string> Lines() { return Controller().Lines(); }
    // Queues a good reply in the controller's form: a leading space, the value, CR LF and the
    // colon prompt, so "12345" becomes " 12345\r\n:". The key is the line as the card sends it,
    // with its semicolon if it has one ("TPX;" but "TEX"). Replies queued for the same line are
    // used up in order.
    static void Script(const std::string& line, const std::string& value)
    {
        Controller().QueueReply(line, " " + value + "\r\n:");
    }
    // Makes one sending of the line fail: the reply is a bare "?" and the call's result is
    // CommandError.
    static void Refuse(const std::string& line) { Controller().QueueReply(line, "?", SimGalilController::CommandError); }
};

}  // namespace

TEST_F(Galil, OperationsSendTheirLines)
{
    struct Case {
        const char* What;
        std::function<bool(TGalilMotionCard&)> Call;  // the operation's answer, true where it has none
        std::vector<std::string> Sent;
        bool Answer;
    };
    // The lines are compared as exact text, stray separators included. MoveAxis writes the target
    // for all four axes but begins one: MoveAxis(1, 1, 500) sends 500 to X, Y, Z and W, then BGY,
    // so only Y starts. IniMotor turns 500 into -500. JogAxis takes the axis's own speed, positive
    // for direction 0 and negative for 1, and IniMotor flips that, so a reversed X in direction 1
    // is positive again. In LineMove the mask 3 is bits 1 and 2, X and Y.
    const std::vector<Case> cases = {
        {"MoveAxis Y absolute 500", [](TGalilMotionCard& c) { return c.MoveAxis(1, 1, 500); },
         {"SP?,?,?,?", "PA500;PA,500;PA,,500;PA,,,500;BGY"}, true},
        {"MoveAxis Y reversed", [](TGalilMotionCard& c) { c.Parameters.IniMotor[1] = true; return c.MoveAxis(1, 1, 500); },
         {"SP?,?,?,?", "PA-500;PA,-500;PA,,-500;PA,,,-500;BGY"}, true},
        {"MoveAxis W relative", [](TGalilMotionCard& c) { return c.MoveAxis(3, 0, 200); },
         {"SP?,?,?,?", "PR200;PR,200;PR,,200;PR,,,200;BGW"}, true},
        {"LineMove mask 3", [](TGalilMotionCard& c) { c.LineMove(3, 0, 1000, -200, 0, 0); return true; },
         {"LMXY;LI1000,-200;LE;BGS"}, true},
        {"SetAxisParameters Z", [](TGalilMotionCard& c) { c.SetAxisParameters(2, 0, 51, 100000, 100000, 1000000, 5); return true; },
         {"SP,,100000;AC,,1000000;DC,,1000000;", "SP?,?,?,?"}, true},
        {"SetAxisParameters X smoothed", [](TGalilMotionCard& c) { c.SetAxisParameters(0, 1, 0, 2000, 0, 3000, 0); return true; },
         {"IT 1;SP2000;AC3000;DC3000;", "SP?,?,?,?"}, true},
        {"SetVectorParameters smoothed", [](TGalilMotionCard& c) { c.SetVectorParameters(1, 0, 100000, 0, 400000, 0); return true; },
         {"VT1;VS100000;VA400000;VD400000"}, true},
        {"ZeroXYZPositions, the record's limits", [](TGalilMotionCard& c) { c.ZeroXYZPositions(); return true; },
         {"FL10000000,10000000,10000000,2147483647;BL-10000000,-10000000,-10000000,-2147483647"}, true},
        {"DisableSoftLimits", [](TGalilMotionCard& c) { c.DisableSoftLimits(); return true; },
         {"FL2147483647,2147483647,2147483647,2147483647;BL-2147483647,-2147483647,-2147483647,-2147483647"}, true},
        {"SetSoftLimits W", [](TGalilMotionCard& c) { c.SetSoftLimits(3, 2600, -5); return true; },
         {"FL,,,2600;BL,,,-5;"}, true},
        {"JogAxis X reversed, direction 1", [](TGalilMotionCard& c) { c.Parameters.IniMotor[0] = true; return c.JogAxis(0, 1); },
         {"JG_SPX;BGX"}, true},
        {"JogAxis X, direction 1", [](TGalilMotionCard& c) { return c.JogAxis(0, 1); }, {"JG-_SPX;BGX"}, true},
        {"JogAxis W, direction 0", [](TGalilMotionCard& c) { return c.JogAxis(3, 0); }, {"JG,,,_SPW;;BGW"}, true},
        {"JogAxis Z, direction 0", [](TGalilMotionCard& c) { return c.JogAxis(2, 0); }, {"JG,,_SPZ;BGZ"}, true},
        {"StopAll", [](TGalilMotionCard& c) { return c.StopAll(); }, {"STXYZ"}, true},
        {"StopAxis W", [](TGalilMotionCard& c) { return c.StopAxis(3); }, {"STW"}, true},
        {"ZeroAllPositions", [](TGalilMotionCard& c) { return c.ZeroAllPositions(); }, {"DP0,0,0,0", "DE0,0,0,0"}, true},
        {"ZeroPosition Z", [](TGalilMotionCard& c) { return c.ZeroPosition(2); }, {"DP,,0;DE,,0"}, true},
        {"ChangeAxisSpeed Y", [](TGalilMotionCard& c) { c.ChangeAxisSpeed(1, 5000); return true; }, {"SPY=5000;"}, true},
        {"ChangeVectorSpeed", [](TGalilMotionCard& c) { return c.ChangeVectorSpeed(7000) == 0; }, {"VS7000"}, true},
        {"ReadRealPosition Z", [](TGalilMotionCard& c) { c.ReadRealPosition(2); return true; }, {"TPZ;"}, true},
        {"ReadLogicalPosition Y", [](TGalilMotionCard& c) { c.ReadLogicalPosition(1); return true; }, {"RPY;"}, true},
        // Outside the axes and bits: nothing goes out.
        {"MoveAxis of axis 4", [](TGalilMotionCard& c) { return c.MoveAxis(4, 1, 500); }, {}, false},
        {"StopAxis of axis -1", [](TGalilMotionCard& c) { return c.StopAxis(-1); }, {}, false},
        {"JogAxis of axis 4", [](TGalilMotionCard& c) { return c.JogAxis(4, 1); }, {}, false},
        {"ZeroPosition of axis 4", [](TGalilMotionCard& c) { return c.ZeroPosition(4); }, {}, false},
        {"IsAxisIdle of bits 3", [](TGalilMotionCard& c) { return c.IsAxisIdle(3); }, {}, false},
        {"LineMove of mask 0", [](TGalilMotionCard& c) { c.LineMove(0, 0, 1, 2, 0, 0); return false; }, {}, false},
        {"SetAxisParameters of axis 4", [](TGalilMotionCard& c) { c.SetAxisParameters(4, 0, 0, 1, 0, 1, 0); return false; }, {}, false},
        {"ChangeAxisSpeed of axis 4", [](TGalilMotionCard& c) { c.ChangeAxisSpeed(4, 1); return false; }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case gets a fresh machine and controller, so a move or jog begun by one case can't
        // affect the next.
        MachineAtPowerUp();
        Machine().Plug<SimGalilController>(1);
        auto card = OpenedCard();
        // Where the operation returns nothing, the lambda returns the expected answer itself, and
        // only the sent lines decide the case.
        EXPECT_EQ(c.Call(*card), c.Answer);
        EXPECT_EQ(Lines(), c.Sent);
        // A refused operation sends nothing, so there is no controller result to check for it.
        if (!c.Sent.empty()) { EXPECT_EQ(card->LastResult, 0) << "the controller took every line"; }
    }
}

TEST_F(Galil, StopAllLeavesTheZoomAxisRunning)
{
    auto card = OpenedCard();
    // ChangeAxisSpeed and JogAxis take the axis index, 0 for X and 3 for W. IsAxisIdle below takes
    // a bit instead, 1 for X and 8 for W.
    card->ChangeAxisSpeed(0, 20000);
    card->ChangeAxisSpeed(3, 200);
    ASSERT_TRUE(card->JogAxis(0, 0));
    ASSERT_TRUE(card->JogAxis(3, 0));
    RunFor(100);
    ASSERT_TRUE(card->StopAll());
    // The stop is not instant, so X gets time to come to rest before its state is read. W has to
    // be moving still, because StopAll sends "STXYZ" without it.
    RunFor(500);
    Machine().CatchUp();
    EXPECT_FALSE(Controller().AxisMoving(0));
    EXPECT_TRUE(Controller().AxisMoving(3));
    EXPECT_TRUE(card->IsAxisIdle(1));
    EXPECT_FALSE(card->IsAxisIdle(8));
}

TEST_F(Galil, PositionReadsKeepTheLastGoodValue)
{
    auto card = OpenedCard();
    // The controller counts in thousandths: 12345 is read as 12.345.
    Script("TPX;", "12345");
    EXPECT_FLOAT_EQ(card->ReadRealPosition(0), 12.345f);
    // Neither a refused query nor a reply without a number may turn into a position of 0; the card
    // answers with the axis's last good value.
    Refuse("TPX;");
    EXPECT_FLOAT_EQ(card->ReadRealPosition(0), 12.345f) << "a failed query";
    Controller().QueueReply("TPX;", "abc\r\n:");
    EXPECT_FLOAT_EQ(card->ReadRealPosition(0), 12.345f) << "no number";
    // Nothing is queued for Y, so this reply comes from the simulated stage itself.
    Machine().SetPosition(SimAxis::Y, 80.25);
    EXPECT_FLOAT_EQ(card->ReadRealPosition(1), 80.25f) << "the stage's encoder";
    // The logical position is returned in raw counts, so -700 stays -700 and is not divided by
    // 1000.
    Script("RPZ;", "-700");
    EXPECT_EQ(card->ReadLogicalPosition(2), -700);
    Refuse("RPZ;");
    EXPECT_EQ(card->ReadLogicalPosition(2), -700);
}

TEST_F(Galil, AxisStateFromErrorsAndStatus)
{
    auto card = OpenedCard();
    {
        SCOPED_TRACE("51 errors within 10 counts");
        // An axis of motor type 1 is at rest only if 51 position errors in a row lie within 10
        // counts either way. The limit itself still passes, hence the alternating 10 and -10.
        for (int i = 0; i < 51; ++i)
            Script("TEX", i % 2 ? "10" : "-10");
        EXPECT_TRUE(card->IsAxisIdle(1));
        // One motor-type query and 51 error queries make 52.
        EXPECT_EQ(Lines().size(), 52u);
    }
    for (const char* error : {"11", "-11"}) {
        SCOPED_TRACE(error);
        Controller().ClearLines();
        // Four good readings, then one a single count over the limit: the check stops there, so
        // the log holds the motor-type query and five error queries, 6 lines.
        for (int i = 0; i < 4; ++i)
            Script("TEY", "3");
        Script("TEY", error);
        EXPECT_FALSE(card->IsAxisIdle(2));
        EXPECT_EQ(Lines().size(), 6u) << "ends at the reading";
    }
    struct StatusCase {
        int Status;
        bool AtRest;
    };
    // Bit 128 of the status means moving. 127 and 256 have it clear and count as at rest; 255 and
    // 384 (256 + 128) have it set, whatever the other bits are.
    for (StatusCase c : {StatusCase{127, true}, {256, true}, {128, false}, {255, false}, {384, false}}) {
        SCOPED_TRACE(c.Status);
        // Motor type 2 sends the check down the status path instead of the error path.
        // IsAxisIdle(4) is the bit for Z, the third axis, hence "MT ,,?" and "TSZ".
        Script("MT ,,?", "2.0000");
        Script("TSZ", std::to_string(c.Status));
        EXPECT_EQ(card->IsAxisIdle(4), c.AtRest);
    }
    struct TypeCase {
        const char* Type;
        const char* Next;  // the query after the motor type
    };
    // Types 1 and -1 are judged by the position error, the others here by the status. The reply
    // has decimals, so "1.0" must count as 1.
    for (TypeCase c : {TypeCase{"1.0", "TEX"}, {"-1.0", "TEX"}, {"2.0", "TSX"}, {"-2.5", "TSX"}, {"0", "TSX"}}) {
        SCOPED_TRACE(c.Type);
        Controller().ClearLines();
        Script("MT ?", c.Type);
        // The answer doesn't matter here; the second line sent shows which path was taken.
        card->IsAxisIdle(1);
        ASSERT_GE(Lines().size(), 2u);
        EXPECT_EQ(Lines()[1], c.Next);
    }
    // Errors and statuses must be whole numbers: a fraction, trailing letters or an empty reply
    // count as "not at rest" and must not throw. Reporting rest on an unreadable reply would let a
    // caller go on while the axis moves.
    for (const char* garbled : {"abc", "1.5", "", "12x"}) {
        SCOPED_TRACE(garbled);
        Script("TEX", garbled);
        EXPECT_NO_THROW(EXPECT_FALSE(card->IsAxisIdle(1)));
        Script("MT ,,,?", "2.0");
        Script("TSW", garbled);
        EXPECT_NO_THROW(EXPECT_FALSE(card->AreAxesIdle())) << "the W status";
    }
    Refuse("MT ?");
    EXPECT_FALSE(card->IsAxisIdle(1)) << "a failed motor-type query";
    // A real move: moving while it runs, at rest after.
    ASSERT_TRUE(card->MoveAxis(0, 0, 20000));
    RunFor(50);
    EXPECT_FALSE(card->IsAxisIdle(1));
    EXPECT_FALSE(card->AreAxesIdle());
    RunFor(3000);
    EXPECT_TRUE(card->AreAxesIdle());
    // The move is relative: 20000 counts are 20.0 at 1000 counts per unit, which takes X from
    // 150.0 to 170.0.
    EXPECT_NEAR(Machine().Position(SimAxis::X), 170.0, 1e-3);
}

TEST_F(Galil, OpenWaitsForTheStartupProgram)
{
    // Open starts the program once and then asks for GOK until it is 1. With 4 zero answers it
    // asks five times, the last one getting the 1.
    for (int zeros : {0, 1, 4}) {
        SCOPED_TRACE(zeros);
        Controller().SetGokZeroAnswers(zeros);
        Controller().ClearLines();
        TGalilMotionCard card;
        EXPECT_TRUE(card.Open());
        std::vector<std::string> expected = {"XQ #G"};
        expected.insert(expected.end(), zeros + 1, "GOK=");
        EXPECT_EQ(Lines(), expected);
        // The download does not show in the line log, so the program held by the controller is
        // compared on its own.
        EXPECT_EQ(Controller().Program(), StartupProgram);
    }
    {
        SCOPED_TRACE("the start refused");
        // If the start is refused, Open gives up at once and never asks for GOK.
        Controller().ClearLines();
        Refuse("XQ #G");
        TGalilMotionCard card;
        EXPECT_FALSE(card.Open());
        EXPECT_EQ(Lines(), std::vector<std::string>{"XQ #G"});
    }
    {
        SCOPED_TRACE("GOK never 1");
        // So many zero answers that GOK can't become 1 within the test; only the timeout ends the
        // wait. The bounds allow Open 100 ms beyond ReadyTimeoutMs.
        Controller().SetGokZeroAnswers(1 << 30);
        TGalilMotionCard card;
        const DWORD start = GetTickCount();
        EXPECT_FALSE(card.Open());
        EXPECT_GE(GetTickCount() - start, TGalilMotionCard::ReadyTimeoutMs);
        EXPECT_LE(GetTickCount() - start, TGalilMotionCard::ReadyTimeoutMs + 100);
    }
    {
        SCOPED_TRACE("no config.dmc");
        // The power-up also clears away the endless GOK zeros set above. Without the file, Open
        // still tries the start and fails on it, without polling.
        MachineAtPowerUp();
        Machine().Plug<SimGalilController>(1);
        std::filesystem::remove(folder_.Path() + "config.dmc");
        TGalilMotionCard card;
        EXPECT_FALSE(card.Open());
        EXPECT_EQ(Lines(), std::vector<std::string>{"XQ #G"});
    }
}

TEST_F(Galil, ProbeStateAndPosition)
{
    auto card = OpenedCard();
    struct StateCase {
        const char* Reply;
        int Result;
        bool Answer;
        uint8_t Pin;
    };
    // Only 1 and 0 are valid: 1 gives pin 0 and the answer false, 0 gives pin 1 and true. A 2, a
    // refusal or a reply without a number returns false and leaves the caller's pin at its 7.
    for (StateCase c : {StateCase{" 1.0000\r\n:", 0, false, 0}, {" 0.0000\r\n:", 0, true, 1},
                        {" 2.0000\r\n:", 0, false, 7}, {"?", SimGalilController::CommandError, false, 7},
                        {" .\r\n:", 0, false, 7}, {"\r\n:", 0, false, 7}}) {
        SCOPED_TRACE(c.Reply);
        Controller().QueueReply("OK=", c.Reply, c.Result);
        uint8_t pin = 7;
        EXPECT_EQ(card->ReadProbeState(&pin), c.Answer);
        EXPECT_EQ(pin, c.Pin);
    }
    Controller().SetVariable("X1", 12345);
    Controller().SetVariable("Y1", -500);
    Controller().SetVariable("Z1", 0);
    float xyz[3] = {9, 9, 9};
    card->ReadProbePosition(&xyz[0], &xyz[1], &xyz[2]);
    EXPECT_FLOAT_EQ(xyz[0], 12.345f);
    EXPECT_FLOAT_EQ(xyz[1], -0.5f);
    EXPECT_FLOAT_EQ(xyz[2], 0.0f);
    // X is cut to whole counts before the division, so 12345.6 gives 12.345. The refused Y query
    // ends the read: Y and Z keep the caller's 9, and "Z1=" is never sent.
    Controller().SetVariable("X1", 12345.6);
    Refuse("Y1=");
    Controller().ClearLines();
    float partial[3] = {9, 9, 9};
    card->ReadProbePosition(&partial[0], &partial[1], &partial[2]);
    EXPECT_FLOAT_EQ(partial[0], 12.345f) << "the fraction dropped";
    EXPECT_FLOAT_EQ(partial[1], 9.0f);
    EXPECT_FLOAT_EQ(partial[2], 9.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"X1=", "Y1="}));

    // Stopping replaces the probe program with one that ends at once, which takes the wait for the
    // input off the controller.
    EXPECT_TRUE(card->StopTouchProbe());
    EXPECT_EQ(Controller().Program(), "#A;EN;");
    EXPECT_TRUE(card->StartTouchProbe());
    EXPECT_TRUE(Controller().ProbeArmed());
    // With no file to download, the start must fail before "XQ #PT", or the controller would run
    // whatever program it still holds.
    std::filesystem::remove(folder_.Path() + "TouchProbe2.dmc");
    Controller().ClearLines();
    EXPECT_FALSE(card->StartTouchProbe());
    EXPECT_TRUE(Lines().empty()) << "no XQ #PT";
}

TEST_F(Galil, CounterReadsThroughTheCardAndTakesProbePoints)
{
    // RulerSignY=0 leaves Y unsigned while X keeps the default sign, so X readings come out
    // negated and Y readings don't.
    auto cards = StartCards(folder_.Path(), "CounterCardType=4\nMotionCardType=2\nRulerSignY=0\n", true);
    ASSERT_TRUE(cards->Opened);
    ASSERT_NE(dynamic_cast<TGalilCounter*>(cards->Counter.Card.get()), nullptr);
    TCounterCard& counter = cards->Card();
    CompensateXByTenthOfAPermille(counter);
    counter.Compensation.SetEnabled(false);

    Machine().SetPosition(SimAxis::X, 12.345);
    // Display resolution and multiplying factor must have no effect here: 12.345 reads as -12.345,
    // neither rounded to 0.5 nor scaled by 8.
    counter.SetDisplayResolution(0.5f);
    counter.SetResolutionMulFactor(8.0f);
    EXPECT_FLOAT_EQ(counter.Readout(0), -12.345f);
    EXPECT_FLOAT_EQ(counter.LastReadout[0], -12.345f);

    counter.Compensation.SetEnabled(true);
    EXPECT_TRUE(counter.ExternalReadEnable0());
    Machine().SetPosition({120.5, 80.25, 60.0});
    // Kept to show further down that reading probe points leaves LastReadout alone.
    const float last[3] = {counter.LastReadout[0], counter.LastReadout[1], counter.LastReadout[2]};
    uint8_t state = 0;
    EXPECT_FALSE(counter.ExternalPinValue0(&state)) << "not touched";
    EXPECT_EQ(state, 0);
    Machine().TouchProbe();
    // The stage moves on after the touch. The values read must still be those of the moment of
    // touch, 120.5 and 80.25, not 140 and 90.
    Machine().SetPosition({140.0, 90.0, 60.0});
    EXPECT_TRUE(counter.ExternalPinValue0(&state));
    EXPECT_EQ(state, 1);
    // The touch point gets the same sign and compensation as a reading: -120.5 * 1.0001 =
    // -120.51205.
    EXPECT_NEAR(counter.ExternalReadValue(0), -120.5 * 1.0001, 1e-4);
    EXPECT_FLOAT_EQ(counter.ExternalReadValue(1), 80.25f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(counter.LastReadout[axis], last[axis]);
    // The second external input isn't served: its calls return false and leave the byte as it was.
    uint8_t byte = 5;
    EXPECT_FALSE(counter.ExternalPinValue1(&byte));
    EXPECT_EQ(byte, 5);
    EXPECT_FALSE(counter.ExternalReadEnable1());
    EXPECT_FALSE(counter.ExternalReadDisable1());
    EXPECT_TRUE(counter.ExternalReadDisable0());
    EXPECT_FALSE(Controller().ProbeArmed());
}

TEST_F(Galil, CountersWithoutTheirMotionCardKeepTheirReadings)
{
    // The Galil counter without a card or with another card, the
    // motion-card counter without a card.
    for (const char* kernel : {"CounterCardType=4\n", "CounterCardType=4\nMotionCardType=0\n", "CounterCardType=2\n"}) {
        SCOPED_TRACE(kernel);
        // True only for the second kernel, the one with a MotionCardType key.
        const bool motorised = std::string(kernel).find("Motion") != std::string::npos;
        auto cards = StartCards(folder_.Path(), kernel, motorised);
        TCounterCard& counter = cards->Card();
        // The stage moves, so a counter that did reach the machine would not read 0.
        Machine().MoveBy(SimAxis::X, 5.0);
        EXPECT_EQ(counter.Readout(0), 0.0) << "0 at start";
        counter.LastReadout[0] = 4.5f;
        EXPECT_EQ(counter.Readout(0), 4.5) << "kept";
        EXPECT_EQ(counter.ExternalReadValue(0), 0.0);
        uint8_t state = 3;
        EXPECT_FALSE(counter.ExternalReadEnable0());
        EXPECT_FALSE(counter.ExternalReadDisable0());
        EXPECT_FALSE(counter.ExternalPinValue0(&state));
        EXPECT_EQ(state, 3);
    }
}

TEST_F(Galil, StageControllerMovesOnceWithAGentlerShortMove)
{
    struct Case {
        const char* Kernel;
        bool Reaches;
    };
    // A servo moves its encoder with its command: the loop closes with the
    // ruler sign off or the motors reversed, and runs away with both at
    // their defaults.
    for (Case c : {Case{"RulerSignX=0\nRulerSignY=0\nRulerSignZ=0\n", true},
                   {"IniMotorX=1\nIniMotorY=1\nIniMotorZ=1\n", true}, {"", false}}) {
        SCOPED_TRACE(c.Kernel);
        MachineAtPowerUp();
        Machine().Plug<SimGalilController>(1);
        auto cards = StartCards(folder_.Path(), std::string("CounterCardType=4\nMotionCardType=2\n") + c.Kernel, true);
        ASSERT_TRUE(cards->Opened);
        Controller().ClearLines();
        TCounterCard& counter = cards->Card();
        // Targets are set from the current readings, so the distances are 3, -4 and 1 whatever
        // sign the rulers have.
        const float target[3] = {static_cast<float>(counter.Readout(0)) + 3.0f,
                                 static_cast<float>(counter.Readout(1)) - 4.0f,
                                 static_cast<float>(counter.Readout(2)) + 1.0f};
        EXPECT_EQ(cards->Cnc.MoveTo(target[0], target[1], target[2], 3, 0.005), c.Reaches);
        const auto lines = Lines();
        // The acceleration sent is 400000, though the record holds 1000000. The check on
        // VectorAccleration below shows that the lower value does not stay in the record.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "VS100000;VA400000;VD400000"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "SP,,100000;AC,,400000;DC,,400000;"), 1);
        // Each XY line move begins with "LMXY;", so a correcting second move would raise the
        // count. It must stay at 1 even when the target is missed.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("LMXY;", 0) == 0; }), 1)
            << "one move, no correction";
        EXPECT_EQ(cards->Motion->Parameters.VectorAccleration, 1000000);
        if (c.Reaches) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(counter.Readout(axis), target[axis], 0.005);
        }
    }
}
