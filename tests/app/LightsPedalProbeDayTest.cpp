// The operator's session with the light panel, the foot pedal, the probe and
// the plane calibration, on the main window started with the settings file
// scripts/run gives a first run on the simulated machine, the operator's
// hands on the stage window. Without a machine parameter file the lamp
// controller answers and the pedal is on COM2; with the one scripts/run
// gives a first run the two LED controllers light the part in "Manual".
#include "TeachAndRunSession.h"

#include "commands/FootSwitchCommands.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Point2D.h"
#include "platform/sim/SimStageWindow.h"
#include "support/Operator.h"

#include <QCoreApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

class LightsPedalProbeDay : public TeachAndRunSession {
protected:
    // The foot switch's program-wide state as the next start finds it.
    ~LightsPedalProbeDay() override { RS232FootInputOn = PciFootInputOn = FootInputOn = false; }
    static std::string FirstStartSettings()
    {
        std::ifstream in(DRAVO_FIRST_START_SETTINGS, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The machine parameter file of the program folder.
    void Parameters(const std::string& text) { TempFolder::Write(home / "DravoPAR.ini", text); }
    // Started with the settings file scripts/run gives a first start.
    TMainForm& Start() { return CreateAndShow(FirstStartSettings()); }
    // Started with both files scripts/run gives a first start.
    TMainForm& StartAsTheFirstRun()
    {
        std::filesystem::copy_file(DRAVO_FIRST_START_PARAMETERS, home / "DravoPAR.ini");
        return Start();
    }
    // The mean grey of a 40 x 40 patch of the live frame, by default in its
    // middle.
    double PatchGrey(int left = W / 2 - 20, int top = H / 2 - 20)
    {
        const QevImageC24& frame = Form().ColourImage;
        double sum = 0.0;
        for (int v = top; v < top + 40; ++v)
            for (int u = left; u < left + 40; ++u) {
                const unsigned char* p = frame.PixelAddress(u, v);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / 1600.0;
    }
    // A position reading of the display.
    static double Reading(TPanel* panel) { return std::stod(panel->Caption().str()); }
    // Clicks on a control as the operator's mouse makes them.
    static void Press(TControl* control) { op::Click(control->Widget()); }
    // A quick press of the stage window's foot switch, and the time the
    // pedal timer needs to see it (the live timer ticks meanwhile).
    void PressPedal(SimStageWindow& stage)
    {
        op::Click(stage.InputButton(SimInput::FootSwitch), QPoint(5, 5));
        AdvanceVirtualClock(SimStageWindow::MinimumPressMs);
    }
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

    // 5: the pedal on through the geometry tool bar, the point tool, and a
    // press of the stage window's foot switch: a point where the crosshair
    // stands, as the position display shows it.
    ASSERT_TRUE(f.Btn_PCIFoot->Visible());
    Press(f.Btn_PCIFoot);
    EXPECT_TRUE(f.Btn_PCIFoot->Down());
    f.Btn_Point->Click();
    MoveStage(150.5, 99.3);
    PressPedal(stage);
    ASSERT_EQ(Elements().size(), 1u);
    const auto* point = dynamic_cast<const TPoint2D*>(Elements()[0].get());
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetX(), Reading(f.Xdimension), 0.001);
    EXPECT_NEAR(point->GetY(), Reading(f.Ydimension), 0.001);
    Press(f.Btn_PCIFoot);
    EXPECT_FALSE(f.PedalTm->Enabled());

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

// The first run as scripts/run starts it, in "Manual": the start leaves the
// part dark; two ring segments switched on and the bar moved light it, all
// five light it more, the bar further down dims it, each "Off" darkens its
// own lights.
TEST_F(LightsPedalProbeDay, TheLightsAnswerInManualFromTheFirstRun)
{
    TMainForm& f = StartAsTheFirstRun();
    EXPECT_EQ(f.LampMode, 0);
    EXPECT_FALSE(f.RbHandLamp->Visible());
    PassStartUp(IDNO);
    ASSERT_FALSE(HasFatalFailure());
    SimStageWindow stage(machine);
    MoveStage(PlateX, PlateY);
    EXPECT_LT(PatchGrey(), 5.0) << "the start switches every segment off";

    // An on button alone sends nothing: the bar's next move lights it.
    Press(f.LED00);
    Press(f.LED10);
    Tick();
    EXPECT_LT(PatchGrey(), 5.0);
    f.tbLEDLight->SetPosition(100);
    Tick();
    const double twoSegments = PatchGrey();
    EXPECT_GT(twoSegments, 20.0);

    for (TSpeedButton* on : {f.LED20, f.LED30, f.LED40}) Press(on);
    f.tbLEDLight->SetPosition(101);
    Tick();
    const double allFive = PatchGrey();
    EXPECT_GT(allFive, twoSegments * 1.8);
    stage.Refresh();
    EXPECT_EQ(stage.LightReadout(), "Light 80 %");

    f.tbLEDLight->SetPosition(200);
    Tick();
    const double dimmed = PatchGrey();
    EXPECT_LT(dimmed, allFive * 0.7);
    EXPECT_GT(dimmed, 5.0);

    // The ring's "Off" keeps the fifth light, its own "Off" darkens it.
    Press(f.LED0123OFF);
    Tick();
    const double fifthOnly = PatchGrey();
    EXPECT_LT(fifthOnly, dimmed * 0.4);
    EXPECT_GT(fifthOnly, 2.0);
    Press(f.LED4OFF);
    Tick();
    EXPECT_LT(PatchGrey(), 2.0);
}

// A machine with the LED controller on COM1: the start-up switches its
// segments off, and all five on at bar 100 give the power-up light again.
TEST_F(LightsPedalProbeDay, TheLedControllersLightAfterASecondStart)
{
    Parameters("[KERNEL]\nQLEnable1=1\nQLPort1=COM1\n");
    const double powerUpLight = machine.LightLevel();
    TMainForm& f = Start();
    EXPECT_FALSE(f.RbAutoLamp->Visible());
    PassStartUp(IDNO);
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

// A machine with the PCI counter card, whose first input is the probe:
// "PointToPontDist", two hits of the stage window's probe 2.5 mm apart in
// Z, then the command again to end the mode.
TEST_F(LightsPedalProbeDay, TheProbeMeasuresAHeightAfterAThirdStart)
{
    Parameters("[KERNEL]\nCounterCardType=1\n");
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(f.CounterCard, nullptr);
    EXPECT_EQ(f.PointToPontDist1->Caption(), "PointToPontDist");
    EXPECT_TRUE(f.PointToPontDist1->Visible());
    SimStageWindow stage(machine);
    // The operator's hands while the mode waits: a hit, Z down 2.5 mm, a
    // second hit, then the menu item again; each at its time after the
    // command (the platform clock), done from the program's own wait.
    const DWORD start = GetTickCount();
    struct Action {
        DWORD At;
        std::function<void()> Do;
    };
    auto hit = [&] { op::Click(stage.InputButton(SimInput::Probe), QPoint(5, 5)); };
    const Action script[] = {
        {200, hit},
        {1200, [&] { machine.MoveBy(SimAxis::Z, -2.5); }},
        {1400, hit},
        {2600, [&] { QMetaObject::invokeMethod(qApp, [&] { f.PointToPontDist1->Click(); }, Qt::QueuedConnection); }},
    };
    size_t next = 0;
    bool acting = false;
    machine.OnDeviceRequest = [&] {
        if (acting) return;
        acting = true;
        while (next < std::size(script) && GetTickCount() - start >= script[next].At) script[next++].Do();
        if (GetTickCount() - start > 60000 && f.PointPointMode) {
            ADD_FAILURE() << "the probe mode did not end";
            f.PointPointMode = false;
        }
        acting = false;
    };
    f.PointToPontDist1->Click();
    machine.OnDeviceRequest = nullptr;

    EXPECT_FALSE(f.PointPointMode);
    EXPECT_EQ(next, std::size(script));
    ASSERT_EQ(Elements().size(), 1u);
    const auto* depth = dynamic_cast<const TDepth*>(Elements()[0].get());
    ASSERT_NE(depth, nullptr);
    EXPECT_NEAR(depth->Depth, 2.5, 1e-3);
    EXPECT_EQ(f.GeometricSet.TreeNodes.size(), 1u);
    bool inGrid = false;
    for (int row = 1; row < f.ObjectStringGrid->RowCount(); ++row)
        for (int col = 0; col < f.ObjectStringGrid->ColCount(); ++col)
            inGrid = inGrid || f.ObjectStringGrid->Cells(col, row).str().find("2.500") != std::string::npos;
    EXPECT_TRUE(inGrid);
}

// Teaching with the pedal, the lamp in Auto: three presses of the automatic
// circle tool on the edge of "Centre hole R1", a right press that makes the
// circle; the bar moved afterwards; the run puts the taught light back
// before its first step and measures the same circle.
TEST_F(LightsPedalProbeDay, TeachingWithThePedalAndRunningUnderTheTaughtLight)
{
    TMainForm& f = CreateAndShow(settings);
    PassStartUp(IDNO);
    ASSERT_FALSE(HasFatalFailure());
    SimStageWindow stage(machine);
    Press(f.RbAutoLamp);
    f.tbLEDLight->SetPosition(100);
    Press(f.Btn_PCIFoot);
    f.Btn_ToolOfCircleAutoMeasuring->Click();
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    const SimFeature& hole = Feature("Centre hole R1");
    const double presses[][2] = {{hole.X + 1, hole.Y}, {hole.X - 1, hole.Y}, {hole.X, hole.Y + 1}};
    for (const auto& p : presses) {
        MoveStage(p[0], p[1]);
        PressPedal(stage);
    }
    op::Click(Live(), QPoint(W / 2, H / 2), Qt::RightButton);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    const uint16_t ops[] = {21, 21, 21, 24};
    ASSERT_EQ(Program().Steps.size(), std::size(ops));
    for (size_t i = 0; i < std::size(ops); ++i) {
        SCOPED_TRACE(i);
        const TAutoMethodInspection& step = Program().Steps[i];
        EXPECT_EQ(step.OpCode, ops[i]);
        EXPECT_EQ(step.LampMode, 1);
        EXPECT_EQ(step.LampPosition, 100);
        EXPECT_EQ(step.LampLevels[0], 160);
        EXPECT_EQ((std::vector<bool>(step.LampOn, step.LampOn + 5)), std::vector<bool>(5, true));
    }
    ASSERT_EQ(Elements().size(), 1u);

    // The bar to 240 after teaching: the frame darkens.
    const double taughtGrey = PatchGrey(20, 20);
    f.tbLEDLight->SetPosition(240);
    Tick();
    EXPECT_LT(PatchGrey(20, 20), taughtGrey * 0.3);

    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    ASSERT_TRUE(Elements().empty());
    // At the first step's position: this tick puts the light back, the
    // next one measures under it.
    MoveStage(presses[0][0], presses[0][1]);
    EXPECT_EQ(f.tbLEDLight->Position(), 100);
    EXPECT_EQ(Program().ExecStepIndex, 0);
    Tick();
    EXPECT_EQ(Program().ExecStepIndex, 1);
    EXPECT_NEAR(PatchGrey(20, 20), taughtGrey, taughtGrey * 0.03);
    MoveStage(presses[1][0], presses[1][1]);
    MoveStage(presses[2][0], presses[2][1]);
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Elements().size(), 1u);
    const auto* circle = dynamic_cast<const TCircle*>(Elements()[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 1.0, 0.005);
}

}  // namespace
