// Makes the one counter card of the program from section KERNEL of the
// machine parameter file "DravoPAR.ini" and sets it up: card class by
// CounterCardType, resolutions, axis signs and the start-up state of the
// scale compensation. The card is neither opened nor given its multiplier
// here; Open does both later.
#pragma once

#include "machine/CounterCard.h"

#include <memory>

class TIniFile;

// The parameter section and the default compensation file, taken in the
// program folder.
inline constexpr const char* CounterParameterSection = "KERNEL";
inline constexpr const char* DefaultCompensationFile = "XY.ocf";

struct TCounterCardSetup {
    // Null when CounterCardType (as a signed 8-bit value) names no card class.
    std::unique_ptr<TCounterCard> Card;
    // The default compensation file was loaded and compensation switched on:
    // the main window checks its compensation menu item.
    bool CompensationOn = false;
};

// Keys, with their defaults: CounterCardType 0 (USB counter), RulerResolution
// 0.001 (DisplayResolution), RulerResolutionX/Y/Z 0.001 (AxisResolution),
// RulerSignX/Y/Z 1 (AxisSign = value ≠ 0), "OpticalComp " false
// (Compensation.StartEnabled). With StartEnabled set and "XY.ocf" present and
// whole, the file is loaded and compensation switched on; a missing or
// damaged file leaves compensation off without a message.
TCounterCardSetup CreateCounterCard(const TIniFile& parameters);

