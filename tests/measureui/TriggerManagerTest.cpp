// The foot switch: each kind of input on the simulated machine, one run per
// press, the start-up set-up, and the polling thread and the pedal timer
// handing every poll to the main thread.
#include "machine/TriggerManager.h"

#include "machine/MachineTest.h"
#include "machine/SimulatedMachine.h"
#include "machine/GalilCounter.h"
#include "machine/LeisaiCounters.h"
#include "machine/RS232COM.h"
#include "machine/TarsinPciCounter.h"
#include "machine/TarsinUsbCounter.h"
#include "measureui/MeasureUI.h"
#include "platform/sim/SimEncoderCard.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "machine/TestCounterCard.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int EventWaitMs = 5000;  // a bound only: the tests wait for events, never for time
// The pair SetUp passes to SetObjectPoint and the click checks compare with, so a press that
// landed elsewhere, such as at (0, 0), would show.
constexpr int SeedX = 123;
constexpr int SeedY = 77;

// Compares with the thread qApp lives in, so it needs an application object to exist before any
// test runs.
bool OnMainThread() { return QThread::currentThread() == qApp->thread(); }

// Fixture that turns the stage card into a probe: a foot-switch press makes the tool read the
// stage, the read hook notes the run, and the tests count the entries in runs. The trigger slots,
// the window and the simulated devices are joined by plain pointers to members of this fixture.
class FootSwitch : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        MachineAtPowerUp();
        live = new TImage(&form, &form);
        live->SetBounds(0, 0, 640, 480);
        ui.SetRawImage(live);
        ui.SetImageBuffers(&colour, &gray);
        ui.SetCalibration(&calibration, Screen);
        // Every run reads the stage from this card first: that read records the run.
        ui.CounterCard = &stage;
        stage.Open(0.001f);
        // Only axis 0 is counted, so a run that reads several axes still gives one entry. The flag
        // and the thread are noted at the moment of the read, because the flag is clear again once
        // the run is over.
        stage.OnRead = [this](int axis) {
            if (axis == 0) runs.push_back({ui.bFootSwitchClick, OnMainThread()});
            if (axis == 0 && DuringRun) {
                // Taken out and cleared before the call: the callback may open a box and let
                // timers run, and a nested stage read must not call it a second time. The explicit
                // nullptr is needed because a moved-from std::function has no specified content.
                const auto call = std::move(DuringRun);
                DuringRun = nullptr;
                call();
            }
        };
        // The point-group tool collects every left press as a clicked point.
        ui.bImageToolArmed = false;
        ui.bGeometryToolArmed = true;
        ui.GeometryToolCode = 17;
        ui.Measure.SetObjectPoint(SeedX, SeedY);
        // All ports and cards are open before a test body starts; a failed ASSERT here makes gtest
        // skip the body instead of reporting misleading run counts.
        ASSERT_TRUE(usb.Open(0.001f));
        ASSERT_TRUE(pci.Open(0.001f));
        ASSERT_TRUE(encoder.Open(0.001f));
        ASSERT_TRUE(serial.Open("COM2"));
    }

    // Fills a slot by hand, the way the start-up code does for a real pedal. The callback holds a
    // reference to the slot, so the slot must stay where it is for as long as it can be polled.
    // Calling this again, or RecordPolls after it, replaces the callback.
    void Arm(TTrigger& slot, int8_t kind, TCounterCard* card)
    {
        slot.MeasureUI = &ui;
        slot.OnTrigger = [&slot] { slot.PollTrigger(); };
        slot.DeviceKind = kind;
        // Only the serial kind gets the port, so a slot of another kind cannot pass a test by
        // reading the DSR line.
        slot.SerialPort = kind == TTrigger::SerialLine ? &serial : nullptr;
        slot.CounterCard = card;
    }

    // Each run had the foot-switch flag set, on the main thread, and pressed
    // the left button at the seed point; the flag is clear afterwards.
    void ExpectRunsClickedAtTheSeed()
    {
        // One click per run is required before the contents are compared. A failed ASSERT leaves
        // only this helper, not the test that called it. With no runs at all, both loops are empty
        // and the check comes down to no clicks and a clear flag.
        ASSERT_EQ(ui.ClickedPoints.size(), runs.size());
        for (const TImgPoint& p : ui.ClickedPoints) {
            EXPECT_EQ(p.PixelX, SeedX);
            EXPECT_EQ(p.PixelY, SeedY);
        }
        for (const Run& r : runs) {
            EXPECT_TRUE(r.FootSwitchFlag);
            EXPECT_TRUE(r.OnMain);
        }
        EXPECT_FALSE(ui.bFootSwitchClick);
    }

    // One entry per run, written by the stage card's read hook while the run is still going on.
    struct Run {
        bool FootSwitchFlag;
        bool OnMain;
    };

    SimMachine& machine = SimMachine::Instance();
    TForm form{nullptr};
    TImage* live = nullptr;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TTestCounterCard stage;
    // Declared after the form, images, calibration and stage card it points to: members are
    // destroyed in reverse order, so the window goes first and its pointers stay valid to the end.
    TMeasureUI ui;
    std::vector<Run> runs;
    // Optional action for the next run only; the read hook empties it before calling it.
    std::function<void()> DuringRun;
    TTarsinUsbCounter usb;
    TTarsinPciCounter pci;
    TLeisaiPciCounter encoder;
    // Unlike the other counters, this one is not opened in SetUp; the cases that use it only pass
    // it as the counter object.
    TGalilCounter galil;
    TRS232COM serial;
};

}  // namespace

