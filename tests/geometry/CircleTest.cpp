/*
 * Checks TCircle from fitting points through to tolerances, record text, grid rows, drawing and
 * tree nodes. The helpers at the top build circles whose centre and radius are known beforehand,
 * so that most tests can compare the fitted fields with plain arithmetic. State outside the circle
 * steers much of the behaviour: ViewScale, PointsToPick and PickCount are set before the call that
 * depends on them. Tests that expect a message first queue an answer with Responder, then count
 * what was shown. The picking tests feed pixels one at a time through a calibration into a
 * prototype, which hands a finished circle to a fake document.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/Calibrate.h"
#include "geometry/Circle.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"
#include "geometry/RegressionLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Positions = std::vector<std::pair<double, double>>;

// Fills only the machine coordinates X and Y. The pixel coordinates stay at their defaults and no
// fit is run, so a test that needs a centre or radius must call FitLeastSquares itself.
TCircle WithPoints(const Positions& positions)
{
    TCircle circle;
    circle.SetPointCount(static_cast<int>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        circle.Points[i].X = positions[i].first;
        circle.Points[i].Y = positions[i].second;
    }
    return circle;
}

// n points on the circle, evenly spread from angle 0.
Positions OnCircle(double cx, double cy, double r, int n)
{
    Positions p;
    for (int i = 0; i < n; ++i) {
        // The loop stops before i reaches n, so the point at angle 0 is not repeated at a full
        // turn. With n = 4 the angles are 0, 90, 180 and 270 degrees.
        const double a = 2.0 * 3.14159265358979323846 * i / n;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// Gives the record as one string, so that two elements can be compared by all they write instead
// of field by field.
std::string Written(const TElement& e)
{
    std::ostringstream out = RecordStream();
    e.WriteToStream(out);
    return out.str();
}

// A calibration mapping pixel (x, y) to (scale x + dx, -scale y + dy).
TCalibrate ScaledCalibration(double scale, double dx, double dy)
{
    TCalibrate calibration;
    // The six coefficients form two rows of three: x' = a[0] x + a[1] y + a[2], then y' from a[3]
    // to a[5]. With scale 0.01, dx 1 and dy 2, pixel (400, 200) becomes (5, 0).
    double* a = calibration.CoeffLinear.Data;
    a[0] = scale;
    a[1] = 0.0;
    a[2] = dx;
    a[3] = 0.0;
    a[4] = -scale;
    a[5] = dy;
    return calibration;
}

// Holds the circle that the fit must recover. The test derives its three input points from these
// numbers, so input and expected result can't drift apart.
struct ThreePointCase {
    const char* Name;
    double Cx, Cy, R;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ThreePointCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ThreePointCase& c, std::ostream* os) { *os << c.Name; }

// ElementTest is already a test fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second testing::Test base.
class ThreePointCircle : public ElementTest, public ::testing::WithParamInterface<ThreePointCase> {};

}  // namespace

TEST_P(ThreePointCircle, PassesExactlyThroughThePoints)
{
    const ThreePointCase& c = GetParam();
    // The points lie at 0, 90 and 180 degrees. For centre (3, -2) and radius 5 they are (8, -2),
    // (3, 3) and (-2, -2).
    TCircle circle = WithPoints({{c.Cx + c.R, c.Cy}, {c.Cx, c.Cy + c.R}, {c.Cx - c.R, c.Cy}});
    ASSERT_TRUE(circle.FitLeastSquares());
    // The tolerance grows with the radius, as rounding errors do: 1e-7 for radius 100, but never
    // below 1e-9 for the small circles.
    const double tolerance = 1e-9 * std::max(1.0, c.R);
    EXPECT_NEAR(circle.Center.X, c.Cx, tolerance);
    EXPECT_NEAR(circle.Center.Y, c.Cy, tolerance);
    EXPECT_NEAR(circle.Radius, c.R, tolerance);
    EXPECT_DOUBLE_EQ(circle.Diameter, 2 * circle.Radius);
    // Three points leave no spread about the circle through them, so both extreme radii must equal
    // Radius exactly and not merely come close.
    EXPECT_EQ(circle.MaxRadius, circle.Radius);
    EXPECT_EQ(circle.MinRadius, circle.Radius);
    EXPECT_EQ(circle.Roundness, 0.0);
    // The area uses pi cut to ten decimals. EXPECT_DOUBLE_EQ allows only four units in the last
    // place, so a more exact pi, off by about 3e-11 in proportion, would fail here.
    EXPECT_DOUBLE_EQ(circle.Area, circle.Radius * circle.Radius * 3.1415926535);
    EXPECT_DOUBLE_EQ(circle.PixelRadius, circle.Radius);  // ViewScale 1
}

INSTANTIATE_TEST_SUITE_P(Circles, ThreePointCircle,
                         ::testing::Values(ThreePointCase{"NearTheOrigin", 3, -2, 5},
                                           ThreePointCase{"OnTheStage", 150.2, 100.7, 1.25},
                                           ThreePointCase{"SmallOnTheStage", 120, 80, 0.05},
                                           ThreePointCase{"InPixels", 320, 240, 100}));

TEST_F(ElementTest, RoundnessIsTheRadialSpreadAboutTheFittedCentre)
{
    // The points lie 1 and 1.1 from the origin in opposite pairs. Symmetry keeps the centre at (0,
    // 0), and the roundness is 1.1 - 1.0 = 0.1.
    TCircle circle = WithPoints({{1, 0}, {0, 1.1}, {-1, 0}, {0, -1.1}});
    ASSERT_TRUE(circle.FitLeastSquares());
    EXPECT_NEAR(circle.Center.X, 0.0, 1e-12);
    EXPECT_NEAR(circle.Center.Y, 0.0, 1e-12);
    EXPECT_NEAR(circle.MaxRadius, 1.1, 1e-12);
    EXPECT_NEAR(circle.MinRadius, 1.0, 1e-12);
    EXPECT_NEAR(circle.Roundness, 0.1, 1e-12);
    // The fitted radius is a compromise between the two distances, so only its range is checked.
    EXPECT_GT(circle.Radius, 1.0);
    EXPECT_LT(circle.Radius, 1.1);

    TCircle round = WithPoints(OnCircle(150, 100, 0.5, 12));
    ASSERT_TRUE(round.FitLeastSquares());
    EXPECT_NEAR(round.Radius, 0.5, 1e-9);
    EXPECT_NEAR(round.Roundness, 0.0, 1e-9);
}

TEST_F(ElementTest, FitWithoutACircleInThePointsFailsWithTheMessage)
{
    const Positions cases[] = {
        {{1, 1}, {4, 5}},                  // two points
        {{2, 3}, {2, 3}, {2, 3}},          // one place
        {{1, 1}, {2, 2}, {3, 3}},          // a line through the origin
        {{0, 1}, {1, 1}, {2, 1}, {5, 1}},  // a line beside it
    };
    for (const Positions& points : cases) {
        // Starting afresh on each pass makes the count of one below belong to this case alone.
        Responder().Reset();
        Responder().Answer(IDOK);
        TCircle circle = WithPoints(points);
        EXPECT_FALSE(circle.FitLeastSquares()) << points.size();
        ASSERT_EQ(Responder().Shown().size(), 1u) << points.size();
        EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
        // A refused fit leaves the area at zero, so no figure from a half-finished fit shows up in
        // it.
        EXPECT_EQ(circle.Area, 0.0);
    }

    Responder().Reset();
    // With a view scale of zero the fit returns false without a message, yet Radius already holds
    // the right value. A false result therefore doesn't mean that the circle's fields are
    // untouched.
    ViewScale = 0.0;
    TCircle circle = WithPoints(OnCircle(0, 0, 2, 3));
    EXPECT_FALSE(circle.FitLeastSquares());
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_NEAR(circle.Radius, 2.0, 1e-9);
}

TEST_F(ElementTest, PixelFitGivesTheCentrePixelAndThePixelRadius)
{
    TCircle circle;
    circle.SetPointCount(3);
    // These pixels lie right of, above and left of (320, 240), each 100 away.
    const int pixels[3][2] = {{420, 240}, {320, 140}, {220, 240}};
    for (int i = 0; i < 3; ++i) {
        circle.Points[i].PixelX = pixels[i][0];
        circle.Points[i].PixelY = pixels[i][1];
    }
    ASSERT_TRUE(circle.FitPixelCircle());
    EXPECT_EQ(circle.Center.PixelX, 320);
    EXPECT_EQ(circle.Center.PixelY, 240);
    EXPECT_NEAR(circle.PixelRadius, 100.0, 1e-9);
    // The pixel fit leaves the machine radius alone; only pixel values are worked out.
    EXPECT_EQ(circle.Radius, 0.0);
}

namespace {

// PointsToPick is part of the case because the check judges only as many leading points as are to
// be picked, not all that the circle holds.
struct DistinctCase {
    const char* Name;
    Positions Points;
    int PointsToPick;
    bool Distinct;
};

void PrintTo(const DistinctCase& c, std::ostream* os) { *os << c.Name; }

class DistinctPicks : public ElementTest, public ::testing::WithParamInterface<DistinctCase> {};

}  // namespace

TEST_P(DistinctPicks, CountsPositionsApartByMoreThanATenBillionth)
{
    const DistinctCase& c = GetParam();
    // The check takes no argument for the number of picks; it reads this shared value, which must
    // be set first.
    PointsToPick = c.PointsToPick;
    EXPECT_EQ(WithPoints(c.Points).HasThreeDistinctPoints(), c.Distinct);
}

// In WithinATenBillionth the first two points are 1e-11 apart and count as one, which still leaves
// three positions among the four picks. In OnlyThePicksCount the first three points hold just two
// positions; the fourth would supply a third but lies outside the picks.
INSTANTIATE_TEST_SUITE_P(
    Picks, DistinctPicks,
    ::testing::Values(DistinctCase{"ThreeApart", {{0, 0}, {1, 0}, {0, 1}}, 3, true},
                      DistinctCase{"TwoTheSame", {{0, 0}, {1, 0}, {0, 0}}, 3, false},
                      DistinctCase{"AllTheSame", {{2, 2}, {2, 2}, {2, 2}}, 3, false},
                      DistinctCase{"WithinATenBillionth", {{0, 0}, {1e-11, 0}, {1, 0}, {0, 1}}, 4, true},
                      DistinctCase{"OnlyThePicksCount", {{0, 0}, {0, 0}, {1, 0}, {0, 1}}, 3, false},
                      // More picks wanted than points held: only the points
                      // held are judged.
                      DistinctCase{"FewerPointsThanPicks", {{0, 0}, {1, 0}}, 5, false}));

TEST_F(ElementTest, PixelDistinctPicksCompareWholePixels)
{
    TCircle circle;
    circle.SetPointCount(3);
    // PixelY is the same for all three points, so a difference in PixelX alone is enough to make
    // them distinct.
    for (int i = 0; i < 3; ++i) circle.Points[i].PixelX = i;
    PointsToPick = 3;
    EXPECT_TRUE(circle.HasThreePixelDistinctPoints());
    circle.Points[2].PixelX = 0;
    // The third point now shares its pixel with the first. Its machine X differs, which must not
    // rescue it in a pixel comparison.
    circle.Points[2].X = 5.0;
    EXPECT_FALSE(circle.HasThreePixelDistinctPoints());
}

namespace {

// Keeps one prototype, document and calibration through a test, since a circle builds up over
// several Pick calls and each call relies on the picks before it.
class CirclePicks : public ElementTest {
protected:
    // Pixel (x, y) is machine (0.01 x + 1, -0.01 y + 2): the circle of pixel
    // centre (300, 200) and radius 100 is the machine circle of centre (4, 0)
    // and radius 1.
    bool Pick(int k, int x, int y)
    {
        // The pick number counts from 1 and travels through the shared PickCount, not as an
        // argument, so it has to be set before SetFromPixel runs.
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }

    // Not const, because one test swaps in another scale before its first pick.
    TCalibrate calibration = ScaledCalibration(0.01, 1.0, 2.0);
    FakeDocument document;
    TCircle prototype;
};

}  // namespace

TEST_F(CirclePicks, ThreePicksHandTheFittedCircleToTheDocument)
{
    PointsToPick = 3;
    // A false result from an early pick means only that more are wanted; the document collects the
    // points meanwhile.
    EXPECT_FALSE(Pick(1, 400, 200));
    EXPECT_FALSE(Pick(2, 300, 100));
    EXPECT_EQ(document.PickedPoints.size(), 2u);
    EXPECT_TRUE(Pick(3, 200, 200));
    // Finishing the circle resets the count and empties the picked points, which leaves the
    // document ready for a new series.
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"AddImageElement"}));

    ASSERT_EQ(document.Elements.size(), 1u);
    // The cast to a reference throws std::bad_cast if the document was given some other element
    // type, which fails the test.
    const auto& made = dynamic_cast<const TCircle&>(*document.Elements[0]);
    EXPECT_NEAR(made.Center.X, 4.0, 1e-9);
    EXPECT_NEAR(made.Center.Y, 0.0, 1e-9);
    EXPECT_NEAR(made.Radius, 1.0, 1e-9);
    EXPECT_NEAR(made.Area, 3.1415926535, 1e-8);
    EXPECT_EQ(made.GetPointCount(), 1);  // the picks stay with the prototype

    EXPECT_EQ(prototype.GetPointCount(), 3);
    EXPECT_EQ(prototype.Center.PixelX, 300);
    EXPECT_EQ(prototype.Center.PixelY, 200);
    EXPECT_NEAR(prototype.PixelRadius, 100.0, 1e-6);
    // The three picks are also passed to the document's regression line prototype.
    EXPECT_EQ(document.RegressionLinePrototype.Points.size(), 3u);
}

TEST_F(CirclePicks, PickCountBeyondThePicksWantedIsTheLastPick)
{
    PointsToPick = 3;
    Pick(1, 400, 200);
    Pick(2, 300, 100);
    // The count jumps from 2 to 7 although 3 picks are wanted. The circle is still completed, so
    // the last pick is recognised by reaching the wanted number, not by matching it.
    EXPECT_TRUE(Pick(7, 200, 200));
    EXPECT_EQ(document.Elements.size(), 1u);
}

TEST_F(CirclePicks, PicksThatFixNoCircleAreRefusedWithTheirMessage)
{
    struct Refusal {
        int Picks[3][2];
        const char* Message;
    };
    // The first set repeats pixel (400, 200). The second lies on pixel row 100, which the
    // calibration turns into (2, 1), (3, 1) and (4, 1).
    const Refusal refusals[] = {
        {{{400, 200}, {400, 200}, {200, 200}}, "Same Points Exsist in Data Structure!!"},
        {{{100, 100}, {200, 100}, {300, 100}}, "Same Line!!"},
    };
    PointsToPick = 3;
    for (const Refusal& r : refusals) {
        Responder().Reset();
        Responder().Answer(IDOK);
        // Every pick returns false, including the third, so the return value alone can't tell a
        // refusal from an unfinished series. The message and the reset count show it.
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(Pick(k, r.Picks[k - 1][0], r.Picks[k - 1][1]));
        ASSERT_EQ(Responder().Shown().size(), 1u) << r.Message;
        EXPECT_EQ(Responder().Shown()[0].Request.Text, r.Message);
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(document.PickedPoints.empty());
        EXPECT_TRUE(document.Elements.empty());
        // Refusal clears the document's picked points but leaves the three points in the
        // prototype.
        EXPECT_EQ(prototype.GetPointCount(), 3);
    }
}

TEST_F(CirclePicks, CircleWhoseFitFailsIsNotAdded)
{
    // Nearly in line across 20 metres: a radius far beyond 1e7.
    calibration = ScaledCalibration(0.001, 0.0, 0.0);
    PointsToPick = 3;
    Responder().Answer(IDOK);
    // The picks land at (-10000, 0), (0, 0.001) and (10000, 0). The radius is about 10000 squared
    // / (2 x 0.001) = 5e10. They pass the checks for same points and same line, so the refusal
    // comes from the fit itself.
    Pick(1, -10000000, 0);
    Pick(2, 0, -1);
    EXPECT_FALSE(Pick(3, 10000000, 0));
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
    EXPECT_TRUE(document.Elements.empty());
    EXPECT_TRUE(document.Calls.empty());
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
}

TEST_F(ElementTest, CircleRecordReadsBackAndWritesTheSameText)
{
    TCircle circle = WithPoints({{1, 0}, {0, 1.1}, {-1, 0}, {0, -1.1}});
    ASSERT_TRUE(circle.FitLeastSquares());
    circle.Tolerances[TCircle::ConcentricityTolerance].HasDatum = true;
    circle.Tolerances[TCircle::ConcentricityTolerance].DatumIndex = 2;
    circle.Tolerances[TCircle::DiameterTolerance].HasNominal = true;
    circle.Tolerances[TCircle::DiameterTolerance].Nominal = 2.1;
    circle.Number = 3;
    circle.Checked = false;
    const std::string text = Written(circle);
    // The type name comes first, then the centre as a complete point record with its own type
    // name: 7 + 8 = 15 characters with the line ends.
    EXPECT_EQ(text.substr(0, 15), "Circle\nPoint2D\n");

    std::unique_ptr<TElement> read = CreateElement("Circle");
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    // Writing the copy again compares every written field at once; the checks that follow look at
    // single values.
    EXPECT_EQ(Written(*read), text);
    const auto& back = static_cast<const TCircle&>(*read);
    EXPECT_EQ(back.GetPointCount(), 4);
    // Exact equality holds only if the record carries enough digits for 1.1 to read back as the
    // same double.
    EXPECT_EQ(back.Points[1].Y, 1.1);
    EXPECT_NEAR(back.Roundness, circle.Roundness, 1e-12);
    EXPECT_EQ(back.Tolerances[TCircle::ConcentricityTolerance].DatumIndex, 2);
    EXPECT_FALSE(back.Checked);
}

TEST_F(ElementTest, CircleRecordWithADamagedPointCountIsRefused)
{
    const std::string text = Written(WithPoints({{1, 2}}));
    // The record up to and including the diameter: type name, the centre's
    // record and six numbers.
    const std::string centre = Written(TPoint2D());
    // The circle isn't fitted, so each of the six numbers takes one digit and a line end, 6 x 2 =
    // 12 characters. The assertion below confirms that the point count starts right there.
    const size_t headLength = std::string("Circle\n").size() + centre.size() + 6 * 2;
    const std::string head = text.substr(0, headLength);
    ASSERT_EQ(text.substr(headLength, 2), "1\n");
    const std::string rest = text.substr(headLength + 2);
    // The counts are negative, too large, not a number, and one more than the single point record
    // that follows.
    for (const char* count : {"-3", "1000001", "x", "2"}) {
        TCircle target = WithPoints({{9, 9}, {8, 8}});
        std::istringstream in(head + count + "\n" + rest);
        target.ReadFromStream(in);
        EXPECT_FALSE(in) << count;
        // A failed read must leave the old points in place, so the new ones may replace them only
        // once all have been read.
        ASSERT_EQ(target.GetPointCount(), 2) << count;
        EXPECT_EQ(target.Points[0].X, 9.0) << count;
    }
}

TEST_F(ElementTest, CircleInchRoundTripScalesTheAreaBySquares)
{
    TCircle circle = WithPoints(OnCircle(25.4, 50.8, 2.54, 5));
    ASSERT_TRUE(circle.FitLeastSquares());
    // 645.16 is 25.4 squared, so an area nominal converts to exactly 1 square inch. The radius
    // tolerance is a length and is divided by 25.4 once: 0.254 becomes 0.01.
    circle.Tolerances[TCircle::AreaTolerance].Nominal = 645.16;
    circle.Tolerances[TCircle::RadiusTolerance].UpperTolerance = 0.254;
    const double area = circle.Area;
    circle.ToInch();
    EXPECT_NEAR(circle.Center.X, 1.0, 1e-9);
    EXPECT_NEAR(circle.Points[0].Y, 2.0, 1e-9);
    EXPECT_NEAR(circle.Radius, 0.1, 1e-9);
    EXPECT_NEAR(circle.Diameter, 0.2, 1e-9);
    EXPECT_NEAR(circle.Area, area / (25.4 * 25.4), 1e-12);
    EXPECT_NEAR(circle.Tolerances[TCircle::AreaTolerance].Nominal, 1.0, 1e-12);
    EXPECT_NEAR(circle.Tolerances[TCircle::RadiusTolerance].UpperTolerance, 0.01, 1e-12);
    circle.ToMillimetre();
    EXPECT_NEAR(circle.Center.Y, 50.8, 1e-9);
    EXPECT_NEAR(circle.Radius, 2.54, 1e-9);
    EXPECT_NEAR(circle.Area, area, 1e-9);
    EXPECT_NEAR(circle.Tolerances[TCircle::AreaTolerance].Nominal, 645.16, 1e-9);
}

TEST_F(ElementTest, TruePositionIsTwiceTheCentreOffsetAndShowsItsExcessWhenOut)
{
    TCircle circle = WithPoints(OnCircle(10.02, 5.0, 1.0, 3));
    ASSERT_TRUE(circle.FitLeastSquares());
    for (int i : {TCircle::CenterXTolerance, TCircle::CenterYTolerance})
        circle.Tolerances[i].HasNominal = true;
    circle.Tolerances[TCircle::CenterXTolerance].Nominal = 10.0;
    circle.Tolerances[TCircle::CenterYTolerance].Nominal = 5.0;
    // A reference, so the checks below see the values of each later EvaluateTolerances call.
    TStandardValue_Tolerance& position = circle.Tolerances[TCircle::PositionTolerance];
    position.HasUpperTolerance = true;
    position.UpperTolerance = 0.1;
    TStringGrid sg(nullptr);
    sg.SetColCount(4);

    // Tolerances are judged on local coordinates, so these must be filled from the machine ones
    // before the evaluation.
    circle.MachineToLocal(TGrid());
    circle.EvaluateTolerances({});
    EXPECT_NEAR(circle.Tolerances[TCircle::CenterXTolerance].Deviation, 0.02, 1e-9);
    // The centre is 0.02 from its nominal, so the position value is 0.04. Against the limit of 0.1
    // the excess is -0.06, and the grid leaves the last cell of row 8 empty.
    EXPECT_NEAR(position.Nominal, 0.04, 1e-9);
    EXPECT_NEAR(position.Excess, -0.06, 1e-9);
    EXPECT_FALSE(position.OutOfTolerance);
    circle.FillPropertyGrid(TGrid(), &sg, nullptr, 0, ExportItemFlags());
    EXPECT_EQ(sg.Cells(1, 8).str(), "0.040");
    EXPECT_EQ(sg.Cells(3, 8).str(), "");

    // The offset grows to 0.07, which gives 0.14 and an excess of 0.04. No new MachineToLocal is
    // needed, as Translate moves the local centre too.
    circle.Translate(0.05, 0.0);
    circle.EvaluateTolerances({});
    EXPECT_NEAR(position.Nominal, 0.14, 1e-9);
    EXPECT_TRUE(position.OutOfTolerance);
    circle.FillPropertyGrid(TGrid(), &sg, nullptr, 0, ExportItemFlags());
    EXPECT_EQ(sg.Cells(3, 8).str(), "0.040");
}

TEST_F(ElementTest, ConcentricityIsMeasuredFromThePointOrCentreOfTheDatum)
{
    auto point = std::make_unique<TPoint2D>();
    point->LocalX = 1.0;
    point->LocalY = 1.0;
    auto datumCircle = std::make_unique<TCircle>();
    datumCircle->Center.LocalX = 1.0;
    datumCircle->Center.LocalY = 1.0;
    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::move(point));
    elements.push_back(std::move(datumCircle));
    elements.push_back(std::make_unique<TLine>());

    TCircle circle;
    // The centre is (0.3, 0.4) from either datum, a distance of 0.5, and the recorded value is
    // twice that.
    circle.Center.LocalX = 1.3;
    circle.Center.LocalY = 1.4;
    TStandardValue_Tolerance& record = circle.Tolerances[TCircle::ConcentricityTolerance];
    record.HasDatum = true;
    for (int index : {0, 1}) {
        // Cleared on each pass, so the result for the point can't stand in for that of the circle.
        record.Nominal = 0.0;
        record.DatumIndex = index;
        circle.EvaluateTolerances(elements);
        EXPECT_NEAR(record.Nominal, 1.0, 1e-12) << index;
        EXPECT_TRUE(record.HasNominal);
    }
    // Index 2 is the line, which isn't accepted as a datum; 3 is past the end and -1 before the
    // start. In all three cases the old nominal must survive.
    for (int index : {2, 3, -1}) {
        record.Nominal = 7.0;
        record.DatumIndex = index;
        circle.EvaluateTolerances(elements);
        EXPECT_EQ(record.Nominal, 7.0) << index;
    }
    EXPECT_EQ(record.Datum, nullptr);
}

TEST_F(ElementTest, CircleValueGridRowsAndTheDiametersRowsFollowingTheNextFlags)
{
    TCircle circle = WithPoints({{1, 0}, {0, 1.1}, {-1, 0}, {0, -1.1}});
    ASSERT_TRUE(circle.FitLeastSquares());
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    // With these ten flags off, rows 1 to 9 get height -1 and row 10 gets 0. The two diameter rows
    // keep 24, so they don't depend on this range.
    for (int i = 14; i <= 23; ++i) flags[i] = false;
    circle.FillPropertyGrid(TGrid(), &sg, &caption, 1, flags);
    EXPECT_EQ(caption.Caption(), "Object 2 : Circle ");
    EXPECT_EQ(sg.RowCount(), 13);
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(sg.RowHeights(row), -1) << row;
    EXPECT_EQ(sg.RowHeights(10), 0);
    EXPECT_EQ(sg.RowHeights(11), 24);
    EXPECT_EQ(sg.RowHeights(12), 24);

    // Cells run from the label and value to the default nominal and the last column. The diameters
    // are twice the extreme radii, 2 x 1.1 and 2 x 1.0; roundness and concentricity get no default
    // nominal.
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {5, {" Large Radius ", "1.100", "1.100", ""}},
        {6, {" Small Radius ", "1.000", "1.000", ""}},
        {9, {" Roundness ", "0.100", "", ""}},
        {10, {" Concentricity ", "", "", ""}},
        {11, {" Large Diameter ", "2.200", "2.200", ""}},
        {12, {" Small Diameter ", "2.000", "2.000", ""}},
    };
    for (const auto& [row, cells] : expected)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(sg.Cells(col, row).str(), cells[col]) << col << "," << row;
    EXPECT_NEAR(circle.LargeDiameter, 2.2, 1e-12);
    EXPECT_NEAR(circle.SmallDiameter, 2.0, 1e-12);
}

TEST_F(ElementTest, CircleFromAnImageCircleHasOnePointThatCarriesTheLabel)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TImgCircle image;
    image.Centre.X = 2.0;
    image.Centre.Y = 3.0;
    image.Radius = 1.5;
    image.Diameter = 3.0;
    image.Area = 7.0;
    image.MaxDistance = 1.6;
    image.MinDistance = 1.45;
    // Deliberately at odds with the distances. Roundness is worked out as 1.6 - 1.45 = 0.15, and
    // that value, not 9, is what goes back to the image circle.
    image.Deviation = 9.0;
    TCircle circle = WithPoints({{0, 0}, {1, 1}});
    circle.SetFromImgCircle(image);
    ASSERT_EQ(circle.GetPointCount(), 1);
    EXPECT_EQ(circle.Points[0].X, 2.0);
    EXPECT_EQ(circle.Center.Y, 3.0);
    EXPECT_EQ(circle.Radius, 1.5);
    EXPECT_NEAR(circle.Roundness, 0.15, 1e-12);

    circle.Points[0].PixelX = 10;
    circle.Points[0].PixelY = 20;
    TBitmap view;
    view.SetSize(60, 60);
    circle.DrawLabel(view.Canvas(), 0);
    // The label starts 3 pixels right of and below the first point, so (10, 20) gives (13, 23).
    EXPECT_EQ(circle.LabelRect, TRect(13, 23, 19, 35));

    TImgCircle back;
    circle.CopyToImgCircle(back, false);
    EXPECT_EQ(back.Centre.X, 2.0);
    EXPECT_NEAR(back.Deviation, 0.15, 1e-12);
    EXPECT_EQ(back.MaxDistance, 1.6);

    TCircle none;
    TBitmap other;
    other.SetSize(10, 10);
    // Without points there is no place to hang the label, so nothing may be drawn.
    none.DrawLabel(other.Canvas(), 0);
    EXPECT_TRUE(other.Canvas()->Calls().empty());
}

TEST_F(ElementTest, CircleDrawsItsOutlineInGreenOnlyWhenInView)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TCircle circle = WithPoints({{0, 0}});
    circle.Center.PixelX = 50;
    circle.Center.PixelY = 40;
    circle.Radius = 10.5;
    circle.UpdatePixelBounds();
    // The edges are cut to whole pixels: 50 - 10.5 = 39.5 gives 39, and 50 + 10.5 = 60.5 gives 60.
    EXPECT_EQ(circle.PixelBounds, TRect(39, 29, 60, 50));
    TBitmap view;
    view.SetSize(100, 100);
    TCanvas* canvas = view.Canvas();
    circle.Draw(canvas);
    ASSERT_FALSE(canvas->Calls().empty());
    EXPECT_EQ(canvas->Calls()[0].Name, "Ellipse");
    EXPECT_EQ(canvas->Calls()[0].Args, (std::vector<int>{39, 29, 60, 50}));
    EXPECT_EQ(canvas->Calls()[0].PenColor, clLime);
    EXPECT_EQ(canvas->Calls()[0].BrushStyle, bsClear);

    // The left edge is now at 589, far outside the view of 100 pixels. Other calls may still be
    // made, so only the ellipse is ruled out.
    circle.Center.PixelX = 600;
    circle.UpdatePixelBounds();
    canvas->ClearCalls();
    circle.Draw(canvas);
    for (const TCanvasCall& c : canvas->Calls()) EXPECT_NE(c.Name, "Ellipse");

    TBitmap sheet;
    sheet.SetSize(10, 10);
    canvas->ClearCalls();
    circle.DrawOnBoth(canvas, sheet.Canvas());
    EXPECT_EQ(canvas->Calls()[0].PenColor, static_cast<TColor>(0x008000));
    // The circle still lies outside both bitmaps, yet the sheet receives its outline: this drawing
    // isn't skipped by the view test.
    ASSERT_FALSE(sheet.Canvas()->Calls().empty());
    EXPECT_EQ(sheet.Canvas()->Calls().back().Name, "Ellipse");
    EXPECT_EQ(sheet.Canvas()->Calls().back().PenColor, clBlack);

    // Each of the three calls with a null canvas shows one message, and each message needs its own
    // answer.
    for (int i = 0; i < 3; ++i) Responder().Answer(IDOK);
    circle.Draw(nullptr);
    circle.DrawOnBoth(nullptr, nullptr);
    circle.DrawWithPen(nullptr, clRed, 1);
    EXPECT_EQ(Responder().Shown().size(), 3u);
}

TEST_F(ElementTest, CircleHitTestTriesTheCentreFirst)
{
    TCircle circle;
    circle.SetPointCount(2);
    circle.Center.PixelX = 50;
    circle.Points[0].PixelX = 52;
    circle.Points[1].PixelX = 80;
    circle.Points[1].X = 8.0;
    TPoint2D hit;
    // Pixel 52 is exactly on the first point and 2 away from the centre, yet the hit is the centre
    // at 50. Nearness doesn't decide; the order of the search does.
    EXPECT_TRUE(circle.HitTest(TPoint2D(52, 0, clRed), hit));
    EXPECT_EQ(hit.PixelX, 50);
    EXPECT_TRUE(circle.HitTest(TPoint2D(81, 0, clRed), hit));
    // Point numbers in a hit count from 1, so the point at index 1 is reported as 2.
    EXPECT_EQ(hit.PointIndex, 2);
    EXPECT_EQ(hit.X, 8.0);
    EXPECT_FALSE(circle.HitTest(TPoint2D(65, 0, clRed), hit));
}

TEST_F(ElementTest, PixelConversionRefitsTheCircle)
{
    TCircle circle;
    circle.SetPointCount(4);
    const int pixels[4][2] = {{30, 20}, {20, 10}, {10, 20}, {20, 30}};
    for (int i = 0; i < 4; ++i) {
        circle.Points[i].PixelX = pixels[i][0];
        circle.Points[i].PixelY = pixels[i][1];
    }
    ViewScale = 0.5;
    // The pixel circle has centre (20, 20) and radius 10. At 0.5 per pixel, with y turned over,
    // that becomes (10, -10) and radius 5, so the left bound is 10 - 5 = 5.
    circle.PixelToWorld(TGrid());
    EXPECT_TRUE(circle.RefitResult);
    EXPECT_NEAR(circle.Center.X, 10.0, 1e-9);
    EXPECT_NEAR(circle.Center.Y, -10.0, 1e-9);
    EXPECT_NEAR(circle.Radius, 5.0, 1e-9);
    EXPECT_EQ(circle.Center.PixelX, 20);
    EXPECT_EQ(circle.Center.PixelY, 20);
    EXPECT_NEAR(circle.WorldBounds.Left, 5.0, 1e-9);
    EXPECT_NEAR(circle.PixelRadius, 10.0, 1e-9);
}

TEST_F(ElementTest, CircleAssignmentCopiesThePointsAndKeepsTheTargetsPen)
{
    TCircle source = WithPoints({{1, 2}, {3, 4}});
    source.Radius = 2.5;
    source.Center.X = 7.0;
    source.Number = 4;
    source.Tolerances[TCircle::RoundnessTolerance].UpperTolerance = 0.03;
    TCircle target;
    target.PenWidth = 3;
    target.Number = 9;
    target = source;
    // Changed after the assignment to prove that the target holds its own points.
    source.Points[0].X = 100.0;
    ASSERT_EQ(target.GetPointCount(), 2);
    EXPECT_EQ(target.Points[0].X, 1.0);
    EXPECT_EQ(target.Radius, 2.5);
    EXPECT_EQ(target.Tolerances[TCircle::RoundnessTolerance].UpperTolerance, 0.03);
    EXPECT_EQ(target.PenWidth, 3);
    EXPECT_EQ(target.Number, 9);

    // The two now differ in their first point, number and pen width and still count as the same
    // circle. A radius differing by only 1e-7 is enough to part them.
    EXPECT_TRUE(IsSameCircle(source, target));
    target.Radius = 2.5000001;
    EXPECT_FALSE(IsSameCircle(source, target));
}

TEST_F(ElementTest, CircleTreeNodeCarriesTheCircleIconAndLabelsTheFirstPoint)
{
    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TCircle circle = WithPoints({{0, 0}, {1, 1}});
    circle.Points[0].PixelX = 30;
    circle.Points[0].PixelY = 40;
    TBitmap view;
    view.SetSize(60, 60);
    circle.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 1 ] Circle ");
    EXPECT_EQ(nodes[0]->ImageIndex(), 4);
    EXPECT_EQ(nodes[0]->SelectedIndex(), 4);
    EXPECT_EQ(nodes[0]->StateIndex(), 2);
    // Adding the node also numbers the points from 1, whereas the label is placed at the first
    // point only.
    EXPECT_EQ(circle.Points[1].PointIndex, 2);
    EXPECT_EQ(circle.LabelRect, TRect(33, 43, 39, 55));
}
