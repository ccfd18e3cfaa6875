// The motion cards: their settings, the millimetre moves of the base, and
// what each card sends its library, read from the PCI-1240 library's call
// log and the Vandrel card's port log.
#include "MotionTest.h"

#include "platform/vendor/Ads1240.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Drives the two motion cards through the shared TMotionCard interface against simulated hardware.
// OpenCard makes and opens a card and then empties the logs, so what a test reads afterwards was
// sent by its own steps. The PCI-1240 log is mostly compared as a whole list of text lines, while
// Vandrel command words need only turn up in the given order, which SentInOrder decides. Both
// kinds act on one simulated machine, so a test that goes through them in turn has to bring the
// axes to rest or reset things in between. Motion goes on only while the virtual clock runs.
class MotionCards : public MotionTest {
protected:
    // Opens the card of that kind; the logs start empty after it.
    std::unique_ptr<TMotionCard> OpenCard(TCardKind kind)
    {
        auto card = MakeMotionCard(kind);
        // An ASSERT cannot stand here, because Google Test's fatal checks return without a value
        // and this method returns a card.
        EXPECT_TRUE(card->Open()) << KindName(kind);
        // Opening may itself write to the card, and the comparisons of whole call lists would then
        // see those lines too.
        ClearLogs();
        return card;
    }
};

// Whether the words appear in the log in this order (other words between).
bool SentInOrder(const std::vector<uint16_t>& log, const std::vector<uint16_t>& words)
{
    // The search position only moves forward, which is what makes the order count. An empty word
    // list is accepted for whatever the log holds, so callers must test for silence in another
    // way.
    auto at = log.begin();
    for (uint16_t w : words) {
        at = std::find(at, log.end(), w);
        if (at == log.end())
            return false;
        // Stepping past the match makes a repeated word need a second occurrence. With the words
        // 0x0124, 0x0122 the log 0x0122, 0x0124 fails: after 0x0124 nothing is left to search.
        ++at;
    }
    return true;
}

// Vandrel command words: axis bits in bits 8-11, the command below.
constexpr uint16_t Command(uint16_t axes, uint16_t code) { return static_cast<uint16_t>(axes << 8 | code); }

}  // namespace

TEST_F(MotionCards, ANewCardHasTheRecordsDefaults)
{
    for (TCardKind kind : {TCardKind::Pci1240, TCardKind::Vandrel}) {
        // The card is made but not opened, so these values must come from construction alone.
        auto card = MakeMotionCard(kind);
        const TMotionParameters& p = card->Parameters;
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_EQ(p.Ratio[axis], 1000.0) << KindName(kind);
            EXPECT_EQ(p.SLF[axis], 10000000);
            EXPECT_EQ(p.SLR[axis], -10000000);
            EXPECT_FALSE(p.IniMotor[axis]);
        }
        EXPECT_EQ(p.XYJoyStickSpeed, 150000);
        EXPECT_EQ(p.ZJoyStickSpeed, 100000);
        EXPECT_EQ(card->Board, 0);
        for (bool bound : card->ExternalInputAxis)
            EXPECT_FALSE(bound);
    }
}

