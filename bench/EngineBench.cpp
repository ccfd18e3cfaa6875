// The measuring engine's per-run image work on a 640 x 480 camera frame:
// blob analysis of a binarised frame with 50 objects (as the object and
// window tools run it: analyse, areas, small ones dropped, sorted), and each
// automatic grey threshold.
#include "imaging/Measure.h"
#include "imaging/QevObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// 10 x 5 discs of radius 20 (255) on 0.
void BinarisedFrame(QevImageBW8& image)
{
    image.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double cx = 32 + 64 * (x / 64), cy = 48 + 96 * (y / 96);
            *image.PixelAddress(x, y) = std::hypot(x - cx, y - cy) < 20 ? 255 : 0;
        }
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

void Analyse(QevObject& blobs, QevImageBW8& image)
{
    blobs.SetUpper(128);
    blobs.SetLower(128);
    blobs.SetMode(1);
    blobs.SetConnectivity(1);
    blobs.Analyze(&image);
    blobs.ComputeFeatures(QevArea, -1);
    blobs.Filter(QevArea, 0, 20.0f);
    blobs.Sort(1, QevArea);
}

// A new analyser for every run, as the tools keep one per run.
void BM_BlobAnalysisFreshAnalyser(benchmark::State& state)
{
    QevImageBW8 image;
    BinarisedFrame(image);
    for (auto _ : state) {
        QevObject blobs;
        Analyse(blobs, image);
        benchmark::DoNotOptimize(blobs.GetBlobCount());
    }
}
BENCHMARK(BM_BlobAnalysisFreshAnalyser);

// One analyser for every run: its tables keep their room.
void BM_BlobAnalysisReusedAnalyser(benchmark::State& state)
{
    QevImageBW8 image;
    BinarisedFrame(image);
    QevObject blobs;
    for (auto _ : state) {
        Analyse(blobs, image);
        benchmark::DoNotOptimize(blobs.GetBlobCount());
    }
}
BENCHMARK(BM_BlobAnalysisReusedAnalyser);

// The contour of the largest blob after the analysis.
void BM_BlobContour(benchmark::State& state)
{
    QevImageBW8 image;
    BinarisedFrame(image);
    QevObject blobs;
    Analyse(blobs, image);
    for (auto _ : state) {
        blobs.GetBlob(0)->Contour.clear();
        blobs.ExtractContour(0);
        benchmark::DoNotOptimize(blobs.GetBlob(0)->Contour.size());
    }
}
BENCHMARK(BM_BlobContour);

void BM_Threshold(benchmark::State& state, int (TMeasure::*method)(QevROIBW8*))
{
    QevImageBW8 image;
    GreyFrame(image);
    const auto engine = std::make_unique<TMeasure>();
    for (auto _ : state) benchmark::DoNotOptimize(((*engine).*method)(&image));
}
BENCHMARK_CAPTURE(BM_Threshold, Iterative, &TMeasure::ThresholdIterative);
BENCHMARK_CAPTURE(BM_Threshold, Otsu, &TMeasure::ThresholdOtsu);
BENCHMARK_CAPTURE(BM_Threshold, PeakSpacing, &TMeasure::ThresholdPeakSpacing);
BENCHMARK_CAPTURE(BM_Threshold, Entropy, &TMeasure::ThresholdEntropy);

// The live loop turns every colour frame into the engine's grey image.
void BM_ColourFrameToGrey(benchmark::State& state)
{
    QevImageC24 frame;
    frame.Resize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width * 3; ++x) frame.PixelAddress(0, y)[x] = static_cast<unsigned char>(x * 7 + y);
    const auto engine = std::make_unique<TMeasure>();
    QevImageBW8 grey;
    for (auto _ : state) {
        engine->CopyColourToGrey(frame, grey);
        benchmark::DoNotOptimize(grey.PixelAddress(0, 0));
    }
    state.SetBytesProcessed(state.iterations() * Width * Height * 3);
}
BENCHMARK(BM_ColourFrameToGrey);

}  // namespace
