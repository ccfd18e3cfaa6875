// The serial ports of the simulated machine through the serial calls: which
// names reach a port, exclusive opens, line settings, bytes over time, and
// the wiring read from the simulator's settings file.
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimSerialPeers.h"
#include "platform/sim/SimSerialPort.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"
#include "platform/win/WinSerial.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens for reading and writing without sharing. The caller owns the handle and has to close it; a
// failed open gives INVALID_HANDLE_VALUE, not null.
HANDLE OpenPort(const char* name)
{
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The simulated machine is one instance shared by all tests, so it is reset both before and after
// each one. Changed wiring, peers or settings would otherwise reach the next test.
class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override { SimMachine::Instance().Reset(); }
    void TearDown() override
    {
        // Handles are closed while the ports they were opened on still exist; the reset comes
        // after.
        for (HANDLE h : opened_)
            CloseHandle(h);
        SimMachine::Instance().Reset();
    }
    // Remembers each handle for TearDown, so a test must not close it itself. Failed opens are not
    // kept, but their last error can still be checked.
    HANDLE Open(const char* name)
    {
        HANDLE h = OpenPort(name);
        if (h != INVALID_HANDLE_VALUE)
            opened_.push_back(h);
        return h;
    }
    // Reads the settings first and writes them back, so only the speed changes. A failing ASSERT
    // leaves this helper only; the test itself runs on.
    static void SetLine(HANDLE h, DWORD baud)
    {
        DCB dcb;
        ASSERT_TRUE(GetCommState(h, &dcb));
        dcb.BaudRate = baud;
        ASSERT_TRUE(SetCommState(h, &dcb));
    }
    // Number of received bytes not yet read. ClearCommError also clears the pending line errors,
    // so a test that looks for an error must not call this in between. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    static DWORD Waiting(HANDLE h)
    {
        COMSTAT stat;
        DWORD errors = 0;
        EXPECT_TRUE(ClearCommError(h, &errors, &stat));
        return stat.cbInQue;
    }
    std::vector<HANDLE> opened_;
};

}  // namespace

TEST(SerialPortName, CanonicalFormOfPortNames)
{
    // The device prefix is dropped and letters become capitals: \\.\com255 gives COM255. 1 and 255
    // are the ends of the range, with COM0 and COM256 just outside it.
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "COM1"},     {"com2", "COM2"},   {"\\\\.\\COM12", "COM12"}, {"\\\\.\\com255", "COM255"},
        {"COM0", ""},         {"COM256", ""},     {"COM01", ""},             {"", ""},
        {"COM", ""},          {"../x", ""},       {"/dev/sda", ""},          {"COM2 ", ""},
        {"\\\\.\\ezusb-0", ""}, {"LPT1", ""},     {"COM1a", ""},
    };
    for (const auto& [name, canonical] : cases)
        EXPECT_EQ(SerialPortName(name), canonical) << name;
}

