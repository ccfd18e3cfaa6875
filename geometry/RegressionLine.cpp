/*
 * Fits a least-squares line through measured points and keeps those points beside the inherited
 * line, because shifts and form tolerances are measured on them. Picks gather in the document
 * until SetFromPixel has enough, runs Fit and then ComputeShifts, and appends a new element;
 * SetFromImgRegressionLine instead takes line, shifts and points ready-made. Moves and unit
 * changes run the TLine step and then the same step on each point, so both stay in one coordinate
 * system. The form tolerances rest on the spread of signed distances from the points to a
 * reference line.
 */
#include "geometry/RegressionLine.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <istream>

namespace {

constexpr int SlotCaption = 588;       // "Regression Line"
constexpr int SlotSamePoints = 445;    // "Same Points Exsist in Data Structure!!"

// Value-grid labels of rows 1 to 14: the seven line quantities, the three
// shifts, the four form tolerances.
constexpr int RowLabelSlots[] = {
    589,  // " Length "
    614,  // "   Start X "
    615,  // "   Start Y "
    616,  // "   End X "
    617,  // "   End Y "
    628,  // " DX "
    629,  // " DY "
    590,  // " Average Deviation "
    591,  // " Max Deviation "
    592,  // " Min Deviation "
    637,  // " Straightness "
    638,  // " Parallelism "
    639,  // " Angularity "
    640,  // " Perpendicularity "
};
// Row 0 plus the 14 labelled rows. The label loop indexes RowLabelSlots with row - 1, so this must
// stay one more than the number of slots.
constexpr int GridRowCount = 15;
constexpr int TreeImageIndex = 2;
// Reserve no more than this many points ahead of reading them: the count of
// a damaged record must not decide the allocation.
constexpr int PointReserve = 4096;

}  // namespace

TRegressionLine::TRegressionLine() : AverageShift(0.0), MaxShift(0.0), MinShift(0.0)
{
    TypeName = "RegressionLine";
}

TRegressionLine::TRegressionLine(const TRegressionLine& other) : TRegressionLine()
{
    *this = other;
}

TRegressionLine& TRegressionLine::operator=(const TRegressionLine& other)
{
    if (&other == this) return *this;
    TLine::operator=(other);
    // Set after the base assignment, so the type name is right whatever that step left in it.
    TypeName = "RegressionLine";
    Points = other.Points;
    AverageShift = other.AverageShift;
    MaxShift = other.MaxShift;
    MinShift = other.MinShift;
    // Unlike the assignment of TRectangle, this one also carries the tolerance records and the
    // Checked flag.
    CopyTolerances(other);
    Checked = other.Checked;
    return *this;
}

