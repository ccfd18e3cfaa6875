// New elements in the views, the current element, the check-box tree and
// the arrow keys, driven through the form's bound events.
#include "DocumentForm.h"

#include "platform/vcl/SysUtils.h"

using docform::DocumentFormTest;

namespace {

constexpr TColor White = 0xFFFFFF;

}  // namespace

TEST_F(DocumentFormTest, TwoPointsOnOneRowFillTheViewWithAFivePercentMargin)
{
    const TPoint2D& first = AddPoint(0, 0);
    const TPoint2D& second = AddPoint(100, 0);

    // The scale is machine units per pixel. The points span 100 units across 495 pixels, and the
    // margins on both sides make it 110 / 495, about 0.222. The height adds nothing because both
    // points have Y = 0.
    EXPECT_NEAR(ViewScale, 1.1 * 100 / 495, 1e-12);
    EXPECT_EQ(doc.ZoomState, 0);
    EXPECT_EQ(first.GetPixelY(), second.GetPixelY());
    const double inset = 495.0 / 22;  // the margin of 5 percent, shrunk by the scale's 1.1
    // 5 units of margin at 0.222 units per pixel are 22.5 pixels. The tolerance of one pixel
    // covers rounding to whole pixels.
    EXPECT_NEAR(first.GetPixelX(), inset, 1.0);
    EXPECT_NEAR(second.GetPixelX(), 495 - inset, 1.0);

    // One ticked node per element, the newest selected; its values shown.
    ASSERT_EQ(doc.TreeNodes.size(), 2u);
    EXPECT_EQ(doc.TreeNodes[0]->Text(), "[ 1 ] Point ");
    EXPECT_EQ(doc.TreeNodes[1]->Text(), "[ 2 ] Point ");
    EXPECT_EQ(ObjectXTreeView->CheckState(0), csChecked);
    EXPECT_EQ(ObjectXTreeView->CheckState(1), csChecked);
    EXPECT_EQ(ObjectXTreeView->Selected(), doc.TreeNodes[1]);
    EXPECT_EQ(ObjectTreeView->Items()->Count(), 0);  // nodes live in the check-box tree only
    EXPECT_EQ(doc.CurrentIndex, 1);
    // Pos counts from 1 and gives 0 when the text is not found, hence the comparison with zero.
    EXPECT_TRUE(ObjectIDPanel->Caption().Pos("2 : Point") > 0) << ObjectIDPanel->Caption().c_str();
    EXPECT_EQ(ObjectStringGrid->Cells(1, 1), FormatGridValue(100.0));

    // Both pickable by their index; the highlight stays where it was.
    EXPECT_EQ(PickPixel(first.GetPixelX(), first.GetPixelY()), 0);
    EXPECT_EQ(PickPixel(second.GetPixelX(), second.GetPixelY()), 1);
    EXPECT_EQ(PickPixel(247, 100), White);
    // Adding an element moves CurrentIndex to the newest one but leaves PickedElementIndex alone,
    // so the two differ here: 1 against 0.
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(CountColour(HighlightColor), 0);
}

