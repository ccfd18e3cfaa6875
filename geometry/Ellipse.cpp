/*
 * Fits an ellipse to measured points, builds its drawing outline and carries both through drawing,
 * hit tests, the property grid and records. The points' machine coordinates go through
 * FitLeastSquares into the centre, axis ends and semi-axes; BuildCurve samples the outline from
 * those numbers, so a changed fit shows in the curve only once BuildCurve has run again.
 * SetFromPixel runs that chain for picked points, while SetFromImgEllipse takes finished numbers
 * and ReadFromStream stored ones. Coordinate changes work on the points; unit changes also scale
 * the numbers and tolerance records.
 */
#include "geometry/Ellipse.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/EllipseFit.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/PointArray.h"
#include "geometry/PointBounds.h"
#include "geometry/PointListRecord.h"
#include "geometry/RecordStream.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <istream>

namespace {

constexpr int SlotCaption = 631;     // "Ellipse"
constexpr int SlotSamePoints = 445;  // "Same Points Exsist in Data Structure!!"
constexpr int SlotDataError = 446;   // "Data Structure Error!!"
constexpr int SlotSameLine = 452;    // "Same Line!!"

// Value-grid labels of rows 1 to 6.
constexpr int RowLabelSlots[] = {
    632,  // "Center X "
    633,  // "Center Y "
    634,  // "Major Axis"
    635,  // "Minor Axis"
    636,  // "Area"
    641,  // " Position tolerance "
};
// The heading row and the six labelled rows. FillPropertyGrid reads RowLabelSlots[row - 1] up to
// this limit, so a row added here needs a label there.
constexpr int GridRowCount = 7;
constexpr int TreeImageIndex = 4;
constexpr TColor DrawColor = RGB(0, 255, 0);
constexpr TColor DrawOnBothColor = RGB(0, 128, 0);
// A conic with its constant term fixed has five unknown coefficients, and FitEllipse refuses fewer
// than five points.
constexpr int DistinctPicks = 5;

}  // namespace

TEllipse::TEllipse()
    : Area(0.0), MA(0.0), MB(0.0), FocalDistance(0.0), Angle(0.0), TypeName("Ellipse"), PointCount(0)
{
}

// Delegating first gives the assignment a valid target with no points; members the assignment
// leaves out keep their freshly constructed values.
TEllipse::TEllipse(const TEllipse& other) : TEllipse()
{
    *this = other;
}

TEllipse& TEllipse::operator=(const TEllipse& other)
{
    // Without this test AssignPointArray would get the same array as source and target.
    if (&other == this) return *this;
    TypeName = "Ellipse";
    Center = other.Center;
    AssignPointArray(Points, PointCount, other.Points.get(), other.PointCount);
    Outline = other.Outline;
    Area = other.Area;
    MA = other.MA;
    MB = other.MB;
    FocalDistance = other.FocalDistance;
    Angle = other.Angle;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    PrincipalCenter = other.PrincipalCenter;
    MAEnd1 = other.MAEnd1;
    MAEnd2 = other.MAEnd2;
    MBEnd1 = other.MBEnd1;
    MBEnd2 = other.MBEnd2;
    CopyTolerances(other);
    Checked = other.Checked;
    return *this;
}

void TEllipse::CopyTolerances(const TEllipse& other)
{
    for (int i = 0; i < ToleranceCount; ++i) Tolerances[i] = other.Tolerances[i];
}

void TEllipse::SetPointCount(int n)
{
    ResizePointArray(Points, PointCount, n);
}

TPoint2D* TEllipse::AxisEnds(int i)
{
    // The order is shared with TImgEllipse::AxisPoints, the fit's AxisEndX and AxisEndY, and the
    // stored record, so it must change in all of them together. The index is not checked and must
    // be 0 to 3.
    TPoint2D* ends[] = {&MAEnd1, &MAEnd2, &MBEnd1, &MBEnd2};
    return ends[i];
}

// Hands f each point by reference, to be changed in place. MA, MB, FocalDistance, Area and the
// tolerance records are not reached, so an operation that scales has to convert them itself, as
// ToInch does through ConvertUnit.
template <class F>
void TEllipse::ForEachPoint(F f)
{
    f(PrincipalCenter);
    for (int i = 0; i < 4; ++i) f(*AxisEnds(i));
    for (TPoint2D& p : Outline) f(p);
    ForCentreAndPoints(Center, Points.get(), PointCount, f);
}

