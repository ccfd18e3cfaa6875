// Side-by-side speed of the image work a search runs and the same work done
// with OpenCV on one thread, on a 640 x 480 frame, each side with its best
// pipeline for that work. Each operation runs as "<op>/ours" and
// "<op>/opencv"; at the end a table gives both times and their ratio
// (ours / OpenCV: below 1 is faster), each the fastest of five repetitions
// run in a random order among those of the other operations.
//
//   fixed threshold       QevImage::Threshold           cv::threshold (binary)
//   colour to grey        ConvertC24ToBW8               cv::cvtColor (BGR to grey)
//   Otsu and binarise     ThresholdOtsu + Threshold     cv::threshold (Otsu)
//   labelling             QevObject::Analyze of a       cv::connectedComponents
//                         binary frame
//   outlines of blobs     Analyze + ExtractContour of   cv::findContours (list, no
//                         every blob                    approximation)
//   labels, stats,        Analyze + ComputeFeatures     cv::connectedComponentsWithStats
//   outlines              (area, centroid, box) +       + cv::findContours
//                         ExtractContour of every blob
//   caliper 201 x 1 row   QevMeasure::Measure           cv::LineIterator samples, central
//                                                       difference, peaks refined by the
//                                                       parabola through three samples
//   caliper 201 x 11 rows the same with HalfWidth 5     cv::reduce of the band's rows,
//                                                       then as above
//   circle search         MLCircleMeasure right release the same 73 profiles sampled from
//                                                       the colour frame by cv::LineIterator,
//                                                       edges as above, the same two
//                                                       least-squares circles (cv::solve of
//                                                       the normal equations)
// The labelling rows use cv::CCL_BBDT, the fastest of OpenCV's labelling
// algorithms on this frame. The two sides do not compute the same numbers
// everywhere: OpenCV's side refines a peak by three samples where ours fits
// the parabola to the whole lobe of the derivative, less work on its side;
// its outlines are traced in order where ours are the blobs' edge pixels in
// raster order.
#include "imaging/MLCircleMeasure.h"
#include "imaging/Measure.h"
#include "imaging/QevImage.h"
#include "imaging/QevMeasure.h"
#include "imaging/QevObject.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// A grey frame with dark parts on a bright ground and a little noise.
void GreyFrame(QevImageBW8& image)
{
    image.Resize(Width, Height);
    uint32_t seed = 12345;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const bool part = std::hypot(x - 200.0, y - 240.0) < 120 || (x > 400 && x < 560 && y > 100 && y < 380);
            *image.PixelAddress(x, y) = static_cast<unsigned char>((part ? 60 : 190) + noise);
        }
}

// 10 x 5 discs of radius 20 (255) on 0.
void BinaryFrame(QevImageBW8& image)
{
    image.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double cx = 32 + 64 * (x / 64), cy = 48 + 96 * (y / 96);
            *image.PixelAddress(x, y) = std::hypot(x - cx, y - cy) < 20 ? 255 : 0;
        }
}

// Vertical bars of several widths and contrasts: a horizontal caliper meets
// an edge every 13 pixels.
void BarFrame(QevImageBW8& image)
{
    image.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            *image.PixelAddress(x, y) = static_cast<unsigned char>((x / 13) % 2 ? 60 + (x / 26) % 5 * 30 : 20);
}

void ColourFrame(QevImageC24& frame)
{
    frame.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width * 3; ++x) frame.PixelAddress(0, y)[x] = static_cast<unsigned char>(x * 7 + y);
}

// A dark disc on a bright colour frame, its edge pixels weighted by cover.
void DiscFrame(QevImageC24& frame, double cx, double cy, double r)
{
    frame.Resize(Width, Height);
    constexpr int Sub = 4;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double d = std::hypot(x - cx, y - cy) - r;
            double cover = d < 0.0 ? 1.0 : 0.0;
            if (std::fabs(d) < 1.0) {
                int inside = 0;
                for (int j = 0; j < Sub; ++j)
                    for (int i = 0; i < Sub; ++i)
                        inside += std::hypot(x - 0.5 + (i + 0.5) / Sub - cx, y - 0.5 + (j + 0.5) / Sub - cy) < r;
                cover = inside / double(Sub * Sub);
            }
            unsigned char* p = frame.PixelAddress(x, y);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(200 - 160 * cover));
        }
}

