#include "machine/CounterCardFactory.h"

#include "machine/CorvaneCounter.h"
#include "machine/GalilCounter.h"
#include "machine/LeisaiCounters.h"
#include "machine/PCI1240Counter.h"
#include "machine/TarsinPciCounter.h"
#include "machine/TarsinUsbCounter.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"

#include <iterator>

namespace {

using TCardMaker = std::unique_ptr<TCounterCard> (*)();

template <class Card>
std::unique_ptr<TCounterCard> Make()
{
    return std::make_unique<Card>();
}

// The card class of each CounterCardType.
constexpr TCardMaker CardMakers[8] = {
    Make<TTarsinUsbCounter>,   // 0: USB scale counter
    Make<TTarsinPciCounter>,   // 1: PCI counter card
    Make<TPCI1240Counter>,     // 2: the motion card's positions
    Make<TCorvaneCounter>,     // 3: the Vandrel motion card's encoders
    Make<TGalilCounter>,       // 4: the Galil controller's encoders
    Make<TLeisaiPciCounter>,   // 5: the Enc7300 encoder card
    Make<TLeisai5400Counter>,  // 6: the dmc5400 motion card's encoders
    Make<TLeisai7480Counter>,  // 7: the enc7480 encoder card
};

constexpr float DefaultResolution = 0.001f;

struct TResolutionKey {
    const char* Resolution;
    const char* Sign;
};
constexpr TResolutionKey AxisKeys[3] = {
    {"RulerResolutionX", "RulerSignX"},
    {"RulerResolutionY", "RulerSignY"},
    {"RulerResolutionZ", "RulerSignZ"},
};

}  // namespace

TCounterCardSetup CreateCounterCard(const TIniFile& parameters)
{
    const AnsiString section = CounterParameterSection;
    TCounterCardSetup setup;
    // Stored in a signed 8-bit value, as the card keeps it: 256 is type 0.
    const int8_t cardType = static_cast<int8_t>(parameters.ReadInteger(section, "CounterCardType", 0));
    if (cardType < 0 || cardType >= static_cast<int>(std::size(CardMakers)) || !CardMakers[cardType]) return setup;
    setup.Card = CardMakers[cardType]();
    TCounterCard& card = *setup.Card;

    card.DisplayResolution = static_cast<float>(parameters.ReadFloat(section, "RulerResolution", DefaultResolution));
    for (int axis = 0; axis < 3; ++axis)
        card.AxisResolution[axis] =
            static_cast<float>(parameters.ReadFloat(section, AxisKeys[axis].Resolution, DefaultResolution));
    for (int axis = 0; axis < 3; ++axis)
        card.AxisSign[axis] = parameters.ReadInteger(section, AxisKeys[axis].Sign, 1) != 0;
    card.CardType = cardType;

    // The key name ends with a blank.
    card.Compensation.StartEnabled = parameters.ReadBool(section, "OpticalComp ", false);
    const AnsiString compensationFile = ProgramFile(DefaultCompensationFile);
    if (card.Compensation.StartEnabled && FileExists(compensationFile) &&
        card.Compensation.LoadFromFile(compensationFile)) {
        card.Compensation.SetEnabled(true);
        setup.CompensationOn = true;
    }
    return setup;
}
