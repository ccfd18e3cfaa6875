// Measured elements into the document: an image element becomes the
// document element its type name names, in the document's unit and view.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/SetWhile.h"
#include "program/MeasuringProgram.h"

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
    // The pixel bounds are updated too (those of the others follow from
    // their refresh).
    bool PixelBounds;
};

// In the order the type names are compared.
const std::array<TImageElementRow, 9>& ImageElementRows()
{
    static const std::array<TImageElementRow, 9> rows = {{
        {"Point",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.PointPrototype, e, &TPoint2D::SetFromImgPoint);
         },
         false},
        {"Line",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.LinePrototype, e, &TLine::SetFromImgLine);
         },
         false},
        {"Circle",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.CirclePrototype, e, &TCircle::SetFromImgCircle);
         },
         false},
        {"Rectangle",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.RectanglePrototype, e, &TRectangle::SetFromImgRect);
         },
         false},
        {"Arc",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.ArcPrototype, e, &TArc::SetFromImgArc);
         },
         false},
        {"PointGroup",
         [](TGeometricSet& d, const TImageElement& e) -> std::unique_ptr<TElement> {
             // A group without points makes nothing.
             const auto* group = dynamic_cast<const TImgPointGroup*>(&e);
             if (!group || group->Points.empty()) return nullptr;
             return MakeFrom(d.Point2DCollectPrototype, e, &TPoint2DCollect::SetFromImgPointGroup);
         },
         false},
        {"RegressionLine",
         [](TGeometricSet& d, const TImageElement& e) {
             auto made = MakeFrom(d.RegressionLinePrototype, e, &TRegressionLine::SetFromImgRegressionLine);
             if (auto* line = dynamic_cast<TRegressionLine*>(made.get())) {
                 line->UpdateLength();
                 line->UpdateMidPoint();
             }
             return made;
         },
         false},
        {"BSpline",
         [](TGeometricSet& d, const TImageElement& e) {
             return MakeFrom(d.BSplinePrototype, e, &TBSpline::SetFromImgBSpline);
         },
         true},
        {"Ellipse",
         [](TGeometricSet& d, const TImageElement& e) {
             auto made = MakeFrom(d.EllipsePrototype, e, &TEllipse::SetFromImgEllipse);
             // The outline in the image element's millimetres; the unit
             // conversion below takes it along.
             if (auto* ellipse = dynamic_cast<TEllipse*>(made.get()))
                 ellipse->BuildCurve(static_cast<const TDocumentServices&>(d));
             return made;
         },
         true},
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
        if (row.PixelBounds) element->UpdatePixelBounds();
        if (TCanvas* canvas = InspectCanvas(); canvas && !AddingBatch) element->Draw(canvas);
        Elements.push_back(std::move(element));
        CommitNewElement();
        return;
    }
}

void TGeometricSet::AddImageElements(const std::vector<std::unique_ptr<TImageElement>>& imageElements)
{
    // While the measuring program inserts steps each element moves to its
    // step's place and renumbers the views: one at a time.
    if (AutoInspection && AutoInspection->InsertMode) {
        TDocumentServices::AddImageElements(imageElements);
        return;
    }
    const size_t first = Elements.size();
    // The elements appended so far are shown also when one cannot be made.
    auto showAdded = [this, first] {
        if (Elements.size() == first) return;
        // One at a time, each new element would refit the view unless zoomed
        // or reading a DXF drawing; the last refit is the one that stays.
        const bool refit = !DxfInputActive && ZoomState == 0;
        AddTreeNodesFrom(first);
        CurrentIndex = static_cast<int32_t>(Elements.size()) - 1;
        ClearPropertyGrid();
        FillGridFor(CurrentIndex);
        if (refit) {
            RedrawAll();
            return;
        }
        // At the unchanged view, in the order one at a time draws them: the
        // element, its label, then its colour on the pick picture.
        TCanvas* inspect = InspectCanvas();
        TCanvas* back = BackCanvas();
        for (size_t i = first; i < Elements.size(); ++i) {
            TElement& element = *Elements[i];
            if (inspect) {
                element.Draw(inspect);
                element.DrawLabel(inspect, static_cast<int>(i));
            }
            element.MachineToLocal(Grid);
            if (back) element.DrawWithPen(back, static_cast<TColor>(i), PickPenWidth);
        }
    };
    try {
        TSetWhile batch(AddingBatch);
        for (const std::unique_ptr<TImageElement>& imageElement : imageElements)
            AddImageElement(imageElement.get());
    } catch (...) {
        showAdded();
        throw;
    }
    showAdded();
}
