// The document's construction, binding to the main window's controls and
// clearing, and the helpers its other parts share.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/CircleCenterLineDis.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/MiddleSeparateLine.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2DCollect.h"
#include "geometry/PointCircleTangentLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "geometry/TwoCircleTangentLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ProgramFolder.h"

namespace {

// Builds the document object, ties it to the window's controls, empties it again and looks after
// the lookups by element index. Init stores the control pointers and sets the pens before it
// places the origin, because the canvas helpers return null until the images are stored. Elements
// and TreeNodes are read with the same index, so one number leads to an element, its tree node and
// its property grid. The helpers check that index and the control pointers, and do nothing when
// there is nothing to work on.
constexpr TColor InspectFontColor = 0x800000;  // navy
// A TColor keeps blue in its high byte and red in its low byte, so 0x800000 above is a
// half-strength blue and not a red. Silver has three equal bytes and reads the same either way.
constexpr TColor ViewPenColor = 0xC0C0C0;      // silver

// Accepts a null canvas, since Init passes BackCanvas() unchecked. The clear brush leaves outlined
// shapes unfilled, so what lies beneath them stays visible.
void SetViewPen(TCanvas* canvas, int width)
{
    if (!canvas) return;
    canvas->Pen()->SetColor(ViewPenColor);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(width);
    canvas->Brush()->SetStyle(bsClear);
}

}  // namespace

// Holds the prototypes, axes and work lines by value in one allocation, so they are created and
// destroyed together with the document. A new entry also needs its own initialiser in the
// constructor.
struct TGeometricSet::TElementBlock {
    TPoint2D PointPrototype;
    TLine LinePrototype;
    TCircle CirclePrototype;
    TEllipse EllipsePrototype;
    TArc ArcPrototype;
    TTwoCircleCenterDis TwoCircleCenterDisPrototype;
    TMiddlePointLine MiddlePointLinePrototype;
    TTwoLineCrossPoint TwoLineCrossPointPrototype;
    TPointLineDis PointLineDisPrototype;
    TCircleCenterLineDis CircleCenterLineDisPrototype;
    TCircleLineCrossPoints CircleLineCrossPointsPrototype;
    TTwoCircleCrossPoints TwoCircleCrossPointsPrototype;
    TPointCircleTangentLine PointCircleTangentLinePrototype;
    TMiddleSeparateLine MiddleSeparateLinePrototype;
    TRegressionLine RegressionLinePrototype;
    TBSpline BSplinePrototype;
    TPoint2DCollect Point2DCollectPrototype;
    TParallelLine ParallelLinePrototype;
    TTwoCircleTangentLine TwoCircleTangentLinePrototype;
    TDepth DepthPrototype;
    TRectangle RectanglePrototype;
    TLine CrossAxisX;
    TLine CrossAxisY;
    TLine WidthWorkLine;
    TLine CoordWorkLine;
};

// The other initialisers read from Block, so it has to be built first. Members are initialised in
// the order the class declares them, not in the order of this list, so Block must stay declared
// ahead of them.
TGeometricSet::TGeometricSet()
    : Block(std::make_unique<TElementBlock>()),
      PointPrototype(Block->PointPrototype),
      LinePrototype(Block->LinePrototype),
      CirclePrototype(Block->CirclePrototype),
      EllipsePrototype(Block->EllipsePrototype),
      ArcPrototype(Block->ArcPrototype),
      TwoCircleCenterDisPrototype(Block->TwoCircleCenterDisPrototype),
      MiddlePointLinePrototype(Block->MiddlePointLinePrototype),
      TwoLineCrossPointPrototype(Block->TwoLineCrossPointPrototype),
      PointLineDisPrototype(Block->PointLineDisPrototype),
      CircleCenterLineDisPrototype(Block->CircleCenterLineDisPrototype),
      CircleLineCrossPointsPrototype(Block->CircleLineCrossPointsPrototype),
      TwoCircleCrossPointsPrototype(Block->TwoCircleCrossPointsPrototype),
      PointCircleTangentLinePrototype(Block->PointCircleTangentLinePrototype),
      MiddleSeparateLinePrototype(Block->MiddleSeparateLinePrototype),
      RegressionLinePrototype(Block->RegressionLinePrototype),
      BSplinePrototype(Block->BSplinePrototype),
      Point2DCollectPrototype(Block->Point2DCollectPrototype),
      ParallelLinePrototype(Block->ParallelLinePrototype),
      TwoCircleTangentLinePrototype(Block->TwoCircleTangentLinePrototype),
      DepthPrototype(Block->DepthPrototype),
      RectanglePrototype(Block->RectanglePrototype),
      CrossAxisX(Block->CrossAxisX),
      CrossAxisY(Block->CrossAxisY),
      WidthWorkLine(Block->WidthWorkLine),
      CoordWorkLine(Block->CoordWorkLine)
{
}

// Defaulted here, where TElementBlock is a complete type; a unique_ptr cannot delete an incomplete
// one.
TGeometricSet::~TGeometricSet() = default;

