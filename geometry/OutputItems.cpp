// The output items as data.
#include "geometry/OutputItems.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/RegressionLine.h"
#include "geometry/StandardValueTolerance.h"
#include "geometry/TwoLineCrossPoint.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <array>

namespace {

using K = TReportKind;
using R = TTextRow;
using TR = TStandardValue_Tolerance;
using W = TReportRow;

// A value read from the element as class T (x): VALUE(TCircle, x.Area).
#define VALUE(T, expr) +[](const TElement& e) -> double { const T& x = static_cast<const T&>(e); return (expr); }
// The address of the record inside the element, so it is valid only as long as the element lives,
// and expr must name a stored object, not a temporary. The unary plus turns the captureless lambda
// into a plain function pointer, which lets the table below be constexpr. The downcast is
// unchecked: an item may only be given an element of its own kind.
#define RECORD(T, expr) +[](const TElement& e) -> const TR* { const T& x = static_cast<const T&>(e); return &(expr); }

// The ellipse's major-axis item is the larger semi-axis with its record, as
// the value grid shows it; the minor-axis item the other one.
bool EllipseMajorIsB(const TEllipse& x) { return x.MA <= x.MB; }

// The seven items of one line of a two-line distance: length, start X and Y,
// end X and Y, DX and DY, each with its record in that line.
#define LINE_ITEMS(FLAG, KIND, T, LINE, L0, L1, L2, L3, L4, L5, L6)                                             \
    {FLAG, KIND, L0, nullptr, VALUE(T, x.LINE.GetLength()), RECORD(T, x.LINE.Tolerances[TLine::LengthTolerance]),  \
     R::Dimension, false},                                                                                          \
    {FLAG + 1, KIND, L1, nullptr, VALUE(T, x.LINE.GetStart().LocalX),                                              \
     RECORD(T, x.LINE.Tolerances[TLine::StartXTolerance]), R::Dimension, false},                                   \
    {FLAG + 2, KIND, L2, nullptr, VALUE(T, x.LINE.GetStart().LocalY),                                              \
     RECORD(T, x.LINE.Tolerances[TLine::StartYTolerance]), R::Dimension, false},                                   \
    {FLAG + 3, KIND, L3, nullptr, VALUE(T, x.LINE.GetEnd().LocalX),                                                \
     RECORD(T, x.LINE.Tolerances[TLine::EndXTolerance]), R::Dimension, false},                                     \
    {FLAG + 4, KIND, L4, nullptr, VALUE(T, x.LINE.GetEnd().LocalY),                                                \
     RECORD(T, x.LINE.Tolerances[TLine::EndYTolerance]), R::Dimension, false},                                     \
    {FLAG + 5, KIND, L5, nullptr, VALUE(T, x.LINE.DeltaX), RECORD(T, x.LINE.Tolerances[TLine::DeltaXTolerance]),    \
     R::Dimension, false},                                                                                          \
    {FLAG + 6, KIND, L6, nullptr, VALUE(T, x.LINE.DeltaY), RECORD(T, x.LINE.Tolerances[TLine::DeltaYTolerance]),    \
     R::Dimension, false}

// The same seven items of a line element itself.
#define OWN_LINE_ITEMS(FLAG, KIND, T, L0, L1, L2, L3, L4, L5, L6)                                                   \
    {FLAG, KIND, L0, nullptr, VALUE(T, x.GetLength()), RECORD(T, x.Tolerances[TLine::LengthTolerance]),            \
     R::Dimension, false},                                                                                          \
    {FLAG + 1, KIND, L1, nullptr, VALUE(T, x.GetStart().LocalX), RECORD(T, x.Tolerances[TLine::StartXTolerance]),  \
     R::Dimension, false},                                                                                          \
    {FLAG + 2, KIND, L2, nullptr, VALUE(T, x.GetStart().LocalY), RECORD(T, x.Tolerances[TLine::StartYTolerance]),  \
     R::Dimension, false},                                                                                          \
    {FLAG + 3, KIND, L3, nullptr, VALUE(T, x.GetEnd().LocalX), RECORD(T, x.Tolerances[TLine::EndXTolerance]),      \
     R::Dimension, false},                                                                                          \
    {FLAG + 4, KIND, L4, nullptr, VALUE(T, x.GetEnd().LocalY), RECORD(T, x.Tolerances[TLine::EndYTolerance]),      \
     R::Dimension, false},                                                                                          \
    {FLAG + 5, KIND, L5, nullptr, VALUE(T, x.DeltaX), RECORD(T, x.Tolerances[TLine::DeltaXTolerance]),              \
     R::Dimension, false},                                                                                          \
    {FLAG + 6, KIND, L6, nullptr, VALUE(T, x.DeltaY), RECORD(T, x.Tolerances[TLine::DeltaYTolerance]),              \
     R::Dimension, false}

// The four form tolerances of a line element.
#define FORM_ITEMS(FLAG, KIND, T)                                                                                   \
    {FLAG, KIND, 76, nullptr, nullptr, RECORD(T, x.Tolerances[TLine::StraightnessTolerance]),                       \
     R::GeometricTolerance, false, W::GeometricTolerance},                                                          \
    {FLAG + 1, KIND, 77, nullptr, nullptr, RECORD(T, x.Tolerances[TLine::ParallelismTolerance]),                    \
     R::GeometricTolerance, false, W::ReferenceTolerance},                                                          \
    {FLAG + 2, KIND, 78, nullptr, nullptr, RECORD(T, x.Tolerances[TLine::AngularityTolerance]),                     \
     R::GeometricTolerance, false, W::ReferenceTolerance},                                                          \
    {FLAG + 3, KIND, 79, nullptr, nullptr, RECORD(T, x.Tolerances[TLine::PerpendicularityTolerance]),               \
     R::GeometricTolerance, false, W::ReferenceTolerance}

// A row's index equals its flag, and the rows of one kind must stay together, because
// OutputItemsOf returns a single run. A null value getter marks a row that shows only its record;
// flag 61 has neither getter, and its number comes from OutputItemCount. Rows that name no report
// row get Dimension. The line macros use up consecutive flags: LINE_ITEMS(43, ...) fills 43 to 49,
// so the second line starts at 50. For an ellipse with MA = 3 and MB = 5, flag 35 gives 5 with the
// MB record and flag 36 gives 3 with the MA record.
constexpr TOutputItem Items[] = {
    // Point
    {0, K::Point, -1, "  X ", VALUE(TPoint2D, x.LocalX), RECORD(TPoint2D, x.XTolerance), R::Dimension, false},
    {1, K::Point, -1, "  Y ", VALUE(TPoint2D, x.LocalY), RECORD(TPoint2D, x.YTolerance), R::Dimension, false},
    {2, K::Point, 80, nullptr, nullptr, RECORD(TPoint2D, x.PositionTolerance), R::PositionValue, false,
     W::GeometricTolerance},
    // Line
    OWN_LINE_ITEMS(3, K::Line, TLine, 2, 41, 42, 43, 44, 61, 62),
    FORM_ITEMS(10, K::Line, TLine),
    // Circle
    {14, K::Circle, 57, nullptr, VALUE(TCircle, x.GetCenter().LocalX),
     RECORD(TCircle, x.Tolerances[TCircle::CenterXTolerance]), R::Dimension, false},
    {15, K::Circle, 58, nullptr, VALUE(TCircle, x.GetCenter().LocalY),
     RECORD(TCircle, x.Tolerances[TCircle::CenterYTolerance]), R::Dimension, false},
    {16, K::Circle, 9, nullptr, VALUE(TCircle, x.Diameter), RECORD(TCircle, x.Tolerances[TCircle::DiameterTolerance]),
     R::Dimension, false},
    {17, K::Circle, 10, nullptr, VALUE(TCircle, x.GetRadius()),
     RECORD(TCircle, x.Tolerances[TCircle::RadiusTolerance]), R::Dimension, false},
    {18, K::Circle, 11, nullptr, VALUE(TCircle, x.MaxRadius),
     RECORD(TCircle, x.Tolerances[TCircle::MaxRadiusTolerance]), R::Dimension, false},
    {19, K::Circle, 12, nullptr, VALUE(TCircle, x.MinRadius),
     RECORD(TCircle, x.Tolerances[TCircle::MinRadiusTolerance]), R::Dimension, false},
    {20, K::Circle, 14, nullptr, VALUE(TCircle, x.Area), RECORD(TCircle, x.Tolerances[TCircle::AreaTolerance]),
     R::Dimension, false},
    {21, K::Circle, 80, nullptr, nullptr, RECORD(TCircle, x.Tolerances[TCircle::PositionTolerance]),
     R::WideGeometricTolerance, false, W::GeometricTolerance},
    {22, K::Circle, 13, nullptr, nullptr, RECORD(TCircle, x.Tolerances[TCircle::RoundnessTolerance]),
     R::WideGeometricTolerance, false, W::GeometricTolerance},
    {23, K::Circle, 81, nullptr, nullptr, RECORD(TCircle, x.Tolerances[TCircle::ConcentricityTolerance]),
     R::WideGeometricTolerance, false, W::ReferenceTolerance},
    // Arc
    {24, K::Arc, 59, nullptr, VALUE(TArc, x.GetCenter().LocalX), RECORD(TArc, x.Tolerances[TArc::CenterXTolerance]),
     R::Dimension, false},
    {25, K::Arc, 60, nullptr, VALUE(TArc, x.GetCenter().LocalY), RECORD(TArc, x.Tolerances[TArc::CenterYTolerance]),
     R::Dimension, false},
    {26, K::Arc, 16, nullptr, VALUE(TArc, x.Diameter), RECORD(TArc, x.Tolerances[TArc::DiameterTolerance]),
     R::Dimension, false},
    {27, K::Arc, 17, nullptr, VALUE(TArc, x.GetRadius()), RECORD(TArc, x.Tolerances[TArc::RadiusTolerance]),
     R::Dimension, false},
    {28, K::Arc, 18, nullptr, VALUE(TArc, x.LocalStartAngle), RECORD(TArc, x.Tolerances[TArc::StartAngleTolerance]),
     R::Dimension, true},
    {29, K::Arc, 19, nullptr, VALUE(TArc, x.LocalEndAngle), RECORD(TArc, x.Tolerances[TArc::EndAngleTolerance]),
     R::Dimension, true},
    {30, K::Arc, 20, nullptr, VALUE(TArc, x.IncludedAngle),
     RECORD(TArc, x.Tolerances[TArc::IncludedAngleTolerance]), R::Dimension, true},
    {31, K::Arc, 21, nullptr, VALUE(TArc, x.ArcLength), RECORD(TArc, x.Tolerances[TArc::ArcLengthTolerance]),
     R::Dimension, false},
    {32, K::Arc, 80, nullptr, nullptr, RECORD(TArc, x.Tolerances[TArc::PositionTolerance]), R::GeometricTolerance,
     false, W::GeometricTolerance},
    // Ellipse
    {33, K::Ellipse, 71, nullptr, VALUE(TEllipse, x.GetCenter().LocalX),
     RECORD(TEllipse, x.Tolerances[TEllipse::CenterXTolerance]), R::Dimension, false},
    {34, K::Ellipse, 72, nullptr, VALUE(TEllipse, x.GetCenter().LocalY),
     RECORD(TEllipse, x.Tolerances[TEllipse::CenterYTolerance]), R::Dimension, false},
    {35, K::Ellipse, 73, nullptr, VALUE(TEllipse, EllipseMajorIsB(x) ? x.MB : x.MA),
     RECORD(TEllipse, x.Tolerances[EllipseMajorIsB(x) ? TEllipse::MBTolerance : TEllipse::MATolerance]),
     R::Dimension, false},
    {36, K::Ellipse, 74, nullptr, VALUE(TEllipse, EllipseMajorIsB(x) ? x.MA : x.MB),
     RECORD(TEllipse, x.Tolerances[EllipseMajorIsB(x) ? TEllipse::MATolerance : TEllipse::MBTolerance]),
     R::Dimension, false},
    {37, K::Ellipse, 75, nullptr, VALUE(TEllipse, x.Area), RECORD(TEllipse, x.Tolerances[TEllipse::AreaTolerance]),
     R::Dimension, false},
    {38, K::Ellipse, 80, nullptr, nullptr, RECORD(TEllipse, x.Tolerances[TEllipse::PositionTolerance]),
     R::GeometricTolerance, false, W::GeometricTolerance},
    // Two-line intersection
    {39, K::TwoLineCrossPoint, 6, nullptr, VALUE(TTwoLineCrossPoint, x.LocalX),
     RECORD(TTwoLineCrossPoint, x.XTolerance), R::Dimension, false},
    {40, K::TwoLineCrossPoint, 7, nullptr, VALUE(TTwoLineCrossPoint, x.LocalY),
     RECORD(TTwoLineCrossPoint, x.YTolerance), R::Dimension, false},
    {41, K::TwoLineCrossPoint, 5, nullptr, VALUE(TTwoLineCrossPoint, x.Angle),
     RECORD(TTwoLineCrossPoint, x.AngleTolerance), R::Dimension, true},
    {42, K::TwoLineCrossPoint, 80, nullptr, nullptr, RECORD(TTwoLineCrossPoint, x.PositionTolerance),
     R::PositionValue, false, W::GeometricTolerance},
    // Two-line distance: both lines, then the distances and the angle
    LINE_ITEMS(43, K::ParallelLine, TParallelLine, FirstLine, 33, 45, 46, 47, 48, 63, 64),
    LINE_ITEMS(50, K::ParallelLine, TParallelLine, SecondLine, 34, 45, 46, 47, 48, 63, 64),
    {57, K::ParallelLine, 35, nullptr, VALUE(TParallelLine, x.AverageLength),
     RECORD(TParallelLine, x.Tolerances[TParallelLine::AverageTolerance]), R::Dimension, false},
    {58, K::ParallelLine, 36, nullptr, VALUE(TParallelLine, x.MaxLength),
     RECORD(TParallelLine, x.Tolerances[TParallelLine::MaxTolerance]), R::Dimension, false},
    {59, K::ParallelLine, 37, nullptr, VALUE(TParallelLine, x.MinLength),
     RECORD(TParallelLine, x.Tolerances[TParallelLine::MinTolerance]), R::Dimension, false},
    {60, K::ParallelLine, 38, nullptr, VALUE(TParallelLine, x.Angle),
     RECORD(TParallelLine, x.Tolerances[TParallelLine::AngleTolerance]), R::Dimension, true},
    // B-spline
    {61, K::BSpline, 25, nullptr, nullptr, nullptr, R::SplineOrder, false, W::Count},
    {62, K::BSpline, 26, nullptr, VALUE(TBSpline, x.SmoothDegree), nullptr, R::Smoothing, false, W::Count},
    // Regression line
    OWN_LINE_ITEMS(63, K::RegressionLine, TRegressionLine, 28, 41, 42, 43, 44, 67, 68),
    {70, K::RegressionLine, 29, nullptr, VALUE(TRegressionLine, x.AverageShift),
     RECORD(TRegressionLine, x.AverageShiftTolerance), R::Dimension, false},
    {71, K::RegressionLine, 30, nullptr, VALUE(TRegressionLine, x.MaxShift),
     RECORD(TRegressionLine, x.MaxShiftTolerance), R::Dimension, false},
    {72, K::RegressionLine, 31, nullptr, VALUE(TRegressionLine, x.MinShift),
     RECORD(TRegressionLine, x.MinShiftTolerance), R::Dimension, false},
    FORM_ITEMS(73, K::RegressionLine, TRegressionLine),
    // Point cloud
    {77, K::PointCloud, 23, nullptr, VALUE(TPoint2DCollect, x.GetCount()), nullptr, R::Count, false,
     W::Count},
    // Depth
    {78, K::Depth, 69, nullptr, VALUE(TDepth, x.Depth), RECORD(TDepth, x.DepthTolerance), R::Dimension, false},
};

#undef FORM_ITEMS
#undef OWN_LINE_ITEMS
#undef LINE_ITEMS
#undef RECORD
#undef VALUE

// Constexpr so that the assertion below can run it during compilation; a misplaced row then stops
// the build instead of putting values under the wrong flag.
constexpr bool InFlagOrder()
{
    // Compares each stored flag with its position. If the rows of flags 5 and 6 changed places,
    // index 5 would hold flag 6 and the check would give false.
    for (size_t i = 0; i < std::size(Items); ++i)
        if (Items[i].Flag != static_cast<int>(i)) return false;
    return true;
}
// Both halves are needed: the order check alone would still pass if rows were dropped from the end
// of the table. A new item has to change the count here as well as the flags of the rows after it.
// That the rows of a kind stand together is not tested.
static_assert(std::size(Items) == 79 && InFlagOrder(), "one item per flag 0 to 78, in flag order");

// The order here is the order of the reports and differs from that of the items: Ellipse comes
// before Arc here, but after it in Items. The two tables are joined only through the kind, so
// either can be reordered without the other. The type names need not match the enumerators, as
// with PointCloud and "Point2DCollect". The last two separators have no trailing blank.
constexpr TReportKindInfo Kinds[] = {
    {K::Point, "Point2D", 0, ". "},
    {K::Line, "Line", 1, ". "},
    {K::TwoLineCrossPoint, "TwoLineCrossPoint", 4, ". "},
    {K::Circle, "Circle", 8, ". "},
    {K::Ellipse, "Ellipse", 70, ". "},
    {K::Arc, "Arc", 15, ". "},
    {K::PointCloud, "Point2DCollect", 22, ". "},
    {K::BSpline, "BSpline", 24, ". "},
    {K::RegressionLine, "RegressionLine", 27, ". "},
    {K::Depth, "Depth", 69, "."},
    {K::ParallelLine, "ParallelLine", 32, "."},
};

}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it and own
// nothing.
std::span<const TReportKindInfo> ReportKinds() { return Kinds; }

