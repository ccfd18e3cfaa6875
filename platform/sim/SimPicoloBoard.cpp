/*
 * Runs the frame grabber as a set of calls that are logged and admitted first, then check their
 * arguments, and return -1 with the board's settings unchanged when refused. A picture needs its
 * calls in order: start, register a buffer, put it in the list, select its position, acquire. The
 * format, input, standard and levels in force at that moment decide the frame. Stopping drops the
 * buffers, list and selection, but the other settings carry over to the next start.
 */
#include "platform/sim/SimPicoloBoard.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/sim/SimMachine.h"
#include "platform/vcl/CLocale.h"

namespace {

// The locale has to be set before the value is written, since a new stream takes the global
// locale, whose decimal sign can differ.
std::string Text(float value)
{
    std::ostringstream out;
    ImbueClassic(out);
    out << value;
    return out.str();
}

}  // namespace

SimPicoloBoard::SimPicoloBoard(SimMachine& machine, int index) : machine_(machine), index_(index) {}

SimPictureLevels SimPicoloBoard::Levels() const
{
    SimPictureLevels levels;
    levels.Gain = gain_;
    levels.Offset = offset_;
    levels.HueDeg = hue_;
    // Only the mean of the two gains reaches the picture: 2 and 1 give 1.5, the same as 1.5 and
    // 1.5.
    levels.Saturation = (uGain_ + vGain_) / 2.0;
    return levels;
}

bool SimPicoloBoard::Admit(std::string_view function, const std::string& arguments, bool needsStart)
{
    // LogCall runs before the other tests, so calls to an unplugged or stopped board are logged
    // too.
    if (!LogCall(function, arguments) || !Plugged())
        return false;
    return started_ || !needsStart;
}

int SimPicoloBoard::Start()
{
    if (!Admit("PicoloStart", std::to_string(index_), false) || started_)
        return -1;
    started_ = true;
    return Handle();
}

int SimPicoloBoard::Stop()
{
    if (!Admit("PicoloStop", ""))
        return -1;
    started_ = false;
    // This forgets the registrations only; the memory stays the caller's. nextIdentifier_ runs on,
    // so identifiers from before the stop are not given out again.
    buffers_.clear();
    list_.clear();
    selected_ = -1;
    return 0;
}

int SimPicoloBoard::SelectImageFormat(int format)
{
    if (!Admit("PicoloSelectImageFormat", std::to_string(format)))
        return -1;
    // Refusing other formats keeps PixelBytes at 3 or 1.
    if (format != FormatRgb24 && format != FormatGrey8)
        return -1;
    format_ = format;
    return 0;
}

int SimPicoloBoard::SetFilter(int filter)
{
    if (!Admit("PicoloSetFilter", std::to_string(filter)))
        return -1;
    filter_ = filter;
    return 0;
}

int SimPicoloBoard::SelectVideoInput(int input, int standard)
{
    if (!Admit("PicoloSelectVideoInput", std::to_string(input) + " " + std::to_string(standard)))
        return -1;
    // Both values are checked before either is stored, so a bad standard leaves the input
    // unchanged as well.
    if (input < 0 || input >= Inputs || standard < 1 || standard > 3)
        return -1;
    input_ = input;
    standard_ = standard;
    return 0;
}

int SimPicoloBoard::GetImageSize(int32_t* width, int32_t* height)
{
    if (!Admit("PicoloGetImageSize", "") || !width || !height)
        return -1;
    *width = FrameWidth();
    *height = FrameHeight();
    return 0;
}

// The size follows the current standard and format: 768 * 576 * 3 = 1327104 bytes for PAL in
// colour, 640 * 480 = 307200 for NTSC in grey. A client that changes either has to ask again.
int SimPicoloBoard::GetImageBufferSize(int32_t* bytes)
{
    if (!Admit("PicoloGetImageBufferSize", "") || !bytes || PixelBytes() == 0)
        return -1;
    *bytes = FrameWidth() * FrameHeight() * PixelBytes();
    return 0;
}

int SimPicoloBoard::SetImageBuffer(void* address, int32_t length, int32_t alignment, int32_t* status)
{
    if (!Admit("PicoloSetImageBuffer", std::to_string(length) + " " + std::to_string(alignment)) || !address ||
        length <= 0)
        return -1;
    // Identifiers start at 0, so 0 is a valid one and only a negative result means failure. The
    // address is kept, not the contents: the memory must stay valid until the buffer is released
    // or the board stopped.
    const int identifier = nextIdentifier_++;
    buffers_[identifier] = {static_cast<uint8_t*>(address), length};
    if (status)
        *status = 0;
    return identifier;
}

