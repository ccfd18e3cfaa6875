// Running a taught program on the simulated machine: the live timer ticks on
// the virtual clock, the stage is moved through the simulated machine, and
// the steps run through runners the tests put into the table.
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "geometry/ViewSettings.h"
#include "machine/CounterCardFactory.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/vendor/LedDriver.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "program/StepRunners.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979;

// What the runners were handed, in order.
std::vector<TAutoMethodInspection> handed;

// Adds one circle of diameter 3.02 beside the step's stage position.
void AddCircle(TAutoInspection& program, double x, double y, double diameter)
{
    TImgCircle c;
    c.Centre.X = x;
    c.Centre.Y = y;
    c.Radius = diameter / 2;
    c.Diameter = diameter;
    program.Document->AddImageElement(&c);
}
bool OneCircle(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    handed.push_back(step);
    AddCircle(program, step.StageX + 1, step.StageY, 3.02);
    return true;
}
bool TwoCircles(TAutoInspection& program, int32_t, const TAutoMethodInspection& step)
{
    handed.push_back(step);
    AddCircle(program, 1, 1, 3.02);
    AddCircle(program, 5, 1, 1.97);
    return true;
}
bool Nothing(TAutoInspection&, int32_t, const TAutoMethodInspection& step)
{
    handed.push_back(step);
    return true;
}
bool Fails(TAutoInspection&, int32_t, const TAutoMethodInspection& step)
{
    handed.push_back(step);
    return false;
}

// A step whose tool asks the operator something before it adds its circle.
bool AsksFirst(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    Application->MessageBox("Check the part", "Dravo", MB_OK);
    return OneCircle(program, index, step);
}

// A runner of the test in the table for one op code, the previous one back
// afterwards.
class RunnerFor {
public:
    RunnerFor(uint16_t op, TStepRunner runner) : op_(op), saved_(FindStepRunner(op)) { SetStepRunner(op, runner); }
    ~RunnerFor() { SetStepRunner(op_, saved_); }
    RunnerFor(const RunnerFor&) = delete;
    RunnerFor& operator=(const RunnerFor&) = delete;

private:
    uint16_t op_;
    TStepRunner saved_;
};

// A diameter nominal of 3.0 +- 0.01 on a circle copy.
std::shared_ptr<TElement> CircleWithDiameterTolerance(double nominal)
{
    auto circle = std::make_shared<TCircle>();
    TStandardValue_Tolerance& t = circle->Tolerances[TCircle::DiameterTolerance];
    t.Nominal = nominal;
    t.HasNominal = true;
    t.UpperTolerance = t.LowerTolerance = 0.01;
    t.HasUpperTolerance = t.HasLowerTolerance = true;
    return circle;
}

class ProgramRun : public ::testing::Test {
protected:
    static constexpr uint16_t ImageOp = 2;      // circle window tool, one element
    static constexpr uint16_t DocumentOp = 33;  // a document tool, one element
    static constexpr uint16_t TwoElementOp = 42;
    static constexpr uint16_t UnbuiltOp = 35;   // no runner in this build

    SimMachine& machine = SimMachine::Instance();

