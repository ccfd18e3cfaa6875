/*
 * Fits a circular arc to three or more picked points and keeps its centre, radius, angles, length
 * and tolerances. Points 0 and 1 are the ends and point 2 tells which way round the arc runs;
 * further points only take part in the fit. Clicks are gathered in SetFromPixel, which fits the
 * circle, lets Compute derive the angles and hands a copy to the document. Lengths and directions
 * are held in machine coordinates; pixel values and part-system values are derived from them and
 * must be renewed through Refresh and MachineToLocal after a change. The record written and the
 * record read share one field order.
 */
#include "geometry/Arc.h"

#include "geometry/Calibrate.h"
#include "geometry/Circle.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/PointArray.h"
#include "geometry/PointListRecord.h"
#include "geometry/RecordStream.h"
#include "geometry/TextHelpers.h"
#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <vector>

namespace {

constexpr int SlotCaption = 576;     // "Arc"
constexpr int SlotSamePoint = 444;   // "Same Input Point!!"
constexpr int SlotDataError = 446;   // "Data Structure Error!!"
constexpr int SlotSameLine = 452;    // "Same Line!!"

// Value-grid labels of rows 1 to 9.
constexpr int RowLabelSlots[] = {
    620,  // " Center X "
    621,  // " Center Y "
    577,  // " Diameter "
    578,  // " Radius "
    579,  // " Start Angle "
    580,  // " End Angle "
    581,  // " Included Angle "
    582,  // " Arc Length "
    641,  // " Position tolerance "
};
// The heading row and the nine labelled rows.
constexpr int GridRowCount = 10;
constexpr int TreeImageIndex = 5;
constexpr TColor DrawColor = RGB(0, 255, 255);
// The arc input needs its two ends and a point between them.
constexpr int MinPicks = 3;
// Ends closer than this many pixels in both directions draw no curve.
constexpr int MinCurveSpan = 5;

// Which end the canvas arc (counter-clockwise on the screen) starts from so
// that it passes on the third point's side, by the chord's direction in
// machine coordinates: a vertical chord (X0 = X1) is judged by F.X - P2.X and
// the order of the Y's, any other by F.Y - P2.Y and the order of the X's; F
// is the foot of the third point on the chord's line.
struct TCurveOrder {
    bool Vertical;
    bool SideAbove;   // the side value is > 0
    bool EndBefore;   // Y1 < Y0 (vertical chord), X1 < X0 (any other)
    bool FromEnd;     // drawn from point 1 to point 0
};
// The eight rows hold each combination of the three conditions once, so the lookup in DrawCurve
// finds exactly one.
constexpr TCurveOrder CurveOrders[] = {
    {true, false, true, true},    {true, false, false, false}, {true, true, true, false},
    {true, true, false, true},    {false, true, true, true},   {false, true, false, false},
    {false, false, true, false},  {false, false, false, true},
};

// Counter-clockwise turn from one direction to another, degrees in [0, 360).
double Turn(double from, double to)
{
    // From 350 to 10 the difference is -340, which gives a turn of 20. One correction is enough
    // because both directions lie in [0, 360).
    const double d = to - from;
    return d < 0.0 ? d + 360.0 : d;
}

// The direction of a point seen from the centre, degrees in [0, 360).
double DirectionOf(const TPoint2D& p, const TPoint2D& centre)
{
    const double a = PolarAngle(p.X - centre.X, p.Y - centre.Y) * 180.0 / TArc::Pi;
    // Left at 360, a direction equal to 0 would make Turn(0, 360) a full circle instead of no
    // turn.
    return a == 360.0 ? 0.0 : a;
}

// A machine angle turned by the part system and folded once into [-180, 180].
double PartSystemAngle(double angle, double turn)
{
    // For example, 170 turned by 30 gives 200, which folds to -160.
    double a = angle + turn;
    if (a < -180.0) a += 360.0;
    if (a > 180.0) a -= 360.0;
    return a;
}

}  // namespace

TArc::TArc()
    : NormaliseAngles(true),
      Diameter(0.0),
      StartAngle(0.0),
      EndAngle(0.0),
      LocalStartAngle(0.0),
      LocalEndAngle(0.0),
      IncludedAngle(0.0),
      ArcLength(0.0),
      TypeName("Arc"),
      Radius(0.0),
      PixelRadius(0.0),
      PointCount(0)
{
}

