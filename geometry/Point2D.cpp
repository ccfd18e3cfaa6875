/*
 * Keeps one measured point in three coordinate systems and converts between them: screen pixels,
 * machine coordinates X and Y, and part coordinates LocalX and LocalY. A click becomes a machine
 * position through the calibration, MachineToLocal derives the part position, and WorldToPixel or
 * Refresh derives the pixels for drawing. Tolerances are judged on the part position. Since each
 * conversion updates only its target system, a change in one has to be followed by the matching
 * conversion before the others are used.
 */
#include "geometry/Point2D.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <cmath>

namespace {

// Message-table slots of the point's tree node and value grid.
constexpr int SlotPointCaption = 561;   // "Point "
constexpr int SlotX = 567;              // " X "
constexpr int SlotY = 568;              // " Y "
constexpr int SlotPositionTolerance = 641;  // " Position tolerance "

constexpr TColor PointColor = clRed;
// The colour of a point drawn as a single pixel.
constexpr TColor PixelMarkColor = 0xFFFF00;
constexpr int GridRowCount = 4;

}  // namespace

TPoint2D::TPoint2D()
    : LocalX(0.0), LocalY(0.0), PointIndex(0), TypeName("Point2D"), PixelX(0), PixelY(0), X(0.0), Y(0.0)
{
    PenColor = PointColor;
}

// Only the pixel position is known at this stage; machine and part coordinates stay 0 until a
// conversion fills them.
TPoint2D::TPoint2D(int pixelX, int pixelY, TColor color) : TPoint2D()
{
    PixelX = pixelX;
    PixelY = pixelY;
    PenColor = color;
    PenWidth = 1;
}

TPoint2D::TPoint2D(const TPoint2D& other) : TPoint2D()
{
    Assign(other);
}

// The pen colour is copied, but the width always becomes 1 and the pen style stays the target's
// own. Self-assignment returns early, so there even the width is kept.
void TPoint2D::Assign(const TPoint2D& other)
{
    if (&other == this) return;
    TypeName = "Point2D";
    PixelX = other.PixelX;
    PixelY = other.PixelY;
    X = other.X;
    Y = other.Y;
    LocalX = other.LocalX;
    LocalY = other.LocalY;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    PenColor = other.PenColor;
    PointIndex = other.PointIndex;
    CopyTolerances(other);
    Number = other.Number;
    Checked = other.Checked;
    PenWidth = 1;
}

void TPoint2D::CopyTolerances(const TPoint2D& other)
{
    XTolerance = other.XTolerance;
    YTolerance = other.YTolerance;
    PositionTolerance = other.PositionTolerance;
}

// Sums pixel and machine coordinates only; part coordinates, tolerances and pen of the result are
// defaults. Machine points (1, 2) and (3, 4) give (4, 6).
TPoint2D TPoint2D::Add(const TPoint2D& a, const TPoint2D& b)
{
    TPoint2D sum;
    sum.PixelX = a.PixelX + b.PixelX;
    sum.PixelY = a.PixelY + b.PixelY;
    sum.X = a.X + b.X;
    sum.Y = a.Y + b.Y;
    return sum;
}

// Points with different machine positions can share a pixel; IsSamePosition is the test on machine
// coordinates.
bool TPoint2D::IsSamePixel(const TPoint2D& other) const
{
    return PixelX == other.PixelX && PixelY == other.PixelY;
}

void TPoint2D::SetFromImgPoint(const TImgPoint& point)
{
    X = point.X;
    Y = point.Y;
}

void TPoint2D::CopyToImgPoint(TImgPoint& point, bool usePartSystem) const
{
    // Only the machine fields of the image point are written, even when they receive part
    // coordinates; its pixel fields keep their values.
    point.X = usePartSystem ? LocalX : X;
    point.Y = usePartSystem ? LocalY : Y;
}

void TPoint2D::EvaluateTolerances()
{
    EvaluatePositionTolerance();
    XTolerance.Evaluate(LocalX);
    YTolerance.Evaluate(LocalY);
}

void TPoint2D::EvaluatePositionTolerance()
{
    // Deviations are signed, actual minus nominal: a nominal of 10 and a measured 10.3 give +0.3.
    // Both nominals must be set beforehand, or the deviation is taken from whatever they hold.
    const double dx = LocalX - XTolerance.Nominal;
    const double dy = LocalY - YTolerance.Nominal;
    XTolerance.Deviation = dx;
    YTolerance.Deviation = dy;
    PositionTolerance.EvaluateZone(TStandardValue_Tolerance::PositionZone(dx, dy));
}

