// The tools' handles: the handle code the band tools and the ring tools
// share (grab, drag, draw, store), each tool's GetResult and SetHandles and
// the record the measuring object reads and lays them through.
//
// SetHandles is the inverse of GetResult. A replayed measurement puts the
// handles where the operator had placed them on the part and then releases
// the right button as the operator did; every handle keeps the machine
// position it is given and takes the whole pixel nearest to where that
// machine position lies at the stage position the calibration holds now, as
// a press there would.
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
    // Only the pixel pair is rounded, so the machine position may lie up to half a pixel away from
    // it on each axis: a handle projected to column 211.6 is put on 212 while X keeps its value.
    p.PixelX = std::round(p.PixelX);
    p.PixelY = std::round(p.PixelY);
    return p;
}

PointVector HandlesAt(const TCalibrate& calib, const PointVector& source, size_t count)
{
    PointVector handles;
    // The index is not checked, so source has to hold at least count points.
    for (size_t i = 0; i < count; ++i) handles.push_back(HandleAt(calib, source[i]));
    return handles;
}

// The first count handle points of a record.
PointVector RecordPoints(const MLToolHandles& handles, size_t count)
{
    // There is no bounds test here: count must stay within the size of handles.Points.
    return PointVector(handles.Points.begin(), handles.Points.begin() + static_cast<std::ptrdiff_t>(count));
}

// Where a feature found between two handles lies.
TImgPoint MiddleOf(const TImgPoint& first, const TImgPoint& second) { return (first + second) / 2.0; }

// The band tools' defaults and reach.
constexpr double DefaultHalfWidth = 6.0;
// The limit is inclusive in EndHit, so a press exactly 4 pixels from an end still grabs it.
constexpr double EndGrabDistance = 4.0;
constexpr double EdgeGrabMargin = 3.0;
constexpr int BandMarkHalfSize = 4;
// Ends whose columns differ by less than this count as one column, where the slope in
// DistanceFromSegmentLine would divide by zero or nearly so.
constexpr double AxisTolerance = 0.001;

// The ring tools' defaults and reach.
constexpr double DefaultRingWidth = 7.0;
constexpr double DefaultOutlierFactor = 0.5;
// This is compared with a squared distance and is exclusive: an offset of (4, 1) gives 17 and
// grabs the point, (4, 2) gives 20 and does not.
constexpr double PointGrabSquared = 20.0;

double Sq(double v) { return v * v; }

}  // namespace

// ---- The band tools ---------------------------------------------------------

void MLBandTool::LayBandAbout(const PointVector& points) { LayBand(points, BandHalfWidth, CornerXY, Corners); }

int MLBandTool::EndHit(double x, double y) const
{
    if (EndPoints.size() < 2) return 0;
    // End A is tested first, so it wins where the reaches of two close ends overlap.
    if (std::hypot(x - EndPoints[0].PixelX, y - EndPoints[0].PixelY) <= EndGrabDistance) return GrabEndA;
    if (std::hypot(x - EndPoints[1].PixelX, y - EndPoints[1].PixelY) <= EndGrabDistance) return GrabEndB;
    return 0;
}

// Measures to the endless line through both ends, not to the segment; BandEdgeHit adds the limit
// along it. Two end points must exist, as they are indexed without a test.
double MLBandTool::DistanceFromSegmentLine(double x, double y) const
{
    const TImgPoint& a = EndPoints[0];
    const TImgPoint& b = EndPoints[1];
    if (std::fabs(a.PixelX - b.PixelX) < AxisTolerance) return std::fabs(x - a.PixelX);
    const double k = (a.PixelY - b.PixelY) / (a.PixelX - b.PixelX);
    const double c = b.PixelY - k * b.PixelX;
    // The line is written as k * x - y + c = 0. For ends (0, 0) and (10, 10), k is 1 and c is 0,
    // so the point (10, 0) lies 10 / sqrt(2), about 7.07 pixels, off it.
    return std::fabs(k * x - y + c) / std::sqrt(k * k + 1.0);
}

