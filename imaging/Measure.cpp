/*
 * Prepares the grey image, the measuring window and the binarisation for a measurement, then runs
 * the tool that matches ToolKind. A frame goes into WorkImage and is copied to GrayCopy before
 * WindowRoi, a region of WorkImage, is thresholded, so GrayCopy keeps the grey values. SetWindow
 * limits the window by the size of GrayCopy, so an image has to be there before the limits mean
 * anything. The interactive tools take another path: they live in one block, and GaugingTool finds
 * them by kind for mouse moves.
 */
#include "imaging/Measure.h"

#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"

#include <algorithm>
#include <cmath>

namespace {

// The tools RunTool runs, by kind: the standard variant, and the one run
// while AlternateVariant is set (the same for kinds without one).
struct TToolEntry {
    int8_t Kind;
    void (*Standard)(TMeasure&);
    void (*Alternate)(TMeasure&);
};

// Each entry is a lambda without captures, which converts to a plain function pointer and so fits
// a constexpr table. The result of a tool that returns bool is dropped.
#define DRAVO_TOOL(call) [](TMeasure& m) { m.call(); }
constexpr TToolEntry ToolTable[] = {
    {PointInRectangleKind, DRAVO_TOOL(PointInRectangle), DRAVO_TOOL(PointInRectangle)},
    {LineInRectangleKind, DRAVO_TOOL(LineInRectangle), DRAVO_TOOL(LineInRectangleAccumulate)},
    {ArcInRectangleKind, DRAVO_TOOL(ArcInRectangle), DRAVO_TOOL(ArcInRectangle)},
    {CircleInRectangleKind, DRAVO_TOOL(MeasureCirclesInWindow), DRAVO_TOOL(CircleInRectangleAccumulate)},
    {EllipseInRectangleKind, DRAVO_TOOL(MeasureEllipseInRectangle), DRAVO_TOOL(AccumulateEllipseInRectangle)},
    {ObjectOfPointKind, DRAVO_TOOL(ObjectOfPoint), DRAVO_TOOL(ObjectOfPoint)},
    {ObjectOfLineKind, DRAVO_TOOL(ObjectOfLine), DRAVO_TOOL(ObjectOfLineAccumulate)},
    {ObjectOfCircleKind, DRAVO_TOOL(MeasureObjectCircle), DRAVO_TOOL(ObjectOfCircleAccumulate)},
    {ObjectOfEllipseKind, DRAVO_TOOL(ObjectOfEllipse), DRAVO_TOOL(AccumulateEllipseOfObject)},
    {ObjectOfCentroidKind, DRAVO_TOOL(MeasureObjectCentroid), DRAVO_TOOL(MeasureObjectCentroid)},
    {AutoPointKind, DRAVO_TOOL(AutoMeasurePoint), DRAVO_TOOL(AutoMeasurePoint)},
    {AutoLineKind, DRAVO_TOOL(AutoMeasureLine), DRAVO_TOOL(AutoMeasureLine)},
    {AutoCircleKind, DRAVO_TOOL(AutoMeasureCircle), DRAVO_TOOL(AutoMeasureCircle)},
    {AutoRectangleKind, DRAVO_TOOL(MeasureRectangle), DRAVO_TOOL(MeasureRectangle)},
    {AutoEllipseKind, DRAVO_TOOL(AutoMeasureEllipse), DRAVO_TOOL(AutoMeasureEllipse)},
    {AutoArcKind, DRAVO_TOOL(AutoMeasureArc), DRAVO_TOOL(AutoMeasureArc)},
};
#undef DRAVO_TOOL

}  // namespace

struct TMeasure::TToolBlock {
    MLPointMeasure PointTool;
    MLLineMeasure LineTool;
    MLCircleMeasure CircleTool;
    MLArcMeasure ArcTool;
    MLEllipseMeasure EllipseTool;
    MLPointGroupMeasure PointGroupTool;
    MLEdgePointMeasure EdgePointTool;
};

// Members are initialised in the order of their declaration, not of this list. ToolBlock is
// declared ahead of the references, so the block exists when they are bound to its tools.
TMeasure::TMeasure()
    : ToolBlock(std::make_unique<TToolBlock>()),
      PointTool(ToolBlock->PointTool),
      LineTool(ToolBlock->LineTool),
      CircleTool(ToolBlock->CircleTool),
      ArcTool(ToolBlock->ArcTool),
      EllipseTool(ToolBlock->EllipseTool),
      PointGroupTool(ToolBlock->PointGroupTool),
      EdgePointTool(ToolBlock->EdgePointTool)
{
}

// The members go in reverse order of declaration, each freeing what it owns.
TMeasure::~TMeasure() = default;

void TMeasure::SetWindow(TPoint first, TPoint second)
{
    // The corners are kept unlimited, so that the window can be laid again on an image of another
    // size.
    RawCorner1 = first;
    RawCorner2 = second;
    int left = std::min(first.x, second.x);
    int right = std::max(first.x, second.x);
    int top = std::min(first.y, second.y);
    int bottom = std::max(first.y, second.y);
    const int width = GrayCopy.GetWidth();
    const int height = GrayCopy.GetHeight();
    // Compared as unsigned numbers, so a negative corner is pulled back too.
    if (static_cast<unsigned>(right) >= static_cast<unsigned>(width)) right = width - 1;
    if (static_cast<unsigned>(bottom) >= static_cast<unsigned>(height)) bottom = height - 1;
    // The smaller corner stays inside the image as well: a mouse released
    // left of or above the picture (or a window wholly beside it) must not
    // make the window reach outside WorkImage.
    left = std::max(0, std::min(left, right));
    top = std::max(0, std::min(top, bottom));
    WindowMin = TPoint(left, top);
    WindowMax = TPoint(right, bottom);
    // The sizes are differences of coordinates, not pixel counts. On an image 640 wide, columns
    // 100 and 700 give a window from 100 to 639 with width 539, and equal columns give 0.
    WindowWidth = right - left;
    WindowHeight = bottom - top;
}