    ProgramRun()
    {
        machine.Reset();
        ResetViewSettings();
        UseVirtualClock(true);
        ResetVirtualClock();
        handed.clear();
        savedLanguage_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        VmMessage->DroFormat = "0.000";
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.CNC.Motorised = false;
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
        f.ColourImage.Resize(640, 480);
        f.LoadBmp->SetChecked(true);  // a still picture stands for the camera
        // 0.01 mm a pixel; the crosshair at (320, 240) sees the stage reading.
        f.MeasureUI.Measure.SetObjectPoint(320, 240);
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[2] = -3.2, a[4] = 0.01, a[5] = -2.4;
        TIniFile parameters(AnsiString(home.Path() + "DravoPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        // The scales count up with the stage, from where the card was opened
        // (the machine's start position).
        if (f.CounterCard)
            for (bool& sign : f.CounterCard->AxisSign) sign = false;
        f.MeasureUI.CounterCard = f.CounterCard.get();
        TAutoInspection& p = f.AutoInspection;
        p.Document = &f.GeometricSet;
        p.StepList = f.ListBox1;
        p.Calibrate = &f.Calibrate;
        p.LiveImage = f.imageRawImage;
        p.ImageList3 = f.ImageList3;
        p.StageController = &f.CNC;
        f.timerLive->SetInterval(150);
        f.timerLive->SetEnabled(true);
    }
    ~ProgramRun() override
    {
        form->timerLive->SetEnabled(false);
        form.reset();
        UseVirtualClock(savedVirtualClock_);
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    TAutoInspection& Program() { return form->AutoInspection; }
    std::vector<std::unique_ptr<TElement>>& Elements() { return form->GeometricSet.Elements; }
    // The stage where the scales read (x, y).
    void MoveStage(double x, double y)
    {
        machine.SetPosition(SimAxis::X, SimMachine::StartPosition.X + x);
        machine.SetPosition(SimAxis::Y, SimMachine::StartPosition.Y + y);
        ASSERT_NEAR(form->CounterCard->Readout(0), x, 1e-4);
        ASSERT_NEAR(form->CounterCard->Readout(1), y, 1e-4);
    }
    // A step as a recorder leaves it; image-side steps at a stage position.
    TAutoMethodInspection& AddStep(uint16_t op, double stageX = 0, double stageY = 0)
    {
        TAutoMethodInspection step;
        step.OpCode = op;
        step.StageX = stageX;
        step.StageY = stageY;
        Program().Steps.push_back(step);
        Program().RebuildStepList();
        return Program().Steps.back();
    }
    std::string Line(int i) { return form->ListBox1->Items()->Strings(i).str(); }
    void Run() { form->Btn_AIRun->Click(); }
    // One interval of the live timer.
    void Tick() { AdvanceVirtualClock(150); }
    size_t Shown() { return Responder().Shown().size(); }
    std::string LastText() { return Responder().Last() ? Responder().Last()->Request.Text.str() : std::string(); }
    std::string LastCaption()
    {
        return Responder().Last() ? Responder().Last()->Request.Caption.str() : std::string();
    }
    // The picture of ImageList3 whose drawn pixels lie at (x, y) of the live
    // image; -1 when none.
    int PictureAt(int x, int y)
    {
        for (int index = 0; index < form->ImageList3->Count(); ++index) {
            TBitmap picture;
            if (!form->ImageList3->GetBitmap(index, &picture))
                continue;
            bool same = true;
            int compared = 0;
            for (int v = 0; v < 32 && same; ++v)
                for (int u = 0; u < 32 && same; ++u) {
                    const TColor c = picture.Canvas()->Pixels(u, v);
                    if (c == clWhite)
                        continue;
                    ++compared;
                    same = form->imageRawImage->Canvas()->Pixels(x + u, y + v) == c;
                }
            if (same && compared > 0)
                return index;
        }
        return -1;
    }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> form;
    int savedLanguage_ = 0;
    // The clock the test found, put back after it.
    bool savedVirtualClock_ = VirtualClockInUse();
};

TEST_F(ProgramRun, ArrowPictureFollowsTheDirection)
{
    struct Case {
        double Degrees;
        int Index;
    };
    const Case cases[] = {{22.5, 1}, {67.5, 0}, {112.5, 7}, {180, 6}, {225, 5}, {270, 4}, {292.5, 3}, {337.5, 2}};
    EXPECT_EQ(TAutoInspection::DirectionArrowIndex(0, 0), 2);
    for (const Case& c : cases) {
        const double a = c.Degrees * Pi / 180;
        EXPECT_EQ(TAutoInspection::DirectionArrowIndex(std::cos(a), std::sin(a)), c.Index) << c.Degrees;
    }
    // Just below a border the row before it.
    EXPECT_EQ(TAutoInspection::DirectionArrowIndex(std::cos(22.4 * Pi / 180), std::sin(22.4 * Pi / 180)), 2);
    // Just below +X the angle is all but a full turn: the arrow still
    // points right.
    for (const double dy : {-1e-9, -1e-7, -1e-5})
        EXPECT_EQ(TAutoInspection::DirectionArrowIndex(1, dy), 2) << dy;

    // Drawn centred: top-left corner at (640 / 2 - 16, 480 / 2 - 16).
    ASSERT_EQ(form->ImageList3->Count(), 9);
    TCanvas* canvas = form->imageRawImage->Canvas();
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(TRect(0, 0, 640, 480));
    Program().DirectionVector[0] = -1;
    Program().DirectionVector[1] = 1;
    Program().DrawDirectionArrow();
    EXPECT_EQ(PictureAt(304, 224), 7);
    EXPECT_EQ(canvas->Pixels(303, 223), clBlack);
    EXPECT_EQ(canvas->Pixels(336, 256), clBlack);
}

TEST_F(ProgramRun, AnImageStepWaitsForTheStageThenRunsWithItsPixelsMoved)
{
    const RunnerFor image(ImageOp, OneCircle);
    const RunnerFor document(DocumentOp, OneCircle);
    TAutoMethodInspection& step = AddStep(ImageOp, 20, 10);
    step.ClickX = 100;
    step.ClickY = 50;
    step.PixelRect = TRect(10, 20, 110, 120);
    AddStep(DocumentOp).PixelRect = TRect(1, 2, 3, 4);
    MoveStage(30, 5);
    Run();
    ASSERT_EQ(Program().RunMode, 1);

    // Far away: the arrow shows up and left, the status bar the target.
    Tick();
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(Program().ArrowShown, 1);
    EXPECT_NEAR(Program().DirectionVector[0], -10, 1e-3);
    EXPECT_NEAR(Program().DirectionVector[1], 5, 1e-3);
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(PictureAt(304, 224), 7);
    EXPECT_EQ(form->StatusBar1->SimpleText().str(), Line(0) + "  X: 20.000  Y: 10.000");

    // Just outside in X: still waiting, the arrow now to the left.
    MoveStage(20.06, 10);
    Tick();
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(PictureAt(304, 224), 6);
    EXPECT_TRUE(Elements().empty());

    // Inside: the image step on this tick's frame, the document step after
    // it, then the end of the run.
    MoveStage(20.03, 9.98);
    Responder().Answer(IDOK);
    Tick();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].ClickX, 97);
    EXPECT_EQ(handed[0].ClickY, 52);
    EXPECT_EQ(handed[0].PixelRect, TRect(7, 22, 107, 122));
    EXPECT_EQ(handed[1].PixelRect, TRect(1, 2, 3, 4));
    EXPECT_EQ(Program().Steps[0].ClickX, 100);  // the program keeps what was taught
    EXPECT_EQ(Program().ArrowShown, 0);
    EXPECT_EQ(Program().RunMode, 0);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Elements()[0]->Number, 0);
    EXPECT_EQ(Elements()[1]->Number, 1);
    EXPECT_EQ(LastText(), "Single Trip Finished!!");
    EXPECT_EQ(LastCaption(), VmMessage->EditionCaption.str());

