// The serial foot-switch port, the joysticks and the light controllers on
// the simulated machine.
#include "machine/JoyStick.h"
#include "machine/LampManager.h"
#include "machine/RS232COM.h"
#include "machine/SerialJoystick.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/sim/SimUsbJoystick.h"
#include "platform/vcl/Responder.h"
#include "platform/vendor/LampPro.h"
#include "platform/vendor/LedDriver.h"
#include "platform/vendor/Rq500.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinSerial.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string Text;
    std::string Caption;
};

// Collects the boxes in the order shown and checks that each has only an OK button. The record
// grows until the responder is reset, so a later call returns the earlier boxes too.
std::vector<Box> Boxes()
{
    std::vector<Box> boxes;
    for (const TDialogRecord& r : Responder().Shown()) {
        EXPECT_EQ(r.Request.Flags & 0xF, 0u) << "OK only";
        boxes.push_back({r.Request.Text.str(), r.Request.Caption.str()});
    }
    return boxes;
}

// Queues the answers for the next n boxes; it has to run before the call that shows them.
void AnswerOk(int n = 1)
{
    for (int i = 0; i < n; ++i)
        Responder().Answer(TDialogKind::MessageBox, IDOK);
}

// Every test runs on a machine at power-up with the default wiring and a
// program folder of its own.
class SerialDevices : public ::testing::Test {
protected:
    // The machine is a single shared instance, so it is reset before and after each test to keep
    // wiring and port settings from leaking into the next.
    void SetUp() override { Machine().Reset(); }
    void TearDown() override { Machine().Reset(); }
    static SimMachine& Machine() { return SimMachine::Instance(); }
    SimSerialPort& Port(const char* name)
    {
        SimSerialPort* port = Machine().SerialPort(name);
        EXPECT_NE(port, nullptr) << name;
        return *port;
    }
    // Must stay ahead of home_, which is built from its path and destroyed before it.
    TempFolder folder_;
    DravoHome home_{folder_.Path()};
};

}  // namespace

// --- the foot-switch port ----------------------------------------------------------

