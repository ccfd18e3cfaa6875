// The part-system tools that build a rotated and translated system from two
// to four picks: an origin (a picked point, the mean of two picks, the foot
// of a perpendicular or the crossing of two lines) and the direction of the
// X axis (of the Y axis for one tool). Every press takes one pick through
// the coordinate pick; the last one writes the rotated origin and finishes.
#include "document/GeometricSet.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/PointLineDis.h"
#include "geometry/SetWhile.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int SlotParallelLines = 454;  // "Two Parallel Lines, no cross point!!"
// A quarter turn as the Y-axis tool adds it.
constexpr double QuarterTurn = 1.57079632675;

}  // namespace

// One pick of a part-system tool of this family. A circle's centre is taken
// whole when told, wherever the press was. On a miss the count falls back
// by one and the result is false.
// The pick taken from the highlighted element whole (a fundamental's
// picks): no hit test; false for an index outside the list or an element
// without such a point.
static bool TakeWholeElementPick(TGeometricSet& doc, TPoint2D& pick)
{
    const int index = PickedElementIndex;
    // A tool's first pick starts afresh, whatever an unfinished one left.
    const int previous = CoordPickCount <= 1 ? -1 : doc.WholePickLineStart;
    doc.WholePickLineStart = -1;
    if (index < 0 || index >= static_cast<int>(doc.Elements.size()))
        return false;
    TElement* element = doc.Elements[static_cast<size_t>(index)].get();
    const AnsiString type = element->GetTypeName();
    if (type == "Circle") {
        if (auto* circle = dynamic_cast<TCircle*>(element)) {
            pick = circle->Center;
            pick.PointIndex = 0;
            return true;
        }
    } else if (type == "Point2D") {
        if (auto* point = dynamic_cast<TPoint2D*>(element)) {
            pick = *point;
            pick.PointIndex = 0;
            return true;
        }
    } else if (type == "Line" || type == "RegressionLine") {
        // A regression line is a line with its points.
        if (auto* line = dynamic_cast<TLine*>(element)) {
            const bool end = previous == index;
            pick = end ? line->GetEnd() : line->GetStart();
            pick.PointIndex = end ? 1 : 0;
            if (!end)
                doc.WholePickLineStart = index;
            return true;
        }
    }
    return false;
}

static bool TakeCoordPick(TGeometricSet& doc, int x, int y, bool circleWhole, TPoint2D& pick)
{
    const int number = CoordPickCount;
    if (doc.WholeElementPicks) {
        if (TakeWholeElementPick(doc, pick)) {
            doc.NoteCoordinatePick(number, pick);
            return true;
        }
        doc.CoordinatePickMissed = true;
        --CoordPickCount;
        return false;
    }
    if (circleWhole && PickedElementIndex >= 0 && PickedElementIndex < static_cast<int>(doc.Elements.size())) {
        if (auto* circle = dynamic_cast<TCircle*>(doc.Elements[static_cast<size_t>(PickedElementIndex)].get());
            circle && circle->GetTypeName() == "Circle") {
            pick = circle->Center;
            pick.PointIndex = 0;
            doc.NoteCoordinatePick(number, pick);
            return true;
        }
    }
    if (doc.CoordinatePick(x, y, pick)) {
        doc.NoteCoordinatePick(number, pick);
        return true;
    }
    --CoordPickCount;
    return false;
}

static double DirectionOf(const TPoint2D& from, const TPoint2D& to)
{
    return PolarAngle(to.GetX() - from.GetX(), to.GetY() - from.GetY());
}

// The rotated origin at machine (x, y), the angle added, then the finish;
// recorded as the step op from picks picks.
static void SetRotatedSystem(TGeometricSet& doc, double x, double y, double angle, uint16_t op, int picks)
{
    doc.Grid.RotOrigin.SetX(x);
    doc.Grid.RotOrigin.SetY(y);
    doc.Grid.RotOrigin.AddAngle(angle);
    doc.CoordinateFinish();
    doc.RecordCoordinateStep(op, picks);
}

void TGeometricSet::ToolPointLineTransform1(int x, int y)
{
    const int n = ++CoordPickCount;
    TPoint2D pick;
    if (n < 1 || n > 3) {
        CoordPickCount = 0;
        return;
    }
    if (!TakeCoordPick(*this, x, y, false, pick)) return;
    if (n == 1) {
        PointPrototype = pick;
        return;
    }
    if (n == 2) {
        CoordWorkLine.SetStart(pick);
        return;
    }
    CoordWorkLine.SetEnd(pick);
    CoordPickCount = 0;
    Grid.RotOriginPending = true;
    PointLineDisPrototype.Compute(PointPrototype, CoordWorkLine);
    const TPoint2D& foot = PointLineDisPrototype.End;
    SetRotatedSystem(*this, foot.GetX(), foot.GetY(),
                     -DirectionOf(CoordWorkLine.Start, CoordWorkLine.End) + Grid.OffsetAngle, OpLinePointCross1, 3);
}

