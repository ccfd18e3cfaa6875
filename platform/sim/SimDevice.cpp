/*
 * Gives devices do-nothing answers to stage, input and motion calls, reports no motor running, and
 * stores a kernel device's path and interface class.
 */
#include "platform/sim/SimDevice.h"

#include <utility>

SimDevice::~SimDevice() = default;

void SimDevice::StageMoved(const SimPosition&, const SimPosition&) {}

void SimDevice::InputChanged(SimInput, bool) {}

bool SimDevice::Driving() const { return false; }

void SimDevice::AdvanceMotion(double) {}

SimKernelDevice::SimKernelDevice(std::string path, std::optional<GUID> interfaceClass)
    : path_(std::move(path)), interfaceClass_(interfaceClass)
{
}
