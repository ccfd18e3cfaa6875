// The motion card library's reference actions, probe latch, inputs and
// outputs on the simulated card.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "VandrelFixture.h"

namespace {

using VandrelSignals = VandrelTest;

constexpr int32_t Preset = 7000000;

int32_t RealPosition(uint16_t axis)
{
    int32_t ep = -1;
    EXPECT_EQ(CorvaneMotGetReal_Position(0, axis, &ep), 0);
    return ep;
}

TEST_F(VandrelSignals, TheReferenceActionClearsTheRealPositionAtTheMark)
{
    // X's mark is at 100 mm; the stage stands at 150.
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 256, Preset), 0);
    ASSERT_EQ(CorvaneMotFindAxis_Middle(0, 1), 0);
    Machine().SetPosition(SimAxis::X, 120.0);
    EXPECT_EQ(RealPosition(1), Preset - 30000);  // counts on from the preset
    Machine().SetPosition(SimAxis::X, 90.0);
    EXPECT_EQ(RealPosition(1), -10000);  // 10 mm past the mark

    // The action stays armed for a second crossing until it is switched off.
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 256, Preset), 0);
    Machine().SetPosition(SimAxis::X, 101.0);
    EXPECT_EQ(RealPosition(1), 1000);
    ASSERT_EQ(CorvaneMotDisabledFindAxis_Middle(0, 1), 0);
    ASSERT_EQ(CorvaneMotWrReg(0, 1, 256, Preset), 0);
    Machine().SetPosition(SimAxis::X, 95.0);
    EXPECT_EQ(RealPosition(1), Preset - 6000);
}

TEST_F(VandrelSignals, TheReferenceMarkPassesWhileAMotorDrivesAcrossIt)
{
    FastProfile(2);
    // Y's mark is at 60 mm; 100 - 30 mm is 60 000 pulses.
    ASSERT_EQ(CorvaneMotWrReg(0, 2, 256, Preset), 0);
    ASSERT_EQ(CorvaneMotThreeRef(0, 1), 0);
    ASSERT_EQ(CorvaneMotPtP(0, 2, 0, 0, 60000 + 2000 * 30, 0, 0), 0);
    bool cleared = false;
    for (int t = 0; t < 3000 && Busy(2); ++t) {
        AdvanceVirtualClock(1);
        const int32_t ep = RealPosition(2);
        if (!cleared && ep < 10) {
            cleared = true;
            // Found at the mark, within one millisecond's travel.
            EXPECT_NEAR(Machine().Position(SimAxis::Y), 60.0, 0.06);
        }
    }
    EXPECT_TRUE(cleared);
    EXPECT_NEAR(Machine().Position(SimAxis::Y), 40.0, 0.0005);
    EXPECT_NEAR(RealPosition(2), -20000, 1);
    // X and Z were armed too, U not.
    EXPECT_EQ(Card().Axis(0).SyncAction, 0x02000080u);
    EXPECT_EQ(Card().Axis(2).SyncAction, 0x02000080u);
    EXPECT_EQ(Card().Axis(3).SyncAction, 0u);
    ASSERT_EQ(CorvaneMotThreeRef(0, 0), 0);
    EXPECT_EQ(Card().Axis(1).SyncAction, 0u);
}

TEST_F(VandrelSignals, TheProbeLatchesWhereTheStageStoodWhenItTouched)
{
    for (const bool pedal : {false, true}) {
        SCOPED_TRACE(pedal ? "foot switch" : "probe");
        Machine().SetPosition({150.0, 100.0, 75.0});
        ASSERT_EQ(CorvaneMotXYZToClear(0), 0);
        char touched = 7;
        ASSERT_EQ(CorvaneMotCheckProbe(0, 1, &touched), 0);
        EXPECT_EQ(touched, 7);  // no touch: left as it was

        Machine().SetPosition({162.345, 97.0, 75.5});
        if (pedal)
            Machine().PressFootSwitch();
        else
            Machine().TouchProbe();
        Machine().SetPosition({170.0, 90.0, 80.0});  // moving on changes nothing latched
        ASSERT_EQ(CorvaneMotCheckProbe(0, 1, &touched), 0);
        EXPECT_EQ(touched, 1);
        float x = 0, y = 0, z = 0;
        SetMultipleFactor(2.0f);
        CorvaneMotProbeReadout(&x, &y, &z);
        EXPECT_FLOAT_EQ(x, 12.345f * 2);
        EXPECT_FLOAT_EQ(y, -3.0f * 2);
        EXPECT_FLOAT_EQ(z, 0.5f * 2);
        SetMultipleFactor(1.0f);
        Machine().ReleaseFootSwitch();
        Machine().ReleaseProbe();

        touched = 5;
        ASSERT_EQ(CorvaneMotCheckProbe(0, 0, &touched), 0);
        EXPECT_EQ(touched, 0);
    }
}

