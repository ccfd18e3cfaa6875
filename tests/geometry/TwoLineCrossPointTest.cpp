/*
 * Checks the crossing point of two lines from the bare intersection up to its drawing, its stored
 * record and its rows in the property grid. The data takes one path: Intersect copies the lines
 * and finds the point, MeasureAngle then settles the arc radius, the sector points and the angle,
 * and SectorMode picks which of four sectors that angle describes. Most tests enter this path
 * through Measured; the construction test goes through Construct, which also appends an element to
 * a document. Expected numbers are worked out from the coordinates by plain geometry, so a changed
 * input needs its results derived again.
 */
#include "support/CanvasCallLog.h"
#include "ConstructionSupport.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/TextHelpers.h"
#include "geometry/TwoLineCrossPoint.h"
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
#include <set>
#include <sstream>
#include <string>

namespace {

// Intersect and MeasureAngle as the construction runs them.
TTwoLineCrossPoint Measured(const TLine& a, const TLine& b, int sectorMode = 1)
{
    TTwoLineCrossPoint crossing;
    crossing.SectorMode = sectorMode;
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. The
    // mode is set beforehand so that MeasureAngle already gives the angle of the wanted sector.
    EXPECT_TRUE(crossing.Intersect(a, b));
    crossing.MeasureAngle(a, b);
    return crossing;
}

}  // namespace

TEST_F(ElementTest, CrossingPointOfTwoLines)
{
    TTwoLineCrossPoint crossing;
    ASSERT_TRUE(crossing.Intersect(LineFrom(-1, -1, 1, 1), LineFrom(-1, 1, 1, -1)));
    EXPECT_AT(crossing, 0.0, 0.0, 1e-15);
    // A vertical line has no finite slope, so this pair fails for any solution that divides by the
    // x difference. The result is compared exactly.
    ASSERT_TRUE(crossing.Intersect(LineFrom(3, 0, 3, 10), LineFrom(0, 5, 10, 5)));
    EXPECT_EQ(crossing.X, 3.0);
    EXPECT_EQ(crossing.Y, 5.0);

    // Parallel either way round, and a line without length: false, the
    // crossing stays, the lines are copied all the same.
    const TLine base = LineFrom(0, 0, 10, 0);
    // The same object is used again, so X still holds 3 from the pair above and would show an
    // overwrite. Line2.End.X must become 10, 0 and 4 in turn; the last two differ from the line
    // held before, so a skipped copy shows as well.
    for (const TLine& other : {LineFrom(0, 1, 10, 1), LineFrom(10, 1, 0, 1), LineFrom(4, 4, 4, 4)}) {
        EXPECT_FALSE(crossing.Intersect(base, other));
        EXPECT_EQ(crossing.X, 3.0);
        EXPECT_EQ(crossing.Line2.End.X, other.End.X);
    }
}

TEST_F(ElementTest, CrossingPointStartsWithoutAngle)
{
    const TTwoLineCrossPoint crossing;
    EXPECT_EQ(crossing.Angle, 0.0);
    EXPECT_EQ(crossing.ArcRadius, 0.0);
    EXPECT_EQ(crossing.SectorMode, 1);
    for (const TPointAngle& sector : crossing.SectorPoints) EXPECT_EQ(sector.Angle, 0.0);
    EXPECT_EQ(crossing.GetTypeName(), "TwoLineCrossPoint");
    // Qualified with the base class, the name still reads Point2D, while GetTypeName on the same
    // object gives the derived type's name.
    EXPECT_EQ(crossing.TPoint2D::TypeName, "Point2D");
}