void TPoint2D::SetPen(TCanvas* canvas, TColor color, int width) const
{
    canvas->Pen()->SetStyle(PenStyle);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
}

void TPoint2D::DrawMark(TCanvas* canvas, bool cross, TColor pixelColor) const
{
    // The cross uses the pen set by the caller, so SetPen has to come first. The single pixel
    // ignores the pen and takes pixelColor.
    if (cross) {
        canvas->MoveTo(PixelX - CrossArm, PixelY);
        canvas->LineTo(PixelX + CrossArm, PixelY);
        canvas->MoveTo(PixelX, PixelY - CrossArm);
        canvas->LineTo(PixelX, PixelY + CrossArm);
    } else {
        canvas->SetPixels(PixelX, PixelY, pixelColor);
    }
}

void TPoint2D::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, PenColor, PenWidth);
    // As a single pixel the point appears in PixelMarkColor, not in its pen colour. The pen is set
    // before the view test, so the canvas pen changes even when nothing is drawn.
    if (IsInView()) DrawMark(canvas, CrossMarks, PixelMarkColor);
}

void TPoint2D::DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(viewCanvas, PenColor, PenWidth);
    // The cross is drawn here whatever CrossMarks says and without a view test. The second canvas
    // is optional and gets the same mark in black.
    DrawMark(viewCanvas, true, PenColor);
    if (!secondCanvas) return;
    SetPen(secondCanvas, clBlack, PenWidth);
    DrawMark(secondCanvas, true, clBlack);
}

void TPoint2D::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, color, width);
    if (IsInView()) DrawMark(canvas, CrossMarks, color);
}

std::unique_ptr<TElement> TPoint2D::CreateNew() const
{
    return std::make_unique<TPoint2D>();
}

bool TPoint2D::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    TPoint2D clicked(x, y, PointColor);
    TImgPoint imagePoint;
    PointPixelToMachine(imagePoint, clicked, calibration);
    // The image point is a local variable, so the pointer is valid only during this call.
    document.AddImageElement(&imagePoint);
    // Only the machine position is stored; this point's own pixel position stays as it was. One
    // click is enough, hence the reset count and the true result.
    X = imagePoint.X;
    Y = imagePoint.Y;
    PickCount = 0;
    return true;
}

void TPoint2D::PixelToWorld(const TGrid& grid)
{
    const double k = ViewScale;
    if (grid.Rotated || grid.TranslatedAndRotated) {
        double u = 0.0;
        double v = 0.0;
        // Rotated takes precedence if both flags are set. It measures from the grid's origin, the
        // other case from the pixel and world position of RotOrigin.
        if (grid.Rotated) {
            u = PixelX * k + grid.OriginX;
            v = grid.OriginY - PixelY * k;
        } else {
            u = (PixelX - grid.RotOrigin.PixelX) * k + grid.RotOrigin.X;
            v = -(PixelY - grid.RotOrigin.PixelY) * k + grid.RotOrigin.Y;
        }
        const double c = std::cos(grid.Angle());
        const double s = std::sin(grid.Angle());
        // Turns the view axes back into machine axes, clockwise by the grid angle: at 90 degrees
        // (3, 4) becomes (4, -3).
        X = u * c + v * s;
        Y = v * c - u * s;
    } else {
        // Pixel Y grows downwards and world Y upwards, hence the minus. With scale 0.5 and origin
        // (10, 20), pixel (4, 6) gives X = 12 and Y = 17.
        X = grid.OriginX + PixelX * k;
        Y = grid.OriginY - PixelY * k;
    }
    UpdateWorldBounds();
}

void TPoint2D::WorldToPixel(const TGrid& grid)
{
    const double k = ViewScale;
    // The negated test also rejects a scale that is not a number. Pixels and bounds then keep
    // their old values, and the divisions below are not reached.
    if (!(k >= MinViewScale)) return;
    // Undoes the unrotated case of PixelToWorld: X = 12 with origin 10 and scale 0.5 gives 4. Grid
    // rotation is ignored here; Refresh adds it.
    PixelX = TruncToPixel((X - grid.OriginX) / k);
    PixelY = TruncToPixel(-(Y - grid.OriginY) / k);
    UpdatePixelBounds();
}

