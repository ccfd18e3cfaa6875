// Choosing a tool and the dispatch of presses on the feature view.
#include "DocumentForm.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/MiddleSeparateLine.h"
#include "geometry/ParallelLine.h"
#include "geometry/PointCircleTangentLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "geometry/TwoCircleTangentLine.h"
#include "geometry/TwoLineCrossPoint.h"

#include <algorithm>
#include <span>
#include <vector>

using docform::DocumentFormTest;

TEST_F(DocumentFormTest, ChoosingAToolWritesItsFirstStepTextFromTheWantedPicks)
{
    // Each string is the caption expected after the choice, for PointsToPick 3 and 5. With N for
    // PointsToPick, the number after the first slash is fixed for codes 0, 1, 5, 7, 8, 12 and 18,
    // N for 2, 4 and 14 to 17, N + 1 for 13, N + 2 for 9 and 10, and 2N for 6, 11 and 19. Code 9
    // thus gives 5 and 7, code 6 gives 6 and 10.
    struct Case {
        uint16_t Code;
        const char* WithThree;
        const char* WithFive;
    } cases[] = {
        {0, "0/1:0/1", "0/1:0/1"},   {1, "0/2:0/1", "0/2:0/1"},   {2, "0/3:0/1", "0/5:0/1"},
        {4, "0/3:0/1", "0/5:0/1"},   {5, "0/2:0/1", "0/2:0/1"},   {6, "0/6:0/2", "0/10:0/2"},
        {7, "0/4:0/2", "0/4:0/2"},   {8, "0/3:0/2", "0/3:0/2"},   {9, "0/5:0/2", "0/7:0/2"},
        {10, "0/5:0/2", "0/7:0/2"},  {11, "0/6:0/2", "0/10:0/2"}, {12, "0/4:0/2", "0/4:0/2"},
        {13, "0/4:0/2", "0/6:0/2"},  {14, "0/3:0/1", "0/5:0/1"},  {15, "0/3:0/1", "0/5:0/1"},
        {16, "0/3:0/1", "0/5:0/1"},  {17, "0/3:0/1", "0/5:0/1"},  {18, "0/4:0/2", "0/4:0/2"},
        {19, "0/6:0/2", "0/10:0/2"},
    };
    for (const Case& c : cases) {
        for (int wanted : {3, 5}) {
            PointsToPick = wanted;
            // Overwritten before each choice, so that a caption left from the row before cannot
            // pass for a new one.
            ObjectStepPnl->SetCaption("before");
            doc.SetToolKind(c.Code);
            EXPECT_EQ(doc.ToolKind, c.Code);
            EXPECT_EQ(ObjectStepPnl->Caption(), wanted == 3 ? c.WithThree : c.WithFive) << c.Code << " N=" << wanted;
        }
    }
    // No geometry tool has the code 3; the codes from 1000 on keep the text.
    for (uint16_t code : {3, 20, 1000, 1001, 1002, 1010}) {
        ObjectStepPnl->SetCaption("kept");
        doc.SetToolKind(code);
        // ToolKind is signed while the codes here are unsigned, hence the cast; the codes in the
        // list all fit.
        EXPECT_EQ(doc.ToolKind, static_cast<int16_t>(code));
        EXPECT_EQ(ObjectStepPnl->Caption(), "kept") << code;
    }
}

TEST_F(DocumentFormTest, ChoosingAToolDropsThePicksOfTheToolBefore)
{
    AddPoint(0, 0);
    doc.SetToolKind(8);
    doc.PickedPoints.push_back(TPoint2D());
    // Flags are set on two different work objects, so a reset that reached just one of them would
    // fail below.
    doc.PointLineDisPrototype.PickFlags = {true, false, true, false};
    doc.MiddlePointLinePrototype.PickFlags = {true, true};
    PickCount = 2;

    // The same code again: the reset must not depend on the tool having changed.
    doc.SetToolKind(8);
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(doc.PointLineDisPrototype.PickFlags, (std::array<bool, 4>{}));
    EXPECT_EQ(doc.MiddlePointLinePrototype.PickFlags, (std::array<bool, 2>{}));
    EXPECT_EQ(PickCount, 0);
}

