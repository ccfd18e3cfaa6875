/*
 * Places the origins of a document's coordinate systems on the drawing view and draws their axes.
 * PlaceOrigin settles the origin pixel and turns a pending rotated origin into the part frame;
 * DrawAt runs it and then DrawAxes on the view image. MoveOrigin applies a drag to the pixel
 * positions, derives the view offset from them and ends in DrawAt. The mode flags choose the
 * branch in PlaceOrigin, MoveOrigin and DrawAxes, and the figures are fixed pixel offsets put in
 * place by TFigurePlacement.
 */
#include "geometry/Grid.h"

#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

#include <cmath>
#include <span>

namespace {

// An axes figure in pixel offsets from its centre, y downward: two arrows,
// each a move followed by four line-tos, and three labels at their top left
// corners.
struct TAxesFigure {
    TPoint XArrow[5];
    TPoint YArrow[5];
    struct {
        TPoint At;
        const char* Text;
    } Labels[3];
};

constexpr TAxesFigure WorldAxes = {
    {{-10, 0}, {40, 0}, {30, 5}, {30, -5}, {40, 0}},
    {{0, 5}, {0, -40}, {5, -30}, {-5, -30}, {0, -40}},
    {{{-16, 0}, "wo"}, {{35, 1}, "wx"}, {{-16, -46}, "wy"}},
};

constexpr TAxesFigure OriginAxes = {
    {{-5, 0}, {50, 0}, {40, 5}, {40, -5}, {50, 0}},
    {{0, 5}, {0, -50}, {5, -40}, {-5, -40}, {0, -50}},
    {{{-10, 0}, "o"}, {{35, 1}, "x"}, {{-10, -42}, "y"}},
};

constexpr TColor WorldAxesColor = clGreen;
constexpr TColor AxesTextColor = clWhite;

// Maps a figure offset to the view: turned by the angle about the centre
// (offsets keep y downward), or shifted only.
struct TFigurePlacement {
    TPoint Centre;
    bool Turned = false;
    double Cos = 1.0;
    double Sin = 0.0;

    TPoint Place(TPoint offset) const
    {
        if (!Turned) return TPoint(Centre.x + offset.x, Centre.y + offset.y);
        const double u = offset.x;
        const double v = offset.y;
        // With y downward these signs turn counter-clockwise on the screen: at a quarter turn the
        // offset (40, 0) goes to (0, -40), straight up.
        return TPoint(TruncToPixel(u * Cos + v * Sin) + Centre.x, TruncToPixel(-u * Sin + v * Cos) + Centre.y);
    }
};

void DrawArrow(TCanvas* canvas, std::span<const TPoint> arrow, const TFigurePlacement& at)
{
    const TPoint start = at.Place(arrow[0]);
    canvas->MoveTo(start.x, start.y);
    // The first point was the move; the other four draw the shaft, the two corners of the head and
    // the way back to the tip.
    for (const TPoint& p : arrow.subspan(1)) {
        const TPoint q = at.Place(p);
        canvas->LineTo(q.x, q.y);
    }
}

void DrawFigure(TCanvas* canvas, const TAxesFigure& figure, const TFigurePlacement& at)
{
    DrawArrow(canvas, figure.XArrow, at);
    DrawArrow(canvas, figure.YArrow, at);
    for (const auto& label : figure.Labels) {
        const TPoint p = at.Place(label.At);
        canvas->TextOut(p.x, p.y, label.Text);
    }
}

TPoint PixelOf(const TPoint2D& p) { return TPoint(p.PixelX, p.PixelY); }

}  // namespace

TGrid::TGrid()
    : RotOriginPending(false),
      Translated(false),
      Rotated(false),
      TranslatedAndRotated(false),
      ViewImage(nullptr),
      SecondImage(nullptr),
      OriginX(0.0),
      OriginY(0.0),
      OffsetX(0.0),
      OffsetY(0.0),
      OffsetAngle(0.0)
{
}

void TGrid::SetImages(TImage* viewImage, TImage* secondImage)
{
    ViewImage = viewImage;
    SecondImage = secondImage;
}

void TGrid::SetOriginWorld(double x, double y)
{
    OriginX = x;
    OriginY = y;
}

