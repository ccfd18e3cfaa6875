/*
 * Fits a circle through measured points by least squares and carries the result through
 * tolerances, drawing, the property grid, unit changes and the text record. Clicks enter through
 * SetFromPixel, which gathers picks in the document and, with the last one, runs the machine fit
 * and then the pixel fit. The centre and the points hold machine, part-system and pixel positions
 * side by side, while radius, diameter, area and roundness are plain fields of the circle.
 * Coordinate changes therefore go point by point, and unit changes must also scale those fields.
 * The pixel radius and bounds derive from Radius and ViewScale and need WorldToPixel or Refresh
 * after either changes.
 */
#include "geometry/Circle.h"

#include "geometry/Arc.h"
#include "geometry/Calibrate.h"
#include "geometry/DocumentServices.h"
#include "geometry/Ellipse.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Line.h"
#include "geometry/Matrix.h"
#include "geometry/PointArray.h"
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
#include <string_view>

namespace {

// These numbers index the texts of VmMessage; the text beside each one is what the slot is
// expected to hold.
constexpr int SlotCaption = 569;        // "Circle "
constexpr int SlotSamePoints = 445;     // "Same Points Exsist in Data Structure!!"
constexpr int SlotDataError = 446;      // "Data Structure Error!!"
constexpr int SlotSameLine = 452;       // "Same Line!!"

// Value-grid labels of rows 1 to 12.
constexpr int RowLabelSlots[] = {
    618,  // " Center X "
    619,  // " Center Y "
    570,  // " Diameter "
    571,  // " Radius "
    572,  // " Large Radius "
    573,  // " Small Radius "
    575,  // " Area "
    641,  // " Position tolerance "
    574,  // " Roundness "
    642,  // " Concentricity "
    651,  // " Large Diameter "
    652,  // " Small Diameter "
};
// Rows 0 to 12, with the labels above in rows 1 to 12. FillPropertyGrid reads RowLabelSlots up to
// index GridRowCount - 2, so a new label and this count must change together.
constexpr int GridRowCount = 13;
constexpr int TreeImageIndex = 4;
constexpr TColor DrawColor = RGB(0, 255, 0);
constexpr TColor DrawOnBothColor = RGB(0, 128, 0);

// The point whose part-system position a concentricity is measured from,
// by the datum's type name.
const TPoint2D* PointItself(const TElement& e) { return dynamic_cast<const TPoint2D*>(&e); }
// Null when the element is not a TCircle; the caller then measures nothing. The arc and ellipse
// versions work the same way.
const TPoint2D* CircleCentre(const TElement& e)
{
    const auto* c = dynamic_cast<const TCircle*>(&e);
    return c ? &c->Center : nullptr;
}
const TPoint2D* ArcCentre(const TElement& e)
{
    const auto* a = dynamic_cast<const TArc*>(&e);
    return a ? &a->Center : nullptr;
}
const TPoint2D* EllipseCentre(const TElement& e)
{
    const auto* a = dynamic_cast<const TEllipse*>(&e);
    return a ? &a->Center : nullptr;
}
// Pairs a type name with the function that finds the reference point in an element of that type.
// The point returned belongs to the element and lives no longer than it does.
struct TConcentricityDatum {
    std::string_view TypeName;
    const TPoint2D* (*Reference)(const TElement&);
};
// The names must match GetTypeName letter for letter. An element whose name is not listed gives no
// reference point, so a new kind of datum needs a row here.
constexpr TConcentricityDatum ConcentricityData[] = {
    {"Point2D", &PointItself},
    {"TwoLineCrossPoint", &PointItself},
    {"Circle", &CircleCentre},
    {"Arc", &ArcCentre},
    {"Ellipse", &EllipseCentre},
};

}  // namespace

