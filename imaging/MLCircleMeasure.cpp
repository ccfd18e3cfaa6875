#include "imaging/MLCircleMeasure.h"

#include "imaging/CaliperLobes.h"
#include "imaging/PixelKernels.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {

// A press grabs a handle point below this squared pixel distance ...
constexpr double PointGrabSquared = 20.0;
// ... and a ring within this many pixels of it.
constexpr double RingGrabDistance = 3.0;
constexpr double MinRingWidth = 4.0;
constexpr int MarkHalfSize = 4;
constexpr double CaliperStepDegrees = 5.0;
// One full turn for the caliper loop and the result outline.
constexpr double FullTurn = 6.283185307;
// Segments of the drawn result outline are about this many pixels long ...
constexpr double OutlineStepPixels = 3.0;
// ... but never more than this many, however large the circle.
constexpr double MaxOutlineSegments = 20000.0;
constexpr TColor ResultColour = clGreen;

// Sizing cursor over a ring, by the mouse's direction from the centre
// counted clockwise on the screen from +x, in eighths of a half turn.
struct TSectorCursor {
    double Low;   // in units of pi / 4
    double High;
    bool Closed;  // bounds included
    TCursor Cursor;
};
constexpr TSectorCursor RingCursors[] = {
    {0.0, 0.5, true, crSizeWE},    {0.5, 1.5, false, crSizeNWSE}, {1.5, 2.5, true, crSizeNS},
    {2.5, 3.5, false, crSizeNESW}, {3.5, 4.5, true, crSizeWE},    {4.5, 5.5, false, crSizeNWSE},
    {5.5, 6.5, true, crSizeNS},    {6.5, 7.5, false, crSizeNESW}, {7.5, 8.5, true, crSizeWE},
};

TCursor CursorForSector(double phi)
{
    const double q = MLPi / 4.0;
    for (const TSectorCursor& s : RingCursors) {
        const double lo = s.Low * q, hi = s.High * q;
        if (s.Closed ? (phi >= lo && phi <= hi) : (phi > lo && phi < hi)) return s.Cursor;
    }
    return crSizeWE;
}

// The calipers' directions: the angle runs from 0 by the step while below
// one full turn, each direction's cosine and sine worked once for all
// searches with that step.
struct TCaliperDirections {
    static constexpr int MaxCount = 128;
    double Step = 0.0;
    int Count = 0;
    // Steps in one full turn: the last direction of the 5 degree step, within
    // rounding of a full turn, is the first one again.
    int TurnSteps = 0;
    double Cos[MaxCount] = {};
    double Sin[MaxCount] = {};
};

[[gnu::noinline]] TCaliperDirections MakeCaliperDirections(double step)
{
    TCaliperDirections d;
    d.Step = step;
    for (double theta = 0.0; theta < FullTurn && d.Count < TCaliperDirections::MaxCount; theta += step) {
        d.Cos[d.Count] = std::cos(theta);
        d.Sin[d.Count] = std::sin(theta);
        ++d.Count;
    }
    d.TurnSteps = std::max(1, static_cast<int>(std::lround(FullTurn / step)));
    return d;
}

const TCaliperDirections& CaliperDirections(double step)
{
    // The tools run on the main thread only.
    static TCaliperDirections directions = MakeCaliperDirections(step);
    if (directions.Step != step) directions = MakeCaliperDirections(step);
    return directions;
}

// Whether the point (dx, dy) from the centre lies within limit of the
// radius: |hypot (dx, dy) - radius| <= limit. The square root of the sum of
// squares differs from hypot by a few units in the last place, so it
// decides wherever it lies clearly inside or outside; hypot decides the rest.
bool WithinOfRadius(double dx, double dy, double radius, double limit)
{
    const double s = std::sqrt(dx * dx + dy * dy);
    const double off = std::fabs(s - radius);
    const double margin = 1e-9 * (s + std::fabs(radius) + std::fabs(limit)) + 1e-150;
    if (off <= limit - margin) return true;
    if (off > limit + margin) return false;
    return std::fabs(std::hypot(dx, dy) - radius) <= limit;
}

