/*
 * Forwards the Picolo library calls to the simulated boards. PicoloStart takes a board index and
 * returns the handle that the other calls need; these go through OnBoard, which finds the board
 * and runs the call on it. Both paths hold the machine's mutex for the whole call, and both return
 * -1 when no board fits.
 */
#include "platform/vendor/Picolo32.h"

#include <mutex>

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPicoloBoard.h"

namespace {

// Walks the machine's boards until Find returns null and compares each board's own index, which
// need not equal its position n. The callers hold the machine's mutex during the walk.
SimPicoloBoard* BoardOfIndex(int index)
{
    SimMachine& machine = SimMachine::Instance();
    for (int n = 0; SimPicoloBoard* b = machine.Find<SimPicoloBoard>(n); ++n)
        if (b->Index() == index)
            return b;
    return nullptr;
}

// The library call on the started board of that handle; -1 when there is none.
template <class Call>
int32_t OnBoard(int32_t handle, Call call)
{
    std::lock_guard lock(SimMachine::Instance().Mutex());
    // A handle is the board's index plus one: handle 1 leads to the board of index 0.
    SimPicoloBoard* board = BoardOfIndex(handle - 1);
    // Finding the board is not enough: its current handle must match too, so a handle that the
    // board does not hold at present is refused.
    return board && board->Handle() == handle ? call(*board) : -1;
}

}  // namespace

int32_t PicoloStart(int32_t board)
{
    std::lock_guard lock(SimMachine::Instance().Mutex());
    // Cannot go through OnBoard, because the argument is an index and there is no handle yet.
    SimPicoloBoard* b = BoardOfIndex(board);
    return b ? b->Start() : -1;
}

int32_t PicoloStop(int32_t handle)
{
    // A handle that OnBoard refuses gives -1 and leaves the boards untouched.
    return OnBoard(handle, [](SimPicoloBoard& b) { return b.Stop(); });
}

int32_t PicoloSelectImageFormat(int32_t handle, int32_t format)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SelectImageFormat(format); });
}

int32_t PicoloSetFilter(int32_t handle, int32_t filter)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SetFilter(filter); });
}

int32_t PicoloSelectVideoInput(int32_t handle, int32_t input, int32_t standard)
{
    // Capturing by reference is sound because OnBoard runs the lambda before it returns.
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SelectVideoInput(input, standard); });
}

int32_t PicoloGetImageSize(int32_t handle, int32_t* width, int32_t* height)
{
    // When there is no such board, width and height are not written, so the caller must look at
    // the status first.
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.GetImageSize(width, height); });
}

int32_t PicoloGetImageBufferSize(int32_t handle, int32_t* bytes)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.GetImageBufferSize(bytes); });
}

int32_t PicoloSetImageBuffer(int32_t handle, void* address, int32_t length, int32_t alignment, int32_t* status)
{
    // With a wrong handle the result is -1 and status keeps its old value.
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SetImageBuffer(address, length, alignment, status); });
}

int32_t PicoloReleaseImageBuffer(int32_t handle, int32_t identifier)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.ReleaseImageBuffer(identifier); });
}

int32_t PicoloSetBufferList(int32_t handle, const int32_t* identifiers, int32_t count)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SetBufferList(identifiers, count); });
}

int32_t PicoloSelectBuffer(int32_t handle, int32_t position)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.SelectBuffer(position); });
}

int32_t PicoloWriteGain(int32_t handle, float value)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.WriteGain(value); });
}

int32_t PicoloWriteOffset(int32_t handle, float value)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.WriteOffset(value); });
}

int32_t PicoloWriteHue(int32_t handle, float value)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.WriteHue(value); });
}

int32_t PicoloWriteUGain(int32_t handle, float value)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.WriteUGain(value); });
}

int32_t PicoloWriteVGain(int32_t handle, float value)
{
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.WriteVGain(value); });
}

int32_t PicoloAcquire(int32_t handle, int32_t mode, int32_t count)
{
    // The mutex stays held until the board's Acquire returns, so other calls that take it wait for
    // that long.
    return OnBoard(handle, [&](SimPicoloBoard& b) { return b.Acquire(mode, count); });
}
