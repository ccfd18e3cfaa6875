// Document elements as image elements, the dimension geometry and the
// dimension labels of circles, lines, arcs and ellipses.
#include "OverlayRig.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"

#include <cmath>

namespace {

class OverlayElements : public OverlayRig {};

// Sets the flag along with the coordinates, so a call without the last argument also clears
// Selected.
void SetPoint(TPoint2D& p, double x, double y, bool flag = false)
{
    p.X = x;
    p.Y = y;
    p.Selected = flag;
}

TEST_F(OverlayElements, ConversionsScaleInchesAndCopyLabelFlags)
{
    TPoint2D point;
    SetPoint(point, 12.5, -3.0);
    TImgPoint ip = ui.PointAsImage(&point);
    EXPECT_EQ(ip.TypeName, "Point");
    EXPECT_EQ(ip.X, 12.5);
    EXPECT_EQ(ip.Y, -3.0);
    // Document elements carry no pixel position, so the pixel fields stay zero until something
    // projects them.
    EXPECT_EQ(ip.PixelX, 0.0);
    EXPECT_EQ(ip.PixelY, 0.0);
    EXPECT_EQ(ip.Z, 0.0);
    EXPECT_FALSE(ip.State);

    TCircle circle;
    SetPoint(circle.Center, 1.0, 2.0);
    circle.Radius = 1.0;
    circle.Diameter = 2.0;
    circle.Area = 3.1415926;
    circle.Selected = true;
    TArc arc;
    SetPoint(arc.Center, 0.0, 0.0);
    arc.Radius = 2.0;
    arc.ArcLength = 3.0;
    arc.StartAngle = 10.0;
    arc.EndAngle = 100.0;
    arc.IncludedAngle = 90.0;
    arc.SetPointCount(3);
    SetPoint(arc.GetPoints()[0], 2.0, 0.0);
    SetPoint(arc.GetPoints()[1], 0.0, 2.0, true);
    SetPoint(arc.GetPoints()[2], 1.0, 1.0);
    struct Unit { bool inch; double f; };
    // Runs the same conversions in both units. Lengths and coordinates are multiplied by 25.4 when
    // the document is in inches, while angles are left as they are.
    for (Unit u : {Unit{false, 1.0}, Unit{true, 25.4}}) {
        SCOPED_TRACE(u.inch);
        doc.InchFlag = u.inch;
        point.X = 1.0;
        point.Y = 2.0;
        ip = ui.PointAsImage(&point);
        EXPECT_DOUBLE_EQ(ip.X, 1.0 * u.f);
        EXPECT_DOUBLE_EQ(ip.Y, 2.0 * u.f);

        const TImgCircle c = ui.CircleAsImage(&circle);
        EXPECT_EQ(c.TypeName, "Circle");
        EXPECT_DOUBLE_EQ(c.Centre.Y, 2.0 * u.f);
        EXPECT_DOUBLE_EQ(c.Radius, 1.0 * u.f);
        EXPECT_DOUBLE_EQ(c.Diameter, 2.0 * u.f);
        // An area scales with the square of the factor: 3.1415926 * 25.4 * 25.4 = 2026.829881816.
        EXPECT_NEAR(c.Area, u.inch ? 2026.829881816 : 3.1415926, 1e-9);
        EXPECT_TRUE(c.State);
        EXPECT_EQ(c.PixelRadius, 0.0);

        const TImgArc a = ui.ArcAsImage(&arc);
        EXPECT_DOUBLE_EQ(a.Radius, 2.0 * u.f);
        // The arc is given no diameter here; the expected value is twice its radius.
        EXPECT_DOUBLE_EQ(a.Diameter, 4.0 * u.f);
        EXPECT_DOUBLE_EQ(a.ArcLength, 3.0 * u.f);
        EXPECT_EQ(a.StartAngle, 10.0);
        EXPECT_EQ(a.EndAngle, 100.0);
        EXPECT_EQ(a.Span, 90.0);
        EXPECT_DOUBLE_EQ(a.Point1.X, 2.0 * u.f);
        EXPECT_DOUBLE_EQ(a.Point2.Y, 2.0 * u.f);
        EXPECT_DOUBLE_EQ(a.Point3.X, 1.0 * u.f);
        // Each arc point carries its own flag, so the flag on the second neither spreads to the
        // first nor to the arc.
        EXPECT_TRUE(a.Point2.State);
        EXPECT_FALSE(a.Point1.State || a.State);
    }
    // The inch flag is still set from the last round: 2 * 2.0 * 25.4 = 101.6. It is cleared next,
    // because the checks that follow expect unscaled values.
    EXPECT_NEAR(ui.ArcAsImage(&arc).Diameter, 101.6, 1e-12);
    doc.InchFlag = false;

    // An arc without its point array: zero points.
    TArc bare;
    bare.Radius = 1.0;
    const TImgArc b = ui.ArcAsImage(&bare);
    EXPECT_EQ(b.Point1.X, 0.0);
    EXPECT_EQ(b.Point3.Y, 0.0);

    TRegressionLine regression;
    SetPoint(regression.Start, 0.0, 0.0, true);
    SetPoint(regression.End, 4.0, 3.0);
    regression.Length = 5.0;
    const TImgLine line = ui.RegressionLineAsImage(&regression);
    EXPECT_EQ(line.TypeName, "Line");
    EXPECT_EQ(line.End.X, 4.0);
    EXPECT_EQ(line.Length, 5.0);
    EXPECT_TRUE(line.Start.State);
    // The flag of the start point is copied but does not mark the line. The midpoint is not filled
    // in either; it would be (2, 1.5) here.
    EXPECT_FALSE(line.State || line.Mid.State);
    EXPECT_EQ(line.Mid.X, 0.0);

    TRectangle rectangle;
    rectangle.Selected = true;
    // Every flag of the rectangle and its points is set, so the checks below prove that none of
    // them is taken over.
    for (int i = 0; i < 5; ++i) SetPoint(rectangle.SidePoints[i], i, 10 + i, true);
    for (int i = 0; i < 4; ++i) SetPoint(rectangle.Corners[i], 20 + i, 30 + i, true);
    rectangle.Height = 7.0;
    rectangle.Width = 9.0;
    const TImgRect rect = ui.RectangleAsImage(&rectangle);
    EXPECT_FALSE(rect.State);
    EXPECT_FALSE(rect.Corners[0].State || rect.FitPoints[4].State);
    // Fit points come from the side points, 10 + 4 = 14, and corners from the corner points, 20 +
    // 3 = 23. The separate ranges would reveal a mix-up.
    EXPECT_EQ(rect.FitPoints[4].Y, 14.0);
    EXPECT_EQ(rect.Corners[3].X, 23.0);
    EXPECT_EQ(rect.Height, 7.0);
    EXPECT_EQ(rect.Width, 9.0);

    TBSpline spline;
    spline.SetCount(3);
    for (int i = 0; i < 3; ++i) SetPoint(spline.Points[i], i, 0.0);
    // Emptied first, so that the curve holds exactly the 20 points added below.
    spline.Curve.clear();
    for (int i = 0; i < 20; ++i) {
        TPoint2D p;
        SetPoint(p, i * 0.1, 1.0);
        spline.Curve.push_back(p);
    }
    spline.Curve[5].Selected = true;
    spline.Selected = true;
    const TImgBSpline bs = ui.BSplineAsImage(&spline);
    ASSERT_EQ(bs.DefiningPoints.size(), 3u);
    ASSERT_EQ(bs.CurvePoints.size(), 20u);
    EXPECT_EQ(bs.DefiningPoints[2].X, 2.0);
    EXPECT_DOUBLE_EQ(bs.CurvePoints[19].X, 1.9);
    // A curve point keeps its flag, but the flag of the spline as a whole is dropped.
    EXPECT_TRUE(bs.CurvePoints[5].State);
    EXPECT_FALSE(bs.State);

    TEllipse ellipse;
    // All coordinates differ, so each target field can be traced to one source: the axis points
    // are the two MA ends followed by the two MB ends.
    SetPoint(ellipse.Center, 1, 2);
    SetPoint(ellipse.PrincipalCenter, 3, 4);
    SetPoint(ellipse.MAEnd1, 5, 6);
    SetPoint(ellipse.MAEnd2, 7, 8);
    SetPoint(ellipse.MBEnd1, 9, 10);
    SetPoint(ellipse.MBEnd2, 11, 12, true);
    ellipse.MA = 2.0;
    ellipse.MB = 1.0;
    ellipse.FocalDistance = std::sqrt(3.0);
    ellipse.Angle = 0.5;
    ellipse.Area = 6.0;
    const TImgEllipse e = ui.EllipseAsImage(&ellipse);
    EXPECT_EQ(e.Centre.X, 1.0);
    EXPECT_EQ(e.FrameCentre.Y, 4.0);
    EXPECT_EQ(e.AxisPoints[0].X, 5.0);
    EXPECT_EQ(e.AxisPoints[3].Y, 12.0);
    EXPECT_TRUE(e.AxisPoints[3].State);
    EXPECT_FALSE(e.Centre.State || e.FrameCentre.State || e.AxisPoints[0].State || e.AxisPoints[1].State ||
                 e.AxisPoints[2].State || e.State);
    EXPECT_EQ(e.SemiAxisA, 2.0);
    EXPECT_EQ(e.SemiAxisB, 1.0);
    EXPECT_EQ(e.Angle, 0.5);
    EXPECT_EQ(e.Area, 6.0);

    TPoint2DCollect collect;
    // Old points are put into the shared group to show that converting an empty collection clears
    // that group as well as returning an empty one.
    ui.FitPointGroup.Points.resize(4);
    EXPECT_TRUE(ui.PointCollectAsImage(&collect).Points.empty());
    EXPECT_TRUE(ui.FitPointGroup.Points.empty());
    collect.SetCount(2);
    SetPoint(collect.GetPoints()[1], 3.0, 4.0, true);
    const TImgPointGroup g = ui.PointCollectAsImage(&collect);
    EXPECT_EQ(g.TypeName, "PointGroup");
    ASSERT_EQ(g.Points.size(), 2u);
    EXPECT_TRUE(g.Points[1].State);
    EXPECT_EQ(g.Points[1].Y, 4.0);
}

TEST_F(OverlayElements, SnapsTakeTheFirstCandidateStrictlyInsideThePickDistance)
{
    const double limit = calibration.PixelLengthToMachine(10.0);
    // The rig's scale is 0.25 mm per pixel, so 10 pixels are 2.5 mm.
    EXPECT_DOUBLE_EQ(limit, 2.5);
    TImgLine line;
    line.Start.X = 0.0;
    line.End.X = 1.0;
    line.End.PixelX = 40.0;
    TImgPoint probe;
    TImgPoint out;
    out.X = 99.0;
    // Exactly at the limit does not count as a hit, and a miss leaves the output as it was. The
    // next double toward zero is enough to snap.
    probe.X = -limit;
    EXPECT_FALSE(ui.SnapToLinePoint(probe, line, out));
    EXPECT_EQ(out.X, 99.0);
    probe.X = std::nextafter(-limit, 0.0);
    EXPECT_TRUE(ui.SnapToLinePoint(probe, line, out));
    EXPECT_EQ(out.X, 0.0);
    // On the midpoint, still the start (earlier in the list).
    probe.X = 0.5;
    out.X = 99.0;
    EXPECT_TRUE(ui.SnapToLinePoint(probe, line, out));
    EXPECT_EQ(out.X, 0.0);
    // A long line: the computed middle, with the mean of the pixels too.
    line.End.X = 20.0;
    line.End.State = true;
    probe.X = 10.0;
    EXPECT_TRUE(ui.SnapToLinePoint(probe, line, out));
    EXPECT_EQ(out.X, 10.0);
    EXPECT_EQ(out.PixelX, 20.0);
    EXPECT_FALSE(out.State);

    TImgArc arc;
    arc.Centre.X = 100.0;
    arc.Point1.X = 101.0;
    arc.Point3.X = 110.0;
    probe.X = 110.0;
    EXPECT_FALSE(ui.SnapToArcPoint(probe, arc, out));  // the third point is no candidate
    // The probe lies on the first point, but the centre is only 1 mm away and is tried before it.
    probe.X = 101.0;
    EXPECT_TRUE(ui.SnapToArcPoint(probe, arc, out));
    EXPECT_EQ(out.X, 100.0);

    TImgEllipse ellipse;
    ellipse.Centre.X = 50.0;
    ellipse.FrameCentre.X = 70.0;
    ellipse.AxisPoints[3].X = 60.0;
    // The probe sits on FrameCentre, which is no candidate, and the nearest axis end is 10 mm off.
    // At 60.5 that axis end is in reach.
    probe.X = 70.0;
    EXPECT_FALSE(ui.SnapToEllipsePoint(probe, ellipse, out));
    probe.X = 60.5;
    EXPECT_TRUE(ui.SnapToEllipsePoint(probe, ellipse, out));
    EXPECT_EQ(out.X, 60.0);
    TImgCircle circle;
    EXPECT_FALSE(ui.SnapToCircleCenter(probe, circle, out));

    // 100 px = 0.5 mm: the pick distance is 0.05 mm.
    SetScale(0.005);
    EXPECT_NEAR(calibration.PixelLengthToMachine(ui.PickDistance), 0.05, 1e-15);
}

TEST_F(OverlayElements, AnglesPointsOnSegmentsAndCrossSegments)
{
    // The expected values need this rounded constant: it is off from pi by about 5e-8, more than
    // the tolerance of 1e-9. Directions on the axes and the step for negative dy use it, the
    // others the exact arc cosine.
    constexpr double P = 3.1415927;
    struct Case { double dx, dy, angle; };
    const double q = std::acos(1.0 / std::sqrt(2.0));
    // Angles run from 0 up to a full turn. For negative dy the arc cosine is taken from 2 * P, so
    // (1, -1) gives 6.2831854 - 0.7853982 = 5.4977872. The zero vector gives 0.
    for (Case c : {Case{1, 0, 0}, Case{0, 1, P / 2}, Case{-1, 0, P}, Case{0, -1, 3 * P / 2},
                   Case{1, -1, 5.4977872366}, Case{0, 0, 0}, Case{1, 1, q}, Case{-1, 1, 3.14159265358979 - q},
                   Case{-1, -1, 2 * P - (3.14159265358979 - q)}, Case{3, -1, 2 * P - std::atan(1.0 / 3.0)}}) {
        EXPECT_NEAR(TMeasureUI::VectorAngle(c.dx, c.dy), c.angle, 1e-9) << c.dx << "," << c.dy;
    }
    TImgPoint a, b, out;
    a.X = 1.0;
    a.Y = 2.0;
    b.X = 5.0;
    b.Y = -2.0;
    out.PixelX = 7.0;
    // The last two arguments are the shares on either side of the point, so 0 and 3 give the first
    // end and 3 and 0 the second.
    ASSERT_TRUE(TMeasureUI::PointOnSegment(out, a, b, 0.0, 3.0));
    EXPECT_EQ(out.X, 1.0);
    EXPECT_EQ(out.Y, 2.0);
    ASSERT_TRUE(TMeasureUI::PointOnSegment(out, a, b, 3.0, 0.0));
    EXPECT_EQ(out.X, 5.0);
    // Shares of 1 and 3 put the point a quarter of the way along: 1 + 4 / 4 = 2 and 2 - 4 / 4 = 1.
    // The pixel fields of the output are not touched.
    ASSERT_TRUE(TMeasureUI::PointOnSegment(out, a, b, 1.0, 3.0));
    EXPECT_DOUBLE_EQ(out.X, 2.0);
    EXPECT_DOUBLE_EQ(out.Y, 1.0);
    EXPECT_EQ(out.PixelX, 7.0);
    // The shares add up to zero, so there is no ratio to divide by and the call reports failure.
    EXPECT_FALSE(TMeasureUI::PointOnSegment(out, a, b, 1.0, -1.0));

    TImgLine reference, across;
    reference.End.X = 2.0;
    TImgPoint p;
    p.X = 1.0;
    // The last argument is the reach to each side, so 0.5 gives a segment of length 1 centred on
    // the point. A reference without length has no direction and fails.
    ASSERT_TRUE(TMeasureUI::PerpendicularSegment(p, reference, across, 0.5));
    EXPECT_DOUBLE_EQ(across.Start.Y, 0.5);
    EXPECT_DOUBLE_EQ(across.End.Y, -0.5);
    EXPECT_DOUBLE_EQ(across.Start.X, 1.0);
    EXPECT_EQ(across.Length, 1.0);
    EXPECT_FALSE(TMeasureUI::PerpendicularSegment(p, TImgLine(), across, 0.5));
}

TEST_F(OverlayElements, DoubleArrowStrokesAndDegenerateSegments)
{
    TImgLine segment;
    segment.Start = AtPixel(40, 100);
    segment.End = AtPixel(140, 100);
    segment.Length = 25.0;
    ui.DrawDoubleArrow(segment, 5);
    // Each head is a triangle of three strokes, 5 pixels long and 5 to each side of the line. The
    // shaft comes last and joins the bases of the heads, 45 to 135, not the tips.
    EXPECT_EQ(Strokes(live), (std::vector<std::string>{"M45,105", "L45,95", "M45,95", "L40,100", "M40,100", "L45,105",
                                                       "M135,105", "L135,95", "M135,95", "L140,100", "M140,100",
                                                       "L135,105", "M45,100", "L135,100"}));
    EXPECT_EQ(Calls(live, "LineTo").front().PenColor, clGreen);
    EXPECT_EQ(segment.End.PixelX, 140.0);  // the segment leaves with its pixels
    EXPECT_EQ(Live(90, 100), clGreen);
    EXPECT_EQ(Live(45, 97), clGreen);

    Clear(live);
    // The single arrow draws with whatever pen colour is set, while the double arrow sets green
    // itself. Red here makes the difference visible.
    live->Canvas()->Pen()->SetColor(clRed);
    ui.DrawSingleArrow(segment, 5);
    // One head at the end, so the shaft starts at the very first point of the segment, 40.
    EXPECT_EQ(Strokes(live), (std::vector<std::string>{"M135,105", "L135,95", "M135,95", "L140,100", "M140,100",
                                                       "L135,105", "M40,100", "L135,100"}));
    EXPECT_EQ(Calls(live, "LineTo").back().PenColor, clRed);

    // Covers a segment at the origin and one elsewhere, both without length. No direction can be
    // found for a head, so not a single canvas call is made.
    for (TImgLine degenerate : {TImgLine(), segment}) {
        Clear(live);
        degenerate.End = degenerate.Start;
        ui.DrawDoubleArrow(degenerate, 5);
        ui.DrawSingleArrow(degenerate, 5);
        EXPECT_TRUE(live->Canvas()->Calls().empty());
    }
}

// Draws whole dimensions and reads back the recorded text and line calls as well as the pixels of
// the live canvas.
class DimensionLabels : public OverlayRig {
protected:
    DimensionLabels()
    {
        // The cursor far from every element.
        ui.CursorPoint = AtPixel(-1000, -1000);
    }
    std::vector<TCanvasCall> Texts() { return Calls(live, "TextOut"); }
    TImgCircle Circle(double u, double v, double r, bool flag)
    {
        TImgCircle c;
        c.Centre = AtPixel(u, v);
        c.Radius = r;
        c.State = flag;
        return c;
    }
};

TEST_F(DimensionLabels, CircleRadiusAtFortyFiveDegrees)
{
    TImgCircle circle = Circle(320, 240, 1.5 * 4, true);  // 6 mm = 24 px
    circle.Radius = 1.5;
    SetScale(0.0625);
    // The centre is built again because its machine coordinates depend on the scale just changed.
    // The radius is now 1.5 / 0.0625 = 24 pixels.
    circle.Centre = AtPixel(320, 240);
    ui.DrawCircleDimension(1, circle);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "R=1.500mm");
    // Font orientation counts in tenths of a degree, so 450 is 45 degrees.
    EXPECT_EQ(texts[0].FontOrientation, 450);
    EXPECT_EQ(texts[0].FontHeight, 20);
    EXPECT_EQ(texts[0].FontName, "Tahoma");
    EXPECT_EQ(texts[0].FontColor, clRed);
    // The text starts halfway along the radius: 12 pixels * cos 45 = 8.49, cut to whole pixels at
    // (328, 248).
    const double half = 0.75 / 0.0625 * std::cos(0.78539815);
    EXPECT_EQ(texts[0].Args, (std::vector<int>{int(320 + half), int(240 + half)}));
    // The outline is green, the centre cross red, the arrow green.
    EXPECT_EQ(Live(344, 240), clGreen);
    EXPECT_EQ(Live(318, 240), clRed);

