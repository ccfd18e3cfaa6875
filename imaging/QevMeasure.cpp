#include "imaging/QevMeasure.h"

#include "imaging/CaliperSteps.h"
#include "imaging/PixelKernels.h"
#include "imaging/QevImage.h"
#include "imaging/QevImageC24.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

struct Candidate {
    double x;
    double y;
};

// Cuts the window's infinite line with the image border and moves every end
// point that lies outside the image onto the border; end points inside stay.
// False when the line misses the image.
bool ClipToImage(int& x1, int& y1, int& x2, int& y2, int w, int h)
{
    Candidate candidates[4];
    int n = 0;
    auto onImage = [w, h](const Candidate& c) { return c.x >= 0 && c.x < w && c.y >= 0 && c.y < h; };
    // End points inside the image stay where they are: with both inside,
    // the line succeeds as soon as two candidates are kept.
    const bool bothInside = x1 >= 0 && x1 < w && y1 >= 0 && y1 < h && x2 >= 0 && x2 < w && y2 >= 0 && y2 < h;
    if (std::abs(y1 - y2) <= std::abs(x1 - x2)) {
        if (x1 == x2) return false;
        const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
        const double b = y2 - x2 * m;
        candidates[n++] = {0.0, b};
        candidates[n++] = {static_cast<double>(w - 1), m * (w - 1) + b};
        if (bothInside && onImage(candidates[0]) && onImage(candidates[1])) return true;
        if (m != 0.0) {
            candidates[n++] = {-b / m, 0.0};
            candidates[n++] = {(h - 1 - b) / m, static_cast<double>(h - 1)};
        }
    } else {
        if (y1 == y2) return false;
        const double m = static_cast<double>(x2 - x1) / static_cast<double>(y2 - y1);
        const double b = x2 - y2 * m;
        candidates[n++] = {b, 0.0};
        candidates[n++] = {m * (h - 1) + b, static_cast<double>(h - 1)};
        if (bothInside && onImage(candidates[0]) && onImage(candidates[1])) return true;
        if (m != 0.0) {
            candidates[n++] = {0.0, -b / m};
            candidates[n++] = {static_cast<double>(w - 1), (w - 1 - b) / m};
        }
    }
    Candidate kept[4];
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (onImage(candidates[i])) kept[k++] = candidates[i];
    if (k < 2) return false;

    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 1; i < k; ++i) {
        if (kept[i].x < kept[minX].x) minX = i;
        if (kept[i].y < kept[minY].y) minY = i;
        if (kept[i].x > kept[maxX].x) maxX = i;
        if (kept[i].y > kept[maxY].y) maxY = i;
    }
    // A candidate is rounded by adding 0.5 and truncating; one just inside
    // the last column or row would round onto the pixel beyond it, so the
    // result is held inside the image.
    auto take = [&](const Candidate& c, int& x, int& y) {
        x = std::min(static_cast<int>(c.x + 0.5), w - 1);
        y = std::min(static_cast<int>(c.y + 0.5), h - 1);
    };
    auto move = [&](int& x, int& y) {
        if (x < 0) take(kept[minX], x, y);
        if (x > w - 1) take(kept[maxX], x, y);
        if (y < 0) take(kept[minY], x, y);
        if (y > h - 1) take(kept[maxY], x, y);
    };
    move(x1, y1);
    move(x2, y2);
    return true;
}

}  // namespace

QevMeasure::QevMeasure() = default;

bool QevMeasure::ClipWindow(int& x1, int& y1, int& x2, int& y2, int width, int height)
{
    return ClipToImage(x1, y1, x2, y2, width, height);
}

void QevMeasure::GetWindow(int& x1, int& y1, int& x2, int& y2) const
{
    x1 = X1;
    y1 = Y1;
    x2 = X2;
    y2 = Y2;
}

void QevMeasure::SetThreshold(int t) { Threshold = std::clamp(t, 0, 255); }
void QevMeasure::SetMinHeight(int h) { MinHeight = std::clamp(h, 0, 255); }
void QevMeasure::SetMinArea(int a) { MinArea = std::clamp(a, 0, 255); }
void QevMeasure::SetSmoothing(int n) { Smoothing = std::clamp(n, 0, 9); }

