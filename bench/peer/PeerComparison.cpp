// Side-by-side speed of the image work a search runs and the same work done
// with OpenCV on one thread, on a 640 x 480 frame, each side with its best
// pipeline for that work. Each operation runs as "<op>/ours" and
// "<op>/opencv"; at the end a table gives both times and their ratio
// (ours / OpenCV: below 1 is faster), each the fastest of five repetitions
// run in a random order among those of the other operations.
//
//   fixed threshold       QevImage::Threshold           cv::threshold (binary)
//   colour to grey        ConvertC24ToBW8 (the mean of  cv::cvtColor (BGR to grey, its
//                         the three bytes, the          weighted sum of the three)
//                         remainder dropped)
//   Otsu and binarise     ThresholdOtsu + Threshold     cv::threshold (Otsu)
//   labelling             QevObject::Analyze of a       cv::connectedComponents
//                         binary frame, then its runs   (32-bit labels)
//                         written as a 32-bit label
//                         image
//   outlines of blobs     Analyze + ExtractContour of   cv::findContours (list, no
//                         every blob                    approximation)
//   labels, stats,        Analyze + ComputeFeatures     cv::findContours (outer, no
//   outlines              (area, centroid, box) +       approximation), then
//                         ExtractContour of every blob  cv::moments and cv::boundingRect
//                                                       of every outline
//   caliper 201 x 1 row   QevMeasure::Measure           the row read through its row
//                                                       pointer, central difference,
//                                                       peaks refined by the parabola
//                                                       through three samples
//   caliper 201 x 11 rows the same with HalfWidth 5     cv::reduce of the band's rows,
//                                                       then as above
//   circle search         MLCircleMeasure right release the tool's 73 directions from a
//                                                       table worked once, each profile
//                                                       sampled from the colour frame by
//                                                       cv::LineIterator, edges as above,
//                                                       the 3 x 3 normal equations of the
//                                                       circle summed as the edges come
//                                                       and solved as a cv::Matx33d, the
//                                                       second fit only where the first
//                                                       one dropped an edge
//
// Every row checks that both sides found the same thing, once, from a run of
// each side's timed code on a fresh frame; a row whose check fails is
// reported as an error and the program ends with a failure:
//   threshold, grey, Otsu  the same pixels, byte for byte (the colour frame
//                          is a grey scene, its three bytes alike, where our
//                          mean and OpenCV's weighted sum give one level);
//   labelling              the same count and the same partition of the
//                          frame (a one-to-one map between the labels,
//                          background to background);
//   outlines               one outline per blob with the same bounding box,
//                          and every pixel of OpenCV's traced outlines one
//                          of our outline pixels;
//   labels, stats,         the same count and boxes, centroids within
//   outlines               CentroidTolerance pixels (OpenCV's moments of an
//                          outline are those of the polygon through its
//                          pixels, not of the pixels: areas are not compared);
//   calipers               the same edges, in order and of the same
//                          polarity, within CaliperTolerance samples;
//   circle search          as many edges, in caliper order, each within
//                          CircleEdgeTolerance pixels, and the circles'
//                          centres and radii within CircleTolerance pixels.
// The labelling row uses cv::CCL_BBDT, the fastest of OpenCV's labelling
// algorithms on this frame. The two sides refine an edge differently:
// OpenCV's side by three samples where ours fits the parabola to the whole
// lobe of the derivative (and tests its height, area and cut by the band's
// end), less work on its side; the circle's oblique calipers of OpenCV's
// side walk Bresenham's pixels where ours walk the caliper's own, which
// differ by a pixel here and there. Our outlines are the blobs' edge pixels
// in raster order where OpenCV's are traced in order.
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// The tolerances of the checks, in pixels (samples along a caliper). An
// edge of the circle search may lie up to a pixel apart: where the two
// walks of an oblique caliper take neighbouring pixels across a sharp edge,
// the edge moves by most of a pixel along the caliper (0.73 px seen at r
// 150, 0.2 px at r 50); the circles fitted to 73 of them agree far closer
// (0.017 px and 0.01 px seen).
constexpr double CaliperTolerance = 0.05;
constexpr double CentroidTolerance = 0.05;
constexpr double CircleEdgeTolerance = 1.0;
constexpr double CircleTolerance = 0.03;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The check of a row, run once per row and argument: empty where both
// sides agree, else what differs. A failed check marks the run as an error.
void Check(benchmark::State& state, const std::string& row, const std::function<std::string()>& check)
{
    static std::map<std::string, std::string> done;
    auto it = done.find(row);
    if (it == done.end()) it = done.emplace(row, check()).first;
    if (!it->second.empty()) state.SkipWithError(("results differ: " + it->second).c_str());
}