int SimPicoloBoard::ReleaseImageBuffer(int identifier)
{
    if (!Admit("PicoloReleaseImageBuffer", std::to_string(identifier)) || buffers_.erase(identifier) == 0)
        return -1;
    // The list may name a buffer more than once, and every entry has to go, or Acquire would look
    // up an identifier that no longer exists.
    std::erase(list_, identifier);
    // selected_ is a position in list_, not an identifier. With position 2 of three entries
    // selected, releasing one entry leaves two, and the selection is dropped.
    if (selected_ >= static_cast<int>(list_.size()))
        selected_ = -1;
    return 0;
}

int SimPicoloBoard::SetBufferList(const int32_t* identifiers, int32_t count)
{
    std::string ids;
    // The text is built before Admit because the log needs it; a null pointer gives an empty text
    // instead of being read.
    for (int32_t k = 0; identifiers && k < count; ++k)
        ids += (k ? " " : "") + std::to_string(identifiers[k]);
    if (!Admit("PicoloSetBufferList", ids) || !identifiers || count <= 0)
        return -1;
    // All identifiers are checked before the list is replaced, so one unknown identifier leaves
    // the old list and selection in place.
    for (int32_t k = 0; k < count; ++k)
        if (buffers_.find(identifiers[k]) == buffers_.end())
            return -1;
    list_.assign(identifiers, identifiers + count);
    // The old position meant an entry of the old list, so the client has to select again.
    selected_ = -1;
    return 0;
}

int SimPicoloBoard::SelectBuffer(int position)
{
    if (!Admit("PicoloSelectBuffer", std::to_string(position)) || position < 0 ||
        position >= static_cast<int>(list_.size()))
        return -1;
    selected_ = position;
    return 0;
}

int SimPicoloBoard::WriteGain(float value)
{
    if (!Admit("PicoloWriteGain", Text(value)))
        return -1;
    // A value out of range is no error: 3.0 is stored as 2.36 and the call returns 0, while the
    // log shows 3.
    gain_ = std::clamp(value, 0.0f, 2.36f);
    return 0;
}

int SimPicoloBoard::WriteOffset(float value)
{
    if (!Admit("PicoloWriteOffset", Text(value)))
        return -1;
    offset_ = std::clamp(value, -0.5f, 0.496f);
    return 0;
}

int SimPicoloBoard::WriteHue(float value)
{
    if (!Admit("PicoloWriteHue", Text(value)))
        return -1;
    hue_ = std::clamp(value, -89.3f, 90.0f);
    return 0;
}

int SimPicoloBoard::WriteUGain(float value)
{
    if (!Admit("PicoloWriteUGain", Text(value)))
        return -1;
    uGain_ = std::clamp(value, 0.0f, 2.0f);
    return 0;
}

int SimPicoloBoard::WriteVGain(float value)
{
    if (!Admit("PicoloWriteVGain", Text(value)))
        return -1;
    vGain_ = std::clamp(value, 0.0f, 2.0f);
    return 0;
}

// The mode and count go into the log only; each successful call writes one frame.
int SimPicoloBoard::Acquire(int mode, int count)
{
    if (!Admit("PicoloAcquire", std::to_string(mode) + " " + std::to_string(count)) || selected_ < 0 ||
        PixelBytes() == 0)
        return -1;
    // The lookup finds its buffer because SetBufferList takes registered identifiers only and a
    // release removes them from the list.
    const Buffer& buffer = buffers_.at(list_[static_cast<size_t>(selected_)]);
    const int channels = PixelBytes();
    const SimFrameLayout layout{FrameWidth(), FrameHeight(), channels, FrameWidth() * channels, false};
    // A buffer shorter than the frame takes the frame's first bytes.
    const bool direct = layout.Bytes() <= static_cast<size_t>(buffer.Length);
    uint8_t* target = buffer.Address;
    if (!direct) {
        // The whole frame is rendered here first, so that nothing is written past the end of a
        // short buffer.
        scratch_.resize(layout.Bytes());
        target = scratch_.data();
    }
    if (input_ == CameraInput)
        machine_.Camera().Shoot(Levels(), layout, target);
    else
        machine_.Camera().RenderNoSignal(Levels(), layout, target);
    if (!direct)
        std::memcpy(buffer.Address, scratch_.data(), static_cast<size_t>(buffer.Length));
    return 0;
}