    // The run has ended: further ticks run nothing.
    Tick();
    EXPECT_EQ(handed.size(), 2u);
}

// A step taught under another light: the run puts the recorded light back
// on the panel (and through it on the part) once the stage is there, and
// the step runs on the next tick's frame, the first taken under that light.
TEST_F(ProgramRun, AStepTaughtUnderAnotherLightWaitsOneTickForItsLight)
{
    const RunnerFor image(ImageOp, OneCircle);
    TMainForm& f = *form;
    f.BindProgramLampPanel();
    TAutoMethodInspection& lit = AddStep(ImageOp, 20, 10);
    lit.LampPosition = 100;
    for (bool& on : lit.LampOn) on = true;
    lit.LampOn[2] = false;
    AddStep(ImageOp, 20, 10);  // built by hand: no light recorded
    MoveStage(20, 10);
    Run();

    Tick();
    EXPECT_TRUE(handed.empty()) << "this tick's frame was taken under the old light";
    EXPECT_EQ(f.tbLEDLight->Position(), 100);
    EXPECT_TRUE(f.LED01->Visible());
    EXPECT_FALSE(f.LED21->Visible());
    EXPECT_TRUE(f.LED20->Visible());
    EXPECT_EQ(f.LampManager.SegmentMask, 0x1F & ~0x8);
    EXPECT_EQ(f.LampManager.Level[0], 204);

    // The next tick runs it, and the step without a recorded light at once
    // after it on its own frame.
    Responder().Answer(IDOK);
    Tick();
    EXPECT_EQ(handed.size(), 1u);
    Tick();
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(f.tbLEDLight->Position(), 100);
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(LastText(), "Single Trip Finished!!");
}

