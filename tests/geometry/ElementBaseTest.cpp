/*
 * Checks what the elements have in common: the width of the number label, the in-view test, the
 * heights of the output rows, the default state and the base part of a record. The first three are
 * tables of cases run through value-parameterised suites, where each row is a test of its own and
 * PrintTo gives the text shown when it fails. The view cases also derive from ElementTest, so each
 * starts from reset view settings.
 */
#include "ElementTestSupport.h"

#include "geometry/Element.h"
#include "geometry/Point2D.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

struct LabelCase {
    int Number;
    int Width;
};

static void PrintTo(const LabelCase& c, std::ostream* os) { *os << "Number" << c.Number; }

class LabelBox : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelBox, WidensWithTheDigitsOfTheNumber)
{
    EXPECT_EQ(LabelBoxWidth(GetParam().Number), GetParam().Width);
}

// The width grows by 6 per digit up to four digits, so 999 gives 18 and 1000 gives 24. With five
// digits it jumps to 36, and six digits get no more.
INSTANTIATE_TEST_SUITE_P(Numbers, LabelBox,
                         ::testing::Values(LabelCase{1, 6}, LabelCase{9, 6}, LabelCase{10, 12}, LabelCase{99, 12},
                                           LabelCase{100, 18}, LabelCase{999, 18}, LabelCase{1000, 24},
                                           LabelCase{9999, 24}, LabelCase{10000, 36}, LabelCase{123456, 36}));

struct ViewCase {
    TRect Bounds;
    bool InView;
};

static void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << "Rect" << c.Bounds.Left << '_' << c.Bounds.Top << '_' << c.Bounds.Right << '_' << c.Bounds.Bottom
        << (c.InView ? "_InView" : "_OutOfView");
}

class ElementInView : public ElementTest, public ::testing::WithParamInterface<ViewCase> {};

// Both limits are inclusive: a left edge at 495 is in view and 496 is not, a right edge at 0 is
// and -1 is not.
TEST_P(ElementInView, CountsTouchingTheBorderAsInView)
{
    TPoint2D p;
    p.PixelBounds = GetParam().Bounds;
    EXPECT_EQ(p.IsInView(), GetParam().InView);
}

// The view is 495 x 414 pixels.
INSTANTIATE_TEST_SUITE_P(AtTheBorders, ElementInView,
                         ::testing::Values(ViewCase{TRect(495, 10, 500, 20), true},
                                           ViewCase{TRect(496, 10, 500, 20), false},
                                           ViewCase{TRect(-10, 10, 0, 20), true},
                                           ViewCase{TRect(-10, 10, -1, 20), false},
                                           ViewCase{TRect(10, 414, 20, 420), true},
                                           ViewCase{TRect(10, 415, 20, 420), false},
                                           ViewCase{TRect(10, -10, 20, 0), true},
                                           ViewCase{TRect(10, -10, 20, -1), false},
                                           ViewCase{TRect(-100, -100, 600, 600), true}));

// Flags[i] and Heights[i] both describe grid row i + 1, because row 0 is the heading. Heights
// needs at least Rows - 1 entries, as the test indexes it by row - 1.
struct RowRuleCase {
    int Rows;
    std::vector<bool> Flags;
    std::vector<int> Heights;
};

static void PrintTo(const RowRuleCase& c, std::ostream* os)
{
    *os << "Rows" << c.Rows << "_Flags";
    for (bool flag : c.Flags) *os << (flag ? '1' : '0');
}

class OutputRowRule : public ::testing::TestWithParam<RowRuleCase> {};

TEST_P(OutputRowRule, ShowsChosenRowsAndCollapsesTheOthers)
{
    const RowRuleCase& c = GetParam();
    ExportItemFlags flags;
    const int first = 20;
    for (size_t i = 0; i < c.Flags.size(); ++i) flags[first + static_cast<int>(i)] = c.Flags[i];
    TStringGrid grid(nullptr);
    grid.SetRowCount(c.Rows);
    // 17 is none of the heights in the cases, so a rule that touched the heading would show.
    grid.SetRowHeight(0, 17);
    ApplyOutputRowRule(&grid, c.Rows, flags, first);
    EXPECT_EQ(grid.RowHeights(0), 17);
    for (int row = 1; row < c.Rows; ++row) EXPECT_EQ(grid.RowHeights(row), c.Heights[row - 1]) << "row " << row;
}

// A chosen row gets 24. An unchosen one gets -1 if the next row is unchosen too, and 0 if the next
// is chosen or there is none: {true, false, false} gives 24, -1, 0.
INSTANTIATE_TEST_SUITE_P(Blocks, OutputRowRule,
                         ::testing::Values(RowRuleCase{4, {false, false, true}, {-1, 0, 24}},
                                           RowRuleCase{4, {true, true, true}, {24, 24, 24}},
                                           RowRuleCase{4, {false, true, false}, {0, 24, 0}},
                                           RowRuleCase{4, {true, false, false}, {24, -1, 0}},
                                           RowRuleCase{2, {false}, {0}}));

TEST(ElementBase, StartsCheckedWithNoStepAndAUnitPen)
{
    const TPoint2D p;
    EXPECT_EQ(p.PenWidth, 1);
    EXPECT_EQ(p.PenStyle, psSolid);
    EXPECT_EQ(p.Number, -1);
    EXPECT_FALSE(p.SecondResult);
    EXPECT_FALSE(p.Selected);
    EXPECT_TRUE(p.Checked);
    EXPECT_EQ(p.PixelBounds, TRect(0, 0, 0, 0));
    EXPECT_EQ(p.WorldBounds.Top, 0.0);
}

TEST(ElementBase, BaseRecordHoldsPenAndCheckMark)
{
    TPoint2D p;
    p.PenColor = 0x123456;
    p.PenWidth = 3;
    p.Checked = false;
    std::ostringstream out;
    // The qualified call writes the base part alone, without virtual dispatch; 0x123456 is 1193046
    // in decimal.
    p.TElement::WriteToStream(out);
    EXPECT_EQ(out.str(), "1193046\n3\n0\n");

    TPoint2D back;
    // The 5 must be read as a number and count as true; extracting it straight into a bool would
    // set failbit.
    std::istringstream in("255\n2\n5\n");
    back.TElement::ReadFromStream(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(back.PenColor, 255);
    EXPECT_EQ(back.PenWidth, 2);
    EXPECT_TRUE(back.Checked);
}
