// Element copies of a recorded step, by type name.
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "program/MeasuringProgram.h"

#include <array>
#include <string_view>

namespace {

struct TCopyRow {
    std::string_view TypeName;
    std::shared_ptr<TElement> (*Copy)(const TElement&);
};

// A default element of the class, assigned from the document element. An
// element whose type name claims a class it does not derive from gets none.
template <class T>
std::shared_ptr<TElement> CopyAs(const TElement& element)
{
    const auto* source = dynamic_cast<const T*>(&element);
    if (!source) return nullptr;
    auto copy = std::make_shared<T>();
    *copy = *source;
    return copy;
}

constexpr std::array<TCopyRow, 12> CopyTable{{
    {"Point2D", &CopyAs<TPoint2D>},
    {"TwoLineCrossPoint", &CopyAs<TTwoLineCrossPoint>},
    {"Line", &CopyAs<TLine>},
    {"Rectangle", &CopyAs<TRectangle>},
    {"Depth", &CopyAs<TDepth>},
    {"RegressionLine", &CopyAs<TRegressionLine>},
    {"Circle", &CopyAs<TCircle>},
    {"Arc", &CopyAs<TArc>},
    {"ParallelLine", &CopyAs<TParallelLine>},
    {"Ellipse", &CopyAs<TEllipse>},
    {"Point2DCollect", &CopyAs<TPoint2DCollect>},
    {"BSpline", &CopyAs<TBSpline>},
}};

// The tolerance records of one element into another of the same class.
template <class T>
bool CopyRecordsAs(TElement& to, const TElement& from)
{
    auto* target = dynamic_cast<T*>(&to);
    const auto* source = dynamic_cast<const T*>(&from);
    if (!target || !source) return false;
    target->CopyTolerances(*source);
    return true;
}

struct TRecordsRow {
    std::string_view TypeName;
    bool (*Copy)(TElement&, const TElement&);
};

// The classes of the copy table that hold tolerance records.
constexpr std::array<TRecordsRow, 10> RecordsTable{{
    {"Point2D", &CopyRecordsAs<TPoint2D>},
    {"TwoLineCrossPoint", &CopyRecordsAs<TTwoLineCrossPoint>},
    {"Line", &CopyRecordsAs<TLine>},
    {"Rectangle", &CopyRecordsAs<TRectangle>},
    {"Depth", &CopyRecordsAs<TLine>},
    {"RegressionLine", &CopyRecordsAs<TRegressionLine>},
    {"Circle", &CopyRecordsAs<TCircle>},
    {"Arc", &CopyRecordsAs<TArc>},
    {"ParallelLine", &CopyRecordsAs<TParallelLine>},
    {"Ellipse", &CopyRecordsAs<TEllipse>},
}};

}  // namespace

bool CopyToleranceRecords(TElement& to, const TElement& from)
{
    const AnsiString typeName = from.GetTypeName();
    if (to.GetTypeName() != typeName) return false;
    for (const TRecordsRow& row : RecordsTable)
        if (row.TypeName == typeName.str()) return row.Copy(to, from);
    return false;
}

std::shared_ptr<TElement> CopyElement(const TElement& element)
{
    const AnsiString typeName = element.GetTypeName();
    for (const TCopyRow& row : CopyTable)
        if (row.TypeName == typeName.str()) return row.Copy(element);
    return nullptr;
}
