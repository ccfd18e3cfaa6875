/*
 * Checks an element made of two nearly parallel lines, which keeps the largest, smallest and
 * average distance between them, their angle and a join line between their midpoints. Tests on the
 * plain fixture build pairs from machine coordinates and read the values derived from them. The
 * pick tests go through SetFromPixel instead: four pixel picks fill a prototype, and the document
 * then holds the finished pair as an element of its own. The number of the pick travels in the
 * shared PickCount, and drawing depends on shared view settings, so these are set before the call
 * that reads them.
 */
#include "support/CanvasCallLog.h"
#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "PickSupport.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ParallelLine.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// A line from the origin in a direction, degrees.
TLine Ray(double degrees, double length)
{
    const double a = degrees * M_PI / 180.0;
    return LineFrom(0, 0, length * std::cos(a), length * std::sin(a));
}

}  // namespace

TEST_F(ElementTest, ParallelPairMeasuresTheShorterLineAgainstTheLonger)
{
    // The second line is the shorter, about 6.003 against 10, so its ends are measured against the
    // first: they lie 3.0 and 3.2 above the x axis, and the average is 3.1.
    TParallelLine pair(LineFrom(0, 0, 10, 0), LineFrom(2, 3, 8, 3.2));
    EXPECT_NEAR(pair.MaxLength, 3.2, 1e-12);
    EXPECT_NEAR(pair.MinLength, 3.0, 1e-12);
    EXPECT_NEAR(pair.AverageLength, 3.1, 1e-12);
    EXPECT_AT(pair.JoinLine.Start, 5.0, 0.0, 1e-12);
    EXPECT_AT(pair.JoinLine.End, 5.0, 3.1, 1e-12);
    EXPECT_NEAR(pair.Angle, std::atan(0.2 / 6.0) * 180.0 / M_PI, 1e-4);
    EXPECT_EQ(pair.WorldBounds.Right, 10.0);
    EXPECT_EQ(pair.WorldBounds.Top, 3.2);

    // The same when the longer line comes second.
    TParallelLine swapped(LineFrom(2, 3, 8, 3.2), LineFrom(0, 0, 10, 0));
    EXPECT_NEAR(swapped.MaxLength, 3.2, 1e-12);
    EXPECT_NEAR(swapped.MinLength, 3.0, 1e-12);

    // Equal lengths: the first line's ends against the second line.
    TParallelLine equal(LineFrom(0, 0, 10, 0), LineFrom(0, 3, 8, 9));
    // The tie rule is reached only if the two computed lengths are exactly equal; the sides 8 and
    // 6 give sqrt(100) = 10 without rounding.
    ASSERT_EQ(equal.FirstLine.Length, equal.SecondLine.Length);
    TParallelLine equalSwapped(LineFrom(0, 3, 8, 9), LineFrom(0, 0, 10, 0));
    // On a tie the order of the arguments matters. The ends (0, 0) and (10, 0) lie 2.4 and 8.4
    // from the slanted line, while in the swapped pair the slanted line's ends lie 3 and 9 above
    // the x axis.
    EXPECT_NEAR(equal.MaxLength, 8.4, 1e-12);
    EXPECT_NEAR(equal.MinLength, 2.4, 1e-12);
    EXPECT_NEAR(equalSwapped.MaxLength, 9.0, 1e-12);
    EXPECT_NEAR(equalSwapped.MinLength, 3.0, 1e-12);
}

TEST_F(ElementTest, ParallelPairAngle)
{
    // Exactly parallel: no crossing, angle 0, the distances all the same.
    TParallelLine parallel(LineFrom(0, 0, 10, 0), LineFrom(0, 2, 6, 2));
    // Update reports whether the lines cross. Without a crossing there is no angle to take, so the
    // result must be a plain 0 while the distances are still worked out.
    EXPECT_FALSE(parallel.Update());
    EXPECT_EQ(parallel.Angle, 0.0);
    EXPECT_NEAR(parallel.AverageLength, 2.0, 1e-12);

    // Crossing angles above 180 are shown as their supplement to 360.
    struct Case {
        double Direction, Shown;
    };
    // The first ray points at 0 degrees, so the direction of the second is the raw angle: 181
    // becomes 360 - 181 = 179 and 270 becomes 90, while 179 and 90 stay as they are.
    for (const Case& c : {Case{179.0, 179.0}, Case{181.0, 179.0}, Case{90.0, 90.0}, Case{270.0, 90.0}}) {
        TParallelLine pair(Ray(0.0, 10.0), Ray(c.Direction, 10.0));
        EXPECT_TRUE(pair.Update()) << c.Direction;
        EXPECT_NEAR(pair.Angle, c.Shown, 1e-4) << c.Direction;
    }
}

