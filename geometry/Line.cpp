/*
 * Implements a measured line that is defined by its two end points, each held in machine,
 * part-system and pixel coordinates. Length, extents, mid point and bounds are derived from the
 * ends, so code that changes an end has to run the matching update afterwards. MachineToLocal
 * comes before EvaluateTolerances and FillPropertyGrid, which read part-system values, and
 * WorldToPixel comes before drawing, which reads pixels. The free functions at the end treat a
 * line as endless; clipping and the orientation tolerances are built on them and on TPointLineDis.
 */
#include "geometry/Line.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/PointLineDis.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int SlotLineCaption = 562;  // "Line "
// Value-grid labels of rows 1 to 11, one per tolerance record.
constexpr int RowLabelSlots[TLine::ToleranceCount] = {
    563,  // "Distance "
    602,  // " Start X "
    603,  // " Start Y "
    604,  // " End X "
    605,  // " End Y "
    622,  // " DX "
    623,  // " DY "
    637,  // " Straightness "
    638,  // " Parallelism "
    639,  // " Angularity "
    640,  // " Perpendicularity "
};

constexpr TColor LineColor = clBlue;
// Row 0 and one row for each of the eleven tolerance records; it has to grow together with
// ToleranceCount and RowLabelSlots.
constexpr int GridRowCount = 12;
constexpr int TreeImageIndex = 2;
// Directions and axis-parallel ends of the line crossing.
constexpr double CrossingEps = 1e-12;
// Equal X of the side test.
constexpr double SameXEps = 1e-10;

// A pixel position inside the view, border included.
bool PixelInView(const TPoint2D& p)
{
    return !(p.PixelX < 0 || p.PixelX > ViewWidth || p.PixelY < 0 || p.PixelY > ViewHeight);
}

// Whether p lies, seen from `from`, in the quadrant toward which `to` lies.
bool Ahead(const TPoint2D& from, const TPoint2D& to, TPoint p)
{
    // The signs of the x and y steps are compared separately, and a step of 0 counts as positive.
    // Seen from (10, 10) toward (50, 40), the point (100, 0) is not ahead, because its y step is
    // negative.
    const bool ux = to.PixelX - from.PixelX >= 0;
    const bool uy = to.PixelY - from.PixelY >= 0;
    return ux == (p.x - from.PixelX >= 0) && uy == (p.y - from.PixelY >= 0);
}

// A work line through two positions given as machine coordinates, with its
// length.
TLine WorkLine(double x1, double y1, double x2, double y2)
{
    // ClipToImage passes pixel positions through here, since LineCrossing reads only the machine
    // fields. The length must be filled in as well: LineCrossing turns away a line whose Length is
    // 0.
    TLine line;
    line.Start.X = x1;
    line.Start.Y = y1;
    line.End.X = x2;
    line.End.Y = y2;
    line.UpdateLength();
    return line;
}

double SlopeOf(const Matrix& m) { return m.RowPtr[0][0]; }
double InterceptOf(const Matrix& m) { return m.RowPtr[1][0]; }

}  // namespace

TLine::TLine() : DeltaX(0.0), DeltaY(0.0), TypeName("Line"), Length(0.0)
{
    PenColor = LineColor;
    Start.PointIndex = 0;
    End.PointIndex = 1;
}

// Starts from the default state, so whatever the assignment does not take over has its default
// value in the copy.
TLine::TLine(const TLine& other) : TLine()
{
    *this = other;
}

// Takes over only the fields named below. Mid, Number and PickCount keep the values of the target,
// and the pen width goes back to 1 whatever the source had.
TLine& TLine::operator=(const TLine& other)
{
    if (&other == this) return *this;
    TypeName = "Line";
    Start = other.Start;
    End = other.End;
    PenColor = other.PenColor;
    PenWidth = 1;
    Length = other.Length;
    DeltaX = other.DeltaX;
    DeltaY = other.DeltaY;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    ClipStart = other.ClipStart;
    ClipEnd = other.ClipEnd;
    CopyTolerances(other);
    Checked = other.Checked;
    return *this;
}

