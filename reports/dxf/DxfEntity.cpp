/*
 * Converts points, lines, circles, arcs, ellipses and splines between DXF group-code records and
 * the program's image elements, in both directions. On reading, ReadPairs hands the pairs of one
 * record to the entity's Accept, which stores the values it knows, and ToImageElement then maps
 * the stored geometry through the matrix M into an image element. On writing, SetFromImageElement
 * fills the entity, and Write puts out the common head from WriteCommon followed by the entity's
 * own groups. The conversions to image elements do not test their input, so IsUsable has to be
 * asked first. A value that cannot be read ends the reading with an EDxfError that carries the
 * line in the drawing.
 */
#include "reports/dxf/DxfEntity.h"

#include "geometry/BSpline.h"
#include "reports/dxf/DxfPairs.h"

#include <cmath>
#include <ios>
#include <ostream>

namespace {

// The constants of the drawing conversions.
constexpr double Pi = 3.1415926;
// Exactly twice the Pi above, so an angle raised by it and then turned into degrees with that same
// Pi rises by 360.
constexpr double TwoPi = 6.2831852;
// Largest difference of two angles (degrees) that still counts as equal.
constexpr double AngleTolerance = 1e-6;

// Kept as text so that the three tolerance groups of a SPLINE are written digit for digit.
const char* const Tolerance = "0.0000000001";

// DXF handles are hexadecimal text: 255 becomes "ff". The cast makes a negative value print as its
// unsigned bit pattern, which still fits the buffer.
std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

// The code goes out exactly as passed, with whatever leading blanks the caller gives it.
void Pair(std::ostream& out, const char* code, double value)
{
    out << code << '\n' << ClassicReal(value) << '\n';
}

// An int or size_t argument fits this overload and the double one equally well and would not
// compile, so callers cast to long long.
void Pair(std::ostream& out, const char* code, long long value)
{
    out << code << '\n' << value << '\n';
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// An empty list counts as finite, so an entity without points of one kind is not turned down for
// that.
bool FinitePoints(const PointVector& points)
{
    for (const TImgPoint& p : points)
        if (!Finite({p.X, p.Y, p.Z})) return false;
    return true;
}

void ScalePoint(TImgPoint& p, double f)
{
    p.X *= f;
    p.Y *= f;
    p.Z *= f;
}

// A direction (no translation) as a row vector times M.
TImgPoint MapDirection(const Matrix& m, const TImgPoint& d)
{
    TImgPoint out;
    out.X = d.X * m.RowPtr[0][0] + d.Y * m.RowPtr[1][0];
    out.Y = d.X * m.RowPtr[0][1] + d.Y * m.RowPtr[1][1];
    out.Z = d.Z;
    return out;
}

TImgPoint MapPoint(const Matrix& m, const TImgPoint& p)
{
    return DxfMapPoint(m, p.X, p.Y, p.Z);
}

// The point list entry a coordinate code of a spline record sets: a code
// 10 (or 11) opens a new point, 20 and 30 (21 and 31) fill the newest one.
TImgPoint& PointFor(PointVector& list, bool opens, const TDxfPair& pair)
{
    // A Y or Z code that comes before any X opens a point too, so back() below is never called on
    // an empty list.
    if (opens || list.empty()) {
        // Tested before the list grows, so a damaged or endless record stops with an error instead
        // of filling the memory.
        if (list.size() >= TdxfSpline::MaxListSize)
            throw EDxfError(pair.CodeLine, "a SPLINE record holds more than 1000000 points in one list");
        list.emplace_back();
    }
    // The reference holds only until the list grows again; Accept assigns through it at once and
    // does not keep it.
    return list.back();
}

}  // namespace

// A row vector times M, with the shift in M's third row; Z passes through unchanged. With the rows
// (0, 1), (-1, 0) and the shift (5, 0), a quarter turn, the point (2, 0) goes to (5, 2).
TImgPoint DxfMapPoint(const Matrix& m, double x, double y, double z)
{
    TImgPoint p;
    p.X = x * m.RowPtr[0][0] + y * m.RowPtr[1][0] + m.RowPtr[2][0];
    p.Y = x * m.RowPtr[0][1] + y * m.RowPtr[1][1] + m.RowPtr[2][1];
    p.Z = z;
    return p;
}

// Accepts a normal pointing up or down, of whatever length, since the tilt is measured against nz:
// (0, 0, -2) passes, (0.000001, 0, 1) does not. Circles and arcs then only have to look at the
// sign of the normal's Z.
bool DxfNormalAlongZ(double nx, double ny, double nz)
{
    if (!Finite({nx, ny, nz}) || nz == 0.0) return false;
    return std::hypot(nx, ny) <= 1e-9 * std::fabs(nz);
}

// ---------------------------------------------------------------------------

void TdxfEntity::WriteCommon(std::ostream& out, const char* typeLine, const char* typeName) const
{
    // Type, handle, owner, entity marker and layer must come in this order ahead of the entity's
    // own subclass marker, so each Write here calls this first.
    out << typeLine << '\n' << typeName << '\n';
    out << "5\n" << Hex(Handle) << '\n';
    out << "330\n" << Hex(OwnerHandle) << '\n';
    out << "100\nAcDbEntity\n";
    out << "8\n" << Layer << '\n';
}

// Reads up to the next pair with code 0, which starts the following record, and gives that pair
// back so that the next reader finds it.
void TdxfEntity::ReadPairs(TDxfPairReader& in)
{
    TDxfPair pair;
    for (;;) {
        // A complete drawing closes with further code 0 pairs, so running out of pairs here means
        // that the file was cut short.
        if (!in.Next(pair)) throw EDxfError(in.LineNumber(), "the file ends inside an entity record");
        if (pair.Code == 0) {
            in.PushBack(pair);
            return;
        }
        // Code 67 is common to all entity types and is handled before Accept, so no entity needs a
        // case for it. The value 1 marks paper space.
        if (pair.Code == 67) {
            PaperSpace = Integer(pair) == 1;
            continue;
        }
        // The result is not looked at: a code the entity does not know is skipped, which lets
        // records with additional groups be read.
        Accept(pair);
    }
}

// Returns only finite numbers; the two kinds of failure get their own messages, both with the line
// of the value rather than that of the code.
double TdxfEntity::Real(const TDxfPair& pair)
{
    double value = 0.0;
    switch (ParseDxfReal(pair.Value, value)) {
    case DxfNumber::Ok:
        return value;
    case DxfNumber::NotFinite:
        throw EDxfError(pair.ValueLine, "the value of group " + std::to_string(pair.Code) + " is not a finite number");
    case DxfNumber::NotANumber:
        break;
    }
    throw EDxfError(pair.ValueLine, "the value of group " + std::to_string(pair.Code) + " is not a number");
}

// Throws instead of returning a default, so a damaged integer cannot pass for a stored zero.
int TdxfEntity::Integer(const TDxfPair& pair)
{
    int value = 0;
    if (!ParseDxfInt(pair.Value, value))
        throw EDxfError(pair.ValueLine, "the value of group " + std::to_string(pair.Code) + " is not an integer");
    return value;
}

// --- POINT -----------------------------------------------------------------

void TdxfPoint::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
}

