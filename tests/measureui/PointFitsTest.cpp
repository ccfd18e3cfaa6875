// Fits of clicked points (called directly with point sets, each also moved
// to (150, 100) mm) and the elements a right click makes of the clicks.
#include "OverlayRig.h"

#include "geometry/MachineImgPoint.h"
#include "geometry/Point2D.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979;

// The point at machine (x, y).
constexpr auto& At = MachineImgPoint;

PointVector Moved(PointVector points, double dx, double dy)
{
    for (TImgPoint& p : points) {
        p.X += dx;
        p.Y += dy;
    }
    return points;
}

PointVector OnCircle(double cx, double cy, double r, std::initializer_list<double> degrees)
{
    PointVector out;
    for (double d : degrees) out.push_back(At(cx + r * std::cos(d * Pi / 180.0), cy + r * std::sin(d * Pi / 180.0)));
    return out;
}

class PointFits : public OverlayRig {
protected:
    PointFits()
    {
        Responder().Reset();
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        ClearRecordedBeeps();
    }
    ~PointFits() override { VmMessage->SetLanguage(savedLanguage); }
    DWORD LastBeep()
    {
        const auto beeps = RecordedBeeps();
        return beeps.empty() ? 0 : beeps.back().Frequency;
    }
    decltype(VmMessage->Language) savedLanguage{};
};

TEST_F(PointFits, RegressionLine)
{
    for (double shift : {0.0, 1.0}) {
        SCOPED_TRACE(shift);
        const double dx = 150.0 * shift, dy = 100.0 * shift;
        TImgLine line;
        // Wider in X: from the smaller X to the larger, distances 0.
        for (const PointVector& pts : {PointVector{At(5, 3), At(1, 2)}, PointVector{At(1, 2), At(5, 3)}}) {
            ASSERT_TRUE(ui.FitRegressionLine(Moved(pts, dx, dy), line));
            EXPECT_NEAR(line.Start.X, 1 + dx, 1e-9);
            EXPECT_NEAR(line.Start.Y, 2 + dy, 1e-9);
            EXPECT_NEAR(line.End.X, 5 + dx, 1e-9);
            EXPECT_NEAR(line.End.Y, 3 + dy, 1e-9);
            EXPECT_NEAR(line.MeanDeviation + line.MaxDeviation + line.MinDeviation, 0.0, 1e-9);
        }
        // Equal spread: X = a Y + b, from the smaller Y.
        ASSERT_TRUE(ui.FitRegressionLine(Moved({At(0, 1), At(1, 0)}, dx, dy), line));
        EXPECT_NEAR(line.Start.X, 1 + dx, 1e-9);
        EXPECT_NEAR(line.Start.Y, 0 + dy, 1e-9);
        EXPECT_NEAR(line.End.Y, 1 + dy, 1e-9);
        // Three points: Y = 1/3, distances 1/3, 2/3, 1/3.
        ASSERT_TRUE(ui.FitRegressionLine(Moved({At(0, 0), At(1, 1), At(2, 0)}, dx, dy), line));
        EXPECT_NEAR(line.Start.Y, 1.0 / 3 + dy, 1e-9);
        EXPECT_NEAR(line.End.X, 2 + dx, 1e-9);
        EXPECT_NEAR(line.MeanDeviation, 4.0 / 9, 1e-9);
        EXPECT_NEAR(line.MaxDeviation, 2.0 / 3, 1e-9);
        EXPECT_NEAR(line.MinDeviation, 1.0 / 3, 1e-9);
        // One point, or all at one place: no line.
        EXPECT_FALSE(ui.FitRegressionLine(Moved({At(1, 1)}, dx, dy), line));
        EXPECT_FALSE(ui.FitRegressionLine(Moved({At(1, 1), At(1, 1), At(1, 1)}, dx, dy), line));
    }
}

