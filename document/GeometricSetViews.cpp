// The views: the fit-all view, the zoom box, the redraw of every element on
// the inspection picture and on the pick picture, the hover highlight, the
// rubber-band box and the box selection.
//
// Pixel (u, v) of the inspection picture shows machine point
// (X0 + u s, Y0 - v s): s is ViewScale, (X0, Y0) the grid's view corner.
#include "document/GeometricSet.h"

#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond these the enlarged picture of a zoom box is not made; the zoom
// box is shown at the normal picture size instead.
constexpr long long MaxZoomPixels = 10'000'000;
// Both limits apply: 5000 by 2000 pixels is just allowed, while 5000 by 5000 keeps to the side
// limit but exceeds the pixel limit.
constexpr int MaxZoomSide = 5000;

// Machine Y points up, so Top is the larger value. A rectangle that is flat in either direction
// has no area.
bool HasArea(const TDoubleRect& r) { return r.Right - r.Left > 0.0 && r.Top - r.Bottom > 0.0; }

}  // namespace

// The size the control has now, which SetViewSize may have enlarged; it is not the fixed
// TGeometricSet::ViewWidth. Without a control the global view width stands in.
double TGeometricSet::PictureControlWidth() const { return InspectImage ? InspectImage->Width() : ::ViewWidth; }

double TGeometricSet::PictureControlHeight() const { return InspectImage ? InspectImage->Height() : ::ViewHeight; }

void TGeometricSet::BlankViews()
{
    // A blank view holds no part-axes cross: the next one is drawn without
    // removing the last, which would draw it again.
    ViewRepainted = true;
    if (!InspectImage && !BackImage) return;
    // Both pictures get the same size, because a pixel of the inspection picture is looked up at
    // the same place in the pick picture.
    const int w = InspectImage ? InspectImage->Width() : BackImage->Width();
    const int h = InspectImage ? InspectImage->Height() : BackImage->Height();
    ClearImage(InspectImage, w, h, clBlack);
    // PickBackground is the value PickedAt reads as no element.
    ClearImage(BackImage, w, h, PickBackground);
}

// Returns both controls to the fixed size and the top left corner, and keeps the global view size
// in step with them.
void TGeometricSet::ResetViewSize()
{
    for (TImage* image : {InspectImage, BackImage})
        if (image) image->SetBounds(0, 0, TGeometricSet::ViewWidth, TGeometricSet::ViewHeight);
    ::ViewWidth = TGeometricSet::ViewWidth;
    ::ViewHeight = TGeometricSet::ViewHeight;
}

void TGeometricSet::SetViewSize(int width, int height)
{
    if (!InspectImage) return;
    InspectImage->SetBounds(InspectImage->Left(), InspectImage->Top(), width, height);
    // The size is read back from the inspection control, so the pick picture and the globals
    // follow what it really took.
    if (BackImage) BackImage->SetBounds(BackImage->Left(), BackImage->Top(), InspectImage->Width(), InspectImage->Height());
    ::ViewWidth = InspectImage->Width();
    ::ViewHeight = InspectImage->Height();
}

void TGeometricSet::ComputeExtents()
{
    if (Elements.empty()) return;
    // Seeded from the first element, not from zeros, which would pull the machine origin into the
    // extents. An empty list leaves FitRect as it was.
    FitRect = Elements.front()->WorldBounds;
    for (const auto& element : Elements) {
        const TDoubleRect& b = element->WorldBounds;
        FitRect.Left = std::min(FitRect.Left, b.Left);
        FitRect.Right = std::max(FitRect.Right, b.Right);
        FitRect.Bottom = std::min(FitRect.Bottom, b.Bottom);
        FitRect.Top = std::max(FitRect.Top, b.Top);
    }
}