// Returns true for a code it stores. A code repeated within the record replaces the earlier value,
// and a coordinate that is absent leaves its field as it was.
bool TdxfPoint::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 10: X = Real(pair); return true;
    case 20: Y = Real(pair); return true;
    case 30: Z = Real(pair); return true;
    default: return false;
    }
}

void TdxfPoint::Write(std::ostream& out) const
{
    WriteCommon(out, "  0", "POINT");
    out << "100\nAcDbPoint\n";
    Pair(out, "10", X);
    Pair(out, "20", Y);
    Pair(out, "30", Z);
}

void TdxfPoint::Scale(float factor)
{
    X *= factor;
    Y *= factor;
    Z *= factor;
}

bool TdxfPoint::IsFinite() const { return Finite({X, Y, Z}); }

// Only the handle and the coordinates are set; Layer and OwnerHandle stay as they are and must be
// right before Write is called.
void TdxfPoint::SetFromImageElement(const TImgPoint& point, int handle)
{
    Handle = handle;
    X = point.X;
    Y = point.Y;
    Z = point.Z;
}

// Goes by way of a temporary so that only the three coordinates of the caller's point change and
// its other fields are kept.
void TdxfPoint::ToImageElement(TImgPoint& point, const Matrix& m) const
{
    const TImgPoint p = DxfMapPoint(m, X, Y, Z);
    point.X = p.X;
    point.Y = p.Y;
    point.Z = p.Z;
}

// The caller owns the new element. The entity is converted as it stands, without asking IsUsable.
std::unique_ptr<TImageElement> TdxfPoint::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgPoint>();
    ToImageElement(*image, m);
    return image;
}