bool MLBandTool::BandEdgeHit(double x, double y) const
{
    if (EndPoints.size() < 2) return false;
    const TImgPoint& a = EndPoints[0];
    const TImgPoint& b = EndPoints[1];
    const double d = DistanceFromSegmentLine(x, y);
    // With the default half width of 6, distances strictly between 3 and 9 count as a long edge.
    // For a half width below 3 the lower limit turns negative, and a press on the segment itself
    // counts too.
    if (!(d > BandHalfWidth - EdgeGrabMargin && d < BandHalfWidth + EdgeGrabMargin)) return false;
    // The foot of the point lies between A and B, the ends included.
    const double pa = Sq(x - a.PixelX) + Sq(y - a.PixelY);
    const double pb = Sq(x - b.PixelX) + Sq(y - b.PixelY);
    const double ll = Sq(b.PixelX - a.PixelX) + Sq(b.PixelY - a.PixelY);
    // By the law of cosines each sum is twice the product of a projection and the segment length,
    // so its sign tells on which side of an end the foot lies. For A (0, 0), B (10, 0) and the
    // point (4, 6) the sums are 80 and 120, a hit; for (12, 6) they are 240 and -40, past B.
    return pa + ll - pb >= 0.0 && pb + ll - pa >= 0.0;
}

void MLBandTool::StartOverAfterSearch()
{
    // Until a search has set ResetPending this does nothing, so it can be called without losing
    // ends that are still being placed.
    if (!ResetPending) return;
    ClearEventFlags();
    EdgePoints.clear();
    EndPoints.clear();
    HandleBackup.clear();
    BandHalfWidth = DefaultHalfWidth;
    ResetPending = false;
    Reversed = false;
}

void MLBandTool::GrabAt(int x, int y)
{
    // The corners as the band stands now decide the side of an edge grab.
    LayBandAbout(EndPoints);
    // An end takes precedence over a long edge: with narrow bands a press near an end can satisfy
    // both tests. A press that meets neither leaves Dragging and GrabbedHandle as they were.
    if (const int end = EndHit(x, y)) {
        Dragging = true;
        GrabbedHandle = end;
    } else if (BandEdgeHit(x, y)) {
        Dragging = true;
        GrabbedHandle = GrabLongEdge;
        // The side of the line the press lies on decides where the scan starts.
        const double toPlus = Sq(x - CornerXY[0][0]) + Sq(y - CornerXY[0][1]);
        const double toMinus = Sq(x - CornerXY[1][0]) + Sq(y - CornerXY[1][1]);
        // Only the comparison matters, so squared distances are enough. A press nearer to corner 0
        // than to corner 1 sets Reversed, and the small tolerance gives a tie to corner 0 as well.
        Reversed = toPlus - toMinus < 0.001;
    }
}

// Moves the grabbed end to the mouse and projects the other one afresh from its machine position,
// so that it stays on the part when the stage has moved since it was placed. The grabbed end's
// machine position is out of date until KeepDraggedBand converts it. A grabbed long edge changes
// nothing here.
void MLBandTool::DragEnd(int x, int y)
{
    TImgPoint& a = EndPoints[0];
    TImgPoint& b = EndPoints[1];
    if (GrabbedHandle == GrabEndA) {
        a.PixelX = x;
        a.PixelY = y;
        Calib->MachineToImage(b);
    } else if (GrabbedHandle == GrabEndB) {
        b.PixelX = x;
        b.PixelY = y;
        Calib->MachineToImage(a);
    }
}

void MLBandTool::KeepDraggedBand()
{
    LayBandAbout(EndPoints);
    Calib->PointsToMachine(EndPoints);
    // The backup is copied after the conversion, so that it holds the new machine positions and
    // not those from before the drag.
    HandleBackup = EndPoints;
}

