// Many elements at once into a document bound to its views: a measurement
// file loaded, a DXF drawing's image elements added, a deletion of many
// elements undone. Each fills the trees in one batch and redraws once; the
// trees (nodes, ticks, the selected and current node), the value grid and
// both pictures must be what adding the elements one at a time leaves.
#include "app/XTreeView.h"
#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "texts/VmMessage.h"

#include "support/TempFolder.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document bound as the main window binds it: the feature view and pick
// picture in their scroll box, both trees, the value grid and the ID panel.
struct TBoundDocument {
    TBoundDocument()
    {
        form.SetBounds(0, 0, 1100, 800);
        form.Show();
        auto* step = new TPanel(&form, &form);
        tree = new TTreeView(&form, &form);
        tree->SetBounds(0, 30, 250, 170);
        xtree = new TXTreeView(&form, &form);
        xtree->SetBounds(0, 30, 250, 170);
        id = new TPanel(&form, &form);
        grid = new TStringGrid(&form, &form);
        grid->SetColCount(4);
        grid->SetRowCount(20);
        auto* box = new TScrollBox(&form, &form);
        box->SetBounds(0, 210, 500, 420);
        view = new TImage(&form, box);
        view->SetBounds(0, 0, 495, 414);
        pick = new TImage(&form, box);
        pick->SetBounds(0, 0, 495, 414);
        pick->Hide();
        auto* report = new TImage(&form, box);
        report->Hide();
        doc.Init(step, view, pick, tree, xtree, grid, id, box, report);
    }

    // The elements appended one at a time, each with its node made current,
    // then one redraw: what loading a file did element by element.
    void AddOneAtATime(std::vector<std::unique_ptr<TElement>> elements)
    {
        for (auto& e : elements) {
            e->WorldToPixel(doc.Grid);
            e->UpdateWorldBounds();
            doc.Elements.push_back(std::move(e));
            doc.AddNodeForNewest();
        }
    }

    TForm form{nullptr};
    TTreeView* tree;
    TXTreeView* xtree;
    TPanel* id;
    TStringGrid* grid;
    TImage* view;
    TImage* pick;
    TGeometricSet doc;
};

// Points, lines, circles and arcs over a field, some unticked.
std::vector<std::unique_ptr<TElement>> Elements(int count)
{
    std::vector<std::unique_ptr<TElement>> all;
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(i * 17.3, 120.0) - 60.0;
        const double y = std::fmod(i * 11.9, 90.0) - 45.0;
        std::unique_ptr<TElement> e;
        switch (i % 4) {
        case 0: {
            auto p = std::make_unique<TPoint2D>();
            p->SetX(x);
            p->SetY(y);
            e = std::move(p);
            break;
        }
        case 1: {
            auto l = std::make_unique<TLine>();
            l->Start.SetX(x);
            l->Start.SetY(y);
            l->End.SetX(x + 9.5);
            l->End.SetY(y - 4.25);
            l->UpdateLength();
            l->UpdateMidPoint();
            e = std::move(l);
            break;
        }
        case 2: {
            auto c = std::make_unique<TCircle>();
            c->Center.SetX(x);
            c->Center.SetY(y);
            c->Radius = 2 + i % 3;
            c->Diameter = 2 * c->Radius;
            e = std::move(c);
            break;
        }
        default: {
            auto a = std::make_unique<TArc>();
            a->SetPointCount(3);
            const double angles[] = {0.2, 1.4, 0.8};
            for (int k = 0; k < 3; ++k) {
                a->Points[k].SetX(x + 4 * std::cos(angles[k]));
                a->Points[k].SetY(y + 4 * std::sin(angles[k]));
            }
            a->Compute();
            e = std::move(a);
        }
        }
        e->Checked = i % 5 != 3;
        all.push_back(std::move(e));
    }
    return all;
}

struct TNodeLook {
    std::string Text;
    int State, Image;
    bool operator==(const TNodeLook&) const = default;
};

std::vector<TNodeLook> Nodes(const TCustomTreeView& tree)
{
    std::vector<TNodeLook> out;
    for (TTreeNode* n = tree.Items()->GetFirstNode(); n; n = n->GetNext())
        out.push_back({n->Text().c_str(), n->StateIndex(), n->ImageIndex()});
    return out;
}

int SelectedIndex(const TCustomTreeView& tree) { return tree.Selected() ? tree.Selected()->AbsoluteIndex() : -1; }

// The row of the Qt tree's current item: what the operator sees selected.
int ShownCurrentRow(const TCustomTreeView& tree)
{
    auto* qt = static_cast<QTreeWidget*>(tree.Widget());
    return qt->currentItem() ? qt->indexOfTopLevelItem(qt->currentItem()) : -1;
}

