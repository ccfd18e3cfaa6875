// Tool codes, the first step text of each geometry tool, and the dispatch of
// a press on the inspection picture to the click handler of the tool code.
#include "document/GeometricSet.h"

#include "geometry/CircleCenterLineDis.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/MiddleSeparateLine.h"
#include "geometry/ParallelLine.h"
#include "geometry/PointCircleTangentLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/TwoCircleCenterDis.h"
#include "geometry/TwoCircleCrossPoints.h"
#include "geometry/TwoCircleTangentLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"

#include <array>

namespace {

// The step text a geometry tool shows when it is chosen: "0/", the picks it
// wants (PerPick times the wanted number of picks, plus Extra), ":0/", the
// number of parts.
struct TToolStepRow {
    int16_t Code;
    int PerPick;
    int Extra;
    int Parts;
};

constexpr std::array<TToolStepRow, 19> ToolSteps = {{
    {ToolPointCode, 0, 1, 1},                      // point: fixed 0/1:0/1
    {ToolLineCode, 0, 2, 1},                       // line
    {ToolCircleCode, 1, 0, 1},                     // circle
    {ToolEllipseCode, 1, 0, 1},                    // ellipse
    {ToolLineMidPointCode, 0, 2, 1},               // line mid point
    {ToolCenterToCenterDistanceCode, 2, 0, 2},     // centre-to-centre distance
    {ToolTwoLineCrossPointCode, 0, 4, 2},          // two-line crossing point
    {ToolPointLineDistanceCode, 0, 3, 2},          // point-to-line distance
    {ToolCenterToLineDistanceCode, 1, 2, 2},       // centre-to-line distance
    {ToolCircleAndLineIntersectionCode, 1, 2, 2},  // circle and line intersection
    {ToolCirclesIntersectionCode, 2, 0, 2},        // circles intersection
    {ToolCentralLineCode, 0, 4, 2},                // central line
    {ToolPointCircleTangentLinesCode, 1, 1, 2},    // point-circle tangent lines
    {ToolRegressionLineCode, 1, 0, 1},             // regression line
    {ToolArcCode, 1, 0, 1},                        // arc
    {ToolBSplineCode, 1, 0, 1},                    // B-spline
    {ToolPointGroupCode, 1, 0, 1},                 // point group
    {ToolWidthCode, 0, 4, 2},                      // width
    {ToolTwoCircleTangentLineCode, 2, 0, 2},       // two-circle tangent line
}};

// The click handler of a tool code: one right press at a pixel.
using TToolClickHandler = void (TGeometricSet::*)(int x, int y);

struct TToolClickRow {
    int16_t Code;
    TToolClickHandler Handler;
};

// One row per tool code whose click handler the document has. A code
// without a row does nothing on a right press.
constexpr TToolClickRow ToolClicks[] = {
    {ToolLineCode, &TGeometricSet::ToolLine},
    {ToolCircleCode, &TGeometricSet::ToolCircle},
    {ToolEllipseCode, &TGeometricSet::ToolEllipse},
    {ToolLineMidPointCode, &TGeometricSet::ToolLineMidPoint},
    {ToolCenterToCenterDistanceCode, &TGeometricSet::ToolCenterToCenterDistance},
    {ToolTwoLineCrossPointCode, &TGeometricSet::ToolTwoLineCrossPoint},
    {ToolPointLineDistanceCode, &TGeometricSet::ToolPointLineDistance},
    {ToolCenterToLineDistanceCode, &TGeometricSet::ToolCenterToLineDistance},
    {ToolCircleAndLineIntersectionCode, &TGeometricSet::ToolCircleAndLineIntersection},
    {ToolCirclesIntersectionCode, &TGeometricSet::ToolCirclesIntersection},
    {ToolPointCircleTangentLinesCode, &TGeometricSet::ToolPointCircleTangentLines},
    {ToolTwoCircleTangentLineCode, &TGeometricSet::ToolTwoCircleTangentLine},
    {ToolArcCode, &TGeometricSet::ToolArc},
    {ToolCentralLineCode, &TGeometricSet::ToolCentralLine},
    {ToolRegressionLineCode, &TGeometricSet::ToolRegressionLine},
    {ToolBSplineCode, &TGeometricSet::ToolBSpline},
    {ToolPointGroupCode, &TGeometricSet::ToolPointGroup},
    {ToolWidthCode, &TGeometricSet::ToolWidth},
    {ToolTranslateCode, &TGeometricSet::ToolTranslateCoordinate},
    {ToolRotateCode, &TGeometricSet::ToolRotateCoordinate},
    {ToolPointLineTransform1Code, &TGeometricSet::ToolPointLineTransform1},
    {ToolTwoPointsMidpointCode, &TGeometricSet::ToolTwoPointsMidpoint},
    {ToolPointLineTransform2Code, &TGeometricSet::ToolPointLineTransform2},
    {ToolTwoLinesIntersectionCode, &TGeometricSet::ToolTwoLinesIntersection},
    {Tool2PointsFormXCode, &TGeometricSet::Tool2PointsFormX},
    {Tool2PointsFormYCode, &TGeometricSet::Tool2PointsFormY},
    {ToolRePanCode, &TGeometricSet::ToolRePan},
};

const TToolStepRow* StepRowOf(int code)
{
    for (const TToolStepRow& row : ToolSteps)
        if (row.Code == code) return &row;
    return nullptr;
}

TToolClickHandler ClickHandlerOf(int code)
{
    for (const TToolClickRow& row : ToolClicks)
        if (row.Code == code) return row.Handler;
    return nullptr;
}

}  // namespace

