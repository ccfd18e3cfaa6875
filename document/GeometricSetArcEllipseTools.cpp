// The construction tools that fit an ellipse or an arc to points picked on
// elements of the document, one pick per right press, PointsToPick picks.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/PointLineDis.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>

namespace {

constexpr int SlotSameInputPoint = 444;  // "Same Input Point!!"
constexpr int SlotSamePoints = 445;      // "Same Points Exsist in Data Structure!!"
constexpr int SlotSameLine = 452;        // "Same Line!!"
constexpr TColor ProbeColor = 255;
// Fewest picks an arc is fitted to.
constexpr int ArcFewestPicks = 3;

void ShowEditionMessage(int slot)
{
    Application->MessageBox(VmMessage->Slot(slot), VmMessage->EditionCaption, MB_OK);
}

}  // namespace

void TGeometricSet::ToolEllipse(int x, int y)
{
    // A negative number of picks counts as none: no point list is sized
    // below zero.
    const int wanted = std::max(PointsToPick, 0);
    const auto step = [this, wanted] {
        if (StepPanel) StepPanel->SetCaption(IntToStr(PickCount) + "/" + IntToStr(wanted) + ":0/1");
    };
    const auto refuse = [this, &step](int slot) {
        if (slot) ShowEditionMessage(slot);
        PickedPoints.clear();
        PickCount = 0;
        step();
    };

    ++PickCount;
    TPoint2D pick;
    if (PickCount >= 1 && PickCount < wanted) {
        if (TakePickedPoint(x, y, false, pick)) {
            PickedPoints.push_back(pick);
            NotePickedPoint(PickTakenWhole);
        } else {
            --PickCount;
        }
    }
    step();
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return;
    if (wanted > 0) {
        // The last pick is always snapped, even to a point element.
        TElement* element = ElementAt(PickedElementIndex);
        if (!element || !element->HitTest(TPoint2D(x, y, ProbeColor), pick)) {
            PickCount = wanted - 1;
            step();
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(false);
    }
    // Fewer picks listed than wanted (the count was moved elsewhere) cannot
    // make an ellipse.
    if (static_cast<int>(PickedPoints.size()) < wanted) {
        refuse(SlotSamePoints);
        return;
    }
    EllipsePrototype.SetPointCount(wanted);
    for (int i = 0; i < wanted; ++i)
        EllipsePrototype.GetPoints()[i] = PickedPoints[static_cast<size_t>(i)];
    if (wanted < 5 || !EllipsePrototype.HasFiveDistinctPixelPoints()) {
        refuse(SlotSamePoints);
        return;
    }
    const TLine axis = RegressionAxisOfPicks(wanted);
    if (EllipsePrototype.AllPointsOnLine(axis)) {
        refuse(SlotSameLine);
        return;
    }
    // A failed fit has shown its own message, if any.
    if (!EllipsePrototype.FitLeastSquares()) {
        refuse(0);
        return;
    }
    EllipsePrototype.Refresh(Grid);
    std::unique_ptr<TElement> made = EllipsePrototype.CreateNew();
    if (auto* ellipse = dynamic_cast<TEllipse*>(made.get())) {
        *ellipse = EllipsePrototype;
        ellipse->BuildCurve(static_cast<const TDocumentServices&>(*this));
        ellipse->Refresh(Grid);
        AppendFittedElement(std::move(made), OpGeometricEllipse);
    }
    PickedPoints.clear();
    PickCount = 0;
    step();
}

void TGeometricSet::ToolArc(int x, int y)
{
    const int wanted = std::max(PointsToPick, 0);
    const auto step = [this, wanted] {
        if (StepPanel) StepPanel->SetCaption(IntToStr(PickCount) + "/" + IntToStr(wanted) + ":0/1");
    };

    ++PickCount;
    TPoint2D pick;
    if (PickCount >= 1 && PickCount < wanted) {
        if (TakePickedPoint(x, y, false, pick)) {
            PickedPoints.push_back(pick);
            NotePickedPoint(PickTakenWhole);
        } else {
            --PickCount;
        }
    }
    step();
    // No cut-back: a count past the wanted number only counts on.

    if (PickCount == 2 && PickedPoints.size() >= 2 && IsSamePosition(PickedPoints[0], PickedPoints[1])) {
        PickCount = 1;
        PickedPoints.erase(PickedPoints.begin() + 1);
        ShowEditionMessage(SlotSameInputPoint);
        step();
        return;
    }
    if (PickCount != wanted) return;
    if (wanted >= ArcFewestPicks && PickedPoints.size() >= 2) {
        TPoint2D pressed(x, y, ProbeColor);
        pressed.PixelToWorld(Grid);
        if (PointOnLine(pressed, ChordLine(PickedPoints[0], PickedPoints[1]))) {
            // The last press is asked for again; the picks before it stay.
            PickCount = wanted - 1;
            step();
            ShowEditionMessage(SlotSameLine);
            return;
        }
    }
    if (wanted > 0) {
        if (!TakePickedPoint(x, y, false, pick)) {
            PickCount = wanted - 1;
            step();
            return;
        }
        PickedPoints.push_back(pick);
        NotePickedPoint(PickTakenWhole);
    }
    if (TCanvas* canvas = InspectCanvas()) canvas->Pen()->SetMode(pmCopy);
    // Fewer than three wanted picks, or fewer listed than wanted (the count
    // was moved elsewhere), make no arc.
    if (wanted < ArcFewestPicks || static_cast<int>(PickedPoints.size()) < wanted) {
        ShowEditionMessage(SlotSamePoints);
        PickedPoints.clear();
        PickCount = 0;
        step();
        return;
    }
    ArcPrototype.SetPointCount(wanted);
    for (int i = 0; i < wanted; ++i)
        ArcPrototype.GetPoints()[i] = PickedPoints[static_cast<size_t>(i)];
    // A failed fit has shown its own message, if any; the step text stays.
    if (!ArcPrototype.FitLeastSquares()) {
        PickedPoints.clear();
        PickCount = 0;
        return;
    }
    ArcPrototype.Compute();
    ArcPrototype.Refresh(Grid);
    std::unique_ptr<TElement> made = ArcPrototype.CreateNew();
    if (auto* arc = dynamic_cast<TArc*>(made.get())) {
        *arc = ArcPrototype;
        AppendFittedElement(std::move(made), OpGeometricArc);
    }
    PickedPoints.clear();
    PickCount = 0;
    step();
}
