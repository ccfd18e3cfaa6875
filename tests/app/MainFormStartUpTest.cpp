// The main window's start-up, settings file, close and language switch, on
// the simulated machine with the program folder in a temporary folder.
#include "MainWindowForms.h"
#include "support/DravoHome.h"
#include "support/ScopedSetupUnlock.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "geometry/ViewSettings.h"
#include "machine/CounterCard.h"
#include "geometry/PolarAngle.h"
#include "app/MainFormSettings.h"
#include "app/ProgramEntry.h"
#include "machine/Acquisitiondevice.h"
#include "machine/TriggerManager.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Responder.h"
#include "platform/vendor/LampPro.h"
#include "platform/vendor/LedDriver.h"
#include "platform/win/WinApi.h"
#include "reports/ShapeFm.h"
#include "spc/SpcFm.h"
#include "texts/VmMessage.h"
#include "program/MeasuringProgram.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <tuple>
#include <filesystem>
#include <map>
#include <typeinfo>
#include <string>
#include <vector>

namespace {
// Fixes the wall clock at a local date and time.
void FixLocalWallClock(int year, int month, int day, int hour, int minute, int second)
{
    // std::tm counts years from 1900 and months from 0, so May 2006 goes in as 106 and 4.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date. A fixed
    // 0 could shift the hour in summer.
    local.tm_isdst = -1;
    // mktime returns seconds, which are scaled to milliseconds here. The widening comes before the
    // multiplication so that the product cannot overflow a narrower type.
    FixWallClockForTest(static_cast<long long>(std::mktime(&local)) * 1000);
}
}  // namespace

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary program folder, a fresh message table and a reset simulated machine
// with empty call logs. Tests write their files through Parameters and Settings before they call
// Create or Start, because the window takes its values from them while it starts.
class StartUpTest : public ::testing::Test {
protected:
    // Declared before homeSetting, which needs its path. Members are built in this order and
    // destroyed in reverse, so the folder outlasts the setting that refers to it.
    TempFolder home;
    DravoHome homeSetting{home.Path()};
    // Each test has its own table, as the program starts with one.
    TVmMessage table{TVmMessage::TraditionalChinese};
    // Initialised while the fixture is constructed, so it holds the global pointer from before
    // SetUp replaces it.
    TVmMessage* savedTable = VmMessage;

    void SetUp() override
    {
        VmMessage = &table;
        // The machine goes back to its default wiring and the driver logs are emptied, so the call
        // lists a test compares start with its own first window.
        SimMachine::Instance().Reset();
        ClearLedDriverCalls();
        ClearLampProCalls();
    }
    void TearDown() override
    {
        // The windows go first, while the message table and the simulated machine they were
        // started with are still in place. After that the global pointer has to leave table, which
        // is destroyed with the fixture.
        ForgetTheMainWindowForms();
        VmMessage = savedTable;
        SimMachine::Instance().Reset();
    }

    std::string SettingsPath() const { return ProgramSettingsFileName().str(); }
    // Adds the section header itself, so callers pass bare key lines, each ended by a newline.
    void Parameters(const std::string& kernelKeys)
    {
        TempFolder::Write(home / "DravoPAR.ini", "[KERNEL]\n" + kernelKeys);
    }
    // Takes the whole file text, section headers included, unlike Parameters.
    void Settings(const std::string& text) { TempFolder::Write(SettingsPath(), text); }

