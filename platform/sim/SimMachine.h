// The simulated machine: the one machine of the process that stands behind
// every hardware stand-in of the platform layer when no real device is
// attached.
//
// What it has:
//   - a stage with X, Y, Z in millimetres; travel X 0..300, Y 0..300,
//     Z 0..150; it powers up at StartPosition (150, 100, 75);
//   - one linear scale per axis (SimScale): 0.001 mm per count, reference
//     marks at X 100, Y 60, Z 50 (DefaultReferenceMark); counts rise with
//     the stage coordinate;
//   - two switch inputs (SimInput): the foot switch and the probe, both
//     levels; counter devices latch their counts when one becomes active;
//   - the devices plugged into it (SimDevice). Reset plugs the standard set:
//     the USB counter box on driver instance "ezusb-0" (SimUsbCounterBox)
//     and the PCI counter card as member 0 of its interface class
//     (SimPciCounterCard), the TenMoons capture device 0 (SimCaptureDevice),
//     the Picolo board 0 (SimPicoloBoard), the motion card as board 0
//     (SimVandrelCard) and the PCI-1240 motion card as board 0
//     (SimPci1240Card, reached through its maker's library stand-in), and
//     the three Leadshine encoder cards (SimEnc7300Card, SimDmc5400Card,
//     SimEnc7480Card, platform/sim/SimEncoderCard.h). The Galil controller
//     (SimGalilController) is plugged by whoever needs it;
//   - motors (see "Motors and time" below) that drive X, Y, Z through lead
//     screws and the zoom lens as the fourth axis U;
//   - switches: a limit switch at each end of every motor axis's travel and
//     a home switch on X, Y and Z, active within HomeSwitchZone mm of the
//     travel minimum;
//   - the camera above the stage (SimCamera), the light on the part and
//     the zoom position of the lens;
//   - serial ports (SimSerialPort) with the devices on their far end
//     (platform/sim/SimSerialPeers.h), wired by the section [Serial] of
//     "DravoSim.ini" in the program folder, one key a port:
//       COMn=FootSwitch|Led|Joystick6|Joystick4|None
//     read at every reset; without the file (or the section) the wiring is
//     COM1 Led, COM2 FootSwitch, COM3 Led, COM4 Joystick6. The lamp
//     library's two ports (index 0 and 1) have the lamp controller on 1.
//     A USB joystick adapter (SimUsbJoystick) is always plugged.
//
// How it is used:
//   SimMachine& m = SimMachine::Instance();
//   m.Reset();                              // every test starts here
//   m.SetPosition(SimAxis::X, 120.0);       // jump there (clamped to travel)
//   m.MoveBy(SimAxis::Y, -0.5);
//   m.FireFootSwitch();                     // press and release
//   m.Unplug(*m.Find<SimUsbCounterBox>());  // the box is gone
//   m.Plug<SimUsbCounterBox>(2);            // a box on "ezusb-2"
//   m.OnDeviceRequest = [&] { m.MoveBy(SimAxis::X, 0.01); };  // stage moves
//                                           // while a caller polls a device
//
// Nothing here waits or sleeps: a move is done when the call returns, and a
// caller that polls a device sees the stage only where the test (or the
// stage window of the running program) has put it. OnDeviceRequest lets a
// test move the stage between the polls of a loop.
//
// Motors and time. A motor device (the motion card) sends pulses; the
// machine turns them into stage moves through the lead screws set in
// "DravoSim.ini" in the program folder, section [Motion], read at every
// Reset:
//   PitchX, PitchY, PitchZ   millimetres per screw turn (default 5)
//   PulsesPerTurn            motor pulses per turn (default 10000), so one
//                            pulse is 0.0005 mm: 2000 pulses per millimetre
//   DirectionX, DirectionY, DirectionZ   1 or -1 (default -1): with -1 a
//                            positive motor count lowers the scale count, so
//                            that the stage controller's defaults (ruler sign
//                            1, motor sign 0) close its correction loop
//                            instead of running away.
// The fourth motor axis U drives the zoom lens: one pulse is one zoom step,
// travel 0 to ZoomTravel steps, the zoom itself clamped at
// SimCamera::MaxZoom. A motor move is a stage move: every device hears it.
//
// Motion happens over the platform clock (GetTickCount: virtual in tests,
// real in the program). Every entry point (a device request, a stage, scale,
// input or zoom query, a camera frame, a move by a test) first calls
// CatchUp, which runs the motors on to the clock's present in steps of at
// most 1 ms while one of them runs, so limit hits, reference marks and input
// edges happen in their order; with every motor at rest the time is skipped
// at once. Nothing sleeps the caller. A clock that went backwards (a test
// resetting the virtual clock) moves nothing.
//
// Adding a device: derive from SimDevice (or SimKernelDevice when a kernel
// driver stands in front of it), take SimMachine& as the first constructor
// argument, override StageMoved and InputChanged as needed, and plug it with
// Plug<T>(...). A device that every simulated machine has is added to
// PlugStandardDevices in SimMachine.cpp.
//
// Threads: every member locks Mutex(), so a device touched from a worker
// thread stays consistent; the callbacks run with the lock held.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sim/SimCamera.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimScale.h"
#include "platform/sim/SimTypes.h"
#include "platform/win/Guid.h"