// The check's name for a row that takes an argument.
std::string RowKey(const char* row, const benchmark::State& state)
{
    return std::string(row) + "/" + std::to_string(state.range(0));
}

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

// A grey scene in a colour frame, as the camera gives one: the three bytes
// of a pixel alike, the levels running across the frame.
void ColourFrame(QevImageC24& frame)
{
    frame.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            unsigned char* p = frame.PixelAddress(x, y);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(x * 7 + y);
        }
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

// The first differing pixel of two grey images of the frame's size, or
// empty where every pixel is the same.
std::string SamePixels(const cv::Mat& ours, const cv::Mat& peer)
{
    if (ours.size() != peer.size() || ours.type() != peer.type()) return "images of different sizes or types";
    for (int y = 0; y < ours.rows; ++y)
        for (int x = 0; x < ours.cols; ++x)
            if (ours.at<unsigned char>(y, x) != peer.at<unsigned char>(y, x))
                return Format("pixel (%d, %d): ours %d, OpenCV %d", x, y, ours.at<unsigned char>(y, x),
                              peer.at<unsigned char>(y, x));
    return {};
}

// ---- fixed threshold ----

void OursThresholdOnce(QevImage& op, QevImageBW8& image) { op.Threshold(&image, 1, 0, 128); }
void PeerThresholdOnce(cv::Mat& m) { cv::threshold(m, m, 128, 255, cv::THRESH_BINARY); }

std::string CheckThreshold()
{
    QevImageBW8 ours, peer;
    GreyFrame(ours);
    GreyFrame(peer);
    QevImage op;
    OursThresholdOnce(op, ours);
    cv::Mat m = View(peer);
    PeerThresholdOnce(m);
    return SamePixels(View(ours), m);
}

void OursThreshold(benchmark::State& state)
{
    QevImageBW8 image;
    GreyFrame(image);
    QevImage op;
    for (auto _ : state) {
        OursThresholdOnce(op, image);
        benchmark::ClobberMemory();
    }
    Check(state, "fixed threshold", CheckThreshold);
}

void OpenCvThreshold(benchmark::State& state)
{
    QevImageBW8 image;
    GreyFrame(image);
    cv::Mat m = View(image);
    for (auto _ : state) {
        PeerThresholdOnce(m);
        benchmark::ClobberMemory();
    }
    Check(state, "fixed threshold", CheckThreshold);
}

// ---- colour to grey ----

void PeerGreyOnce(const cv::Mat& colour, cv::Mat& grey) { cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY); }

std::string CheckColourToGrey()
{
    QevImageC24 frame;
    ColourFrame(frame);
    QevImageBW8 ours;
    ConvertC24ToBW8(frame, ours);
    cv::Mat peer;
    PeerGreyOnce(View(frame), peer);
    return SamePixels(View(ours), peer);
}

void OursColourToGrey(benchmark::State& state)
{
    QevImageC24 frame;
    ColourFrame(frame);
    QevImageBW8 grey;
    for (auto _ : state) {
        ConvertC24ToBW8(frame, grey);
        benchmark::ClobberMemory();
    }
    Check(state, "colour to grey", CheckColourToGrey);
}

void OpenCvColourToGrey(benchmark::State& state)
{
    QevImageC24 frame;
    ColourFrame(frame);
    const cv::Mat m = View(frame);
    cv::Mat grey;
    for (auto _ : state) {
        PeerGreyOnce(m, grey);
        benchmark::ClobberMemory();
    }
    Check(state, "colour to grey", CheckColourToGrey);
}

// ---- Otsu threshold and binarisation ----

void OursOtsuOnce(TMeasure& engine, QevImage& op, QevImageBW8& image)
{
    const int t = engine.ThresholdOtsu(&image);
    op.Threshold(&image, 1, t, t);
}
void PeerOtsuOnce(cv::Mat& m) { cv::threshold(m, m, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU); }

