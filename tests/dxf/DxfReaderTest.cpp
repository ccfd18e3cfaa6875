// The DXF import: header values and units, the entity records of the
// dialects other programs write, the conversion into elements through the
// part system, what is passed over and what refuses the file.
#include "DxfTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Fourteen decimals are enough for geometry checked to 1e-12. The checks of ArcLength and Area
// spell out 3.1415926 instead, because those two fields are expected to carry the shorter value.
constexpr double Pi = 3.14159265358979;

// The text has six significant digits, so values passed here must fit into them: 2.5 survives,
// while sqrt(0.5) would come back as 0.707107.
std::string Num(double v)
{
    return ClassicReal(v);
}

// The class is part of the check: an index past the end throws from at(), an element of another
// class throws here, and GoogleTest reports either as a failure of the running test. The document
// keeps the ownership, so the reference must not outlive it.
template <class T>
const T& ElementAt(const FakeDocument& document, size_t i)
{
    const T* e = dynamic_cast<const T*>(document.Elements.at(i).get());
    if (!e) throw std::runtime_error("element of another class");
    return *e;
}

// Groups 72, 73 and 74 are counted from the lists passed in, so they agree with the data that
// follows. A test that wants a bad spline therefore passes lists that do not fit each other, such
// as seven knots for four control points of degree 3. An empty list adds no groups.
DxfPairs SplineRecord(int degree, const std::vector<std::pair<double, double>>& control,
                      const std::vector<double>& knots, const std::vector<double>& weights = {},
                      const std::vector<std::pair<double, double>>& fit = {})
{
    DxfPairs p = {{0, "SPLINE"}, {5, "2B"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbSpline"},
                  {210, "0"},   {220, "0"}, {230, "1"},  {70, "8"},          {71, std::to_string(degree)},
                  {72, std::to_string(knots.size())}, {73, std::to_string(control.size())},
                  {74, std::to_string(fit.size())}, {42, "0.0000000001"}, {43, "0.0000000001"}};
    for (double k : knots) p.push_back({40, Num(k)});
    for (double w : weights) {
        // Weights bypass Num, because 17 significant digits bring a double back exactly. The
        // quarter circle below is held to radius 1 within 1e-12, which a weight rounded to
        // 0.707107 would miss.
        std::ostringstream text;
        text.precision(17);
        text << w;
        p.push_back({41, text.str()});
    }
    for (auto [x, y] : control) p.insert(p.end(), {{10, Num(x)}, {20, Num(y)}, {30, "0"}});
    for (auto [x, y] : fit) p.insert(p.end(), {{11, Num(x)}, {21, Num(y)}, {31, "0"}});
    return p;
}

// GoogleTest builds a new fixture for each test, so a test starts with an empty document. Tests
// that loop over cases create a document and a TDxfObj per pass, since the elements of one import
// would otherwise be counted in the next.
class DxfReader : public ::testing::Test {
protected:
    FakeDocument document;
    TDxfObj dxf;

    void Import(const DxfPairs& pairs, DxfDialect dialect = {}) { ImportDxf(DxfText(pairs, dialect), dxf, document); }
};

}  // namespace

// The unit code scales the drawing; $DIMLFAC, the factor of dimension
// texts, does not.
TEST_F(DxfReader, UnitCodeScalesTheDrawingAndDimlfacDoesNot)
{
    struct Case {
        int Unit;
        std::string Dimlfac;
        double Length;
    };
    // The line is 10 units long in each case, so Length is ten times the unit factor: 12 for code
    // 2 gives 120, 0.001 for code 13 gives 0.01. Code 260 is not in the table and leaves the
    // factor at 1. The $DIMLFAC texts 0, -2 and 1e300 must neither change the length nor refuse
    // the file.
    const Case cases[] = {{4, "", 10},   {5, "", 100},   {6, "", 10000}, {2, "", 120},  {4, "2", 10},
                          {13, "", 0.01}, {4, "0", 10},  {4, "-2", 10},  {4, "1e300", 10}, {260, "", 10},
                          {-1, "", 10},  {4, "100", 10}};
    for (const Case& c : cases) {
        FakeDocument doc;
        TDxfObj obj;
        ImportDxf(DxfText(Concat({HeaderSection(c.Unit, c.Dimlfac), EntitiesSection(LineRecord(0, 0, 10, 0)),
                                  EndOfFile})),
                  obj, doc);
        // A code outside the table is still kept as it was read, so 260 stays 260. The negative
        // case expects the initial 0.
        EXPECT_EQ(obj.UnitCode, c.Unit < 0 ? 0 : c.Unit) << c.Unit << " " << c.Dimlfac;
        ASSERT_EQ(doc.Elements.size(), 1u);
        const TLine& line = ElementAt<TLine>(doc, 0);
        // The tolerance grows with the length because Scale is a float. One fixed value would be
        // too strict at 10000 or too loose at 0.01.
        EXPECT_NEAR(line.GetLength(), c.Length, c.Length * 1e-6) << c.Unit << " " << c.Dimlfac;
        EXPECT_NEAR(line.GetEnd().X, c.Length, c.Length * 1e-6);
        EXPECT_EQ(line.GetStart().X, 0.0);
        // The document takes the values as they come while the flag is set.
        EXPECT_FALSE(doc.DxfInputActive);
    }
}

