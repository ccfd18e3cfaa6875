// The steps the measuring object records while a measuring program is
// taught: each tool used on frames of the simulated camera as the operator
// uses it, once with recording off (the element, no step) and once with it
// on (the step with its op code, the press's stage, lamps and zoom, the
// tool's fields, a copy of the element and its line in the step list).
#include "LiveImageRig.h"

#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Rectangle.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"
#include "machine/LampManager.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "program/MeasuringProgram.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Spot = std::pair<double, double>;  // a machine position

// n points of the ellipse about (cx, cy) with semi-axes a, b, the a axis
// turned by degrees; n points of a circle with a = b.
std::vector<Spot> Around(double cx, double cy, double a, double b, double degrees, std::vector<double> at)
{
    const double t = degrees * M_PI / 180.0;
    std::vector<Spot> spots;
    for (double deg : at) {
        const double s = deg * M_PI / 180.0;
        const double u = a * std::cos(s), v = b * std::sin(s);
        spots.push_back({cx + u * std::cos(t) - v * std::sin(t), cy + u * std::sin(t) + v * std::cos(t)});
    }
    return spots;
}

std::string Text(const TElement& e)
{
    std::ostringstream out;
    e.WriteToStream(out);
    return out.str();
}

class StepRecorders : public LiveImageRig {
protected:
    StepRecorders()
    {
        list = new TListBox(&form, &form);
        program.Document = &doc;
        program.StepList = list;
        program.LampState = &lamps;
        lamps.Level[0] = 120;
        lamps.Level[3] = 45;
        lamps.Level[4] = 200;
        lamps.SegmentMask = 0x5;
        calibration.CurrentZoomStep = TZoomStep{3, 2.5};
        card.Device[2] = 0.75f;
        ui.Measure.DetectPixels = 7;
        // The light panel: Auto, the bar at 120, of the on buttons LED11
        // and LED41 shown.
        for (TSpeedButton*& button : program.LampButtons) {
            button = new TSpeedButton(&form, &form);
            button->SetVisible(false);
        }
        program.LampButtons[6]->SetVisible(true);
        program.LampButtons[9]->SetVisible(true);
        bar = new TTrackBar(&form, &form);
        bar->SetMin(50);
        bar->SetMax(254);
        bar->SetPosition(120);
        program.LampTrackBar = bar;
        program.LampModeState = &lampMode;
        ui.SetAutoInspection(&program);
    }
    ~StepRecorders() override { ui.SetAutoInspection(nullptr); }
    TTrackBar* bar = nullptr;
    uint8_t lampMode = 1;

    void Teach(bool on)
    {
        program.RecordingOn = on ? 1 : 0;
        program.RecordMode = on ? 1 : 0;
    }
    using LiveImageRig::At;
    QPoint At(const Spot& s) const { return LiveImageRig::At(s.first, s.second); }
    std::string Line(size_t i) const { return list->Items()->Strings(static_cast<int>(i)).str(); }

