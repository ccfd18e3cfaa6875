/*
 * Checks an element made of a list of points: how picks fill it, and its bounds, hits, value grid,
 * record and copying. PointsToPick says how many picks finish a cloud; SetFromPixel gathers them,
 * hands the finished cloud to the document and clears the count and the gathered points. Other
 * tests write machine coordinates straight into the points, so there the pixel positions have to
 * come from Refresh.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"
#include "PickSupport.h"

#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Point2DCollect.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TPoint2DCollect Cloud(const std::vector<std::pair<double, double>>& positions)
{
    TPoint2DCollect cloud;
    // SetCount makes room first, because the loop then writes by index. An empty list gives an
    // empty cloud.
    cloud.SetCount(static_cast<int>(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        cloud.Points[i].X = positions[i].first;
        cloud.Points[i].Y = positions[i].second;
    }
    return cloud;
}

class CloudPicks : public ElementTest {
protected:
    bool Pick(int k, int x, int y)
    {
        PickCount = k;
        return prototype.SetFromPixel(x, y, document, calibration);
    }

    // Quarter millimetres per pixel: the way back to pixels is exact.
    TCalibrate calibration = PixelCalibration(0.25, 1.0, 2.0);
    FakeDocument document;
    TPoint2DCollect prototype;
};

}  // namespace

TEST_F(CloudPicks, ThreePicksMakeACloudOfThreePoints)
{
    PointsToPick = 3;
    EXPECT_FALSE(Pick(1, 100, 100));
    EXPECT_EQ(document.PickedPoints.size(), 1u);
    EXPECT_FALSE(Pick(2, 250, 40));
    EXPECT_EQ(document.PickedPoints.size(), 2u);
    EXPECT_TRUE(Pick(3, 310, 220));
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(document.PickedPoints.empty());
    EXPECT_TRUE(document.ImgPointGroup.Points.empty());  // emptied by the intake
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto& made = dynamic_cast<const TPoint2DCollect&>(*document.Elements[0]);
    ASSERT_EQ(made.GetCount(), 3);
    // Pixel column 250 gives 0.25 * 250 + 1 = 63.5, and row 220 gives -0.25 * 220 + 2 = -53. These
    // values are exact in binary, so plain equality holds.
    EXPECT_EQ(made.Points[1].X, 63.5);
    EXPECT_EQ(made.Points[2].Y, -53.0);
    EXPECT_EQ(prototype.GetCount(), 3);
    EXPECT_EQ(prototype.Points[2].PixelX, 310);
    EXPECT_EQ(prototype.Points[2].PixelY, 220);
}

TEST_F(CloudPicks, NoPicksWantedEndsTheInputWithoutACloud)
{
    // With 0 or -2 points wanted, the first pick is already past the end: no element is made, and
    // the count and the picked points are cleared so that the next input starts afresh.
    for (int wanted : {0, -2}) {
        PointsToPick = wanted;
        EXPECT_FALSE(Pick(1, 100, 100)) << wanted;
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(document.PickedPoints.empty());
        EXPECT_TRUE(document.Elements.empty());
    }
    // A negative count is taken as zero, and a cloud without points returns a null array, which
    // callers must expect.
    prototype.SetCount(-4);
    EXPECT_EQ(prototype.GetCount(), 0);
    EXPECT_EQ(prototype.GetPoints(), nullptr);
}

TEST_F(ElementTest, CloudBoundsHitsAndGridDependOnlyOnItsPoints)
{
    TPoint2DCollect cloud = Cloud({{3, -1}, {-2, 4}, {5, 0.5}, {0, -3}});
    cloud.UpdateWorldBounds();
    EXPECT_EQ(cloud.WorldBounds.Left, -2.0);
    EXPECT_EQ(cloud.WorldBounds.Right, 5.0);
    EXPECT_EQ(cloud.WorldBounds.Top, 4.0);
    EXPECT_EQ(cloud.WorldBounds.Bottom, -3.0);
    // At 0.1 mm per pixel, x is divided by 0.1 and y also changes sign, as rows count downwards:
    // the y range -3 to 4 becomes rows -40 to 30. Refresh must run before the hit test, which
    // compares pixels.
    ViewScale = 0.1;
    cloud.Refresh(TGrid());
    EXPECT_EQ(cloud.PixelBounds, TRect(-20, -40, 50, 30));

    TPoint2D hit;
    // The point (5, 0.5) sits at pixel (50, -5), about 2.8 pixels from the probe.
    ASSERT_TRUE(cloud.HitTest(TPoint2D(48, -3, clRed), hit));
    EXPECT_EQ(hit.PointIndex, 2);
    EXPECT_EQ(hit.X, 5.0);

    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    cloud.FillPropertyGrid(TGrid(), &sg, &caption, 0, flags);
    EXPECT_EQ(caption.Caption(), "Object 1 : Point Cloud");
    EXPECT_EQ(sg.RowCount(), 2);
    EXPECT_EQ(sg.RowHeights(1), 24);
    EXPECT_EQ(sg.Cells(0, 1).str(), " Number of Input");
    EXPECT_EQ(sg.Cells(1, 1).str(), "4");
    flags[77] = false;
    cloud.FillPropertyGrid(TGrid(), &sg, &caption, 0, flags);
    EXPECT_EQ(sg.RowHeights(1), 0);

    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TBitmap view;
    view.SetSize(60, 60);
    cloud.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 1 ] Point Cloud");
    EXPECT_EQ(cloud.Points[3].PointIndex, 3);
}

TEST_F(ElementTest, EmptyCloudRecordReadsBackEmptyAndDrawsNothing)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TPoint2DCollect empty;
    empty.Number = 4;
    const std::string text = RecordText(empty);
    // After the type name come the number of points, here 0, then the element's number and its
    // checked mark.
    EXPECT_EQ(text, "Point2DCollect\n0\n4\n1\n");
    std::unique_ptr<TElement> read = CreateElement("Point2DCollect");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    EXPECT_EQ(static_cast<const TPoint2DCollect&>(*read).GetCount(), 0);
    EXPECT_EQ(read->Number, 4);
    TBitmap view;
    view.SetSize(10, 10);
    read->Draw(view.Canvas());
    read->DrawLabel(view.Canvas(), 0);
    EXPECT_TRUE(view.Canvas()->Calls().empty());

    TPoint2DCollect full = Cloud({{1, 2}, {3, 4}});
    const std::string two = RecordText(full);
    std::istringstream back(two);
    TPoint2DCollect target;
    target.ReadFromStream(back);
    ASSERT_TRUE(back);
    EXPECT_EQ(RecordText(target), two);
    // Cut inside the second point: the target keeps what it had.
    std::istringstream cut(two.substr(0, two.size() / 2 + 20));
    TPoint2DCollect kept = Cloud({{9, 9}});
    // That (9, 9) survives shows that the list is replaced only after the whole record has been
    // read. TPoint2D, by contrast, keeps the values it read before a failure.
    kept.ReadFromStream(cut);
    EXPECT_FALSE(cut);
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(kept.Points[0].X, 9.0);
}

TEST_F(ElementTest, CloudAssignmentTakesEveryPointOfTheSource)
{
    TPoint2DCollect five = Cloud({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    five.Number = 8;
    five.Checked = false;
    TPoint2DCollect two = Cloud({{9, 9}, {8, 8}});
    two.Number = 1;
    // The target grows from two points to five and takes over the checked mark, but keeps its own
    // number 1 instead of 8.
    two = five;
    ASSERT_EQ(two.GetCount(), 5);
    EXPECT_EQ(two.Points[4].X, 5.0);
    EXPECT_FALSE(two.Checked);
    EXPECT_EQ(two.Number, 1);

    TImgPointGroup group;
    five.CopyToImgPointGroup(group, false);
    ASSERT_EQ(group.Points.size(), 5u);
    EXPECT_EQ(group.Points[3].X, 4.0);
    TPoint2DCollect fromGroup;
    fromGroup.SetFromImgPointGroup(group);
    EXPECT_EQ(fromGroup.GetCount(), 5);
    EXPECT_EQ(fromGroup.Points[2].X, 3.0);
}