void TGeometricSet::ToolPointLineTransform2(int x, int y)
{
    const int n = ++CoordPickCount;
    TPoint2D pick;
    if (n < 1 || n > 3) {
        CoordPickCount = 0;
        return;
    }
    if (!TakeCoordPick(*this, x, y, n == 1, pick)) return;
    if (n == 1) {
        PointPrototype = pick;
        return;
    }
    if (n == 2) {
        CoordWorkLine.SetStart(pick);
        return;
    }
    CoordWorkLine.SetEnd(pick);
    CoordPickCount = 0;
    Grid.RotOriginPending = true;
    SetRotatedSystem(*this, PointPrototype.GetX(), PointPrototype.GetY(),
                     -DirectionOf(CoordWorkLine.Start, CoordWorkLine.End) + Grid.OffsetAngle, OpLinePointCross2, 3);
}

void TGeometricSet::ToolTwoLinesIntersection(int x, int y)
{
    const int n = ++CoordPickCount;
    TPoint2D pick;
    if (n < 1 || n > 4) {
        CoordPickCount = 0;
        return;
    }
    if (!TakeCoordPick(*this, x, y, false, pick)) return;
    switch (n) {
    case 1: CoordWorkLine.SetStart(pick); return;
    case 2: CoordWorkLine.SetEnd(pick); return;
    case 3: WidthWorkLine.SetStart(pick); return;
    default: WidthWorkLine.SetEnd(pick); break;
    }
    CoordPickCount = 0;
    // The crossing refuses lines whose stored length is 0.
    CoordWorkLine.SetLength(1.0);
    WidthWorkLine.SetLength(1.0);
    if (!TwoLineCrossPointPrototype.Intersect(CoordWorkLine, WidthWorkLine)) {
        // No crossing: the system stays as it was, the next press is the
        // first pick again.
        Application->MessageBox(VmMessage->Slot(SlotParallelLines), VmMessage->EditionCaption, MB_OK);
        return;
    }
    Grid.RotOriginPending = true;
    SetRotatedSystem(*this, TwoLineCrossPointPrototype.GetX(), TwoLineCrossPointPrototype.GetY(),
                     -DirectionOf(CoordWorkLine.Start, CoordWorkLine.End) + Grid.OffsetAngle, OpTwoLinesIntersection,
                     4);
}

// The two-pick tools: P1 and P2 on the coordinate work line; the origin
// and the quarter turn told by the tool.
static void TwoPickSystem(TGeometricSet& doc, int x, int y, bool circleWhole, bool midpointOrigin, double turn,
                          uint16_t op)
{
    const int n = ++CoordPickCount;
    TPoint2D pick;
    if (n < 1 || n > 2) {
        CoordPickCount = 0;
        return;
    }
    if (!TakeCoordPick(doc, x, y, circleWhole, pick)) return;
    if (n == 1) {
        doc.CoordWorkLine.SetStart(pick);
        return;
    }
    doc.CoordWorkLine.SetEnd(pick);
    CoordPickCount = 0;
    doc.Grid.RotOriginPending = true;
    doc.CoordWorkLine.UpdateMidPoint();
    const TPoint2D& origin = midpointOrigin ? doc.CoordWorkLine.GetMidPoint() : doc.CoordWorkLine.Start;
    SetRotatedSystem(doc, origin.GetX(), origin.GetY(),
                     -DirectionOf(doc.CoordWorkLine.Start, doc.CoordWorkLine.End) + turn + doc.Grid.OffsetAngle, op,
                     2);
}

void TGeometricSet::ToolTwoPointsMidpoint(int x, int y)
{
    TwoPickSystem(*this, x, y, false, true, 0.0, OpTwoPointsMidpoint);
}

void TGeometricSet::Tool2PointsFormX(int x, int y)
{
    TwoPickSystem(*this, x, y, true, false, 0.0, OpTwoPointsFormX);
}

void TGeometricSet::Tool2PointsFormY(int x, int y)
{
    TwoPickSystem(*this, x, y, false, false, QuarterTurn, OpTwoPointsFormY);
}

void TGeometricSet::CoordStepPick1006(int x, int y)
{
    const TSetWhile whole(WholeElementPicks);
    ToolPointLineTransform2(x, y);
}

void TGeometricSet::CoordStepPick1007(int x, int y)
{
    const TSetWhile whole(WholeElementPicks);
    ToolTwoLinesIntersection(x, y);
}

void TGeometricSet::CoordStepPick1008(int x, int y)
{
    const TSetWhile whole(WholeElementPicks);
    Tool2PointsFormX(x, y);
}