// OpenCV's view of one of our images (no copy).
cv::Mat View(QevImageBW8& image)
{
    return cv::Mat(image.GetHeight(), image.GetWidth(), CV_8UC1, image.PixelAddress(0, 0),
                   static_cast<size_t>(image.LineBytes()));
}
cv::Mat View(QevImageC24& image)
{
    return cv::Mat(image.GetHeight(), image.GetWidth(), CV_8UC3, image.PixelAddress(0, 0),
                   static_cast<size_t>(image.LineBytes()));
}

// ---- fixed threshold ----

void OursThreshold(benchmark::State& state)
{
    QevImageBW8 image;
    GreyFrame(image);
    QevImage op;
    for (auto _ : state) {
        op.Threshold(&image, 1, 0, 128);
        benchmark::ClobberMemory();
    }
}

void OpenCvThreshold(benchmark::State& state)
{
    QevImageBW8 image;
    GreyFrame(image);
    cv::Mat m = View(image);
    for (auto _ : state) {
        cv::threshold(m, m, 128, 255, cv::THRESH_BINARY);
        benchmark::ClobberMemory();
    }
}

// ---- colour to grey ----

void OursColourToGrey(benchmark::State& state)
{
    QevImageC24 frame;
    ColourFrame(frame);
    QevImageBW8 grey;
    for (auto _ : state) {
        ConvertC24ToBW8(frame, grey);
        benchmark::ClobberMemory();
    }
}

void OpenCvColourToGrey(benchmark::State& state)
{
    QevImageC24 frame;
    ColourFrame(frame);
    const cv::Mat m = View(frame);
    cv::Mat grey;
    for (auto _ : state) {
        cv::cvtColor(m, grey, cv::COLOR_BGR2GRAY);
        benchmark::ClobberMemory();
    }
}

// ---- Otsu threshold and binarisation ----

// Both binarise in place; the grey frame is put back before each run, out
// of the timing.
void OursOtsu(benchmark::State& state)
{
    QevImageBW8 grey, image;
    GreyFrame(grey);
    const auto engine = std::make_unique<TMeasure>();
    QevImage op;
    for (auto _ : state) {
        state.PauseTiming();
        op.CopyBW8(&grey, &image);
        state.ResumeTiming();
        const int t = engine->ThresholdOtsu(&image);
        op.Threshold(&image, 1, t, t);
        benchmark::ClobberMemory();
    }
}

void OpenCvOtsu(benchmark::State& state)
{
    QevImageBW8 grey, image;
    GreyFrame(grey);
    QevImage op;
    op.CopyBW8(&grey, &image);
    cv::Mat m = View(image);
    for (auto _ : state) {
        state.PauseTiming();
        op.CopyBW8(&grey, &image);
        state.ResumeTiming();
        cv::threshold(m, m, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        benchmark::ClobberMemory();
    }
}

// ---- labelling, statistics and outlines of all blobs ----

// The analyser as the object tools set it up on a binarised frame.
void SetUpBlobs(QevObject& blobs)
{
    blobs.SetUpper(128);
    blobs.SetMode(1);
    blobs.SetConnectivity(1);
}

constexpr uint16_t BlobStatistics = QevArea | QevCentroidX | QevCentroidY | QevMinX | QevMinY | QevWidth | QevHeight;

// The outline pixels of every blob of the analysis.
size_t OutlineAll(QevObject& blobs)
{
    size_t points = 0;
    for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
        blobs.ExtractContour(i);
        points += blobs.GetBlob(i)->Contour.size();
    }
    return points;
}

void OursLabelling(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    for (auto _ : state) {
        blobs.Analyze(&image);
        benchmark::DoNotOptimize(blobs.GetBlobCount());
    }
    state.counters["blobs"] = blobs.GetBlobCount();
}

void OpenCvLabelling(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    cv::Mat labels;
    int count = 0;
    for (auto _ : state) {
        count = cv::connectedComponents(m, labels, 8, CV_32S, cv::CCL_BBDT);
        benchmark::DoNotOptimize(labels.data);
    }
    state.counters["blobs"] = count - 1;
}