    Clear(live);
    doc.InchFlag = true;
    ui.DrawCircleDimension(1, circle);
    // 1.5 / 25.4 = 0.059. Only the label is converted; the circle itself stays in millimetres.
    EXPECT_EQ(Texts().at(0).Text, "R=0.059in");

    // Without the flag: outline and cross only; with the cursor on the
    // centre a red mark there, drawn wide, and the rest 1 pixel wide.
    Clear(live);
    circle.State = false;
    ui.CursorPoint = circle.Centre;
    ui.DrawCircleDimension(3, circle);
    EXPECT_TRUE(Texts().empty());
    const auto lines = Calls(live, "LineTo");
    ASSERT_GT(lines.size(), 4u);
    // The first argument is the pen width of the snap mark. The mark takes the first two strokes,
    // and the outline that follows must be back at width 1.
    EXPECT_EQ(lines[0].PenWidth, 3);
    EXPECT_EQ(lines[0].PenColor, clRed);
    EXPECT_EQ(lines[2].PenWidth, 1);
    EXPECT_EQ(lines[2].PenColor, clGreen);
    EXPECT_EQ(live->Canvas()->Pen()->Width(), 1);

    // Radius equal to the segment length: neither outline nor label.
    Clear(live);
    circle.State = true;
    // VsDist is a pixel length and has to be converted before it can be compared with the radius.
    // Even the centre cross is left out in this case.
    circle.Radius = calibration.PixelLengthToMachine(ui.VsDist);
    ui.CursorPoint = AtPixel(-1000, -1000);
    ui.DrawCircleDimension(1, circle);
    EXPECT_TRUE(Calls(live, "LineTo").empty());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(DimensionLabels, LineLengthAlongTheLine)
{
    TImgLine line;
    line.End.X = 10.0;
    line.Length = 10.0;
    line.State = true;
    ui.DrawLineDimension(1, line);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "D=10.000mm");
    EXPECT_EQ(texts[0].FontOrientation, 0);
    // 10 mm are 40 pixels at the rig's scale, so the text sits at the middle, pixel 20.
    EXPECT_EQ(texts[0].Args, (std::vector<int>{20, 0}));
    for (const TCanvasCall& c : Calls(live, "LineTo")) EXPECT_EQ(c.PenColor, clGreen);
    // Two arrow heads of three strokes each and the shaft.
    EXPECT_EQ(Calls(live, "LineTo").size(), 7u);

