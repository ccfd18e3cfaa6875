// Small value types of the simulated machine.
#pragma once

#include <cstdint>

// Axes of the stage and of its linear scales.
enum class SimAxis { X = 0, Y = 1, Z = 2 };

constexpr int SimAxisCount = 3;

// A stage position in millimetres.
struct SimPosition {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    double operator[](SimAxis axis) const { return axis == SimAxis::X ? X : axis == SimAxis::Y ? Y : Z; }
    double& operator[](SimAxis axis) { return axis == SimAxis::X ? X : axis == SimAxis::Y ? Y : Z; }
};

// The travel of one stage axis, in millimetres.
struct SimTravel {
    double Min;
    double Max;
};

// The machine's switch inputs. Both are levels: active while pressed or
// touched; counter devices latch their counts on the edge that makes the
// input active.
enum class SimInput { FootSwitch = 0, Probe = 1 };

// The answer of a simulated device to one I/O control request.
struct SimIoResult {
    bool Ok = false;
    uint32_t Returned = 0;  // bytes written to the output buffer
    uint32_t Error = 0;     // Windows error code when not Ok

    static SimIoResult Success(uint32_t returned) { return {true, returned, 0}; }
    static SimIoResult Failure(uint32_t error) { return {false, 0, error}; }
};
