/*
 * Holds the state of one simulated stage (position, scales, inputs, lens, motors) and passes its
 * changes on to the plugged devices. Stage moves from tests and from motors meet in MoveTo, which
 * clamps the target, updates the scales and then calls StageMoved on the devices. Motor pulses
 * arrive through DriveMotor, which a device calls while CatchUpLocked steps the motion forward in
 * slices of one millisecond. Calls that move the stage, set an input or answer a device request
 * catch up first, so that they act on the present position. The mutex is recursive because
 * callbacks run with it held and call back into the machine.
 */
#include "platform/sim/SimMachine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/sim/SimCaptureDevice.h"
#include "platform/sim/SimEncoderCard.h"
#include "platform/sim/SimPci1240Card.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/sim/SimPicoloBoard.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/sim/SimUsbJoystick.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/sim/SimVandrelCard.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinError.h"
#include "platform/win/WinSerial.h"

namespace {

// The tables here share the order X, Y, Z. Motor numbers 0 to 2 use it as well, since DriveMotor
// and the switch queries look up Axes[motor].
constexpr SimTravel Travels[SimAxisCount] = {{0.0, 300.0}, {0.0, 300.0}, {0.0, 150.0}};
constexpr double ReferenceMarks[SimAxisCount] = {100.0, 60.0, 50.0};
constexpr SimAxis Axes[SimAxisCount] = {SimAxis::X, SimAxis::Y, SimAxis::Z};

int Index(SimAxis axis) { return static_cast<int>(axis); }

bool SamePath(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The machine lives behind a function with external linkage: the program and
// each driver library link the platform layer, and the dynamic linker binds
// all of them to one definition of this function, so the process has one
// machine.
SimMachine& SimMachine::Instance()
{
    // Built on the first call, and the constructor runs Reset, so the first caller already gets a
    // machine with its standard devices plugged.
    static SimMachine machine;
    return machine;
}

SimMachine::SimMachine()
    : scales_{SimScale(SimAxis::X, DefaultResolution, ReferenceMarks[0]),
              SimScale(SimAxis::Y, DefaultResolution, ReferenceMarks[1]),
              SimScale(SimAxis::Z, DefaultResolution, ReferenceMarks[2])}
{
    Reset();
}

// Runs as the last step of Reset. The order here is the order in which devices hear of moves and
// inputs, and the order in which Find and InterfacePaths list them.
void SimMachine::PlugStandardDevices()
{
    Plug<SimUsbCounterBox>(0);
    Plug<SimPciCounterCard>(0);
    Plug<SimCaptureDevice>(0);
    Plug<SimPicoloBoard>(0);
    Plug<SimVandrelCard>(0);
    Plug<SimPci1240Card>(0);
    Plug<SimEnc7300Card>();
    Plug<SimDmc5400Card>();
    Plug<SimEnc7480Card>();
    Plug<SimUsbJoystick>();
    PlugSerialPorts();
}

namespace {

struct SerialWiring {
    std::string Port;
    std::string Device;
};

// The default wiring of the serial ports.
const SerialWiring DefaultWiring[] = {{"COM1", "Led"}, {"COM2", "FootSwitch"}, {"COM3", "Led"}, {"COM4", "Joystick6"}};

std::vector<SerialWiring> ReadSerialWiring()
{
    std::vector<SerialWiring> wiring(std::begin(DefaultWiring), std::end(DefaultWiring));
    try {
        const AnsiString file = ProgramFile("DravoSim.ini");
        if (!FileExists(file))
            return wiring;
        TIniFile ini(file);
        if (!ini.SectionExists("Serial"))
            return wiring;
        TStringList keys;
        ini.ReadSection("Serial", &keys);
        // Cleared only once the section is known to exist, so the section replaces the default
        // wiring as a whole: a section with the single key COM2 leaves one named port, not four.
        wiring.clear();
        for (int i = 0; i < keys.Count(); ++i) {
            const std::string port = SerialPortName(keys[i].str());
            if (port.empty())
                continue;
            const std::string device = Trim(ini.ReadString("Serial", keys[i], "None")).str();
            // Two spellings of one port, such as COM2 and com2, give the same canonical name. The
            // later key wins, so a name is never plugged twice.
            std::erase_if(wiring, [&](const SerialWiring& w) { return w.Port == port; });
            wiring.push_back({port, device});
        }
    } catch (const Exception&) {
        // An unreadable settings file leaves the default wiring.
    }
    return wiring;
}

void AttachSerialDevice(SimSerialPort& port, const std::string& device)
{
    // SamePath serves here as a plain comparison that ignores case, so "led" and "LED" both attach
    // the LED controller.
    auto is = [&](const char* name) { return SamePath(device, name); };
    if (is("FootSwitch"))
        port.Attach<SimSerialFootSwitch>();
    else if (is("Led"))
        port.Attach<SimLedController>();
    else if (is("Joystick6"))
        port.Attach<SimSixByteJoystick>();
    else if (is("Joystick4"))
        port.Attach<SimFourByteJoystick>();
    // "None" and anything else: a port with nothing on it.
}

}  // namespace

void SimMachine::PlugSerialPorts()
{
    // Ports built from a name are found through SerialPort; the two built from a number below are
    // lamp ports, found through LampPort.
    for (const SerialWiring& w : ReadSerialWiring())
        AttachSerialDevice(Plug<SimSerialPort>(w.Port), w.Device);
    Plug<SimSerialPort>(0);
    Plug<SimSerialPort>(1).Attach<SimLampController>();
}

// Lamp ports are passed over even if their name would match. The pointer is not owning: it holds
// only until the port is unplugged, which Reset does to every device.
SimSerialPort* SimMachine::SerialPort(std::string_view name) const
{
    const std::string canonical = SerialPortName(name);
    if (canonical.empty())
        return nullptr;
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_)
        if (auto* port = dynamic_cast<SimSerialPort*>(d.get()); port && port->LampIndex() < 0 && SamePath(port->Name(), canonical))
            return port;
    return nullptr;
}

std::shared_ptr<SimSerialPort> SimMachine::LampPort(int index) const
{
    std::lock_guard lock(mutex_);
    // Ports that are not lamp ports report a negative LampIndex, so without the test for index >=
    // 0 a call with -1 could return an ordinary serial port.
    for (const auto& d : devices_)
        if (auto port = std::dynamic_pointer_cast<SimSerialPort>(d); port && index >= 0 && port->LampIndex() == index)
            return port;
    return nullptr;
}

void SimMachine::Reset()
{
    std::lock_guard lock(mutex_);
    // Each Unplug removes the last entry, which ends the loop. It also clears the plugged flag, so
    // that whoever still shares a device can tell that it is gone.
    while (!devices_.empty())
        Unplug(*devices_.back());
    OnDeviceRequest = nullptr;
    position_ = StartPosition;
    for (SimAxis axis : Axes) {
        SimScale& scale = scales_[Index(axis)];
        // Assigning in place keeps the scale at its address, which counter channels point to. The
        // position is set afterwards because the assignment replaces the whole scale, position
        // included.
        scale = SimScale(axis, DefaultResolution, DefaultReferenceMark(axis));
        scale.position_ = position_[axis];
    }
    inputs_[0] = inputs_[1] = false;
    light_ = DefaultLightLevel;
    zoom_ = 0.0;
    part_ = {};
    zoomMotor_ = 0.0;
    // Set before LoadMotorSettings, whose SetMotors call catches up: with the clock already at the
    // present, no time from before the reset is run.
    clock_ = GetTickCount();
    LoadMotorSettings();
    camera_.Reset();
    // Last, so that the new devices start from the final stage position, scales and motor
    // settings.
    PlugStandardDevices();
}

SimTravel SimMachine::Travel(SimAxis axis)
{
    return Travels[Index(axis)];
}

double SimMachine::DefaultReferenceMark(SimAxis axis)
{
    return ReferenceMarks[Index(axis)];
}

SimPosition SimMachine::Position() const
{
    std::lock_guard lock(mutex_);
    // Catching up changes state, though to the caller this is a plain query. The cast is allowed
    // because the one machine is not a const object.
    const_cast<SimMachine*>(this)->CatchUpLocked();
    return position_;
}

double SimMachine::Position(SimAxis axis) const
{
    std::lock_guard lock(mutex_);
    const_cast<SimMachine*>(this)->CatchUpLocked();
    return position_[axis];
}

void SimMachine::SetPosition(SimAxis axis, double mm)
{
    std::lock_guard lock(mutex_);
    // Must come before position_ is copied. Otherwise the target would carry old coordinates for
    // the other axes and undo what their motors have moved since.
    CatchUpLocked();
    SimPosition target = position_;
    target[axis] = mm;
    MoveTo(target);
}

void SimMachine::SetPosition(const SimPosition& position)
{
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    MoveTo(position);
}

void SimMachine::MoveBy(SimAxis axis, double mm)
{
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    SimPosition target = position_;
    target[axis] += mm;
    MoveTo(target);
}

// Expects the lock to be held. The position and all scales are updated before the first device is
// told, so a device that reads a scale in StageMoved sees the new place. Devices are called even
// when clamping leaves from equal to to.
void SimMachine::MoveTo(const SimPosition& target)
{
    const SimPosition from = position_;
    for (SimAxis axis : Axes) {
        const SimTravel travel = Travel(axis);
        position_[axis] = std::clamp(target[axis], travel.Min, travel.Max);
        scales_[Index(axis)].position_ = position_[axis];
    }
    const SimPosition to = position_;
    // A copy, so that a device may plug or unplug others while it hears.
    const auto devices = devices_;
    // The copied list keeps devices alive that an earlier callback has unplugged; the Plugged test
    // keeps them from hearing the move.
    for (const auto& d : devices)
        if (d->Plugged())
            d->StageMoved(from, to);
}

// The reference outlives the lock and is current as of this call. Motion that falls due later
// shows in it only after something has caught up again.
SimScale& SimMachine::Scale(SimAxis axis)
{
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    return scales_[Index(axis)];
}

const SimScale& SimMachine::Scale(SimAxis axis) const
{
    std::lock_guard lock(mutex_);
    const_cast<SimMachine*>(this)->CatchUpLocked();
    return scales_[Index(axis)];
}

void SimMachine::SetInput(SimInput input, bool active)
{
    std::lock_guard lock(mutex_);
    // Motion due before the edge is run first, so that a device latching its counts catches them
    // where the stage stands now.
    CatchUpLocked();
    bool& level = inputs_[static_cast<int>(input)];
    if (level == active)
        return;
    // Stored before the callbacks, so a device that asks InputActive from InputChanged reads the
    // new level.
    level = active;
    const auto devices = devices_;
    for (const auto& d : devices)
        if (d->Plugged())
            d->InputChanged(input, active);
}

bool SimMachine::InputActive(SimInput input) const
{
    std::lock_guard lock(mutex_);
    const_cast<SimMachine*>(this)->CatchUpLocked();
    return inputs_[static_cast<int>(input)];
}

// One lock spans both edges, so no other thread sees the switch pressed in between. If it was
// already pressed, devices hear only the release.
void SimMachine::FireFootSwitch()
{
    std::lock_guard lock(mutex_);
    PressFootSwitch();
    ReleaseFootSwitch();
}

void SimMachine::SetLightLevel(double level)
{
    std::lock_guard lock(mutex_);
    light_ = std::clamp(level, 0.0, 1.0);
}

double SimMachine::LightLevel() const
{
    std::lock_guard lock(mutex_);
    return light_;
}

void SimMachine::SetZoom(double position)
{
    std::lock_guard lock(mutex_);
    // Catching up first keeps lens motion that is already due from overwriting the new value. Only
    // zoom_ is set: zoomMotor_ stays, and the next pulse on the zoom motor computes zoom_ from
    // there.
    CatchUpLocked();
    zoom_ = std::clamp(position, 0.0, SimCamera::MaxZoom);
}

double SimMachine::Zoom() const
{
    std::lock_guard lock(mutex_);
    const_cast<SimMachine*>(this)->CatchUpLocked();
    return zoom_;
}

void SimMachine::SetPartPlacement(double dx, double dy, double degrees)
{
    std::lock_guard lock(mutex_);
    part_ = {dx, dy, degrees};
}

SimPartPlacement SimMachine::PartPlacement() const
{
    std::lock_guard lock(mutex_);
    return part_;
}

void SimMachine::Attach(std::shared_ptr<SimDevice> device)
{
    std::lock_guard lock(mutex_);
    device->plugged_ = true;
    devices_.push_back(std::move(device));
}

// Clears the flag before the list lets go, since handles may still share the device. After the
// call the reference is valid only if someone else holds a share.
void SimMachine::Unplug(SimDevice& device)
{
    std::lock_guard lock(mutex_);
    device.plugged_ = false;
    std::erase_if(devices_, [&](const auto& d) { return d.get() == &device; });
}

// Returns a share, so an open handle keeps the object alive after it is unplugged. An empty path
// matches nothing, even a device whose own path is empty.
std::shared_ptr<SimKernelDevice> SimMachine::KernelDevice(std::string_view path) const
{
    std::lock_guard lock(mutex_);
    if (path.empty())
        return nullptr;
    for (const auto& d : devices_)
        if (auto kernel = std::dynamic_pointer_cast<SimKernelDevice>(d); kernel && SamePath(kernel->Path(), path))
            return kernel;
    return nullptr;
}

std::vector<std::string> SimMachine::InterfacePaths(const GUID& interfaceClass) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& d : devices_)
        if (auto* kernel = dynamic_cast<SimKernelDevice*>(d.get()))
            if (kernel->InterfaceClass() && *kernel->InterfaceClass() == interfaceClass)
                paths.push_back(kernel->Path());
    return paths;
}

