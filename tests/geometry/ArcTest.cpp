/*
 * Exercises TArc from end to end: computing angles from points, least-squares fitting, mouse
 * picking, unit conversion, stream records, grid and tree output, tolerances and drawing. Small
 * builders place points on a known circle, so expected values follow from the geometry. Points[0]
 * and Points[1] are the ends, and Points[2] decides which of the two arcs between them is meant.
 * Message boxes are answered from a queue that a test fills through Responder().Answer before the
 * call that shows them. ViewScale, PointsToPick, PickCount and AngleAsDms are shared settings that
 * tests write directly, and the calls under test take no argument for them.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "PickSupport.h"

#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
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

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Pos {
    double X, Y;
};

// Sets only X and Y of each point. Centre and radius stay as TArc's constructor leaves them, so a
// caller must either set Radius before Compute or let FitLeastSquares find the circle.
TArc WithPoints(const std::vector<Pos>& positions)
{
    TArc arc;
    arc.SetPointCount(static_cast<int>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        arc.Points[i].X = positions[i].X;
        arc.Points[i].Y = positions[i].Y;
    }
    return arc;
}

// Angles run counter-clockwise with Y pointing up, as in machine coordinates: 90 degrees gives
// (cx, cy + r). Values outside 0 to 360 are fine, which the tests use for a third point at -2.
Pos OnCircle(double cx, double cy, double r, double degrees)
{
    return {cx + r * std::cos(degrees * Pi / 180.0), cy + r * std::sin(degrees * Pi / 180.0)};
}

// Ends at `start` and `end` degrees and the third point at `third`, on a
// circle; the centre as given (as a fit would leave it).
TArc ArcThrough(double cx, double cy, double r, double start, double end, double third)
{
    // The order of the list matters: both ends first, the side-deciding point last, although the
    // parameters name the angles start, end, third.
    TArc arc = WithPoints({OnCircle(cx, cy, r, start), OnCircle(cx, cy, r, end), OnCircle(cx, cy, r, third)});
    arc.Center.X = cx;
    arc.Center.Y = cy;
    arc.Radius = r;
    return arc;
}

}  // namespace

TEST_F(ElementTest, ArcAnglesOfTheTwoQuarterCircleExamples)
{
    // Third point on the quarter between the ends, then on the far side.
    TArc quarter = WithPoints({{10, 0}, {0, 10}, {7.07, 7.07}});
    // Compute works from a radius already present, unlike FitLeastSquares, which finds one. The
    // centre is not set here, yet the expected angles are those about (0, 0).
    quarter.Radius = 10.0;
    quarter.Compute();
    EXPECT_NEAR(quarter.StartAngle, 0.0, 1e-9);
    EXPECT_NEAR(quarter.EndAngle, 90.0000013, 1e-7);
    EXPECT_NEAR(quarter.IncludedAngle, 90.0000013, 1e-7);
    // Length is radius times included angle in radians: 10 * 90.0000013 * Pi / 180 = 15.7079635.
    // The tolerance of 1e-7 is tight enough to tell this from the exact quarter, 15.7079633.
    EXPECT_NEAR(quarter.ArcLength, 15.7079635, 1e-7);
    EXPECT_EQ(quarter.Points[0].X, 10.0);

    TArc rest = WithPoints({{10, 0}, {0, 10}, {-7.07, -7.07}});
    rest.Radius = 10.0;
    rest.Compute();
    EXPECT_NEAR(rest.StartAngle, 0.0, 1e-9);
    EXPECT_NEAR(rest.EndAngle, 90.0000013, 1e-7);
    // The far side is the full turn less the near side: 360 - 90.0000013 = 269.9999987. Start and
    // end angle read the same as for the quarter, so only the included angle tells the two arcs
    // apart.
    EXPECT_NEAR(rest.IncludedAngle, 269.9999987, 1e-7);
    EXPECT_NEAR(rest.ArcLength, 47.1238896, 1e-7);
    // The ends changed places so that the start angle is the smaller.
    EXPECT_EQ(rest.Points[0].X, 0.0);
    // The swap shows in the points alone: the angles above still read 0 and 90. Code that pairs
    // Points[0] with StartAngle must allow for this.
    EXPECT_EQ(rest.Points[1].X, 10.0);
}

// The end at 350 degrees is reported as -10, so that start stays below end across the zero
// direction. End minus start is then 20 for either side, and the third point alone decides between
// 20 and 340.
TEST_F(ElementTest, ArcAcrossTheZeroDirectionFoldsItsEnds)
{
    struct Case {
        double Third;
        double Included;
    };
    // Third points at 1 and -2 lie on the short side, one on each side of zero. Those at 180 and
    // 90 lie on the long side, and 90 checks a point that is not opposite the chord's middle.
    for (const Case c : {Case{1.0, 20.0}, Case{-2.0, 20.0}, Case{180.0, 340.0}, Case{90.0, 340.0}}) {
        TArc arc = ArcThrough(0, 0, 2, 350, 10, c.Third);
        arc.Compute();
        EXPECT_NEAR(arc.StartAngle, -10.0, 1e-5) << c.Third;
        EXPECT_NEAR(arc.EndAngle, 10.0, 1e-5) << c.Third;
        EXPECT_NEAR(arc.IncludedAngle, c.Included, 1e-5) << c.Third;
        EXPECT_LE(arc.StartAngle, arc.EndAngle);
    }
}

TEST_F(ElementTest, ArcSideOfTheThirdPointDoesNotDependOnTheZoom)
{
    // Ends at 170 and 190 degrees about (2, 0), third point at 180: at 0.05
    // mm per pixel the third point and the chord share a pixel column.
    for (double scale : {0.05, 0.01}) {
        // The chord lies at x = 2 + cos(170) = 1.0152 and the third point at x = 1, a gap of
        // 0.0152 mm. That is 0.3 pixel at 0.05 mm per pixel but 1.5 pixels at 0.01, so a side test
        // on rounded pixels could give different answers.
        ViewScale = scale;
        TArc arc = WithPoints({OnCircle(2, 0, 1, 170), OnCircle(2, 0, 1, 190), OnCircle(2, 0, 1, 180)});
        // Pixel positions are filled in before the fit, so that they are there to be misused if
        // the side were ever decided from them.
        arc.WorldToPixel(TGrid());
        ASSERT_TRUE(arc.FitLeastSquares()) << scale;
        EXPECT_NEAR(arc.IncludedAngle, 20.0, 1e-5) << scale;
        EXPECT_NEAR(arc.ArcLength, 0.349066, 1e-5) << scale;
        // 190 degrees folds to -170 and becomes the smaller angle, the start. End minus start is
        // 340 here while the included angle is 20, so one must not be derived from the other
        // without the third point.
        EXPECT_NEAR(arc.StartAngle, -170.0, 1e-5) << scale;
        EXPECT_NEAR(arc.EndAngle, 170.0, 1e-5) << scale;
        // The radius of 1 mm gives 20 pixels at 0.05 and 100 at 0.01; unlike the values above,
        // this one must follow the zoom.
        EXPECT_NEAR(arc.PixelRadius, 1.0 / scale, 1e-6) << scale;
    }
}

TEST_F(ElementTest, ArcFitFarFromTheMachineOriginIsExact)
{
    struct Case {
        double Cx, Cy, R, From, Span;
    };
    // Small radii at large coordinates are the hard case: squares of about 150 swallow digits that
    // a radius of 0.1 needs. A fit that does not first shift the points towards the origin would
    // struggle to hold 1e-9.
    for (const Case c : {Case{150, 80, 0.1, 20, 60}, Case{280, 190, 0.5, 200, 45}}) {
        TArc arc = WithPoints({OnCircle(c.Cx, c.Cy, c.R, c.From), OnCircle(c.Cx, c.Cy, c.R, c.From + c.Span),
                               OnCircle(c.Cx, c.Cy, c.R, c.From + c.Span / 3)});
        ASSERT_TRUE(arc.FitLeastSquares()) << c.Cx;
        EXPECT_NEAR(arc.Center.X, c.Cx, 1e-9) << c.Cx;
        EXPECT_NEAR(arc.Center.Y, c.Cy, 1e-9) << c.Cx;
        EXPECT_NEAR(arc.Radius, c.R, 1e-9) << c.Cx;
        EXPECT_NEAR(arc.IncludedAngle, c.Span, 1e-5) << c.Cx;
    }

    // 100 points with 0.5 micrometre of noise on 60 degrees of a 0.1 mm arc:
    // the same radius whether the points lie far out on the stage or about
    // the origin, and within the spread such a short noisy arc allows (the
    // radius of a 60 degree arc scatters by about 1.2 micrometres at this
    // noise, for any fit).
    Noise noise(0.0005, 18);
    std::vector<Pos> far;
    std::vector<Pos> near;
    // The ends and a middle point first, as the arc keeps them.
    std::vector<int> order = {0, 99, 50};
    // The three leading points are taken out of the run, so each of the 100 indices is used once.
    // A repeated point would weigh double in the fit.
    for (int i = 1; i < 99; ++i)
        if (i != 50) order.push_back(i);
    for (int i : order) {
        const Pos p = OnCircle(0, 0, 0.1, 60.0 * i / 99.0);
        // Each offset is drawn once and added to both sets. Calling noise() separately for near
        // and far would give two different arcs, and the 1e-9 comparison would fail.
        const double dx = noise();
        const double dy = noise();
        near.push_back({p.X + dx, p.Y + dy});
        far.push_back({150 + p.X + dx, 80 + p.Y + dy});
    }
    TArc farArc = WithPoints(far);
    TArc nearArc = WithPoints(near);
    ASSERT_TRUE(farArc.FitLeastSquares());
    ASSERT_TRUE(nearArc.FitLeastSquares());
    EXPECT_NEAR(farArc.Radius, nearArc.Radius, 1e-9);
    EXPECT_NEAR(farArc.Center.X - 150, nearArc.Center.X, 1e-9);
    EXPECT_NEAR(farArc.Center.Y - 80, nearArc.Center.Y, 1e-9);
    // The allowance of 0.004 mm is a little over three times the 1.2 micrometre scatter named
    // above, so it accepts an honest fit and not just a lucky one.
    EXPECT_NEAR(farArc.Radius, 0.1, 0.004);
    EXPECT_NEAR(farArc.IncludedAngle, 60.0, 5.0);
}

TEST_F(ElementTest, ArcFitWithoutACircleFailsWithTheMessage)
{
    // The answer is queued ahead of the fit, since the message box is shown inside
    // FitLeastSquares.
    Responder().Answer(IDOK);
    TArc arc = WithPoints({{1, 1}, {2, 2}, {3, 3}});
    // Three points on the line y = x have no circle through them. The failure is reported twice,
    // by the return value and by a single message box.
    EXPECT_FALSE(arc.FitLeastSquares());
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
    EXPECT_EQ(Responder().Shown()[0].Request.Flags, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
}

namespace {

// Plays the part of a user clicking in the image. Pick sends pixels through the calibration into
// SetFromPixel on a prototype arc, and finished arcs land in the fake document as separate
// elements.
class ArcPicks : public ElementTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the shared state is ready before this fixture adds its
        // view.
        ElementTest::SetUp();
        document.InspectImage = &view;
    }
    // Pixel (x, y) is machine (0.01 x + 1, -0.01 y + 2): pixel centre
    // (300, 200) and radius 100 are machine centre (4, 0) and radius 1.
    bool Pick(int k, int x, int y)
    {
        // The count of the current click is set by hand before the call. SetFromPixel changes it
        // in turn: a refused click takes it back to the number of points kept, and a finished or
        // failed arc sets it to 0.
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }

    TCalibrate calibration = PixelCalibration(0.01, 1.0, 2.0);
    // Declared before the document, which holds its address: members are destroyed in reverse
    // order, so the view outlives the document.
    TImage view{nullptr};
    FakeDocument document;
    TArc prototype;
};

}  // namespace

TEST_F(ArcPicks, ThreePicksAppendTheFittedArc)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    for (int wanted : {3, 2, 0}) {
        // Fewer than three picks wanted: the input still takes three.
        document.Elements.clear();
        document.Calls.clear();
        PointsToPick = wanted;
        // The picks map to (5, 0), (4, 1) and (4.6, 0.8). Relative to the centre (4, 0) the last
        // is (0.6, 0.8), exactly on the unit circle and between the ends, hence 0, 90 and an
        // included angle of 90.
        EXPECT_FALSE(Pick(1, 400, 200)) << wanted;
        EXPECT_FALSE(Pick(2, 300, 100)) << wanted;
        EXPECT_TRUE(Pick(3, 360, 120)) << wanted;
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(document.PickedPoints.empty());
        EXPECT_EQ(document.Calls, (std::vector<std::string>{"ShowNewElement"}));
        ASSERT_EQ(document.Elements.size(), 1u) << wanted;
        // The cast to a reference throws if another element type was appended, so a wrong type
        // fails the test rather than being misread.
        const auto& made = dynamic_cast<const TArc&>(*document.Elements[0]);
        EXPECT_NEAR(made.Center.X, 4.0, 1e-9);
        EXPECT_NEAR(made.Center.Y, 0.0, 1e-9);
        EXPECT_NEAR(made.Radius, 1.0, 1e-9);
        EXPECT_NEAR(made.StartAngle, 0.0, 1e-9);
        EXPECT_NEAR(made.EndAngle, 90.0, 1e-5);
        EXPECT_NEAR(made.IncludedAngle, 90.0, 1e-5);
        EXPECT_EQ(made.GetPointCount(), 3);
    }
    EXPECT_FALSE(view.Canvas()->Calls().empty());
}

TEST_F(ArcPicks, RepeatedAndCollinearPicksAreRefusedAndTheInputGoesOn)
{
    PointsToPick = 3;
    // Two answers for the two refusals below, the repeated point and the collinear one.
    Responder().Answer(IDOK);
    Responder().Answer(IDOK);
    Pick(1, 400, 200);
    EXPECT_FALSE(Pick(2, 400, 200));
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(document.PickedPoints.size(), 1u);
    EXPECT_FALSE(Pick(2, 300, 100));
    // (350, 150) is the midpoint of the first two picks. Only this click is dropped; the first two
    // stay, so the later pick at (360, 120) completes the arc without starting over.
    EXPECT_FALSE(Pick(3, 350, 150));  // on the line through the first two
    EXPECT_EQ(PickCount, 2);
    EXPECT_EQ(document.PickedPoints.size(), 2u);
    ASSERT_EQ(Responder().Shown().size(), 2u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Same Input Point!!");
    EXPECT_EQ(Responder().Shown()[1].Request.Text, "Same Line!!");
    EXPECT_TRUE(Pick(3, 360, 120));
    EXPECT_EQ(document.Elements.size(), 1u);

    // With more picks wanted the refused third click is not kept either.
    PointsToPick = 4;
    Responder().Answer(IDOK);
    Pick(1, 400, 200);
    Pick(2, 300, 100);
    // (200, 0) continues the line through (400, 200) and (300, 100) beyond its end, so the
    // collinear check covers more than the stretch between the picks.
    EXPECT_FALSE(Pick(3, 200, 0));
    EXPECT_EQ(document.PickedPoints.size(), 2u);
}

TEST_F(ArcPicks, ArcWhoseFitFailsIsNotAppended)
{
    // Off the chord by 0.001 over 20 metres: a radius far beyond 1e7.
    calibration = PixelCalibration(0.001, 0.0, 0.0);
    PointsToPick = 3;
    Responder().Answer(IDOK);
    // The ends are at x = -10000 and 10000 mm, and the third pick is 0.001 mm off the chord. The
    // radius is about 10000 * 10000 / (2 * 0.001) = 5e10 mm. The points are not exactly collinear,
    // so the pick passes the line check and it is the fit that refuses.
    Pick(1, -10000000, 0);
    Pick(2, 10000000, 0);
    EXPECT_FALSE(Pick(3, 0, -1));
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Data Structure Error!!");
    EXPECT_TRUE(document.Elements.empty());
    EXPECT_TRUE(document.Calls.empty());
    // A failed fit ends the input and drops all three picks, whereas a collinear third pick keeps
    // the first two.
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
}

TEST_F(ElementTest, ArcInchRoundTripConvertsLengthsNotAngles)
{
    TArc arc = ArcThrough(25.4, 50.8, 2.54, 0, 90, 45);
    arc.Compute();
    // Diameter, pixel radius and tolerances get distinct values by hand, so that a field converted
    // wrongly or left out shows up by itself.
    arc.Diameter = 5.08;
    arc.PixelRadius = 7.0;
    arc.Tolerances[TArc::RadiusTolerance].UpperTolerance = 0.254;
    arc.Tolerances[TArc::StartAngleTolerance].Nominal = 30.0;
    const double length = arc.ArcLength;
    const double end = arc.EndAngle;
    arc.ToInch();
    EXPECT_NEAR(arc.Center.X, 1.0, 1e-12);
    EXPECT_NEAR(arc.Radius, 0.1, 1e-12);
    EXPECT_NEAR(arc.Diameter, 0.2, 1e-12);
    EXPECT_NEAR(arc.ArcLength, length / 25.4, 1e-12);
    EXPECT_NEAR(arc.Tolerances[TArc::RadiusTolerance].UpperTolerance, 0.01, 1e-12);
    // Exact comparison is meant: angles and the pixel radius must not be touched at all, not
    // merely come back nearly equal.
    EXPECT_EQ(arc.EndAngle, end);
    EXPECT_EQ(arc.Tolerances[TArc::StartAngleTolerance].Nominal, 30.0);
    EXPECT_EQ(arc.PixelRadius, 7.0);
    arc.ToMillimetre();
    // Points[1] is the end at 90 degrees, straight above the centre, so its Y is 50.8 + 2.54 =
    // 53.34 after the trip to inches and back.
    EXPECT_NEAR(arc.Points[1].Y, 50.8 + 2.54, 1e-9);
    EXPECT_NEAR(arc.ArcLength, length, 1e-12);
    EXPECT_NEAR(arc.Tolerances[TArc::RadiusTolerance].UpperTolerance, 0.254, 1e-12);
}

TEST_F(ElementTest, ArcRecordReadsBackAndADamagedOneChangesNothing)
{
    TArc arc = ArcThrough(3, 4, 2, 10, 100, 50);
    arc.Compute();
    arc.Diameter = 4.0;
    arc.Tolerances[TArc::ArcLengthTolerance].HasNominal = true;
    arc.Tolerances[TArc::ArcLengthTolerance].Nominal = 3.1;
    arc.Number = 7;
    arc.Checked = false;
    const std::string text = RecordText(arc);
    EXPECT_EQ(text.substr(0, 12), "Arc\nPoint2D\n");

    std::unique_ptr<TElement> read = CreateElement("Arc");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    // Writing the read element again and comparing the text covers every field the record holds,
    // including those not checked by name below.
    EXPECT_EQ(RecordText(*read), text);
    const auto& back = static_cast<const TArc&>(*read);
    EXPECT_EQ(back.GetPointCount(), 3);
    EXPECT_EQ(back.Number, 7);
    EXPECT_FALSE(back.Checked);

    // Cut short, a count out of range, another type name.
    const size_t count = text.find("\n3\nPoint2D\n");
    ASSERT_NE(count, std::string::npos);
    const std::string damaged[] = {
        text.substr(0, text.size() / 2),
        text.substr(0, count + 1) + "1000001" + text.substr(count + 2),
        "Circle" + text.substr(3),
    };
    for (const std::string& d : damaged) {
        // The target differs from the record in point count, position and radius. Any value stored
        // before the damage was noticed would therefore show.
        TArc target = WithPoints({{9, 9}});
        target.Radius = 5.0;
        std::istringstream bad(d);
        target.ReadFromStream(bad);
        // Failure is signalled through the stream state; ReadFromStream must leave the element as
        // it was even when the record breaks off halfway.
        EXPECT_FALSE(bad);
        EXPECT_EQ(target.GetPointCount(), 1);
        EXPECT_EQ(target.Points[0].X, 9.0);
        EXPECT_EQ(target.Radius, 5.0);
    }
}

TEST_F(ElementTest, ArcGridShowsAnglesInDegreesMinutesAndSecondsWhenAsked)
{
    TArc arc = ArcThrough(0, 0, 1, 10.5, 45.25, 20);
    arc.Compute();
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    flags[24 + 8] = false;  // no position row
    // The index is zero-based while the caption counts from one, so 2 gives "Object 3".
    arc.FillPropertyGrid(TGrid(), &sg, &caption, 2, flags);
    EXPECT_EQ(caption.Caption(), "Object 3 : Arc");
    EXPECT_EQ(sg.RowCount(), 10);
    EXPECT_EQ(sg.RowHeights(8), 24);
    // A row switched off keeps its place with height 0 instead of being removed. The row count
    // stays 10 and the numbers of the other rows do not shift.
    EXPECT_EQ(sg.RowHeights(9), 0);
    EXPECT_EQ(sg.Cells(0, 5).str(), " Start Angle ");
    EXPECT_EQ(sg.Cells(1, 5).str(), "10.500");
    EXPECT_EQ(sg.Cells(2, 6).str(), "45.250");  // the default nominal is the value shown
    EXPECT_EQ(sg.Cells(1, 7).str(), "34.750");
    EXPECT_EQ(sg.Cells(1, 4).str(), "1.000");

    // The same arc is written again into the same grid, so the cells must be overwritten. The
    // fraction becomes minutes: 0.5 * 60 = 30, 0.25 * 60 = 15 and 0.75 * 60 = 45.
    AngleAsDms = true;
    arc.FillPropertyGrid(TGrid(), &sg, &caption, 2, flags);
    EXPECT_EQ(sg.Cells(1, 5).str(), "10. 30' 0'' ");
    EXPECT_EQ(sg.Cells(2, 6).str(), "45. 15' 0'' ");
    EXPECT_EQ(sg.Cells(1, 7).str(), "34. 45' 0'' ");
    EXPECT_EQ(sg.Cells(1, 4).str(), "1.000");  // lengths stay decimal
}

TEST_F(ElementTest, ArcInATurnedPartSystemShowsAndNominatesTheTurnedAngles)
{
    // Given as 170 to 10, the ends are put in order by Compute, and the third point at 90 keeps
    // the included side between them.
    TArc arc = ArcThrough(0, 0, 1, 170, 10, 90);
    arc.Compute();
    ASSERT_NEAR(arc.StartAngle, 10.0, 1e-7);
    ASSERT_NEAR(arc.EndAngle, 170.0, 1e-7);
    TGrid grid;
    grid.Rotated = true;
    // The grid angle is in radians, while the arc's angles are in degrees.
    grid.RotOrigin.Angle = 30.0 * 3.1415926535 / 180.0;
    arc.MachineToLocal(grid);
    EXPECT_NEAR(arc.LocalStartAngle, 40.0, 1e-7);
    // Turning does not put the ends in order again: the local end, -160, is below the local start,
    // 40, although the machine angles are ordered.
    EXPECT_NEAR(arc.LocalEndAngle, -160.0, 1e-7);  // 200 folded once
    EXPECT_NEAR(arc.Tolerances[TArc::StartAngleTolerance].Nominal, 40.0, 1e-7);
    EXPECT_NEAR(arc.Tolerances[TArc::EndAngleTolerance].Nominal, -160.0, 1e-7);
    EXPECT_FALSE(arc.Tolerances[TArc::EndAngleTolerance].HasNominal);

    // Until a nominal is marked as set it follows the measured local angle. Once marked, it is the
    // user's value and a later MachineToLocal must keep it, as the 41 below shows.
    arc.Tolerances[TArc::StartAngleTolerance].HasNominal = true;
    arc.Tolerances[TArc::StartAngleTolerance].Nominal = 41.0;
    arc.MachineToLocal(TGrid());
    EXPECT_NEAR(arc.LocalStartAngle, 10.0, 1e-7);
    EXPECT_EQ(arc.Tolerances[TArc::StartAngleTolerance].Nominal, 41.0);
}

TEST_F(ElementTest, ArcTruePositionIsTwiceTheCentreOffset)
{
    TArc arc = ArcThrough(10.03, 5.04, 1, 0, 90, 45);
    for (int i : {TArc::CenterXTolerance, TArc::CenterYTolerance}) arc.Tolerances[i].HasNominal = true;
    arc.Tolerances[TArc::CenterXTolerance].Nominal = 10.0;
    arc.Tolerances[TArc::CenterYTolerance].Nominal = 5.0;
    // A reference into the arc, so the checks below see what EvaluatePosition writes.
    TStandardValue_Tolerance& position = arc.Tolerances[TArc::PositionTolerance];
    position.HasUpperTolerance = true;
    position.UpperTolerance = 0.05;
    arc.MachineToLocal(TGrid());
    arc.EvaluatePosition();
    EXPECT_NEAR(arc.Tolerances[TArc::CenterXTolerance].Deviation, 0.03, 1e-9);
    // The offsets are 0.03 and 0.04, so the distance is 0.05 and the true position 0.1. The result
    // is stored in Nominal; with an upper tolerance of 0.05 it exceeds the limit by 0.05.
    EXPECT_NEAR(position.Nominal, 0.1, 1e-9);
    EXPECT_TRUE(position.OutOfTolerance);
    EXPECT_NEAR(position.Excess, 0.05, 1e-9);
}

TEST_F(ElementTest, ArcHitTestNumbersTheCentreZeroAndThePointsFromOne)
{
    TArc arc = WithPoints({{1, 0}, {0, 1}, {0.7, 0.7}});
    arc.Center.PixelX = 50;
    const int pixels[3] = {100, 150, 200};
    for (int i = 0; i < 3; ++i) arc.Points[i].PixelX = pixels[i];
    TPoint2D hit;
    // The click misses the centre's pixel by 2 across and 1 down, so a hit needs only to be near.
    // The centre and the points lie 50 pixels apart, which leaves one candidate for each click.
    EXPECT_TRUE(arc.HitTest(TPoint2D(52, 1, clRed), hit));
    EXPECT_EQ(hit.PixelX, 50);
    EXPECT_TRUE(arc.HitTest(TPoint2D(198, 0, clRed), hit));
    // Points[2] reports index 3, since 0 is kept for the centre. The hit also carries the point's
    // own coordinates, as the X of 0.7 shows.
    EXPECT_EQ(hit.PointIndex, 3);
    EXPECT_EQ(hit.X, 0.7);
    // 125 lies halfway between two points, 25 pixels from each, and must match neither.
    EXPECT_FALSE(arc.HitTest(TPoint2D(125, 0, clRed), hit));
}

TEST_F(ElementTest, ArcDrawsItsCurveOnTheThirdPointsSideAndNothingOnTheSecondCanvas)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    // Quarter circle of radius 10 about pixel (50, 50): ends to the right
    // and above, the third point between them.
    TArc arc = ArcThrough(50, -50, 10, 0, 90, 45);
    arc.Compute();
    arc.WorldToPixel(TGrid());
    TBitmap view;
    view.SetSize(100, 100);
    TCanvas* canvas = view.Canvas();
    arc.Draw(canvas);
    ASSERT_FALSE(canvas->Calls().empty());
    // A reference into the call log, so its checks come before the log is cleared. The curve is
    // expected as the first call, ahead of the point marks.
    const TCanvasCall& curve = canvas->Calls()[0];
    EXPECT_EQ(curve.Name, "Arc");
    EXPECT_EQ(curve.PenColor, clAqua);
    // Counter-clockwise on the screen from the right end to the top end.
    EXPECT_EQ(curve.Args, (std::vector<int>{40, 40, 60, 60, 60, 50, 50, 40}));

    // The third point on the other side: drawn from the top end round.
    TArc far = ArcThrough(50, -50, 10, 0, 90, 225);
    far.Compute();
    far.WorldToPixel(TGrid());
    canvas->ClearCalls();
    far.Draw(canvas);
    ASSERT_FALSE(canvas->Calls().empty());
    // The box is the same and the two ends are exchanged. As the curve runs counter-clockwise,
    // this yields the remaining three quarters through the left and the bottom.
    EXPECT_EQ(canvas->Calls()[0].Args, (std::vector<int>{40, 40, 60, 60, 50, 40, 60, 50}));

    TBitmap second;
    second.SetSize(10, 10);
    canvas->ClearCalls();
    arc.DrawOnBoth(canvas, second.Canvas());
    EXPECT_FALSE(canvas->Calls().empty());
    EXPECT_TRUE(second.Canvas()->Calls().empty());

    // Ends closer than five pixels: no curve, the points still drawn.
    TArc tiny = ArcThrough(50, -50, 2, 0, 90, 45);
    tiny.Compute();
    tiny.WorldToPixel(TGrid());
    canvas->ClearCalls();
    tiny.Draw(canvas);
    EXPECT_FALSE(canvas->Calls().empty());
    for (const TCanvasCall& c : canvas->Calls()) EXPECT_NE(c.Name, "Arc");

    // One answer for each of the three drawing calls below, each of which reports the missing
    // canvas with its own message.
    for (int i = 0; i < 3; ++i) Responder().Answer(IDOK);
    arc.Draw(nullptr);
    arc.DrawOnBoth(nullptr, second.Canvas());
    arc.DrawWithPen(nullptr, clRed, 1);
    ASSERT_EQ(Responder().Shown().size(), 3u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Non Definition Painting Area!!");
}

TEST_F(ElementTest, ArcFromAnImageArcKeepsItsAnglesAndHasThreePoints)
{
    // The three points deliberately lie on no circle of radius 1.5 about the centre. Had
    // SetFromImgArc recomputed anything from them, the exact comparisons below would fail.
    TImgArc image;
    image.Centre.X = 1.0;
    image.Point1.X = 2.0;
    image.Point2.Y = 3.0;
    image.Point3.X = 4.0;
    image.Radius = 1.5;
    image.Diameter = 3.0;
    image.ArcLength = 2.2;
    image.StartAngle = -30.0;
    image.EndAngle = 60.0;
    image.Span = 90.0;
    TArc arc;
    arc.SetFromImgArc(image);
    ASSERT_EQ(arc.GetPointCount(), 3);
    EXPECT_EQ(arc.Center.X, 1.0);
    EXPECT_EQ(arc.Points[1].Y, 3.0);
    EXPECT_EQ(arc.Points[2].X, 4.0);
    EXPECT_EQ(arc.StartAngle, -30.0);
    EXPECT_EQ(arc.IncludedAngle, 90.0);

    TImgArc back;
    arc.CopyToImgArc(back, false);
    EXPECT_EQ(back.Point1.X, 2.0);
    EXPECT_EQ(back.EndAngle, 60.0);
    // Span and IncludedAngle are the same quantity under two names, so it must survive the trip in
    // both directions.
    EXPECT_EQ(back.Span, 90.0);
    EXPECT_EQ(back.ArcLength, 2.2);
}

TEST_F(ElementTest, ArcTreeNodeCarriesTheArcIcon)
{
    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TArc arc = WithPoints({{0, 0}, {1, 1}, {2, 0}});
    arc.Points[0].PixelX = 30;
    arc.Points[0].PixelY = 40;
    TBitmap view;
    view.SetSize(60, 60);
    // Besides adding the node, the call numbers the points from one and stores the label
    // rectangle, both checked below.
    arc.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 1 ] Arc");
    EXPECT_EQ(nodes[0]->ImageIndex(), 5);
    EXPECT_EQ(arc.Points[2].PointIndex, 3);
    // The label starts 3 pixels right of and below the first point's pixel (30, 40), hence 33 and
    // 43.
    EXPECT_EQ(arc.LabelRect, TRect(33, 43, 39, 55));
}

TEST_F(ElementTest, CircleConcentricityToAnArcOrAnEllipseIsMeasuredFromTheirCentres)
{
    auto arc = std::make_unique<TArc>();
    // Only local coordinates are set, because concentricity is measured in the part system.
    arc->Center.LocalX = 1.0;
    arc->Center.LocalY = 1.0;
    auto ellipse = std::make_unique<TEllipse>();
    ellipse->Center.LocalX = 1.6;
    ellipse->Center.LocalY = 1.8;
    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::move(arc));
    elements.push_back(std::move(ellipse));
    TCircle circle;
    circle.Center.LocalX = 1.3;
    circle.Center.LocalY = 1.4;
    TStandardValue_Tolerance& record = circle.Tolerances[TCircle::ConcentricityTolerance];
    record.HasDatum = true;
    for (int index : {0, 1}) {
        // The datum is chosen by its position in the element list. Both centres are 0.3 and 0.4
        // away from the circle's, a distance of 0.5, and the concentricity is twice that, 1.0.
        record.DatumIndex = index;
        circle.EvaluateTolerances(elements);
        EXPECT_NEAR(record.Nominal, 1.0, 1e-12) << index;
    }
}