    TMainForm& Create()
    {
        // CreateForm fills the global MainForm, and the reference returned here is to that same
        // object. It dangles once a test deletes MainForm, so tests that build several windows
        // take a new reference each time.
        Application->CreateForm(MainForm);
        return *MainForm;
    }
    // Created, then shown with the acquisition dialog as the entry makes them.
    TMainForm& Start()
    {
        // The order matters to callers: the acquisition dialog has to exist before Show, after
        // which the tests look at the grabber and at the dialog's fields.
        TMainForm& form = Create();
        Application->CreateForm(AcquisitionDeviceForm);
        form.Show();
        return form;
    }
    void CloseAnswering(int answer)
    {
        // The answer is queued first because the question comes up inside Close. The form object
        // survives the close, so tests go on to read its members and then delete it themselves.
        Responder().Answer(answer);
        MainForm->Close();
    }
    static bool Contains(const std::vector<std::string>& calls, const std::string& call)
    {
        // Compares whole entries, so the result counts too: "_CloseRs232ForLamp = 0" does not
        // match "_CloseRs232ForLamp = 1".
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Not the opposite of LampControlsHidden: if one of the three controls differs from the
    // others, both return false. Checking both therefore catches a mixed state.
    static bool LampControlsShown(const TMainForm& form)
    {
        return form.RdgLampSelect->Visible() && form.RbHandLamp->Visible() && form.RbAutoLamp->Visible();
    }
    static bool LampControlsHidden(const TMainForm& form)
    {
        return !form.RdgLampSelect->Visible() && !form.RbHandLamp->Visible() && !form.RbAutoLamp->Visible();
    }
};

TEST_F(StartUpTest, FirstStartWithoutFilesUsesEveryDefault)
{
    TMainForm& form = Create();
    EXPECT_EQ(form.Language, 0);
    EXPECT_EQ(form.Panel_A->Caption(), "A");
    EXPECT_EQ(form.Left(), 4);
    EXPECT_EQ(form.Top(), 4);
    EXPECT_EQ(form.Width(), 1020);
    EXPECT_EQ(form.Height(), 740);
    EXPECT_EQ(form.MmDroDigits, 3);
    EXPECT_EQ(form.InchDroDigits, 4);
    EXPECT_EQ(form.LiveTimerInterval, 150);
    // The interval is checked twice, in the window's own field and in the timer that has to take
    // it over.
    EXPECT_EQ(form.timerLive->Interval(), 150u);
    EXPECT_TRUE(form.timerLive->Enabled());
    EXPECT_FALSE(form.CNC.Motorised);
    ASSERT_NE(form.CounterCard, nullptr);
    EXPECT_EQ(form.CNC.CounterCard, form.CounterCard.get());
    EXPECT_EQ(form.CNC.Lamps, &form.LampManager);
    // Pedal type 0: the serial foot switch on COM2, its thread not running.
    EXPECT_TRUE(form.Btn_RS232FootInput->Visible());
    ASSERT_NE(form.PedalSerialPort, nullptr);
    // The port is opened during creation although the thread that would read it is still
    // suspended.
    EXPECT_NE(form.PedalSerialPort->Handle, INVALID_HANDLE_VALUE);
    ASSERT_NE(form.TriggerManager, nullptr);
    EXPECT_TRUE(form.TriggerManager->Suspended());
    // The slot points at objects the window owns, so these pointers are valid for as long as the
    // window keeps them.
    EXPECT_EQ(form.TriggerManager->Slot1.SerialPort, form.PedalSerialPort.get());
    EXPECT_EQ(form.TriggerManager->Slot1.MeasureUI, &form.MeasureUI);
    // No LED controller; the lamp answers on port 1.
    EXPECT_TRUE(LedDriverCalls().empty());
    // Port 1 opens with 0 and the control call also gives 0, which ends the probe: port 0 does not
    // appear in the log.
    EXPECT_EQ(LampProCalls(), (std::vector<std::string>{"_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 0"}));
    EXPECT_FALSE(form.NoLampPort);
    EXPECT_TRUE(LampControlsShown(form));
    EXPECT_EQ(VmMessage->EditionCaption, "Dravo Kerno");
    EXPECT_EQ(form.Caption(), "Dravo Kerno V2.05.02");
    // Three decimals, in step with MmDroDigits above.
    EXPECT_EQ(VmMessage->DroFormat, "0.000");
    // The engine objects are connected.
    EXPECT_EQ(form.MeasureUI.Document, &form.GeometricSet);
    EXPECT_EQ(form.AcquisitionContext.Calibrate, &form.Calibrate);
    EXPECT_EQ(form.AcquisitionContext.ColourImage, &form.ColourImage);
    EXPECT_EQ(form.AutoInspection.StageController, &form.CNC);
    EXPECT_EQ(form.AutoInspection.LampState, &form.LampManager);
    EXPECT_EQ(form.AutoInspection.StepList, form.ListBox1);
    EXPECT_EQ(form.CircleMarker.Image, &form.ColourImage);
    EXPECT_EQ(form.CrossAxis.Image, form.imageRawImage);
    EXPECT_FALSE(form.CrossAxis.bCrossAxisShow);
    const TPoint seed = form.MeasureUI.Measure.GetObjectPoint();
    // The object point starts in the middle of the plot image, by integer division, and the cross
    // axis has to start from the same point.
    EXPECT_EQ(seed.x, form.PlotImage->Width() / 2);
    EXPECT_EQ(form.CrossAxis.Center.x, seed.x);
    EXPECT_EQ(form.PageControl1->ActivePage(), form.TS_Image);
    // The tolerance window exists with the document.
    ASSERT_NE(ShapeFm, nullptr);
    EXPECT_EQ(ShapeFm->Document, &form.GeometricSet);
    // The cartesian arrangement of the position panels.
    EXPECT_EQ(form.Panel_X->Top(), 4);
    // 500 is where the panels of the arrangement not in use are parked. The switch between X/Y and
    // R/A further down moves them to and from this position.
    EXPECT_EQ(form.Panel_R->Top(), 500);

    // The grabber checks wait until the dialog exists and the window has been shown, since Create
    // alone does neither.
    Application->CreateForm(AcquisitionDeviceForm);
    form.Show();
    EXPECT_EQ(form.ImageCardType, 1);
    ASSERT_NE(form.TenMoonsGrabber, nullptr);
    EXPECT_EQ(form.ActiveGrabber, form.TenMoonsGrabber.get());
    EXPECT_EQ(form.AcquisitionContext.Grabber, form.ActiveGrabber);
    EXPECT_EQ(AcquisitionDeviceForm->edit2DCameraIndex->Text(), "2");
    EXPECT_EQ(AcquisitionDeviceForm->Height(), 270);
    EXPECT_EQ(form.AutoFocus.Acquisition, &form.AcquisitionContext);
}

TEST_F(StartUpTest, TheFootSwitchFollowsThePedalType)
{
    // Thread, Port and Button are separate expectations because they vary independently: -1 gives
    // none of them, 3 gives a thread without a device, 1 a thread and button without a serial
    // port, and 0 all three.
    struct Case {
        const char* Keys;
        bool Thread, Port, Button;
        int8_t Kind;
    } cases[] = {
        {"PedalType=-1\n", false, false, false, TTrigger::NoDevice},
        {"PedalType=3\n", true, false, false, TTrigger::NoDevice},
        {"PedalType=1\n", true, false, true, TTrigger::UsbCounter},
        {"PedalType=0\nPedalPort=COM3\n", true, true, true, TTrigger::SerialLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Parameters(c.Keys);
        TMainForm& form = Create();
        EXPECT_EQ(form.TriggerManager != nullptr, c.Thread);
        EXPECT_EQ(form.PedalSerialPort != nullptr, c.Port);
        EXPECT_EQ(form.Btn_RS232FootInput->Visible(), c.Button);
        // With pedal type -1 there is no manager, so the slot can be examined in the other cases
        // but not in that one.
        if (form.TriggerManager) {
            EXPECT_EQ(form.TriggerManager->Slot1.DeviceKind, c.Kind);
            // The callback is expected in exactly the cases that show the button. Type 3 has a
            // running slot object but nothing to call.
            EXPECT_EQ(form.TriggerManager->Slot1.OnTrigger != nullptr, c.Button);
        }
        // The parameters are read while a window starts, so each case needs a new one. Clearing
        // the pointer keeps later code from meeting the deleted form.
        delete MainForm;
        MainForm = nullptr;
    }
}

TEST_F(StartUpTest, ThePedalPortIsOnlyEverASerialPortName)
{
    // The port name is the path of a file that does not exist. If it were opened like an ordinary
    // file with creation allowed, a file would appear there, which the last check rules out.
    Parameters("PedalType=0\nPedalPort=" + (home / "pedal") + "\n");
    Responder().Answer(IDOK);  // the port's own message
    TMainForm& form = Create();
    // The port object is still made after the failed open; the invalid handle is what tells the
    // two states apart.
    ASSERT_NE(form.PedalSerialPort, nullptr);
    EXPECT_EQ(form.PedalSerialPort->Handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(home / "pedal"));
}

TEST_F(StartUpTest, AnLedControllerReplacesTheLampProbeAndIsDarkenedAfter200Ms)
{
    Parameters("QLEnable1=1\n");
    // Taken before Create because the wait is part of the start-up itself.
    const DWORD before = GetTickCount();
    TMainForm& form = Create();
    // Both values are unsigned, so the difference stays right even if the tick counter wraps to 0
    // in between.
    EXPECT_GE(GetTickCount() - before, 200u);
    EXPECT_TRUE(LampProCalls().empty());
    EXPECT_TRUE(LampControlsHidden(form));
    // The controller has to be open before it can be told to go dark, and the log keeps that
    // order.
    EXPECT_EQ(LedDriverCalls(), (std::vector<std::string>{"OpenLedController COM1", "CloseControllerAllLedSegment"}));
    EXPECT_TRUE(form.LampManager.Led1Enabled);
    EXPECT_FALSE(form.LampManager.Led2Enabled);
    // SegmentsSent separates a known dark state from one not sent yet. A LitMask of 0 alone would
    // look the same in both.
    EXPECT_TRUE(form.LampManager.Sent().SegmentsSent) << "the lights are known to be dark";
    EXPECT_EQ(form.LampManager.Sent().LitMask, 0);

    // Emptied so that the next comparison sees the calls of the close and not those of the start.
    ClearLedDriverCalls();
    CloseAnswering(IDYES);
    EXPECT_EQ(LedDriverCalls(), (std::vector<std::string>{"CloseControllerAllLedSegment", "CloseLedController"}));
    EXPECT_TRUE(LampProCalls().empty());
}

// The machine parameter file scripts/run gives a first run enables the two
// LED controllers the simulated machine wires (COM1, COM3) and nothing else:
// started on it, the window differs from a start without the file only in
// its lights; the pedal keeps COM2.
TEST_F(StartUpTest, TheFirstStartsParameterFileChangesOnlyTheLights)
{
    using Readings = std::map<std::string, std::string>;
    // Starts one window, records its state as text and takes everything down again. The readings
    // hold copies, not pointers, so they can be compared after the window is gone.
    auto started = [&] {
        TMainForm& form = Start();
        const TCounterCard* card = form.CounterCard.get();
        Readings r;
        // typeid on the dereferenced pointer names the object's actual class, so two cards with
        // the same CardType but different classes would still differ.
        r["counter card"] = card ? std::to_string(card->CardType) + " " + typeid(*card).name() : "none";
        if (card) {
            r["resolutions"] = std::to_string(card->DisplayResolution);
            for (int axis = 0; axis < 3; ++axis)
                r["resolutions"] += " " + std::to_string(card->AxisResolution[axis]) +
                                    (card->AxisSign[axis] ? "+" : "-");
        }
        r["compensation"] = std::to_string(form.StartOpticalCompFunMIt->Checked());
        r["motorised"] = std::to_string(form.CNC.Motorised) + std::to_string(form.CNC.MotionCard != nullptr);
        // Three parts are joined: button shown, device kind or "none", and " open" for a port with
        // a valid handle. The last check of this test rebuilds the same text.
        r["pedal"] = std::to_string(form.Btn_RS232FootInput->Visible()) +
                     (form.TriggerManager ? std::to_string(form.TriggerManager->Slot1.DeviceKind) : "none") +
                     (form.PedalSerialPort && form.PedalSerialPort->Handle != INVALID_HANDLE_VALUE ? " open" : "");
        r["grabber"] = std::to_string(form.ImageCardType) + std::to_string(form.ActiveGrabber != nullptr);
        r["live interval"] = std::to_string(form.timerLive->Interval());
        r["setup lock open"] = std::to_string(form.SetupCommandsAllowed());
        r["spc plus"] = SpcFm ? std::to_string(SpcFm->WorkStatistic.OverallCapability) : "no window";
        r["lamp controls"] = std::to_string(LampControlsShown(form)) + std::to_string(LampControlsHidden(form));
        // Four digits, in this order: controller 1 enabled, controller 1 open, controller 2
        // enabled, controller 2 open. "1000" would mean enabled but not opened.
        r["leds"] = std::to_string(form.LampManager.Led1Enabled) + std::to_string(form.LampManager.Led1.IsOpen()) +
                    std::to_string(form.LampManager.Led2Enabled) + std::to_string(form.LampManager.Led2.IsOpen());
        // Done after the last reading, since the form is not used beyond this point. The two
        // globals are cleared and the machine reset so that the second start meets the same
        // conditions as the first.
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
        SimMachine::Instance().Reset();
        return r;
    };
    // Without this check, a file already in the folder would make the first set of readings
    // meaningless as a baseline.
    ASSERT_FALSE(fs::exists(home / "DravoPAR.ini"));
    Readings withoutFile = started();
    fs::copy_file(DRAVO_FIRST_START_PARAMETERS, home / "DravoPAR.ini");
    // The first start left its own calls in both logs; the lists compared below belong to the
    // second start.
    ClearLedDriverCalls();
    ClearLampProCalls();
    Readings seeded = started();

    // The lights: both controllers open, switched dark by the start; the
    // lamp controller is not probed and its control type stays hidden.
    EXPECT_EQ(withoutFile["leds"], "0000");
    EXPECT_EQ(seeded["leds"], "1111");
    // The first digit is "all shown" and the second "all hidden", so "10" and "01" are the two
    // clear states and "00" would be a mixture.
    EXPECT_EQ(withoutFile["lamp controls"], "10");
    EXPECT_EQ(seeded["lamp controls"], "01");
    EXPECT_TRUE(LampProCalls().empty());
    // Both controllers are opened before either is darkened.
    EXPECT_EQ(LedDriverCalls(), (std::vector<std::string>{"OpenLedController COM1", "OpenLedController COM3",
                                                          "CloseControllerAllLedSegment",
                                                          "CloseControllerAllLedSegment"}));
    // The two entries that are meant to differ are removed, after which the maps must be equal as
    // wholes. A reading added to the lambda is thus compared without another line here.
    for (Readings* r : {&withoutFile, &seeded}) {
        r->erase("leds");
        r->erase("lamp controls");
    }
    EXPECT_EQ(seeded, withoutFile);
    EXPECT_EQ(seeded["pedal"], "1" + std::to_string(TTrigger::SerialLine) + " open");
}

TEST_F(StartUpTest, TheLampProbeFindsTheLampOrLeavesNoPortOpen)
{
    SimMachine& m = SimMachine::Instance();
    // Wire changes the simulated machine before the window starts, and Calls is the exact sequence
    // the probe must then make. Being a plain function pointer, Wire can take lambdas that capture
    // nothing.
    struct Case {
        const char* Name;
        void (*Wire)(SimMachine&);
        std::vector<std::string> Calls;
        bool NoLamp;
    } cases[] = {
        {"lamp on port 1", [](SimMachine&) {},
         {"_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 0"}, false},
        {"lamp on port 0",
         [](SimMachine& s) {
             // Port 1 can still be opened after this, but the control call returns 2 instead of 0.
             // The probe then closes port 1 before it tries port 0.
             s.LampPort(1)->Detach();
             s.LampPort(0)->Attach<SimLampController>();
         },
         {"_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 2", "_CloseRs232ForLamp = 0", "_OpenRs232ForLamp 0 = 0",
          "_ConForLamp 0 0 0 0 = 0"},
         false},
        {"port 1 missing", [](SimMachine& s) { s.Unplug(*s.LampPort(1)); }, {"_OpenRs232ForLamp 1 = 1"}, true},
        {"no answer on either port", [](SimMachine& s) { s.LampPort(1)->Detach(); },
         {"_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 2", "_CloseRs232ForLamp = 0", "_OpenRs232ForLamp 0 = 0",
          "_ConForLamp 0 0 0 0 = 2", "_CloseRs232ForLamp = 0"},
         true},
        {"no answer on port 1, port 0 missing",
         [](SimMachine& s) {
             // Here port 1 opens but stays silent, and port 0 cannot be opened at all. The log
             // ends with the failed open, because there is nothing left to close.
             s.LampPort(1)->Detach();
             s.Unplug(*s.LampPort(0));
         },
         {"_OpenRs232ForLamp 1 = 0", "_ConForLamp 0 0 0 0 = 2", "_CloseRs232ForLamp = 0", "_OpenRs232ForLamp 0 = 1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Restores the default wiring before the case changes it. Otherwise a lamp detached by one
        // case would still be missing in the next.
        m.Reset();
        c.Wire(m);
        ClearLampProCalls();
        TMainForm& form = Create();
        EXPECT_EQ(LampProCalls(), c.Calls);
        EXPECT_EQ(form.NoLampPort, c.NoLamp);
        // A probe that finds no lamp hides all three controls, and one that finds it shows all
        // three.
        EXPECT_EQ(LampControlsShown(form), !c.NoLamp);
        EXPECT_EQ(LampControlsHidden(form), c.NoLamp);
        ClearLampProCalls();
        CloseAnswering(IDYES);
        // With a lamp found, its port stays open until the window closes. Without one, the probe
        // has already closed what it opened, so the close must not try again.
        EXPECT_EQ(Contains(LampProCalls(), "_CloseRs232ForLamp = 0"), !c.NoLamp);
        EXPECT_FALSE(Contains(LampProCalls(), "_CloseRs232ForLamp = 1")) << "no close of a port that is not open";
        delete MainForm;
        MainForm = nullptr;
    }
}

TEST_F(StartUpTest, SettingsAndParametersDecideTimerGateButtonsAndZoom)
{
    // A saved interval of 100 counts with ImageCardType 1 but gives 150 with type 0, and 0 or -5
    // also fall back to 150. The gate buttons appear for Machinetype 2 and 3, vanish for 0 and
    // 999, and are left untouched for 8.
    struct Case {
        const char* Parameters;
        const char* Settings;
        unsigned Interval;
        int GateShown;  // -1: as the layout has them
    } cases[] = {
        {"ImageCardType=0\n", "[MainForm]\nTimerInterval=100\n", 150, 0},
        {"ImageCardType=1\n", "[MainForm]\nTimerInterval=100\n", 100, 0},
        {"", "[MainForm]\nTimerInterval=0\n", 150, 0},
        {"", "[MainForm]\nTimerInterval=-5\n", 150, 0},
        {"", "[MainForm]\nMachinetype=2\n", 150, 1},
        {"", "[MainForm]\nMachinetype=3\n", 150, 1},
        {"", "[MainForm]\nMachinetype=999\n", 150, 0},
        {"", "[MainForm]\nMachinetype=8\n", 150, -1},
        {"", "[MainForm]\nMachinetype=0\n", 150, 0},
    };
    // The live loop's fourth tick asks for the home search (and says when no
    // camera is there): not what this test is about.
    Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
        if (r.Text == " Search Home!!")
            return TDialogAnswer{IDNO, "", 0};
        if (r.Text == "Not Available Acquisition Device!!")
            return TDialogAnswer{IDOK, "", 0};
        // Other dialogs get no answer from this handler, so an unexpected message is not silently
        // accepted.
        return std::nullopt;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Parameters) + c.Settings);
        // Both files are written for every case. An empty parameter text still replaces the
        // previous case's keys with a bare section.
        Parameters(c.Parameters);
        Settings(c.Settings);
        TMainForm& form = Start();
        EXPECT_EQ(form.timerLive->Interval(), c.Interval);
        if (c.GateShown < 0) {
            // A form built directly, without CreateForm, supplies the layout's own values for
            // comparison, so the expectation follows the layout if it is edited.
            const TMainForm designed(nullptr);
            EXPECT_EQ(form.Btn_OpenGate->Visible(), designed.Btn_OpenGate->Visible());
            EXPECT_EQ(form.Btn_CloseGate->Enabled(), designed.Btn_CloseGate->Enabled());
        } else {
            EXPECT_EQ(form.Btn_OpenGate->Visible(), c.GateShown == 1);
            EXPECT_EQ(form.Btn_CloseGate->Visible(), c.GateShown == 1);
            EXPECT_EQ(form.Btn_OpenGate->Enabled(), c.GateShown == 1);
            EXPECT_EQ(form.Btn_CloseGate->Enabled(), c.GateShown == 1);
        }
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
    }
}

TEST_F(StartUpTest, TheZoomTableIsReadWithinItsTwelveEntries)
{
    // The loop below writes thirteen entries, numbered 0 to 12, one more than the table holds. The
    // pulses carry a fraction, as in "1100.9", to show that it is dropped.
    std::string keys = "[ZoomCalibration]\nbLenCenter=1\nbMotorized=1\nLenCenterU=300.7\nLenCenterV=200.2\nRc=1.5\n";
    for (int i = 0; i < 13; ++i)
        keys += "ZoomPulse" + std::to_string(i) + "=" + std::to_string(100 * i) + ".9\nRatio" + std::to_string(i) +
                "=" + std::to_string(i) + ".5\n";
    // 11 is a partly filled table, 12 a full one, and -1 a count that makes no sense.
    for (int count : {11, 12, -1}) {
        SCOPED_TRACE(count);
        Settings(keys + "NumOfZoom=" + std::to_string(count) + "\n");
        TMainForm& form = Create();
        EXPECT_TRUE(form.Calibrate.bLenCenter);
        // bMotorized is 1 in all three files, yet the zoom counts as motorised just when the file
        // says exactly 12.
        EXPECT_EQ(form.Calibrate.MotorizedZoom, count == 12);
        EXPECT_EQ(form.Calibrate.LenCenter.PixelX, 300.7);
        // The lens centre keeps its fraction, 300.7, while the object point made from it is the
        // whole pixel 300.
        EXPECT_EQ(form.MeasureUI.Measure.GetObjectPoint().x, 300);
        // A count of -1 reads the full twelve entries. With 11, the last entry read is index 10,
        // with pulse 1000 and ratio 10.5, and index 11 must still be 0.
        const int read = count < 0 ? 12 : count;
        EXPECT_EQ(form.Calibrate.ZoomTable[read - 1].ZoomPulse, 100 * (read - 1));
        EXPECT_EQ(form.Calibrate.ZoomTable[read - 1].Ratio, read - 1 + 0.5);
        // With twelve entries read there is no next one to look at: index 12 would lie outside the
        // table.
        if (read < 12) {
            EXPECT_EQ(form.Calibrate.ZoomTable[read].ZoomPulse, 0);
        }
        delete MainForm;
        MainForm = nullptr;
    }
}

TEST_F(StartUpTest, ClosingAsksAndNoKeepsEverything)
{
    TMainForm& form = Create();
    CloseAnswering(IDNO);
    const TDialogRecord* asked = Responder().Last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Request.Text, "Exit Dravo Kerno?");
    EXPECT_EQ(asked->Request.Caption, "Dravo Kerno");
    // After No the window has to go on working, so the timer, settings object and counter must all
    // be there, and nothing may have been written to disk.
    EXPECT_TRUE(form.timerLive->Enabled());
    EXPECT_NE(form.IniFile, nullptr);
    EXPECT_NE(form.CounterCard, nullptr);
    EXPECT_FALSE(fs::exists(home / "DravoTEMP"));
    EXPECT_FALSE(fs::exists(SettingsPath()));