SimIoResult SimMachine::Request(SimKernelDevice& device, uint32_t code, std::span<const uint8_t> in,
                                std::span<uint8_t> out)
{
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    // The hook may move the stage or unplug this very device, so the plugged and failing tests
    // come after it. The caller has to hold a share of the device for the length of the call.
    if (OnDeviceRequest)
        OnDeviceRequest();
    if (!device.Plugged())
        return SimIoResult::Failure(ERROR_DEVICE_NOT_CONNECTED);
    if (device.Failing())
        return SimIoResult::Failure(ERROR_GEN_FAILURE);
    return device.IoControl(code, in, out);
}

// --- motors, switches and time -------------------------------------------------

void SimMachine::LoadMotorSettings()
{
    // Starts from the defaults, and each read passes the present value as its fallback, so a
    // missing key keeps its default.
    MotorSettings settings;
    try {
        const AnsiString file = ProgramFile("DravoSim.ini");
        if (FileExists(file)) {
            TIniFile ini(file);
            const char* names[SimAxisCount] = {"X", "Y", "Z"};
            for (int i = 0; i < SimAxisCount; ++i) {
                settings.Pitch[i] = ini.ReadFloat("Motion", AnsiString("Pitch") + names[i], settings.Pitch[i]);
                settings.Direction[i] =
                    ini.ReadInteger("Motion", AnsiString("Direction") + names[i], settings.Direction[i]);
            }
            settings.PulsesPerTurn = ini.ReadInteger("Motion", "PulsesPerTurn", settings.PulsesPerTurn);
        }
    } catch (const Exception&) {
        // Values read before the exception are dropped too, so a half-read file never mixes with
        // the defaults.
        settings = MotorSettings();
    }
    motors_ = MotorSettings();
    SetMotors(settings);
}

