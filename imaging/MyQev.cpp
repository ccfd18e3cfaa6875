/*
 * Keeps the geometry of a draggable band or circle, tests which handle a press hits and draws the
 * shape. A hit test sets GrabbedHandle; mouse moves then go through MouseMove, SetBand and Draw
 * for the band, or through MoveHandle and DrawVariant for the circle. The band rests on its two
 * ends and half-width, from which corners, side midpoints and centre are derived. Centre and
 * RimPoint serve both forms, so drawing the band overwrites the circle's position.
 */
#include "imaging/MyQev.h"

#include "imaging/MLMeasureTool.h"

#include <cmath>

namespace {

constexpr TColor OutlineBlue = 0xFF0000;  // RGB (0, 0, 255)

// A square reach with its limits included, not a round distance.
bool Within(const TImgPoint& a, const TImgPoint& b, double reach)
{
    return std::fabs(a.PixelX - b.PixelX) <= reach && std::fabs(a.PixelY - b.PixelY) <= reach;
}

double Distance(const TImgPoint& a, const TImgPoint& b) { return std::hypot(a.PixelX - b.PixelX, a.PixelY - b.PixelY); }

TImgPoint Midpoint(const TImgPoint& a, const TImgPoint& b)
{
    return TImgPoint((a.PixelX + b.PixelX) / 2.0, (a.PixelY + b.PixelY) / 2.0);
}

}  // namespace

TMyQev::TMyQev() = default;

bool TMyQev::Hit(const TImgPoint& handle, double x, double y) const
{
    // The limits are excluded: with HitRadius 3 an offset of 2.9 hits and one of 3 does not.
    return std::fabs(handle.PixelX - x) < HitRadius && std::fabs(handle.PixelY - y) < HitRadius;
}

void TMyQev::HitTestHandle1(double x, double y)
{
    // When the band has shrunk to a point its handles lie on each other. Handle 1 is then grabbed
    // wherever the press falls, so that the band can be pulled open again.
    if (Hit(PointA, x, y) || (HandleMode == ModeBand && (Within(PointA, Centre, 1.0) || Within(PointA, PointB, 1.0))))
        GrabbedHandle = 1;
}

void TMyQev::HitTestHandle5(double x, double y)
{
    if (Hit(PointB, x, y)) GrabbedHandle = 5;
}

void TMyQev::HitTestHandle6(double x, double y)
{
    // A circle of almost no radius gives its rim point to any press. A press right on the centre
    // still moves the circle, as handle 2 is tested later.
    if (Hit(RimPoint, x, y) || Within(RimPoint, Centre, 0.5)) GrabbedHandle = 6;
}

void TMyQev::HitTestHandle2(double x, double y)
{
    if (Hit(Centre, x, y)) GrabbedHandle = 2;
}

void TMyQev::HitTestHandle3(double x, double y)
{
    if (Hit(SideMinus, x, y) || Within(SidePlus, Centre, 0.5)) GrabbedHandle = 3;
}

void TMyQev::HitTestHandle4(double x, double y)
{
    // A band of almost no width can be widened from anywhere. Handles 3 and 4 act alike in
    // MouseMove, so it does not matter which of them wins.
    if (HandleMode == ModeBand && (Hit(SidePlus, x, y) || Within(SidePlus, SideMinus, 0.5))) GrabbedHandle = 4;
}

double TMyQev::Diagonal() const
{
    // With a limit unset the result is infinite, and the clamp in SetBand never applies. The
    // products below are formed in double because 50000 squared no longer fits into 32 bits.
    if (LimitX == NoLimit || LimitY == NoLimit) return HUGE_VAL;
    return std::sqrt(double(LimitX) * LimitX + double(LimitY) * LimitY);
}

void TMyQev::MouseMove(double x, double y)
{
    TImgPoint a = PointA, b = PointB;
    double w = HalfWidth;
    const TImgPoint mouse(x, y);
    switch (GrabbedHandle) {
    case 1:
        a = mouse;
        break;
    case 5:
        b = mouse;
        break;
    case 2: {
        // Both ends shift by the mouse's offset from the centre. Centre itself is not touched
        // here; Draw derives it again from the ends.
        const double dx = x - Centre.PixelX, dy = y - Centre.PixelY;
        a = TImgPoint(a.PixelX + dx, a.PixelY + dy);
        b = TImgPoint(b.PixelX + dx, b.PixelY + dy);
        break;
    }
    case 3:
    case 4:
        // The half-width is the mouse's full distance from the centre, in whatever direction:
        // centre (120, 80) and mouse (150, 120) give 50. Both sides move together.
        w = Distance(mouse, Centre);
        break;
    default:
        break;
    }
    SetBand(a, b, w);
}

void TMyQev::SetBand(TImgPoint a, TImgPoint b, double w)
{
    for (TImgPoint* p : {&a, &b}) {
        if (p->PixelX > LimitX) p->PixelX = LimitX;
        if (p->PixelY > LimitY) p->PixelY = LimitY;
        if (p->PixelX < 0) p->PixelX = 0;
        if (p->PixelY < 0) p->PixelY = 0;
    }
    const double diagonal = Diagonal();
    if (w > diagonal) w = diagonal;
    PointA = TImgPoint(a.PixelX, a.PixelY);
    PointB = TImgPoint(b.PixelX, b.PixelY);
    BandWidth = 2.0 * w;
    HalfWidth = w;
    BandLength = Distance(PointA, PointB);
    // Written as a negation so that NaN is caught as well as zero; the length divides below.
    if (!(BandLength > 0.0)) BandLength = 0.01;
    double nx = w, ny = 0.0;
    if (!Within(PointA, PointB, 0.5)) {
        // The axis turned by a right angle and scaled to length w. For A (120, 60), B (120, 100)
        // and w = 20 this is (20, 0), so corner 0 lies at (140, 60). Ends within half a pixel of
        // each other have no usable direction and keep the horizontal offset set above.
        nx = -(PointA.PixelY - PointB.PixelY) * w / BandLength;
        ny = (PointA.PixelX - PointB.PixelX) * w / BandLength;
    }
    Corners[0] = TImgPoint(PointA.PixelX + nx, PointA.PixelY + ny);
    Corners[1] = TImgPoint(PointB.PixelX + nx, PointB.PixelY + ny);
    Corners[2] = TImgPoint(PointB.PixelX - nx, PointB.PixelY - ny);
    Corners[3] = TImgPoint(PointA.PixelX - nx, PointA.PixelY - ny);
    // A band not on show is only stored, since Draw would switch the shape to the band.
    if (ShapeKind == ShapeBand) Draw();
}

