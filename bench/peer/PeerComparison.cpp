// Side-by-side speed of the image work a search runs and what a user of the
// program would otherwise reach for: OpenCV on one thread, for the same
// operation on a 640 x 480 frame. Each operation runs as "<op>/ours" and
// "<op>/opencv"; at the end a table gives both times and their ratio
// (ours / OpenCV: below 1 is faster), each the fastest of five repetitions
// run in a random order among those of the other operations.
//
//   fixed threshold       QevImage::Threshold          cv::threshold (binary)
//   colour to grey        ConvertC24ToBW8              cv::cvtColor (BGR to grey)
//   Otsu and binarise     ThresholdOtsu + Threshold    cv::threshold (Otsu)
//   outlines of blobs     ExtractContour of every blob cv::findContours (list, no approximation)
//                         of an analysed frame
//   caliper 201 samples   QevMeasure::Measure          cv::LineIterator profile, cv::Sobel
//                                                      derivative, peaks refined by a parabola
//   circle-tool search    MLCircleMeasure right release cv::cvtColor of the frame, 73 of the
//                                                      calipers above, two least-squares circles
//                                                      with cv::solve
// The two sides do not compute the same numbers everywhere (OpenCV weighs
// the colour channels and refines peaks by three samples); each side does the
// whole job of the operation.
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

// ---- outlines of all blobs ----

void OursOutlines(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    blobs.SetUpper(128);
    blobs.SetMode(1);
    blobs.SetConnectivity(1);
    blobs.Analyze(&image);
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
            blobs.GetBlob(i)->Contour.clear();
            blobs.ExtractContour(i);
            points += blobs.GetBlob(i)->Contour.size();
        }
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

// ---- one caliper ----

// The edges along the line from a to b: the grey profile, its central
// difference, and every extremum beyond the threshold refined by the
// parabola through it and its two neighbours. Positions in samples from a.
struct TCvCaliper {
    cv::Mat Profile;
    cv::Mat Derivative;
    std::vector<float> Edges;

    void Measure(const cv::Mat& grey, cv::Point a, cv::Point b, float threshold)
    {
        cv::LineIterator it(grey, a, b, 8);
        Profile.create(1, it.count, CV_8U);
        for (int i = 0; i < it.count; ++i, ++it) Profile.data[i] = **it;
        cv::Sobel(Profile, Derivative, CV_32F, 1, 0, 1, 0.5, 0.0, cv::BORDER_REPLICATE);
        const float* d = Derivative.ptr<float>();
        Edges.clear();
        for (int i = 1; i + 1 < it.count; ++i) {
            const float v = std::fabs(d[i]), l = std::fabs(d[i - 1]), r = std::fabs(d[i + 1]);
            if (v > threshold && v >= l && v > r) {
                const float den = l - 2.0f * v + r;
                Edges.push_back(static_cast<float>(i) + (den != 0.0f ? 0.5f * (l - r) / den : 0.0f));
            }
        }
    }
};

void OursCaliper(benchmark::State& state)
{
    QevImageBW8 image;
    BarFrame(image);
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetThreshold(20);
    gauge->SetWindow(100, 240, 300, 240);
    for (auto _ : state) {
        gauge->Measure(&image, true, true);
        benchmark::DoNotOptimize(gauge->GetPeakCount(0));
    }
    state.counters["edges"] = gauge->GetPeakCount(0) + gauge->GetPeakCount(1);
}

void OpenCvCaliper(benchmark::State& state)
{
    QevImageBW8 image;
    BarFrame(image);
    const cv::Mat m = View(image);
    TCvCaliper caliper;
    for (auto _ : state) {
        caliper.Measure(m, {100, 240}, {300, 240}, 20.0f);
        benchmark::DoNotOptimize(caliper.Edges.data());
    }
    state.counters["edges"] = static_cast<double>(caliper.Edges.size());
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
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i) {
            tool.MouseDown(px[i], py[i], mbLeft);
            tool.MouseUp(px[i], py[i], mbLeft);
        }
        state.ResumeTiming();
        if (!tool.MouseUp(px[2], py[2], mbRight)) state.SkipWithError("the disc was not found");
        benchmark::DoNotOptimize(tool.ResultCircle.Radius);
    }
}