void MLBandTool::DrawScanArrow(bool onPlusEdge)
{
    // Corners 0 and 2 bound one long edge, 1 and 3 the other. They are taken by reference, so the
    // projections below also refresh the stored pixels of Corners and EndPoints.
    TImgPoint& c1 = Corners[onPlusEdge ? 0 : 1];
    TImgPoint& c2 = Corners[onPlusEdge ? 2 : 3];
    Calib->MachineToImage(c1);
    Calib->MachineToImage(c2);
    TImgPoint& a = EndPoints[0];
    TImgPoint& b = EndPoints[1];
    Calib->MachineToImage(a);
    Calib->MachineToImage(b);
    // The sign is turned because pixel rows grow downwards. The two cases take the segment in
    // opposite directions, so their angles differ by half a turn: for A (0, 0) and B (10, 0) they
    // are -180 and 0.
    const double angle = onPlusEdge ? -std::atan2(a.PixelY - b.PixelY, a.PixelX - b.PixelX) * 180.0 / MLPi
                                    : -std::atan2(b.PixelY - a.PixelY, b.PixelX - a.PixelX) * 180.0 / MLPi;
    DrawArrowAt((c1.PixelX + c2.PixelX) * 0.5, (c1.PixelY + c2.PixelY) * 0.5, angle);
}

// The points come by value, so projecting them leaves the caller's list alone; the member Corners
// are projected in place when the outline is drawn.
void MLBandTool::DrawBand(PointVector points, bool drawMarks, bool drawSegment, bool drawOutline, TColor colour,
                          int count)
{
    if (!CanDraw()) return;
    // A negative count becomes 0 before the conversion to size_t, which would otherwise make it
    // huge, and a count beyond the list is cut to its size.
    const size_t n = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) Calib->MachineToImage(points[i]);
    if (drawMarks)
        for (size_t i = 0; i < n; ++i) DrawSquareAt(points[i], colour, BandMarkHalfSize);
    if (points.size() < 2) return;
    if (drawSegment) DrawSegmentAt(points[0], points[1], colour);
    if (drawOutline) {
        for (TImgPoint& c : Corners) Calib->MachineToImage(c);
        DrawDashedQuad(View, Corners[0], Corners[1], Corners[2], Corners[3], colour);
    }
}

void MLBandTool::GetBandHandles(TImgPoint& first, TImgPoint& second, int& halfWidth)
{
    RestoreHandles(EndPoints);
    // The half width leaves as a whole number, so a fraction reached while dragging is not carried
    // into the record.
    halfWidth = MLTrunc(BandHalfWidth);
    EndsInMachine(EndPoints, first, second);
}

void MLBandTool::LayBandHandles(const TImgPoint& first, const TImgPoint& second, int halfWidth, bool reversed,
                                int readyForward, int readyReversed)
{
    // Were ResetPending left set, the next StartOverAfterSearch would throw away the ends and the
    // width laid here.
    ResetPending = false;
    EndPoints = {HandleAt(*Calib, first), HandleAt(*Calib, second)};
    HandleBackup = EndPoints;
    ClickCount = 2;
    BandHalfWidth = halfWidth;
    Reversed = reversed;
    // The corners are computed from BandHalfWidth, so the width has to be stored before this call.
    LayBandAbout(EndPoints);
    ClearEventFlags();
    // At most one of the two ready flags is raised. Ends that fall together give the search no
    // direction, so neither flag is raised then.
    if (EndsDistinct(EndPoints)) EventFlags[static_cast<size_t>(Reversed ? readyReversed : readyForward)] = 1;
}

// ---- The ring tools ---------------------------------------------------------

static_assert(MLCircleMeasure::EvPlaced == 0 && MLArcMeasure::EvPlaced == 0 && MLEllipseMeasure::EvPlaced == 0,
              "PlaceHandlePoint raises the first event flag");

