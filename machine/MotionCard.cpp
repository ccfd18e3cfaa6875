#include "machine/MotionCard.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Millimetres to counts in extended precision, truncated towards zero; none
// for a count that is not a number or leaves the 32-bit range.
std::optional<int32_t> Counts(float millimetres, double ratio)
{
    const long double counts = std::trunc(static_cast<long double>(millimetres) * static_cast<long double>(ratio));
    if (!std::isfinite(counts) || counts < std::numeric_limits<int32_t>::min() ||
        counts > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(counts);
}

}  // namespace

bool TMotionCard::MoveAxisMm(int axis, uint8_t absolute, float distance)
{
    if (!ValidAxis(axis))
        return false;
    const std::optional<int32_t> counts = Counts(distance, Parameters.Ratio[axis]);
    if (!counts)
        return false;
    return MoveAxis(axis, absolute, *counts);
}

bool TMotionCard::LineMoveXYMm(int, uint8_t, float x, float y, float, float)
{
    std::optional<int32_t> cx = Counts(x, Parameters.Ratio[0]);
    std::optional<int32_t> cy = Counts(y, Parameters.Ratio[1]);
    if (!cx || !cy)
        return false;
    // The lowest 32-bit count has no positive twin: such a target stays out.
    for (int axis = 0; axis < 2; ++axis) {
        std::optional<int32_t>& count = axis == 0 ? cx : cy;
        if (!Parameters.IniMotor[axis])
            continue;
        if (*count == std::numeric_limits<int32_t>::min())
            return false;
        count = -*count;
    }
    LineMove(3, 0, *cx, *cy, 0, 0);
    return true;
}
