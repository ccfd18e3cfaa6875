/*
 * Builds the motion card named by the MotionCardType parameter and fills its Parameters from the
 * same section of the parameter file. CreateMotionCard reduces the type to one byte, constructs
 * the matching class and then walks MotionKeys, reading each entry in its own form and passing it
 * to Store as a double. The card is handed over to the caller without Open having been called
 * here. A type that names no card gives a null pointer.
 */
#include "machine/MotionCardFactory.h"

#include "machine/CorvaneMotionCard.h"
#include "machine/CounterCardFactory.h"
#include "machine/GalilMotionCard.h"
#include "machine/PCI1240MotionCard.h"
#include "platform/vcl/IniFiles.h"

#include <cmath>
#include <iterator>

namespace {

using F = TMotionField;
using K = TMotionKeyForm;

// Writes one value to the field its key names. A double holds every 32-bit integer exactly, so one
// parameter type serves integers, flags and reals alike. For fields without an axis, such as
// VectorSpeed, key.Axis is ignored.
void Store(TMotionParameters& p, const TMotionKey& key, double value)
{
    const int a = key.Axis;
    const int32_t i = static_cast<int32_t>(value);
    // Any non-zero number sets a flag, so HomeMotorX=2 or -1 counts as true.
    const bool b = value != 0.0;
    // There is no default branch: a new TMotionField without a case here would be read from the
    // file and then dropped.
    switch (key.Field) {
    case F::ZJoyStickSpeed: p.ZJoyStickSpeed = i; break;
    case F::XYJoyStickSpeed: p.XYJoyStickSpeed = i; break;
    case F::MaxSpeed: p.MaxSpeed[a] = i; break;
    case F::MaxAccleration: p.MaxAccleration[a] = i; break;
    case F::VectorSpeed: p.VectorSpeed = i; break;
    case F::VectorAccleration: p.VectorAccleration = i; break;
    case F::NearHome: p.NearHome[a] = i; break;
    case F::HomeMotor: p.HomeMotor[a] = b; break;
    case F::JoyStickSign: p.JoyStickSign[a] = b; break;
    case F::ShowImgSign: p.ShowImgSign[a] = b; break;
    case F::Route: p.Route[a] = i; break;
    case F::SLF: p.SLF[a] = i; break;
    case F::SLR: p.SLR[a] = i; break;
    case F::SLF_HLF: p.SLF_HLF[a] = static_cast<float>(value); break;
    case F::SLR_HLR: p.SLR_HLR[a] = static_cast<float>(value); break;
    case F::IniMotor: p.IniMotor[a] = b; break;
    }
}

}  // namespace