// --- LINE ------------------------------------------------------------------

void TdxfLine::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
}

bool TdxfLine::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 10: StartX = Real(pair); return true;
    case 20: StartY = Real(pair); return true;
    case 30: StartZ = Real(pair); return true;
    case 11: EndX = Real(pair); return true;
    case 21: EndY = Real(pair); return true;
    case 31: EndZ = Real(pair); return true;
    default: return false;
    }
}

void TdxfLine::Write(std::ostream& out) const
{
    WriteCommon(out, "  0", "LINE");
    // The colour group 62 belongs to the common entity data, so it has to precede the AcDbLine
    // marker. Its value 0 means BYBLOCK.
    out << "62\n0\n100\nAcDbLine\n";
    Pair(out, "10", StartX);
    Pair(out, "20", StartY);
    Pair(out, "30", StartZ);
    Pair(out, "11", EndX);
    Pair(out, "21", EndY);
    Pair(out, "31", EndZ);
}

void TdxfLine::Scale(float factor)
{
    StartX *= factor;
    StartY *= factor;
    StartZ *= factor;
    EndX *= factor;
    EndY *= factor;
    EndZ *= factor;
}

bool TdxfLine::IsFinite() const { return Finite({StartX, StartY, StartZ, EndX, EndY, EndZ}); }

void TdxfLine::SetFromImageElement(const TImgLine& line, int handle)
{
    Handle = handle;
    StartX = line.Start.X;
    StartY = line.Start.Y;
    StartZ = line.Start.Z;
    EndX = line.End.X;
    EndY = line.End.Y;
    EndZ = line.End.Z;
}

void TdxfLine::ToImageElement(TImgLine& line, const Matrix& m) const
{
    line.Start = DxfMapPoint(m, StartX, StartY, StartZ);
    line.End = DxfMapPoint(m, EndX, EndY, EndZ);
}

std::unique_ptr<TImageElement> TdxfLine::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgLine>();
    ToImageElement(*image, m);
    return image;
}

// --- CIRCLE ----------------------------------------------------------------

void TdxfCircle::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
}

bool TdxfCircle::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 10: CenterX = Real(pair); return true;
    case 20: CenterY = Real(pair); return true;
    case 30: CenterZ = Real(pair); return true;
    case 40: Radius = Real(pair); return true;
    case 210: NormalX = Real(pair); return true;
    case 220: NormalY = Real(pair); return true;
    case 230: NormalZ = Real(pair); return true;
    default: return false;
    }
}

void TdxfCircle::Write(std::ostream& out) const
{
    WriteCommon(out, "  0", "CIRCLE");
    out << "62\n0\n100\nAcDbCircle\n";
    Pair(out, "10", CenterX);
    Pair(out, "20", CenterY);
    Pair(out, "30", CenterZ);
    Pair(out, "40", Radius);
    Pair(out, "210", NormalX);
    Pair(out, "220", NormalY);
    Pair(out, "230", NormalZ);
}

void TdxfCircle::Scale(float factor)
{
    CenterX *= factor;
    CenterY *= factor;
    CenterZ *= factor;
    Radius *= factor;
}

// The comparison also turns down a radius that is not a number. The normal must lie along Z
// because ToImageElement can express only an upright or an upside-down circle.
bool TdxfCircle::IsUsable() const
{
    return TdxfEntity::IsUsable() && Radius > 0.0 && DxfNormalAlongZ(NormalX, NormalY, NormalZ);
}

// The normal is not listed here; DxfNormalAlongZ tests it for finite values as part of IsUsable.
bool TdxfCircle::IsFinite() const { return Finite({CenterX, CenterY, CenterZ, Radius}); }

void TdxfCircle::SetFromImageElement(const TImgCircle& circle, int handle)
{
    Handle = handle;
    CenterX = circle.Centre.X;
    CenterY = circle.Centre.Y;
    CenterZ = circle.Centre.Z;
    Radius = circle.Radius;
}

