// The probe's point-to-point mode on the main window, with the PCI counter
// card's first input as the probe. The mode's click keeps the program
// running while it waits; the tests act from inside that wait, as the
// operator does: the simulated machine's device-request hook touches and
// releases the probe at given times of the platform clock and posts clicks
// that the wait delivers.
#include "CommandRig.h"

#include "geometry/Depth.h"
#include "platform/sim/SimPciCounterCard.h"
#include "program/MeasuringProgram.h"

#include <QCoreApplication>

#include <functional>

namespace {

constexpr const char* ModeText = " Distance of Point to Point:Measure the distance of 2 points. ";
// The wait gives up here: a test whose script never ends the mode fails
// instead of hanging.
constexpr DWORD GiveUpMs = 60000;

class ProbePointTest : public CommandRig {
protected:
    ProbePointTest() : clockWasVirtual_(VirtualClockInUse())
    {
        UseVirtualClock(true);
        ResetVirtualClock();
        ClearRecordedBeeps();
        TempFolder::Write(home / "DravoPAR.ini", "[KERNEL]\nCounterCardType=1\n");
        StartCounterCard();
        form->BindDocumentViews();
        machine.OnDeviceRequest = [this] { RunDue(); };
    }
    ~ProbePointTest() override
    {
        machine.OnDeviceRequest = nullptr;
        UseVirtualClock(clockWasVirtual_);
    }

    // What the script does at a time of the platform clock (ms after the
    // first click).
    struct Action {
        DWORD At;
        std::function<void()> Do;
    };
    void Script(std::vector<Action> actions) { script = std::move(actions); }
    void RunDue()
    {
        if (running) return;
        running = true;
        while (next < script.size() && GetTickCount() >= script[next].At) script[next++].Do();
        if (GetTickCount() > GiveUpMs && form->PointPointMode) {
            ADD_FAILURE() << "the script did not end the probe mode";
            form->PointPointMode = false;
        }
        running = false;
    }
    // The operator's click, delivered by the program's event loop.
    void PostClick(TControl* control)
    {
        QMetaObject::invokeMethod(qApp, [control] { Click(control); }, Qt::QueuedConnection);
    }
    // A touch at Z reading zReading. The hit's position is read about 200 ms
    // later, when its release wait ends: the next touch comes after that.
    Action Touch(DWORD at, double zReading)
    {
        return {at, [this, zReading] {
                    SetZReading(zReading);
                    machine.TouchProbe();
                }};
    }
    Action Release(DWORD at) { return {at, [this] { machine.ReleaseProbe(); }}; }
    Action Off(DWORD at) { return {at, [this] { PostClick(form->Btn_CMMPointPoint); }}; }

    std::vector<const TDepth*> Depths() const
    {
        std::vector<const TDepth*> depths;
        for (const auto& e : form->GeometricSet.Elements)
            if (const auto* d = dynamic_cast<const TDepth*>(e.get())) depths.push_back(d);
        return depths;
    }
    bool ProbeLatchEnabled() const { return (machine.Find<SimPciCounterCard>()->LatchInputs() & 1) != 0; }

    // The clock the test found, put back when it ends.
    const bool clockWasVirtual_;
    std::vector<Action> script;
    size_t next = 0;
    bool running = false;
};

TEST_F(ProbePointTest, TwoHitsMakeOneDepthAndTheSecondClickEndsTheWait)
{
    struct Seen {
        bool Down = false;
        bool Latch = false;
        std::string Status;
    } seen;
    Script({{1, [&] {
                 seen = {form->Btn_CMMPointPoint->Down(), ProbeLatchEnabled(),
                         form->StatusBar1->SimpleText().c_str()};
             }},
            Touch(200, 10.0), Release(250), Touch(600, 7.5), Release(650), Off(1000)});
    Click(form->Btn_CMMPointPoint);

    EXPECT_TRUE(seen.Down);
    EXPECT_TRUE(seen.Latch);
    EXPECT_EQ(seen.Status, ModeText);
    // The second click released the button, disabled the latch and ended the wait.
    EXPECT_FALSE(form->PointPointMode);
    EXPECT_FALSE(form->Btn_CMMPointPoint->Down());
    EXPECT_FALSE(ProbeLatchEnabled());
    EXPECT_EQ(next, script.size());
    const std::vector<const TDepth*> depths = Depths();
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths[0]->FirstZ, 10.0, 1e-6);
    EXPECT_NEAR(depths[0]->SecondZ, 7.5, 1e-6);
    EXPECT_NEAR(depths[0]->Depth, 2.5, 1e-6);
    EXPECT_EQ(form->GeometricSet.TreeNodes.size(), 1u);
}

TEST_F(ProbePointTest, AnInchDocumentGetsTheDepthInInches)
{
    form->GeometricSet.InchFlag = true;
    Script({Touch(200, 10.0), Release(250), Touch(600, 7.5), Release(650), Off(1000)});
    Click(form->Btn_CMMPointPoint);
    const std::vector<const TDepth*> depths = Depths();
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths[0]->Depth, 0.0984252, 1e-7);
}

