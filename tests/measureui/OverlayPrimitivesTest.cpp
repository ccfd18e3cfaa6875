// The drawing primitives of the overlay, pixel by pixel at width 1, and the
// outlines of curved shapes through the canvas's call log.
#include "OverlayRig.h"

#include <cmath>

namespace {

class OverlayPrimitives : public OverlayRig {};

TEST_F(OverlayPrimitives, CrossesAndMarksLandOnTheirRoundedOrTruncatedPixel)
{
    // Point cross: rounded, (100.5, 50.5) -> (101, 51).
    ui.DrawPointCross(clRed, live, 1, AtPixel(100.5, 50.5));
    for (int x = 98; x <= 103; ++x) EXPECT_EQ(Live(x, 51), clRed) << x;
    for (int y = 48; y <= 53; ++y) EXPECT_EQ(Live(101, y), clRed) << y;
    EXPECT_EQ(Live(97, 51), clWhite);
    EXPECT_EQ(Live(104, 51), clWhite);
    EXPECT_EQ(Live(101, 54), clWhite);

    // Clicked points of a collecting geometry tool: truncated, (100.7, 50.2) -> (100, 50).
    Clear(live);
    ui.bGeometryToolArmed = true;
    ui.GeometryToolCode = 1;
    ui.bPlotRealObject = false;
    ui.ClickedPoints = {AtPixel(100.7, 50.2)};
    ui.DrawOverlay(0xFFFFFF, false);
    for (int x = 97; x <= 102; ++x) EXPECT_EQ(Live(x, 50), clRed) << x;
    for (int y = 47; y <= 52; ++y) EXPECT_EQ(Live(100, y), clRed) << y;
    EXPECT_EQ(Live(103, 50), clWhite);
    EXPECT_EQ(Live(100, 53), clWhite);
    EXPECT_EQ(Live(96, 50), clWhite);
    // Construction codes and no tool mark nothing.
    for (uint16_t code : {3, 5, 14, 16, 18, 19, 1000}) {
        Clear(live);
        ui.GeometryToolCode = code;
        ui.DrawOverlay(0xFFFFFF, false);
        EXPECT_TRUE(live->Canvas()->Calls().empty()) << code;
    }

    // Edge-point mark: a fraction above one half rounds up, nothing below 0.
    struct Case { double x; int column; };
    for (Case c : {Case{10.5, 10}, Case{10.51, 11}}) {
        Clear(live);
        ui.DrawEdgePointMark(TImgPoint(c.x, 20.0));
        EXPECT_EQ(Live(c.column, 15), clYellow) << c.x;
        EXPECT_EQ(Live(c.column, 24), clYellow) << c.x;
        EXPECT_EQ(Live(c.column, 25), clWhite) << c.x;
        EXPECT_EQ(Live(c.column + 1, 15), clWhite) << c.x;
        EXPECT_EQ(Live(c.column - 5, 20), clYellow) << c.x;
    }
    Clear(live);
    ui.DrawEdgePointMark(TImgPoint(-0.2, 20.0));
    ui.DrawEdgePointMark(TImgPoint(20.0, std::nan("")));
    EXPECT_TRUE(live->Canvas()->Calls().empty());
}

TEST_F(OverlayPrimitives, PointGroupsSetSinglePixelsTheMapThreeToTheLeft)
{
    TImgPointGroup group;
    group.Points = {AtPixel(10.4, 20.6), AtPixel(30.0, 40.0)};
    ui.DrawPointGroupLive(group, 1);
    ui.DrawPointGroup(group, 7, 5, plot);
    EXPECT_EQ(Live(10, 21), clRed);
    EXPECT_EQ(Live(30, 40), clRed);
    EXPECT_EQ(Live(11, 21), clWhite);
    EXPECT_EQ(Map(7, 21), 7);
    EXPECT_EQ(Map(27, 40), 7);
    EXPECT_EQ(Map(8, 21), clWhite);
    EXPECT_EQ(Calls(live, "Pixels").size(), 2u);
    EXPECT_TRUE(Calls(live, "LineTo").empty());
}

TEST_F(OverlayPrimitives, RectangleOutlineIsClosedAndTheDragRectangleKeepsItsCorners)
{
    TImgRect rect;
    rect.Corners = {AtPixel(20.9, 20.9), AtPixel(60, 20), AtPixel(60, 40), AtPixel(20, 40)};
    ui.DrawImgRect(clBlue, live, 1, rect);
    for (int x = 20; x <= 60; x += 5) {
        EXPECT_EQ(Live(x, 20), clBlue) << x;
        EXPECT_EQ(Live(x, 40), clBlue) << x;
    }
    for (int y = 20; y <= 40; y += 5) {
        EXPECT_EQ(Live(20, y), clBlue) << y;
        EXPECT_EQ(Live(60, y), clBlue) << y;
    }
    EXPECT_EQ(Live(40, 30), clWhite);
    // The marked form: blue outline, red corner marks drawn before it.
    Clear(live);
    ui.DrawImgRectMarked(1, rect);
    EXPECT_EQ(Live(40, 20), clBlue);
    EXPECT_EQ(Live(62, 40), clRed);  // the mark of corner 2, beyond the outline
    EXPECT_EQ(Live(63, 40), clWhite);

    // A rectangle far off the image is still issued to the canvas, which clips it.
    Clear(live);
    rect.Corners = {AtPixel(1e12, 1e12), AtPixel(-1e12, 5), AtPixel(std::nan(""), 5), AtPixel(9e18, -9e18)};
    ui.DrawImgRect(clBlue, live, 1, rect);
    EXPECT_EQ(Calls(live, "LineTo").size(), 12u);

    Clear(live);
    ui.MouseDownPoint = TPoint(50, 40);
    ui.DragPoint = TPoint(20, 10);
    ui.DrawDragRectangle(live);
    EXPECT_TRUE(live->Canvas()->Calls().empty());  // only while the mouse is down
    ui.bMouseDown = true;
    ui.DrawDragRectangle(live);
    for (TPoint p : {TPoint(20, 10), TPoint(49, 10), TPoint(49, 39), TPoint(20, 39), TPoint(35, 10), TPoint(20, 25)})
        EXPECT_EQ(Live(p.x, p.y), clYellow) << p.x << "," << p.y;
    for (TPoint p : {TPoint(50, 10), TPoint(20, 40), TPoint(35, 25)})
        EXPECT_EQ(Live(p.x, p.y), clWhite) << p.x << "," << p.y;
}

TEST_F(OverlayPrimitives, CircleSegmentsFollowVsDistAndTheInsideTest)
{
    SetScale(0.01);
    TImgCircle circle;
    circle.Centre = AtPixel(320, 240);
    circle.Radius = 1.0;
    struct Case { double vsDist; size_t segments; std::vector<int> firstEnd; };
    for (const Case& c : {Case{20.0, 32, {418, 260}}, Case{10.0, 63, {420, 250}}}) {
        Clear(live);
        ui.VsDist = c.vsDist;
        ui.DrawImgCircle(clGreen, live, 1, circle);
        // The segments and the two strokes of the centre cross.
        EXPECT_EQ(Calls(live, "LineTo").size(), c.segments + 2) << c.vsDist;
        EXPECT_EQ(Calls(live, "LineTo").front().Args, c.firstEnd) << c.vsDist;
    }
    EXPECT_EQ(Live(420, 240), clGreen);  // the outline passes the angle-0 point
    EXPECT_EQ(Live(320, 240), clGreen);  // centre cross, truncated

    // A circle across the left border: a segment ending outside is left out,
    // one coming in from outside is drawn.
    ui.VsDist = 20.0;
    Clear(live);
    circle.Centre = AtPixel(50, 240);
    ui.DrawImgCircle(clGreen, live, 1, circle);
    const auto strokes = Calls(live, "LineTo");
    ASSERT_GT(strokes.size(), 2u);
    EXPECT_LT(strokes.size(), 32u + 2u);
    bool fromOutside = false;
    const auto& all = live->Canvas()->Calls();
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i].Name == "MoveTo" && all[i + 1].Name == "LineTo") {
            EXPECT_GT(all[i + 1].Args[0], 0);
            fromOutside = fromOutside || all[i].Args[0] <= 0;
        }
    }
    EXPECT_TRUE(fromOutside);

    // Circumference within one segment: only the centre cross is painted.
    Clear(live);
    circle.Centre = AtPixel(320, 240);
    circle.Radius = 0.03;
    ui.DrawImgCircle(clGreen, live, 1, circle);
    int painted = 0;
    for (int y = 230; y < 250; ++y)
        for (int x = 310; x < 330; ++x) painted += Live(x, y) != clWhite;
    EXPECT_EQ(painted, 11);
    // Radius equal to the segment length, zero or negative: nothing at all.
    for (double r : {0.2, 0.2 + 5e-7, 0.0, -1.0}) {
        Clear(live);
        circle.Radius = r;
        ui.DrawImgCircle(clGreen, live, 1, circle);
        EXPECT_TRUE(Calls(live, "LineTo").empty() && Calls(live, "MoveTo").empty()) << r;
    }

    // While an image calibration is taken: pixels, 299 steps, no closing segment.
    calibration.Calibrating = true;
    Clear(live);
    circle.Centre = TImgPoint(320, 240);
    circle.PixelRadius = 50;
    ui.DrawImgCircle(clGreen, live, 1, circle);
    const auto ends = LineEnds(live);
    ASSERT_EQ(ends.size(), 299u + 2u);
    EXPECT_EQ(ends[0], "370,241");
    EXPECT_EQ(ends[298], "370,239");
    EXPECT_EQ(ends[299], "323,240");
}