void TEllipse::SetFromImgEllipse(const TImgEllipse& ellipse)
{
    // The array has to exist before Points[0] is written; measured points held before are
    // discarded.
    SetPointCount(1);
    Points[0].SetFromImgPoint(ellipse.Centre);
    Center.SetFromImgPoint(ellipse.Centre);
    PrincipalCenter.SetFromImgPoint(ellipse.FrameCentre);
    for (int i = 0; i < 4; ++i) AxisEnds(i)->SetFromImgPoint(ellipse.AxisPoints[static_cast<size_t>(i)]);
    Area = ellipse.Area;
    MA = ellipse.SemiAxisA;
    MB = ellipse.SemiAxisB;
    FocalDistance = ellipse.FocalDistance;
    Angle = ellipse.Angle;
}

void TEllipse::CopyToImgEllipse(TImgEllipse& ellipse, bool usePartSystem) const
{
    Center.CopyToImgPoint(ellipse.Centre, usePartSystem);
    PrincipalCenter.CopyToImgPoint(ellipse.FrameCentre, usePartSystem);
    // AxisEnds returns writable pointers and cannot be called from a const method, so its order is
    // repeated here and has to stay the same.
    const TPoint2D* ends[] = {&MAEnd1, &MAEnd2, &MBEnd1, &MBEnd2};
    for (int i = 0; i < 4; ++i) ends[i]->CopyToImgPoint(ellipse.AxisPoints[static_cast<size_t>(i)], usePartSystem);
    ellipse.Area = Area;
    ellipse.SemiAxisA = MA;
    ellipse.SemiAxisB = MB;
    ellipse.FocalDistance = FocalDistance;
    ellipse.Angle = Angle;
}

bool TEllipse::FitLeastSquares()
{
    std::vector<double> xs;
    std::vector<double> ys;
    MachineCoordinates(Points.get(), PointCount, xs, ys);
    TEllipseFit fit;
    const TEllipseFit::Outcome outcome = FitEllipse(xs, ys, fit);
    switch (outcome) {
    case TEllipseFit::NoSolution:
    case TEllipseFit::NoCircle:
        // Too few points, or points that fix no conic: nothing changes (an
        // ellipse taken from an image ellipse holds one point and keeps what
        // it was given).
        return false;
    case TEllipseFit::NotAnEllipse:
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    // Without usable semi-axes the fit still delivers a centre, an angle and axis ends. These are
    // stored below before the method returns false, while MA, MB, FocalDistance and Area keep
    // their earlier values.
    case TEllipseFit::NoAxes:
    case TEllipseFit::Fitted:
        break;
    }
    Angle = fit.Angle;
    // Only the machine coordinates change here. Pixel and local coordinates stay old until the
    // caller renews them, as PixelToWorld does with Refresh.
    Center.X = fit.CenterX;
    Center.Y = fit.CenterY;
    PrincipalCenter.X = fit.PrincipalX;
    PrincipalCenter.Y = fit.PrincipalY;
    for (int i = 0; i < 4; ++i) {
        AxisEnds(i)->X = fit.AxisEndX[i];
        AxisEnds(i)->Y = fit.AxisEndY[i];
    }
    if (outcome == TEllipseFit::NoAxes) return false;
    MA = fit.SemiAxisA;
    MB = fit.SemiAxisB;
    // MA may be the smaller semi-axis, which would make the difference negative: 3 and 5 give 9 -
    // 25 = -16, and the absolute value leads to 4.
    FocalDistance = std::sqrt(std::fabs(MA * MA - MB * MB));
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(MA > 0.0 && MB > 0.0)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    Area = MA * MB * Pi;
    return true;
}