// Picks the scale, in machine units per pixel, at which all elements fit. On false ViewScale is
// unchanged, but FitRect and the picture size have already been set anew.
bool TGeometricSet::FitAllScale()
{
    if (Elements.empty()) return false;
    ComputeExtents();
    // With a turned part system the four corners are rotated by the grid angle and boxed again. A
    // box of X 0 to 4 and Y 0 to 2 at 90 degrees becomes X -2 to 0 and Y 0 to 4.
    if (Grid.Rotated || Grid.TranslatedAndRotated) {
        const double a = Grid.Angle();
        const double c = std::cos(a);
        const double s = std::sin(a);
        const double xs[2] = {FitRect.Left, FitRect.Right};
        const double ys[2] = {FitRect.Bottom, FitRect.Top};
        // Starts inside out, so the first corner sets all four sides.
        TDoubleRect turned{HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL};
        for (double x : xs)
            for (double y : ys) {
                const double tx = x * c - y * s;
                const double ty = y * c + x * s;
                turned.Left = std::min(turned.Left, tx);
                turned.Right = std::max(turned.Right, tx);
                turned.Bottom = std::min(turned.Bottom, ty);
                turned.Top = std::max(turned.Top, ty);
            }
        FitRect = turned;
    }
    // Must come before the division below, which uses the current control size; after a zoom that
    // could still be the enlarged one.
    ResetViewSize();
    const double sx = (FitRect.Right - FitRect.Left) / PictureControlWidth();
    const double sy = (FitRect.Top - FitRect.Bottom) / PictureControlHeight();
    if (sx == 0.0 && sy == 0.0) return false;
    // The larger ratio makes both directions fit: 100 by 50 units on 800 by 600 pixels gives 0.125
    // and about 0.083, so 0.125 is taken.
    const double s = std::max(sx, sy);
    if (!(s > MinViewScale)) return false;
    ViewScale = s;
    return true;
}

// Puts the middle of the rectangle in the middle of the normal-size picture at the present
// ViewScale, which must be set first. For a picture of 800 by 600, scale 0.5 and centre (100, 40),
// the machine origin falls on pixel (200, 380) and the view corner on (-100, 190).
void TGeometricSet::CenterViewOn(const TDoubleRect& rect)
{
    const double cx = (rect.Left + rect.Right) / 2.0;
    const double cy = (rect.Top + rect.Bottom) / 2.0;
    const double s = ViewScale;
    if (s < MinViewScale) return;
    const int px = TruncToPixel(cx / s);
    const int py = TruncToPixel(-cy / s);
    const int ox = TruncToPixel(TGeometricSet::ViewWidth * 0.5 - px);
    const int oy = TruncToPixel(TGeometricSet::ViewHeight * 0.5 - py);
    // The corner is derived from the truncated pixels, not from the exact centre, so that it
    // agrees with the origin pixel given to DrawAt.
    Grid.SetOriginWorld(-ox * s, oy * s);
    Grid.DrawAt(ox, oy);
}

void TGeometricSet::FitToRect(const TDoubleRect& rect)
{
    const double sx = (rect.Right - rect.Left) / PictureControlWidth();
    const double sy = (rect.Top - rect.Bottom) / PictureControlHeight();
    const double s = std::max(sx, sy);
    // A rectangle too small for a valid scale changes nothing and draws nothing.
    if (!(s > MinViewScale)) return;
    ViewScale = s;
    CenterViewOn(rect);
    RefreshAllElements();
}

// Adds a margin of 5 percent on each side, so the scale grows by a factor of 1.1: 800 pixels at
// 0.5 show 400 units before and 440 after. It starts from the present view corner and scale, and
// leaves the widened rectangle in FitRect, from which ZoomToBox sizes its enlarged picture.
void TGeometricSet::WidenView()
{
    ViewRepainted = true;
    const double w = PictureControlWidth();
    const double h = PictureControlHeight();
    const double s = ViewScale;
    const double x0 = Grid.GetOriginX();
    const double y0 = Grid.GetOriginY();
    FitRect.Left = x0 - 0.05 * w * s;
    FitRect.Top = y0 + 0.05 * h * s;
    FitRect.Right = x0 + (w + 0.05 * w) * s;
    FitRect.Bottom = y0 - (h + 0.05 * h) * s;
    FitToRect(FitRect);
}