// What the simulated LED controller on COM1 held, and the light on the
// part, when each step's tool ran.
struct TLightAtRun {
    uint8_t Mask;
    std::array<uint8_t, 5> Levels;
    double Light;
    size_t LedCallsBefore;  // the LED library's calls made before the tool ran
};
std::vector<TLightAtRun> lightAtRun;
bool NotesTheLight(TAutoInspection& program, int32_t index, const TAutoMethodInspection& step)
{
    SimMachine& machine = SimMachine::Instance();
    const auto* led = static_cast<const SimLedController*>(machine.SerialPort("COM1")->Peer());
    lightAtRun.push_back({led->Mask(), led->Levels(), machine.LightLevel(), LedDriverCalls().size()});
    return OneCircle(program, index, step);
}

// A step taught with the ring dark, the lamp then left lit by an on button
// switched off in "Manual" (which sends nothing): the panel shows the step's
// light, the part is lit. The run sends the step's light before the step
// measures, on the next tick's frame; a second step under the same light
// sends nothing more.
TEST_F(ProgramRun, AStepTaughtDarkMeasuresDarkWhenAManualClickLeftTheLampLit)
{
    const RunnerFor image(ImageOp, NotesTheLight);
    lightAtRun.clear();
    ClearLedDriverCalls();
    // The library's log is the whole program's: left empty for the others.
    struct ClearedAfter {
        ~ClearedAfter() { ClearLedDriverCalls(); }
    } clearedAfter;
    TMainForm& f = *form;
    f.BindProgramLampPanel();
    Program().LampState = &f.LampManager;
    f.LampManager.Led1Enabled = true;
    ASSERT_TRUE(f.LampManager.Led1.OpenLedController("COM1"));

    // Taught with every light off, the bar at 100: dark.
    f.tbLEDLight->SetPosition(100);
    ASSERT_EQ(machine.LightLevel(), 0.0);
    TImgPoint stage;
    stage.X = 20;
    stage.Y = 10;
    for (int i = 0; i < 2; ++i) {
        Program().Steps.push_back(f.MeasureUI.ImageStep(ImageOp, stage));
        EXPECT_EQ(Program().Steps.back().LampPosition, 100);
    }
    Program().RebuildStepList();

    // The top left segment on and sent, then switched off with its on button.
    f.LED00->Click();
    f.tbLEDLight->SetPosition(101);
    f.tbLEDLight->SetPosition(100);
    f.LED01->Click();
    ASSERT_FALSE(f.LED01->Visible());
    ASSERT_NEAR(machine.LightLevel(), 204.0 / 1275.0, 1e-9) << "the lamp is still lit";
    ClearLedDriverCalls();

    MoveStage(20, 10);
    Run();
    Tick();
    EXPECT_TRUE(lightAtRun.empty()) << "this tick's frame was taken under the old light";
    EXPECT_EQ(LedDriverCalls(), (std::vector<std::string>{"LedSegmentControl 0 0 0 0 0 0"}));
    Responder().Answer(IDOK);
    Tick();
    Tick();
    ASSERT_EQ(lightAtRun.size(), 2u);
    for (const TLightAtRun& seen : lightAtRun) {
        EXPECT_EQ(seen.Mask, 0);
        EXPECT_EQ(seen.Light, 0.0);
        EXPECT_EQ(seen.LedCallsBefore, 1u);
    }
    EXPECT_EQ(LedDriverCalls().size(), 1u) << "the second step's light is held: nothing more is sent";
    EXPECT_EQ(f.tbLEDLight->Position(), 100);
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(LastText(), "Single Trip Finished!!");
}