std::string CheckOtsu()
{
    QevImageBW8 ours, peer;
    GreyFrame(ours);
    GreyFrame(peer);
    const auto engine = std::make_unique<TMeasure>();
    QevImage op;
    OursOtsuOnce(*engine, op, ours);
    cv::Mat m = View(peer);
    PeerOtsuOnce(m);
    return SamePixels(View(ours), m);
}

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
        OursOtsuOnce(*engine, op, image);
        benchmark::ClobberMemory();
    }
    Check(state, "Otsu and binarise", CheckOtsu);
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
        PeerOtsuOnce(m);
        benchmark::ClobberMemory();
    }
    Check(state, "Otsu and binarise", CheckOtsu);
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

// The label image of an analysis of the whole frame, as OpenCV writes its
// own: 0 for the background, blob i (in the analysis' order) i + 1. Each
// run's blob comes from the blobs' run lists; the runs lie in raster
// order, so each row is written once, left to right.
struct TLabelWriter {
    std::vector<int32_t> RunBlob;
    cv::Mat Labels;

    void Write(QevObject& blobs)
    {
        Labels.create(Height, Width, CV_32S);
        const std::vector<QevRun>& runs = blobs.GetRuns();
        RunBlob.resize(runs.size());
        for (uint32_t b = 0; b < blobs.GetBlobCount(); ++b)
            for (uint32_t i : blobs.GetBlob(b)->RunIndices) RunBlob[i] = static_cast<int32_t>(b + 1);
        size_t r = 0;
        for (int y = 0; y < Height; ++y) {
            int32_t* row = Labels.ptr<int32_t>(y);
            int x = 0;
            for (; r < runs.size() && runs[r].Y == static_cast<uint32_t>(y); ++r) {
                const int from = static_cast<int>(runs[r].StartX), to = static_cast<int>(runs[r].EndX) + 1;
                std::fill(row + x, row + from, 0);
                std::fill(row + from, row + to, RunBlob[r]);
                x = to;
            }
            std::fill(row + x, row + Width, 0);
        }
    }
};

// One blob's box and centroid, in pixels.
struct TBlobRecord {
    int MinX, MinY, Width, Height;
    double CentroidX, CentroidY;
};

void SortRecords(std::vector<TBlobRecord>& records)
{
    std::sort(records.begin(), records.end(), [](const TBlobRecord& a, const TBlobRecord& b) {
        return a.MinY != b.MinY ? a.MinY < b.MinY : a.MinX < b.MinX;
    });
}

// The same boxes and, where wanted, the centroids within the tolerance,
// both lists in the order SortRecords gives.
std::string SameBlobs(const std::vector<TBlobRecord>& ours, const std::vector<TBlobRecord>& peer, bool centroids)
{
    if (ours.size() != peer.size()) return Format("%zu blobs ours, %zu OpenCV", ours.size(), peer.size());
    if (ours.empty()) return "no blob found";
    double worst = 0.0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const TBlobRecord &o = ours[i], &p = peer[i];
        if (o.MinX != p.MinX || o.MinY != p.MinY || o.Width != p.Width || o.Height != p.Height)
            return Format("blob %zu: box %d %d %d x %d ours, %d %d %d x %d OpenCV", i, o.MinX, o.MinY, o.Width, o.Height,
                          p.MinX, p.MinY, p.Width, p.Height);
        if (centroids && (std::fabs(o.CentroidX - p.CentroidX) > CentroidTolerance ||
                          std::fabs(o.CentroidY - p.CentroidY) > CentroidTolerance))
            return Format("blob %zu: centroid (%.4f, %.4f) ours, (%.4f, %.4f) OpenCV", i, o.CentroidX, o.CentroidY,
                          p.CentroidX, p.CentroidY);
        worst = std::max({worst, std::fabs(o.CentroidX - p.CentroidX), std::fabs(o.CentroidY - p.CentroidY)});
    }
    if (centroids) std::printf("blob statistics: %zu blobs, centroids at most %.4f px apart\n", ours.size(), worst);
    return {};
}

TBlobRecord BoxOf(const cv::Rect& box) { return {box.x, box.y, box.width, box.height, 0.0, 0.0}; }