// Searches the kind table from the front. The result points into that table and must not be
// deleted; callers have to test it for null before reading the kind.
const TReportKindInfo* FindReportKind(const AnsiString& typeName)
{
    // The type names in the table are all different, so at most one row can match and the order
    // does not affect the result.
    for (const TReportKindInfo& kind : Kinds)
        if (typeName == kind.TypeName) return &kind;
    return nullptr;
}

// As index and flag agree, OutputItems()[f] is the item of flag f for f from 0 to 78, with no
// search needed.
std::span<const TOutputItem> OutputItems() { return Items; }

// Finds the kind's run in the item table and returns a view of it, without copying. For Arc the
// run starts at index 24 and ends before index 33, where Ellipse begins, which gives the nine
// items of flags 24 to 32.
std::span<const TOutputItem> OutputItemsOf(TReportKind kind)
{
    // For a kind without any row this is the end of the table; the second search then ends there
    // too, and the span is empty.
    const auto first = std::find_if(std::begin(Items), std::end(Items), [kind](const TOutputItem& i) { return i.Kind == kind; });
    // Stops at the first row of another kind, so a row of the same kind placed further down would
    // be left out.
    const auto last = std::find_if(first, std::end(Items), [kind](const TOutputItem& i) { return i.Kind != kind; });
    return {first, last};
}