// Finds the centre and the squared radius of the circle that best satisfies u² + v² + a·u + b·v +
// f = 0, with u and v measured from the mean. It minimises the residual of this equation, not the
// distances to the circle. For (0,0), (6,0) and (0,6) the mean is (2,2) and the solution a = b =
// -2, f = -16; the centre is (2+1, 2+1) = (3,3) and r2 = 1 + 1 + 16 = 18. The outputs are written
// only on success, so after false they hold what the caller put there.
bool FitCircleCentre(const std::vector<double>& x, const std::vector<double>& y, double& cx, double& cy,
                     double& r2)
{
    const int n = static_cast<int>(x.size());
    if (n < 3 || y.size() != x.size()) return false;
    // About the mean the normal equations stay well conditioned however far
    // the circle lies from the machine origin and however small it is; the
    // circle found is the same.
    double mx = 0.0;
    double my = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    // One row for each point: a·u + b·v + f = -(u² + v²). The equation is linear in a, b and f, so
    // one solution step is enough and no starting guess is needed.
    Matrix m(n, 3);
    Matrix rhs(n, 1);
    for (int i = 0; i < n; ++i) {
        const double u = x[i] - mx;
        const double v = y[i] - my;
        m.RowPtr[i][0] = u;
        m.RowPtr[i][1] = v;
        m.RowPtr[i][2] = 1.0;
        rhs.RowPtr[i][0] = -(u * u + v * v);
    }
    // Normal equations: p = (MᵀM)⁻¹Mᵀ·rhs holds a, b and f in rows 0 to 2.
    const Matrix mt = m.Transpose();
    const Matrix inverse = (mt * m).Inverse();
    // All positions in one place or on one line: no circle.
    if (inverse.InverseFailed()) return false;
    const Matrix p = (inverse * mt) * rhs;
    // Completing the square puts the centre at (-a/2, -b/2) relative to the mean; the mean is
    // added back below. The squared radius needs no shift, so it is worked out from the relative
    // centre.
    const double u0 = -p.RowPtr[0][0] / 2.0;
    const double v0 = -p.RowPtr[1][0] / 2.0;
    const double f = p.RowPtr[2][0];
    // Coordinates that are not finite, or an overflow in the squares, end here and not in the
    // circle's fields.
    if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(f)) return false;
    cx = mx + u0;
    cy = my + v0;
    r2 = u0 * u0 + v0 * v0 - f;
    return true;
}

TCircle::TCircle()
    : Area(0.0),
      MaxRadius(0.0),
      MinRadius(0.0),
      Roundness(0.0),
      Diameter(0.0),
      PixelRadius(0.0),
      TypeName("Circle"),
      Radius(0.0),
      LargeDiameter(0.0),
      SmallDiameter(0.0),
      PointCount(0),
      RefitResult(false)
{
}

// Delegating to the default constructor gives Assign an empty circle with PointCount 0 to work on,
// and zeros for the fields Assign does not copy.
TCircle::TCircle(const TCircle& other) : TCircle()
{
    Assign(other);
}

TCircle& TCircle::operator=(const TCircle& other)
{
    Assign(other);
    return *this;
}

// Copies the geometry, points, bounds, tolerances and the Checked flag. Number, RefitResult and
// the large and small diameters are not copied; the two diameters are worked out again by
// FillPropertyGrid. A field added to the class has to be added here too, since both the copy
// constructor and the assignment rely on it.
void TCircle::Assign(const TCircle& other)
{
    if (&other == this) return;
    TypeName = "Circle";
    Center = other.Center;
    Radius = other.Radius;
    PixelRadius = other.PixelRadius;
    Diameter = other.Diameter;
    AssignPointArray(Points, PointCount, other.Points.get(), other.PointCount);
    Area = other.Area;
    MaxRadius = other.MaxRadius;
    MinRadius = other.MinRadius;
    Roundness = other.Roundness;
    PixelBounds = other.PixelBounds;
    WorldBounds = other.WorldBounds;
    CopyTolerances(other);
    Checked = other.Checked;
}

void TCircle::CopyTolerances(const TCircle& other)
{
    for (int i = 0; i < ToleranceCount; ++i) Tolerances[i] = other.Tolerances[i];
}

