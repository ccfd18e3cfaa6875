// Shared pieces of the motion card and stage controller tests: the
// simulated machine at power-up with both motion cards plugged, a fresh
// program folder (the Vandrel library keeps its parameter file there), the
// message table in English, and the two card types side by side.
#pragma once

#include "drivers/vandrel/Vandrel.h"
#include "machine/CorvaneMotionCard.h"
#include "machine/PCI1240MotionCard.h"
#include "platform/sim/SimPci1240Card.h"
#include "platform/sim/SimVandrelCard.h"
#include "platform/win/WinApi.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "MachineTest.h"
#include "SimulatedMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

enum class TCardKind { Pci1240, Vandrel };

inline const char* KindName(TCardKind kind)
{
    return kind == TCardKind::Pci1240 ? "PCI-1240" : "Vandrel";
}

inline std::unique_ptr<TMotionCard> MakeMotionCard(TCardKind kind)
{
    if (kind == TCardKind::Pci1240)
        return std::make_unique<TPCI1240MotionCard>();
    return std::make_unique<TCorvaneMotionCard>();
}

class MotionTest : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        MachineAtPowerUp();
    }
    void TearDown() override
    {
        for (uint8_t board = 0; board < 16; ++board)
            CorvaneMotDevClose(board);
        SimMachine::Instance().Reset();
    }

    static SimMachine& Machine() { return SimMachine::Instance(); }
    static SimPci1240Card& Pci() { return *Machine().Find<SimPci1240Card>(); }
    static SimVandrelCard& Vandrel() { return *Machine().Find<SimVandrelCard>(); }

    // The command words sent to the Vandrel card since the log was cleared.
    static std::vector<uint16_t> VandrelCommands() { return Vandrel().WritesTo(0); }
    static void ClearLogs()
    {
        Pci().ClearCalls();
        Vandrel().ClearPortWrites();
    }
    // Nothing was sent to either card since the logs were cleared.
    static bool NothingSent() { return Pci().Calls().empty() && Vandrel().PortWrites().empty(); }

    // Runs the clock in steps of 10 ms.
    static void RunFor(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 10)
            AdvanceVirtualClock(10);
    }

    TempFolder folder_;
    DravoHome home_{folder_.Path()};
};