TEST_F(ProgramRun, NewElementsAreNumberedAndTakeTheCopiesTolerances)
{
    const RunnerFor one(DocumentOp, OneCircle);
    const RunnerFor two(TwoElementOp, TwoCircles);
    TAutoMethodInspection& first = AddStep(DocumentOp);
    first.Copy1 = CircleWithDiameterTolerance(3.0);
    first.Copy1Valid = 1;
    TAutoMethodInspection& second = AddStep(TwoElementOp);
    second.Copy1 = CircleWithDiameterTolerance(3.0);
    second.Copy1Valid = 1;
    second.Copy2 = CircleWithDiameterTolerance(2.0);
    second.Copy2Valid = 1;
    Run();
    Responder().Answer(IDOK);
    Tick();
    ASSERT_EQ(Elements().size(), 3u);
    const int numbers[] = {0, 1, 1};
    const double nominals[] = {3.0, 3.0, 2.0};
    const double deviations[] = {0.02, 0.02, -0.03};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& circle = dynamic_cast<const TCircle&>(*Elements()[static_cast<size_t>(i)]);
        EXPECT_EQ(circle.Number, numbers[i]);
        const TStandardValue_Tolerance& t = circle.Tolerances[TCircle::DiameterTolerance];
        EXPECT_DOUBLE_EQ(t.Nominal, nominals[i]);
        EXPECT_NEAR(t.Deviation, deviations[i], 1e-9);
        EXPECT_TRUE(t.OutOfTolerance);
    }
    EXPECT_EQ(LastText(), "Single Trip Finished!!");
}

// A step that fails ends the run there with its line; what the steps before
// it made stays.
TEST_F(ProgramRun, AFailedStepEndsTheRunWithItsLine)
{
    struct Case {
        const char* Name;
        uint16_t Op;
        TStepRunner Runner;
    };
    const Case cases[] = {
        {"runner fails", ImageOp, Fails},
        {"too few elements", ImageOp, Nothing},
        {"too many elements", ImageOp, TwoCircles},
        {"no runner", UnbuiltOp, nullptr},
    };
    const RunnerFor document(DocumentOp, OneCircle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RunnerFor runner(c.Op, c.Runner);
        form->Btn_AINew->Click();
        AddStep(DocumentOp);
        AddStep(c.Op, 0, 0);
        AddStep(DocumentOp);
        Program().DeleteMethod = 1;
        MoveStage(0, 0);
        Run();
        Responder().Answer(IDOK);
        Tick();
        EXPECT_EQ(Program().RunMode, 0);
        EXPECT_EQ(Program().ExecStepIndex, 1);
        EXPECT_EQ(LastText(), Line(1) + "\nMeasuring Failed");
        EXPECT_EQ(LastCaption(), VmMessage->EditionCaption.str());
        ASSERT_GE(Elements().size(), 1u);
        EXPECT_EQ(Elements()[0]->Number, 0);
        const size_t kept = Elements().size();
        Tick();
        EXPECT_EQ(Elements().size(), kept);
    }
}

TEST_F(ProgramRun, StopAndTheWindowClosingEndTheRun)
{
    const RunnerFor image(ImageOp, OneCircle);
    AddStep(ImageOp, 0, 0);
    AddStep(ImageOp, 20, 0);
    MoveStage(0, 0);
    Run();
    Tick();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(Program().ArrowShown, 1);
    form->Btn_AIStop->Click();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Program().ArrowShown, 0);
    MoveStage(20, 0);
    Tick();
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Shown(), 0u);

    Program().DeleteMethod = 1;
    Run();
    ASSERT_EQ(Program().RunMode, 1);
    Program().StopRequest = 1;
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_TRUE(Elements().empty());
}

// The message loop keeps the live timer going behind a tool's box: those
// ticks run nothing, and Stop pressed there ends the run once the step is
// done, its element kept.
TEST_F(ProgramRun, TicksBehindAStepsBoxRunNothing)
{
    const RunnerFor document(DocumentOp, AsksFirst);
    AddStep(DocumentOp);
    AddStep(DocumentOp);
    Run();
    int behind = 0;
    Responder().AnswerWith([&](const TDialogRequest& request) {
        EXPECT_EQ(request.Text, "Check the part");
        for (int i = 0; i < 2; ++i)
            behind += form->timerLive->Tick();
        EXPECT_TRUE(handed.empty());
        form->Btn_AIStop->Click();
        return TDialogAnswer{IDOK, {}, 0};
    });
    Tick();
    EXPECT_EQ(behind, 2);
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements()[0]->Number, 0);
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Shown(), 1u);  // no end-of-run box
}

