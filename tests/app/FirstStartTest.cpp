// The main window started as a first run on the simulated machine starts it:
// with the settings file scripts/run gives a new program folder, the live
// timer on the virtual clock, the home search answered with the operator
// moving the table across the reference marks. The tools then measure the
// test part where it lies in the counter's frame; in grey mode they measure
// the frame the camera shows now; a part-system pick that misses says so.
#include "StartedMainWindow.h"

#include "support/Operator.h"
#include "machine/SimOperator.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Micrometre = 0.001;

// The settings file exactly as scripts/run writes it.
std::string FirstStartSettings()
{
    std::ifstream in(DRAVO_FIRST_START_SETTINGS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FirstStart : public StartedMainWindow {
protected:
    // Created and shown as the program's entry makes the forms, on the
    // settings of a first run.
    TMainForm& Start()
    {
        const std::string settings = FirstStartSettings();
        EXPECT_NE(settings.find("[CoeffLinear]"), std::string::npos);
        return CreateAndShow(settings);
    }

    void StartAndSearchHome()
    {
        Start();
        AnswerHomeSearch();
    }
    // A machine position in the counter's frame after the home search:
    // each scale counts down from its reference mark.
    static double CountedX(double x) { return -(x - SimMachine::DefaultReferenceMark(SimAxis::X)); }
    static double CountedY(double y) { return -(y - SimMachine::DefaultReferenceMark(SimAxis::Y)); }


    // The circle tool's three points on the circle about (x, y), then the
    // right press that measures; the circle it adds.
    TCircle* GaugeCircle(double x, double y, double r)
    {
        const size_t before = Elements().size();
        Form().Btn_ToolOfCircleMeasuring->Click();
        for (double degrees : {0.0, 120.0, 240.0}) {
            const double a = degrees * M_PI / 180;
            op::Click(Live(), At(x + r * std::cos(a), y + r * std::sin(a)));
        }
        op::Click(Live(), At(x + r, y), Qt::RightButton);
        if (Elements().size() != before + 1) return nullptr;
        return dynamic_cast<TCircle*>(Elements().back().get());
    }
    // The line tool's two ends on the vertical edge at x from y1 to y2,
    // then the right press; the line it adds.
    TLine* GaugeVerticalLine(double x, double y1, double y2)
    {
        const size_t before = Elements().size();
        Form().Btn_ToolOfLineMeasuring->Click();
        op::Click(Live(), At(x, y1));
        op::Click(Live(), At(x, y2));
        op::Click(Live(), At(x, y2), Qt::RightButton);
        if (Elements().size() != before + 1) return nullptr;
        return dynamic_cast<TLine*>(Elements().back().get());
    }

};

}  // namespace

// The holes and the plate edge measured with the stage standing on them and
// moved a millimetre each way: every result is the part's own position in
// the counter's frame, to a micrometre.
TEST_F(FirstStart, ToolsMeasureThePartWhereItLiesFromTheFirstStart)
{
    StartAndSearchHome();
    TMainForm& f = Form();
    EXPECT_TRUE(f.Calibrate.bLenCenter);
    const double offsets[][2] = {{0.0, 0.0}, {1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}};
    for (const char* name : {"Centre hole R1", "Hole R0.5"}) {
        const SimFeature& hole = Feature(name);
        for (const auto& o : offsets) {
            MoveStage(hole.X + o[0], hole.Y + o[1]);
            TCircle* circle = GaugeCircle(hole.X, hole.Y, hole.Radius);
            ASSERT_NE(circle, nullptr) << name << " at " << o[0] << "," << o[1];
            EXPECT_NEAR(circle->GetCenter().GetX(), CountedX(hole.X), Micrometre) << name << " " << o[0] << "," << o[1];
            EXPECT_NEAR(circle->GetCenter().GetY(), CountedY(hole.Y), Micrometre) << name << " " << o[0] << "," << o[1];
            EXPECT_NEAR(circle->GetRadius(), hole.Radius, Micrometre) << name << " " << o[0] << "," << o[1];
        }
    }
    const double edge = SimTestPartLayout::PlateLeft;
    const double y = Feature("Centre hole R1").Y;
    for (const auto& o : offsets) {
        MoveStage(edge + o[0], y + o[1]);
        TLine* line = GaugeVerticalLine(edge, y - 0.4, y + 0.4);
        ASSERT_NE(line, nullptr) << o[0] << "," << o[1];
        EXPECT_NEAR(line->GetStart().GetX(), CountedX(edge), Micrometre) << o[0] << "," << o[1];
        EXPECT_NEAR(line->GetEnd().GetX(), CountedX(edge), Micrometre) << o[0] << "," << o[1];
    }
}

// In grey mode the live loop keeps the colour frame the tools read current:
// after a move of 0.05 mm the centre hole is measured where it is now.
TEST_F(FirstStart, GreyModeMeasuresTheFrameOfTheMovedStage)
{
    StartAndSearchHome();
    TMainForm& f = Form();
    const SimFeature& hole = Feature("Centre hole R1");
    MoveStage(hole.X, hole.Y);
    TCircle* colour = GaugeCircle(hole.X, hole.Y, hole.Radius);
    ASSERT_NE(colour, nullptr);
    EXPECT_NEAR(colour->GetCenter().GetX(), CountedX(hole.X), Micrometre);

    f.CameraGray[f.CurrentCamera] = true;
    for (double dx : {0.05, 0.1}) {
        MoveStage(hole.X + dx, hole.Y);
        ASSERT_TRUE(f.GrayFrame);
        // The colour frame shows the grey frame's picture.
        ASSERT_EQ(f.ColourImage.GetWidth(), f.GrayImage.GetWidth());
        ASSERT_EQ(f.ColourImage.GetHeight(), f.GrayImage.GetHeight());
        for (int v = 0; v < H; v += 53)
            for (int u = 0; u < W; u += 61) {
                const unsigned char g = *f.GrayImage.PixelAddress(u, v);
                const unsigned char* c = f.ColourImage.PixelAddress(u, v);
                ASSERT_EQ(std::vector<int>({c[0], c[1], c[2]}), std::vector<int>({g, g, g})) << u << "," << v;
            }
        TCircle* grey = GaugeCircle(hole.X, hole.Y, hole.Radius);
        ASSERT_NE(grey, nullptr) << dx;
        EXPECT_NEAR(grey->GetCenter().GetX(), CountedX(hole.X), Micrometre) << dx;
        EXPECT_NEAR(grey->GetCenter().GetY(), CountedY(hole.Y), Micrometre) << dx;
    }
}

namespace {

// The feature view's pixel of a circle's centre.
QPoint CentreOnView(const TCircle& circle)
{
    return QPoint(circle.GetCenter().GetPixelX(), circle.GetCenter().GetPixelY());
}

}  // namespace

// A right press that misses the picked circle's centre by more than 5
// pixels: the tools' missed beep and the command's status text. The
// translate command ends on the miss and the coordinate commands are open
// again, so it is chosen anew and the next press at the centre sets the
// origin; the rotate command waits for its pick and keeps them closed.
TEST_F(FirstStart, MissedPartSystemPickTellsTheOperator)
{
    StartAndSearchHome();
    TMainForm& f = Form();
    const SimFeature& hole = Feature("Centre hole R1");
    MoveStage(hole.X, hole.Y);
    TCircle* circle = GaugeCircle(hole.X, hole.Y, hole.Radius);
    ASSERT_NE(circle, nullptr);
    f.PageControl1->SetActivePage(f.TS_Geometric);
    QWidget* view = f.InspectImg->Widget();
    const QPoint centre = CentreOnView(*circle);
    // Far enough inside the circle to be near neither its centre nor an
    // edge point it was measured from.
    ASSERT_GT(circle->GetPixelRadius(), 24.0);
    const QPoint miss = centre + QPoint(9, 9);

    struct Case {
        TMenuItem* Command;
        const char* Status;
        bool Ends;
    };
    const Case cases[] = {{f.T_TranslateCoordinate, "Translate Coordinate", true},
                          {f.T_RotateCoordinate, "Rotate Coordinate", false}};
    for (const Case& c : cases) {
        f.Btn_MachineOrigin->Click();
        c.Command->Click();
        ASSERT_FALSE(f.T_TranslateCoordinate->Enabled()) << c.Status;
        f.StatusBar1->SetSimpleText("");
        QMouseEvent move(QEvent::MouseMove, centre, view->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        ClearRecordedBeeps();
        const size_t shown = Responder().Shown().size();
        op::Click(view, miss, Qt::RightButton);
        ASSERT_EQ(RecordedBeeps().size(), 1u) << c.Status;
        EXPECT_EQ(RecordedBeeps()[0].Frequency, 700u) << c.Status;
        EXPECT_EQ(RecordedBeeps()[0].Duration, 50u) << c.Status;
        EXPECT_EQ(f.StatusBar1->SimpleText().str(), c.Status);
        EXPECT_EQ(Responder().Shown().size(), shown) << c.Status;
        for (TMenuItem* item : {f.T_TranslateCoordinate, f.Btn_TranslateCoordinate, f.T_RotateCoordinate,
                                f.T_2PointsFormX, f.Btn_TwoLinesIntersection})
            EXPECT_EQ(item->Enabled(), c.Ends) << c.Status << " " << item->Name().str();
        EXPECT_EQ(f.T_RePan->Enabled(), !c.Ends) << c.Status;
        EXPECT_EQ(f.GeometricSet.ToolKind, c.Ends ? ToolNoneAfterSystem : ToolRotateCode) << c.Status;
    }

    // Translate chosen anew: a press at the centre sets the origin there.
    f.Btn_MachineOrigin->Click();
    f.T_TranslateCoordinate->Click();
    ClearRecordedBeeps();
    Responder().Answer(IDOK);
    op::Click(view, centre, Qt::RightButton);
    EXPECT_TRUE(RecordedBeeps().empty());
    EXPECT_EQ(Texts().back(), "Finished!");
    EXPECT_DOUBLE_EQ(f.GeometricSet.Grid.PartOrigin.GetX(), circle->GetCenter().GetX());
    EXPECT_DOUBLE_EQ(f.GeometricSet.Grid.PartOrigin.GetY(), circle->GetCenter().GetY());
}

// The first run's live timer ticks every 40 ms (a settings file without the
// key keeps 150 ms): a stage move shows in the frame 40 ms later, and one
// second of the live loop grabs 25 frames.
TEST_F(FirstStart, TheLiveImageFollowsTheStageEvery40Ms)
{
    StartAndSearchHome();
    TMainForm& f = Form();
    EXPECT_EQ(f.LiveTimerInterval, 40);
    EXPECT_EQ(f.timerLive->Interval(), 40u);
    const SimFeature& hole = Feature("Centre hole R1");
    MoveStage(hole.X, hole.Y);
    auto frame = [&f] {
        std::vector<unsigned char> pixels;
        for (int v = 0; v < H; ++v)
            pixels.insert(pixels.end(), f.ColourImage.PixelAddress(0, v), f.ColourImage.PixelAddress(0, v) + W * 3);
        return pixels;
    };
    const std::vector<unsigned char> before = frame();
    machine.SetPosition(SimAxis::X, hole.X + 0.2);
    AdvanceVirtualClock(40);
    EXPECT_NE(frame(), before);

    int ticks = 0;
    {
        const auto counting = f.timerLive->OnTimer;
        f.timerLive->OnTimer = [&](TObject* sender) {
            ++ticks;
            counting(sender);
        };
        AdvanceVirtualClock(1000);
        f.timerLive->OnTimer = counting;
    }
    EXPECT_EQ(ticks, 25);
}