TEST_F(SerialPorts, OnlyPortNamesOfExistingPortsOpen)
{
    EXPECT_NE(Open("COM2"), INVALID_HANDLE_VALUE);
    EXPECT_NE(Open("\\\\.\\com4"), INVALID_HANDLE_VALUE);
    // COM9 is a well-formed name without a port behind it, and fails with the same error as the
    // names that are not ports at all.
    for (const char* name : {"COM9", "", "../x", "/dev/sda", "COM0"}) {
        EXPECT_EQ(Open(name), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
}

TEST_F(SerialPorts, SecondOpenIsDeniedUntilTheFirstCloses)
{
    // Opened without the fixture's list because the test closes it itself. The second open uses
    // the prefixed spelling to show that both names lead to the same port.
    HANDLE first = OpenPort("COM1");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("\\\\.\\COM1"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CloseHandle(first));
    EXPECT_NE(Open("COM1"), INVALID_HANDLE_VALUE);
}

TEST_F(SerialPorts, SettingsKeepWhatTheCallerLeavesAlone)
{
    SimSerialPort* port = SimMachine::Instance().SerialPort("COM2");
    ASSERT_NE(port, nullptr);
    DCB odd;
    odd.fOutxCtsFlow = 1;
    odd.XonLim = 77;
    odd.BaudRate = 1200;
    // Unusual values are put into the port before it is opened. Opening must not reset them: the
    // handle reads back 1200 baud.
    ASSERT_TRUE(port->SetState(odd));

    HANDLE h = Open("COM2");
    DCB dcb;
    ASSERT_TRUE(GetCommState(h, &dcb));
    EXPECT_EQ(dcb.BaudRate, 1200u);
    dcb.BaudRate = CBR_19200;
    dcb.Parity = EVENPARITY;
    ASSERT_TRUE(SetCommState(h, &dcb));
    const DCB now = port->State();
    EXPECT_EQ(now.BaudRate, 19200u);
    EXPECT_EQ(now.Parity, EVENPARITY);
    EXPECT_EQ(now.fOutxCtsFlow, 1u);
    EXPECT_EQ(now.XonLim, 77);

    // A refused change leaves the port as it was, at 19200 and not at the 9600 asked for.
    port->SetRefusingSettings(true);
    dcb.BaudRate = CBR_9600;
    EXPECT_FALSE(SetCommState(h, &dcb));
    EXPECT_EQ(port->State().BaudRate, 19200u);
}

TEST_F(SerialPorts, StickBytesArriveOverTimeAtItsBaudRate)
{
    SimSerialPort* port = SimMachine::Instance().SerialPort("COM4");
    ASSERT_NE(port, nullptr);
    ASSERT_NE(dynamic_cast<SimSixByteJoystick*>(port->Peer()), nullptr);
    HANDLE h = Open("COM4");
    SetLine(h, CBR_19200);
    EXPECT_EQ(Waiting(h), 0u);
    // A frame every 10 ms, six bytes of 10 bit times at 19200 baud each.
    AdvanceVirtualClock(100);
    const DWORD waiting = Waiting(h);
    // 100 ms hold 10 frames of 6 bytes, 60 in all; the limits allow one frame more or less. A
    // frame takes 60 / 19200 s, about 3 ms, so it fits well into its 10 ms.
    EXPECT_GE(waiting, 54u);
    EXPECT_LE(waiting, 66u);

    uint8_t buffer[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(h, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 4u);
    // The buffer is larger than the count requested, so a byte written too far would show up here.
    EXPECT_EQ(buffer[4], 0) << "never past the count asked for";
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(buffer[1], 0x55);
    EXPECT_EQ(Waiting(h), waiting - 4);

    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    EXPECT_EQ(Waiting(h), 0u);
}

TEST_F(SerialPorts, APortAtAnotherSpeedReceivesNothingUsable)
{
    HANDLE h = Open("COM4");
    SetLine(h, CBR_9600);  // the stick sends at 19200
    AdvanceVirtualClock(100);
    std::vector<uint8_t> bytes(Waiting(h));
    // Bytes do arrive at the wrong speed, only garbled. Without any, the loop below would pass
    // without checking anything.
    ASSERT_FALSE(bytes.empty());
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr));
    for (uint8_t b : bytes)
        EXPECT_NE(b, 0xAA);
    DWORD errors = 0;
    // Waiting() has already cleared the errors of the first 100 ms, so further frames are needed
    // to raise the framing error again.
    AdvanceVirtualClock(20);
    ASSERT_TRUE(ClearCommError(h, &errors, nullptr));
    EXPECT_TRUE(errors & CE_FRAME);
}

TEST_F(SerialPorts, ModemLinesFollowThePeers)
{
    SimMachine& machine = SimMachine::Instance();
    HANDLE pedal = Open("COM2");
    HANDLE stick = Open("COM4");
    DWORD status = 0;
    ASSERT_TRUE(GetCommModemStatus(pedal, &status));
    EXPECT_EQ(status & MS_DSR_ON, 0u);
    machine.PressFootSwitch();
    ASSERT_TRUE(GetCommModemStatus(pedal, &status));
    EXPECT_EQ(status & MS_DSR_ON, MS_DSR_ON);
    machine.ReleaseFootSwitch();

    ASSERT_TRUE(GetCommModemStatus(stick, &status));
    // The whole status is compared: a powered stick raises CTS and no other line. Without power it
    // drops to 0.
    EXPECT_EQ(status, MS_CTS_ON);
    static_cast<SimJoystickPeer*>(machine.SerialPort("COM4")->Peer())->SetPowered(false);
    ASSERT_TRUE(GetCommModemStatus(stick, &status));
    EXPECT_EQ(status, 0u);

    machine.SerialPort("COM4")->SetModemStatusUnreadable(true);
    EXPECT_FALSE(GetCommModemStatus(stick, &status));
}

TEST_F(SerialPorts, AnUnpluggedPortFailsItsHandle)
{
    SimMachine& machine = SimMachine::Instance();
    HANDLE h = Open("COM3");
    machine.Unplug(*machine.SerialPort("COM3"));
    DCB dcb;
    EXPECT_FALSE(GetCommState(h, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // The unplugged port's handle is still known but has lost its device, whereas 0x7777 was never
    // opened; the two cases give different errors.
    EXPECT_FALSE(GetCommState(reinterpret_cast<HANDLE>(0x7777), &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SerialPorts, WiringComesFromTheSimulatorSettings)
{
    TempFolder folder;
    DravoHome home(folder.Path());
    TempFolder::Write(folder / "DravoSim.ini", "[Serial]\nCOM2=Joystick4\nCOM7=FootSwitch\nCOM3=None\nbogus=Led\n");
    SimMachine& machine = SimMachine::Instance();
    // SetUp has reset the machine before this folder was in place, so a second reset is needed to
    // read the file just written.
    machine.Reset();
    EXPECT_NE(dynamic_cast<SimFourByteJoystick*>(machine.SerialPort("COM2")->Peer()), nullptr);
    EXPECT_NE(dynamic_cast<SimSerialFootSwitch*>(machine.SerialPort("COM7")->Peer()), nullptr);
    ASSERT_NE(machine.SerialPort("COM3"), nullptr);
    // None keeps the port but connects nothing to it. That differs from COM1, which the section
    // does not list and which therefore does not exist.
    EXPECT_EQ(machine.SerialPort("COM3")->Peer(), nullptr);
    EXPECT_EQ(machine.SerialPort("COM1"), nullptr) << "a section of its own replaces the default wiring";
    EXPECT_NE(machine.LampPort(1), nullptr);
}

TEST_F(SerialPorts, DefaultWiring)
{
    TempFolder folder;
    // An empty home folder keeps any settings file elsewhere from changing the wiring under test.
    DravoHome home(folder.Path());
    SimMachine& machine = SimMachine::Instance();
    machine.Reset();
    EXPECT_NE(dynamic_cast<SimLedController*>(machine.SerialPort("COM1")->Peer()), nullptr);
    EXPECT_NE(dynamic_cast<SimSerialFootSwitch*>(machine.SerialPort("COM2")->Peer()), nullptr);
    EXPECT_NE(dynamic_cast<SimLedController*>(machine.SerialPort("COM3")->Peer()), nullptr);
    EXPECT_NE(dynamic_cast<SimSixByteJoystick*>(machine.SerialPort("COM4")->Peer()), nullptr);
    EXPECT_NE(dynamic_cast<SimLampController*>(machine.LampPort(1)->Peer()), nullptr);
    // Lamp port 0 exists with nothing connected, while COM5 is not there at all.
    EXPECT_EQ(machine.LampPort(0)->Peer(), nullptr);
    EXPECT_EQ(machine.SerialPort("COM5"), nullptr);
}