// The default constructor runs first because Assign does not set every field: the local angles,
// for one, start at 0 here until MachineToLocal computes them.
TArc::TArc(const TArc& other) : TArc()
{
    Assign(other);
}

TArc& TArc::operator=(const TArc& other)
{
    Assign(other);
    return *this;
}

// Copies the measured arc with its points, bounds and tolerances. Number, NormaliseAngles and the
// local angles of this object stay as they are.
void TArc::Assign(const TArc& other)
{
    if (&other == this) return;
    TypeName = "Arc";
    Center = other.Center;
    Radius = other.Radius;
    PixelRadius = other.PixelRadius;
    Diameter = other.Diameter;
    StartAngle = other.StartAngle;
    EndAngle = other.EndAngle;
    IncludedAngle = other.IncludedAngle;
    ArcLength = other.ArcLength;
    AssignPointArray(Points, PointCount, other.Points.get(), other.PointCount);
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    CopyTolerances(other);
    Checked = other.Checked;
}

void TArc::CopyTolerances(const TArc& other)
{
    for (int i = 0; i < ToleranceCount; ++i) Tolerances[i] = other.Tolerances[i];
}

void TArc::SetPointCount(int n)
{
    ResizePointArray(Points, PointCount, n);
}

// Fits the circle to all points in machine coordinates, then has Compute derive angles and length.
// When no centre is found the arc is unchanged; when the radius is refused at the end, the centre,
// radius and angles already hold the new values. Too small a view scale also returns false,
// without a message.
bool TArc::FitLeastSquares()
{
    std::vector<double> xs;
    std::vector<double> ys;
    MachineCoordinates(Points.get(), PointCount, xs, ys);
    double cx = 0.0;
    double cy = 0.0;
    double r2 = 0.0;
    if (!FitCircleCentre(xs, ys, cx, cy, r2)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    Center.X = cx;
    Center.Y = cy;
    // Rounding can push the squared radius slightly below zero; the clamp avoids a NaN, and the
    // resulting radius of 0 is refused below.
    Radius = std::sqrt(std::max(r2, 0.0));
    Diameter = 2.0 * Radius;
    // Written as a negated comparison so that a NaN scale is refused too. The test must come
    // before the division.
    if (!(ViewScale >= MinViewScale)) return false;
    PixelRadius = Radius / ViewScale;
    Compute();
    // The radius must be above 0 and at most MaxFitRadius; a NaN fails this test as well.
    if (!(Radius > 0.0 && Radius <= MaxFitRadius)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    return true;
}

// The same fit on the pixel coordinates. It sets only the pixel centre, cut to whole pixels, and
// PixelRadius, which keeps its fraction; the machine values are not touched.
bool TArc::FitPixelArc()
{
    std::vector<double> xs;
    std::vector<double> ys;
    PixelCoordinates(Points.get(), PointCount, xs, ys);
    double cx = 0.0;
    double cy = 0.0;
    double r2 = 0.0;
    if (!FitCircleCentre(xs, ys, cx, cy, r2)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    Center.PixelX = TruncToPixel(cx);
    Center.PixelY = TruncToPixel(cy);
    PixelRadius = std::sqrt(std::max(r2, 0.0));
    if (!(PixelRadius > 0.0 && PixelRadius <= MaxFitRadius)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    return true;
}

// Derives the angles and the arc length from Center, Radius and the first three points, so the
// circle must be fitted before. With fewer than three points the old values stay.
void TArc::Compute()
{
    if (PointCount < 3) return;
    const double a0 = DirectionOf(Points[0], Center);
    const double a1 = DirectionOf(Points[1], Center);
    const double a2 = DirectionOf(Points[2], Center);
    StartAngle = a0;
    EndAngle = a1;
    // The arc runs counter-clockwise from point 0 through the third point to
    // point 1 when the third point comes first on the way round from point 0;
    // otherwise it runs from point 1 through the third point to point 0.
    // Decided on the machine directions, it does not depend on the view.
    const bool keep = Turn(a0, a2) < Turn(a0, a1);
    // With ends at 10 and 90 degrees and the third point at 50, the turn of 40 comes before 80, so
    // the included angle is 80. With the third point at 200, the turn of 190 lies beyond 80, so
    // the arc goes the other way round, from 90 to 10, and the included angle is 280.
    IncludedAngle = keep ? Turn(a0, a1) : Turn(a1, a0);
    const long double perDegree = 1.0L / 360.0L;
    // The share of the full circumference: radius 10 and 90 degrees give about 15.708.
    ArcLength = static_cast<double>(TwoPi * Radius * IncludedAngle * perDegree);
    if (!keep) std::swap(StartAngle, EndAngle);
    // Brings both angles from [0, 360) into (-180, 180]; 350 becomes -10. The included angle is
    // already settled and does not change.
    if (NormaliseAngles) {
        if (EndAngle > 180.0) EndAngle -= 360.0;
        if (StartAngle > 180.0) StartAngle -= 360.0;
    }
    // StartAngle ends up as the smaller number, so the included angle cannot be had from EndAngle
    // - StartAngle: angles of 10 and 90 may belong to an arc of 280 degrees. This exchange can
    // also reorder the first two points, so callers must not rely on their picked order.
    if (StartAngle > EndAngle) {
        std::swap(StartAngle, EndAngle);
        const TPoint2D first = Points[0];
        Points[0] = Points[1];
        Points[1] = first;
    }
}

// Takes the values as given, without a new fit. The array is sized first because three points are
// written into it; bounds and local angles are not renewed here.
void TArc::SetFromImgArc(const TImgArc& arc)
{
    SetPointCount(3);
    Radius = arc.Radius;
    Diameter = arc.Diameter;
    ArcLength = arc.ArcLength;
    PixelRadius = arc.PixelRadius;
    StartAngle = arc.StartAngle;
    EndAngle = arc.EndAngle;
    IncludedAngle = arc.Span;
    Center.SetFromImgPoint(arc.Centre);
    Points[0].SetFromImgPoint(arc.Point1);
    Points[1].SetFromImgPoint(arc.Point2);
    Points[2].SetFromImgPoint(arc.Point3);
}

void TArc::CopyToImgArc(TImgArc& arc, bool usePartSystem) const
{
    arc.Radius = Radius;
    arc.Diameter = Diameter;
    arc.ArcLength = ArcLength;
    arc.PixelRadius = PixelRadius;
    arc.Span = IncludedAngle;
    arc.StartAngle = StartAngle;
    arc.EndAngle = EndAngle;
    Center.CopyToImgPoint(arc.Centre, usePartSystem);
    TImgPoint* ends[] = {&arc.Point1, &arc.Point2, &arc.Point3};
    // With fewer than three points, the remaining points of the target keep what they held.
    for (int i = 0; i < 3 && i < PointCount; ++i) Points[i].CopyToImgPoint(*ends[i], usePartSystem);
}

void TArc::EvaluatePosition()
{
    EvaluateCentrePosition(Center, Tolerances[CenterXTolerance], Tolerances[CenterYTolerance],
                           Tolerances[PositionTolerance]);
}

// Gives each value without a nominal of its own the measured value as nominal. HasNominal stays
// false, so such a nominal follows the measurement at the next call. The list must keep the order
// of the tolerance indexes from CenterXTolerance on, as must the one in FillPropertyGrid.
void TArc::SetDefaultNominals()
{
    const double shown[] = {Center.LocalX,  Center.LocalY, Diameter,      Radius,
                            LocalStartAngle, LocalEndAngle, IncludedAngle, ArcLength};
    for (int i = CenterXTolerance; i < ToleranceCount; ++i)
        if (!Tolerances[i].HasNominal) Tolerances[i].Nominal = shown[i - CenterXTolerance];
}

TRect TArc::PixelBox(double pixelRadius) const
{
    return CirclePixelBox(Center, pixelRadius);
}

void TArc::SetPen(TCanvas* canvas, TColor color, int width) const
{
    SetOutlinePen(canvas, PenStyle, color, width);
}

void TArc::DrawCurve(TCanvas* canvas, const TRect& box) const
{
    if (PointCount < 3) return;
    const TPoint2D& p0 = Points[0];
    const TPoint2D& p1 = Points[1];
    const TPoint2D& p2 = Points[2];
    // A canvas arc whose two ends coincide is drawn as a full ellipse, so ends this close are left
    // out. Both distances must be small: 4 by 4 pixels is skipped, 5 by 0 is drawn.
    if (std::abs(p0.PixelX - p1.PixelX) < MinCurveSpan && std::abs(p0.PixelY - p1.PixelY) < MinCurveSpan) return;
    double fx = 0.0;
    double fy = 0.0;
    FootOnLine(p2, ChordLine(p0, p1), fx, fy);
    const bool vertical = p0.X == p1.X;
    const double side = vertical ? fx - p2.X : fy - p2.Y;
    const bool endBefore = vertical ? p1.Y < p0.Y : p1.X < p0.X;
    // For ends (0, 0) and (10, 0) and a third point (5, 5), the foot is (5, 0) and the side value
    // -5. The chord is not vertical and X1 is not below X0, so the last table row applies and the
    // arc is drawn from point 1 to point 0.
    bool fromEnd = false;
    for (const TCurveOrder& o : CurveOrders)
        if (o.Vertical == vertical && o.SideAbove == (side > 0.0) && o.EndBefore == endBefore) fromEnd = o.FromEnd;
    const TPoint2D& from = fromEnd ? p1 : p0;
    const TPoint2D& to = fromEnd ? p0 : p1;
    canvas->Arc(box.Left, box.Top, box.Right, box.Bottom, from.PixelX, from.PixelY, to.PixelX, to.PixelY);
}

// The curve and its points are drawn only when the arc is in view; the centre is drawn regardless
// of that. The scale test guards the division by ViewScale.
void TArc::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, DrawColor, PenWidth);
    if (!(ViewScale >= MinViewScale)) return;
    if (IsInView()) {
        DrawCurve(canvas, PixelBox(Radius / ViewScale));
        for (int i = 0; i < PointCount; ++i) Points[i].Draw(canvas);
    }
    Center.Draw(canvas);
}

// Draws on the first canvas only, with the stored PixelRadius instead of one computed from
// ViewScale, so PixelRadius must be up to date. No view test is made, and at most three points are
// drawn.
void TArc::DrawOnBoth(TCanvas* firstCanvas, TCanvas*)
{
    if (!firstCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(firstCanvas, DrawColor, PenWidth);
    DrawCurve(firstCanvas, PixelBox(PixelRadius));
    for (int i = 0; i < 3 && i < PointCount; ++i) Points[i].Draw(firstCanvas);
    Center.Draw(firstCanvas);
}

void TArc::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, color, width);
    if (!(ViewScale >= MinViewScale)) return;
    if (IsInView()) {
        DrawCurve(canvas, PixelBox(Radius / ViewScale));
        for (int i = 0; i < PointCount; ++i) Points[i].DrawWithPen(canvas, color, width);
    }
    Center.DrawWithPen(canvas, color, width);
}

std::unique_ptr<TElement> TArc::CreateNew() const
{
    return std::make_unique<TArc>();
}

// Handles one click; the caller has already counted it in PickCount, which is only lowered here.
// With three points wanted, clicks 1 and 2 are listed as the ends and click 3 completes the arc.
// Returns true only for the click that completes it; false means that more clicks are needed or
// that this one was refused.
bool TArc::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = std::max(PointsToPick, MinPicks);
    std::vector<TPoint2D>& picked = document.PickedPoints;
    TImgPoint imagePoint;
    auto clicked = [&]() {
        TPoint2D p(x, y, clRed);
        PointPixelToMachine(imagePoint, p, calibration);
        return p;
    };
    if (PickCount >= 1 && PickCount <= wanted - 1) picked.push_back(clicked());
    if (PickCount > wanted) PickCount = wanted;

    // Three points on one line determine no circle. The count goes back to 2, so the next click is
    // again tried as the third point while the two ends are kept.
    if (PickCount == 3 && picked.size() >= 2) {
        const TLine chord = ChordLine(picked[0], picked[1]);
        if (PointOnLine(clicked(), chord)) {
            // The click is not kept; when it was not the last it was listed.
            if (wanted > 3 && picked.size() >= 3) picked.pop_back();
            PickCount = 2;
            ShowMessageText(VmMessage->Slot(SlotSameLine));
            return false;
        }
    }
    // The ends must differ, since the third click is tested against the line through them. The
    // first end stays and the next click is taken as the second.
    if (PickCount == 2 && picked.size() >= 2 && IsSamePosition(picked[0], picked[1])) {
        picked.erase(picked.begin() + 1);
        PickCount = 1;
        ShowMessageText(VmMessage->Slot(SlotSamePoint));
        return false;
    }
    if (PickCount != wanted) return false;

    picked.push_back(clicked());
    TakePickedPoints(picked, wanted, Points, PointCount, imagePoint, calibration);
    // A fit that fails has shown its message; no arc is added from it.
    if (!FitLeastSquares()) {
        // The list and the count are emptied together, so the next click begins a new arc.
        picked.clear();
        PickCount = 0;
        return false;
    }
    FitPixelArc();
    PointMachineToPixel(imagePoint, Center, calibration);
    for (int i = 0; i < PointCount; ++i) Points[i].Refresh(document.Grid);
    Center.Refresh(document.Grid);
    UpdateWorldBounds();

    // The document receives an element of its own, while this object stays behind for the next
    // input. Only the copy is converted to inches, and that happens before its refresh and bounds,
    // which are computed from the converted centre and radius.
    std::unique_ptr<TElement> made = CreateNew();
    if (auto* arc = dynamic_cast<TArc*>(made.get())) {
        *arc = *this;
        if (document.InchFlag) arc->ToInch();
        arc->Refresh(document.Grid);
        arc->UpdateWorldBounds();
        arc->UpdatePixelBounds();
        // Without an image Draw gets a null canvas and shows its message; the element is still
        // added.
        arc->Draw(document.InspectImage ? document.InspectImage->Canvas() : nullptr);
        document.Elements.push_back(std::move(made));
    }
    picked.clear();
    document.CommitNewElement();
    PickCount = 0;
    return true;
}