TEST_F(MotionCards, MillimetreMovesTruncateTowardsZeroAndRefuseCountsThatDoNotFit)
{
    // One card serves the whole table, so the loop below has to undo what a case leaves behind.
    auto card = OpenCard(TCardKind::Pci1240);
    struct Case {
        const char* What;
        std::function<bool(TMotionCard&)> Move;
        bool Result;
        std::vector<std::string> Calls;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The count is millimetres times ratio, cut towards zero: 0.0009 * 1000 = 0.9 gives 0, and
    // that move is still sent and answers true. 3 000 000 * 1000 is above 2 147 483 647 and is
    // refused before a library call, as is a NaN. 2147483 is a whole number that a float holds
    // exactly, so its count 2 147 483 000 is exact and just fits. A single-axis move repeats its
    // count in four places; the mask before them picks the axis.
    const Case cases[] = {
        {"0.0009 mm at ratio 1000", [](TMotionCard& c) { return c.MoveAxisMm(0, 0, 0.0009f); }, true,
         {"P1240MotPtp 0 1 0 0 0 0 0"}},
        {"-1.9999 mm at ratio 1000", [](TMotionCard& c) { return c.MoveAxisMm(0, 0, -1.9999f); }, true,
         {"P1240MotPtp 0 1 0 -1999 -1999 -1999 -1999"}},
        {"a failed readout", [&](TMotionCard& c) { return c.MoveAxisMm(1, 0, nan); }, false, {}},
        {"3 000 000 mm, beyond 32 bits", [](TMotionCard& c) { return c.MoveAxisMm(2, 1, 3.0e6f); }, false, {}},
        {"the largest count", [](TMotionCard& c) { return c.MoveAxisMm(2, 0, 2147483.0f); }, true,
         {"P1240MotPtp 0 4 0 2147483000 2147483000 2147483000 2147483000"}},
        {"a line with Y reversed, y = 2.5 at ratio 2000",
         [](TMotionCard& c) {
             // 1.25 * 2000 = 2500 for X; 2.5 * 2000 = 5000 for Y, which the reversal turns into
             // -5000. A line move has one place for each axis, so only the second value changes
             // sign.
             c.Parameters.Ratio[0] = c.Parameters.Ratio[1] = 2000.0;
             c.Parameters.IniMotor[1] = true;
             return c.LineMoveXYMm(3, 0, 1.25f, 2.5f, 0.0f, 0.0f);
         },
         true, {"P1240MotLine 0 3 0 2500 -5000 0 0"}},
        {"a line with a failed readout", [&](TMotionCard& c) { return c.LineMoveXYMm(3, 0, 1.0f, nan, 0, 0); },
         false, {}},
        {"a line beyond 32 bits", [](TMotionCard& c) { return c.LineMoveXYMm(3, 0, -1.0e7f, 1.0f, 0, 0); }, false,
         {}},
    };
    for (const Case& c : cases) {
        // The line with Y reversed leaves a ratio of 2000 and a reversed axis in the parameters.
        // Without fresh ones the later cases would compute with them.
        card->Parameters = TMotionParameters();
        Pci().ClearCalls();
        EXPECT_EQ(c.Move(*card), c.Result) << c.What;
        EXPECT_EQ(Pci().Calls(), c.Calls) << c.What;
        // The clock does not run in this loop, so a move that was started has not finished. The
        // chip is reset before the next case asks for another one.
        Pci().ResetChip();
    }
}

TEST_F(MotionCards, AxisBitsAndAxesOutsideTheCard)
{
    for (TCardKind kind : {TCardKind::Pci1240, TCardKind::Vandrel}) {
        auto card = OpenCard(kind);
        // The bit of an axis is 1 shifted left by its number: axis 2 gives 4. These bits form the
        // masks in the call log and the command words.
        const int bits[] = {1, 2, 4, 8};
        for (int axis = 0; axis < 4; ++axis)
            EXPECT_EQ(card->AxisBit(axis), bits[axis]) << KindName(kind);
        // One below the range, one just past it and one far outside. A bit of 0 stands for no
        // axis.
        for (int axis : {-1, 4, 99}) {
            EXPECT_EQ(card->AxisBit(axis), 0) << KindName(kind);
            EXPECT_FALSE(card->StopAxis(axis));
            EXPECT_FALSE(card->JogAxis(axis, 0));
            EXPECT_FALSE(card->MoveAxis(axis, 0, 100));
            EXPECT_FALSE(card->MoveAxisMm(axis, 0, 1.0f));
            EXPECT_FALSE(card->ZeroPosition(axis));
            EXPECT_FALSE(card->SetLogicalPosition(axis, 5));
            // These three return nothing, so a wrong axis shows only in the check of the logs
            // after the loop.
            card->ChangeAxisSpeed(axis, 500);
            card->SetAxisParameters(axis, 0, 51, 1000, 1000, 10000, 0);
            card->SetSoftLimits(axis, 10, -10);
            EXPECT_EQ(card->ReadRealPosition(axis), 0.0f);
            EXPECT_EQ(card->ReadLogicalPosition(axis), 0);
        }
        // Both logs must be empty, the other card's too. Position reads of a wrong axis therefore
        // answer 0 without asking the PCI-1240 library.
        EXPECT_TRUE(NothingSent()) << KindName(kind);
    }
}

// One table for both cards: what an operation sends, from the PCI-1240
// library's call log and the Vandrel card's command words.
TEST_F(MotionCards, WhatEachCardSendsItsLibrary)
{
    struct Case {
        const char* What;
        std::function<bool(TMotionCard&)> Act;
        // What the operation answered. Where the method returns nothing, the case's function
        // returns true itself, so this field then says nothing about the card.
        bool Result;
        std::vector<std::string> PciCalls;
        std::vector<uint16_t> VandrelWords;  // empty: nothing written at all
    };
    // In the PCI-1240 lines the board number 0 comes first, then the axis mask. A jog ends with 0
    // towards positive counts and 15 towards negative ones. A Vandrel word joins both parts:
    // Command(4, 0x23) is 4 << 8 | 0x23 = 0x0423. Stopping everything uses mask 7, the axes X, Y
    // and Z, whereas zeroing all command positions covers the fourth axis as well with mask 15 on
    // one card and four separate words on the other.
    const Case cases[] = {
        {"jog X direction 1: towards positive counts", [](TMotionCard& c) { return c.JogAxis(0, 1); }, true,
         {"P1240MotCmove 0 1 0"}, {Command(1, 0x24), Command(1, 0x22), Command(1, 0x25)}},
        {"jog X direction 1 reversed", [](TMotionCard& c) {
             // Reversal swaps the direction: direction 1 now gives 15 and command 0x23, the same
             // as direction 0 on an axis that is not reversed.
             c.Parameters.IniMotor[0] = true;
             return c.JogAxis(0, 1);
         },
         true, {"P1240MotCmove 0 1 15"}, {Command(1, 0x23)}},
        {"jog Z direction 0", [](TMotionCard& c) { return c.JogAxis(2, 0); }, true, {"P1240MotCmove 0 4 15"},
         {Command(4, 0x23)}},
        {"jog direction 2 starts nothing", [](TMotionCard& c) { return c.JogAxis(0, 2); }, false, {}, {}},
        {"move Y by 500 reversed: -500 relative", [](TMotionCard& c) {
             // The sign changes before the count reaches the library, so the PCI-1240 line carries
             // -500. The Vandrel check sees the command word but not the count.
             c.Parameters.IniMotor[1] = true;
             return c.MoveAxis(1, 0, 500);
         },
         true, {"P1240MotPtp 0 2 0 -500 -500 -500 -500"}, {Command(2, 0x21)}},
        {"absolute flag 2 sends nothing", [](TMotionCard& c) { return c.MoveAxis(1, 2, 500); }, false, {}, {}},
        {"stop all", [](TMotionCard& c) { return c.StopAll(); }, true, {"P1240MotStop 0 7 15"},
         {Command(7, 0x26)}},
        {"stop Y", [](TMotionCard& c) { return c.StopAxis(1); }, true, {"P1240MotStop 0 2 15"},
         {Command(2, 0x26)}},
        {"zero the command position of Z", [](TMotionCard& c) { return c.ZeroPosition(2); }, true,
         {"P1240MotWrMutiReg 0 4 257 0 0 0 0"}, {Command(4, 0x09)}},
        {"zero X, Y, Z: the PCI-1240 card also switches the soft limits on",
         [](TMotionCard& c) {
             c.ZeroXYZPositions();
             return true;
         },
         true, {"P1240MotWrMutiReg 0 7 257 0 0 0 0", "P1240MotWrMutiReg 0 7 532 3 3 3 3"},
         {Command(1, 0x09), Command(2, 0x09), Command(4, 0x09)}},
        {"a line of X and Z (mask 5): the Vandrel card has none",
         [](TMotionCard& c) {
             // Mask 5 is 1 | 4, X and Z. The values still go by position, 100 then 200, although
             // the mask skips Y. With no Vandrel words listed, the loop below demands that this
             // card's port log stays empty.
             c.LineMove(5, 0, 100, 200, 0, 0);
             return true;
         },
         true, {"P1240MotLine 0 5 0 100 200 0 0"}, {}},
        {"soft limits of Y", [](TMotionCard& c) {
             c.SetSoftLimits(1, 1000, -1000);
             return true;
         },
         true, {"P1240SetCompPLimit 0 2 1000", "P1240SetCompNLimit 0 2 -1000"},
         {Command(2, 0x0B), Command(2, 0x0C)}},
        {"the command position of Z", [](TMotionCard& c) { return c.SetLogicalPosition(2, 77); }, true,
         {"P1240MotWrReg 0 4 257 77"}, {Command(4, 0x09)}},
        {"zero all four command positions", [](TMotionCard& c) { return c.ZeroAllPositions(); }, true,
         {"P1240MotWrMutiReg 0 15 257 0 0 0 0"},
         {Command(1, 0x09), Command(2, 0x09), Command(4, 0x09), Command(8, 0x09)}},
        {"the drive speed of X", [](TMotionCard& c) {
             c.ChangeAxisSpeed(0, 5000);
             return true;
         },
         true, {"P1240MotChgDV 0 1 5000"}, {Command(1, 0x05)}},
        {"switch the soft limits off", [](TMotionCard& c) {
             c.DisableSoftLimits();
             return true;
         },
         true, {"P1240MotWrMutiReg 0 7 532 0 0 0 0"}, {Command(1, 0x0F), Command(2, 0x0F), Command(4, 0x0F)}},
        {"a line of X and Y", [](TMotionCard& c) {
             // Mask 3 is X and Y. The Vandrel word carries no axis bits here: Command(0, 0x30) is
             // plainly 0x0030.
             c.LineMove(3, 0, 100, -200, 0, 0);
             return true;
         },
         true, {"P1240MotLine 0 3 0 100 -200 0 0"}, {Command(0, 0x30)}},
    };
    for (TCardKind kind : {TCardKind::Pci1240, TCardKind::Vandrel}) {
        for (const Case& c : cases) {
            // A new card for each case, so a reversed axis set in one does not reach the next.
            auto card = OpenCard(kind);
            const std::string what = std::string(KindName(kind)) + ": " + c.What;
            EXPECT_EQ(c.Act(*card), c.Result) << what;
            if (kind == TCardKind::Pci1240) {
                EXPECT_EQ(Pci().Calls(), c.PciCalls) << what;
            } else if (c.VandrelWords.empty()) {
                // SentInOrder would accept an empty word list against a full log, so here the
                // whole port log has to be empty, data words included.
                EXPECT_TRUE(Vandrel().PortWrites().empty()) << what;
            } else {
                // Other words may stand between the expected ones. An additional command would
                // therefore pass here, unlike in the PCI-1240 comparison.
                EXPECT_TRUE(SentInOrder(VandrelCommands(), c.VandrelWords)) << what;
            }
            // The next card works on the same simulated machine. Stopping and letting two seconds
            // of virtual time pass ends what this case started; it comes after the checks so the
            // stop does not show in the compared logs.
            card->StopAll();
            RunFor(2000);
        }
    }
}

TEST_F(MotionCards, RealPositionsInMillimetres)
{
    auto pci = OpenCard(TCardKind::Pci1240);
    pci->Parameters.Ratio[0] = 2000.0;
    // Register 256 is written straight through the library for mask 1, the X axis, so the position
    // is known without a move. -2000 / 2000 gives -1 mm.
    ASSERT_EQ(P1240MotWrReg(0, 1, 256, -2000), 0);
    EXPECT_FLOAT_EQ(pci->ReadRealPosition(0), -1.0f) << "the PCI-1240 card divides by the ratio";

    auto vandrel = OpenCard(TCardKind::Vandrel);
    vandrel->Parameters.Ratio[0] = 2000.0;
    // The same count and ratio as above, yet -2000 / 1000 gives -2 mm: this card's readout does
    // not use the ratio set one line earlier.
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 256, -2000), 0);
    EXPECT_FLOAT_EQ(vandrel->ReadRealPosition(0), -2.0f) << "the Vandrel card takes 1000 counts a millimetre";

    // A failed read keeps the axis's last good position.
    Pci().FailCall("P1240MotRdReg");
    // A failed read could easily come back as 0, which would look like a real position to the
    // caller.
    EXPECT_FLOAT_EQ(pci->ReadRealPosition(0), -1.0f);
    Vandrel().SetFailing(true);
    EXPECT_FLOAT_EQ(vandrel->ReadRealPosition(0), -2.0f);
    Vandrel().SetFailing(false);
}