void OursLabellingOnce(QevObject& blobs, QevImageBW8& image, TLabelWriter& writer)
{
    blobs.Analyze(&image);
    writer.Write(blobs);
}
int PeerLabellingOnce(const cv::Mat& m, cv::Mat& labels)
{
    return cv::connectedComponents(m, labels, 8, CV_32S, cv::CCL_BBDT);
}

std::string CheckLabelling()
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    TLabelWriter writer;
    OursLabellingOnce(blobs, image, writer);
    cv::Mat labels;
    const int count = PeerLabellingOnce(View(image), labels) - 1;
    if (static_cast<int>(blobs.GetBlobCount()) != count)
        return Format("%u blobs ours, %d OpenCV", blobs.GetBlobCount(), count);
    if (count == 0) return "no blob found";
    // Each of our labels maps to one of OpenCV's and back.
    std::vector<int> toPeer(static_cast<size_t>(count) + 1, -1), toOurs(static_cast<size_t>(count) + 1, -1);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int o = writer.Labels.at<int32_t>(y, x), p = labels.at<int32_t>(y, x);
            if (o < 0 || o > count || p < 0 || p > count || (o == 0) != (p == 0))
                return Format("pixel (%d, %d): label %d ours, %d OpenCV", x, y, o, p);
            if (toPeer[static_cast<size_t>(o)] < 0) toPeer[static_cast<size_t>(o)] = p;
            if (toOurs[static_cast<size_t>(p)] < 0) toOurs[static_cast<size_t>(p)] = o;
            if (toPeer[static_cast<size_t>(o)] != p || toOurs[static_cast<size_t>(p)] != o)
                return Format("pixel (%d, %d): label %d ours, %d OpenCV, not one to one", x, y, o, p);
        }
    return {};
}

void OursLabelling(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    TLabelWriter writer;
    for (auto _ : state) {
        OursLabellingOnce(blobs, image, writer);
        benchmark::DoNotOptimize(writer.Labels.data);
        benchmark::ClobberMemory();
    }
    state.counters["blobs"] = blobs.GetBlobCount();
    Check(state, "labelling", CheckLabelling);
}

void OpenCvLabelling(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    cv::Mat labels;
    int count = 0;
    for (auto _ : state) {
        count = PeerLabellingOnce(m, labels);
        benchmark::DoNotOptimize(labels.data);
        benchmark::ClobberMemory();
    }
    state.counters["blobs"] = count - 1;
    Check(state, "labelling", CheckLabelling);
}

size_t OursOutlinesOnce(QevObject& blobs, QevImageBW8& image)
{
    blobs.Analyze(&image);
    return OutlineAll(blobs);
}
size_t PeerOutlinesOnce(const cv::Mat& m, std::vector<std::vector<cv::Point>>& contours)
{
    cv::findContours(m, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    size_t points = 0;
    for (const auto& c : contours) points += c.size();
    return points;
}

std::string CheckOutlines()
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    OursOutlinesOnce(blobs, image);
    std::vector<std::vector<cv::Point>> contours;
    PeerOutlinesOnce(View(image), contours);
    // The boxes of our outlines, and a mark on every outline pixel of ours.
    std::vector<TBlobRecord> ours, peer;
    cv::Mat mark = cv::Mat::zeros(Height, Width, CV_8U);
    for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
        std::vector<cv::Point> points;
        for (const BlobPoint& p : blobs.GetBlob(i)->Contour) {
            points.emplace_back(static_cast<int>(p.X), static_cast<int>(p.Y));
            mark.at<unsigned char>(points.back()) = 1;
        }
        if (points.empty()) return Format("blob %u has no outline", i);
        ours.push_back(BoxOf(cv::boundingRect(points)));
    }
    for (const auto& c : contours) {
        for (const cv::Point& p : c)
            if (!mark.at<unsigned char>(p)) return Format("OpenCV's outline pixel (%d, %d) is none of ours", p.x, p.y);
        peer.push_back(BoxOf(cv::boundingRect(c)));
    }
    SortRecords(ours);
    SortRecords(peer);
    return SameBlobs(ours, peer, false);
}