void TGrid::PlaceOrigin(int x, int y)
{
    OriginPixel = TPoint(x, y);
    if (Translated) {
        WorldOrigin.WorldToPixel(*this);
        PartOrigin.WorldToPixel(*this);
        OriginPixel = PixelOf(PartOrigin);
    } else if (TranslatedAndRotated) {
        WorldOrigin.WorldToPixel(*this);
        RotOrigin.WorldToPixel(*this);
        if (RotOriginPending) {
            RotOrigin.Refresh(*this);
            const double c = std::cos(RotOrigin.Angle);
            const double s = std::sin(RotOrigin.Angle);
            // Both coordinates are saved first, because X is overwritten before Y is worked out
            // from it. With X = 10, Y = 0, a quarter turn and offsets of 0 the origin becomes (0,
            // 10).
            const double a = RotOrigin.X;
            const double b = RotOrigin.Y;
            RotOrigin.X = a * c - b * s + OffsetX;
            RotOrigin.Y = a * s + b * c + OffsetY;
            // Cleared so that the turn happens once; the next placement would otherwise turn the
            // turned coordinates again.
            RotOriginPending = false;
        }
        OriginPixel = PixelOf(RotOrigin);
    }
}

void TGrid::DrawAt(int x, int y)
{
    PlaceOrigin(x, y);
    if (ViewImage) DrawAxes(ViewImage->Canvas());
}

void TGrid::MoveOrigin()
{
    const int dx = DragPoint.x - DragStart.x;
    const int dy = DragPoint.y - DragStart.y;
    const double k = ViewScale;
    // DragStart is not moved on here, so a second call with the same two drag points shifts
    // everything by the same amount again.
    OriginPixel = TPoint(OriginPixel.x + dx, OriginPixel.y + dy);
    auto shift = [dx, dy](TPoint2D& p) {
        p.PixelX += dx;
        p.PixelY += dy;
    };
    if (Translated || TranslatedAndRotated) {
        TPoint2D& partOrigin = Translated ? static_cast<TPoint2D&>(PartOrigin) : RotOrigin;
        shift(partOrigin);
        shift(WorldOrigin);
        // Pixel rows grow downward and machine Y upward, hence the opposite signs: a machine
        // origin at pixel (100, 200) with a scale of 0.5 gives the offset (-50, 100). It must be
        // set before DrawAt, whose PlaceOrigin converts the origins through this grid again.
        OriginX = -WorldOrigin.PixelX * k;
        OriginY = WorldOrigin.PixelY * k;
        DrawAt(partOrigin.PixelX, partOrigin.PixelY);
    } else {
        OriginX = -OriginPixel.x * k;
        OriginY = OriginPixel.y * k;
        DrawAt(OriginPixel.x, OriginPixel.y);
    }
}

void TGrid::DrawAxes(TCanvas* canvas)
{
    if (!canvas) return;
    const TColor fontColor = canvas->Font()->Color();
    canvas->Font()->SetColor(AxesTextColor);

    TFigurePlacement world;
    if (Rotated) {
        RotOrigin.WorldToPixel(*this);
        DrawOriginAxes(RotOrigin, canvas);
        world = {OriginPixel, true, std::cos(RotOrigin.Angle), std::sin(RotOrigin.Angle)};
    } else if (TranslatedAndRotated) {
        DrawOriginAxes(RotOrigin, canvas);
        world = {PixelOf(WorldOrigin), true, std::cos(RotOrigin.Angle), std::sin(RotOrigin.Angle)};
    } else if (Translated) {
        DrawOriginAxes(PartOrigin, canvas);
        world.Centre = PixelOf(WorldOrigin);
    } else {
        world.Centre = OriginPixel;
    }
    // The pen is set up anew because DrawOriginAxes leaves it in the style and colour of the part
    // origin.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(WorldAxesColor);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsClear);
    DrawFigure(canvas, WorldAxes, world);

    canvas->Font()->SetColor(fontColor);
}

void TGrid::DrawOriginAxes(const TPoint2D& origin, TCanvas* canvas)
{
    if (!canvas) return;
    canvas->Pen()->SetStyle(origin.PenStyle);
    canvas->Pen()->SetColor(origin.PenColor);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsClear);
    TFigurePlacement at;
    at.Centre = PixelOf(origin);
    DrawFigure(canvas, OriginAxes, at);
}

void RotatePoint(double angle, double x, double y, double& xOut, double& yOut)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rx = x * c - y * s;
    const double ry = x * s + y * c;
    xOut = rx;
    yOut = ry;
}

int TruncToPixel(double value)
{
    // NaN has to be caught first: both range tests below are false for it, and it would reach the
    // cast, which is undefined for NaN.
    if (std::isnan(value)) return PixelLimit;
    if (value >= PixelLimit) return PixelLimit;
    if (value <= -PixelLimit) return -PixelLimit;
    return static_cast<int>(value);
}