void TGeometricSet::RedrawAll()
{
    ViewRepainted = true;
    if (Elements.empty()) {
        ResetViewSize();
        BlankViews();
        const TPoint origin = Grid.GetOriginPixel();
        Grid.DrawAt(origin.x, origin.y);
    } else if (FitAllScale()) {
        // Centring comes first because WidenView reads the view corner it sets. The elements are
        // then drawn by WidenView through FitToRect.
        CenterViewOn(FitRect);
        WidenView();
    } else {
        // No scale fits (one point, or every element at one place): the
        // scale and the view corner stay, but the elements are drawn and made
        // pickable again, and a pending part origin is placed with the axes.
        const TPoint origin = Grid.GetOriginPixel();
        Grid.DrawAt(origin.x, origin.y);
        RefreshAllElements();
    }
    // Whichever branch ran, the zoom is over and RedrawUnlessSuspended redraws again.
    ZoomState = 0;
}

void TGeometricSet::RedrawUnlessSuspended()
{
    if (ZoomState == 0) RedrawAll();
}

// Draws everything at the present scale and view corner without changing either. Both pictures are
// blanked first, which also removes pick colours that belong to old indices.
void TGeometricSet::RefreshAllElements()
{
    BlankViews();
    TCanvas* inspect = InspectCanvas();
    TCanvas* back = BackCanvas();
    Grid.DrawAxes(inspect);
    for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
        TElement& element = *Elements[static_cast<size_t>(i)];
        element.MachineToLocal(Grid);
        element.Refresh(Grid);
        if (inspect) {
            element.Draw(inspect);
            element.DrawLabel(inspect, i);
        }
        // The colour is the element's index, which PickedAt reads back. Where elements overlap on
        // the pick picture, the later one covers the earlier and is the one picked.
        if (back) element.DrawWithPen(back, static_cast<TColor>(i), PickPenWidth);
    }
}

void TGeometricSet::DrawNewestOnBackImage()
{
    TCanvas* back = BackCanvas();
    if (Elements.empty() || !back) return;
    Elements.back()->DrawWithPen(back, static_cast<TColor>(Elements.size() - 1), PickPenWidth);
}

// Turns the dragged pixel box into ZoomRect and sets the scale that shows it in a normal-size
// picture. ZoomRect has to be worked out with the old scale, before ViewScale is replaced. A click
// without a drag gives a zero scale, returns false and keeps the old one.
bool TGeometricSet::ScaleFromDragBox()
{
    const TPoint a = Grid.GetDragStart();
    const TPoint b = Grid.GetDragPoint();
    const double s = ViewScale;
    const double x0 = Grid.GetOriginX();
    const double y0 = Grid.GetOriginY();
    ZoomRect.Left = x0 + std::min(a.x, b.x) * s;
    ZoomRect.Right = x0 + std::max(a.x, b.x) * s;
    // Pixel rows count downwards, so the smaller row is the upper edge.
    ZoomRect.Top = y0 - std::min(a.y, b.y) * s;
    ZoomRect.Bottom = y0 - std::max(a.y, b.y) * s;
    const double sx = (ZoomRect.Right - ZoomRect.Left) / TGeometricSet::ViewWidth;
    const double sy = (ZoomRect.Top - ZoomRect.Bottom) / TGeometricSet::ViewHeight;
    const double zoomed = std::max(sx, sy);
    if (!(zoomed > MinViewScale)) return false;
    ViewScale = zoomed;
    return true;
}