void TCircle::SetPointCount(int n)
{
    ResizePointArray(Points, PointCount, n);
}

// Takes over a circle already measured in the image. Its single point is the centre, which is too
// few for FitLeastSquares, so the lengths must come from the image circle. Roundness is recomputed
// from the two radii and not taken from Deviation. PixelRadius is left for WorldToPixel to set.
void TCircle::SetFromImgCircle(const TImgCircle& circle)
{
    SetPointCount(1);
    Points[0].SetFromImgPoint(circle.Centre);
    Center.SetFromImgPoint(circle.Centre);
    Radius = circle.Radius;
    Diameter = circle.Diameter;
    Area = circle.Area;
    MaxRadius = circle.MaxDistance;
    MinRadius = circle.MinDistance;
    Roundness = MaxRadius - MinRadius;
}

// Only the centre depends on the choice of coordinate system; the lengths are the same in both.
// Roundness travels as Deviation.
void TCircle::CopyToImgCircle(TImgCircle& circle, bool usePartSystem) const
{
    Center.CopyToImgPoint(circle.Centre, usePartSystem);
    circle.Radius = Radius;
    circle.Diameter = Diameter;
    circle.Area = Area;
    circle.MaxDistance = MaxRadius;
    circle.MinDistance = MinRadius;
    circle.Deviation = Roundness;
}

// Fits the circle to the machine coordinates of all its points, then derives the lengths. Centre,
// Radius and Diameter are stored before the range checks, so false does not mean that the circle
// is unchanged. Callers must go by the result.
bool TCircle::FitLeastSquares()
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
    Radius = std::sqrt(std::fabs(r2));
    Diameter = 2.0 * Radius;
    // Written as a negated comparison so that a NaN scale is refused as well as one too small to
    // divide by. This exit shows no message.
    if (!(ViewScale >= MinViewScale)) return false;
    PixelRadius = Radius / ViewScale;
    // The limit turns away nearly straight point sets, whose fitted radius grows very large. The
    // negated form also catches NaN.
    if (!(Radius > 0.0 && Radius <= MaxFitRadius && r2 > 0.0)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    // Three points determine the circle exactly, so their distances would differ from Radius by
    // rounding alone. Setting the values directly gives a roundness of exactly 0.
    if (PointCount == 3) {
        MaxRadius = Radius;
        MinRadius = Radius;
        Roundness = 0.0;
    } else {
        // Roundness is the spread of the point distances from the fitted centre: distances between
        // 4.98 and 5.03 give 0.05. The first point seeds both extremes, so values from an earlier
        // fit cannot survive.
        for (int i = 0; i < PointCount; ++i) {
            const double dx = Points[i].X - Center.X;
            const double dy = Points[i].Y - Center.Y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (i == 0 || d < MinRadius) MinRadius = d;
            if (i == 0 || d > MaxRadius) MaxRadius = d;
        }
        Roundness = MaxRadius - MinRadius;
    }
    Area = Radius * Radius * Pi;
    return true;
}

// Repeats the fit on pixel positions for display. The centre is cut to whole pixels while
// PixelRadius keeps its fraction; machine values are not touched.
bool TCircle::FitPixelCircle()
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
    PixelRadius = std::sqrt(std::fabs(r2));
    if (!(PixelRadius > 0.0 && PixelRadius <= MaxFitRadius && r2 > 0.0)) {
        ShowMessageText(VmMessage->Slot(SlotDataError));
        return false;
    }
    return true;
}

bool TCircle::HasThreeDistinctPoints() const
{
    // The picks counted are the first PointsToPick points; a circle holding
    // fewer is judged on the points it has.
    return DistinctPointCount(Points.get(), std::clamp(PointsToPick, 0, PointCount), false) >= 3;
}

bool TCircle::HasThreePixelDistinctPoints() const
{
    return DistinctPointCount(Points.get(), std::clamp(PointsToPick, 0, PointCount), true) >= 3;
}