// The points are converted first and the circle is then fitted to them again, so centre, radius
// and angles follow the new positions. The pixel position of the centre is derived from that fit.
void TArc::PixelToWorld(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].PixelToWorld(grid);
    FitLeastSquares();
    Center.WorldToPixel(grid);
    Center.Refresh(grid);
    UpdateWorldBounds();
}

void TArc::WorldToPixel(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].WorldToPixel(grid);
    Center.WorldToPixel(grid);
    UpdatePixelBounds();
    // With too small a scale, the previous pixel radius is kept.
    if (ViewScale >= MinViewScale) PixelRadius = Radius / ViewScale;
}

// Scales the lengths and their tolerances: a radius of 25.4 mm becomes 1 inch. Angles and angle
// tolerances have no length unit and stay. The centre and the points are converted by the callers,
// so calling this alone would leave the arc inconsistent.
void TArc::ConvertUnit(double factor)
{
    Radius *= factor;
    Diameter *= factor;
    ArcLength *= factor;
    for (int i : {PositionTolerance, CenterXTolerance, CenterYTolerance, DiameterTolerance, RadiusTolerance,
                  ArcLengthTolerance})
        Tolerances[i].ConvertUnit(factor);
}

void TArc::ToInch()
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [](TPoint2D& p) { p.ToInch(); });
    ConvertUnit(MillimetreToInch);
}

