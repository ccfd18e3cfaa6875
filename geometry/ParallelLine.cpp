/*
 * Builds and maintains a pair of measured lines together with the distances and angle derived from
 * them. Four image picks go through the calibration into the lines' ends; Update then derives
 * distances, mid points, join line and angle, and the bounds follow separately. Geometry changes
 * are passed on to FirstLine, SecondLine and JoinLine alike, while the derived values change only
 * in Update, its helpers, unit conversion, copying and reading. ComputeDistances relies on the
 * lines' stored lengths, so these must be current before Update runs. Drawing uses the join line
 * alone, whereas bounds and hit tests use the two measured lines.
 */
#include "geometry/ParallelLine.h"

#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/PointLineDis.h"
#include "geometry/RecordStream.h"
#include "geometry/TwoLineCrossPoint.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <istream>
#include <vector>

namespace {

constexpr int SlotCaption = 593;     // " The Avg. Distance of Two Lines"
constexpr int SlotSamePoint = 444;   // "Same Input Point!!"
// Value-grid labels of rows 1 to 18.
constexpr int RowLabelSlots[18] = {
    594,                 // " First Line Length "
    606, 607, 608, 609,  // the first line's "    Start X " to "    End Y "
    624, 625,            // the first line's DX and DY
    595,                 // " Second Line Length "
    610, 611, 612, 613,  // the second line's ends
    626, 627,            // the second line's DX and DY
    596,                 // " Average Distance "
    597,                 // " Max. Distance "
    598,                 // " Min. Distance "
    599,                 // " Angle"
};
// One header row plus the 18 labelled rows; it must grow together with RowLabelSlots, which is
// indexed with row - 1.
constexpr int GridRowCount = 19;
constexpr int TreeImageIndex = 7;
constexpr TColor JoinColor = clSilver;
constexpr TColor EndMarkColor = clWhite;
constexpr int EndMarkRadius = 3;

// Both the distance values and the nearer-line choice rest on this. The helper object is new on
// each call, so nothing carries over from an earlier measurement, and Length is read only after
// UpdateLength.
double DistanceToLine(const TPoint2D& point, const TLine& line)
{
    TPointLineDis distance;
    distance.Compute(point, line);
    distance.UpdateLength();
    return distance.Length;
}

}  // namespace

TParallelLine::TParallelLine()
    : TypeName("ParallelLine"), Angle(0.0), MaxLength(0.0), MinLength(0.0), AverageLength(0.0)
{
    PenColor = clBlue;
}

namespace {

// A line of the pair takes all of the other line, its mid point and step
// number too: the line assignment leaves those to the target, but in a pair
// they belong to the line, and the file keeps them.
void TakeLine(TLine& target, const TLine& source)
{
    target = source;
    target.Mid = source.Mid;
    target.Number = source.Number;
}

}  // namespace

// The lines must arrive with a current Length, since Update chooses the measured line by it. The
// bounds need their own two calls because Update does not touch them.
TParallelLine::TParallelLine(const TLine& first, const TLine& second) : TParallelLine()
{
    TakeLine(FirstLine, first);
    TakeLine(SecondLine, second);
    Update();
    UpdateWorldBounds();
    UpdatePixelBounds();
}

// The default constructor runs first because the assignment leaves several members to the target,
// such as Number and PickFlags, and a new object needs them initialised.
TParallelLine::TParallelLine(const TParallelLine& other) : TParallelLine()
{
    *this = other;
}

TParallelLine& TParallelLine::operator=(const TParallelLine& other)
{
    if (&other == this) return *this;
    // The type name and pen colour are set back to the class's own values, not taken from the
    // source, so a source with another pen colour still gives a blue copy.
    TypeName = "ParallelLine";
    PenColor = clBlue;
    TakeLine(FirstLine, other.FirstLine);
    TakeLine(SecondLine, other.SecondLine);
    TakeLine(JoinLine, other.JoinLine);
    Angle = other.Angle;
    MaxLength = other.MaxLength;
    MinLength = other.MinLength;
    AverageLength = other.AverageLength;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    CopyTolerances(other);
    Checked = other.Checked;
    return *this;
}