TEST_F(FootSwitch, EachKindRunsOncePerPressOfThePedalOrNever)
{
    // Used as index into the cards array in the loop below, so the two orders must match, with
    // NoCard giving the null pointer.
    enum Card { NoCard, Usb, Pci, Encoder, Galil };
    struct Case {
        const char* name;
        int8_t kind;
        Card card;
        std::function<void(SimMachine&)> fault;
        // Either 0 or 1. The checks multiply it, so the same sequence serves working and dead
        // inputs: two presses give 2 * 1 = 2 runs or 2 * 0 = 0.
        size_t runsPerPress;
    };
    const Case cases[] = {
        {"serial DSR on COM2", 0, NoCard, nullptr, 1},
        {"USB box, active low", 1, Usb, nullptr, 1},
        {"USB box whose pin read fails", 1, Usb, [](SimMachine& m) { m.Find<SimUsbCounterBox>()->SetFailing(true); }, 0},
        {"PCI card input 1", 2, Pci, nullptr, 1},
        {"PCI card whose pin read answers false",
         2, Pci, [](SimMachine& m) { m.Find<SimPciCounterCard>()->SetFailing(true); }, 0},
        {"Enc7300 bit 3", 6, Encoder, nullptr, 1},
        {"counter object's input 1", 7, Pci, nullptr, 1},
        {"Galil counter", 7, Galil, nullptr, 0},
        {"counter object missing", 7, NoCard, nullptr, 0},
        {"kind 3", 3, Pci, nullptr, 0},
        {"kind 4", 4, Pci, nullptr, 0},
        {"kind 5", 5, Pci, nullptr, 0},
        {"kind -1", -1, Pci, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulated machine is shared by the cases, so a fault or a held pedal left by the
        // previous case has to be undone first.
        machine.Find<SimUsbCounterBox>()->SetFailing(false);
        machine.Find<SimPciCounterCard>()->SetFailing(false);
        machine.ReleaseFootSwitch();
        runs.clear();
        ui.ClickedPoints.clear();
        TCounterCard* cards[] = {nullptr, &usb, &pci, &encoder, &galil};
        // A new manager for each case starts without any memory of an earlier press. Its thread is
        // never resumed here: DoTriggers is called directly, so the number of polls is exact.
        TTriggerManager manager(true);
        Arm(manager.Slot1, c.kind, cards[c.card]);
        if (c.fault) c.fault(machine);

        // The first poll finds the pedal up. An input read with the wrong polarity, for instance
        // on the active-low USB box, would already run here.
        manager.DoTriggers();
        EXPECT_TRUE(runs.empty()) << "released";
        machine.PressFootSwitch();
        // Holding the pedal must not repeat the measurement: only the change from up to down
        // counts, not the level, so 50 polls give one run.
        for (int i = 0; i < 50; ++i)
            manager.DoTriggers();
        EXPECT_EQ(runs.size(), c.runsPerPress) << "held across 50 polls";
        machine.ReleaseFootSwitch();
        // The released state needs a poll of its own. If the pedal went up and down again between
        // two polls, a polled input would look as if it had been held all along.
        manager.DoTriggers();
        EXPECT_EQ(runs.size(), c.runsPerPress);
        machine.PressFootSwitch();
        manager.DoTriggers();
        EXPECT_EQ(runs.size(), 2 * c.runsPerPress) << "pressed again";
        ExpectRunsClickedAtTheSeed();
    }
}

TEST_F(FootSwitch, APressClicksWithAnEmptyShiftStateAndSlot2IsSkipped)
{
    // A rectangle tool starts a drag on a press with the left button in the
    // shift state; the foot switch's press carries none.
    ui.SelectCircleInRectangle();
    // Slot 1 is armed and Slot 2 left as constructed, so the first DoTriggers below also covers
    // the empty callback; calling an empty std::function would throw.
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    machine.PressFootSwitch();
    manager.DoTriggers();
    ASSERT_EQ(runs.size(), 1u);
    // The tool selected above would have set this on a mouse press, so a false value shows that
    // the press came without the left button in its shift state.
    EXPECT_FALSE(ui.bMouseDown);
    EXPECT_TRUE(runs[0].FootSwitchFlag);

    // Slot 2 is empty: DoTriggers skips it, and a filled slot 2 is polled too.
    EXPECT_FALSE(manager.Slot2.OnTrigger);
    int slot2Polls = 0;
    manager.Slot2.OnTrigger = [&] { ++slot2Polls; };
    manager.DoTriggers();
    EXPECT_EQ(slot2Polls, 1);
}

TEST_F(FootSwitch, TheEnc7480CounterReArmsItsLatchOnTheRelease)
{
    // Declared before the manager, whose slot keeps its address, so the card outlives the slot.
    TLeisai7480Counter card;
    ASSERT_TRUE(card.Open(0.001f));
    SimEnc7480Card& device = *machine.Find<SimEnc7480Card>();
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::CounterObject, &card);
    // The latch has to be switched on first; the polls then follow the latch state the pedal press
    // leaves in the device.
    EXPECT_TRUE(TTrigger::EnableExternalRead(manager.Slot1));

    machine.PressFootSwitch();
    manager.DoTriggers();
    // A press uses the latch up: it holds one position and takes no further one until it is armed
    // again. Without the re-arming on the release, the second press would leave the old value in
    // place.
    EXPECT_FALSE(device.LatchArmed(0)) << "the press latched X";
    const int32_t first = device.LatchValue(0);
    machine.ReleaseFootSwitch();
    manager.DoTriggers();
    EXPECT_TRUE(device.LatchArmed(0));

    machine.MoveBy(SimAxis::X, 2.0);
    machine.PressFootSwitch();
    manager.DoTriggers();
    EXPECT_EQ(runs.size(), 2u);
    // The stage moved by 2.0 and the card was opened at 0.001 per count, so the latch must differ
    // by 2.0 / 0.001 = 2000 counts. An unchanged value would mean that the latch was not armed for
    // the second press.
    EXPECT_EQ(device.LatchValue(0), first + 2000) << "the second press latched the new position";
}