void TArc::ToMillimetre()
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [](TPoint2D& p) { p.ToMillimetre(); });
    ConvertUnit(InchToMillimetre);
}

// ReadFromStream expects exactly this order, so a change here needs the same change there. Pixel
// values, bounds and local angles are not part of the record.
void TArc::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    Center.WriteToStream(out);
    for (double v : {Radius, Diameter, StartAngle, EndAngle, IncludedAngle, ArcLength}) WriteRecordValue(out, v);
    WriteRecordValue(out, PointCount);
    for (int i = 0; i < PointCount; ++i) Points[i].WriteToStream(out);
    for (const TStandardValue_Tolerance& record : Tolerances) record.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

void TArc::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the arc as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    // Starts as a copy of the present centre, so whatever the record does not hold is kept. The
    // tolerances below are read the same way.
    TPoint2D center = Center;
    center.ReadFromStream(in);
    double values[6] = {};
    for (double& v : values) ReadRecordValue(in, v);
    int count = 0;
    std::vector<TPoint2D> points;
    // The count precedes the points in the record and decides how many are read.
    if (!ReadRecordCount(in, count) || !ReadPointRecords(in, count, points)) return;
    std::array<TStandardValue_Tolerance, ToleranceCount> records = Tolerances;
    for (TStandardValue_Tolerance& record : records) record.ReadFromStream(in);
    int number = 0;
    bool checked = false;
    ReadRecordValue(in, number);
    ReadRecordFlag(in, checked);
    // A stream that has failed stays failed, so this one test covers the reads before it. Only
    // after it are the members changed.
    if (!in) return;

    Center = center;
    Radius = values[0];
    Diameter = values[1];
    StartAngle = values[2];
    EndAngle = values[3];
    IncludedAngle = values[4];
    ArcLength = values[5];
    AssignPointArray(Points, PointCount, points.data(), count);
    Tolerances = records;
    Number = number;
    Checked = checked;
}