TEST_F(MotionCards, TheExternalPulseInputFollowsTheSelectors)
{
    for (TCardKind kind : {TCardKind::Pci1240, TCardKind::Vandrel}) {
        auto card = OpenCard(kind);
        // The selectors mark a choice by a cleared bit: 1101 has bit 1 clear and means X, 1011 has
        // bit 2 clear and means Y. With 1111 nothing is chosen.
        auto select = [&](uint8_t axisNibble, uint8_t stepNibble) {
            if (kind == TCardKind::Pci1240) {
                Pci().SetAxisSelector(axisNibble);
                Pci().SetStepSelector(stepNibble);
            } else {
                Vandrel().SetAxisSelector(axisNibble);
                Vandrel().SetStepSelector(stepNibble);
            }
        };
        // The external-input code of X, Y, Z and the value set with it.
        auto code = [&](int axis) {
            // The cast gives both returns of this lambda the type int; a lambda without a stated
            // return type needs them to agree.
            if (kind == TCardKind::Pci1240)
                return static_cast<int>(Pci().Axis(axis).ExternalCode);
            // The Vandrel mode word holds four bits for each axis. With 0x08D8, axis 1 is (0x08D8
            // >> 4) & 0x0F = 13.
            return (Vandrel().ExternalMode() >> (4 * axis)) & 0x0F;
        };
        auto value = [&](int axis) {
            return kind == TCardKind::Pci1240 ? Pci().Axis(axis).ExternalValue : Vandrel().Axis(axis).P;
        };
        const std::string name = KindName(kind);

        select(0x0F, 0x0F);
        EXPECT_EQ(card->GetExternalPulseStep(), 2) << name << ": no step switch";
        select(0x0D, 0x07);  // axis 1101: X, step 0111: 200
        EXPECT_TRUE(card->BindExternalPulseAxis()) << name;
        EXPECT_EQ(code(0), 12) << name;
        EXPECT_EQ(value(0), 200) << name;
        EXPECT_TRUE(card->ExternalInputAxis[0]);

        // The card still has X bound from the step before, so this also shows that choosing
        // another axis releases the old one.
        select(0x0B, 0x0B);  // axis 1011: Y, step 1011: 20
        ClearLogs();
        EXPECT_TRUE(card->BindExternalPulseAxis()) << name;
        EXPECT_EQ(code(0), 8) << name << ": X back to the normal setting";
        EXPECT_EQ(code(2), 8) << name;
        EXPECT_EQ(code(1), 13) << name;
        EXPECT_EQ(value(1), 20) << name;
        EXPECT_FALSE(card->ExternalInputAxis[0]);
        EXPECT_TRUE(card->ExternalInputAxis[1]);
        if (kind == TCardKind::Pci1240) {
            // The order is fixed: the axis selector is read, X, Y and Z go back to code 8, and
            // only then is the step read and the chosen axis set. Resetting first keeps two axes
            // from following the pulse input together.
            EXPECT_EQ(Pci().Calls(), (std::vector<std::string>{
                                         "P1240MotDI 0 4", "P1240MotExtMode 0 1 8 1", "P1240MotExtMode 0 2 8 1",
                                         "P1240MotExtMode 0 4 8 1", "P1240MotDI 0 8", "P1240MotExtMode 0 2 13 20"}));
        }

        select(0x0F, 0x0F);
        EXPECT_FALSE(card->BindExternalPulseAxis()) << name << ": no axis chosen";
        EXPECT_EQ(code(1), 8) << name;
        // The hardware setting of Y has already been taken back, so after a false answer the flags
        // no longer tell what the card does.
        EXPECT_TRUE(card->ExternalInputAxis[1]) << name << ": the flags stay";
    }
}