// v holds at least n elements, grown by doubling: a search's scratch keeps
// its size from search to search.
template <typename T>
[[gnu::always_inline]] inline void HoldAtLeast(std::vector<T>& v, size_t n)
{
    if (v.size() < n) [[unlikely]]
        v.resize(std::max(n, 2 * v.size()));
}

// The largest and smallest hypot distance of the points' machine positions
// from (cx, cy), folded into largest and smallest as std::max and std::min
// would fold them. Only the points whose sum of squares lies near the
// largest or the smallest can give either, so only those take hypot.
void DistanceRange(const PointVector& points, double cx, double cy, double& largest, double& smallest)
{
    const auto squared = [&](const TImgPoint& p) {
        const double dx = p.X - cx, dy = p.Y - cy;
        return dx * dx + dy * dy;
    };
    double high = 0.0, low = 0.0;
    bool finite = true;
    for (size_t i = 0; i < points.size(); ++i) {
        const double q = squared(points[i]);
        finite = finite && std::isfinite(q);
        if (i == 0 || q > high) high = q;
        if (i == 0 || q < low) low = q;
    }
    const double highFrom = high * (1.0 - 1e-8);
    const double lowTo = low * (1.0 + 1e-8) + 1e-300;
    for (const TImgPoint& p : points) {
        const double q = squared(p);
        if (finite && q < highFrom && q > lowTo) continue;
        const double d = std::hypot(p.X - cx, p.Y - cy);
        if (!finite || q >= highFrom) largest = std::max(largest, d);
        if (!finite || q <= lowTo) smallest = std::min(smallest, d);
    }
}

}  // namespace

void MLCircleMeasure::Init(QevImageC24* frame, TImage* view, TCalibrate* calib, TScreen* cursor)
{
    Bind(frame, view, calib, cursor);
    Reset();
}

void MLCircleMeasure::Select() { Reset(); }

void MLCircleMeasure::Reset()
{
    ResetRing();
    ReleaseCount = 0;
    SearchSide = 0;
}

void MLCircleMeasure::MouseDown(int x, int y, BYTE button)
{
    if (!Bound()) return;
    if (ResetPending) {
        ClearAfterSearch();
        SearchSide = 0;
    }
    if (button != mbLeft) return;
    if (ClickCount < 3) {
        if (ClickCount == 0) ClearEventFlags();
        Placing = true;
        return;
    }
    if (ClickCount != 3) return;

    PressX = x;
    PressY = y;
    const int point = HandlePointAt(x, y);
    if (point >= 0) {
        GrabHandlePoint(point);
        return;
    }
    const double r = ToolCircle.PixelRadius;
    const double d = std::hypot(x - ToolCircle.Centre.PixelX, y - ToolCircle.Centre.PixelY);
    if (std::fabs(d - r - OuterWidth) <= RingGrabDistance) {
        GrabBandEdge(GrabOuterRing, d);
        SearchSide = 0;
    } else if (std::fabs(d - r + InnerWidth) <= RingGrabDistance) {
        GrabBandEdge(GrabInnerRing, d);
        SearchSide = 1;
    }
}

int MLCircleMeasure::DragSlot(bool release) const
{
    const bool point = GrabbedHandle >= 1 && GrabbedHandle <= 3;
    if (SearchSide == 1) {
        if (point) return release ? EvPointOutward : DrPointOutward;
        if (GrabbedHandle == GrabInnerRing) return release ? EvInnerReleased : DrInnerRing;
    } else {
        if (point) return release ? EvPointInward : DrPointInward;
        if (GrabbedHandle == GrabOuterRing) return release ? EvOuterReleased : DrOuterRing;
    }
    return -1;
}