bool TCircle::AllPointsOnLine(const TLine& line) const
{
    return AllArrayPointsOnLine(Points.get(), PointCount, line);
}

// Judges the circle against its tolerance records. The entries of measured must stand in the order
// of the tolerance indices up to AreaTolerance; SetDefaultNominals and FillPropertyGrid repeat the
// same list, so all three change together. Concentricity comes last because it ends early without
// a datum.
void TCircle::EvaluateTolerances(const std::vector<std::unique_ptr<TElement>>& elements)
{
    const double measured[] = {Center.LocalX, Center.LocalY, Diameter, Radius, MaxRadius, MinRadius, Area};
    for (int i = 0; i <= AreaTolerance; ++i) Tolerances[i].Evaluate(measured[i]);
    EvaluatePosition();
    EvaluateRoundness();
    TStandardValue_Tolerance& record = Tolerances[ConcentricityTolerance];
    if (!record.HasDatum) return;
    // The datum index comes from the file or the tolerance form; one outside
    // the list names no element.
    if (record.DatumIndex < 0 || static_cast<size_t>(record.DatumIndex) >= elements.size()) {
        record.Datum = nullptr;
        return;
    }
    // The pointer is borrowed: the list owns the element. It is looked up again from the index at
    // each evaluation, because the list may have changed in between.
    record.Datum = elements[static_cast<size_t>(record.DatumIndex)].get();
    EvaluateConcentricity();
}

void TCircle::EvaluatePosition()
{
    EvaluateCentrePosition(Center, Tolerances[CenterXTolerance], Tolerances[CenterYTolerance],
                           Tolerances[PositionTolerance]);
}

void TCircle::EvaluateRoundness()
{
    // The nominal flag stays as it stands; the circle's own record keeps the
    // roundness.
    Tolerances[RoundnessTolerance].EvaluateZone(Roundness, TStandardValue_Tolerance::ZoneNominal::LeaveFlag);
}

void TCircle::EvaluateConcentricity()
{
    TStandardValue_Tolerance& record = Tolerances[ConcentricityTolerance];
    if (!record.Datum) return;
    const AnsiString name = record.Datum->GetTypeName();
    const TPoint2D* reference = nullptr;
    // An unlisted type, or a cast that fails, leaves the reference null, and the record then keeps
    // its previous result.
    for (const TConcentricityDatum& d : ConcentricityData)
        if (d.TypeName == name.str()) reference = d.Reference(*record.Datum);
    if (!reference) return;
    // Both positions are in the part system. A reference at (10, 5) and a centre at (10.03, 4.96)
    // give offsets of 0.03 and 0.04.
    const double dx = std::fabs(reference->LocalX - Center.LocalX);
    const double dy = std::fabs(reference->LocalY - Center.LocalY);
    record.EvaluateZone(TStandardValue_Tolerance::PositionZone(dx, dy));
}

// Gives records without a nominal the measured value. HasNominal is not set here, so such a
// nominal follows the measurement at the next call, while one marked as given stays.
void TCircle::SetDefaultNominals()
{
    const double measured[] = {Center.LocalX, Center.LocalY, Diameter, Radius, MaxRadius, MinRadius, Area};
    for (int i = 0; i <= AreaTolerance; ++i)
        if (!Tolerances[i].HasNominal) Tolerances[i].Nominal = measured[i];
}

TRect TCircle::PixelBox() const
{
    return CirclePixelBox(Center, PixelRadius);
}

void TCircle::SetPen(TCanvas* canvas, TColor color, int width) const
{
    SetOutlinePen(canvas, PenStyle, color, width);
}

// The outline and the points are skipped when the circle is out of view; the centre is drawn
// regardless.
void TCircle::Draw(TCanvas* canvas)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, DrawColor, PenWidth);
    if (IsInView()) {
        canvas->Ellipse(PixelBox());
        for (int i = 0; i < PointCount; ++i) Points[i].Draw(canvas);
    }
    Center.Draw(canvas);
}