TEST_F(OverlayPrimitives, ArcEllipseAndSplineChains)
{
    SetScale(0.01);
    TImgArc arc;
    arc.Centre = AtPixel(320, 240);
    arc.Radius = 1.0;
    arc.Point1 = AtPixel(420, 240);
    arc.Point2 = AtPixel(320, 340);
    // A sweep below one step (0.2 rad) is one chord.
    arc.StartAngle = 0.0;
    arc.EndAngle = 10.0;
    arc.Span = 10.0;
    ui.DrawImgArc(clAqua, live, 1, arc);
    auto strokes = Strokes(live);
    ASSERT_GE(strokes.size(), 2u);
    EXPECT_EQ(strokes[0], "M420,240");
    EXPECT_EQ(strokes[1], "L418,257");
    // Crosses at the two points on the arc and the centre follow: 3 x 4 strokes.
    EXPECT_EQ(strokes.size(), 2u + 12u);
    // A quarter: ceil(pi / 2 / 0.2) - 1 = 7 steps and the last stroke to the end.
    Clear(live);
    arc.EndAngle = 90.0;
    arc.Span = 90.0;
    ui.DrawImgArc(clAqua, live, 1, arc);
    strokes = Strokes(live);
    EXPECT_EQ(strokes.size(), 1u + 8u + 12u);
    EXPECT_EQ(strokes[8], "L320,340");
    // The guard keeps only the move to the start point.
    Clear(live);
    arc.Radius = 0.2;
    ui.DrawImgArc(clAqua, live, 1, arc);
    EXPECT_EQ(Strokes(live), (std::vector<std::string>{"M340,240"}));

    // Ellipse a = 1, b = 0.5 about its second point, closed back to its start.
    Clear(live);
    TImgEllipse ellipse;
    ellipse.Centre = AtPixel(320, 240);
    ellipse.FrameCentre = ellipse.Centre;
    ellipse.SemiAxisA = 1.0;
    ellipse.SemiAxisB = 0.5;
    ui.DrawImgEllipse(clYellow, live, 1, ellipse);
    strokes = Strokes(live);
    ASSERT_EQ(strokes.size(), 1u + 31u + 1u + 4u);
    EXPECT_EQ(strokes[0], "M420,240");
    EXPECT_EQ(strokes[32], "L420,240");
    EXPECT_EQ(strokes[33], "M317,240");
    // Turned by 90 degrees about the machine origin: the frame centre goes along.
    Clear(live);
    ellipse.Angle = 3.14159265358979 / 2;
    ellipse.FrameCentre = AtPixel(240, -320);
    ui.DrawImgEllipse(clYellow, live, 1, ellipse);
    EXPECT_EQ(Strokes(live)[0], "M320,340");

    // B-spline: move to the first curve point, then a line to every one, truncated.
    Clear(live);
    TImgBSpline spline;
    spline.CurvePoints = {AtPixel(10.9, 10.9), AtPixel(50.5, 10), AtPixel(50, 60)};
    ui.DrawImgBSplineLive(1, spline);
    EXPECT_EQ(Strokes(live), (std::vector<std::string>{"M10,10", "L10,10", "L50,10", "L50,60"}));
    EXPECT_EQ(Calls(live, "LineTo").back().PenColor, clAqua);
    Clear(live);
    ui.DrawImgBSpline(5, plot, 10, TImgBSpline());
    EXPECT_TRUE(Strokes(plot).empty());
}

