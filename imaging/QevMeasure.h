// The caliper: edges along a measuring line in a grey image.
//
// The window is the segment from (X1, Y1) to (X2, Y2). A measurement clips
// it to the image, samples the grey values along it (and along HalfWidth
// parallel lines on each side for horizontal and vertical windows), averages
// and smooths the profile, differentiates it and reports every edge as a
// QevPeak with a sub-pixel position from a parabola fitted to its lobe of the
// derivative. Edges are kept by polarity: rising (dark to bright walking from
// the first window point to the second) and falling.
#pragma once

#include "imaging/QevBW8Vector.h"
#include "imaging/QevCurveRegression.h"
#include "imaging/QevROI.h"

class QevImageC24;
namespace pixel {
struct TColourWalks;
}
namespace calipersteps {
struct TWalkEnds;
}

#include <cmath>
#include <cstdint>
#include <initializer_list>

// One edge along a caliper line.
struct QevPeak {
    float Start = 0;     // profile position where the lobe crosses the level
    float Width = 0;     // from Start to the closing crossing, in samples
    float Height = 0;    // strength: the parabola's vertex value, positive
    float Position = 0;  // sub-pixel edge position, samples from the first window point
    float Area = 0;      // the parabola's integral between the crossings, positive
    float X = 0;         // image position of the edge
    float Y = 0;
};

class QevMeasure {
public:
    // The tables bound what one measurement can take: a profile of at most
    // 1025 samples (a window whose longer extent is at most 1024 pixels) and
    // at most 1024 profile lines.
    static constexpr int MaxProfileLines = 1024;
    static constexpr int MaxSamples = 1025;
    static constexpr int MaxPeaks = 1024;

    QevMeasure();
    QevMeasure(const QevMeasure&) = delete;

    // The window as a measurement clips it to an image of the size: the
    // window's line is cut with the image border and every end point outside
    // the image moves onto the border. False when the line misses the image.
    static bool ClipWindow(int& x1, int& y1, int& x2, int& y2, int width, int height);
    QevMeasure& operator=(const QevMeasure&) = delete;

    void SetWindow(int x1, int y1, int x2, int y2)
    {
        X1 = x1;
        Y1 = y1;
        X2 = x2;
        Y2 = y2;
        CentreX = static_cast<int>((X1 + X2) * 0.5 + 0.5);
        CentreY = static_cast<int>((Y1 + Y2) * 0.5 + 0.5);
    }
    // The stored window; after a Measure, the window as clipped to the image.
    void GetWindow(int& x1, int& y1, int& x2, int& y2) const;
    bool IsHorizontal() const { return Y1 == Y2; }
    bool IsVertical() const { return X1 == X2; }
    int GetCentreX() const { return CentreX; }
    int GetCentreY() const { return CentreY; }

    // Stored as given; a measurement samples at most 511 lines on each side.
    void SetHalfWidth(int n) { HalfWidth = n; }
    int GetHalfWidth() const { return HalfWidth; }
    // Clamped to 0 .. 255.
    void SetThreshold(int t);
    void SetMinHeight(int h);
    void SetMinArea(int a);
    // Half window of the moving average, clamped to 0 .. 9.
    void SetSmoothing(int n);
    int GetThreshold() const { return Threshold; }
    int GetMinHeight() const { return MinHeight; }
    int GetMinArea() const { return MinArea; }
    int GetSmoothing() const { return Smoothing; }
    // Off by default: the derivative at the profile's first and last samples
    // is the one-sided difference of the end pair, which belongs half a
    // sample inside. On, and without smoothing, each is the central
    // difference with one more sample beyond that end of the window, read as
    // the window's samples are (the same lines, the walk's next step), where
    // the image holds it; the profile, its samples and the edges' positions
    // stay those of the window.
    void SetCentralEnds(bool on) { CentralEnds = on; }
    bool GetCentralEnds() const { return CentralEnds; }

    // Measures the window in a grey image or region; the flags choose the
    // polarities searched. Nothing happens for a null image. A window that
    // misses the image, whose points coincide, or whose longer extent after
    // clipping exceeds 1024 pixels (longer than the profile tables) is
    // refused: both edge lists come out empty. Allocates nothing once the
    // profile vectors have grown to the window's length.
    void Measure(QevROIBW8* image, bool wantRising, bool wantFalling);