void TParallelLine::CopyTolerances(const TParallelLine& other)
{
    Tolerances = other.Tolerances;
}

void TParallelLine::ComputeDistances()
{
    // Written as a negated "greater" so that equal lengths measure the first line against the
    // second.
    const bool firstMeasured = !(FirstLine.Length > SecondLine.Length);
    const TLine& measured = firstMeasured ? FirstLine : SecondLine;
    const TLine& reference = firstMeasured ? SecondLine : FirstLine;
    const double ds = DistanceToLine(measured.Start, reference);
    const double de = DistanceToLine(measured.End, reference);
    // Example: lengths 10 and 12 make the first line the measured one. If its ends lie 2.0 and 2.4
    // from the second line, MaxLength is 2.4, MinLength 2.0 and AverageLength 2.2. The average is
    // the mean of the two end distances, not a mean over many points.
    MaxLength = de > ds ? de : ds;
    MinLength = de < ds ? de : ds;
    AverageLength = (MaxLength + MinLength) * 0.5;
}

bool TParallelLine::ComputeAngle()
{
    TTwoLineCrossPoint crossing;
    // Without a crossing there is nothing to measure, so Angle is cleared; otherwise the value of
    // an earlier geometry would remain.
    if (!crossing.Intersect(FirstLine, SecondLine)) {
        Angle = 0.0;
        return false;
    }
    crossing.MeasureAngle(FirstLine, SecondLine);
    const double a = crossing.Angle;
    // Folds a reflex angle back into 0 to 180: a measured 200 becomes 160, while 180 itself stays.
    Angle = a > 180.0 ? 360.0 - a : a;
    return true;
}

bool TParallelLine::Update()
{
    ComputeDistances();
    // The mid points must be renewed before the join line takes them, or it would connect the mid
    // points of the previous geometry.
    FirstLine.UpdateMidPoint();
    SecondLine.UpdateMidPoint();
    JoinLine.Start = FirstLine.Mid;
    JoinLine.End = SecondLine.Mid;
    // The result tells only whether the lines cross; the distances and the join line are already
    // set when it is false.
    return ComputeAngle();
}

bool TParallelLine::NearerLine(const TPoint2D& point, TLine& line) const
{
    // Distances run to the infinite lines, so a point far beyond a line's end can still count as
    // near to it. The plain assignment below, unlike TakeLine, leaves the mid point and step
    // number of the caller's line as they were.
    const bool first = DistanceToLine(point, FirstLine) <= DistanceToLine(point, SecondLine);
    line = first ? FirstLine : SecondLine;
    return true;
}

void TParallelLine::SetDefaultNominals()
{
    FirstLine.SetDefaultNominals();
    SecondLine.SetDefaultNominals();
    // The order must follow ToleranceIndex (average, largest, smallest, angle), because i indexes
    // both arrays. HasNominal is not set here, so a default nominal follows the measured value on
    // each later call until a real one is given.
    const double values[ToleranceCount] = {AverageLength, MaxLength, MinLength, Angle};
    for (int i = 0; i < ToleranceCount; ++i)
        if (!Tolerances[i].HasNominal) Tolerances[i].Nominal = values[i];
}

void TParallelLine::DrawEndMarks(TCanvas* canvas, TColor color)
{
    // The solid brush fills the circles; their outline comes from whatever pen the canvas holds
    // after the join line has been drawn.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    for (const TPoint2D* p : {&JoinLine.Start, &JoinLine.End})
        canvas->Ellipse(p->PixelX - EndMarkRadius, p->PixelY - EndMarkRadius, p->PixelX + EndMarkRadius,
                        p->PixelY + EndMarkRadius);
}

