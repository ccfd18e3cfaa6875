// The gear analysis wizard on the main window as the program builds it: its
// steps through the bound buttons, and the analysis on synthetic outlines
// put into the document as point clouds.
#include "CommandRig.h"

#include "app/ProgramEntry.h"
#include "commands/GearFm.h"
#include "geometry/Circle.h"
#include "geometry/Point2DCollect.h"
#include "program/MeasuringProgram.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// X and Y run in parallel: index i in both is one point.
struct Outline {
    std::vector<double> X, Y;
};

// A gear's outline with radial flanks, each tooth half a pitch wide, the
// first one centred at turnDeg: one point every `step` millimetres along the
// tip arcs, the flanks and the root arcs. Only the directions from fromDeg
// up to toDeg (about the centre) are kept; the tooth `missing` (counted from
// the first) is left out, its place a root arc.
Outline GearOutline(int teeth, double tip, double root, double turnDeg, double cx, double cy, double fromDeg = 0.0,
                    double toDeg = 360.0, int missing = -1, double step = 0.005)
{
    Outline o;
    // In radians; for 12 teeth it is 30 degrees, of which the tip arc takes 15 and the root arc
    // 15.
    const double pitch = 2.0 * Pi / teeth;
    auto put = [&](double r, double a) {
        // The turn is taken off first, so fromDeg and toDeg count from the first tooth's centre,
        // not from the x axis. Adding 3600 keeps fmod's argument positive: with 12 teeth the first
        // tip arc starts at -7.5 degrees, which becomes 3592.5 and then 352.5.
        double deg = std::fmod((a - turnDeg * Pi / 180.0) * 180.0 / Pi + 3600.0, 360.0);
        if (deg < fromDeg || deg >= toDeg) return;
        o.X.push_back(cx + r * std::cos(a));
        o.Y.push_back(cy + r * std::sin(a));
    };
    auto arc = [&](double r, double a0, double a1) {
        // The count is cut to a whole number and the end point is left out, because the next piece
        // starts there and would double it. A tip arc of radius 1.75 over 15 degrees is 0.458 mm
        // long and gets 91 points.
        const int n = static_cast<int>(r * (a1 - a0) / step);
        for (int i = 0; i < n; ++i) put(r, a0 + (a1 - a0) * i / n);
    };
    auto flank = [&](double a, double r0, double r1) {
        // The radius may rise or fall, hence the absolute value. Between 1.75 and 1.3125 this
        // gives 87 points, again without the end point.
        const int n = static_cast<int>(std::fabs(r1 - r0) / step);
        for (int i = 0; i < n; ++i) put(r0 + (r1 - r0) * i / n, a);
    };
    for (int k = 0; k < teeth; ++k) {
        const double c = turnDeg * Pi / 180.0 + k * pitch;
        if (k == missing) {
            // The missing tooth's place stays at root radius, so it needs no falling flank either.
            arc(root, c - pitch / 4, c + pitch / 4);
        } else {
            arc(tip, c - pitch / 4, c + pitch / 4);
            flank(c + pitch / 4, tip, root);
        }
        arc(root, c + pitch / 4, c + 3 * pitch / 4);
        // The rising flank belongs to the next tooth, so it is dropped when that one is missing.
        // The modulo lets the last tooth look at the first; the default of -1 matches no tooth.
        if ((k + 1) % teeth != missing) flank(c + 3 * pitch / 4, root, tip);
    }
    return o;
}

// The tests either call AnalyseGear directly or go through the step buttons. Both work on the
// cloud in the form's document and leave their result there and in the status bar.
class GearWizardTest : public CommandRig {
protected:
    GearWizardTest()
    {
        form->BindDocumentViews();
        wizard = std::make_unique<TGearFm>(nullptr);
        wizard->Window = form.get();
        GearFm = wizard.get();
        AnswerBoxes({});
    }
    ~GearWizardTest() override
    {
        // The wizard holds a pointer to the form, so it is freed here, while the form of the base
        // class still exists. The global is cleared first.
        GearFm = nullptr;
        wizard.reset();
    }
    void AddCloud(const Outline& o)
    {
        auto cloud = std::make_unique<TPoint2DCollect>();
        // The count is set before the loop, which writes the points by index.
        cloud->SetCount(static_cast<int>(o.X.size()));
        for (size_t i = 0; i < o.X.size(); ++i) {
            cloud->GetPoints()[i].SetX(o.X[i]);
            cloud->GetPoints()[i].SetY(o.Y[i]);
        }
        // The cloud goes straight into the element list, without a measurement, and the document
        // owns it from here on.
        form->GeometricSet.Elements.push_back(std::move(cloud));
    }
    // The pointers stay owned by the document and are valid only until it is cleared. They keep
    // document order, and the tests rely on the tip circle coming before the root circle.
    std::vector<const TCircle*> Circles() const
    {
        std::vector<const TCircle*> circles;
        for (const auto& e : form->GeometricSet.Elements)
            if (const auto* c = dynamic_cast<const TCircle*>(e.get())) circles.push_back(c);
        return circles;
    }
    void Forward() { Click(wizard->SpeedButton1); }
    void Back() { Click(wizard->SpeedButton2); }