TEST_F(ProgramRun, APressOnTheLiveImageWhileTheRunWaitsAddsNothing)
{
    const RunnerFor image(ImageOp, OneCircle);
    AddStep(ImageOp, 20, 0);
    form->Btn_Point->Click();
    Run();
    Tick();
    ASSERT_EQ(Program().ArrowShown, 1);
    auto press = [&] {
        form->imageRawImage->OnMouseDown(form->imageRawImage, mbLeft, {}, 100, 100);
        form->imageRawImage->OnMouseUp(form->imageRawImage, mbLeft, {}, 100, 100);
    };
    press();
    EXPECT_TRUE(Elements().empty());
    // Once the run is stopped the same press measures its point.
    form->Btn_AIStop->Click();
    press();
    EXPECT_EQ(Elements().size(), 1u);
}

TEST_F(ProgramRun, RunStartsFromAnEmptyDocumentInMachineCoordinates)
{
    const RunnerFor document(DocumentOp, OneCircle);
    // Refused without steps (no box) and while Learn is down (the teaching
    // refusal says why): no run.
    Run();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Shown(), 0u);
    AddStep(DocumentOp);
    AddStep(52);
    Program().RecordingOn = 1;
    Program().RecordMode = 1;
    Responder().Answer(IDOK);
    Run();
    EXPECT_EQ(Program().RunMode, 0);
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(LastText(), "Learning mode is not available!!");
    EXPECT_EQ(LastCaption(), "Dravo");
    Program().RecordingOn = 0;
    Program().RecordMode = 0;
    Responder().Reset();

    AddCircle(Program(), 0, 0, 1);
    AddCircle(Program(), 3, 0, 1);
    form->GeometricSet.Grid.Translated = true;
    // No keeps everything.
    Responder().Answer(IDNO);
    Run();
    ASSERT_EQ(Shown(), 1u);
    EXPECT_EQ(LastText(), "Delete All?");
    EXPECT_EQ(LastCaption(), VmMessage->EditionCaption.str());
    EXPECT_EQ(Responder().Last()->Request.Flags & 0xF, unsigned(MB_YESNO));
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Elements().size(), 2u);
    EXPECT_TRUE(form->GeometricSet.Grid.Translated);

    // Yes: cleared, machine coordinates, the run set up.
    Program().ExecStepIndex = 5;
    Responder().Answer(IDYES);
    Run();
    EXPECT_TRUE(Elements().empty());
    EXPECT_FALSE(form->GeometricSet.Grid.Translated);
    EXPECT_EQ(Program().RunMode, 1);
    EXPECT_EQ(Program().ExecStepIndex, 0);
    EXPECT_EQ(Program().RunElementCount, 1);
    // No teaching while it runs.
    form->Btn_CNCAutoLearn->MouseClick(1, 1);
    EXPECT_FALSE(form->Btn_CNCAutoLearn->Down());
    EXPECT_EQ(Program().RecordingOn, 0);
    form->Btn_AIStop->Click();

    // Delete directly: no question.
    AddCircle(Program(), 0, 0, 1);
    Program().DeleteMethod = 1;
    const size_t before = Shown();
    Run();
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(Program().RunMode, 1);
}

