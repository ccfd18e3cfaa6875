// TGrid: the part coordinate system and the view transform of a document.
//
// Every element keeps machine and part-system coordinates side by side; the
// part system is set up on the part by translation (Translated: shifted to
// PartOrigin), by rotation (Rotated: turned by RotOrigin's angle about the
// machine origin) or both (TranslatedAndRotated: turned, then shifted by
// RotOrigin). At most one mode is set; with none, part-system coordinates are
// machine coordinates. The grid also places the machine origin on the drawing
// view (the view offset OriginX, OriginY is the machine position of pixel
// (0, 0)) and draws the axes. The points convert themselves through it.
#pragma once

#include "geometry/Local.h"
#include "platform/vcl/Types.h"

class TCanvas;
class TImage;

class TGrid {
public:
    // Default origins, no mode, offsets 0; pixel positions and the view
    // offset 0 until the document sets them.
    TGrid();

    void SetImages(TImage* viewImage, TImage* secondImage);
    void SetOriginPixel(int x, int y) { OriginPixel = TPoint(x, y); }
    void SetOriginWorld(double x, double y);
    void SetDragStart(int x, int y) { DragStart = TPoint(x, y); }
    void SetDragPoint(int x, int y) { DragPoint = TPoint(x, y); }
    TPoint GetOriginPixel() const { return OriginPixel; }
    double GetOriginX() const { return OriginX; }
    double GetOriginY() const { return OriginY; }
    TPoint GetDragStart() const { return DragStart; }
    TPoint GetDragPoint() const { return DragPoint; }

    // Puts the axes at the pixel; in the translated and the combined mode the
    // part origin's own pixel position decides where they go (a pending
    // rotated origin is first turned into the part frame).
    void PlaceOrigin(int x, int y);
    // PlaceOrigin, then DrawAxes on the view image's canvas.
    void DrawAt(int x, int y);
    // Moves the origin pixel and the view offset by the drag from DragStart
    // to DragPoint, and draws the axes there.
    void MoveOrigin();
    // The world axes and, in a part-system mode, the part origin's axes.
    void DrawAxes(TCanvas* canvas);
    // The small axes of one origin marker at its pixel position, in its pen.
    void DrawOriginAxes(const TPoint2D& origin, TCanvas* canvas);

    // The angle of the part system's axes (RotOrigin's angle), radians.
    double Angle() const { return RotOrigin.Angle; }

    TLocalOrigin PartOrigin;    // origin of a translated part system
    TLocalOrigin WorldOrigin;   // the machine origin's marker on the view
    TRotLocalOrigin RotOrigin;  // origin and angle of a rotated part system
    bool RotOriginPending;      // RotOrigin still holds machine coordinates
    bool Translated;
    bool Rotated;
    bool TranslatedAndRotated;
    TImage* ViewImage;    // the drawing view's image; not owned
    TImage* SecondImage;  // a second image of the document; not owned
    TPoint OriginPixel;   // where the axes are placed on the view
    TPoint DragStart;     // last mouse-down position on the view
    TPoint DragPoint;     // current mouse position on the view
    double OriginX;       // machine coordinates of the view's pixel (0, 0)
    double OriginY;
    double OffsetX;  // added to the turned rotation origin by PlaceOrigin
    double OffsetY;
    double OffsetAngle;  // added by the document to an angle built from picks
};

// x' = x cos a - y sin a, y' = x sin a + y cos a (radians, counter-clockwise
// in a Y-up frame). The inputs are read before the outputs are written, so an
// output may be the same variable as an input.
void RotatePoint(double angle, double x, double y, double& xOut, double& yOut);

// A pixel coordinate from a double, truncated toward zero. Far-off positions
// are held at +-PixelLimit and NaN at +PixelLimit, far outside any view, so
// that no conversion overflows and sums of pixel positions stay integers.
inline constexpr int PixelLimit = 1 << 28;
int TruncToPixel(double value);