TEST_F(VandrelSignals, TheStepSelectorAt200PulsesReadsLikeATouchingProbe)
{
    char touched = 0;
    Card().SetStepSelector(0x7);
    ASSERT_EQ(CorvaneMotCheckProbe(0, 1, &touched), 0);
    EXPECT_EQ(touched, 1);
    char step = 0, axis = 0;
    ASSERT_EQ(CorvaneMotDI(0, 8, &step), 0);
    ASSERT_EQ(CorvaneMotDI(0, 4, &axis), 0);
    EXPECT_EQ(step & 0x0F, 0x7);
    EXPECT_EQ(axis & 0x0F, 0xF);  // no axis selected at power-up
    Card().SetAxisSelector(0xD);
    ASSERT_EQ(CorvaneMotDI(0, 4, &axis), 0);
    EXPECT_EQ(axis & 0x0F, 0xD);
}

TEST_F(VandrelSignals, TheHomeSwitchIsAnActiveLowInput)
{
    const struct {
        double x;
        bool home;
    } cases[] = {{150.0, false}, {2.5, false}, {2.0, true}, {0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Machine().SetPosition(SimAxis::X, c.x);
        char inputs = 0;
        ASSERT_EQ(CorvaneMotDI(0, 1, &inputs), 0);
        EXPECT_EQ((inputs & 0x10) == 0, c.home);
    }
    char value = 0;
    EXPECT_EQ(CorvaneMotDI(0, 3, &value), 6);
    Card().SetFailing(true);
    EXPECT_EQ(CorvaneMotDI(0, 1, &value), 5);
}

TEST_F(VandrelSignals, TheEncoderHomeActionClearsAtTheHomeSwitch)
{
    ASSERT_EQ(CorvaneMotEncoderHome(0, 4, 1), 0);
    EXPECT_EQ(Card().Axis(2).SyncAction, 0x02000040u);
    ASSERT_EQ(CorvaneMotWrReg(0, 4, 256, Preset), 0);
    Machine().SetPosition(SimAxis::Z, 1.0);  // the switch closes at 2 mm
    EXPECT_EQ(RealPosition(4), -1000);
    ASSERT_EQ(CorvaneMotEncoderHome(0, 4, 0), 0);
    EXPECT_EQ(Card().Axis(2).SyncAction, 0u);
}

TEST_F(VandrelSignals, ALatchOnTheMarkHoldsTheRealPositionThere)
{
    ASSERT_EQ(CorvaneMotSynchAct(0, 1, 1, 0x00800080, 0, 0, 0), 0);
    Machine().SetPosition(SimAxis::X, 90.0);  // from 150 across the mark at 100
    int32_t x = 0, y = 9;
    ASSERT_EQ(CorvaneMotSynchActRB(0, 1, &x, &y, nullptr, nullptr), 0);
    EXPECT_EQ(x, -50000);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(RealPosition(1), -60000);  // latched, not cleared
}

TEST_F(VandrelSignals, OutputAndModeCases)
{
    const struct {
        const char* name;
        std::function<uint16_t()> call;
        uint16_t result;
        std::function<void()> check;
    } cases[] = {
        {"outputs of X",
         [] {
             EXPECT_EQ(CorvaneMotWrReg(0, 1, 12, 0x0004), 0);
             return CorvaneMotDO(0, 1, 0x05);
         },
         0, [] { EXPECT_EQ(Card().Axis(0).Mode[2], 0x0A04); }},
        {"outputs not free",
         [] {
             EXPECT_EQ(CorvaneMotWrReg(0, 1, 12, 0x0080), 0);
             return CorvaneMotDO(0, 1, 0x05);
         },
         36, [] { EXPECT_EQ(Card().Axis(0).Mode[2], 0x0080); }},
        {"filter byte", [] { return CorvaneMotSetFilter(0, 1, 0x12, 0, 0, 0); }, 0,
         [] {
             EXPECT_EQ(Card().WritesTo(24), std::vector<uint16_t>{0x1200});
             EXPECT_EQ(Card().WritesTo(0), std::vector<uint16_t>{0x0160});
             char fx = 0, fy = 9;
             EXPECT_EQ(CorvaneMotGetFilter(0, 1, &fx, &fy, nullptr, nullptr), 0);
             EXPECT_EQ(fx, 0x12);
             EXPECT_EQ(fy, 0);
         }},
        {"extension mode word", [] { return CorvaneMotSetExMode(0, 2, 0, 0x0034, 0, 0); }, 0,
         [] {
             EXPECT_EQ(Card().WritesTo(24), std::vector<uint16_t>{0x0034});
             EXPECT_EQ(Card().Axis(1).ExtensionMode, 0x0034);
             int16_t words[4] = {9, 9, 9, 9};
             EXPECT_EQ(CorvaneMotGetExMode(0, 3, &words[0], &words[1], &words[2], &words[3]), 0);
             EXPECT_EQ(words[0], static_cast<int16_t>(0x8100));
             EXPECT_EQ(words[1], 0x0034);
             EXPECT_EQ(words[2], 0);
         }},
        {"laser strobe", [] { return CorvaneMotLaserInt(0, 3, 0x5A); }, 0,
         [] {
             EXPECT_EQ(Card().Axis(1).Mode[2] & 0x0F00, 0x0A00);  // ~5
             EXPECT_EQ(Card().Axis(0).Mode[2] & 0x0F00, 0x0500);  // ~A
             std::vector<uint16_t> zOutputs;
             for (uint16_t v : Card().WritesTo(12))
                 zOutputs.push_back(v & 0x0F00);
             // Z: c = 12, then the strobe 12 + 3, then 12 again.
             EXPECT_EQ(zOutputs.back(), 0x0300);
             EXPECT_NE(std::find(zOutputs.begin(), zOutputs.end(), 0x0000), zOutputs.end());
             EXPECT_EQ(GetTickCount(), 10u);
         }},
        {"external signal, continuous", [] { return CorvaneMotExtMode(0, 4, 12, 20); }, 0,
         [] {
             EXPECT_EQ(Card().ExternalMode(), 0x0C00);
             EXPECT_EQ(Card().Axis(2).Mode[2] & 0x18, 0x08);
             EXPECT_EQ(Card().Axis(2).P, 20);
         }},
        {"external signal, fixed pulses", [] { return CorvaneMotExtMode(0, 3, 8, 1); }, 0,
         [] {
             EXPECT_EQ(Card().ExternalMode() & 0x00FF, 0x0088);  // the fields of X and Y
             EXPECT_EQ(Card().Axis(0).Mode[2] & 0x18, 0x10);
         }},
        {"step or servo", [] { return CorvaneMotStepServo(0, 3, 1); }, 0,
         [] {
             EXPECT_EQ(Card().Axis(0).Mode[1] & 0x1C0, 0x040);
             EXPECT_EQ(Card().Axis(1).Mode[1] & 0x1C0, 0x140);
         }},
        {"event enables", [] { return CorvaneMotEnableEvent(0, 1, 0xFF, 0, 0, 0); }, 0,
         [] {
             EXPECT_EQ(Card().Axis(0).Mode[0], 0xFE00);
             EXPECT_EQ(Card().EventRequests(), 1);
         }},
        {"real position of no single axis",
         [] {
             int32_t out = 99;
             const uint16_t r = CorvaneMotGetReal_Position(0, 3, &out);
             EXPECT_EQ(out, 0);
             return r;
         },
         6, [] {}},
        {"read buffer on a failing card",
         [] {
             Card().SetFailing(true);
             int32_t x = 0;
             return CorvaneMotSynchActRB(0, 1, &x, nullptr, nullptr, nullptr);
         },
         38, [] { Card().SetFailing(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CorvaneMotDevOpen(0), 0);
        ResetVirtualClock(0);
        Card().ClearPortWrites();
        EXPECT_EQ(c.call(), c.result);
        c.check();
    }
}

}  // namespace