void MLCircleMeasure::MouseMove(int x, int y)
{
    if (!Bound() || ClickCount < 2) return;
    if (ClickCount == 2) {
        if (HandlePoints.size() < 2) return;
        PointVector through{HandlePoints[0], HandlePoints[1], TImgPoint(x, y)};
        Calib->PointsToMachine(through);
        if (FitCircleInMachine(through, ToolCircle)) {
            ClearEventFlags();
            DragFlags[DrRubberBand] = 1;
        }
        return;
    }
    if (ClickCount != 3) return;

    // Hover: the cursor over a point or a ring.
    bool overPoint = false;
    for (TImgPoint& p : HandlePoints) {
        Calib->MachineToImage(p);
        const double dx = x - p.PixelX, dy = y - p.PixelY;
        if (dx * dx + dy * dy < PointGrabSquared) overPoint = true;
    }
    if (overPoint) {
        SetScreenCursor(crCross);
    } else {
        Calib->CircleToImage(ToolCircle);
        const double cx = ToolCircle.Centre.PixelX, cy = ToolCircle.Centre.PixelY, r = ToolCircle.PixelRadius;
        const double d = std::hypot(x - cx, y - cy);
        double phi = 0.0;
        if (d >= 0.0001) {
            phi = std::acos(std::clamp((x - cx) / d, -1.0, 1.0));
            if (y < cy) phi = 2.0 * MLPi - phi;
        }
        const bool onRing =
            std::fabs(d - r - OuterWidth) <= RingGrabDistance || std::fabs(d - r + InnerWidth) <= RingGrabDistance;
        SetScreenCursor(onRing ? CursorForSector(phi) : crDefault);
    }
    if (!Dragging) return;

    // Drag, the mouse held inside [2, width] x [2, height] of the view.
    ClampDrag(x, y);
    const double r = ToolCircle.PixelRadius;
    const double d = std::hypot(x - ToolCircle.Centre.PixelX, y - ToolCircle.Centre.PixelY);
    DragHandle(x, y, d, MinRingWidth, r + 4.0, MinRingWidth, r - 8.0);
    if (!FitCircleInMachine(HandlePoints, ToolCircle)) return;
    const int slot = DragSlot(false);
    if (slot < 0) return;
    ClearEventFlags();
    DragFlags[static_cast<size_t>(slot)] = 1;
    LivePoint = TImgPoint(x, y);
    Calib->ImageToMachine(LivePoint);
}

bool MLCircleMeasure::MouseUp(int x, int y, BYTE button)
{
    if (!Bound()) return false;
    if (Placing && ClickCount < 3) {
        Placing = false;
        PlaceHandlePoint(x, y);
    }
    if (!Dragging && ClickCount == 3) {
        ++ReleaseCount;
        if (FitCircleInMachine(HandlePoints, ToolCircle) && ReleaseCount == 1) {
            ClearEventFlags();
            EventFlags[EvDefined] = 1;
            LivePoint = TImgPoint(x, y);
            Calib->ImageToMachine(LivePoint);
        }
    }
    if (button == mbLeft && ClickCount == 3 && FitCircleInMachine(HandlePoints, ToolCircle)) {
        const int slot = DragSlot(true);
        if (slot >= 0) {
            ClearEventFlags();
            EventFlags[static_cast<size_t>(slot)] = 1;
            LivePoint = TImgPoint(x, y);
            Calib->ImageToMachine(LivePoint);
        }
    }
    Dragging = false;
    GrabbedHandle = GrabNone;
    if (button != mbRight || ClickCount != 3) return false;

    ReleaseCount = 0;
    ResetPending = true;
    SetScreenCursor(crDefault);
    const bool found = Detect();
    ClearEventFlags();
    Beep(found ? MLFoundBeepHz : MLMissedBeepHz, MLBeepMs);
    EventFlags[found ? EvFound : EvMissed] = 1;
    EdgePoints.clear();
    KeptPoints.clear();
    ClickCount = 0;
    return found;
}