TEST_F(ProbePointTest, AHitHeldForTenPollsGivesTheLongBeepBeforeTheShortOne)
{
    constexpr UINT type = 0xFFF00000;
    struct Case {
        const char* What;
        DWORD HeldMs;
        std::vector<TBeepRecord> Beeps;
        size_t MessageBeeps;
    } const cases[] = {
        // Ten reads 100 ms apart find it touching; it is let go before the
        // next poll, so it is one hit.
        {"held about a second", 950, {{2000, 500, 0}, {2000, 100, 0}}, 2},
        {"a short touch", 150, {{2000, 100, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ResetVirtualClock();
        ClearRecordedBeeps();
        script.clear();
        next = 0;
        Script({Touch(100, 5.0), Release(100 + c.HeldMs), Off(3000)});
        Click(form->Btn_CMMPointPoint);
        std::vector<TBeepRecord> beeps = RecordedBeeps();
        for (TBeepRecord& b : beeps) b.Tick = 0;
        EXPECT_EQ(beeps, c.Beeps);
        const std::vector<TMessageBeepRecord> messageBeeps = RecordedMessageBeeps();
        ASSERT_EQ(messageBeeps.size(), c.MessageBeeps);
        for (const TMessageBeepRecord& m : messageBeeps) EXPECT_EQ(m.Type, type);
    }
    // Each of the two hits is the first of a pair that the off click dropped.
    EXPECT_TRUE(Depths().empty());
}

TEST_F(ProbePointTest, AnotherToolReleasesTheButtonWhileTheModeStaysOn)
{
    bool modeOn = false;
    bool buttonDown = true;
    bool pointDown = false;
    Script({{100, [&] { PostClick(form->Btn_Point); }},
            {200,
             [&] {
                 modeOn = form->PointPointMode;
                 buttonDown = form->Btn_CMMPointPoint->Down();
                 pointDown = form->Btn_Point->Down();
             }},
            Touch(300, 4.0), Release(350), Touch(700, 1.0), Release(750), Off(1200)});
    Click(form->Btn_CMMPointPoint);
    EXPECT_TRUE(modeOn);
    EXPECT_FALSE(buttonDown);
    EXPECT_TRUE(pointDown);
    ASSERT_EQ(Depths().size(), 1u);
    EXPECT_NEAR(Depths()[0]->Depth, 3.0, 1e-6);
}

TEST_F(ProbePointTest, SwitchingOffAfterOneHitAndOnAgainStartsANewPair)
{
    // Off and on again in one go, from inside the wait: the wait goes on.
    Script({Touch(200, 10.0), Release(250), Off(500), {500, [&] { PostClick(form->Btn_CMMPointPoint); }},
            Touch(900, 9.0), Release(950), Touch(1300, 8.0), Release(1350),
            // A half pair, then off; a later click starts anew.
            Touch(1700, 7.0), Release(1750), Off(2000)});
    Click(form->Btn_CMMPointPoint);
    ASSERT_EQ(Depths().size(), 1u);
    EXPECT_NEAR(Depths()[0]->FirstZ, 9.0, 1e-6);
    EXPECT_NEAR(Depths()[0]->Depth, 1.0, 1e-6);
    EXPECT_FALSE(form->ProbeLoopRunning);
    Script({Touch(2200, 6.0), Release(2250), Touch(2600, 5.5), Release(2650), Off(3000)});
    next = 0;
    Click(form->Btn_CMMPointPoint);
    ASSERT_EQ(Depths().size(), 2u);
    EXPECT_NEAR(Depths()[1]->FirstZ, 6.0, 1e-6);
    EXPECT_NEAR(Depths()[1]->Depth, 0.5, 1e-6);
}

TEST_F(ProbePointTest, ClosingTheWindowFromInsideTheWaitEndsItBeforeTheCardGoes)
{
    Script({Touch(200, 10.0), Release(250), {400, [&] {
                QMetaObject::invokeMethod(qApp, [&] {
                    TCloseAction action = caFree;
                    form->FormClose(form.get(), action);
                }, Qt::QueuedConnection);
            }}});
    Click(form->Btn_CMMPointPoint);
    EXPECT_FALSE(form->PointPointMode);
    EXPECT_EQ(form->CounterCard, nullptr);
    EXPECT_FALSE(form->PedalTm->Enabled());
    EXPECT_TRUE(Depths().empty());
}

TEST_F(ProbePointTest, TheModeStaysOffDuringARunWhileTeachingAndWithoutACard)
{
    TAutoInspection& program = form->AutoInspection;
    struct Case {
        const char* What;
        std::function<void()> Arrange;
        std::vector<std::string> Boxes;
    } const cases[] = {
        {"a run under way", [&] { program.RunMode = 1; }, {}},
        {"teaching", [&] { program.RecordingOn = 1, program.RecordMode = 1; }, {"Learning mode is not available!!"}},
        {"no counter card", [&] { form->CounterCard.reset(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        program.RunMode = 0;
        program.RecordingOn = 0;
        boxes.clear();
        AnswerBoxes({});
        c.Arrange();
        Click(form->Btn_CMMPointPoint);
        EXPECT_FALSE(form->PointPointMode);
        EXPECT_FALSE(form->Btn_CMMPointPoint->Down());
        EXPECT_FALSE(ProbeLatchEnabled());
        EXPECT_EQ(Texts(), c.Boxes);
        if (!c.Boxes.empty()) {
            EXPECT_EQ(boxes[0].Caption, "Dravo");
        }
    }
}

TEST_F(ProbePointTest, TheCommandAndItsMenuItemAreShownWithTheirCaption)
{
    EXPECT_TRUE(form->Btn_CMMPointPoint->Visible());
    EXPECT_TRUE(form->PointToPontDist1->Visible());
    EXPECT_EQ(form->PointToPontDist1->Caption(), AnsiString("PointToPontDist"));
    // The menu item runs the same command.
    Script({Touch(200, 6.0), Release(250), Touch(600, 5.5), Release(650), Off(1000)});
    Click(form->PointToPontDist1);
    ASSERT_EQ(Depths().size(), 1u);
    EXPECT_NEAR(Depths()[0]->Depth, 0.5, 1e-6);
}

}  // namespace