    std::unique_ptr<TGearFm> wizard;
};

TEST_F(GearWizardTest, AnalysisOfSyntheticClouds)
{
    struct Case {
        const char* Name;
        Outline Cloud;
        // Tells a document without any cloud from one whose cloud has no points.
        bool HasCloud;
        bool Finished;
        double Cx, Cy;
    };
    const Outline gear = GearOutline(12, 1.75, 1.3125, 0.0, 151.0, 88.0);
    Outline circle;
    for (int i = 0; i < 2000; ++i) {
        circle.X.push_back(std::cos(2 * Pi * i / 2000));
        circle.Y.push_back(std::sin(2 * Pi * i / 2000));
    }
    Outline twenty;
    // Evenly spread samples of the good gear: 20 points over 12 teeth are fewer than two a tooth,
    // so the teeth cannot be told from them.
    for (size_t i = 0; i < 20; ++i) {
        twenty.X.push_back(gear.X[i * gear.X.size() / 20]);
        twenty.Y.push_back(gear.Y[i * gear.Y.size() / 20]);
    }
    // The refused outlines each break one condition: no teeth, only half the turn, too few teeth,
    // unequal gaps, too few points, or no cloud. With one of 12 teeth missing, one gap is 45
    // degrees wide and the others 15.
    const Case cases[] = {
        {"the 12-tooth gear", gear, true, true, 151.0, 88.0},
        {"turned 7 degrees, centred at (5, -3)", GearOutline(12, 1.75, 1.3125, 7.0, 5.0, -3.0), true, true, 5.0, -3.0},
        {"a circle of radius 1", circle, true, false, 0, 0},
        {"half the gear", GearOutline(12, 1.75, 1.3125, 0.0, 151.0, 88.0, 0.0, 180.0), true, false, 0, 0},
        {"a two-tooth profile", GearOutline(2, 1.75, 1.3125, 0.0, 0.0, 0.0), true, false, 0, 0},
        {"uneven teeth (one missing)", GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0, 0.0, 360.0, 4), true, false, 0, 0},
        {"20 points", twenty, true, false, 0, 0},
        {"no point cloud", {}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One wizard and one form serve all cases, so the last case's circles and status text must
        // go first.
        form->GeometricSet.Clear();
        form->StatusBar1->SetSimpleText("");
        if (c.HasCloud) AddCloud(c.Cloud);
        const size_t before = form->GeometricSet.Elements.size();
        EXPECT_EQ(wizard->AnalyseGear(), c.Finished);
        // A refused analysis must leave no trace: no element added and the status bar still as
        // emptied above.
        if (!c.Finished) {
            EXPECT_EQ(form->GeometricSet.Elements.size(), before);
            EXPECT_EQ(form->StatusBar1->SimpleText(), "");
            continue;
        }
        // The diameters are twice the radii, 2 * 1.75 = 3.5 and 2 * 1.3125 = 2.625. The module is
        // 3.5 / (12 + 2) = 0.25.
        EXPECT_EQ(form->StatusBar1->SimpleText(), "z=12  m=0.2500  da=3.5000  df=2.6250");
        const std::vector<const TCircle*> circles = Circles();
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_NEAR(circles[0]->Diameter, 3.5, 1e-4);
        EXPECT_NEAR(circles[1]->Diameter, 2.625, 1e-4);
        for (const TCircle* made : circles) {
            EXPECT_NEAR(made->Center.GetX(), c.Cx, 1e-4);
            EXPECT_NEAR(made->Center.GetY(), c.Cy, 1e-4);
        }
    }
}