    // What every image-side step carries: the op code, the stage of the
    // press, the lamps, the zoom step, the detect pixels and scale 1; the
    // copy of the newest element with the step's number; the step's line.
    void ExpectImageStep(size_t index, uint16_t op, const std::string& description, bool producesElement = true)
    {
        ASSERT_LT(index, program.Steps.size());
        const TAutoMethodInspection& s = program.Steps[index];
        EXPECT_EQ(s.OpCode, op);
        EXPECT_NEAR(s.StageX, stage.Stage.X, 1e-3);
        EXPECT_NEAR(s.StageY, stage.Stage.Y, 1e-3);
        EXPECT_NEAR(s.StageZ, 0.75, 1e-6);
        EXPECT_EQ(s.LampLevels[0], 120);
        EXPECT_EQ(s.LampLevels[3], 45);
        EXPECT_EQ(s.LampLevels[4], 200);
        EXPECT_EQ(s.LampFlag, 1);
        EXPECT_EQ(s.LampMode, 1);
        EXPECT_EQ(s.LampPosition, 120);
        EXPECT_EQ((std::vector<bool>(s.LampOn, s.LampOn + 5)), (std::vector<bool>{false, true, false, false, true}));
        EXPECT_EQ(s.ZoomSetting.ZoomPulse, 3);
        EXPECT_DOUBLE_EQ(s.ZoomSetting.Ratio, 2.5);
        EXPECT_EQ(s.DetectPixels, 7);
        EXPECT_DOUBLE_EQ(s.Scale, 1.0);
        const std::string number = std::to_string(index + 1);
        ASSERT_EQ(list->Items()->Count(), static_cast<int>(program.Steps.size()));
        if (!producesElement) {
            EXPECT_FALSE(s.Copy1);
            EXPECT_EQ(Line(index), number + description);
            return;
        }
        ASSERT_FALSE(doc.Elements.empty());
        const TElement& element = *doc.Elements.back();
        EXPECT_EQ(s.ElementIndex, static_cast<int32_t>(doc.Elements.size()) - 1);
        EXPECT_EQ(element.Number, static_cast<int>(index));
        ASSERT_TRUE(s.Copy1);
        EXPECT_EQ(s.Copy1->GetTypeName(), element.GetTypeName());
        // The copy of this element, as the copy rule makes it (a line's
        // mid point, say, is not copied).
        const auto fresh = CopyElement(element);
        ASSERT_TRUE(fresh);
        fresh->Number = static_cast<int>(index);
        EXPECT_EQ(Text(*s.Copy1), Text(*fresh));
        EXPECT_EQ(s.Copy1->Number, static_cast<int>(index));
        EXPECT_EQ(Line(index), number + description + " [" + std::to_string(doc.Elements.size()) + "] ");
    }

    TListBox* list;
    TLampManager lamps;
    TAutoInspection program;
};

// The window and object tools on their release: the normalised window (the
// drag runs from the lower right to the upper left) and no click points.
TEST_F(StepRecorders, WindowAndObjectToolsRecordTheirWindow)
{
    struct Case {
        const char* Name;
        void (TMeasureUI::*Select)();
        Spot View;
        Spot From, To;  // the same spot for a click
        uint16_t Op;
        const char* Description;
        const char* Type;
    };
    const Case cases[] = {
        {"points", &TMeasureUI::SelectPointInRectangle, {120.0, 100.0}, {120.3, 99.6}, {119.7, 100.4}, 1,
         " : [Image Rectangular Select Point]", "Point2DCollect"},
        {"line", &TMeasureUI::SelectLineInRectangle, {120.0, 100.0}, {120.3, 99.6}, {119.7, 100.4}, 2,
         " : [Image Rectangular Select Line]", "RegressionLine"},
        {"circle", &TMeasureUI::SelectCircleInRectangle, {166.0, 101.0}, {166.25, 100.75}, {165.75, 101.25}, 3,
         " : [Image Rectangular Select Circle]", "Circle"},
        {"ellipse", &TMeasureUI::SelectEllipseInRectangle, {128.0, 111.0}, {130.3, 109.0}, {125.7, 113.0}, 4,
         " : [Image Rectangular Select Ellipse]", "Ellipse"},
        {"arc", &TMeasureUI::SelectArcInRectangle, {128.0, 100.0}, {128.7, 99.3}, {127.3, 100.0}, 5,
         " : [Image Rectangular Select Arc]", "Arc"},
        {"centroid", &TMeasureUI::SelectObjectOfCentroid, {128.0, 100.0}, {128.7, 99.3}, {127.3, 100.7}, 6,
         " : [Image Rectangular Select Centroid]", "Point2D"},
        {"object point", &TMeasureUI::SelectObjectOfPoint, {128.0, 100.0}, {128.0, 100.0}, {128.0, 100.0}, 28,
         " : [Image Object of Point Measurring]", "Point2DCollect"},
        {"object line", &TMeasureUI::SelectObjectOfLine, {120.0, 100.0}, {121.5, 100.0}, {121.5, 100.0}, 29,
         " : [Image Object of Line Measurring]", "RegressionLine"},
        {"object circle", &TMeasureUI::SelectObjectOfCircle, {128.0, 100.0}, {128.0, 100.0}, {128.0, 100.0}, 30,
         " : [Image Object of Circle Measurring]", "Circle"},
        {"object ellipse", &TMeasureUI::SelectObjectOfEllipse, {128.0, 111.0}, {128.0, 111.0}, {128.0, 111.0}, 31,
         " : [Image Object of Ellipse Measurring]", "Ellipse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        View(c.View.first, c.View.second);
        (ui.*c.Select)();
        const QPoint a = At(c.From), b = At(c.To);
        const auto measure = [&] {
            if (a == b)
                Click(a);
            else
                Drag(a, b);
        };
        Teach(false);
        const size_t elements = doc.Elements.size();
        const size_t steps = program.Steps.size();
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 1);
        EXPECT_EQ(program.Steps.size(), steps);

        Teach(true);
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 2);
        ASSERT_EQ(program.Steps.size(), steps + 1);
        EXPECT_EQ(doc.Elements.back()->GetTypeName().str(), c.Type);
        ExpectImageStep(steps, c.Op, c.Description);
        const TAutoMethodInspection& s = program.Steps.back();
        EXPECT_EQ(s.PixelRect, TRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                                     std::max(a.y(), b.y())));
        EXPECT_EQ(s.ImagePoint1.X, 0.0);  // not a click window of ops 1 to 5
        EXPECT_EQ(s.ImagePoint2.X, 0.0);
    }
    EXPECT_TRUE(boxes.empty());
}