SimMachine::MotorSettings SimMachine::Motors() const
{
    std::lock_guard lock(mutex_);
    return motors_;
}

void SimMachine::SetMotors(const MotorSettings& settings)
{
    std::lock_guard lock(mutex_);
    // Pulses already due are run with the old pitch and direction before the new ones apply.
    // Directions are then reduced to their sign, so 5 becomes 1.
    CatchUpLocked();
    const MotorSettings defaults;
    for (int i = 0; i < SimAxisCount; ++i) {
        motors_.Pitch[i] = std::isfinite(settings.Pitch[i]) && settings.Pitch[i] > 0.0 ? settings.Pitch[i]
                                                                                      : defaults.Pitch[i];
        motors_.Direction[i] = settings.Direction[i] > 0 ? 1 : settings.Direction[i] < 0 ? -1 : defaults.Direction[i];
    }
    motors_.PulsesPerTurn = settings.PulsesPerTurn > 0 ? settings.PulsesPerTurn : defaults.PulsesPerTurn;
}

// With the defaults a stage axis gives -1 * 5 / 10000 = -0.0005 mm. A result of 0 means that there
// is no such motor, which PulsesToLimit and LimitSwitch test for.
double SimMachine::MotorStep(int motor) const
{
    std::lock_guard lock(mutex_);
    if (motor == ZoomMotor)
        return 1.0;
    if (motor < 0 || motor >= SimAxisCount)
        return 0.0;
    return motors_.Direction[motor] * motors_.Pitch[motor] / motors_.PulsesPerTurn;
}

