// The analysis of a gear's outline measured as a point cloud: its tooth
// count, centre, tip and root radii and module.
#pragma once

#include <vector>

// What the analysis finds in an outline, in the outline's own unit.
struct TGearOutline {
    int Teeth = 0;
    double CentreX = 0.0;
    double CentreY = 0.0;
    double TipRadius = 0.0;
    double RootRadius = 0.0;
    // 2 tip / (teeth + 2).
    double Module() const { return Teeth > 0 ? 2.0 * TipRadius / (Teeth + 2) : 0.0; }
};

// The fewest points an outline must have.
inline constexpr int GearLeastPoints = 36;

// Analyses the points (x[i], y[i]) of a gear's outline: the centre is first
// the least-squares circle's, and the largest and smallest distance from it
// set the band between tip and root. The directions about the centre go into
// 720 bins of half a degree, each keeping its largest distance; walked once
// round from the lowest bin, each rise from below to above the middle band
// is a tooth. The tip and root radii are the middle values of the bins above
// and below the band. The analysis then runs again about the centre of the circle through
// the tip bins' farthest points, which an unevenly traced outline does not
// pull aside. False for fewer than GearLeastPoints points, a failed circle
// fit, a round outline (tip - root below 2 % of the tip), fewer than three
// teeth, a gap between teeth narrower than two bins (from the last point at
// or above the low band to the next one: a narrower gap can fall across two
// bins and be lost, so the bins do not resolve the count), a gap of empty
// bins of half a pitch or more, or a tooth spacing more than 25 % off the
// pitch. Linear in the points.
bool AnalyseGearOutline(const std::vector<double>& x, const std::vector<double>& y, TGearOutline& outline);