// False, with Start and End unchanged, for fewer than two points, for points all in one place and
// for a result that is not finite. The shifts are not touched: ComputeShifts has to follow when
// they are to match the new line.
bool TRegressionLine::Fit()
{
    const int n = static_cast<int>(Points.size());
    if (n < 2) return false;
    double mx = 0.0;
    double my = 0.0;
    for (const TPoint2D& p : Points) {
        mx += p.X;
        my += p.Y;
    }
    mx /= n;
    my /= n;
    double sxx = 0.0;
    double syy = 0.0;
    for (const TPoint2D& p : Points) {
        sxx += (mx - p.X) * (mx - p.X);
        syy += (my - p.Y) * (my - p.Y);
    }
    // Both spreads are scaled alike and serve only to choose the axis. Fitting along the axis of
    // larger spread keeps the slope moderate, so a vertical line can be fitted too. Equal spreads,
    // as on a 45 degree line, go to Y.
    const double sx = std::sqrt(sxx) / n;
    const double sy = std::sqrt(syy) / n;

    // v = slope * u + offset, u the coordinate of larger spread. The normal
    // equations are set up on coordinates taken about their means: the same
    // least-squares line, but a system whose pivots do not vanish for a short
    // line far from the machine origin.
    const bool alongX = sx > sy;
    // Example: points (5,0), (5,2), (5,4) have no spread in X, so u is Y and v is X, with means mu
    // = 2 and mv = 5. The slope comes out 0.
    const double mu = alongX ? mx : my;
    const double mv = alongX ? my : mx;
    Matrix a(n, 2);
    Matrix b(n, 1);
    double umin = 0.0;
    double umax = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u = alongX ? Points[i].X : Points[i].Y;
        const double v = alongX ? Points[i].Y : Points[i].X;
        a.RowPtr[i][0] = u - mu;
        a.RowPtr[i][1] = 1.0;
        b.RowPtr[i][0] = v - mv;
        if (i == 0 || u < umin) umin = u;
        if (i == 0 || u > umax) umax = u;
    }
    const Matrix at = a.Transpose();
    const Matrix inverse = (at * a).Inverse();
    // All points in one place: no line.
    if (inverse.InverseFailed()) return false;
    const Matrix p = (inverse * at) * b;
    const double slope = p.RowPtr[0][0];
    // Undoes the shift to the means: v - mv = slope * (u - mu) + p1, solved for the constant term.
    // For the points (5,0), (5,2), (5,4) this is 0 + 5 - 0 * 2 = 5, the line X = 5.
    const double offset = p.RowPtr[1][0] + mv - slope * mu;
    // Tested before the ends are written, so a failed fit leaves the old line standing.
    if (!std::isfinite(slope) || !std::isfinite(offset)) return false;

    // The ends sit at the smallest and largest u, so the line covers the range of the points along
    // that axis. Start always has the smaller u, whatever the order of the points: the direction
    // of the line does not follow the order of picking.
    if (alongX) {
        Start.X = umin;
        Start.Y = slope * umin + offset;
        End.X = umax;
        End.Y = slope * umax + offset;
    } else {
        Start.X = slope * umin + offset;
        Start.Y = umin;
        End.X = slope * umax + offset;
        End.Y = umax;
    }
    UpdateLength();
    UpdateMidPoint();
    // The straightness of the points is the line's own measure: shown from
    // the fit on, not only once the tolerances are evaluated.
    EvaluateStraightness();
    return true;
}

// Works on the present Start and End, so the line must be set first. Distances are taken without
// sign: -1, 2 and -3 give an average of 2, a minimum of 1 and a maximum of 3. Without points the
// shifts keep their values.
void TRegressionLine::ComputeShifts()
{
    if (Points.empty()) return;
    double sum = 0.0;
    double smallest = 0.0;
    double largest = 0.0;
    for (size_t i = 0; i < Points.size(); ++i) {
        const double d = std::fabs(SignedDistanceToLine(Points[i], *this));
        sum += d;
        // The first distance seeds both extremes; starting from 0 alone would hold the minimum at
        // 0.
        if (i == 0 || d < smallest) smallest = d;
        if (i == 0 || d > largest) largest = d;
    }
    AverageShift = sum / static_cast<double>(Points.size());
    MinShift = smallest;
    MaxShift = largest;
}

// Judges the shifts as they are stored; they are not computed again here.
void TRegressionLine::EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements)
{
    TLine::EvaluateTolerances(elements);
    AverageShiftTolerance.Evaluate(AverageShift);
    MaxShiftTolerance.Evaluate(MaxShift);
    MinShiftTolerance.Evaluate(MinShift);
}

void TRegressionLine::SetFromImgRegressionLine(const TImgRegressionLine& line)
{
    Start.SetFromImgPoint(line.Line.Start);
    End.SetFromImgPoint(line.Line.End);
    MaxShift = line.Line.MaxDeviation;
    MinShift = line.Line.MinDeviation;
    AverageShift = line.Line.MeanDeviation;
    Points.clear();
    Points.reserve(line.Points.size());
    for (const TImgPoint& imagePoint : line.Points) {
        TPoint2D p;
        p.SetFromImgPoint(imagePoint);
        Points.push_back(p);
    }
    // Comes last because it measures the new points against the new ends.
    EvaluateStraightness();
}

void TRegressionLine::CopyTolerances(const TRegressionLine& other)
{
    TLine::CopyTolerances(other);
    AverageShiftTolerance = other.AverageShiftTolerance;
    MaxShiftTolerance = other.MaxShiftTolerance;
    MinShiftTolerance = other.MinShiftTolerance;
}

void TRegressionLine::Draw(TCanvas* canvas)
{
    TLine::Draw(canvas);
}

void TRegressionLine::DrawOnBoth(TCanvas*, TCanvas*) {}

void TRegressionLine::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    TLine::DrawWithPen(canvas, color, width);
}

std::unique_ptr<TElement> TRegressionLine::CreateNew() const
{
    return std::make_unique<TRegressionLine>();
}

