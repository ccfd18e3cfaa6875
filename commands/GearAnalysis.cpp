#include "commands/GearAnalysis.h"

#include "geometry/Circle.h"
#include "geometry/PolarAngle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr int Bins = 720;
constexpr double BinDegrees = 360.0 / Bins;
constexpr double RoundShare = 0.02;     // tip - root below this share of the tip: round
constexpr double BandShare = 0.2;       // high and low lie this share of tip - root off the middle
constexpr double SpacingShare = 0.25;   // a tooth spacing this far off the pitch is uneven
constexpr int LeastTeeth = 3;
// A gap is seen when one bin lies wholly in it (its points all below the low
// band). A gap this many bins wide holds one whatever its place; a narrower
// one can fall across two bins, each also holding a flank, and is lost, two
// teeth then reading as one.
constexpr double LeastGapBins = 2.0;

// The middle value (the upper one of an even count); the values are
// reordered.
double Median(std::vector<double>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One pass of the analysis about the centre (cx, cy): the bins, the walk
// round them, and the tip and root radii as the middle values of the bins
// above the high band and below the low band (the extremes of a traced
// outline sit on single corner pixels). tipX and tipY get, for each bin
// above the high band, its farthest point.
bool AnalyseAbout(const std::vector<double>& x, const std::vector<double>& y, size_t n, double cx, double cy,
                  TGearOutline& outline, std::vector<double>& tipX, std::vector<double>& tipY)
{
    // Each bin keeps the largest distance of its directions (-1: empty) and
    // the point that has it.
    std::vector<double> bins(Bins, -1.0);
    std::vector<size_t> farthest(Bins, 0);
    // Each point's distance and direction in bins (0 up to Bins).
    std::vector<double> radii(n), directions(n);
    double tip = 0.0;
    double root = std::numeric_limits<double>::infinity();
    const double turn = 2.0 * PolarAnglePi;
    for (size_t i = 0; i < n; ++i) {
        const double dx = x[i] - cx;
        const double dy = y[i] - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        tip = std::max(tip, r);
        root = std::min(root, r);
        const double along = PolarAngle(dx, dy) / turn * Bins;
        radii[i] = r;
        directions[i] = along;
        const int direction = static_cast<int>(along);
        const auto bin = static_cast<size_t>(std::clamp(direction, 0, Bins - 1));
        if (r > bins[bin]) {
            bins[bin] = r;
            farthest[bin] = i;
        }
    }
    if (!(tip > 0.0) || tip - root < RoundShare * tip)
        return false;

    const double middle = (tip + root) / 2.0;
    const double high = middle + BandShare * (tip - root);
    const double low = middle - BandShare * (tip - root);
    // The first and last direction of each bin's points at or above the low
    // band (NaN: none): the gaps' edges, finer than the bins.
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> raisedFirst(Bins, none), raisedLast(Bins, none);
    for (size_t i = 0; i < n; ++i) {
        if (radii[i] < low)
            continue;
        const auto bin = static_cast<size_t>(std::clamp(static_cast<int>(directions[i]), 0, Bins - 1));
        if (!(directions[i] >= raisedFirst[bin]))
            raisedFirst[bin] = directions[i];
        if (!(directions[i] <= raisedLast[bin]))
            raisedLast[bin] = directions[i];
    }
    // The walk starts at the bin with the smallest value.
    int start = -1;
    for (int b = 0; b < Bins; ++b) {
        const double v = bins[static_cast<size_t>(b)];
        if (v >= 0.0 && (start < 0 || v < bins[static_cast<size_t>(start)]))
            start = b;
    }

    // Once round from the lowest bin: the teeth with the middles of their
    // high runs (in bins from the start), and the longest gap of empty bins.
    bool isHigh = false;
    int teeth = 0;
    std::vector<double> middles;
    int runFirst = 0, runLast = 0;
    int gap = 0, longestGap = 0;
    std::vector<double> highs, lows;
    // The narrowest gap between teeth, in bins: from the last raised point
    // before a run of low bins to the first one after it. The walk counts
    // directions from the start bin's lower edge, so the walk's first run
    // begins at the last raised point of the walk, one turn back.
    double firstRaised = none, lastRaised = none, gapFrom = none, narrowestGap = Bins;
    bool inLowRun = false, startsLow = false;
    tipX.clear();
    tipY.clear();
    for (int k = 0; k < Bins; ++k) {
        const auto bin = static_cast<size_t>((start + k) % Bins);
        const double v = bins[bin];
        if (v < 0.0) {
            longestGap = std::max(longestGap, ++gap);
            continue;
        }
        gap = 0;
        const double binStart = static_cast<double>(k) - static_cast<double>(bin);
        if (v < low) {
            if (!inLowRun) {
                inLowRun = true;
                gapFrom = lastRaised;
                startsLow = startsLow || std::isnan(lastRaised);
            }
        } else {
            if (inLowRun && !std::isnan(gapFrom))
                narrowestGap = std::min(narrowestGap, raisedFirst[bin] + binStart - gapFrom);
            inLowRun = false;
            if (std::isnan(firstRaised))
                firstRaised = raisedFirst[bin] + binStart;
            lastRaised = raisedLast[bin] + binStart;
        }
        if (v > high) {
            if (!isHigh) {
                ++teeth;
                isHigh = true;
                runFirst = k;
            }
            runLast = k;
            highs.push_back(v);
            tipX.push_back(x[farthest[bin]]);
            tipY.push_back(y[farthest[bin]]);
        } else if (v < low) {
            lows.push_back(v);
            if (isHigh)
                middles.push_back((runFirst + runLast) / 2.0);
            isHigh = false;
        }
    }
    if (isHigh)
        middles.push_back((runFirst + runLast) / 2.0);
    // The gap that runs on past the start bin ends the walk and begins it.
    if (gap > 0) {
        for (int k = 0; k < Bins && bins[static_cast<size_t>((start + k) % Bins)] < 0.0; ++k)
            ++gap;
        longestGap = std::max(longestGap, gap);
    }
    // The gap across the walk's start, closed one turn on.
    if ((startsLow || inLowRun) && !std::isnan(firstRaised))
        narrowestGap = std::min(narrowestGap, firstRaised + Bins - lastRaised);
    if (teeth < LeastTeeth)
        return false;
    // More teeth than the bins resolve. Gaps lost evenly round the gear
    // leave teeth that still look evenly spaced to the spacing rule below
    // (200 teeth read as 160, each spacing within 20 % of the pitch), so a
    // gap too narrow to be always seen refuses the count.
    if (narrowestGap < LeastGapBins)
        return false;
    const double pitchDegrees = 360.0 / teeth;
    if (longestGap * BinDegrees >= pitchDegrees / 2.0)
        return false;
    for (size_t i = 0; i < middles.size(); ++i) {
        const double next = i + 1 < middles.size() ? middles[i + 1] : middles.front() + Bins;
        const double spacing = (next - middles[i]) * BinDegrees;
        if (std::fabs(spacing - pitchDegrees) > SpacingShare * pitchDegrees)
            return false;
    }
    outline.Teeth = teeth;
    outline.CentreX = cx;
    outline.CentreY = cy;
    outline.TipRadius = Median(highs);
    outline.RootRadius = Median(lows);
    return true;
}

}  // namespace

bool AnalyseGearOutline(const std::vector<double>& x, const std::vector<double>& y, TGearOutline& outline)
{
    const size_t n = std::min(x.size(), y.size());
    if (n < static_cast<size_t>(GearLeastPoints))
        return false;
    double cx = 0.0, cy = 0.0, r2 = 0.0;
    if (!FitCircleCentre(x, y, cx, cy, r2) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    std::vector<double> tipX, tipY;
    TGearOutline first;
    if (!AnalyseAbout(x, y, n, cx, cy, first, tipX, tipY))
        return false;
    // A traced outline is not sampled evenly round the gear (its flanks and
    // arcs take points by their direction on the pixel grid), which pulls the
    // fit over all points off the centre by pixels. The farthest point of
    // every tip bin lies on the tip circle, half a degree apart all round:
    // the circle through them is the gear's centre, and the analysis runs
    // again about it.
    double tx = 0.0, ty = 0.0;
    std::vector<double> unusedX, unusedY;
    if (FitCircleCentre(tipX, tipY, tx, ty, r2) && std::isfinite(tx) && std::isfinite(ty) &&
        AnalyseAbout(x, y, n, tx, ty, outline, unusedX, unusedY))
        return true;
    outline = first;
    return true;
}
