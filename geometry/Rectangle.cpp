/*
 * Builds a rectangle from five side points by projection and carries its nine points and two sizes
 * through drawing, unit changes, moves and text records. Coordinate changes go through
 * ForEachPoint, so side points and corners stay in step. Width and Height are plain numbers beside
 * the points: moves and rotations leave them alone, unit changes scale them, and Compute and
 * reading derive them from the corners. Drawing and the pixel bounds use the points' pixel
 * positions, which must be current by then.
 */
#include "geometry/Rectangle.h"

#include "geometry/ImageElement.h"
#include "geometry/RecordStream.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <istream>

namespace {

// The class caption of the tree node and the grid rows are fixed texts.
constexpr const char* TreeCaption = " Rectangle";
constexpr const char* GridCaption = "Rectangle";
constexpr const char* WidthLabel = " Width ";
constexpr const char* HeightLabel = " Height ";
// Rows 1 and 2 hold the sizes; row 0 is left to BeginPropertyGrid.
constexpr int GridRowCount = 3;
constexpr TColor CornerColor = clRed;
// A TColor holds blue in its high byte, so this value is pure blue.
constexpr TColor EdgeColor = 0xFF0000;

double Distance(const TPoint2D& a, const TPoint2D& b)
{
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

TRectangle::TRectangle() : TypeName("Rectangle"), Width(0.0), Height(0.0) {}

// Goes through the assignment, so a copy starts with default tolerance records; CopyTolerances has
// to be called as well when they are wanted.
TRectangle::TRectangle(const TRectangle& other) : TRectangle()
{
    *this = other;
}

TRectangle& TRectangle::operator=(const TRectangle& other)
{
    if (&other == this) return *this;
    TypeName = "Rectangle";
    SidePoints = other.SidePoints;
    Corners = other.Corners;
    Width = other.Width;
    Height = other.Height;
    return *this;
}

bool TRectangle::Compute()
{
    const TPoint2D& p0 = SidePoints[0];
    const double dx = SidePoints[1].X - p0.X;
    const double dy = SidePoints[1].Y - p0.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also refuses a NaN length. A zero length gives no direction to divide
    // by, and returning here leaves corners and sizes as they were.
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    const double ux = dx / length;
    const double uy = dy / length;
    // The corner on the line through `base` along the first side's direction
    // and the perpendicular through `across`.
    auto corner = [ux, uy](TPoint2D& c, const TPoint2D& base, const TPoint2D& across) {
        // (ux, uy) has length 1, so this dot product is the signed distance from base to the foot
        // of across, measured along the first side. It is negative when across lies behind base.
        const double t = (across.X - base.X) * ux + (across.Y - base.Y) * uy;
        c.X = base.X + t * ux;
        c.Y = base.Y + t * uy;
    };
    // Example: side points (0,0), (10,0), (12,3), (5,8), (-1,4). Corner 0 has t = 12 and becomes
    // (12,0); corner 1 starts from (5,8) with t = 7 and becomes (12,8); corner 2 has t = -6 and
    // becomes (-1,8); corner 3 has t = -1 and becomes (-1,0). Width is then 13 and Height 8.
    corner(Corners[0], p0, SidePoints[2]);
    corner(Corners[1], SidePoints[3], SidePoints[2]);
    corner(Corners[2], SidePoints[3], SidePoints[4]);
    corner(Corners[3], p0, SidePoints[4]);
    UpdateSizes();
    return true;
}

void TRectangle::UpdateSizes()
{
    Width = Distance(Corners[3], Corners[0]);
    Height = Distance(Corners[1], Corners[0]);
}

// The sizes are taken over as the image rectangle holds them, without a call of UpdateSizes. The
// tolerance records are not touched.
void TRectangle::SetFromImgRect(const TImgRect& rect)
{
    for (size_t i = 0; i < SidePoints.size(); ++i) SidePoints[i].SetFromImgPoint(rect.FitPoints[i]);
    for (size_t i = 0; i < Corners.size(); ++i) Corners[i].SetFromImgPoint(rect.Corners[i]);
    Width = rect.Width;
    Height = rect.Height;
}

void TRectangle::CopyTolerances(const TRectangle& other)
{
    HeightTolerance = other.HeightTolerance;
    WidthTolerance = other.WidthTolerance;
}

// Visits the side points first, then the corners. It hands out changeable points, so const methods
// such as WriteToStream run their own loops.
template <class F>
void TRectangle::ForEachPoint(F f)
{
    for (TPoint2D& p : SidePoints) f(p);
    for (TPoint2D& p : Corners) f(p);
}

void TRectangle::DrawEdges(TCanvas* canvas) const
{
    for (size_t i = 0; i < Corners.size(); ++i) {
        const TPoint2D& a = Corners[i];
        // The remainder closes the outline: after corner 3 comes corner 0.
        const TPoint2D& b = Corners[(i + 1) % Corners.size()];
        canvas->MoveTo(a.PixelX, a.PixelY);
        canvas->LineTo(b.PixelX, b.PixelY);
    }
}

void TRectangle::Draw(TCanvas* canvas)
{
    if (!canvas) return;
    canvas->Pen()->SetWidth(1);
    if (!IsInView()) return;
    canvas->Pen()->SetColor(CornerColor);
    for (TPoint2D& c : Corners) c.Draw(canvas);
    // The edges keep the style and width the corners' drawing left.
    canvas->Pen()->SetColor(EdgeColor);
    DrawEdges(canvas);
}

// Either canvas may be null without stopping the other, since Draw checks the first one itself.
void TRectangle::DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas)
{
    Draw(viewCanvas);
    if (!secondCanvas) return;
    secondCanvas->Pen()->SetWidth(1);
    if (!IsInView()) return;
    secondCanvas->Pen()->SetColor(clBlack);
    for (TPoint2D& c : Corners) c.Draw(secondCanvas);
    secondCanvas->Pen()->SetColor(clBlack);
    DrawEdges(secondCanvas);
}

void TRectangle::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) return;
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
    if (!IsInView()) return;
    for (TPoint2D& c : Corners) c.DrawWithPen(canvas, color, width);
    DrawEdges(canvas);
}

