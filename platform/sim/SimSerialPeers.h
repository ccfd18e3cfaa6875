// The devices that hang on the simulated machine's serial ports.
//
// Foot switch (SimSerialFootSwitch): 9600 baud 8N1; DSR is on while the
// machine's foot-switch input is active. It sends nothing.
//
// Joysticks: three axes with a deflection of -1 to 1 each, sent as the byte
// round(128 + 127 x deflection) (-1 gives 1, 0 gives 128, 1 gives 255), a
// button byte, and power, shown on CTS. A stick without power sends nothing.
// A frame goes out every FramePeriodMs.
//   SimSixByteJoystick: 19200 baud 8N1, frames 0xAA 0x55 X Y Z buttons.
//   SimFourByteJoystick: 9600 baud 8N1, frames sync X Y Z, the sync byte
//   alternating 0xF0 and 0x0F from frame to frame.
//
// LED segment controller (SimLedController): 9600 baud 8N1; five segments,
// each lit or dark with a level byte. Frames from the host:
//   0x02 'S' mask L0 L1 L2 L3 L4 sum 0x03   mask bit k lights segment k at
//                                           level Lk; dark segments keep
//                                           their level
//   0x02 'O' sum 0x03                       every segment dark
// sum is the low byte of the sum of the bytes between 0x02 and sum. A frame
// with a wrong sum, or any other byte, is passed over. The controller sends
// nothing back. Its light on the part is the sum of the lit segments' levels
// over 5 x 255.
//
// Lamp controller (SimLampController): 9600 baud 8N1; frames from the host
//   0x4C type zero channel level sum       six bytes, sum as above over the
//                                           first five
// echoed back byte for byte once the frame is in. type 1 (automatic) makes
// the lamp follow the program: its light on the part is the larger level of
// channels 0 and 24 over 210; type 0 (manual) leaves the light to the
// operator's knob (unchanged).
//
// The light of the controllers is the simulated machine's light level
// (SimMachine::SetLightLevel), so camera frames brighten and darken with it;
// the last controller to change its light decides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sim/SimSerialPort.h"

class SimSerialFootSwitch : public SimSerialPeer {
public:
    using SimSerialPeer::SimSerialPeer;
    SimSerialLine Line() const override { return {9600, 8, NOPARITY, ONESTOPBIT}; }
    bool Dsr() const override;
};

class SimJoystickPeer : public SimSerialPeer {
public:
    static constexpr double FramePeriodMs = 10.0;

    using SimSerialPeer::SimSerialPeer;
    void SetDeflection(double x, double y, double z);
    void SetButtons(uint8_t buttons) { buttons_ = buttons; }
    void SetPowered(bool powered) { powered_ = powered; }
    bool Powered() const { return powered_; }
    bool Cts() const override { return powered_; }
    void Produce(double nowMs) override;

    // The byte a deflection is sent as.
    static uint8_t AxisByte(double deflection);

protected:
    virtual std::vector<uint8_t> Frame() = 0;
    std::array<uint8_t, 3> axes_{128, 128, 128};
    uint8_t buttons_ = 0;

private:
    bool powered_ = true;
    double nextFrameMs_ = -1.0;
};

class SimSixByteJoystick : public SimJoystickPeer {
public:
    using SimJoystickPeer::SimJoystickPeer;
    SimSerialLine Line() const override { return {19200, 8, NOPARITY, ONESTOPBIT}; }

protected:
    std::vector<uint8_t> Frame() override;
};

class SimFourByteJoystick : public SimJoystickPeer {
public:
    using SimJoystickPeer::SimJoystickPeer;
    SimSerialLine Line() const override { return {9600, 8, NOPARITY, ONESTOPBIT}; }

protected:
    std::vector<uint8_t> Frame() override;

private:
    bool high_ = true;
};

// Frame bytes of the LED and lamp controllers.
namespace SimLightProtocol {
inline constexpr uint8_t Stx = 0x02;
inline constexpr uint8_t Etx = 0x03;
inline constexpr uint8_t LedSegments = 'S';
inline constexpr uint8_t LedAllOff = 'O';
inline constexpr uint8_t Lamp = 0x4C;
inline constexpr int LampFrameSize = 6;
inline constexpr int LampFullLevel = 210;
// Low byte of the sum of the bytes.
uint8_t Sum(const uint8_t* bytes, int count);
}  // namespace SimLightProtocol

class SimLedController : public SimSerialPeer {
public:
    using SimSerialPeer::SimSerialPeer;
    SimSerialLine Line() const override { return {9600, 8, NOPARITY, ONESTOPBIT}; }
    void Received(std::span<const uint8_t> bytes, double nowMs) override;

    uint8_t Mask() const { return mask_; }
    const std::array<uint8_t, 5>& Levels() const { return levels_; }
    // Frames taken since the controller was attached.
    int Frames() const { return frames_; }

private:
    void Apply();
    std::vector<uint8_t> pending_;
    uint8_t mask_ = 0;
    std::array<uint8_t, 5> levels_{};
    int frames_ = 0;
};

class SimLampController : public SimSerialPeer {
public:
    using SimSerialPeer::SimSerialPeer;
    SimSerialLine Line() const override { return {9600, 8, NOPARITY, ONESTOPBIT}; }
    void Received(std::span<const uint8_t> bytes, double nowMs) override;

    int ControlType() const { return type_; }
    int Level(int channel) const { return channel == 24 ? level24_ : channel == 0 ? level0_ : 0; }

private:
    std::vector<uint8_t> pending_;
    int type_ = 0;
    int level0_ = 0;
    int level24_ = 0;
};