void TGeometricSet::Init(TPanel* stepPanel, TImage* inspectImage, TImage* backImage, TTreeView* treeView,
                         TCustomTreeView* xTreeView, TStringGrid* stringGrid, TPanel* idPanel, TScrollBox* scrollBox,
                         TImage* reportImage)
{
    StepPanel = stepPanel;
    // The folder already ends with its separator, so the picture folder
    // takes one more after its name only.
    ProgramFolder = ::ProgramFolder();
    ImageFolder = ProgramFolder + "Image/";
    ToolKind = ToolNoneYet;
    InspectImage = inspectImage;
    BackImage = backImage;
    ReportImage = reportImage;
    BlankViews();
    if (InspectImage) {
        TGeometricSet::ViewWidth = InspectImage->Width();
        TGeometricSet::ViewHeight = InspectImage->Height();
    }
    TreeView = treeView;
    XTreeView = xTreeView;
    Grid.SetImages(InspectImage, BackImage);
    ScrollBox = scrollBox;
    // InspectCanvas() reads InspectImage, so this has to follow the assignment above.
    if (TCanvas* canvas = InspectCanvas()) {
        canvas->Font()->SetColor(InspectFontColor);
        SetViewPen(canvas, 1);
    }
    SetViewPen(BackCanvas(), 4);
    ResetViewOrigin();
    StringGrid = stringGrid;
    IDPanel = idPanel;
}

// The flags and the angle are cleared before ResetViewOrigin, so the grid is already back in its
// untransformed state when it is drawn there.
void TGeometricSet::ResetToMachineSystem()
{
    Grid.Translated = false;
    Grid.Rotated = false;
    Grid.TranslatedAndRotated = false;
    Grid.RotOrigin.SetAngle(0.0);
    ResetViewOrigin();
}

// Puts the world origin at pixel (0, 0), then moves it to the middle of the view as if it had been
// dragged there. For a 640 by 480 view the drag runs from (0, 0) to (320, 240).
void TGeometricSet::ResetViewOrigin()
{
    Grid.SetOriginWorld(0.0, 0.0);
    Grid.DrawAt(0, 0);
    BlankViews();
    // Without an inspect image both sizes are 0, so the drag starts and ends at the same pixel.
    const int w = InspectImage ? InspectImage->Width() : 0;
    const int h = InspectImage ? InspectImage->Height() : 0;
    Grid.SetDragStart(0, 0);
    Grid.SetDragPoint(TruncToPixel(w * 0.5), TruncToPixel(h * 0.5));
    Grid.MoveOrigin();
}

void TGeometricSet::Clear()
{
    ViewRepainted = true;
    BlankViews();
    // The cast gives both pointers one type, which the braced list needs. Either tree may be null.
    for (TCustomTreeView* tree : {static_cast<TCustomTreeView*>(TreeView), XTreeView}) {
        if (!tree) continue;
        tree->Hide();
        // This frees the nodes, so the pointers in TreeNodes dangle until that list is cleared
        // below; nothing in between may use them.
        tree->Items()->Clear();
        tree->Show();
    }
    if (IDPanel) IDPanel->SetCaption("");
    for (auto& element : Elements)
        element.reset();
    Elements.clear();
    TreeNodes.clear();
    // The snapshots name list indices of the document just emptied.
    UndoStore.Clear();
    // The marks index the list just emptied; kept, a later box deletion
    // would remove the wrong elements.
    Marks.clear();
    ViewScale = 1.0;
    // The grid is redrawn at its present origin, so a moved view stays where it was;
    // ResetViewOrigin is what centres it. The scale is set back to 1 before this drawing.
    const TPoint origin = Grid.GetOriginPixel();
    Grid.DrawAt(origin.x, origin.y);
    PickCount = 0;
    PickedPoints.clear();
    ResetRelationPicks();
    // On the emptied list index 0 names no element, and ElementAt(0) returns null until one is
    // added.
    PickedElementIndex = 0;
    CurrentIndex = 0;
}

TCanvas* TGeometricSet::InspectCanvas() const { return InspectImage ? InspectImage->Canvas() : nullptr; }

TCanvas* TGeometricSet::BackCanvas() const { return BackImage ? BackImage->Canvas() : nullptr; }

// The bounds check for the drawing and grid helpers: with three elements, 2 is valid while 3 and
// -1 give null. The set keeps ownership, so the pointer must not be deleted or kept past the
// element's removal.
TElement* TGeometricSet::ElementAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(Elements.size())) return nullptr;
    return Elements[static_cast<size_t>(index)].get();
}

void TGeometricSet::DrawNormal(int index) const
{
    TElement* element = ElementAt(index);
    TCanvas* canvas = InspectCanvas();
    if (element && canvas) element->Draw(canvas);
}

// The highlight is a colour and width passed for this one drawing; no state is recorded here, so a
// caller has to remember which element it highlighted.
void TGeometricSet::DrawHighlighted(int index) const
{
    TElement* element = ElementAt(index);
    TCanvas* canvas = InspectCanvas();
    if (element && canvas) element->DrawWithPen(canvas, HighlightColor, 1);
}

void TGeometricSet::SelectNode(int index) const
{
    // A node lives in the tree it was added to; selecting it there selects
    // it in the one tree that holds it.
    if (index < 0 || index >= static_cast<int>(TreeNodes.size())) return;
    if (TTreeNode* node = TreeNodes[static_cast<size_t>(index)]) node->SetSelected(true);
}

void TGeometricSet::ShowCheckState(int index) const
{
    const TElement* element = ElementAt(index);
    // ElementAt has already refused a negative index, so the upper bound is enough here. It is
    // tested separately because TreeNodes is a list of its own and may be shorter than Elements.
    if (!element || index >= static_cast<int>(TreeNodes.size())) return;
    // State images count from 1, as 0 means no image: 2 shows a checked element and 1 an unchecked
    // one.
    if (TTreeNode* node = TreeNodes[static_cast<size_t>(index)]) node->SetStateIndex(element->Checked ? 2 : 1);
}

// For an index without an element nothing is called, so the grid and the panel keep what they last
// showed.
void TGeometricSet::FillGridFor(int index)
{
    if (TElement* element = ElementAt(index)) element->FillPropertyGrid(Grid, StringGrid, IDPanel, index, ExportFlags);
}