TEST_F(ElementTest, ParallelPairNearerLineAndHits)
{
    const TParallelLine pair(LineFrom(0, 0, 10, 0), LineFrom(0, 4, 10, 4));
    TLine line;
    EXPECT_TRUE(pair.NearerLine(PointAt(5, 3), line));
    EXPECT_EQ(line.Start.Y, 4.0);
    EXPECT_TRUE(pair.NearerLine(PointAt(5, 2), line));  // a tie takes the first line
    EXPECT_EQ(line.Start.Y, 0.0);

    // HitTest compares pixel positions, which are set by hand here on a copy because the pair
    // itself is const. Both lines are put on row 20, so just the columns tell their ends apart.
    TParallelLine picked = pair;
    picked.FirstLine.Start.PixelX = 10;
    picked.FirstLine.End.PixelX = 50;
    picked.SecondLine.Start.PixelX = 12;
    picked.SecondLine.End.PixelX = 90;
    for (TLine* l : {&picked.FirstLine, &picked.SecondLine}) l->Start.PixelY = l->End.PixelY = 20;
    TPoint2D hit;
    ASSERT_TRUE(picked.HitTest(TPoint2D(89, 21, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 3);
    EXPECT_EQ(hit.Y, 4.0);
    ASSERT_TRUE(picked.HitTest(TPoint2D(11, 20, clRed), hit));  // near both starts
    EXPECT_EQ(hit.PointIndex, 0);
    // Column 70 lies on the second line's run from 12 to 90 but is 20 pixels from the nearest
    // ends, so being on the line is not enough for a hit.
    EXPECT_FALSE(picked.HitTest(TPoint2D(70, 20, clRed), hit));
}

namespace {

class ParallelPicks : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        document.InspectImage = &view;
    }
    // SetFromPixel takes the number of the pick from PickCount. The prototype keeps the points of
    // earlier picks, so a test has to make its picks in order.
    bool Pick(int k, int x, int y)
    {
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }

    // Pixel (x, y) is machine (0.01 x, -0.01 y).
    TCalibrate calibration = PixelCalibration(0.01, 0.0, 0.0);
    // Declared before the document, which holds its address, so that it is destroyed after it.
    TImage view{nullptr};
    FakeDocument document;
    TParallelLine prototype;
};

}  // namespace

TEST_F(ParallelPicks, FourPicksWithRepeatsRefused)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    Responder().Answer(IDOK);
    Responder().Answer(IDOK);
    EXPECT_FALSE(Pick(1, 100, 100));
    EXPECT_FALSE(Pick(2, 100, 100));
    // A repeated point sets PickCount back from 2 to 1 and adds nothing to the picked points, so
    // the same pick can be made again at another place.
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(document.PickedPoints.size(), 1u);
    EXPECT_FALSE(Pick(2, 1100, 100));
    EXPECT_FALSE(Pick(3, 100, 400));
    EXPECT_FALSE(Pick(4, 100, 400));
    EXPECT_EQ(PickCount, 3);
    EXPECT_EQ(document.PickedPoints.size(), 3u);
    ASSERT_EQ(Responder().Shown().size(), 2u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Same Input Point!!");
    EXPECT_EQ(Responder().Shown()[1].Request.Text, "Same Input Point!!");
    EXPECT_TRUE(document.Elements.empty());

    EXPECT_TRUE(Pick(4, 1100, 420));
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    ASSERT_EQ(document.Elements.size(), 1u);
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"ShowNewElement"}));
    const auto& pair = dynamic_cast<const TParallelLine&>(*document.Elements[0]);
    EXPECT_AT(pair.FirstLine.Start, 1.0, -1.0, 1e-12);
    EXPECT_AT(pair.SecondLine.End, 11.0, -4.2, 1e-12);
    // Placed in the image through the calibration, then on the view by the
    // document's grid.
    EXPECT_EQ(prototype.SecondLine.End.PixelX, 1100);
    EXPECT_EQ(pair.SecondLine.End.PixelX, 11);
    // The first line is the shorter: its ends against the second line.
    EXPECT_NEAR(pair.MinLength, 3.0 / std::sqrt(1.0004), 1e-12);
    EXPECT_NEAR(pair.MaxLength, 3.2 / std::sqrt(1.0004), 1e-12);
    EXPECT_NEAR(pair.FirstLine.Length, 10.0, 1e-12);
    EXPECT_EQ(pair.GetTypeName(), "ParallelLine");
    EXPECT_FALSE(view.Canvas()->Calls().empty());
}