void TEllipse::BuildCurve(const TGrid& grid)
{
    Outline.clear();
    // The step is 12 degrees for 30 points, so the last point lies at 348 degrees and does not
    // repeat the first; DrawOutline closes the gap.
    const double h = 2.0 * Pi / OutlinePointCount;
    const double c = std::cos(Angle);
    const double s = std::sin(Angle);
    double t = 0.0;
    for (int k = 0; k < OutlinePointCount; ++k) {
        // The point is made in the turned frame, where the axes are parallel to the coordinate
        // axes, and then turned back by Angle. With centre (10, 20), a quarter turn and MA 5, the
        // principal centre is (20, -10); t = 0 gives u = 25, v = -10, which turns into X = 10, Y =
        // 25, the centre plus MA along Y.
        const double u = MA * std::cos(t) + PrincipalCenter.X;
        const double v = MB * std::sin(t) + PrincipalCenter.Y;
        TPoint2D p;
        p.X = u * c - v * s;
        p.Y = u * s + v * c;
        p.Refresh(grid);
        Outline.push_back(p);
        t += h;
    }
}

void TEllipse::BuildCurve(const TDocumentServices& document)
{
    BuildCurve(document.Grid);
}

bool TEllipse::HasFiveDistinctPoints() const
{
    // The clamp keeps the count inside the array: with PointsToPick 8 and six points held, six are
    // compared. The last argument chooses between machine coordinates (false) and pixel positions
    // (true).
    return DistinctPointCount(Points.get(), std::clamp(PointsToPick, 0, PointCount), false) >= DistinctPicks;
}

bool TEllipse::HasFiveDistinctPixelPoints() const
{
    return DistinctPointCount(Points.get(), std::clamp(PointsToPick, 0, PointCount), true) >= DistinctPicks;
}

bool TEllipse::AllPointsOnLine(const TLine& line) const
{
    return AllArrayPointsOnLine(Points.get(), PointCount, line);
}

void TEllipse::EvaluatePosition()
{
    EvaluateCentrePosition(Center, Tolerances[CenterXTolerance], Tolerances[CenterYTolerance],
                           Tolerances[PositionTolerance]);
}

void TEllipse::SetDefaultNominals()
{
    // The order must follow ToleranceIndex from CenterXTolerance to AreaTolerance. The position
    // record is left out because it has no measured value in this list. HasNominal is not set
    // here, so a later call replaces such a default with the value measured by then.
    const double measured[] = {Center.LocalX, Center.LocalY, MA, MB, Area};
    for (int i = CenterXTolerance; i <= AreaTolerance; ++i)
        if (!Tolerances[i].HasNominal) Tolerances[i].Nominal = measured[i];
}

void TEllipse::SetPen(TCanvas* canvas, TColor color, int width) const
{
    SetOutlinePen(canvas, PenStyle, color, width);
}

void TEllipse::DrawOutline(TCanvas* canvas) const
{
    // front() of an empty vector is undefined, and there is no outline before the first
    // BuildCurve.
    if (Outline.empty()) return;
    canvas->MoveTo(Outline.front().PixelX, Outline.front().PixelY);
    for (size_t i = 1; i < Outline.size(); ++i) canvas->LineTo(Outline[i].PixelX, Outline[i].PixelY);
    canvas->LineTo(Outline.front().PixelX, Outline.front().PixelY);
}

void TEllipse::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, DrawColor, PenWidth);
    // Only the curve and the measured points depend on an outline that is in view; the centre and
    // the axis ends below are drawn in either case.
    if (!Outline.empty() && IsInView()) {
        DrawOutline(canvas);
        for (int i = 0; i < PointCount; ++i) Points[i].Draw(canvas);
    }
    Center.Draw(canvas);
    for (int i = 0; i < 4; ++i) AxisEnds(i)->Draw(canvas);
}

void TEllipse::DrawOnBoth(TCanvas* viewCanvas, TCanvas* secondCanvas)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(viewCanvas, DrawOnBothColor, PenWidth);
    // There is no view test here, unlike in Draw; an empty outline is handled by DrawOutline. The
    // second canvas is optional and gets the curve alone.
    DrawOutline(viewCanvas);
    Center.Draw(viewCanvas);
    for (int i = 0; i < 4; ++i) AxisEnds(i)->Draw(viewCanvas);
    if (!secondCanvas) return;
    SetPen(secondCanvas, clBlack, PenWidth);
    DrawOutline(secondCanvas);
}

