// Deleting the picked, the marked and the tree's selected element into the
// undo store, taking deletions back, and the datum references that follow.
#include "DocumentForm.h"

#include "geometry/Depth.h"
#include "geometry/Rectangle.h"
#include "platform/vcl/SysUtils.h"

#include <string>
#include <vector>

using docform::DocumentFormTest;

namespace {

// Runs deletions and undos on a live document in the form fixture and checks the element list, the
// tree captions, the current index and the datum records. A test appends elements, chooses what to
// delete through PickedElementIndex, doc.Marks or the selected tree node, then calls the matching
// delete. Restored elements are appended at the end rather than put back in their old places, so
// positions shift between steps and have to be worked out anew after each one. Raw pointers taken
// beforehand serve as identities, which shows that undo returns the same objects and not copies.
class DeleteUndoTest : public DocumentFormTest {
protected:
    // Horizontal lines at y = 0, 10, 20 ...: element i is the line at 10 i.
    void AddLines(int count)
    {
        // Element i sits at y = 10 i only if the document was empty before, since the lines are
        // appended.
        for (int i = 0; i < count; ++i) AddLine(0, 10 * i, 50, 10 * i);
    }
    static void SetDatum(TStandardValue_Tolerance& record, TGeometricSet& doc, int index)
    {
        // Flag, index and pointer are set together because they must name the same element. The
        // index must be in range, as the subscript is unchecked.
        record.HasDatum = true;
        record.DatumIndex = index;
        record.Datum = doc.Elements[static_cast<size_t>(index)].get();
    }
    TLine& LineAt(int i) { return static_cast<TLine&>(*doc.Elements[static_cast<size_t>(i)]); }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const TTreeNode* node : doc.TreeNodes) captions.push_back(node->Text().c_str());
        return captions;
    }
    // Non-owning pointers for comparing identity and order; they keep no element alive.
    std::vector<const TElement*> Order() const
    {
        std::vector<const TElement*> order;
        for (const auto& e : doc.Elements) order.push_back(e.get());
        return order;
    }
};

}  // namespace

TEST_F(DeleteUndoTest, DatumOfAnotherLineReleasedAndStaysReleasedAfterUndo)
{
    AddLines(3);
    SetDatum(LineAt(2).Tolerances[TLine::ParallelismTolerance], doc, 0);
    // A limit is set as well, so the test can see that losing the datum resets the limit flag too.
    LineAt(2).Tolerances[TLine::ParallelismTolerance].UpperTolerance = 0.5;
    LineAt(2).Tolerances[TLine::ParallelismTolerance].HasUpperTolerance = true;
    const TElement* datum = doc.Elements[0].get();

    PickedElementIndex = 0;
    doc.DeleteByCall();
    const TStandardValue_Tolerance& record = LineAt(1).Tolerances[TLine::ParallelismTolerance];
    EXPECT_EQ(record.DatumIndex, -1);
    EXPECT_FALSE(record.HasDatum);
    EXPECT_FALSE(record.HasUpperTolerance);

    // Undo restores the element but not the link to it: the record keeps -1 although its former
    // datum is back at index 2.
    doc.UndoDelete();
    ASSERT_EQ(doc.Elements.size(), 3u);
    EXPECT_EQ(doc.Elements[2].get(), datum);  // back at the end
    EXPECT_EQ(LineAt(1).Tolerances[TLine::ParallelismTolerance].DatumIndex, -1);
}

TEST_F(DeleteUndoTest, HigherDatumIndicesLoweredAndReEvaluatedLowerOnesKept)
{
    AddLines(6);
    TLine& measured = AddLine(0, 100, 10, 101);
    TStandardValue_Tolerance& angularity = measured.Tolerances[TLine::AngularityTolerance];
    SetDatum(angularity, doc, 5);
    angularity.HasReferenceAngle = true;
    angularity.ReferenceAngle = 0;
    // A deliberately stale value, so that a result near 1 can only come from a new evaluation. The
    // line rises from y = 100 to 101 against a horizontal datum at reference angle 0, hence the
    // expected 1.0.
    angularity.Nominal = 99;
    SetDatum(measured.Tolerances[TLine::PerpendicularityTolerance], doc, 1);
    // A depth is line-shaped: its parallelism datum follows too.
    auto depth = std::make_unique<TDepth>();
    depth->End.SetX(1);
    TDepth& d = static_cast<TDepth&>(Append(std::move(depth)));
    SetDatum(d.Tolerances[TLine::ParallelismTolerance], doc, 4);
    TCircle& circle = AddCircle(0, 0, 1);
    SetDatum(circle.Tolerances[TCircle::ConcentricityTolerance], doc, 3);

    // Removing index 2 puts datum indices on both sides of the gap: 5, 4 and 3 drop to 4, 3 and 2,
    // while 1 stays.
    PickedElementIndex = 2;
    doc.DeleteByCall();
    EXPECT_EQ(angularity.DatumIndex, 4);
    EXPECT_NEAR(angularity.Nominal, 1.0, 1e-9);  // re-evaluated against the same datum line
    EXPECT_EQ(measured.Tolerances[TLine::PerpendicularityTolerance].DatumIndex, 1);
    EXPECT_EQ(d.Tolerances[TLine::ParallelismTolerance].DatumIndex, 3);
    EXPECT_EQ(circle.Tolerances[TCircle::ConcentricityTolerance].DatumIndex, 2);
    EXPECT_EQ(doc.Elements[4].get(), angularity.Datum);
}

