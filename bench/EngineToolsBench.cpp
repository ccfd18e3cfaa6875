// One run of the engine's window and object tools on a 640 x 480 grey frame
// of the simulated camera (0.01 mm a pixel): the arc edge tool on the lower
// half of the notch, the object of ellipse on the test part's ellipse and
// the circles in a window over the dot grid. Each iteration loads the frame
// (conversion, copy, window binarisation) and runs the tool once.
#include "imaging/Measure.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/win/WinApi.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

void Frame(QevImageBW8& image, double x, double y)
{
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    SimCameraView view;
    view.Stage = SimPosition{x, y, 0.0};
    std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height);
    machine.Camera().Render(view, {}, SimFrameLayout{Width, Height, 1, Width, false}, pixels.data());
    image.Resize(Width, Height);
    for (int v = 0; v < Height; ++v)
        for (int u = 0; u < Width; ++u) *image.PixelAddress(u, v) = pixels[static_cast<size_t>(v) * Width + u];
}

struct TCase {
    int Kind;
    double StageX, StageY;
    TPoint From, To;
};

void RunTool(benchmark::State& state, const TCase& c)
{
    QevImageBW8 frame;
    Frame(frame, c.StageX, c.StageY);
    const SimImagePoint centre = SimCamera::LensCentre(Width, Height);
    TCalibrate calibrate;
    double* a = calibrate.CoeffLinear.Data;
    a[0] = 0.01, a[1] = 0.0, a[2] = c.StageX - centre.U * 0.01, a[3] = 0.0, a[4] = -0.01;
    a[5] = c.StageY + centre.V * 0.01;
    auto engine = std::make_unique<TMeasure>();
    engine->Calibrate = &calibrate;
    engine->BinarizeMode = true;
    engine->ToolKind = static_cast<int8_t>(c.Kind);
    engine->BinarizeImage(frame, false);
    engine->SetWindow(c.From, c.To);
    size_t results = 0;
    for (auto _ : state) {
        engine->BinarizeImage(frame, false);
        if (c.Kind == 10) engine->WindowMin = c.From;
        engine->RunTool();
        results = engine->ArcResults.size() + engine->EllipseResults.size() + engine->CircleResults.size();
        ClearRecordedBeeps();
    }
    state.counters["results"] = static_cast<double>(results);
}

void BM_ArcInRectangle(benchmark::State& state) { RunTool(state, {3, 128.0, 119.0, {42, 142}, {602, 410}}); }
void BM_ObjectOfEllipse(benchmark::State& state) { RunTool(state, {10, 128.0, 111.0, {322, 238}, {322, 238}}); }
void BM_CirclesInWindow(benchmark::State& state) { RunTool(state, {5, 166.0, 101.0, {20, 20}, {620, 460}}); }

BENCHMARK(BM_ArcInRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectOfEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesInWindow)->Unit(benchmark::kMillisecond);

}  // namespace