void OursOutlines(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    size_t points = 0;
    for (auto _ : state) {
        blobs.Analyze(&image);
        points = OutlineAll(blobs);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void OpenCvOutlines(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    std::vector<std::vector<cv::Point>> contours;
    size_t points = 0;
    for (auto _ : state) {
        cv::findContours(m, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        points = 0;
        for (const auto& c : contours) points += c.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void OursBlobStatistics(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    size_t points = 0;
    for (auto _ : state) {
        blobs.Analyze(&image);
        blobs.ComputeFeatures(BlobStatistics, -1);
        points = OutlineAll(blobs);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void OpenCvBlobStatistics(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    cv::Mat labels, stats, centroids;
    std::vector<std::vector<cv::Point>> contours;
    size_t points = 0;
    for (auto _ : state) {
        cv::connectedComponentsWithStats(m, labels, stats, centroids, 8, CV_32S, cv::CCL_BBDT);
        cv::findContours(m, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        points = 0;
        for (const auto& c : contours) points += c.size();
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(stats.data);
    }
    state.counters["points"] = static_cast<double>(points);
}

// ---- one caliper ----

// The edges of a profile: its central difference (one-sided at the ends),
// and every extremum of either sign beyond the threshold refined by the
// parabola through it and its two neighbours. Positions in samples from the
// profile's first sample.
struct TCvEdges {
    std::vector<float> Derivative;
    std::vector<float> Edges;

    template <typename Sample>
    void Find(const Sample* p, int n, float scale, float threshold)
    {
        Derivative.resize(static_cast<size_t>(n));
        Edges.clear();
        if (n < 3) return;
        float* d = Derivative.data();
        d[0] = (static_cast<float>(p[1]) - static_cast<float>(p[0])) * scale;
        for (int i = 1; i + 1 < n; ++i) d[i] = (static_cast<float>(p[i + 1]) - static_cast<float>(p[i - 1])) * (0.5f * scale);
        d[n - 1] = (static_cast<float>(p[n - 1]) - static_cast<float>(p[n - 2])) * scale;
        for (int i = 1; i + 1 < n; ++i) {
            const float v = std::fabs(d[i]);
            if (v <= threshold) continue;
            const float l = std::fabs(d[i - 1]), r = std::fabs(d[i + 1]);
            if (v >= l && v > r) {
                const float den = l - 2.0f * v + r;
                Edges.push_back(static_cast<float>(i) + (den != 0.0f ? 0.5f * (l - r) / den : 0.0f));
            }
        }
    }
};

// One line of a grey image: the line iterator's samples from a to b.
struct TCvLineCaliper : TCvEdges {
    std::vector<unsigned char> Profile;

    void Measure(const cv::Mat& grey, cv::Point a, cv::Point b, float threshold)
    {
        cv::LineIterator it(grey, a, b, 8);
        Profile.resize(static_cast<size_t>(it.count));
        for (int i = 0; i < it.count; ++i, ++it) Profile[static_cast<size_t>(i)] = **it;
        Find(Profile.data(), it.count, 1.0f, threshold);
    }
};

// A band of rows of a grey image: the column sums of the band's rows
// (cv::reduce) taken as their mean.
struct TCvBandCaliper : TCvEdges {
    cv::Mat Sums;

    void Measure(const cv::Mat& grey, int x1, int x2, int y, int half, float threshold)
    {
        const cv::Mat band = grey(cv::Rect(x1, y - half, x2 - x1 + 1, 2 * half + 1));
        cv::reduce(band, Sums, 0, cv::REDUCE_SUM, CV_32S);
        Find(Sums.ptr<int>(), Sums.cols, 1.0f / static_cast<float>(band.rows), threshold);
    }
};

constexpr int CaliperY = 240, CaliperX1 = 100, CaliperX2 = 300;

void OursCaliper(benchmark::State& state)
{
    const int half = static_cast<int>(state.range(0));
    QevImageBW8 image;
    BarFrame(image);
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetThreshold(20);
    gauge->SetHalfWidth(half);
    gauge->SetWindow(CaliperX1, CaliperY, CaliperX2, CaliperY);
    for (auto _ : state) {
        gauge->Measure(&image, true, true);
        benchmark::DoNotOptimize(gauge->GetPeakCount(0));
    }
    state.counters["edges"] = gauge->GetPeakCount(0) + gauge->GetPeakCount(1);
}

void OpenCvCaliper(benchmark::State& state)
{
    const int half = static_cast<int>(state.range(0));
    QevImageBW8 image;
    BarFrame(image);
    const cv::Mat m = View(image);
    TCvLineCaliper line;
    TCvBandCaliper band;
    const TCvEdges& edges = half == 0 ? static_cast<const TCvEdges&>(line) : band;
    for (auto _ : state) {
        if (half == 0)
            line.Measure(m, {CaliperX1, CaliperY}, {CaliperX2, CaliperY}, 20.0f);
        else
            band.Measure(m, CaliperX1, CaliperX2, CaliperY, half, 20.0f);
        benchmark::DoNotOptimize(edges.Edges.data());
    }
    state.counters["edges"] = static_cast<double>(edges.Edges.size());
}

// ---- whole circle-tool search ----

constexpr double DiscX = 320.3, DiscY = 240.6;

void OursCircleSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    QevImageC24 frame;
    DiscFrame(frame, DiscX, DiscY, r);
    TImage view(nullptr);
    view.SetBounds(0, 0, Width, Height);
    TCalibrate calib;
    double* a = calib.CoeffLinear.Data;
    a[0] = 0.01, a[1] = 0.0, a[2] = 0.0, a[3] = 0.0, a[4] = -0.01, a[5] = 5.0;
    MLCircleMeasure tool;
    tool.Init(&frame, &view, &calib, nullptr);
    const int px[3] = {static_cast<int>(DiscX + r + 1), static_cast<int>(DiscX - r - 1), static_cast<int>(DiscX)};
    const int py[3] = {static_cast<int>(DiscY), static_cast<int>(DiscY), static_cast<int>(DiscY - r - 1)};
    // The three clicks that lay the tool come before each search, out of the
    // timing; the search alone is timed by hand, since pausing the
    // benchmark's timer costs more than a tenth of a search.
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            tool.MouseDown(px[i], py[i], mbLeft);
            tool.MouseUp(px[i], py[i], mbLeft);
        }
        const auto start = std::chrono::steady_clock::now();
        const bool found = tool.MouseUp(px[2], py[2], mbRight);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!found) state.SkipWithError("the disc was not found");
        benchmark::DoNotOptimize(tool.ResultCircle.Radius);
    }
}

// One line of the colour frame: the line iterator's pixels from a to b,
// each the mean of its three channels.
struct TCvColourCaliper : TCvEdges {
    std::vector<unsigned char> Profile;

    void Measure(const cv::Mat& colour, cv::Point a, cv::Point b, float threshold)
    {
        cv::LineIterator it(colour, a, b, 8);
        Profile.resize(static_cast<size_t>(it.count));
        for (int i = 0; i < it.count; ++i, ++it) {
            const unsigned char* p = *it;
            Profile[static_cast<size_t>(i)] = static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3);
        }
        Find(Profile.data(), it.count, 1.0f, threshold);
    }
};

// Least-squares circle x^2 + y^2 + D x + E y + F = 0 about the points' mean,
// solved by its normal equations.
struct TCvCircleFit {
    cv::Mat A, B, X;

    bool Fit(const std::vector<cv::Point2d>& points, cv::Point2d& centre, double& radius)
    {
        if (points.size() < 3) return false;
        cv::Point2d mean(0, 0);
        for (const auto& p : points) mean += p;
        mean *= 1.0 / static_cast<double>(points.size());
        A.create(static_cast<int>(points.size()), 3, CV_64F);
        B.create(static_cast<int>(points.size()), 1, CV_64F);
        for (int i = 0; i < A.rows; ++i) {
            const cv::Point2d q = points[static_cast<size_t>(i)] - mean;
            double* row = A.ptr<double>(i);
            row[0] = q.x;
            row[1] = q.y;
            row[2] = 1.0;
            B.at<double>(i, 0) = -(q.x * q.x + q.y * q.y);
        }
        if (!cv::solve(A, B, X, cv::DECOMP_CHOLESKY | cv::DECOMP_NORMAL)) return false;
        const double cx = -X.at<double>(0) / 2, cy = -X.at<double>(1) / 2;
        centre = mean + cv::Point2d(cx, cy);
        radius = std::sqrt(cx * cx + cy * cy - X.at<double>(2));
        return true;
    }
};

void OpenCvCircleSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    QevImageC24 frame;
    DiscFrame(frame, DiscX, DiscY, r);
    const cv::Mat colour = View(frame);
    TCvColourCaliper caliper;
    TCvCircleFit fit;
    std::vector<cv::Point2d> edges, kept;
    const double cx = DiscX, cy = DiscY, tr = r + 1.0, inner = 7.0, outer = 7.0;
    double radius = 0.0;
    for (auto _ : state) {
        edges.clear();
        for (int k = 0; k < 73; ++k) {
            const double t = k * 5.0 * CV_PI / 180.0;
            const double c = std::cos(t), s = std::sin(t);
            const cv::Point a(static_cast<int>(cx + (tr + outer) * c), static_cast<int>(cy + (tr + outer) * s));
            const cv::Point b(static_cast<int>(cx + (tr - inner) * c), static_cast<int>(cy + (tr - inner) * s));
            caliper.Measure(colour, a, b, 20.0f);
            if (caliper.Edges.empty()) continue;
            const double f = caliper.Edges.front() / std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            edges.emplace_back(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
        }
        cv::Point2d centre;
        if (!fit.Fit(edges, centre, radius)) state.SkipWithError("no circle");
        kept.clear();
        for (const auto& p : edges)
            if (std::fabs(cv::norm(p - centre) - radius) <= (inner + outer) * 0.5) kept.push_back(p);
        if (!fit.Fit(kept, centre, radius)) state.SkipWithError("no circle");
        benchmark::DoNotOptimize(radius);
    }
}

// Prints every run as the console does and keeps each operation's fastest
// repetition: on a shared machine the minimum is the steadiest figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            const double t = r.GetAdjustedRealTime();
            const auto it = Times.find(name);
            if (it == Times.end() || t < it->second) Times[name] = t;
        }
    }
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    cv::setNumThreads(1);

    struct TOperation {
        const char* Name;
        void (*Ours)(benchmark::State&);
        void (*OpenCv)(benchmark::State&);
        int Arg;
    };
    const TOperation operations[] = {
        {"fixed threshold", OursThreshold, OpenCvThreshold, -1},
        {"colour to grey", OursColourToGrey, OpenCvColourToGrey, -1},
        {"Otsu and binarise", OursOtsu, OpenCvOtsu, -1},
        {"labelling", OursLabelling, OpenCvLabelling, -1},
        {"outlines of blobs", OursOutlines, OpenCvOutlines, -1},
        {"labels, stats, outlines", OursBlobStatistics, OpenCvBlobStatistics, -1},
        {"caliper 201 x 1 row", OursCaliper, OpenCvCaliper, 0},
        {"caliper 201 x 11 rows", OursCaliper, OpenCvCaliper, 5},
        {"circle search r 50", OursCircleSearch, OpenCvCircleSearch, 50},
        {"circle search r 150", OursCircleSearch, OpenCvCircleSearch, 150},
    };
    for (const TOperation& op : operations) {
        auto* ours = benchmark::RegisterBenchmark((std::string(op.Name) + "/ours").c_str(), op.Ours);
        auto* peer = benchmark::RegisterBenchmark((std::string(op.Name) + "/opencv").c_str(), op.OpenCv);
        for (auto* b : {ours, peer}) {
            b->Unit(benchmark::kMicrosecond)->Repetitions(5);
            if (op.Arg >= 0) b->Arg(op.Arg);
        }
        if (op.Ours == OursCircleSearch) ours->UseManualTime();
    }
    // The repetitions of all operations run in a random order unless told
    // otherwise, so that a change of load on a shared machine falls on both
    // sides of a comparison alike.
    std::vector<char*> args(argv, argv + argc);
    bool interleavingGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0) interleavingGiven = true;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven) args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-24s %12s %12s %8s\n", "operation", "ours us", "OpenCV us", "ratio");
    for (const TOperation& op : operations) {
        const std::string suffix = op.Arg >= 0 ? "/" + std::to_string(op.Arg) : "";
        const auto o = reporter.Times.find(std::string(op.Name) + "/ours" + suffix);
        const auto p = reporter.Times.find(std::string(op.Name) + "/opencv" + suffix);
        if (o == reporter.Times.end() || p == reporter.Times.end()) continue;
        std::printf("%-24s %12.2f %12.2f %8.2f\n", op.Name, o->second, p->second, o->second / p->second);
    }
    return 0;
}