// Returns to the state before the first click. Event flags and ResetPending are not touched;
// ClearAfterSearch and LayRingHandles deal with ResetPending.
void MLRingTool::ResetRing()
{
    ClickCount = 0;
    InnerWidth = OuterWidth = DefaultRingWidth;
    OutlierFactor = DefaultOutlierFactor;
    GrabbedHandle = 0;
    HandlePoints.clear();
    HandleBackup.clear();
    EdgePoints.clear();
    KeptPoints.clear();
}

// Unlike ResetRing, this leaves ClickCount, OutlierFactor, GrabbedHandle and KeptPoints as they
// are.
void MLRingTool::ClearAfterSearch()
{
    ClearEventFlags();
    EdgePoints.clear();
    HandlePoints.clear();
    HandleBackup.clear();
    InnerWidth = OuterWidth = DefaultRingWidth;
    ResetPending = false;
}

void MLRingTool::PlaceHandlePoint(int x, int y)
{
    ++ClickCount;
    TImgPoint p(x, y);
    // The conversion comes before both appends, so that the handle and its backup carry the same
    // machine position.
    Calib->ImageToMachine(p);
    HandlePoints.push_back(p);
    HandleBackup.push_back(p);
    // The first event flag of every ring tool: a handle point was placed.
    EventFlags[0] = 1;
}

int MLRingTool::HandlePointAt(int x, int y) const
{
    // Points are tried in placing order and the first within reach wins. Since 0 is a valid index,
    // a miss is reported as -1.
    for (size_t i = 0; i < HandlePoints.size() && i < static_cast<size_t>(PointCount); ++i) {
        const double dx = x - HandlePoints[i].PixelX, dy = y - HandlePoints[i].PixelY;
        if (dx * dx + dy * dy < PointGrabSquared) return static_cast<int>(i);
    }
    return -1;
}

void MLRingTool::GrabHandlePoint(int index)
{
    const TImgPoint& p = HandlePoints[static_cast<size_t>(index)];
    // Handle numbers start at 1, because 0 in GrabbedHandle means that nothing is grabbed.
    GrabbedHandle = index + 1;
    // For a point the two bases hold its pixel position at the press. DragHandle adds the mouse
    // travel to them, so the handle does not jump to the cursor.
    GrabBaseA = MLTrunc(p.PixelX);
    GrabBaseB = MLTrunc(p.PixelY);
    Dragging = true;
}

void MLRingTool::GrabBandEdge(int grab, double d)
{
    GrabbedHandle = grab;
    // For a band edge the same two fields mean something else: the width at the press, and the
    // distance d of the press.
    GrabBaseA = MLTrunc(grab == OuterGrab ? OuterWidth : InnerWidth);
    GrabBaseB = MLTrunc(d);
    Dragging = true;
}

// Limits the position to at least 2 and, when there is a view, to at most its width and height.
// The upper limit is applied last, so it wins in a view smaller than 2 pixels.
void MLRingTool::ClampDrag(int& x, int& y) const
{
    x = std::max(x, 2);
    y = std::max(y, 2);
    if (View) {
        x = std::min(x, View->Width());
        y = std::min(y, View->Height());
    }
}

void MLRingTool::DragHandle(int x, int y, double d, double minOuter, double maxOuter, double minInner,
                            double maxInner)
{
    if (GrabbedHandle >= 1 && GrabbedHandle <= PointCount && HandlePoints.size() >= static_cast<size_t>(GrabbedHandle)) {
        TImgPoint& p = HandlePoints[static_cast<size_t>(GrabbedHandle - 1)];
        // A handle at column 100 pressed at 102 goes to 108 when the mouse reaches 110.
        p.PixelX = x - PressX + GrabBaseA;
        p.PixelY = y - PressY + GrabBaseB;
    } else if (GrabbedHandle == OuterGrab) {
        // The width follows the change of d since the press, so d has to be the same measure that
        // GrabBandEdge was given. With width 7, pressed at d 57 and dragged to 60, the outer width
        // becomes 10.
        OuterWidth = GrabBaseA + d - GrabBaseB;
        if (OuterWidth < minOuter) OuterWidth = minOuter;
        if (OuterWidth > maxOuter) OuterWidth = maxOuter;
    } else if (GrabbedHandle == InnerGrab) {
        // The sign is reversed, as the inner edge widens the band when d shrinks: width 7, pressed
        // at 43 and dragged to 40, gives 10.
        InnerWidth = GrabBaseA - d + GrabBaseB;
        if (InnerWidth < minInner) InnerWidth = minInner;
        if (InnerWidth > maxInner) InnerWidth = maxInner;
    }
    // This runs after a change of width too, so each drag step renews the machine positions of all
    // handles and the backup.
    Calib->PointsToMachine(HandlePoints);
    HandleBackup = HandlePoints;
}