// The half-degree bins see a gap only where one bin lies wholly in it. Each
// gap here is half a pitch, 360 / teeth bins wide: up to 170 teeth (2.1 bins)
// every gap is seen whatever the turn, from 190 (1.9 bins) some are lost at
// some turns, and the count is refused; 180 (exactly 2 bins) may go either
// way. A finished analysis always has the true count.
TEST_F(GearWizardTest, ToothCountsFrom20To300ReadTrueOrAreRefused)
{
    struct Case {
        int Teeth;
        enum { Read, Refused, Either } Expect;
    };
    const Case cases[] = {{20, Case::Read},      {48, Case::Read},     {90, Case::Read},     {120, Case::Read},
                          {150, Case::Read},     {170, Case::Read},    {180, Case::Either},  {190, Case::Refused},
                          {200, Case::Refused},  {240, Case::Refused}, {300, Case::Refused}};
    for (const Case& c : cases)
        for (const double turn : {0.0, 0.13, 0.29, 0.41}) {
            SCOPED_TRACE(std::to_string(c.Teeth) + " teeth turned " + std::to_string(turn) + " degrees");
            form->GeometricSet.Clear();
            form->StatusBar1->SetSimpleText("");
            AddCloud(GearOutline(c.Teeth, 1.75, 1.3125, turn, 151.0, 88.0));
            const bool finished = wizard->AnalyseGear();
            // Either has no check of its own here, but the checks below still hold it to a true
            // count or to no result at all.
            if (c.Expect == Case::Read) {
                EXPECT_TRUE(finished);
            }
            if (c.Expect == Case::Refused) {
                EXPECT_FALSE(finished);
            }
            if (!finished) {
                EXPECT_TRUE(Circles().empty());
                EXPECT_EQ(form->StatusBar1->SimpleText(), "");
                continue;
            }
            const std::string text = form->StatusBar1->SimpleText().str();
            // Finding the text at position 0 makes this a prefix test. The two spaces after the
            // number keep 20 from matching 200. The module changes with the count, so the rest is
            // not compared.
            EXPECT_EQ(text.rfind("z=" + std::to_string(c.Teeth) + "  ", 0), 0u) << text;
            const std::vector<const TCircle*> circles = Circles();
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_NEAR(circles[0]->Diameter, 3.5, 1e-4);
            EXPECT_NEAR(circles[1]->Diameter, 2.625, 1e-4);
        }
}

// Through the wizard's buttons: 200 teeth end with the failure text.
TEST_F(GearWizardTest, AnUnresolvedCountEndsWithTheFailureText)
{
    // Opening the wizard runs New, so the cloud has to be added after this click. Two presses of
    // Forward then reach the last step, and the third runs the analysis.
    Click(form->N2);
    Forward();
    AddCloud(GearOutline(200, 1.75, 1.3125, 0.0, 0.0, 0.0));
    Forward();
    // Cleared so that the text checked below can come only from the last press.
    boxes.clear();
    Forward();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Gear Analysis Error!!"});
    EXPECT_TRUE(Circles().empty());
    EXPECT_FALSE(wizard->Visible());
}

// The outline is divided by 25.4 and the results must be in the same unit: 3.5 / 25.4 = 0.1378,
// 2.625 / 25.4 = 0.1033 and 0.25 / 25.4 = 0.0098.
TEST_F(GearWizardTest, AnInchDocumentGetsItsValuesInInches)
{
    form->GeometricSet.InchFlag = true;
    Outline gear = GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0);
    for (double& v : gear.X) v /= 25.4;
    for (double& v : gear.Y) v /= 25.4;
    AddCloud(gear);
    ASSERT_TRUE(wizard->AnalyseGear());
    EXPECT_EQ(form->StatusBar1->SimpleText(), "z=12  m=0.0098  da=0.1378  df=0.1033");
    const std::vector<const TCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    // The tolerance is tighter than in the millimetre tests because the values are about 25 times
    // smaller.
    EXPECT_NEAR(circles[0]->Diameter, 3.5 / 25.4, 1e-5);
}