    // Measure on the grey copy of a colour frame (each pixel the sum of its
    // three bytes divided by 3, the remainder dropped), reading only the
    // pixels the profile lines sample: the same profiles and edges as
    // Measure on the converted frame. It takes no time readings and leaves
    // ElapsedMs as it is: a search that lays many calipers in one frame
    // keeps no duration per caliper.
    void MeasureColour(QevImageC24* frame, bool wantRising, bool wantFalling);

    // The steps of MeasureColour before the edge search, for a search that
    // finds the edges of many calipers together: the window clipped, the
    // profile and its derivative (GetAverageProfile, GetDerivative), no
    // edges. False where MeasureColour finds no edge for want of a profile
    // (no frame, or a window it refuses).
    bool ProfileColour(QevImageC24* frame);
    // ProfileColour of up to eight windows together, where the processor
    // can take them side by side: each window inside the frame, oblique or
    // without a band, and no longer than the walks' table, with no
    // smoothing. Window k (windows[k] = {x1, y1, x2, y2}, as it is measured)
    // was taken by the walk lane[k], which holds its profile and derivative,
    // or by none where lane[k] is -1. The caliper's own profile and window
    // are left as they were.
    void ProfileColours(QevImageC24* frame, const int (*windows)[4], int count, pixel::TColourWalks& walks,
                        int* lane) const;

    // The edge nearest (fromX, fromY) of either polarity: within a polarity
    // a later edge wins at equal distance, between the two tieWinner (0
    // rising, 1 falling) does. Its polarity, the record copied into peak;
    // -1, peak untouched, when there is none. Queries every edge with
    // GetPeak (polarity, 2, i), which leaves each polarity's last edge
    // selected.
    int NearestPeak(double fromX, double fromY, int tieWinner, QevPeak& peak);
    // The same choice among the edges of lists of one's own: the record
    // copied into peak and its place in its list into index, each where
    // given.
    static int NearestOf(const QevPeak* risingPeaks, int risingCount, const QevPeak* fallingPeaks, int fallingCount,
                         double fromX, double fromY, int tieWinner, QevPeak* peak, int* index);

    // Polarity 0 rising, 1 falling; 0 for any other.
    int GetPeakCount(int polarity) const;
    // Picks an edge. Polarity 0 or 1 with mode 0 (largest Height), 1
    // (smallest Height; the first wins ties in both), 2 (index counted from
    // the first window point) or 3 (index counted from the second window
    // point); null, and no edge selected, for an empty list or an index out
    // of range. Polarity 2 with mode 0 or 1: the pair of the rising and the
    // falling edge of that mode, its X and Y at the grey-weighted centre of
    // the averaged profile between them. Null for anything else. The record
    // lives in the engine until the next Measure or pair query.
    QevPeak* GetPeak(int polarity, int mode, int index);
    // Index of the edge GetPeak last returned per polarity; -1 when none.
    int GetSelectedRising() const { return SelectedRising; }
    int GetSelectedFalling() const { return SelectedFalling; }

    // The image area that the window and its parallel lines cover, with a
    // margin of 5 pixels, for redrawing.
    void GetOuterRect(int& left, int& top, int& right, int& bottom) const;

