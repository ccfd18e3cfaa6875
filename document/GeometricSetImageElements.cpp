// Measured elements into the document: an image element becomes the
// document element its type name names, in the document's unit and view.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/SetWhile.h"
#include "program/MeasuringProgram.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

// "The Document Is Full: ...".
constexpr int SlotDocumentFull = 655;

}  // namespace

void TGeometricSet::RefuseFullDocument()
{
    Application->MessageBox(VmMessage->Slot(SlotDocumentFull), VmMessage->EditionCaption, MB_OK);
}

bool TGeometricSet::HasRoomFor(size_t count) const
{
    return Elements.size() + count <= static_cast<size_t>(std::max(MaxElements, 0));
}

bool TGeometricSet::RefusesNewElement()
{
    if (HasRoomFor(1)) return false;
    RefuseFullDocument();
    return true;
}

void TGeometricSet::AddImageElement(const TImageElement* imageElement)
{
    if (!imageElement) return;
    // A full document takes no element: its file could not be opened again.
    if (!HasRoomFor(1)) {
        if (AddingBatch)
            RefusedFull = true;
        else
            RefuseFullDocument();
        return;
    }
    const TElementClass* elementClass = FindImageElementClass(imageElement->GetTypeName().str());
    if (!elementClass) return;
    std::unique_ptr<TElement> element = elementClass->FromImage(*imageElement, *this);
    if (!element) return;
    if (InchFlag && !DxfInputActive) element->ToInch();
    element->Refresh(Grid);
    element->UpdateWorldBounds();
    if (elementClass->ImagePixelBounds) element->UpdatePixelBounds();
    if (TCanvas* canvas = InspectCanvas(); canvas && !AddingBatch) element->Draw(canvas);
    Elements.push_back(std::move(element));
    CommitNewElement();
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
    RefusedFull = false;
    try {
        TSetWhile batch(AddingBatch);
        for (const std::unique_ptr<TImageElement>& imageElement : imageElements)
            AddImageElement(imageElement.get());
    } catch (...) {
        showAdded();
        throw;
    }
    showAdded();
    if (RefusedFull) {
        RefusedFull = false;
        RefuseFullDocument();
    }
}