// Works on machine coordinates: ends (1, 2) and (4, 6) give extents 3 and 4 and length 5. Where a
// part system is in use, MachineToLocal has to follow, because it replaces these extents by those
// along the part axes.
void TLine::UpdateLength()
{
    const double dx = End.X - Start.X;
    const double dy = End.Y - Start.Y;
    Length = std::sqrt(dx * dx + dy * dy);
    DeltaX = std::fabs(dx);
    DeltaY = std::fabs(dy);
}

void TLine::UpdateMidPoint()
{
    Mid.PixelX = (Start.PixelX + End.PixelX) / 2;
    Mid.PixelY = (Start.PixelY + End.PixelY) / 2;
    Mid.X = (Start.X + End.X) / 2.0;
    Mid.Y = (Start.Y + End.Y) / 2.0;
}

// Solves y = m x + c for both ends and returns m in row 0 and c in row 1; the ends (1, 3) and (2,
// 5) give 2 and 1. A vertical line has no such form: solved then becomes false and the matrix must
// not be used.
Matrix TLine::SlopeIntercept(bool* solved) const
{
    Matrix result(2, 1);
    // With the start on the Y axis the intercept is simply its Y, and no system needs solving: (0,
    // 2) and (4, 10) give slope 2 and intercept 2. If End.X is 0 too, the division yields no
    // finite slope, which the flag reports.
    if (Start.X == 0.0) {
        result.RowPtr[0][0] = (End.Y - Start.Y) / End.X;
        result.RowPtr[1][0] = Start.Y;
        if (solved) *solved = End.X != 0.0;
        return result;
    }
    Matrix a(2, 2);
    a.RowPtr[0][0] = Start.X;
    a.RowPtr[0][1] = 1.0;
    a.RowPtr[1][0] = End.X;
    a.RowPtr[1][1] = 1.0;
    Matrix b(2, 1);
    b.RowPtr[0][0] = Start.Y;
    b.RowPtr[1][0] = End.Y;
    const Matrix inverse = a.Inverse();
    if (solved) *solved = !inverse.InverseFailed();
    result = inverse * b;
    return result;
}

// Orders the ends by X and, where the X values agree within SameXEps, by Y. A start at (5, 0) is
// after an end at (2, 9), whatever the Y values say.
bool TLine::StartIsAfterEnd() const
{
    if (std::fabs(Start.X - End.X) < SameXEps) return Start.Y - End.Y > 0.0;
    return Start.X - End.X > 0.0;
}

void TLine::EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements)
{
    // The order has to follow the tolerance indices from 0 to DeltaYTolerance; FillPropertyGrid
    // and SetDefaultNominals hold the same list and must change with it.
    const double measured[] = {Length, Start.LocalX, Start.LocalY, End.LocalX, End.LocalY, DeltaX, DeltaY};
    for (int i = 0; i <= DeltaYTolerance; ++i) Tolerances[i].Evaluate(measured[i]);
    EvaluateStraightness();

    // The datum of an orientation record, by its index in the element list.
    // The index comes from the file or the tolerance form; one outside the
    // list names no element.
    auto lookUpDatum = [&elements](TStandardValue_Tolerance& record) {
        if (!record.HasDatum) return false;
        if (record.DatumIndex < 0 || static_cast<size_t>(record.DatumIndex) >= elements.size()) {
            record.Datum = nullptr;
            return false;
        }
        // The record only borrows the element, so the pointer is good no longer than the element
        // lives in the list. It is looked up again from the index at each evaluation that has a
        // datum.
        record.Datum = elements[static_cast<size_t>(record.DatumIndex)].get();
        return true;
    };
    if (lookUpDatum(Tolerances[ParallelismTolerance])) EvaluateParallelism();
    if (lookUpDatum(Tolerances[AngularityTolerance])) EvaluateAngularity();
    if (lookUpDatum(Tolerances[PerpendicularityTolerance])) EvaluatePerpendicularity();
}

void TLine::CopyTolerances(const TLine& other)
{
    for (int i = 0; i < ToleranceCount; ++i) Tolerances[i] = other.Tolerances[i];
}

void TLine::SetFromImgLine(const TImgLine& line)
{
    Start.SetFromImgPoint(line.Start);
    End.SetFromImgPoint(line.End);
    // The length is measured from the ends taken over, not copied from line.Length. Mid is left as
    // it was.
    UpdateLength();
}

