// The machine's two LED segment controllers and the light state last sent to
// them: which of the five segments are lit and the level of each. The main
// window opens, drives and closes the controllers through it.
//
// Every frame to the lights, the LED controllers' and the lamp controller's,
// goes out through the holder's Send operations, which keep the light the
// controllers were last told (Sent). That is the light on the part; the
// panel's buttons and the Level and SegmentMask fields can show another,
// since switching a light with its buttons sends nothing.
#pragma once

#include <cstdint>

#include "platform/vendor/LedDriver.h"

// The panel's five lights in the order of their on buttons (the four ring
// segments top left, bottom left, bottom right, top right, then the fifth
// light): the controller segment each travels in.
inline constexpr int LightSegment[5] = {1, 0, 3, 2, 4};
// The lamp controller's channels: the ring's top left segment and the fifth
// light.
inline constexpr uint8_t RingLampChannel = 0;
inline constexpr uint8_t FifthLampChannel = 24;

// The LED level of the brightness bar's position (a lower position is
// brighter): 254 at 50 down to 64 at 240, 0 above 240.
uint8_t LedLevelAt(int barPosition);
// The lamp level of the bar's position: 210 at 50 down to 6 at 254, 0 above.
uint8_t LampLevelAt(int barPosition);

class TLampManager {
public:
    TLampManager();

    TLedController Led1;
    TLedController Led2;
    int32_t Level[5];
    uint8_t SegmentMask = 0;
    bool Led1Enabled = false;
    bool Led2Enabled = false;

    // The light last sent, as the controllers hold it.
    struct TSentLight {
        // A frame has gone to the LED controllers in use (all of them get
        // the same frames).
        bool SegmentsSent = false;
        // The segments lit and their levels; 0 for a dark segment.
        uint8_t LitMask = 0;
        uint8_t LitLevels[5] = {};
        // A frame has gone to the lamp controller.
        bool LampSent = false;
        // 0 manual (the lamp follows its own knob), 1 automatic.
        uint8_t LampType = 0;
        uint8_t RingLampLevel = 0;   // channel 0
        uint8_t FifthLampLevel = 0;  // channel 24
    };
    const TSentLight& Sent() const { return sent_; }

    // The mask and the five levels to every LED controller in use.
    void SendSegments(uint8_t mask, const uint8_t (&levels)[5]);
    // Every segment of every LED controller in use dark.
    void DarkenSegments();
    // Every LED controller in use dark, then its port closed, one after the
    // other.
    void CloseSegments();
    // The lamp controller's mode and a channel's level; the library's result.
    int SendLamp(uint8_t controlType, uint8_t channel, uint8_t level);

    // Whether the lights hold what the light panel sends for this control
    // type (1 automatic), bar position and on buttons (in the panel's order):
    // in "Manual" the LED controllers in use light exactly those segments at
    // the bar's level and a lamp is in manual mode; in "Auto" the lamp is in
    // automatic mode with its two channels at the bar's level, or dark when
    // their light is off. A controller that has never been sent anything
    // holds an unknown light, except for the lamp, which is left out then
    // (there is none, or the start-up has not probed it).
    bool Holds(uint8_t controlType, int barPosition, const bool (&on)[5]) const;

private:
    void KeepSegments(uint8_t mask, const uint8_t* levels);
    TSentLight sent_;
};
