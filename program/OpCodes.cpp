// The op-code table as data.
#include "program/OpCodes.h"

#include <algorithm>
#include <array>

namespace {

// Ordered by op code. The match steps (OpMatchCircle, OpMatchRectangle)
// produce the element the match tool adds to the document; the line step
// of the second circle-line fundamental (OpFundamentalCircleLine2Line)
// produces the distance line its pick builds from the clicked points.
constexpr std::array<TOpCodeRow, 92> OpCodeTable{{
    {OpRectSelectPoint, TStepForm::B, 0, "", 1},
    {OpRectSelectLine, TStepForm::B, 1, "", 1},
    {OpRectSelectCircle, TStepForm::B, 2, "", 1},
    {OpRectSelectEllipse, TStepForm::B, 112, "", 1},
    {OpRectSelectArc, TStepForm::B, 3, "", 1},
    {OpRectSelectCentroid, TStepForm::B, 4, "", 1},
    {OpImagePoint, TStepForm::B, 5, "", 1},
    {OpImageLine, TStepForm::B, 6, "", 1},
    {OpImageCircle, TStepForm::B, 7, "", 1},
    {OpGaugingPoint, TStepForm::B, 5, "", 1},
    {OpGaugingLine, TStepForm::B, 6, "", 1},
    {OpGaugingCircle, TStepForm::B, 7, "", 1},
    {OpGaugingArc, TStepForm::B, 127, "", 1},
    {OpGaugingEllipse, TStepForm::B, 128, "", 1},
    {OpGaugingPointGroup, TStepForm::B, 139, "", 1},
    {OpGaugingEdgePoint, TStepForm::B, 138, "", 1},
    {OpRectSelectPoint2, TStepForm::B, 0, "", 1},
    {OpRectSelectLine2, TStepForm::B, 1, "", 1},
    {OpRectSelectCircle2, TStepForm::B, 2, "", 1},
    {OpRectSelectArc2, TStepForm::B, 3, "", 1},
    {OpAutoSubsetPoint, TStepForm::A, 36, "", 0},
    {OpAutoPoint, TStepForm::B, 37, "", 1},
    {OpAutoLine, TStepForm::B, 38, "", 1},
    {OpAutoCircle, TStepForm::B, 39, "", 1},
    {OpAutoRectangle, TStepForm::B, -1, " : [影像 自動矩形量測工具]", 1},
    {OpAutoEllipse, TStepForm::B, 116, "", 1},
    {OpAutoArc, TStepForm::B, 40, "", 1},
    {OpObjectPoint, TStepForm::B, 106, "", 1},
    {OpObjectLine, TStepForm::B, 107, "", 1},
    {OpObjectCircle, TStepForm::B, 108, "", 1},
    {OpObjectEllipse, TStepForm::B, 114, "", 1},
    {OpGeometricPoint, TStepForm::C, 8, "", 1},
    {OpGeometricLine, TStepForm::C, 9, "", 1},
    {OpGeometricCircle, TStepForm::C, 10, "", 1},
    {OpGeometricRectangle, TStepForm::B, -1, " : [幾何 矩形量測]", 1},
    {OpGeometricEllipse, TStepForm::B, 115, "", 1},
    {OpLineMidPoint, TStepForm::C, 11, "", 1},
    {OpCenterToCenterDistance, TStepForm::C, 12, "", 1},
    {OpTwoLineCrossPoint, TStepForm::C, 13, "", 1},
    {OpPointLineDistance, TStepForm::C, 14, "", 1},
    {OpCenterToLineDistance, TStepForm::C, 15, "", 1},
    {OpCircleAndLineIntersection, TStepForm::C, 16, "", 2},
    {OpCirclesIntersection, TStepForm::C, 17, "", 2},
    {OpCentralLine, TStepForm::C, 18, "", 1},
    {OpPointCircleTangentLines, TStepForm::C, 19, "", 2},
    {OpRegressionLine, TStepForm::C, 20, "", 1},
    {OpGeometricArc, TStepForm::C, 21, "", 1},
    {OpBSpline, TStepForm::C, 22, "", 1},
    {OpPointGroup, TStepForm::C, 23, "", 1},
    {OpWidth, TStepForm::C, 24, "", 1},
    {OpTwoCircleTangentLine, TStepForm::C, 25, "", 2},
    {OpMachineOrigin, TStepForm::D, 26, "", 0},
    {OpTranslate, TStepForm::E, 26, "", 0},
    {OpRotate, TStepForm::E, 26, "", 0},
    {OpLinePointCross1, TStepForm::E, 26, "", 0},
    {OpTwoPointsMidpoint, TStepForm::E, 26, "", 0},
    {OpLinePointCross2, TStepForm::E, 26, "", 0},
    {OpTwoLinesIntersection, TStepForm::E, 26, "", 0},
    {OpTwoPointsFormX, TStepForm::E, 26, "", 0},
    {OpTwoPointsFormY, TStepForm::E, 26, "", 0},
    {OpRePan, TStepForm::E, 101, "", 0},
    {OpImageManualPoint, TStepForm::B, 102, "", 1},
    {OpImageManualPointSet, TStepForm::A, 103, "", 0},
    {OpImageManualLine, TStepForm::B, 104, "", 1},
    {OpImageManualCircle, TStepForm::B, 105, "", 1},
    {OpImageManualCircle2, TStepForm::B, 105, "", 1},
    {OpImageManualEllipse, TStepForm::B, 113, "", 1},
    {OpImageManualEllipse2, TStepForm::B, 113, "", 1},
    {OpDefineFundamental, TStepForm::A, 27, "", 0},
    {OpFundamentalCrossLine, TStepForm::A, 28, "", 0},
    {OpFundamentalZeroPoint, TStepForm::A, 29, "", 0},
    {OpFundamentalXAxis, TStepForm::A, 30, "", 0},
    {OpFundamentalXAxisFirst, TStepForm::A, 31, "", 1},
    {OpFundamentalXAxisSecond, TStepForm::A, 32, "", 1},
    {OpFundamentalCircleLine, TStepForm::A, 129, "", 0},
    {OpFundamentalCircleLineCircle, TStepForm::A, 130, "", 1},
    {OpFundamentalCircleLineLine, TStepForm::A, 131, "", 1},
    {OpFundamentalLineLine, TStepForm::A, 132, "", 0},
    {OpFundamentalLineLineFirst, TStepForm::A, 133, "", 1},
    {OpFundamentalLineLineSecond, TStepForm::A, 134, "", 1},
    {OpFundamentalCircleLine2, TStepForm::A, 129, "", 0},
    {OpFundamentalCircleLine2Circle, TStepForm::A, 130, "", 1},
    {OpFundamentalCircleLine2Line, TStepForm::A, 131, "", 1},
    {OpOutputItem, TStepForm::OutputItem, -1, "", 0},
    {OpAutoFocus, TStepForm::A, 110, "", 0},
    {OpHeight, TStepForm::B, 109, "", 1},
    {OpManualPoint, TStepForm::B, 135, "", 1},
    {OpManualLine, TStepForm::B, 136, "", 1},
    {OpManualCircle, TStepForm::B, 137, "", 1},
    {OpCallOut, TStepForm::CallOut, -1, "", CallOutElements},
    {OpMatchCircle, TStepForm::B, 160, "", 1},
    {OpMatchRectangle, TStepForm::B, 161, "", 1},
}};

// FindOpCode's binary search relies on this order, so a row put in the wrong place stops the build
// instead of making some lookups miss at run time. The order is that of the constants' values, not
// of their names or of the step forms, so changing a constant's value can mean moving its row.
// Equal neighbours pass the check: two rows with one code would compile, and FindOpCode would
// return only the first. A row added to the table also needs the array size raised, since a
// surplus initializer does not compile.
static_assert(std::ranges::is_sorted(OpCodeTable, {}, &TOpCodeRow::OpCode));

}  // namespace

// A view of the table itself, not a copy: the rows are constant and have static storage, so the
// span and pointers into it stay valid for the whole run. They come in ascending order of op code.
std::span<const TOpCodeRow> OpCodeRows() { return OpCodeTable; }

// The row of an op code, found by binary search, or null when the table has none, so the caller
// must test the result before reading a row. The pointer leads into the static table: it is never
// to be deleted and may be kept.
const TOpCodeRow* FindOpCode(uint16_t opCode)
{
    // The projection compares the bare code with each row's OpCode, so no dummy row has to be
    // built for the search. The result is the first row whose code is not below opCode, which for
    // a code lying between two rows is the next higher one, not a match.
    auto it = std::ranges::lower_bound(OpCodeTable, opCode, {}, &TOpCodeRow::OpCode);
    // The end test has to come first: a code above that of the last row, OpMatchRectangle, gives
    // end, which must not be dereferenced. The equality test then turns away the next higher row
    // found for an absent code. For 53, the translate step, the search stops at the row holding 53
    // and its address is returned. &*it makes a plain pointer of the iterator, which need not be
    // one itself.
    return it != OpCodeTable.end() && it->OpCode == opCode ? &*it : nullptr;
}
