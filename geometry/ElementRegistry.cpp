/*
 * Keeps one constant table that ties each element class's type name to functions for creating,
 * cloning, copying tolerances and converting from a measured image element. The templates turn a
 * class into plain function pointers, so callers can work with names and TElement alone. Lookups
 * scan the table and return a pointer into it, or null for an unknown name; CreateElement and
 * CloneElement go through the same lookup and pass that null on.
 */
#include "geometry/ElementRegistry.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/DocumentServices.h"
#include "geometry/Ellipse.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"

namespace {

using TFromImage = std::unique_ptr<TElement> (*)(const TImageElement&, const TDocumentServices&);
using TCopyTolerances = bool (*)(TElement&, const TElement&);

template <class T>
std::unique_ptr<TElement> Make()
{
    return std::make_unique<T>();
}

// The cast also accepts classes derived from T, but the copy is a plain T: a TDepth sent through
// the TLine row would come back as a TLine. The row must therefore be chosen by the element's own
// type name, as CloneElement does.
template <class T>
std::unique_ptr<TElement> CloneAs(const TElement& element)
{
    const auto* source = dynamic_cast<const T*>(&element);
    if (!source) return nullptr;
    return std::make_unique<T>(*source);
}

template <class T>
bool CopyTolerancesAs(TElement& to, const TElement& from)
{
    auto* target = dynamic_cast<T*>(&to);
    const auto* source = dynamic_cast<const T*>(&from);
    if (!target || !source) return false;
    target->CopyTolerances(*source);
    return true;
}

// The tolerance-record copy of a class that has CopyTolerances, its own or
// inherited (a depth copies the records of its line part).
template <class T>
constexpr TCopyTolerances TolerancesOf()
{
    // Decided at compile time, so a class without CopyTolerances still compiles and gets a null
    // entry, which callers must test before the call.
    if constexpr (requires(T& to, const T& from) { to.CopyTolerances(from); })
        return &CopyTolerancesAs<T>;
    else
        return nullptr;
}

// A default element of the class filled by its setter from the image
// element of the setter's class.
template <class T, class TImg, void (T::*Take)(const TImg&)>
std::unique_ptr<T> Filled(const TImageElement& image)
{
    // An image element of another class gives null instead of an unfilled element. The result is
    // typed as T so that a converter can still call T's own methods before handing it on as a
    // TElement.
    const auto* source = dynamic_cast<const TImg*>(&image);
    if (!source) return nullptr;
    auto made = std::make_unique<T>();
    (made.get()->*Take)(*source);
    return made;
}

template <class T, class TImg, void (T::*Take)(const TImg&)>
std::unique_ptr<TElement> FromImage(const TImageElement& image, const TDocumentServices&)
{
    return Filled<T, TImg, Take>(image);
}

// A group without points makes nothing.
std::unique_ptr<TElement> PointCollectFromImage(const TImageElement& image, const TDocumentServices&)
{
    const auto* group = dynamic_cast<const TImgPointGroup*>(&image);
    if (!group || group->Points.empty()) return nullptr;
    return Filled<TPoint2DCollect, TImgPointGroup, &TPoint2DCollect::SetFromImgPointGroup>(image);
}

// The image line gives the ends and the length; the mid point follows them.
std::unique_ptr<TElement> LineFromImage(const TImageElement& image, const TDocumentServices&)
{
    auto line = Filled<TLine, TImgLine, &TLine::SetFromImgLine>(image);
    if (line) line->UpdateMidPoint();
    return line;
}

std::unique_ptr<TElement> RegressionLineFromImage(const TImageElement& image, const TDocumentServices&)
{
    auto line = Filled<TRegressionLine, TImgRegressionLine, &TRegressionLine::SetFromImgRegressionLine>(image);
    if (line) {
        line->UpdateLength();
        line->UpdateMidPoint();
    }
    return line;
}

// The outline in the image element's millimetres; the document's unit
// conversion takes it along.
std::unique_ptr<TElement> EllipseFromImage(const TImageElement& image, const TDocumentServices& document)
{
    auto ellipse = Filled<TEllipse, TImgEllipse, &TEllipse::SetFromImgEllipse>(image);
    // The only converter that uses the document, which is why the shared signature carries it.
    if (ellipse) ellipse->BuildCurve(document);
    return ellipse;
}

// What a measurement makes of the class: the image element's type name and
// the conversion.
struct TMeasuredAs {
    // The defaults stand for a class that is not made from an image element: the Depth row has an
    // empty name and a null Make.
    std::string_view TypeName;
    TFromImage Make = nullptr;
    bool PixelBounds = false;
};

template <class T>
constexpr TElementClass Row(std::string_view typeName, TMeasuredAs image = {})
{
    return {typeName, &Make<T>, &CloneAs<T>, TolerancesOf<T>(), image.TypeName, image.Make, image.PixelBounds};
}

// One row per class; the names are the classes' own TypeName.
constexpr TElementClass Classes[] = {
    Row<TPoint2D>("Point2D", {"Point", &FromImage<TPoint2D, TImgPoint, &TPoint2D::SetFromImgPoint>}),
    Row<TLine>("Line", {"Line", &LineFromImage}),
    Row<TCircle>("Circle", {"Circle", &FromImage<TCircle, TImgCircle, &TCircle::SetFromImgCircle>}),
    Row<TRegressionLine>("RegressionLine", {"RegressionLine", &RegressionLineFromImage}),
    Row<TArc>("Arc", {"Arc", &FromImage<TArc, TImgArc, &TArc::SetFromImgArc>}),
    Row<TEllipse>("Ellipse", {"Ellipse", &EllipseFromImage, true}),
    Row<TBSpline>("BSpline", {"BSpline", &FromImage<TBSpline, TImgBSpline, &TBSpline::SetFromImgBSpline>, true}),
    Row<TPoint2DCollect>("Point2DCollect", {"PointGroup", &PointCollectFromImage}),
    Row<TRectangle>("Rectangle", {"Rectangle", &FromImage<TRectangle, TImgRect, &TRectangle::SetFromImgRect>}),
    Row<TDepth>("Depth"),
    Row<TTwoLineCrossPoint>("TwoLineCrossPoint"),
    Row<TParallelLine>("ParallelLine"),
};

}  // namespace

std::span<const TElementClass> ElementClasses()
{
    return Classes;
}

// Matches the class's own name, not the image name: "Point2DCollect" finds a row here,
// "PointGroup" only in FindImageElementClass.
const TElementClass* FindElementClass(std::string_view typeName)
{
    for (const TElementClass& c : Classes)
        if (c.TypeName == typeName) return &c;
    return nullptr;
}

const TElementClass* FindImageElementClass(std::string_view imageTypeName)
{
    // Rows without an image element hold an empty name, so without this test an empty argument
    // would return the TDepth row.
    if (imageTypeName.empty()) return nullptr;
    for (const TElementClass& c : Classes)
        if (c.ImageTypeName == imageTypeName) return &c;
    return nullptr;
}

std::unique_ptr<TElement> CreateElement(std::string_view typeName)
{
    const TElementClass* c = FindElementClass(typeName);
    return c ? c->Create() : nullptr;
}

std::unique_ptr<TElement> CloneElement(const TElement& element)
{
    // The name is a temporary that ends with this statement; the result stays valid because it
    // points into the static table, not at the name.
    const TElementClass* c = FindElementClass(element.GetTypeName().str());
    return c ? c->Clone(element) : nullptr;
}