TEST_F(ElementTest, CrossingPointArcRadiusAndExtendedLines)
{
    // Crossing inside both segments: lines unchanged, 0.9 of the shortest arm.
    const TTwoLineCrossPoint inside = Measured(LineFrom(-1, -1, 3, 3), LineFrom(-1, 2, 2, -1));
    // The lines are y = x and x + y = 1. The arms from (0.5, 0.5) to (-1, -1), (-1, 2) and (2, -1)
    // measure sqrt(4.5) = 2.121 and the one to (3, 3) is longer, so the radius is 0.9 * 2.121 =
    // 1.909.
    EXPECT_AT(inside, 0.5, 0.5, 1e-12);
    EXPECT_NEAR(inside.ArcRadius, 0.9 * std::sqrt(4.5), 1e-12);
    EXPECT_EQ(inside.Line1.Start.X, -1.0);
    EXPECT_EQ(inside.Line2.End.X, 2.0);

    // A "V" whose ends do not meet: both nearer ends move onto the crossing.
    const TTwoLineCrossPoint vee = Measured(LineFrom(1, 1, 5, 5), LineFrom(1, -1, 5, -5));
    // The nearer ends (1, 1) and (1, -1) move to the origin while the far ends stay. Length has to
    // follow the moved end: it is now sqrt(25 + 25) = 7.07, and the arc radius of 6.36 is taken
    // from the extended arms.
    EXPECT_AT(vee.Line1.Start, 0.0, 0.0, 1e-12);
    EXPECT_AT(vee.Line2.Start, 0.0, 0.0, 1e-12);
    EXPECT_EQ(vee.Line1.End.X, 5.0);
    EXPECT_NEAR(vee.Line1.Length, std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(vee.ArcRadius, 0.9 * std::sqrt(50.0), 1e-12);
    // Counter-clockwise from the first arm (45 degrees) to the second (315).
    EXPECT_NEAR(vee.Angle, 270.0, 1e-4);

    // Every arm shorter than 0.1.
    const TTwoLineCrossPoint tiny = Measured(LineFrom(-0.05, -0.05, 0.05, 0.05), LineFrom(-0.05, 0.05, 0.05, -0.05));
    // The arms are sqrt(0.005) = 0.071 long. The usual rule would give a radius of 0.064; below
    // the limit the fixed radius of 10 is used instead.
    EXPECT_EQ(tiny.ArcRadius, 10.0);
}

TEST_F(ElementTest, CrossingPointSectorModes)
{
    // Right angle: sector 1 is 90 degrees, the others follow from it (the
    // angles carry the polar angle's pi of 3.1415927).
    const TLine a = LineFrom(-1, -1, 1, 1);
    const TLine b = LineFrom(-1, 1, 1, -1);
    // Indexed by mode - 1. With t for the angle of mode 1, the modes give t, 360 - t, 180 - t and
    // 180 + t. At 90 degrees modes 1 and 3 coincide, as do 2 and 4, so this case alone cannot tell
    // them apart; the 30 degree case below can.
    const double expected[] = {90.0, 270.0, 90.0, 270.0};
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_NEAR(Measured(a, b, mode).Angle, expected[mode - 1], 1e-4) << mode;

    // 30 degrees between the segments: sector 1 and its complements.
    const TLine c = LineFrom(0, 0, 10, 0);
    // The end point lies at polar angle 30 degrees and distance 10. Both segments start at the
    // origin, which is therefore the crossing itself.
    const TLine d = LineFrom(0, 0, 10 * std::cos(M_PI / 6), 10 * std::sin(M_PI / 6));
    const double thirty[] = {30.0, 330.0, 150.0, 210.0};
    for (int mode = 1; mode <= 4; ++mode) {
        TTwoLineCrossPoint crossing = Measured(c, d, mode);
        EXPECT_NEAR(crossing.Angle, thirty[mode - 1], 1e-4) << mode;
        // The first two sector points are ordered by polar angle, whichever mode is chosen.
        EXPECT_LE(crossing.SectorPoints[0].Angle, crossing.SectorPoints[1].Angle);
        // Sector points at ArcRadius, 2 and 3 opposite 0 and 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(std::hypot(crossing.SectorPoints[i].Point.X - crossing.X,
                                   crossing.SectorPoints[i].Point.Y - crossing.Y),
                        crossing.ArcRadius, 1e-9);
        // Opposite points have the crossing as their midpoint, so their coordinates add up to
        // twice its own.
        EXPECT_NEAR(crossing.SectorPoints[0].Point.X + crossing.SectorPoints[2].Point.X, 2 * crossing.X, 1e-9);
        EXPECT_NEAR(crossing.SectorPoints[1].Point.Y + crossing.SectorPoints[3].Point.Y, 2 * crossing.Y, 1e-9);
    }

    // A new mode set from outside takes effect through ComputeAngle.
    TTwoLineCrossPoint crossing = Measured(c, d);
    // SectorMode is a plain field: assigning it does not touch Angle until ComputeAngle runs. The
    // value 7 lies outside 1 to 4 and leaves the 150 degrees of mode 3 standing.
    crossing.SectorMode = 3;
    crossing.ComputeAngle();
    EXPECT_NEAR(crossing.Angle, 150.0, 1e-4);
    crossing.SectorMode = 7;
    crossing.ComputeAngle();
    EXPECT_NEAR(crossing.Angle, 150.0, 1e-4);
}