TEST_F(DeleteUndoTest, RestoredLineStillNamesItsDatumAfterLaterDeletions)
{
    AddLines(4);
    SetDatum(LineAt(3).Tolerances[TLine::ParallelismTolerance], doc, 2);
    const TElement* datum = doc.Elements[2].get();
    const TElement* restored = doc.Elements[3].get();
    // The line goes into the undo store holding datum index 2. By the time it returns, its datum
    // is at 1 and index 2 holds the former element 0, so the old number would name the wrong line.
    PickedElementIndex = 3;
    doc.DeleteByCall();
    PickedElementIndex = 0;
    doc.DeleteByCall();  // the datum moves from 2 to 1
    // The second deletion undone first, then the line: [1, 2, 0, 3].
    doc.UndoDelete();
    doc.UndoDelete();
    ASSERT_EQ(doc.Elements.size(), 4u);
    ASSERT_EQ(doc.Elements[3].get(), restored);
    const int index = LineAt(3).Tolerances[TLine::ParallelismTolerance].DatumIndex;
    // Fatal, because -1 cast to size_t would index far outside the list below.
    ASSERT_GE(index, 0);
    EXPECT_EQ(doc.Elements[static_cast<size_t>(index)].get(), datum);
}

TEST_F(DeleteUndoTest, MarkedElementsLeaveTogetherAndComeBackInOrder)
{
    AddLines(6);
    const std::vector<const TElement*> before = Order();
    doc.Marks = {1, 3, 4, 9};  // 9 lies outside the list and is skipped
    doc.DeleteSelected();
    EXPECT_EQ(Order(), (std::vector<const TElement*>{before[0], before[2], before[5]}));
    EXPECT_TRUE(doc.Marks.empty());
    EXPECT_EQ(doc.CurrentIndex, 2);
    EXPECT_EQ(PickedElementIndex, 2);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[ 1 ] Line ", "[ 2 ] Line ", "[ 3 ] Line "}));

    // Nothing marked: an empty snapshot, taken by one undo of its own.
    doc.DeleteSelected();
    // The batch of three and the empty snapshot each count as one entry, so the first undo below
    // leaves three elements and only the second brings the batch back.
    EXPECT_EQ(doc.UndoStore.Count(), 2u);
    doc.UndoDelete();
    EXPECT_EQ(doc.Elements.size(), 3u);
    doc.UndoDelete();
    EXPECT_EQ(Order(), (std::vector<const TElement*>{before[0], before[2], before[5], before[1], before[3], before[4]}));
    EXPECT_EQ(doc.TreeNodes.size(), 6u);
    EXPECT_EQ(doc.TreeNodes[5]->Text(), "[ 6 ] Line ");
    EXPECT_TRUE(doc.UndoStore.Empty());
}

TEST_F(DeleteUndoTest, CaptionsRenumberedWithoutGapsAfterDeleteByCall)
{
    AddPoint(0, 0);
    AddLine(0, 0, 10, 0);
    auto rect = std::make_unique<TRectangle>();
    Append(std::move(rect));
    AddCircle(5, 5, 2);
    // The second blank belongs to the type caption, which itself starts with one. Fixing the
    // number 3 here shows that the later 2 is a renumbering.
    ASSERT_EQ(doc.TreeNodes[2]->Text(), "[ 3 ]  Rectangle");
    PickedElementIndex = 1;
    doc.DeleteByCall();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[ 1 ] Point ", "[ 2 ]  Rectangle", "[ 3 ] Circle "}));
    EXPECT_EQ(ObjectXTreeView->Items()->Count(), 3);
    // Index 0 becomes current here with three elements left, whereas DeleteSelected in the test
    // above ends on 2 with the same number left.
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(doc.CurrentIndex, 0);
    EXPECT_GT(CountColour(HighlightColor), 0);
}

