/*
 * Answers the control requests of the simulated USB box from the state of three counter channels.
 * Stage moves and input changes arrive through StageMoved and InputChanged and update counts and
 * latches; IoControl sorts out the request, and VendorRequest turns that state into big-endian
 * reply bytes. Writing a firmware word takes two requests in order, 0x3D for the address and 0x3E
 * for the data, with the address kept in the object between them.
 */
#include "platform/sim/SimUsbCounterBox.h"

#include <algorithm>
#include <string>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinError.h"

namespace {

constexpr uint32_t ReferenceAddress[SimAxisCount] = {0x307, 0x30B, 0x30F};

// Request codes of the firmware and the size of each reply.
struct FirmwareRequest {
    uint8_t code;
    uint8_t replySize;
};
// The table also decides which codes are accepted: a code without an entry fails before the
// switch. A new request needs an entry here and a case there; with the entry alone it would answer
// zeros.
constexpr FirmwareRequest FirmwareRequests[] = {
    {0x3F, 12}, {0x3C, 4}, {0x3E, 1}, {0x3D, 1}, {0x3B, 1}, {0x3A, 1}, {0x39, 12}, {0x38, 1}, {0x8F, 1},
};

constexpr int RequestBlockSize = 10;
constexpr uint8_t DeviceToHost = 1;
constexpr uint8_t VendorType = 2;
constexpr uint8_t DeviceRecipient = 0;

std::string DevicePath(int instance)
{
    return "\\\\.\\ezusb-" + std::to_string(instance);
}

void PutBigEndian(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

int AxisOfReference(uint32_t address)
{
    for (int axis = 0; axis < SimAxisCount; ++axis)
        if (ReferenceAddress[axis] == address)
            return axis;
    return -1;
}

// A short buffer is no failure: with room for 4 bytes, the 12-byte count reply delivers X alone
// and Returned is 4.
SimIoResult Reply(const uint8_t* data, size_t size, std::span<uint8_t> out)
{
    const size_t n = std::min(size, out.size());
    std::copy_n(data, n, out.begin());
    return SimIoResult::Success(static_cast<uint32_t>(n));
}

}  // namespace

SimUsbCounterBox::SimUsbCounterBox(SimMachine& machine, int instance, char firmwareVersion)
    : SimKernelDevice(DevicePath(instance)),
      machine_(machine),
      instance_(instance),
      version_(firmwareVersion),
      counters_{SimCounterChannel(&machine.Scale(SimAxis::X)), SimCounterChannel(&machine.Scale(SimAxis::Y)),
                SimCounterChannel(&machine.Scale(SimAxis::Z))}
{
}

// An address never written reads 0. The lookup uses find, so that reading does not add entries to
// the map.
uint32_t SimUsbCounterBox::FirmwareWord(uint32_t address) const
{
    const auto it = memory_.find(address);
    return it == memory_.end() ? 0 : it->second;
}

SimIoResult SimUsbCounterBox::IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out)
{
    if (code == VendorRequestCode)
        return VendorRequest(in, out);
    if (code == GetDescriptorCode) {
        const uint8_t descriptor[18] = {
            18,   1,                                                     // length, device descriptor
            0x10, 0x01,                                                  // USB 1.1
            0xFF, 0xFF, 0xFF,                                            // vendor-specific class
            64,                                                          // endpoint 0 packet size
            VendorId & 0xFF, VendorId >> 8, ProductId & 0xFF, ProductId >> 8,
            0x00, 0x01,                                                  // device release 1.00
            0,    0,    0,                                               // no strings
            1,                                                           // one configuration
        };
        return Reply(descriptor, sizeof descriptor, out);
    }
    return SimIoResult::Failure(ERROR_INVALID_FUNCTION);
}

SimIoResult SimUsbCounterBox::VendorRequest(std::span<const uint8_t> in, std::span<uint8_t> out)
{
    // The size is checked before any byte is indexed; the code below reads up to in[9].
    if (in.size() < RequestBlockSize)
        return SimIoResult::Failure(ERROR_INVALID_PARAMETER);
    if (in[0] != DeviceToHost || in[1] != VendorType || in[2] != DeviceRecipient)
        return SimIoResult::Failure(ERROR_GEN_FAILURE);
    const uint8_t request = in[4];
    const auto known = std::find_if(std::begin(FirmwareRequests), std::end(FirmwareRequests),
                                    [&](const FirmwareRequest& r) { return r.code == request; });
    if (known == std::end(FirmwareRequests))
        return SimIoResult::Failure(ERROR_GEN_FAILURE);
    // The argument travels most significant byte first across value and index.
    const uint32_t argument = uint32_t(in[6]) << 24 | uint32_t(in[7]) << 16 | uint32_t(in[8]) << 8 | in[9];

    // Twelve bytes is the largest replySize in the table; a longer reply needs a larger buffer
    // here, because Reply copies replySize bytes from it.
    uint8_t reply[12] = {};
    switch (request) {
    case 0x3F:
        for (int axis = 0; axis < SimAxisCount; ++axis)
            PutBigEndian(reply + 4 * axis, static_cast<uint32_t>(counters_[axis].Count()));
        break;
    // The answer is the word last written to that address, not the live count. Arming the
    // reference is a side effect of the read and does not change the reply.
    case 0x3C:
        PutBigEndian(reply, FirmwareWord(argument));
        if (const int axis = AxisOfReference(argument); axis >= 0)
            counters_[axis].ArmReference();
        break;
    case 0x3D:
        writeAddress_ = argument;
        reply[0] = 1;
        break;
    // The address stays where the last 0x3D put it and does not advance, so two data writes in a
    // row go to the same word. Before the first 0x3D it is 0.
    case 0x3E:
        memory_[writeAddress_] = argument;
        if (const int axis = AxisOfReference(writeAddress_); axis >= 0)
            counters_[axis].Load(static_cast<int32_t>(argument));
        reply[0] = 1;
        break;
    // Switching the latch off leaves the latched counts as they are, still readable with 0x39.
    case 0x3B:
    case 0x3A:
        latchEnabled_ = request == 0x3B;
        reply[0] = 1;
        break;
    case 0x39:
        for (int axis = 0; axis < SimAxisCount; ++axis)
            PutBigEndian(reply + 4 * axis, static_cast<uint32_t>(latched_[axis]));
        break;
    case 0x38:
        // The pin shows the input's present level, whether or not latching is enabled.
        reply[0] = machine_.InputActive(SimInput::FootSwitch) ? 0 : 1;
        break;
    case 0x8F:
        reply[0] = static_cast<uint8_t>(version_);
        break;
    }
    return Reply(reply, known->replySize, out);
}

void SimUsbCounterBox::StageMoved(const SimPosition& from, const SimPosition& to)
{
    for (auto& counter : counters_)
        counter.StageMoved(from, to);
}

// Only the press latches, not the release. Enabling the latch while the switch is already down
// takes no counts; that waits for the next press.
void SimUsbCounterBox::InputChanged(SimInput input, bool active)
{
    if (input == SimInput::FootSwitch && active && latchEnabled_)
        Latch();
}

// Each latch overwrites the one before, whether or not it was read.
void SimUsbCounterBox::Latch()
{
    for (int axis = 0; axis < SimAxisCount; ++axis)
        latched_[axis] = counters_[axis].Count();
}