TEST_F(FootSwitch, EnableAndDisableSwitchTheInputOfTheKind)
{
    SimUsbCounterBox& box = *machine.Find<SimUsbCounterBox>();
    SimPciCounterCard& card = *machine.Find<SimPciCounterCard>();
    SimEnc7300Card& enc = *machine.Find<SimEnc7300Card>();
    using Calls = std::vector<std::string>;
    // Expected state of all three devices for each kind, so a case also fails when a kind switches
    // the input of a device that is not its own. The answer is the same for enabling and
    // disabling, and it is false for the serial line, for kind 3 and wherever the counter card is
    // missing.
    struct Case {
        const char* name;
        int8_t kind;
        TCounterCard* counter;
        bool answer;
        bool usbLatch;
        uint16_t pciInputs;
        // Driver calls in the order they must be made; comparing whole vectors catches a missing,
        // extra or swapped call. Enabling the Enc7300 takes two calls, disabling it only one.
        Calls encoderOn;
        Calls encoderOff;
    };
    const Case cases[] = {
        {"serial line", 0, &pci, false, false, 0, {}, {}},
        {"USB box", 1, &usb, true, true, 0, {}, {}},
        {"PCI card input 1", 2, &pci, true, false, 2, {}, {}},
        {"Enc7300", 6, &encoder, true, false, 0,
         {"Enc7400_Set_EZ_Logic 3 1", "Enc7400_Set_Triger_Logic 0 128"}, {"Enc7400_Set_EZ_Logic 3 0"}},
        {"counter object", 7, &pci, true, false, 2, {}, {}},
        {"Galil counter", 7, &galil, true, false, 0, {}, {}},
        {"kind 3", 3, &pci, false, false, 0, {}, {}},
        {"USB box without counter card", 1, nullptr, false, false, 0, {}, {}},
        {"PCI card without counter card", 2, nullptr, false, false, 0, {}, {}},
        {"Enc7300 without counter card", 6, nullptr, false, false, 0, {}, {}},
        {"counter object missing", 7, nullptr, false, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTrigger slot;
        Arm(slot, c.kind, c.counter);
        // Drops what earlier cases or the opening of the card recorded, so that only the calls
        // made by enabling are compared.
        enc.ClearCalls();
        EXPECT_EQ(TTrigger::EnableExternalRead(slot), c.answer);
        EXPECT_EQ(box.LatchEnabled(), c.usbLatch);
        EXPECT_EQ(card.LatchInputs(), c.pciInputs);
        EXPECT_EQ(enc.Calls(), c.encoderOn);
        enc.ClearCalls();
        EXPECT_EQ(TTrigger::DisableExternalRead(slot), c.answer);
        // Checked for every case, whatever was enabled, and thereby also the known starting state
        // of the next one.
        EXPECT_FALSE(box.LatchEnabled());
        EXPECT_EQ(card.LatchInputs(), 0);
        EXPECT_EQ(enc.Calls(), c.encoderOff);
    }
}

TEST_F(FootSwitch, StartUpMakesTheManagerThePedalTypeAsks)
{
    // Type -1 is the only one tried here that gives no manager at all; the other unsupported types
    // further down still get one, with an empty slot.
    EXPECT_FALSE(SetUpFootSwitch(-1, DefaultPedalPort, &ui, &pci).Manager);

    serial.Close();  // the program opens COM2 itself
    TFootSwitchSetUp onCom2 = SetUpFootSwitch(0, DefaultPedalPort, &ui, &pci);
    ASSERT_TRUE(onCom2.Manager);
    // Nothing polls until someone resumes the thread, and since it does not free itself on ending,
    // whoever holds the set-up decides how long it lives.
    EXPECT_TRUE(onCom2.Manager->Suspended());
    EXPECT_FALSE(onCom2.Manager->FreeOnTerminate());
    EXPECT_TRUE(onCom2.ShowFootInputButton);
    const TTrigger& slot = onCom2.Manager->Slot1;
    ASSERT_TRUE(onCom2.SerialPort);
    EXPECT_NE(onCom2.SerialPort->Handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(slot.SerialPort, onCom2.SerialPort.get());
    EXPECT_EQ(slot.DeviceKind, 0);
    EXPECT_EQ(slot.MeasureUI, &ui);
    // The PCI card was passed in, but a serial pedal does not take it.
    EXPECT_EQ(slot.CounterCard, nullptr);
    EXPECT_FALSE(onCom2.Manager->Slot2.OnTrigger);
    machine.PressFootSwitch();
    onCom2.Manager->DoTriggers();
    // The slot was not armed by the fixture, so this run goes entirely through the callback and
    // port that the set-up installed.
    EXPECT_EQ(runs.size(), 1u);

    for (int kind : {1, 2, 6, 7}) {
        SCOPED_TRACE(kind);
        TFootSwitchSetUp s = SetUpFootSwitch(kind, DefaultPedalPort, &ui, &pci);
        ASSERT_TRUE(s.Manager);
        EXPECT_TRUE(s.ShowFootInputButton);
        EXPECT_FALSE(s.SerialPort);
        EXPECT_EQ(s.Manager->Slot1.DeviceKind, kind);
        // The card is taken over as given for each of these kinds; the set-up is handed the same
        // PCI card even for the USB and encoder types.
        EXPECT_EQ(s.Manager->Slot1.CounterCard, &pci);
        EXPECT_TRUE(s.Manager->Slot1.OnTrigger);
    }
    for (int kind : {3, 4, 5, 8, 100, -2}) {
        SCOPED_TRACE(kind);
        TFootSwitchSetUp s = SetUpFootSwitch(kind, DefaultPedalPort, &ui, &pci);
        ASSERT_TRUE(s.Manager);
        EXPECT_FALSE(s.ShowFootInputButton);
        EXPECT_FALSE(s.Manager->Slot1.OnTrigger);
        EXPECT_EQ(s.Manager->Slot1.DeviceKind, TTrigger::NoDevice);
        runs.clear();
        // The pedal is still down from the COM2 part above, so no run here means that the slot is
        // empty, not that there was nothing to see.
        s.Manager->DoTriggers();
        EXPECT_TRUE(runs.empty());
    }
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(FootSwitch, APedalPortThatDoesNotOpenIsReportedOnceAndNeverPresses)
{
    // The answer is queued first because the error box opens inside SetUpFootSwitch.
    Responder().Answer(IDOK);
    TFootSwitchSetUp s = SetUpFootSwitch(0, "COM9", &ui, nullptr);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "RS232 Error!!");
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, "Comm Error");
    ASSERT_TRUE(s.Manager);
    ASSERT_TRUE(s.SerialPort) << "kept whatever the open gave";
    EXPECT_EQ(s.Manager->Slot1.SerialPort, s.SerialPort.get());
    EXPECT_TRUE(s.ShowFootInputButton);
    // Several presses, each with its release, show that the dead port neither runs a measurement
    // nor brings up the error box again at each poll.
    for (int i = 0; i < 3; ++i) {
        machine.PressFootSwitch();
        s.Manager->DoTriggers();
        machine.ReleaseFootSwitch();
        s.Manager->DoTriggers();
    }
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

// --- the polling thread ----------------------------------------------------------------

namespace {

// Counts the polls that reach slot 1 and how they ran.
struct PollRecord {
    int Polls = 0;
    int InFlight = 0;
    int MostInFlight = 0;
    bool AllOnMain = true;
};

// Wraps the slot's poll in counters. Call it after Arm, which would otherwise overwrite it. Slot
// and record are held by reference and must exist whenever a poll runs.
void RecordPolls(TTrigger& slot, PollRecord& record)
{
    slot.OnTrigger = [&slot, &record] {
        ++record.Polls;
        // InFlight is raised before it is compared, so a poll on its own gives 1, and 2 would mean
        // that one poll started inside another.
        record.MostInFlight = std::max(record.MostInFlight, ++record.InFlight);
        record.AllOnMain = record.AllOnMain && OnMainThread();
        slot.PollTrigger();
        --record.InFlight;
    };
}

// Waits until a suspended thread has really stopped. The loop has to serve CheckSynchronize
// meanwhile: a poll already handed over holds the thread until the main thread has run it. The
// limit is 1000 rounds of at most 10 ms, about 10 seconds.
void PumpUntilParked(TThread& t)
{
    for (int i = 0; i < 1000 && !t.Parked(); ++i)
        CheckSynchronize(10);
    ASSERT_TRUE(t.Parked());
}

}  // namespace

TEST_F(FootSwitch, TheThreadHandsEveryPollToTheMainThreadOneAtATime)
{
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    PollRecord record;
    RecordPolls(manager.Slot1, record);
    manager.Resume();
    // Each CheckSynchronize runs one poll. The pedal goes down at i = 0, 10, 20 and up at i = 5,
    // 15, 25 and so on, so each press is held for five polls and 100 polls contain 10 presses.
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0) machine.PressFootSwitch();
        if (i % 10 == 5) machine.ReleaseFootSwitch();
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    }
    EXPECT_EQ(record.Polls, 100);
    EXPECT_TRUE(record.AllOnMain);
    EXPECT_EQ(record.MostInFlight, 1);
    EXPECT_EQ(runs.size(), 10u);
    ExpectRunsClickedAtTheSeed();
}

