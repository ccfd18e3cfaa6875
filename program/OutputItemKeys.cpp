// The output-item keys as data.
#include "program/OutputItemKeys.h"

#include <algorithm>
#include <array>

namespace {

// The value lists kind by kind, in value-index order, then the four
// supplementary-angle keys that no value list offers.
constexpr std::array<TOutputItemKey, 82> OutputItemKeyTable{{
    {"Point2D", 0, "Point2D_X", 41},
    {"Point2D", 1, "Point2D_Y", 42},
    {"Point2D", 2, "Point2D_SVT_PositionRFS", 140},
    {"Line", 0, "Line_Length", 43},
    {"Line", 1, "Line_SX", 44},
    {"Line", 2, "Line_SY", 45},
    {"Line", 3, "Line_EX", 46},
    {"Line", 4, "Line_EY", 47},
    {"Line", 5, "Line_DeltaX", 48},
    {"Line", 6, "Line_DeltaY", 49},
    {"Line", 7, "Line_SVT_Straightness", 141},
    {"Line", 8, "Line_SVT_Parallelism", 142},
    {"Line", 9, "Line_SVT_Angularity", 143},
    {"Line", 10, "Line_SVT_Perpendicularity", 144},
    {"Circle", 0, "Circle_CX", 50},
    {"Circle", 1, "Circle_CY", 51},
    {"Circle", 2, "Circle_Diameter", 52},
    {"Circle", 3, "Circle_Radius", 53},
    {"Circle", 4, "Circle_MaxRadius", 54},
    {"Circle", 5, "Circle_MinRadius", 55},
    {"Circle", 6, "Circle_Area", 57},
    {"Circle", 7, "Circle_SVT_PositionRFS", 145},
    {"Circle", 8, "Circle_SVT_TrueCircle", 146},
    {"Circle", 9, "Circle_SVT_Concentricity", 147},
    {"Rectangle", 0, "Rectangle_WIDTH", -1},
    {"Rectangle", 1, "Rectangle_HEIGHT", -1},
    {"Ellipse", 0, "Ellipse_CX", 122},
    {"Ellipse", 1, "Ellipse_CY", 123},
    {"Ellipse", 2, "Ellipse_MA", 124},
    {"Ellipse", 3, "Ellipse_MB", 125},
    {"Ellipse", 4, "Ellipse_Area", 126},
    {"Ellipse", 5, "Ellipse_SVT_PositionRFS", 154},
    {"TwoLineCrossPoint", 0, "TwoLineCrossPoint_X", 58},
    {"TwoLineCrossPoint", 1, "TwoLineCrossPoint_Y", 59},
    {"TwoLineCrossPoint", 2, "TwoLineCrossPoint_Angle", 60},
    {"TwoLineCrossPoint", 3, "TwoLineCrossPoint_SVT_PositionRFS", 148},
    {"RegressionLine", 0, "RegressionLine_Length", 63},
    {"RegressionLine", 1, "RegressionLine_SX", 64},
    {"RegressionLine", 2, "RegressionLine_SY", 65},
    {"RegressionLine", 3, "RegressionLine_EX", 66},
    {"RegressionLine", 4, "RegressionLine_EY", 67},
    {"RegressionLine", 5, "RegressionLine_DeltaX", 68},
    {"RegressionLine", 6, "RegressionLine_DeltaY", 69},
    {"RegressionLine", 7, "RegressionLine_AveragecShift", 70},
    {"RegressionLine", 8, "RegressionLine_MaxShift", 71},
    {"RegressionLine", 9, "RegressionLine_MinShift", 72},
    {"RegressionLine", 10, "RegressionLine_SVT_Straightness", 149},
    {"RegressionLine", 11, "RegressionLine_SVT_Parallelism", 150},
    {"RegressionLine", 12, "RegressionLine_SVT_Angularity", 151},
    {"RegressionLine", 13, "RegressionLine_SVT_Perpendicularity", 152},
    {"Arc", 0, "Arc_CX", 73},
    {"Arc", 1, "Arc_CY", 74},
    {"Arc", 2, "Arc_Diameter", 75},
    {"Arc", 3, "Arc_Radius", 76},
    {"Arc", 4, "Arc_StartAngle", 77},
    {"Arc", 5, "Arc_EndAngle", 78},
    {"Arc", 6, "Arc_ArcAngle", 79},
    {"Arc", 7, "Arc_ArcLength", 80},
    {"Arc", 8, "Arc_SVT_PositionRFS", 153},
    {"ParallelLine", 0, "ParallelLine_FLLength", 81},
    {"ParallelLine", 1, "ParallelLine_FLSX", 82},
    {"ParallelLine", 2, "ParallelLine_FLSY", 83},
    {"ParallelLine", 3, "ParallelLine_FLEX", 84},
    {"ParallelLine", 4, "ParallelLine_FLEY", 85},
    {"ParallelLine", 5, "ParallelLine_FLDeltaX", 86},
    {"ParallelLine", 6, "ParallelLine_FLDeltaY", 87},
    {"ParallelLine", 7, "ParallelLine_SLLength", 88},
    {"ParallelLine", 8, "ParallelLine_SLSX", 89},
    {"ParallelLine", 9, "ParallelLine_SLSY", 90},
    {"ParallelLine", 10, "ParallelLine_SLEX", 91},
    {"ParallelLine", 11, "ParallelLine_SLEY", 92},
    {"ParallelLine", 12, "ParallelLine_SLDeltaX", 93},
    {"ParallelLine", 13, "ParallelLine_SLDeltaY", 94},
    {"ParallelLine", 14, "ParallelLine_AverageLength", 95},
    {"ParallelLine", 15, "ParallelLine_MaxLength", 96},
    {"ParallelLine", 16, "ParallelLine_MinLength", 97},
    {"ParallelLine", 17, "ParallelLine_Angle", 98},
    {"Depth", 0, "Depth_Depth", 111},
    {"TwoLineCrossPoint", -1, "TwoLineCrossPoint_AuxAngle", 61},
    {"TwoLineCrossPoint", -1, "TwoLineCrossPoint_AnotherAuxAngle", 62},
    {"ParallelLine", -1, "ParallelLine_AuxAngle", 99},
    {"ParallelLine", -1, "ParallelLine_AnotherAuxAngle", 100},
}};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and nobody frees it.
// A row's place in it is not its value index: "Circle_Diameter" has ValueIndex 2 but is the row at
// offset 16, after three point and eleven line rows. A kind's rows need not be adjacent either,
// since the supplementary angles stand at the end.
std::span<const TOutputItemKey> OutputItemKeys() { return OutputItemKeyTable; }

// The result points into the static table, so a caller may keep it and must not delete it; the
// text behind the key is needed only during the call. "Circle_Diameter" yields the row with
// TypeName "Circle", ValueIndex 2 and Description 52, while "circle_diameter" or an empty key
// yields nullptr. SendOutputItemValue relies on that nullptr to send nothing.
const TOutputItemKey* FindOutputItemKey(std::string_view key)
{
    // The projection compares the Key field alone, row by row from the top. The rows are ordered
    // by kind and value index, not by key text, so a binary search would miss entries. No key
    // occurs twice now; if one did, the earlier row would hide the later one.
    auto it = std::ranges::find(OutputItemKeyTable, key, &TOutputItemKey::Key);
    // The end iterator must not be dereferenced, hence the test first. A non-null row can still
    // carry -1 in its number fields: "TwoLineCrossPoint_AuxAngle" has ValueIndex -1 with
    // Description 61, "Rectangle_WIDTH" has ValueIndex 0 with Description -1. Check either before
    // using it as an index.
    return it != OutputItemKeyTable.end() ? &*it : nullptr;
}