    Clear(live);
    line.End.X = 0.0;
    line.End.Y = 10.0;
    ui.DrawLineDimension(1, line);
    // A vertical line turns its text by 90 degrees, given in tenths.
    EXPECT_EQ(Texts().at(0).FontOrientation, 900);

    // Without the flag: the blue segment and red marks at both ends; a
    // cursor at the middle adds a red mark there.
    Clear(live);
    line.State = false;
    line.Start = AtPixel(100, 100);
    line.End = AtPixel(200, 100);
    // One pixel off the middle is well within the pick distance, while both ends are 50 pixels
    // away.
    ui.CursorPoint = AtPixel(150, 101);
    ui.DrawLineDimension(1, line);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Live(150, 97), clRed);
    EXPECT_EQ(Live(170, 100), clBlue);
    EXPECT_EQ(Live(200, 102), clRed);
    EXPECT_EQ(Live(100, 102), clRed);
    Clear(live);
    ui.CursorPoint = AtPixel(-1000, -1000);
    ui.DrawLineDimension(1, line);
    // The same pixel was red while the cursor was near, so the middle mark depends on the snap
    // alone.
    EXPECT_EQ(Live(150, 97), clWhite);

    // Flagged end points get their coordinate labels.
    Clear(live);
    line.Start.State = true;
    ui.DrawLineDimension(1, line);
    // Once with its end mark, once as the flagged end.
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].Text, "(25.000,25.000)");
    EXPECT_EQ(Texts()[1].Text, "(25.000,25.000)");
}

