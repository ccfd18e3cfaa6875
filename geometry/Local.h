// The origin markers of the part coordinate systems: point elements that
// carry an origin's machine coordinates and its pixel position on the view.
// They keep the point's type name "Point2D", so a stored one reads back as a
// plain point.
#pragma once

#include "geometry/Point2D.h"

class TLocal : public TPoint2D {
public:
    using TPoint2D::TPoint2D;
    using TPoint2D::operator=;
};

class TLocalOrigin : public TLocal {
public:
    using TLocal::TLocal;
    using TLocal::operator=;
};

// The origin of a rotated part system, with the angle of its axes.
class TRotLocalOrigin : public TLocal {
public:
    TRotLocalOrigin() = default;
    TRotLocalOrigin(const TRotLocalOrigin& other) = default;
    TRotLocalOrigin& operator=(const TRotLocalOrigin& other) = default;

    void SetAngle(double angle) { Angle = angle; }
    void AddAngle(double delta) { Angle += delta; }
    double GetAngle() const { return Angle; }

    // The point record, then the angle on one more line.
    void WriteToStream(std::ostream& out) const override;
    void ReadFromStream(std::istream& in) override;

    double Angle = 0.0;  // radians
};