bool MLCircleMeasure::Detect()
{
    // Every search starts from no edges.
    EdgePoints.clear();
    KeptPoints.clear();
    if (!Bound() || !GrabGrey()) return false;
    ReadyBandCaliper();
    AngleStep = CaliperStepDegrees * MLPi / 180.0;
    Calib->CircleToImage(ToolCircle);
    const double cx = ToolCircle.Centre.PixelX, cy = ToolCircle.Centre.PixelY, r = ToolCircle.PixelRadius;

    // 73 directions: 0 to 355 degrees and once more within rounding of 360.
    // The edge nearest the start of each caliper; the rising one wins at
    // equal distance. An edge cut off by the end of the profile adds no
    // point. The calipers read the colour frame's pixels as their grey copy.
    // Their profiles are measured first, the parabolas of their lobes solved
    // in batches, then each caliper's edges recorded as its own
    // measurement records them.
    const TCaliperDirections& directions = CaliperDirections(AngleStep);
    size_t runCount = 0;
    SolvedCount = 0;
    Waiting.Count = 0;
    const int threshold = Caliper.GetThreshold();
    // The lobes of one caliper's profile and derivative, the caliper laid
    // from (sx, sy) along the window; lobes (take) hands each to take, and
    // cut (edge, polarity) tells whether the band's end cuts its lobe off.
    // That depends on the lobe and the profile alone, so it is decided
    // here, while the profile is at hand.
    size_t lobeCount = 0, mostLobes = 0;
    const auto findLobes = [&](int direction, const int* window, double sx, double sy, auto&& lobes, auto&& cut) {
        const size_t firstLobe = lobeCount;
        lobes([&](const calipersteps::TLobe& lobe, const QevParabolaSums& sums) __attribute__((always_inline)) {
            HoldAtLeast(Lobes, lobeCount + 1);
            HoldAtLeast(LobeCut, lobeCount + 1);
            Lobes[lobeCount] = lobe;
            QevPeak edge;
            edge.Start = static_cast<float>(lobe.Start);
            edge.Width = static_cast<float>(lobe.Width);
            LobeCut[lobeCount] = cut(edge, lobe.Rising ? EdgeRising : EdgeFalling);
            ++lobeCount;
            Waiting.Put(sums);
            if (Waiting.Full()) SolveWaiting();
        });
        if (lobeCount == firstLobe) return;
        HoldAtLeast(Runs, runCount + 1);
        TCaliperRun& run = Runs[runCount++];
        run.X1 = window[0], run.Y1 = window[1], run.X2 = window[2], run.Y2 = window[3];
        run.StartX = sx, run.StartY = sy;
        run.Direction = direction;
        run.FirstLobe = static_cast<int>(firstLobe);
        run.LobeCount = static_cast<int>(lobeCount - firstLobe);
        mostLobes = std::max(mostLobes, lobeCount - firstLobe);
    };
    // The calipers are measured eight at a time: those the caliper can walk
    // side by side together, the others alone, each in turn. The crossings
    // of the walked ones are all found before any lobe is taken, so that
    // their divisions overlap.
    constexpr int Batch = pixel::TColourWalks::Lanes;
    constexpr int MostCrossings = pixel::TColourWalks::MaxSamples;
    double crossings[Batch][2][MostCrossings];
    calipersteps::TCrossings found[Batch][2];
    for (int k0 = 0; k0 < directions.Count; k0 += Batch) {
        const int n = std::min(Batch, directions.Count - k0);
        int windows[Batch][4];
        double starts[Batch][2];
        for (int j = 0; j < n; ++j) {
            const double c = directions.Cos[k0 + j], s = directions.Sin[k0 + j];
            const double ox = cx + (r + OuterWidth) * c, oy = cy + (r + OuterWidth) * s;
            const double ix = cx + (r - InnerWidth) * c, iy = cy + (r - InnerWidth) * s;
            const double sx = SearchSide ? ix : ox, sy = SearchSide ? iy : oy;
            const double ex = SearchSide ? ox : ix, ey = SearchSide ? oy : iy;
            windows[j][0] = MLTrunc(sx), windows[j][1] = MLTrunc(sy);
            windows[j][2] = MLTrunc(ex), windows[j][3] = MLTrunc(ey);
            starts[j][0] = sx, starts[j][1] = sy;
        }
        int lane[Batch];
        Caliper.ProfileColours(Frame, windows, n, Walks, lane);
        for (int w = 0; w < Walks.Count; ++w)
            for (int polarity = 0; polarity < 2; ++polarity)
                found[w][polarity] = calipersteps::LevelCrossings(
                    Walks.Derivative[w], Walks.Steps[w] + 1, threshold, polarity == 0, Walks.Sides[w][2 * polarity],
                    Walks.Sides[w][2 * polarity + 1], crossings[w][polarity]);
        for (int j = 0; j < n; ++j) {
            if (lane[j] >= 0) {
                const int w = lane[j];
                const float* d = Walks.Derivative[w];
                const int count = Walks.Steps[w] + 1;
                // At or beyond the level on the lobe's side: not below +T
                // rising, not above -T falling.
                const uint64_t all = pixel::LowBits(count);
                const uint64_t reached[2] = {~Walks.Sides[w][1][0] & all, ~Walks.Sides[w][2][0] & all};
                findLobes(
                    k0 + j, windows[j], starts[j][0], starts[j][1],
                    [&](auto&& take) {
                        calipersteps::LobesOf(d, true, Walks.Sides[w][0], crossings[w][0], found[w][0], take);
                        calipersteps::LobesOf(d, false, Walks.Sides[w][3], crossings[w][1], found[w][1], take);
                    },
                    [&](const QevPeak& edge, int polarity) {
                        return IsTruncatedBits(edge, polarity, Walks.Profile(w), reached[polarity], count, threshold);
                    });
                continue;
            }
            Caliper.SetWindow(windows[j][0], windows[j][1], windows[j][2], windows[j][3]);
            if (!Caliper.ProfileColour(Frame)) continue;
            int measured[4];
            Caliper.GetWindow(measured[0], measured[1], measured[2], measured[3]);
            const float* d = Caliper.GetDerivative();
            const int count = static_cast<int>(Caliper.GetAverageProfile().GetCount());
            const unsigned char* profile = Caliper.GetAverageProfile().GetData();
            findLobes(
                k0 + j, measured, starts[j][0], starts[j][1],
                [&](auto&& take) { calipersteps::EachLobe(d, count, threshold, true, true, take); },
                [&](const QevPeak& edge, int polarity) {
                    return IsTruncated(edge, polarity, profile, d, count, threshold);
                });
        }
    }
    if (Waiting.Count > 0) SolveWaiting();

    EdgePoints.reserve(runCount);
    HoldAtLeast(EdgeDirections, runCount);
    HoldAtLeast(RisingEdges, mostLobes);
    HoldAtLeast(FallingEdges, mostLobes);
    HoldAtLeast(RisingCut, mostLobes);
    HoldAtLeast(FallingCut, mostLobes);
    for (size_t k = 0; k < runCount; ++k) {
        const TCaliperRun& run = Runs[k];
        int risingCount = 0, fallingCount = 0;
        for (int i = run.FirstLobe; i < run.FirstLobe + run.LobeCount; ++i) {
            const size_t at = static_cast<size_t>(i);
            const int risingBefore = risingCount, fallingBefore = fallingCount;
            calipersteps::RecordEdge(run.X1, run.Y1, run.X2, run.Y2, Lobes[at], Coefficients[at].data(),
                                     Caliper.GetMinHeight(), Caliper.GetMinArea(), RisingEdges.data(),
                                     FallingEdges.data(), risingCount, fallingCount);
            if (risingCount > risingBefore) RisingCut[static_cast<size_t>(risingBefore)] = LobeCut[at];
            if (fallingCount > fallingBefore) FallingCut[static_cast<size_t>(fallingBefore)] = LobeCut[at];
        }
        int index = -1;
        const int polarity = QevMeasure::NearestOf(RisingEdges.data(), risingCount, FallingEdges.data(), fallingCount,
                                                   run.StartX, run.StartY, EdgeRising, nullptr, &index);
        if (polarity < 0 || (polarity == EdgeRising ? RisingCut : FallingCut)[static_cast<size_t>(index)]) continue;
        const QevPeak& peak = (polarity == EdgeRising ? RisingEdges : FallingEdges)[static_cast<size_t>(index)];
        EdgeDirections[EdgePoints.size()] = run.Direction;
        EdgePoints.emplace_back(peak.X, peak.Y);
    }
    Calib->PointsToMachine(EdgePoints);

    if (!FitCircleInMachine(EdgePoints, ResultCircle)) return false;
    Calib->CircleToImage(ResultCircle);
    const double limit = (InnerWidth + OuterWidth) * OutlierFactor;
    KeptPoints.reserve(EdgePoints.size());
    TRingCoverage coverage;
    // The edge points are fresh points with their coordinates set: a fresh
    // point given the same coordinates is their copy, made without copying
    // the type name's text.
    for (size_t i = 0; i < EdgePoints.size(); ++i) {
        const TImgPoint& p = EdgePoints[i];
        if (WithinOfRadius(p.PixelX - ResultCircle.Centre.PixelX, p.PixelY - ResultCircle.Centre.PixelY,
                           ResultCircle.PixelRadius, limit)) {
            TImgPoint& kept = KeptPoints.emplace_back(p.PixelX, p.PixelY);
            kept.X = p.X, kept.Y = p.Y, kept.Z = p.Z;
            coverage.Mark(EdgeDirections[i]);
        }
    }
    // Too few edges, or edges bunched on part of the turn, fix no circle
    // worth reporting, however well the fit runs through them.
    if (!coverage.Covers(static_cast<int>(KeptPoints.size()), directions.Count, directions.TurnSteps)) return false;
    // Where every edge is kept the second fit is the first one again.
    if (KeptPoints.size() != EdgePoints.size() && !FitCircleInMachine(KeptPoints, ResultCircle)) return false;

    const double radius = ResultCircle.Radius;
    ResultCircle.Diameter = 2.0 * radius;
    ResultCircle.Area = radius * radius * MLPi;
    double largest = 0.0, smallest = 999999.0;
    DistanceRange(KeptPoints, ResultCircle.Centre.X, ResultCircle.Centre.Y, largest, smallest);
    ResultCircle.MaxDistance = largest;
    ResultCircle.MinDistance = smallest;
    ResultCircle.Deviation = largest - smallest;
    // The record's pixel centre and radius follow the final fit.
    Calib->CircleToImage(ResultCircle);
    return true;
}