TEST_F(ElementTest, CrossingPointSectorLiesTowardBothSegmentsWhenTheArcIsWiderThanAnArm)
{
    // The crossing lies beyond both segments but inside their common bounds;
    // the arc is wider than the second segment reaches.
    const TTwoLineCrossPoint crossing = Measured(LineFrom(0, 0, 4, 0.4), LineFrom(6, 10, 5.5, 5));
    // The lines are y = 0.1x and y = 10x - 50, which meet at x = 50 / 9.9 = 5.0505. The radius is
    // 0.9 times the 4.517 from there to (5.5, 5), the second segment's nearer end. Seen from the
    // crossing, the first segment lies at 185.71 degrees and the second at 84.29, and the
    // difference is the expected 101.42.
    EXPECT_AT(crossing, 5.0505050505, 0.50505050505, 1e-9);
    EXPECT_NEAR(crossing.ArcRadius, 4.0656, 1e-4);
    // The arms toward the two segments enclose 101.42 degrees.
    EXPECT_NEAR(crossing.Angle, 101.42, 0.01);
}

TEST_F(ElementTest, CrossingPointConstructionAppendsACopy)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    FakeDocument document;
    TBitmap view;
    view.SetSize(40, 40);
    TTwoLineCrossPoint tool;
    tool.SectorMode = 2;
    tool.AngleTolerance.UpperTolerance = 0.5;
    // This is the "V" whose mode 1 angle is 270 degrees, so mode 2 gives 360 - 270 = 90. The
    // parallel pair and the line without length below must return false and append nothing, which
    // the element count of one confirms.
    ASSERT_TRUE(tool.Construct(LineFrom(1, 1, 5, 5), LineFrom(1, -1, 5, -5), view.Canvas(), document));
    EXPECT_FALSE(tool.Construct(LineFrom(0, 0, 1, 0), LineFrom(0, 1, 1, 1), view.Canvas(), document));
    EXPECT_FALSE(tool.Construct(LineFrom(0, 0, 0, 0), LineFrom(0, 1, 1, 1), view.Canvas(), document));
    ASSERT_EQ(document.Elements.size(), 1u);
    // The cast to a reference throws std::bad_cast if the element has another type, so the test
    // fails here and does not read through a null pointer.
    const auto& made = dynamic_cast<const TTwoLineCrossPoint&>(*document.Elements[0]);
    EXPECT_AT(made, 0.0, 0.0, 1e-12);
    EXPECT_NEAR(made.Angle, 90.0, 1e-4);
    EXPECT_EQ(made.SectorMode, 2);
    EXPECT_EQ(made.ArcRadius, tool.ArcRadius);
    EXPECT_EQ(made.AngleTolerance.UpperTolerance, 0.5);
    EXPECT_EQ(made.Line1.Start.X, tool.Line1.Start.X);
    // Its bounds are the arc's square.
    EXPECT_NEAR(made.WorldBounds.Right, made.ArcRadius, 1e-12);
    // The crossing is at the origin, so the bounds equal the radius itself. Bottom is negative
    // because world y grows upwards.
    EXPECT_NEAR(made.WorldBounds.Bottom, -made.ArcRadius, 1e-12);
    EXPECT_FALSE(view.Canvas()->Calls().empty());
}