void MLRingTool::GetRingHandles(PointVector& points, int& innerWidth, int& outerWidth)
{
    RestoreHandles(HandlePoints);
    // Points are appended without clearing the list, so the caller passes an empty one.
    for (size_t i = 0; i < HandlePoints.size() && i < static_cast<size_t>(PointCount); ++i)
        points.push_back(HandlePoints[i]);
    innerWidth = MLTrunc(InnerWidth);
    outerWidth = MLTrunc(OuterWidth);
}

void MLRingTool::LayRingHandles(const PointVector& points, int innerWidth, int outerWidth)
{
    ResetPending = false;
    // PointCount points are read from the list, so the callers test its length before they come
    // here.
    HandlePoints = HandlesAt(*Calib, points, static_cast<size_t>(PointCount));
    HandleBackup = HandlePoints;
    ClickCount = PointCount;
    InnerWidth = innerWidth;
    OuterWidth = outerWidth;
}

// ---- Each tool --------------------------------------------------------------

bool MLPointMeasure::SetHandles(const TImgPoint& first, const TImgPoint& second, bool reversed)
{
    // Without a binding nothing has been changed yet, so the tool keeps its previous state.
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
    LayBandHandles(first, second, width, reversed, EvReadyForward, EvReadyReversed);
    return true;
}

bool MLCircleMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide)
{
    if (!Bound() || points.size() < 3) return false;
    Reset();
    LayRingHandles(points, innerWidth, outerWidth);
    ReleaseCount = 1;  // as after the release that placed the third point
    SearchSide = searchSide;
    ClearEventFlags();
    // The handles and widths are already laid at this point: a failed fit returns false with the
    // new handles in place and EvDefined down.
    if (!FitCircleInMachine(HandlePoints, ToolCircle)) return false;
    EventFlags[EvDefined] = 1;
    return true;
}

bool MLArcMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, bool searchSide)
{
    if (!Bound() || points.size() < 3) return false;
    Reset();
    LayRingHandles(points, innerWidth, outerWidth);
    SearchSide = searchSide;
    ClearEventFlags();
    // As with the circle, a failed fit leaves the handles laid and EvDefined down.
    if (!FitArcInPixels(HandlePoints, ToolArc)) return false;
    EventFlags[EvDefined] = 1;
    return true;
}

bool MLEllipseMeasure::SetHandles(const PointVector& points, int innerWidth, int outerWidth, BYTE searchSide)
{
    if (!Bound() || points.size() < 5) return false;
    Reset();
    LayRingHandles(points, innerWidth, outerWidth);
    ReleaseCount = 1;  // as after the release that placed the fifth point
    SearchSide = searchSide;
    ClearEventFlags();
    // Here the outcome of the fit shows in ToolValid and EvDefined, not in the return value: true
    // only says that the handles were laid.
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
    LayBandHandles(first, second, halfWidth, reversed, EvReadyForward, EvReadyReversed);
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
    // The box is computed from the handles and BoxHalfWidth, so both must be stored first.
    ComputeBox(Handles);
    ClearEventFlags();
    EventFlags[EvBox] = 1;
    // The box flag is raised in any case, while the direction needs two handles that differ.
    if (HandlesDiffer()) EventFlags[EvDirection] = 1;
    return true;
}