TEST_F(SerialDevices, PortOpenFailures)
{
    struct Case {
        const char* Name;
        bool RefuseSettings;
        const char* Text;
        const char* Caption;
    };
    // The first three names do not open at all. COM2 opens but refuses its settings, which gives
    // the other text and needs the port closed again.
    const Case cases[] = {
        {"COM9", false, "RS232 Error!!", "Comm Error"},
        {"", false, "RS232 Error!!", "Comm Error"},
        {"/dev/sda", false, "RS232 Error!!", "Comm Error"},
        {"COM2", true, "Com port set error!!!", "Set Error"},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's box, so that exactly one is counted.
        Responder().Reset();
        Port("COM2").SetRefusingSettings(c.RefuseSettings);
        AnswerOk();
        TRS232COM com;
        EXPECT_FALSE(com.Open(c.Name)) << c.Name;
        EXPECT_EQ(com.Handle, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(com.GetDSR());
        const std::vector<Box> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.Name;
        EXPECT_EQ(boxes[0].Text, c.Text);
        EXPECT_EQ(boxes[0].Caption, c.Caption);
        EXPECT_FALSE(Port("COM2").IsOpen()) << "closed again after refused settings";
        Port("COM2").SetRefusingSettings(false);
    }
}

TEST_F(SerialDevices, FootSwitchReadsAsDsrAndTheLineIs9600_8N1)
{
    // Leaves the port in a foreign state: the baud rate must be overwritten by Open, while the
    // flow flag and XoffLim must survive. That holds only if Open reads the current settings and
    // changes just the fields it needs.
    DCB before = Port("COM2").State();
    before.BaudRate = 1200;
    before.fOutxDsrFlow = 1;
    before.XoffLim = 99;
    ASSERT_TRUE(Port("COM2").SetState(before));

    TRS232COM com;
    ASSERT_TRUE(com.Open("COM2"));
    const DCB after = Port("COM2").State();
    EXPECT_EQ(after.BaudRate, 9600u);
    EXPECT_EQ(after.ByteSize, 8);
    EXPECT_EQ(after.Parity, NOPARITY);
    EXPECT_EQ(after.StopBits, ONESTOPBIT);
    EXPECT_EQ(after.fOutxDsrFlow, 1u);
    EXPECT_EQ(after.XoffLim, 99);

    EXPECT_FALSE(com.GetDSR());
    Machine().PressFootSwitch();
    EXPECT_TRUE(com.GetDSR());
    Machine().ReleaseFootSwitch();
    EXPECT_FALSE(com.GetDSR());
}

TEST_F(SerialDevices, CtsAloneIsNoDsrAndCloseIsIdempotent)
{
    Port("COM2").Attach<SimSixByteJoystick>();  // powers CTS, never DSR
    TRS232COM com;
    ASSERT_TRUE(com.Open("COM2"));
    EXPECT_FALSE(com.GetDSR());
    // The second Close finds an invalid handle and has nothing left to do; the same goes for an
    // object that was never opened.
    com.Close();
    com.Close();
    EXPECT_EQ(com.Handle, INVALID_HANDLE_VALUE);
    TRS232COM never;
    never.Close();
    EXPECT_EQ(never.Handle, INVALID_HANDLE_VALUE);
}

TEST_F(SerialDevices, OpenAgainClosesTheOldPortFirst)
{
    TRS232COM com;
    ASSERT_TRUE(com.Open("COM2"));
    ASSERT_TRUE(com.Open("COM2")) << "its own open port would otherwise deny the second open";
    EXPECT_TRUE(Port("COM2").IsOpen());
    // One Close is enough after two opens, as the first handle was already released.
    com.Close();
    EXPECT_FALSE(Port("COM2").IsOpen());
}

// --- six-byte stick ------------------------------------------------------------------

namespace {

// The six-byte stick sits on COM4 in the default wiring. Tests either go through TJoyStick with
// OpenStick, or feed bytes straight into the port with RawPort.
class SixByteStick : public SerialDevices {
protected:
    // The cast holds only while the default peer is attached, so this is not for use after
    // RawPort.
    SimSixByteJoystick& Stick() { return *static_cast<SimSixByteJoystick*>(Port("COM4").Peer()); }
    void OpenStick(TJoyStick& joy)
    {
        // The kind is set on the front object and on its device, since each has a field of its
        // own.
        joy.Kind = 3;
        joy.Device.Kind = 3;
        joy.PortName = "COM4";
        ASSERT_TRUE(joy.Open());
    }
    // Opens the port for the raw-byte cases: nothing sends, and the power
    // line cannot be read (so it does not count as off).
    HANDLE RawPort()
    {
        Port("COM4").Detach();
        Port("COM4").SetModemStatusUnreadable(true);
        HANDLE h = CreateFileA("COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        // The settings are read first and only the speed is changed, so the other fields keep
        // valid values. The caller closes the returned handle.
        DCB dcb;
        GetCommState(h, &dcb);
        dcb.BaudRate = CBR_19200;
        SetCommState(h, &dcb);
        return h;
    }
};

// Builds whole frames of six bytes: the header 0xAA 0x55, the three axis bytes and the button
// byte.
std::vector<uint8_t> Frames(int count, uint8_t x, uint8_t y, uint8_t z, uint8_t buttons)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), {0xAA, 0x55, x, y, z, buttons});
    return bytes;
}

}  // namespace

// The file gives each axis the centre 128 and a range of 127 to both sides. Deflection 0.5 reads
// 128 + 63.5, rounded to 192, and (192 - 128) / 127 is about 0.504, hence the tolerance.
// Deflection -1 reads 1, and (1 - 128) / 127 is exactly -1.
TEST_F(SixByteStick, DeflectionGivesAveragedValuesAndCalibratedSpeeds)
{
    TempFolder::Write(folder_ / "JoyStick.sys",
                      "0 0 128 0 127 127\n0 0 128 0 127 127\n0 0 128 0 127 127\n");
    Stick().SetDeflection(0.5, 0.0, -1.0);
    // Bits 0 and 2 are set, so the first and third buttons read as pressed.
    Stick().SetButtons(0x05);
    TJoyStick joy;
    OpenStick(joy);
    EXPECT_TRUE(joy.Device.Enabled);
    EXPECT_TRUE(joy.Device.IsPowered());
    // The simulated stick sends as virtual time passes; without this step there would be too few
    // frames to read.
    AdvanceVirtualClock(200);
    joy.Device.GetSpeed();
    EXPECT_EQ(joy.Device.Value[0], 192.0);
    EXPECT_EQ(joy.Device.Value[1], 128.0);
    EXPECT_EQ(joy.Device.Value[2], 1.0);
    EXPECT_NEAR(joy.Device.Speed[0], 0.5, 0.01);
    EXPECT_EQ(joy.Device.Speed[1], 0.0f);
    EXPECT_FLOAT_EQ(joy.Device.Speed[2], -1.0f);
    const uint8_t expected[4] = {1, 0, 1, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(joy.Device.Buttons[k], expected[k]);
        EXPECT_EQ(joy.Device.SpeedButtons[k], expected[k]);
    }
}