void TdxfCircle::ToImageElement(TImgCircle& circle, const Matrix& m) const
{
    // DXF gives a circle's centre in the entity's own axes. For a normal pointing down, those have
    // X and Z reversed and Y unchanged, so a stored centre (3, 4, 5) lies at (-3, 4, -5) in the
    // drawing. This has to be undone before M is applied.
    const bool mirrored = NormalZ < 0.0;
    circle.Centre = DxfMapPoint(m, mirrored ? -CenterX : CenterX, CenterY, mirrored ? -CenterZ : CenterZ);
    // The radius does not go through M, so the result fits a matrix that turns and shifts but does
    // not scale.
    circle.Radius = Radius;
    circle.Diameter = 2.0 * Radius;
    circle.Area = Pi * Radius * Radius;
    // A drawn circle is exact: the largest and smallest distances from the centre both equal the
    // radius, and the deviation is zero.
    circle.MaxDistance = Radius;
    circle.MinDistance = Radius;
    circle.Deviation = 0.0;
}

std::unique_ptr<TImageElement> TdxfCircle::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgCircle>();
    ToImageElement(*image, m);
    return image;
}

// --- ARC -------------------------------------------------------------------

void TdxfArc::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
}

bool TdxfArc::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 10: CenterX = Real(pair); return true;
    case 20: CenterY = Real(pair); return true;
    case 30: CenterZ = Real(pair); return true;
    case 40: Radius = Real(pair); return true;
    case 50: StartAngle = Real(pair); return true;
    case 51: EndAngle = Real(pair); return true;
    case 210: NormalX = Real(pair); return true;
    case 220: NormalY = Real(pair); return true;
    case 230: NormalZ = Real(pair); return true;
    default: return false;
    }
}

void TdxfArc::Write(std::ostream& out) const
{
    WriteCommon(out, "  0", "ARC");
    // An ARC record has two subclass parts: centre and radius belong under AcDbCircle, the angles
    // under AcDbArc, in this order.
    out << "62\n0\n100\nAcDbCircle\n";
    Pair(out, "10", CenterX);
    Pair(out, "20", CenterY);
    Pair(out, "30", CenterZ);
    Pair(out, "40", Radius);
    out << "100\nAcDbArc\n";
    Pair(out, "50", StartAngle);
    Pair(out, "51", EndAngle);
}

// The angles stay as they are, since scaling does not change them.
void TdxfArc::Scale(float factor)
{
    CenterX *= factor;
    CenterY *= factor;
    CenterZ *= factor;
    Radius *= factor;
}

bool TdxfArc::IsUsable() const
{
    return TdxfEntity::IsUsable() && Radius > 0.0 && DxfNormalAlongZ(NormalX, NormalY, NormalZ);
}

bool TdxfArc::IsFinite() const { return Finite({CenterX, CenterY, CenterZ, Radius, StartAngle, EndAngle}); }

void TdxfArc::SetFromImageElement(const TImgArc& arc, int handle)
{
    Handle = handle;
    CenterX = arc.Centre.X;
    CenterY = arc.Centre.Y;
    CenterZ = arc.Centre.Z;
    Radius = arc.Radius;
    // DXF arcs run counterclockwise from start to end, while an image arc may be stored the other
    // way round. This is the counterclockwise turn from its start to its end, brought into 0 to
    // 360.
    double turn = std::fmod(arc.EndAngle - arc.StartAngle, 360.0);
    if (turn < 0.0) turn += 360.0;
    // If that turn equals the span, the angles are in DXF order already: 350 to 10 with span 20
    // gives a turn of 20 and is kept. From 90 to 0 with span 90 the turn is 270, so the ends are
    // exchanged and 0 to 90 is stored.
    if (std::fabs(turn - arc.Span) <= AngleTolerance) {
        StartAngle = arc.StartAngle;
        EndAngle = arc.EndAngle;
    } else {
        StartAngle = arc.EndAngle;
        EndAngle = arc.StartAngle;
    }
}

