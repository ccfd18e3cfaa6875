#include "geometry/ImageElement.h"

#include "geometry/RecordStream.h"
#include "platform/vcl/CLocale.h"

#include <cmath>
#include <istream>
#include <ostream>

namespace {

// Records always carry numbers in the C locale; a stream the caller did not
// set up is switched to it (its precision and flags stay as the caller set).
template <class Stream>
void EnsureClassic(Stream& s)
{
    if (s.getloc() != std::locale::classic()) ImbueClassic(s);
}

void WriteValue(std::ostream& out, double v) { out << v << '\n'; }

// Reads one number with the record rules of the element records: the whole
// token must be a finite number, or the stream fails; the target changes only
// when it was read.
void ReadValue(std::istream& in, double& target) { ReadRecordValue(in, target); }

}  // namespace

TImgPoint operator+(const TImgPoint& a, const TImgPoint& b)
{
    TImgPoint r;
    r.PixelX = a.PixelX + b.PixelX;
    r.PixelY = a.PixelY + b.PixelY;
    r.X = a.X + b.X;
    r.Y = a.Y + b.Y;
    r.Z = a.Z + b.Z;
    return r;
}

TImgPoint operator/(const TImgPoint& p, double divisor)
{
    TImgPoint r;
    if (divisor == 0.0) return r;
    r.PixelX = p.PixelX / divisor;
    r.PixelY = p.PixelY / divisor;
    r.X = p.X / divisor;
    r.Y = p.Y / divisor;
    r.Z = p.Z / divisor;
    r.State = p.State;
    return r;
}

double ImgPointDistance(const TImgPoint& a, const TImgPoint& b)
{
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

void TImgPoint::WriteToStream(std::ostream& out) const
{
    EnsureClassic(out);
    WriteValue(out, PixelX);
    WriteValue(out, PixelY);
    WriteValue(out, X);
    WriteValue(out, Y);
    WriteValue(out, Z);
}

void TImgPoint::ReadFromStream(std::istream& in)
{
    EnsureClassic(in);
    ReadValue(in, PixelX);
    ReadValue(in, PixelY);
    ReadValue(in, X);
    ReadValue(in, Y);
    ReadValue(in, Z);
}

void TImgLine::WriteToStream(std::ostream& out) const
{
    EnsureClassic(out);
    Start.WriteToStream(out);
    End.WriteToStream(out);
    WriteValue(out, Length);
    WriteValue(out, MeanDeviation);
    WriteValue(out, MaxDeviation);
    WriteValue(out, MinDeviation);
}

void TImgLine::ReadFromStream(std::istream& in)
{
    EnsureClassic(in);
    Start.ReadFromStream(in);
    End.ReadFromStream(in);
    ReadValue(in, Length);
    ReadValue(in, MeanDeviation);
    ReadValue(in, MaxDeviation);
    ReadValue(in, MinDeviation);
}

void TImgCircle::WriteToStream(std::ostream& out) const
{
    EnsureClassic(out);
    Centre.WriteToStream(out);
    WriteValue(out, Radius);
    WriteValue(out, Diameter);
    WriteValue(out, Area);
    WriteValue(out, MaxDistance);
    WriteValue(out, MinDistance);
    WriteValue(out, Deviation);
    WriteValue(out, PixelRadius);
}

void TImgCircle::ReadFromStream(std::istream& in)
{
    EnsureClassic(in);
    Centre.ReadFromStream(in);
    ReadValue(in, Radius);
    ReadValue(in, Diameter);
    ReadValue(in, Area);
    ReadValue(in, MaxDistance);
    ReadValue(in, MinDistance);
    ReadValue(in, Deviation);
    ReadValue(in, PixelRadius);
}

void TImgPointGroup::WriteToStream(std::ostream& out) const
{
    EnsureClassic(out);
    out << static_cast<unsigned long>(Points.size()) << '\n';
    for (const TImgPoint& p : Points) p.WriteToStream(out);
}

void TImgPointGroup::ReadFromStream(std::istream& in)
{
    EnsureClassic(in);
    // The count must be a whole number in range: a damaged count must not make
    // the reader append without bound or read the rest of the file out of
    // step.
    int count = 0;
    if (!ReadRecordValue(in, count)) return;
    if (count < 0 || count > MaxRecordPoints) {
        in.setstate(std::ios::failbit);
        return;
    }
    // The points are gathered apart and appended only once the whole record
    // has been read: a damaged record adds nothing.
    PointVector read;
    for (int i = 0; i < count; ++i) {
        TImgPoint p;
        p.ReadFromStream(in);
        if (!in) return;
        read.push_back(p);
    }
    Points.insert(Points.end(), read.begin(), read.end());
}