TEST_F(GearWizardTest, ShowingRunsNewAndShowsTheFirstStep)
{
    AddCloud(GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0));
    pending = {IDNO};  // the save question of New
    Click(form->N2);
    ASSERT_TRUE(wizard->Visible());
    // The wizard must not block the main window, since the gear is measured there between two
    // steps.
    EXPECT_FALSE(wizard->Modal());
    EXPECT_EQ(wizard->FormStyle(), fsStayOnTop);
    EXPECT_EQ(wizard->Caption(), "Analysis  Gear Material");
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    // The one box is the save question, asked because the document held a cloud.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(wizard->Panel1->Visible());
    EXPECT_FALSE(wizard->Panel2->Visible());
    EXPECT_FALSE(wizard->Panel3->Visible());
    EXPECT_EQ(wizard->SpeedButton1->Caption(), "下一步");
    EXPECT_FALSE(wizard->SpeedButton2->Visible());
    EXPECT_EQ(wizard->SpeedButton2->Caption(), "++");
    EXPECT_EQ(wizard->Step, 0);
}

// Cancel stops New but not the wizard: it still opens at its first step, with the old cloud in the
// document.
TEST_F(GearWizardTest, CancelOfTheSaveQuestionKeepsTheDocumentAndShowsStepOne)
{
    AddCloud(GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0));
    pending = {IDCANCEL};
    Click(form->N2);
    EXPECT_EQ(form->GeometricSet.Elements.size(), 1u);
    EXPECT_TRUE(wizard->Visible());
    EXPECT_TRUE(wizard->Panel1->Visible());
}

TEST_F(GearWizardTest, ForwardThreeTimesAnalysesOnceReportsAndCloses)
{
    Click(form->N2);
    Forward();
    EXPECT_TRUE(wizard->Panel2->Visible());
    EXPECT_TRUE(wizard->SpeedButton2->Visible());
    Forward();
    EXPECT_TRUE(wizard->Panel3->Visible());
    EXPECT_EQ(wizard->SpeedButton1->Caption(), "確定");
    // Back from step 2 keeps the caption.
    Back();
    EXPECT_EQ(wizard->Step, 1);
    EXPECT_TRUE(wizard->Panel2->Visible());
    EXPECT_EQ(wizard->SpeedButton1->Caption(), "確定");
    Forward();
    boxes.clear();
    Forward();
    // No cloud was added, so the analysis fails. The wizard still goes back to step 0 and hides,
    // which lets the next click on N2 start afresh.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Gear Analysis Error!!"});
    EXPECT_EQ(boxes[0].Caption, "Dravo");
    EXPECT_EQ(boxes[0].Flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(wizard->Step, 0);
    EXPECT_FALSE(wizard->Visible());

    // With a gear measured in between, the same three presses finish.
    Click(form->N2);
    Forward();
    AddCloud(GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0));
    Forward();
    boxes.clear();
    Forward();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Gear Analysis finished!!"});
    // The tip and root circles, added beside the cloud.
    EXPECT_EQ(Circles().size(), 2u);
    EXPECT_FALSE(wizard->Visible());
}

// Going back to the first step empties the document like opening the wizard does. The cloud makes
// New ask its save question, which the pending answer settles.
TEST_F(GearWizardTest, BackFromStepOneRunsNewAgain)
{
    Click(form->N2);
    Forward();
    AddCloud(GearOutline(12, 1.75, 1.3125, 0.0, 0.0, 0.0));
    pending = {IDNO};
    Back();
    EXPECT_EQ(wizard->Step, 0);
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    EXPECT_TRUE(wizard->Panel1->Visible());
    EXPECT_FALSE(wizard->SpeedButton2->Visible());
}

// The two states differ in what the user sees: teaching refuses with a message, a running program
// ignores the click silently.
TEST_F(GearWizardTest, RefusedWhileTeachingAndIgnoredWhileRunning)
{
    form->AutoInspection.RecordingOn = 1;
    form->AutoInspection.RecordMode = 1;
    Click(form->N2);
    EXPECT_FALSE(wizard->Visible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Learning mode is not available!!");
    EXPECT_EQ(boxes[0].Caption, "Dravo");
    // Switched off before the run starts, so that the second click meets the run mode alone.
    form->AutoInspection.RecordingOn = 0;

    form->AutoInspection.RunMode = 1;
    Click(form->N2);
    EXPECT_FALSE(wizard->Visible());
    // Still the one box from the teaching click: the second click added none.
    EXPECT_EQ(boxes.size(), 1u);
    form->AutoInspection.RunMode = 0;
}

}  // namespace