// Covers how the reader finds frames in whatever is waiting. Fewer bytes than one frame are left
// in the port for a later read; in the other cases the port ends up empty, whether or not frames
// were found.
TEST_F(SixByteStick, RawByteCases)
{
    HANDLE h = RawPort();
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        bool Ok;
        int Frames;
        size_t LeftWaiting;
    };
    std::vector<uint8_t> noise(30, 0x11);
    // Fourteen filler bytes put the first header at index 14, just past the last position at which
    // it is accepted.
    std::vector<uint8_t> late(14, 0x22);
    late.insert(late.end(), {0xAA, 0x55, 1, 2, 3, 0, 0xAA, 0x55});
    // Four frames back to back are 24 bytes but yield three samples, so the count is not simply
    // bytes divided by six.
    const Case cases[] = {
        {"five bytes", {0xAA, 0x55, 1, 2, 3}, false, 0, 5},
        {"a flood of 257 bytes", std::vector<uint8_t>(257, 0xAA), false, 0, 0},
        {"noise", noise, false, 0, 0},
        {"a first frame past position 13", late, false, 0, 0},
        {"four frames back to back", Frames(4, 10, 20, 30, 0x05), true, 3, 0},
    };
    for (const Case& c : cases) {
        PurgeComm(h, PURGE_RXCLEAR);
        Port("COM4").Inject(c.Bytes);
        TBigxyzVector samples;
        // Starts at -1 so that a failed read must be seen to write 0.
        int frames = -1;
        EXPECT_EQ(SerialJoy6Read(h, samples, frames), c.Ok) << c.What;
        EXPECT_EQ(frames, c.Frames) << c.What;
        EXPECT_EQ(samples.X.size(), static_cast<size_t>(c.Frames)) << c.What;
        EXPECT_EQ(Port("COM4").Waiting(), c.LeftWaiting) << c.What;
    }
    CloseHandle(h);
}

TEST(SerialJoy6Buttons, ButtonByteDecoding)
{
    // The module keeps the button byte of the last frame read; feed one.
    SimMachine& m = SimMachine::Instance();
    // This test has no fixture, so it resets the machine itself, here and at the end.
    m.Reset();
    SimSerialPort* port = m.SerialPort("COM4");
    ASSERT_NE(port, nullptr);
    port->Detach();  // only the frames the test puts in
    HANDLE h = CreateFileA("COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    port->SetModemStatusUnreadable(true);  // power reads as unknown, not off
    // Each of the low four bits is one button: 0x0A has bits 1 and 3 set, giving 0, 1, 0, 1. A
    // byte of 16 or more makes the decoder return false and set all four buttons to 1.
    const std::pair<uint8_t, std::array<uint8_t, 4>> cases[] = {
        {0x05, {1, 0, 1, 0}}, {0x0A, {0, 1, 0, 1}}, {0x00, {0, 0, 0, 0}}, {0x10, {1, 1, 1, 1}}};
    for (const auto& [byte, expected] : cases) {
        // Bytes left from the previous case would otherwise be read together with the new frames.
        PurgeComm(h, PURGE_RXCLEAR);
        port->Inject(Frames(2, 1, 2, 3, byte));
        TBigxyzVector samples;
        int frames = 0;
        ASSERT_TRUE(SerialJoy6Read(h, samples, frames));
        uint8_t buttons[4];
        EXPECT_EQ(SerialJoy6Buttons(buttons), byte < 16) << int(byte);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(buttons[k], expected[k]) << int(byte) << " button " << k;
    }
    CloseHandle(h);
    m.Reset();
}

// The port itself opens here, and it is the missing power that fails the call. The port must
// therefore be closed again and the device left unconnected.
TEST_F(SixByteStick, NoPowerAtOpen)
{
    Stick().SetPowered(false);
    AnswerOk();
    TJoyStick joy;
    joy.Kind = joy.Device.Kind = 3;
    joy.PortName = "COM4";
    EXPECT_FALSE(joy.Open());
    EXPECT_FALSE(joy.Device.Connected);
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Please turn on the power or check the selection of com!!!");
    EXPECT_EQ(boxes[0].Caption, "Error");
    EXPECT_FALSE(Port("COM4").IsOpen());
}

// Unlike missing power, a port that cannot be opened also asks for the program to end, with exit
// code 1. The simulation records the request, so the test can go on and inspect it.
TEST_F(SixByteStick, APortThatDoesNotOpenEndsTheProgramAtStartUp)
{
    AnswerOk();
    TJoyStick joy;
    joy.Kind = joy.Device.Kind = 3;
    joy.PortName = "COM9";
    EXPECT_FALSE(joy.Open());
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(RequestedExitCode(), 1u);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "Error in opening the COM!!!");
    EXPECT_EQ(Boxes()[0].Caption, "Comm Error");
}