TEST_F(ParallelPicks, PickedPairInAnInchDocument)
{
    // With the flag set, the document's element is in inches: 2540 pixels are 25.4 mm or 1 inch,
    // and 254 pixels are 2.54 mm or 0.1 inch.
    document.InchFlag = true;
    Pick(1, 0, 0);
    Pick(2, 2540, 0);
    Pick(3, 0, 254);
    ASSERT_TRUE(Pick(4, 2540, 254));
    const auto& pair = dynamic_cast<const TParallelLine&>(*document.Elements[0]);
    EXPECT_NEAR(pair.FirstLine.Length, 1.0, 1e-12);
    EXPECT_NEAR(pair.AverageLength, 0.1, 1e-12);
    EXPECT_NEAR(prototype.AverageLength, 2.54, 1e-12);  // the prototype stays in millimetres
}

TEST_F(ElementTest, ParallelPairRecordRestoresTheStoredValues)
{
    TParallelLine pair(LineFrom(0, 0, 10, 0), LineFrom(2, 3, 8, 3.2));
    // Values that Update would not give: reading must not recompute them.
    pair.Angle = 12.5;
    // The average set below is not the mean of 7 and 6, which would be 6.5, so a value worked out
    // again on reading would show.
    pair.MaxLength = 7.0;
    pair.MinLength = 6.0;
    pair.AverageLength = 6.25;
    pair.Tolerances[TParallelLine::MaxTolerance].Nominal = 7.5;
    pair.Tolerances[TParallelLine::MaxTolerance].HasNominal = true;
    pair.Number = 4;
    std::ostringstream out = RecordStream();
    pair.WriteToStream(out);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), "ParallelLine");

    std::istringstream in(text);
    std::unique_ptr<TElement> read = CreateElement("ParallelLine");
    ASSERT_TRUE(read);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    const auto& back = dynamic_cast<const TParallelLine&>(*read);
    EXPECT_EQ(back.Angle, 12.5);
    EXPECT_EQ(back.MaxLength, 7.0);
    EXPECT_EQ(back.MinLength, 6.0);
    EXPECT_EQ(back.AverageLength, 6.25);
    EXPECT_EQ(back.Tolerances[TParallelLine::MaxTolerance].Nominal, 7.5);
    EXPECT_FALSE(back.Tolerances[TParallelLine::MinTolerance].HasNominal);
    EXPECT_EQ(back.SecondLine.End.Y, 3.2);
    EXPECT_EQ(back.JoinLine.End.Y, 3.1);
    EXPECT_EQ(back.Number, 4);
    EXPECT_TRUE(back.Checked);
    // The values come in the order angle, largest, smallest, average after
    // the three line records.
    std::string line;
    std::istringstream lines(text);
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    const auto angle = std::find(all.begin(), all.end(), "12.5");
    ASSERT_NE(angle, all.end());
    EXPECT_EQ(std::vector<std::string>(angle, angle + 4), (std::vector<std::string>{"12.5", "7", "6", "6.25"}));

    TParallelLine target;
    // The last four characters are missing, so the read fails near the end, after the distances.
    // The target still holds zeros, which shows that values are taken over only once the whole
    // record has been read.
    std::istringstream cut(text.substr(0, text.size() - 4));
    target.ReadFromStream(cut);
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(target.MaxLength, 0.0);
    EXPECT_EQ(target.FirstLine.End.X, 0.0);
}