TEST_F(DeleteUndoTest, OnlyElementDeletedLeavesNothingHighlighted)
{
    AddCircle(5, 5, 2);
    PickedElementIndex = 0;
    doc.DeleteByCall();
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(doc.TreeNodes.empty());
    // Both indices are 0 even with no elements, so 0 alone doesn't show that an element exists.
    EXPECT_EQ(doc.CurrentIndex, 0);
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(CountColour(HighlightColor), 0);
    doc.UndoDelete();
    EXPECT_EQ(doc.Elements.size(), 1u);
}

TEST_F(DeleteUndoTest, NothingPickedSelectedOrStoredChangesNothing)
{
    AddLines(2);
    const std::vector<const TElement*> before = Order();
    // Valid picks are 0 and 1: this tries one below, the first past the end and one far beyond.
    for (int picked : {-1, 2, 100}) {
        PickedElementIndex = picked;
        doc.DeleteByCall();
    }
    ObjectXTreeView->SetSelected(nullptr);
    doc.DeleteTreeNode();
    doc.UndoDelete();
    EXPECT_EQ(Order(), before);
    // A refused deletion stores no snapshot, unlike DeleteSelected with no marks, which stores an
    // empty one.
    EXPECT_TRUE(doc.UndoStore.Empty());
    EXPECT_EQ(doc.TreeNodes.size(), 2u);
}

TEST_F(DeleteUndoTest, SelectedTreeNodeDeleted)
{
    AddLines(3);
    const std::vector<const TElement*> before = Order();
    doc.TreeNodes[1]->SetSelected(true);
    doc.DeleteTreeNode();
    EXPECT_EQ(Order(), (std::vector<const TElement*>{before[0], before[2]}));
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(PickedElementIndex, 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[ 1 ] Line ", "[ 2 ] Line "}));
}

TEST_F(DeleteUndoTest, UndoStoreOwnsAndDestroysWhatItHolds)
{
    AddLines(2);
    PickedElementIndex = 0;
    doc.DeleteByCall();
    // Clearing the document empties the undo store too, so the undo that follows has nothing to
    // bring back.
    doc.Clear();
    EXPECT_TRUE(doc.UndoStore.Empty());
    doc.UndoDelete();
    EXPECT_TRUE(doc.Elements.empty());

    TResourceReturnManager store;
    TResourceVector kept;
    kept.push_back(std::make_unique<TPoint2D>());
    EXPECT_FALSE(store.Pop(kept));
    EXPECT_EQ(kept.size(), 1u);  // left alone
    TResourceVector withGap;
    // A null entry is accepted in a snapshot, and the store still holds it when it is destroyed at
    // the end of the test.
    withGap.push_back(nullptr);
    withGap.push_back(std::make_unique<TLine>());
    EXPECT_TRUE(store.Push(std::move(withGap)));
    EXPECT_TRUE(store.Push(TResourceVector{}));
    // The last snapshot pushed comes out first. It is the empty one, and it replaces the point in
    // kept, leaving the snapshot with the gap as the one still counted.
    EXPECT_TRUE(store.Pop(kept));
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(store.Count(), 1u);
}

TEST_F(DeleteUndoTest, DepthsDatumRecordsAreReleasedWithTheirDatum)
{
    AddLines(2);
    auto depth = std::make_unique<TDepth>();
    depth->End.SetX(1);
    TDepth& d = static_cast<TDepth&>(Append(std::move(depth)));
    for (int record : {TLine::ParallelismTolerance, TLine::AngularityTolerance, TLine::PerpendicularityTolerance})
        SetDatum(d.Tolerances[record], doc, 0);
    // Moved to datum 1 so that one deletion covers both outcomes: the two records on 0 are
    // released, and this one drops from 1 to 0 with its pointer still matching.
    SetDatum(d.Tolerances[TLine::AngularityTolerance], doc, 1);

    PickedElementIndex = 0;
    doc.DeleteByCall();
    EXPECT_EQ(d.Tolerances[TLine::ParallelismTolerance].DatumIndex, -1);
    EXPECT_FALSE(d.Tolerances[TLine::ParallelismTolerance].HasDatum);
    EXPECT_EQ(d.Tolerances[TLine::PerpendicularityTolerance].DatumIndex, -1);
    EXPECT_EQ(d.Tolerances[TLine::AngularityTolerance].DatumIndex, 0);
    EXPECT_EQ(d.Tolerances[TLine::AngularityTolerance].Datum, doc.Elements[0].get());
}

TEST_F(DeleteUndoTest, RectangleCaptionIsTheSameInEveryLanguageAndWithoutANode)
{
    Append(std::make_unique<TRectangle>());
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    EXPECT_EQ(doc.GetTypeCaption(0), " Rectangle");
    // The element stays while the document's node list is emptied, so the caption can't depend on
    // a node's text.
    doc.TreeNodes.clear();
    EXPECT_EQ(doc.GetTypeCaption(0), " Rectangle");
}
