// The acquisition record of the main window: what the consumers of camera
// frames need, gathered by address. The measuring object, the measuring
// program and the autofocus keep the record's address for the life of the
// window; only the grabber changes after start-up.
#pragma once

#include <cstdint>

class QevImageBW8;
class QevImageC24;
class TCalibrate;
class TDravoFrameGrabber;
class TMeasure;

struct TDdeResultLink {
    // Clears the work block; the creation handler fills the addresses.
    TDdeResultLink() = default;

    // Every address names an object of the main window and owns nothing.
    TDravoFrameGrabber* Grabber = nullptr;  // the active grabber, null while none is open
    bool* GrayFrame = nullptr;              // the current camera delivers grey frames
    // Work block: cleared here and written by nobody.
    int32_t WorkIntegers[3] = {0, 0, 0};
    double WorkValues[2] = {0.0, 0.0};
    QevImageBW8* GrayImage = nullptr;
    QevImageC24* ColourImage = nullptr;
    bool* ShowRuler = nullptr;
    TCalibrate* Calibrate = nullptr;
    TMeasure* Measure = nullptr;  // the gauging engine inside the measuring object
};