// Direction is that of the pulses, not of the stage. With the default step of -0.0005 mm and X at
// 150, direction +1 runs towards the minimum, and 150 / 0.0005 gives 300000 pulses.
long long SimMachine::PulsesToLimit(int motor, int direction) const
{
    std::lock_guard lock(mutex_);
    const double step = MotorStep(motor);
    if (step == 0.0 || direction == 0)
        return 0;
    // The end that this direction runs into, and how far it is.
    const bool towardsMax = (step > 0) == (direction > 0);
    double distance = 0.0;
    if (motor == ZoomMotor) {
        distance = towardsMax ? ZoomTravel - zoomMotor_ : zoomMotor_;
    } else {
        const SimAxis axis = Axes[motor];
        const SimTravel travel = Travel(axis);
        distance = towardsMax ? travel.Max - position_[axis] : position_[axis] - travel.Min;
    }
    // A small allowance keeps rounding of the stage coordinate from losing
    // the last pulse.
    return std::max(0LL, static_cast<long long>(std::floor(distance / std::fabs(step) + 1e-6)));
}

bool SimMachine::LimitSwitch(int motor, int direction) const
{
    std::lock_guard lock(mutex_);
    const double step = MotorStep(motor);
    if (step == 0.0 || direction == 0)
        return false;
    const bool towardsMax = (step > 0) == (direction > 0);
    // Half a pulse, 0.00025 mm by default, so that a stage standing on its last whole pulse counts
    // as at the end despite rounding.
    const double tolerance = std::fabs(step) / 2;
    if (motor == ZoomMotor)
        return towardsMax ? zoomMotor_ >= ZoomTravel - tolerance : zoomMotor_ <= tolerance;
    const SimAxis axis = Axes[motor];
    const SimTravel travel = Travel(axis);
    return towardsMax ? position_[axis] >= travel.Max - tolerance : position_[axis] <= travel.Min + tolerance;
}