// The first canvas is required, the second optional. There is no view check here, and the second
// outline is drawn in black.
void TCircle::DrawOnBoth(TCanvas* firstCanvas, TCanvas* secondCanvas)
{
    if (!firstCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(firstCanvas, DrawOnBothColor, PenWidth);
    firstCanvas->Ellipse(PixelBox());
    for (int i = 0; i < PointCount; ++i) Points[i].DrawOnBoth(firstCanvas, secondCanvas);
    Center.Draw(firstCanvas);
    if (!secondCanvas) return;
    SetPen(secondCanvas, clBlack, PenWidth);
    secondCanvas->Ellipse(PixelBox());
}

void TCircle::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetPen(canvas, color, width);
    if (IsInView()) {
        canvas->Ellipse(PixelBox());
        for (int i = 0; i < PointCount; ++i) Points[i].DrawWithPen(canvas, color, width);
    }
    Center.DrawWithPen(canvas, color, width);
}

// An empty circle of the same type, not a copy; the caller owns it.
std::unique_ptr<TElement> TCircle::CreateNew() const
{
    return std::make_unique<TCircle>();
}

// Handles one click and returns true only when it completed a circle. PickCount is advanced
// outside this method, before the call. With three points wanted, counts 1 and 2 store the click
// and return false; count 3 stores it and fits; a count of 5 is first cut to 3 and handled as the
// last click; 0 does nothing.
bool TCircle::SetFromPixel(int x, int y, TDocumentServices& document, const TCalibrate& calibration)
{
    const int wanted = PointsToPick;
    TImgPoint imagePoint;
    auto pick = [&]() {
        TPoint2D p(x, y, clRed);
        PointPixelToMachine(imagePoint, p, calibration);
        document.PickedPoints.push_back(p);
    };
    // Stops one short of the wanted number, because the last click is stored further down;
    // including it here would store it twice.
    if (PickCount >= 1 && PickCount <= wanted - 1) pick();
    if (PickCount > wanted) PickCount = wanted;
    if (PickCount != wanted) return false;

    pick();
    const int taken = TakePickedPoints(document.PickedPoints, wanted, Points, PointCount, imagePoint, calibration);
    // Every refusal ends through here, so the next click starts a new set of picks. It returns
    // false so that callers can return its result directly.
    auto endInput = [&document]() {
        document.PickedPoints.clear();
        PickCount = 0;
        return false;
    };
    auto refuse = [&](int slot) {
        ShowMessageText(VmMessage->Slot(slot));
        return endInput();
    };
    if (!HasThreeDistinctPoints()) return refuse(SlotSamePoints);

    // Picks can be distinct and still give no usable circle. Too close together gets the same
    // message as repeated points; on one line has its own.
    switch (PickSpread(document, Points.get(), taken)) {
    case TPickSpread::TooClose: return refuse(SlotSamePoints);
    case TPickSpread::OnOneLine: return refuse(SlotSameLine);
    case TPickSpread::Spread: break;
    }

    // A fit that fails has shown its message; no circle is added from it.
    if (!FitLeastSquares()) return endInput();
    // The machine fit alone decides whether the circle is kept, so this result is not used. It
    // runs after that fit because both write PixelRadius and the pixel fit is meant to stand.
    FitPixelCircle();
    PointMachineToPixel(imagePoint, Center, calibration);
    document.PickedPoints.clear();

    // This is the document's own scratch element, overwritten by the next circle picked. Of the
    // centre, only machine X and Y are set.
    TImgCircle& scratch = document.ImgCircle;
    scratch.Centre.X = Center.X;
    scratch.Centre.Y = Center.Y;
    scratch.Radius = Radius;
    scratch.Diameter = Diameter;
    scratch.Area = Area;
    scratch.MaxDistance = MaxRadius;
    scratch.MinDistance = MinRadius;
    scratch.Deviation = Roundness;
    document.AddImageElement(&scratch);
    PickCount = 0;
    return true;
}