TEST_F(PointFits, Circle)
{
    for (double shift : {0.0, 1.0}) {
        SCOPED_TRACE(shift);
        const double dx = 150.0 * shift, dy = 100.0 * shift;
        TImgCircle c;
        ASSERT_TRUE(ui.FitCircleToPoints(Moved(OnCircle(2, 3, 5, {10, 130, 250}), dx, dy), c, 1.0));
        EXPECT_NEAR(c.Centre.X, 2 + dx, 1e-9);
        EXPECT_NEAR(c.Centre.Y, 3 + dy, 1e-9);
        EXPECT_NEAR(c.Radius, 5.0, 1e-9);
        EXPECT_NEAR(c.Diameter, 10.0, 1e-9);
        EXPECT_NEAR(c.Deviation, 0.0, 1e-9);
        EXPECT_NEAR(c.MaxDistance, 5.0, 1e-9);
        EXPECT_NEAR(c.MinDistance, 5.0, 1e-9);
        EXPECT_NEAR(c.Area, 5 * 3.1415926535 * 5, 1e-7);
        EXPECT_EQ(c.Centre.PixelX, 0.0);
        // A 0.1 mm circle from three points on a 0.6 rad arc.
        ASSERT_TRUE(ui.FitCircleToPoints(Moved(OnCircle(0, 0, 0.1, {0, 17.19, 34.38}), dx, dy), c, 1.0));
        EXPECT_NEAR(c.Radius, 0.1, 1e-9);
        // Repeated or collinear points have no circle.
        EXPECT_FALSE(ui.FitCircleToPoints(Moved({At(0, 0), At(1, 1), At(2, 2)}, dx, dy), c, 1.0));
        EXPECT_FALSE(ui.FitCircleToPoints(Moved({At(1, 0), At(1, 0), At(0, 1)}, dx, dy), c, 1.0));
        EXPECT_FALSE(ui.FitCircleToPoints(Moved({At(1, 0), At(0, 1)}, dx, dy), c, 1.0));
        // A point far off is rejected relative to the first radius; the
        // statistics still take it.
        PointVector pts = OnCircle(0, 0, 100, {0, 45, 90, 135, 180, 225, 270, 315});
        pts.push_back(At(150, 0));
        ASSERT_TRUE(ui.FitCircleToPoints(Moved(pts, dx, dy), c, 0.2));
        EXPECT_NEAR(c.Radius, 100.0, 1e-9);
        EXPECT_NEAR(c.MaxDistance, 150.0, 1e-9);
        EXPECT_NEAR(c.MinDistance, 100.0, 1e-9);
        EXPECT_NEAR(c.Deviation, 50.0 / 9, 1e-9);
        pts = OnCircle(0, 0, 10, {0, 45, 90, 135, 180, 225, 270, 315});
        pts.push_back(At(10.9, 0));
        // Deviations below one machine unit count as none: nothing is rejected.
        pts.back() = At(10.9, 0);
        ASSERT_TRUE(ui.FitCircleToPoints(Moved(pts, dx, dy), c, 0.01));
        EXPECT_GT(c.Radius, 10.0 + 1e-3);
    }
    // A radius above 10 000 000 fails.
    TImgCircle c;
    EXPECT_TRUE(ui.FitCircleToPoints(OnCircle(0, 0, 9e6, {0, 120, 240}), c, 1.0));
    EXPECT_FALSE(ui.FitCircleToPoints(OnCircle(0, 0, 2e7, {0, 120, 240}), c, 1.0));
    EXPECT_TRUE(RecordedBeeps().empty());
}

