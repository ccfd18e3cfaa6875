// The PCI counter card library against the simulated counter card.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/tessal/Tessal.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPciCounterCard.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFile.h"

namespace {

SimMachine& Machine() { return SimMachine::Instance(); }
SimPciCounterCard& Card() { return *Machine().Find<SimPciCounterCard>(); }

// A machine with its standard card and an open session at 0.001 mm per
// count and multiplier 1.
class Tessal : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pci_CloseSession_SCALE();
        Machine().Reset();
        ASSERT_EQ(Pci_OpenSession_SCALE(), 1);
        Pci_Set_Display_Resolution(0.001f);
        Pci_Set_Resolution_Mul_Factor(1.0f);
        Pci_EXTERNAL_READ_DISABLE0();
        Pci_EXTERNAL_READ_DISABLE1();
    }
    void TearDown() override
    {
        Pci_CloseSession_SCALE();
        // The library keeps its latch input flags across sessions; with no
        // session they go back to off without a write to the card.
        Pci_EXTERNAL_READ_DISABLE0();
        Pci_EXTERNAL_READ_DISABLE1();
        Machine().Reset();
    }

    static float Count(int axis)
    {
        float count = -1.0f;
        EXPECT_EQ(Pci_Read_Position(axis, &count), 1);
        return count;
    }
};

TEST_F(Tessal, ClosesOnceAndReopens)
{
    EXPECT_EQ(Pci_CloseSession_SCALE(), 1);
    EXPECT_EQ(Pci_CloseSession_SCALE(), 0);
    float count = 5.0f;
    EXPECT_EQ(Pci_Read_Position(0, &count), 0);
    EXPECT_EQ(count, 5.0f);
    EXPECT_EQ(Pci_OpenSession_SCALE(), 1);
    Machine().MoveBy(SimAxis::Y, 0.004);
    EXPECT_EQ(Count(1), 4.0f);
}