TEST_F(ElementTest, ParallelPairUnitsMovesAndCopies)
{
    TParallelLine pair(LineFrom(0, 0, 25.4, 0), Ray(20.0, 12.7));
    pair.Tolerances[TParallelLine::AverageTolerance].UpperTolerance = 0.254;
    pair.Tolerances[TParallelLine::AngleTolerance].UpperTolerance = 0.5;
    const TParallelLine before = pair;
    // Lengths are divided by 25.4: the first line's end goes from 25.4 to 1, its middle from 12.7
    // to 0.5 and the average's tolerance from 0.254 to 0.01. The angle and its tolerance are not
    // lengths and must stay.
    pair.ToInch();
    EXPECT_NEAR(pair.FirstLine.End.X, 1.0, 1e-12);
    EXPECT_NEAR(pair.JoinLine.Start.X, 0.5, 1e-12);
    EXPECT_NEAR(pair.MaxLength, before.MaxLength / 25.4, 1e-12);
    EXPECT_NEAR(pair.Tolerances[TParallelLine::AverageTolerance].UpperTolerance, 0.01, 1e-12);
    EXPECT_EQ(pair.Tolerances[TParallelLine::AngleTolerance].UpperTolerance, 0.5);
    EXPECT_EQ(pair.Angle, before.Angle);
    pair.ToMillimetre();
    EXPECT_NEAR(pair.FirstLine.End.X, 25.4, 1e-9);
    EXPECT_NEAR(pair.SecondLine.End.Y, before.SecondLine.End.Y, 1e-9);
    EXPECT_NEAR(pair.MinLength, before.MinLength, 1e-9);
    EXPECT_NEAR(pair.AverageLength, before.AverageLength, 1e-9);

    pair.Translate(3.0, 4.0);
    EXPECT_NEAR(pair.SecondLine.Start.Y, 4.0, 1e-9);
    EXPECT_NEAR(pair.JoinLine.End.X, before.JoinLine.End.X + 3.0, 1e-9);
    EXPECT_NEAR(pair.MaxLength, before.MaxLength, 1e-9);

    TParallelLine copy;
    copy.Number = 9;
    copy.PenWidth = 3;
    // Assignment takes the geometry, distances and tolerances but leaves the target's own number
    // and pen width. TPoint2D::Assign differs here and copies both.
    copy = before;
    EXPECT_EQ(copy.Number, 9);
    EXPECT_EQ(copy.PenWidth, 3);
    EXPECT_EQ(copy.PenColor, clBlue);
    EXPECT_EQ(copy.MaxLength, before.MaxLength);
    EXPECT_EQ(copy.JoinLine.End.X, before.JoinLine.End.X);
    EXPECT_EQ(copy.Tolerances[TParallelLine::AverageTolerance].UpperTolerance, 0.254);
}

