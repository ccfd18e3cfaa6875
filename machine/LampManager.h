// The machine's two LED segment controllers and the light state last sent to
// them: which of the five segments are lit and the level of each. The main
// window opens, drives and closes the controllers through it.
#pragma once

#include <cstdint>

#include "platform/vendor/LedDriver.h"

class TLampManager {
public:
    TLampManager();

    TLedController Led1;
    TLedController Led2;
    int32_t Level[5];
    uint8_t SegmentMask = 0;
    bool Led1Enabled = false;
    bool Led2Enabled = false;
};