namespace {

// The pixels a measurement reads: the image's geometry and its first pixel,
// and the grey level of the pixel at an address.
struct TGreySource {
    int Width = 0, Height = 0;
    const unsigned char* Origin = nullptr;
    ptrdiff_t Line = 0, Step = 1;
    static unsigned char Grey(const unsigned char* p) { return *p; }
};

// The integer third of every sum of three bytes.
struct TThirds {
    unsigned char Of[3 * 255 + 1];
    constexpr TThirds() : Of()
    {
        for (int sum = 0; sum <= 3 * 255; ++sum) Of[sum] = static_cast<unsigned char>(sum / 3);
    }
};
constexpr TThirds Thirds{};

// A colour frame read as its grey copy would be: the sum of the pixel's
// three bytes divided by 3, the remainder dropped.
struct TColourSource : TGreySource {
    static unsigned char Grey(const unsigned char* p) { return Thirds.Of[p[0] + p[1] + p[2]]; }
};

template <typename Source>
Source SourceOf(QevGenericROI* image)
{
    Source s;
    s.Width = image->GetWidth();
    s.Height = image->GetHeight();
    s.Line = image->LineBytes();
    s.Step = image->PixelStep();
    return s;
}

// A colour frame is a whole image of its own class: its geometry is read
// without the virtual calls a region needs.
template <typename Source>
Source SourceOf(QevImageC24* frame)
{
    Source s;
    s.Width = frame->QevGenericROI::GetWidth();
    s.Height = frame->QevGenericROI::GetHeight();
    s.Line = frame->QevROI<QevC24>::LineBytes();
    s.Step = frame->QevROI<QevC24>::PixelStep();
    return s;
}

// Both ends of the window lie inside an image of the size.
bool InsideImage(int x1, int y1, int x2, int y2, int w, int h)
{
    return x1 >= 0 && x1 < w && y1 >= 0 && y1 < h && x2 >= 0 && x2 < w && y2 >= 0 && y2 < h;
}

}  // namespace

template <typename Source>
void QevMeasure::MeasureFrom(const Source& source, bool wantRising, bool wantFalling)
{
    if (!ProfileFrom(source)) return;
    calipersteps::FindEdges(X1, Y1, X2, Y2, DerivativeValues, static_cast<int>(AverageProfile.GetCount()),
                            RisingPeaks, FallingPeaks, RisingCount, FallingCount, Threshold, MinHeight, MinArea,
                            wantRising, wantFalling, Parabola);
}