// The points are converted and the circle fitted again from them, so the lengths follow the new
// positions. RefitResult keeps the outcome; the centre's refresh and the world bounds are skipped
// when the fit fails.
void TCircle::PixelToWorld(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].PixelToWorld(grid);
    RefitResult = FitLeastSquares();
    if (RefitResult) {
        Center.Refresh(grid);
        UpdateWorldBounds();
    }
}

// The centre is converted before the bounds are updated, because the pixel box is built around its
// pixel position.
void TCircle::WorldToPixel(const TGrid& grid)
{
    for (int i = 0; i < PointCount; ++i) Points[i].WorldToPixel(grid);
    Center.WorldToPixel(grid);
    UpdatePixelBounds();
    if (ViewScale >= MinViewScale) PixelRadius = Radius / ViewScale;
}

// Scales the lengths and tolerances only; ToInch and ToMillimetre convert the centre and points
// themselves. Areas take the square of the factor: with 25.4, a length of 1 becomes 25.4 and an
// area of 1 becomes 645.16. The circle's unit is not recorded here, so a second call scales again.
void TCircle::ConvertUnit(double factor)
{
    Area *= factor * factor;
    MaxRadius *= factor;
    MinRadius *= factor;
    Roundness *= factor;
    Diameter *= factor;
    Radius *= factor;
    for (int i = 0; i < ToleranceCount; ++i)
        Tolerances[i].ConvertUnit(i == AreaTolerance ? factor * factor : factor);
}

void TCircle::ToInch()
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [](TPoint2D& p) { p.ToInch(); });
    ConvertUnit(MillimetreToInch);
}

void TCircle::ToMillimetre()
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [](TPoint2D& p) { p.ToMillimetre(); });
    ConvertUnit(InchToMillimetre);
}

// The order is the record format and must match ReadFromStream item by item, with the count ahead
// of the points. Pixel radius and bounds are not stored, since they follow from the view.
void TCircle::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    Center.WriteToStream(out);
    WriteRecordValue(out, Radius);
    WriteRecordValue(out, Area);
    WriteRecordValue(out, MaxRadius);
    WriteRecordValue(out, MinRadius);
    WriteRecordValue(out, Roundness);
    WriteRecordValue(out, Diameter);
    WriteRecordValue(out, PointCount);
    for (int i = 0; i < PointCount; ++i) Points[i].WriteToStream(out);
    for (const TStandardValue_Tolerance& record : Tolerances) record.WriteToStream(out);
    WriteRecordValue(out, Number);
    WriteRecordFlag(out, Checked);
}

// Reads the items in the order WriteToStream puts them. The values ahead of the points go straight
// into the circle, so a record that breaks off in the points leaves those new while points,
// tolerances, number and flag stay old.
void TCircle::ReadFromStream(std::istream& in)
{
    if (!ReadRecordTypeName(in, TypeName)) return;
    Center.ReadFromStream(in);
    ReadRecordValue(in, Radius);
    ReadRecordValue(in, Area);
    ReadRecordValue(in, MaxRadius);
    ReadRecordValue(in, MinRadius);
    ReadRecordValue(in, Roundness);
    ReadRecordValue(in, Diameter);
    int count = 0;
    if (!ReadRecordCount(in, count)) return;
    // The points replace the old ones only when all of them could be read;
    // what is allocated follows what the file holds, not the count it
    // announces.
    std::vector<TPoint2D> points;
    if (!ReadPointRecords(in, count, points)) return;
    AssignPointArray(Points, PointCount, points.data(), count);
    for (TStandardValue_Tolerance& record : Tolerances) record.ReadFromStream(in);
    ReadRecordValue(in, Number);
    ReadRecordFlag(in, Checked);
}

void TCircle::DrawLabel(TCanvas* canvas, int index)
{
    DrawFirstPointLabel(Points.get(), PointCount, canvas, index, LabelRect);
}

void TCircle::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView, std::vector<TTreeNode*>& nodeList,
                          int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