void TArc::DrawLabel(TCanvas* canvas, int index)
{
    DrawFirstPointLabel(Points.get(), PointCount, canvas, index, LabelRect);
}

void TArc::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList, int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

// Fills one row per measured value with value and nominal, and with the excess only when the value
// is out of tolerance. The last row shows the position tolerance.
void TArc::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                            const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    for (int row = 1; row < GridRowCount; ++row)
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[row - 1]));

    const double shown[] = {Center.LocalX,  Center.LocalY, Diameter,      Radius,
                            LocalStartAngle, LocalEndAngle, IncludedAngle, ArcLength};
    for (int i = CenterXTolerance; i < ToleranceCount; ++i) {
        const bool angle = i == StartAngleTolerance || i == EndAngleTolerance || i == IncludedAngleTolerance;
        // Degrees, minutes and seconds are used only for the three angle rows, and only when
        // AngleAsDms is set; lengths keep the plain format.
        auto format = [angle](double v) { return angle && AngleAsDms ? FormatDegMinSec(v) : FormatGridValue(v); };
        const TStandardValue_Tolerance& record = Tolerances[i];
        // The tolerance index is also the row number, so the indexes, RowLabelSlots and the list
        // above must stay in the same order.
        const int row = i;
        stringGrid->SetCell(1, row, format(shown[i - CenterXTolerance]));
        stringGrid->SetCell(2, row, format(record.Nominal));
        if (record.OutOfTolerance) stringGrid->SetCell(3, row, format(record.Excess));
    }
    FillZoneRow(stringGrid, GridRowCount - 1, Tolerances[PositionTolerance]);
}