// Reads the position as last caught up, without running motion itself. On X the switch is active
// from 0 up to and including 2.0 mm.
bool SimMachine::HomeSwitch(SimAxis axis) const
{
    std::lock_guard lock(mutex_);
    return position_[axis] <= Travel(axis).Min + HomeSwitchZone;
}

double SimMachine::ZoomMotorPosition() const
{
    std::lock_guard lock(mutex_);
    return zoomMotor_;
}

long long SimMachine::DriveMotor(int motor, long long pulses)
{
    std::lock_guard lock(mutex_);
    if (pulses == 0 || motor < 0 || motor >= MotorCount)
        return 0;
    const int direction = pulses > 0 ? 1 : -1;
    // The result keeps the sign of the request. With X at 299.999 and the default step, -5 pulses
    // are cut to -2, which brings X to 300.
    const long long moved = direction * std::min(std::llabs(pulses), PulsesToLimit(motor, direction));
    if (moved == 0)
        return 0;
    if (motor == ZoomMotor) {
        // The motor can travel on to ZoomTravel while the lens value stops at MaxZoom. This branch
        // does not go through MoveTo, so no StageMoved is sent.
        zoomMotor_ = std::clamp(zoomMotor_ + static_cast<double>(moved), 0.0, ZoomTravel);
        zoom_ = std::clamp(zoomMotor_, 0.0, SimCamera::MaxZoom);
        return moved;
    }
    SimPosition target = position_;
    target[Axes[motor]] += static_cast<double>(moved) * MotorStep(motor);
    MoveTo(target);
    return moved;
}

void SimMachine::CatchUp()
{
    std::lock_guard lock(mutex_);
    CatchUpLocked();
}

void SimMachine::CatchUpLocked()
{
    // A step leads through DriveMotor and MoveTo into device callbacks, which may query the
    // machine and end up here again. The flag stops that recursion.
    if (catchingUp_)
        return;
    catchingUp_ = true;
    // Clears the flag on every way out, also when a callback throws; otherwise motion would stay
    // stopped for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{catchingUp_};
    const uint32_t now = GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // A clock that went from 150 back to 100 gives a huge value, which the next test turns into 0.
    uint32_t elapsed = now - clock_;
    // A clock that went backwards (the virtual clock reset) moves nothing.
    if (elapsed > 0x80000000u)
        elapsed = 0;
    while (elapsed > 0) {
        // Copied anew for every step, because a callback in the last one may have plugged or
        // unplugged devices.
        const auto devices = devices_;
        bool driving = false;
        for (const auto& d : devices)
            if (d->Plugged() && d->Driving()) {
                driving = true;
                break;
            }
        if (!driving)
            break;  // at rest: the rest of the time passes at once
        // All plugged devices are stepped, not just the driving ones, so AdvanceMotion has to cope
        // with being called at rest.
        for (const auto& d : devices)
            if (d->Plugged())
                d->AdvanceMotion(0.001);
        ++clock_;
        --elapsed;
    }
    // Also covers the time skipped at rest, so that a drive started later does not run through it.
    clock_ = now;
}
