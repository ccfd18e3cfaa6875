/*
 * Follows the ellipse element from its fit to its display. OnEllipse puts points on a known shape,
 * FitLeastSquares recovers centre, semi-axes and angle from them, and later tests use the fitted
 * element for the outline, property grid, record, drawing and unit change. The pick tests go
 * through SetFromPixel instead, with a fake document that receives the result. PointsToPick,
 * PickCount, ViewScale, CrossMarks and the dialog responder are shared state, so a test sets what
 * it depends on before the call.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "PickSupport.h"

#include "geometry/Ellipse.h"
#include "geometry/EllipseFit.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"
#include "geometry/RegressionLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A is the semi-axis in the direction of Turn and B the one at right angles to it. A need not be
// the larger, and a fit may report the two the other way round.
struct Shape {
    double Cx, Cy, A, B, Turn;  // Turn in degrees
};

// n points evenly round the ellipse, the first at parameter `from` (radians).
TEllipse OnEllipse(const Shape& s, int n, double from = 0.3, double noise = 0.0, unsigned seed = 1)
{
    Noise gauss(noise, seed);
    TEllipse e;
    e.SetPointCount(n);
    const double c = std::cos(s.Turn * Pi / 180.0);
    const double sn = std::sin(s.Turn * Pi / 180.0);
    for (int i = 0; i < n; ++i) {
        // t is the parameter of the ellipse, not the polar angle, so the points are evenly spaced
        // in t but not in distance unless A equals B.
        const double t = from + 2.0 * Pi * i / n;
        // u and v lie along the shape's own axes; the next lines turn them by Turn and move them
        // to the centre. For {0, 0, 3, 2, 0} the first point, at t = 0.3, is about (2.866, 0.591).
        const double u = s.A * std::cos(t);
        const double v = s.B * std::sin(t);
        e.Points[i].X = s.Cx + u * c - v * sn + (noise > 0 ? gauss() : 0.0);
        e.Points[i].Y = s.Cy + u * sn + v * c + (noise > 0 ? gauss() : 0.0);
    }
    return e;
}

}  // namespace

// The first axis is the one nearer to machine X, not the longer one. A shape turned by 60 degrees
// therefore comes back with its angle at -30 degrees (-0.5236) and its semi-axes exchanged, MA = 2
// and MB = 3. The focal distance, the root of 9 - 4, and the area, 6 pi, do not depend on that
// choice.
TEST_F(ElementTest, EllipseFitOfTheExampleShapes)
{
    struct Case {
        Shape S;
        double Angle, MA, MB;
    };
    const Case cases[] = {
        {{10, 5, 3, 2, 0}, 0.0, 3, 2},
        {{10, 5, 3, 2, 30}, 0.5235987756, 3, 2},
        {{10, 5, 3, 2, 60}, -0.5235987756, 2, 3},
    };
    for (const Case& c : cases) {
        TEllipse e = OnEllipse(c.S, 5);
        ASSERT_TRUE(e.FitLeastSquares()) << c.S.Turn;
        EXPECT_NEAR(e.Center.X, 10.0, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.Center.Y, 5.0, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.Angle, c.Angle, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.MA, c.MA, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.MB, c.MB, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.FocalDistance, 2.2360679775, 1e-9) << c.S.Turn;
        EXPECT_NEAR(e.Area, 6 * 3.1415926535, 1e-8) << c.S.Turn;
        // The axis ends lie on the axes, the principal centre is the centre
        // turned back by the angle.
        EXPECT_NEAR(e.MAEnd1.X, 10.0 + e.MA * std::cos(e.Angle), 1e-9);
        EXPECT_NEAR(e.MBEnd2.Y, 5.0 - e.MB * std::cos(e.Angle), 1e-9);
        EXPECT_NEAR(e.PrincipalCenter.X, 10.0 * std::cos(e.Angle) + 5.0 * std::sin(e.Angle), 1e-9);
        EXPECT_NEAR(e.PrincipalCenter.Y, -10.0 * std::sin(e.Angle) + 5.0 * std::cos(e.Angle), 1e-9);
    }

    // A circle has no preferred direction. The angle and focal distance are compared without a
    // tolerance, so rounding left over from the fit must not reach them.
    TEllipse circle = OnEllipse({10, 5, 2, 2, 0}, 5);
    ASSERT_TRUE(circle.FitLeastSquares());
    EXPECT_NEAR(circle.MA, 2.0, 1e-9);
    EXPECT_NEAR(circle.MB, 2.0, 1e-9);
    EXPECT_EQ(circle.FocalDistance, 0.0);
    EXPECT_EQ(circle.Angle, 0.0);
    EXPECT_NEAR(circle.Area, 4 * 3.1415926535, 1e-8);
    EXPECT_NEAR(circle.MBEnd1.Y, 7.0, 1e-9);
}

// Small shapes far from the origin are where a fit loses digits: at X = 280 the square is 78400,
// while the semi-axes are 1 or less in some cases. Five points fix the ellipse exactly and sixty
// overdetermine it; both must recover the shape to 1e-9.
TEST_F(ElementTest, EllipseFitFarFromTheMachineOriginIsExact)
{
    const Shape shapes[] = {
        {150, 80, 3, 2, 30},    {280, 190, 3, 2, 60},   {150, 80, 0.5, 0.3, 0}, {280, 190, 1.0, 0.6, 20},
        {150, 80, 0.5, 0.3, 40}, {280, 190, 2, 2, 0},
    };
    for (const Shape& s : shapes)
        for (int n : {5, 60}) {
            TEllipse e = OnEllipse(s, n);
            ASSERT_TRUE(e.FitLeastSquares()) << s.Cx << " " << s.A << " " << n;
            EXPECT_NEAR(e.Center.X, s.Cx, 1e-9) << s.A << " " << n;
            EXPECT_NEAR(e.Center.Y, s.Cy, 1e-9) << s.A << " " << n;
            // Turned by less than 45 degrees the first axis is A.
            const bool aFirst = s.Turn < 45.0;
            EXPECT_NEAR(e.MA, aFirst ? s.A : s.B, 1e-9) << s.A << " " << n;
            EXPECT_NEAR(e.MB, aFirst ? s.B : s.A, 1e-9) << s.A << " " << n;
            // A circle has no angle to compare.
            if (s.A != s.B) {
                EXPECT_NEAR(e.Angle, (aFirst ? s.Turn : s.Turn - 90.0) * Pi / 180.0, 1e-9);
            }
        }
}

// The limit equals the noise of a single coordinate. Averaging over 60 points brings the expected
// error of the fit well below it, and the seeds make each run repeatable.
TEST_F(ElementTest, EllipseFitOfNoisyPointsStaysWithinTheNoise)
{
    // 60 points with 0.5 micrometre of Gaussian noise in X and Y.
    for (unsigned seed : {1u, 2u, 3u}) {
        TEllipse e = OnEllipse({150, 80, 0.5, 0.3, 0}, 60, 0.3, 0.0005, seed);
        ASSERT_TRUE(e.FitLeastSquares()) << seed;
        EXPECT_NEAR(e.Center.X, 150.0, 0.0005) << seed;
        EXPECT_NEAR(e.Center.Y, 80.0, 0.0005) << seed;
        EXPECT_NEAR(e.MA, 0.5, 0.0005) << seed;
        EXPECT_NEAR(e.MB, 0.3, 0.0005) << seed;
    }
}

TEST_F(ElementTest, EllipseFitThatCannotBeMadeLeavesTheEllipseAlone)
{
    // Fewer than five points, or five with a repeat: no message, nothing
    // changed (an ellipse taken from an image ellipse has one point).
    TEllipse one;
    // MA and Center.X get values that a reset or a partial fit would overwrite, so the checks
    // below can tell that neither happened.
    one.SetPointCount(1);
    one.MA = 3.0;
    one.Center.X = 7.0;
    EXPECT_FALSE(one.FitLeastSquares());
    TEllipse repeated = OnEllipse({0, 0, 3, 2, 0}, 5);
    repeated.Points[4] = repeated.Points[3];
    EXPECT_FALSE(repeated.FitLeastSquares());
    // This has to come before the hyperbola, whose fit does raise a message.
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_EQ(one.MA, 3.0);
    EXPECT_EQ(one.Center.X, 7.0);
    EXPECT_EQ(repeated.MA, 0.0);

    // Points on a hyperbola: no ellipse, with the message.
    TEllipse hyperbola;
    hyperbola.SetPointCount(6);
    const double ts[] = {-1.0, -0.4, 0.3, 0.9, 1.4, -1.7};
    for (int i = 0; i < 6; ++i) {
        // The first three points lie on the right branch and the others on the left one. Each
        // satisfies (x - 150)^2 - (y - 80)^2 = 1, because cosh^2 - sinh^2 = 1.
        hyperbola.Points[i].X = 150 + (i < 3 ? 1 : -1) * std::cosh(ts[i]);
        hyperbola.Points[i].Y = 80 + std::sinh(ts[i]);
    }
    // The answer is queued before the fit, which shows its message box during the call.
    Responder().Answer(IDOK);
    EXPECT_FALSE(hyperbola.FitLeastSquares());
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
    EXPECT_EQ(hyperbola.Center.X, 0.0);

    // The helper tells the cases apart.
    TEllipseFit fit;
    // Four points are one short of the five an ellipse needs, which is NoSolution. The six
    // hyperbola points do determine a conic, but of the wrong kind, hence NotAnEllipse.
    EXPECT_EQ(FitEllipse({1, 2, 3, 4}, {0, 1, 0, 1}, fit), TEllipseFit::NoSolution);
    std::vector<double> x(6), y(6);
    for (int i = 0; i < 6; ++i) {
        x[i] = hyperbola.Points[i].X;
        y[i] = hyperbola.Points[i].Y;
    }
    EXPECT_EQ(FitEllipse(x, y, fit), TEllipseFit::NotAnEllipse);
}

// The 30 samples are 12 degrees of parameter apart, so index 15 is exactly half way round, while a
// quarter turn would be index 7.5.
TEST_F(ElementTest, EllipseOutlineHasThirtyPointsFromThePlusEndOfTheFirstAxis)
{
    TEllipse e = OnEllipse({150, 80, 3, 2, 30}, 5);
    ASSERT_TRUE(e.FitLeastSquares());
    ViewScale = 0.1;
    TGrid grid;
    grid.SetOriginWorld(140, 90);
    e.BuildCurve(grid);
    ASSERT_EQ(e.Outline.size(), 30u);
    EXPECT_NEAR(e.Outline[0].X, e.MAEnd1.X, 1e-9);
    EXPECT_NEAR(e.Outline[0].Y, e.MAEnd1.Y, 1e-9);
    EXPECT_NEAR(e.Outline[15].X, e.MAEnd2.X, 1e-9);
    // A quarter of the way round (not on a sample) lies the plus end of MB:
    // counter-clockwise.
    EXPECT_GT(e.Outline[7].Y, e.Center.Y);
    // The pixel is truncated, not rounded: X is about 152.598, and (152.598 - 140) / 0.1 = 125.98
    // gives 125.
    EXPECT_EQ(e.Outline[0].PixelX, static_cast<int>((e.Outline[0].X - 140) / 0.1));
}

// The position value is twice the distance between the measured and the nominal centre. Here the
// offsets are 0.01 and 0, giving 0.02, and the excess over the upper tolerance of 0.05 is -0.03.
// The result is stored in the Nominal field of the position record, with HasNominal set.
TEST_F(ElementTest, EllipseTruePositionRecord)
{
    TEllipse e;
    e.Center.X = 10.01;
    e.Center.Y = 5.0;
    e.Tolerances[TEllipse::CenterXTolerance].Nominal = 10.0;
    e.Tolerances[TEllipse::CenterYTolerance].Nominal = 5.0;
    for (int i : {TEllipse::CenterXTolerance, TEllipse::CenterYTolerance}) e.Tolerances[i].HasNominal = true;
    TStandardValue_Tolerance& position = e.Tolerances[TEllipse::PositionTolerance];
    position.HasUpperTolerance = true;
    position.UpperTolerance = 0.05;
    e.MachineToLocal(TGrid());
    e.EvaluatePosition();
    EXPECT_NEAR(position.Nominal, 0.02, 1e-9);
    EXPECT_TRUE(position.HasNominal);
    EXPECT_NEAR(position.Excess, -0.03, 1e-9);
    EXPECT_NEAR(e.Tolerances[TEllipse::CenterXTolerance].Deviation, 0.01, 1e-9);
}

TEST_F(ElementTest, EllipseGridShowsTheLargerSemiAxisAsMajor)
{
    // The turn of 60 degrees makes MB the larger semi-axis, so the Major Axis row has to take both
    // its value and its tolerance record from MB.
    TEllipse e = OnEllipse({10, 5, 3, 2, 60}, 5);
    ASSERT_TRUE(e.FitLeastSquares());
    ASSERT_LT(e.MA, e.MB);
    e.Tolerances[TEllipse::MBTolerance].HasNominal = true;
    e.Tolerances[TEllipse::MBTolerance].Nominal = 2.9;
    e.Tolerances[TEllipse::MBTolerance].HasUpperTolerance = true;
    e.Tolerances[TEllipse::MBTolerance].UpperTolerance = 0.05;
    e.Tolerances[TEllipse::MBTolerance].Evaluate(e.MB);
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    // The six flags belong to grid rows 1 to 6. With none chosen, the rows collapse to -1 except
    // the last, which gets 0, yet their cells are still filled in.
    for (int i = 33; i <= 38; ++i) flags[i] = false;
    e.FillPropertyGrid(TGrid(), &sg, &caption, 0, flags);
    EXPECT_EQ(caption.Caption(), "Object 1 : Ellipse");
    EXPECT_EQ(sg.RowCount(), 7);
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(sg.RowHeights(row), -1) << row;
    EXPECT_EQ(sg.RowHeights(6), 0);
    // A row without a nominal repeats the measured value in the nominal column and leaves the last
    // cell empty, as Minor Axis and Area show.
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {3, {"Major Axis", "3.000", "2.900", "0.050"}},
        {4, {"Minor Axis", "2.000", "2.000", ""}},
        {5, {"Area", "18.850", "18.850", ""}},
    };
    for (const auto& [row, cells] : expected)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(sg.Cells(col, row).str(), cells[col]) << col << "," << row;
}

namespace {

class EllipsePicks : public ElementTest {
protected:
    // Pixel (x, y) is machine (0.01 x + 1, -0.01 y + 2).
    bool Pick(int k, int x, int y)
    {
        // SetFromPixel reads the running number of the pick from this global, so it has to be set
        // before each call, counting from 1.
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }
    // Five pixel picks on the ellipse of pixel centre (300, 200), semi-axes
    // 100 and 50 along the pixel axes (machine (4, 0), 1 x 0.5).
    static constexpr int Picks[5][2] = {{400, 200}, {300, 150}, {200, 200}, {300, 250}, {380, 170}};

    TCalibrate calibration = PixelCalibration(0.01, 1.0, 2.0);
    FakeDocument document;
    TEllipse prototype;
};

}  // namespace

// The first four picks only collect points and return false; the fifth fits the ellipse and
// returns true. It is off both axes, at offsets 80 and 30 from the pixel centre, and 0.8^2 + 0.6^2
// = 1.
TEST_F(EllipsePicks, FivePicksHandTheFittedEllipseToTheDocument)
{
    PointsToPick = 5;
    for (int k = 1; k <= 5; ++k) {
        const bool done = Pick(k, Picks[k - 1][0], Picks[k - 1][1]);
        EXPECT_EQ(done, k == 5) << k;
    }
    // The finished pick leaves the counter and the point list empty, ready for the next element.
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"AddImageElement"}));
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& made = dynamic_cast<const TEllipse&>(*document.Elements[0]);
    // (380, 170) is not exactly on that ellipse; the fit passes through it.
    EXPECT_NEAR(made.Center.X, prototype.Center.X, 1e-12);
    EXPECT_NEAR(made.MA, prototype.MA, 1e-12);
    // The element in the document was made from the image ellipse and so holds one point, while
    // the prototype keeps the five picked ones. Both have an outline.
    EXPECT_EQ(made.GetPointCount(), 1);
    EXPECT_EQ(made.Outline.size(), 30u);
    EXPECT_EQ(document.ImgEllipse.SemiAxisA, prototype.MA);
    // AxisPoints holds the ends in the order MAEnd1, MAEnd2, MBEnd1, MBEnd2, so index 3 is the
    // minus end of the second axis.
    EXPECT_EQ(document.ImgEllipse.AxisPoints[3].Y, prototype.MBEnd2.Y);
    EXPECT_EQ(prototype.GetPointCount(), 5);
    EXPECT_EQ(prototype.Outline.size(), 30u);
    EXPECT_EQ(document.RegressionLinePrototype.Points.size(), 5u);
}

// The three rows are four distinct picks, which are too few, five picks with the first repeated as
// the third, and five picks in steps of (50, 10) on one line. Every pick returns false, the last
// included, and the pick state is cleared so that a new attempt can start.
TEST_F(EllipsePicks, PicksThatFixNoEllipseAreRefusedWithTheirMessage)
{
    struct Refusal {
        int Wanted;
        std::vector<std::pair<int, int>> Picks;
        const char* Message;
    };
    const Refusal refusals[] = {
        {4, {{400, 200}, {300, 150}, {200, 200}, {300, 250}}, "Same Points Exsist in Data Structure!!"},
        {5, {{400, 200}, {300, 150}, {400, 200}, {300, 250}, {380, 170}}, "Same Points Exsist in Data Structure!!"},
        {5, {{100, 100}, {150, 110}, {200, 120}, {250, 130}, {300, 140}}, "Same Line!!"},
    };
    for (const Refusal& r : refusals) {
        // Without the reset, messages from the previous row would add to the count of one expected
        // below.
        Responder().Reset();
        Responder().Answer(IDOK);
        PointsToPick = r.Wanted;
        for (int k = 1; k <= r.Wanted; ++k) {
            const auto [x, y] = r.Picks[static_cast<size_t>(k - 1)];
            EXPECT_FALSE(Pick(k, x, y));
        }
        ASSERT_EQ(Responder().Shown().size(), 1u) << r.Message;
        EXPECT_EQ(Responder().Shown()[0].Request.Text, r.Message);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(document.PickedPoints.empty());
        EXPECT_TRUE(document.Elements.empty());
    }
}

TEST_F(ElementTest, EllipseDistinctPicksLookAtNoMoreThanThePointsHeld)
{
    TEllipse e = OnEllipse({0, 0, 3, 2, 0}, 5);
    PointsToPick = 5;
    EXPECT_TRUE(e.HasFiveDistinctPoints());
    PointsToPick = 9;  // more picks wanted than points held
    EXPECT_TRUE(e.HasFiveDistinctPoints());
    // A distance of 1e-11 counts as the same point, so the comparison has a tolerance. The fifth
    // point is set against the first, which a check of neighbours alone would miss.
    e.Points[4].X = e.Points[0].X + 1e-11;
    e.Points[4].Y = e.Points[0].Y;
    EXPECT_FALSE(e.HasFiveDistinctPoints());

    for (int i = 0; i < 5; ++i) e.Points[i].PixelX = i;
    EXPECT_TRUE(e.HasFiveDistinctPixelPoints());
    // Only PixelX changes here, which makes the third point coincide with the first in pixels
    // although their machine coordinates still differ.
    e.Points[2].PixelX = 0;
    EXPECT_FALSE(e.HasFiveDistinctPixelPoints());
}

TEST_F(ElementTest, EllipseRecordReadsBackWithoutItsOutline)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TEllipse e = OnEllipse({150, 80, 3, 2, 30}, 6);
    ASSERT_TRUE(e.FitLeastSquares());
    e.BuildCurve(TGrid());
    e.Tolerances[TEllipse::AreaTolerance].HasNominal = true;
    e.Tolerances[TEllipse::AreaTolerance].Nominal = 18.8;
    e.Number = 2;
    const std::string text = RecordText(e);
    // The 16 characters are the element's own type name and that of the point record that follows,
    // each with its line end.
    EXPECT_EQ(text.substr(0, 16), "Ellipse\nPoint2D\n");

    std::unique_ptr<TElement> read = CreateElement("Ellipse");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    // Writing the element again and comparing the whole text covers every field in the record,
    // including those not checked one by one.
    EXPECT_EQ(RecordText(*read), text);
    auto& back = static_cast<TEllipse&>(*read);
    EXPECT_TRUE(back.Outline.empty());
    EXPECT_EQ(back.GetPointCount(), 6);
    EXPECT_NEAR(back.MBEnd1.X, e.MBEnd1.X, 1e-9);

    // Read back, it draws only the centre and the axis ends until its
    // outline is built.
    TBitmap view;
    view.SetSize(10, 10);
    back.Draw(view.Canvas());
    int marks = 0;
    for (const TCanvasCall& c : view.Canvas()->Calls()) marks += c.Name == "MoveTo";
    EXPECT_EQ(marks, 2 * 5);

    // A read that fails half way must leave the target as it was. The 40 characters cut from the
    // end make the stream fail late, after much of the record has been read, yet the target keeps
    // its two points and its unfitted MA.
    TEllipse target = OnEllipse({0, 0, 1, 1, 0}, 2);
    std::istringstream cut(text.substr(0, text.size() - 40));
    target.ReadFromStream(cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(target.GetPointCount(), 2);
    EXPECT_EQ(target.MA, 0.0);
}

TEST_F(ElementTest, EllipseHitTestReportsTheAxisEndsAfterThePoints)
{
    TEllipse e = OnEllipse({0, 0, 3, 2, 0}, 5);
    e.Center.PixelX = 10;
    for (int i = 0; i < 5; ++i) e.Points[i].PixelX = 100 + 20 * i;
    TPoint2D* ends[] = {&e.MAEnd1, &e.MAEnd2, &e.MBEnd1, &e.MBEnd2};
    for (int i = 0; i < 4; ++i) ends[i]->PixelX = 300 + 20 * i;
    TPoint2D hit;
    // 77 is an index that no hit on this ellipse gives, so it shows whether HitTest wrote to the
    // field.
    hit.PointIndex = 77;
    EXPECT_TRUE(e.HitTest(TPoint2D(11, 0, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 77);  // the centre leaves it
    struct Case {
        // X is the pixel tested and Index the number expected. With five points, MAEnd2, MBEnd1
        // and MBEnd2 get 6, 7 and 8, and MAEnd1 gets 9. The probes at 101, 321 and 361 are one
        // pixel off and still hit, while 250 is far from every mark.
        int X, Index;
    };
    // The fifth point 5; the axis ends after it, the first axis end last, so
    // that it does not share the fifth point's number.
    for (const Case c : {Case{180, 5}, Case{300, 9}, Case{321, 6}, Case{340, 7}, Case{361, 8}, Case{101, 1}}) {
        ASSERT_TRUE(e.HitTest(TPoint2D(c.X, 0, clRed), hit)) << c.X;
        EXPECT_EQ(hit.PointIndex, c.Index) << c.X;
    }
    EXPECT_FALSE(e.HitTest(TPoint2D(250, 0, clRed), hit));
}

TEST_F(ElementTest, EllipseDrawWithPenLeavesOutTheFirstPoint)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TEllipse e = OnEllipse({5, -5, 3, 2, 0}, 5);
    ASSERT_TRUE(e.FitLeastSquares());
    e.BuildCurve(TGrid());
    e.Refresh(TGrid());
    // Without cross marks a point is drawn by a "Pixels" call, which is what the helper below
    // counts.
    CrossMarks = false;
    TBitmap view;
    view.SetSize(20, 20);
    auto pixelsDrawn = [&view](auto draw) {
        // Clearing first makes the count cover one drawing only. After the second use the log
        // holds just the DrawWithPen calls, and the LineTo count relies on that.
        view.Canvas()->ClearCalls();
        draw();
        int n = 0;
        for (const TCanvasCall& c : view.Canvas()->Calls()) n += c.Name == "Pixels";
        return n;
    };
    // Five measured points and five centre and axis-end marks.
    EXPECT_EQ(pixelsDrawn([&] { e.Draw(view.Canvas()); }), 10);
    EXPECT_EQ(pixelsDrawn([&] { e.DrawWithPen(view.Canvas(), clBlue, 2); }), 9);
    int lines = 0;
    for (const TCanvasCall& c : view.Canvas()->Calls()) lines += c.Name == "LineTo";
    EXPECT_EQ(lines, 30);  // the closed outline
}

// Lengths divide by 25.4 and areas by its square, 645.16, so that nominal becomes 1. The angle has
// no unit and must stay identical, bit for bit.
TEST_F(ElementTest, EllipseInchRoundTripKeepsTheAngle)
{
    TEllipse e = OnEllipse({25.4, 50.8, 2.54, 1.27, 30}, 5);
    ASSERT_TRUE(e.FitLeastSquares());
    e.Tolerances[TEllipse::AreaTolerance].Nominal = 645.16;
    // Area and angle are saved here because the conversion changes the element in place.
    const double area = e.Area;
    const double angle = e.Angle;
    e.ToInch();
    EXPECT_NEAR(e.Center.X, 1.0, 1e-12);
    EXPECT_NEAR(e.MA, 0.1, 1e-12);
    EXPECT_NEAR(e.MB, 0.05, 1e-12);
    EXPECT_NEAR(e.Area, area / (25.4 * 25.4), 1e-12);
    EXPECT_NEAR(e.Tolerances[TEllipse::AreaTolerance].Nominal, 1.0, 1e-12);
    EXPECT_EQ(e.Angle, angle);
    e.ToMillimetre();
    EXPECT_NEAR(e.FocalDistance, std::sqrt(2.54 * 2.54 - 1.27 * 1.27), 1e-9);
    EXPECT_NEAR(e.Area, area, 1e-9);
    EXPECT_NEAR(e.MAEnd1.X, 25.4 + 2.54 * std::cos(angle), 1e-9);
}

TEST_F(ElementTest, EllipseFromAnImageEllipseHasOnePointAtTheCentre)
{
    TImgEllipse image;
    image.Centre.X = 4.0;
    image.Centre.Y = 2.0;
    image.FrameCentre.X = 3.0;
    image.AxisPoints[2].Y = 2.5;
    // A is deliberately the smaller semi-axis: the values are taken over as they stand, with no
    // exchange to put the larger one first.
    image.SemiAxisA = 0.3;
    image.SemiAxisB = 0.5;
    image.Angle = 0.25;
    image.Area = 0.47;
    TEllipse e;
    e.SetFromImgEllipse(image);
    ASSERT_EQ(e.GetPointCount(), 1);
    EXPECT_EQ(e.Points[0].X, 4.0);
    EXPECT_EQ(e.PrincipalCenter.X, 3.0);
    EXPECT_EQ(e.MBEnd1.Y, 2.5);
    EXPECT_EQ(e.MA, 0.3);  // whichever semi-axis is larger
    EXPECT_TRUE(e.Outline.empty());

    // Its refit from one point changes nothing.
    e.PixelToWorld(TGrid());
    EXPECT_EQ(e.MA, 0.3);
    EXPECT_EQ(e.Center.X, 4.0);

    TImgEllipse back;
    e.CopyToImgEllipse(back, false);
    EXPECT_EQ(back.FrameCentre.X, 3.0);
    EXPECT_EQ(back.SemiAxisB, 0.5);
    EXPECT_EQ(back.Angle, 0.25);

    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    // The label starts 3 pixels to the right of the single point, so 20 gives a left edge of 23.
    e.Points[0].PixelX = 20;
    TBitmap view;
    view.SetSize(40, 40);
    // The index passed in counts from zero and the text from one, so 1 appears as [ 2 ].
    e.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 1);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 2 ] Ellipse");
    EXPECT_EQ(nodes[0]->ImageIndex(), 4);
    EXPECT_EQ(e.LabelRect.Left, 23);
}