// ZoomState is 0 for the fit-all view, 1 for an enlarged picture that is scrolled to the box, and
// 2 for the box fitted into the normal picture size. Once in state 2, further boxes stay in it
// until RedrawAll resets the state.
void TGeometricSet::ZoomToBox()
{
    ViewRepainted = true;
    if (Elements.empty() && PickedPoints.empty()) return;
    if (!ScaleFromDragBox()) return;
    if (ZoomState == 2) {
        ResetViewSize();
        FitToRect(ZoomRect);
        return;
    }
    const double s = ViewScale;
    if (s < MinViewScale) return;
    // A fit rectangle without width or height (every element at one place)
    // has no enlarged picture; the zoom box is shown at the normal size.
    bool enlarge = HasArea(FitRect);
    int w = 0;
    int h = 0;
    if (enlarge) {
        // The enlarged picture holds the whole fit rectangle at the new scale, but is never
        // smaller than the normal picture. A rectangle of 440 by 330 units at 0.125 needs 3520 by
        // 2640 pixels, which is within both limits.
        w = std::max(TruncToPixel((FitRect.Right - FitRect.Left) / s), TGeometricSet::ViewWidth);
        h = std::max(TruncToPixel((FitRect.Top - FitRect.Bottom) / s), TGeometricSet::ViewHeight);
        // Widened before the multiplication, so the product cannot overflow an int.
        enlarge = static_cast<long long>(w) * h <= MaxZoomPixels && w <= MaxZoomSide && h <= MaxZoomSide;
    }
    if (!enlarge) {
        ZoomState = 2;
        ResetViewSize();
        FitToRect(ZoomRect);
        return;
    }
    ZoomState = 1;
    // The picture is resized before scrolling, since the scroll range depends on its size, and
    // drawn last, once size and origin are settled.
    SetViewSize(w, h);
    PlaceOriginPixel();
    ScrollToZoomBox();
    RefreshAllElements();
}

void TGeometricSet::PlaceOriginPixel()
{
    const double s = ViewScale;
    if (s < MinViewScale) return;
    // Solves the pixel formula for machine point (0, 0): u = -X0 / s and v = Y0 / s. With X0 =
    // -100 and s = 0.125 the origin is at column 800.
    Grid.DrawAt(TruncToPixel(-Grid.GetOriginX() / s), TruncToPixel(Grid.GetOriginY() / s));
}

void TGeometricSet::ScrollToZoomBox()
{
    const double s = ViewScale;
    if (s < MinViewScale || !ScrollBox) return;
    // The bar positions are the pixel of the box's top left corner within the enlarged picture.
    ScrollBox->HorzScrollBar()->SetPosition(TruncToPixel((ZoomRect.Left - Grid.GetOriginX()) / s));
    ScrollBox->VertScrollBar()->SetPosition(TruncToPixel(-(ZoomRect.Top - Grid.GetOriginY()) / s));
}

void TGeometricSet::BeginBox(int x, int y)
{
    if (TCanvas* canvas = InspectCanvas()) {
        canvas->Pen()->SetMode(pmNot);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetStyle(psDot);
    }
    Grid.SetDragStart(x, y);
    // The drag point starts on the start point because no box has been drawn yet; the first move
    // then has only an empty one to undo.
    Grid.SetDragPoint(x, y);
    BoxDragging = true;
}

void TGeometricSet::BeginZoomBox(int x, int y) { BeginBox(x, y); }

void TGeometricSet::BeginSelectBox(int x, int y) { BeginBox(x, y); }

// The pen inverts what is under it, so drawing the same box a second time removes it. Each box
// drawn therefore needs one more call with the same end point.
void TGeometricSet::DrawRubberBand(TPoint end) const
{
    TCanvas* canvas = InspectCanvas();
    if (!canvas) return;
    // The pen of the box, whatever the elements drawn since left on the canvas.
    canvas->Pen()->SetMode(pmNot);
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsClear);
    const TPoint start = Grid.GetDragStart();
    canvas->Rectangle(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                      std::max(start.y, end.y));
}

int TGeometricSet::PickedAt(int x, int y) const
{
    TCanvas* back = BackCanvas();
    if (!back) return -1;
    const TColor value = back->Pixels(x, y);
    // A negative value is what a pixel outside the picture gives. The upper bound keeps the result
    // usable as an index into Elements without another check.
    if (value < 0 || value == PickBackground || value >= static_cast<TColor>(Elements.size())) return -1;
    return value;
}