void MLCircleMeasure::SolveWaiting()
{
    double c[QevParabolaBatch::Size][3];
    Waiting.Solve(c);
    HoldAtLeast(Coefficients, SolvedCount + static_cast<size_t>(Waiting.Count));
    for (int k = 0; k < Waiting.Count; ++k) Coefficients[SolvedCount++] = {c[k][0], c[k][1], c[k][2]};
    Waiting.Count = 0;
}

void MLCircleMeasure::DrawLive()
{
    if (!CanDraw() || HandlePoints.empty()) return;

    if (EventFlags[EvPlaced])
        for (size_t i = 0; i < HandlePoints.size() && i < 3; ++i) DrawSquareAt(HandlePoints[i], clYellow, MarkHalfSize);

    // The tool with its direction arrow: inward from the outer ring, outward
    // from the inner ring, or at the mouse for a ring being moved.
    enum Anchor { OnOuterRing, OnInnerRing, AtMouse };
    struct TArrowCase {
        bool Set;
        bool Inward;
        Anchor Where;
    };
    const TArrowCase cases[] = {
        {EventFlags[EvDefined] != 0, true, OnOuterRing},      {EventFlags[EvPointInward] != 0, true, OnOuterRing},
        {DragFlags[DrPointInward] != 0, true, OnOuterRing},   {EventFlags[EvOuterReleased] != 0, true, AtMouse},
        {DragFlags[DrOuterRing] != 0, true, AtMouse},         {EventFlags[EvPointOutward] != 0, false, OnInnerRing},
        {DragFlags[DrPointOutward] != 0, false, OnInnerRing}, {EventFlags[EvInnerReleased] != 0, false, AtMouse},
        {DragFlags[DrInnerRing] != 0, false, AtMouse},
    };
    const auto shown = std::find_if(std::begin(cases), std::end(cases), [](const TArrowCase& c) { return c.Set; });
    if (shown != std::end(cases)) {
        DrawTool(ToolCircle, true, true, true, clYellow, 3);
        Calib->MachineToImage(LivePoint);
        Calib->CircleToImage(ToolCircle);
        const double cx = ToolCircle.Centre.PixelX, cy = ToolCircle.Centre.PixelY, r = ToolCircle.PixelRadius;
        const double px = LivePoint.PixelX, py = LivePoint.PixelY;
        const double theta = shown->Inward ? std::atan2(cy - py, cx - px) : std::atan2(py - cy, px - cx);
        double ax = px, ay = py;
        if (shown->Where != AtMouse && r != 0.0) {
            const double f = (shown->Where == OnOuterRing ? r + OuterWidth : r - InnerWidth) / r;
            ax = cx + (px - cx) * f;
            ay = cy + (py - cy) * f;
        }
        DrawArrowAt(ax, ay, 90.0 - theta * 180.0 / MLPi);
    }
    if (EventFlags[EvFound]) DrawResultCircle(ResultCircle);
    if (EventFlags[EvMissed]) DrawTool(ToolCircle, true, true, true, clRed, 3);
    if (DragFlags[DrRubberBand]) DrawTool(ToolCircle, true, true, false, clYellow, 2);
}

