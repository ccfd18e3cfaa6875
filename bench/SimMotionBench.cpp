// Bringing the simulated machine up to the clock: one simulated second of a
// three-axis linear interpolation of the motion card (1000 steps of 1 ms,
// each moving the stage and telling every device), and the first query after
// an hour with every motor at rest, which must skip the hour at once.
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimVandrelCard.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <benchmark/benchmark.h>

namespace {

class CardPorts {
public:
    explicit CardPorts(SimMachine& machine)
        : handle_(CreateFileA(machine.Find<SimVandrelCard>()->Path().c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~CardPorts() { CloseHandle(handle_); }
    CardPorts(const CardPorts&) = delete;
    CardPorts& operator=(const CardPorts&) = delete;

    void Write(uint16_t port, uint16_t value)
    {
        uint16_t buffer[2] = {port, value};
        DWORD returned = 0;
        DeviceIoControl(handle_, SimVandrelCard::WritePortCode, buffer, sizeof buffer, nullptr, 0, &returned, nullptr);
    }
    // X, Y and Z along one line at 100 000 pulses per second (50 mm/s).
    void StartLine()
    {
        Write(28, 2);  // R = 160 000 of X: M = 50
        Write(24, 0x7100);
        Write(0, 0x0100);
        Write(24, 2000);
        Write(0, 0x0104);
        Write(0, 0x0105);
        Write(20, 0x24);  // X, Y, Z as interpolation axes 1, 2, 3
        Write(28, 0x0FFF);
        Write(24, 0xFFFF);
        Write(0, 0x0706);
        Write(0, 0x0031);
    }

private:
    HANDLE handle_;
};

void BM_OneSecondOfInterpolatedMotion(benchmark::State& state)
{
    UseVirtualClock(true);
    ResetVirtualClock(0);
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    CardPorts card(machine);
    DWORD now = 0;
    for (auto _ : state) {
        state.PauseTiming();
        card.Write(0, 0x0727);
        machine.SetPosition(SimMachine::StartPosition);
        card.StartLine();
        now += 1000;
        ResetVirtualClock(now);
        state.ResumeTiming();
        benchmark::DoNotOptimize(machine.Position());
    }
    // How far the last second carried X, to show that the stage moved.
    state.counters["x_mm"] = SimMachine::StartPosition.X - machine.Position(SimAxis::X);
    state.SetLabel("per simulated second");
}
BENCHMARK(BM_OneSecondOfInterpolatedMotion)->Unit(benchmark::kMicrosecond);

void BM_FirstQueryAfterAnHourAtRest(benchmark::State& state)
{
    UseVirtualClock(true);
    ResetVirtualClock(0);
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    DWORD now = 0;
    for (auto _ : state) {
        state.PauseTiming();
        now += 3600u * 1000u;
        ResetVirtualClock(now);
        state.ResumeTiming();
        benchmark::DoNotOptimize(machine.Position());
    }
}
BENCHMARK(BM_FirstQueryAfterAnHourAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