TEST_F(DimensionLabels, ArcRadiusAndSweep)
{
    TImgArc arc;
    arc.Centre = AtPixel(320, 240);
    arc.Radius = 25.0;  // 100 px
    arc.Point1 = AtPixel(420, 240);
    arc.Point2 = AtPixel(320, 340);
    arc.StartAngle = 0.0;
    arc.EndAngle = 90.0;
    arc.Span = 90.0;
    arc.State = true;
    ui.DrawArcDimension(1, arc);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "R=25.000mm");
    EXPECT_EQ(texts[0].FontOrientation, 0);
    // The radius text starts at the centre and is turned by the start angle, 0 here and 1700 for
    // the 170 degrees further down.
    EXPECT_EQ(texts[0].Args, (std::vector<int>{320, 240}));
    EXPECT_EQ(texts[1].Text, "90.000''");
    EXPECT_EQ(texts[1].FontOrientation, -450);
    // The sweep text sits on the arc at its middle angle, 45 degrees, which gives (390, 310). Its
    // orientation is that angle minus 90, hence -450.
    const double d = 100.0 * std::cos(45.0 / 180.0 * 3.1415926);
    EXPECT_EQ(texts[1].Args, (std::vector<int>{int(320 + d), int(240 + d)}));
    EXPECT_EQ(Live(390, 312), clAqua);  // on the outline at 0.8 rad

    // An arc across 180 degrees in folded angles: the text at its middle.
    Clear(live);
    // The middle is the start plus half the span, 170 + 10 = 180 degrees. The mean of the two
    // folded angles would be 0, on the opposite side. At 180 degrees the text starts at x = 320 -
    // 100 = 220 and is turned by 180 - 90 = 90.
    arc.StartAngle = 170.0;
    arc.EndAngle = -170.0;
    arc.Span = 20.0;
    ui.DrawArcDimension(1, arc);
    texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].Text, "20.000''");
    EXPECT_EQ(texts[1].FontOrientation, 900);
    EXPECT_EQ(texts[1].Args, (std::vector<int>{220, 240}));
    EXPECT_EQ(texts[0].FontOrientation, 1700);

    // No snap: marks at the centre and both points, then the three crosses.
    Clear(live);
    arc.State = false;
    arc.StartAngle = 0.0;
    arc.EndAngle = 90.0;
    arc.Span = 90.0;
    ui.DrawArcDimension(4, arc);
    // Counts the red strokes of one width, which separates the snap marks from the crosses once
    // the pen is back at 1.
    auto red = [&](int width) {
        int n = 0;
        for (const TCanvasCall& c : Calls(live, "LineTo")) n += c.PenColor == clRed && c.PenWidth == width;
        return n;
    };
    // Three marks and three crosses of two strokes each, all still at the width passed in, because
    // nothing snapped to reset the pen.
    EXPECT_EQ(red(4), 3 * 2 + 3 * 2);
    // Snapped to the first point: only its mark, then everything 1 wide.
    Clear(live);
    ui.CursorPoint = arc.Point1;
    ui.DrawArcDimension(4, arc);
    // The first point is 100 pixels from the centre, so the centre, though earlier in the list, is
    // out of reach. One mark remains, and the crosses are drawn at width 1.
    EXPECT_EQ(red(4), 2);
    EXPECT_EQ(red(1), 3 * 2);
    EXPECT_EQ(live->Canvas()->Pen()->Width(), 1);
}

