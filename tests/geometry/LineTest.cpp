/*
 * Checks the measured line: its record, conversions between pixel and machine coordinates,
 * clipping and drawing, picking, the tree node and value grid, and its tolerances against datum
 * elements. The two ends are the source, and length, extents, mid point and bounds are derived
 * from them by update calls, so it matters which of these a test has run. Through gives a line
 * only machine ends and OnView only pixel ends. The drawing tests read the calls recorded by the
 * canvas, and the tolerance tests pass the datum in an element list that the record points into by
 * index.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/Calibrate.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

// Length and extents are ready afterwards, but the mid point is not: tests that need it call
// UpdateMidPoint themselves.
TLine Through(double x1, double y1, double x2, double y2)
{
    TLine line;
    line.Start = At(x1, y1);
    line.End = At(x2, y2);
    line.UpdateLength();
    return line;
}

// A line whose pixel ends are given, with its pixel bounds.
TLine OnView(int x1, int y1, int x2, int y2)
{
    // The machine ends and the length keep their defaults, so a line built here serves drawing,
    // clipping and hit tests until PixelToWorld is called.
    TLine line;
    line.Start.PixelX = x1;
    line.Start.PixelY = y1;
    line.End.PixelX = x2;
    line.End.PixelY = y2;
    line.UpdatePixelBounds();
    return line;
}

std::string Written(const TElement& e)
{
    std::ostringstream out = RecordStream();
    e.WriteToStream(out);
    return out.str();
}

bool HasCall(const TCanvas* canvas, const char* name, std::vector<int> args)
{
    // Finds the call anywhere in the log, whatever its pen, so the log has to be cleared before a
    // second drawing is examined.
    for (const TCanvasCall& c : canvas->Calls())
        if (c.Name == name && c.Args == args) return true;
    return false;
}

// A calibration that maps pixel (x, y) to (0.01 x + 1, -0.01 y + 2).
TCalibrate HundredthCalibration()
{
    TCalibrate calibration;
    // The first three coefficients give X and the next three Y, each as factor of x, factor of y
    // and constant. Pixel (300, 100) becomes (4, 1).
    double* a = calibration.CoeffLinear.Data;
    a[0] = 0.01;
    a[1] = 0.0;
    a[2] = 1.0;
    a[3] = 0.0;
    a[4] = -0.01;
    a[5] = 2.0;
    return calibration;
}

class LineElement : public ElementTest {
protected:
    TCanvas* View()
    {
        // Sized at first use, and a little larger than the 495 x 414 view, so that calls at the
        // view border still lie on the bitmap.
        if (view_.Width() == 0) view_.SetSize(500, 420);
        return view_.Canvas();
    }

    // The line evaluated against a datum held in a one-element list.
    static void EvaluateAgainst(TLine& line, std::unique_ptr<TElement> datum, int record)
    {
        // The list ends with this call and the datum with it. Tests that look at the record's
        // Datum pointer therefore keep a list of their own.
        std::vector<std::unique_ptr<TElement>> elements;
        elements.push_back(std::move(datum));
        line.Tolerances[record].HasDatum = true;
        line.Tolerances[record].DatumIndex = 0;
        line.EvaluateTolerances(elements);
    }

private:
    TBitmap view_;
};

}  // namespace

TEST_F(LineElement, RecordReadsBackAndWritesTheSameText)
{
    // The ends are about 10.1 apart, so the Length of 7 set below can only survive if reading
    // takes the stored value and does not measure the ends.
    TLine line = Through(1.5, -2.25, 10.125, 3.0);
    line.UpdateMidPoint();
    line.Length = 7.0;  // stored as it stands, not recomputed on reading
    line.Start.XTolerance.HasNominal = true;
    line.Start.XTolerance.Nominal = 1.5;
    line.Tolerances[TLine::LengthTolerance].HasNominal = true;
    line.Tolerances[TLine::LengthTolerance].Nominal = 10.0;
    line.Tolerances[TLine::LengthTolerance].HasUpperTolerance = true;
    line.Tolerances[TLine::LengthTolerance].UpperTolerance = 0.02;
    line.Tolerances[TLine::AngularityTolerance].HasDatum = true;
    line.Tolerances[TLine::AngularityTolerance].DatumIndex = 4;
    line.Tolerances[TLine::AngularityTolerance].HasReferenceAngle = true;
    line.Tolerances[TLine::AngularityTolerance].ReferenceAngle = 0.5;
    line.Number = 12;
    line.Checked = false;
    const std::string text = Written(line);
    EXPECT_EQ(text.substr(0, 5), "Line\n");

    std::unique_ptr<TElement> read = CreateElement("Line");
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    // Writing the line again and comparing the text covers every stored value at once; the checks
    // below pick out a few by name.
    EXPECT_EQ(Written(*read), text);
    const auto& back = static_cast<const TLine&>(*read);
    EXPECT_EQ(back.Length, 7.0);
    EXPECT_EQ(back.Mid.X, line.Mid.X);
    EXPECT_EQ(back.Tolerances[TLine::AngularityTolerance].DatumIndex, 4);
    EXPECT_EQ(back.Number, 12);
    EXPECT_FALSE(back.Checked);
}

TEST_F(LineElement, DamagedRecordFailsTheStreamAndKeepsTheRest)
{
    const std::string text = Written(Through(1, 2, 3, 4));
    TLine target;
    target.Number = 99;
    // Values are taken over as they are read, without going back on failure: Start.X comes before
    // the cut and is replaced, Number comes after it and keeps 99.
    std::istringstream cut(text.substr(0, text.size() / 2));
    target.ReadFromStream(cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(target.Start.X, 1.0);
    EXPECT_EQ(target.Number, 99);

    TLine other;
    // A record with another type name is refused by failing the stream, and the line keeps its own
    // name.
    std::istringstream circle("Circle\n1\n");
    other.ReadFromStream(circle);
    EXPECT_FALSE(circle);
    EXPECT_EQ(other.TypeName, "Line");
}

TEST_F(LineElement, LengthExtentsAndMidPointFollowTheEnds)
{
    // The line runs down and to the left, yet DeltaX and DeltaY are 3 and 4: the extents are
    // magnitudes without direction.
    TLine line = Through(4.0, 6.0, 1.0, 2.0);
    EXPECT_DOUBLE_EQ(line.Length, 5.0);
    EXPECT_DOUBLE_EQ(line.DeltaX, 3.0);
    EXPECT_DOUBLE_EQ(line.DeltaY, 4.0);
    line.Start.PixelX = -3;
    line.Start.PixelY = 1;
    line.End.PixelX = 0;
    line.End.PixelY = 2;
    line.UpdateMidPoint();
    EXPECT_EQ(line.Mid.PixelX, -1);  // -3 / 2 toward zero
    EXPECT_EQ(line.Mid.PixelY, 1);
    EXPECT_DOUBLE_EQ(line.Mid.X, 2.5);
    EXPECT_DOUBLE_EQ(line.Mid.Y, 4.0);

    TLine zero = Through(2.0, 2.0, 2.0, 2.0);
    EXPECT_EQ(zero.Length, 0.0);
    EXPECT_EQ(zero.DeltaX, 0.0);
}

TEST_F(LineElement, PixelConversionsCarryTheEndsMidPointLengthAndBounds)
{
    ViewScale = 0.5;
    TGrid grid;
    grid.SetOriginWorld(10.0, 20.0);
    // Start is 10 + 4 * 0.5 = 12 and 20 - 2 * 0.5 = 19, End is (15, 15), so the sides are 3 and 4
    // and the length 5. World Y points up, which makes the Top of the bounds the larger value.
    TLine line = OnView(4, 2, 10, 10);
    line.PixelToWorld(grid);
    EXPECT_DOUBLE_EQ(line.Start.X, 12.0);
    EXPECT_DOUBLE_EQ(line.Start.Y, 19.0);
    EXPECT_DOUBLE_EQ(line.End.X, 15.0);
    EXPECT_DOUBLE_EQ(line.End.Y, 15.0);
    EXPECT_DOUBLE_EQ(line.Mid.X, 13.5);
    EXPECT_EQ(line.Mid.PixelX, 7);
    EXPECT_DOUBLE_EQ(line.Length, 5.0);
    EXPECT_DOUBLE_EQ(line.WorldBounds.Top, 19.0);
    EXPECT_DOUBLE_EQ(line.WorldBounds.Bottom, 15.0);

    // Halving the scale doubles the pixel distances from the view corner: End goes from (10, 10)
    // to (20, 20) and Start from (4, 2) to (8, 4).
    ViewScale = 0.25;
    line.WorldToPixel(grid);
    EXPECT_EQ(line.End.PixelX, 20);
    EXPECT_EQ(line.End.PixelY, 20);
    EXPECT_EQ(line.Mid.PixelY, 12);
    EXPECT_EQ(line.PixelBounds, TRect(8, 4, 20, 20));
}

TEST_F(LineElement, ImageLinesGiveAndTakeTheEnds)
{
    TImgLine image;
    image.Start.X = 1.0;
    image.Start.Y = 1.0;
    image.End.X = 4.0;
    image.End.Y = 5.0;
    TLine line;
    // The Length of the image line is left at its default here; the 5 is measured from the ends.
    line.SetFromImgLine(image);
    EXPECT_DOUBLE_EQ(line.Length, 5.0);
    line.UpdateMidPoint();
    line.Start.LocalX = -1.0;
    TImgLine back;
    // The flag chooses the source of the ends: true takes the part position, -1 for Start.X, and
    // false the machine position, 1. The second copy into the same element replaces what the first
    // one put there.
    line.CopyToImgLine(back, true);
    EXPECT_EQ(back.Start.X, -1.0);
    EXPECT_EQ(back.Length, 5.0);
    line.CopyToImgLine(back, false);
    EXPECT_EQ(back.Start.X, 1.0);
    EXPECT_EQ(back.Mid.Y, 3.0);
}

TEST_F(LineElement, StartIsAfterEndByXThenByY)
{
    EXPECT_TRUE(Through(2, 0, 1, 5).StartIsAfterEnd());
    EXPECT_FALSE(Through(1, 5, 2, 0).StartIsAfterEnd());
    // X values that differ by 1e-11 count as equal, so Y decides and 3 lies after 2. A strict
    // comparison of X would put the start first.
    EXPECT_TRUE(Through(1, 3, 1 + 1e-11, 2).StartIsAfterEnd());
    EXPECT_FALSE(Through(1, 2, 1 + 1e-11, 2).StartIsAfterEnd());
}

namespace {

// A and B hold x1, y1, x2, y2 of the two lines. Where they do not cross, X and Y hold the starting
// value of the outputs.
struct CrossingCase {
    const char* Name;
    double A[4];
    double B[4];
    bool Crosses;
    double X, Y;
};

// Stands in the same namespace as the struct, because GoogleTest finds it through argument lookup.
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.Name; }

class LineCrossingCases : public ElementTest, public ::testing::WithParamInterface<CrossingCase> {};

}  // namespace

TEST_P(LineCrossingCases, CrossesTheInfiniteLines)
{
    const CrossingCase& c = GetParam();
    const TLine a = Through(c.A[0], c.A[1], c.A[2], c.A[3]);
    const TLine b = Through(c.B[0], c.B[1], c.B[2], c.B[3]);
    // A value that no crossing in the table has, to show that the outputs stay untouched when the
    // function returns false.
    double x = -77.0;
    double y = -77.0;
    EXPECT_EQ(LineCrossing(a, b, x, y), c.Crosses);
    EXPECT_NEAR(x, c.X, 1e-9);
    EXPECT_NEAR(y, c.Y, 1e-9);
}

// Vertical lines have no finite slope and get rows of their own in either position. In the second
// row y = 2x - 1 meets y = 11 - x at (4, 7), beyond the ends of both lines, since the lines are
// taken as infinite.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LineCrossingCases,
    ::testing::Values(CrossingCase{"Sloped", {0, 0, 4, 4}, {0, 4, 4, 0}, true, 2, 2},
                      CrossingCase{"SlopedBeyondTheEnds", {1, 1, 2, 3}, {10, 1, 11, 0}, true, 4, 7},
                      CrossingCase{"VerticalAndHorizontal", {3, 0, 3, 1}, {0, 5, 1, 5}, true, 3, 5},
                      CrossingCase{"HorizontalAndVertical", {0, 5, 1, 5}, {3, 0, 3, 1}, true, 3, 5},
                      CrossingCase{"VerticalAndSloped", {2, -1, 2, 1}, {1, 1, 3, 5}, true, 2, 3},
                      CrossingCase{"SlopedAndHorizontal", {1, 1, 3, 5}, {-4, 7, 9, 7}, true, 4, 7},
                      CrossingCase{"Parallel", {0, 0, 1, 1}, {0, 1, 1, 2}, false, -77, -77},
                      CrossingCase{"ParallelOppositeWay", {0, 0, 1, 1}, {1, 2, 0, 1}, false, -77, -77},
                      CrossingCase{"ZeroLength", {1, 1, 1, 1}, {0, 4, 4, 0}, false, -77, -77}));

namespace {

// Near is the expected return value; ClipStart and ClipEnd are the expected crossings with the
// border.
struct ClipCase {
    const char* Name;
    int X1, Y1, X2, Y2;
    TPoint ClipStart, ClipEnd;
    bool Near;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }

class ClipToImageCases : public ElementTest, public ::testing::WithParamInterface<ClipCase> {};

}  // namespace

// The default view is 495 x 414 pixels.
TEST_P(ClipToImageCases, CrossesTheViewBorder)
{
    const ClipCase& c = GetParam();
    TLine line = OnView(c.X1, c.Y1, c.X2, c.Y2);
    // Preset to a point outside the view, so that the zero-length row can show that its crossings
    // are left as they were.
    line.ClipStart = TPoint(-9, -9);
    line.ClipEnd = TPoint(-9, -9);
    EXPECT_EQ(line.ClipToImage(), c.Near);
    EXPECT_EQ(line.ClipStart, c.ClipStart);
    EXPECT_EQ(line.ClipEnd, c.ClipEnd);
}

// The slope picks the pair of borders: the diagonal is cut at top and bottom, the shallow line at
// left and right, where 100 + 495 * 0.1 = 149.5 is truncated to 149. A line far outside still gets
// its crossings and only the return value changes, somewhere between 700 and 2000 pixels above the
// view.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClipToImageCases,
    ::testing::Values(ClipCase{"Horizontal", 10, 100, 20, 100, {0, 100}, {495, 100}, true},
                      ClipCase{"Vertical", 50, 10, 50, 20, {50, 0}, {50, 414}, true},
                      ClipCase{"SteepTakesTopAndBottom", 0, 0, 10, 10, {0, 0}, {414, 414}, true},
                      ClipCase{"ShallowTakesLeftAndRight", 0, 100, 100, 110, {0, 100}, {495, 149}, true},
                      ClipCase{"FarAboveIsNearEnough", 10, -700, 20, -700, {0, -700}, {495, -700}, true},
                      ClipCase{"TooFarAbove", 10, -2000, 20, -2000, {0, -2000}, {495, -2000}, false},
                      ClipCase{"ZeroLengthKeepsTheCrossings", 5, 5, 5, 5, {-9, -9}, {-9, -9}, true}));

TEST_F(LineElement, DrawsTheSegmentAndBothMarkersWhenBothEndsAreInView)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TLine line = OnView(10, 10, 30, 10);
    TCanvas* canvas = View();
    line.Draw(canvas);
    const auto& calls = canvas->Calls();
    ASSERT_GE(calls.size(), 2u);
    // The segment is drawn before the markers, so it is found in the first two calls. A marker
    // begins 4 pixels left of its end, at 6 and 26.
    EXPECT_EQ(calls[0].Name, "MoveTo");
    EXPECT_EQ(calls[0].Args, (std::vector<int>{10, 10}));
    EXPECT_EQ(calls[1].Name, "LineTo");
    EXPECT_EQ(calls[1].Args, (std::vector<int>{30, 10}));
    EXPECT_EQ(calls[1].PenColor, clBlue);
    EXPECT_TRUE(HasCall(canvas, "MoveTo", {6, 10}));   // start marker
    EXPECT_TRUE(HasCall(canvas, "MoveTo", {26, 10}));  // end marker
}

TEST_F(LineElement, EndOutOfViewIsDrawnToTheBorderTowardIt)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TLine line = OnView(100, 100, 600, 100);
    TCanvas* canvas = View();
    line.Draw(canvas);
    // The end at 600 lies beyond the right border, so the segment stops at 495 and only the start
    // gets a marker; one for the end would begin at 596.
    EXPECT_TRUE(HasCall(canvas, "LineTo", {495, 100}));
    EXPECT_TRUE(HasCall(canvas, "MoveTo", {96, 100}));
    EXPECT_FALSE(HasCall(canvas, "MoveTo", {596, 100}));

    TLine reversed = OnView(600, 100, 100, 100);
    // Needed here, as the first drawing has already made the very calls that are looked for below.
    canvas->ClearCalls();
    reversed.Draw(canvas);
    // Drawing goes outward from the end in view, even though that is the line's End this time.
    EXPECT_TRUE(HasCall(canvas, "MoveTo", {100, 100}));
    EXPECT_TRUE(HasCall(canvas, "LineTo", {495, 100}));
}

TEST_F(LineElement, BothEndsOutOfViewDrawBorderToBorderWithoutMarkers)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TLine line = OnView(-50, -50, 600, 600);
    TCanvas* canvas = View();
    line.Draw(canvas);
    const auto& calls = canvas->Calls();
    // Just the two calls of the segment: a marker would add more.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Args, (std::vector<int>{0, 0}));
    EXPECT_EQ(calls[1].Args, (std::vector<int>{414, 414}));

    // Both ends lie right of the view. Extended to the left, this line is at y = -0.5 where it
    // reaches x = 495 and still higher further on, so it misses the view.
    TLine beside = OnView(600, 10, 700, 20);
    canvas->ClearCalls();
    beside.Draw(canvas);
    EXPECT_TRUE(canvas->Calls().empty());
}

TEST_F(LineElement, DrawWithPenMarksTheEndsInTheGivenPen)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TLine line = OnView(10, 10, 30, 10);
    TCanvas* canvas = View();
    // A pen unlike the line's own in colour and width, so a marker drawn with the line's pen would
    // be noticed.
    line.DrawWithPen(canvas, static_cast<TColor>(7), 3);
    for (const TCanvasCall& c : canvas->Calls()) {
        EXPECT_EQ(c.PenColor, static_cast<TColor>(7)) << c.Name;
        EXPECT_EQ(c.PenWidth, 3) << c.Name;
    }

    TBitmap sheet;
    sheet.SetSize(50, 50);
    canvas->ClearCalls();
    // Two calls on each canvas mean the bare segment without markers. The view gets the line's own
    // colour and the sheet black, at the same pixel positions.
    line.DrawOnBoth(canvas, sheet.Canvas());
    ASSERT_EQ(canvas->Calls().size(), 2u);
    EXPECT_EQ(canvas->Calls()[1].PenColor, clBlue);
    ASSERT_EQ(sheet.Canvas()->Calls().size(), 2u);
    EXPECT_EQ(sheet.Canvas()->Calls()[1].PenColor, clBlack);
    EXPECT_EQ(sheet.Canvas()->Calls()[1].Args, (std::vector<int>{30, 10}));
}

TEST_F(LineElement, DrawingWithoutCanvasShowsTheMessage)
{
    TLine line;
    // The answers are queued before the drawing calls, one for each message that will appear.
    for (int i = 0; i < 3; ++i) Responder().Answer(IDOK);
    line.Draw(nullptr);
    line.DrawOnBoth(nullptr, nullptr);
    line.DrawWithPen(nullptr, clRed, 1);
    ASSERT_EQ(Responder().Shown().size(), 3u);
    for (const TDialogRecord& r : Responder().Shown()) EXPECT_EQ(r.Request.Text, "Non Definition Painting Area!!");
}

TEST_F(LineElement, HitTestFindsTheStartFirstAndNeverTheSegment)
{
    TLine line = OnView(10, 10, 14, 10);
    line.Start.X = 1.0;
    line.End.X = 2.0;
    TPoint2D hit;
    // This point is within reach of both ends, about 2.2 pixels from each, and the start wins
    // because it is tried first.
    EXPECT_TRUE(line.HitTest(TPoint2D(12, 11, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 0);
    EXPECT_EQ(hit.X, 1.0);
    // The reach is strictly less than 5 pixels, so the start no longer counts and the end, 1 pixel
    // away, is reported with index 1.
    EXPECT_TRUE(line.HitTest(TPoint2D(15, 10, clRed), hit));  // exactly 5 from the start
    EXPECT_EQ(hit.PointIndex, 1);
    EXPECT_EQ(hit.X, 2.0);

    // The click is on the segment but 50 pixels from either end: only the ends can be hit.
    TLine longLine = OnView(0, 0, 100, 0);
    EXPECT_FALSE(longLine.HitTest(TPoint2D(50, 0, clRed), hit));
}

TEST_F(LineElement, TwoPicksMakeALineThroughTheCalibration)
{
    const TCalibrate calibration = HundredthCalibration();
    FakeDocument document;
    // An earlier pick is put in beforehand, so that the emptied list after the second pick means
    // something.
    document.PickedPoints.push_back(At(0, 0));
    TLine prototype;

    PickCount = 1;
    // The first pick only fills Start, in the prototype and in the document's image line, and
    // returns false because no element exists yet. Pixel (300, 100) is calibrated to (4, 1).
    EXPECT_FALSE(prototype.SetFromPixel(300, 100, document, calibration));
    EXPECT_DOUBLE_EQ(prototype.Start.X, 4.0);
    EXPECT_DOUBLE_EQ(prototype.Start.Y, 1.0);
    EXPECT_DOUBLE_EQ(document.ImgLine.Start.X, 4.0);
    EXPECT_EQ(document.ImgLine.Start.PixelX, 300.0);
    EXPECT_TRUE(document.Elements.empty());

    PickCount = 2;
    // The second pick completes the line from (4, 1) to (5, -1), length sqrt(5), resets the count
    // and the picked points, and has the document make its own element from the image line. The
    // prototype is not the element that is appended.
    EXPECT_TRUE(prototype.SetFromPixel(400, 300, document, calibration));
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_DOUBLE_EQ(prototype.Length, std::sqrt(5.0));
    EXPECT_EQ(prototype.End.PenColor, clRed);
    EXPECT_EQ(prototype.Start.PixelX, 300);
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& made = dynamic_cast<const TLine&>(*document.Elements[0]);
    EXPECT_DOUBLE_EQ(made.Start.X, 4.0);
    EXPECT_DOUBLE_EQ(made.End.X, 5.0);
    EXPECT_DOUBLE_EQ(made.End.Y, -1.0);

    // A count other than 1 or 2 is ignored: no element is added and the count stays.
    PickCount = 3;
    EXPECT_FALSE(prototype.SetFromPixel(10, 10, document, calibration));
    EXPECT_EQ(document.Elements.size(), 1u);
    EXPECT_EQ(PickCount, 3);
}

TEST_F(LineElement, TreeNodeCarriesTheNumberAndTheLineIcon)
{
    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TLine line = OnView(10, 10, 30, 30);
    // Adding the node renumbers the ends to 0 and 1, the indices that HitTest reports; the 7 shows
    // that an old value is replaced.
    line.Start.PointIndex = 7;
    line.UpdateMidPoint();
    // The 2 passed counts from zero, so the node text shows number 3. The label starts 3 pixels
    // right of and below the mid point, which must have been formed before.
    line.AddTreeNode(View(), nullptr, &tree, nodes, 2);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 3 ] Line ");
    EXPECT_EQ(nodes[0]->ImageIndex(), 2);
    EXPECT_EQ(nodes[0]->SelectedIndex(), 2);
    EXPECT_EQ(nodes[0]->StateIndex(), 2);
    EXPECT_EQ(tree.Selected(), nodes[0]);
    EXPECT_EQ(line.Start.PointIndex, 0);
    EXPECT_EQ(line.End.PointIndex, 1);
    EXPECT_EQ(line.LabelRect, TRect(23, 23, 29, 35));  // at the mid point (20, 20)
}

TEST_F(LineElement, ValueGridShowsPartValuesNominalsAndFormValues)
{
    TGrid grid;
    grid.Translated = true;
    grid.PartOrigin.X = 1.0;
    TLine line = Through(1, 2, 4, 6);
    TStandardValue_Tolerance& length = line.Tolerances[TLine::LengthTolerance];
    length.HasNominal = true;
    length.Nominal = 5.1;
    length.HasUpperTolerance = true;
    length.UpperTolerance = 0.05;
    length.HasLowerTolerance = true;
    length.LowerTolerance = 0.05;
    line.Tolerances[TLine::StraightnessTolerance].HasUpperTolerance = true;
    line.Tolerances[TLine::StraightnessTolerance].UpperTolerance = 0.01;
    line.Tolerances[TLine::AngularityTolerance].HasDatum = true;  // no angle: not shown
    line.Tolerances[TLine::AngularityTolerance].DatumIndex = 0;
    // The rows show part coordinates: with the part origin at X = 1, the ends at 1 and 4 appear as
    // 0 and 3.
    line.MachineToLocal(grid);
    // The datum runs along the X axis and the line rises from 2 to 6 above it, so the parallelism
    // value is 4.
    EvaluateAgainst(line, std::make_unique<TLine>(Through(0, 0, 10, 0)), TLine::ParallelismTolerance);

    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    line.FillPropertyGrid(grid, &sg, &caption, 0, ExportItemFlags());
    EXPECT_EQ(caption.Caption(), "Object 1 : Line ");
    EXPECT_EQ(sg.RowCount(), 12);
    // Columns are name, value, nominal and excess. Length 5 is below 5.1 - 0.05 = 5.05, so its
    // excess is -0.050. A dimension without a nominal repeats its value in the nominal column,
    // while form rows leave that column empty.
    const std::vector<std::vector<std::string>> expected = {
        {"Distance ", "5.000", "5.100", "-0.050"},
        {" Start X ", "0.000", "0.000", ""},
        {" Start Y ", "2.000", "2.000", ""},
        {" End X ", "3.000", "3.000", ""},
        {" End Y ", "6.000", "6.000", ""},
        {" DX ", "3.000", "3.000", ""},
        {" DY ", "4.000", "4.000", ""},
        {" Straightness ", "0.000", "", ""},
        {" Parallelism ", "4.000", "", ""},
        {" Angularity ", "", "", ""},
        {" Perpendicularity ", "", "", ""},
    };
    for (int row = 1; row <= 11; ++row) {
        EXPECT_EQ(sg.RowHeights(row), 24);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(sg.Cells(col, row).str(), expected[row - 1][col]) << col << "," << row;
    }

    ExportItemFlags none;
    // The eleven switches cover the eleven value rows. Rows that are switched off are collapsed
    // through their height and can still be addressed. A null caption panel is allowed.
    for (int i = 3; i <= 13; ++i) none[i] = false;
    line.FillPropertyGrid(grid, &sg, nullptr, 0, none);
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(sg.RowHeights(row), -1) << row;
    EXPECT_EQ(sg.RowHeights(11), 0);
}

TEST_F(LineElement, StraightnessOfTwoPointsIsZeroInsideAnyZone)
{
    TLine line = Through(0, 0, 3, 1);
    TStandardValue_Tolerance& record = line.Tolerances[TLine::StraightnessTolerance];
    record.HasUpperTolerance = true;
    record.UpperTolerance = 0.02;
    // Straightness needs no datum, so an empty list will do. The excess is the value less the
    // zone, 0 - 0.02, and a negative excess means within tolerance.
    line.EvaluateTolerances({});
    EXPECT_EQ(record.Nominal, 0.0);
    EXPECT_DOUBLE_EQ(record.Excess, -0.02);
    EXPECT_FALSE(record.OutOfTolerance);
}

namespace {

// Line and Datum hold x1, y1, x2, y2; Record is the index of the tolerance that is evaluated, and
// Value the zone width expected for it.
struct OrientationCase {
    const char* Name;
    double Line[4];
    double Datum[4];
    int Record;
    double Angle;  // reference angle of angularity, radians
    double Value;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.Name; }

class LineOrientation : public ElementTest, public ::testing::WithParamInterface<OrientationCase> {};

}  // namespace

TEST_P(LineOrientation, ZoneAgainstTheDatumLine)
{
    const OrientationCase& c = GetParam();
    TLine line = Through(c.Line[0], c.Line[1], c.Line[2], c.Line[3]);
    TStandardValue_Tolerance& record = line.Tolerances[c.Record];
    record.HasUpperTolerance = true;
    record.UpperTolerance = 0.1;
    record.HasReferenceAngle = true;
    record.ReferenceAngle = c.Angle;
    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::make_unique<TLine>(Through(c.Datum[0], c.Datum[1], c.Datum[2], c.Datum[3])));
    record.HasDatum = true;
    record.DatumIndex = 0;
    line.EvaluateTolerances(elements);
    // The evaluation turns the index into a pointer to the element in the list, which the list
    // goes on owning.
    EXPECT_EQ(record.Datum, elements[0].get());
    EXPECT_NEAR(record.Nominal, c.Value, 1e-9);
    EXPECT_TRUE(record.HasNominal);
    EXPECT_NEAR(record.Excess, c.Value - 0.1, 1e-9);
    // The small margin keeps rounding from deciding the rows whose value is 0.1, exactly the width
    // of the zone.
    EXPECT_EQ(record.OutOfTolerance, c.Value > 0.1 + 1e-9);
}

// The value is the difference of the signed distances of the two ends from the reference: ends at
// -0.1 and 0.1 give 0.2, where plain distances would give 0. At thirty degrees the end lies 5.3 up
// where the reference has risen 5.0, and the gap of 0.3 measured square to it is 0.3 * cos 30. A
// datum of zero length has no direction and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Datums, LineOrientation,
    ::testing::Values(
        OrientationCase{"ParallelRising", {0, 1, 10, 1.2}, {0, 0, 10, 0}, TLine::ParallelismTolerance, 0, 0.2},
        OrientationCase{"ParallelDatumReversed", {0, 1, 10, 1.2}, {10, 0, 0, 0}, TLine::ParallelismTolerance, 0, 0.2},
        OrientationCase{"ParallelCrossingTheDatum", {0, -0.1, 10, 0.1}, {0, 0, 10, 0}, TLine::ParallelismTolerance, 0,
                        0.2},
        OrientationCase{"ParallelToAVerticalDatum", {1, 0, 1.05, 10}, {0, 0, 0, 10}, TLine::ParallelismTolerance, 0,
                        0.05},
        OrientationCase{"ParallelToAZeroLengthDatum", {0, 1, 10, 3}, {3, 3, 3, 3}, TLine::ParallelismTolerance, 0, 0},
        OrientationCase{"AngularityAtRightAngle", {5, 0, 5.1, 10}, {0, 0, 10, 0}, TLine::AngularityTolerance, Pi / 2,
                        0.1},
        OrientationCase{"AngularityFromTheDatumEndOfSmallerX", {5, 0, 5.1, 10}, {10, 0, 0, 0},
                        TLine::AngularityTolerance, Pi / 2, 0.1},
        OrientationCase{"AngularityAtThirtyDegrees", {0, 1, 10 * 0.8660254037844386, 1 + 5.3}, {0, 0, 10, 0},
                        TLine::AngularityTolerance, Pi / 6, 0.3 * 0.8660254037844386},
        OrientationCase{"Perpendicular", {2, 1, 2.3, 10}, {0, 0, 10, 0}, TLine::PerpendicularityTolerance, 0, 0.3},
        OrientationCase{"PerpendicularFromADatumPoint", {2, 0, 2.3, 10}, {0, 0, 10, 0},
                        TLine::PerpendicularityTolerance, 0, 0.3},
        OrientationCase{"PerpendicularityOfASlantedLineFromTheDatum", {2, 0, 12, 10}, {0, 0, 10, 0},
                        TLine::PerpendicularityTolerance, 0, 10}));

TEST_F(LineElement, AngularityKeepsItsReferenceLineWithTheRecord)
{
    TLine line = Through(5, 0, 5.1, 10);
    line.Tolerances[TLine::AngularityTolerance].ReferenceAngle = Pi / 2;
    EvaluateAgainst(line, std::make_unique<TLine>(Through(10, 0, 0, 0)), TLine::AngularityTolerance);
    const TStandardValue_Tolerance& record = line.Tolerances[TLine::AngularityTolerance];
    EXPECT_TRUE(record.HasOwnedElement);
    // The record owns this reference line, so it can still be read although the datum was
    // destroyed when the helper returned.
    const auto* reference = dynamic_cast<const TLine*>(record.OwnedElement.get());
    ASSERT_NE(reference, nullptr);
    // The reference starts at the datum end with the smaller X, here its End, and has the datum's
    // length of 10 turned by the angle. That makes the result independent of the direction in
    // which the datum was measured.
    EXPECT_EQ(reference->Start.X, 0.0);
    EXPECT_NEAR(reference->End.X, 0.0, 1e-12);
    EXPECT_NEAR(reference->End.Y, 10.0, 1e-12);
}

TEST_F(LineElement, DatumThatIsNoLineOrNoElementLeavesTheRecord)
{
    TLine line = Through(0, 1, 10, 1.2);
    TStandardValue_Tolerance& record = line.Tolerances[TLine::ParallelismTolerance];
    // A value set beforehand shows that a datum of the wrong kind leaves the record as it is
    // instead of storing zero.
    record.Nominal = 7.0;
    EvaluateAgainst(line, std::make_unique<TPoint2D>(), TLine::ParallelismTolerance);
    EXPECT_EQ(record.Nominal, 7.0);
    EXPECT_FALSE(record.HasNominal);

    std::vector<std::unique_ptr<TElement>> elements;
    elements.push_back(std::make_unique<TLine>(Through(0, 0, 10, 0)));
    // One past the last element, negative and far beyond the list: each must give a null Datum,
    // without reading outside the list.
    for (int index : {1, -1, 1000}) {
        record.DatumIndex = index;
        line.EvaluateTolerances(elements);
        EXPECT_EQ(record.Datum, nullptr) << index;
        EXPECT_EQ(record.Nominal, 7.0) << index;
    }
}

TEST_F(LineElement, InchRoundTripRestoresLengthsAndRecords)
{
    TLine line = Through(25.4, -50.8, 76.2, 12.7);
    line.UpdateMidPoint();
    line.Start.LocalX = 5.0;
    TStandardValue_Tolerance& record = line.Tolerances[TLine::DeltaXTolerance];
    record.HasNominal = true;
    record.Nominal = 50.8;
    record.HasUpperTolerance = true;
    record.UpperTolerance = 0.254;
    line.Tolerances[TLine::AngularityTolerance].ReferenceAngle = 0.5;
    // Copied before the first conversion, as the reference for the way back.
    const TLine before = line;

    // Positions, part positions, derived lengths and the length records are all divided by 25.4:
    // DeltaX goes from 50.8 to 2 and the tolerance from 0.254 to 0.01. The reference angle is in
    // radians and must not be scaled.
    line.ToInch();
    EXPECT_NEAR(line.Start.X, 1.0, 1e-12);
    EXPECT_NEAR(line.End.Y, 0.5, 1e-12);
    EXPECT_NEAR(line.Mid.X, 2.0, 1e-12);
    EXPECT_NEAR(line.Start.LocalX, 5.0 / 25.4, 1e-12);
    EXPECT_NEAR(line.Length, before.Length / 25.4, 1e-12);
    EXPECT_NEAR(line.DeltaX, 2.0, 1e-12);
    EXPECT_NEAR(record.Nominal, 2.0, 1e-12);
    EXPECT_NEAR(record.UpperTolerance, 0.01, 1e-12);
    EXPECT_EQ(line.Tolerances[TLine::AngularityTolerance].ReferenceAngle, 0.5);

    line.ToMillimetre();
    EXPECT_NEAR(line.Start.X, before.Start.X, 1e-9);
    EXPECT_NEAR(line.End.Y, before.End.Y, 1e-9);
    EXPECT_NEAR(line.Length, before.Length, 1e-9);
    EXPECT_NEAR(line.DeltaY, before.DeltaY, 1e-9);
    EXPECT_NEAR(record.Nominal, 50.8, 1e-9);
    EXPECT_NEAR(record.UpperTolerance, 0.254, 1e-12);
}

TEST_F(LineElement, AssignmentKeepsTheTargetsMidPointNumberAndPenStyle)
{
    TLine source = Through(1, 2, 3, 4);
    source.PenColor = clLime;
    source.PenWidth = 4;
    source.ClipStart = TPoint(5, 6);
    source.Number = 3;
    source.Checked = false;
    source.Tolerances[TLine::PerpendicularityTolerance].UpperTolerance = 0.5;
    TLine target;
    // Source and target differ in the fields below, so each check tells a copied value from a kept
    // one.
    target.Mid = At(9, 9);
    target.Number = 8;
    target.PenStyle = psDash;
    target.PenWidth = 3;
    target.TypeName = "Other";
    target = source;
    EXPECT_EQ(target.TypeName, "Line");
    EXPECT_EQ(target.End.X, 3.0);
    EXPECT_EQ(target.Length, source.Length);
    EXPECT_EQ(target.PenColor, clLime);
    // Neither the source's 4 nor the target's 3: assignment sets the pen width to 1.
    EXPECT_EQ(target.PenWidth, 1);
    EXPECT_EQ(target.ClipStart, TPoint(5, 6));
    EXPECT_EQ(target.Tolerances[TLine::PerpendicularityTolerance].UpperTolerance, 0.5);
    EXPECT_FALSE(target.Checked);
    EXPECT_EQ(target.Mid.X, 9.0);
    EXPECT_EQ(target.Number, 8);
    EXPECT_EQ(target.PenStyle, psDash);

    // Lines with exchanged ends count as the same, but a difference of 1e-7 in one coordinate
    // already makes them different.
    EXPECT_TRUE(IsSameLine(source, Through(3, 4, 1, 2)));
    EXPECT_TRUE(IsSameLine(source, source));
    EXPECT_FALSE(IsSameLine(source, Through(1, 2, 3, 4.0000001)));
}
