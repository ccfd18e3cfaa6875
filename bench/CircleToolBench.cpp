// One full circle-tool search, from the right release to the fitted circle:
// grey copy of a 640 x 480 frame, 73 radial calipers, two circle fits.
#include "imaging/MLCircleMeasure.h"
#include "platform/win/WinApi.h"

#include "QuietQtMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A dark disc on a bright frame, its edge pixels weighted by cover.
void PaintDisc(QevImageC24& frame, double cx, double cy, double r)
{
    constexpr int Sub = 4;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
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

void BM_CircleToolSearch(benchmark::State& state)
{
    const double r = static_cast<double>(state.range(0));
    const double cx = 320.3, cy = 240.6;
    QevImageC24 frame;
    frame.Resize(640, 480);
    PaintDisc(frame, cx, cy, r);
    TImage view(nullptr);
    view.SetBounds(0, 0, 640, 480);
    TCalibrate calib;
    double* a = calib.CoeffLinear.Data;
    a[0] = 0.01, a[1] = 0.0, a[2] = 0.0, a[3] = 0.0, a[4] = -0.01, a[5] = 5.0;
    MLCircleMeasure circle;
    // Driven through its face, as the measuring object drives it.
    MLMeasureTool& tool = circle;
    tool.Init(&frame, &view, &calib, nullptr);

    const int px[3] = {static_cast<int>(cx + r + 1), static_cast<int>(cx - r - 1), static_cast<int>(cx)};
    const int py[3] = {static_cast<int>(cy), static_cast<int>(cy), static_cast<int>(cy - r - 1)};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i) {
            tool.MouseDown(px[i], py[i], mbLeft);
            tool.MouseUp(px[i], py[i], mbLeft);
        }
        state.ResumeTiming();
        if (!tool.MouseUp(px[2], py[2], mbRight)) state.SkipWithError("the disc was not found");
        benchmark::DoNotOptimize(circle.ResultCircle.Radius);
    }
}

}  // namespace

BENCHMARK(BM_CircleToolSearch)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
