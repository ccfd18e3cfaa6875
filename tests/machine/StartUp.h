// The start-up of the machine cards as the main window runs it: the
// counter card from the parameter file of the test's program folder, the
// motion card (motorised only), the stage controller's Open, then the
// counter's MotionCard set to the stage controller's.
#pragma once

#include "machine/CNC.h"
#include "machine/CounterCardFactory.h"
#include "machine/MotionCardFactory.h"
#include "platform/vcl/IniFiles.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

struct TStartedCards {
    // Declared first, deleted last: the motion card goes before the counter.
    TCounterCardSetup Counter;
    std::unique_ptr<TMotionCard> Motion;
    TCNC Cnc;
    bool Opened = false;

    TCounterCard& Card() { return *Counter.Card; }
};

// Writes "DravoPAR.ini" with the KERNEL lines into the program folder and
// starts the cards.
inline std::unique_ptr<TStartedCards> StartCards(const std::string& folder, const std::string& kernel,
                                                 bool motorised)
{
    TempFolder::Write(folder + "DravoPAR.ini", "[KERNEL]\n" + kernel);
    TIniFile parameters("DravoPAR.ini");
    auto cards = std::make_unique<TStartedCards>();
    cards->Counter = CreateCounterCard(parameters);
    cards->Cnc.CounterCard = cards->Counter.Card.get();
    cards->Cnc.Motorised = motorised;
    if (motorised) {
        cards->Motion = CreateMotionCard(&cards->Cnc.CardType, parameters);
        cards->Cnc.MotionCard = cards->Motion.get();
    }
    cards->Opened = cards->Cnc.Open();
    if (cards->Counter.Card)
        cards->Counter.Card->MotionCard = cards->Cnc.MotionCard;
    return cards;
}

// X compensated by 1.0001 (a reading r becomes 1.0001 r), switched on.
inline void CompensateXByTenthOfAPermille(TCounterCard& card)
{
    card.Compensation.RulerReadouts[0] = {0, 100};
    card.Compensation.CalibratedValues[0] = {0, 100.01f};
    card.Compensation.ConfiguredAxes[0] = true;
    card.Compensation.SetEnabled(true);
}