// Scales both coordinate pairs and all three records but not the world bounds, so
// UpdateWorldBounds has to follow where they are needed.
void TPoint2D::ConvertUnit(double factor)
{
    X *= factor;
    Y *= factor;
    LocalX *= factor;
    LocalY *= factor;
    XTolerance.ConvertUnit(factor);
    YTolerance.ConvertUnit(factor);
    PositionTolerance.ConvertUnit(factor);
}

void TPoint2D::ToInch()
{
    ConvertUnit(MillimetreToInch);
}

void TPoint2D::ToMillimetre()
{
    ConvertUnit(InchToMillimetre);
}

// Part and pixel coordinates are not written, because they can be derived from X and Y with the
// current grid. ReadFromStream must take the fields in this same order.
void TPoint2D::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    WriteRecordValue(out, X);
    WriteRecordValue(out, Y);
    XTolerance.WriteToStream(out);
    YTolerance.WriteToStream(out);
    PositionTolerance.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TPoint2D::ReadFromStream(std::istream& in)
{
    if (!ReadRecordTypeName(in, TypeName)) return;
    ReadRecordValue(in, X);
    ReadRecordValue(in, Y);
    XTolerance.ReadFromStream(in);
    YTolerance.ReadFromStream(in);
    PositionTolerance.ReadFromStream(in);
    ReadRecordValue(in, Number);
    ReadRecordFlag(in, Checked);
}

void TPoint2D::DrawLabel(TCanvas* canvas, int index)
{
    DrawNumberLabel(canvas, index, PixelX, PixelY);
}

void TPoint2D::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                           int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotPointCaption));
}

void TPoint2D::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotPointCaption)))
        return;
    stringGrid->SetCell(0, 1, VmMessage->Slot(SlotX));
    stringGrid->SetCell(0, 2, VmMessage->Slot(SlotY));
    stringGrid->SetCell(0, 3, VmMessage->Slot(SlotPositionTolerance));
    FillValueRow(stringGrid, 1, LocalX, XTolerance);
    FillValueRow(stringGrid, 2, LocalY, YTolerance);
    // The position tolerance is a zone with no single measured coordinate, so its row is filled
    // from the record alone.
    FillZoneRow(stringGrid, 3, PositionTolerance);
}

void TPoint2D::MachineToLocal(const TGrid& grid)
{
    // The flags are tested in a fixed order and the first one set decides. At 90 degrees in the
    // rotated case, machine (4, -3) becomes local (3, 4).
    const double c = std::cos(grid.Angle());
    const double s = std::sin(grid.Angle());
    if (grid.Translated) {
        LocalX = X - grid.PartOrigin.X;
        LocalY = Y - grid.PartOrigin.Y;
    } else if (grid.Rotated) {
        LocalX = X * c - Y * s;
        LocalY = X * s + Y * c;
    } else if (grid.TranslatedAndRotated) {
        // The origin is subtracted after the rotation, so RotOrigin is expressed in the rotated
        // axes. LocalToMachine has to add it before rotating back.
        LocalX = X * c - Y * s - grid.RotOrigin.X;
        LocalY = X * s + Y * c - grid.RotOrigin.Y;
    } else {
        LocalX = X;
        LocalY = Y;
    }
    // The defaults use the part coordinates, so they can only be taken once those are new.
    SetDefaultNominals();
}

bool TPoint2D::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    // Converting to double before subtracting keeps distant pixel values from overflowing an int.
    const double dx = static_cast<double>(probe.PixelX) - PixelX;
    const double dy = static_cast<double>(probe.PixelY) - PixelY;
    // The limit itself does not count: a point exactly HitDistance away is a miss, and a miss
    // leaves hit untouched.
    if (std::sqrt(dx * dx + dy * dy) >= HitDistance) return false;
    hit.PixelX = PixelX;
    hit.PixelY = PixelY;
    hit.X = X;
    hit.Y = Y;
    return true;
}

void TPoint2D::UpdateWorldBounds()
{
    // A point has no extent, so opposite edges coincide; unions built with min and max still work
    // on such a rectangle.
    WorldBounds.Left = WorldBounds.Right = X;
    WorldBounds.Top = WorldBounds.Bottom = Y;
}

void TPoint2D::UpdatePixelBounds()
{
    PixelBounds = TRect(PixelX, PixelY, PixelX, PixelY);
}

