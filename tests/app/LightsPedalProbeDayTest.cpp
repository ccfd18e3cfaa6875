// The operator's session with the light panel, the foot pedal, the probe and
// the plane calibration, on the main window started as scripts/run starts it
// on the simulated machine (its first-start settings file, no machine
// parameter file: the lamp controller answers, the pedal is on COM2), the
// operator's hands on the stage window.
#include "StartedMainWindow.h"

#include "app/ProgramEntry.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/sim/SimStageWindow.h"
#include "support/Operator.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

class LightsPedalProbeDay : public StartedMainWindow {
protected:
    ~LightsPedalProbeDay() override
    {
        OpticalSetUpFm = nullptr;
        PlaneCabForm = nullptr;
    }
    static std::string FirstStartSettings()
    {
        std::ifstream in(DRAVO_FIRST_START_SETTINGS, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The machine parameter file of the program folder.
    void Parameters(const std::string& text) { TempFolder::Write(home / "DravoPAR.ini", text); }
    // The forms of the entry that this session uses, made in the entry's
    // order after the main window, then the main window shown.
    TMainForm& Start()
    {
        TempFolder::Write(ProgramSettingsFileName().str(), FirstStartSettings());
        Application->CreateForm(MainForm);
        Application->CreateForm(AcquisitionDeviceForm);
        Application->CreateForm(OpticalSetUpFm);
        Application->CreateForm(PlaneCabForm);
        MainForm->Show();
        return *MainForm;
    }
    // The start-up's ticks with the home question answered No.
    void PassStartUp()
    {
        Responder().Answer(IDNO);
        for (int i = 0; i < 4; ++i) Tick();
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), " Search Home!!");
    }
    // The mean grey of a 40 x 40 patch in the middle of the live frame.
    double PatchGrey()
    {
        const QevImageC24& frame = Form().ColourImage;
        double sum = 0.0;
        for (int v = H / 2 - 20; v < H / 2 + 20; ++v)
            for (int u = W / 2 - 20; u < W / 2 + 20; ++u) {
                const unsigned char* p = frame.PixelAddress(u, v);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / 1600.0;
    }
    // A position reading of the display.
    static double Reading(TPanel* panel) { return std::stod(panel->Caption().str()); }
    // Clicks on a control as the operator's mouse makes them.
    static void Press(TControl* control) { op::Click(control->Widget()); }
};

// Nothing but the plate's face under the camera here.
constexpr double PlateX = 140.0;
constexpr double PlateY = 100.0;

TEST_F(LightsPedalProbeDay, TheOperatorsSession)
{
    TMainForm& f = Start();
    ASSERT_FALSE(f.NoLampPort);
    ASSERT_TRUE(f.RbHandLamp->Visible() && f.RbAutoLamp->Visible());
    // The start-up asks for the home search before the camera's first
    // frame: Yes, the simulated operator at the stage.
    AnswerHomeSearch();
    ASSERT_FALSE(HasFatalFailure());
    SimStageWindow stage(machine);
    MoveStage(PlateX, PlateY);
    const double powerUp = PatchGrey();
    EXPECT_GT(powerUp, 100.0);

    // 1: "Auto" darkens the lamp until the bar moves.
    Press(f.RbAutoLamp);
    EXPECT_EQ(f.LampMode, 1);
    Tick();
    EXPECT_LT(PatchGrey(), 5.0);
    // 2, 3: the bar at 50 is full light, at 155 half of it.
    f.tbLEDLight->SetPosition(50);
    Tick();
    const double bright = PatchGrey();
    EXPECT_GT(bright, powerUp);
    f.tbLEDLight->SetPosition(155);
    Tick();
    EXPECT_NEAR(PatchGrey() / bright, 0.5, 0.03);
    stage.Refresh();
    EXPECT_EQ(stage.LightReadout(), "Light 50 %");
    // 4: the ring's "Off" leaves the fifth light on; its own "Off" darkens.
    Press(f.LED0123OFF);
    Tick();
    EXPECT_NEAR(PatchGrey() / bright, 0.5, 0.03);
    EXPECT_FALSE(f.LED01->Visible());
    EXPECT_TRUE(f.LED41->Visible());
    Press(f.LED4OFF);
    Tick();
    EXPECT_LT(PatchGrey(), 5.0);
    EXPECT_TRUE(f.LED40->Visible());

    // 7: the plane calibration from the machine setup menu, four points at
    // one Z, then "Ok". The camera is first raised 10 mm to the part's face:
    // the plane is fitted as a X + b Y + c Z = 1, which no plane through the
    // reading's origin (Z reading 0 where the start left it) satisfies.
    machine.MoveBy(SimAxis::Z, 10.0);
    Responder().Answer(IDYES);
    f.C_PlaneCalibration->Click();
    EXPECT_EQ(Texts().back(), "Execute plane calibration??");
    EXPECT_TRUE(f.ShowRuler);
    ASSERT_TRUE(PlaneCabForm->Visible());
    for (const auto& [x, y] : {std::pair{140.0, 95.0}, std::pair{160.0, 95.0}, std::pair{160.0, 110.0},
                               std::pair{140.0, 110.0}}) {
        MoveStage(x, y);
        Press(PlaneCabForm->SpeedButton1);
    }
    // The form's success box, answered OK.
    Responder().Answer(IDOK);
    Press(PlaneCabForm->SpeedButton2);
    EXPECT_EQ(Texts().back(), "Plane Calibration Success");
    EXPECT_FALSE(PlaneCabForm->Visible());
    EXPECT_FALSE(f.PlaneCalibrating);
    EXPECT_TRUE(f.C_PlaneCalibration->Checked());

    // 8: the transform on: Z reads 0 wherever the stage stands, and the
    // height above the plane once Z is raised.
    f.C_PlaneCalTranform->Click();
    EXPECT_TRUE(f.C_PlaneCalTranform->Checked());
    for (const auto& [x, y] : {std::pair{150.0, 100.0}, std::pair{125.0, 85.0}, std::pair{175.0, 118.0}}) {
        MoveStage(x, y);
        EXPECT_NEAR(Reading(f.Zdimension), 0.0, 0.001) << x << ", " << y;
    }
    machine.MoveBy(SimAxis::Z, 5.0);
    Tick();
    EXPECT_NEAR(Reading(f.Zdimension), 5.0, 0.001);
}

// A machine with the LED controller on COM1: the start-up switches its
// segments off, and all five on at bar 100 give the power-up light again.
TEST_F(LightsPedalProbeDay, TheLedControllersLightAfterASecondStart)
{
    Parameters("[KERNEL]\nQLEnable1=1\nQLPort1=COM1\n");
    const double powerUpLight = machine.LightLevel();
    TMainForm& f = Start();
    EXPECT_FALSE(f.RbAutoLamp->Visible());
    PassStartUp();
    ASSERT_FALSE(HasFatalFailure());
    MoveStage(PlateX, PlateY);
    EXPECT_LT(PatchGrey(), 5.0);
    for (TSpeedButton* off : {f.LED00, f.LED10, f.LED20, f.LED30, f.LED40}) Press(off);
    f.tbLEDLight->SetPosition(100);
    Tick();
    const double lit = PatchGrey();

    // The same plate under the power-up light, for comparison.
    machine.SetLightLevel(powerUpLight);
    Tick();
    EXPECT_NEAR(lit / PatchGrey(), 1.0, 0.03);
}

}  // namespace
