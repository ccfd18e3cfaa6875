// The tool codes of the document (TGeometricSet::ToolKind, a signed 16-bit
// value): which geometry tool a right press on the inspection picture runs.
// The measuring program replays steps by them, so the values never change.
// 0 to 19 are the geometry tools (no tool has the code 3); from 1000 on the
// part-system tools that pick points of elements of the document.
#pragma once

#include <cstdint>

enum TGeometryToolCode : int16_t {
    ToolPointCode = 0,
    ToolLineCode = 1,
    ToolCircleCode = 2,
    ToolEllipseCode = 4,
    ToolLineMidPointCode = 5,
    ToolCenterToCenterDistanceCode = 6,
    ToolTwoLineCrossPointCode = 7,
    ToolPointLineDistanceCode = 8,
    ToolCenterToLineDistanceCode = 9,
    ToolCircleAndLineIntersectionCode = 10,
    ToolCirclesIntersectionCode = 11,
    ToolCentralLineCode = 12,
    ToolPointCircleTangentLinesCode = 13,
    ToolRegressionLineCode = 14,
    ToolArcCode = 15,
    ToolBSplineCode = 16,
    ToolPointGroupCode = 17,
    ToolWidthCode = 18,
    ToolTwoCircleTangentLineCode = 19,

    ToolNoneAfterSystem = 1000,  // no tool after a part system was set
    ToolNoneYet = 1001,          // no tool chosen yet
    ToolTranslateCode = 1002,    // origin from one pick
    ToolRotateCode = 1003,       // X axis from two picks
    ToolPointLineTransform1Code = 1004,   // origin the foot of P1 on P2-P3, X along P2-P3
    ToolTwoPointsMidpointCode = 1005,     // origin the mean of P1 and P2, X along P1-P2
    ToolPointLineTransform2Code = 1006,   // origin P1, X along P2-P3
    ToolTwoLinesIntersectionCode = 1007,  // origin the crossing of P1-P2 and P3-P4
    Tool2PointsFormXCode = 1008,          // origin P1, X along P1-P2
    Tool2PointsFormYCode = 1009,          // origin P1, Y along P1-P2
    ToolRePanCode = 1010,                 // new origin of the system in use
};

// The geometry tools, the first and the last code.
inline constexpr int FirstGeometryToolCode = ToolPointCode;
inline constexpr int LastGeometryToolCode = ToolTwoCircleTangentLineCode;