template <typename Source>
bool QevMeasure::ProfileFrom(const Source& source)
{
    RisingCount = 0;
    FallingCount = 0;
    // A window with both ends inside the image is its own clipped window:
    // the line then leaves the image on both sides of its ends, and the cut
    // moves only ends outside. Only a window reaching outside is cut.
    const int w = source.Width, h = source.Height;
    if (!InsideImage(X1, Y1, X2, Y2, w, h)) {
        int x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
        if (!ClipToImage(x1, y1, x2, y2, w, h)) return false;
        SetWindow(x1, y1, x2, y2);
    }
    if (X1 == X2 && Y1 == Y2) return false;
    // Longer windows than the tables are refused, not cut short.
    if (std::max(std::abs(X2 - X1), std::abs(Y2 - Y1)) + 1 > MaxSamples) return false;

    ProfileLineCount = 0;
    if (!source.Origin) return false;
    // Parallel lines beside horizontal and vertical windows, as far as the
    // image reaches; at most 511 on each side fit the profile table.
    const int half = std::clamp(HalfWidth, 0, (MaxProfileLines - 1) / 2);
    // The derivative at the end samples takes the pixels one step beyond
    // the window's ends.
    const bool wantEnds = CentralEnds && Smoothing == 0;
    calipersteps::TWalkEnds ends;
    bool haveEnds = false;
    const bool band = half > 0 && (IsVertical() || IsHorizontal());
    if (!band) {
        // One line: its mean is the line itself, sampled straight into the
        // average profile.
        const int count = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1)) + 1;
        AverageProfile.SetCount(static_cast<uint32_t>(count));
        unsigned char* out = AverageProfile.GetData();
        if (std::is_same_v<Source, TGreySource> && Y1 == Y2 && X2 > X1 && source.Step == 1) {
            std::memcpy(out, source.Origin + Y1 * source.Line + X1, static_cast<size_t>(count));
            haveEnds = wantEnds && calipersteps::WalkBeyond(X1, Y1, X2, Y2, ends);
        } else {
            // The walk gives the pixels beyond its ends as it goes. The
            // image's geometry is copied into the sampler: its stores into
            // the profile could otherwise be taken as changing it.
            haveEnds = calipersteps::WalkLine(
                X1, Y1, X2, Y2,
                [out, origin = source.Origin, line = source.Line, step = source.Step](int x, int y) mutable {
                    *out++ = Source::Grey(origin + y * line + x * step);
                },
                wantEnds ? &ends : nullptr);
        }
        ProfileLineCount = 1;
    } else {
        SumBand(source, half);
        haveEnds = wantEnds && calipersteps::WalkBeyond(X1, Y1, X2, Y2, ends);
    }
    const int n = static_cast<int>(AverageProfile.GetCount());
    int before = -1, after = -1;
    if (wantEnds && n >= 2 && haveEnds) SampleBeyond(source, half, band, ends, before, after);

    if (Smoothing > 0) calipersteps::Smooth(AverageProfile, AverageProfile, Smoothing);
    calipersteps::Differentiate(AverageProfile, DerivativeValues);
    const unsigned char* p = AverageProfile.GetData();
    if (before >= 0) DerivativeValues[0] = (static_cast<float>(p[1]) - static_cast<float>(before)) * 0.5f;
    if (after >= 0) DerivativeValues[n - 1] = (static_cast<float>(after) - static_cast<float>(p[n - 2])) * 0.5f;
    return true;
}

void QevMeasure::Measure(QevROIBW8* image, bool wantRising, bool wantFalling)
{
    if (!image) return;
    if (!wantRising && !wantFalling) {
        RisingCount = 0;
        FallingCount = 0;
        return;
    }
    const uint32_t start = GetTickCount();
    TGreySource source = SourceOf<TGreySource>(image);
    source.Origin = image->PixelAddress(0, 0);
    MeasureFrom(source, wantRising, wantFalling);
    ElapsedMs = GetTickCount() - start;
}

void QevMeasure::MeasureColour(QevImageC24* frame, bool wantRising, bool wantFalling)
{
    if (!frame) return;
    if (!wantRising && !wantFalling) {
        RisingCount = 0;
        FallingCount = 0;
        return;
    }
    TColourSource source = SourceOf<TColourSource>(frame);
    source.Origin = frame->PixelAddress(0, 0);
    MeasureFrom(source, wantRising, wantFalling);
}

bool QevMeasure::ProfileColour(QevImageC24* frame)
{
    if (!frame) return false;
    TColourSource source = SourceOf<TColourSource>(frame);
    source.Origin = frame->PixelAddress(0, 0);
    return ProfileFrom(source);
}