// Computes the part-system coordinates and angles. A grid that is only shifted does not change
// directions, so the angles are then copied; a rotated one adds its angle, converted from radians
// to degrees. The nominals come last because they take over the local values just computed.
void TArc::MachineToLocal(const TGrid& grid)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.MachineToLocal(grid); });
    if (grid.Rotated || grid.TranslatedAndRotated) {
        const double turn = grid.Angle() * 180.0 / Pi;
        LocalStartAngle = PartSystemAngle(StartAngle, turn);
        LocalEndAngle = PartSystemAngle(EndAngle, turn);
    } else {
        LocalStartAngle = StartAngle;
        LocalEndAngle = EndAngle;
    }
    SetDefaultNominals();
}

// The centre is tried first and wins when the probe matches both it and a point.
bool TArc::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    return Center.HitTest(probe, hit) || HitArrayPoint(Points.get(), PointCount, probe, hit, 1);
}

void TArc::UpdateWorldBounds()
{
    CircleWorldBounds(Center, Radius, WorldBounds);
}

// With too small a scale, both the pixel radius and the old bounds are kept.
void TArc::UpdatePixelBounds()
{
    if (!(ViewScale >= MinViewScale)) return;
    PixelRadius = Radius / ViewScale;
    PixelBounds = PixelBox(PixelRadius);
}

void TArc::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.Refresh(grid); });
    // Done again after the centre has been refreshed, because the pixel box is laid around it.
    UpdatePixelBounds();
}

// The centre has index 0 and the points count from 1, the same starting number HitTest passes on.
void TArc::NumberPoints()
{
    Center.PointIndex = 0;
    NumberArrayPoints(Points.get(), PointCount, 1);
}

void TArc::LocalToMachine(const TGrid& grid)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

// A shift leaves radius, angles and length valid. The bounds are not moved here and must be
// updated afterwards.
void TArc::Translate(double dx, double dy)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

// The centre turns together with the points, so radius, included angle and arc length stay valid.
void TArc::Rotate(double angle)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [angle](TPoint2D& p) { p.Rotate(angle); });
}

void TArc::RotateInGrid(const TGrid& grid, double angle)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}
