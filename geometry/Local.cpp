/*
 * Saves and restores a rotated origin together with its angle.
 */
#include "geometry/Local.h"

#include "geometry/RecordStream.h"

void TRotLocalOrigin::WriteToStream(std::ostream& out) const
{
    TPoint2D::WriteToStream(out);
    WriteRecordValue(out, Angle);
}

void TRotLocalOrigin::ReadFromStream(std::istream& in)
{
    // Must run first, so the stream stands at the angle.
    TPoint2D::ReadFromStream(in);
    ReadRecordValue(in, Angle);
}
