/*
 * Checks how a rectangle is worked out from five side points and then stored, converted, copied,
 * drawn and listed. WithSides turns and shifts a known example, and the tests built on it call
 * Compute to fill Corners, Width and Height from SidePoints. The sizes are not part of the record,
 * so reading one has to work them out again. Drawing and hit testing use pixel positions, which
 * Refresh takes from a grid and which therefore have to be set first.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "PickSupport.h"

#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Rectangle.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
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

// The side points of the example: first side on x = 2, corners (2, 4),
// (6, 4), (6, -1), (2, -1).
const Pos ExampleSides[5] = {{2, 0.5}, {2, 1}, {3, 4}, {6, 2}, {4, -1}};
// Neighbouring sides meet here: x = 2 with y = 4, y = 4 with x = 6, x = 6 with y = -1, and y = -1
// with x = 2. Two points fix the direction of the first side, and one point is enough for each of
// the others.
const Pos ExampleCorners[4] = {{2, 4}, {6, 4}, {6, -1}, {2, -1}};

// Turns counter-clockwise about the origin first and shifts afterwards. (2, 4) turned by 90
// degrees is (-4, 2), and the shift (0, -2) makes it (-4, 0).
Pos Turned(Pos p, double degrees, Pos shift)
{
    const double a = degrees * Pi / 180.0;
    return {p.X * std::cos(a) - p.Y * std::sin(a) + shift.X, p.X * std::sin(a) + p.Y * std::cos(a) + shift.Y};
}

TRectangle WithSides(double degrees, Pos shift)
{
    TRectangle r;
    for (int i = 0; i < 5; ++i) {
        const Pos p = Turned(ExampleSides[i], degrees, shift);
        r.SidePoints[i].X = p.X;
        r.SidePoints[i].Y = p.Y;
    }
    return r;
}

}  // namespace

TEST_F(ElementTest, RectangleCornersAndSizesFromTheSidePoints)
{
    struct Case {
        double Degrees;
        Pos Shift;
    };
    // Axis-parallel, turned, a first side through the machine origin (the
    // example shifted by (-2, 0) puts x = 0 under it, and turned by 90 it
    // lies on y = 0), and far out on the stage.
    const Case cases[] = {{0, {0, 0}}, {30, {0, 0}}, {0, {-2, 0}}, {90, {0, -2}}, {-50, {150, 80}}};
    for (const Case& c : cases) {
        TRectangle r = WithSides(c.Degrees, c.Shift);
        ASSERT_TRUE(r.Compute()) << c.Degrees;
        for (int i = 0; i < 4; ++i) {
            const Pos expected = Turned(ExampleCorners[i], c.Degrees, c.Shift);
            EXPECT_NEAR(r.Corners[i].X, expected.X, 1e-9) << c.Degrees << " corner " << i;
            EXPECT_NEAR(r.Corners[i].Y, expected.Y, 1e-9) << c.Degrees << " corner " << i;
        }
        // Width runs along the first side, 4 - (-1) = 5, and Height across it, 6 - 2 = 4. Turning
        // and shifting change neither.
        EXPECT_NEAR(r.Width, 5.0, 1e-9) << c.Degrees;
        EXPECT_NEAR(r.Height, 4.0, 1e-9) << c.Degrees;
    }

    TRectangle same = WithSides(0, {0, 0});
    // Two equal points leave the first side without a direction. Compute has to refuse and keep
    // the corners and sizes as they were, which the 7.0 makes visible.
    same.SidePoints[1] = same.SidePoints[0];
    same.Corners[2].X = 7.0;
    EXPECT_FALSE(same.Compute());
    EXPECT_EQ(same.Corners[2].X, 7.0);
    EXPECT_EQ(same.Width, 0.0);
}

TEST_F(ElementTest, RectangleRecordReadsBackWithItsSizes)
{
    // Turned and shifted so that no corner or side coordinate comes out as a bare 5, which the
    // search for a size below would mistake for the width.
    TRectangle r = WithSides(30, {150, 80});
    ASSERT_TRUE(r.Compute());
    r.WidthTolerance.HasNominal = true;
    r.WidthTolerance.Nominal = 5.01;
    r.Number = 3;
    const std::string text = RecordText(r);
    // "Rectangle" and "Point2D" with their line ends are 10 + 8 = 18 characters.
    EXPECT_EQ(text.substr(0, 18), "Rectangle\nPoint2D\n");
    EXPECT_EQ(text.find("\n5\n"), std::string::npos);  // no sizes in the record

    std::unique_ptr<TElement> read = CreateElement("Rectangle");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    EXPECT_EQ(RecordText(*read), text);
    const auto& back = static_cast<const TRectangle&>(*read);
    EXPECT_NEAR(back.Width, 5.0, 1e-9);
    EXPECT_NEAR(back.Height, 4.0, 1e-9);
    EXPECT_EQ(back.WidthTolerance.Nominal, 5.01);
    EXPECT_EQ(back.Number, 3);

    TRectangle kept;
    kept.Corners[0].X = 9.0;
    // A record that breaks off near its end must leave the element alone, including the sizes
    // worked out after reading.
    std::istringstream cut(text.substr(0, text.size() - 30));
    kept.ReadFromStream(cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(kept.Corners[0].X, 9.0);
    EXPECT_EQ(kept.Width, 0.0);
}

TEST_F(ElementTest, RectangleInchRoundTripConvertsTheSizesOnce)
{
    TRectangle r = WithSides(0, {0, 0});
    ASSERT_TRUE(r.Compute());
    r.HeightTolerance.UpperTolerance = 0.254;
    r.ToInch();
    // One division gives about 0.19685; converting the sizes a second time would give about
    // 0.00775.
    EXPECT_NEAR(r.Width, 5.0 / 25.4, 1e-12);
    EXPECT_NEAR(r.Height, 4.0 / 25.4, 1e-12);
    EXPECT_NEAR(r.Corners[1].X, 6.0 / 25.4, 1e-12);
    EXPECT_NEAR(r.HeightTolerance.UpperTolerance, 0.01, 1e-12);
    r.ToMillimetre();
    EXPECT_NEAR(r.Width, 5.0, 1e-12);
    EXPECT_NEAR(r.SidePoints[4].Y, -1.0, 1e-12);
    EXPECT_NEAR(r.HeightTolerance.UpperTolerance, 0.254, 1e-12);
}

TEST_F(ElementTest, RectangleFromAnImageRectangleTakesItsSizesAsTheyAre)
{
    TImgRect image;
    for (int i = 0; i < 5; ++i) image.FitPoints[i].X = i;
    for (int i = 0; i < 4; ++i) image.Corners[i].Y = 10 + i;
    // These sizes do not fit the points and corners set above, so working them out again would be
    // noticed.
    image.Width = 3.5;
    image.Height = 1.25;
    TRectangle r;
    r.SetFromImgRect(image);
    EXPECT_EQ(r.SidePoints[4].X, 4.0);
    EXPECT_EQ(r.Corners[3].Y, 13.0);
    EXPECT_EQ(r.Width, 3.5);
    EXPECT_EQ(r.Height, 1.25);

    TRectangle copy;
    copy.WidthTolerance.Nominal = 2.0;
    // The number stays with the target in an assignment, like its tolerance records, so both are
    // given values beforehand.
    copy.Number = 6;
    copy = r;
    EXPECT_EQ(copy.Corners[3].Y, 13.0);
    EXPECT_EQ(copy.Width, 3.5);
    EXPECT_EQ(copy.WidthTolerance.Nominal, 2.0);  // records are not copied
    EXPECT_EQ(copy.Number, 6);
}

TEST_F(ElementTest, RectangleDrawsCornersAndEdgesAndIsHitAtItsCorners)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TRectangle r = WithSides(0, {0, 0});
    ASSERT_TRUE(r.Compute());
    // With 0.1 units per pixel and the origin at (0, 5), corner 2 at (6, -1) lands on pixel (6 /
    // 0.1, (5 + 1) / 0.1) = (60, 60).
    ViewScale = 0.1;
    TGrid grid;
    grid.SetOriginWorld(0, 5);
    r.Refresh(grid);
    r.UpdatePixelBounds();
    EXPECT_EQ(r.Corners[2].PixelX, 60);
    EXPECT_EQ(r.Corners[2].PixelY, 60);

    TPoint2D hit;
    // Corner 3 is at pixel (20, 60), one pixel off in each direction.
    ASSERT_TRUE(r.HitTest(TPoint2D(21, 59, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 3);
    // Inside the rectangle but far from its corners, which does not count as a hit.
    EXPECT_FALSE(r.HitTest(TPoint2D(40, 30, clRed), hit));

    TBitmap view;
    view.SetSize(80, 80);
    r.Draw(view.Canvas());
    // The outline visits corners 1, 2, 3 and then 0, which closes it.
    std::vector<int> edges;
    for (const TCanvasCall& c : view.Canvas()->Calls())
        if (c.Name == "LineTo" && c.PenColor == static_cast<TColor>(0xFF0000))
            edges.insert(edges.end(), c.Args.begin(), c.Args.end());
    EXPECT_EQ(edges, (std::vector<int>{60, 10, 60, 60, 20, 60, 20, 10}));
    r.Draw(nullptr);  // no canvas, no message

    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    r.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 1 ]  Rectangle");
    EXPECT_EQ(r.Corners[2].PointIndex, 2);

    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    flags[79] = false;
    // Comes before the grid is filled, because column 2 is expected to show the measured height as
    // its nominal.
    r.SetDefaultNominals();
    r.FillPropertyGrid(grid, &sg, &caption, 0, flags);
    EXPECT_EQ(caption.Caption(), "Object 1 : Rectangle");
    // A row switched off is closed to height 0, yet its cells are still filled.
    EXPECT_EQ(sg.RowHeights(1), 0);
    EXPECT_EQ(sg.RowHeights(2), 24);
    EXPECT_EQ(sg.Cells(0, 1).str(), " Width ");
    EXPECT_EQ(sg.Cells(1, 1).str(), "5.000");
    EXPECT_EQ(sg.Cells(2, 2).str(), "4.000");
}