void TLine::CopyToImgLine(TImgLine& line, bool usePartSystem) const
{
    Start.CopyToImgPoint(line.Start, usePartSystem);
    End.CopyToImgPoint(line.End, usePartSystem);
    Mid.CopyToImgPoint(line.Mid, usePartSystem);
    line.Length = Length;
}

// Finds where the endless line through the two end pixels meets the picture's sides and leaves the
// chosen pair in ClipStart and ClipEnd. The result tells whether the line passes near enough to
// the picture to be drawn. Since the line is extended, a crossing may lie outside the picture.
bool TLine::ClipToImage()
{
    const double w = ViewWidth;
    const double h = ViewHeight;
    const TLine l = WorkLine(Start.PixelX, Start.PixelY, End.PixelX, End.PixelY);
    auto truncated = [](double x, double y) { return TPoint(TruncToPixel(x), TruncToPixel(y)); };
    // The picture's sides, made once (the right and bottom ones again only
    // when the picture's size changes): every line drawn is cut by them.
    static const TLine left = WorkLine(0.0, 0.0, 0.0, 1.0);
    static const TLine top = WorkLine(0.0, 0.0, 1.0, 0.0);
    struct TFarSides {
        bool Made = false;
        double W = 0.0, H = 0.0;
        TLine Right, Bottom;
    };
    static thread_local TFarSides far;
    if (!far.Made || !(far.W == w)) far.Right = WorkLine(w, 0.0, w, 1.0), far.W = w;
    if (!far.Made || !(far.H == h)) far.Bottom = WorkLine(0.0, h, 1.0, h), far.H = h;
    far.Made = true;

    double x = 0.0;
    double y = 0.0;
    const bool leftRight = LineCrossing(l, left, x, y);
    if (leftRight) {
        ClipStart = truncated(x, y);
        if (LineCrossing(l, far.Right, x, y)) ClipEnd = truncated(x, y);
    }
    TPoint a;
    TPoint b;
    const bool topBottom = LineCrossing(l, top, x, y);
    if (topBottom) {
        a = truncated(x, y);
        b = a;
        if (LineCrossing(l, far.Bottom, x, y)) b = truncated(x, y);
    }
    // Of the two pairs the one whose second crossing has the smaller column distance from 0 wins.
    // In a 640 by 480 view the line from (0, 100) to (500, 600) meets left and right at (0, 100)
    // and (640, 740), top and bottom at (-100, 0) and (380, 480); 640 exceeds 380, so the top and
    // bottom pair is kept. A vertical line has only that pair.
    if (topBottom && (!leftRight || std::abs(ClipEnd.x) > std::abs(b.x))) {
        ClipStart = a;
        ClipEnd = b;
    }

    TPoint2D centre;
    centre.X = w * 0.5;
    centre.Y = h * 0.5;
    TPointLineDis toCentre;
    toCentre.Compute(centre, l);
    toCentre.UpdateLength();
    // A line farther from the picture's centre than two picture widths is not drawn, for example
    // more than 1280 pixels at a width of 640.
    return toCentre.Length <= 2.0 * w;
}

// Makes the line that the angularity zone is measured from: the datum turned by ReferenceAngle
// about its left end. The record owns it, and the returned pointer ends with the next call, which
// drops the old reference first. Null means that CreateNew gave no TLine, and the record then owns
// none.
TLine* TLine::BuildAngularityReference(const TLine& datum)
{
    TStandardValue_Tolerance& record = Tolerances[AngularityTolerance];
    record.OwnedElement.reset();
    record.HasOwnedElement = false;
    std::unique_ptr<TElement> made = CreateNew();
    auto* reference = dynamic_cast<TLine*>(made.get());
    if (!reference) return nullptr;
    record.OwnedElement = std::move(made);
    record.HasOwnedElement = true;

    // The datum is taken from left to right, so the sense of the turn does not depend on the
    // direction in which it was measured. A datum from (4, 0) to (0, 0) is used as (0, 0) to (4,
    // 0), and a quarter turn puts its end at (0, 4).
    const bool endFirst = datum.End.X < datum.Start.X;
    reference->Start = endFirst ? datum.End : datum.Start;
    reference->End = endFirst ? datum.Start : datum.End;
    reference->UpdateMidPoint();
    double dx = reference->End.X - reference->Start.X;
    double dy = reference->End.Y - reference->Start.Y;
    RotatePoint(record.ReferenceAngle, dx, dy, dx, dy);
    reference->End.X = reference->Start.X + dx;
    reference->End.Y = reference->Start.Y + dy;
    return reference;
}

