// The cross of the camera position on the feature view. It is drawn in
// not-XOR, so drawing the same lines again removes them: each call removes
// the cross it drew last and draws the new one, unless the view was painted
// anew in between (which wiped the old cross already).
#include "document/GeometricSet.h"
#include "geometry/Line.h"
#include "geometry/ViewSettings.h"

#include <cmath>
#include <memory>

namespace {

constexpr TColor AxesColour = 0xFF0000;  // blue
constexpr int AxisLength = 40;           // pixels; fixes the direction only

// The crosses drawn last, made on the first call and kept until the program
// ends; each kind knows whether its cross is on the view now.
struct TPartAxesRecords {
    std::unique_ptr<TPoint2D> LastCrossCentre;
    std::unique_ptr<TLine> LastCrossAxisX;
    std::unique_ptr<TLine> LastCrossAxisY;
    bool UprightShown = false;
    bool TurnedShown = false;
};
// Members go in reverse order: LastCrossAxisY, LastCrossAxisX, LastCrossCentre.
TPartAxesRecords PartAxes;

void DrawUpright(TCanvas* canvas, const TPoint2D& at)
{
    const int x = at.GetPixelX();
    const int y = at.GetPixelY();
    if (at.IsInView()) {
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, ViewHeight);
        canvas->MoveTo(0, y);
        canvas->LineTo(ViewWidth, y);
    } else if (x >= 0 && x <= ViewWidth) {
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, ViewHeight);
    } else if (y >= 0 && y <= ViewHeight) {
        canvas->MoveTo(0, y);
        canvas->LineTo(ViewWidth, y);
    }
}

// The whole line across the view through the axis's two points.
void DrawAxis(TCanvas* canvas, TLine& axis)
{
    axis.UpdatePixelBounds();
    if (axis.ClipToImage() && axis.IsInView()) {
        canvas->MoveTo(axis.ClipStart.x, axis.ClipStart.y);
        canvas->LineTo(axis.ClipEnd.x, axis.ClipEnd.y);
    }
}

}  // namespace

void TGeometricSet::DrawPartCoordinateAxes(TImgPoint point)
{
    CrossCentre.SetX(point.X);
    CrossCentre.SetY(point.Y);
    CrossCentre.Refresh(Grid);
    const int px = CrossCentre.GetPixelX();
    const int py = CrossCentre.GetPixelY();

    if (!PartAxes.LastCrossCentre) {
        PartAxes.LastCrossCentre = std::make_unique<TPoint2D>();
        PartAxes.LastCrossAxisX = std::make_unique<TLine>();
        PartAxes.LastCrossAxisY = std::make_unique<TLine>();
    }
    TCanvas* canvas = InspectCanvas();
    if (!canvas)
        return;
    canvas->Pen()->SetMode(pmNotXor);
    canvas->Pen()->SetColor(AxesColour);

    // A view painted anew holds no cross of either kind.
    if (ViewRepainted) {
        PartAxes.UprightShown = false;
        PartAxes.TurnedShown = false;
        ViewRepainted = false;
    }

    if (Grid.Rotated || Grid.TranslatedAndRotated) {
        const double a = Grid.Angle();
        const double c = std::cos(a);
        const double s = std::sin(a);
        CrossAxisX.SetStart(TPoint2D(px, py, 255));
        CrossAxisX.SetEnd(TPoint2D(px + static_cast<int>(AxisLength * c + 0 * s),
                                   py + static_cast<int>(-AxisLength * s + 0 * c), 255));
        CrossAxisY.SetStart(TPoint2D(px, py, 255));
        CrossAxisY.SetEnd(TPoint2D(px + static_cast<int>(0 * c - AxisLength * s),
                                   py + static_cast<int>(-0 * s - AxisLength * c), 255));
        // The upright cross of a part system that was not rotated before
        // goes with it.
        if (PartAxes.UprightShown) {
            DrawUpright(canvas, *PartAxes.LastCrossCentre);
            PartAxes.UprightShown = false;
        }
        if (PartAxes.TurnedShown) {
            DrawAxis(canvas, *PartAxes.LastCrossAxisX);
            DrawAxis(canvas, *PartAxes.LastCrossAxisY);
        }
        DrawAxis(canvas, CrossAxisX);
        DrawAxis(canvas, CrossAxisY);
        *PartAxes.LastCrossAxisX = CrossAxisX;
        *PartAxes.LastCrossAxisY = CrossAxisY;
        PartAxes.TurnedShown = true;
    } else {
        if (PartAxes.TurnedShown) {
            DrawAxis(canvas, *PartAxes.LastCrossAxisX);
            DrawAxis(canvas, *PartAxes.LastCrossAxisY);
            PartAxes.TurnedShown = false;
        }
        if (PartAxes.UprightShown)
            DrawUpright(canvas, *PartAxes.LastCrossCentre);
        DrawUpright(canvas, CrossCentre);
        *PartAxes.LastCrossCentre = CrossCentre;
        PartAxes.UprightShown = true;
    }
    canvas->Pen()->SetMode(pmCopy);
}