// A window that finds several circles while teaching would add elements
// that no step repeats: it adds none and shows the learning box.
TEST_F(StepRecorders, WindowThatFindsSeveralElementsIsRefusedWhileTeaching)
{
    View(166.0, 101.0);
    ui.SelectCircleInRectangle();
    const QPoint a = At(165.25, 101.27), b = At(166.75, 100.73);  // three dots
    Teach(true);
    Drag(a, b);
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(program.Steps.empty());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Learning mode is not available!!"}));
    EXPECT_EQ(boxes.back().Caption, "Dravo");

    Teach(false);
    Drag(a, b);
    EXPECT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(boxes.size(), 1u);
}

// The seven gauging tools: their handles placed with left clicks, the
// measurement run by a right click on the last one. The tool's search
// direction and band widths stand for what the operator sets by dragging
// the tool's arrow and rings.
TEST_F(StepRecorders, GaugingToolsRecordTheirHandlesAndParameters)
{
    enum class Mid { Ends, Centre, ArcEnds };
    struct Case {
        const char* Name;
        void (TMeasureUI::*Select)();
        Spot View;
        std::vector<Spot> Clicks;
        std::function<void(TMeasure&)> Adjust;
        uint16_t Op;
        const char* Description;
        const char* Type;
        Mid Middle;
        uint8_t Flag;
        int32_t Parameter1, Parameter2, Parameter3;
    };
    const auto hole = [](std::vector<double> at) { return Around(128.0, 100.0, 0.5, 0.5, 0.0, std::move(at)); };
    const Case cases[] = {
        {"point", &TMeasureUI::SelectToolOfPoint, {120.0, 100.0}, {{119.8, 100.0}, {120.2, 100.0}},
         [](TMeasure& m) { m.PointTool.Reversed = true; }, 10, " : [Image Point]", "Point2D", Mid::Ends, 1, 0,
         0, 0},
        {"line", &TMeasureUI::SelectToolOfLine, {120.0, 100.0}, {{120.0, 99.6}, {120.0, 100.4}},
         [](TMeasure& m) { m.LineTool.Reversed = true; }, 11, " : [Image Line]", "Line", Mid::Ends, 1, 6, 0, 0},
        {"circle", &TMeasureUI::SelectToolOfCircle, {128.0, 100.0}, hole({0.0, 120.0, 240.0}),
         [](TMeasure& m) {
             m.CircleTool.SearchSide = 1;
             m.CircleTool.OuterWidth = 9.6;
         },
         12, " : [Image Circle]", "Circle", Mid::Centre, 1, 0, 7, 9},
        {"arc", &TMeasureUI::SelectToolOfArc, {128.0, 100.0}, hole({200.0, 270.0, 340.0}),
         [](TMeasure& m) {
             m.ArcTool.SearchSide = true;
             m.ArcTool.InnerWidth = 5.5;
         },
         13, " : [Image Arc]", "Arc", Mid::ArcEnds, 1, 0, 5, 7},
        {"ellipse", &TMeasureUI::SelectToolOfEllipse, {128.0, 111.0},
         Around(128.0, 111.0, 2.0, 1.2, 30.0, {0.0, 72.0, 144.0, 216.0, 288.0}),
         [](TMeasure& m) { m.EllipseTool.SearchSide = 1; }, 14, " : [Image Ellipse]", "Ellipse", Mid::Centre, 1, 0,
         7, 7},
        {"point group", &TMeasureUI::SelectToolOfPointGroup, {120.0, 100.0}, {{120.0, 99.6}, {120.0, 100.4}},
         [](TMeasure& m) { m.PointGroupTool.Reversed = true; }, 15, " : [image Point Clouds measuring]",
         "Point2DCollect", Mid::Ends, 1, 6, 0, 0},
        {"edge point", &TMeasureUI::SelectEdgePoint, {120.0, 100.0}, {{119.8, 100.0}, {120.3, 100.0}},
         [](TMeasure&) {}, 16, " : [Image Edge Point]", "Point2D", Mid::Ends, 0, 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        View(c.View.first, c.View.second);
        const auto measure = [&] {
            (ui.*c.Select)();
            for (const Spot& s : c.Clicks) Click(At(s));
            c.Adjust(ui.Measure);
            Click(At(c.Clicks.back()), Qt::RightButton);
        };
        Teach(false);
        const size_t elements = doc.Elements.size();
        const size_t steps = program.Steps.size();
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 1);
        EXPECT_EQ(program.Steps.size(), steps);

        Teach(true);
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 2);
        ASSERT_EQ(program.Steps.size(), steps + 1);
        EXPECT_EQ(doc.Elements.back()->GetTypeName().str(), c.Type);
        ExpectImageStep(steps, c.Op, c.Description);
        const TAutoMethodInspection& s = program.Steps.back();

        // The handles as clicked, in pixels and on the machine; the ones
        // after them untouched.
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const TImgPoint& h = s.ImagePoints1[i];
            if (i >= c.Clicks.size()) {
                EXPECT_TRUE(h.PixelX == 0.0 && h.PixelY == 0.0 && h.X == 0.0 && h.Y == 0.0);
                continue;
            }
            const QPoint p = At(c.Clicks[i]);
            EXPECT_NEAR(h.PixelX, p.x(), 1e-6);
            EXPECT_NEAR(h.PixelY, p.y(), 1e-6);
            EXPECT_NEAR(h.X, c.Clicks[i].first, 0.006);
            EXPECT_NEAR(h.Y, c.Clicks[i].second, 0.006);
        }
        const TImgPoint& middle = s.ImagePoints2[0];
        switch (c.Middle) {
        case Mid::Ends:
            EXPECT_NEAR(middle.X, (s.ImagePoints1[0].X + s.ImagePoints1[1].X) / 2, 1e-9);
            EXPECT_NEAR(middle.Y, (s.ImagePoints1[0].Y + s.ImagePoints1[1].Y) / 2, 1e-9);
            EXPECT_NEAR(middle.X, (c.Clicks[0].first + c.Clicks[1].first) / 2, 0.006);
            EXPECT_NEAR(middle.Y, (c.Clicks[0].second + c.Clicks[1].second) / 2, 0.006);
            break;
        case Mid::Centre:
            // The measured centre, not the handles' middle.
            EXPECT_NEAR(middle.X, c.View.first, 0.005);
            EXPECT_NEAR(middle.Y, c.View.second, 0.005);
            break;
        case Mid::ArcEnds: {
            const TImgArc& arc = ui.Measure.ArcTool.ResultArc;
            EXPECT_NEAR(middle.X, (arc.Point1.X + arc.Point2.X) / 2, 1e-9);
            EXPECT_NEAR(middle.Y, (arc.Point1.Y + arc.Point2.Y) / 2, 1e-9);
            // The chord's middle lies inside the hole, off its centre.
            const double d = std::hypot(middle.X - 128.0, middle.Y - 100.0);
            EXPECT_GT(d, 0.1);
            EXPECT_LT(d, 0.5);
            break;
        }
        }
        EXPECT_EQ(s.ToolFlag, c.Flag);
        EXPECT_EQ(s.ToolParameter1, c.Parameter1);
        EXPECT_EQ(s.ToolParameter2, c.Parameter2);
        EXPECT_EQ(s.ToolParameter3, c.Parameter3);
    }
    EXPECT_EQ(ui.RecordedObjectId, 10);
}

