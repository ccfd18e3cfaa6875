// The image library's operation object: threshold, fill, copy and invert of
// grey images and regions, copy of colour images, and the four profile
// operations of the caliper. Every operation measures how long it took in
// milliseconds (two GetTickCount readings).
#pragma once

#include "imaging/QevBW8Vector.h"
#include "imaging/QevImageBW8.h"
#include "imaging/QevImageC24.h"

#include <cstdint>

class QevCurveRegression;
struct QevPeak;

class QevImage {
public:
    // In place, for every pixel v: mode 1 makes 255 where v > high, mode 2
    // where v < low, mode 3 where low < v < high, and 0 elsewhere; any other
    // mode leaves the pixels as they are.
    void Threshold(QevROIBW8* image, int mode, int low, int high);
    void Fill(QevROIBW8* image, int value);
    // The target takes the source's size when it differs, then every row
    // (padding included) is copied. ElapsedMs -1 when either is null.
    void CopyBW8(QevImageBW8* source, QevImageBW8* target);
    void CopyC24(QevImageC24* source, QevImageC24* target);
    // The grey image as a colour one: the target takes the source's size
    // when it differs, then each grey level is written into the blue, green
    // and red bytes of its pixel. ElapsedMs -1 when either is null.
    void CopyBW8ToC24(QevImageBW8* source, QevImageC24* target);
    // Copies Width bytes of every row between images or regions of equal
    // size; ElapsedMs -1, and nothing copied, when either is null or the
    // sizes differ.
    void CopyRows(QevROIBW8* source, QevROIBW8* target);
    // target = 255 - source for images or regions of equal size (they may be
    // the same); ElapsedMs -1, and nothing written, otherwise.
    void Invert(QevROIBW8* source, QevROIBW8* target);

    // Duration of the last operation in milliseconds; -1 when it refused
    // its arguments.
    int32_t GetElapsedMs() const { return ElapsedMs; }

    // ---- Profile operations of the caliper; each returns its elapsed
    // milliseconds.

    // The grey values along the segment, both end points included
    // (max(|dx|, |dy|) + 1 samples). -1 and an empty profile when an end point
    // lies outside the image or the image has no pixels.
    static int LineProfile(QevROIBW8* image, int x1, int y1, int x2, int y2, QevBW8Vector& profile);
    // Moving average over 2n + 1 samples, the first and last sample repeated
    // beyond the ends; source and target may be the same vector. Nothing
    // happens for n <= 0, a source shorter than 2n + 1, or a target whose
    // count differs from the source's.
    static int MovingAverage(QevBW8Vector& source, QevBW8Vector& target, int n);
    // First derivative, one float per profile sample into values.
    static int Derivative(QevBW8Vector& profile, float* values);
    // The edges of a derivative: every lobe beyond +threshold (rising) or
    // -threshold (falling) with a parabola fitted to it, kept when strong
    // enough. Each table must hold 1024 records; at most 1024 level crossings
    // are taken from a profile, so a table never overflows.
    static int FindPeaks(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
                         QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight,
                         int minArea, bool wantRising, bool wantFalling);
    // The same with the caller's order-2 regression, so that nothing is
    // allocated.
    static int FindPeaks(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
                         QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight,
                         int minArea, bool wantRising, bool wantFalling, QevCurveRegression& parabola);

    // Most level crossings FindPeaks takes from one profile, and so the size
    // of the edge tables.
    static constexpr int MaxCrossings = 1024;

private:
    int32_t ElapsedMs = 0;
};