TEST_F(DimensionLabels, EllipseFirstSemiAxisAsABareNumber)
{
    TImgEllipse ellipse;
    ellipse.Centre = AtPixel(320, 240);
    ellipse.FrameCentre = ellipse.Centre;
    ellipse.SemiAxisA = 2.5;
    ellipse.SemiAxisB = 1.0;
    ellipse.State = true;
    for (bool inch : {false, true}) {
        Clear(live);
        doc.InchFlag = inch;
        ui.DrawEllipseDimension(1, ellipse);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        // The number has no prefix, unit or fixed decimals, and it stays 2.5 in inch mode as well.
        EXPECT_EQ(texts[0].Text, "2.5");
        EXPECT_EQ(texts[0].Args, (std::vector<int>{320, 240}));
    }
    // Outline yellow, centre cross red; the four axis ends marked while
    // nothing snaps.
    EXPECT_EQ(Live(330, 240), clYellow);
    EXPECT_EQ(Live(318, 240), clRed);
    ellipse.State = false;
    ellipse.AxisPoints[0] = AtPixel(330, 240);
    ellipse.AxisPoints[1] = AtPixel(310, 240);
    // The second axis is 1 mm, or 4 pixels. Its end at y = 244 has a mark that reaches row 246,
    // which lies beyond the centre cross.
    ellipse.AxisPoints[2] = AtPixel(320, 244);
    ellipse.AxisPoints[3] = AtPixel(320, 236);
    Clear(live);
    ui.DrawEllipseDimension(1, ellipse);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Live(320, 247 - 1), clRed);  // mark of the second axis end
    // The cursor on the centre: only the centre mark.
    Clear(live);
    ui.CursorPoint = ellipse.Centre;
    ui.DrawEllipseDimension(1, ellipse);
    // Row 246 was red while the axis ends were marked. With the snap on the centre it stays white,
    // as the centre mark does not reach that far.
    EXPECT_EQ(Live(320, 246), clWhite);
}

}  // namespace