// Works out centre and angles in drawing axes first, maps the points through M, and then takes the
// start angle from the mapped points, so that a turn in M shows in the angles as well.
void TdxfArc::ToImageElement(TImgArc& arc, const Matrix& m) const
{
    double cx = CenterX;
    double cz = CenterZ;
    double start = StartAngle;
    double end = EndAngle;
    if (NormalZ < 0.0) {
        // Seen from below: X runs the other way and the arc turns clockwise.
        cx = -cx;
        cz = -cz;
        // Reversing X turns an angle a into 180 - a and reverses the direction of travel, so start
        // and end change places as well. An arc from 0 to 90 seen from below becomes 90 to 180.
        start = 180.0 - EndAngle;
        end = 180.0 - StartAngle;
    }
    const double cy = CenterY;
    const double r = Radius;
    // The sweep always ends up above 0 and at most 360: from 350 to 10 the remainder is -340 and
    // the sweep 20. Equal angles give a full turn of 360, not an empty arc.
    double sweep = std::fmod(end - start, 360.0);
    if (sweep <= 0.0) sweep += 360.0;

    arc.Centre = DxfMapPoint(m, cx, cy, cz);
    arc.Radius = r;
    arc.Diameter = 2.0 * r;
    arc.ArcLength = sweep * Pi * r / 180.0;
    // A point of the arc at an angle in degrees, before M turns and shifts it; the mapping is part
    // of the helper, so its results are final.
    auto at = [&](double degrees) {
        const double a = degrees * Pi / 180.0;
        return DxfMapPoint(m, r * std::cos(a) + cx, r * std::sin(a) + cy, cz);
    };
    // Half the sweep on from the start, not the mean of the two angles, which for 350 to 10 would
    // be 180, on the far side of the circle.
    double middle = start + sweep / 2.0;
    if (middle > 360.0) middle -= 360.0;
    arc.Point1 = at(start);
    // Uses start + sweep because the end angle may be smaller than the start angle.
    arc.Point2 = at(start + sweep);
    arc.Point3 = at(middle);

    // Both points have been mapped already, so this direction includes M's turn: an arc starting
    // at 350 under a turn of 20 degrees gets the start angle 10.
    const double dx = arc.Point1.X - arc.Centre.X;
    const double dy = arc.Point1.Y - arc.Centre.Y;
    double angle = std::atan2(dy, dx);
    // atan2 gives values from minus to plus half a turn; negative ones are raised so that the
    // start angle is not negative.
    if (angle < 0.0) angle += TwoPi;
    arc.StartAngle = angle * 180.0 / Pi;
    arc.EndAngle = arc.StartAngle + sweep;
    // A start of 350 with a sweep of 20 ends at 10. A full turn from 0 ends at 0 again, so Span
    // alone tells it from an arc of no length.
    if (arc.EndAngle >= 360.0) arc.EndAngle -= 360.0;
    arc.Span = sweep;
}

std::unique_ptr<TImageElement> TdxfArc::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgArc>();
    ToImageElement(*image, m);
    return image;
}

// --- ELLIPSE ---------------------------------------------------------------

void TdxfEllipse::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
}

bool TdxfEllipse::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 10: CenterX = Real(pair); return true;
    case 20: CenterY = Real(pair); return true;
    case 30: CenterZ = Real(pair); return true;
    // In DXF the major axis end is an offset from the centre, not a position. That is why
    // ToImageElement maps it as a direction, without the shift.
    case 11: MajorX = Real(pair); return true;
    case 21: MajorY = Real(pair); return true;
    case 31: MajorZ = Real(pair); return true;
    case 210: NormalX = Real(pair); return true;
    case 220: NormalY = Real(pair); return true;
    case 230: NormalZ = Real(pair); return true;
    case 40: Ratio = Real(pair); return true;
    case 41: StartParameter = Real(pair); return true;
    case 42: EndParameter = Real(pair); return true;
    default: return false;
    }
}

void TdxfEllipse::Write(std::ostream& out) const
{
    WriteCommon(out, "0", "ELLIPSE");
    out << "100\nAcDbEllipse\n";
    Pair(out, "10", CenterX);
    Pair(out, "20", CenterY);
    Pair(out, "30", CenterZ);
    Pair(out, "11", MajorX);
    Pair(out, "21", MajorY);
    Pair(out, "31", MajorZ);
    Pair(out, "210", NormalX);
    Pair(out, "220", NormalY);
    Pair(out, "230", NormalZ);
    Pair(out, "40", Ratio);
    Pair(out, "41", StartParameter);
    Pair(out, "42", EndParameter);
}

// The major axis scales as an offset; the ratio and the parameters have no length in them and
// stay.
void TdxfEllipse::Scale(float factor)
{
    CenterX *= factor;
    CenterY *= factor;
    CenterZ *= factor;
    MajorX *= factor;
    MajorY *= factor;
    MajorZ *= factor;
}

bool TdxfEllipse::IsUsable() const
{
    // The length must be above zero to give the axis a direction, and DXF wants the longer axis as
    // the major one, hence a ratio of at most 1.
    const double a = std::hypot(MajorX, MajorY, MajorZ);
    return TdxfEntity::IsUsable() && a > 0.0 && Ratio > 0.0 && Ratio <= 1.0 &&
           DxfNormalAlongZ(NormalX, NormalY, NormalZ);
}