// Least-squares circle x^2 + y^2 + D x + E y + F = 0 about the points' mean.
bool CvCircle(const std::vector<cv::Point2d>& points, cv::Point2d& centre, double& radius)
{
    if (points.size() < 3) return false;
    cv::Point2d mean(0, 0);
    for (const auto& p : points) mean += p;
    mean *= 1.0 / static_cast<double>(points.size());
    cv::Mat A(static_cast<int>(points.size()), 3, CV_64F), b(static_cast<int>(points.size()), 1, CV_64F), x;
    for (int i = 0; i < A.rows; ++i) {
        const cv::Point2d q = points[static_cast<size_t>(i)] - mean;
        A.at<double>(i, 0) = q.x;
        A.at<double>(i, 1) = q.y;
        A.at<double>(i, 2) = 1.0;
        b.at<double>(i, 0) = -(q.x * q.x + q.y * q.y);
    }
    if (!cv::solve(A, b, x, cv::DECOMP_QR)) return false;
    const double cx = -x.at<double>(0) / 2, cy = -x.at<double>(1) / 2;
    centre = mean + cv::Point2d(cx, cy);
    radius = std::sqrt(cx * cx + cy * cy - x.at<double>(2));
    return true;
}

void OpenCvCircleSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    QevImageC24 frame;
    DiscFrame(frame, DiscX, DiscY, r);
    const cv::Mat colour = View(frame);
    cv::Mat grey;
    TCvCaliper caliper;
    std::vector<cv::Point2d> edges, kept;
    const double cx = DiscX, cy = DiscY, tr = r + 1.0, inner = 7.0, outer = 7.0;
    double radius = 0.0;
    for (auto _ : state) {
        cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
        edges.clear();
        for (int k = 0; k < 73; ++k) {
            const double t = k * 5.0 * CV_PI / 180.0;
            const cv::Point s(static_cast<int>(cx + (tr + outer) * std::cos(t)), static_cast<int>(cy + (tr + outer) * std::sin(t)));
            const cv::Point e(static_cast<int>(cx + (tr - inner) * std::cos(t)), static_cast<int>(cy + (tr - inner) * std::sin(t)));
            caliper.Measure(grey, s, e, 20.0f);
            if (caliper.Edges.empty()) continue;
            const double f = caliper.Edges.front() / std::max(std::abs(e.x - s.x), std::abs(e.y - s.y));
            edges.emplace_back(s.x + f * (e.x - s.x), s.y + f * (e.y - s.y));
        }
        cv::Point2d centre;
        if (!CvCircle(edges, centre, radius)) state.SkipWithError("no circle");
        kept.clear();
        for (const auto& p : edges)
            if (std::fabs(cv::norm(p - centre) - radius) <= (inner + outer) * 0.5) kept.push_back(p);
        if (!CvCircle(kept, centre, radius)) state.SkipWithError("no circle");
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
        {"outlines of blobs", OursOutlines, OpenCvOutlines, -1},
        {"caliper 201 samples", OursCaliper, OpenCvCaliper, -1},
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

    std::printf("\n%-22s %12s %12s %8s\n", "operation", "ours us", "OpenCV us", "ratio");
    for (const TOperation& op : operations) {
        const std::string suffix = op.Arg >= 0 ? "/" + std::to_string(op.Arg) : "";
        const auto o = reporter.Times.find(std::string(op.Name) + "/ours" + suffix);
        const auto p = reporter.Times.find(std::string(op.Name) + "/opencv" + suffix);
        if (o == reporter.Times.end() || p == reporter.Times.end()) continue;
        std::printf("%-22s %12.2f %12.2f %8.2f\n", op.Name, o->second, p->second, o->second / p->second);
    }
    return 0;
}