void TParallelLine::DrawFigure(TCanvas* canvas, bool ownPen, TColor color, int width)
{
    // The join line's colour and CrossMarks are changed only for this drawing and put back at the
    // end. A return added in between would leave cross marks switched off.
    const TColor joinColor = JoinLine.PenColor;
    const bool crossMarks = CrossMarks;
    JoinLine.PenColor = JoinColor;
    CrossMarks = false;
    if (ownPen)
        JoinLine.Draw(canvas);
    else
        JoinLine.DrawWithPen(canvas, color, width);
    // A null canvas still reaches the join line's own draw call, but the end marks use the canvas
    // directly and have to be skipped.
    if (canvas) DrawEndMarks(canvas, ownPen ? EndMarkColor : color);
    CrossMarks = crossMarks;
    JoinLine.PenColor = joinColor;
}

void TParallelLine::Draw(TCanvas* canvas)
{
    DrawFigure(canvas, true, JoinColor, PenWidth);
}

void TParallelLine::DrawOnBoth(TCanvas*, TCanvas*) {}

void TParallelLine::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    DrawFigure(canvas, false, color, width);
}

std::unique_ptr<TElement> TParallelLine::CreateNew() const
{
    return std::make_unique<TParallelLine>();
}

// PickCount holds the number of the current pick, 1 to 4, and must be raised before the call: this
// method only sets it back. Earlier picks wait in document.PickedPoints, so indices 0 and 1 are
// the first line's ends and 2 is the second line's start. True is returned only when the fourth
// pick completes the pair.
bool TParallelLine::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    std::vector<TPoint2D>& picked = document.PickedPoints;
    TImgPoint imagePoint;
    TPoint2D point(x, y, clRed);
    // The machine position is needed at once, because the tests for a repeated pick compare
    // machine coordinates, not pixels.
    PointPixelToMachine(imagePoint, point, calibration);
    point.UpdateWorldBounds();
    point.UpdatePixelBounds();
    // A list that lost the earlier picks of this input cannot complete it:
    // the input starts again.
    auto restart = [&]() {
        picked.clear();
        PickCount = 0;
        return false;
    };
    auto repeated = [&](int pickNumber) {
        ShowMessageText(VmMessage->Slot(SlotSamePoint));
        // Setting the count back makes the next click count as the same pick again. A repeated
        // second pick sets 1, which becomes 2 when the count is raised; the list still holds just
        // the first point.
        PickCount = pickNumber;
        return false;
    };

    switch (PickCount) {
    case 1:
    case 3:
        picked.push_back(point);
        return false;
    case 2:
        if (picked.empty()) return restart();
        if (IsSamePosition(point, picked[0])) return repeated(1);
        picked.push_back(point);
        return false;
    case 4:
        break;
    default:
        return false;
    }
    // The fourth point is never put in the list, so three stored picks are enough. This also
    // catches a list that was emptied before the third pick.
    if (picked.size() < 3) return restart();
    if (IsSamePosition(point, picked[2])) return repeated(3);

    // Pixels are worked out again from the machine positions, so that all four ends agree with the
    // calibration passed to this last call, even if it changed between picks.
    auto placed = [&](const TPoint2D& p) {
        TPoint2D q = p;
        PointMachineToPixel(imagePoint, q, calibration);
        return q;
    };
    FirstLine.Start = placed(picked[0]);
    FirstLine.End = placed(picked[1]);
    FirstLine.UpdateMidPoint();
    // The lengths must be set before Update, which picks the shorter line as the measured one.
    FirstLine.UpdateLength();
    SecondLine.Start = placed(picked[2]);
    SecondLine.End = placed(point);
    SecondLine.UpdateMidPoint();
    SecondLine.UpdateLength();
    Update();
    UpdateWorldBounds();
    UpdatePixelBounds();

    // The pair's CreateNew always makes a pair.
    std::unique_ptr<TElement> made = CreateNew();
    // The raw pointer stays valid after the later move, since the move hands over ownership and
    // does not relocate the object.
    auto* pair = static_cast<TParallelLine*>(made.get());
    *pair = *this;
    // Only the appended copy is converted to inches; this object keeps the units in which the
    // picks were measured. The world bounds are renewed next because the conversion changes the
    // coordinates they are built from.
    if (document.InchFlag) pair->ToInch();
    pair->UpdateWorldBounds();
    pair->Refresh(document.Grid);
    pair->Draw(document.InspectImage ? document.InspectImage->Canvas() : nullptr);
    document.Elements.push_back(std::move(made));
    // The pick state is cleared before the commit, so the tool is ready for a new pair by the time
    // CommitNewElement runs.
    picked.clear();
    PickCount = 0;
    document.CommitNewElement();
    return true;
}

