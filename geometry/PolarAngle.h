// The direction of a vector as an angle counter-clockwise from the positive x
// axis. The stage jog, the arc and crossing-point elements, the document's
// tool handlers and the measuring-program replay share it.
#pragma once

// pi as the angle computes with it (not the full-precision value).
inline constexpr double PolarAnglePi = 3.1415927;

// The angle of (x, y) in radians, in [0, 2 PolarAnglePi): 0 for the zero
// vector, the axis directions exactly (0, pi/2, pi, 3 pi/2), otherwise from
// the arc cosine of x over the length, completed by quadrant.
double PolarAngle(double x, double y);