// What the operator sees of a document: its trees, current element, value
// grid, ID panel and both pictures.
struct TViews {
    explicit TViews(TBoundDocument& d)
        : Elements(d.doc.Elements.size()), XNodes(Nodes(*d.xtree)), PlainNodes(Nodes(*d.tree)),
          Selected(SelectedIndex(*d.xtree)), Shown(ShownCurrentRow(*d.xtree)), Current(d.doc.CurrentIndex),
          Id(d.id->Caption().c_str()), View(d.view->Picture()->Bitmap()->Image()),
          Pick(d.pick->Picture()->Bitmap()->Image())
    {
        for (int r = 0; r < d.grid->RowCount(); ++r) {
            Grid.emplace_back();
            for (int c = 0; c < d.grid->ColCount(); ++c) Grid.back().push_back(d.grid->Cells(c, r).c_str());
        }
        NodesInListOrder = d.doc.TreeNodes.size() == d.doc.Elements.size();
        for (size_t i = 0; NodesInListOrder && i < d.doc.TreeNodes.size(); ++i)
            NodesInListOrder = d.doc.TreeNodes[i]->AbsoluteIndex() == static_cast<int>(i);
    }
    size_t Elements;
    std::vector<TNodeLook> XNodes, PlainNodes;
    int Selected, Shown, Current;
    std::string Id;
    std::vector<std::vector<std::string>> Grid;
    QImage View, Pick;
    bool NodesInListOrder = false;
};

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

void ExpectSameViews(const TViews& expected, const TViews& actual, bool sameCurrent = true)
{
    EXPECT_EQ(actual.Elements, expected.Elements);
    EXPECT_EQ(actual.XNodes, expected.XNodes);
    EXPECT_EQ(actual.PlainNodes, expected.PlainNodes);
    EXPECT_TRUE(actual.NodesInListOrder);
    EXPECT_EQ(actual.Selected, expected.Selected);
    EXPECT_EQ(actual.Shown, expected.Shown);
    EXPECT_EQ(actual.Shown, actual.Selected);
    if (sameCurrent) {
        EXPECT_EQ(actual.Current, expected.Current);
    }
    EXPECT_EQ(actual.Id, expected.Id);
    EXPECT_EQ(actual.Grid, expected.Grid);
    EXPECT_FALSE(actual.View.isNull());
    EXPECT_EQ(DifferentPixels(actual.View, expected.View), 0);
    EXPECT_EQ(DifferentPixels(actual.Pick, expected.Pick), 0);
}

void ExpectSameViews(TBoundDocument& expected, TBoundDocument& actual) { ExpectSameViews(TViews(expected), TViews(actual)); }

// An exact copy of the element through its own record.
std::unique_ptr<TElement> Copy(const TElement& e)
{
    std::stringstream record;
    UseClassicNumbers(record);
    record.precision(17);
    e.WriteToStream(record);
    auto copy = e.CreateNew();
    copy->ReadFromStream(record);
    return copy;
}

TImgPoint At(double x, double y)
{
    TImgPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

class BatchedViewsTest : public ::testing::Test {
protected:
    BatchedViewsTest() : savedLanguage(VmMessage->Language)
    {
        ResetViewSettings();
        VmMessage->SetLanguage(TVmMessage::English);
    }
    ~BatchedViewsTest() override
    {
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage);
    }
    unsigned char savedLanguage;
    TempFolder folder;
};

}  // namespace

TEST_F(BatchedViewsTest, LoadedFileShowsWhatAddingEachElementInTurnShows)
{
    for (int count : {1, 2, 7, 60}) {
        SCOPED_TRACE(count);
        // The file is saved and read by the same document classes; the
        // reference takes the elements read back, one at a time.
        TBoundDocument saved;
        for (auto& e : Elements(count)) saved.doc.Elements.push_back(std::move(e));
        const std::string path = folder.Path() + "batch.vmf";
        ASSERT_TRUE(saved.doc.SaveToFile(path));

        TBoundDocument loaded;
        ASSERT_TRUE(loaded.doc.LoadFromFile(path));
        EXPECT_TRUE(loaded.tree->Visible());
        EXPECT_TRUE(loaded.xtree->Visible());

        TBoundDocument reference;
        std::vector<std::unique_ptr<TElement>> readBack;
        for (const auto& e : loaded.doc.Elements) readBack.push_back(Copy(*e));
        reference.AddOneAtATime(std::move(readBack));
        reference.doc.RedrawAll();
        ExpectSameViews(reference, loaded);
        EXPECT_EQ(loaded.doc.CurrentIndex, count - 1);
        EXPECT_EQ(SelectedIndex(*loaded.xtree), count - 1);
    }
}