// While a run is under way (paused or not) what would remove or replace the
// document's elements between its steps is refused as while teaching; the
// run then goes on as if nothing had been pressed.
TEST_F(ProgramRun, CommandsThatChangeTheDocumentAreRefusedWhileItRuns)
{
    const RunnerFor image(ImageOp, OneCircle);
    AddStep(ImageOp, 0, 0);
    AddStep(ImageOp, 20, 0);
    MoveStage(0, 0);
    Run();
    Tick();
    ASSERT_EQ(Program().RunMode, 1);
    ASSERT_EQ(Program().ExecStepIndex, 1);
    ASSERT_EQ(Elements().size(), 1u);
    TElement* measured = Elements()[0].get();
    // Something Undo could bring back, and the element picked and selected
    // in the tree, so that every command has something to act on.
    TResourceVector snapshot;
    snapshot.push_back(std::make_unique<TCircle>());
    form->GeometricSet.UndoStore.Push(std::move(snapshot));
    PickedElementIndex = 0;
    form->ObjectTreeView->SetSelected(form->ObjectTreeView->Items()->Item(0));
    form->ObjectXTreeView->SetSelected(form->ObjectXTreeView->Items()->Item(0));

    struct Case {
        const char* Name;
        void (TMainForm::*Command)(TObject*);
    };
    const Case cases[] = {
        {"Delete", &TMainForm::E_DeletebyCallClick},     {"Delete All", &TMainForm::PopmenuDeleteAllClick},
        {"tree Delete", &TMainForm::PopmenuDeleteNodeClick}, {"Undo", &TMainForm::E_UndoClick},
        {"New", &TMainForm::NewClick},                   {"Open", &TMainForm::OpenClick},
        {"box delete", &TMainForm::Btn_DeleteSelectClick},
    };
    form->Btn_DeleteSelect->SetDown(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t boxes = Shown();
        Responder().Answer(IDOK);
        (form.get()->*c.Command)(nullptr);
        ASSERT_EQ(Shown(), boxes + 1);
        EXPECT_EQ(LastText(), "Learning mode is not available!!");
        EXPECT_EQ(LastCaption(), "Dravo");
        ASSERT_EQ(Elements().size(), 1u);
        EXPECT_EQ(Elements()[0].get(), measured);
        EXPECT_EQ(form->GeometricSet.UndoStore.Count(), 1u);
        EXPECT_EQ(Program().RunMode, 1);
    }
    // The box delete is not armed.
    EXPECT_FALSE(form->Btn_DeleteSelect->Down());
    EXPECT_NE(form->GeometricSet.SelectMode, SelectMarkBox);

    MoveStage(20, 0);
    Responder().Answer(IDOK);
    Tick();
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Elements().size(), 2u);
    EXPECT_EQ(LastText(), "Single Trip Finished!!");

    // Paused (at a fundamental) the run is still under way.
    Program().Paused = 1;
    Program().RunMode = 1;
    const size_t boxes = Shown();
    Responder().Answer(IDOK);
    form->E_UndoClick(nullptr);
    EXPECT_EQ(Shown(), boxes + 1);
    EXPECT_EQ(LastText(), "Learning mode is not available!!");
    EXPECT_EQ(Elements().size(), 2u);
    Program().Paused = 0;
    Program().RunMode = 0;
}

// A change the run cannot refuse (an element added or removed between two
// steps by any other way) is found before the next step: the run ends
// there with "Measuring Failed" instead of measuring on with references to
// the wrong elements.
TEST_F(ProgramRun, ADocumentChangedBetweenStepsEndsTheRun)
{
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"an element added", [this] { AddCircle(Program(), 40, 0, 1); }},
        {"an element removed",
         [this] {
             PickedElementIndex = 0;
             form->GeometricSet.DeleteByCall();
         }},
    };
    const RunnerFor image(ImageOp, OneCircle);
    const RunnerFor document(DocumentOp, OneCircle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form->Btn_AINew->Click();
        AddStep(ImageOp, 0, 0);
        AddStep(ImageOp, 20, 0);
        AddStep(DocumentOp);
        Program().DeleteMethod = 1;
        MoveStage(0, 0);
        Run();
        Tick();
        ASSERT_EQ(Program().ExecStepIndex, 1);
        handed.clear();
        c.Change();
        const size_t count = Elements().size();
        MoveStage(20, 0);
        Responder().Answer(IDOK);
        Tick();
        EXPECT_EQ(Program().RunMode, 0);
        EXPECT_EQ(Program().ExecStepIndex, 1);
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(Elements().size(), count);
        EXPECT_EQ(LastText(), Line(1) + "\nMeasuring Failed");
        EXPECT_EQ(LastCaption(), VmMessage->EditionCaption.str());
    }
}

}  // namespace