TEST_F(FootSwitch, SuspendLetsAWaitingPollRunOnceThenNoneUntilResume)
{
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    PollRecord record;
    RecordPolls(manager.Slot1, record);
    manager.Resume();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    // Makes sure that a poll is already waiting for the main thread when Suspend is called;
    // otherwise the count of one more poll below would depend on timing.
    ASSERT_TRUE(SynchronizePending(EventWaitMs));
    manager.Suspend();
    const int before = record.Polls;
    PumpUntilParked(manager);
    EXPECT_EQ(record.Polls, before + 1);
    // Pressed while the thread is parked: nothing may happen now, and the first poll after Resume
    // has to find it.
    machine.PressFootSwitch();
    for (int i = 0; i < 50; ++i) {
        CheckSynchronize(0);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(record.Polls, before + 1);
    EXPECT_TRUE(runs.empty());

    manager.Resume();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    // One poll that was waiting at the suspend plus five after the resume makes six. The pedal is
    // held through all five, hence the single run.
    EXPECT_EQ(record.Polls, before + 6);
    EXPECT_EQ(runs.size(), 1u);

    // The foot-switch button switched on and off a thousand times.
    for (int i = 0; i < 1000; ++i) {
        manager.Resume();
        // Waits alternately 0 and 1 ms, so that Suspend meets the thread at different points of
        // its cycle.
        CheckSynchronize(i % 2);
        manager.Suspend();
        CheckSynchronize(0);
    }
    PumpUntilParked(manager);
    const int settled = record.Polls;
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_EQ(record.Polls, settled);
    EXPECT_EQ(record.MostInFlight, 1);
    EXPECT_TRUE(record.AllOnMain);
    EXPECT_EQ(runs.size(), 1u) << "the pedal stayed down";
    manager.Resume();
    ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    EXPECT_EQ(record.Polls, settled + 1);
}

TEST_F(FootSwitch, StopWhileThePollWaitsReturnsAndNoPollRunsAfterIt)
{
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    PollRecord record;
    RecordPolls(manager.Slot1, record);
    manager.Resume();
    ASSERT_TRUE(SynchronizePending(EventWaitMs));
    machine.PressFootSwitch();
    // The main thread is inside Stop and cannot serve the waiting poll, so Stop has to release the
    // thread from its wait; waiting for the poll to finish would block both sides for good. The
    // pedal was pressed just before, so a poll that slipped through would leave a run.
    manager.Stop();
    EXPECT_TRUE(manager.Finished());
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(CheckSynchronize(0));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(record.Polls, 0);
    EXPECT_TRUE(runs.empty());
    // A stopped thread is finished for good: Resume does not start it again.
    manager.Resume();
    EXPECT_FALSE(SynchronizePending());
}

TEST_F(FootSwitch, DestroyingTheManagerEndsItsThreadWhetherRunningOrSuspended)
{
    // Lives outside both blocks, so a poll arriving after a manager is gone would still be counted
    // in valid memory.
    PollRecord record;
    {
        auto running = std::make_unique<TTriggerManager>(true);
        Arm(running->Slot1, TTrigger::SerialLine, nullptr);
        RecordPolls(running->Slot1, record);
        running->Resume();
        ASSERT_TRUE(SynchronizePending(EventWaitMs));
        // Destroyed with a poll still waiting, while the main thread is busy in the destructor and
        // cannot run it.
        running.reset();
    }
    {
        auto suspended = std::make_unique<TTriggerManager>(true);
        Arm(suspended->Slot1, TTrigger::SerialLine, nullptr);
        RecordPolls(suspended->Slot1, record);
        suspended->Resume();
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
        suspended->Suspend();
        PumpUntilParked(*suspended);
        // Destroyed while parked: the destructor has to end a thread that is not running.
        suspended.reset();
    }
    const int polls = record.Polls;
    QCoreApplication::processEvents();
    EXPECT_FALSE(CheckSynchronize(0));
    EXPECT_EQ(record.Polls, polls);
}

TEST_F(FootSwitch, ThreadAndPedalTimerTogetherGiveOneRunPerPress)
{
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    PollRecord threadPolls;
    RecordPolls(manager.Slot1, threadPolls);
    TTimer pedal(nullptr);
    pedal.SetInterval(250);
    PollRecord timerPolls;
    // Polls the slot directly, past the recording wrapper, so the two records count separately.
    // Both routes share the slot's memory of the pedal, which is what keeps them from running the
    // same press twice.
    pedal.OnTimer = [&](TObject*) {
        ++timerPolls.Polls;
        timerPolls.AllOnMain = timerPolls.AllOnMain && OnMainThread();
        manager.Slot1.PollTrigger();
    };
    manager.Resume();
    for (int press = 0; press < 10; ++press) {
        machine.PressFootSwitch();
        // The timer or the thread may see the press first; either way once.
        if (press % 2 == 0) AdvanceVirtualClock(250);
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
        AdvanceVirtualClock(250);
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
        machine.ReleaseFootSwitch();
        AdvanceVirtualClock(250);
        ASSERT_TRUE(CheckSynchronize(EventWaitMs));
    }
    EXPECT_EQ(runs.size(), 10u);
    // Even presses advance the clock three times and odd ones twice, 250 each: 5 * 3 + 5 * 2 = 25
    // timer polls. The thread is served at least three times per press, which gives the lower
    // bound of 30.
    EXPECT_EQ(timerPolls.Polls, 25);
    EXPECT_GE(threadPolls.Polls, 30);
    EXPECT_TRUE(threadPolls.AllOnMain);
    EXPECT_TRUE(timerPolls.AllOnMain);
    ExpectRunsClickedAtTheSeed();
}

TEST_F(FootSwitch, APollDuringARunThatShowsAMessageBoxIsSkipped)
{
    TTriggerManager manager(true);
    Arm(manager.Slot1, TTrigger::SerialLine, nullptr);
    TTimer pedal(nullptr);
    pedal.SetInterval(250);
    int timerPolls = 0;
    pedal.OnTimer = [&](TObject*) {
        ++timerPolls;
        manager.Slot1.PollTrigger();
    };
    // The run shows a box; while it is open the operator lets go of the
    // pedal and presses it again, and the pedal timer fires each time.
    DuringRun = [] { Application->MessageBox("Measuring", "Dravo", MB_OK); };
    // The handler runs while the first run is still on the stack. Its two timer polls see the
    // pedal up and then down, which would start a second run inside the first if they were not
    // skipped.
    Responder().AnswerWith([&](const TDialogRequest&) {
        machine.ReleaseFootSwitch();
        AdvanceVirtualClock(250);
        machine.PressFootSwitch();
        AdvanceVirtualClock(250);
        return TDialogAnswer{IDOK, {}, 0};
    });
    machine.PressFootSwitch();
    manager.DoTriggers();
    // Proves that both nested polls really came; without it, a timer that never fired would pass
    // the test too.
    EXPECT_EQ(timerPolls, 2);
    EXPECT_EQ(runs.size(), 1u);
    ExpectRunsClickedAtTheSeed();
}