void TEllipse::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, color, width);
    if (!Outline.empty() && IsInView()) {
        DrawOutline(canvas);
        for (int i = 1; i < PointCount; ++i) Points[i].DrawWithPen(canvas, color, width);
    }
    Center.DrawWithPen(canvas, color, width);
    for (int i = 0; i < 4; ++i) AxisEnds(i)->DrawWithPen(canvas, color, width);
}

std::unique_ptr<TElement> TEllipse::CreateNew() const
{
    return std::make_unique<TEllipse>();
}

// PickCount is read and reset here but not raised, so it must already count the current click.
// With PointsToPick 5, counts 1 to 4 store a point and return false, and count 5 stores the last
// one and fits. True means that a finished ellipse was handed to the document.
bool TEllipse::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = PointsToPick;
    std::vector<TPoint2D>& picked = document.PickedPoints;
    TImgPoint imagePoint;
    auto pick = [&]() {
        TPoint2D p(x, y, clRed);
        PointPixelToMachine(imagePoint, p, calibration);
        picked.push_back(p);
    };
    if (PickCount >= 1 && PickCount <= wanted - 1) pick();
    // A count beyond the wanted number is treated as the last pick, so the input still comes to an
    // end.
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return false;

    pick();
    const int taken = TakePickedPoints(picked, wanted, Points, PointCount, imagePoint, calibration);
    // Ends the input so that the next click starts a new ellipse. It returns false so that a
    // failing path can leave with a single return statement.
    auto endInput = [&]() {
        picked.clear();
        PickCount = 0;
        return false;
    };
    auto refuse = [&](int slot) {
        ShowMessageText(VmMessage->Slot(slot));
        return endInput();
    };
    if (!HasFiveDistinctPoints()) return refuse(SlotSamePoints);

    switch (PickSpread(document, Points.get(), taken)) {
    case TPickSpread::TooClose: return refuse(SlotSamePoints);
    // Points on one line satisfy a linear equation in X and Y, so they fix no single conic and the
    // normal matrix in FitEllipse would be singular.
    case TPickSpread::OnOneLine: return refuse(SlotSameLine);
    case TPickSpread::Spread: break;
    }

    // FitLeastSquares shows its own message where it has one, so the input ends here without
    // another.
    if (!FitLeastSquares()) return endInput();
    PointMachineToPixel(imagePoint, Center, calibration);
    // Needs the fitted numbers, and must come before the loop below, which converts the new
    // outline points with the calibration of the image.
    BuildCurve(document);
    for (TPoint2D& p : Outline) PointMachineToPixel(imagePoint, p, calibration);
    for (int i = 0; i < 4; ++i) PointMachineToPixel(imagePoint, *AxisEnds(i), calibration);
    picked.clear();

    // The document owns this image ellipse and it is reused from one input to the next. Its values
    // therefore have to be replaced before AddImageElement gets its address.
    TImgEllipse& scratch = document.ImgEllipse;
    scratch.Centre.X = Center.X;
    scratch.Centre.Y = Center.Y;
    scratch.FrameCentre.X = PrincipalCenter.X;
    scratch.FrameCentre.Y = PrincipalCenter.Y;
    for (int i = 0; i < 4; ++i) {
        scratch.AxisPoints[static_cast<size_t>(i)].X = AxisEnds(i)->X;
        scratch.AxisPoints[static_cast<size_t>(i)].Y = AxisEnds(i)->Y;
    }
    scratch.Area = Area;
    scratch.SemiAxisA = MA;
    scratch.SemiAxisB = MB;
    scratch.FocalDistance = FocalDistance;
    scratch.Angle = Angle;
    document.AddImageElement(&scratch);
    PickCount = 0;
    return true;
}

void TEllipse::PixelToWorld(const TGrid& grid)
{
    // The fit reads machine coordinates, so the points must be converted first. If the fit fails,
    // the points keep their new coordinates and the refresh of the centre and axis ends is
    // skipped.
    for (int i = 0; i < PointCount; ++i) Points[i].PixelToWorld(grid);
    if (!FitLeastSquares()) return;
    Center.Refresh(grid);
    PrincipalCenter.Refresh(grid);
    UpdateWorldBounds();
    for (int i = 0; i < 4; ++i) AxisEnds(i)->Refresh(grid);
}