// Draws the visible part by three cases: both ends in view, one end in view, or none, where the
// piece between the two border crossings is drawn. With ownPen the end markers use their own pen,
// otherwise the given colour and width. The canvas pen is changed even when nothing is drawn.
void TLine::DrawClipped(TCanvas* canvas, TColor color, int width, bool ownPen)
{
    canvas->Pen()->SetStyle(PenStyle);
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetWidth(width);
    // ClipToImage has to run before the cases below, because it refreshes ClipStart and ClipEnd,
    // which they read.
    if (!IsInView() || !ClipToImage()) return;

    auto marker = [&](TPoint2D& p) {
        if (ownPen)
            p.Draw(canvas);
        else
            p.DrawWithPen(canvas, color, width);
    };
    auto segment = [canvas](TPoint from, TPoint to) {
        canvas->MoveTo(from.x, from.y);
        canvas->LineTo(to.x, to.y);
    };
    const TPoint s(Start.PixelX, Start.PixelY);
    const TPoint e(End.PixelX, End.PixelY);
    const bool startIn = PixelInView(Start);
    const bool endIn = PixelInView(End);
    if (startIn && endIn) {
        segment(s, e);
        marker(Start);
        marker(End);
        return;
    }
    // One end in view: from it to the border crossing that lies toward the
    // other end.
    auto fromEnd = [&](TPoint2D& inside, const TPoint2D& outside) {
        const TPoint from(inside.PixelX, inside.PixelY);
        // For the line from (0, 100) to (500, 600) in a 640 by 480 view, the crossing (-100, 0)
        // lies behind the start and (380, 480) lies ahead, so the segment ends there. If neither
        // crossing lies ahead, the marker is left out too.
        if (Ahead(inside, outside, ClipStart))
            segment(from, ClipStart);
        else if (Ahead(inside, outside, ClipEnd))
            segment(from, ClipEnd);
        else
            return;
        marker(inside);
    };
    if (startIn)
        fromEnd(Start, End);
    else if (endIn)
        fromEnd(End, Start);
    else
        segment(ClipStart, ClipEnd);
}

void TLine::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    DrawClipped(canvas, PenColor, PenWidth, true);
}

// Draws straight between the end pixels, without clipping or markers. The view canvas is required,
// while the sheet canvas may be null; on the sheet the line is black.
void TLine::DrawOnBoth(TCanvas* viewCanvas, TCanvas* sheetCanvas)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    auto draw = [this](TCanvas* canvas, TColor color) {
        canvas->Pen()->SetStyle(PenStyle);
        canvas->Pen()->SetColor(color);
        canvas->Pen()->SetWidth(PenWidth);
        canvas->MoveTo(Start.PixelX, Start.PixelY);
        canvas->LineTo(End.PixelX, End.PixelY);
    };
    draw(viewCanvas, PenColor);
    if (sheetCanvas) draw(sheetCanvas, clBlack);
}

void TLine::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    DrawClipped(canvas, color, width, false);
}

std::unique_ptr<TElement> TLine::CreateNew() const
{
    return std::make_unique<TLine>();
}

// Builds the line from two mouse picks, with PickCount telling which pick this is. The first
// stores the start and returns false; the second completes the line, clears the picks and returns
// true. Any other count changes nothing.
bool TLine::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    TImgPoint imagePoint;
    auto toScratch = [](const TPoint2D& p, TImgPoint& scratch) {
        scratch.PixelX = p.PixelX;
        scratch.PixelY = p.PixelY;
        scratch.X = p.X;
        scratch.Y = p.Y;
    };
    if (PickCount == 1) {
        Start.PixelX = x;
        Start.PixelY = y;
        PointPixelToMachine(imagePoint, Start, calibration);
        toScratch(Start, document.ImgLine.Start);
    }
    if (PickCount != 2) return false;

    // The stage may have moved since the first pick: the start is placed
    // anew in the current image.
    PointMachineToPixel(imagePoint, Start, calibration);
    TPoint2D end(x, y, clRed);
    PointPixelToMachine(imagePoint, end, calibration);
    End = end;
    toScratch(End, document.ImgLine.End);
    document.AddImageElement(&document.ImgLine);
    UpdateLength();
    document.PickedPoints.clear();
    PickCount = 0;
    return true;
}