TEST_F(MotionCards, ARefusedExternalInputStopsAndResetsAndAnswersFalse)
{
    auto card = OpenCard(TCardKind::Pci1240);
    Pci().SetAxisSelector(0x07);  // Z
    Pci().FailCall("P1240MotExtMode");
    EXPECT_FALSE(card->BindExternalPulseAxis());
    const std::vector<std::string>& calls = Pci().Calls();
    // The checks below index from the end, which would run out of bounds on a shorter log.
    ASSERT_GE(calls.size(), 2u);
    // The stop for X, Y and Z must come before the reset, and both must be the last calls made.
    EXPECT_EQ(calls[calls.size() - 2], "P1240MotStop 0 7 15");
    EXPECT_EQ(calls.back(), "P1240MotReset 0");
}

TEST_F(MotionCards, FailedInputReadsSelectNothing)
{
    auto pci = OpenCard(TCardKind::Pci1240);
    Pci().SetAxisSelector(0x0D);
    Pci().FailCall("P1240MotDI");
    // A failed read answers with all bits set. Since a cleared bit marks a choice, that reads as
    // no axis chosen, and nothing is bound although the selector stands at X.
    EXPECT_EQ(pci->ReadDigitalInput(4), 0xFF);
    EXPECT_FALSE(pci->BindExternalPulseAxis());

    auto vandrel = OpenCard(TCardKind::Vandrel);
    Vandrel().SetAxisSelector(0x0D);
    EXPECT_EQ(vandrel->ReadDigitalInput(3), 0xFF) << "group 3 is refused by the library";
    // Only the low four bits hold the axis selector; the others are masked out of the check.
    EXPECT_EQ(vandrel->ReadDigitalInput(4) & 0x0F, 0x0D);
}