TEST_F(ElementTest, CrossingPointPicksItsSectorByColourOnThePickingImage)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    // Crossing at pixel (50, 50), arc radius 0.9 * sqrt(200) = 12.7 pixels.
    TGrid grid;
    // The left edge shows world x = -50 and the top edge y = 50. World (0, 0) then falls on pixel
    // x = 0 + 50 and y = 50 - 0, the middle of the 100 by 100 bitmap.
    grid.OriginX = -50.0;
    grid.OriginY = 50.0;
    TTwoLineCrossPoint crossing = Measured(LineFrom(-10, -10, 10, 10), LineFrom(-10, 10, 10, -10));
    // The pixel positions come from the grid, so they must be brought up to date before anything
    // is drawn. The checks that follow are ASSERTs because the pixel scan relies on this
    // placement.
    crossing.Refresh(grid);
    crossing.UpdateWorldBounds();
    ASSERT_EQ(crossing.PixelX, 50);
    ASSERT_EQ(crossing.ArcTopLeft.PixelX, 37);  // 50 - 12.73 truncated
    ASSERT_EQ(crossing.ArcBottomRight.PixelY, 62);

    TBitmap picking;
    picking.SetSize(100, 100);
    TCanvas* canvas = picking.Canvas();
    // The ground needs a colour that no sector uses, since the scan below collects the colours of
    // all pixels.
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 100, 100));
    crossing.ShowAllSectors = true;
    crossing.DrawWithPen(canvas, 0, 1);
    std::set<TColor> found;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) found.insert(canvas->Pixels(x, y));
    // Each arc is drawn in the number of its sector mode, so the colour under a point names the
    // sector directly. Comparing whole sets also rules out blended colours, which would name a
    // wrong sector.
    EXPECT_EQ(found, (std::set<TColor>{0, 1, 2, 3, 4, clWhite}));
    // Each sector's arc at its own inset radius: 12, 10, 8 and 5 pixels.
    const int radius[] = {12, 10, 8, 5};
    // The bands of 1.5 pixels overlap, because neighbouring radii can be just 2 pixels apart. The
    // colour tells the sectors apart; the distance confirms that this colour sits at its own
    // radius.
    for (int mode = 1; mode <= 4; ++mode) {
        bool seen = false;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (canvas->Pixels(x, y) == static_cast<TColor>(mode))
                    seen = seen || std::abs(std::hypot(x - 50.0, y - 50.0) - radius[mode - 1]) <= 1.5;
        EXPECT_TRUE(seen) << mode;
    }

    // On the view: the lines and four aqua arcs; without ShowAllSectors the
    // chosen sector's arc only.
    TBitmap view;
    view.SetSize(100, 100);
    // Counts the arcs logged on the view so far and checks their pen colour on the way.
    auto arcs = [&view]() {
        int n = 0;
        for (const TCanvasCall& call : view.Canvas()->Calls())
            if (call.Name == "Arc") {
                ++n;
                EXPECT_EQ(call.PenColor, clAqua);
            }
        return n;
    };
    crossing.Draw(view.Canvas());
    EXPECT_EQ(arcs(), 4);
    // The log keeps growing across drawings; without clearing it, the single arc of the next Draw
    // would be counted as five.
    view.Canvas()->ClearCalls();
    crossing.ShowAllSectors = false;
    crossing.SectorMode = 3;
    crossing.Draw(view.Canvas());
    ASSERT_EQ(arcs(), 1);

    // The answer is queued first because the box comes up inside Draw. A null canvas is reported
    // to the user in that box.
    Responder().Answer(IDOK);
    crossing.Draw(nullptr);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Non Definition Painting Area!!");
}