// A read without power has to stop the motion as well as report it: the speed is zeroed and the
// device disabled, so a regular tick does not open a box each time.
TEST_F(SixByteStick, PowerLostAtAReadShowsOneBoxAndDisablesTheStick)
{
    // No calibration file exists, so centre and range are both 2. A full reading of 255 would give
    // (255 - 2) / 2 = 126.5, which is limited to 1.
    Stick().SetDeflection(1.0, 1.0, 1.0);
    TJoyStick joy;
    OpenStick(joy);
    AdvanceVirtualClock(100);
    joy.Device.GetSpeed();
    ASSERT_FLOAT_EQ(joy.Device.Speed[0], 1.0f) << "without the file a resting or deflected stick stays within 1";

    Stick().SetPowered(false);
    AnswerOk();
    joy.Device.GetSpeed();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "The power is  off!!!");
    EXPECT_EQ(Boxes()[0].Caption, "Power Supply Error");
    EXPECT_FALSE(ExitRequested());
    EXPECT_FALSE(joy.Device.Enabled);
    EXPECT_EQ(joy.Device.Speed[0], 0.0f) << "no jog on a stale reading";
    EXPECT_FALSE(joy.Device.IsPowered());

    // Disabled: the next tick reads nothing and shows nothing.
    joy.Device.GetSpeed();
    EXPECT_EQ(Boxes().size(), 1u);

    Stick().SetPowered(true);
    // GetSpeed does nothing while the device is disabled, so after power returns the stick has to
    // be enabled explicitly.
    joy.Enable();
    AdvanceVirtualClock(100);
    joy.Device.GetSpeed();
    EXPECT_FLOAT_EQ(joy.Device.Speed[0], 1.0f);
}

// --- four-byte stick -------------------------------------------------------------------

namespace {

// Puts a four-byte stick on COM3 and prepares the front object without opening it, so that each
// test can change power or port name first.
class FourByteStick : public SerialDevices {
protected:
    void SetUp() override
    {
        // The base resets the machine to its default wiring, so the stick can only be attached
        // afterwards.
        SerialDevices::SetUp();
        stick_ = &Port("COM3").Attach<SimFourByteJoystick>();
        joy_.Kind = joy_.Device.Kind = 2;
        joy_.PortName = "COM3";
    }
    SimFourByteJoystick* stick_ = nullptr;
    TJoyStick joy_;
};

}  // namespace

TEST_F(FourByteStick, StreamWithAlternatingSyncIsRead)
{
    stick_->SetDeflection(-0.5, 1.0, 0.0);
    ASSERT_TRUE(joy_.Open());
    AdvanceVirtualClock(150);
    // Reads the raw values only; calibration and speeds are not involved.
    joy_.Device.ReadStick();
    EXPECT_EQ(joy_.Device.Value[0], 65.0);  // 128 - 63.5, rounded away from zero
    EXPECT_EQ(joy_.Device.Value[1], 255.0);
    EXPECT_EQ(joy_.Device.Value[2], 128.0);
    // A frame is one sync byte and three axis bytes, with no button byte; the buttons of this kind
    // read 1.
    for (uint8_t b : joy_.Device.Buttons)
        EXPECT_EQ(b, 1);
    EXPECT_TRUE(joy_.Device.IsPowered());
}

