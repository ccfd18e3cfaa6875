// A machine with its motion card found and board 0 opened from a parameter
// file in a fresh program folder, for the motion card library tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "drivers/vandrel/Vandrel.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimVandrelCard.h"
#include "platform/win/WinApi.h"

class VandrelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Machine().Reset();
        uint16_t boards = 0;
        ASSERT_EQ(CorvaneMotDevAvailable(&boards), 0);
        ASSERT_EQ(boards, 1);
        ASSERT_EQ(CorvaneMotDevOpen(0), 0);
        SetResolution(0.001f);
        SetMultipleFactor(1.0f);
    }
    void TearDown() override
    {
        for (uint8_t board = 0; board < 16; ++board)
            CorvaneMotDevClose(board);
        Machine().Reset();
    }

    static SimMachine& Machine() { return SimMachine::Instance(); }
    static SimVandrelCard& Card() { return *Machine().Find<SimVandrelCard>(); }
    std::string ParameterFile() const { return folder_ / "Qatex.sys"; }

    static char Busy(uint16_t mask)
    {
        char busy = -1;
        EXPECT_EQ(CorvaneMotBusy(0, mask, &busy), 0);
        return busy;
    }
    static int32_t Read(uint16_t axis, uint16_t code)
    {
        int32_t value = -1;
        EXPECT_EQ(CorvaneMotRdReg(0, axis, code, &value), 0);
        return value;
    }
    // Rate 50 (M = 50): start 50, drive and top speed 100 000 pulses per
    // second, acceleration and deceleration 1 000 000 per second squared.
    static void FastProfile(uint16_t mask)
    {
        ASSERT_EQ(CorvaneMotAxisParaSet(0, mask, 0, 51, 100000, 100000, 1000000, 1000000, 10000000, 50), 0);
    }
    // Runs the clock until the axes stop, at most limitMs.
    static void RunUntilIdle(uint16_t mask, int limitMs = 20000)
    {
        for (int t = 0; t < limitMs && Busy(mask); t += 10)
            AdvanceVirtualClock(10);
    }

    TempFolder folder_;
    DravoHome home_{folder_.Path()};
};