// Gives a blank rectangle owned by the caller, not a copy of this one.
std::unique_ptr<TElement> TRectangle::CreateNew() const
{
    return std::make_unique<TRectangle>();
}

bool TRectangle::SetFromPixel(int, int, TDocumentServices&, const TCalibrate&)
{
    return false;
}

void TRectangle::PixelToWorld(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.PixelToWorld(grid); });
}

void TRectangle::WorldToPixel(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.WorldToPixel(grid); });
}

// Scales only the sizes and their records; the points are converted by the caller. Both halves are
// needed, or Width and Height no longer match the corners.
void TRectangle::ConvertUnit(double factor)
{
    Width *= factor;
    Height *= factor;
    HeightTolerance.ConvertUnit(factor);
    WidthTolerance.ConvertUnit(factor);
}

void TRectangle::ToInch()
{
    ForEachPoint([](TPoint2D& p) { p.ToInch(); });
    ConvertUnit(MillimetreToInch);
}

void TRectangle::ToMillimetre()
{
    ForEachPoint([](TPoint2D& p) { p.ToMillimetre(); });
    ConvertUnit(InchToMillimetre);
}

// The sequence of items is the record format. ReadFromStream takes them in the same order, so a
// change here needs the same change there.
void TRectangle::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    for (const TPoint2D& p : SidePoints) p.WriteToStream(out);
    for (const TPoint2D& p : Corners) p.WriteToStream(out);
    HeightTolerance.WriteToStream(out);
    WidthTolerance.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TRectangle::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the rectangle as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    // The copies start from the present values, so anything a point's record does not carry is
    // kept when they are assigned back.
    std::array<TPoint2D, 5> sides = SidePoints;
    std::array<TPoint2D, 4> corners = Corners;
    for (TPoint2D& p : sides) p.ReadFromStream(in);
    for (TPoint2D& p : corners) p.ReadFromStream(in);
    TStandardValue_Tolerance height = HeightTolerance;
    TStandardValue_Tolerance width = WidthTolerance;
    height.ReadFromStream(in);
    width.ReadFromStream(in);
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // A failed stream stays failed, so this one test covers all the reads above it.
    if (!in) return;
    SidePoints = sides;
    Corners = corners;
    HeightTolerance = height;
    WidthTolerance = width;
    Number = number;
    Checked = checked;
    // The record holds no sizes; they follow from the corners as Compute
    // and the image rectangle give them.
    UpdateSizes();
}