void MLCircleMeasure::DrawTool(TImgCircle circle, bool drawPoints, bool drawCircle, bool drawRings, TColor colour,
                               int count)
{
    if (!CanDraw()) return;
    TCanvas* canvas = View->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(colour);
    if (drawPoints) {
        const size_t n = std::min(HandlePoints.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i) {
            TImgPoint& p = HandlePoints[i];
            Calib->MachineToImage(p);
            canvas->Rectangle(MLTrunc(p.PixelX - MarkHalfSize), MLTrunc(p.PixelY + MarkHalfSize),
                              MLTrunc(p.PixelX + MarkHalfSize), MLTrunc(p.PixelY - MarkHalfSize));
        }
    }
    Calib->CircleToImage(circle);
    const double cx = circle.Centre.PixelX, cy = circle.Centre.PixelY, r = circle.PixelRadius;
    const auto ellipse = [&](double radius) {
        canvas->Ellipse(MLRound(cx - radius), MLRound(cy - radius), MLRound(cx + radius), MLRound(cy + radius));
    };
    if (drawCircle) ellipse(r);
    if (drawRings) {
        canvas->Pen()->SetStyle(psDash);
        ellipse(r + OuterWidth);
        ellipse(r - InnerWidth);
    }
}

void MLCircleMeasure::DrawResultCircle(TImgCircle circle)
{
    if (!CanDraw()) return;
    TCanvas* canvas = View->Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Brush()->SetStyle(bsClear);
    Calib->MachineToImage(circle.Centre);
    canvas->Pen()->SetColor(ResultColour);

    // The outline from machine points, so that it follows the calibration's
    // mapping, in steps of about 3 pixels.
    const double x0 = circle.Centre.X, y0 = circle.Centre.Y, r = circle.Radius;
    const auto project = [this](double x, double y, int& px, int& py) {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        Calib->MachineToImage(p);
        px = MLRound(p.PixelX);
        py = MLRound(p.PixelY);
    };
    int firstX = 0, firstY = 0;
    project(x0 + r, y0, firstX, firstY);
    canvas->MoveTo(firstX, firstY);
    const double s = Calib->PixelLengthToMachine(OutlineStepPixels);
    if (std::fabs(s - r) > 1e-6 && r > 1e-6 && s > 1e-6) {
        const double n = std::min(FullTurn / (s / r), MaxOutlineSegments);
        const double step = FullTurn / n;
        int prevX = firstX, prevY = firstY;
        double angle = 0.0;
        for (int i = 1; i < n; ++i) {
            angle += step;
            int nx = 0, ny = 0;
            project(x0 + r * std::cos(angle), y0 + r * std::sin(angle), nx, ny);
            DrawPlainLine(View, prevX, prevY, nx, ny);
            prevX = nx;
            prevY = ny;
        }
        DrawPlainLine(View, prevX, prevY, firstX, firstY);
    }

    // Red cross at the centre.
    canvas->Pen()->SetColor(clRed);
    const double cx = circle.Centre.PixelX, cy = circle.Centre.PixelY;
    DrawPlainLine(View, MLTrunc(cx - 3), MLTrunc(cy), MLTrunc(cx + 3), MLTrunc(cy));
    DrawPlainLine(View, MLTrunc(cx), MLTrunc(cy - 3), MLTrunc(cx), MLTrunc(cy + 3));
}

void MLCircleMeasure::GetResult(PointVector& points, int& innerWidth, int& outerWidth)
{
    GetRingHandles(points, innerWidth, outerWidth);
}