// Each card moves the simulated stage: X by 10 mm at 2000 counts a
// millimetre; busy while it moves; a jog runs until it is stopped.
TEST_F(MotionCards, EachCardMovesTheStage)
{
    for (TCardKind kind : {TCardKind::Pci1240, TCardKind::Vandrel}) {
        const std::string name = KindName(kind);
        // The second card must not start from the position and the counts the first one left.
        Machine().Reset();
        auto card = OpenCard(kind);
        card->Parameters.Ratio[0] = 2000.0;
        card->SetAxisParameters(0, 0, 51, 100000, 100000, 1000000, 10000000);
        const double before = Machine().Position(SimAxis::X);
        EXPECT_TRUE(card->MoveAxisMm(0, 0, 10.0f)) << name;
        RunFor(50);
        EXPECT_FALSE(card->AreAxesIdle()) << name;
        // IsAxisIdle takes axis bits, not an axis number: 1 is X and 2 is Y. MoveAxisMm above
        // takes the number 0 for X.
        EXPECT_FALSE(card->IsAxisIdle(1)) << name;
        EXPECT_TRUE(card->IsAxisIdle(2)) << name << ": Y is at rest";
        // At most 5000 ms in steps of 10, so a card that never comes to rest fails the next check
        // and does not hang the test.
        for (int t = 0; t < 5000 && !card->AreAxesIdle(); t += 10)
            AdvanceVirtualClock(10);
        EXPECT_TRUE(card->AreAxesIdle()) << name;
        // 20 000 pulses of 0.0005 mm; a positive count lowers X on this stage.
        EXPECT_NEAR(Machine().Position(SimAxis::X), before - 10.0, 1e-9) << name;
        EXPECT_EQ(card->ReadLogicalPosition(0), 20000) << name;

        const double jogStart = Machine().Position(SimAxis::X);
        EXPECT_TRUE(card->JogAxis(0, 0)) << name;  // towards negative counts: X rises
        RunFor(500);
        EXPECT_FALSE(card->AreAxesIdle()) << name;
        EXPECT_TRUE(card->StopAxis(0)) << name;
        // The stop is given time to take effect before the position is noted; the exact comparison
        // further down needs an axis that really rests.
        RunFor(500);
        EXPECT_TRUE(card->AreAxesIdle()) << name;
        const double stoppedAt = Machine().Position(SimAxis::X);
        EXPECT_GT(stoppedAt, jogStart + 5.0) << name;
        RunFor(500);
        EXPECT_EQ(Machine().Position(SimAxis::X), stoppedAt) << name << ": it stays stopped";
    }
}