void TMeasure::PlaceWindowRoi()
{
    // The whole image is used only when both sides are 0; a window with one side of 0 keeps its
    // own place.
    if ((WindowWidth == 0 && WindowHeight == 0) || ToolKind == ObjectOfCircleKind)
        WindowRoi.SetPlacement(0, 0, WorkImage.GetWidth(), WorkImage.GetHeight());
    else
        WindowRoi.SetPlacement(WindowMin.x, WindowMin.y, WindowWidth, WindowHeight);
}

int TMeasure::ChooseThreshold(bool automatic)
{
    int t = 128;
    if (automatic) {
        switch (ThresholdMethod) {
        case -1: t = ThresholdIterative(&WindowRoi); break;
        case -2: t = ThresholdOtsu(&WindowRoi); break;
        case -3: t = ThresholdPeakSpacing(&WindowRoi); break;
        case -4: t = ThresholdEntropy(&WindowRoi); break;
        // Any value other than the four method numbers is itself the threshold.
        default: t = ThresholdMethod; break;
        }
    }
    // A value outside the range is replaced by 128 and not moved to the nearer limit: both 15 and
    // 240 become 128.
    if (t < 20 || t > 230) t = 128;
    return t;
}

void TMeasure::BinarizeWindowRoi(int threshold, bool invert)
{
    // In these cases WorkImage keeps its grey values, although the caller has already stored a
    // Threshold.
    if (WindowWidth == 0 || WindowHeight == 0 || !BinarizeMode) return;
    QevImage op;
    op.Threshold(&WindowRoi, 1, threshold, threshold);
    if (invert) op.Invert(&WindowRoi, &WindowRoi);
}

void TMeasure::BinarizeWindow(const QevImageC24& frame, bool invert)
{
    CopyColourToGrey(frame, WorkImage);
    QevImage op;
    op.CopyBW8(&WorkImage, &GrayCopy);
    // The window is laid again from the raw corners after GrayCopy has taken the frame's size,
    // since that size is its limit.
    SetWindow(RawCorner1, RawCorner2);
    WindowRoi.AttachToParent(&WorkImage);
    // A window that is a single row or column gets a thickness of 1, or BinarizeWindowRoi would
    // skip it. With both sides 0 it stays empty and stands for the whole image.
    if (WindowWidth == 0 && WindowHeight != 0) WindowWidth = 1;
    if (WindowWidth != 0 && WindowHeight == 0) WindowHeight = 1;
    PlaceWindowRoi();
    Threshold = ChooseThreshold(BinarizeMode);
    BinarizeWindowRoi(Threshold, invert);
}

void TMeasure::BinarizeImage(const QevImageBW8& grey, bool invert)
{
    QevImage op;
    // The sizes must be compared before GrayCopy is overwritten below, after which they would
    // agree.
    const bool resized = grey.GetWidth() != GrayCopy.GetWidth() || grey.GetHeight() != GrayCopy.GetHeight();
    // CopyBW8 only reads its source.
    op.CopyBW8(const_cast<QevImageBW8*>(&grey), &WorkImage);
    op.CopyBW8(&WorkImage, &GrayCopy);
    // A window stored before was limited to an image of another size (or
    // to none, before the first image): the stored corners are laid on this
    // one.
    if (resized) SetWindow(RawCorner1, RawCorner2);
    WindowRoi.AttachToParent(&WorkImage);
    PlaceWindowRoi();
    // UseMask alone gets a computed threshold into Threshold, but the pixels are still binarised
    // only with BinarizeMode set.
    Threshold = ChooseThreshold(BinarizeMode || UseMask);
    BinarizeWindowRoi(Threshold, invert);
}

void TMeasure::CopyBinaryImage(const QevImageBW8& mask)
{
    QevImage op;
    op.CopyBW8(const_cast<QevImageBW8*>(&mask), &MaskImage);
}

void TMeasure::RunTool()
{
    // The first entry of the kind is run and ends the search, so a second entry for the same kind
    // would not be reached.
    for (const TToolEntry& e : ToolTable) {
        if (e.Kind != ToolKind) continue;
        void (*run)(TMeasure&) = AlternateVariant ? e.Alternate : e.Standard;
        if (run) run(*this);
        return;
    }
}

void TMeasure::SetObjectPoint(double x, double y)
{
    ObjectPoint = TPoint(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
}

void TMeasure::BeginDrag(int x, int y)
{
    DragPoint = TPoint(x, y);
    Dragging = true;
}

std::array<MLMeasureTool*, 7> TMeasure::GaugingTools()
{
    // The order has to follow the kind numbers, because GaugingTool uses the distance from
    // MLPointKind as the index: kind 27 gives index 2, the circle tool.
    return {&PointTool, &LineTool, &CircleTool, &ArcTool, &EllipseTool, &PointGroupTool, &EdgePointTool};
}

MLMeasureTool* TMeasure::GaugingTool(int kind)
{
    if (!IsMLKind(kind)) return nullptr;
    // Breaks the build when the range of kinds no longer matches the seven entries of the array.
    static_assert(MLEdgePointKind - MLPointKind + 1 == 7);
    return GaugingTools()[static_cast<size_t>(kind - MLPointKind)];
}

void TMeasure::MouseMove(int x, int y)
{
    if (!MlToolActive) return;
    // A kind without an interactive tool gives null, and the move is ignored.
    if (MLMeasureTool* tool = GaugingTool(ToolKind)) tool->MouseMove(x, y);
}
