// The steps of a caliper measurement without the elapsed-time readings of
// the QevImage operations that wrap them: a measurement runs several of them
// for every caliper and keeps one duration of its own.
#pragma once

#include "imaging/QevBW8Vector.h"
#include "imaging/QevROI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

class QevCurveRegression;
struct QevParabolaSums;
struct QevPeak;

namespace calipersteps {

// The pixels one step before the first and one step after the last of a
// walk along a segment.
struct TWalkEnds {
    int BeforeX = 0, BeforeY = 0;
    int AfterX = 0, AfterY = 0;
};

// How WalkLine walks a segment from (x1, y1) to (x2, y2) that is more than
// one point: Steps + 1 pixels, the main coordinate (x where AlongX, else y)
// from First by Dir at each step; the cross coordinate at step i is From +
// t + 0.5 truncated and held in Lo .. Hi, t the float sum of i Steps added
// one at a time (Step 0 along an axis, where the cross coordinate stays
// From). The sum runs with the walk's sign: for a walk toward lower values
// the cross coordinate takes the sum subtracted, which is the negated sum
// added (rounding to nearest is the same for a sum and its negation).
struct TWalkPlan {
    bool AlongX;
    int First, Dir, Steps;
    float From, Step;
    int Lo, Hi;
};

inline TWalkPlan PlanWalk(int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1, dy = y2 - y1;
    if (dy == 0) return {true, x1, dx > 0 ? 1 : -1, dx > 0 ? dx : -dx, static_cast<float>(y1), 0.0f, y1, y1};
    if (dx == 0) return {false, y1, dy > 0 ? 1 : -1, dy > 0 ? dy : -dy, static_cast<float>(x1), 0.0f, x1, x1};
    const float s = static_cast<float>(dy) / static_cast<float>(dx);
    // The slope's quotient truncates to 0 exactly where |dy| < |dx| while
    // both are exact in float: a quotient below 1 is at most 1 - 2^-24, a
    // float, and rounds to no more. The whole numbers decide without waiting
    // for the division.
    const int ax = dx > 0 ? dx : -dx, ay = dy > 0 ? dy : -dy;
    constexpr int Exact = 1 << 24;
    const bool alongX = ax <= Exact && ay <= Exact ? ay < ax : static_cast<int>(s) == 0;
    // Both axes' values are made and one is chosen: the axis changes from
    // one segment to the next of a search, and a branch on it is often
    // mispredicted.
    const float inv = 1.0f / s;
    const int dir = alongX ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    const float step = alongX ? s : inv;
    return {alongX,
            alongX ? x1 : y1,
            dir,
            alongX ? ax : ay,
            static_cast<float>(alongX ? y1 : x1),
            dir > 0 ? step : -step,
            alongX ? std::min(y1, y2) : std::min(x1, x2),
            alongX ? std::max(y1, y2) : std::max(x1, x2)};
}

// Calls sample (x, y) for every pixel LineProfile takes along the segment
// from (x1, y1) to (x2, y2), in order: one per step along the longer axis,
// both ends included. The cross coordinate of an oblique segment follows a
// float sum of the slope, rounded by adding 0.5 and truncating; it is held
// between the end points so that rounding can never step outside the image.
// With ends, the walk continued by a step at each end is written there: its
// cross coordinate by the same float sum of the slope (rounded down, and not
// held between the end points). False, ends untouched, for a single point.
template <typename Sample>
bool WalkLine(int x1, int y1, int x2, int y2, Sample&& sample, TWalkEnds* ends)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        sample(x1, y1);
        return false;
    }
    if (dx == 0 || dy == 0) {
        const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
        for (int x = x1, y = y1;; x += sx, y += sy) {
            sample(x, y);
            if (x == x2 && y == y2) break;
        }
        if (ends) *ends = {x1 - sx, y1 - sy, x2 + sx, y2 + sy};
        return true;
    }
    const auto cross = [](float from, float at) {
        const float f = from + at + 0.5f;
        // Rounded down: within the int range the truncation, one less for a
        // negative value with a fraction.
        if (!(f > -2147483648.0f && f < 2147483648.0f)) return static_cast<int>(std::floor(f));
        const int i = static_cast<int>(f);
        return static_cast<float>(i) > f ? i - 1 : i;
    };
    const TWalkPlan plan = PlanWalk(x1, y1, x2, y2);
    // The walk for each main axis; the sum's last value.
    const auto walk = [&plan](auto&& at) {
        float t = 0.0f;
        int m = plan.First;
        for (int i = 0;; ++i, m += plan.Dir) {
            at(m, std::clamp(static_cast<int>(plan.From + t + 0.5f), plan.Lo, plan.Hi));
            if (i == plan.Steps) break;
            t += plan.Step;
        }
        return t;
    };
    const float t = plan.AlongX ? walk([&sample](int m, int c) { sample(m, c); })
                                : walk([&sample](int m, int c) { sample(c, m); });
    if (ends) {
        const int before = cross(plan.From, -plan.Step), after = cross(plan.From, t + plan.Step);
        if (plan.AlongX)
            *ends = {x1 - plan.Dir, before, x2 + plan.Dir, after};
        else
            *ends = {before, y1 - plan.Dir, after, y2 + plan.Dir};
    }
    return true;
}

template <typename Sample>
void WalkLine(int x1, int y1, int x2, int y2, Sample&& sample)
{
    WalkLine(x1, y1, x2, y2, sample, nullptr);
}

// The pixels one step before the first and one step after the last of
// WalkLine's walk from (x1, y1) to (x2, y2), without sampling. Nothing for a
// single point.
inline bool WalkBeyond(int x1, int y1, int x2, int y2, TWalkEnds& ends)
{
    return WalkLine(x1, y1, x2, y2, [](int, int) {}, &ends);
}

// QevImage::LineProfile; false where that returns -1.
bool Sample(QevROIBW8* image, int x1, int y1, int x2, int y2, QevBW8Vector& profile);
// QevImage::MovingAverage.
void Smooth(QevBW8Vector& source, QevBW8Vector& target, int n);
// QevImage::Derivative.
void Differentiate(QevBW8Vector& profile, float* values);
// A lobe of a derivative: the stretch between two neighbouring crossings of
// a polarity's level, Start to Start + Width in samples, whose samples Lo ..
// Hi hold one beyond the level on its side.
struct TLobe {
    double Start;
    double Width;
    int Lo, Hi;
    bool Rising;
};
// QevImage::FindPeaks with the caller's regression: its two halves, in
// CaliperLobes.h, run in turn. EachLobe finds every lobe of the polarities
// wanted, the rising ones first, each polarity's in order along the
// profile; the parabolas are solved; and RecordEdge appends the edge of
// each lobe to its polarity's list when it is high and large enough.
void FindEdges(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
               QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight, int minArea,
               bool wantRising, bool wantFalling, QevCurveRegression& parabola);

}  // namespace calipersteps