// The names are looked up as text in the parameter file, so a changed spelling loses the stored
// setting and brings in the default. These defaults replace those of TMotionParameters when a key
// is absent: XYJoyStickSpeed becomes 100000 rather than 150000, and MaxSpeedU 1000 rather than
// 100000. Fields with no entry, such as Ratio or the U flag of IniMotor, keep what the constructed
// card holds.
const TMotionKey MotionKeys[] = {
    {"ZJoyStickSpeed", K::Integer, 100000, F::ZJoyStickSpeed, 0},
    {"XYJoyStickSpeed", K::Integer, 100000, F::XYJoyStickSpeed, 0},
    {"MaxSpeedX", K::Integer, 100000, F::MaxSpeed, 0},
    {"MaxSpeedY", K::Integer, 100000, F::MaxSpeed, 1},
    {"MaxSpeedZ", K::Integer, 100000, F::MaxSpeed, 2},
    {"MaxSpeedU", K::Integer, 1000, F::MaxSpeed, 3},
    {"MaxAcclerationX", K::Integer, 1000000, F::MaxAccleration, 0},
    {"MaxAcclerationY", K::Integer, 1000000, F::MaxAccleration, 1},
    {"MaxAcclerationZ", K::Integer, 1000000, F::MaxAccleration, 2},
    {"MaxAcclerationU", K::Integer, 10000, F::MaxAccleration, 3},
    {"VectorSpeed", K::Integer, 100000, F::VectorSpeed, 0},
    {"VectorAccleration", K::Integer, 1000000, F::VectorAccleration, 0},
    {"NearHomeX", K::Integer, 100000, F::NearHome, 0},
    {"NearHomeY", K::Integer, 100000, F::NearHome, 1},
    {"NearHomeZ", K::Integer, 100000, F::NearHome, 2},
    {"HomeMotorX", K::IntegerAsBool, 0, F::HomeMotor, 0},
    {"HomeMotorY", K::IntegerAsBool, 0, F::HomeMotor, 1},
    {"HomeMotorZ", K::IntegerAsBool, 0, F::HomeMotor, 2},
    {"JoyStickSignX", K::Bool, 0, F::JoyStickSign, 0},
    {"JoyStickSignY", K::Bool, 0, F::JoyStickSign, 1},
    {"JoyStickSignZ", K::Bool, 0, F::JoyStickSign, 2},
    {"ShowImgSignX", K::Bool, 0, F::ShowImgSign, 0},
    {"ShowImgSignY", K::Bool, 0, F::ShowImgSign, 1},
    {"ShowImgSignZ", K::Bool, 0, F::ShowImgSign, 2},
    {"RouteX", K::Integer, 1000, F::Route, 0},
    {"RouteY", K::Integer, 1000, F::Route, 1},
    {"RouteZ", K::Integer, 1000, F::Route, 2},
    {"RouteU", K::Integer, 1000, F::Route, 3},
    {"SLFX", K::Integer, 1000000, F::SLF, 0},
    {"SLRX", K::Integer, -1000000, F::SLR, 0},
    {"SLFY", K::Integer, 1000000, F::SLF, 1},
    {"SLRY", K::Integer, -1000000, F::SLR, 1},
    {"SLFZ", K::Integer, 1000000, F::SLF, 2},
    {"SLRZ", K::Integer, -1000000, F::SLR, 2},
    {"SLFU", K::Integer, 1000000, F::SLF, 3},
    {"SLRU", K::Integer, -1000000, F::SLR, 3},
    {"SLF_HLFX", K::Real, 20.0, F::SLF_HLF, 0},
    {"SLR_HLRX", K::Real, 20.0, F::SLR_HLR, 0},
    {"SLF_HLFY", K::Real, 20.0, F::SLF_HLF, 1},
    {"SLR_HLRY", K::Real, 20.0, F::SLR_HLR, 1},
    {"SLF_HLFZ", K::Real, 20.0, F::SLF_HLF, 2},
    {"SLR_HLRZ", K::Real, 20.0, F::SLR_HLR, 2},
    {"SLF_HLFU", K::Real, 20.0, F::SLF_HLF, 3},
    {"SLR_HLRU", K::Real, 20.0, F::SLR_HLR, 3},
    {"IniMotorX", K::Bool, 0, F::IniMotor, 0},
    {"IniMotorY", K::Bool, 0, F::IniMotor, 1},
    {"IniMotorZ", K::Bool, 0, F::IniMotor, 2},
};
// Derived from the table, so adding a key needs no second edit.
const int MotionKeyCount = static_cast<int>(std::size(MotionKeys));

std::unique_ptr<TMotionCard> CreateMotionCard(uint8_t* cardType, const TIniFile& parameters)
{
    const AnsiString section = CounterParameterSection;
    // Fractions are cut off, so 1.9 selects type 1; a missing key also gives 1.
    const double type = std::trunc(parameters.ReadFloat(section, "MotionCardType", 1.0));
    // The range is checked before the cast because converting a double outside the int32_t range
    // is undefined. On this early return cardType is not written.
    if (!std::isfinite(type) || type < -2147483648.0 || type > 2147483647.0) return nullptr;
    // Only the low byte counts: 258 selects type 2, while -1 becomes 255 and matches no card.
    const uint8_t byte = static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(type)) & 0xFF);
    // Written before the card is chosen, so the caller learns the byte even when it names no card
    // and the result is null.
    if (cardType) *cardType = byte;

    std::unique_ptr<TMotionCard> card;
    switch (byte) {
    case 0: card = std::make_unique<TPCI1240MotionCard>(); break;
    case 1: card = std::make_unique<TCorvaneMotionCard>(); break;
    case 2: card = std::make_unique<TGalilMotionCard>(); break;
    default: return nullptr;
    }
    // The settings are loaded after construction, so they overwrite whatever the card's
    // constructor put in the listed fields.
    TMotionParameters& p = card->Parameters;
    for (const TMotionKey& key : MotionKeys) {
        double value = key.Default;
        switch (key.Form) {
        case K::Integer:
        // Both forms are read as integers; the turn into a flag happens in Store, by the field's
        // type.
        case K::IntegerAsBool:
            value = parameters.ReadInteger(section, key.Name, static_cast<int>(key.Default));
            break;
        case K::Bool:
            value = parameters.ReadBool(section, key.Name, key.Default != 0.0) ? 1.0 : 0.0;
            break;
        case K::Real:
            value = parameters.ReadFloat(section, key.Name, key.Default);
            // Replaces infinity or a value that is not a number before Store converts it to an
            // integer and a float.
            if (!std::isfinite(value)) value = key.Default;
            break;
        }
        Store(p, key, value);
    }
    return card;
}