// Handles one click of the picking tool. PickCount is never raised here, so it must have been
// counted up before the call. With PointsToPick at 3, counts 1 and 2 each store a pick and return
// false; count 3 stores the third pick and fits. True means the input is finished and the tool has
// been reset for the next line.
bool TRegressionLine::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = PointsToPick;
    auto pick = [&]() {
        TPoint2D p(x, y, clRed);
        TImgPoint imagePoint;
        PointPixelToMachine(imagePoint, p, calibration);
        document.PickedPoints.push_back(p);
    };
    if (PickCount >= 1 && PickCount <= wanted - 1) pick();
    // A count beyond the wanted number is pulled back, so a further click is treated as the last
    // pick.
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return false;

    pick();
    // Takes no more picks than wanted and no more than the list holds, so the end iterator below
    // stays inside it. The max with 0 keeps a negative number from turning into a huge size_t.
    const size_t taken = std::min(document.PickedPoints.size(), static_cast<size_t>(std::max(wanted, 0)));
    Points.assign(document.PickedPoints.begin(), document.PickedPoints.begin() + static_cast<long>(taken));
    if (!Fit()) {
        // Too few picks to fit: the input goes on. Picks all in one place
        // give no line either; they are refused so the operator can pick
        // again.
        if (Points.size() >= 2) {
            ShowMessageText(VmMessage->Slot(SlotSamePoints));
            document.PickedPoints.clear();
            PickCount = 0;
        }
        return false;
    }
    TImgPoint imagePoint;
    // Fit sets only the machine coordinates of the ends; their pixel positions are worked out from
    // them here.
    PointMachineToPixel(imagePoint, Start, calibration);
    PointMachineToPixel(imagePoint, End, calibration);

    std::unique_ptr<TElement> made = CreateNew();
    auto* line = dynamic_cast<TRegressionLine*>(made.get());
    if (line) {
        *line = *this;
        // The shifts are computed before ToInch, which scales them together with the points. Only
        // the new element is converted; this tool object keeps its unit.
        line->ComputeShifts();
        line->UpdateLength();
        line->UpdateMidPoint();
        if (document.InchFlag) line->ToInch();
        line->Refresh(document.Grid);
        line->UpdateWorldBounds();
        line->Draw(document.InspectImage ? document.InspectImage->Canvas() : nullptr);
        // Ownership passes to the document here, after the last use of line.
        document.Elements.push_back(std::move(made));
    }
    document.PickedPoints.clear();
    document.CommitNewElement();
    PickCount = 0;
    Points.clear();
    return true;
}

void TRegressionLine::PixelToWorld(const TGrid& grid)
{
    TLine::PixelToWorld(grid);
}

void TRegressionLine::WorldToPixel(const TGrid& grid)
{
    TLine::WorldToPixel(grid);
    for (TPoint2D& p : Points) p.WorldToPixel(grid);
}

// The shifts are stored lengths that are not derived again after a unit change, so they and their
// records need the same factor as the points.
void TRegressionLine::ConvertShifts(double factor)
{
    AverageShift *= factor;
    MaxShift *= factor;
    MinShift *= factor;
    AverageShiftTolerance.ConvertUnit(factor);
    MaxShiftTolerance.ConvertUnit(factor);
    MinShiftTolerance.ConvertUnit(factor);
}

void TRegressionLine::ToInch()
{
    TLine::ToInch();
    for (TPoint2D& p : Points) p.ToInch();
    ConvertShifts(MillimetreToInch);
}

void TRegressionLine::ToMillimetre()
{
    TLine::ToMillimetre();
    for (TPoint2D& p : Points) p.ToMillimetre();
    ConvertShifts(InchToMillimetre);
}

// The line part opens the record and the point count stands ahead of the points, since the reader
// needs it to know where they end. The shifts are stored, unlike the sizes of TRectangle, which
// are derived on reading.
void TRegressionLine::WriteToStream(std::ostream& out) const
{
    TLine::WriteToStream(out);
    WriteRecordValue(out, static_cast<int>(Points.size()));
    for (const TPoint2D& p : Points) p.WriteToStream(out);
    WriteRecordValue(out, AverageShift);
    WriteRecordValue(out, MaxShift);
    WriteRecordValue(out, MinShift);
    AverageShiftTolerance.WriteToStream(out);
    MaxShiftTolerance.WriteToStream(out);
    MinShiftTolerance.WriteToStream(out);
    WriteRecordValue(out, Number);
}

