// Measured elements into the document: an image element becomes the
// document element its type name names, in the document's unit and view.
#include "document/GeometricSet.h"

#include "geometry/RegressionLine.h"

#include <array>
#include <functional>

namespace {

// Makes the new element from its prototype and fills it from the image
// element; null when the image element is not of the class its name says.
using TImageElementMaker = std::function<std::unique_ptr<TElement>(TGeometricSet&, const TImageElement&)>;

template <class TDocElement, class TImg>
std::unique_ptr<TElement> MakeFrom(const TDocElement& prototype, const TImageElement& image,
                                   void (TDocElement::*take)(const TImg&))
{
    const auto* source = dynamic_cast<const TImg*>(&image);
    if (!source) return nullptr;
    std::unique_ptr<TElement> made = prototype.CreateNew();
    auto* element = dynamic_cast<TDocElement*>(made.get());
    if (!element) return nullptr;
    (element->*take)(*source);
    return made;
}

struct TImageElementRow {
    const char* TypeName;
    TImageElementMaker Make;
};

// In the order the type names are compared. The classes whose prototypes
// the document does not hold yet make nothing.
const std::array<TImageElementRow, 4>& ImageElementRows()
{
    static const std::array<TImageElementRow, 4> rows = {{
        {"Point",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.PointPrototype, e, &TPoint2D::SetFromImgPoint);
         }},
        {"Line",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.LinePrototype, e, &TLine::SetFromImgLine);
         }},
        {"Circle",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.CirclePrototype, e, &TCircle::SetFromImgCircle);
         }},
        {"RegressionLine",
         [](TGeometricSet& d, const TImageElement& e) {
             auto made = MakeFrom(d.RegressionLinePrototype, e, &TRegressionLine::SetFromImgRegressionLine);
             if (auto* line = dynamic_cast<TRegressionLine*>(made.get())) {
                 line->UpdateLength();
                 line->UpdateMidPoint();
             }
             return made;
         }},
    }};
    return rows;
}

}  // namespace

void TGeometricSet::AddImageElement(const TImageElement* imageElement)
{
    if (!imageElement) return;
    const AnsiString name = imageElement->GetTypeName();
    for (const TImageElementRow& row : ImageElementRows()) {
        if (name != row.TypeName) continue;
        std::unique_ptr<TElement> element = row.Make(*this, *imageElement);
        if (!element) return;
        if (InchFlag && !DxfInputActive) element->ToInch();
        element->Refresh(Grid);
        element->UpdateWorldBounds();
        if (TCanvas* canvas = InspectCanvas()) element->Draw(canvas);
        Elements.push_back(std::move(element));
        CommitNewElement();
        return;
    }
}