// The ends come first, since mid point, length and world bounds are all worked out from their
// machine coordinates.
void TLine::PixelToWorld(const TGrid& grid)
{
    Start.PixelToWorld(grid);
    End.PixelToWorld(grid);
    UpdateMidPoint();
    UpdateLength();
    UpdateWorldBounds();
}

void TLine::WorldToPixel(const TGrid& grid)
{
    Start.WorldToPixel(grid);
    End.WorldToPixel(grid);
    UpdateMidPoint();
    UpdatePixelBounds();
}

// Scales the stored extents instead of deriving them again, because they may be those along the
// part axes. The points are converted by the callers, and each call scales once more.
void TLine::ConvertUnit(double factor)
{
    Length *= factor;
    DeltaX *= factor;
    DeltaY *= factor;
    for (TStandardValue_Tolerance& record : Tolerances) record.ConvertUnit(factor);
}

void TLine::ToInch()
{
    Start.ToInch();
    End.ToInch();
    Mid.ToInch();
    ConvertUnit(MillimetreToInch);
}

void TLine::ToMillimetre()
{
    Start.ToMillimetre();
    End.ToMillimetre();
    Mid.ToMillimetre();
    ConvertUnit(InchToMillimetre);
}

void TLine::WriteToStream(std::ostream& out) const
{
    // The mid point, and the extents while they are those of the machine
    // ends, are derived again from the ends when the record is read and the
    // line shown: they are written as derived from the ends as stored, so a
    // file read and saved again is the same.
    const double sx = RecordValueAsRead(out, Start.X), sy = RecordValueAsRead(out, Start.Y);
    const double ex = RecordValueAsRead(out, End.X), ey = RecordValueAsRead(out, End.Y);
    // Extents that match the machine ends exactly are written as derived from the rounded ends.
    // Others are written as they stand: for (1, 0) to (4, 0) in a part system turned by a quarter,
    // DeltaX is 0 and not 3, and deriving it would lose that.
    const bool machineExtents = DeltaX == std::fabs(End.X - Start.X) && DeltaY == std::fabs(End.Y - Start.Y);
    TPoint2D mid = Mid;
    mid.X = (sx + ex) / 2.0;
    mid.Y = (sy + ey) / 2.0;
    WriteRecordWord(out, TypeName);
    WriteRecordValue(out, Length);
    WriteRecordValue(out, machineExtents ? std::fabs(ex - sx) : DeltaX);
    WriteRecordValue(out, machineExtents ? std::fabs(ey - sy) : DeltaY);
    Start.WriteToStream(out);
    End.WriteToStream(out);
    mid.WriteToStream(out);
    for (const TStandardValue_Tolerance& record : Tolerances) record.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

// The order of the fields must stay that of WriteToStream. A type name that is not accepted ends
// the reading before any measured value is touched. The bounds are not in the record and have to
// be updated separately.
void TLine::ReadFromStream(std::istream& in)
{
    if (!ReadRecordTypeName(in, TypeName)) return;
    ReadRecordValue(in, Length);
    ReadRecordValue(in, DeltaX);
    ReadRecordValue(in, DeltaY);
    Start.ReadFromStream(in);
    End.ReadFromStream(in);
    Mid.ReadFromStream(in);
    for (TStandardValue_Tolerance& record : Tolerances) record.ReadFromStream(in);
    ReadRecordValue(in, Number);
    ReadRecordFlag(in, Checked);
}

void TLine::DrawLabel(TCanvas* canvas, int index)
{
    Mid.DrawLabel(canvas, index);
    // Taken after Mid has drawn the label, so that the line's label area is the one of its mid
    // point.
    LabelRect = Mid.LabelRect;
}

void TLine::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                        int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotLineCaption), TreeImageIndex);
}

