#include "geometry/ElementRegistry.h"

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

namespace {

template <class T>
std::unique_ptr<TElement> Make()
{
    return std::make_unique<T>();
}

// Rows in the order of the measurement-file reader; the names are the
// classes' own TypeName.
constexpr TElementClass Classes[] = {
    {"Point2D", &Make<TPoint2D>},
    {"Line", &Make<TLine>},
    {"Circle", &Make<TCircle>},
    {"RegressionLine", &Make<TRegressionLine>},
    {"Arc", &Make<TArc>},
    {"Ellipse", &Make<TEllipse>},
    {"BSpline", &Make<TBSpline>},
    {"Point2DCollect", &Make<TPoint2DCollect>},
    {"Rectangle", &Make<TRectangle>},
    {"Depth", &Make<TDepth>},
    {"TwoLineCrossPoint", &Make<TTwoLineCrossPoint>},
    {"ParallelLine", &Make<TParallelLine>},
};

}  // namespace

std::span<const TElementClass> ElementClasses()
{
    return Classes;
}

const TElementClass* FindElementClass(std::string_view typeName)
{
    for (const TElementClass& c : Classes)
        if (c.TypeName == typeName) return &c;
    return nullptr;
}

std::unique_ptr<TElement> CreateElement(std::string_view typeName)
{
    const TElementClass* c = FindElementClass(typeName);
    return c ? c->Create() : nullptr;
}