TEST_F(ElementTest, ParallelPairDrawsTheJoinLineOnly)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    ViewWidth = 100;
    ViewHeight = 100;
    CrossMarks = true;
    TParallelLine pair(LineFrom(10, -10, 90, -10), LineFrom(10, -50, 90, -50));
    // Refresh works out the pixel positions that Draw uses, so it comes first. The midpoints (50,
    // -10) and (50, -50) land on rows 10 and 50, as pixel rows count downwards.
    pair.Refresh(TGrid());
    ASSERT_EQ(pair.JoinLine.Start.PixelX, 50);
    ASSERT_EQ(pair.JoinLine.End.PixelY, 50);
    TBitmap view;
    view.SetSize(100, 100);
    TCanvas* canvas = view.Canvas();
    pair.Draw(canvas);
    EXPECT_TRUE(CrossMarks);
    EXPECT_EQ(pair.JoinLine.PenColor, clBlue);
    std::vector<std::vector<int>> marks;
    bool joined = false;
    for (const TCanvasCall& call : canvas->Calls()) {
        if (call.Name == "LineTo") {
            EXPECT_EQ(call.PenColor, clSilver);
            joined = true;
        }
        if (call.Name == "Ellipse") {
            EXPECT_EQ(call.BrushColor, clWhite);
            marks.push_back(call.Args);
        }
    }
    EXPECT_TRUE(joined);
    // The marks are circles reaching 3 pixels around (50, 10) and (50, 50), the ends of the join
    // line; the ends of the two input lines get none.
    EXPECT_EQ(marks, (std::vector<std::vector<int>>{{47, 7, 53, 13}, {47, 47, 53, 53}}));

    canvas->ClearCalls();
    pair.DrawWithPen(canvas, 6, 2);
    int marked = 0;
    for (const TCanvasCall& call : canvas->Calls()) {
        if (call.Name != "Ellipse") continue;
        EXPECT_EQ(call.BrushColor, 6u);
        ++marked;
    }
    EXPECT_EQ(marked, 2);
    canvas->ClearCalls();
    TBitmap second;
    second.SetSize(10, 10);
    pair.DrawOnBoth(canvas, second.Canvas());
    EXPECT_TRUE(canvas->Calls().empty());
    EXPECT_TRUE(second.Canvas()->Calls().empty());
}

TEST_F(ElementTest, ParallelPairGridAndTree)
{
    TParallelLine pair(Ray(0.0, 10.0), Ray(181.0, 10.0));
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    flags[TParallelLine::OutputFlagsFirst + 5] = false;  // first line's DX
    // The flags follow the order of the rows, and the values start at row 1, so the flag at offset
    // 5 belongs to row 6. That row is hidden by a height of 0 and still counts among the 19.
    pair.FillPropertyGrid(TGrid(), &sg, &caption, 0, flags);
    EXPECT_EQ(caption.Caption(), "Object 1 :  The Avg. Distance of Two Lines");
    EXPECT_EQ(sg.RowCount(), 19);
    EXPECT_EQ(sg.RowHeights(6), 0);
    EXPECT_EQ(sg.RowHeights(7), 24);
    const char* labels[] = {" First Line Length ", "    Start X ", "    Start Y ", "    End X ", "    End Y ",
                            "    DX ", "    DY ", " Second Line Length ", "    Start X ", "    Start Y ",
                            "    End X ", "    End Y ", "    DX ", "    DY ", " Average Distance ",
                            " Max. Distance ", " Min. Distance ", " Angle"};
    for (int row = 1; row <= 18; ++row) EXPECT_EQ(sg.Cells(0, row).str(), labels[row - 1]) << row;
    EXPECT_EQ(sg.Cells(1, 1).str(), "10.000");
    EXPECT_EQ(sg.Cells(1, 11).str(), "-9.998");  // second line's end X
    // Rays 181 degrees apart show 360 - 181 = 179. Column 2 is for the nominal and repeats the
    // measured value while none is set.
    EXPECT_EQ(sg.Cells(1, 18).str(), "179.000");
    EXPECT_EQ(sg.Cells(2, 18).str(), "179.000");
    AngleAsDms = true;
    pair.FillPropertyGrid(TGrid(), &sg, &caption, 0, flags);
    EXPECT_EQ(sg.Cells(1, 18).str(), FormatDegMinSec(pair.Angle).str());
    EXPECT_EQ(sg.Cells(2, 18).str(), FormatDegMinSec(pair.Angle).str());
    EXPECT_EQ(sg.Cells(1, 15).str(), sg.Cells(2, 15).str());
    EXPECT_EQ(sg.Cells(1, 1).str(), "10.000");

    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TBitmap view;
    view.SetSize(20, 20);
    pair.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 2);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 3 ]  The Avg. Distance of Two Lines");
    EXPECT_EQ(nodes[0]->ImageIndex(), 7);
    EXPECT_EQ(nodes[0]->SelectedIndex(), 7);
    EXPECT_EQ(pair.SecondLine.End.PointIndex, 3);
}