void TLine::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                             const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotLineCaption)))
        return;

    const double measured[] = {Length, Start.LocalX, Start.LocalY, End.LocalX, End.LocalY, DeltaX, DeltaY};
    for (int i = 0; i < ToleranceCount; ++i) {
        const int row = i + 1;
        const TStandardValue_Tolerance& record = Tolerances[i];
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[i]));
        if (i <= DeltaYTolerance)
            FillValueRow(stringGrid, row, measured[i], record);
        else if (FormRowShown(i, record))
            FillZoneRow(stringGrid, row, record);
    }
}

// Decides which zone rows show values: straightness needs no datum, angularity needs a datum and a
// reference angle, and the other zones need a datum.
bool TLine::FormRowShown(int tolerance, const TStandardValue_Tolerance& record)
{
    if (tolerance == StraightnessTolerance) return true;
    if (tolerance == AngularityTolerance) return record.HasDatum && record.HasReferenceAngle;
    return record.HasDatum;
}

void TLine::MachineToLocal(const TGrid& grid)
{
    Start.MachineToLocal(grid);
    End.MachineToLocal(grid);
    Mid.MachineToLocal(grid);
    // From here on the extents are those along the part axes. They are set before
    // SetDefaultNominals, which copies them into records without a nominal.
    DeltaX = std::fabs(End.LocalX - Start.LocalX);
    DeltaY = std::fabs(End.LocalY - Start.LocalY);
    TLine::SetDefaultNominals();
}

// The start is tried first and wins when both ends are hit. The index is set after the point's own
// test has succeeded and must agree with NumberPoints.
bool TLine::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    if (Start.HitTest(probe, hit)) {
        hit.PointIndex = 0;
        return true;
    }
    if (End.HitTest(probe, hit)) {
        hit.PointIndex = 1;
        return true;
    }
    return false;
}

void TLine::UpdateWorldBounds()
{
    WorldBounds.Left = std::min(Start.X, End.X);
    WorldBounds.Right = std::max(Start.X, End.X);
    // Machine Y grows upward, so Top is the larger Y: ends (1, 5) and (3, 2) give Top 5 and Bottom
    // 2. In the pixel bounds the top is the smaller row.
    WorldBounds.Top = std::max(Start.Y, End.Y);
    WorldBounds.Bottom = std::min(Start.Y, End.Y);
}

void TLine::UpdatePixelBounds()
{
    PixelBounds = TRect(std::min(Start.PixelX, End.PixelX), std::min(Start.PixelY, End.PixelY),
                        std::max(Start.PixelX, End.PixelX), std::max(Start.PixelY, End.PixelY));
}

void TLine::Refresh(const TGrid& grid)
{
    TLine::WorldToPixel(grid);
    Start.Refresh(grid);
    End.Refresh(grid);
    Mid.Refresh(grid);
    // Taken last, from the end pixels as the points' own Refresh leaves them.
    TLine::UpdatePixelBounds();
}

void TLine::NumberPoints()
{
    Start.PointIndex = 0;
    End.PointIndex = 1;
}

void TLine::LocalToMachine(const TGrid& grid)
{
    Start.LocalToMachine(grid);
    End.LocalToMachine(grid);
    Mid.LocalToMachine(grid);
}

void TLine::Translate(double dx, double dy)
{
    Start.Translate(dx, dy);
    End.Translate(dx, dy);
    Mid.Translate(dx, dy);
}

void TLine::Rotate(double angle)
{
    Start.Rotate(angle);
    End.Rotate(angle);
    Mid.Rotate(angle);
}

void TLine::RotateInGrid(const TGrid& grid, double angle)
{
    Start.RotateInGrid(grid, angle);
    End.RotateInGrid(grid, angle);
    Mid.RotateInGrid(grid, angle);
}

void TLine::SetDefaultNominals()
{
    const double measured[] = {Length, Start.LocalX, Start.LocalY, End.LocalX, End.LocalY, DeltaX, DeltaY};
    // HasNominal stays unset, so a default nominal follows the measured value at the next call,
    // while a nominal that was given is kept.
    for (int i = 0; i <= DeltaYTolerance; ++i)
        if (!Tolerances[i].HasNominal) Tolerances[i].Nominal = measured[i];
}