bool TdxfEllipse::IsFinite() const
{
    // The length is tested as well, because three finite but huge components can still overflow to
    // infinity when combined.
    return Finite({CenterX, CenterY, CenterZ, MajorX, MajorY, MajorZ, std::hypot(MajorX, MajorY, MajorZ)});
}

void TdxfEllipse::SetFromImageElement(const TImgEllipse& ellipse, int handle)
{
    Handle = handle;
    CenterX = ellipse.Centre.X;
    CenterY = ellipse.Centre.Y;
    CenterZ = ellipse.Centre.Z;
    // A normal left from an earlier use of the entity is replaced, so the ellipse is written as
    // seen from above.
    NormalX = 0.0;
    NormalY = 0.0;
    NormalZ = 1.0;
    const double a = ellipse.SemiAxisA;
    const double b = ellipse.SemiAxisB;
    // The longer half axis becomes the major one. With a = 3 and b = 5 the end is AxisPoints[2]
    // and the ratio 0.6; with a = 5 and b = 3 it is AxisPoints[0] and again 0.6. Equal axes take
    // the second branch with ratio 1.
    const TImgPoint& end = b < a ? ellipse.AxisPoints[0] : ellipse.AxisPoints[2];
    Ratio = b < a ? b / a : a / b;
    MajorX = end.X - ellipse.Centre.X;
    MajorY = end.Y - ellipse.Centre.Y;
    MajorZ = end.Z - ellipse.Centre.Z;
}

void TdxfEllipse::ToImageElement(TImgEllipse& ellipse, const Matrix& m) const
{
    // Unlike circles and arcs, a DXF ellipse stores its centre and axis in world coordinates, so a
    // normal pointing down calls for no mirroring.
    const TImgPoint c = DxfMapPoint(m, CenterX, CenterY, CenterZ);
    const double a = std::hypot(MajorX, MajorY, MajorZ);
    const double b = a * Ratio;
    // The axis turns with the drawing: its direction mapped by M.
    TImgPoint axis;
    axis.X = MajorX;
    axis.Y = MajorY;
    axis = MapDirection(m, axis);
    const double phi = std::atan2(axis.Y, axis.X);

    ellipse.Centre = c;
    ellipse.Area = Pi * a * b;
    ellipse.SemiAxisA = a;
    ellipse.SemiAxisB = b;
    // For a near circle rounding can make the difference slightly negative; the lower bound keeps
    // the square root from giving a value that is not a number.
    ellipse.FocalDistance = std::sqrt(std::max(0.0, a * a - b * b));
    ellipse.Angle = phi;
    const double cs = std::cos(phi);
    const double sn = std::sin(phi);
    // Turns a point from the frame aligned with the axes back into the drawing by +phi, the
    // reverse of the turn that gives u and v.
    auto place = [&](double x, double y) {
        TImgPoint p;
        p.X = x * cs - y * sn;
        p.Y = x * sn + y * cs;
        p.Z = c.Z;
        return p;
    };
    // The centre in the frame turned by -phi.
    const double u = c.X * cs + c.Y * sn;
    // With the centre (3, 4) and phi at 90 degrees, u is 4 and v is -3; place(4 + a, -3) then
    // gives (3, 4 + a), the end of the upright major axis.
    const double v = -c.X * sn + c.Y * cs;
    ellipse.FrameCentre.X = u;
    ellipse.FrameCentre.Y = v;
    ellipse.FrameCentre.Z = c.Z;
    // The order is a rule shared with SetFromImageElement: entries 0 and 1 are the ends of axis A,
    // 2 and 3 those of axis B.
    ellipse.AxisPoints[0] = place(u + a, v);
    ellipse.AxisPoints[1] = place(u - a, v);
    ellipse.AxisPoints[2] = place(u, v + b);
    ellipse.AxisPoints[3] = place(u, v - b);
}

std::unique_ptr<TImageElement> TdxfEllipse::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgEllipse>();
    ToImageElement(*image, m);
    return image;
}

// --- SPLINE ----------------------------------------------------------------