void TRegressionLine::ReadFromStream(std::istream& in)
{
    // When this part fails the stream, the count below cannot be read either, and points and
    // shifts keep their values.
    TLine::ReadFromStream(in);
    int count = 0;
    if (!ReadRecordCount(in, count)) return;
    // The points are taken only when all of them could be read; the list
    // grows with what the file holds, not with the count it announces.
    std::vector<TPoint2D> points;
    points.reserve(static_cast<size_t>(std::min(count, PointReserve)));
    for (int i = 0; i < count; ++i) {
        TPoint2D p;
        p.ReadFromStream(in);
        if (!in) return;
        points.push_back(p);
    }
    Points = std::move(points);
    ReadRecordValue(in, AverageShift);
    ReadRecordValue(in, MaxShift);
    ReadRecordValue(in, MinShift);
    AverageShiftTolerance.ReadFromStream(in);
    MaxShiftTolerance.ReadFromStream(in);
    MinShiftTolerance.ReadFromStream(in);
    ReadRecordValue(in, Number);
}

void TRegressionLine::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView,
                                  std::vector<TTreeNode*>& nodeList, int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

void TRegressionLine::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                       const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    for (int row = 1; row < GridRowCount; ++row)
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[row - 1]));
    // The order must follow the tolerance indices, since entry i is paired with Tolerances[i] and
    // shown in row i + 1. Positions are the local coordinates of the ends, so MachineToLocal has
    // to have run.
    const double measured[] = {Length, Start.LocalX, Start.LocalY, End.LocalX, End.LocalY, DeltaX, DeltaY};
    for (int i = 0; i <= DeltaYTolerance; ++i) FillValueRow(stringGrid, i + 1, measured[i], Tolerances[i]);
    FillValueRow(stringGrid, 8, AverageShift, AverageShiftTolerance);
    FillValueRow(stringGrid, 9, MaxShift, MaxShiftTolerance);
    FillValueRow(stringGrid, 10, MinShift, MinShiftTolerance);
    // The three shift rows, 8 to 10, stand between the line quantities and the form tolerances, so
    // the row offset grows from 1 to 4 and straightness lands in row 11.
    for (int i = StraightnessTolerance; i < ToleranceCount; ++i)
        if (FormRowShown(i, Tolerances[i])) FillZoneRow(stringGrid, i + 4, Tolerances[i]);
}

void TRegressionLine::MachineToLocal(const TGrid& grid)
{
    TLine::MachineToLocal(grid);
    for (TPoint2D& p : Points) p.MachineToLocal(grid);
    // Runs last, so that default nominals come from the values after the conversion.
    SetDefaultNominals();
}

// The line itself is tried first and wins over a measured point at the same place. Measured points
// count from 2, leaving 0 and 1 to the two ends: Points[0] reports index 2, as NumberPoints
// numbers it.
bool TRegressionLine::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    if (TLine::HitTest(probe, hit)) return true;
    for (size_t i = 0; i < Points.size(); ++i)
        if (Points[i].HitTest(probe, hit)) {
            hit.PointIndex = static_cast<int>(i) + 2;
            return true;
        }
    return false;
}

// Each point updates its own bounds; the line's bounds are not widened by them here.
void TRegressionLine::UpdateWorldBounds()
{
    TLine::UpdateWorldBounds();
    for (TPoint2D& p : Points) p.UpdateWorldBounds();
}

void TRegressionLine::UpdatePixelBounds()
{
    TLine::UpdatePixelBounds();
    for (TPoint2D& p : Points) p.UpdatePixelBounds();
}

void TRegressionLine::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    TLine::Refresh(grid);
    for (TPoint2D& p : Points) p.Refresh(grid);
    // Last, because the bounds are taken from the pixel positions renewed above.
    UpdatePixelBounds();
}

void TRegressionLine::NumberPoints()
{
    TLine::NumberPoints();
    for (size_t i = 0; i < Points.size(); ++i) Points[i].PointIndex = static_cast<int>(i) + 2;
}

void TRegressionLine::LocalToMachine(const TGrid& grid)
{
    TLine::LocalToMachine(grid);
    for (TPoint2D& p : Points) p.LocalToMachine(grid);
}

void TRegressionLine::Translate(double dx, double dy)
{
    TLine::Translate(dx, dy);
    for (TPoint2D& p : Points) p.Translate(dx, dy);
}