void TParallelLine::PixelToWorld(const TGrid& grid)
{
    FirstLine.PixelToWorld(grid);
    SecondLine.PixelToWorld(grid);
    JoinLine.PixelToWorld(grid);
    // Update runs after all three conversions and replaces the join line's ends with the new mid
    // points.
    Update();
    UpdateWorldBounds();
}

void TParallelLine::WorldToPixel(const TGrid& grid)
{
    FirstLine.WorldToPixel(grid);
    SecondLine.WorldToPixel(grid);
    JoinLine.WorldToPixel(grid);
    UpdatePixelBounds();
}

void TParallelLine::ConvertUnit(double factor)
{
    MaxLength *= factor;
    MinLength *= factor;
    AverageLength *= factor;
    // The angle record is left out because an angle has no length unit. The lines are not scaled
    // here either; the callers convert them first.
    for (int i : {AverageTolerance, MaxTolerance, MinTolerance}) Tolerances[i].ConvertUnit(factor);
}

void TParallelLine::ToInch()
{
    FirstLine.ToInch();
    SecondLine.ToInch();
    JoinLine.ToInch();
    ConvertUnit(MillimetreToInch);
}

void TParallelLine::ToMillimetre()
{
    FirstLine.ToMillimetre();
    SecondLine.ToMillimetre();
    JoinLine.ToMillimetre();
    ConvertUnit(InchToMillimetre);
}

void TParallelLine::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    FirstLine.WriteToStream(out);
    SecondLine.WriteToStream(out);
    JoinLine.WriteToStream(out);
    // The values go out as angle, largest, smallest, average, while the records follow
    // ToleranceIndex: average, largest, smallest, angle. ReadFromStream depends on both orders.
    for (double v : {Angle, MaxLength, MinLength, AverageLength}) WriteRecordValue(out, v);
    for (const TStandardValue_Tolerance& record : Tolerances) record.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TParallelLine::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the pair as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    // Scratch copies take the input; the members are replaced only after the whole record has been
    // read.
    TLine lines[3] = {FirstLine, SecondLine, JoinLine};
    for (TLine& line : lines) line.ReadFromStream(in);
    double values[4] = {};
    for (double& v : values) ReadRecordValue(in, v);
    std::array<TStandardValue_Tolerance, ToleranceCount> records = Tolerances;
    for (TStandardValue_Tolerance& record : records) record.ReadFromStream(in);
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // A failed stream stays failed through the later reads, so one test here covers them all.
    if (!in) return;

    TLine* targets[3] = {&FirstLine, &SecondLine, &JoinLine};
    // TakeLine, not plain assignment, so that the stored mid points and step numbers reach the
    // members too.
    for (int i = 0; i < 3; ++i) TakeLine(*targets[i], lines[i]);
    Angle = values[0];
    MaxLength = values[1];
    MinLength = values[2];
    AverageLength = values[3];
    Tolerances = records;
    Number = number;
    Checked = checked;
}

void TParallelLine::DrawLabel(TCanvas* canvas, int index)
{
    FirstLine.DrawLabel(canvas, index);
    // The label box is taken over after drawing, so the pair reports the place where its label
    // really is.
    LabelRect = FirstLine.LabelRect;
}

void TParallelLine::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                                int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

