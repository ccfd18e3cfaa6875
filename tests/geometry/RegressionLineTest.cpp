/*
 * Checks the regression line from the fit through to its display. Fit works from Points and sets
 * Start, End, the length and the midpoint; ComputeShifts and the tolerance evaluation then measure
 * the same points against the line or against a datum element found by its index. The picking
 * tests reach the fit from pixels: PickCount tells which pick is being made, PointsToPick how many
 * complete a line, and the document keeps the points picked so far. Other tests cover the record,
 * inch conversion, the value grid and lines taken from an image.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/Calibrate.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

using Positions = std::vector<std::pair<double, double>>;

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

TLine Through(double x1, double y1, double x2, double y2)
{
    TLine line;
    line.Start = At(x1, y1);
    line.End = At(x2, y2);
    // Length is a value of its own and does not follow the ends until it is updated.
    line.UpdateLength();
    return line;
}

// Sets the points only; the ends and shifts keep their defaults until a test sets them or calls
// Fit.
TRegressionLine WithPoints(const Positions& positions)
{
    TRegressionLine line;
    for (auto [x, y] : positions) line.Points.push_back(At(x, y));
    return line;
}

// Takes the base class, so an element made by the registry and one built in a test are written
// through the same call.
std::string Written(const TElement& e)
{
    std::ostringstream out = RecordStream();
    e.WriteToStream(out);
    return out.str();
}

// A calibration that maps pixel (x, y) to (0.01 x + 1, -0.01 y + 2).
TCalibrate HundredthCalibration()
{
    TCalibrate calibration;
    // Three coefficients for x and then three for y, each for pixel x, pixel y and a constant.
    // Pixel (100, 100) becomes (1 + 1, -1 + 2) = (2, 1).
    double* a = calibration.CoeffLinear.Data;
    a[0] = 0.01;
    a[1] = 0.0;
    a[2] = 1.0;
    a[3] = 0.0;
    a[4] = -0.01;
    a[5] = 2.0;
    return calibration;
}

// Points to fit and the expected ends. An end is a place on the fitted line and need not be one of
// the points.
struct FitCase {
    const char* Name;
    Positions Points;
    double Start[2];
    double End[2];
};

// GoogleTest picks this up by argument-dependent lookup and shows the name of the case in its
// messages.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.Name; }

class RegressionFit : public ElementTest, public ::testing::WithParamInterface<FitCase> {};

}  // namespace

TEST_P(RegressionFit, PlacesTheEndsAtTheExtremesAlongTheWiderSpread)
{
    const FitCase& c = GetParam();
    TRegressionLine line = WithPoints(c.Points);
    ASSERT_TRUE(line.Fit());
    EXPECT_NEAR(line.Start.X, c.Start[0], 1e-9);
    EXPECT_NEAR(line.Start.Y, c.Start[1], 1e-9);
    EXPECT_NEAR(line.End.X, c.End[0], 1e-9);
    EXPECT_NEAR(line.End.Y, c.End[1], 1e-9);
    // Length and midpoint are expected from the ends of the case without a call to UpdateLength,
    // so Fit has to set them itself.
    const double dx = c.End[0] - c.Start[0];
    const double dy = c.End[1] - c.Start[1];
    EXPECT_NEAR(line.Length, std::sqrt(dx * dx + dy * dy), 1e-9);
    EXPECT_NEAR(line.Mid.X, (c.Start[0] + c.End[0]) / 2, 1e-9);
}

// For SpreadAlongX the mean is (1.5, 0), the sum of products -0.1 and the sum of squares in x 5,
// so the slope is -0.02. That puts the line at 1.5 x 0.02 = 0.03 for x = 0 and at -0.03 for x = 3.
INSTANTIATE_TEST_SUITE_P(
    Points, RegressionFit,
    ::testing::Values(FitCase{"SpreadAlongX", {{0, 0}, {1, 0.1}, {2, -0.1}, {3, 0}}, {0, 0.03}, {3, -0.03}},
                      FitCase{"Vertical", {{2, 5}, {2, 0}, {2, 1}}, {2, 0}, {2, 5}},
                      // Equal spreads regress x on y: the start is at the
                      // smaller Y.
                      FitCase{"EqualSpreads", {{0, 1}, {1, 0}}, {1, 0}, {0, 1}},
                      FitCase{"ShortLineFarFromTheOrigin",
                              {{300, 200}, {300.005, 200.01}, {300.01, 200.02}},
                              {300, 200},
                              {300.01, 200.02}}));

TEST_F(ElementTest, RegressionFitNeedsTwoPlacesApart)
{
    // One point, three points in one place and no point at all: none of these gives a direction.
    for (const Positions& points : {Positions{{1, 2}}, Positions{{5, 5}, {5, 5}, {5, 5}}, Positions{}}) {
        TRegressionLine line = WithPoints(points);
        // Values no fit of these points would give, so a refused fit that still changed the line
        // would be noticed.
        line.Start = At(-1, -1);
        line.Length = 9.0;
        EXPECT_FALSE(line.Fit()) << points.size();
        EXPECT_EQ(line.Start.X, -1.0);
        EXPECT_EQ(line.Length, 9.0);
    }
}

TEST_F(ElementTest, ShiftsAndStraightnessMeasureThePointsAboutTheLine)
{
    // The line is laid along the X axis below, so the distance of a point is its Y without the
    // sign: (0.02 + 0.01 + 0.03) / 3 = 0.02 on average.
    TRegressionLine line = WithPoints({{1, -0.02}, {2, 0.01}, {3, 0.03}});
    line.Start = At(0, 0);
    line.End = At(10, 0);
    line.ComputeShifts();
    EXPECT_NEAR(line.AverageShift, 0.02, 1e-12);
    EXPECT_NEAR(line.MinShift, 0.01, 1e-12);
    EXPECT_NEAR(line.MaxShift, 0.03, 1e-12);
    line.EvaluateStraightness();
    // Straightness is the whole band and keeps the sides apart: 0.03 - (-0.02) = 0.05, more than
    // the largest single shift.
    EXPECT_NEAR(line.Tolerances[TLine::StraightnessTolerance].Nominal, 0.05, 1e-12);

    // With no points there is nothing to average. Both calls must leave the earlier results in
    // place instead of dividing by zero or clearing them.
    TRegressionLine empty;
    empty.AverageShift = 4.0;
    empty.Tolerances[TLine::StraightnessTolerance].Nominal = 6.0;
    empty.ComputeShifts();
    empty.EvaluateStraightness();
    EXPECT_EQ(empty.AverageShift, 4.0);
    EXPECT_EQ(empty.Tolerances[TLine::StraightnessTolerance].Nominal, 6.0);
}

namespace {

// Record is an index into Tolerances, Angle the reference angle to the datum in radians, and Value
// the expected width of the zone that holds the points.
struct ZoneCase {
    const char* Name;
    Positions Points;
    double Start[2];
    double End[2];
    int Record;
    double Angle;
    double Value;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.Name; }

class RegressionZone : public ElementTest, public ::testing::WithParamInterface<ZoneCase> {};

}  // namespace

// Every datum here is the X axis from (0, 0) to (10, 0).
TEST_P(RegressionZone, SpansAllPointsAgainstTheDatum)
{
    const ZoneCase& c = GetParam();
    TRegressionLine line = WithPoints(c.Points);
    // The ends are set by hand and Fit is not called, so each case controls the line and its
    // points separately.
    line.Start = At(c.Start[0], c.Start[1]);
    line.End = At(c.End[0], c.End[1]);
    TStandardValue_Tolerance& record = line.Tolerances[c.Record];
    record.HasDatum = true;
    // The index refers to the element list passed to EvaluateTolerances, where the datum line is
    // the only entry.
    record.DatumIndex = 0;
    record.ReferenceAngle = c.Angle;
    record.HasUpperTolerance = true;
    record.UpperTolerance = 0.1;
    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::make_unique<TLine>(Through(0, 0, 10, 0)));
    line.EvaluateTolerances(elements);
    EXPECT_NEAR(record.Nominal, c.Value, 1e-9);
    // Excess is counted from the upper limit and is negative inside it: 0.07 gives -0.03 and is
    // accepted, while 0.2 gives 0.1 and is out of tolerance.
    EXPECT_NEAR(record.Excess, c.Value - 0.1, 1e-9);
    EXPECT_EQ(record.OutOfTolerance, c.Value > 0.1 + 1e-9);
}

// Against the X axis the parallelism zone is measured in Y, 1.05 - 0.98 = 0.07, and the angularity
// zone at Pi / 2 in X, 5.02 - 4.99 = 0.03. Perpendicularity is measured in X from the first point,
// 5.03 - 5 = 0.03, and without points it falls back to the ends of the line, 2.03 - 2 = 0.03.
INSTANTIATE_TEST_SUITE_P(
    Datums, RegressionZone,
    ::testing::Values(
        ZoneCase{"Parallelism", {{1, 1.0}, {2, 1.05}, {3, 0.98}}, {0, 1.0}, {4, 1.02}, TLine::ParallelismTolerance,
                 0, 0.07},
        ZoneCase{"Angularity", {{5, 0}, {5.02, 5}, {4.99, 10}}, {5, 0}, {5.01, 10}, TLine::AngularityTolerance,
                 Pi / 2, 0.03},
        ZoneCase{"PerpendicularityAllOnOneSideIsTheFarthest", {{5, 1}, {5.01, 2}, {5.03, 3}}, {5, 1}, {5.03, 3},
                 TLine::PerpendicularityTolerance, 0, 0.03},
        ZoneCase{"PerpendicularityMirrored", {{5, 1}, {4.99, 2}, {4.97, 3}}, {5, 1}, {4.97, 3},
                 TLine::PerpendicularityTolerance, 0, 0.03},
        // The first point lies on the perpendicular, so the zone reaches it
        // whichever side the others lie on.
        ZoneCase{"PerpendicularityIncludesTheFirstPoint", {{5, 0.5}, {4.9, 1}, {4.8, 2}}, {4.95, 0}, {4.8, 2},
                 TLine::PerpendicularityTolerance, 0, 0.2},
        ZoneCase{"PerpendicularityIncludesTheFirstPointMirrored", {{5, 0.5}, {5.1, 1}, {5.2, 2}}, {5.05, 0},
                 {5.2, 2}, TLine::PerpendicularityTolerance, 0, 0.2},
        ZoneCase{"PerpendicularityWithoutPointsIsThePlainLines", {}, {2, 1}, {2.03, 10},
                 TLine::PerpendicularityTolerance, 0, 0.03}));

TEST_F(ElementTest, RegressionHitTestReportsMeasuredPointsAfterTheEnds)
{
    TRegressionLine line;
    line.Start.PixelX = 10;
    line.End.PixelX = 100;
    line.Points = {TPoint2D(50, 0, clRed), TPoint2D(12, 0, clRed)};
    TPoint2D hit;
    // The second measured point is one pixel away and the start two, yet the start is reported:
    // the ends are tried before the points.
    EXPECT_TRUE(line.HitTest(TPoint2D(12, 1, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 0);
    EXPECT_TRUE(line.HitTest(TPoint2D(51, 0, clRed), hit));
    // The ends take 0 and 1, so Points[0] is number 2 and Points[1] number 3.
    EXPECT_EQ(hit.PointIndex, 2);
    line.NumberPoints();
    EXPECT_EQ(line.Points[1].PointIndex, 3);
}

TEST_F(ElementTest, RegressionRecordCarriesItsPoints)
{
    TRegressionLine line = WithPoints({{1, 2}, {3, 4.5}});
    ASSERT_TRUE(line.Fit());
    line.ComputeShifts();
    line.MaxShiftTolerance.HasUpperTolerance = true;
    line.MaxShiftTolerance.UpperTolerance = 0.01;
    line.Number = 6;
    const std::string text = Written(line);
    EXPECT_EQ(text.substr(0, 15), "RegressionLine\n");
    std::unique_ptr<TElement> read = CreateElement("RegressionLine");
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    // Writing the read element once more compares the ends, tolerances and points in one step.
    EXPECT_EQ(Written(*read), text);
    const auto& back = static_cast<const TRegressionLine&>(*read);
    ASSERT_EQ(back.Points.size(), 2u);
    EXPECT_EQ(back.Points[1].Y, 4.5);
    EXPECT_EQ(back.Number, 6);

    const std::string none = Written(TRegressionLine());
    // The target already holds a point, so an empty result shows that reading replaces the list
    // and does not add to it.
    TRegressionLine empty = WithPoints({{7, 7}});
    std::istringstream noneIn(none);
    empty.ReadFromStream(noneIn);
    ASSERT_TRUE(noneIn);
    EXPECT_TRUE(empty.Points.empty());
}

TEST_F(ElementTest, RegressionRecordWithADamagedPointCountIsRefused)
{
    const std::string text = Written(WithPoints({{1, 2}}));
    // Copying into a TLine keeps only the line part, which gives the text that stands before the
    // point count. Its first four characters are the word "Line", exchanged below for the longer
    // type name.
    const std::string lineRecord = Written(TLine(WithPoints({{1, 2}})));
    // The line part of the record, with the type name of the regression line.
    const std::string head = "RegressionLine" + lineRecord.substr(4);
    const std::string onePoint = text.substr(head.size() + 2);  // after the count "1\n"
    // A negative count, a huge one, a word, a fraction, and a count of three with only one point
    // behind it.
    for (const char* count : {"-1", "2000000", "abc", "1.5", "3"}) {
        // The point (9, 9) is not in the record, so finding it afterwards proves that the refused
        // read left the list alone.
        TRegressionLine target = WithPoints({{9, 9}});
        std::istringstream in(head + count + "\n" + onePoint);
        target.ReadFromStream(in);
        EXPECT_FALSE(in) << count;
        ASSERT_EQ(target.Points.size(), 1u) << count;
        EXPECT_EQ(target.Points[0].X, 9.0) << count;
    }
}

TEST_F(ElementTest, RegressionPicksFitAndAddACopyOfTheLine)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    const TCalibrate calibration = HundredthCalibration();
    FakeDocument document;
    TImage view(nullptr);
    document.InspectImage = &view;
    // The prototype gathers the picks, and the document receives a copy, so the prototype has to
    // be empty again for the next line.
    TRegressionLine& prototype = document.RegressionLinePrototype;
    PointsToPick = 3;
    const std::pair<int, int> picks[] = {{100, 100}, {200, 110}, {300, 120}};
    for (int k = 1; k <= 3; ++k) {
        // The caller counts the picks: PickCount is set before each call, and the line is complete
        // when it reaches PointsToPick.
        PickCount = k;
        const bool complete = prototype.SetFromPixel(picks[k - 1].first, picks[k - 1].second, document, calibration);
        EXPECT_EQ(complete, k == 3) << k;
        // Not checked for the last pick, because completing the line empties the list.
        if (k < 3) {
            EXPECT_EQ(document.PickedPoints.size(), static_cast<size_t>(k));
        }
    }
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_TRUE(prototype.Points.empty());
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"ShowNewElement"}));
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto* made = dynamic_cast<const TRegressionLine*>(document.Elements[0].get());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Points.size(), 3u);
    // The picks map to (2, 1), (3, 0.9) and (4, 0.8). They lie on one straight line, so the ends
    // are the first and last pick and the largest shift is 0.
    EXPECT_NEAR(made->Start.X, 2.0, 1e-12);
    EXPECT_NEAR(made->Start.Y, 1.0, 1e-12);
    EXPECT_NEAR(made->End.X, 4.0, 1e-12);
    EXPECT_NEAR(made->End.Y, 0.8, 1e-12);
    EXPECT_NEAR(made->MaxShift, 0.0, 1e-12);
    EXPECT_FALSE(view.Canvas()->Calls().empty());
}

TEST_F(ElementTest, RegressionPicksInADocumentOfInchesAddAnInchLine)
{
    const TCalibrate calibration = HundredthCalibration();
    FakeDocument document;
    document.InchFlag = true;
    TImage view(nullptr);
    document.InspectImage = &view;
    PointsToPick = 2;
    PickCount = 1;
    document.RegressionLinePrototype.SetFromPixel(100, 100, document, calibration);
    PickCount = 2;
    ASSERT_TRUE(document.RegressionLinePrototype.SetFromPixel(300, 120, document, calibration));
    const auto& made = dynamic_cast<const TRegressionLine&>(*document.Elements.at(0));
    // The calibration gives x = 2 and x = 4 in millimetres. The added line holds them divided by
    // 25.4, in its ends and in its measured points.
    EXPECT_NEAR(made.Start.X, 2.0 / 25.4, 1e-12);
    EXPECT_NEAR(made.Points[1].X, 4.0 / 25.4, 1e-12);
}

TEST_F(ElementTest, RegressionPicksThatCannotBeFitted)
{
    const TCalibrate calibration = HundredthCalibration();
    FakeDocument document;
    TRegressionLine& prototype = document.RegressionLinePrototype;

    // One point per line never completes: the fit needs two.
    PointsToPick = 1;
    for (int k = 1; k <= 3; ++k) {
        PickCount = k;
        EXPECT_FALSE(prototype.SetFromPixel(10 * k, 10, document, calibration));
        // PickCount comes back as 1 whatever it was set to, while the list of picked points goes
        // on growing, to three after the loop.
        EXPECT_EQ(PickCount, 1);
    }
    EXPECT_EQ(document.PickedPoints.size(), 3u);
    EXPECT_TRUE(document.Elements.empty());

    // Picks all in one place give no line: refused, the input starts again.
    document.PickedPoints.clear();
    PointsToPick = 3;
    // Prepares the reply to the message box raised by the refused fit. The first two picks return
    // false only because the line is not complete yet, so exactly one message is expected.
    Responder().Answer(IDOK);
    for (int k = 1; k <= 3; ++k) {
        PickCount = k;
        EXPECT_FALSE(prototype.SetFromPixel(50, 60, document, calibration));
    }
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Same Points Exsist in Data Structure!!");
    // Count and list are cleared together; if one stayed behind, the next pick would start in the
    // middle of a line.
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_TRUE(document.Elements.empty());
}

TEST_F(ElementTest, RegressionInchRoundTripTakesPointsAndShifts)
{
    // The points lie 76.2 - 25.4 = 50.8 mm apart, so in inches the ends are at 1 and 3 and the
    // length is 2.
    TRegressionLine line = WithPoints({{25.4, 50.8}, {76.2, 50.8}});
    ASSERT_TRUE(line.Fit());
    // ComputeShifts is not called here, and points on a straight line would give 0, which no
    // conversion could change visibly. 0.254 mm makes 0.01 inch.
    line.MaxShift = 0.254;
    line.MaxShiftTolerance.UpperTolerance = 2.54;
    line.ToInch();
    EXPECT_NEAR(line.Points[0].X, 1.0, 1e-12);
    EXPECT_NEAR(line.End.X, 3.0, 1e-12);
    EXPECT_NEAR(line.Length, 2.0, 1e-12);
    EXPECT_NEAR(line.MaxShift, 0.01, 1e-12);
    EXPECT_NEAR(line.MaxShiftTolerance.UpperTolerance, 0.1, 1e-12);
    line.ToMillimetre();
    EXPECT_NEAR(line.Points[1].X, 76.2, 1e-9);
    EXPECT_NEAR(line.MaxShift, 0.254, 1e-12);
    EXPECT_NEAR(line.MaxShiftTolerance.UpperTolerance, 2.54, 1e-12);
}

TEST_F(ElementTest, RegressionValueGridHasItsOwnLabelsAndTheShifts)
{
    // The fit is level at y = 0.1 / 3, about 0.033. The middle point is 0.067 away from it, the
    // largest deviation, and the whole band is 0.1.
    TRegressionLine line = WithPoints({{0, 0}, {2, 0.1}, {4, 0}});
    ASSERT_TRUE(line.Fit());
    line.ComputeShifts();
    // No elements and no datum in the records, so the rows for parallelism and perpendicularity
    // are expected to stay blank.
    line.EvaluateTolerances({});
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    for (int i = 63; i <= 75; ++i) flags[i] = false;
    // The index counts from 0, while caption and tree number the objects from 1, so 4 appears as
    // 5.
    line.FillPropertyGrid(TGrid(), &sg, &caption, 4, flags);
    EXPECT_EQ(caption.Caption(), "Object 5 : Regression Line");
    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    line.AddTreeNode(nullptr, nullptr, &tree, nodes, 4);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 5 ] Regression Line");
    EXPECT_EQ(nodes[0]->ImageIndex(), 2);
    EXPECT_EQ(sg.RowCount(), 15);
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {1, {" Length ", "4.000", "4.000", ""}},
        {2, {"   Start X ", "0.000", "0.000", ""}},
        {8, {" Average Deviation ", FormatGridValue(line.AverageShift).str(), FormatGridValue(line.AverageShift).str(), ""}},
        {9, {" Max Deviation ", "0.067", "0.067", ""}},
        {11, {" Straightness ", "0.100", "", ""}},
        {12, {" Parallelism ", "", "", ""}},
        {14, {" Perpendicularity ", "", "", ""}},
    };
    for (const auto& [row, cells] : expected)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(sg.Cells(col, row).str(), cells[col]) << col << "," << row;
    // With the flags above switched off, row 13 is closed to height 0, but these rows must come
    // out unchanged.
    for (int row = 1; row <= 12; ++row) EXPECT_EQ(sg.RowHeights(row), -1) << row;
    EXPECT_EQ(sg.RowHeights(13), 0);
    EXPECT_EQ(sg.RowHeights(14), 24);
}

TEST_F(ElementTest, RegressionTakesAnImageRegressionLine)
{
    TImgRegressionLine image;
    image.Line.Start.X = 1.0;
    image.Line.End.Y = 5.0;
    // The deviations do not follow from the points set below, so finding them in the line shows
    // that they are taken over and not worked out again.
    image.Line.MeanDeviation = 0.2;
    image.Line.MaxDeviation = 0.4;
    image.Line.MinDeviation = 0.1;
    image.Points = {TImgPoint(0, 0), TImgPoint(0, 0)};
    image.Points[1].X = 3.0;
    // Three old points against two in the image: the list has to shrink to the new ones.
    TRegressionLine line = WithPoints({{9, 9}, {9, 9}, {9, 9}});
    line.SetFromImgRegressionLine(image);
    EXPECT_EQ(line.Start.X, 1.0);
    EXPECT_EQ(line.End.Y, 5.0);
    EXPECT_EQ(line.AverageShift, 0.2);
    EXPECT_EQ(line.MaxShift, 0.4);
    EXPECT_EQ(line.MinShift, 0.1);
    ASSERT_EQ(line.Points.size(), 2u);
    EXPECT_EQ(line.Points[1].X, 3.0);

    TRegressionLine copy;
    // Points and shifts belong to TRegressionLine and not to the plain line, so the assignment has
    // to carry them besides the ends.
    copy = line;
    EXPECT_EQ(copy.TypeName, "RegressionLine");
    EXPECT_EQ(copy.Points.size(), 2u);
    EXPECT_EQ(copy.MinShift, 0.1);
}

TEST_F(ElementTest, StraightnessIsShownFromTheMomentTheLineIsMeasured)
{
    // Without a tolerance evaluation: the value grid's straightness row
    // shows the zone of the points right after the line is measured.
    const auto shownStraightness = [](TLine& line) {
        TStringGrid sg(nullptr);
        sg.SetColCount(4);
        TPanel caption(nullptr);
        line.FillPropertyGrid(TGrid(), &sg, &caption, 0, ExportItemFlags());
        // The row is looked up by its label, past the heading, so the helper does not depend on
        // where a plain line and a regression line place it.
        for (int row = 1; row < sg.RowCount(); ++row)
            if (sg.Cells(0, row) == " Straightness ") return sg.Cells(1, row).str();
        // Cannot equal a formatted number, so a missing row fails the comparison with a readable
        // message.
        return std::string("no row");
    };
    // Fitted from picked points, 38 um apart across the line.
    TRegressionLine fitted = WithPoints({{0, 0}, {5, 0.038}, {10, 0}});
    // The points are symmetrical about x = 5, so the fitted slope is 0 and the band across the
    // line is the full 0.038.
    ASSERT_TRUE(fitted.Fit());
    EXPECT_EQ(shownStraightness(fitted), "0.038");

    // Taken from the automatic tool's image line.
    TImgRegressionLine image;
    image.Line.End.X = 10.0;
    // The second and third points lie 0.019 on either side of the line, which adds up to the same
    // 0.038.
    image.Points = {TImgPoint(0, 0), TImgPoint(0, 0), TImgPoint(0, 0)};
    image.Points[1].X = 5.0;
    image.Points[1].Y = -0.019;
    image.Points[2].X = 10.0;
    image.Points[2].Y = 0.019;
    TRegressionLine automatic;
    automatic.SetFromImgRegressionLine(image);
    EXPECT_EQ(shownStraightness(automatic), "0.038");

    // A plain line through two points has none.
    TLine plain;
    plain.Start = At(0, 0);
    // The rise equals the band of the lines above, so a slope mistaken for straightness would show
    // as 0.038.
    plain.End = At(10, 0.038);
    plain.UpdateLength();
    plain.EvaluateStraightness();
    EXPECT_EQ(shownStraightness(plain), "0.000");
}