void QevMeasure::ProfileColours(QevImageC24* frame, const int (*windows)[4], int count, pixel::TColourWalks& walks,
                                int* lane) const
{
    walks.Count = 0;
    for (int k = 0; k < count; ++k) lane[k] = -1;
    if (!frame || Smoothing > 0 || count > pixel::TColourWalks::Lanes || !pixel::ColourWalksAvailable()) return;
    const TColourSource source = SourceOf<TColourSource>(frame);
    const unsigned char* origin = frame->PixelAddress(0, 0);
    if (!origin || source.Step != 3) return;
    const int w = source.Width, h = source.Height;
    for (int k = 0; k < count; ++k) {
        const int x1 = windows[k][0], y1 = windows[k][1], x2 = windows[k][2], y2 = windows[k][3];
        // A window along an axis is walked alone where it has a band.
        if (!InsideImage(x1, y1, x2, y2, w, h) || (x1 == x2 && y1 == y2) || ((x1 == x2 || y1 == y2) && HalfWidth > 0))
            continue;
        if (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1 > pixel::TColourWalks::MaxSamples) continue;
        const calipersteps::TWalkPlan plan = calipersteps::PlanWalk(x1, y1, x2, y2);
        const int j = walks.Count++;
        walks.AlongX[j] = plan.AlongX ? 1 : 0;
        walks.First[j] = plan.First, walks.Dir[j] = plan.Dir, walks.Steps[j] = plan.Steps;
        walks.Lo[j] = plan.Lo, walks.Hi[j] = plan.Hi;
        walks.From[j] = plan.From, walks.Step[j] = plan.Step;
        lane[k] = j;
    }
    if (walks.Count == 0) return;
    walks.High = static_cast<float>(Threshold);
    walks.Low = static_cast<float>(-Threshold);
    if (!pixel::ColourWalks(origin, static_cast<int>(source.Line), w, h, CentralEnds, walks)) {
        walks.Count = 0;
        for (int k = 0; k < count; ++k) lane[k] = -1;
    }
}

template <typename Source>
void QevMeasure::SumBand(const Source& source, int half)
{
    // The window's line and its parallel lines inside the image are the
    // rows (horizontal window) or columns (vertical window) of a rectangle:
    // every profile sample is the sum of the band's pixels across the
    // window at that sample, and their mean is taken with the rounding of
    // one sum per sample divided by the number of lines.
    const int w = source.Width;
    const int h = source.Height;
    const ptrdiff_t line = source.Line;
    const ptrdiff_t step = source.Step;
    const int n = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1)) + 1;
    const unsigned char* origin = source.Origin;
    constexpr bool grey = std::is_same_v<Source, TGreySource>;
    std::fill(ProfileSums, ProfileSums + n, 0);
    if (IsHorizontal()) {
        const int top = std::max(Y1 - half, 0), bottom = std::min(Y1 + half, h - 1);
        const int dir = X2 > X1 ? 1 : -1;
        for (int y = top; y <= bottom; ++y) {
            const unsigned char* p = origin + y * line + X1 * step;
            if (grey && step == 1 && dir > 0)
                pixel::AddRowForward(p, n, ProfileSums);
            else if (grey && step == 1)
                pixel::AddRowBackward(p, n, ProfileSums);
            else
                for (int i = 0; i < n; ++i) ProfileSums[i] += Source::Grey(p + i * dir * step);
        }
        ProfileLineCount = bottom - top + 1;
    } else {
        const int left = std::max(X1 - half, 0), right = std::min(X1 + half, w - 1);
        const int dir = Y2 > Y1 ? 1 : -1;
        for (int i = 0; i < n; ++i) {
            const unsigned char* p = origin + (Y1 + i * dir) * line;
            int sum = 0;
            for (int x = left; x <= right; ++x) sum += Source::Grey(p + x * step);
            ProfileSums[i] = sum;
        }
        ProfileLineCount = right - left + 1;
    }
    AverageProfile.SetCount(static_cast<uint32_t>(n));
    pixel::RoundedMeans(ProfileSums, n, ProfileLineCount, AverageProfile.GetData());
}

template <typename Source>
[[gnu::always_inline]] inline void QevMeasure::SampleBeyond(const Source& source, int half, bool band,
                                                             const calipersteps::TWalkEnds& ends, int& before,
                                                             int& after) const
{
    const int bx = ends.BeforeX, by = ends.BeforeY, ax = ends.AfterX, ay = ends.AfterY;
    const int w = source.Width, h = source.Height;
    const auto grey = [&](int x, int y) { return Source::Grey(source.Origin + y * source.Line + x * source.Step); };
    // The same lines as the profile's, and the same rounded mean.
    const auto bandMean = [&](int x, int y) {
        int32_t sum = 0;
        if (IsHorizontal())
            for (int yy = std::max(Y1 - half, 0); yy <= std::min(Y1 + half, h - 1); ++yy) sum += grey(x, yy);
        else
            for (int xx = std::max(X1 - half, 0); xx <= std::min(X1 + half, w - 1); ++xx) sum += grey(xx, y);
        unsigned char mean = 0;
        pixel::RoundedMeans(&sum, 1, ProfileLineCount, &mean);
        return static_cast<int>(mean);
    };
    const auto at = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h) return -1;
        return band ? bandMean(x, y) : static_cast<int>(grey(x, y));
    };
    before = at(bx, by);
    after = at(ax, ay);
}