// Gives null for a missing datum as well as for an element that is not a line; the orientation
// checks then end without touching their record.
const TLine* TLine::DatumLine(const TStandardValue_Tolerance& record)
{
    return dynamic_cast<const TLine*>(record.Datum);
}

void TLine::EvaluateStraightness()
{
    // Two points always lie on their own line. The nominal flag stays as it
    // stands.
    Tolerances[StraightnessTolerance].EvaluateZone(0.0, TStandardValue_Tolerance::ZoneNominal::LeaveFlag);
}

void TLine::EvaluateParallelism()
{
    const TLine* datum = DatumLine(Tolerances[ParallelismTolerance]);
    if (!datum) return;
    const double d1 = SignedDistanceToLine(Start, *datum);
    const double d2 = SignedDistanceToLine(End, *datum);
    // The zone is the extent of the line across the datum. Signed distances of 2 and 2.3 give 0.3;
    // ends on opposite sides, at 1 and -1, give 2, which unsigned distances would turn into 0.
    Tolerances[ParallelismTolerance].EvaluateZone(std::fabs(d1 - d2));
}

void TLine::EvaluateAngularity()
{
    const TLine* datum = DatumLine(Tolerances[AngularityTolerance]);
    if (!datum) return;
    const TLine* reference = BuildAngularityReference(*datum);
    if (!reference) return;
    const double d1 = SignedDistanceToLine(Start, *reference);
    const double d2 = SignedDistanceToLine(End, *reference);
    Tolerances[AngularityTolerance].EvaluateZone(std::fabs(d1 - d2));
}

// Measures how far the end strays from the perpendicular to the datum through the start. With a
// datum along X and a line from (2, 1) to (2.1, 5), the perpendicular is x = 2 and the zone 0.1.
void TLine::EvaluatePerpendicularity()
{
    const TLine* datum = DatumLine(Tolerances[PerpendicularityTolerance]);
    if (!datum) return;
    const TLine perpendicular = PerpendicularThrough(Start, *datum);
    TPointLineDis fromPerpendicular;
    fromPerpendicular.Compute(End, perpendicular);
    fromPerpendicular.UpdateLength();
    // The verdict and the excess are set as for every other zone: left alone
    // they would keep whatever an earlier evaluation or the file held, and a
    // line far out of square would pass.
    Tolerances[PerpendicularityTolerance].EvaluateZone(fromPerpendicular.Length);
}

// Length stays 0 here, so UpdateLength has to be called before the result goes to LineCrossing,
// which rejects it otherwise.
TLine ChordLine(const TPoint2D& a, const TPoint2D& b)
{
    TLine line;
    line.Start.X = a.X;
    line.Start.Y = a.Y;
    line.End.X = b.X;
    line.End.Y = b.Y;
    return line;
}

TLine PerpendicularThrough(const TPoint2D& point, const TLine& datum)
{
    // Along the datum's normal rather than toward the foot on the datum: a
    // point on the datum has no direction to its foot.
    TLine perpendicular;
    perpendicular.Start = point;
    // The datum's direction turned by a quarter: for a datum from (0, 0) to (4, 0) and the point
    // (1, 1) the end is (1, 5). The result is as long as the datum.
    perpendicular.End.X = point.X - (datum.End.Y - datum.Start.Y);
    perpendicular.End.Y = point.Y + (datum.End.X - datum.Start.X);
    perpendicular.UpdateLength();
    return perpendicular;
}

// The direction does not count: a line and the same line with its ends swapped are equal.
bool IsSameLine(const TLine& a, const TLine& b)
{
    return (IsSamePosition(a.Start, b.Start) && IsSamePosition(a.End, b.End)) ||
           (IsSamePosition(a.Start, b.End) && IsSamePosition(a.End, b.Start));
}