// Pins the smallest amount the reader accepts. Five frames of four bytes make 20; with 19 waiting
// it reports failure and no frames, with 20 it succeeds and counts four.
TEST_F(FourByteStick, NineteenWaitingBytesAreTooFew)
{
    // A silent stick adds no bytes of its own, so exactly the injected ones are waiting.
    stick_->SetPowered(false);
    HANDLE h = CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<uint8_t> bytes;
    // The sync byte alternates between 0xF0 and 0x0F from frame to frame.
    for (int i = 0; i < 5; ++i)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(i % 2 ? 0x0F : 0xF0), 1, 2, 3});
    Port("COM3").Inject(std::span<const uint8_t>(bytes.data(), 19));
    TxyzVector samples;
    int frames = -1;
    EXPECT_FALSE(SerialJoy4Read(h, samples, frames));
    EXPECT_EQ(frames, 0);
    // Clears what the refused read may have left, so the second attempt starts from exactly 20
    // bytes.
    PurgeComm(h, PURGE_RXCLEAR);
    Port("COM3").Inject(bytes);  // 20 bytes: n = 4
    EXPECT_TRUE(SerialJoy4Read(h, samples, frames));
    EXPECT_EQ(frames, 4);
    CloseHandle(h);
}

// Missing power and a missing port have their own texts but the same caption. Neither ends the
// program, which is where this kind differs from the six-byte stick.
TEST_F(FourByteStick, OpenFailures)
{
    stick_->SetPowered(false);
    AnswerOk();
    EXPECT_FALSE(joy_.Open());
    joy_.PortName = "COM9";
    AnswerOk();
    EXPECT_FALSE(joy_.Open());
    const std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "Please Joystick Power!!");
    EXPECT_EQ(boxes[1].Text, "Please Check RS232!!");
    EXPECT_EQ(boxes[0].Caption, "Joystick");
    EXPECT_EQ(boxes[1].Caption, "Joystick");
    EXPECT_FALSE(ExitRequested());
    EXPECT_FALSE(Port("COM3").IsOpen());
}

// --- speeds and calibration ----------------------------------------------------------

TEST_F(SerialDevices, SpeedFromReadingAndCalibration)
{
    // A stick of no kind reads nothing, so the reading is what the test sets.
    struct Case {
        double Value;
        double NegativeRange, PositiveRange;
        float Speed;
    };
    // Speed is (Value - Centre) / range, with the centre at its default of 2 and the range chosen
    // by the side the reading lies on. So 3 gives 1 / 2 = 0.5 and 0 gives -2 / 2 = -1. For 128 the
    // quotient is 63 and is limited to 1. A zero or negative range on the side in use gives 0 and
    // no division.
    const Case cases[] = {
        {4.0, 2.0, 2.0, 1.0f},   {0.0, 2.0, 2.0, -1.0f}, {2.0, 2.0, 2.0, 0.0f},  {3.0, 2.0, 2.0, 0.5f},
        {3.0, 2.0, 0.0, 0.0f},   {1.0, 0.0, 2.0, 0.0f},  {1.0, -1.0, 2.0, 0.0f}, {128.0, 2.0, 2.0, 1.0f},
    };
    for (const Case& c : cases) {
        TTarsinJoyStick stick;
        stick.Kind = 0;
        stick.Enabled = true;
        stick.Calibration[0].NegativeRange = c.NegativeRange;
        stick.Calibration[0].PositiveRange = c.PositiveRange;
        stick.Value[0] = c.Value;
        stick.GetSpeed();
        EXPECT_FLOAT_EQ(stick.Speed[0], c.Speed) << c.Value << " " << c.NegativeRange << " " << c.PositiveRange;
    }
    TTarsinJoyStick off;
    off.Kind = 0;
    off.Value[0] = 4.0;
    // A marker value: 4.0 would compute to 1 and a cleared speed would be 0, so 0.25 can only mean
    // that the field was not touched.
    off.Speed[0] = 0.25f;
    off.GetSpeed();
    EXPECT_EQ(off.Speed[0], 0.25f) << "not enabled: nothing read or computed";
}

