// How the two-circle and circle-line distance tools ask the operator which
// variant of the distance to make. The distance-method dialog's folder hands
// the question over as the program loads; without one the tool's own variant
// holds. A replayed step sets the question aside: the step carries its
// variant.
#pragma once

#include <cstdint>

// kind 0: circle to circle, 1: circle to line. Returns the variant chosen,
// or fallback when nobody is asked.
using TDistanceVariantQuestion = int (*)(uint8_t kind, int fallback);
extern TDistanceVariantQuestion DistanceVariantQuestion;