// ---- The records the measuring object reads and lays ------------------------

void MLPointMeasure::GetHandles(MLToolHandles& handles)
{
    GetResult(handles.Points[0], handles.Points[1]);
    // Middle is derived from the two points just written, so GetResult has to come first.
    handles.Middle = MiddleOf(handles.Points[0], handles.Points[1]);
    handles.Flag = Reversed ? 1 : 0;
}

bool MLPointMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(handles.Points[0], handles.Points[1], handles.Flag != 0);
}

void MLLineMeasure::GetHandles(MLToolHandles& handles)
{
    GetResult(handles.Points[0], handles.Points[1], handles.Width);
    handles.Middle = MiddleOf(handles.Points[0], handles.Points[1]);
    handles.Flag = Reversed ? 1 : 0;
}

bool MLLineMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(handles.Points[0], handles.Points[1], handles.Width, handles.Flag != 0);
}

void MLRingTool::RecordRingHandles(MLToolHandles& handles)
{
    // GetRingHandles appends, so it gets a fresh list; the copy is then cut to the points present,
    // and record entries beyond them keep their former values.
    PointVector points;
    GetRingHandles(points, handles.InnerWidth, handles.OuterWidth);
    std::copy_n(points.begin(), std::min<size_t>(static_cast<size_t>(PointCount), points.size()), handles.Points.begin());
}

PointVector MLRingTool::RingRecordPoints(const MLToolHandles& handles) const
{
    return RecordPoints(handles, static_cast<size_t>(PointCount));
}

void MLCircleMeasure::GetHandles(MLToolHandles& handles)
{
    RecordRingHandles(handles);
    // Middle comes from the measured circle and not from the handles, so it reflects the last
    // result.
    handles.Middle = ResultCircle.Centre;
    // The flag carries the whole SearchSide value, and LayHandles hands it back unchanged instead
    // of reducing it to true or false.
    handles.Flag = SearchSide;
}

bool MLCircleMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(RingRecordPoints(handles), handles.InnerWidth, handles.OuterWidth, handles.Flag);
}

void MLArcMeasure::GetHandles(MLToolHandles& handles)
{
    RecordRingHandles(handles);
    // The middle of an arc's record is the midpoint of the chord between the result's two points,
    // which does not lie on the arc itself.
    handles.Middle = MiddleOf(ResultArc.Point1, ResultArc.Point2);
    handles.Flag = SearchSide ? 1 : 0;
}

bool MLArcMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(RingRecordPoints(handles), handles.InnerWidth, handles.OuterWidth, handles.Flag != 0);
}

void MLEllipseMeasure::GetHandles(MLToolHandles& handles)
{
    RecordRingHandles(handles);
    handles.Middle = ResultEllipse.Centre;
    handles.Flag = SearchSide;
}

bool MLEllipseMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(RingRecordPoints(handles), handles.InnerWidth, handles.OuterWidth, handles.Flag);
}

void MLPointGroupMeasure::GetHandles(MLToolHandles& handles)
{
    GetResult(handles.Points[0], handles.Points[1], handles.Width);
    handles.Middle = MiddleOf(handles.Points[0], handles.Points[1]);
    handles.Flag = Reversed ? 1 : 0;
}

bool MLPointGroupMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(handles.Points[0], handles.Points[1], handles.Width, handles.Flag != 0);
}

// The box's side is not stored: Flag stays as it is.
void MLEdgePointMeasure::GetHandles(MLToolHandles& handles)
{
    GetResult(handles.Points[0], handles.Points[1], handles.Width);
    handles.Middle = MiddleOf(handles.Points[0], handles.Points[1]);
}

bool MLEdgePointMeasure::LayHandles(const MLToolHandles& handles)
{
    return SetHandles(handles.Points[0], handles.Points[1], handles.Width);
}