class SimSerialPort;

class SimMachine {
public:
    static constexpr SimPosition StartPosition{150.0, 100.0, 75.0};
    static constexpr double DefaultResolution = 0.001;

    // The one machine of the process.
    static SimMachine& Instance();

    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    // Power-on state: every device unplugged, stage at StartPosition, scales
    // at their default resolution and marks, inputs released, default light,
    // zoom 0, the camera at power-up (SimCamera::Reset),
    // OnDeviceRequest cleared, then the standard devices plugged in anew
    // (their counters start at 0 where the stage stands).
    void Reset();

    // --- stage ---------------------------------------------------------
    static SimTravel Travel(SimAxis axis);
    static double DefaultReferenceMark(SimAxis axis);
    SimPosition Position() const;
    double Position(SimAxis axis) const;
    // Moves are clamped to the travel, as the stage stops at its ends. Every
    // plugged device hears of the move (from, to).
    void SetPosition(SimAxis axis, double mm);
    void SetPosition(const SimPosition& position);
    void MoveBy(SimAxis axis, double mm);

    // --- motors, switches and time ----------------------------------------
    static constexpr int MotorCount = 4;  // X, Y, Z and U (the zoom lens)
    static constexpr int ZoomMotor = 3;
    static constexpr double ZoomTravel = 2600.0;
    static constexpr double HomeSwitchZone = 2.0;
    struct MotorSettings {
        double Pitch[SimAxisCount] = {5.0, 5.0, 5.0};  // mm per turn
        int PulsesPerTurn = 10000;
        int Direction[SimAxisCount] = {-1, -1, -1};
    };
    MotorSettings Motors() const;
    // Settings that make no sense (a pitch or pulse count not above 0, a
    // direction of 0) keep their defaults.
    void SetMotors(const MotorSettings& settings);
    // Signed millimetres (X, Y, Z) or zoom steps (U) of one positive pulse.
    double MotorStep(int motor) const;
    // Moves a motor axis by pulses, stopping at the end of its travel; the
    // pulses that moved.
    long long DriveMotor(int motor, long long pulses);
    // Whole pulses the motor can still go in a direction (+1 or -1) before
    // its travel ends.
    long long PulsesToLimit(int motor, int direction) const;
    // The limit switch that a drive in the direction runs into is pressed.
    bool LimitSwitch(int motor, int direction) const;
    // The home switch of a stage axis: active near the travel minimum.
    bool HomeSwitch(SimAxis axis) const;
    // Where the zoom motor stands, in steps (0 to ZoomTravel).
    double ZoomMotorPosition() const;
    // Brings the motion up to the present of the platform clock.
    void CatchUp();

    // --- scales --------------------------------------------------------
    SimScale& Scale(SimAxis axis);
    const SimScale& Scale(SimAxis axis) const;

    // --- inputs --------------------------------------------------------
    // Devices hear only of changes; setting an input to its present level
    // does nothing.
    void SetInput(SimInput input, bool active);
    bool InputActive(SimInput input) const;
    void PressFootSwitch() { SetInput(SimInput::FootSwitch, true); }
    void ReleaseFootSwitch() { SetInput(SimInput::FootSwitch, false); }
    // Press and release at once: the latches have caught the counts, the
    // input reads inactive again.
    void FireFootSwitch();
    void TouchProbe() { SetInput(SimInput::Probe, true); }
    void ReleaseProbe() { SetInput(SimInput::Probe, false); }