// Crosses the two endless lines, so the point may lie beyond the ends of either. It gives false
// for a line without length, for parallel lines and for a result that is not finite; x and y then
// keep their values.
bool LineCrossing(const TLine& line1, const TLine& line2, double& x, double& y)
{
    if (line1.Length == 0.0 || line2.Length == 0.0) return false;
    const double x1s = line1.Start.X, y1s = line1.Start.Y, x1e = line1.End.X, y1e = line1.End.Y;
    const double x2s = line2.Start.X, y2s = line2.Start.Y, x2e = line2.End.X, y2e = line2.End.Y;
    const double len1 = std::sqrt((x1e - x1s) * (x1e - x1s) + (y1e - y1s) * (y1e - y1s));
    if (!(len1 > 0.0)) return false;
    const double len2 = std::sqrt((x2e - x2s) * (x2e - x2s) + (y2e - y2s) * (y2e - y2s));
    if (!(len2 > 0.0)) return false;
    const double u1x = (x1e - x1s) / len1, u1y = (y1e - y1s) / len1;
    const double u2x = (x2e - x2s) / len2, u2y = (y2e - y2s) / len2;
    const double eps = CrossingEps;
    // Unit directions that are equal or exactly opposite, within CrossingEps, mean parallel lines,
    // whichever way each of them was drawn.
    if ((std::fabs(u1x - u2x) < eps && std::fabs(u1y - u2y) < eps) ||
        (std::fabs(u1x + u2x) < eps && std::fabs(u1y + u2y) < eps))
        return false;

    const bool vertical1 = std::fabs(x1s - x1e) < eps;
    const bool horizontal1 = std::fabs(y1s - y1e) < eps;
    const bool vertical2 = std::fabs(x2s - x2e) < eps;
    const bool horizontal2 = std::fabs(y2s - y2e) < eps;
    auto found = [&x, &y](double cx, double cy) {
        if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
        x = cx;
        y = cy;
        return true;
    };
    if (vertical1 && horizontal2) return found(x1s, y2s);
    if (horizontal1 && vertical2) return found(x2s, y1s);

    bool solved1 = true;
    bool solved2 = true;
    // A vertical line has no slope, so its X is put into the other line's equation: x = 3 and y =
    // 2x + 1 meet at (3, 7).
    if (vertical1) {
        const Matrix m2 = line2.SlopeIntercept(&solved2);
        return solved2 && found(x1s, SlopeOf(m2) * x1s + InterceptOf(m2));
    }
    if (vertical2) {
        const Matrix m1 = line1.SlopeIntercept(&solved1);
        return solved1 && found(x2s, SlopeOf(m1) * x2s + InterceptOf(m1));
    }
    if (horizontal1) {
        const Matrix m2 = line2.SlopeIntercept(&solved2);
        // The equation is turned round to find X, which divides by the slope: y = 5 and y = 2x + 1
        // meet at (2, 5). A slope of 0 has to be ruled out first.
        if (!solved2 || SlopeOf(m2) == 0.0) return false;
        return found((y1s - InterceptOf(m2)) / SlopeOf(m2), y1s);
    }
    if (horizontal2) {
        const Matrix m1 = line1.SlopeIntercept(&solved1);
        if (!solved1 || SlopeOf(m1) == 0.0) return false;
        return found((y2s - InterceptOf(m1)) / SlopeOf(m1), y2s);
    }
    const Matrix m1 = line1.SlopeIntercept(&solved1);
    const Matrix m2 = line2.SlopeIntercept(&solved2);
    if (!solved1 || !solved2) return false;
    bool solved = false;
    const Matrix crossing = IntersectSlopeIntercept(m1, m2, &solved);
    return solved && found(crossing.RowPtr[0][0], crossing.RowPtr[1][0]);
}

// The sign comes from the point and its foot, not from the direction of the line. It is positive
// to the right of the foot or, at equal X, above it: for a line along X, the points (3, 2) and (3,
// -2) give 2 and -2.
double SignedDistanceToLine(const TPoint2D& point, const TLine& line)
{
    double fx = 0.0;
    double fy = 0.0;
    FootOnLine(point, line, fx, fy);
    const double dx = point.X - fx;
    const double dy = point.Y - fy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The side test of a distance whose start is the point and whose end its
    // foot.
    const bool after = std::fabs(dx) < SameXEps ? dy > 0.0 : dx > 0.0;
    return after ? distance : -distance;
}