void TPoint2D::Refresh(const TGrid& grid)
{
    // Starts from the unrotated position, so that repeated calls at a valid scale do not add up
    // their rotations.
    WorldToPixel(grid);
    // The pixel (0, 0) remains the centre of rotation when neither rotation flag is set.
    TPoint centre(0, 0);
    if (grid.Rotated)
        centre = grid.OriginPixel;
    else if (grid.TranslatedAndRotated)
        centre = TPoint(grid.WorldOrigin.PixelX, grid.WorldOrigin.PixelY);
    const double c = std::cos(grid.Angle());
    const double s = std::sin(grid.Angle());
    // The offsets are kept in constants because PixelX is overwritten before PixelY is computed.
    const double dx = static_cast<double>(PixelX) - centre.x;
    const double dy = static_cast<double>(PixelY) - centre.y;
    // Example: centre (100, 100), angle 90 degrees and pixel (110, 100) give (100, 90), a
    // counterclockwise turn on the screen, where Y grows downwards.
    PixelX = TruncToPixel(dx * c + dy * s) + centre.x;
    PixelY = TruncToPixel(-dx * s + dy * c) + centre.y;
    UpdatePixelBounds();
}

void TPoint2D::NumberPoints()
{
    PointIndex = 0;
}

// The exact inverse of MachineToLocal, with the flags tested in the same order; a change to one
// method needs the same change in the other. Bounds and pixels are not renewed.
void TPoint2D::LocalToMachine(const TGrid& grid)
{
    const double c = std::cos(grid.Angle());
    const double s = std::sin(grid.Angle());
    if (grid.Translated) {
        X = LocalX + grid.PartOrigin.X;
        Y = LocalY + grid.PartOrigin.Y;
    } else if (grid.Rotated) {
        X = LocalX * c + LocalY * s;
        Y = -LocalX * s + LocalY * c;
    } else if (grid.TranslatedAndRotated) {
        const double p = LocalX + grid.RotOrigin.X;
        const double q = LocalY + grid.RotOrigin.Y;
        X = p * c + q * s;
        Y = -p * s + q * c;
    } else {
        X = LocalX;
        Y = LocalY;
    }
}

// Moves machine and part coordinates by the same amounts; pixels and bounds stay until they are
// recomputed.
void TPoint2D::Translate(double dx, double dy)
{
    X += dx;
    LocalX += dx;
    Y += dy;
    LocalY += dy;
}

void TPoint2D::Rotate(double angle)
{
    // Input and output are the same two members, and only the part position turns. X and Y stay
    // behind until LocalToMachine runs, as it does in RotateInGrid.
    RotatePoint(angle, LocalX, LocalY, LocalX, LocalY);
}

void TPoint2D::RotateInGrid(const TGrid& grid, double angle)
{
    Rotate(angle);
    LocalToMachine(grid);
}

void TPoint2D::SetDefaultNominals()
{
    // HasNominal stays false, so the default follows the part position on each call, while a given
    // nominal is never overwritten.
    if (!XTolerance.HasNominal) XTolerance.Nominal = LocalX;
    if (!YTolerance.HasNominal) YTolerance.Nominal = LocalY;
}

bool IsSamePosition(const TPoint2D& a, const TPoint2D& b)
{
    // An exact comparison with no tolerance: positions differing by the smallest step count as
    // different.
    return a.X == b.X && a.Y == b.Y;
}

void PointPixelToMachine(TImgPoint& imagePoint, TPoint2D& point, const TCalibrate& calibration)
{
    // The image point is only a carrier and its earlier content is overwritten, so one object can
    // serve several conversions. The point's own pixels do not change.
    imagePoint.PixelX = point.PixelX;
    imagePoint.PixelY = point.PixelY;
    calibration.ImageToMachine(imagePoint);
    point.X = imagePoint.X;
    point.Y = imagePoint.Y;
}

void PointMachineToPixel(TImgPoint& imagePoint, TPoint2D& point, const TCalibrate& calibration)
{
    imagePoint.X = point.X;
    imagePoint.Y = point.Y;
    calibration.MachineToImage(imagePoint);
    // The calibrated position is cut to whole pixels, so a trip from pixel to machine and back
    // need not return the same pixel.
    point.PixelX = TruncToPixel(imagePoint.PixelX);
    point.PixelY = TruncToPixel(imagePoint.PixelY);
}