    // --- camera, light and zoom -------------------------------------------
    static constexpr double DefaultLightLevel = 0.8;
    SimCamera& Camera() { return camera_; }
    // The light on the part, 0 (off) to 1 (full), clamped.
    void SetLightLevel(double level);
    double LightLevel() const;
    // The zoom lens's position in zoom-motor steps, 0 (lowest
    // magnification) to SimCamera::MaxZoom, clamped.
    void SetZoom(double position);
    double Zoom() const;
    // Where the part lies: (0, 0, 0) at power-up, so that the features lie
    // where the test part's table has them; otherwise the camera sees every
    // feature moved by (dx, dy) mm and turned by degrees (counter-clockwise)
    // about StartPosition, as a part laid down a little off.
    void SetPartPlacement(double dx, double dy, double degrees);
    SimPartPlacement PartPlacement() const;

    // --- devices -------------------------------------------------------
    // Creates a device with (machine, args...) and plugs it in; the
    // reference stays valid while the device is plugged.
    template <class D, class... Args>
    D& Plug(Args&&... args)
    {
        auto device = std::make_shared<D>(*this, std::forward<Args>(args)...);
        D& result = *device;
        Attach(std::move(device));
        return result;
    }
    // Handles opened on the device fail from now on; a device plugged in
    // again is a new device that starts from power-up.
    void Unplug(SimDevice& device);
    template <class D>
    void UnplugAll()
    {
        while (D* d = Find<D>())
            Unplug(*d);
    }
    // The n-th plugged device of type D, in plug order, or null.
    template <class D>
    D* Find(int n = 0) const
    {
        std::lock_guard lock(mutex_);
        for (const auto& d : devices_)
            if (auto* typed = dynamic_cast<D*>(d.get()))
                if (n-- == 0)
                    return typed;
        return nullptr;
    }

    // --- serial ports ----------------------------------------------------
    // The port of that name ("COM2", any case, also "\\.\COM2"), or null.
    SimSerialPort* SerialPort(std::string_view name) const;
    // The lamp library's port 0 or 1, or null. Shared, so that a holder
    // can tell when a reset has unplugged it.
    std::shared_ptr<SimSerialPort> LampPort(int index) const;

    // --- what the kernel-facing stand-ins use ----------------------------
    // The plugged kernel device with this path (case-insensitive), or null.
    std::shared_ptr<SimKernelDevice> KernelDevice(std::string_view path) const;
    // Paths of the plugged members of an interface class, in member order.
    std::vector<std::string> InterfacePaths(const GUID& interfaceClass) const;
    // One request to a device: runs OnDeviceRequest, then fails with
    // ERROR_DEVICE_NOT_CONNECTED for an unplugged device and
    // ERROR_GEN_FAILURE for a failing one, else lets the device answer.
    SimIoResult Request(SimKernelDevice& device, uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out);

    // Called before every device request is answered, with the lock held.
    std::function<void()> OnDeviceRequest;

    std::recursive_mutex& Mutex() const { return mutex_; }

private:
    SimMachine();
    void Attach(std::shared_ptr<SimDevice> device);
    void PlugStandardDevices();
    void PlugSerialPorts();
    void MoveTo(const SimPosition& target);
    void LoadMotorSettings();
    void CatchUpLocked();

    mutable std::recursive_mutex mutex_;
    SimPosition position_;
    // Fixed in place: counter channels keep pointers to them.
    std::array<SimScale, SimAxisCount> scales_;
    bool inputs_[2] = {false, false};
    double light_ = DefaultLightLevel;
    double zoom_ = 0.0;
    SimPartPlacement part_;
    SimCamera camera_{*this};
    std::vector<std::shared_ptr<SimDevice>> devices_;
    MotorSettings motors_;
    double zoomMotor_ = 0.0;
    uint32_t clock_ = 0;        // the platform clock the motion stands at
    bool catchingUp_ = false;   // no nested catch-up from inside a step
};
