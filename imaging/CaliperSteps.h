// The steps of a caliper measurement without the elapsed-time readings of
// the QevImage operations that wrap them: a measurement runs several of them
// for every caliper and keeps one duration of its own.
#pragma once

#include "imaging/QevBW8Vector.h"
#include "imaging/QevROI.h"

class QevCurveRegression;
struct QevPeak;

namespace calipersteps {

// QevImage::LineProfile; false where that returns -1.
bool Sample(QevROIBW8* image, int x1, int y1, int x2, int y2, QevBW8Vector& profile);
// QevImage::MovingAverage.
void Smooth(QevBW8Vector& source, QevBW8Vector& target, int n);
// QevImage::Derivative.
void Differentiate(QevBW8Vector& profile, float* values);
// QevImage::FindPeaks with the caller's regression.
void FindEdges(int x1, int y1, int x2, int y2, const float* values, int count, QevPeak* risingPeaks,
               QevPeak* fallingPeaks, int& risingCount, int& fallingCount, int threshold, int minHeight, int minArea,
               bool wantRising, bool wantFalling, QevCurveRegression& parabola);

}  // namespace calipersteps
