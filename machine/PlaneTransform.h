// The frame of a tilted plane: two axes in the plane and the third along its
// normal, so that a machine position reads as a position in the plane and a
// height above it. The plane calibration fills Points and calls Solve; while
// the transform is enabled and valid the counter card passes every Readout
// through it.
//
// Points hold millimetres in their machine X, machine Y and Z, whatever unit
// the position display shows: they are taken from TCounterCard::Readout and
// the calibration, never from ReadoutInch, as the readings they are applied
// to are millimetres.
#pragma once

#include "geometry/ImageElement.h"
#include "geometry/Matrix.h"

#include <array>

using Vector3 = std::array<double, 3>;

class TPlaneTransform {
public:
    // Below this length a normal, an in-plane axis or a cross product counts
    // as zero.
    static constexpr double Threshold = 1e-8;

    TPlaneTransform();

    // Fits the plane a·X + b·Y + c·Z = 1 to Points by least squares and builds
    // the frame: origin P1 (the plane point above or beside (10, 10, 10)),
    // first axis towards the plane point of (100, 100, 100), second axis
    // across it in the plane, third the unit normal (a, b, c)/|(a, b, c)|.
    // Fewer than three points: "Input numbers need to greater than 3!!",
    // false, Valid unchanged. Any other failure (singular normal equations, a
    // zero normal, no usable in-plane axis): "Can't calculate the matrix of
    // transformation!", Valid false, false; Transform and Reference keep their
    // previous values. Success sets Transform, Reference and Valid. Neither
    // Enabled nor Points change.
    bool Solve();

    // With Valid set replaces machine X, machine Y and Z of the point (from
    // which the caller has subtracted Reference) by the first three components
    // of [x y z 1] × Transform and returns true; otherwise false and the
    // point stays.
    bool Apply(TImgPoint& point) const;

    // out = u × v. Normalised with true when its length exceeds Threshold;
    // otherwise false and out keeps the product as it is.
    static bool UnitCross(Vector3& out, const Vector3& u, const Vector3& v);

    Matrix Transform;
    bool Enabled = false;
    bool Valid = false;
    PointVector Points;
    TImgPoint Reference;

private:
    bool Fail();
};