TEST_F(PointFits, Ellipse)
{
    const auto onEllipse = [](double a, double b, double theta, double cx, double cy) {
        PointVector out;
        for (double t : {0.3, 1.2, 2.0, 3.5, 4.4, 5.5}) {
            const double u = a * std::cos(t), v = b * std::sin(t);
            out.push_back(At(cx + u * std::cos(theta) - v * std::sin(theta), cy + u * std::sin(theta) + v * std::cos(theta)));
        }
        return out;
    };
    TImgEllipse e;
    ASSERT_TRUE(ui.FitEllipseToPoints(onEllipse(2, 1, 0, 0, 0), e));
    EXPECT_NEAR(e.Angle, 0.0, 1e-9);
    EXPECT_NEAR(e.Centre.X, 0.0, 1e-9);
    EXPECT_NEAR(e.Centre.Y, 0.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisA, 2.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisB, 1.0, 1e-9);
    EXPECT_NEAR(e.FocalDistance, std::sqrt(3.0), 1e-9);
    const double ends[4][2] = {{2, 0}, {-2, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(e.AxisPoints[size_t(i)].X, ends[i][0], 1e-9) << i;
        EXPECT_NEAR(e.AxisPoints[size_t(i)].Y, ends[i][1], 1e-9) << i;
    }
    EXPECT_NEAR(e.Area, 2 * 3.1415926535, 1e-9);
    EXPECT_NEAR(e.PixelSemiAxisA, 8.0, 1e-9);  // 0.25 mm a pixel
    EXPECT_NEAR(e.AxisPoints[0].PixelX, 8.0, 1e-9);

    ASSERT_TRUE(ui.FitEllipseToPoints(onEllipse(1, 2, 0, 0, 0), e));
    EXPECT_NEAR(e.SemiAxisA, 1.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisB, 2.0, 1e-9);

    // Turned by 30 degrees and moved to (150, 100).
    ASSERT_TRUE(ui.FitEllipseToPoints(onEllipse(2, 1, Pi / 6, 150, 100), e));
    EXPECT_NEAR(e.Angle, Pi / 6, 1e-9);
    EXPECT_NEAR(e.Centre.X, 150.0, 1e-9);
    EXPECT_NEAR(e.Centre.Y, 100.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisA, 2.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisB, 1.0, 1e-9);
    EXPECT_NEAR(e.AxisPoints[0].X, 150 + 2 * std::cos(Pi / 6), 1e-9);
    EXPECT_NEAR(e.AxisPoints[2].Y, 100 + std::cos(Pi / 6), 1e-9);
    // The second point: the centre turned by -30 degrees about the machine origin.
    EXPECT_NEAR(e.FrameCentre.X, 150 * std::cos(Pi / 6) + 100 * std::sin(Pi / 6), 1e-9);
    EXPECT_NEAR(e.FrameCentre.Y, -150 * std::sin(Pi / 6) + 100 * std::cos(Pi / 6), 1e-9);

    // A circle: equal axes.
    ASSERT_TRUE(ui.FitEllipseToPoints(onEllipse(3, 3, 0, 150, 100), e));
    EXPECT_NEAR(e.SemiAxisA, 3.0, 1e-9);
    EXPECT_NEAR(e.SemiAxisB, 3.0, 1e-9);
    EXPECT_TRUE(Responder().Shown().empty());

    // Five points on a hyperbola: the box, no ellipse.
    PointVector hyperbola;
    for (double t : {-1.0, -0.5, 0.2, 0.7, 1.3}) hyperbola.push_back(At(std::cosh(t), 2 * std::sinh(t)));
    Responder().Answer(IDOK);
    EXPECT_FALSE(ui.FitEllipseToPoints(hyperbola, e));
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
    // Four points: nothing, no box.
    EXPECT_FALSE(ui.FitEllipseToPoints(PointVector(hyperbola.begin(), hyperbola.begin() + 4), e));
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

TEST_F(PointFits, ArcFromClicks)
{
    TImgCircle c;
    // The directions come from the fitted centre: a start on the +X ray
    // reads 0 or a hair below 360, and a quarter turn lies a few millionths
    // of a degree above 90 (the angle's own pi against 3.1415926).
    struct Case { std::vector<double> degrees; double start, end, sweep; };
    for (const Case& k : {Case{{0, 45, 90}, 0.0, 90.0000029, 90.0000029}, Case{{90, 45, 0}, 0.0, 90.0000029, 90.0000029},
                          Case{{315, 0, 45}, 315.0000107, 45.0000008, 89.9999901}}) {
        PointVector pts;
        for (double d : k.degrees) pts.push_back(OnCircle(10, 10, 5, {d})[0]);
        ClearRecordedBeeps();
        ASSERT_TRUE(ui.FitArcToPoints(pts, c, 10.0)) << k.degrees[0];
        EXPECT_EQ(LastBeep(), 1000u);
        EXPECT_NEAR(std::fmod(ui.FitArc.StartAngle + 1e-4, 360.0) - 1e-4, k.start, 2e-5) << k.degrees[0];
        EXPECT_NEAR(ui.FitArc.EndAngle, k.end, 2e-6) << k.degrees[0];
        EXPECT_NEAR(ui.FitArc.Span, k.sweep, 2e-5) << k.degrees[0];
        EXPECT_NEAR(ui.FitArc.Radius, 5.0, 1e-9);
        EXPECT_NEAR(ui.FitArc.Diameter, 10.0, 1e-9);
        EXPECT_NEAR(ui.FitArc.Centre.X, 10.0, 1e-9);
        EXPECT_NEAR(ui.FitArc.Centre.PixelX, 40.0, 1e-9);  // the circle's centre got its pixels
    }
    // The first case again for the middle point and the arc length.
    ASSERT_TRUE(ui.FitArcToPoints(OnCircle(10, 10, 5, {0, 45, 90}), c, 10.0));
    EXPECT_NEAR(ui.FitArc.ArcLength, 7.8539818, 2e-6);
    EXPECT_NEAR(ui.FitArc.Point3.X, 10 + 5 * std::cos(Pi / 4), 1e-9);
    EXPECT_NEAR(ui.FitArc.Point3.Y, 10 + 5 * std::sin(Pi / 4), 1e-9);
    EXPECT_EQ(ui.FitArc.Point1.PixelX, 0.0);

    // First and last click on one ray: a full turn.
    ASSERT_TRUE(ui.FitArcToPoints(OnCircle(10, 10, 5, {0, 90, 180, 0}), c, 10.0));
    EXPECT_NEAR(ui.FitArc.Span, 360.0, 1e-6);

    // Clicks off the circle: the ends lie on it, on the rays through the clicks.
    const PointVector off = {At(15.2, 10), At(10, 14.9), At(4.9, 10), At(10, 5.1)};
    ASSERT_TRUE(ui.FitArcToPoints(off, c, 10.0));
    const TImgArc& arc = ui.FitArc;
    for (const auto& [end, click] : {std::pair{arc.Point1, off.front()}, std::pair{arc.Point2, off.back()}}) {
        const double ex = end.X - arc.Centre.X, ey = end.Y - arc.Centre.Y;
        const double px = click.X - arc.Centre.X, py = click.Y - arc.Centre.Y;
        EXPECT_NEAR(std::hypot(ex, ey), arc.Radius, 1e-9);
        EXPECT_NEAR(ex * py - ey * px, 0.0, 1e-9);
        EXPECT_GT(ex * px + ey * py, 0.0);
    }

    // Two points, or points on a line: 700 Hz and no arc.
    for (const PointVector& bad : {OnCircle(10, 10, 5, {0, 90}), PointVector{At(0, 0), At(1, 1), At(2, 2)}}) {
        ClearRecordedBeeps();
        EXPECT_FALSE(ui.FitArcToPoints(bad, c, 10.0));
        EXPECT_EQ(LastBeep(), 700u);
        EXPECT_EQ(RecordedBeeps().size(), 1u);
    }
}

// The document's hand-over recorded: the type name of every image element,
// and a stand-in element for a kind the document does not make yet, so that
// the element list grows as it does for every kind.
class TRecordingDocument : public TGeometricSet {
public:
    void AddImageElement(const TImageElement* element) override
    {
        Handed.push_back(element->GetTypeName());
        const size_t before = Elements.size();
        TGeometricSet::AddImageElement(element);
        if (Elements.size() == before) Elements.push_back(std::make_unique<TPoint2D>());
    }
    std::vector<AnsiString> Handed;
};

class ClickedElements : public PointFits {
protected:
    ClickedElements() { ui.SetDocument(&recording); }
    void Arm(uint16_t code)
    {
        ui.bImageToolArmed = false;
        ui.bGeometryToolArmed = true;
        ui.GeometryToolCode = code;
        ui.ClickedPoints.clear();
    }
    void Click(int x, int y) { ui.ExecuteCurrentTool(x, y, TShiftState() << ssLeft, mbLeft); }
    void RightClick() { ui.ExecuteCurrentTool(10, 10, TShiftState() << ssRight, mbRight); }
    AnsiString LastType() { return recording.Handed.empty() ? AnsiString() : recording.Handed.back(); }
    TRecordingDocument recording;
};

TEST_F(ClickedElements, LineCircleEllipseArcAndPointGroupOnARightClick)
{
    // Line: two clicks give a line, three a regression line, one nothing.
    Arm(1);
    Click(100, 100);
    RightClick();
    EXPECT_TRUE(recording.Elements.empty());
    EXPECT_TRUE(ui.ClickedPoints.empty());
    Click(100, 100);
    Click(300, 120);
    RightClick();
    ASSERT_EQ(recording.Elements.size(), 1u);
    EXPECT_EQ(LastType(), "Line");
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
    EXPECT_TRUE(ui.ClickedPoints.empty());
    for (TPoint p : {TPoint(100, 100), TPoint(200, 104), TPoint(300, 100)}) Click(p.x, p.y);
    RightClick();
    ASSERT_EQ(recording.Elements.size(), 2u);
    EXPECT_EQ(LastType(), "RegressionLine");
    auto* regression = dynamic_cast<TRegressionLine*>(recording.Elements.back().get());
    ASSERT_NE(regression, nullptr);
    EXPECT_EQ(regression->Points.size(), 3u);
    EXPECT_EQ(ui.ElementIndices.back(), 1u);

    // Circle: two points and a right click keep both; a third gives the circle.
    Arm(2);
    Click(300, 200);
    Click(200, 300);
    RightClick();
    EXPECT_EQ(recording.Elements.size(), 2u);
    EXPECT_EQ(ui.ClickedPoints.size(), 2u);
    Click(100, 200);
    RightClick();
    ASSERT_EQ(recording.Elements.size(), 3u);
    EXPECT_EQ(LastType(), "Circle");
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_EQ(ui.ElementIndices.back(), 2u);

    // Ellipse with four points: nothing, no box, the points discarded.
    Arm(4);
    for (TPoint p : {TPoint(300, 200), TPoint(200, 250), TPoint(100, 200), TPoint(200, 150)}) Click(p.x, p.y);
    RightClick();
    EXPECT_EQ(recording.Elements.size(), 3u);
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_TRUE(Responder().Shown().empty());
    for (TPoint p : {TPoint(300, 200), TPoint(200, 250), TPoint(100, 200), TPoint(200, 150), TPoint(271, 235)})
        Click(p.x, p.y);
    RightClick();
    EXPECT_EQ(recording.Elements.size(), 4u);
    EXPECT_EQ(LastType(), "Ellipse");

    // Arc: two points beep 700 Hz and stay; a third gives the arc.
    Arm(15);
    Click(300, 200);
    Click(200, 300);
    ClearRecordedBeeps();
    RightClick();
    EXPECT_EQ(LastBeep(), 700u);
    EXPECT_EQ(ui.ClickedPoints.size(), 2u);
    EXPECT_EQ(recording.Elements.size(), 4u);
    Click(100, 200);
    RightClick();
    EXPECT_EQ(LastBeep(), 1000u);
    ASSERT_EQ(recording.Elements.size(), 5u);
    EXPECT_EQ(LastType(), "Arc");
    EXPECT_TRUE(ui.ClickedPoints.empty());

    // Point group: nothing without clicks; the clicks otherwise.
    Arm(17);
    RightClick();
    EXPECT_EQ(recording.Elements.size(), 5u);
    Click(10, 10);
    Click(20, 30);
    RightClick();
    ASSERT_EQ(recording.Elements.size(), 6u);
    EXPECT_EQ(LastType(), "PointGroup");
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ClickedElements, SinglePointsFromAProgramClick)
{
    ui.AddCollectedPoint(40, 8);
    ASSERT_EQ(ui.ClickedPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(ui.ClickedPoints[0].X, 10.0);
    EXPECT_DOUBLE_EQ(ui.ClickedPoints[0].Y, 2.0);
    EXPECT_EQ(ui.ClickedPoints[0].PixelX, 40.0);
    EXPECT_TRUE(recording.Elements.empty());
    ui.AddPointFromImageClick(80, 4);
    ASSERT_EQ(recording.Elements.size(), 1u);
    EXPECT_EQ(LastType(), "Point");
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
    EXPECT_EQ(ui.ClickedPoints.size(), 1u);
}

}  // namespace