// Each axis takes six numbers in file order, among them Value1, Value2 and Centre first and the
// negative and positive range last. A number that cannot be used leaves its field unchanged, while
// those before it are still stored.
TEST_F(SerialDevices, CalibrationFileKeepsWhatItCannotRead)
{
    TTarsinJoyStick stick;
    stick.LoadCalibration();  // no file
    EXPECT_EQ(stick.Calibration[2].PositiveRange, 2.0);

    TempFolder::Write(folder_ / "JoyStick.sys", "1 2 3 4 5 6\n7 8 9 10 11 12\n13 14 x 16 17 18\n");
    stick.LoadCalibration();
    EXPECT_EQ(stick.Calibration[0].Centre, 3.0);
    EXPECT_EQ(stick.Calibration[0].NegativeRange, 5.0);
    EXPECT_EQ(stick.Calibration[1].PositiveRange, 12.0);
    EXPECT_EQ(stick.Calibration[2].Value2, 14.0);
    EXPECT_EQ(stick.Calibration[2].Centre, 2.0) << "unreadable: the value stays";

    // The second load runs on the same object, so the centre that must survive is the 3 from the
    // first file and not the default 2.
    TempFolder::Write(folder_ / "JoyStick.sys", "100 100 inf");
    stick.LoadCalibration();
    EXPECT_EQ(stick.Calibration[0].Value1, 100.0);
    EXPECT_EQ(stick.Calibration[0].Centre, 3.0) << "not finite: the value stays";
}

// A decoy file lies in the current folder. If it were read, the centre would be 9; the default 2
// shows that the program folder was searched instead.
TEST_F(SerialDevices, CalibrationFileIsReadFromTheProgramFolder)
{
    TempFolder elsewhere;
    TempFolder::Write(elsewhere / "JoyStick.sys", "9 9 9 9 9 9");
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    TTarsinJoyStick stick;
    stick.LoadCalibration();
    // Restored before the check, because the current folder belongs to the whole process and would
    // affect later tests.
    std::filesystem::current_path(old);
    EXPECT_EQ(stick.Calibration[0].Centre, 2.0);
}

// --- USB stick --------------------------------------------------------------------------

TEST_F(SerialDevices, UsbStickAveragesThirtySamplesIntoTenPerAxis)
{
    SimUsbJoystick* usb = Machine().Find<SimUsbJoystick>();
    ASSERT_NE(usb, nullptr);
    usb->SetDeflection(0.5, -0.25, 0.9);
    // Disturbs the single samples; the averages must still equal the undisturbed values exactly.
    usb->SetJitter(40);
    TTarsinJoyStick stick;
    stick.Kind = 1;
    stick.Open(nullptr);
    ASSERT_TRUE(stick.Connected);
    stick.ReadStick();
    EXPECT_EQ(stick.Value[0], usb->Value(0));
    EXPECT_EQ(stick.Value[1], usb->Value(1));
    EXPECT_EQ(stick.Value[2], usb->Value(2));
}

// For this kind the front object's Open reports success without opening the device. Enable then
// has no effect either, so a caller cannot take the true result to mean that a stick is connected.
TEST_F(SerialDevices, UsbKindIsNeverOpenedThroughTheFrontObject)
{
    TJoyStick joy;
    joy.Kind = joy.Device.Kind = 1;
    EXPECT_TRUE(joy.Open());
    EXPECT_FALSE(joy.Device.Connected);
    EXPECT_EQ(joy.Device.Handle, nullptr);
    joy.Enable();
    EXPECT_FALSE(joy.Device.Enabled);
    EXPECT_FALSE(joy.Device.IsPowered());
}

// --- lights -----------------------------------------------------------------------------

namespace {

// Takes one simulated picture at the present light and returns its average pixel value, so a test
// can see a lamp change arrive in the image and not only in the light level.
double MeanGrey()
{
    const SimFrameLayout layout{160, 120, 1, 160, false};
    std::vector<uint8_t> pixels(layout.Bytes());
    SimMachine::Instance().Camera().Shoot(SimPictureLevels{}, layout, pixels.data());
    double sum = 0.0;
    for (uint8_t p : pixels)
        sum += p;
    return sum / static_cast<double>(pixels.size());
}

}  // namespace