void TParallelLine::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                                     const ExportItemFlags& flags)
{
    // False means that the grid is not to be filled, so no cell is written here.
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    for (int row = 1; row < GridRowCount; ++row)
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[row - 1]));
    // The running row must stay in step with RowLabelSlots: rows 1 to 7 hold the first line, 8 to
    // 14 the second, 15 to 17 the distances and 18 the angle.
    int row = 1;
    for (const TLine* line : {&FirstLine, &SecondLine}) {
        // The order must match the line's tolerance indices, since i selects both the value and
        // its record.
        const double values[] = {line->Length,      line->Start.LocalX, line->Start.LocalY, line->End.LocalX,
                                 line->End.LocalY,  line->DeltaX,       line->DeltaY};
        for (int i = 0; i <= TLine::DeltaYTolerance; ++i) FillValueRow(stringGrid, row++, values[i], line->Tolerances[i]);
    }
    FillValueRow(stringGrid, row++, AverageLength, Tolerances[AverageTolerance]);
    FillValueRow(stringGrid, row++, MaxLength, Tolerances[MaxTolerance]);
    FillValueRow(stringGrid, row++, MinLength, Tolerances[MinTolerance]);
    FillAngleRow(stringGrid, row, Angle, Tolerances[AngleTolerance]);
}

void TParallelLine::MachineToLocal(const TGrid& grid)
{
    FirstLine.MachineToLocal(grid);
    SecondLine.MachineToLocal(grid);
    JoinLine.MachineToLocal(grid);
    // Comes last, so that the defaults are taken after all three lines have their new local
    // coordinates.
    SetDefaultNominals();
}

bool TParallelLine::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    if (FirstLine.HitTest(probe, hit)) return true;
    if (SecondLine.HitTest(probe, hit)) {
        // Shifts the second line's indices 0 and 1 to 2 and 3, the numbering NumberPoints gives.
        // When ends of both lines are within reach, the first line wins.
        hit.PointIndex += 2;
        return true;
    }
    return false;
}

void TParallelLine::UpdateWorldBounds()
{
    FirstLine.UpdateWorldBounds();
    SecondLine.UpdateWorldBounds();
    const TDoubleRect& a = FirstLine.WorldBounds;
    const TDoubleRect& b = SecondLine.WorldBounds;
    // World Y grows upwards, so Bottom takes the smaller value and Top the larger; in the pixel
    // bounds it is the other way round.
    WorldBounds.Left = std::min(a.Left, b.Left);
    WorldBounds.Bottom = std::min(a.Bottom, b.Bottom);
    WorldBounds.Right = std::max(a.Right, b.Right);
    WorldBounds.Top = std::max(a.Top, b.Top);
}

void TParallelLine::UpdatePixelBounds()
{
    FirstLine.UpdatePixelBounds();
    SecondLine.UpdatePixelBounds();
    const TRect& a = FirstLine.PixelBounds;
    const TRect& b = SecondLine.PixelBounds;
    PixelBounds = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                        std::max(a.Bottom, b.Bottom));
}

void TParallelLine::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    FirstLine.Refresh(grid);
    SecondLine.Refresh(grid);
    JoinLine.Refresh(grid);
    // Refreshing the lines can move their pixels again, so the bounds set by WorldToPixel are out
    // of date by now.
    UpdatePixelBounds();
}

void TParallelLine::NumberPoints()
{
    FirstLine.Start.PointIndex = 0;
    FirstLine.End.PointIndex = 1;
    SecondLine.Start.PointIndex = 2;
    SecondLine.End.PointIndex = 3;
}

void TParallelLine::LocalToMachine(const TGrid& grid)
{
    FirstLine.LocalToMachine(grid);
    SecondLine.LocalToMachine(grid);
    JoinLine.LocalToMachine(grid);
}

void TParallelLine::Translate(double dx, double dy)
{
    FirstLine.Translate(dx, dy);
    SecondLine.Translate(dx, dy);
    JoinLine.Translate(dx, dy);
}

// All three lines turn by the same angle, so the join line stays attached. Distances and angle are
// unaffected by a rigid motion and need no Update.
void TParallelLine::Rotate(double angle)
{
    FirstLine.Rotate(angle);
    SecondLine.Rotate(angle);
    JoinLine.Rotate(angle);
}

void TParallelLine::RotateInGrid(const TGrid& grid, double angle)
{
    FirstLine.RotateInGrid(grid, angle);
    SecondLine.RotateInGrid(grid, angle);
    JoinLine.RotateInGrid(grid, angle);
}
