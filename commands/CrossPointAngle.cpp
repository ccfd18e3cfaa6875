// The angle of a two-line crossing point: after the click that built one,
// the operator picks which of the four angles between the lines it reports
// on a preview copy in the angle dialog; the real element takes that sector
// and recomputes its angle in place.
#include "app/MainForm.h"
#include "commands/AngleSetupFm.h"
#include "geometry/TwoLineCrossPoint.h"
#include "program/MeasuringProgram.h"

#include <memory>

namespace {

// Detaches the preview document from the dialog's pictures, which the
// dialog takes with it, and empties it without drawing.
void ReleasePreview(TGeometricSet& preview)
{
    preview.InspectImage = nullptr;
    preview.BackImage = nullptr;
    preview.ScrollBox = nullptr;
    preview.Elements.clear();
}

}  // namespace

void TMainForm::CompleteCrossPointAngle()
{
    if (!GeometricSet.AnglePending)
        return;
    // The crossing just built is the newest element: last, or in insert
    // mode where its commit put it, after the current step's elements.
    const int32_t newest = AutoInspection.InsertMode ? GeometricSet.NewestIndex
                                                     : static_cast<int32_t>(GeometricSet.Elements.size()) - 1;
    auto* real = newest < 0 || static_cast<size_t>(newest) >= GeometricSet.Elements.size()
                     ? nullptr
                     : dynamic_cast<TTwoLineCrossPoint*>(GeometricSet.Elements[static_cast<size_t>(newest)].get());
    if (!real) {
        // The flag names no crossing point: nothing to choose.
        GeometricSet.AnglePending = false;
        return;
    }
    auto copy = std::make_unique<TTwoLineCrossPoint>();
    *copy = *real;
    copy->ShowAllSectors = true;
    TTwoLineCrossPoint* preview = copy.get();
    GeometricSet2.Elements.clear();
    GeometricSet2.Elements.push_back(std::move(copy));  // the preview document owns the copy from here

    int sector = preview->SectorMode;
    {
        auto dialog = std::make_unique<TAngleSetupFm>(nullptr);
        // Leaves before the dialog does, also when the dialog run throws.
        struct TRelease {
            TGeometricSet& Preview;
            ~TRelease() { ReleasePreview(Preview); }
        } release{GeometricSet2};
        GeometricSet2.Init(nullptr, dialog->GeoImg, dialog->BackImg, nullptr, nullptr, nullptr, nullptr,
                           dialog->ScrollBox1, nullptr);
        GeometricSet2.RedrawAll();
        preview->ShowAllSectors = false;
        TAngleSetupFm::ShowForDocument(dialog.get(), Language, &GeometricSet2);
        sector = preview->SectorMode;
    }
    real->SectorMode = sector;
    real->ComputeAngle();
    GeometricSet.AnglePending = false;
    GeometricSet.RedrawAll();
    GeometricSet.ShowCurrentElement();
    GeometricSet2.Elements.clear();
    // The crossing's step keeps the sector chosen, and its copy the
    // element as it is now. Recording numbered the crossing with its step
    // (the last one, or the one inserted).
    const int32_t s = real->Number;
    if (AutoInspection.RecordingOn && AutoInspection.RecordMode == 1 && s >= 0 &&
        s < static_cast<int32_t>(AutoInspection.Steps.size())) {
        TAutoMethodInspection& step = AutoInspection.Steps[static_cast<size_t>(s)];
        if (step.OpCode == OpTwoLineCrossPoint && step.ElementIndex == newest) {
            step.AngleQuadrant = real->SectorMode;
            if (auto* copy = dynamic_cast<TTwoLineCrossPoint*>(step.Copy1.get())) *copy = *real;
        }
    }
}