void OursOutlines(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    size_t points = 0;
    for (auto _ : state) {
        points = OursOutlinesOnce(blobs, image);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    Check(state, "outlines of blobs", CheckOutlines);
}

void OpenCvOutlines(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    std::vector<std::vector<cv::Point>> contours;
    size_t points = 0;
    for (auto _ : state) {
        points = PeerOutlinesOnce(m, contours);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    Check(state, "outlines of blobs", CheckOutlines);
}

size_t OursBlobStatisticsOnce(QevObject& blobs, QevImageBW8& image)
{
    blobs.Analyze(&image);
    blobs.ComputeFeatures(BlobStatistics, -1);
    return OutlineAll(blobs);
}

// Every outer outline with its moments and box.
struct TCvBlobStatistics {
    std::vector<std::vector<cv::Point>> Contours;
    std::vector<cv::Moments> Moments;
    std::vector<cv::Rect> Boxes;

    size_t Run(const cv::Mat& m)
    {
        cv::findContours(m, Contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        Moments.resize(Contours.size());
        Boxes.resize(Contours.size());
        size_t points = 0;
        for (size_t i = 0; i < Contours.size(); ++i) {
            Moments[i] = cv::moments(Contours[i]);
            Boxes[i] = cv::boundingRect(Contours[i]);
            points += Contours[i].size();
        }
        return points;
    }
};

std::string CheckBlobStatistics()
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    OursBlobStatisticsOnce(blobs, image);
    TCvBlobStatistics cv;
    cv.Run(View(image));
    std::vector<TBlobRecord> ours, peer;
    for (uint32_t i = 0; i < blobs.GetBlobCount(); ++i) {
        const QevBlob& b = *blobs.GetBlob(i);
        ours.push_back({static_cast<int>(b.GetFeature(QevMinX)), static_cast<int>(b.GetFeature(QevMinY)),
                        static_cast<int>(b.GetFeature(QevWidth)), static_cast<int>(b.GetFeature(QevHeight)),
                        b.GetFeature(QevCentroidX), b.GetFeature(QevCentroidY)});
    }
    for (size_t i = 0; i < cv.Contours.size(); ++i) {
        const cv::Moments& m = cv.Moments[i];
        if (m.m00 <= 0.0) return Format("OpenCV's outline %zu encloses no area", i);
        TBlobRecord r = BoxOf(cv.Boxes[i]);
        r.CentroidX = m.m10 / m.m00;
        r.CentroidY = m.m01 / m.m00;
        peer.push_back(r);
    }
    SortRecords(ours);
    SortRecords(peer);
    return SameBlobs(ours, peer, true);
}

void OursBlobStatistics(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    QevObject blobs;
    SetUpBlobs(blobs);
    size_t points = 0;
    for (auto _ : state) {
        points = OursBlobStatisticsOnce(blobs, image);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    Check(state, "labels, stats, outlines", CheckBlobStatistics);
}

void OpenCvBlobStatistics(benchmark::State& state)
{
    QevImageBW8 image;
    BinaryFrame(image);
    const cv::Mat m = View(image);
    TCvBlobStatistics cv;
    size_t points = 0;
    for (auto _ : state) {
        points = cv.Run(m);
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(cv.Moments.data());
    }
    state.counters["points"] = static_cast<double>(points);
    Check(state, "labels, stats, outlines", CheckBlobStatistics);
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
    // Whether the edge at position e rises (dark to bright along the profile).
    bool Rising(float e) const { return Derivative[static_cast<size_t>(std::lround(e))] > 0.0f; }
};

// Part of a grey image's row from x1 to x2, read through the row pointer.
struct TCvRowCaliper : TCvEdges {
    void Measure(const cv::Mat& grey, int x1, int x2, int y, float threshold)
    {
        Find(grey.ptr<unsigned char>(y) + x1, x2 - x1 + 1, 1.0f, threshold);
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
constexpr int CaliperThreshold = 20;

std::unique_ptr<QevMeasure> MakeGauge(int half)
{
    auto gauge = std::make_unique<QevMeasure>();
    gauge->SetThreshold(CaliperThreshold);
    gauge->SetHalfWidth(half);
    gauge->SetWindow(CaliperX1, CaliperY, CaliperX2, CaliperY);
    return gauge;
}

const TCvEdges& PeerCaliperOnce(const cv::Mat& m, int half, TCvRowCaliper& row, TCvBandCaliper& band)
{
    if (half == 0) {
        row.Measure(m, CaliperX1, CaliperX2, CaliperY, static_cast<float>(CaliperThreshold));
        return row;
    }
    band.Measure(m, CaliperX1, CaliperX2, CaliperY, half, static_cast<float>(CaliperThreshold));
    return band;
}

std::string CheckCaliper(int half)
{
    QevImageBW8 image;
    BarFrame(image);
    const auto gauge = MakeGauge(half);
    gauge->Measure(&image, true, true);
    TCvRowCaliper row;
    TCvBandCaliper band;
    const TCvEdges& peer = PeerCaliperOnce(View(image), half, row, band);
    // Our edges of both polarities in order along the window.
    struct TEdge {
        float Position;
        bool Rising;
    };
    std::vector<TEdge> ours;
    for (int polarity = 0; polarity < 2; ++polarity)
        for (int i = 0; i < gauge->GetPeakCount(polarity); ++i)
            ours.push_back({gauge->GetPeak(polarity, 2, i)->Position, polarity == 0});
    std::sort(ours.begin(), ours.end(), [](const TEdge& a, const TEdge& b) { return a.Position < b.Position; });
    if (ours.size() != peer.Edges.size()) return Format("%zu edges ours, %zu OpenCV", ours.size(), peer.Edges.size());
    if (ours.empty()) return "no edge found";
    double worst = 0.0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const float p = peer.Edges[i];
        if (std::fabs(ours[i].Position - p) > CaliperTolerance || ours[i].Rising != peer.Rising(p))
            return Format("edge %zu: at %.4f %s ours, %.4f %s OpenCV", i, ours[i].Position,
                          ours[i].Rising ? "rising" : "falling", p, peer.Rising(p) ? "rising" : "falling");
        worst = std::max(worst, static_cast<double>(std::fabs(ours[i].Position - p)));
    }
    std::printf("caliper of %d rows: %zu edges, at most %.4f samples apart\n", 2 * half + 1, ours.size(), worst);
    return {};
}

void OursCaliper(benchmark::State& state)
{
    const int half = static_cast<int>(state.range(0));
    QevImageBW8 image;
    BarFrame(image);
    const auto gauge = MakeGauge(half);
    for (auto _ : state) {
        gauge->Measure(&image, true, true);
        benchmark::DoNotOptimize(gauge->GetPeakCount(0));
    }
    state.counters["edges"] = gauge->GetPeakCount(0) + gauge->GetPeakCount(1);
    Check(state, RowKey("caliper", state), [half] { return CheckCaliper(half); });
}

void OpenCvCaliper(benchmark::State& state)
{
    const int half = static_cast<int>(state.range(0));
    QevImageBW8 image;
    BarFrame(image);
    const cv::Mat m = View(image);
    TCvRowCaliper row;
    TCvBandCaliper band;
    size_t edges = 0;
    for (auto _ : state) {
        const TCvEdges& found = PeerCaliperOnce(m, half, row, band);
        edges = found.Edges.size();
        benchmark::DoNotOptimize(found.Edges.data());
    }
    state.counters["edges"] = static_cast<double>(edges);
    Check(state, RowKey("caliper", state), [half] { return CheckCaliper(half); });
}

// ---- whole circle-tool search ----

constexpr double DiscX = 320.3, DiscY = 240.6;

std::string CheckCircleSearch(double r);

// The circle tool on the disc frame, laid by its three clicks.
struct TOurCircle {
    QevImageC24 Frame;
    TImage View{nullptr};
    TCalibrate Calib;
    MLCircleMeasure Tool;
    int PointX[3] = {}, PointY[3] = {};

    explicit TOurCircle(double r)
    {
        DiscFrame(Frame, DiscX, DiscY, r);
        View.SetBounds(0, 0, Width, Height);
        double* a = Calib.CoeffLinear.Data;
        a[0] = 0.01, a[1] = 0.0, a[2] = 0.0, a[3] = 0.0, a[4] = -0.01, a[5] = 5.0;
        Tool.Init(&Frame, &View, &Calib, nullptr);
        const int px[3] = {static_cast<int>(DiscX + r + 1), static_cast<int>(DiscX - r - 1), static_cast<int>(DiscX)};
        const int py[3] = {static_cast<int>(DiscY), static_cast<int>(DiscY), static_cast<int>(DiscY - r - 1)};
        std::copy(px, px + 3, PointX);
        std::copy(py, py + 3, PointY);
    }
    void Lay()
    {
        for (int i = 0; i < 3; ++i) {
            Tool.MouseDown(PointX[i], PointY[i], mbLeft);
            Tool.MouseUp(PointX[i], PointY[i], mbLeft);
        }
    }
    bool Search() { return Tool.MouseUp(PointX[2], PointY[2], mbRight); }
};

void OursCircleSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    TOurCircle circle(r);
    // The three clicks that lay the tool come before each search, out of the
    // timing; the search alone is timed by hand, since pausing the
    // benchmark's timer costs more than a tenth of a search.
    for (auto _ : state) {
        circle.Lay();
        const auto start = std::chrono::steady_clock::now();
        const bool found = circle.Search();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!found) state.SkipWithError("the disc was not found");
        benchmark::DoNotOptimize(circle.Tool.ResultCircle.Radius);
    }
    Check(state, RowKey("circle search", state), [r] { return CheckCircleSearch(r); });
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

// The least-squares circle u^2 + v^2 + D u + E v + F = 0 in coordinates
// about an origin near its centre, from the sums of its normal equations,
// added point by point.
struct TCvCircleSums {
    double Ox = 0.0, Oy = 0.0;
    double Suu = 0, Suv = 0, Su = 0, Svv = 0, Sv = 0, N = 0, Suz = 0, Svz = 0, Sz = 0;

    void Start(double ox, double oy) { *this = TCvCircleSums{ox, oy}; }
    void Add(const cv::Point2d& p)
    {
        const double u = p.x - Ox, v = p.y - Oy, z = u * u + v * v;
        Suu += u * u, Suv += u * v, Su += u, Svv += v * v, Sv += v, N += 1.0;
        Suz += u * z, Svz += v * z, Sz += z;
    }
    bool Solve(cv::Point2d& centre, double& radius) const
    {
        if (N < 3) return false;
        const cv::Matx33d a(Suu, Suv, Su, Suv, Svv, Sv, Su, Sv, N);
        const cv::Vec3d x = a.solve(cv::Vec3d(-Suz, -Svz, -Sz), cv::DECOMP_LU);
        const double du = -x[0] / 2, dv = -x[1] / 2, rr = du * du + dv * dv - x[2];
        if (!(rr > 0.0)) return false;
        centre = {Ox + du, Oy + dv};
        radius = std::sqrt(rr);
        return true;
    }
};

// The peer's circle search over the tool's band: the tool circle's pixel
// centre and radius, the ring widths, the search from the outer ring inward.
struct TCvCircleSearch {
    double Cx = 0, Cy = 0, R = 0, Inner = 0, Outer = 0;
    std::vector<double> Cos, Sin;
    TCvColourCaliper Caliper;
    std::vector<cv::Point2d> Edges;
    std::vector<int> EdgeCaliper;  // the caliper of each edge
    TCvCircleSums Sums;
    cv::Point2d Centre;
    double Radius = 0.0;

    // The directions as the tool lays them, worked once.
    void SetDirections(double step)
    {
        for (double theta = 0.0; theta < 6.283185307; theta += step) {
            Cos.push_back(std::cos(theta));
            Sin.push_back(std::sin(theta));
        }
    }
    bool Run(const cv::Mat& colour)
    {
        Edges.clear();
        EdgeCaliper.clear();
        Sums.Start(Cx, Cy);
        for (size_t k = 0; k < Cos.size(); ++k) {
            const double c = Cos[k], s = Sin[k];
            const cv::Point a(static_cast<int>(Cx + (R + Outer) * c), static_cast<int>(Cy + (R + Outer) * s));
            const cv::Point b(static_cast<int>(Cx + (R - Inner) * c), static_cast<int>(Cy + (R - Inner) * s));
            Caliper.Measure(colour, a, b, static_cast<float>(CaliperThreshold));
            if (Caliper.Edges.empty()) continue;
            const double f = Caliper.Edges.front() / std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            Edges.emplace_back(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
            EdgeCaliper.push_back(static_cast<int>(k));
            Sums.Add(Edges.back());
        }
        if (!Sums.Solve(Centre, Radius)) return false;
        // The second fit only where the first one drops an edge.
        const double limit = (Inner + Outer) * 0.5;
        TCvCircleSums kept;
        kept.Start(Cx, Cy);
        for (const auto& p : Edges)
            if (std::fabs(cv::norm(p - Centre) - Radius) <= limit) kept.Add(p);
        return kept.N == Sums.N || kept.Solve(Centre, Radius);
    }
};

// The peer set up on the circle our tool lays: its pixel circle, ring widths
// and caliper step as our tool holds them after a search.
TCvCircleSearch PeerCircleFor(TOurCircle& ours)
{
    ours.Lay();
    ours.Search();
    const TImgCircle& t = ours.Tool.ToolCircle;
    TCvCircleSearch peer;
    peer.Cx = t.Centre.PixelX, peer.Cy = t.Centre.PixelY, peer.R = t.PixelRadius;
    peer.Inner = ours.Tool.InnerWidth, peer.Outer = ours.Tool.OuterWidth;
    peer.SetDirections(ours.Tool.AngleStep);
    return peer;
}

std::string CheckCircleSearch(double r)
{
    TOurCircle ours(r);
    TCvCircleSearch peer = PeerCircleFor(ours);
    // Our search as the release runs it, with its edges kept for the check.
    ours.Lay();
    if (!ours.Tool.Detect()) return "our tool found no circle";
    if (!peer.Run(View(ours.Frame))) return "OpenCV's side found no circle";
    const PointVector& edges = ours.Tool.EdgePoints;
    if (edges.size() != peer.Edges.size())
        return Format("%zu edges ours, %zu OpenCV", edges.size(), peer.Edges.size());
    double worst = 0.0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const double d = std::hypot(edges[i].PixelX - peer.Edges[i].x, edges[i].PixelY - peer.Edges[i].y);
        worst = std::max(worst, d);
        if (d > CircleEdgeTolerance)
            return Format("edge %zu (caliper %d): (%.4f, %.4f) ours, (%.4f, %.4f) OpenCV", i, peer.EdgeCaliper[i],
                          edges[i].PixelX, edges[i].PixelY, peer.Edges[i].x, peer.Edges[i].y);
    }
    const TImgCircle& c = ours.Tool.ResultCircle;
    const double dc = std::hypot(c.Centre.PixelX - peer.Centre.x, c.Centre.PixelY - peer.Centre.y);
    const double dr = std::fabs(c.PixelRadius - peer.Radius);
    if (dc > CircleTolerance || dr > CircleTolerance)
        return Format("circle (%.4f, %.4f) r %.4f ours, (%.4f, %.4f) r %.4f OpenCV", c.Centre.PixelX, c.Centre.PixelY,
                      c.PixelRadius, peer.Centre.x, peer.Centre.y, peer.Radius);
    std::printf("circle search r %g: %zu edges, farthest apart %.3f px; centres %.4f px and radii %.4f px apart\n", r,
                edges.size(), worst, dc, dr);
    return {};
}

void OpenCvCircleSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    TOurCircle ours(r);
    TCvCircleSearch peer = PeerCircleFor(ours);
    const cv::Mat colour = View(ours.Frame);
    for (auto _ : state) {
        if (!peer.Run(colour)) state.SkipWithError("no circle");
        benchmark::DoNotOptimize(peer.Radius);
    }
    Check(state, RowKey("circle search", state), [r] { return CheckCircleSearch(r); });
}

// Prints every run as the console does and keeps each operation's fastest
// repetition: on a shared machine the minimum is the steadiest figure. The
// runs reported as errors (a failed check among them) are kept apart.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.error_occurred) {
                Errors.emplace(name, r.error_message);
                continue;
            }
            if (r.run_type != Run::RT_Iteration) continue;
            const double t = r.GetAdjustedRealTime();
            const auto it = Times.find(name);
            if (it == Times.end() || t < it->second) Times[name] = t;
        }
    }
    std::map<std::string, double> Times;
    std::map<std::string, std::string> Errors;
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
    if (reporter.Errors.empty()) return 0;
    std::fprintf(stderr, "\nFAILED: %zu runs reported errors\n", reporter.Errors.size());
    for (const auto& [name, message] : reporter.Errors) std::fprintf(stderr, "  %s: %s\n", name.c_str(), message.c_str());
    return 1;
}