TEST_F(BatchedViewsTest, LoadOverALoadedDocumentReplacesItsNodes)
{
    TBoundDocument saved;
    for (auto& e : Elements(9)) saved.doc.Elements.push_back(std::move(e));
    const std::string path = folder.Path() + "again.vmf";
    ASSERT_TRUE(saved.doc.SaveToFile(path));
    TBoundDocument d;
    ASSERT_TRUE(d.doc.LoadFromFile(path));
    const auto first = Nodes(*d.xtree);
    ASSERT_TRUE(d.doc.LoadFromFile(path));
    EXPECT_EQ(Nodes(*d.xtree), first);
    EXPECT_EQ(d.xtree->Items()->Count(), 9);
    EXPECT_EQ(SelectedIndex(*d.xtree), 8);
    EXPECT_EQ(ShownCurrentRow(*d.xtree), 8);
}

TEST_F(BatchedViewsTest, DrawingReadInShowsWhatAddingEachImageElementShows)
{
    std::vector<std::unique_ptr<TImageElement>> images;
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 13.1, 80.0), y = std::fmod(i * 7.7, 60.0);
        if (i % 3 == 0) {
            images.push_back(std::make_unique<TImgPoint>(At(x, y)));
        } else if (i % 3 == 1) {
            auto line = std::make_unique<TImgLine>();
            line->Start = At(x, y);
            line->End = At(x + 6, y + 2.5);
            images.push_back(std::move(line));
        } else {
            auto circle = std::make_unique<TImgCircle>();
            circle->Centre = At(x, y);
            circle->Radius = 1.5 + i % 4;
            circle->Diameter = 2 * circle->Radius;
            images.push_back(std::move(circle));
        }
    }
    // With the import flag (no refit per element, as the import command
    // reads a drawing), without it (every element refits the view), and
    // with the view zoomed (no refit).
    struct Case {
        const char* What;
        bool Dxf;
        bool Zoomed;
    };
    for (const Case& c : {Case{"DXF import", true, false}, Case{"refitting", false, false}, Case{"zoomed", false, true}}) {
        SCOPED_TRACE(c.What);
        TBoundDocument reference, batched;
        for (TBoundDocument* d : {&reference, &batched}) {
            // A document that already holds an element, at a fitted view.
            auto first = std::make_unique<TImgCircle>();
            first->Centre = At(-20, -10);
            first->Radius = 3;
            first->Diameter = 6;
            d->doc.AddImageElement(first.get());
            d->doc.RedrawAll();
            if (c.Zoomed) d->doc.ZoomState = 2;
            d->doc.DxfInputActive = c.Dxf;
        }
        for (const auto& image : images) reference.doc.AddImageElement(image.get());
        batched.doc.AddImageElements(images);
        ExpectSameViews(reference, batched);
        EXPECT_EQ(batched.doc.NewestIndex, reference.doc.NewestIndex);
        EXPECT_EQ(batched.doc.ZoomState, reference.doc.ZoomState);
        // The import command then redraws the document.
        reference.doc.RedrawAll();
        batched.doc.RedrawAll();
        ExpectSameViews(reference, batched);
    }
}

TEST_F(BatchedViewsTest, UndoOfDeletingEveryElementShowsTheDocumentAsBefore)
{
    TBoundDocument d;
    d.AddOneAtATime(Elements(30));
    d.doc.RedrawAll();
    const TViews before(d);
    for (int i = 0; i < 30; ++i) d.doc.Marks.push_back(i);
    d.doc.DeleteMarkedElements();
    ASSERT_TRUE(d.doc.Elements.empty());
    EXPECT_EQ(d.xtree->Items()->Count(), 0);
    d.doc.UndoDelete();
    // The undo leaves the current element where the deletion put it.
    ExpectSameViews(before, TViews(d), false);
    EXPECT_EQ(d.doc.CurrentIndex, 0);
}

TEST_F(BatchedViewsTest, UndoOfManyDeletionsTicksEveryNodeAsItsElement)
{
    TBoundDocument d;
    d.AddOneAtATime(Elements(30));
    d.doc.RedrawAll();
    // Every other element marked and deleted together, then brought back
    // at the end of the list.
    for (int i = 0; i < 30; i += 2) d.doc.Marks.push_back(i);
    d.doc.DeleteMarkedElements();
    ASSERT_EQ(d.doc.Elements.size(), 15u);
    d.doc.UndoDelete();
    ASSERT_EQ(d.doc.Elements.size(), 30u);

    TBoundDocument reference;
    std::vector<std::unique_ptr<TElement>> copies;
    for (const auto& e : d.doc.Elements) copies.push_back(Copy(*e));
    reference.AddOneAtATime(std::move(copies));
    reference.doc.CurrentIndex = d.doc.CurrentIndex;
    reference.doc.RedrawAll();
    ExpectSameViews(reference, d);
    const std::vector<TNodeLook> nodes = Nodes(*d.xtree);
    ASSERT_EQ(nodes.size(), 30u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].State, d.doc.Elements[i]->Checked ? 2 : 1) << i;
        EXPECT_EQ(nodes[i].Text.substr(0, 6), "[ " + std::to_string(i + 1) + " ]" + (i < 9 ? " " : "")) << i;
    }
}