void TdxfSpline::ReadGroupCodes(TDxfPairReader& in)
{
    ReadFresh(*this, in);
    // The lists are compared only after the whole record has been read, since their lengths are
    // not final before that.
    const size_t c = Image.SplineControlPoints.size();
    // Four control points of degree 3 need 8 knots. A spline given by fit points alone has no
    // control points and skips this test.
    if (c > 0 && Image.Knots.size() != c + static_cast<size_t>(Degree) + 1)
        throw EDxfError(SourceLine, "the SPLINE has " + std::to_string(Image.Knots.size()) + " knots, " +
                                        std::to_string(c) + " control points and degree " + std::to_string(Degree) +
                                        " (knots must be control points + degree + 1)");
    // Weights are optional, but when present there must be one per control point; weights without
    // control points are refused too.
    if (!Weights.empty() && Weights.size() != c)
        throw EDxfError(SourceLine, "the SPLINE has " + std::to_string(Weights.size()) + " weights for " +
                                        std::to_string(c) + " control points");
    // Comes last, so that the curve is computed only from lists whose lengths agree.
    BuildCurve();
}

bool TdxfSpline::Accept(const TDxfPair& pair)
{
    switch (pair.Code) {
    case 12: Image.StartTangent.X = Real(pair); return true;
    case 22: Image.StartTangent.Y = Real(pair); return true;
    case 32: Image.StartTangent.Z = Real(pair); return true;
    case 13: Image.EndTangent.X = Real(pair); return true;
    case 23: Image.EndTangent.Y = Real(pair); return true;
    case 33: Image.EndTangent.Z = Real(pair); return true;
    // Code 10 starts a control point and code 11 a fit point, while 20, 30, 21 and 31 complete the
    // newest one. The order of the pairs therefore matters here, unlike in the other entities.
    case 10: PointFor(Image.SplineControlPoints, true, pair).X = Real(pair); return true;
    case 20: PointFor(Image.SplineControlPoints, false, pair).Y = Real(pair); return true;
    case 30: PointFor(Image.SplineControlPoints, false, pair).Z = Real(pair); return true;
    case 11: PointFor(Image.DefiningPoints, true, pair).X = Real(pair); return true;
    case 21: PointFor(Image.DefiningPoints, false, pair).Y = Real(pair); return true;
    case 31: PointFor(Image.DefiningPoints, false, pair).Z = Real(pair); return true;
    case 40:
    case 41: {
        std::vector<double>& list = pair.Code == 40 ? Image.Knots : Weights;
        if (list.size() >= MaxListSize)
            throw EDxfError(pair.CodeLine, "a SPLINE record holds more than 1000000 knots or weights");
        list.push_back(Real(pair));
        return true;
    }
    case 71: {
        const int degree = Integer(pair);
        // Refused while reading, before the degree enters the knot count or the curve computation.
        if (degree < 1 || degree > TBSpline::MaxDegree)
            throw EDxfError(pair.ValueLine, "the SPLINE degree " + std::to_string(degree) + " lies outside 1 to 10");
        Degree = degree;
        return true;
    }
    case 72:
    case 73:
    case 74:
        // The call stays for its check: a count that is not an integer still ends the reading,
        // though its value is not used.
        Integer(pair);  // the counts follow from the lists themselves
        return true;
    case 210: NormalX = Real(pair); return true;
    case 220: NormalY = Real(pair); return true;
    case 230: NormalZ = Real(pair); return true;
    default: return false;
    }
}

// Fills Image's curve from the lists read. Control points take precedence over fit points when
// both are present.
void TdxfSpline::BuildCurve()
{
    TBSpline spline;
    const PointVector& fit = Image.DefiningPoints;
    // The size is set first because the loop writes the points by index.
    spline.SetCount(static_cast<int>(fit.size()));
    for (size_t i = 0; i < fit.size(); ++i) {
        spline.Points[i].X = fit[i].X;
        spline.Points[i].Y = fit[i].Y;
    }
    if (!Image.SplineControlPoints.empty()) {
        spline.Knots = Image.Knots;
        spline.ControlPoints = Image.SplineControlPoints;
        spline.ComputeCurvePointsOverDomain(Image.SplineControlPoints, Weights, Degree);
    } else if (fit.size() >= 2) {
        spline.BuildCurve();
    }
    spline.CopyToImgBSpline(Image, false);
}