void TGeometricSet::DragSelectBox(TShiftState shift, int x, int y)
{
    // Hovering: with the left button up and outside the mark-box mode, the element under the
    // pointer becomes the current and the picked one.
    if (!shift.Contains(ssLeft) && SelectMode != SelectMarkBox && !Elements.empty()) {
        const int k = PickedAt(x, y);
        if (k < 0) {
            DrawNormal(CurrentIndex);
        } else {
            CurrentIndex = k;
            DrawNormal(PickedElementIndex);
            DrawHighlighted(k);
            SelectNode(k);
            PickedElementIndex = k;
        }
    }
    if ((SelectMode == SelectZoomBox || SelectMode == SelectMarkBox) && BoxDragging) {
        const TPoint end = Grid.GetDragPoint();
        if (end.x == x && end.y == y) return;
        // The first call removes the old box and the second draws the new one, so the stored drag
        // point must always be the end of the box now visible.
        DrawRubberBand(end);
        DrawRubberBand(TPoint(x, y));
        Grid.SetDragPoint(x, y);
    }
}

void TGeometricSet::EndSelectBox(TMouseButton button, TShiftState, int x, int y)
{
    if (button != mbLeft || (SelectMode != SelectZoomBox && SelectMode != SelectMarkBox)) return;
    BoxDragging = false;
    // Takes away the last box, so it must use the stored drag point and run before the pen returns
    // to copy mode. Only then is the release point stored.
    DrawRubberBand(Grid.GetDragPoint());
    if (TCanvas* canvas = InspectCanvas()) {
        canvas->Pen()->SetMode(pmCopy);
        canvas->Pen()->SetStyle(psSolid);
    }
    Grid.SetDragPoint(x, y);
    if (SelectMode == SelectZoomBox) {
        ZoomToBox();
    } else {
        NormalizeSelectBox();
        SelectInBox();
    }
}

void TGeometricSet::NormalizeSelectBox()
{
    const TPoint a = Grid.GetDragStart();
    const TPoint b = Grid.GetDragPoint();
    // Sorts the corners so that the drag direction does not matter: from (300, 200) to (100, 250)
    // gives columns 100 to 300 and rows 200 to 250.
    SelectBox = TRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    if (SelectBox.Left < 0) SelectBox.Left = 0;
    if (SelectBox.Right > ::ViewWidth) SelectBox.Right = ::ViewWidth - 1;
    if (SelectBox.Top < 0) SelectBox.Top = 0;
    if (SelectBox.Bottom > ::ViewHeight) SelectBox.Bottom = ::ViewHeight - 1;
}

// Marks each element with at least one visible pixel inside the box on the pick picture, so
// touching is enough. Marks from earlier boxes stay, and none is entered twice.
void TGeometricSet::SelectInBox()
{
    TCanvas* inspect = InspectCanvas();
    // Which elements the mark list holds, by index: one look-up per pixel.
    std::vector<bool> marked(Elements.size(), false);
    for (int32_t k : Marks)
        if (k >= 0 && k < static_cast<int32_t>(marked.size())) marked[static_cast<size_t>(k)] = true;
    // The right and bottom edges are left out, so a box without width or height marks nothing.
    for (int y = SelectBox.Top; y < SelectBox.Bottom; ++y)
        for (int x = SelectBox.Left; x < SelectBox.Right; ++x) {
            const int k = PickedAt(x, y);
            if (k < 0 || marked[static_cast<size_t>(k)]) continue;
            if (inspect) Elements[static_cast<size_t>(k)]->DrawWithPen(inspect, MarkColor, 1);
            marked[static_cast<size_t>(k)] = true;
            Marks.push_back(k);
        }
    std::sort(Marks.begin(), Marks.end());
}

bool TGeometricSet::IsMarked(int index) const { return std::find(Marks.begin(), Marks.end(), index) != Marks.end(); }
