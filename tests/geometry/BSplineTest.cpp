/*
 * Checks TBSpline, a cubic curve through its defining points, from the arithmetic up to the user's
 * picks. The first tests set points with Through, run BuildCurve and compare Knots, ControlPoints
 * and Curve with closed formulas or an independently solved system. Later ones write a spline to
 * its text record and read it back, feed pixel picks through SetFromPixel into a fake document,
 * and look at the grid, hit test, labels, bounds and inch conversion. PickCount and PointsToPick
 * are state shared between the tests and the picking code.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "PickSupport.h"

#include "geometry/BSpline.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/Matrix.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pos {
    double X, Y;
};

// Fills in coordinates but builds no curve, so callers that need Knots, ControlPoints or Curve run
// BuildCurve on the result. SetCount comes first because the loop writes into existing slots.
TBSpline Through(const std::vector<Pos>& positions)
{
    TBSpline spline;
    spline.SetCount(static_cast<int>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        spline.Points[i].X = positions[i].X;
        spline.Points[i].Y = positions[i].Y;
    }
    return spline;
}

// The curve of the spline's control points and knots at t.
Pos CurveAt(const TBSpline& spline, double t)
{
    // K knots of degree 3 give K - 4 basis values, one per control point. At the last knot they
    // are all 0, so this helper would return (0, 0) there and not the end of the curve.
    const std::vector<double> basis = TBSpline::BasisFunctions(t, spline.Knots, 3);
    Pos p{0, 0};
    for (size_t j = 0; j < basis.size() && j < spline.ControlPoints.size(); ++j) {
        p.X += basis[j] * spline.ControlPoints[j].X;
        p.Y += basis[j] * spline.ControlPoints[j].Y;
    }
    return p;
}

}  // namespace

// Zero end derivatives pull the two inner control points onto the ends. The cubic with controls 0,
// 0, 10, 10 is 10 * (3s^2 - 2s^3), which gives 0.28 at s = 0.1 and 5 at s = 0.5.
TEST_F(ElementTest, BSplineThroughTwoPointsIsTheSmoothStepAlongTheSegment)
{
    TBSpline spline = Through({{0, 0}, {10, 0}});
    spline.BuildCurve();
    // The parameter is chord length, so the knots run from 0 to the distance 10, not to 1, with
    // each end repeated degree + 1 = 4 times.
    EXPECT_EQ(spline.Knots, (std::vector<double>{0, 0, 0, 0, 10, 10, 10, 10}));
    ASSERT_EQ(spline.ControlPoints.size(), 4u);
    const double controls[4][2] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(spline.ControlPoints[j].X, controls[j][0], 1e-12) << j;
        EXPECT_NEAR(spline.ControlPoints[j].Y, controls[j][1], 1e-12) << j;
    }
    ASSERT_GE(spline.Curve.size(), 100u);
    // Stepping by hundredths of the range may or may not produce a sample at the far end, so both
    // counts are accepted.
    ASSERT_LE(spline.Curve.size(), 101u);
    for (size_t k = 0; k < spline.Curve.size(); ++k) {
        const double s = 0.01 * static_cast<double>(k);
        EXPECT_NEAR(spline.Curve[k].X, 10.0 * (3 * s * s - 2 * s * s * s), 1e-9) << k;
        EXPECT_EQ(spline.Curve[k].Y, 0.0) << k;
    }
}

TEST_F(ElementTest, BSplinePassesThroughEveryPointAtItsChordParameter)
{
    const std::vector<Pos> shape = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0.5}};
    // The shape is tried at the origin and moved by (150, 80). Chord lengths depend on differences
    // alone, so the move must not affect how well the points are met.
    for (Pos offset : {Pos{0, 0}, Pos{150, 80}}) {
        std::vector<Pos> points;
        for (const Pos& p : shape) points.push_back({p.X + offset.X, p.Y + offset.Y});
        TBSpline spline = Through(points);
        spline.BuildCurve();
        // Five points plus two end conditions give 7 control points, and a cubic then needs 7 + 3
        // + 1 = 11 knots.
        ASSERT_EQ(spline.ControlPoints.size(), 7u);
        ASSERT_EQ(spline.Knots.size(), 11u);
        PointVector data;
        for (const Pos& p : points) {
            TImgPoint q;
            q.X = p.X;
            q.Y = p.Y;
            data.push_back(q);
        }
        // Parameters are running sums of neighbour distances: the second is sqrt(1 + 4), about
        // 2.236, and the third adds sqrt(4 + 1) to reach about 4.472.
        const std::vector<double> u = TBSpline::ChordLengthParameters(data);
        // The end parameter is outside the half-open last span; the curve
        // ends on the last control point.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Pos at = CurveAt(spline, u[i]);
            EXPECT_NEAR(at.X, points[i].X, 1e-9) << offset.X << " " << i;
            EXPECT_NEAR(at.Y, points[i].Y, 1e-9) << offset.X << " " << i;
        }
        EXPECT_NEAR(spline.ControlPoints.back().X, points.back().X, 1e-9);
        // First and last control points are doubled: zero end derivatives.
        EXPECT_NEAR(spline.ControlPoints[1].X, spline.ControlPoints[0].X, 1e-12);
        EXPECT_NEAR(spline.ControlPoints[5].Y, spline.ControlPoints[6].Y, 1e-12);
        EXPECT_NEAR(spline.Curve.front().X, points.front().X, 1e-12);
    }
}

TEST_F(ElementTest, BSplineControlPointsAreThoseOfTheWholeSystemSolvedAtOnce)
{
    // The interpolation system written out in full (rows in the order of
    // the definition: P0 = D0, the inner points, Pn+1 = Dn-1, then the two
    // end derivatives) and solved by the matrix inverse.
    const std::vector<Pos> points = {{150, 80}, {150.4, 80.9}, {151.1, 81.0}, {151.5, 80.2}, {152.3, 80.1}, {153, 81}};
    TBSpline spline = Through(points);
    spline.BuildCurve();
    const int n = static_cast<int>(points.size());
    // Six points give 8 unknown control points and 8 equations: 2 end points, 4 inner points, 2
    // end derivatives. The right side has two columns so that X and Y are solved together.
    const int size = n + 2;
    PointVector data(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        data[i].X = points[i].X;
        data[i].Y = points[i].Y;
    }
    const std::vector<double> u = TBSpline::ChordLengthParameters(data);
    const std::vector<double> knots = TBSpline::BuildKnotVector(u, 3);
    Matrix a(size, size);
    Matrix rhs(size, 2);
    a.Zero();
    // The two derivative rows never get a right side below and rely on these zeros.
    rhs.Zero();
    a.RowPtr[0][0] = 1;
    rhs.RowPtr[0][0] = points[0].X;
    rhs.RowPtr[0][1] = points[0].Y;
    // Row i makes the curve at u[i] meet point i. The last point needs its own row with a single
    // 1, because the basis at the last parameter is all zero and would leave the matrix singular.
    for (int i = 1; i <= n - 2; ++i) {
        const std::vector<double> basis = TBSpline::BasisFunctions(u[i], knots, 3);
        ASSERT_EQ(basis.size(), static_cast<size_t>(size));
        for (int j = 0; j < size; ++j) a.RowPtr[i][j] = basis[j];
        rhs.RowPtr[i][0] = points[i].X;
        rhs.RowPtr[i][1] = points[i].Y;
    }
    a.RowPtr[n - 1][size - 1] = 1;
    rhs.RowPtr[n - 1][0] = points.back().X;
    rhs.RowPtr[n - 1][1] = points.back().Y;
    // P1 - P0 = 0, and the next row says the same of the last two control points. The end
    // derivative of a clamped cubic is proportional to this difference, so its factor can be
    // dropped.
    a.RowPtr[n][0] = -1;
    a.RowPtr[n][1] = 1;
    a.RowPtr[n + 1][size - 2] = -1;
    a.RowPtr[n + 1][size - 1] = 1;
    const Matrix inverse = a.Inverse();
    ASSERT_FALSE(inverse.InverseFailed());
    const Matrix p = inverse * rhs;
    ASSERT_EQ(spline.ControlPoints.size(), static_cast<size_t>(size));
    for (int j = 0; j < size; ++j) {
        EXPECT_NEAR(spline.ControlPoints[j].X, p.RowPtr[j][0], 1e-9) << j;
        EXPECT_NEAR(spline.ControlPoints[j].Y, p.RowPtr[j][1], 1e-9) << j;
    }
    // Exact equality is meant: both sides derive the knots from the same coordinates.
    EXPECT_EQ(spline.Knots, knots);
}

TEST_F(ElementTest, BSplineBasisIsThatOfTheHalfOpenSpans)
{
    const std::vector<double> knots = {0, 0, 0, 0, 10, 10, 10, 10};
    const std::vector<double> at0 = TBSpline::BasisFunctions(0.0, knots, 3);
    EXPECT_EQ(at0, (std::vector<double>{1, 0, 0, 0}));
    // On a single span the basis is the cubic Bernstein set. Halfway that is 1/8, 3/8, 3/8, 1/8,
    // which a double holds exactly.
    const std::vector<double> mid = TBSpline::BasisFunctions(5.0, knots, 3);
    EXPECT_EQ(mid, (std::vector<double>{0.125, 0.375, 0.375, 0.125}));
    // The last knot lies in no span; before the first neither.
    EXPECT_EQ(TBSpline::BasisFunctions(10.0, knots, 3), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(TBSpline::BasisFunctions(-1.0, knots, 3), (std::vector<double>{0, 0, 0, 0}));
    // Spans of a millionth or less count as empty.
    const std::vector<double> thin = TBSpline::BasisFunctions(0.0, {0, 0, 1e-7, 1, 2}, 1);
    // The parameter 0 lies in the span from 0 to 1e-7, where the plain formula would give 1.
    // Counting that span as empty gives 0 instead.
    EXPECT_EQ(thin[0], 0.0);
    // No parameters give no knots. Otherwise the end parameters are written four times and inner
    // ones once, so 0, 2, 5 becomes 4 + 1 + 4 = 9 knots.
    EXPECT_EQ(TBSpline::BuildKnotVector({}, 3), std::vector<double>());
    EXPECT_EQ(TBSpline::BuildKnotVector({0, 2, 5}, 3), (std::vector<double>{0, 0, 0, 0, 2, 5, 5, 5, 5}));
}

TEST_F(ElementTest, BSplineSamplingFollowsTheSmoothDegree)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    struct Case {
        int Smooth;
        size_t Fewest, Most;
    };
    // SmoothDegree sets the number of samples, with one more tolerated at the end. Zero and
    // negative values fall back to the single start point, just as 1 gives.
    for (const Case c : {Case{100, 100, 101}, Case{50, 50, 51}, Case{1, 1, 1}, Case{0, 1, 1}, Case{-5, 1, 1}}) {
        TBSpline spline = Through({{0, 0}, {10, 0}, {20, 5}});
        spline.SmoothDegree = c.Smooth;
        spline.BuildCurve();
        EXPECT_GE(spline.Curve.size(), c.Fewest) << c.Smooth;
        EXPECT_LE(spline.Curve.size(), c.Most) << c.Smooth;
        EXPECT_EQ(spline.Curve.front().X, 0.0) << c.Smooth;
    }

    // A single curve point draws no polyline.
    TBSpline one = Through({{0, 0}, {10, 0}});
    one.SmoothDegree = 1;
    one.BuildCurve();
    TBitmap view;
    view.SetSize(20, 20);
    one.Draw(view.Canvas());
    // The curve's polyline is recognised by its aqua pen; calls in other colours are allowed.
    for (const TCanvasCall& call : view.Canvas()->Calls()) EXPECT_NE(call.PenColor, clAqua);
}

TEST_F(ElementTest, BSplineLeavesOutRepeatedPointsAndNeedsTwoDistinctOnes)
{
    TBSpline distinct = Through({{0, 0}, {1, 2}, {3, 3}, {4, 1}});
    distinct.BuildCurve();
    // Seven points, four of them distinct: the second (0, 0) and two of those at (3, 3) are left
    // out, even the one that differs by 1e-8. The remaining four give 4 + 2 = 6 control points.
    TBSpline repeated = Through({{0, 0}, {0, 0}, {1, 2}, {3, 3}, {3, 3}, {3, 3 + 1e-8}, {4, 1}});
    repeated.BuildCurve();
    ASSERT_EQ(repeated.Curve.size(), distinct.Curve.size());
    for (size_t k = 0; k < distinct.Curve.size(); ++k) {
        EXPECT_NEAR(repeated.Curve[k].X, distinct.Curve[k].X, 1e-12) << k;
        EXPECT_NEAR(repeated.Curve[k].Y, distinct.Curve[k].Y, 1e-12) << k;
    }
    EXPECT_EQ(repeated.ControlPoints.size(), 6u);
    // Repeats are skipped in the calculation only; the defining points stay as entered.
    EXPECT_EQ(repeated.GetPointCount(), 7);

    for (const std::vector<Pos>& points : {std::vector<Pos>{}, {{2, 2}}, {{2, 2}, {2, 2}, {2, 2}}}) {
        TBSpline none = Through(points);
        // Old knots are planted so that the check proves BuildCurve clears them.
        none.Knots = {1, 2};
        none.BuildCurve();
        EXPECT_TRUE(none.Curve.empty()) << points.size();
        EXPECT_TRUE(none.ControlPoints.empty()) << points.size();
        EXPECT_TRUE(none.Knots.empty()) << points.size();
    }

    // Knots that do not fit the control points give no curve.
    TBSpline drawing;
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots, so the list of 8 is refused and
    // the list of 9 accepted.
    PointVector controls(5);
    for (int j = 0; j < 5; ++j) controls[j].X = j;
    drawing.Knots = {0, 0, 0, 0, 1, 2, 2, 2};  // one short
    drawing.ComputeCurvePoints(controls, 3);
    EXPECT_TRUE(drawing.Curve.empty());
    drawing.Knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    drawing.ComputeCurvePoints(controls, 3);
    EXPECT_FALSE(drawing.Curve.empty());
}

TEST_F(ElementTest, BSplineRecordPutsTheKnotsOnOneLineWithTheStepNumber)
{
    TBSpline spline = Through({{0, 0}, {25, 0}});
    spline.BuildCurve();
    const std::string text = RecordText(spline);
    // The record ends with the knot count 8, the knots with the step number -1 on the same line,
    // and the Checked flag.
    const std::string tail = "\n8\n0 0 0 0 25 25 25 25 -1\n1\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.substr(0, 22), "BSpline\n2\n100\nPoint2D\n");

    std::unique_ptr<TElement> read = CreateElement("BSpline");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    EXPECT_EQ(RecordText(*read), text);
    const auto& back = static_cast<const TBSpline&>(*read);
    EXPECT_EQ(back.Curve.size(), spline.Curve.size());
    EXPECT_EQ(back.Knots, spline.Knots);

    TBSpline empty;
    empty.Checked = false;
    const std::string none = RecordText(empty);
    EXPECT_EQ(none, "BSpline\n0\n100\n0\n0\n0\n-1\n0\n");
    std::istringstream emptyIn(none);
    // The target starts with two points, so a count of 0 afterwards shows that reading replaces
    // points and does not append them.
    TBSpline target = Through({{1, 1}, {2, 2}});
    target.ReadFromStream(emptyIn);
    ASSERT_TRUE(emptyIn);
    EXPECT_EQ(target.GetPointCount(), 0);
    EXPECT_FALSE(target.Checked);
}

TEST_F(ElementTest, BSplineRecordWithADamagedItemChangesNothing)
{
    TBSpline spline = Through({{0, 0}, {25, 0}});
    spline.BuildCurve();
    const std::string text = RecordText(spline);
    const std::string head = "BSpline\n2\n";
    // The records below are cut by position, where 4 is the length of the smooth degree line. A
    // changed layout has to stop the test here.
    ASSERT_EQ(text.substr(0, head.size() + 4), head + "100\n");
    const std::string afterSmooth = text.substr(head.size() + 4);
    // In order: smooth degree above 100, negative smooth degree, negative point count, a record
    // that ends before its last knot, and a letter among the knots. The 8 characters cut off are
    // the last 25, the -1 and the flag with their separators.
    const std::string damaged[] = {
        head + "101\n" + afterSmooth,
        head + "-1\n" + afterSmooth,
        "BSpline\n-2\n100\n" + afterSmooth,
        text.substr(0, text.size() - 8),
        text.substr(0, text.find("0 0 0 0 25")) + "0 0 x 0 25 25 25 25 -1\n1\n",
    };
    for (const std::string& d : damaged) {
        // The target gets values of its own first, so a partial read would show. A failed read
        // reports itself through the stream state and leaves the element as it was.
        TBSpline target = Through({{7, 7}});
        target.SmoothDegree = 40;
        target.Knots = {3};
        std::istringstream in(d);
        target.ReadFromStream(in);
        EXPECT_FALSE(in) << d.substr(0, 20);
        EXPECT_EQ(target.GetPointCount(), 1);
        EXPECT_EQ(target.Points[0].X, 7.0);
        EXPECT_EQ(target.SmoothDegree, 40);
        EXPECT_EQ(target.Knots, std::vector<double>{3});
    }
}

namespace {

// Gives each test a prototype that takes the picks, a fake document that collects the finished
// curve and an image to draw on. view is declared before document and so destroyed after it, which
// keeps the pointer set in SetUp valid.
class BSplinePicks : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        document.InspectImage = &view;
    }
    // PickCount is set to this pick's number before the call. SetFromPixel may change it: to 0
    // when the input ends, or one lower when the pick is refused. It returns true when the pick
    // completes a curve.
    bool Pick(int k, int x, int y)
    {
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }

    // Pixel (200, 50) becomes X = 1 + 200 * 0.01 = 3 and Y = 2 - 50 * 0.01 = 1.5, since Y runs
    // against the image rows.
    TCalibrate calibration = PixelCalibration(0.01, 1.0, 2.0);
    TImage view{nullptr};
    FakeDocument document;
    TBSpline prototype;
};

}  // namespace

TEST_F(BSplinePicks, ThePicksMakeACurveThatIsAppended)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    PointsToPick = 3;
    prototype.SmoothDegree = 20;
    EXPECT_FALSE(Pick(1, 100, 100));
    EXPECT_FALSE(Pick(2, 200, 50));
    EXPECT_TRUE(Pick(3, 300, 120));
    // The last pick ends the input: the counter, the collected points and the prototype's curve
    // are cleared, while the finished curve lives on as an element of the document.
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_TRUE(prototype.Curve.empty());
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"RedrawUnlessSuspended", "RedrawUnlessSuspended",
                                                        "DrawNewestOnBackImage", "AddNodeForNewest",
                                                        "RedrawUnlessSuspended"}));
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& made = dynamic_cast<const TBSpline&>(*document.Elements[0]);
    ASSERT_EQ(made.GetPointCount(), 3);
    EXPECT_NEAR(made.Points[1].X, 3.0, 1e-12);
    EXPECT_NEAR(made.Points[1].Y, 1.5, 1e-12);
    EXPECT_GE(made.Curve.size(), 20u);
    EXPECT_EQ(made.SmoothDegree, 20);
    ASSERT_EQ(document.ImgBSpline.DefiningPoints.size(), 3u);
    EXPECT_EQ(document.ImgBSpline.DefiningPoints[2].PixelX, 300.0);
    EXPECT_FALSE(view.Canvas()->Calls().empty());
}

TEST_F(BSplinePicks, APickOnThePreviousPositionIsRefused)
{
    PointsToPick = 3;
    // The refusal shows a message box, whose answer has to be queued before the pick that triggers
    // it.
    Responder().Answer(IDOK);
    Pick(1, 100, 100);
    EXPECT_FALSE(Pick(2, 100, 100));
    // The counter falls from 2 back to 1, so the next pick is number 2 again and the first point
    // is kept.
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(document.PickedPoints.size(), 1u);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Same Input Point!!");
    Pick(2, 200, 50);
    Responder().Answer(IDOK);
    EXPECT_FALSE(Pick(3, 200, 50));  // also on the last pick
    EXPECT_EQ(PickCount, 2);
    EXPECT_TRUE(Pick(3, 300, 120));
    EXPECT_EQ(document.Elements.size(), 1u);
}

TEST_F(BSplinePicks, NoPicksWantedEndsTheInputWithoutACurve)
{
    PointsToPick = 0;
    EXPECT_FALSE(Pick(1, 100, 100));
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_TRUE(document.Elements.empty());
    EXPECT_EQ(prototype.GetPointCount(), 0);
}

TEST_F(ElementTest, BSplineGridShowsTheOrderAndTheSmoothing)
{
    TBSpline spline = Through({{0, 0}, {1, 1}});
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    // With this flag cleared, row 1 gets height 0 but its cells are still filled: the row is
    // hidden, and the smoothing stays in row 2.
    flags[61] = false;
    spline.FillPropertyGrid(TGrid(), &sg, &caption, 4, flags);
    // The caption counts from one, so index 4 reads as Object 5.
    EXPECT_EQ(caption.Caption(), "Object 5 : BSpline Curve");
    EXPECT_EQ(sg.RowCount(), 3);
    EXPECT_EQ(sg.RowHeights(1), 0);
    EXPECT_EQ(sg.RowHeights(2), 24);
    EXPECT_EQ(sg.Cells(0, 1).str(), " Order Number");
    EXPECT_EQ(sg.Cells(1, 1).str(), "4");
    EXPECT_EQ(sg.Cells(0, 2).str(), " Smooth Degree");
    EXPECT_EQ(sg.Cells(1, 2).str(), "100%");
}

TEST_F(ElementTest, BSplineHitsLabelsAndBoundsFollowItsPoints)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TBSpline spline = Through({{0, 0}, {10, 0}, {10, 10}});
    spline.BuildCurve();
    spline.Refresh(TGrid());
    TPoint2D hit;
    // Hit positions have Y turned over against the points: (9, -11) stands for (9, 11), about 1.41
    // from (10, 10). (5, 5) is about 7 from the nearest point and misses.
    EXPECT_TRUE(spline.HitTest(TPoint2D(1, 1, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 0);
    EXPECT_TRUE(spline.HitTest(TPoint2D(9, -11, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 2);
    EXPECT_FALSE(spline.HitTest(TPoint2D(5, 5, clRed), hit));
    spline.UpdateWorldBounds();
    // Bounds come from the defining points, not from the sampled curve.
    EXPECT_EQ(spline.WorldBounds.Right, 10.0);
    double farthest = 0.0;
    for (const TPoint2D& p : spline.Curve) farthest = std::max(farthest, p.X);
    EXPECT_GT(farthest, 10.0);  // the curve bulges beyond the points at the corner

    TBitmap view;
    view.SetSize(40, 40);
    TBitmap second;
    second.SetSize(10, 10);
    spline.DrawOnBoth(view.Canvas(), second.Canvas());
    EXPECT_FALSE(view.Canvas()->Calls().empty());
    EXPECT_TRUE(second.Canvas()->Calls().empty());

    TBSpline single = Through({{3, 3}});
    single.DrawLabel(view.Canvas(), 0);
    // One point without a curve gets no label, so the rectangle stays zero.
    EXPECT_EQ(single.LabelRect, TRect(0, 0, 0, 0));
    spline.DrawLabel(view.Canvas(), 0);
    EXPECT_EQ(spline.LabelRect.Left, 3);

    spline.ToInch();
    EXPECT_NEAR(spline.Points[2].Y, 10 / 25.4, 1e-12);
    // The tolerance is wide because the last sample may lie just short of the end point.
    EXPECT_NEAR(spline.Curve.back().Y, 10 / 25.4, 0.01);
    EXPECT_EQ(spline.Knots.back(), 20.0);  // still millimetres
}