TEST_F(MotionCards, AFailedVandrelStatusReadStopsAndReportsRest)
{
    auto card = OpenCard(TCardKind::Vandrel);
    card->SetAxisParameters(0, 0, 51, 100000, 100000, 1000000, 10000000);
    ASSERT_TRUE(card->JogAxis(0, 1));
    RunFor(200);
    // The answer is queued before the query, because the box opens inside AreAxesIdle and waits
    // for it there.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    constexpr uint16_t MainStatusPort = 64;
    Vandrel().FailReadOnce(MainStatusPort);
    // The two queries treat a failed read differently. This one answers false and shows no box;
    // AreAxesIdle stops the card, shows one and answers true, so that a loop waiting on it can
    // end. The failure covers a single read and is armed again for the second query.
    EXPECT_FALSE(card->IsAxisIdle(1)) << "a failed query is no rest";
    Vandrel().FailReadOnce(MainStatusPort);
    EXPECT_TRUE(card->AreAxesIdle()) << "the wait must end";
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Error");
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, "Dravo");
    // The stop went out before the box: the card was asked to stop, and
    // at rest comes true.
    RunFor(1000);
    EXPECT_TRUE(card->AreAxesIdle());
}

TEST_F(MotionCards, ThePci1240RecoversAnAxisThatReportsMotionWithoutMoving)
{
    auto card = OpenCard(TCardKind::Pci1240);
    card->SetAxisParameters(1, 0, 51, 100000, 100000, 1000000, 10000000);
    ASSERT_TRUE(card->MoveAxis(1, 0, 50000));
    RunFor(100);
    card->WaitIdle(2);
    // rfind with start position 0 tests whether the text begins with that name. The last call
    // being a read shows that WaitIdle ended without a reset.
    EXPECT_EQ(Pci().Calls().back().rfind("P1240MotRdMutiReg", 0), 0u) << "a moving axis is left alone";
    EXPECT_FALSE(card->IsAxisIdle(2));

    // SetStalled takes the axis number 1, whereas the idle queries take its bit 2. Both mean Y.
    Pci().SetStalled(1, true);
    const DWORD before = GetTickCount();
    EXPECT_TRUE(card->IsReady());
    // The card has to watch the axis for the full stall time before it resets. Unsigned
    // subtraction keeps the difference right even if the tick counter wraps in between.
    EXPECT_GE(GetTickCount() - before, TLibraryMotionCard::StallWatchMs);
    const std::vector<std::string>& calls = Pci().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "P1240MotReset 0"), calls.end());
    EXPECT_TRUE(card->IsAxisIdle(2));
    Pci().SetStalled(1, false);
}
