// One serial port with fixed line settings, read only for its DSR line: the
// serial foot switch.
#pragma once

#include "platform/win/WinTypes.h"

class TRS232COM {
public:
    TRS232COM() = default;
    ~TRS232COM();
    TRS232COM(const TRS232COM&) = delete;
    TRS232COM& operator=(const TRS232COM&) = delete;

    // Opens the port ("COM2") at 9600 baud 8N1, leaving its other settings
    // as they were. A port held already is closed first. Failures are shown
    // in English boxes without owner and give false.
    bool Open(const char* portName);
    // True when the DSR line is on; false when it is off or cannot be read.
    bool GetDSR();
    void Close();

    HANDLE Handle = INVALID_HANDLE_VALUE;
};
