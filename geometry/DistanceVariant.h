// The two distance relations of circles, a circle to a circle and a circle
// to a line, and how their distance is taken: the DistanceMode of the
// relations, chosen in the distance-method dialog and stored with the steps
// of those relations, so the values never change. A relation reads every
// value other than the first two as nearest.
#pragma once

#include <cstdint>

enum TDistanceKind : uint8_t {
    DistanceCircleCircle = 0,
    DistanceCircleLine = 1,
};

enum TDistanceVariant : int32_t {
    DistanceCentre = 0,    // between the centres, or from the centre
    DistanceFarthest = 1,  // between the farthest points of the rims
    DistanceNearest = 2,   // between the nearest points of the rims
};
