// The angle preview's sector choice: its one crossing point is drawn with
// all four sectors, each on the pick picture in its own value 1 to 4, so the
// pixel under a press names the sector.
#include "document/GeometricSet.h"

#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

constexpr TColor SectorChoiceColor = 0x00FF00;  // green
constexpr int SectorChoiceWidth = 10;

}  // namespace

void TGeometricSet::PickAngleQuadrant(TMouseButton, int x, int y)
{
    if (Elements.empty()) return;
    TCanvas* back = BackCanvas();
    if (!back) return;
    const TColor value = back->Pixels(x, y);
    if (value < 0 || value == PickBackground) return;
    auto* cross = dynamic_cast<TTwoLineCrossPoint*>(Elements.front().get());
    if (!cross) return;
    TCanvas* canvas = InspectCanvas();
    if (canvas) cross->DrawWithPen(canvas, SectorChoiceColor, SectorChoiceWidth);
    if (value >= 1 && value <= 4) cross->SectorMode = static_cast<int>(value);
    if (canvas) cross->DrawWithPen(canvas, SectorChoiceColor, SectorChoiceWidth);
}