// A miss adds nothing and records nothing.
TEST_F(StepRecorders, GaugingToolThatFindsNoEdgeRecordsNothing)
{
    Teach(true);
    View(100.0, 100.0);  // bare glass
    ui.SelectToolOfLine();
    Click(QPoint(300, 200));
    Click(QPoint(300, 300));
    Click(QPoint(300, 300), Qt::RightButton);
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(program.Steps.empty());
}

// The automatic tools: the point tool's click is one step; each point the
// others collect is a step of the object being built, the fit one more,
// after which the next object gets the next identifier.
TEST_F(StepRecorders, AutomaticToolsRecordEachCollectedPointAndTheFit)
{
    struct Case {
        const char* Name;
        void (TMeasureUI::*Select)();
        Spot View;
        std::vector<Spot> Clicks;
        uint16_t FitOp;
        const char* FitDescription;
    };
    const Case cases[] = {
        {"line", &TMeasureUI::SelectToolOfLineAuto, {120.0, 100.0}, {{120.02, 99.5}, {120.02, 100.5}}, 23,
         " : [Image Auto Tool of Line Measuring]"},
        {"circle", &TMeasureUI::SelectToolOfCircleAuto, {128.0, 100.0},
         Around(128.0, 100.0, 0.5, 0.5, 0.0, {10.0, 130.0, 250.0}), 24, " : [Image Auto Tool of Circle Measuring]"},
        {"ellipse", &TMeasureUI::SelectToolOfEllipseAuto, {128.0, 111.0},
         Around(128.0, 111.0, 2.0, 1.2, 30.0, {0.0, 72.0, 144.0, 216.0, 288.0}), 26,
         " : [Image Auto Tool of Ellipse Measuring]"},
        {"arc", &TMeasureUI::SelectToolOfArcAuto, {128.0, 100.0},
         Around(128.0, 100.0, 0.5, 0.5, 0.0, {200.0, 270.0, 340.0}), 27, " : [Image Auto Tool of Arc Measuring]"},
    };
    const QPoint fitClick(320, 240);

    // The point tool first: one click, one step with its position.
    View(120.0, 100.0);
    ui.SelectToolOfPointAuto();
    const QPoint edge = At(120.03, 100.0);
    Click(edge);
    ASSERT_EQ(doc.Elements.size(), 1u);
    EXPECT_TRUE(program.Steps.empty());
    Teach(true);
    Click(edge);
    ASSERT_EQ(doc.Elements.size(), 2u);
    ASSERT_EQ(program.Steps.size(), 1u);
    ExpectImageStep(0, 22, " : [Image Auto Tool of Point Measuring]");
    EXPECT_EQ(program.Steps[0].ClickX, edge.x());
    EXPECT_EQ(program.Steps[0].ClickY, edge.y());
    EXPECT_EQ(program.Steps[0].ToolObjectId, 0);
    EXPECT_EQ(ui.RecordedObjectId, 10);
    // A click beside the edge finds nothing: no step.
    Click(At(118.5, 100.0));
    EXPECT_EQ(program.Steps.size(), 1u);

    int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        View(c.View.first, c.View.second);
        const auto measure = [&] {
            (ui.*c.Select)();
            for (const Spot& s : c.Clicks) Click(At(s));
            Click(fitClick, Qt::RightButton);
        };
        Teach(false);
        const size_t elements = doc.Elements.size();
        const size_t steps = program.Steps.size();
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 1);
        EXPECT_EQ(program.Steps.size(), steps);
        EXPECT_EQ(ui.RecordedObjectId, id);

        Teach(true);
        measure();
        ASSERT_EQ(doc.Elements.size(), elements + 2);
        ASSERT_EQ(program.Steps.size(), steps + c.Clicks.size() + 1);
        for (size_t i = 0; i < c.Clicks.size(); ++i) {
            SCOPED_TRACE(i);
            const size_t k = steps + i;
            ExpectImageStep(k, 21, " : [Image Auto Tool of subset Point Measuring]", false);
            EXPECT_EQ(program.Steps[k].ClickX, At(c.Clicks[i]).x());
            EXPECT_EQ(program.Steps[k].ClickY, At(c.Clicks[i]).y());
            EXPECT_EQ(program.Steps[k].ToolObjectId, id);
        }
        const size_t fit = steps + c.Clicks.size();
        ExpectImageStep(fit, c.FitOp, c.FitDescription);
        EXPECT_EQ(program.Steps[fit].ClickX, fitClick.x());
        EXPECT_EQ(program.Steps[fit].ClickY, fitClick.y());
        EXPECT_EQ(program.Steps[fit].ToolObjectId, id);
        EXPECT_EQ(ui.RecordedObjectId, ++id);
    }

    // A collecting click that finds no edge, and a fit that is refused for
    // too few points, record nothing and use up no identifier.
    View(120.0, 100.0);
    ui.SelectToolOfLineAuto();
    const size_t steps = program.Steps.size();
    Click(At(118.5, 100.0));
    EXPECT_EQ(program.Steps.size(), steps);
    Click(At(120.02, 100.0));
    Click(fitClick, Qt::RightButton);
    EXPECT_EQ(Texts().back(), "Not Enough Points!!");
    EXPECT_EQ(program.Steps.size(), steps + 1);
    EXPECT_EQ(ui.RecordedObjectId, id);
}