TEST_F(OverlayPrimitives, InsideTestAndPointLabel)
{
    struct Case { double x, y; bool inside; };
    for (Case c : {Case{0.0, 10.0, false}, Case{640.0, 10.0, true}, Case{640.01, 10.0, false}, Case{0.01, 480.0, true},
                   Case{10.0, 0.0, false}, Case{std::nan(""), 10.0, false}, Case{-1e300, 10.0, false}}) {
        EXPECT_EQ(ui.IsInsideImage(TImgPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
    EXPECT_TRUE(ui.IsInsideImageMargin(TImgPoint(-4.0, 484.0), 5.0));
    EXPECT_FALSE(ui.IsInsideImageMargin(TImgPoint(-5.0, 10.0), 5.0));

    // The label of a flagged point: part coordinates at the truncated pixel.
    SetScale(0.0625);
    TImgPoint p;
    p.X = 10.0;
    p.Y = 5.0;
    p.State = true;
    ui.DrawPointMark(1, p);
    auto texts = Calls(live, "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "(10.000,5.000)");
    EXPECT_EQ(texts[0].Args, (std::vector<int>{160, 80}));
    EXPECT_EQ(texts[0].FontColor, clRed);
    EXPECT_EQ(texts[0].FontName, "Tahoma");
    EXPECT_EQ(texts[0].FontHeight, 15);
    EXPECT_EQ(texts[0].FontOrientation, 0);
    // Inches.
    Clear(live);
    doc.InchFlag = true;
    ui.DrawPointLabel(p);
    EXPECT_EQ(Calls(live, "TextOut").at(0).Text, "(0.394,0.197)");
    // In inches with a translated part system: the point goes into inches
    // before the part system takes it. Origin (1, 1) in, point (50.8, 50.8) mm.
    Clear(live);
    doc.Grid.Translated = true;
    doc.Grid.PartOrigin.X = 1.0;
    doc.Grid.PartOrigin.Y = 1.0;
    p.X = 50.8;
    p.Y = 50.8;
    ui.DrawPointLabel(p);
    EXPECT_EQ(Calls(live, "TextOut").at(0).Text, "(1.000,1.000)");
    EXPECT_NEAR(p.PixelX, 50.8 / 0.0625, 1e-9);  // the given point receives its pixel

    // An unflagged point gets the cross only.
    Clear(live);
    p.State = false;
    ui.DrawPointMark(1, p);
    EXPECT_TRUE(Calls(live, "TextOut").empty());
    EXPECT_EQ(Calls(live, "LineTo").size(), 2u);
}

}  // namespace
