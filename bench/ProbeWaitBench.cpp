// The main thread's CPU time per second of wall time while the probe's
// point-to-point mode waits with the probe idle, on the main window started
// as the program starts it (the PCI counter card, the live timer grabbing
// the simulated camera every 150 ms). Two waits: the loop that only runs
// the pending events between polls (it spins), and the mode's own loop,
// which waits for the next event at most TMainForm::ProbeWaitMs. Each case
// waits one second of wall time; the counter main_cpu_per_wall_s is the
// main thread's CPU seconds in it per wall second.
#include "StartedProgram.h"

#include "app/MainForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int WaitMs = 1000;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The main window started as the program's entry starts it
// (StartedProgram.h) on the wall clock, in a program folder with the machine
// parameters of a PCI counter card, the start-up's questions answered No;
// kept for both cases and taken away before Qt goes.
std::unique_ptr<TStartedProgram> program;

TMainForm& StartedWindow()
{
    if (!program) {
        program = std::make_unique<TStartedProgram>(TStartedProgram::TClock::Real);
        TStartedProgram::WriteSideFile("DravoPAR.ini", "[KERNEL]\nCounterCardType=1\n");
        Responder().SetHandler([](const TDialogRequest&) -> std::optional<TDialogAnswer> {
            TDialogAnswer answer;
            answer.Result = IDNO;
            return answer;
        });
        TMainForm& f = program->Start();
        if (!f.CounterCard)
            throw std::runtime_error("no counter card on the simulated machine");
    }
    return program->Form();
}

// Runs the wait for WaitMs of wall time (a timer ends the mode) and reports
// the main thread's CPU seconds per wall second.
template <class Wait>
void MeasureWait(benchmark::State& state, Wait wait)
{
    TMainForm& f = StartedWindow();
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        QTimer::singleShot(WaitMs, qApp, [&f] {
            if (f.PointPointMode)
                f.Btn_CMMPointPoint->OnClick(f.Btn_CMMPointPoint);
        });
        const double cpu0 = ThreadCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        wait(f);
        cpu += ThreadCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["main_cpu_per_wall_s"] = wall > 0 ? cpu / wall : 0.0;
}

// The loop that runs only the pending events between two polls.
void BM_ProbeIdleWaitSpinning(benchmark::State& state)
{
    MeasureWait(state, [](TMainForm& f) {
        f.PointPointMode = true;
        f.CounterCard->ExternalReadEnable0();
        while (f.PointPointMode) {
            Application->ProcessMessages();
            f.PollProbeTrigger();
        }
    });
}
BENCHMARK(BM_ProbeIdleWaitSpinning)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The mode's own loop: the command's first click, ended by its second.
void BM_ProbeIdleWaitBounded(benchmark::State& state)
{
    MeasureWait(state, [](TMainForm& f) { f.Btn_CMMPointPoint->OnClick(f.Btn_CMMPointPoint); });
}
BENCHMARK(BM_ProbeIdleWaitBounded)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunStartedProgramBenchmarks(argc, argv, [] { program.reset(); });
}
