// Devices of the simulated machine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/sim/SimTypes.h"
#include "platform/win/Guid.h"

class SimMachine;

// Anything plugged into the simulated machine. The machine tells every
// plugged device about stage moves and input changes, in plug order; a device
// overrides what it cares about. Devices are created by SimMachine::Plug,
// which passes the machine as the first constructor argument.
class SimDevice {
public:
    virtual ~SimDevice();

    bool Plugged() const { return plugged_; }

    virtual void StageMoved(const SimPosition& from, const SimPosition& to);
    virtual void InputChanged(SimInput input, bool active);

    // Devices that drive motors: whether any of their motors runs now, and
    // running them on by a slice of time (at most 1 ms) of the platform clock.
    // The machine calls these while it brings itself up to the clock's present.
    virtual bool Driving() const;
    virtual void AdvanceMotion(double seconds);

private:
    friend class SimMachine;
    bool plugged_ = false;
};

// A device behind a kernel driver: CreateFileA finds it by its path, and
// DeviceIoControl hands it requests (platform/win/WinFile.h). A device may
// also be a member of a device-interface class, which the SetupAPI stand-in
// enumerates in plug order (platform/win/SetupApi.h).
class SimKernelDevice : public SimDevice {
public:
    explicit SimKernelDevice(std::string path, std::optional<GUID> interfaceClass = std::nullopt);

    const std::string& Path() const { return path_; }
    const std::optional<GUID>& InterfaceClass() const { return interfaceClass_; }

    // Answers one request. The input is a copy, so writing the output never
    // changes it. Called by SimMachine::Request only while plugged and not
    // failing.
    virtual SimIoResult IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out) = 0;

    // Faults for tests: a failing device answers every request with
    // ERROR_GEN_FAILURE; a device refusing close makes CloseHandle fail and
    // keep the handle.
    void SetFailing(bool failing) { failing_ = failing; }
    bool Failing() const { return failing_; }
    void SetRefusingClose(bool refusing) { refusingClose_ = refusing; }
    bool RefusingClose() const { return refusingClose_; }

    // A device that takes one handle at a time (a serial port): a second
    // CreateFileA fails with ERROR_ACCESS_DENIED while a handle is open.
    virtual bool ExclusiveOpen() const { return false; }
    // Told when CreateFileA hands out a handle on it and when CloseHandle
    // closes one, with the machine's lock held.
    virtual void HandleOpened() {}
    virtual void HandleClosed() {}

private:
    std::string path_;
    std::optional<GUID> interfaceClass_;
    bool failing_ = false;
    bool refusingClose_ = false;
};