void TGeometricSet::SetToolKind(uint16_t code)
{
    ToolKind = static_cast<int16_t>(code);
    if (const TToolStepRow* row = StepRowOf(ToolKind); row && StepPanel) {
        const int wanted = row->PerPick * PointsToPick + row->Extra;
        StepPanel->SetCaption("0/" + IntToStr(wanted) + ":0/" + IntToStr(row->Parts));
    }
    PickedPoints.clear();
    ResetRelationPicks();
    PickCount = 0;
}

void TGeometricSet::HandleImageClick(TMouseButton button, int x, int y)
{
    if (button == mbLeft) {
        if (SelectMode == SelectZoomBox)
            BeginZoomBox(x, y);
        else if (SelectMode == SelectMarkBox)
            BeginSelectBox(x, y);
        ShowCurrentElement();
    } else if (button == mbRight) {
        CoordinatePickMissed = false;
        if (Elements.empty()) return;
        if (TToolClickHandler handler = ClickHandlerOf(ToolKind)) (this->*handler)(x, y);
    }
}

void TGeometricSet::ResetRelationPicks()
{
    MiddlePointLinePrototype.PickFlags.fill(false);
    TwoCircleCenterDisPrototype.PickFlags.fill(false);
    TwoLineCrossPointPrototype.PickFlags.fill(false);
    PointLineDisPrototype.PickFlags.fill(false);
    // The centre-to-line work object has the flags of the point-to-line
    // distance it derives from and two of its own.
    CircleCenterLineDisPrototype.TPointLineDis::PickFlags.fill(false);
    CircleCenterLineDisPrototype.PickFlags.fill(false);
    CircleLineCrossPointsPrototype.PickFlags.fill(false);
    TwoCircleCrossPointsPrototype.PickFlags.fill(false);
    MiddleSeparateLinePrototype.PickFlags.fill(false);
    PointCircleTangentLinePrototype.PickFlags.fill(false);
    ParallelLinePrototype.PickFlags.fill(false);
    TwoCircleTangentLinePrototype.PickFlags.fill(false);
    // The elements the relation tools built belong to the flags just cleared.
    BuiltFirstPart = BuiltSecondPart = nullptr;
}