void TdxfSpline::Write(std::ostream& out) const
{
    WriteCommon(out, "0", "SPLINE");
    out << "100\nAcDbSpline\n";
    Pair(out, "210", NormalX);
    Pair(out, "220", NormalY);
    Pair(out, "230", NormalZ);
    Pair(out, "70", static_cast<long long>(Flags));
    Pair(out, "71", static_cast<long long>(Degree));
    // The counts are taken from the lists written below, so the announced numbers match the pairs
    // that follow.
    Pair(out, "72", static_cast<long long>(Image.Knots.size()));
    Pair(out, "73", static_cast<long long>(Image.SplineControlPoints.size()));
    Pair(out, "74", static_cast<long long>(Image.DefiningPoints.size()));
    out << " 42\n" << Tolerance << "\n 43\n" << Tolerance << "\n 44\n" << Tolerance << '\n';
    Pair(out, "12", Image.StartTangent.X);
    Pair(out, "22", Image.StartTangent.Y);
    Pair(out, "32", Image.StartTangent.Z);
    Pair(out, "13", Image.EndTangent.X);
    Pair(out, "23", Image.EndTangent.Y);
    Pair(out, "33", Image.EndTangent.Z);
    for (double k : Image.Knots) Pair(out, "40", k);
    for (const TImgPoint& p : Image.SplineControlPoints) {
        Pair(out, " 10", p.X);
        Pair(out, " 20", p.Y);
        out << " 30\n0\n";
    }
    for (const TImgPoint& p : Image.DefiningPoints) {
        Pair(out, " 11", p.X);
        Pair(out, " 21", p.Y);
        out << " 31\n0\n";
    }
}

void TdxfSpline::Scale(float factor)
{
    const double f = factor;
    // The computed curve points are scaled along with the points that define them, so the curve
    // need not be built again.
    for (PointVector* list : {&Image.DefiningPoints, &Image.CurvePoints, &Image.SplineControlPoints})
        for (TImgPoint& p : *list) ScalePoint(p, f);
    ScalePoint(Image.StartTangent, f);
    ScalePoint(Image.EndTangent, f);
    // One common factor leaves the curve's shape alone, as B-spline weights of the points depend
    // only on ratios of knot differences. The factor must be positive for the knots to stay in
    // ascending order.
    for (double& k : Image.Knots) k *= f;
}

bool TdxfSpline::IsUsable() const
{
    // Two curve points are the least that can be drawn; a record with neither control points nor
    // two fit points is meant to drop out here.
    return TdxfEntity::IsUsable() && Image.CurvePoints.size() >= 2 && DxfNormalAlongZ(NormalX, NormalY, NormalZ);
}

bool TdxfSpline::IsFinite() const
{
    for (const PointVector* list : {&Image.DefiningPoints, &Image.CurvePoints, &Image.SplineControlPoints})
        if (!FinitePoints(*list)) return false;
    for (double k : Image.Knots)
        if (!std::isfinite(k)) return false;
    return Finite({Image.StartTangent.X, Image.StartTangent.Y, Image.StartTangent.Z, Image.EndTangent.X,
                   Image.EndTangent.Y, Image.EndTangent.Z});
}

void TdxfSpline::SetFromImageElement(const TImgBSpline& spline, int handle)
{
    Handle = handle;
    Image = spline;
    // The defining points are preferred, and the computed curve points stand in for them when
    // there are fewer than two. If neither list has two points, the fit list is emptied so that no
    // single point is written.
    if (spline.DefiningPoints.size() >= 2)
        Image.DefiningPoints = spline.DefiningPoints;
    else if (spline.CurvePoints.size() >= 2)
        Image.DefiningPoints = spline.CurvePoints;
    else
        Image.DefiningPoints.clear();
}

// Asks the same question as SetFromImageElement, so the two conditions must be changed together.
bool TdxfSpline::HasPointsToWrite(const TImgBSpline& spline)
{
    return spline.DefiningPoints.size() >= 2 || spline.CurvePoints.size() >= 2;
}

void TdxfSpline::ToImageElement(TImgBSpline& spline, const Matrix& m) const
{
    // The whole spline is copied first and its point lists are then mapped in place; the knots are
    // not positions and stay as copied.
    spline = Image;
    for (PointVector* list : {&spline.DefiningPoints, &spline.CurvePoints, &spline.SplineControlPoints})
        for (TImgPoint& p : *list) p = MapPoint(m, p);
    // Tangents are directions, so they take M's turn but not its shift.
    spline.StartTangent = MapDirection(m, Image.StartTangent);
    spline.EndTangent = MapDirection(m, Image.EndTangent);
}

std::unique_ptr<TImageElement> TdxfSpline::MakeImageElement(const Matrix& m) const
{
    auto image = std::make_unique<TImgBSpline>();
    ToImageElement(*image, m);
    return image;
}
