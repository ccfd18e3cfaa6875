// The operator's day with the depth wizard and the gear wizard, on the main
// window started as scripts/run starts it on the simulated machine (its
// first-start settings file): a depth measured, taught and replayed with its
// tolerance, then a gear analysed in the part system of the centre hole.
// The operator's hands are on the stage window; the run's modal wizard is
// driven through the responder's modal hook.
#include "TeachAndRunSession.h"

#include "app/ProgramEntry.h"
#include "commands/DepthFm.h"
#include "commands/GearFm.h"
#include "geometry/Depth.h"
#include "geometry/Point2DCollect.h"
#include "platform/sim/SimStageWindow.h"

#include <fstream>
#include <iterator>

namespace {

constexpr int StepOneMm = 3;
constexpr int StepTenthMm = 2;
constexpr int StepTenMm = 4;

class DepthAndGearDay : public TeachAndRunSession {
protected:
    ~DepthAndGearDay() override
    {
        DepthFm = nullptr;
        GearFm = nullptr;
    }
    static std::string FirstStartSettings()
    {
        std::ifstream in(DRAVO_FIRST_START_SETTINGS, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The forms of the entry in its order, then the main window shown.
    TMainForm& StartAsTheProgram()
    {
        TempFolder::Write(ProgramSettingsFileName().str(), FirstStartSettings());
        Application->CreateForm(MainForm);
        Application->CreateForm(AcquisitionDeviceForm);
        Application->CreateForm(DepthFm);
        Application->CreateForm(GearFm);
        ShowMainWindow();
        return *MainForm;
    }
    // Z by hand on the stage window: whole tens, ones and tenths of a
    // millimetre, up for a positive amount.
    void MoveZ(SimStageWindow& stage, double mm)
    {
        const int direction = mm < 0 ? -1 : 1;
        double left = std::fabs(mm);
        for (const auto& [index, size] : {std::pair{StepTenMm, 10.0}, std::pair{StepOneMm, 1.0},
                                          std::pair{StepTenthMm, 0.1}}) {
            stage.SetStepIndex(index);
            while (left >= size - 1e-9) {
                stage.Move(SimAxis::Z, direction);
                left -= size;
            }
        }
    }
    // The wizard's two focusings: Z up 10 mm, Next, (X moved by dx), Z down
    // 2.5 mm, OK.
    void FocusTwice(SimStageWindow& stage, double dx = 0.0)
    {
        MoveZ(stage, 10.0);
        op::Click(DepthFm->NextSbtn->Widget());
        if (dx != 0.0) {
            stage.SetStepIndex(StepOneMm);
            stage.Move(SimAxis::X, dx > 0 ? 1 : -1);
        }
        MoveZ(stage, -2.5);
        op::Click(DepthFm->NextSbtn->Widget());
    }
    std::vector<TDepth*> Depths()
    {
        std::vector<TDepth*> depths;
        for (auto& e : Elements())
            if (auto* d = dynamic_cast<TDepth*>(e.get())) depths.push_back(d);
        return depths;
    }
    std::vector<TCircle*> Circles()
    {
        std::vector<TCircle*> circles;
        for (auto& e : Elements())
            if (auto* c = dynamic_cast<TCircle*>(e.get())) circles.push_back(c);
        return circles;
    }
    // The object point-cloud tool with a window of half side `half` around
    // (x, y) of the machine, dragged on the live image.
    void PointCloud(double x, double y, double half)
    {
        Form().Btn_ObjectOfPointMeasuring->Click();
        const QPoint from = At(x - half, y + half);
        const QPoint to = At(x + half, y - half);
        op::Press(Live(), from);
        QMouseEvent move(QEvent::MouseMove, to, Live()->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Live(), &move);
        op::Release(Live(), to);
    }
    // The depth's nominal and both tolerances typed into the tolerance
    // window for element i, clicked on the feature view.
    void SetDepthTolerance(int i, const std::string& nominal, const std::string& tolerance)
    {
        TMainForm& f = Form();
        f.PageControl1->SetActivePage(f.TS_Geometric);
        const QPoint p = PixelOf(i);
        Hover(p);
        op::Click(FeatureView(), p);
        f.PageControl1->SetActivePage(f.TS_Image);
        ASSERT_EQ(ShapeFm->CurrentElement, Elements()[static_cast<size_t>(i)].get());
        TStringGrid* grid = ShapeFm->StringGrid1;
        for (const auto& [col, keys] : {std::pair{2, nominal}, std::pair{3, tolerance}, std::pair{4, tolerance}}) {
            grid->ClickCell(col, 1);
            for (char k : keys) grid->KeyPress(k);
            WORD enter = VK_RETURN;
            grid->KeyDown(enter, TShiftState());
        }
    }
};

TEST_F(DepthAndGearDay, TheOperatorsSession)
{
    TMainForm& f = StartAsTheProgram();
    PassStartUp(IDNO);
    if (HasFatalFailure()) return;
    SimStageWindow stage(machine);
    ASSERT_TRUE(f.P_DepthMeasuring->Visible() && f.P_DepthMeasuring->Enabled());
    ASSERT_TRUE(f.S1->Visible() && f.S1->Enabled());
    EXPECT_EQ(f.P_DepthMeasuring->Caption(), "Depth Measuring");

    // 1: the wizard from the Image menu, two focusings.
    f.P_DepthMeasuring->Click();
    ASSERT_TRUE(DepthFm->Visible());
    EXPECT_FALSE(DepthFm->Modal());
    EXPECT_TRUE(f.cbEnableManulFocus->Checked());
    FocusTwice(stage);
    EXPECT_FALSE(DepthFm->Visible());
    ASSERT_EQ(Depths().size(), 1u);
    EXPECT_NEAR(Depths()[0]->Depth, 2.5, 0.001);
    ASSERT_EQ(f.GeometricSet.TreeNodes.size(), 1u);
    const std::string node = f.GeometricSet.TreeNodes[0]->Text().str();
    EXPECT_EQ(node.substr(node.size() - 7), " Height") << node;

    // 2: taught under half light, with the tolerance typed on the depth.
    f.tbLEDLight->SetPosition(155);
    Tick();
    Responder().Answer(IDNO);
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    const double taughtX = machine.Position(SimAxis::X);
    const double taughtY = machine.Position(SimAxis::Y);
    f.P_DepthMeasuring->Click();
    FocusTwice(stage, 1.0);
    ASSERT_EQ(Program().Steps.size(), 1u);
    EXPECT_EQ(Line(0), "1 : [Geometric Height Measuring] [1] ");
    ASSERT_EQ(Elements().size(), 1u);
    SetDepthTolerance(0, "2.5", ".01");
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    const auto* copy = dynamic_cast<const TDepth*>(Program().Steps[0].Copy1.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->DepthTolerance.Nominal, 2.5);
    EXPECT_DOUBLE_EQ(copy->DepthTolerance.UpperTolerance, 0.01);

    // 3: Z moved and the stage away; the run guides back to the first point
    // and shows the wizard modally there.
    MoveZ(stage, -20.0);
    f.tbLEDLight->SetPosition(50);
    MoveStage(taughtX + 2.0, taughtY);
    bool sawModal = false;
    int stepDuringModal = -1;
    auto operatorAtTheWizard = [&](bool cancel) {
        return [&, cancel](const TDialogRequest& request) {
            TDialogAnswer answer;
            if (request.Form != DepthFm) {
                answer.Result = IDOK;
                return answer;
            }
            sawModal = DepthFm->Modal();
            if (cancel) {
                op::Click(DepthFm->CancelSbtn->Widget());
                return answer;
            }
            MoveZ(stage, 30.0);
            op::Click(DepthFm->NextSbtn->Widget());
            // The live image goes on behind the wizard; the run waits.
            Tick();
            stepDuringModal = Program().ExecStepIndex;
            MoveZ(stage, -2.5);
            op::Click(DepthFm->NextSbtn->Widget());
            return answer;
        };
    };
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    EXPECT_EQ(Texts().back(), "Delete All?");
    ASSERT_EQ(Program().RunMode, 1);
    EXPECT_TRUE(Elements().empty());
    Tick();
    EXPECT_EQ(Program().ArrowShown, 1);
    EXPECT_EQ(f.StatusBar1->SimpleText().str().rfind("1 : [Geometric Height Measuring]", 0), 0u)
        << f.StatusBar1->SimpleText().str();
    EXPECT_TRUE(Elements().empty());
    Responder().AnswerWith(operatorAtTheWizard(false));
    MoveStage(taughtX, taughtY);
    Tick();
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(f.tbLEDLight->Position(), 155) << "the taught light is back";
    EXPECT_EQ(stepDuringModal, 0);
    EXPECT_EQ(Program().RunMode, 0);
    EXPECT_EQ(Texts().back(), "Single Trip Finished!!");
    ASSERT_EQ(Depths().size(), 1u);
    const TDepth& replayed = *Depths()[0];
    EXPECT_NEAR(replayed.Depth, 2.5, 0.001);
    EXPECT_EQ(replayed.Number, 0);
    EXPECT_DOUBLE_EQ(replayed.DepthTolerance.Nominal, 2.5);
    EXPECT_DOUBLE_EQ(replayed.DepthTolerance.UpperTolerance, 0.01);
    EXPECT_FALSE(replayed.DepthTolerance.OutOfTolerance);

    // 4: the same run, the wizard cancelled.
    sawModal = false;
    Responder().Answer(IDYES);
    f.Btn_AIRun->Click();
    ASSERT_EQ(Program().RunMode, 1);
    Responder().AnswerWith(operatorAtTheWizard(true));
    Tick();
    Tick();
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(Program().RunMode, 0);
    const std::string failed = Texts().back();
    EXPECT_NE(failed.find("Measuring Failed"), std::string::npos) << failed;
    EXPECT_TRUE(Depths().empty());

    // 5: the gear wizard from the special tools, New answered No.
    Responder().Answer(IDNO);
    f.N2->Click();
    ASSERT_TRUE(GearFm->Visible());
    EXPECT_TRUE(GearFm->Panel1->Visible());
    EXPECT_EQ(GearFm->Step, 0);
    EXPECT_TRUE(Elements().empty());

    // 6: the part system on the centre hole's circle.
    const SimFeature& centre = Feature("Centre hole R1");
    MoveStage(centre.X, centre.Y);
    const double holeX = f.CounterCard->Readout(0), holeY = f.CounterCard->Readout(1);
    f.Btn_ObjectOfCircleMeasuring->Click();
    op::Click(Live(), At(centre.X, centre.Y));
    ASSERT_EQ(Circles().size(), 1u);
    f.PageControl1->SetActivePage(f.TS_Geometric);
    f.Btn_TranslateCoordinate->Click();
    PickOnFeatureView(0);
    f.PageControl1->SetActivePage(f.TS_Image);
    ASSERT_TRUE(f.GeometricSet.Grid.Translated);
    op::Click(GearFm->SpeedButton1->Widget());
    EXPECT_TRUE(GearFm->Panel2->Visible());

    // 7: the point cloud round the gear, then forward twice.
    const SimFeature& gear = Feature("Gear");
    MoveStage(gear.X, gear.Y);
    // The part coordinates of the gear's centre as the scales read them:
    // on this machine they count down from the start, so the gear 1 mm right
    // of and 12 mm below the hole lies at (-1, 12).
    const double partX = f.CounterCard->Readout(0) - holeX, partY = f.CounterCard->Readout(1) - holeY;
    EXPECT_NEAR(std::fabs(partX), 1.0, 1e-6);
    EXPECT_NEAR(std::fabs(partY), 12.0, 1e-6);
    PointCloud(gear.X, gear.Y, 2.2);
    ASSERT_EQ(Elements().size(), 2u);
    ASSERT_EQ(Elements()[1]->GetTypeName(), "Point2DCollect");
    op::Click(GearFm->SpeedButton1->Widget());
    EXPECT_EQ(GearFm->SpeedButton1->Caption(), "確定");
    op::Click(GearFm->SpeedButton1->Widget());
    EXPECT_EQ(Texts().back(), "Gear Analysis finished!!");
    EXPECT_FALSE(GearFm->Visible());

    // 8: the tip and root circles in the part system of the centre hole.
    ASSERT_EQ(Elements().size(), 4u);
    auto* tip = dynamic_cast<TCircle*>(Elements()[2].get());
    auto* root = dynamic_cast<TCircle*>(Elements()[3].get());
    ASSERT_TRUE(tip && root);
    tip->MachineToLocal(f.GeometricSet.Grid);
    root->MachineToLocal(f.GeometricSet.Grid);
    EXPECT_NEAR(tip->Diameter, 3.5, 0.002);
    EXPECT_NEAR(tip->Center.LocalX, partX, 0.005);
    EXPECT_NEAR(tip->Center.LocalY, partY, 0.005);
    EXPECT_NEAR(root->Diameter, 2.625, 0.002);
    EXPECT_NEAR(root->Center.LocalX, partX, 0.005);
    EXPECT_NEAR(root->Center.LocalY, partY, 0.005);
    EXPECT_EQ(f.StatusBar1->SimpleText().str().rfind("z=12  m=0.25", 0), 0u) << f.StatusBar1->SimpleText().str();

    // 9: a second analysis on the centre hole's point cloud (the document
    // kept: Cancel of the save question).
    Responder().Answer(IDCANCEL);
    f.N2->Click();
    ASSERT_TRUE(GearFm->Visible());
    op::Click(GearFm->SpeedButton1->Widget());
    MoveStage(centre.X, centre.Y);
    PointCloud(centre.X, centre.Y, 1.6);
    ASSERT_EQ(Elements().size(), 5u);
    op::Click(GearFm->SpeedButton1->Widget());
    op::Click(GearFm->SpeedButton1->Widget());
    EXPECT_EQ(Texts().back(), "Gear Analysis Error!!");
    EXPECT_EQ(Elements().size(), 5u);
    EXPECT_FALSE(GearFm->Visible());
}

// The wizard is modeless: Learn pressed while it is open teaches the point
// cloud as a step, but the analysis, whose circles would belong to no step,
// is refused with the teaching box and the wizard waits on its last step.
// The program can then still be extended, and the analysis runs once Learn
// is up.
TEST_F(DepthAndGearDay, TheGearAnalysisIsRefusedWhileLearnIsDown)
{
    TMainForm& f = StartAsTheProgram();
    PassStartUp(IDNO);
    if (HasFatalFailure()) return;
    f.N2->Click();
    ASSERT_TRUE(GearFm->Visible());
    op::Click(GearFm->SpeedButton1->Widget());
    ASSERT_EQ(GearFm->Step, 1);

    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 1);
    const SimFeature& gear = Feature("Gear");
    MoveStage(gear.X, gear.Y);
    PointCloud(gear.X, gear.Y, 2.2);
    ASSERT_EQ(Elements().size(), 1u);
    ASSERT_EQ(Program().Steps.size(), 1u);
    op::Click(GearFm->SpeedButton1->Widget());
    const size_t boxes = Responder().Shown().size();
    Responder().Answer(IDOK);
    op::Click(GearFm->SpeedButton1->Widget());
    ASSERT_EQ(Responder().Shown().size(), boxes + 1);
    EXPECT_EQ(Texts().back(), LearningRefusedText);
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Program().Steps.size(), 1u);
    EXPECT_TRUE(GearFm->Visible());
    EXPECT_EQ(GearFm->Step, 2);
    EXPECT_TRUE(GearFm->Panel3->Visible());

