// Serial ports of the simulated machine and what hangs on their far end.
//
// A SimSerialPort is one port: its open state, its line settings (a DCB, as
// GetCommState gives it), its receive queue, its modem lines and two faults
// for tests (it refuses new settings; its modem status cannot be read). The
// program reaches a port named "COMn" through CreateFileA and the serial calls
// of platform/win/WinSerial.h; the lamp library reaches the lamp ports (index
// 0 and 1, no name a program can open) directly.
//
// A SimSerialPeer is the device at the far end: it has its own line settings,
// drives CTS and DSR, takes the bytes the program writes and sends bytes of
// its own. Bytes travel at the peer's baud rate (ten bit times a byte) on the
// platform clock, so in tests they arrive as the virtual clock advances. A
// port whose settings differ from its peer's (speed, data bits, parity, stop
// bits) receives framing garbage (zero bytes, CE_FRAME) instead of the data,
// and the peer takes nothing of what is written. Bytes sent while the port is
// closed are lost; the receive queue holds at most QueueSize bytes, further
// bytes are dropped with CE_RXOVER.
//
//   SimMachine& m = SimMachine::Instance();
//   SimSerialPort* com4 = m.SerialPort("COM4");
//   auto& stick = com4->Attach<SimSixByteJoystick>();
//   stick.SetDeflection(0.5, 0.0, -1.0);
//   AdvanceVirtualClock(100);              // frames pile up in the queue
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/SimDevice.h"
#include "platform/win/WinSerial.h"

class SimMachine;

// Speed and framing of one end of a line.
struct SimSerialLine {
    uint32_t BaudRate = 9600;
    uint8_t ByteSize = 8;
    uint8_t Parity = NOPARITY;
    uint8_t StopBits = ONESTOPBIT;
    friend bool operator==(const SimSerialLine&, const SimSerialLine&) = default;
};

class SimSerialPort;

class SimSerialPeer {
public:
    explicit SimSerialPeer(SimMachine& machine) : machine_(machine) {}
    virtual ~SimSerialPeer();
    SimSerialPeer(const SimSerialPeer&) = delete;
    SimSerialPeer& operator=(const SimSerialPeer&) = delete;

    virtual SimSerialLine Line() const = 0;
    virtual bool Cts() const { return false; }
    virtual bool Dsr() const { return false; }
    // The bytes of one write of the program, on a matching line.
    virtual void Received(std::span<const uint8_t> bytes, double nowMs);
    // Called before the port looks at what has arrived: a peer that sends on
    // its own queues here what it has begun to send up to nowMs.
    virtual void Produce(double nowMs);

protected:
    SimMachine& Machine() const { return machine_; }
    // Queues bytes that start going out at startMs, one after the other.
    void Send(std::span<const uint8_t> bytes, double startMs);
    double ByteTimeMs() const;

private:
    friend class SimSerialPort;
    SimMachine& machine_;
    std::deque<std::pair<double, uint8_t>> outgoing_;  // arrival time, byte
};

class SimSerialPort : public SimKernelDevice {
public:
    static constexpr size_t QueueSize = 4096;

    // A port the program opens by name ("COM1" ... "COM255").
    SimSerialPort(SimMachine& machine, std::string name);
    // A lamp-library port by index; it has no name a program can open.
    SimSerialPort(SimMachine& machine, int lampIndex);
    ~SimSerialPort() override;

    const std::string& Name() const { return Path(); }
    int LampIndex() const { return lampIndex_; }

    // --- the host side (the serial calls and the lamp library) ------------
    bool IsOpen() const { return open_; }
    // Opening starts with an empty queue; closing drops what was queued.
    void Open();
    void Close();
    DCB State() const;
    // Fails (keeping the old settings) while refusing settings.
    bool SetState(const DCB& dcb);
    void PurgeReceive();
    // Bytes waiting to be read, after taking in what has arrived by now.
    uint32_t Waiting();
    // Takes at most max bytes of those waiting.
    size_t Read(uint8_t* buffer, size_t max);
    void Write(std::span<const uint8_t> bytes);
    // False while the modem status is unreadable.
    bool ModemStatus(uint32_t& status);
    // The error flags since the last call, cleared.
    uint32_t TakeErrors();

    // --- peers ------------------------------------------------------------
    template <class P, class... Args>
    P& Attach(Args&&... args)
    {
        auto peer = std::make_unique<P>(machine_, std::forward<Args>(args)...);
        P& result = *peer;
        SetPeer(std::move(peer));
        return result;
    }
    void Detach() { SetPeer(nullptr); }
    SimSerialPeer* Peer() const { return peer_.get(); }

    // --- tests ------------------------------------------------------------
    void SetRefusingSettings(bool refusing) { refusingSettings_ = refusing; }
    void SetModemStatusUnreadable(bool unreadable) { modemUnreadable_ = unreadable; }
    // Puts bytes straight into the receive queue, as if they had arrived.
    void Inject(std::span<const uint8_t> bytes);
    // What the program has written since the port was opened.
    const std::vector<uint8_t>& Written() const { return written_; }

    SimIoResult IoControl(uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out) override;
    bool ExclusiveOpen() const override { return true; }
    void HandleOpened() override { Open(); }
    void HandleClosed() override { Close(); }

private:
    void SetPeer(std::unique_ptr<SimSerialPeer> peer);
    // Moves what the peer has sent by now into the queue (or drops it).
    void Pump();
    bool LineMatches() const;
    void Enqueue(uint8_t byte);

    SimMachine& machine_;
    int lampIndex_ = -1;
    bool open_ = false;
    DCB dcb_;
    std::deque<uint8_t> queue_;
    uint32_t errors_ = 0;
    bool refusingSettings_ = false;
    bool modemUnreadable_ = false;
    std::unique_ptr<SimSerialPeer> peer_;
    std::vector<uint8_t> written_;
};

// The platform clock in milliseconds, as the ports and peers count time.
double SimSerialNowMs();