TEST_F(Tessal, WithoutTheCardOpeningFailsAndNothingIsSent)
{
    Pci_CloseSession_SCALE();
    Machine().UnplugAll<SimPciCounterCard>();
    EXPECT_EQ(Pci_OpenSession_SCALE(), 0);

    float length = 5.0f;
    float x = 1, y = 2, z = 3, u = 4;
    char in0 = 7, in1 = 7;
    uint16_t version = 9;
    EXPECT_EQ(Pci_Readout(0, &length), 0);
    EXPECT_EQ(Pci_Read_XYZU_Readout(&x, &y, &z, &u), 0);
    EXPECT_EQ(Pci_EXTERNAL_READ_VALUE(&x, &y, &z, &u), 0);
    EXPECT_EQ(Pci_EXTERNAL_PIN_VALUE_SCALE(&in0, &in1), 0);
    EXPECT_EQ(Pci_Version_SCALE(&version), 0);
    EXPECT_EQ(Pci_Axis_Reset(0), 0);
    EXPECT_EQ(Pci_GLOBAL_Reset(), 0);
    EXPECT_EQ(length, 5.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(u, 4.0f);
    EXPECT_EQ(in0, 7);
    EXPECT_EQ(version, 9);
    EXPECT_EQ(Pci_Get_PID_VID(), 0);
}

TEST_F(Tessal, OpeningAgainLeavesNoSecondHandleOnTheCard)
{
    ASSERT_EQ(Pci_OpenSession_SCALE(), 1);
    ASSERT_EQ(Pci_CloseSession_SCALE(), 1);
    // Nothing holds the card now, so it can be opened exclusively.
    HANDLE h = CreateFileA(Card().Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST_F(Tessal, RefusedCloseKeepsTheSession)
{
    Card().SetRefusingClose(true);
    EXPECT_EQ(Pci_CloseSession_SCALE(), 0);
    EXPECT_EQ(Count(0), 0.0f);
    Card().SetRefusingClose(false);
    EXPECT_EQ(Pci_CloseSession_SCALE(), 1);
}

TEST_F(Tessal, SettersWithoutASessionPutTheDefaultsBack)
{
    EXPECT_EQ(Pci_Set_Display_Resolution(0.005f), 1);
    EXPECT_EQ(Pci_Set_Resolution_Mul_Factor(4.0f), 1);
    float r = 0, m = 0;
    Pci_Get_Display_Resolution(&r);
    Pci_Get_Resolution_Mul_Factor(&m);
    EXPECT_EQ(r, 0.005f);
    EXPECT_EQ(m, 4.0f);

    Pci_CloseSession_SCALE();
    EXPECT_EQ(Pci_Set_Display_Resolution(0.002f), 0);
    EXPECT_EQ(Pci_Set_Resolution_Mul_Factor(2.0f), 0);
    EXPECT_EQ(Pci_Get_Display_Resolution(&r), 1);
    EXPECT_EQ(Pci_Get_Resolution_Mul_Factor(&m), 1);
    EXPECT_EQ(r, 0.001f);
    EXPECT_EQ(m, 1.0f);
}

TEST_F(Tessal, ReadoutIsCountTimesResolutionTimesMultiplier)
{
    Machine().MoveBy(SimAxis::X, 12.345);
    float length = 0;
    ASSERT_EQ(Pci_Readout(0, &length), 1);
    EXPECT_FLOAT_EQ(length, 12.345f);

    Pci_Set_Display_Resolution(0.002f);
    Pci_Set_Resolution_Mul_Factor(0.5f);
    ASSERT_EQ(Pci_Readout(0, &length), 1);
    EXPECT_FLOAT_EQ(length, 12.345f);
    Pci_Set_Resolution_Mul_Factor(3.0f);
    ASSERT_EQ(Pci_Readout(0, &length), 1);
    EXPECT_NEAR(length, 74.07f, 1e-4f);
}

TEST_F(Tessal, HighWord0xFFFFAndLowWord0xFFFEReadMinusTwo)
{
    Card().Counter(3).Load(-2);
    Machine().MoveBy(SimAxis::X, -0.002);
    EXPECT_EQ(Count(0), -2.0f);
    EXPECT_EQ(Count(3), -2.0f);
    // The card latched each axis before its words were read.
    const std::vector<uint16_t> latches = Card().WritesTo(4);
    EXPECT_EQ(latches, (std::vector<uint16_t>{1, 8}));
}

TEST_F(Tessal, ReadsAllFourAxesAfterOneLatch)
{
    Card().Counter(3).Load(70000);
    Machine().SetPosition({151.0, 99.0, 75.5});
    float x = 0, y = 0, z = 0, u = 0;
    ASSERT_EQ(Pci_Read_XYZU_Position(&x, &y, &z, &u), 1);
    EXPECT_EQ(x, 1000.0f);
    EXPECT_EQ(y, -1000.0f);
    EXPECT_EQ(z, 500.0f);
    EXPECT_EQ(u, 70000.0f);
    ASSERT_EQ(Pci_Read_XYZU_Readout(&x, &y, &z, &u), 1);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(u, 70.0f);
    EXPECT_EQ(Card().WritesTo(4), (std::vector<uint16_t>{0x0F, 0x0F}));
}

TEST_F(Tessal, AxisOutsideZeroToThreeFailsBeforeAnyRequest)
{
    float value = 5.0f;
    EXPECT_EQ(Pci_Read_Position(4, &value), 0);
    EXPECT_EQ(Pci_Readout(-1, &value), 0);
    EXPECT_EQ(Pci_Ref_Zero(4), 0);
    EXPECT_EQ(Pci_Axis_Reset(-1), 0);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(Card().RegisterWrites().size(), 2u);  // the two disables of the fixture
}

struct CommandCase {
    int (*command)();
    uint16_t value;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << "Value0x" << std::hex << std::uppercase << c.value; }

int RefZeroZ() { return Pci_Ref_Zero(2); }
int ResetY() { return Pci_Axis_Reset(1); }

class TessalCommand : public Tessal, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(TessalCommand, WritesItsCommandToRegisterZero)
{
    ASSERT_EQ(GetParam().command(), 1);
    EXPECT_EQ(Card().WritesTo(0), (std::vector<uint16_t>{GetParam().value}));
}

INSTANTIATE_TEST_SUITE_P(Commands, TessalCommand,
                         ::testing::Values(CommandCase{RefZeroZ, 0x40}, CommandCase{Pci_XYZU_Ref_Zero, 0xF0},
                                           CommandCase{ResetY, 0x02}, CommandCase{Pci_XYZU_Reset, 0x0F},
                                           CommandCase{Pci_GLOBAL_Reset, 0x8000}));

TEST_F(Tessal, AxisResetMakesTheAxisCountFromHere)
{
    Machine().MoveBy(SimAxis::Z, 5.0);
    ASSERT_EQ(Pci_Axis_Reset(2), 1);
    EXPECT_EQ(Count(2), 0.0f);
    Machine().MoveBy(SimAxis::Z, -0.5);
    EXPECT_EQ(Count(2), -500.0f);
}

TEST_F(Tessal, ReferenceZeroHoldsZeroUntilTheMarkPassesThenCountsFromIt)
{
    const double mark = Machine().Scale(SimAxis::Y).ReferenceMark();
    ASSERT_EQ(Pci_Ref_Zero(1), 1);
    Machine().SetPosition(SimAxis::Y, mark + 30.0);
    EXPECT_EQ(Count(1), 0.0f);
    Machine().SetPosition(SimAxis::Y, mark - 2.0);
    EXPECT_EQ(Count(1), -2000.0f);
    Machine().SetPosition(SimAxis::Y, mark + 0.25);
    EXPECT_EQ(Count(1), 250.0f);
}

TEST_F(Tessal, LatchInputEnablesKeepBothInputsInRegisterEight)
{
    ASSERT_EQ(Pci_EXTERNAL_READ_ENABLE0(), 1);
    ASSERT_EQ(Pci_EXTERNAL_READ_ENABLE1(), 1);
    ASSERT_EQ(Pci_EXTERNAL_READ_DISABLE0(), 1);
    ASSERT_EQ(Pci_EXTERNAL_READ_DISABLE1(), 1);
    // The fixture's two disables wrote 0 and 0 first.
    EXPECT_EQ(Card().WritesTo(8), (std::vector<uint16_t>{0, 0, 1, 3, 2, 0}));
}

TEST_F(Tessal, LatchInputFlagChangesEvenWithoutASession)
{
    Pci_CloseSession_SCALE();
    EXPECT_EQ(Pci_EXTERNAL_READ_ENABLE1(), 0);
    ASSERT_EQ(Pci_OpenSession_SCALE(), 1);
    ASSERT_EQ(Pci_EXTERNAL_READ_ENABLE0(), 1);
    EXPECT_EQ(Card().LatchInputs(), 3);
}

TEST_F(Tessal, LatchedReadGivesThePositionsAtTheFootSwitchPress)
{
    ASSERT_EQ(Pci_EXTERNAL_READ_ENABLE1(), 1);
    Card().Counter(3).Load(-5);
    Machine().SetPosition({160.0, 95.0, 80.0});
    Machine().FireFootSwitch();
    Machine().SetPosition({0.0, 0.0, 0.0});
    // The probe is input 0, which is not enabled.
    Machine().TouchProbe();

    float x = 0, y = 0, z = 0, u = 0;
    ASSERT_EQ(Pci_EXTERNAL_READ_VALUE(&x, &y, &z, &u), 1);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, -5.0f);
    EXPECT_FLOAT_EQ(z, 5.0f);
    EXPECT_FLOAT_EQ(u, -0.005f);
}

TEST_F(Tessal, ProbeLatchesOnInputZero)
{
    ASSERT_EQ(Pci_EXTERNAL_READ_ENABLE0(), 1);
    Machine().MoveBy(SimAxis::X, 2.0);
    Machine().TouchProbe();
    Machine().MoveBy(SimAxis::X, 2.0);
    float x = 0, y = 0, z = 0, u = 0;
    ASSERT_EQ(Pci_EXTERNAL_READ_VALUE(&x, &y, &z, &u), 1);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(Tessal, PinStateReportsEachInputAloneAndNeitherWhenBothAreActive)
{
    char in0 = 7, in1 = 7;
    ASSERT_EQ(Pci_EXTERNAL_PIN_VALUE_SCALE(&in0, &in1), 1);
    EXPECT_EQ(in0, 0);
    EXPECT_EQ(in1, 0);
    Machine().PressFootSwitch();
    ASSERT_EQ(Pci_EXTERNAL_PIN_VALUE_SCALE(&in0, &in1), 1);
    EXPECT_EQ(in0, 0);
    EXPECT_EQ(in1, 1);
    Machine().TouchProbe();
    ASSERT_EQ(Pci_EXTERNAL_PIN_VALUE_SCALE(&in0, &in1), 1);
    EXPECT_EQ(in0, 0);
    EXPECT_EQ(in1, 0);
    Machine().ReleaseFootSwitch();
    ASSERT_EQ(Pci_EXTERNAL_PIN_VALUE_SCALE(&in0, &in1), 1);
    EXPECT_EQ(in0, 1);
    EXPECT_EQ(in1, 0);
}

TEST_F(Tessal, VersionIsTheCardsVersionRegister)
{
    uint16_t version = 0;
    ASSERT_EQ(Pci_Version_SCALE(&version), 1);
    EXPECT_EQ(version, SimPciCounterCard::Version);
}

TEST_F(Tessal, FailingCardLeavesTheOutputsUnchanged)
{
    Card().SetFailing(true);
    float length = 5.0f;
    float x = 1, y = 2, z = 3, u = 4;
    EXPECT_EQ(Pci_Readout(1, &length), 0);
    EXPECT_EQ(Pci_Read_XYZU_Position(&x, &y, &z, &u), 0);
    EXPECT_EQ(Pci_EXTERNAL_READ_ENABLE1(), 0);
    EXPECT_EQ(length, 5.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(u, 4.0f);
}

}  // namespace