// A mouse move is resolved through the pick picture: the pixel under the mouse gives the element
// index, which then becomes current, picked, selected in the tree and highlighted.
TEST_F(DocumentFormTest, HoverMakesTheElementCurrentPickedAndHighlighted)
{
    AddPoint(0, 0);
    const TLine& line = AddLine(20, -30, 80, 30);
    AddCircle(80, -20, 5);
    const TPoint onLine(line.Mid.GetPixelX(), line.Mid.GetPixelY());
    // Makes sure the chosen pixel really carries the line's index; otherwise the move below would
    // test the background instead.
    ASSERT_EQ(PickPixel(onLine.x, onLine.y), 1);

    Move(QPoint(onLine.x, onLine.y));
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(PickedElementIndex, 1);
    EXPECT_EQ(ObjectXTreeView->Selected(), doc.TreeNodes[1]);
    EXPECT_EQ(ViewPixel(line.Start.GetPixelX(), line.Start.GetPixelY()), HighlightColor);
    const int highlighted = CountColour(HighlightColor);
    EXPECT_GT(highlighted, 10);

    // The left button held, box-selection mode: nothing changes and nothing
    // is drawn. Background and outside the picture: the current element is
    // drawn with its own pen again, the rest stays.
    struct Case {
        const char* What;
        QPoint At;
        Qt::MouseButtons Held;
        uint8_t Mode;
        // Expected number of highlighted pixels after the move: the count taken above where the
        // highlight must stay, 0 where it must be taken away.
        int Highlighted;
    } cases[] = {
        {"left held over the first point", QPoint(doc.Elements[0]->PixelBounds.Left, doc.Elements[0]->PixelBounds.Top),
         Qt::LeftButton, SelectNothing, highlighted},
        {"box selection over the circle",
         QPoint(doc.Elements[2]->PixelBounds.Left,
                (doc.Elements[2]->PixelBounds.Top + doc.Elements[2]->PixelBounds.Bottom) / 2),
         Qt::NoButton, SelectMarkBox, highlighted},
        {"outside", QPoint(-20, 600), Qt::NoButton, SelectNothing, 0},
        {"background", QPoint(5, 5), Qt::NoButton, SelectNothing, 0},
    };
    // The cases run on one document and their order matters. The first two must leave the
    // highlight standing, the third removes it, and the last starts without one.
    for (const Case& c : cases) {
        // The position must not lie on the line, because moving over the element that is already
        // current would leave the indexes unchanged for the wrong reason.
        ASSERT_NE(PickPixel(c.At.x(), c.At.y()), 1) << c.What;
        // The mode stays in the document after a move, so it is set anew for each case.
        doc.SelectMode = c.Mode;
        Move(c.At, c.Held);
        EXPECT_EQ(doc.CurrentIndex, 1) << c.What;
        EXPECT_EQ(PickedElementIndex, 1) << c.What;
        EXPECT_EQ(ObjectXTreeView->Selected(), doc.TreeNodes[1]) << c.What;
        EXPECT_EQ(CountColour(HighlightColor), c.Highlighted) << c.What;
    }
}

TEST_F(DocumentFormTest, APickValueThatIsNoElementIndexCountsAsBackground)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    // With two elements the valid indexes are 0 and 1. A 7 taken at face value would reach past
    // the end of the element list.
    InspectionBackImage1->Canvas()->SetPixels(30, 30, 7);
    Move(QPoint(30, 30));
    // 1 comes from adding the second point, not from the move.
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(CountColour(HighlightColor), 0);
}

TEST_F(DocumentFormTest, AClickOnANodesBoxTogglesItsTickAndTheElementsCheckedFlag)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    AddPoint(50, 50);
    ASSERT_EQ(ObjectXTreeView->Selected(), doc.TreeNodes[2]);

    // The second argument chooses the spot that is clicked: true for the tick box, false for the
    // label. A click on the box also selects the node, so current, picked and shown index follow.
    ClickNode(0, true);
    EXPECT_EQ(ObjectXTreeView->CheckState(0), csUnchecked);
    EXPECT_FALSE(doc.Elements[0]->Checked);
    EXPECT_EQ(ObjectXTreeView->Selected(), doc.TreeNodes[0]);
    EXPECT_EQ(doc.CurrentIndex, 0);
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(doc.ShownIndex, 0);
    EXPECT_GT(CountColour(HighlightColor), 0);

    ClickNode(0, true);
    EXPECT_EQ(ObjectXTreeView->CheckState(0), csChecked);
    EXPECT_TRUE(doc.Elements[0]->Checked);

    // The label selects without touching the tick.
    doc.Elements[1]->Checked = false;
    // Flag and tick are both set by hand so that they start out in agreement. A label click that
    // toggled anything would turn one of them back on.
    ObjectXTreeView->SetCheckState(1, csUnchecked);
    ClickNode(1, false);
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(ObjectXTreeView->CheckState(1), csUnchecked);
    EXPECT_FALSE(doc.Elements[1]->Checked);
    EXPECT_TRUE(doc.Elements[2]->Checked);

    // No node selected: nothing changes.
    ObjectXTreeView->SetSelected(nullptr);
    doc.SelectFromTreeNode();
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(PickedElementIndex, 1);
}

