// One search of the arc tool (half a circle of radius 150 pixels) and of the
// ellipse tool (semi-axes 200 and 120 pixels, turned by 20 degrees) on a
// 640 x 480 frame, from the right release to the result: grey copy of the
// frame, the radial calipers and the two fits.
#include "imaging/MLArcMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "platform/win/WinApi.h"

#include "QuietQtMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Dark where the shape is negative, its edge pixels weighted by cover; the
// shape's value is no larger than the distance from its outline.
void Paint(QevImageC24& frame, const std::function<double(double, double)>& dark)
{
    constexpr int Sub = 4;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const double d = dark(x, y);
            double cover = d < 0.0 ? 1.0 : 0.0;
            if (std::fabs(d) < 1.0) {
                int inside = 0;
                for (int j = 0; j < Sub; ++j)
                    for (int i = 0; i < Sub; ++i)
                        inside += dark(x - 0.5 + (i + 0.5) / Sub, y - 0.5 + (j + 0.5) / Sub) < 0.0;
                cover = inside / double(Sub * Sub);
            }
            unsigned char* p = frame.PixelAddress(x, y);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(200 - 160 * cover));
        }
}

struct TScene {
    TScene()
    {
        frame.Resize(640, 480);
        view.SetBounds(0, 0, 640, 480);
        double* a = calib.CoeffLinear.Data;
        a[0] = 0.01, a[1] = 0.0, a[2] = 2.0, a[3] = 0.0, a[4] = -0.01, a[5] = 8.0;
    }
    QevImageC24 frame;
    TImage view{nullptr};
    TCalibrate calib;
};

// Places the handle points, then times the right release only.
template <typename Tool, typename Result>
void TimeRelease(benchmark::State& state, Tool& tool, const std::vector<std::pair<int, int>>& clicks,
                 const Result& result)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (auto [x, y] : clicks) {
            tool.MouseDown(x, y, mbLeft);
            tool.MouseUp(x, y, mbLeft);
        }
        state.ResumeTiming();
        if (!tool.MouseUp(clicks.back().first, clicks.back().second, mbRight))
            state.SkipWithError("the figure was not found");
        benchmark::DoNotOptimize(result);
    }
}

void BM_ArcToolSearch(benchmark::State& state)
{
    TScene scene;
    const double cx = 320.3, cy = 160.6, r = 150.0;
    Paint(scene.frame, [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
    MLArcMeasure tool;
    tool.Init(&scene.frame, &scene.view, &scene.calib, nullptr);
    const std::vector<std::pair<int, int>> clicks = {
        {static_cast<int>(cx - r - 1), static_cast<int>(cy)},
        {static_cast<int>(cx), static_cast<int>(cy + r + 1)},
        {static_cast<int>(cx + r + 1), static_cast<int>(cy)}};
    TimeRelease(state, tool, clicks, tool.ResultArc.Radius);
}

void BM_EllipseToolSearch(benchmark::State& state)
{
    TScene scene;
    const double cx = 320.3, cy = 240.6, a = 200.0, b = 120.0, t = 20.0 * Pi / 180.0;
    Paint(scene.frame, [&](double x, double y) {
        const double u = (x - cx) * std::cos(t) + (y - cy) * std::sin(t);
        const double v = -(x - cx) * std::sin(t) + (y - cy) * std::cos(t);
        return (std::sqrt(u * u / (a * a) + v * v / (b * b)) - 1.0) * b;
    });
    MLEllipseMeasure tool;
    tool.Init(&scene.frame, &scene.view, &scene.calib, nullptr);
    std::vector<std::pair<int, int>> clicks;
    for (double phi : {10.0, 80.0, 150.0, 220.0, 290.0}) {
        const double p = phi * Pi / 180.0;
        const double u = (a + 1.5) * std::cos(p), v = (b + 1.5) * std::sin(p);
        clicks.emplace_back(static_cast<int>(std::lround(cx + u * std::cos(t) - v * std::sin(t))),
                            static_cast<int>(std::lround(cy + u * std::sin(t) + v * std::cos(t))));
    }
    TimeRelease(state, tool, clicks, tool.ResultEllipse.SemiAxisA);
}

}  // namespace

BENCHMARK(BM_ArcToolSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EllipseToolSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