TEST_F(DocumentFormTest, RightPressesWithoutAHandlerOrOnAnEmptyListDoNothing)
{
    // With three points wanted, choosing code 2 writes "0/3:0/1", the caption that the check below
    // expects to find untouched.
    PointsToPick = 3;
    const auto unchanged = [this](const char* what, int code) {
        EXPECT_EQ(ObjectStepPnl->Caption(), "0/3:0/1") << what << code;
        EXPECT_EQ(PickCount, 0) << what << code;
        EXPECT_TRUE(doc.PickedPoints.empty()) << what << code;
        EXPECT_EQ(doc.ToolKind, code) << what << code;
    };
    // Without a handler; the constructions of two circles have one, which
    // an empty list does not reach either.
    const int16_t codes[] = {0, 1000, 1001, 3, 555};
    const int16_t constructions[] = {11, 19};
    for (const auto& set : {std::span<const int16_t>(codes), std::span<const int16_t>(constructions)}) {
        for (int16_t code : set) {
            doc.SetToolKind(2);
            // Written directly, past SetToolKind, so the caption and the empty picks of code 2
            // stay as the known state that a press could disturb.
            doc.ToolKind = code;
            RightClick(QPoint(100, 100));
            unchanged("empty list, code ", code);
            EXPECT_TRUE(doc.Elements.empty());
        }
    }
    const TPoint2D& point = AddPoint(0, 0);
    // The constructions are left out of this round, because with an element in the list a press
    // can reach their handler.
    for (int16_t code : codes) {
        doc.SetToolKind(2);
        doc.ToolKind = code;
        RightClick(QPoint(point.GetPixelX(), point.GetPixelY()));
        doc.HandleImageClick(mbMiddle, point.GetPixelX(), point.GetPixelY());
        unchanged("one point, code ", code);
        EXPECT_EQ(doc.Elements.size(), 1u);
    }
}

TEST_F(DocumentFormTest, LeftPressWithoutABoxModeShowsTheCurrentElementAgain)
{
    AddPoint(0, 0);
    AddPoint(40, 25);
    // The first point is made current although the second was added last, so the zeros expected
    // below can come from the first alone.
    doc.CurrentIndex = 0;
    doc.ClearPropertyGrid();
    // Both displays must be empty before the press, or the values found afterwards would prove
    // nothing.
    ASSERT_EQ(ObjectStringGrid->Cells(1, 1), "");
    ASSERT_EQ(ObjectIDPanel->Caption(), "");

    Press(QPoint(5, 5));
    Release(QPoint(5, 5));
    EXPECT_EQ(ObjectStringGrid->Cells(1, 1), FormatGridValue(0.0));
    EXPECT_EQ(ObjectStringGrid->Cells(1, 2), FormatGridValue(0.0));
    // Pos counts from 1 and gives 0 for text not found. The panel numbers elements from 1, so
    // index 0 reads as "1 : Point".
    EXPECT_TRUE(ObjectIDPanel->Caption().Pos("1 : Point") > 0);
    EXPECT_EQ(doc.ShownIndex, 0);
    EXPECT_FALSE(doc.BoxDragging);

    // A current index outside the list shows nothing.
    doc.CurrentIndex = 7;
    Press(QPoint(5, 5));
    Release(QPoint(5, 5));
    EXPECT_EQ(ObjectStringGrid->Cells(1, 1), "");
    // The grid is emptied, but ShownIndex keeps the element shown last.
    EXPECT_EQ(doc.ShownIndex, 0);
}

TEST_F(DocumentFormTest, ChoosingAToolOrClearingClearsTheFlagsOfEveryWorkObject)
{
    // The centre-to-line work object has two sets: the point-to-line
    // distance's and its own.
    const std::vector<std::span<bool>> flagSets = {
        doc.MiddlePointLinePrototype.PickFlags,
        doc.TwoCircleCenterDisPrototype.PickFlags,
        doc.TwoLineCrossPointPrototype.PickFlags,
        doc.PointLineDisPrototype.PickFlags,
        doc.CircleCenterLineDisPrototype.TPointLineDis::PickFlags,
        doc.CircleCenterLineDisPrototype.PickFlags,
        doc.CircleLineCrossPointsPrototype.PickFlags,
        doc.TwoCircleCrossPointsPrototype.PickFlags,
        doc.PointCircleTangentLinePrototype.PickFlags,
        doc.MiddleSeparateLinePrototype.PickFlags,
        doc.ParallelLinePrototype.PickFlags,
        doc.TwoCircleTangentLinePrototype.PickFlags,
    };
    // The spans refer to the arrays inside doc, so filling them sets the flags of the work objects
    // themselves.
    const auto setAll = [&] {
        for (std::span<bool> flags : flagSets) std::fill(flags.begin(), flags.end(), true);
    };
    const auto expectClear = [&](const char* after) {
        // The number in a failure message is the position in flagSets, not a tool code.
        for (size_t i = 0; i < flagSets.size(); ++i)
            for (bool flag : flagSets[i]) EXPECT_FALSE(flag) << after << ", work object " << i;
    };
    setAll();
    doc.SetToolKind(18);
    expectClear("choosing a tool");
    // Set once more, since choosing the tool has cleared them and the check after Clear would
    // otherwise pass without Clear doing anything.
    setAll();
    doc.Clear();
    expectClear("clearing");
}