// The third point is current at the start, so the steps run 2, 1, 0, 0, 1, 2, 2 and stay at 2 for
// the left arrow, which is no list movement.
TEST_F(DocumentFormTest, ArrowKeysStopAtBothEndsAndStillRedrawTheHighlight)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    AddPoint(50, 50);
    struct Step {
        int Key;
        int Current;
    } steps[] = {
        {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1},
        {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Left, 2},
    };
    for (const Step& s : steps) {
        // Redraws the elements without a highlight. The coloured pixel found after the key must
        // then come from that key press, even at an end where the index does not change.
        doc.RefreshAllElements();
        ASSERT_EQ(CountColour(HighlightColor), 0);
        Key(s.Key);
        EXPECT_EQ(doc.CurrentIndex, s.Current);
        EXPECT_EQ(PickedElementIndex, s.Current);
        EXPECT_EQ(doc.ShownIndex, s.Current);
        const TPoint2D& p = static_cast<const TPoint2D&>(*doc.Elements[static_cast<size_t>(s.Current)]);
        EXPECT_EQ(ViewPixel(p.GetPixelX() + 1, p.GetPixelY()), HighlightColor) << s.Current;
    }
}

TEST_F(DocumentFormTest, ArrowKeysOnAnEmptyDocumentDrawNothing)
{
    // copy() makes a separate set of pixels, so later drawing cannot alter it and the comparison
    // below covers the whole picture.
    const QImage before = InspectImg->Picture()->Bitmap()->Image().copy();
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(doc.CurrentIndex, 0);
    EXPECT_EQ(InspectImg->Picture()->Bitmap()->Image(), before);
}

TEST_F(DocumentFormTest, RebuiltTreesNumberTheNodesAnewWithTicksFromTheFlags)
{
    AddPoint(0, 0);
    AddLine(0, 0, 50, 50);
    AddCircle(20, 20, 5);
    // Erasing from the list directly leaves the tree nodes out of date until RebuildViews. The
    // circle moves down to index 1, which is the element unticked next.
    doc.Elements.erase(doc.Elements.begin());
    doc.Elements[1]->Checked = false;
    doc.RebuildViews();
    ASSERT_EQ(doc.TreeNodes.size(), 2u);
    EXPECT_EQ(ObjectXTreeView->Items()->Count(), 2);
    // The number in the label is the position in the list plus one, not a lasting identity: the
    // line was added second and is now 1.
    EXPECT_EQ(doc.TreeNodes[0]->Text(), "[ 1 ] Line ");
    EXPECT_EQ(doc.TreeNodes[1]->Text(), "[ 2 ] Circle ");
    EXPECT_EQ(ObjectXTreeView->CheckState(0), csChecked);
    EXPECT_EQ(ObjectXTreeView->CheckState(1), csUnchecked);
    EXPECT_TRUE(ObjectXTreeView->Visible());
}

TEST_F(DocumentFormTest, WhileADxfDrawingIsReadNewElementsDoNotRefitTheView)
{
    doc.DxfInputActive = true;
    for (int i = 0; i < 20; ++i)
        AddPoint(i * 40.0, i * -25.0);
    // Scale and origin still have the values from Init, although the points reach far outside the
    // view. Nodes and the current index are kept up to date all the same.
    EXPECT_DOUBLE_EQ(ViewScale, 1.0);
    EXPECT_EQ(doc.Grid.GetOriginPixel(), TPoint(247, 207));
    EXPECT_EQ(doc.TreeNodes.size(), 20u);
    EXPECT_EQ(doc.CurrentIndex, 19);

    doc.DxfInputActive = false;
    // The refit left out during reading is made up for by this single call once the flag is
    // cleared.
    doc.RedrawAll();
    // The points span 19 * 40 = 760 units across and 19 * 25 = 475 down. 760 / 495 is about 1.54
    // and 475 / 414 about 1.15, so the width decides the scale.
    EXPECT_NEAR(ViewScale, 1.1 * 760 / 495, 1e-9);
}

TEST_F(DocumentFormTest, CheckStatesOutsideTheNodesReadNoneAndAreNotWritten)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    // One index before the first node, one just past the last, and one far beyond.
    for (int index : {-1, 2, 1000}) {
        EXPECT_EQ(ObjectXTreeView->CheckState(index), csNone) << index;
        ObjectXTreeView->SetCheckState(index, csUnchecked);
    }
    // The writes above must not have landed on a neighbouring node, so both ticks are read again.
    EXPECT_EQ(ObjectXTreeView->CheckState(0), csChecked);
    EXPECT_EQ(ObjectXTreeView->CheckState(1), csChecked);
    EXPECT_EQ(ObjectXTreeView->Items()->Count(), 2);
}
