/*
 * Sends light levels to the LED and lamp controllers and remembers in sent_ what went out, so that
 * Holds can tell whether the panel's settings match the light last sent. The segment methods
 * record only when an LED controller is enabled, while SendLamp records its mode on every call.
 * Holds works from that record alone and sends nothing.
 */
#include "machine/LampManager.h"

#include "platform/vendor/LampPro.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint8_t AutoControl = 1;
constexpr int SegmentCount = 5;
// Above this bar position the LEDs are sent level 0.
constexpr int DarkestLedPosition = 240;
constexpr int LedLevelBase = 304;
constexpr int LampLevelBase = 260;
constexpr int LampTopPosition = 254;

}  // namespace

uint8_t LedLevelAt(int barPosition)
{
    // The cast needs a position of at least 49, where 304 - 49 is 255; a lower one would wrap
    // around.
    return static_cast<uint8_t>(barPosition > DarkestLedPosition ? 0 : LedLevelBase - barPosition);
}

uint8_t LampLevelAt(int barPosition)
{
    return static_cast<uint8_t>(barPosition > LampTopPosition ? 0 : LampLevelBase - barPosition);
}

TLampManager::TLampManager()
{
    std::fill(std::begin(Level), std::end(Level), 65);
}

// Dark segments are stored as 0 whatever levels holds, so Holds can compare whole arrays. levels
// may be sent_.LitLevels itself, since each entry is read before it is overwritten.
void TLampManager::KeepSegments(uint8_t mask, const uint8_t* levels)
{
    sent_.SegmentsSent = true;
    sent_.LitMask = mask & 0x1F;
    for (int k = 0; k < SegmentCount; ++k)
        sent_.LitLevels[k] = (sent_.LitMask & (1u << k)) ? levels[k] : 0;
}

void TLampManager::SendSegments(uint8_t mask, const uint8_t (&levels)[5])
{
    if (Led1Enabled)
        Led1.LedSegmentControl(mask, levels);
    if (Led2Enabled)
        Led2.LedSegmentControl(mask, levels);
    if (Led1Enabled || Led2Enabled)
        KeepSegments(mask, levels);
}

void TLampManager::DarkenSegments()
{
    if (Led1Enabled)
        Led1.CloseControllerAllLedSegment();
    if (Led2Enabled)
        Led2.CloseControllerAllLedSegment();
    if (Led1Enabled || Led2Enabled)
        KeepSegments(0, sent_.LitLevels);
}

void TLampManager::CloseSegments()
{
    for (auto [enabled, led] : {std::pair{Led1Enabled, &Led1}, std::pair{Led2Enabled, &Led2}})
        if (enabled) {
            // The dark frame goes first because it needs the port still open.
            led->CloseControllerAllLedSegment();
            led->CloseLedController();
        }
    if (Led1Enabled || Led2Enabled)
        KeepSegments(0, sent_.LitLevels);
}

int TLampManager::SendLamp(uint8_t controlType, uint8_t channel, uint8_t level)
{
    // Kept whatever the answer: a lamp that did not echo may still have
    // taken the frame, and the next send in doubt goes out again anyway.
    sent_.LampSent = true;
    sent_.LampType = controlType;
    if (channel == RingLampChannel)
        sent_.RingLampLevel = level;
    else if (channel == FifthLampChannel)
        sent_.FifthLampLevel = level;
    return _ConForLamp(controlType, 0, channel, level);
}

bool TLampManager::Holds(uint8_t controlType, int barPosition, const bool (&on)[5]) const
{
    if (controlType == AutoControl) {
        if (!sent_.LampSent)
            return true;
        const uint8_t level = LampLevelAt(barPosition);
        return sent_.LampType == AutoControl && sent_.RingLampLevel == (on[0] ? level : 0) &&
               sent_.FifthLampLevel == (on[4] ? level : 0);
    }
    if (sent_.LampSent && sent_.LampType == AutoControl)
        return false;
    if (!Led1Enabled && !Led2Enabled)
        return true;
    if (!sent_.SegmentsSent)
        return false;
    uint8_t mask = 0;
    uint8_t levels[SegmentCount] = {};
    // Translates panel order to controller segments: with only the first and fifth lights on at
    // position 100, mask is 0x12 and levels is {0, 204, 0, 0, 204}.
    for (int i = 0; i < SegmentCount; ++i)
        if (on[i]) {
            mask |= static_cast<uint8_t>(1u << LightSegment[i]);
            levels[LightSegment[i]] = LedLevelAt(barPosition);
        }
    // A lit segment above position 240 has level 0 like a dark one, so the mask has to match too.
    return sent_.LitMask == mask && std::equal(levels, levels + SegmentCount, sent_.LitLevels);
}
