// Handles laid from stored machine positions: each tool's SetHandles, the
// inverse of its GetResult. A replayed measurement puts the handles where the
// operator had placed them on the part and then releases the right button as
// the operator did; every handle keeps the machine position it is given and
// takes the whole pixel nearest to where that machine position lies at the
// stage position the calibration holds now, as a press there would.
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"

#include <cmath>

namespace {

// A handle at the machine position of the source, on the whole pixel a
// press there gives now. The tools tell bands along a pixel row or column
// by equal pixel coordinates: a handle left a rounding error off its
// column would turn the band oblique and scan it from the other end.
TImgPoint HandleAt(const TCalibrate& calib, const TImgPoint& source)
{
    TImgPoint p;
    p.X = source.X;
    p.Y = source.Y;
    p.Z = source.Z;
    calib.MachineToImage(p);
    p.PixelX = std::round(p.PixelX);
    p.PixelY = std::round(p.PixelY);
    return p;
}

PointVector HandlesAt(const TCalibrate& calib, const PointVector& source, size_t count)
{
    PointVector handles;
    for (size_t i = 0; i < count; ++i) handles.push_back(HandleAt(calib, source[i]));
    return handles;
}

}  // namespace

bool MLPointMeasure::SetHandles(const TImgPoint& first, const TImgPoint& second, bool reversed)
{
    if (!Bound()) return false;
    Reset();
    ResetPending = false;
    EndPoints = {HandleAt(*Calib, first), HandleAt(*Calib, second)};
    HandleBackup = EndPoints;
    ClickCount = 2;
    Reversed = reversed;
    ClearEventFlags();
    if (EndsDistinct(EndPoints)) EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    return true;
}

bool MLLineMeasure::SetHandles(const TImgPoint& first, const TImgPoint& second, int width, bool reversed)
{
    if (!Bound()) return false;
    Reset();
    ResetPending = false;
    EndPoints = {HandleAt(*Calib, first), HandleAt(*Calib, second)};
    HandleBackup = EndPoints;
    ClickCount = 2;
    BandHalfWidth = width;
    Reversed = reversed;
    UpdateBand(EndPoints);
    ClearEventFlags();
    if (EndsDistinct(EndPoints)) EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    return true;
}

bool MLCircleMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide)
{
    if (!Bound() || points.size() < 3) return false;
    Reset();
    ResetPending = false;
    HandlePoints = HandlesAt(*Calib, points, 3);
    HandleBackup = HandlePoints;
    ClickCount = 3;
    ReleaseCount = 1;  // as after the release that placed the third point
    InnerWidth = innerWidth;
    OuterWidth = outerWidth;
    SearchSide = searchSide;
    ClearEventFlags();
    if (!FitCircleInMachine(HandlePoints, ToolCircle)) return false;
    EventFlags[EvDefined] = 1;
    return true;
}

bool MLArcMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, bool searchSide)
{
    if (!Bound() || points.size() < 3) return false;
    Reset();
    ResetPending = false;
    HandlePoints = HandlesAt(*Calib, points, 3);
    HandleBackup = HandlePoints;
    ClickCount = 3;
    InnerWidth = innerWidth;
    OuterWidth = outerWidth;
    SearchSide = searchSide;
    ClearEventFlags();
    if (!FitArcInPixels(HandlePoints, ToolArc)) return false;
    EventFlags[EvDefined] = 1;
    return true;
}

bool MLEllipseMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide)
{
    if (!Bound() || points.size() < 5) return false;
    Reset();
    ResetPending = false;
    HandlePoints = HandlesAt(*Calib, points, 5);
    HandleBackup = HandlePoints;
    ClickCount = 5;
    ReleaseCount = 1;  // as after the release that placed the fifth point
    InnerWidth = innerWidth;
    OuterWidth = outerWidth;
    SearchSide = searchSide;
    ClearEventFlags();
    ToolValid = FitEllipseInPixels(HandlePoints, ToolEllipse) ? 1 : 0;
    if (ToolValid) {
        UpdateToolGeometry();
        EventFlags[EvDefined] = 1;
    }
    return true;
}

bool MLPointGroupMeasure::SetHandles(const TImgPoint& first, const TImgPoint& second, int halfWidth, bool reversed)
{
    if (!Bound()) return false;
    Reset();
    ResetPending = false;
    EndPoints = {HandleAt(*Calib, first), HandleAt(*Calib, second)};
    HandleBackup = EndPoints;
    ClickCount = 2;
    BandHalfWidth = halfWidth;
    Reversed = reversed;
    UpdateBand(EndPoints);
    ClearEventFlags();
    if (EndsDistinct(EndPoints)) EventFlags[Reversed ? EvReadyReversed : EvReadyForward] = 1;
    return true;
}

bool MLEdgePointMeasure::SetHandles(const TImgPoint& centre, const TImgPoint& end, int halfWidth)
{
    if (!Bound()) return false;
    Reset();
    ResetPending = false;
    Handles = {HandleAt(*Calib, centre), HandleAt(*Calib, end)};
    HandleBackup = Handles;
    ClickCount = 2;
    BoxHalfWidth = halfWidth;
    ComputeBox(Handles);
    ClearEventFlags();
    EventFlags[EvBox] = 1;
    if (HandlesDiffer()) EventFlags[EvDirection] = 1;
    return true;
}