// The rectangle tool's right press hands its circle or its band to the
// document; the step keeps the matched points on the machine.
TEST_F(StepRecorders, RectangleToolRecordsTheMatchedPoints)
{
    View(150.0, 100.0);
    const QPoint press(120, 80);  // on the overlay's centre handle
    const auto machine = [&](double u, double v) {
        return Spot{stage.Stage.X + (u - LensU) * Pixel, stage.Stage.Y + (LensV - v) * Pixel};
    };
    struct Case {
        int State;
        uint16_t Op;
        const char* Description;
    };
    const Case cases[] = {{1, 1022, ": [Match a circle]"}, {2, 1023, ": [Match a rect]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Op);
        // Nothing of the main window arms the overlay: a window tool is
        // chosen and the overlay's form set, as a tool command would.
        ui.SelectPointInRectangle();
        ui.RectToolState = c.State;
        Teach(false);
        const size_t elements = doc.Elements.size();
        const size_t steps = program.Steps.size();
        Click(press, Qt::RightButton);
        ASSERT_EQ(doc.Elements.size(), elements + 1);
        EXPECT_EQ(program.Steps.size(), steps);

        Teach(true);
        Click(press, Qt::RightButton);
        ASSERT_EQ(doc.Elements.size(), elements + 2);
        ASSERT_EQ(program.Steps.size(), steps + 1);
        ExpectImageStep(steps, c.Op, c.Description);
        const TAutoMethodInspection& s = program.Steps.back();
        EXPECT_EQ(s.ClickX, press.x());
        EXPECT_EQ(s.ClickY, press.y());
        if (c.State == 1) {
            const auto* circle = dynamic_cast<const TCircle*>(doc.Elements.back().get());
            ASSERT_NE(circle, nullptr);
            const Spot centre = machine(120.0, 80.0);
            EXPECT_NEAR(s.MatchPoints[0].X, centre.first, 1e-6);
            EXPECT_NEAR(s.MatchPoints[0].Y, centre.second, 1e-6);
            EXPECT_NEAR(circle->GetCenter().GetX(), s.MatchPoints[0].X, 1e-6);
            EXPECT_NEAR(circle->GetCenter().GetY(), s.MatchPoints[0].Y, 1e-6);
            // The rim point lies on the circle.
            EXPECT_NEAR(std::hypot(s.MatchPoints[1].X - s.MatchPoints[0].X, s.MatchPoints[1].Y - s.MatchPoints[0].Y),
                        circle->GetRadius(), 1e-6);
            EXPECT_EQ(s.MatchPoints[2].X, 0.0);
        } else {
            const TPoint corners[4] = {{140, 60}, {140, 100}, {100, 100}, {100, 60}};
            for (size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                const Spot corner = machine(corners[i].x, corners[i].y);
                EXPECT_NEAR(s.MatchPoints[2 + i].X, corner.first, 1e-6);
                EXPECT_NEAR(s.MatchPoints[2 + i].Y, corner.second, 1e-6);
            }
            EXPECT_EQ(s.MatchPoints[0].X, 0.0);
            EXPECT_EQ(doc.Elements.back()->GetTypeName(), "Rectangle");
        }
    }
}

}  // namespace
