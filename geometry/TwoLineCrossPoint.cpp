/*
 * Computes where two lines cross and the angle between them, and shows the result as a point with
 * an arc around it. Intersect stores copies of the lines and sets the position; MeasureAngle then
 * places four sector points on a circle about the crossing and reads the angle from their
 * directions. Construct runs both on the work object and copies its state into a new element for
 * the document. World coordinates have Y upward and pixels have Y downward, so each has its own
 * bounds update, and drawing uses the pixel values.
 */
#include "geometry/TwoLineCrossPoint.h"

#include "geometry/Circle.h"
#include "geometry/CircleLineCrossPoints.h"
#include "geometry/DocumentServices.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/RecordStream.h"
#include "geometry/ViewSettings.h"
#include "geometry/PolarAngle.h"
#include "platform/vcl/Grids.h"
#include "geometry/ExportItemFlags.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <vector>

namespace {

constexpr int SlotCaption = 565;            // "Two Lines Intersection "
constexpr int SlotX = 567;                  // " X "
constexpr int SlotY = 568;                  // " Y "
constexpr int SlotAngle = 566;              // " Angle "
constexpr int SlotPositionTolerance = 641;  // " Position tolerance "
// Rows 1 to 4 are filled in FillPropertyGrid, after row 0; another value row needs a larger count
// here.
constexpr int GridRowCount = 5;
constexpr int TreeImageIndex = 1;
constexpr TColor ArcColor = clAqua;
// Arm lengths shorter than this do not set the arc radius.
constexpr double MinArm = 0.1;
// Keeps the arc a tenth short of the arm it is sized from: an arm of 10 gives a radius of 9.
constexpr double ArmShare = 0.9;
constexpr double DefaultArcRadius = 10.0;
// Enters only the area of the helper circle in BuildSectors, not the angle.
constexpr double AreaPi = 3.1415926535;

// Inset of each sector's arc as a share of the radius, and its ends: the
// sector points the arc runs from and to, counter-clockwise.
struct TSectorArc {
    double Inset;
    int From;
    int To;
};
// Indexed by SectorMode - 1. Modes 1 and 2 are the two complementary arcs between points 0 and 1,
// modes 3 and 4 those between points 1 and 2. The insets keep the arcs apart when all are drawn:
// at a radius of 50 pixels they are 0, 10, 20 and 30 pixels.
constexpr TSectorArc SectorArcs[4] = {{0.0, 0, 1}, {0.2, 1, 0}, {0.4, 1, 2}, {0.6, 2, 1}};

double Distance(const TPoint2D& a, const TPoint2D& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Moves the line's end nearer to p (the end on a tie) onto p and answers the
// distance from p to the other end, both taken from the ends as they were.
double MoveNearerEnd(TLine& line, const TPoint2D& p, const TPoint2D& start, const TPoint2D& end)
{
    double other = 0.0;
    // For a line from X 0 to X 10 and p at X 15, the end is 5 away and the start 15, so the end
    // moves to 15 and the answer is 15.
    if (Distance(p, end) <= Distance(p, start)) {
        line.End = p;
        other = Distance(p, start);
    } else {
        line.Start = p;
        other = Distance(p, end);
    }
    // BuildSectors compares the lengths of the moved lines to size the arc, so the length must
    // follow the new end at once.
    line.UpdateLength();
    return other;
}

}  // namespace

TTwoLineCrossPoint::TTwoLineCrossPoint()
    : ShowAllSectors(false), Angle(0.0), TypeName("TwoLineCrossPoint"), ArcRadius(0.0), SectorMode(1)
{
}

// Starts from the defaults because Assign does not copy ShowAllSectors or TypeName, which would
// otherwise be left at no defined choice of this class.
TTwoLineCrossPoint::TTwoLineCrossPoint(const TTwoLineCrossPoint& other) : TTwoLineCrossPoint()
{
    Assign(other);
}

TTwoLineCrossPoint& TTwoLineCrossPoint::operator=(const TTwoLineCrossPoint& other)
{
    Assign(other);
    return *this;
}

void TTwoLineCrossPoint::Assign(const TTwoLineCrossPoint& other)
{
    if (&other == this) return;
    TPoint2D::Assign(other);
    CommonBounds = other.CommonBounds;
    Line1 = other.Line1;
    Line2 = other.Line2;
    Angle = other.Angle;
    for (size_t i = 0; i < SectorPoints.size(); ++i) {
        SectorPoints[i].Point = other.SectorPoints[i].Point;
        SectorPoints[i].Angle = other.SectorPoints[i].Angle;
    }
    ArcRadius = other.ArcRadius;
    ArcTopLeft = other.ArcTopLeft;
    ArcBottomRight = other.ArcBottomRight;
    SectorMode = other.SectorMode;
    CopyTolerances(other);
    Checked = other.Checked;
}

void TTwoLineCrossPoint::CopyTolerances(const TTwoLineCrossPoint& other)
{
    TPoint2D::CopyTolerances(other);
    AngleTolerance = other.AngleTolerance;
}

// Line1 and Line2 are replaced even when the answer is false; X and Y change only when a crossing
// is found.
bool TTwoLineCrossPoint::Intersect(const TLine& line1, const TLine& line2)
{
    Line1 = line1;
    Line2 = line2;
    double x = 0.0;
    double y = 0.0;
    if (!LineCrossing(Line1, Line2, x, y)) return false;
    X = x;
    Y = y;
    return true;
}

// The arguments serve only for the length test; the work is done on Line1 and Line2, so Intersect
// must have run with the same lines first. With a length of zero the sectors and Angle keep their
// earlier values.
void TTwoLineCrossPoint::MeasureAngle(const TLine& line1, const TLine& line2)
{
    if (line1.Length == 0.0 || line2.Length == 0.0) return;
    BuildSectors();
    ComputeAngle();
}

// The box around both lines. Top is the larger Y, hence the maximum for Top and the minimum for
// Bottom. ClassifyCrossing relies on these bounds and on those of the two lines, so this has to
// run before it.
void TTwoLineCrossPoint::UpdateCommonBounds()
{
    Line1.UpdateWorldBounds();
    Line2.UpdateWorldBounds();
    const TDoubleRect& a = Line1.WorldBounds;
    const TDoubleRect& b = Line2.WorldBounds;
    CommonBounds.Left = std::min(a.Left, b.Left);
    CommonBounds.Top = std::max(a.Top, b.Top);
    CommonBounds.Right = std::max(a.Right, b.Right);
    CommonBounds.Bottom = std::min(a.Bottom, b.Bottom);
}

// Tells BuildSectors which lines to extend to the crossing: 0 none, 1 Line1, 2 Line2, 3 both. A
// point on the edge of the common box counts as outside it and gives 3.
int TTwoLineCrossPoint::ClassifyCrossing() const
{
    auto strictlyInside = [this](const TDoubleRect& r) {
        return X > r.Left && X < r.Right && Y > r.Bottom && Y < r.Top;
    };
    if (!strictlyInside(CommonBounds)) return 3;
    if (strictlyInside(Line1.WorldBounds) && strictlyInside(Line2.WorldBounds)) return 0;
    const TDoubleRect& b1 = Line1.WorldBounds;
    // Line1 is tested first, so 1 also covers a crossing outside both lines' boxes but inside the
    // common one.
    if (X < b1.Left || X > b1.Right || Y < b1.Bottom || Y > b1.Top) return 1;
    return 2;
}

// The edges count as inside: the box of a level or upright line can have no height or width, and a
// strict test would then reject even the line's own points.
bool TTwoLineCrossPoint::IsWithinLineBounds(double x, double y, const TLine& line)
{
    const TDoubleRect& b = line.WorldBounds;
    return b.Left <= x && x <= b.Right && b.Bottom <= y && y <= b.Top;
}

// Extends the lines to the crossing where needed, sizes the arc from the arms, cuts both lines
// with a circle of that radius and orders the resulting points by angle. Line1 and Line2 may have
// changed ends afterwards. ComputeAngle depends on the order left here.
void TTwoLineCrossPoint::BuildSectors()
{
    UpdateCommonBounds();
    // Copies of the crossing and of the original ends, so that arm lengths are still measured from
    // them after MoveNearerEnd has changed a line.
    const TPoint2D p = *this;
    const TPoint2D s1 = Line1.Start;
    const TPoint2D e1 = Line1.End;
    const TPoint2D s2 = Line2.Start;
    const TPoint2D e2 = Line2.End;

    const int crossing = ClassifyCrossing();
    if (crossing == 3) {
        MoveNearerEnd(Line1, p, s1, e1);
        MoveNearerEnd(Line2, p, s2, e2);
        // Each line now has one end on the crossing, so its length is its only arm. Lengths of 20
        // and 10 give a radius of 9.
        ArcRadius = ArmShare * (Line1.Length < Line2.Length ? Line1.Length : Line2.Length);
    } else {
        std::vector<double> arms;
        if (crossing == 1) {
            // The extended line has a single arm from the crossing; the other line adds one arm on
            // each side.
            arms.push_back(MoveNearerEnd(Line1, p, s1, e1));
            arms.push_back(Distance(p, s2));
            arms.push_back(Distance(p, e2));
        } else if (crossing == 2) {
            arms.push_back(MoveNearerEnd(Line2, p, s2, e2));
            arms.push_back(Distance(p, s1));
            arms.push_back(Distance(p, e1));
        } else {
            arms = {Distance(p, s1), Distance(p, e1), Distance(p, s2), Distance(p, e2)};
        }
        // In ascending order the first arm that is long enough is the shortest usable one. Arms
        // 0.05, 8, 12 and 20 skip the 0.05 and give 7.2; when all are below 0.1 the default radius
        // of 10 stays.
        std::sort(arms.begin(), arms.end());
        ArcRadius = DefaultArcRadius;
        for (double arm : arms)
            if (arm >= MinArm) {
                ArcRadius = ArmShare * arm;
                break;
            }
    }
    // The ends may have moved, and the sector points are tested against these boxes below.
    Line1.UpdateWorldBounds();
    Line2.UpdateWorldBounds();

    // Describes an exact circle: the largest and smallest distances equal the radius and the
    // deviation is zero.
    TImgCircle image;
    image.Centre.X = X;
    image.Centre.Y = Y;
    image.Radius = ArcRadius;
    image.Diameter = 2.0 * ArcRadius;
    image.Area = AreaPi * ArcRadius * ArcRadius;
    image.MaxDistance = ArcRadius;
    image.MinDistance = ArcRadius;
    image.Deviation = 0.0;
    TCircle circle;
    circle.SetFromImgCircle(image);

    // The sector point toward the line's segment (index toward) and the one
    // opposite it (index away).
    auto place = [this, &circle](const TLine& line, int toward, int away) {
        TCircleLineCrossPoints crossings;
        double tx = 0.0;
        double ty = 0.0;
        double ax = 0.0;
        double ay = 0.0;
        // Worked out from the ends, since MoveNearerEnd updates the length but not the line's
        // stored mid point.
        const double midX = (line.Start.X + line.End.X) * 0.5;
        const double midY = (line.Start.Y + line.End.Y) * 0.5;
        if (crossings.Intersect(line, circle)) {
            const TPoint2D& first = crossings;
            const TPoint2D& second = crossings.SecondPoint;
            // When the lines cross in mid-segment both points can lie within the box; the first
            // crossing then counts as the one toward the segment.
            bool firstToward = IsWithinLineBounds(first.X, first.Y, line);
            if (!firstToward && !IsWithinLineBounds(second.X, second.Y, line)) {
                // Neither lies on the segment (an arc wider than the arm): the
                // one on the segment's side of the crossing point.
                firstToward = std::hypot(first.X - midX, first.Y - midY) <=
                              std::hypot(second.X - midX, second.Y - midY);
            }
            const TPoint2D& t = firstToward ? first : second;
            const TPoint2D& a = firstToward ? second : first;
            tx = t.X;
            ty = t.Y;
            ax = a.X;
            ay = a.Y;
        } else {
            // The circle is centred on the line, so this does not happen for
            // lines Intersect accepted; the points are then put on the line
            // at ArcRadius, toward the segment and away from it.
            double ux = line.End.X - line.Start.X;
            double uy = line.End.Y - line.Start.Y;
            const double n = std::hypot(ux, uy);
            // A line without length has no direction, so the X axis stands in and the division by
            // zero is avoided.
            ux = n > 0.0 ? ux / n : 1.0;
            uy = n > 0.0 ? uy / n : 0.0;
            // A negative product means the direction points away from the segment. With the mid
            // point 5 to the left of the crossing and direction (1, 0) it is -5, and the direction
            // becomes (-1, 0).
            if ((midX - X) * ux + (midY - Y) * uy < 0.0) {
                ux = -ux;
                uy = -uy;
            }
            tx = X + ArcRadius * ux;
            ty = Y + ArcRadius * uy;
            ax = X - ArcRadius * ux;
            ay = Y - ArcRadius * uy;
        }
        SectorPoints[toward].Point.X = tx;
        SectorPoints[toward].Point.Y = ty;
        // The direction seen from the crossing, in radians; ComputeAngle turns differences of
        // these into degrees.
        SectorPoints[toward].Angle = PolarAngle(tx - X, ty - Y);
        SectorPoints[away].Point.X = ax;
        SectorPoints[away].Point.Y = ay;
        SectorPoints[away].Angle = PolarAngle(ax - X, ay - Y);
    };
    // Each line takes two indices that are two apart, so points 0 and 2 face each other across the
    // crossing, as do 1 and 3.
    place(Line1, 0, 2);
    place(Line2, 1, 3);

    // Puts the smaller angle of the first two points at index 0. Both pairs are exchanged
    // together, so opposite points stay two apart: directions of 90, 30, 270 and 210 degrees
    // become 30, 90, 210 and 270. Points 0 and 2 then belong to Line2.
    if (SectorPoints[1].Angle < SectorPoints[0].Angle) {
        auto exchange = [this](int i, int j) {
            std::swap(SectorPoints[i].Point.X, SectorPoints[j].Point.X);
            std::swap(SectorPoints[i].Point.Y, SectorPoints[j].Point.Y);
            std::swap(SectorPoints[i].Angle, SectorPoints[j].Angle);
        };
        exchange(0, 1);
        exchange(2, 3);
    }
}

// Needs the ordered sector points from BuildSectors. With directions of 30, 90 and 210 degrees for
// points 0, 1 and 2, modes 1 to 4 give 60, 300, 120 and 240. Any other mode keeps the earlier
// Angle, apart from the correction below.
void TTwoLineCrossPoint::ComputeAngle()
{
    const double a0 = SectorPoints[0].Angle;
    const double a1 = SectorPoints[1].Angle;
    const double a2 = SectorPoints[2].Angle;
    switch (SectorMode) {
    case 1: Angle = (a1 - a0) * DegreesPerRadian; break;
    case 2: Angle = (a0 - a1) * DegreesPerRadian; break;
    case 3: Angle = (a2 - a1) * DegreesPerRadian; break;
    case 4: Angle = (a1 - a2) * DegreesPerRadian; break;
    default: break;
    }
    // A sector that runs across the zero direction gives a negative difference: from 300 to 20
    // degrees is -280, which becomes 80.
    if (Angle < 0.0) Angle += 360.0;
}

bool TTwoLineCrossPoint::Construct(const TLine& line1, const TLine& line2, TCanvas* canvas,
                                   TDocumentServices& document)
{
    if (!Intersect(line1, line2)) return false;
    MeasureAngle(line1, line2);
    std::unique_ptr<TElement> made = CreateNew();
    auto* point = static_cast<TTwoLineCrossPoint*>(made.get());
    // CreateNew gives an element with default values, so the measured state is copied in before it
    // is refreshed and drawn.
    point->Assign(*this);
    point->Refresh(document.Grid);
    point->UpdateWorldBounds();
    point->Draw(canvas);
    document.Elements.push_back(std::move(made));
    return true;
}

// Sets the whole pen and brush state for arcs, so it can be called again after other elements have
// drawn with the same canvas.
void TTwoLineCrossPoint::SetArcPen(TCanvas* canvas, TColor color, int width) const
{
    canvas->Pen()->SetStyle(PenStyle);
    canvas->Pen()->SetWidth(width);
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetStyle(bsClear);
}

// The mode must be 1 to 4, as it indexes the table; DrawFigure ensures this. Arc takes its two
// points only as directions from the centre of the box, so the sector points at full radius also
// serve the inset arcs.
void TTwoLineCrossPoint::DrawSectorArc(TCanvas* canvas, int mode, int pixelRadius) const
{
    const TSectorArc& arc = SectorArcs[mode - 1];
    const int d = static_cast<int>(arc.Inset * pixelRadius);
    const TPoint2D& from = SectorPoints[static_cast<size_t>(arc.From)].Point;
    const TPoint2D& to = SectorPoints[static_cast<size_t>(arc.To)].Point;
    canvas->Arc(ArcTopLeft.PixelX + d, ArcTopLeft.PixelY + d, ArcBottomRight.PixelX - d,
                ArcBottomRight.PixelY - d, from.PixelX, from.PixelY, to.PixelX, to.PixelY);
}

// Shared by Draw, with the element's own pen, and DrawWithPen, with a given colour and width. The
// point itself is drawn first; the view and scale tests further down hold back only the arcs and
// lines.
void TTwoLineCrossPoint::DrawFigure(TCanvas* canvas, bool ownPen, TColor color, int width)
{
    if (!canvas) {
        ShowNoCanvasMessage();
        return;
    }
    if (ownPen)
        TPoint2D::Draw(canvas);
    else
        TPoint2D::DrawWithPen(canvas, color, width);
    const TColor arcColor = ownPen ? ArcColor : color;
    const int arcWidth = ownPen ? PenWidth : width;
    SetArcPen(canvas, arcColor, arcWidth);
    // Written as a negated comparison, so a scale that is not a number also stops here, before the
    // division.
    if (!IsInView() || !(ViewScale >= MinViewScale)) return;
    const int r = TruncToPixel(ArcRadius / ViewScale);
    if (ShowAllSectors) {
        if (ownPen) {
            Line1.Draw(canvas);
            Line2.Draw(canvas);
            // Drawing the two lines may have changed the pen, so it is set again for the arcs.
            SetArcPen(canvas, arcColor, arcWidth);
        }
        // With a given colour of 40 the four sectors get 41 to 44, so the difference from the base
        // colour is the sector mode. Those four values must be free for this element.
        for (int mode = 1; mode <= 4; ++mode) {
            // The picking image tells the sectors apart by colour.
            if (!ownPen) canvas->Pen()->SetColor(static_cast<TColor>(color + static_cast<TColor>(mode)));
            DrawSectorArc(canvas, mode, r);
        }
    } else if (SectorMode >= 1 && SectorMode <= 4) {
        DrawSectorArc(canvas, SectorMode, r);
    }
}

void TTwoLineCrossPoint::Draw(TCanvas* canvas)
{
    DrawFigure(canvas, true, PenColor, PenWidth);
}

void TTwoLineCrossPoint::DrawWithPen(TCanvas* canvas, TColor color, int width)
{
    DrawFigure(canvas, false, color, width);
}

// Draws on the view canvas alone, and there the full-radius arc from point 0 to point 1, whatever
// SectorMode says.
void TTwoLineCrossPoint::DrawOnBoth(TCanvas* viewCanvas, TCanvas*)
{
    if (!viewCanvas) {
        ShowNoCanvasMessage();
        return;
    }
    SetArcPen(viewCanvas, ArcColor, PenWidth);
    const TPoint2D& from = SectorPoints[0].Point;
    const TPoint2D& to = SectorPoints[1].Point;
    viewCanvas->Arc(ArcTopLeft.PixelX, ArcTopLeft.PixelY, ArcBottomRight.PixelX, ArcBottomRight.PixelY,
                    from.PixelX, from.PixelY, to.PixelX, to.PixelY);
}

std::unique_ptr<TElement> TTwoLineCrossPoint::CreateNew() const
{
    return std::make_unique<TTwoLineCrossPoint>();
}

// The factor and the direction must belong together: the base point, the lines and the sector
// points convert themselves by direction, while the factor applies to ArcRadius alone. Angles do
// not depend on the unit.
void TTwoLineCrossPoint::ConvertUnit(double factor, bool toInch)
{
    auto convert = [toInch](TElement& e) {
        if (toInch)
            e.ToInch();
        else
            e.ToMillimetre();
    };
    if (toInch)
        TPoint2D::ToInch();
    else
        TPoint2D::ToMillimetre();
    convert(Line1);
    convert(Line2);
    for (TPointAngle& sector : SectorPoints) convert(sector.Point);
    ArcRadius *= factor;
}

void TTwoLineCrossPoint::ToInch()
{
    ConvertUnit(MillimetreToInch, true);
}

void TTwoLineCrossPoint::ToMillimetre()
{
    ConvertUnit(InchToMillimetre, false);
}

// ReadFromStream takes the fields in exactly this order, so both must change together. The two
// lines are not part of the record; the arc is kept through its radius and sector points.
void TTwoLineCrossPoint::WriteToStream(std::ostream& out) const
{
    WriteRecordWord(out, TypeName);
    TPoint2D::WriteToStream(out);
    WriteRecordValue(out, ArcRadius);
    WriteRecordValue(out, SectorMode);
    for (const TPointAngle& sector : SectorPoints) {
        sector.Point.WriteToStream(out);
        WriteRecordValue(out, sector.Angle);
    }
    WriteRecordValue(out, Angle);
    AngleTolerance.WriteToStream(out);
    WriteRecordValue(out, Number);
}

void TTwoLineCrossPoint::ReadFromStream(std::istream& in)
{
    // Everything is read before anything changes: a damaged record leaves
    // the element as it was.
    if (!ReadRecordTypeName(in, TypeName)) return;
    TPoint2D point;
    point.ReadFromStream(in);
    double arcRadius = 0.0;
    int sectorMode = 0;
    ReadRecordValue(in, arcRadius);
    ReadRecordValue(in, sectorMode);
    std::array<TPointAngle, 4> sectors;
    for (TPointAngle& sector : sectors) {
        sector.Point.ReadFromStream(in);
        ReadRecordValue(in, sector.Angle);
    }
    double angle = 0.0;
    ReadRecordValue(in, angle);
    TStandardValue_Tolerance angleRecord;
    angleRecord.ReadFromStream(in);
    int number = 0;
    ReadRecordValue(in, number);
    // A failed read leaves the stream in a failed state, so this one test covers all the reads
    // above.
    if (!in) return;

    X = point.X;
    Y = point.Y;
    TPoint2D::CopyTolerances(point);
    Checked = point.Checked;
    ArcRadius = arcRadius;
    SectorMode = sectorMode;
    for (size_t i = 0; i < SectorPoints.size(); ++i) {
        SectorPoints[i].Point = sectors[i].Point;
        SectorPoints[i].Angle = sectors[i].Angle;
    }
    Angle = angle;
    AngleTolerance = angleRecord;
    Number = number;
}

void TTwoLineCrossPoint::AddTreeNode(TCanvas* canvas, TControl*, TCustomTreeView* treeView,
                                     std::vector<TTreeNode*>& nodeList, int index)
{
    AddCaptionedTreeNode(canvas, treeView, nodeList, index, VmMessage->Slot(SlotCaption), TreeImageIndex);
}

// Shows the local coordinates, so MachineToLocal must have run for the same grid. Nothing is
// filled when BeginPropertyGrid answers false.
void TTwoLineCrossPoint::FillPropertyGrid(const TGrid& grid, TStringGrid* stringGrid, TControl* caption,
                                          int index, const ExportItemFlags& flags)
{
    if (!BeginPropertyGrid(grid, stringGrid, caption, index, flags, GridRowCount, OutputFlagsFirst,
                           VmMessage->Slot(SlotCaption)))
        return;
    stringGrid->SetCell(0, 1, VmMessage->Slot(SlotX));
    stringGrid->SetCell(0, 2, VmMessage->Slot(SlotY));
    stringGrid->SetCell(0, 3, VmMessage->Slot(SlotAngle));
    stringGrid->SetCell(0, 4, VmMessage->Slot(SlotPositionTolerance));
    FillValueRow(stringGrid, 1, LocalX, XTolerance);
    FillValueRow(stringGrid, 2, LocalY, YTolerance);
    FillAngleRow(stringGrid, 3, Angle, AngleTolerance);
    FillZoneRow(stringGrid, 4, PositionTolerance);
}

void TTwoLineCrossPoint::MachineToLocal(const TGrid& grid)
{
    TPoint2D::MachineToLocal(grid);
    Line1.MachineToLocal(grid);
    Line2.MachineToLocal(grid);
    for (TPointAngle& sector : SectorPoints) sector.Point.MachineToLocal(grid);
    SetDefaultNominals();
}

// The square around the full arc circle. A crossing at (10, 5) with radius 9 gives left 1, top 14,
// right 19 and bottom -4.
void TTwoLineCrossPoint::UpdateWorldBounds()
{
    ArcTopLeft.X = X - ArcRadius;
    ArcTopLeft.Y = Y + ArcRadius;
    ArcBottomRight.X = X + ArcRadius;
    ArcBottomRight.Y = Y - ArcRadius;
    WorldBounds.Left = X - ArcRadius;
    WorldBounds.Top = Y + ArcRadius;
    WorldBounds.Right = X + ArcRadius;
    WorldBounds.Bottom = Y - ArcRadius;
}

// Top is the smaller value here because pixel rows count downward. PixelX and PixelY must be
// current: at 100 across with radius 9 and scale 0.5, the box runs from 82 to 118. Below the
// smallest scale the earlier box stays.
void TTwoLineCrossPoint::UpdatePixelBounds()
{
    if (!(ViewScale >= MinViewScale)) return;
    const double r = ArcRadius / ViewScale;
    ArcTopLeft.PixelX = TruncToPixel(PixelX - r);
    ArcTopLeft.PixelY = TruncToPixel(PixelY - r);
    ArcBottomRight.PixelX = TruncToPixel(PixelX + r);
    ArcBottomRight.PixelY = TruncToPixel(PixelY + r);
    PixelBounds = TRect(ArcTopLeft.PixelX, ArcTopLeft.PixelY, ArcBottomRight.PixelX, ArcBottomRight.PixelY);
}

void TTwoLineCrossPoint::Refresh(const TGrid& grid)
{
    TPoint2D::Refresh(grid);
    Line1.Refresh(grid);
    Line2.Refresh(grid);
    // The arcs take their ends from the pixel positions of these points, so they have to follow
    // each change of view along with the crossing.
    for (TPointAngle& sector : SectorPoints) sector.Point.Refresh(grid);
}

// This and the two rotations below do nothing: a request to move the element leaves the crossing,
// its lines and its sectors in place.
void TTwoLineCrossPoint::Translate(double, double) {}

void TTwoLineCrossPoint::Rotate(double) {}

void TTwoLineCrossPoint::RotateInGrid(const TGrid&, double) {}

void TTwoLineCrossPoint::SetDefaultNominals()
{
    TPoint2D::SetDefaultNominals();
    // HasNominal is not set here, so a default nominal follows the measured angle on each later
    // call, while one marked as given is kept.
    if (!AngleTolerance.HasNominal) AngleTolerance.Nominal = Angle;
}
