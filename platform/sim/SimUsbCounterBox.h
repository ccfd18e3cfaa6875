// The USB counter box of the simulated machine: three counter channels on
// the X, Y, Z scales and one external input (the foot switch), reached
// through the EZ-USB general-purpose driver as "\\.\ezusb-<instance>".
//
// Control codes it answers:
//   VendorRequestCode (0x222059): input is a 10-byte vendor request block
//     (direction 1, type 2 vendor, recipient 0, request code at byte 4,
//     a 32-bit argument carried most significant byte first in bytes 6..9);
//     the reply goes to the output buffer, cut to its size:
//       0x3F  12 bytes  live counts X, Y, Z, each 32-bit big-endian
//       0x3C   4 bytes  the 32-bit big-endian word at a firmware address;
//                       reading a reference address (X 0x307, Y 0x30B,
//                       Z 0x30F) arms that axis: it reads 0 until its
//                       scale's reference mark passes, then counts from it
//       0x3D   1 byte   1; sets the firmware address of the next data write
//       0x3E   1 byte   1; writes the data word; at a reference address the
//                       axis's counter is loaded with it
//       0x3B   1 byte   1; the external input latches the counts from now on
//       0x3A   1 byte   1; it no longer does
//       0x39  12 bytes  the latched counts X, Y, Z, big-endian (0 until the
//                       first latch)
//       0x38   1 byte   the external input pin: 0 while the foot switch is
//                       pressed (active low), else 1
//       0x8F   1 byte   the firmware version byte ('F' for the counter box)
//     other codes and non-vendor requests stall: ERROR_GEN_FAILURE.
//   GetDescriptorCode (0x222004): the 18-byte USB device descriptor.
#pragma once

#include <array>
#include <map>

#include "platform/sim/SimDevice.h"
#include "platform/sim/SimScale.h"

class SimUsbCounterBox : public SimKernelDevice {
public:
    static constexpr uint32_t VendorRequestCode = 0x222059;
    static constexpr uint32_t GetDescriptorCode = 0x222004;
    static constexpr uint16_t VendorId = 0x0547;
    static constexpr uint16_t ProductId = 0x1002;

    // firmwareVersion other than 'F' makes it another EZ-USB device, one
    // that the scale library passes over.
    SimUsbCounterBox(SimMachine& machine, int instance = 0, char firmwareVersion = 'F');

    int Instance() const { return instance_; }
    char FirmwareVersion() const { return version_; }
    SimCounterChannel& Counter(SimAxis axis) { return counters_[static_cast<int>(axis)]; }
    bool LatchEnabled() const { return latchEnabled_; }
    int32_t Latched(SimAxis axis) const { return latched_[static_cast<int>(axis)]; }
    uint32_t FirmwareWord(uint32_t address) const;

    SimIoResult IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out) override;
    void StageMoved(const SimPosition& from, const SimPosition& to) override;
    void InputChanged(SimInput input, bool active) override;

private:
    SimIoResult VendorRequest(std::span<const uint8_t> in, std::span<uint8_t> out);
    void Latch();

    SimMachine& machine_;
    int instance_;
    char version_;
    std::array<SimCounterChannel, SimAxisCount> counters_;
    std::array<int32_t, SimAxisCount> latched_{};
    bool latchEnabled_ = false;
    uint32_t writeAddress_ = 0;
    std::map<uint32_t, uint32_t> memory_;
};
