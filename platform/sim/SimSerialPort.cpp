/*
 * Carries bytes between the program and a peer on the platform clock, without a thread of its own.
 * The peer stamps each byte with its arrival time, and the port's calls run Pump to move the bytes
 * that are due into the receive queue, judged by the settings in force at that moment. Pump,
 * Enqueue and LineMatches do not lock; their callers must hold the machine's mutex.
 */
#include "platform/sim/SimSerialPort.h"

#include <algorithm>

#include "platform/sim/SimMachine.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinError.h"

double SimSerialNowMs()
{
    return static_cast<double>(GetTickCount());
}

// --- SimSerialPeer --------------------------------------------------------------

SimSerialPeer::~SimSerialPeer() = default;

void SimSerialPeer::Received(std::span<const uint8_t>, double) {}

void SimSerialPeer::Produce(double) {}

double SimSerialPeer::ByteTimeMs() const
{
    const SimSerialLine line = Line();
    const double stop = line.StopBits == ONESTOPBIT ? 1.0 : line.StopBits == ONE5STOPBITS ? 1.5 : 2.0;
    // Start bit, data bits, parity bit if there is one, and stop bits: 8N1 makes 10 bits, about
    // 1.04 ms a byte at 9600 baud.
    const double bits = 1.0 + line.ByteSize + (line.Parity == NOPARITY ? 0.0 : 1.0) + stop;
    return bits * 1000.0 / std::max<uint32_t>(line.BaudRate, 1);
}

void SimSerialPeer::Send(std::span<const uint8_t> bytes, double startMs)
{
    // One line: a byte starts when the one before it has gone out.
    double t = outgoing_.empty() ? startMs : std::max(startMs, outgoing_.back().first);
    const double step = ByteTimeMs();
    for (uint8_t b : bytes) {
        // The stamp is the moment the byte is fully in. Stamps rise along the queue, which lets
        // Pump stop at the first byte that is not yet due.
        t += step;
        outgoing_.emplace_back(t, b);
    }
}

// --- SimSerialPort --------------------------------------------------------------

SimSerialPort::SimSerialPort(SimMachine& machine, std::string name)
    : SimKernelDevice(std::move(name)), machine_(machine)
{
}

SimSerialPort::SimSerialPort(SimMachine& machine, int lampIndex)
    : SimKernelDevice(std::string()), machine_(machine), lampIndex_(lampIndex)
{
}

SimSerialPort::~SimSerialPort() = default;

void SimSerialPort::SetPeer(std::unique_ptr<SimSerialPeer> peer)
{
    std::lock_guard lock(machine_.Mutex());
    // The old peer is destroyed along with the bytes it still had under way, and a reference
    // Attach returned for it is no longer valid.
    peer_ = std::move(peer);
}

bool SimSerialPort::LineMatches() const
{
    if (!peer_)
        return false;
    const SimSerialLine line = peer_->Line();
    return dcb_.BaudRate == line.BaudRate && dcb_.ByteSize == line.ByteSize && dcb_.Parity == line.Parity &&
           dcb_.StopBits == line.StopBits;
}

void SimSerialPort::Enqueue(uint8_t byte)
{
    // When the queue is full the new byte is lost; those already queued stay.
    if (queue_.size() >= QueueSize) {
        errors_ |= CE_RXOVER;
        return;
    }
    queue_.push_back(byte);
}

void SimSerialPort::Pump()
{
    if (!peer_)
        return;
    const double now = SimSerialNowMs();
    // Must come before the loop, so that frames begun since the last call can arrive in this pass.
    peer_->Produce(now);
    auto& out = peer_->outgoing_;
    const bool matches = LineMatches();
    while (!out.empty() && out.front().first <= now) {
        const uint8_t byte = out.front().second;
        out.pop_front();
        if (!open_)
            continue;  // nobody listens on a closed port
        if (matches) {
            Enqueue(byte);
        } else {
            Enqueue(0);
            errors_ |= CE_FRAME;
        }
    }
}

void SimSerialPort::Open()
{
    std::lock_guard lock(machine_.Mutex());
    // With open_ off, Pump discards the bytes that are due instead of queueing them. Bytes stamped
    // later than now still arrive after the open.
    open_ = false;
    Pump();  // what was sent before the open is gone
    queue_.clear();
    errors_ = 0;
    written_.clear();
    open_ = true;
}

void SimSerialPort::Close()
{
    std::lock_guard lock(machine_.Mutex());
    // errors_ and written_ are kept until the next Open.
    open_ = false;
    queue_.clear();
}

DCB SimSerialPort::State() const
{
    std::lock_guard lock(machine_.Mutex());
    return dcb_;
}

bool SimSerialPort::SetState(const DCB& dcb)
{
    std::lock_guard lock(machine_.Mutex());
    if (refusingSettings_)
        return false;
    Pump();  // bytes that arrived at the old speed stay as they came
    dcb_ = dcb;
    // The caller's length is replaced, so State returns a DCB with the right size in it.
    dcb_.DCBlength = sizeof(DCB);
    return true;
}

void SimSerialPort::PurgeReceive()
{
    std::lock_guard lock(machine_.Mutex());
    Pump();
    queue_.clear();
}

uint32_t SimSerialPort::Waiting()
{
    std::lock_guard lock(machine_.Mutex());
    Pump();
    return static_cast<uint32_t>(queue_.size());
}

size_t SimSerialPort::Read(uint8_t* buffer, size_t max)
{
    std::lock_guard lock(machine_.Mutex());
    Pump();
    // Read does not wait: an empty queue gives 0 bytes.
    const size_t n = std::min(max, queue_.size());
    std::copy_n(queue_.begin(), n, buffer);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void SimSerialPort::Write(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(machine_.Mutex());
    Pump();
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    // written_ records every write, even with no peer or with differing settings. An answer queued
    // through Send is stamped at least one byte time ahead, so it can be read only once the clock
    // has moved on.
    if (peer_ && LineMatches())
        peer_->Received(bytes, SimSerialNowMs());
}

bool SimSerialPort::ModemStatus(uint32_t& status)
{
    std::lock_guard lock(machine_.Mutex());
    // On failure the caller's status is left untouched. With no peer the call succeeds and both
    // lines read off.
    if (modemUnreadable_)
        return false;
    status = 0;
    if (peer_) {
        if (peer_->Cts())
            status |= MS_CTS_ON;
        if (peer_->Dsr())
            status |= MS_DSR_ON;
    }
    return true;
}

uint32_t SimSerialPort::TakeErrors()
{
    std::lock_guard lock(machine_.Mutex());
    // Brings in overruns and framing errors of bytes that have arrived by now, before the flags
    // are taken.
    Pump();
    const uint32_t errors = errors_;
    errors_ = 0;
    return errors;
}

void SimSerialPort::Inject(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(machine_.Mutex());
    // Injected bytes line up behind those that have already arrived. They skip the check of the
    // line settings, but the queue limit still applies.
    Pump();
    for (uint8_t b : bytes)
        Enqueue(b);
}

SimIoResult SimSerialPort::IoControl(uint32_t, std::span<const uint8_t>, std::span<uint8_t>)
{
    // A serial port is driven through the comm calls, not through control
    // requests.
    return SimIoResult::Failure(ERROR_INVALID_FUNCTION);
}