void TRectangle::DrawLabel(TCanvas* canvas, int index)
{
    Corners[0].DrawLabel(canvas, index);
    // The element takes over the label area of the corner that was drawn.
    LabelRect = Corners[0].LabelRect;
}

void TRectangle::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                             int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, TreeCaption);
}

// The grid shows width before height, in the order of the output flags, whereas the text record
// has the height first.
void TRectangle::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                  const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst, GridCaption))
        return;
    stringGrid->SetCell(0, 1, WidthLabel);
    FillValueRow(stringGrid, 1, Width, WidthTolerance);
    stringGrid->SetCell(0, 2, HeightLabel);
    FillValueRow(stringGrid, 2, Height, HeightTolerance);
}

void TRectangle::MachineToLocal(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.MachineToLocal(grid); });
}

// Only corners can be hit, not side points. The lowest-numbered corner that matches wins, and its
// index agrees with NumberPoints.
bool TRectangle::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    for (size_t i = 0; i < Corners.size(); ++i)
        if (Corners[i].HitTest(probe, hit)) {
            hit.PointIndex = static_cast<int>(i);
            return true;
        }
    return false;
}

void TRectangle::UpdateWorldBounds()
{
    // Seeded from a real point rather than from 0, which would stretch the bounds to the origin.
    WorldBounds.Left = WorldBounds.Right = SidePoints[0].X;
    WorldBounds.Top = WorldBounds.Bottom = SidePoints[0].Y;
    ForEachPoint([this](TPoint2D& p) {
        WorldBounds.Left = std::min(WorldBounds.Left, p.X);
        WorldBounds.Right = std::max(WorldBounds.Right, p.X);
        // World Y grows upwards, so Top is the largest Y: points from Y 2 to 8 give Top 8 and
        // Bottom 2.
        WorldBounds.Top = std::max(WorldBounds.Top, p.Y);
        WorldBounds.Bottom = std::min(WorldBounds.Bottom, p.Y);
    });
}

void TRectangle::UpdatePixelBounds()
{
    PixelBounds = TRect(SidePoints[0].PixelX, SidePoints[0].PixelY, SidePoints[0].PixelX, SidePoints[0].PixelY);
    ForEachPoint([this](TPoint2D& p) {
        PixelBounds.Left = std::min(PixelBounds.Left, p.PixelX);
        PixelBounds.Right = std::max(PixelBounds.Right, p.PixelX);
        // Pixel Y grows downwards, so Top is the smallest here, the reverse of the world bounds.
        PixelBounds.Top = std::min(PixelBounds.Top, p.PixelY);
        PixelBounds.Bottom = std::max(PixelBounds.Bottom, p.PixelY);
    });
}

void TRectangle::Refresh(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.Refresh(grid); });
}

void TRectangle::NumberPoints()
{
    for (size_t i = 0; i < Corners.size(); ++i) Corners[i].PointIndex = static_cast<int>(i);
}

void TRectangle::LocalToMachine(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

void TRectangle::Translate(double dx, double dy)
{
    ForEachPoint([dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

void TRectangle::Rotate(double angle)
{
    ForEachPoint([angle](TPoint2D& p) { p.Rotate(angle); });
}

void TRectangle::RotateInGrid(const TGrid& grid, double angle)
{
    ForEachPoint([&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}

// Only the value is filled in and HasNominal stays clear, so a later call replaces the default
// with the size held then.
void TRectangle::SetDefaultNominals()
{
    if (!HeightTolerance.HasNominal) HeightTolerance.Nominal = Height;
    if (!WidthTolerance.HasNominal) WidthTolerance.Nominal = Width;
}