int QevMeasure::GetPeakCount(int polarity) const
{
    if (polarity == 0) return RisingCount;
    if (polarity == 1) return FallingCount;
    return 0;
}

QevPeak* QevMeasure::Select(int polarity, int mode, int index)
{
    if (mode < 0 || mode > 3) return nullptr;
    QevPeak* peaks = polarity == 0 ? RisingPeaks : FallingPeaks;
    const int count = polarity == 0 ? RisingCount : FallingCount;
    int& selected = polarity == 0 ? SelectedRising : SelectedFalling;
    selected = -1;
    if (count <= 0) return nullptr;
    int chosen = -1;
    switch (mode) {
    case 0:
        chosen = 0;
        for (int i = 1; i < count; ++i)
            if (peaks[i].Height > peaks[chosen].Height) chosen = i;
        break;
    case 1:
        chosen = 0;
        for (int i = 1; i < count; ++i)
            if (peaks[i].Height < peaks[chosen].Height) chosen = i;
        break;
    case 2:
        chosen = index;
        break;
    case 3:
        chosen = count - 1 - index;
        break;
    }
    if (chosen < 0 || chosen >= count) return nullptr;
    selected = chosen;
    return &peaks[chosen];
}

QevPeak* QevMeasure::GetPeak(int polarity, int mode, int index)
{
    if (polarity == 0 || polarity == 1) return Select(polarity, mode, index);
    if (polarity != 2 || (mode != 0 && mode != 1)) return nullptr;

    const QevPeak* rising = Select(0, mode, 0);
    const QevPeak* falling = Select(1, mode, 0);
    if (!rising || !falling) return nullptr;
    const int last = static_cast<int>(AverageProfile.GetCount()) - 1;
    if (last < 0) return nullptr;
    // The stretch between the two edges, held on the profile.
    const float low = std::clamp(std::min(rising->Position, falling->Position), 0.0f, static_cast<float>(last));
    const float high = std::clamp(std::max(rising->Position, falling->Position) + 0.5f, 0.0f, static_cast<float>(last));
    const int lo = static_cast<int>(low);
    const int hi = static_cast<int>(high);
    const unsigned char* g = AverageProfile.GetData();
    float weighted = 0.0f;
    float sum = 0.0f;
    for (int i = lo; i <= hi; ++i) {
        weighted += static_cast<float>(i) * g[i];
        sum += g[i];
    }
    // A stretch that is all 0 has no grey-weighted centre; its plain centre
    // is taken, the limit of a uniform stretch.
    const float c = sum > 0.0f ? weighted / sum : (lo + hi) * 0.5f;
    const int L = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1));
    PairPeak.X = L ? static_cast<float>(X1) + c * static_cast<float>(X2 - X1) / static_cast<float>(L) : X1;
    PairPeak.Y = L ? static_cast<float>(Y1) + c * static_cast<float>(Y2 - Y1) / static_cast<float>(L) : Y1;
    return &PairPeak;
}

void QevMeasure::GetOuterRect(int& left, int& top, int& right, int& bottom) const
{
    left = std::min(X1, X2) - 5;
    right = std::max(X1, X2) + 5;
    top = std::min(Y1, Y2) - 5;
    bottom = std::max(Y1, Y2) + 5;
    if (IsVertical()) {
        left -= HalfWidth;
        right += HalfWidth;
    }
    if (IsHorizontal()) {
        top -= HalfWidth;
        bottom += HalfWidth;
    }
}