    // Duration of the last Measure in milliseconds.
    uint32_t GetElapsedMs() const { return ElapsedMs; }
    // The averaged, smoothed grey profile of the last measurement.
    const QevBW8Vector& GetAverageProfile() const { return AverageProfile; }
    // The derivative of the averaged profile of the last measurement, one
    // value per sample of GetAverageProfile.
    const float* GetDerivative() const { return DerivativeValues; }
    // Number of profile lines the last measurement averaged.
    int GetProfileLineCount() const { return ProfileLineCount; }

private:
    // The steps of a measurement after the checks of the flags, on the
    // pixels of a source (the image's geometry, its first pixel or null,
    // and the grey level of a pixel).
    template <typename Source>
    void MeasureFrom(const Source& source, bool wantRising, bool wantFalling);
    // Its steps before the edge search; false, no edges, where it stops
    // for want of a profile.
    template <typename Source>
    bool ProfileFrom(const Source& source);
    // The mean of the window's line and its parallel lines (half on each
    // side, as far as the image reaches) of a horizontal or vertical window
    // into AverageProfile; ProfileLineCount becomes their number.
    template <typename Source>
    void SumBand(const Source& source, int half);
    // The grey levels of the samples one step before the window's first and
    // after its last (the pixels of ends), as the profile reads them with
    // lines of half on each side; -1 for a sample outside the image.
    template <typename Source>
    void SampleBeyond(const Source& source, int half, bool band, const calipersteps::TWalkEnds& ends, int& before,
                      int& after) const;
    QevPeak* Select(int polarity, int mode, int index);

    int X1 = 20, Y1 = 20, X2 = 40, Y2 = 20;
    int HalfWidth = 0;
    int CentreX = 30, CentreY = 20;
    int RisingCount = 0, FallingCount = 0;
    int Threshold = 5;
    int MinHeight = 5;
    int MinArea = 20;
    uint32_t ElapsedMs = 0;
    int SelectedRising = -1, SelectedFalling = -1;
    int Smoothing = 0;
    bool CentralEnds = false;
    QevPeak RisingPeaks[MaxPeaks];
    QevPeak FallingPeaks[MaxPeaks];
    QevPeak PairPeak;
    QevBW8Vector AverageProfile;
    QevBW8Vector Profiles[MaxProfileLines];
    float DerivativeValues[MaxSamples] = {};
    // Scratch of the measurement, kept so that measuring does not allocate.
    QevCurveRegression Parabola{2};
    int ProfileSums[MaxSamples] = {};
    int ProfileLineCount = 0;
};

// Inline: a search asks it of every caliper it lays.
inline int QevMeasure::NearestPeak(double fromX, double fromY, int tieWinner, QevPeak& peak)
{
    // Each edge queried in turn leaves the last one selected.
    if (RisingCount > 0) SelectedRising = RisingCount - 1;
    if (FallingCount > 0) SelectedFalling = FallingCount - 1;
    return NearestOf(RisingPeaks, RisingCount, FallingPeaks, FallingCount, fromX, fromY, tieWinner, &peak, nullptr);
}

inline int QevMeasure::NearestOf(const QevPeak* risingPeaks, int risingCount, const QevPeak* fallingPeaks,
                                 int fallingCount, double fromX, double fromY, int tieWinner, QevPeak* peak,
                                 int* index)
{
    // A single edge of both lists together is the nearest without a
    // distance.
    if (risingCount + fallingCount == 1) {
        const int only = risingCount == 1 ? 0 : 1;
        if (peak) *peak = (only == 0 ? risingPeaks : fallingPeaks)[0];
        if (index) *index = 0;
        return only;
    }
    int nearest[2] = {-1, -1};
    double best[2] = {0.0, 0.0};
    for (int polarity : {0, 1}) {
        const QevPeak* peaks = polarity == 0 ? risingPeaks : fallingPeaks;
        const int count = polarity == 0 ? risingCount : fallingCount;
        for (int i = 0; i < count; ++i) {
            const double d = std::hypot(peaks[i].X - fromX, peaks[i].Y - fromY);
            if (nearest[polarity] < 0 || d <= best[polarity]) {
                nearest[polarity] = i;
                best[polarity] = d;
            }
        }
    }
    const int other = tieWinner == 0 ? 1 : 0;
    const bool haveTie = nearest[tieWinner] >= 0, haveOther = nearest[other] >= 0;
    int pick = -1;
    if (haveTie && haveOther)
        pick = best[tieWinner] <= best[other] ? tieWinner : other;
    else if (haveTie)
        pick = tieWinner;
    else if (haveOther)
        pick = other;
    if (pick >= 0) {
        if (peak) *peak = (pick == 0 ? risingPeaks : fallingPeaks)[nearest[pick]];
        if (index) *index = nearest[pick];
    }
    return pick;
}