TEST_F(DxfReader, InchDrawingIsTakenAsItComesIntoAnInchDocument)
{
    // Feet into a document that shows inches: 10 feet are 120 inches, not
    // converted once more.
    document.InchFlag = true;
    // Code 2 gives the factor 12. If an inch conversion came on top of it, the length would be off
    // by 25.4 and read 3048 or about 4.72.
    Import(Concat({HeaderSection(2), EntitiesSection(LineRecord(0, 0, 10, 0)), EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 1u);
    EXPECT_FLOAT_EQ(ElementAt<TLine>(document, 0).GetLength(), 120.0);
}

TEST_F(DxfReader, FileWithoutHeaderIsUnitlessAtScaleOne)
{
    // The phases are called one by one instead of through ImportDxf, so that UnitCode and Scale
    // can be seen between them. Document has to be set before ReadEntities, which puts the
    // elements there.
    std::istringstream in(DxfText(Concat({EntitiesSection(LineRecord(0, 0, 10, 0)), EndOfFile})));
    dxf.Document = &document;
    dxf.ReadHeader(in);
    EXPECT_EQ(dxf.UnitCode, 0);
    EXPECT_EQ(dxf.Scale, 1.0f);
    dxf.ReadEntities(in);
    ASSERT_EQ(document.Elements.size(), 1u);
    EXPECT_EQ(ElementAt<TLine>(document, 0).GetLength(), 10.0);
}

TEST_F(DxfReader, ArcSweepsAndMiddlePoints)
{
    struct Case {
        double Start, End;
        double Sweep, Middle;
    };
    // The sweep is End minus Start brought into one turn, and a difference of whole turns counts
    // as a full circle. For 350 to 10 that is -340 + 360 = 20, with the middle at 350 + 10 = 360,
    // or 0. For 400 to 100 the start is 40, the sweep 60 and the middle 70. Both 90 to 90 and 0 to
    // 720 give 360.
    const Case cases[] = {{350, 10, 20, 0}, {90, 90, 360, 270}, {10, 350, 340, 180},
                          {-30, 30, 60, 0}, {0, 720, 360, 180}, {400, 100, 60, 70}};
    for (const Case& c : cases) {
        FakeDocument doc;
        TDxfObj obj;
        ImportDxf(DxfText(Concat({EntitiesSection(ArcRecord(1, 2, 5, c.Start, c.End)), EndOfFile})), obj, doc);
        ASSERT_EQ(doc.Elements.size(), 1u);
        const TArc& arc = ElementAt<TArc>(doc, 0);
        EXPECT_NEAR(arc.IncludedAngle, c.Sweep, 1e-9) << c.Start << ".." << c.End;
        // The short pi is part of the expected value: with all digits a full circle of radius 5
        // would differ by about 5e-7, far beyond the tolerance of 1e-9.
        EXPECT_NEAR(arc.ArcLength, c.Sweep * 3.1415926 * 5 / 180, 1e-9);
        // The third point lies in the middle of the sweep.
        const double m = c.Middle * Pi / 180;
        EXPECT_NEAR(arc.Points[2].X, 1 + 5 * std::cos(m), 1e-5) << c.Start << ".." << c.End;
        EXPECT_NEAR(arc.Points[2].Y, 2 + 5 * std::sin(m), 1e-5) << c.Start << ".." << c.End;
        EXPECT_EQ(arc.GetRadius(), 5.0);
        EXPECT_EQ(arc.GetCenter().X, 1.0);
    }
}

TEST_F(DxfReader, PartSystemMapsPointsAndTheArcStartAngle)
{
    // A part system turned by 90 degrees about the machine origin.
    document.Grid.Rotated = true;
    // The angle is in radians. Turning the part system by +90 degrees turns its points by -90 in
    // machine coordinates, so part (x, y) lands at machine (y, -x).
    document.Grid.RotOrigin.SetAngle(Pi / 2);
    Import(Concat({EntitiesSection(Concat({ArcRecord(0, 0, 2, 0, 90), LineRecord(1, 0, 1, 3)})), EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 2u);
    const TArc& arc = ElementAt<TArc>(document, 0);
    // Part point (2, 0) lies at machine (0, -2): the start angle is 270.
    EXPECT_NEAR(arc.Points[0].X, 0.0, 1e-6);
    EXPECT_NEAR(arc.Points[0].Y, -2.0, 1e-6);
    EXPECT_NEAR(arc.StartAngle, 270.0, 1e-5);
    // A turn moves the start of an arc but not its extent. StartAngle goes from 0 to 270 while the
    // sweep keeps its 90 degrees.
    EXPECT_NEAR(arc.IncludedAngle, 90.0, 1e-9);
    const TLine& line = ElementAt<TLine>(document, 1);
    // By the same rule (1, 0) becomes (0, -1) and (1, 3) becomes (3, -1), so the upright line ends
    // up level.
    EXPECT_NEAR(line.GetStart().X, 0.0, 1e-12);
    EXPECT_NEAR(line.GetStart().Y, -1.0, 1e-12);
    EXPECT_NEAR(line.GetEnd().X, 3.0, 1e-12);
    EXPECT_NEAR(line.GetEnd().Y, -1.0, 1e-12);
}

TEST_F(DxfReader, ElevationDoesNotShiftPointsInATranslatedPartSystem)
{
    document.Grid.Translated = true;
    document.Grid.PartOrigin.X = 100.0;
    document.Grid.PartOrigin.Y = 50.0;
    // The z value of 5 is there to be ignored. X and Y take up the part origin alone, 1 + 100 and
    // 2 + 50, and these sums are exact in a double, hence the comparison without tolerance.
    Import(Concat({EntitiesSection({{0, "POINT"}, {10, "1"}, {20, "2"}, {30, "5"}}), EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 1u);
    const TPoint2D& p = ElementAt<TPoint2D>(document, 0);
    EXPECT_EQ(p.X, 101.0);
    EXPECT_EQ(p.Y, 52.0);
}

TEST_F(DxfReader, EllipseValuesAndAxisFollowingThePartSystem)
{
    struct Case {
        double Turn;   // part-system angle, radians
        double Angle;  // expected axis angle of the element, radians
    };
    // Groups 11 and 21 hold the major axis as a vector from the centre, and 40 is the ratio of
    // minor to major. The vector (0, 3) has length 3 and points along 90 degrees, so MA is 3 and
    // MB is 3 * 0.5 = 1.5.
    const DxfPairs ellipse = {{0, "ELLIPSE"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "0"},
                              {21, "3"},      {31, "0"}, {40, "0.5"}};
    // The expected angle is Pi / 2 less the turn of the part system. A turn of -Pi / 2 gives Pi, a
    // turn of Pi gives -Pi / 2.
    for (const Case c : {Case{0, Pi / 2}, Case{Pi / 2, 0}, Case{-Pi / 2, Pi}, Case{Pi, -Pi / 2}}) {
        FakeDocument doc;
        doc.Grid.Rotated = c.Turn != 0;
        doc.Grid.RotOrigin.SetAngle(c.Turn);
        TDxfObj obj;
        ImportDxf(DxfText(Concat({EntitiesSection(ellipse), EndOfFile})), obj, doc);
        ASSERT_EQ(doc.Elements.size(), 1u);
        const TEllipse& e = ElementAt<TEllipse>(doc, 0);
        // Angles that differ by a whole turn name the same axis. The remainder folds the
        // difference into -Pi to Pi, so an element that stores 3 * Pi / 2 passes where -Pi / 2 is
        // expected.
        EXPECT_NEAR(std::remainder(e.Angle - c.Angle, 2 * Pi), 0.0, 1e-12) << c.Turn;
        EXPECT_EQ(e.MA, 3.0);
        EXPECT_EQ(e.MB, 1.5);
        EXPECT_NEAR(e.FocalDistance, std::sqrt(9 - 2.25), 1e-12);
        // The area is pi * 3 * 1.5, again with the short pi. The full constant would be about
        // 2.4e-7 away and fail.
        EXPECT_NEAR(e.Area, 3.1415926 * 4.5, 1e-9);
        // The first axis end lies a along the axis from the mapped centre.
        EXPECT_NEAR(e.MAEnd1.X, e.GetCenter().X + 3 * std::cos(c.Angle), 1e-9) << c.Turn;
        EXPECT_NEAR(e.MAEnd1.Y, e.GetCenter().Y + 3 * std::sin(c.Angle), 1e-9) << c.Turn;
        // The minor axis end lies a quarter turn ahead of the major one, which turns the cosine
        // into a negative sine. With the axis at 90 degrees it is 1.5 to the left of the centre.
        // The centre comes from the element, because a turned part system moves it as well.
        EXPECT_NEAR(e.MBEnd1.X, e.GetCenter().X - 1.5 * std::sin(c.Angle), 1e-9) << c.Turn;
    }
}

TEST_F(DxfReader, RecordsStartFromTheInitialValues)
{
    // The second arc names no angles: a full circle, not the first arc's.
    Import(Concat({EntitiesSection(Concat({ArcRecord(0, 0, 1, 30, 60), {{0, "ARC"}, {10, "5"}, {40, "2"}}})),
                   EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 2u);
    EXPECT_NEAR(ElementAt<TArc>(document, 0).IncludedAngle, 30.0, 1e-9);
    EXPECT_NEAR(ElementAt<TArc>(document, 1).IncludedAngle, 360.0, 1e-9);
    EXPECT_EQ(ElementAt<TArc>(document, 1).GetCenter().Y, 0.0);
}

TEST_F(DxfReader, OtherEntitiesBlocksAndPaperSpaceAddNothing)
{
    // The block holds a complete LINE that would import if it stood in the ENTITIES section, and
    // the block itself is named LINE. Neither may lead to an element.
    const DxfPairs blocks = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "LINE"}, {70, "0"},
                             {0, "LINE"},    {8, "0"},      {10, "0"},   {20, "0"}, {11, "1"}, {21, "1"},
                             {0, "ENDBLK"},  {8, "0"},      {0, "ENDSEC"}};
    // Names of known entities appear here as layer, text and block names, where they are values
    // and not the start of a record. The real LINE is marked as paper space by group 67. The
    // closing POINT proves that the reader finds its way back to a known record after passing over
    // all the others.
    const DxfPairs others = {
        {0, "TEXT"},     {8, "LINE"},  {10, "0"},    {20, "0"},    {40, "2.5"}, {1, "HELLO WORLD 0 LINE"},
        {0, "MTEXT"},    {1, "CIRCLE\\P0\\PARC"},    {0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"},
        {10, "5"},       {20, "5"},    {0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "1"},  {20, "1"},
        {0, "VERTEX"},   {10, "2"},    {20, "2"},    {0, "SEQEND"}, {0, "INSERT"}, {2, "LINE"}, {66, "1"},
        {0, "ATTRIB"},   {1, "POINT"}, {0, "SEQEND"}, {0, "HATCH"}, {2, "SOLID"}, {0, "DIMENSION"},
        {1, "<> LINE"},  {0, "LINE"},  {67, "1"},    {10, "0"},    {11, "9"},
        // a kind the reader does not know: its values are never looked at
        {0, "3DFACE"},   {10, "à é"},  {20, "HELLO WORLD 0 LINE"},
        {0, "POINT"},    {10, "4"},
    };
    const DxfPairs& entities = others;
    Import(Concat({HeaderSection(4), blocks, EntitiesSection(entities), EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 1u);
    EXPECT_EQ(ElementAt<TPoint2D>(document, 0).X, 4.0);
}

TEST_F(DxfReader, ExtrusionMirrorsOrPassesOver)
{
    // Groups 210, 220 and 230 are the extrusion direction. They come last in the record, so the
    // reader meets the centre before it learns that the point must be mirrored.
    auto mirrored = [](DxfPairs record, const char* nx, const char* nz) {
        record.insert(record.end(), {{210, nx}, {220, "0"}, {230, nz}});
        return record;
    };
    // Of these eight records the first two become elements. A direction of (0, 0, -1) mirrors x,
    // while (1, 0, 0) and (0.6, 0, 0.8) tilt the entity out of the drawing plane and drop it. A
    // zero or negative radius, an axis without length and an axis ratio above 1 drop the record
    // too, but do not refuse the file.
    Import(Concat({EntitiesSection(Concat({
                       mirrored(ArcRecord(5, 1, 2, 0, 90), "0", "-1"),
                       mirrored({{0, "CIRCLE"}, {10, "3"}, {20, "4"}, {40, "1"}}, "0", "-1"),
                       mirrored(ArcRecord(5, 1, 2, 0, 90), "1", "0"),
                       mirrored({{0, "CIRCLE"}, {10, "3"}, {20, "4"}, {40, "1"}}, "0.6", "0.8"),
                       {{0, "CIRCLE"}, {10, "3"}, {40, "0"}},
                       {{0, "ARC"}, {10, "3"}, {40, "-1"}},
                       {{0, "ELLIPSE"}, {11, "0"}, {21, "0"}, {40, "0.5"}},
                       {{0, "ELLIPSE"}, {11, "2"}, {40, "1.5"}},
                   })),
                   EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 2u);
    // Mirroring turns x into -x, so the arc's ends (7, 1) and (5, 3) become (-7, 1) and (-5, 3).
    // It also reverses the direction of travel, and the ends change places to keep the arc
    // counterclockwise: the former end is now Points[0].
    const TArc& arc = ElementAt<TArc>(document, 0);
    EXPECT_EQ(arc.GetCenter().X, -5.0);
    EXPECT_EQ(arc.GetCenter().Y, 1.0);
    EXPECT_NEAR(arc.IncludedAngle, 90.0, 1e-9);
    // Seen from above the arc runs from 90 to 180 degrees.
    EXPECT_NEAR(arc.Points[0].X, -5.0, 1e-6);
    EXPECT_NEAR(arc.Points[0].Y, 3.0, 1e-6);
    EXPECT_NEAR(arc.Points[1].X, -7.0, 1e-6);
    EXPECT_NEAR(arc.Points[1].Y, 1.0, 1e-6);
    EXPECT_EQ(ElementAt<TCircle>(document, 1).GetCenter().X, -3.0);
}

TEST_F(DxfReader, FitPointSplinePassesThroughItsFitPoints)
{
    const std::vector<std::pair<double, double>> fit = {{0, 0}, {10, 5}, {20, -3}, {30, 2}};
    Import(Concat({EntitiesSection(SplineRecord(3, {}, {}, {}, fit)), EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 1u);
    const TBSpline& spline = ElementAt<TBSpline>(document, 0);
    ASSERT_EQ(spline.GetPointCount(), 4);
    // The distance check needs closely spaced samples, as a coarse polyline would cut the bends
    // and miss the fit points by more than 0.01. The assertion also covers the call of front()
    // below.
    ASSERT_GE(spline.Curve.size(), 50u);
    EXPECT_NEAR(spline.Curve.front().X, 0.0, 1e-9);
    // The polyline of the sampled curve passes through every fit point but
    // the last (the samples stop one step before the end of the curve).
    for (size_t i = 0; i < fit.size(); ++i) {
        EXPECT_EQ(spline.Points[i].X, fit[i].first);
        EXPECT_EQ(spline.Points[i].Y, fit[i].second);
        double nearest = 1e9;
        for (size_t k = 0; k + 1 < spline.Curve.size(); ++k) {
            const TPoint2D& a = spline.Curve[k];
            const TPoint2D& b = spline.Curve[k + 1];
            const double dx = b.X - a.X, dy = b.Y - a.Y;
            // The fit point is projected onto the segment, and t is held to 0 to 1 so that the
            // nearest spot stays between a and b. Between (0, 0) and (2, 0) the point (3, 1) gives
            // t = 1.5, cut to 1, and a distance of hypot(1, 1).
            const double t = std::clamp(((fit[i].first - a.X) * dx + (fit[i].second - a.Y) * dy) / (dx * dx + dy * dy),
                                        0.0, 1.0);
            nearest = std::min(nearest, std::hypot(a.X + t * dx - fit[i].first, a.Y + t * dy - fit[i].second));
        }
        EXPECT_LT(nearest, i + 1 < fit.size() ? 0.01 : 1.0) << i;
    }
}

TEST_F(DxfReader, ControlPointSplinesInTheirOwnDegreeAndWeights)
{
    // The middle weight of a quarter circle is the cosine of 45 degrees. With a weight of 1 the
    // curve would be a parabola through (0.75, 0.75), at a distance of about 1.06 from the centre.
    const double w = std::sqrt(0.5);
    Import(Concat({EntitiesSection(Concat({
                       // quadratic Bezier: (1, 1) at the middle of the domain
                       SplineRecord(2, {{0, 0}, {1, 2}, {2, 0}}, {0, 0, 0, 1, 1, 1}),
                       // a quarter of the unit circle as a rational quadratic
                       SplineRecord(2, {{1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 1, 1, 1}, {1, w, 1}),
                       // a cubic over a domain that does not start at 0
                       SplineRecord(3, {{0, 0}, {1, 1}, {2, 1}, {3, 0}}, {5, 5, 5, 5, 7, 7, 7, 7}),
                   })),
                   EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 3u);
    const TBSpline& bezier = ElementAt<TBSpline>(document, 0);
    // A control point spline is sampled in 100 equal steps with both ends included, so index 50 is
    // the middle of the domain. There the quadratic weighs its points 1/4, 1/2, 1/4, which gives x
    // = 0.5 + 0.5 = 1 and y = 0.5 * 2 = 1.
    ASSERT_EQ(bezier.Curve.size(), 101u);
    // Points holds fit points, and this spline has none. Its shape is in Curve alone.
    EXPECT_EQ(bezier.GetPointCount(), 0);
    EXPECT_NEAR(bezier.Curve[50].X, 1.0, 1e-12);
    EXPECT_NEAR(bezier.Curve[50].Y, 1.0, 1e-12);
    EXPECT_NEAR(bezier.Curve.back().X, 2.0, 1e-12);
    for (const TPoint2D& p : ElementAt<TBSpline>(document, 1).Curve) EXPECT_NEAR(std::hypot(p.X, p.Y), 1.0, 1e-12);
    const TBSpline& cubic = ElementAt<TBSpline>(document, 2);
    ASSERT_EQ(cubic.Curve.size(), 101u);
    // The domain runs from 5 to 7, so sampling has to start at the first inner knot and not at 0.
    // Its middle, 6, weighs the points 1/8, 3/8, 3/8, 1/8: x = (3 + 6 + 3) / 8 = 1.5 and y = (3 +
    // 3) / 8 = 0.75.
    EXPECT_NEAR(cubic.Curve.front().X, 0.0, 1e-12);
    EXPECT_NEAR(cubic.Curve[50].X, 1.5, 1e-12);
    EXPECT_NEAR(cubic.Curve[50].Y, 0.75, 1e-12);
    EXPECT_NEAR(cubic.Curve.back().X, 3.0, 1e-12);
}

TEST_F(DxfReader, SplinesWithoutUsablePointsArePassedOver)
{
    // In order: no points, a single fit point, two equal fit points, a negative weight, knots that
    // decrease, and one good line of degree 1. The counts in these records are consistent, which
    // is why they are passed over, while a wrong number of knots or weights refuses the file.
    Import(Concat({EntitiesSection(Concat({SplineRecord(3, {}, {}), SplineRecord(3, {}, {}, {}, {{1, 1}}),
                                           SplineRecord(3, {}, {}, {}, {{1, 1}, {1, 1}}),
                                           SplineRecord(1, {{0, 0}, {1, 1}}, {0, 0, 1, 1}, {1, -1}),
                                           SplineRecord(1, {{0, 0}, {1, 1}}, {0, 1, 0, 1}),
                                           SplineRecord(1, {{0, 0}, {1, 1}}, {0, 0, 1, 1})})),
                   EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 1u);
    EXPECT_NEAR(ElementAt<TBSpline>(document, 0).Curve.back().X, 1.0, 1e-12);
}

TEST_F(DxfReader, TwoSplinesGiveTwoElementsEachWithItsOwnPoints)
{
    // The second spline has fewer points than the first, so points left over from the first would
    // show in its count.
    Import(Concat({EntitiesSection(Concat({SplineRecord(3, {}, {}, {}, {{0, 0}, {1, 1}, {2, 0}}),
                                           SplineRecord(3, {}, {}, {}, {{5, 5}, {6, 7}})})),
                   EndOfFile}));
    ASSERT_EQ(document.Elements.size(), 2u);
    EXPECT_EQ(ElementAt<TBSpline>(document, 0).GetPointCount(), 3);
    EXPECT_EQ(ElementAt<TBSpline>(document, 1).GetPointCount(), 2);
    EXPECT_EQ(ElementAt<TBSpline>(document, 1).Points[0].X, 5.0);
}

TEST_F(DxfReader, DialectsGiveTheSameElement)
{
    // R12: no handles or subclass markers, padded codes, CR LF; R2000 as
    // the writer lays it out; a header with other variables and comments.
    const DxfPairs r12 = {{0, "CIRCLE"}, {8, "0"}, {10, "2.5"}, {20, "-1"}, {30, "0"}, {40, "3"}};
    const DxfPairs r2000 = {{0, "CIRCLE"}, {5, "2B"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},  {62, "0"},
                            {100, "AcDbCircle"}, {10, "2.5"}, {20, "-1"}, {30, "0"}, {40, "3"}, {210, "0"},
                            {220, "0"},  {230, "1"}};
    // The unit code is padded with blanks, $EXTMIN brings coordinate codes outside any entity, and
    // the TABLES section holds an entry named LINE. The reader has to find $INSUNITS among them
    // and go on to ENTITIES.
    const DxfPairs header = {{999, "a comment"}, {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1032"},
                             {9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$INSUNITS"}, {70, "     4"},
                             {0, "ENDSEC"}, {0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}, {1, "X"}, {0, "ENDSEC"},
                             {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "LINE"},
                             {0, "ENDTAB"}, {0, "ENDSEC"}};
    const DxfPairs thumbnail = {{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "4"}, {310, "DEADBEEF"}, {0, "ENDSEC"}};
    struct Case {
        DxfPairs File;
        DxfDialect Dialect;
    };
    // Together the four files cover each combination of the two dialect flags. The units are code
    // 4 or none, both with factor 1, so the values can be compared exactly. The last file stops
    // right after ENDSEC and is still accepted, since the entities are complete by then.
    const Case cases[] = {
        {Concat({EntitiesSection(r12), EndOfFile}), {true, true}},
        {Concat({header, EntitiesSection(r2000), {{0, "SECTION"}, {2, "OBJECTS"}, {0, "ENDSEC"}}, thumbnail, EndOfFile}),
         {false, false}},
        {Concat({HeaderSection(4), EntitiesSection(r2000), EndOfFile}), {true, false}},
        {Concat({HeaderSection(4), EntitiesSection(r12)}), {false, true}},  // no EOF
    };
    for (const Case& c : cases) {
        FakeDocument doc;
        TDxfObj obj;
        ImportDxf(DxfText(c.File, c.Dialect), obj, doc);
        ASSERT_EQ(doc.Elements.size(), 1u);
        const TCircle& circle = ElementAt<TCircle>(doc, 0);
        EXPECT_EQ(circle.GetCenter().X, 2.5);
        EXPECT_EQ(circle.GetCenter().Y, -1.0);
        EXPECT_EQ(circle.GetRadius(), 3.0);
    }
}

TEST_F(DxfReader, NothingAfterTheEntitiesSectionIsRead)
{
    // The text after the section holds a LINE record outside any section and a line that cannot be
    // a group code. Reading on would either add an element or refuse the file.
    const std::string text = DxfText(Concat({EntitiesSection(LineRecord(0, 0, 1, 0)), LineRecord(5, 5, 6, 6),
                                             {{0, "EOF"}}})) +
                             "not a group code\nLINE\n";
    ImportDxf(text, dxf, document);
    EXPECT_EQ(document.Elements.size(), 1u);
    // and an empty section, or none, imports nothing
    for (const DxfPairs& file : {Concat({HeaderSection(4), EntitiesSection({}), EndOfFile}),
                                 Concat({HeaderSection(6), EndOfFile}), DxfPairs{}}) {
        FakeDocument doc;
        TDxfObj obj;
        ImportDxf(DxfText(file), obj, doc);
        EXPECT_TRUE(doc.Elements.empty());
    }
}

TEST_F(DxfReader, DamagedFilesAreRefusedWholeWithTheirLine)
{
    const DxfPairs good = LineRecord(0, 0, 10, 0);
    const DxfPairs head = HeaderSection(6);  // 10 lines
    struct Case {
        const char* Name;
        std::string Text;
        long long Line;  // 0: not checked
        const char* Words;
    };
    // The section is opened and holds one good line but is left without its ENDSEC, so each case
    // can append its own damage. Since a good entity comes first, a reader that hands over
    // entities as it goes would be caught.
    const std::string entitiesStart = DxfText(Concat({head, {{0, "SECTION"}, {2, "ENTITIES"}}, good}));
    // The number of the first line a case appends is counted from the text, not written out. In an
    // appended record with code 0 on that line, the name is at next + 1, the second code at next +
    // 2 and its value at next + 3, the line expected for the coordinate abc.
    const long long next = static_cast<long long>(SplitLines(entitiesStart).size()) + 1;
    // A bad value is reported at its own line and a bad code at the code line. Lists that do not
    // fit together can be judged only at the end of the record, so those errors name its first
    // line. Four control points of degree 3 need 4 + 3 + 1 = 8 knots, and the mismatch case has 7.
    const Case cases[] = {
        {"cut after a record", entitiesStart, next - 1, "ends inside an entity"},
        {"EOF before ENDSEC", entitiesStart + "0\nEOF\n", next, "ends inside the ENTITIES section"},
        {"cut after the section name", DxfText(Concat({head, {{0, "SECTION"}, {2, "ENTITIES"}}})), 18,
         "ends inside the ENTITIES section"},
        {"cut inside a record", entitiesStart + "0\nCIRCLE\n10\n1\n", next + 3, "ends inside an entity"},
        {"coordinate abc", entitiesStart + DxfText({{0, "POINT"}, {10, "abc"}, {0, "ENDSEC"}}), next + 3,
         "not a number"},
        {"infinite radius", entitiesStart + DxfText({{0, "CIRCLE"}, {40, "1e999"}, {0, "ENDSEC"}}), next + 3,
         "not a finite number"},
        {"code not an integer", entitiesStart + "1O\nX\n0\nENDSEC\n", next, "not an integer"},
        {"knot mismatch",
         entitiesStart + DxfText(Concat({SplineRecord(3, {{0, 0}, {1, 1}, {2, 0}, {3, 3}}, {0, 0, 0, 0, 1, 1, 1}),
                                         {{0, "ENDSEC"}}})),
         next, "knots"},
        {"weight count",
         entitiesStart +
             DxfText(Concat({SplineRecord(1, {{0, 0}, {1, 1}}, {0, 0, 1, 1}, {1}), {{0, "ENDSEC"}}})),
         next, "weights"},
        {"degree 11", entitiesStart + DxfText({{0, "SPLINE"}, {71, "11"}, {0, "ENDSEC"}}), next + 3, "degree"},
        {"degree 0", entitiesStart + DxfText({{0, "SPLINE"}, {71, "0"}, {0, "ENDSEC"}}), next + 3, "degree"},
        {"insunits text", DxfText(Concat({HeaderSection(-1), {{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"},
                                                              {70, "mm"}, {0, "ENDSEC"}}})),
         18, "$INSUNITS"},
        {"cut in the header", DxfText({{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, "4"}}), 8,
         "HEADER section"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x01", 1, "binary"},
        {"overlong line", entitiesStart + "1\n" + std::string(70000, 'A') + "\n0\nENDSEC\n", next + 1, "longer"},
    };
    for (const Case& c : cases) {
        FakeDocument doc;
        // An element already in the document must survive the refusal. The count of 1 checked
        // below fails both when something is added and when the document is cleared.
        doc.Elements.push_back(std::make_unique<TPoint2D>());
        TDxfObj obj;
        obj.Document = &doc;
        std::istringstream in(c.Text);
        // ReadHeader goes through the entities as well, which is why damage deep in the ENTITIES
        // section already throws here. ADD_FAILURE lets the loop go on to the remaining cases.
        try {
            obj.ReadHeader(in);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EDxfError& e) {
            if (c.Line) {
                EXPECT_EQ(e.Line, c.Line) << c.Name << ": " << e.what();
            }
            EXPECT_NE(std::string(e.what()).find(c.Words), std::string::npos) << c.Name << ": " << e.what();
        }
        // Refused before the unit is set; nothing reaches the document.
        EXPECT_EQ(obj.UnitCode, 0) << c.Name;
        EXPECT_EQ(obj.Scale, 1.0f) << c.Name;
        EXPECT_TRUE(obj.Entities.empty()) << c.Name;
        // The refusal is remembered: a caller that catches the first error and goes on to
        // ReadEntities gets an exception again and no partial drawing.
        EXPECT_THROW(obj.ReadEntities(in), EDxfError) << c.Name;
        EXPECT_EQ(doc.Elements.size(), 1u) << c.Name;
        EXPECT_TRUE(doc.Calls.empty()) << c.Name;
    }
}

TEST_F(DxfReader, ScaledValuesOutOfRangeRefuseTheFileBeforeAnyElement)
{
    const std::string text =
        DxfText(Concat({HeaderSection(17), EntitiesSection(Concat({LineRecord(0, 0, 1, 0), {{0, "POINT"}, {10, "1e300"}}})),
                        EndOfFile}));
    // The file is well formed and 1e300 is a finite number. The factor 1e12 of unit code 17 takes
    // it to 1e312, beyond the range of a double. The line in front of the point is harmless, yet
    // it must not be imported either.
    EXPECT_THROW(ImportDxf(text, dxf, document), EDxfError);
    EXPECT_TRUE(document.Elements.empty());
    // The check refuses before the entities are handed over, and the
    // refusal stands for ReadEntities too.
    TDxfObj obj(&document);
    std::istringstream in(text);
    obj.ReadHeader(in);
    // This writes the factor into Scale through the reference. It has to come after ReadHeader,
    // which supplies the unit code, and before ApplyScale, which multiplies the entities by it.
    DxfUnitFactor(obj.Scale, obj.UnitCode);
    try {
        obj.ApplyScale();
        ADD_FAILURE() << "accepted";
    } catch (const EDxfError& e) {
        // The entity still knows the line it was read from, so an error found after reading can
        // point into the file.
        EXPECT_EQ(e.Line, 35);  // the POINT
    }
    EXPECT_THROW(obj.ReadEntities(in), EDxfError);
    EXPECT_TRUE(document.Elements.empty());
    EXPECT_TRUE(document.Calls.empty());
}

TEST_F(DxfReader, SplineListsAreBounded)
{
    // One knot more than a list may hold.
    std::string text = DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "SPLINE"}});
    text.reserve(text.size() + 8 * (TdxfSpline::MaxListSize + 1));
    // The loop includes the limit itself and so writes MaxListSize + 1 knots, the smallest number
    // that has to be refused.
    for (size_t i = 0; i <= TdxfSpline::MaxListSize; ++i) text += "40\n0\n";
    text += DxfText({{0, "ENDSEC"}, {0, "EOF"}});
    std::istringstream in(text);
    try {
        dxf.ReadHeader(in);
        ADD_FAILURE() << "accepted";
    } catch (const EDxfError& e) {
        EXPECT_EQ(e.Line, 6 + 2 * static_cast<long long>(TdxfSpline::MaxListSize) + 1);
    }
}