    // Learn up and down again: the document still holds the program's
    // elements, so teaching goes on.
    ClickLearn();
    ASSERT_EQ(Program().RecordingOn, 0);
    const size_t before = Responder().Shown().size();
    ClickLearn();
    EXPECT_EQ(Program().RecordingOn, 1);
    EXPECT_EQ(Responder().Shown().size(), before);
    ClickLearn();

    op::Click(GearFm->SpeedButton1->Widget());
    EXPECT_EQ(Texts().back(), "Gear Analysis finished!!");
    EXPECT_EQ(Elements().size(), 3u);
    EXPECT_FALSE(GearFm->Visible());
}

// The point cloud of the object tool is the outline of the object under the
// window's first corner: of the plate round the opening when the window is
// laid round the gear, of the opening itself when it starts at the gear's
// centre. Either way the outline is traced on the object's own pixels, half
// a pixel (5 um here) inside the edge on the one side or the other. The
// plate's outline, the window the operator lays round the gear, reads the
// true gear; the opening's outline, traced through the camera's noise, may
// show a flank's jitter as a gap too narrow to resolve, and the count is
// then refused: it reads the true gear or nothing, never another count.
TEST_F(DepthAndGearDay, TheGearReadsTrueFromEitherSideOfItsEdge)
{
    TMainForm& f = StartAsTheProgram();
    PassStartUp(IDNO);
    if (HasFatalFailure()) return;
    const SimFeature& gear = Feature("Gear");
    struct Case {
        const char* Name;
        double FromX, FromY, ToX, ToY;  // the window's corners about the gear's centre
        bool MayBeRefused;
    };
    const Case cases[] = {
        {"window round the gear (the plate's outline)", -2.2, 2.2, 2.2, -2.2, false},
        {"window from the gear's centre (the opening's outline)", 0.0, 0.0, 2.2, -2.2, true},
    };
    MoveStage(gear.X, gear.Y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Responder().Answer(IDNO);
        f.N2->Click();
        ASSERT_TRUE(GearFm->Visible());
        ASSERT_TRUE(Elements().empty());
        op::Click(GearFm->SpeedButton1->Widget());
        Form().Btn_ObjectOfPointMeasuring->Click();
        const QPoint from = At(gear.X + c.FromX, gear.Y + c.FromY);
        const QPoint to = At(gear.X + c.ToX, gear.Y + c.ToY);
        op::Press(Live(), from);
        QMouseEvent move(QEvent::MouseMove, to, Live()->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Live(), &move);
        op::Release(Live(), to);
        ASSERT_EQ(Elements().size(), 1u);
        op::Click(GearFm->SpeedButton1->Widget());
        op::Click(GearFm->SpeedButton1->Widget());
        if (c.MayBeRefused && Texts().back() == "Gear Analysis Error!!") {
            EXPECT_TRUE(Circles().empty());
            continue;
        }
        EXPECT_EQ(Texts().back(), "Gear Analysis finished!!");
        const std::vector<TCircle*> circles = Circles();
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_NEAR(circles[0]->Diameter, 2.0 * gear.Radius, 0.002);
        EXPECT_NEAR(circles[1]->Diameter, 2.0 * gear.Width, 0.002);
        EXPECT_NEAR(circles[0]->Center.GetX(), circles[1]->Center.GetX(), 1e-12);
        EXPECT_EQ(f.StatusBar1->SimpleText().str().rfind("z=12  ", 0), 0u) << f.StatusBar1->SimpleText().str();
    }
}

}  // namespace
