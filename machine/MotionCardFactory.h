// Makes the one motion card of a motorised machine from section KERNEL of
// the machine parameter file "DravoPAR.ini" and loads its motion settings.
// The card is not opened here; the stage controller opens it.
#pragma once

#include "machine/MotionCard.h"

#include <cstdint>
#include <memory>

class TIniFile;

// MotionCardType (a real number, default 1.0) truncated towards zero; its
// low 8 bits go into cardType (the stage controller's CardType) and choose
// the class: 0 the PCI-1240 card, 1 the Vandrel card, 2 the Galil card.
// Another type, or a MotionCardType that is not a finite number within the
// 32-bit range (cardType then unchanged), makes no card. Then the motion
// keys of MotionKeys are read into the card's Parameters; a key that is
// absent or not a number takes the default of the table, which replaces
// the record's own.
std::unique_ptr<TMotionCard> CreateMotionCard(uint8_t* cardType, const TIniFile& parameters);

// The motion keys, in reading order.
enum class TMotionKeyForm { Integer, IntegerAsBool, Bool, Real };
enum class TMotionField {
    ZJoyStickSpeed, XYJoyStickSpeed, MaxSpeed, MaxAccleration, VectorSpeed, VectorAccleration, NearHome,
    HomeMotor, JoyStickSign, ShowImgSign, Route, SLF, SLR, SLF_HLF, SLR_HLR, IniMotor,
};
struct TMotionKey {
    const char* Name;
    TMotionKeyForm Form;
    double Default;
    TMotionField Field;
    int Axis;  // element of the field's array; 0 for a single value
};
extern const TMotionKey MotionKeys[];
extern const int MotionKeyCount;