    // File > Exit and Esc ask the same.
    for (auto ask : {+[](TMainForm& f) { f.Exit->Click(); }, +[](TMainForm& f) { f.CloseRequested(); }}) {
        // The unary plus on the lambdas in the loop head turns them into function pointers of one
        // type, which the braced list needs.
        Responder().Answer(IDNO);
        ask(form);
        EXPECT_EQ(Responder().Last()->Request.Text, "Exit Dravo Kerno?");
    }
    // One question from the first close and one from each of the two other ways out.
    EXPECT_EQ(Responder().Shown().size(), 3u);
}

TEST_F(StartUpTest, YesWritesTheAutosaveCopyOnlyWithElements)
{
    FixLocalWallClock(2006, 5, 14, 9, 5, 30);
    TMainForm& form = Create();
    CloseAnswering(IDYES);
    EXPECT_TRUE(fs::is_directory(home / "DravoTEMP"));
    // The autosave folder is made in any case, but a document without elements leaves no file in
    // it.
    EXPECT_TRUE(fs::is_empty(home / "DravoTEMP"));
    EXPECT_FALSE(form.timerLive->Enabled());
    EXPECT_EQ(form.AutoInspection.StopRequest, 1);
    // The close releases the counter, the settings object and the tolerance window, though the
    // form object itself still exists until it is deleted.
    EXPECT_EQ(form.CounterCard, nullptr);
    EXPECT_EQ(form.IniFile, nullptr);
    EXPECT_EQ(ShapeFm, nullptr);
    delete MainForm;
    MainForm = nullptr;

    // The file name is built from the date and time parts without leading zeros: 9:05 on 14 May
    // becomes 2006_5_14_9_5. The second case has two-digit parts.
    struct Case {
        int Y, Mo, D, H, Mi;
        const char* Name;
    } cases[] = {{2006, 5, 14, 9, 5, "Dravo2006_5_14_9_5.vmf"}, {2006, 12, 1, 12, 30, "Dravo2006_12_1_12_30.vmf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FixLocalWallClock(c.Y, c.Mo, c.D, c.H, c.Mi, 0);
        TMainForm& next = Create();
        // One element is enough to make the close write the copy, unlike the empty document above.
        next.GeometricSet.AddManualPoint(1.5, 2.5, 0.0);
        ASSERT_EQ(next.GeometricSet.Elements.size(), 1u);
        CloseAnswering(IDYES);
        const std::string copy = home / ("DravoTEMP/" + std::string(c.Name));
        ASSERT_TRUE(fs::exists(copy));
        // A separate document reads the copy back, which shows that the file holds the element and
        // does not merely exist.
        TGeometricSet reader;
        ASSERT_TRUE(reader.LoadFromFile(copy.c_str()));
        EXPECT_EQ(reader.Elements.size(), 1u);
        delete MainForm;
        MainForm = nullptr;
    }
}

TEST_F(StartUpTest, TheCloseStopsTheFootSwitchThreadBeforeTheCounterGoes)
{
    Parameters("PedalType=1\n");
    TMainForm& form = Create();
    ASSERT_NE(form.TriggerManager, nullptr);
    // The thread is set running so that the close has to end a live thread, not one still
    // suspended.
    form.TriggerManager->Resume();
    CloseAnswering(IDYES);
    // True as soon as Close returns, so the close has waited for the thread to end. The slot's
    // counter pointer must be null as well, because the counter it referred to is gone.
    EXPECT_TRUE(form.TriggerManager->Finished());
    EXPECT_EQ(form.TriggerManager->Slot1.CounterCard, nullptr);
    EXPECT_EQ(form.CounterCard, nullptr);
    delete MainForm;  // frees the ended thread without aborting
    MainForm = nullptr;
}

TEST_F(StartUpTest, TheSettingsRoundTrip)
{
    TMainForm& form = Create();
    CloseAnswering(IDYES);
    // Read after the close, which is when the settings are written.
    const TIniFile written(SettingsPath().c_str());
    for (const TSettingRow& row : MainFormSettingRows()) {
        // No settings file existed, so bLenCenter is unset and the zoom section must be missing
        // even for rows marked as written.
        const bool zoom = std::string(row.Section) == "ZoomCalibration";
        // Rows with a count above 1 have numbered keys, and the first number stands for the row.
        // NTSCPAL begins at 1 and the others at 0.
        const AnsiString key = row.Count > 1 ? NumberedKey(row.Key, std::string(row.Key) == "NTSCPAL" ? 1 : 0)
                                             : AnsiString(row.Key);
        // The comparison works both ways: a row marked as written must be present, and one not
        // marked must be absent.
        EXPECT_EQ(written.ValueExists(row.Section, key), row.Written && !zoom) << row.Section << "/" << key.str();
    }
    EXPECT_FALSE(written.SectionExists("ZoomCalibration"));
    EXPECT_EQ(written.ReadString("MainForm", "Width", ""), AnsiString(std::to_string(form.Width())));
    EXPECT_EQ(written.ReadString("MyMeasureUI", "VsDist", ""), "20");
    EXPECT_EQ(written.ReadString("CrossAxis", "bScaleShow", ""), "0");
    // Camera 2's sync type "PAL (CCIR)" or no sync type at all are written true.
    EXPECT_EQ(written.ReadString("MainForm", "NTSCPAL2", ""), "0");
    delete MainForm;
    MainForm = nullptr;

    std::string keys = "[MainForm]\nIniLanguage=7\nMeasureFailureMethod=255\n[CoeffNonLinear]\nInverCoeffNonLinear11=-3.25\n"
                       "[ZoomCalibration]\nbLenCenter=1\nbMotorized=1\nNumOfZoom=12\n";
    // Entry 3 gets "12.9", so a truncated pulse of 12 can be told from its neighbours, whose pulse
    // equals their index.
    for (int i = 0; i < 12; ++i)
        keys += "ZoomPulse" + std::to_string(i) + "=" + (i == 3 ? "12.9" : std::to_string(i)) + "\nRatio" +
                std::to_string(i) + "=0.5\n";
    Settings(keys);
    TMainForm& second = Create();
    // An index outside the three languages is kept and written back as 7, while the window shows
    // the same angle label as with index 0.
    EXPECT_EQ(second.Language, 7);
    EXPECT_EQ(second.Panel_A->Caption(), "A");
    EXPECT_EQ(second.Calibrate.InverCoeffNonLinear.Data[11], -3.25);
    EXPECT_EQ(second.Calibrate.ZoomTable[3].ZoomPulse, 12);
    EXPECT_TRUE(second.Calibrate.MotorizedZoom);
    // The sync types are taken from this dialog's radio groups at the close, so it has to exist
    // before they can be set.
    Application->CreateForm(AcquisitionDeviceForm);
    AcquisitionDeviceForm->rgSyncTypeCamera2->SetItemIndex(1);
    AcquisitionDeviceForm->rgSyncTypeCamera3->SetItemIndex(-1);
    CloseAnswering(IDYES);
    const TIniFile again(SettingsPath().c_str());
    EXPECT_EQ(again.ReadString("MainForm", "IniLanguage", ""), "7");
    // 255 comes back as -1, the value the same eight bits have when read as signed.
    EXPECT_EQ(again.ReadString("MainForm", "MeasureFailureMethod", ""), "-1");
    // The fraction of "12.9" is lost on reading, so 12 is what gets saved.
    EXPECT_EQ(again.ReadString("ZoomCalibration", "ZoomPulse3", ""), "12");
    EXPECT_EQ(again.ReadString("ZoomCalibration", "ZoomPulse11", ""), "11");
    EXPECT_EQ(again.ReadString("ZoomCalibration", "Ratio11", ""), "0.5");
    EXPECT_EQ(again.ReadString("ZoomCalibration", "NumOfZoom", ""), "12");
    EXPECT_EQ(again.ReadString("CoeffNonLinear", "InverCoeffNonLinear11", ""), "-3.25");
    // Camera 1 was left alone and is written as 0. Item 1 for camera 2 and no selection for camera
    // 3 are both written as 1.
    EXPECT_EQ(again.ReadString("MainForm", "NTSCPAL1", ""), "0");
    EXPECT_EQ(again.ReadString("MainForm", "NTSCPAL2", ""), "1");
    EXPECT_EQ(again.ReadString("MainForm", "NTSCPAL3", ""), "1");
    delete MainForm;
    MainForm = nullptr;

    // With bLenCenter unset the zoom section in the file stays as it was.
    Settings("[ZoomCalibration]\nbLenCenter=0\nRc=9\nZoomPulse0=77\n");
    Create();
    CloseAnswering(IDYES);
    const TIniFile kept(SettingsPath().c_str());
    // The close writes the other settings into the same file, so these three values show that it
    // did not touch this section.
    EXPECT_EQ(kept.ReadString("ZoomCalibration", "bLenCenter", ""), "0");
    EXPECT_EQ(kept.ReadString("ZoomCalibration", "Rc", ""), "9");
    EXPECT_EQ(kept.ReadString("ZoomCalibration", "ZoomPulse0", ""), "77");
}

TEST_F(StartUpTest, AWindowThatNeverClosedReleasesItsCounter)
{
    Create();
    // Deleted without Close, so the destructor alone has to release the counter before the next
    // window asks for it.
    delete MainForm;
    MainForm = nullptr;
    TMainForm& second = Create();
    ASSERT_NE(second.CounterCard, nullptr);
    EXPECT_TRUE(Responder().Shown().empty()) << "the second window opened the simulated counter again";
}

TEST_F(StartUpTest, ASettingsFileThatCannotBeWrittenStillLetsTheWindowClose)
{
    // A folder with the settings file's name makes the write at the close fail.
    fs::create_directory(SettingsPath());  // a folder where the file should be
    Parameters("QLEnable2=1\nPedalType=-1\n");
    TMainForm& form = Create();
    ClearLedDriverCalls();
    // The first answer is for the exit question and the second for the message about the failed
    // write, in the order they appear.
    Responder().Answer(IDYES).Answer(IDOK);
    form.Close();
    ASSERT_EQ(Responder().Shown().size(), 2u);
    EXPECT_NE(Responder().Shown()[1].Request.Text.str().find(SettingsPath()), std::string::npos)
        << Responder().Shown()[1].Request.Text.str();
    // The steps of the close that release devices and objects still have to run after the failed
    // write. Otherwise the light controller and the counter would stay taken.
    EXPECT_EQ(LedDriverCalls(), (std::vector<std::string>{"CloseControllerAllLedSegment", "CloseLedController"}));
    EXPECT_EQ(form.CounterCard, nullptr);
    EXPECT_EQ(form.IniFile, nullptr);
    EXPECT_EQ(ShapeFm, nullptr);
    delete MainForm;
    MainForm = nullptr;
    // The simulated counter is free again.
    TMainForm& second = Create();
    EXPECT_NE(second.CounterCard, nullptr);
}

TEST_F(StartUpTest, TheLanguageSwitchRelabelsTheWindowAndStoresTheIndexAfter)
{
    const ScopedSetupUnlock unlocked;  // the Setup menu's items, not its password
    Settings("[MainForm]\nIniLanguage=1\n");
    TMainForm& form = Create();
    // A second table serves as a fixed reference, because the one behind VmMessage changes
    // language during the test.
    const TVmMessage chinese(TVmMessage::TraditionalChinese);
    EXPECT_EQ(form.Language, 1);
    EXPECT_EQ(VmMessage->Language, TVmMessage::TraditionalChinese);
    EXPECT_EQ(form.Panel_A->Caption(), "\xCE\xB8");
    EXPECT_EQ(form.ObjectStringGrid->Cells(0, 0), AnsiString(chinese.GeneralMessages[6]));
    // Kept before the first switch, so that the menu caption can later be compared with the one
    // shown at index 1.
    const AnsiString chineseFile = form.File->Caption();

    // Each language has two handlers. Starting from 1, the order 2, 0, 1, 0, 2, 1 makes every call
    // a real change and ends in Traditional Chinese, which the exit question below relies on.
    struct Case {
        void (TMainForm::*Handler)(TObject*);
        int Index;
        const char* Angle;
    } cases[] = {
        {&TMainForm::L_SimplifiedChineseClick, 2, "\xCE\xB8"}, {&TMainForm::L_EnglishClick, 0, "A"},
        {&TMainForm::TraditionalChineseT1Click, 1, "\xCE\xB8"}, {&TMainForm::EnglishE1Click, 0, "A"},
        {&TMainForm::SimplifiedChinese1Click, 2, "\xCE\xB8"}, {&TMainForm::L_TriditionalChineseClick, 1, "\xCE\xB8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        // Puts a text in the status bar so that the empty one checked below must come from the
        // switch.
        form.StatusBar1->SetSimpleText("busy");
        (form.*c.Handler)(nullptr);
        EXPECT_EQ(form.Language, c.Index);
        // The window's index and the table's language number run in opposite directions: 0 goes
        // with 2, 1 with 1 and 2 with 0.
        EXPECT_EQ(VmMessage->Language, 2 - c.Index);
        EXPECT_EQ(form.Panel_A->Caption(), c.Angle);
        EXPECT_EQ(form.File->Caption() == chineseFile, c.Index == 1) << "the menus follow";
        EXPECT_EQ(form.StatusBar1->SimpleText(), "");
        EXPECT_EQ(form.ObjectStringGrid->Cells(1, 0), AnsiString(VmMessage->GeneralMessages[7]));
        for (TMenuItem* item : {form.L_English, form.EnglishE1, form.L_TriditionalChinese, form.TraditionalChineseT1,
                                form.L_SimplifiedChinese, form.SimplifiedChinese1})
            EXPECT_FALSE(item->Checked());
    }
    // In Traditional Chinese the exit question is in that language.
    CloseAnswering(IDNO);
    EXPECT_EQ(Responder().Last()->Request.Text, AnsiString(chinese.StatusTexts[41]) + "Dravo Kerno?");
    EXPECT_EQ(Responder().Last()->Request.Caption, "Dravo Kerno");
}

TEST_F(StartUpTest, AnUnknownCounterKindRunsWithoutCounterAfterOneMessage)
{
    // The pedal type is the one that uses the counter, so the start also has to cope with a foot
    // switch whose counter does not exist.
    Parameters("CounterCardType=99\nPedalType=1\n");
    Responder().Answer(IDOK);
    TMainForm& form = Create();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Please check if scale ruler in correctly connected");
    EXPECT_EQ(form.CounterCard, nullptr);
    EXPECT_EQ(form.CNC.CounterCard, nullptr);
    TImgPoint stage;
    // A value the position would not hold by default, so an untouched coordinate can be told from
    // one reset to 0.
    stage.X = 7.0;
    form.ReadStagePosition(stage);
    EXPECT_EQ(stage.X, 7.0) << "left as it was";
    // The close has to get through its release steps with no counter to release.
    CloseAnswering(IDYES);
    EXPECT_EQ(form.IniFile, nullptr);
}

TEST_F(StartUpTest, PositionPanelsImageBoxLimitsAndTheStillImage)
{
    TMainForm& form = Start();
    // The arrangement in use takes the display's first two rows as laid out,
    // so no value panel covers a label or another value.
    const TMainForm designed(nullptr);
    form.Btn_RA->MouseClick(1, 1);
    EXPECT_EQ(form.Panel_R->Top(), designed.Panel_X->Top());
    EXPECT_EQ(form.Panel_R->Left(), designed.Panel_X->Left());
    EXPECT_EQ(form.Adimension->Top(), designed.Ydimension->Top());
    EXPECT_EQ(form.Adimension->Left(), designed.Ydimension->Left());
    // The X panel is now the parked one; switching back below has to bring it to its laid-out
    // place again.
    EXPECT_EQ(form.Panel_X->Top(), 500);
    form.Btn_XY->MouseClick(1, 1);
    EXPECT_EQ(form.Panel_X->Top(), designed.Panel_X->Top());
    EXPECT_EQ(form.Xdimension->Left(), designed.Xdimension->Left());
    EXPECT_EQ(form.Ydimension->Top(), designed.Ydimension->Top());
    EXPECT_EQ(form.Ydimension->Left(), designed.Ydimension->Left());
    EXPECT_EQ(form.Rdimension->Top(), 500);

    for (auto [standard, width, height] : {std::tuple{1, 778, 586}, std::tuple{0, 650, 490}}) {
        AcquisitionDeviceForm->rgSyncTypeCamera2->SetItemIndex(standard);
        // The size limits depend on the selected sync type and are set in the resize handler, so
        // it is called directly after each selection.
        form.Panel1Resize(form.Panel1);
        EXPECT_EQ(form.Panel1->Constraints()->MaxWidth(), width);
        EXPECT_EQ(form.Panel1->Constraints()->MaxHeight(), height);
    }

    // A small picture is saved as a real bitmap, so the menu command goes through the actual
    // loading and the width of 8 identifies the file.
    QevImageC24 picture;
    picture.Resize(8, 6);
    const std::string file = home / "part.bmp";
    ASSERT_TRUE(picture.SaveBitmap(file.c_str()));
    // The file name is queued before the click, because the file dialog opens inside it.
    Responder().AnswerFile(file.c_str());
    form.LoadBmp->Click();
    EXPECT_TRUE(form.LoadBmp->Checked());
    EXPECT_EQ(form.ColourImage.GetWidth(), 8);
    // Cancelling the file dialog clears the check mark, and the raw image is black again.
    Responder().Dismiss();
    form.LoadBmp->Click();
    EXPECT_FALSE(form.LoadBmp->Checked());
    EXPECT_EQ(form.imageRawImage->Canvas()->Pixels(3, 3), clBlack);
}

// The decimals saved for the position display count from the first tick.
TEST_F(StartUpTest, TheSavedDecimalsShowFromTheStart)
{
    Settings("[MainForm]\nInimmDROdigit=1\nIniInDROdigit=5\n");
    TMainForm& form = Start();
    EXPECT_EQ(VmMessage->DroFormat, "0.0");
    form.UpdatePositionDisplay();
    const std::string x = form.Xdimension->Caption().str();
    // Stops the test if there is no decimal point, since the subtraction on the next line would
    // otherwise work with npos.
    ASSERT_NE(x.find('.'), std::string::npos) << x;
    // The point and one digit make two characters.
    EXPECT_EQ(x.size() - x.find('.'), 2u) << x;
    form.Btn_inchClick(nullptr);
    EXPECT_EQ(VmMessage->DroFormat, "0.00000");
    VmMessage->DroFormat = "0.000";
}

// The angle in degrees, minutes and seconds keeps its size 24 where it fits
// the panel; a wider text is drawn smaller and shows whole.
TEST_F(StartUpTest, TheDmsAngleShowsWholeOnThePositionDisplay)
{
    TMainForm& form = Start();
    form.UpdatePositionDisplay();
    // The stage position is read once, before any relative zero is set, so that each angle is
    // built from the same base.
    const double x = form.PositionValues[0];
    const double y = form.PositionValues[1];
    TCounterCard& card = *form.CounterCard;
    // A global setting, so its value is kept and put back at the end for the tests that follow.
    const bool savedDms = AngleAsDms;
    AngleAsDms = true;
    // The shown vector, length 10, at the angle through relative zeros.
    const auto showAngle = [&](double degrees) {
        const double a = degrees / 180.0 * PolarAnglePi;
        card.RelativeZeroSet[2] = true;
        // The display shows position minus zero, so a zero at x - 10 cos a leaves 10 cos a. Y
        // works the same way with the sine and uses index 2 of the array.
        card.RelativeZero[0] = static_cast<float>(x - 10.0 * std::cos(a));
        card.RelativeZero[2] = static_cast<float>(y - 10.0 * std::sin(a));
        form.UpdatePositionDisplay();
    };
    // Where the panel's lime text starts and ends, from what is painted.
    const auto inkColumns = [&] {
        const QImage shown = form.Adimension->Widget()->grab().toImage();
        int first = -1;
        int last = -1;
        for (int c = 0; c < shown.width(); ++c)
            for (int r = 0; r < shown.height(); ++r) {
                const QColor p = shown.pixelColor(c, r);
                // A loose threshold for the green text, so that softened edges of the digits still
                // count while the background does not.
                if (p.green() > 100 && p.red() < 100 && p.blue() < 100) {
                    if (first < 0)
                        first = c;
                    last = c;
                    // One coloured pixel is enough for a column. If no column has one, both
                    // results stay -1 and the check on the left edge fails.
                    break;
                }
            }
        return std::pair{first, last};
    };
    // Whether the text fits the panel's face at size 24, measured by Qt.
    const auto fitsAt24 = [&](const char* text) {
        TFont size24;
        size24.Assign(*form.Adimension->Font());
        size24.SetSize(24);
        QFont font = form.Adimension->Widget()->font();
        // The font's height is negative when it gives the character size in pixels, and Qt wants a
        // positive number.
        font.setPixelSize(-size24.Height());
        // contentsRect leaves out the frame, so this is the width the text really has.
        return QFontMetrics(font).horizontalAdvance(QString(text)) <= form.Adimension->Widget()->contentsRect().width();
    };
    struct Case {
        double Degrees;
        const char* Text;
    };
    // Minutes and seconds are cut off, not rounded: for 218.6598, 0.6598 * 60 = 39.588 gives 39',
    // and 0.588 * 60 = 35.28 gives 35''. So 358.9998 stays at 59' 59'' and does not become 359
    // degrees.
    const Case cases[] = {
        {123.5, "123. 30' 0'' "},
        {218.6598, "218. 39' 35'' "},
        {5.25, "5. 15' 0'' "},
        {358.9998, "358. 59' 59'' "},
    };
    int shrunk = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        showAngle(c.Degrees);
        EXPECT_EQ(form.Adimension->Caption(), AnsiString(c.Text));
        // Text widths depend on the fonts installed, so the expected size is decided by measuring
        // and not fixed for each case.
        if (fitsAt24(c.Text)) {
            EXPECT_EQ(form.Adimension->Font()->Size(), 24);
        } else {
            EXPECT_LT(form.Adimension->Font()->Size(), 24);
            ++shrunk;
        }
        // The text may shrink to fit, but not below size 16.
        EXPECT_GE(form.Adimension->Font()->Size(), 16);
        // Whole: the first digit stands clear of the panel's left bevel.
        const auto [first, last] = inkColumns();
        EXPECT_GT(first, 2);
        EXPECT_LT(last, form.Adimension->Width() - 1);
    }
    // The short angle keeps the display's size, the long ones do not fit it.
    EXPECT_TRUE(fitsAt24("5. 15' 0'' "));
    // At least one case must have needed the smaller size, or the shrinking would not have been
    // tried at all.
    EXPECT_GE(shrunk, 1);
    AngleAsDms = false;
    form.UpdatePositionDisplay();
    // Back in decimal degrees the panel returns to 26, so a size reduced for a long angle does not
    // stick.
    EXPECT_EQ(form.Adimension->Font()->Size(), 26);
    AngleAsDms = savedDms;
}

}  // namespace
