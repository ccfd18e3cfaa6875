// The part-system tools that take their points from elements of the
// document: translate (one pick, the origin), rotate (two picks, the
// direction of the X axis) and re-pan (one pick, a new origin for the
// system in use), with the pick and the finish that every part-system tool
// shares. A part-system tool makes no element; its result is the grid.
#include "document/GeometricSet.h"

#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

namespace {

constexpr int SlotSameInputPoint = 444;  // "Same Input Point!!"
constexpr int SlotFinished = 781;        // "Finished!"
constexpr TColor OriginColor = 255;

}  // namespace

bool TGeometricSet::CoordinatePick(int x, int y, TPoint2D& pick)
{
    // Only the highlighted element counts, a point element too: a press
    // near another element picks nothing.
    TElement* element = ElementAt(PickedElementIndex);
    const TPoint2D pressed(x, y, OriginColor);
    const bool hit = element && element->HitTest(pressed, pick);
    CoordinatePickMissed = !hit;
    return hit;
}

void TGeometricSet::CoordinateFinish()
{
    RedrawAll();
    ShowCurrentElement();
    ToolKind = ToolNoneAfterSystem;
    ShowMessage(VmMessage->Slot(SlotFinished));
    for (auto& element : Elements)
        element->MachineToLocal(Grid);
}

void TGeometricSet::ToolTranslateCoordinate(int x, int y)
{
    TPoint2D pick;
    if (!CoordinatePick(x, y, pick)) {
        PickCount = 0;
        ToolKind = ToolNoneAfterSystem;
        return;
    }
    Grid.PartOrigin = TLocalOrigin(pick.GetPixelX(), pick.GetPixelY(), OriginColor);
    Grid.PartOrigin.SetX(pick.GetX());
    Grid.PartOrigin.SetY(pick.GetY());
    NoteCoordinatePick(1, pick);
    CoordinateFinish();
    RecordCoordinateStep(OpTranslate, 1);
}

void TGeometricSet::ToolRotateCoordinate(int x, int y)
{
    ++PickCount;
    // The pick count is shared with the foot switch, which may leave it
    // anywhere; a count that is no pick of this tool, or a second pick
    // without the first in the list, starts the direction again.
    if (PickCount != 2 || PickedPoints.empty()) PickCount = 1;
    TPoint2D pick;
    if (PickCount == 1) {
        if (!CoordinatePick(x, y, pick)) {
            PickCount = 0;
            return;
        }
        PickedPoints.clear();
        PickedPoints.push_back(pick);
        NoteCoordinatePick(1, pick);
        return;
    }
    if (!CoordinatePick(x, y, pick)) {
        PickCount = 1;
        return;
    }
    const TPoint2D first = PickedPoints.front();
    if (pick.IsSamePixel(first)) {
        PickCount = 1;
        Application->MessageBox(VmMessage->Slot(SlotSameInputPoint), VmMessage->EditionCaption, MB_OK);
        return;
    }
    PickedPoints.push_back(pick);
    NoteCoordinatePick(2, pick);

    // The system turns about machine zero.
    Grid.RotOrigin.SetX(0.0);
    Grid.RotOrigin.SetY(0.0);
    Grid.RotOrigin.WorldToPixel(Grid);
    const double theta = PolarAngle(pick.GetX() - first.GetX(), pick.GetY() - first.GetY());
    // The turn adds to the angle the system has; only the machine-origin
    // command and the part-origin operations set it anew.
    if (-theta != 0.0) Grid.RotOrigin.AddAngle(-theta);

    PickedPoints.clear();
    PickCount = 0;
    CoordinateFinish();
    RecordCoordinateStep(OpRotate, 2);
}

void TGeometricSet::ToolRePan(int x, int y)
{
    TPoint2D pick;
    if (!CoordinatePick(x, y, pick)) {
        PickCount = 0;
        return;
    }
    const bool translated = Grid.Translated;
    const bool rotated = Grid.Rotated;
    const bool transformed = Grid.TranslatedAndRotated;
    const double angle = Grid.RotOrigin.GetAngle();
    NoteCoordinatePick(1, pick);
    // The step keeps the mode this pan applies and the system's angle.
    TPanMode pan;
    pan.Translate = translated ? 1 : 0;
    pan.Rotate = !translated && rotated ? 1 : 0;
    pan.Both = !translated && !rotated && transformed ? 1 : 0;
    pan.Angle = angle;

    // For a moment the views show machine coordinates.
    ResetToMachineSystem();
    RedrawAll();

    if (translated) {
        Grid.Translated = true;
        Grid.PartOrigin = TLocalOrigin(pick.GetPixelX(), pick.GetPixelY(), OriginColor);
        Grid.PartOrigin.SetX(pick.GetX());
        Grid.PartOrigin.SetY(pick.GetY());
    } else if (rotated) {
        // A turned-only system comes back as it was; the pick plays no part.
        Grid.Rotated = true;
        Grid.RotOrigin.SetX(0.0);
        Grid.RotOrigin.SetY(0.0);
        Grid.RotOrigin.WorldToPixel(Grid);
        Grid.RotOrigin.AddAngle(angle);
    } else if (transformed) {
        // The grid turns the pick into the turned frame and adds its offsets
        // when it next places the axes: the pick becomes the origin (less
        // the offsets) and the direction stays.
        Grid.TranslatedAndRotated = true;
        Grid.RotOriginPending = true;
        Grid.RotOrigin.SetX(pick.GetX());
        Grid.RotOrigin.SetY(pick.GetY());
        Grid.RotOrigin.SetPixelX(pick.GetPixelX());
        Grid.RotOrigin.SetPixelY(pick.GetPixelY());
        Grid.RotOrigin.AddAngle(angle);
    }

    RedrawAll();
    ShowCurrentElement();
    for (auto& element : Elements)
        element->MachineToLocal(Grid);
    RecordCoordinateStep(OpRePan, 1, pan);
}
