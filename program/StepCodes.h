// The op codes of the measuring program (TAutoMethodInspection::OpCode, an
// unsigned 16-bit value) and the kinds of its call-out steps. Programs store
// their steps by these numbers, so the values never change. Op codes 0, 69
// to 999 and above 1023 are never recorded.
#pragma once

#include <cstdint>

enum TOpCode : uint16_t {
    OpNone = 0,  // a step record not yet given its kind
    // The rectangle-select tool on the live image.
    OpRectSelectPoint = 1,
    OpRectSelectLine = 2,
    OpRectSelectCircle = 3,
    OpRectSelectEllipse = 4,
    OpRectSelectArc = 5,
    OpRectSelectCentroid = 6,
    // Image point, line and circle; nothing records them.
    OpImagePoint = 7,
    OpImageLine = 8,
    OpImageCircle = 9,
    // The interactive gauging tools.
    OpGaugingPoint = 10,
    OpGaugingLine = 11,
    OpGaugingCircle = 12,
    OpGaugingArc = 13,
    OpGaugingEllipse = 14,
    OpGaugingPointGroup = 15,
    OpGaugingEdgePoint = 16,
    // The rectangle-select tool, second set (the point is never recorded).
    OpRectSelectPoint2 = 17,
    OpRectSelectLine2 = 18,
    OpRectSelectCircle2 = 19,
    OpRectSelectArc2 = 20,
    // The automatic tools.
    OpAutoSubsetPoint = 21,
    OpAutoPoint = 22,
    OpAutoLine = 23,
    OpAutoCircle = 24,
    OpAutoRectangle = 25,
    OpAutoEllipse = 26,
    OpAutoArc = 27,
    // The object tools.
    OpObjectPoint = 28,
    OpObjectLine = 29,
    OpObjectCircle = 30,
    OpObjectEllipse = 31,
    // The geometry tools of the document (the point is never recorded).
    OpGeometricPoint = 32,
    OpGeometricLine = 33,
    OpGeometricCircle = 34,
    OpGeometricRectangle = 35,
    OpGeometricEllipse = 36,
    OpLineMidPoint = 37,
    OpCenterToCenterDistance = 38,
    OpTwoLineCrossPoint = 39,
    OpPointLineDistance = 40,
    OpCenterToLineDistance = 41,
    OpCircleAndLineIntersection = 42,
    OpCirclesIntersection = 43,
    OpCentralLine = 44,
    OpPointCircleTangentLines = 45,
    OpRegressionLine = 46,
    OpGeometricArc = 47,
    OpBSpline = 48,
    OpPointGroup = 49,
    OpWidth = 50,
    OpTwoCircleTangentLine = 51,
    // The coordinate systems: the machine origin, then the part systems
    // set from picks.
    OpMachineOrigin = 52,
    OpTranslate = 53,
    OpRotate = 54,
    OpLinePointCross1 = 55,
    OpTwoPointsMidpoint = 56,
    OpLinePointCross2 = 57,
    OpTwoLinesIntersection = 58,
    OpTwoPointsFormX = 59,
    OpTwoPointsFormY = 60,
    OpRePan = 61,
    // The manual input on the live image: clicked points and the fits
    // through them.
    OpImageManualPoint = 62,
    OpImageManualPointSet = 63,
    OpImageManualLine = 64,
    OpImageManualCircle = 65,
    OpImageManualCircle2 = 66,
    OpImageManualEllipse = 67,
    OpImageManualEllipse2 = 68,
    // The workpiece fundamental: each kind (1001, 1003, 1006, 1009, 1012),
    // followed by the codes of its picks.
    OpDefineFundamental = 1000,
    OpFundamentalCrossLine = 1001,
    OpFundamentalZeroPoint = 1002,
    OpFundamentalXAxis = 1003,
    OpFundamentalXAxisFirst = 1004,
    OpFundamentalXAxisSecond = 1005,
    OpFundamentalCircleLine = 1006,
    OpFundamentalCircleLineCircle = 1007,
    OpFundamentalCircleLineLine = 1008,
    OpFundamentalLineLine = 1009,
    OpFundamentalLineLineFirst = 1010,
    OpFundamentalLineLineSecond = 1011,
    OpFundamentalCircleLine2 = 1012,
    OpFundamentalCircleLine2Circle = 1013,
    OpFundamentalCircleLine2Line = 1014,
    OpOutputItem = 1015,
    OpAutoFocus = 1016,
    OpHeight = 1017,
    // The manual input of the document.
    OpManualPoint = 1018,
    OpManualLine = 1019,
    OpManualCircle = 1020,
    OpCallOut = 1021,
    OpMatchCircle = 1022,
    OpMatchRectangle = 1023,
};

// The kinds of a call-out step (OpCallOut, TAutoMethodInspection::CallOutKind).
enum TCallOutKind : uint8_t {
    CallOutCoordinateChoice = 0,  // the object the part system was set from
    CallOutAutoObject = 1,        // an object picked into the relation builder
    CallOutComposition = 2,       // a relation of picked objects
};

// The coordinate-system steps: the machine origin and the part systems.
constexpr bool IsCoordinateSystemOp(int op) { return op >= OpMachineOrigin && op <= OpRePan; }