void TRegressionLine::Rotate(double angle)
{
    TLine::Rotate(angle);
    for (TPoint2D& p : Points) p.Rotate(angle);
}

void TRegressionLine::RotateInGrid(const TGrid& grid, double angle)
{
    TLine::RotateInGrid(grid, angle);
    for (TPoint2D& p : Points) p.RotateInGrid(grid, angle);
}

// The shifts must be known by now: on a fresh line they are 0, and 0 would become the default
// nominal. HasNominal stays clear, so a later call takes newer values.
void TRegressionLine::SetDefaultNominals()
{
    TLine::SetDefaultNominals();
    if (!AverageShiftTolerance.HasNominal) AverageShiftTolerance.Nominal = AverageShift;
    if (!MaxShiftTolerance.HasNominal) MaxShiftTolerance.Nominal = MaxShift;
    if (!MinShiftTolerance.HasNominal) MinShiftTolerance.Nominal = MinShift;
}

// The width of the band parallel to the line that just holds all the points. Signs matter, as
// points on opposite sides add up: distances of -0.02, 0.01 and 0.03 give 0.05. With nothing to
// measure it returns false and leaves zone alone.
bool TRegressionLine::Zone(const TLine& line, bool withEnds, double& zone) const
{
    std::vector<double> distances;
    distances.reserve(Points.size() + 2);
    for (const TPoint2D& p : Points) distances.push_back(SignedDistanceToLine(p, line));
    if (withEnds) {
        distances.push_back(SignedDistanceToLine(Start, line));
        distances.push_back(SignedDistanceToLine(End, line));
    }
    if (distances.empty()) return false;
    const auto [smallest, largest] = std::minmax_element(distances.begin(), distances.end());
    zone = *largest - *smallest;
    return true;
}

// Straightness, parallelism and angularity of the point cloud store their zone
// without marking the nominal as given; perpendicularity marks it.
constexpr auto KeepFlag = TStandardValue_Tolerance::ZoneNominal::LeaveFlag;

void TRegressionLine::EvaluateStraightness()
{
    double zone = 0.0;
    // The ends are left out because they lie on this very line and would add only distances of 0.
    // Without points the tolerance keeps its last result.
    if (Zone(*this, false, zone)) Tolerances[StraightnessTolerance].EvaluateZone(zone, KeepFlag);
}

void TRegressionLine::EvaluateParallelism()
{
    const TLine* datum = DatumLine(Tolerances[ParallelismTolerance]);
    // Without a datum line nothing is evaluated and the record stays as it was.
    if (!datum) return;
    double zone = 0.0;
    if (Zone(*datum, true, zone)) Tolerances[ParallelismTolerance].EvaluateZone(zone, KeepFlag);
}

void TRegressionLine::EvaluateAngularity()
{
    const TLine* datum = DatumLine(Tolerances[AngularityTolerance]);
    if (!datum) return;
    // The zone is measured against a reference line built from the datum, not against the datum
    // itself.
    const TLine* reference = BuildAngularityReference(*datum);
    if (!reference) return;
    double zone = 0.0;
    if (Zone(*reference, true, zone)) Tolerances[AngularityTolerance].EvaluateZone(zone, KeepFlag);
}

void TRegressionLine::EvaluatePerpendicularity()
{
    const TLine* datum = DatumLine(Tolerances[PerpendicularityTolerance]);
    if (!datum) return;
    // The perpendicular to the datum through the first measured point; a
    // line without points is measured from its start, as a plain line is.
    const TPoint2D& anchor = Points.empty() ? Start : Points.front();
    const TLine perpendicular = PerpendicularThrough(anchor, *datum);
    // The anchor itself lies on the perpendicular: the zone runs from 0 to
    // the farthest point on either side.
    double smallest = 0.0;
    double largest = 0.0;
    auto take = [&](const TPoint2D& p) {
        const double d = SignedDistanceToLine(p, perpendicular);
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
    };
    // Starts at 1 because the first point is the anchor, already counted by the starting zeros.
    // Without points the loop does nothing and Start, then the anchor itself, adds 0. Distances of
    // -0.01 and 0.04 give a zone of 0.05.
    for (size_t i = 1; i < Points.size(); ++i) take(Points[i]);
    take(Start);
    take(End);
    Tolerances[PerpendicularityTolerance].EvaluateZone(largest - smallest);
}