void TEllipse::WorldToPixel(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].WorldToPixel(grid);
    Center.WorldToPixel(grid);
    PrincipalCenter.WorldToPixel(grid);
    for (TPoint2D& p : Outline) p.WorldToPixel(grid);
    // Must follow the loop over the outline, because the bounds are taken from the outline's pixel
    // positions.
    UpdatePixelBounds();
    for (int i = 0; i < 4; ++i) AxisEnds(i)->WorldToPixel(grid);
}

void TEllipse::ConvertUnit(double factor)
{
    // Area grows with the square of a length: with factor 10, semi-axes 2 and 1 become 20 and 10,
    // and the area goes from 2 pi to 200 pi. The area's tolerance record is scaled the same way,
    // and the other records, the position zone included, are lengths.
    Area *= factor * factor;
    MA *= factor;
    MB *= factor;
    FocalDistance *= factor;
    for (int i = 0; i < ToleranceCount; ++i)
        Tolerances[i].ConvertUnit(i == AreaTolerance ? factor * factor : factor);
}

void TEllipse::ToInch()
{
    // Every point converts itself; the angle keeps its value.
    ForEachPoint([](TPoint2D& p) { p.ToInch(); });
    ConvertUnit(MillimetreToInch);
}

void TEllipse::ToMillimetre()
{
    ForEachPoint([](TPoint2D& p) { p.ToMillimetre(); });
    // Neither direction checks which unit the numbers are in; a second call in a row would scale
    // them again.
    ConvertUnit(InchToMillimetre);
}

void TEllipse::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    Center.WriteToStream(out);
    PrincipalCenter.WriteToStream(out);
    // ReadFromStream takes these five by position, so both lists must keep the same order.
    for (double v : {MA, MB, FocalDistance, Angle, Area}) WriteRecordValue(out, v);
    WriteRecordValue(out, PointCount);
    for (int i = 0; i < PointCount; ++i) Points[i].WriteToStream(out);
    for (const TPoint2D* end : {&MAEnd1, &MAEnd2, &MBEnd1, &MBEnd2}) end->WriteToStream(out);
    for (const TStandardValue_Tolerance& record : Tolerances) record.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TEllipse::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the ellipse as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    TPoint2D center = Center;
    TPoint2D principal = PrincipalCenter;
    center.ReadFromStream(in);
    principal.ReadFromStream(in);
    double values[5] = {};
    for (double& v : values) ReadRecordValue(in, v);
    int count = 0;
    std::vector<TPoint2D> points;
    // The count stands before the points and tells how many records to read; a failure in either
    // leaves with only local values changed.
    if (!ReadRecordCount(in, count) || !ReadPointRecords(in, count, points)) return;
    TPoint2D ends[4] = {MAEnd1, MAEnd2, MBEnd1, MBEnd2};
    for (TPoint2D& end : ends) end.ReadFromStream(in);
    std::array<TStandardValue_Tolerance, ToleranceCount> records = Tolerances;
    for (TStandardValue_Tolerance& record : records) record.ReadFromStream(in);
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // One test is enough for the reads above, because a stream that has failed stays failed.
    if (!in) return;

    // The record holds no outline and the old one is left alone, so BuildCurve has to follow
    // before the curve fits the new numbers.
    Center = center;
    PrincipalCenter = principal;
    MA = values[0];
    MB = values[1];
    FocalDistance = values[2];
    Angle = values[3];
    Area = values[4];
    AssignPointArray(Points, PointCount, points.data(), count);
    for (int i = 0; i < 4; ++i) *AxisEnds(i) = ends[i];
    Tolerances = records;
    Number = number;
    Checked = checked;
}

void TEllipse::DrawLabel(TCanvas* canvas, int index)
{
    DrawFirstPointLabel(Points.get(), PointCount, canvas, index, LabelRect);
}

void TEllipse::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                           int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

