// One re-pick click of a paused run's fundamental on the main window built
// as the start-up builds it on the simulated machine (colour camera, scales
// on the simulated stage): the automatic circle at the click on the tick's
// frame, the circle added to the document and the tolerances of the taught
// copy carried onto it. Reported as the median against the live timer's
// 150 ms interval.
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "commands/ToolClickDispatcher.h"
#include "geometry/Circle.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ShownBoxes;

struct RunningWindow {
    std::unique_ptr<TMainForm> form;
    // Machine position minus the card's reading: the scales count from where
    // the stage stood when the card was opened.
    double offsetX = 0.0;
    double offsetY = 0.0;

    RunningWindow()
    {
        SimMachine::Instance().Reset();
        SimMachine::Instance().Camera().SetNoise(0.0);
        ShownBoxes.clear();
        Responder().Reset();
        Responder().SetHandler([](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            ShownBoxes.emplace_back(r.Text.c_str());
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.MeasureUI.SetCNC(&f.CNC);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.CNC.Motorised = false;
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
        // The simulated camera at zoom 0: 0.01 mm a pixel, the stage reading
        // seen at the lens centre (322.5, 238.5), image y against machine Y.
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[2] = -3.225, a[4] = -0.01, a[5] = 2.385;
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/FundamentalRepickBenchPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        if (f.CounterCard)
            for (bool& sign : f.CounterCard->AxisSign) sign = false;
        f.MeasureUI.CounterCard = f.CounterCard.get();
        if (f.CounterCard) {
            offsetX = SimMachine::Instance().Position(SimAxis::X) - f.CounterCard->Readout(0);
            offsetY = SimMachine::Instance().Position(SimAxis::Y) - f.CounterCard->Readout(1);
        }
        f.TenMoonsGrabber = std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1,
                                                               TDravoFrameGrabber::StandardNtsc, 1, 1, 1, nullptr);
        f.ActiveGrabber = f.TenMoonsGrabber.get();
        f.CurrentCamera = 1;
        f.P_Camera->SetChecked(true);
        TAutoInspection& p = f.AutoInspection;
        p.Document = &f.GeometricSet;
        p.StepList = f.ListBox1;
        p.Calibrate = &f.Calibrate;
        p.LiveImage = f.imageRawImage;
        p.ImageList3 = f.ImageList3;
        p.StageController = &f.CNC;
        // An X-axis fundamental of two automatic circles: the run pauses at
        // once for its picks; the centre hole lies under the camera.
        for (uint16_t op : {OpFundamentalXAxis, OpFundamentalXAxisFirst, OpFundamentalXAxisSecond}) {
            TAutoMethodInspection step;
            step.OpCode = op;
            p.Steps.push_back(step);
        }
        p.RebuildStepList();
        f.timerLive->SetEnabled(true);
        f.timerLive->Tick();  // the first frame counts as a stage move
        f.Btn_AIRun->Click();
    }
    ~RunningWindow()
    {
        form->AutoInspection.StopRun();
        form->timerLive->SetEnabled(false);
        Responder().Reset();
    }
    // Why the window cannot serve the cases, or empty.
    std::string Unusable() const
    {
        if (!form->CounterCard) return "no counter card on the simulated machine";
        if (!form->AutoInspection.RunMode) return "the run did not start";
        return {};
    }
};

void Fail(benchmark::State& state, const std::string& reason)
{
    std::fprintf(stderr, "FundamentalRepickBench: %s\n", reason.c_str());
    state.SkipWithError(reason.c_str());
}

void BM_RepickClickOnTheCentreHole(benchmark::State& state)
{
    RunningWindow window;
    TMainForm& f = *window.form;
    TAutoInspection& program = f.AutoInspection;
    std::string unusable = window.Unusable();
    if (unusable.empty()) {
        f.timerLive->Tick();  // pauses at the fundamental
        if (!program.Paused || program.ExecStepIndex != 1 || !f.FundamentalPickRoutes)
            unusable = "the run did not pause at its fundamental";
    }
    if (!unusable.empty()) {
        Fail(state, unusable);
        return;
    }
    const int x = f.imageRawImage->Width() / 2;
    const int y = f.imageRawImage->Height() / 2;
    auto& elements = f.GeometricSet.Elements;
    // The taught copy: the circle of a first click, with a diameter tolerance.
    f.FundamentalPickRoutes->RepickFundamentalFeature(f, x, y);
    auto* taught = elements.size() == 1 ? dynamic_cast<TCircle*>(elements[0].get()) : nullptr;
    if (!taught || !(taught->GetRadius() > 0.9)) {
        Fail(state, "no circle at the centre hole");
        return;
    }
    TStandardValue_Tolerance& diameter = taught->Tolerances[TCircle::DiameterTolerance];
    diameter.Nominal = 2.0;
    diameter.HasNominal = true;
    diameter.UpperTolerance = 0.01;
    diameter.HasUpperTolerance = true;
    program.Steps[1].Copy1 = CopyElement(*taught);
    program.Steps[1].Copy1Valid = 1;
    elements.clear();
    f.FundamentalRunPick = 0;
    program.StepDone = 0;
    long long picks = 0;
    for (auto _ : state) {
        f.FundamentalPickRoutes->RepickFundamentalFeature(f, x, y);
        state.PauseTiming();
        const auto* circle = elements.size() == 1 ? dynamic_cast<const TCircle*>(elements[0].get()) : nullptr;
        if (!circle || circle->Tolerances[TCircle::DiameterTolerance].Nominal != 2.0) {
            Fail(state, "the re-pick added no circle with the taught tolerance");
            break;
        }
        ++picks;
        elements.clear();
        f.FundamentalRunPick = 0;
        program.StepDone = 0;
        state.ResumeTiming();
    }
    state.counters["picks"] = static_cast<double>(picks);
    state.counters["interval_ms"] = 150;
}

}  // namespace

// The aggregates include the median.
BENCHMARK(BM_RepickClickOnTheCentreHole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    Responder().SetScripted(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
