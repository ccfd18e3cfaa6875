/*
 * Checks TDepth, a line that also carries two Z readings and the size of their difference. A
 * helper builds a computed depth, and the tests follow it through its record, grid row, tree node,
 * unit conversion and assignment. Depth is a stored value: ComputeDepth sets it from the readings,
 * while reading a record takes it as written.
 */
#include "ElementTestSupport.h"
#include "PickSupport.h"

#include "geometry/Depth.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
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

// ComputeDepth comes last because it works from the two readings. Start and End differ as well,
// but have no part in the result: readings 5 and 2 give 3.
TDepth Reading(double first, double second)
{
    TDepth depth;
    depth.Start.X = 10.0;
    depth.Start.Y = 20.0;
    depth.End.X = 12.0;
    depth.End.Y = 21.0;
    depth.FirstZ = first;
    depth.SecondZ = second;
    depth.ComputeDepth();
    return depth;
}

}  // namespace

TEST_F(ElementTest, DepthIsTheSizeOfTheZDifferenceEitherWayRound)
{
    EXPECT_EQ(Reading(5.0, 2.0).Depth, 3.0);
    EXPECT_EQ(Reading(2.0, 5.0).Depth, 3.0);
    TDepth fresh;
    EXPECT_EQ(fresh.GetTypeName(), "Depth");
    EXPECT_EQ(fresh.PenColor, static_cast<TColor>(0xFFFFFF));
}

TEST_F(ElementTest, DepthRecordWritesTheNumberTwiceAndKeepsTheStoredDepth)
{
    TDepth depth = Reading(5.0, 2.0);
    depth.Number = 12;
    depth.DepthTolerance.HasNominal = true;
    depth.DepthTolerance.Nominal = 3.05;
    std::string text = RecordText(depth);
    EXPECT_EQ(text.substr(0, 6), "Depth\n");
    // The lines hold the first reading, the second and the stored depth. Searching for them
    // together marks where the line's own record ends.
    const std::string tail = "\n5\n2\n3\n";
    const size_t zs = text.find(tail);
    ASSERT_NE(zs, std::string::npos);
    EXPECT_EQ(text.substr(zs - 5, 5), "\n12\n1");  // the line record ends with Number, Checked
    EXPECT_EQ(text.substr(text.size() - 4), "\n12\n");

    // A stored depth that is not the difference of the readings is kept.
    text.replace(zs, tail.size(), "\n5\n2\n2.5\n");
    std::unique_ptr<TElement> read = CreateElement("Depth");
    ASSERT_NE(read, nullptr);
    std::istringstream in(text);
    read->ReadFromStream(in);
    ASSERT_TRUE(in);
    const auto& back = static_cast<const TDepth&>(*read);
    EXPECT_EQ(back.Depth, 2.5);
    EXPECT_EQ(back.FirstZ, 5.0);
    EXPECT_EQ(back.Number, 12);
    EXPECT_EQ(back.DepthTolerance.Nominal, 3.05);
    EXPECT_EQ(back.End.X, 12.0);

    TDepth cut;
    // Dropping the last four characters removes the second copy of the number, so the read must
    // fail although everything before it is complete.
    std::istringstream shorter(text.substr(0, text.size() - 4));
    cut.ReadFromStream(shorter);
    EXPECT_FALSE(shorter);
}

TEST_F(ElementTest, DepthGridRowFollowsFlag78)
{
    TDepth depth = Reading(1.0, 1.25);
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    ExportItemFlags flags;
    depth.FillPropertyGrid(TGrid(), &sg, &caption, 2, flags);
    EXPECT_EQ(caption.Caption(), "Object 3 :  Height");
    EXPECT_EQ(sg.RowCount(), 2);
    EXPECT_EQ(sg.RowHeights(1), 24);
    EXPECT_EQ(sg.Cells(0, 1).str(), " Height");
    EXPECT_EQ(sg.Cells(1, 1).str(), "0.250");
    EXPECT_EQ(sg.Cells(2, 1).str(), "0.250");  // default nominal
    flags[78] = false;
    // The neighbouring flag is switched on so that a row tied to the wrong index would stay
    // visible.
    flags[77] = true;
    depth.FillPropertyGrid(TGrid(), &sg, &caption, 2, flags);
    EXPECT_EQ(sg.RowHeights(1), 0);
    // The line's own records get no default nominals from the depth.
    EXPECT_EQ(depth.Tolerances[TLine::StartXTolerance].Nominal, 0.0);
}

TEST_F(ElementTest, DepthTreeNodeIsCaptionedHeight)
{
    TDepth depth = Reading(0.0, 1.0);
    depth.Start.PointIndex = 7;
    // Called before the pixel position is set by hand, so that it can't overwrite the values the
    // label check relies on.
    depth.UpdateMidPoint();
    depth.Mid.PixelX = 20;
    depth.Mid.PixelY = 10;
    TTreeView tree(nullptr);
    std::vector<TTreeNode*> nodes;
    TBitmap view;
    view.SetSize(40, 40);
    depth.AddTreeNode(view.Canvas(), nullptr, &tree, nodes, 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Text(), "[ 1 ]  Height");
    EXPECT_EQ(nodes[0]->ImageIndex(), 2);
    EXPECT_EQ(nodes[0]->StateIndex(), 2);
    // The label hangs on the midpoint, 3 pixels right and down: (20, 10) gives (23, 13).
    EXPECT_EQ(depth.LabelRect, TRect(23, 13, 29, 25));
    EXPECT_EQ(depth.Start.PointIndex, 7);  // the points are not numbered
}

TEST_F(ElementTest, DepthInchRoundTripAndAssignment)
{
    // The readings are 1 and 2 inches, so the depth is 1 inch, or 25.4 after the way back.
    TDepth depth = Reading(25.4, 50.8);
    depth.DepthTolerance.UpperTolerance = 0.254;
    depth.ToInch();
    EXPECT_NEAR(depth.FirstZ, 1.0, 1e-12);
    EXPECT_NEAR(depth.Depth, 1.0, 1e-12);
    EXPECT_NEAR(depth.Start.X, 10.0 / 25.4, 1e-12);
    EXPECT_NEAR(depth.DepthTolerance.UpperTolerance, 0.01, 1e-12);
    depth.ToMillimetre();
    EXPECT_NEAR(depth.SecondZ, 50.8, 1e-12);
    EXPECT_NEAR(depth.Depth, 25.4, 1e-12);
    EXPECT_NEAR(depth.End.Y, 21.0, 1e-12);

    // Switched from its default so that the copy can show that assignment carries the flag along.
    depth.Checked = false;
    TDepth copy;
    copy = depth;
    EXPECT_EQ(copy.GetTypeName(), "Depth");
    EXPECT_NEAR(copy.Depth, 25.4, 1e-12);
    EXPECT_NEAR(copy.DepthTolerance.UpperTolerance, 0.254, 1e-12);
    EXPECT_FALSE(copy.Checked);
    EXPECT_NEAR(copy.End.X, 12.0, 1e-12);
    // Asking the copy for a new element must give another depth and not the plain line it is built
    // on.
    std::unique_ptr<TElement> made = copy.CreateNew();
    EXPECT_EQ(made->GetTypeName(), "Depth");
}
