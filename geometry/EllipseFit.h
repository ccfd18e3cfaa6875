// The least-squares ellipse through a set of positions: the conic
// A x^2 + B x y + C y^2 + D x + E y = 1 fitted by its normal equations, then
// reduced to centre, semi-axes and angle. The positions are taken about their
// centroid and scaled to a root-mean-square distance of 1 before the fit, so
// that the equations stay well conditioned and the thresholds on the
// coefficients mean the same for any unit, size and place of the ellipse; the
// results are taken back to the caller's coordinates. On exact data the
// ellipse found is the one the positions lie on.
#pragma once

#include <vector>

struct TEllipseFit {
    // How far the fit got.
    enum Outcome {
        Fitted,        // an ellipse (or, through the circle branch, a circle)
        NoSolution,    // fewer than five positions, normal equations that fix no conic, or
                       // a conic whose centre lies at infinity
        NotAnEllipse,  // the conic is a hyperbola or parabola: B^2 - 4AC > 1e-7
        NoCircle,      // taken as a circle, but the positions fix none
        NoAxes,        // |A'| or |C'| not above 1e-8, or K / A' or K / C' negative;
                       // centre, principal centre, angle and axis ends are set
    };

    double CenterX = 0.0;
    double CenterY = 0.0;
    // The centre turned by -Angle about the coordinate origin: the centre in
    // the frame whose first axis points along Angle.
    double PrincipalX = 0.0;
    double PrincipalY = 0.0;
    double SemiAxisA = 0.0;  // along Angle; not necessarily the larger
    double SemiAxisB = 0.0;  // across Angle
    double Angle = 0.0;      // radians, between -pi/4 and pi/4; 0 for a circle
    // Ends of the first axis (plus, minus side) and of the second axis (plus,
    // minus side).
    double AxisEndX[4] = {0.0, 0.0, 0.0, 0.0};
    double AxisEndY[4] = {0.0, 0.0, 0.0, 0.0};
    bool Circle = false;  // taken through the circle branch

    // The conic as solved, A u^2 + B u v + C v^2 + D u + E v = 1 (Conic[0]
    // to Conic[4]) in the positions taken about (MeanX, MeanY) and divided by
    // Scale. Solved tells that the normal equations gave it; it is kept also
    // when the conic turns out to be no ellipse.
    bool Solved = false;
    double MeanX = 0.0;
    double MeanY = 0.0;
    double Scale = 0.0;
    double Conic[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// The conic is a circle when |B| and |A - C| are both at most circleRatio
// times |A| + |C| (in the scaled coordinates); it then goes through the circle
// fit. The ellipse element and the ellipse tool take this bound; the gauging
// engine takes the wider EngineEllipseCircleRatio.
inline constexpr double EllipseFitCircleRatio = 1e-9;
inline constexpr double EngineEllipseCircleRatio = 1e-5;

TEllipseFit::Outcome FitEllipse(const std::vector<double>& x, const std::vector<double>& y, TEllipseFit& fit,
                                double circleRatio = EllipseFitCircleRatio);