// Meant for count rows only: the 4 is returned for any item without a value getter, so a row such
// as flag 2, which shows its record, would also give 4. Of the count rows only flag 61 takes this
// path; flags 62 and 77 read the element.
double OutputItemCount(const TOutputItem& item, const TElement& element)
{
    return item.Value ? item.Value(element) : 4.0;
}

// Tries the value getter first and falls back to the record. The spline order has neither, so it
// gives 0 here although OutputItemCount gives 4 for it.
double OutputItemValue(const TOutputItem& item, const TElement& element)
{
    // A value getter wins even when the item also has a record; that record's nominal is then not
    // what is returned.
    if (item.Value) return item.Value(element);
    // The record getter itself may be null, so it is tested before the call.
    const TStandardValue_Tolerance* record = item.Record ? item.Record(element) : nullptr;
    if (!record) return 0.0;
    // Applies to rows such as parallelism and concentricity, which are measured against a datum.
    // Roundness, straightness and position rows are GeometricTolerance and return their nominal
    // without this test. A concentricity record with nominal 0.02 gives 0.02 with its datum and 0
    // without.
    if (item.ReportRow == TReportRow::ReferenceTolerance && !record->HasDatum) return 0.0;
    // In rows without a value getter, Nominal holds the evaluated result, not a target to compare
    // with.
    return record->Nominal;
}

// The text is looked up at each call, so a label follows whatever the message table holds at that
// moment. VmMessage must be set before an item with a slot is asked for its label.
AnsiString OutputItemLabel(const TOutputItem& item)
{
    // Slot 0 counts as a real slot; only a negative one selects the fixed label, which is null in
    // rows that have a slot. Flags 0 and 1 are the rows that use it.
    return item.LabelSlot >= 0 ? AnsiString(VmMessage->ResultTexts[item.LabelSlot]) : AnsiString(item.FixedLabel);
}
