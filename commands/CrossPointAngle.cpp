// The angle of a two-line crossing point: after the click that built one,
// the operator picks which of the four angles between the lines it reports
// on a preview copy in the angle dialog; the real element takes that sector
// and recomputes its angle in place.
#include "app/MainForm.h"
#include "commands/AngleSetupFm.h"
#include "geometry/TwoLineCrossPoint.h"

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
    auto* real = GeometricSet.Elements.empty()
                     ? nullptr
                     : dynamic_cast<TTwoLineCrossPoint*>(GeometricSet.Elements.back().get());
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
    // element as it is now.
    if (AutoInspection.RecordingOn && AutoInspection.RecordMode == 1 && !AutoInspection.Steps.empty()) {
        TAutoMethodInspection& step = AutoInspection.Steps.back();
        if (step.OpCode == 39) {
            step.AngleQuadrant = real->SectorMode;
            if (auto* copy = dynamic_cast<TTwoLineCrossPoint*>(step.Copy1.get())) *copy = *real;
        }
    }
}