TEST_F(ElementTest, CrossingPointRecordReadsBackWithoutItsLines)
{
    // The second line is y = 2x - 7, so the crossing is at (3.5, 0), a position that differs from
    // the zeros of a fresh object.
    TTwoLineCrossPoint crossing = Measured(LineFrom(0, 0, 10, 0), LineFrom(2, -3, 6, 5), 4);
    crossing.Number = 17;
    crossing.Checked = false;
    crossing.AngleTolerance.Nominal = 63.5;
    crossing.AngleTolerance.HasNominal = true;
    std::ostringstream out = RecordStream();
    crossing.WriteToStream(out);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), "TwoLineCrossPoint");
    // The search starts at size - 2 to step over the closing newline, and so finds the one before
    // the last line. The record ends with the element's number.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "17\n");

    std::istringstream in(text);
    // The type name selects the class to create. The stream still begins with that name line when
    // ReadFromStream gets it.
    std::unique_ptr<TElement> read = CreateElement("TwoLineCrossPoint");
    ASSERT_TRUE(read);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    const auto& back = dynamic_cast<const TTwoLineCrossPoint&>(*read);
    EXPECT_NEAR(back.X, crossing.X, 1e-9);
    EXPECT_NEAR(back.Angle, crossing.Angle, 1e-9);
    EXPECT_EQ(back.SectorMode, 4);
    EXPECT_NEAR(back.ArcRadius, crossing.ArcRadius, 1e-9);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(back.SectorPoints[i].Point.Y, crossing.SectorPoints[i].Point.Y, 1e-9);
        EXPECT_NEAR(back.SectorPoints[i].Angle, crossing.SectorPoints[i].Angle, 1e-9);
    }
    EXPECT_EQ(back.AngleTolerance.Nominal, 63.5);
    EXPECT_EQ(back.Number, 17);
    EXPECT_FALSE(back.Checked);
    // The lines are not part of the record, so the element read back keeps the zero lines it was
    // created with, although its angle and sector points are restored.
    EXPECT_EQ(back.Line1.Length, 0.0);
    EXPECT_EQ(back.Line2.End.X, 0.0);

    // Cut short: the stream fails and nothing changes.
    TTwoLineCrossPoint target;
    // Half the text holds some complete values, yet none may reach the target: a failed read
    // leaves the fresh object's zeros.
    std::istringstream cut(text.substr(0, text.size() / 2));
    target.ReadFromStream(cut);
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(target.ArcRadius, 0.0);
    EXPECT_EQ(target.X, 0.0);
}