void TEllipse::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    for (int row = 1; row < GridRowCount; ++row)
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[row - 1]));
    // The major-axis row shows the larger semi-axis with its own record.
    const bool bLarger = MA <= MB;
    FillValueRow(stringGrid, 1, Center.LocalX, Tolerances[CenterXTolerance]);
    FillValueRow(stringGrid, 2, Center.LocalY, Tolerances[CenterYTolerance]);
    // Value and record are chosen by the same test so that each axis keeps its own tolerance: MA 3
    // and MB 5 put 5 with the MB record in row 3 and 3 with the MA record in row 4.
    FillValueRow(stringGrid, 3, bLarger ? MB : MA, Tolerances[bLarger ? MBTolerance : MATolerance]);
    FillValueRow(stringGrid, 4, bLarger ? MA : MB, Tolerances[bLarger ? MATolerance : MBTolerance]);
    FillValueRow(stringGrid, 5, Area, Tolerances[AreaTolerance]);
    FillZoneRow(stringGrid, 6, Tolerances[PositionTolerance]);
}

void TEllipse::MachineToLocal(const TGrid& grid)
{
    Center.MachineToLocal(grid);
    PrincipalCenter.MachineToLocal(grid);
    for (int i = 0; i < 4; ++i) AxisEnds(i)->MachineToLocal(grid);
    for (int i = 0; i < PointCount; ++i) Points[i].MachineToLocal(grid);
    for (TPoint2D& p : Outline) p.MachineToLocal(grid);
    // Has to come last, since the default nominals of the centre are its local coordinates
    // computed above.
    SetDefaultNominals();
}

bool TEllipse::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    if (Center.HitTest(probe, hit) || HitArrayPoint(Points.get(), PointCount, probe, hit, 1)) return true;
    for (int i = 0; i < 4; ++i)
        if (AxisEnds(i)->HitTest(probe, hit)) {
            // Replaces the index with the ellipse's own numbering, which PointOfIndex turns back
            // into the axis end.
            hit.PointIndex = AxisEndPointIndex(i);
            return true;
        }
    return false;
}

int TEllipse::AxisEndPointIndex(int i) const
{
    // With six measured points, numbered 1 to 6, the ends get 10, 7, 8 and 9 in the order of
    // AxisEnds.
    return i == 0 ? PointCount + 4 : PointCount + i;
}

TPoint2D* TEllipse::PointOfIndex(int index)
{
    if (index == 0) return &Center;
    // Must stand before the range test, which would otherwise answer index 1 with the single
    // measured point.
    if (PointCount == 1 && index == 1) return &MAEnd1;
    // The pointer leads into the point array and is valid only until that array is replaced, for
    // example by SetPointCount or an assignment.
    if (index >= 1 && index <= PointCount) return Points ? &Points[index - 1] : nullptr;
    for (int i = 0; i < 4; ++i)
        if (index == AxisEndPointIndex(i)) return AxisEnds(i);
    return nullptr;
}

void TEllipse::UpdateWorldBounds()
{
    WorldBoundsOf(Outline.begin(), Outline.end(), WorldBounds);
}

void TEllipse::UpdatePixelBounds()
{
    PixelBoundsOf(Outline.begin(), Outline.end(), PixelBounds);
}

void TEllipse::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    for (int i = 0; i < PointCount; ++i) Points[i].Refresh(grid);
    Center.Refresh(grid);
    PrincipalCenter.Refresh(grid);
    for (TPoint2D& p : Outline) p.Refresh(grid);
    // Repeated after WorldToPixel has already done it, so that the bounds follow the outline
    // points as Refresh leaves them.
    UpdatePixelBounds();
    for (int i = 0; i < 4; ++i) AxisEnds(i)->Refresh(grid);
}

void TEllipse::NumberPoints()
{
    // The same numbers as in HitTest and PointOfIndex: the centre 0, measured points from 1. Axis
    // ends get theirs at the moment of a hit.
    Center.PointIndex = 0;
    NumberArrayPoints(Points.get(), PointCount, 1);
}

void TEllipse::LocalToMachine(const TGrid& grid)
{
    ForEachPoint([&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

void TEllipse::Translate(double dx, double dy)
{
    // The outline moves with the other points and needs no rebuild, but both bounds keep their old
    // values until they are updated.
    ForEachPoint([dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

void TEllipse::Rotate(double angle)
{
    ForEachPoint([angle](TPoint2D& p) { p.Rotate(angle); });
}

void TEllipse::RotateInGrid(const TGrid& grid, double angle)
{
    ForEachPoint([&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}