void TMyQev::FilledSquare(const TImgPoint& at, TColor fill) const
{
    TCanvas* canvas = View->Canvas();
    // The brush stays solid in the handle's colour afterwards, so callers set it to clear again
    // before they go on.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(fill);
    canvas->Rectangle(MLTrunc(at.PixelX - HitRadius), MLTrunc(at.PixelY - HitRadius), MLTrunc(at.PixelX + HitRadius),
                      MLTrunc(at.PixelY + HitRadius));
}

void TMyQev::Draw()
{
    ShapeKind = ShapeBand;
    HandleMode = ModeBand;
    // The derived points are set before View is tested, so the handles stay valid without a
    // canvas.
    SideMinus = Midpoint(Corners[2], Corners[3]);
    SidePlus = Midpoint(Corners[0], Corners[1]);
    RimPoint = SidePlus;
    Centre = Midpoint(PointA, PointB);
    if (View) {
        TCanvas* canvas = View->Canvas();
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetColor(OutlineBlue);
        // Starting at the last corner closes the rectangle with four strokes.
        canvas->MoveTo(MLTrunc(Corners[3].PixelX), MLTrunc(Corners[3].PixelY));
        for (int i : {0, 1, 2, 3})
            canvas->LineTo(MLTrunc(Corners[static_cast<size_t>(i)].PixelX),
                           MLTrunc(Corners[static_cast<size_t>(i)].PixelY));
        for (const TImgPoint* p : {&PointA, &PointB, &Centre}) FilledSquare(*p, clRed);
        FilledSquare(SidePlus, clYellow);
        FilledSquare(SideMinus, clYellow);
        // A solid brush would fill the gaps of the dashed axis with its colour.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetStyle(psDash);
        canvas->MoveTo(MLTrunc(PointA.PixelX), MLTrunc(PointA.PixelY));
        canvas->LineTo(MLTrunc(PointB.PixelX), MLTrunc(PointB.PixelY));
    }
    BandWidth = Distance(SideMinus, Centre) + Distance(SidePlus, Centre);
    BandLength = Distance(PointA, PointB);
    HalfWidth = BandWidth / 2.0;
}

void TMyQev::MoveHandle(double x, double y)
{
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > LimitX) x = LimitX;
    if (y > LimitY) y = LimitY;
    if (GrabbedHandle == 2) {
        // The rim moves first because it needs the old centre. Centre (120, 80), rim (140, 80) and
        // mouse (130, 90) put the rim at (150, 90), and the radius stays 20.
        RimPoint = TImgPoint(RimPoint.PixelX + x - Centre.PixelX, RimPoint.PixelY + y - Centre.PixelY);
        Centre = TImgPoint(x, y);
    } else if (GrabbedHandle == 6) {
        RimPoint = TImgPoint(x, y);
    }
    DrawVariant();
}

void TMyQev::DrawVariant()
{
    ShapeKind = ShapeCircle;
    HandleMode = ModeCircle;
    // Computed before the test of View, so the radius is current even when nothing is drawn.
    Radius = Distance(RimPoint, Centre);
    if (!View) return;
    TCanvas* canvas = View->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(OutlineBlue);
    const double cx = Centre.PixelX, cy = Centre.PixelY;
    canvas->Ellipse(MLTrunc(cx - Radius), MLTrunc(cy - Radius), MLTrunc(cx + Radius), MLTrunc(cy + Radius));
    FilledSquare(RimPoint, clYellow);
    // Drawn after the rim handle, so the centre stays on top when the two overlap.
    FilledSquare(Centre, clRed);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psDash);
    canvas->MoveTo(MLTrunc(cx), MLTrunc(cy));
    canvas->LineTo(MLTrunc(RimPoint.PixelX), MLTrunc(RimPoint.PixelY));
}

void TMyQev::GetControlPoints(double& ax, double& ay, double& bx, double& by, double& halfWidth, double& length) const
{
    ax = PointA.PixelX;
    ay = PointA.PixelY;
    bx = PointB.PixelX;
    by = PointB.PixelY;
    halfWidth = HalfWidth;
    length = BandLength;
}

void TMyQev::GetResultElements(TImgPoint corners[4], TImgPoint& a, TImgPoint& b) const
{
    // The caller's array must have room for four points.
    for (size_t i = 0; i < 4; ++i) corners[i] = Corners[i];
    a = PointA;
    b = PointB;
}

void TMyQev::GetCircle(double& x, double& y, double& radius) const
{
    x = Centre.PixelX;
    y = Centre.PixelY;
    // The radius dates from the last DrawVariant; drawing the band moves Centre but leaves Radius
    // alone.
    radius = Radius;
}

void TMyQev::GetResultPoints(TImgPoint& centre, TImgPoint& rim, double& radius) const
{
    centre = Centre;
    rim = RimPoint;
    radius = Radius;
}