TEST_F(ElementTest, CrossingPointUnitsMoveLengthsNotAnglesAndMovesLeaveItInPlace)
{
    // The coordinates are whole inches in millimetres: the crossing (38.1, 12.7) becomes (1.5,
    // 0.5), and Line2.Start.X goes from 25.4 to 1. Angles are compared exactly because the
    // conversion must not touch them, whereas lengths pass through a division and a
    // multiplication.
    TTwoLineCrossPoint crossing = Measured(LineFrom(25.4, 0, 50.8, 25.4), LineFrom(25.4, 25.4, 50.8, 0));
    const TTwoLineCrossPoint before = crossing;
    crossing.ToInch();
    EXPECT_NEAR(crossing.X, before.X / 25.4, 1e-12);
    EXPECT_NEAR(crossing.ArcRadius, before.ArcRadius / 25.4, 1e-12);
    EXPECT_NEAR(crossing.SectorPoints[2].Point.Y, before.SectorPoints[2].Point.Y / 25.4, 1e-12);
    EXPECT_NEAR(crossing.Line2.Start.X, 1.0, 1e-12);
    EXPECT_EQ(crossing.Angle, before.Angle);
    crossing.ToMillimetre();
    EXPECT_NEAR(crossing.X, before.X, 1e-9);
    EXPECT_NEAR(crossing.ArcRadius, before.ArcRadius, 1e-9);
    EXPECT_NEAR(crossing.SectorPoints[1].Point.X, before.SectorPoints[1].Point.X, 1e-9);
    EXPECT_NEAR(crossing.Line1.End.Y, 25.4, 1e-9);
    EXPECT_EQ(crossing.SectorPoints[1].Angle, before.SectorPoints[1].Angle);

    // LocalX is first set equal to X, so that a move changing just one of the two shows up in the
    // comparison below.
    crossing.LocalX = crossing.X;
    crossing.Translate(5.0, 5.0);
    crossing.Rotate(1.0);
    crossing.RotateInGrid(TGrid(), 1.0);
    EXPECT_NEAR(crossing.X, before.X, 1e-9);
    EXPECT_EQ(crossing.LocalX, crossing.X);
    EXPECT_NEAR(crossing.SectorPoints[0].Point.X, before.SectorPoints[0].Point.X, 1e-9);
}

TEST_F(ElementTest, CrossingPointGridTreeAndAngleNominal)
{
    TTwoLineCrossPoint crossing = Measured(LineFrom(0, 0, 10, 0), LineFrom(0, 0, 10, 10));
    ASSERT_NEAR(crossing.Angle, 45.0, 1e-4);
    // Overwritten directly to get a value with an exact text in both formats: 45.500, and 45
    // degrees 30 minutes 0 seconds.
    crossing.Angle = 45.5;
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    // Flag offset 3 belongs to row 4, as row 0 is not counted. Switching it off does not remove
    // the row: the count stays 5 and the text is still written, but the height becomes 0.
    flags[TTwoLineCrossPoint::OutputFlagsFirst + 3] = false;  // no position row
    crossing.FillPropertyGrid(TGrid(), &sg, &caption, 4, flags);
    EXPECT_EQ(caption.Caption(), "Object 5 : Two Lines Intersection ");
    EXPECT_EQ(sg.RowCount(), 5);
    EXPECT_EQ(sg.RowHeights(3), 24);
    EXPECT_EQ(sg.RowHeights(4), 0);
    EXPECT_EQ(sg.Cells(0, 3).str(), " Angle ");
    EXPECT_EQ(sg.Cells(1, 3).str(), "45.500");
    EXPECT_EQ(sg.Cells(2, 3).str(), "45.500");  // the angle became its own nominal
    EXPECT_FALSE(crossing.AngleTolerance.HasNominal);
    EXPECT_EQ(sg.Cells(0, 4).str(), " Position tolerance ");
    // The setting lives outside the element and takes effect when the grid is filled, so a second
    // fill is needed. It changes angles and leaves coordinates decimal.
    AngleAsDms = true;
    crossing.FillPropertyGrid(TGrid(), &sg, &caption, 4, flags);
    EXPECT_EQ(sg.Cells(1, 3).str(), FormatDegMinSec(45.5).str());
    EXPECT_EQ(sg.Cells(1, 3).str(), "45. 30' 0'' ");
    EXPECT_EQ(sg.Cells(1, 1).str(), "0.000");  // X stays decimal

    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TBitmap view;
    view.SetSize(20, 20);
    crossing.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 1);
    ASSERT_EQ(nodes.size(), 1u);
    // The index 1 passed in is shown counted from one, just as index 4 gives "Object 5" in the
    // caption above.
    EXPECT_EQ(nodes[0]->Text(), "[ 2 ] Two Lines Intersection ");
    EXPECT_EQ(nodes[0]->ImageIndex(), 1);
}