void TCircle::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption, int index,
                               const ExportItemFlags& flags)
{
    // Rows 11 and 12 have no output items of their own: they follow the
    // flags after the circle's ten.
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    for (int row = 1; row < GridRowCount; ++row)
        stringGrid->SetCell(0, row, VmMessage->Slot(RowLabelSlots[row - 1]));

    const double measured[] = {Center.LocalX, Center.LocalY, Diameter, Radius, MaxRadius, MinRadius, Area};
    for (int i = 0; i <= AreaTolerance; ++i) FillValueRow(stringGrid, i + 1, measured[i], Tolerances[i]);
    // Zone rows follow the value rows, each in row index + 1. Without a datum the concentricity
    // row shows its label and no values.
    for (int i = PositionTolerance; i < ToleranceCount; ++i) {
        if (i == ConcentricityTolerance && !Tolerances[i].HasDatum) continue;
        FillZoneRow(stringGrid, i + 1, Tolerances[i]);
    }
    LargeDiameter = 2.0 * MaxRadius;
    SmallDiameter = 2.0 * MinRadius;
    // These two have no tolerance record, so the same number fills columns 1 and 2. A MaxRadius of
    // 5.03 shows as a large diameter of 10.06.
    for (auto [row, value] : {std::pair{11, LargeDiameter}, {12, SmallDiameter}}) {
        stringGrid->SetCell(1, row, FormatGridValue(value));
        stringGrid->SetCell(2, row, FormatGridValue(value));
    }
}

// The part-system coordinates must be current before the default nominals are taken, because the
// centre's nominals come from them.
void TCircle::MachineToLocal(const TGrid& grid)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.MachineToLocal(grid); });
    SetDefaultNominals();
    EvaluateRoundness();
}

// The centre is tried first and wins over a point at the same place. The 1 is the index of the
// first point, matching NumberPoints, where the centre is 0.
bool TCircle::HitTest(const TPoint2D& probe, TPoint2D& hit)
{
    return Center.HitTest(probe, hit) || HitArrayPoint(Points.get(), PointCount, probe, hit, 1);
}

void TCircle::UpdateWorldBounds()
{
    CircleWorldBounds(Center, Radius, WorldBounds);
}

// With an unusable scale the old radius and box stay. PixelRadius is set first because PixelBox
// reads it.
void TCircle::UpdatePixelBounds()
{
    if (!(ViewScale >= MinViewScale)) return;
    PixelRadius = Radius / ViewScale;
    PixelBounds = PixelBox();
}

// The bounds are worked out a second time because the centre is refreshed after WorldToPixel has
// set them.
void TCircle::Refresh(const TGrid& grid)
{
    WorldToPixel(grid);
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.Refresh(grid); });
    UpdatePixelBounds();
}

void TCircle::NumberPoints()
{
    Center.PointIndex = 0;
    NumberArrayPoints(Points.get(), PointCount, 1);
}

void TCircle::LocalToMachine(const TGrid& grid)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid](TPoint2D& p) { p.LocalToMachine(grid); });
}

// Moves positions only. Shifting or turning leaves radius, area and roundness valid, but the
// stored bounds stay where they were until UpdateWorldBounds and UpdatePixelBounds run. The same
// holds for Rotate and RotateInGrid.
void TCircle::Translate(double dx, double dy)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [dx, dy](TPoint2D& p) { p.Translate(dx, dy); });
}

void TCircle::Rotate(double angle)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [angle](TPoint2D& p) { p.Rotate(angle); });
}

void TCircle::RotateInGrid(const TGrid& grid, double angle)
{
    ForCentreAndPoints(Center, Points.get(), PointCount, [&grid, angle](TPoint2D& p) { p.RotateInGrid(grid, angle); });
}

// The radii must be exactly equal, without tolerance, so two fits of the same hole from different
// picks usually count as different circles. Points and tolerances are not compared.
bool IsSameCircle(const TCircle& a, const TCircle& b)
{
    return IsSamePosition(a.Center, b.Center) && a.Radius == b.Radius;
}