// The inner block ends the holder's life before the call list is checked, so its destructor is
// covered as well as its constructor.
TEST_F(SerialDevices, NewLampHolder)
{
    ClearLedDriverCalls();
    {
        TLampManager lamps;
        for (int level : lamps.Level)
            EXPECT_EQ(level, 65);
        EXPECT_EQ(lamps.SegmentMask, 0);
        EXPECT_FALSE(lamps.Led1Enabled);
        EXPECT_FALSE(lamps.Led2Enabled);
    }
    EXPECT_TRUE(LedDriverCalls().empty()) << "a holder on its own calls nothing";
}

// Mask 15 selects segments 0 to 3. Four segments at 250 out of five at 255 give 1000 / 1275, about
// 0.784. The fifth level is passed too, but its mask bit is clear, so the controller keeps it at
// 0.
TEST_F(SerialDevices, LedSegmentsSetTheLightOnThePart)
{
    TLampManager lamps;
    ASSERT_TRUE(lamps.Led1.OpenLedController("COM1"));
    const uint8_t dim[5] = {40, 40, 40, 40, 40};
    const uint8_t bright[5] = {250, 250, 250, 250, 250};
    ASSERT_TRUE(lamps.Led1.LedSegmentControl(15, dim));
    const double dimLight = Machine().LightLevel();
    const double dimGrey = MeanGrey();
    ASSERT_TRUE(lamps.Led1.LedSegmentControl(15, bright));
    EXPECT_GT(Machine().LightLevel(), dimLight);
    EXPECT_NEAR(Machine().LightLevel(), 4 * 250 / (5.0 * 255.0), 1e-12);
    const double brightGrey = MeanGrey();
    EXPECT_GT(brightGrey, dimGrey + 10.0);

    auto* led = static_cast<SimLedController*>(Port("COM1").Peer());
    EXPECT_EQ(led->Mask(), 15);
    EXPECT_EQ(led->Levels()[4], 0) << "a dark segment keeps its level";

    ASSERT_TRUE(lamps.Led1.CloseControllerAllLedSegment());
    EXPECT_EQ(Machine().LightLevel(), 0.0);
    EXPECT_LT(MeanGrey(), dimGrey);
    ASSERT_TRUE(lamps.Led1.CloseLedController());
    EXPECT_FALSE(Port("COM1").IsOpen());
    // Two segment commands and the one that turns all segments off make three frames; closing the
    // port sends none.
    EXPECT_EQ(led->Frames(), 3);
}

TEST_F(SerialDevices, LedControllerOnAPortThatIsNone)
{
    TLedController led;
    EXPECT_FALSE(led.OpenLedController("COM9"));
    EXPECT_FALSE(led.OpenLedController("/dev/sda"));
    const uint8_t levels[5] = {1, 2, 3, 4, 5};
    // With no port open the segment command has nowhere to go and reports failure.
    EXPECT_FALSE(led.LedSegmentControl(1, levels));
}

// In these calls 0 means success. The simulated lamp is on port 1. Port 0 opens as well, but
// nothing answers there, so a command fails only after the reply wait.
TEST_F(SerialDevices, LampAnswersOnItsPortAndNotOnTheOther)
{
    ASSERT_EQ(_OpenRs232ForLamp(1), 0);
    EXPECT_NE(_OpenRs232ForLamp(0), 0) << "one port at a time";
    EXPECT_EQ(_ConForLamp(0, 0, 0, 0), 0);
    // Kept to show that the level was not 0.5 already, so the change comes from the next command.
    const double manual = Machine().LightLevel();
    EXPECT_EQ(_ConForLamp(1, 0, 24, 105), 0);
    EXPECT_NEAR(Machine().LightLevel(), 0.5, 1e-12);
    EXPECT_NE(manual, Machine().LightLevel());
    EXPECT_EQ(_CloseRs232ForLamp(), 0);
    EXPECT_NE(_ConForLamp(0, 0, 0, 0), 0) << "no port open";

    ASSERT_EQ(_OpenRs232ForLamp(0), 0);
    const DWORD before = GetTickCount();
    EXPECT_NE(_ConForLamp(0, 0, 0, 0), 0);
    const DWORD waited = GetTickCount() - before;
    // At least one full wait but less than two: the command gives up after a single timeout and
    // does not try again.
    EXPECT_GE(waited, LampReplyWaitMs);
    EXPECT_LT(waited, 2 * LampReplyWaitMs);
    EXPECT_EQ(_CloseRs232ForLamp(), 0);
    EXPECT_NE(_OpenRs232ForLamp(7), 0);
}
