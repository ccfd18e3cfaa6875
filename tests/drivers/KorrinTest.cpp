// The USB scale counter library against the simulated counter box.
#include <gtest/gtest.h>

#include "drivers/korrin/Korrin.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimUsbCounterBox.h"
#include "platform/win/WinFile.h"

namespace {

SimMachine& Machine() { return SimMachine::Instance(); }

// A machine with its standard box, an open session at 0.001 mm per count
// and multiplier 1, and all three axes zeroed where the stage stands.
class Korrin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library keeps its session between calls, so one left by an earlier test is closed
        // before the machine under it is reset. With no session this just returns 0, which is
        // ignored.
        zelCloseSession_SCALE();
        Machine().Reset();
        ASSERT_EQ(zelOpenSession_SCALE(), 1);
        zel_Set_Display_Resolution(0.001f);
        zel_Set_Resolution_Mul_Factor(1.0f);
        // Zeroing reads the box, so it has to come after the session is open.
        zel_X_Zero();
        zel_Y_Zero();
        zel_Z_Zero();
    }
    void TearDown() override
    {
        zelCloseSession_SCALE();
        Machine().Reset();
    }

    // Drops the status of the read, so it suits tests in which the box answers.
    static int XCount()
    {
        int count = 0;
        zel_Read_X_Position(&count);
        return count;
    }
    static float XLength()
    {
        // Starts at -1, so a readout that writes nothing is not mistaken for a length of 0.
        float length = -1.0f;
        zel_X_Readout(&length);
        return length;
    }
};

TEST_F(Korrin, OpensTheFirstInstanceWhoseFirmwareAnswersF)
{
    zelCloseSession_SCALE();
    Machine().UnplugAll<SimUsbCounterBox>();
    Machine().Plug<SimUsbCounterBox>(0, 'A');  // another EZ-USB device
    Machine().Plug<SimUsbCounterBox>(2);

    ASSERT_EQ(zelOpenSession_SCALE(), 1);
    char version = 0;
    EXPECT_EQ(zelVersion_SCALE(&version), 1);
    EXPECT_EQ(version, 'F');
    // The other device was let go: it can be held exclusively now.
    HANDLE other = CreateFileA("\\\\.\\ezusb-0", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Share mode 0 makes this open fail if the library still held a handle to that device.
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
    // And the session reads the box on instance 2.
    Machine().Unplug(*Machine().Find<SimUsbCounterBox>(0));
    Machine().MoveBy(SimAxis::X, 0.25);
    // 0.25 mm at 0.001 mm per count is 250 counts.
    EXPECT_EQ(XCount(), 250);
}

TEST_F(Korrin, WithoutACounterBoxOpeningFailsAndEveryRequestFails)
{
    zelCloseSession_SCALE();
    Machine().UnplugAll<SimUsbCounterBox>();
    Machine().Plug<SimUsbCounterBox>(1, 'A');

    EXPECT_EQ(zelOpenSession_SCALE(), 0);
    char version = 0;
    // A marker value: the failed request below must leave the caller's variable as it was.
    char pin = 7;
    float length = 0.0f;
    unsigned word = 0;
    EXPECT_EQ(zelVersion_SCALE(&version), 0);
    EXPECT_EQ(zel_EXTERNAL_READ_ENABLE(), 0);
    EXPECT_EQ(zelEXTERNAL_PIN_VALUE_SCALE(&pin), 0);
    EXPECT_EQ(pin, 7);
    EXPECT_EQ(zel_READ_ESATC_SDATA(0x307, &word), 0);
    EXPECT_EQ(zel_X_Readout(&length), 0);
    EXPECT_EQ(zel_X_Zero(), 0);
    EXPECT_EQ(zelCloseSession_SCALE(), 0);
}

TEST_F(Korrin, RefusedCloseKeepsTheSessionUntilTheCloseSucceeds)
{
    SimUsbCounterBox& box = *Machine().Find<SimUsbCounterBox>();
    box.SetRefusingClose(true);
    EXPECT_EQ(zelCloseSession_SCALE(), 0);
    Machine().MoveBy(SimAxis::X, 0.01);
    // After the refused close the session still reads: 0.01 mm is 10 counts.
    EXPECT_EQ(XCount(), 10);

    box.SetRefusingClose(false);
    EXPECT_EQ(zelCloseSession_SCALE(), 1);
    // A request now fails, which shows that the second close did end the session.
    EXPECT_EQ(zel_EXTERNAL_READ_ENABLE(), 0);
}

TEST_F(Korrin, CountsFollowTheStageFromTheZero)
{
    Machine().MoveBy(SimAxis::X, -1.5);
    Machine().MoveBy(SimAxis::Y, 0.002);
    Machine().MoveBy(SimAxis::Z, 12.0);
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(zel_Read_XYZ_Position(&x, &y, &z), 1);
    EXPECT_EQ(x, -1500);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 12000);
}

TEST_F(Korrin, ZeroAndMachinePresetSetWhatTheAxisShows)
{
    Machine().MoveBy(SimAxis::X, 3.0);
    EXPECT_EQ(zel_X_Zero(), 1);
    EXPECT_FLOAT_EQ(XLength(), 0.0f);
    Machine().MoveBy(SimAxis::X, 0.25);
    EXPECT_FLOAT_EQ(XLength(), 0.25f);

    EXPECT_EQ(zel_X_MachineE_Present_Fun(500), 1);
    EXPECT_FLOAT_EQ(XLength(), 0.5f);
    Machine().MoveBy(SimAxis::X, -1.0);
    // A preset changes the base, and later movement adds to it: 500 - 1000 = -500.
    EXPECT_EQ(XCount(), -500);
}

TEST_F(Korrin, CentreHalvesThePositionTowardZero)
{
    zel_X_MachineE_Present_Fun(-7);
    EXPECT_EQ(zel_X_Centre(), 1);
    // -7 / 2 is -3 with C++ integer division; a shift or rounding down would give -4.
    EXPECT_EQ(XCount(), -3);
}

TEST_F(Korrin, CentringAfterZeroAtOneEndMakesTheMiddleReadZero)
{
    Machine().SetPosition(SimAxis::Y, 20.0);
    zel_Y_Zero();
    Machine().SetPosition(SimAxis::Y, 180.0);
    // At 180 the axis reads 160 mm from the zero at 20, and centring makes that 80. Moving back 80
    // mm to 100, midway between the ends, then reads 0.
    zel_Y_Centre();
    Machine().SetPosition(SimAxis::Y, 100.0);
    float length = -1.0f;
    zel_Y_Readout(&length);
    EXPECT_FLOAT_EQ(length, 0.0f);
}

struct ReadoutCase {
    float factor;
    int count;
    int expectedCounts;  // the count times the factor, rounded half away from zero
};

// GoogleTest finds this by argument type and prints the case with it instead of its raw bytes.
void PrintTo(const ReadoutCase& c, std::ostream* os) { *os << "Factor" << c.factor << "_Count" << c.count; }

// Korrin is already a testing::Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class KorrinReadout : public Korrin, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(KorrinReadout, ConvertsCountsWithTheMultiplierRoundedToWholeCounts)
{
    const ReadoutCase c = GetParam();
    zel_Set_Resolution_Mul_Factor(c.factor);
    // The preset sets raw counts and does not apply the multiplier, so the readout alone is what
    // is tested.
    zel_X_MachineE_Present_Fun(c.count);
    EXPECT_FLOAT_EQ(XLength(), static_cast<float>(c.expectedCounts) * 0.001f);
}

// The halves show the rounding: 3 * 0.5 = 1.5 gives 2, -1.5 gives -2, and 0.4 falls to 0.
INSTANTIATE_TEST_SUITE_P(Factors, KorrinReadout,
                         ::testing::Values(ReadoutCase{1.0f, 12345, 12345}, ReadoutCase{2.0f, 3, 6},
                                           ReadoutCase{0.5f, 3, 2}, ReadoutCase{0.5f, -3, -2},
                                           ReadoutCase{1.5f, 1, 2}, ReadoutCase{0.4f, 1, 0}));

TEST_F(Korrin, ReadoutIsZeroUntilTheResolutionIsSet)
{
    zel_Set_Display_Resolution(0.0f);
    zel_X_MachineE_Present_Fun(1000);
    // 1000 counts at a resolution of 0 give a length of 0, not an error or a raw count.
    EXPECT_FLOAT_EQ(XLength(), 0.0f);
    float r = -1.0f;
    EXPECT_EQ(zel_Get_Display_Resolution(&r), 1);
    EXPECT_EQ(r, 0.0f);
}

struct PresetCase {
    float resolution;
    float factor;
    float length;
    int expectedCount;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << "Resolution" << c.resolution << "_Factor" << c.factor << "_Length" << c.length; }

class KorrinPreset : public Korrin, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(KorrinPreset, PresetsTheLengthInWholeCountsPerUnit)
{
    const PresetCase c = GetParam();
    zel_Set_Display_Resolution(c.resolution);
    zel_Set_Resolution_Mul_Factor(c.factor);
    EXPECT_EQ(zel_X_Preset(c.length), 1);
    EXPECT_EQ(XCount(), c.expectedCount);
}

// The count is the length divided by resolution times multiplier, with the fraction cut off: 1 /
// (0.001 * 2) = 500 and 1 / 0.003 = 333. With both settings at 0 one count stands for one unit, so
// 7.9 becomes 7.
INSTANTIATE_TEST_SUITE_P(Lengths, KorrinPreset,
                         ::testing::Values(PresetCase{0.001f, 1.0f, 0.5f, 500}, PresetCase{0.001f, 1.0f, -0.25f, -250},
                                           PresetCase{0.002f, 1.0f, 1.0f, 500}, PresetCase{0.001f, 2.0f, 1.0f, 500},
                                           PresetCase{0.0f, 0.0f, 7.9f, 7}, PresetCase{0.003f, 1.0f, 1.0f, 333}));

struct DisplayCase {
    float value;
    int decimals;
    const char* text;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "Value" << c.value << "_Decimals" << c.decimals; }

// Formatting needs neither a session nor the simulated machine, so this suite does not build on
// Korrin.
class KorrinDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(KorrinDisplay, FormatsNineCharactersWithThePointInPlace)
{
    const DisplayCase c = GetParam();
    EXPECT_EQ(zel_Display_X(c.value, c.decimals).str(), c.text);
    EXPECT_EQ(zel_Display_Z(c.value, c.decimals).str(), c.text);
}

// Texts are right-aligned in nine characters and rounded, and the point stays even with 0
// decimals. The last case would take ten characters with its sign, and the nine from the first
// digit on remain.
INSTANTIATE_TEST_SUITE_P(Values, KorrinDisplay,
                         ::testing::Values(DisplayCase{-0.5f, 3, "   -0.500"}, DisplayCase{0.0f, 3, "    0.000"},
                                           DisplayCase{12.3456f, 3, "   12.346"}, DisplayCase{12.3456f, 0, "      12."},
                                           DisplayCase{-3.25f, 2, "    -3.25"}, DisplayCase{0.05f, 1, "      0.1"},
                                           DisplayCase{-1234.5f, 4, "1234.5000"}));

// A suite name of its own, because GoogleTest does not allow a plain TEST in a suite that uses a
// fixture class.
TEST(KorrinDisplayLayout, DigitsThatDoNotFitStayInsideTheNineCharacters)
{
    // The three calls strain the layout differently: too many digits before the point, more
    // decimals than the field is wide, and a negative number of decimals. Just the length is fixed
    // here, not the text.
    EXPECT_EQ(zel_Display_Y(123456789.0f, 3).Length(), 9);
    EXPECT_EQ(zel_Display_Y(1.0f, 12).Length(), 9);
    EXPECT_EQ(zel_Display_Y(1.0f, -4).Length(), 9);
}

TEST_F(Korrin, ReferenceZeroHoldsZeroUntilTheMarkPassesThenCountsFromIt)
{
    const double mark = Machine().Scale(SimAxis::X).ReferenceMark();
    Machine().SetPosition(SimAxis::X, mark + 50.0);
    // Arms the wait for the mark. The stage is 50 mm above it, and the move to 20 mm above does
    // not cross it, so the readout holds 0.
    EXPECT_EQ(zel_X_Ref_Zero(), 1);
    EXPECT_FLOAT_EQ(XLength(), 0.0f);
    Machine().SetPosition(SimAxis::X, mark + 20.0);
    EXPECT_FLOAT_EQ(XLength(), 0.0f);

    Machine().SetPosition(SimAxis::X, mark - 10.0);
    // The mark was passed on the way, so lengths are now distances from it, on either side.
    EXPECT_FLOAT_EQ(XLength(), -10.0f);
    Machine().SetPosition(SimAxis::X, mark + 0.5);
    EXPECT_FLOAT_EQ(XLength(), 0.5f);
}

TEST_F(Korrin, ReferenceRecallEndsWhenTheStageCrossesTheMark)
{
    const double mark = Machine().Scale(SimAxis::Z).ReferenceMark();
    Machine().SetPosition(SimAxis::Z, mark + 0.2);
    zel_Z_Ref_Zero();
    // The operator moves the stage slowly while the library waits.
    Machine().OnDeviceRequest = [] { Machine().MoveBy(SimAxis::Z, -0.01); };

    // The call blocks while it polls the box, so the stage can move just through the hook, 0.01 mm
    // per request. From 0.2 mm above, about 20 requests bring it to the mark.
    EXPECT_EQ(zel_Z_Ref_Recall(), 1);
    // Removed before the readout, whose own requests would move the stage further.
    Machine().OnDeviceRequest = nullptr;
    EXPECT_LT(Machine().Position(SimAxis::Z), mark);
    float z = 0.0f;
    zel_Z_Readout(&z);
    // Half a count of tolerance at 0.001 mm per count.
    EXPECT_NEAR(z, Machine().Position(SimAxis::Z) - mark, 0.0005);
}

TEST_F(Korrin, ReferenceRecallGivesUpWhenTheMarkNeverComes)
{
    int requests = 0;
    Machine().OnDeviceRequest = [&] { ++requests; };
    // Nothing moves the stage here, so the wait ends at its read limit and reports failure. The
    // count is a lower bound, as the call may make other requests too.
    EXPECT_EQ(zel_Y_Ref_Recall(), 0);
    EXPECT_GE(requests, RefRecallReadLimit);
}

TEST_F(Korrin, ReferenceRecallEndsAtOnceWhenTheBoxIsUnplugged)
{
    int requests = 0;
    Machine().OnDeviceRequest = [&] {
        if (++requests == 5)
            Machine().Unplug(*Machine().Find<SimUsbCounterBox>());
    };
    EXPECT_EQ(zel_X_Ref_Recall(), 0);
    // No request follows the one during which the box disappeared; the wait does not run on to its
    // read limit.
    EXPECT_EQ(requests, 5);
}

TEST_F(Korrin, PositionRecallKeepsTheYPositionAndLeavesXAndZAlone)
{
    zel_X_MachineE_Present_Fun(111);
    zel_Y_MachineE_Present_Fun(1234);
    zel_Z_MachineE_Present_Fun(-99);

    // Different presets on the three axes would reveal a recall that touched the wrong one.
    EXPECT_EQ(zel_Y_Position_Recall(), 1);
    // The box restarted its Y counter at 0; the library re-based Y on it.
    EXPECT_EQ(Machine().Find<SimUsbCounterBox>()->Counter(SimAxis::Y).Count(), 0);
    int x = 0, y = 0, z = 0;
    zel_Read_XYZ_Position(&x, &y, &z);
    EXPECT_EQ(x, 111);
    EXPECT_EQ(y, 1234);
    EXPECT_EQ(z, -99);
    Machine().MoveBy(SimAxis::Y, 0.1);
    zel_Read_XYZ_Position(&x, &y, &z);
    // The new base also holds for movement: 1234 + 100 counts for 0.1 mm.
    EXPECT_EQ(y, 1334);
}

TEST_F(Korrin, LatchedReadGivesThePositionsAtTheFootSwitchPress)
{
    ASSERT_EQ(zel_EXTERNAL_READ_ENABLE(), 1);
    zel_Z_MachineE_Present_Fun(1000);
    Machine().SetPosition({120.0, 90.5, 70.0});
    Machine().FireFootSwitch();
    // Moved away after the press, so live positions would differ from the latched ones: X would
    // read -140.
    Machine().SetPosition({10.0, 10.0, 10.0});

    float x = 0, y = 0, z = 0;
    ASSERT_EQ(zel_EXTERNAL_READ_VALUE(&x, &y, &z), 1);
    // The stage started at 150, 100 and 75 mm, where the axes were zeroed: 120 - 150 = -30 and
    // 90.5 - 100 = -9.5. Z adds its preset of 1000 counts, 1 mm, to 70 - 75.
    EXPECT_FLOAT_EQ(x, -30.0f);
    EXPECT_FLOAT_EQ(y, -9.5f);
    EXPECT_FLOAT_EQ(z, 1.0f - 5.0f);

    // With the latch off a press leaves the latched values alone.
    ASSERT_EQ(zel_EXTERNAL_READ_DISABLE(), 1);
    Machine().FireFootSwitch();
    ASSERT_EQ(zel_EXTERNAL_READ_VALUE(&x, &y, &z), 1);
    // A latch at this press would have given 10 - 150 = -140.
    EXPECT_FLOAT_EQ(x, -30.0f);
}

TEST_F(Korrin, PinReadsZeroWhileTheFootSwitchIsPressed)
{
    char pin = 7;
    ASSERT_EQ(zelEXTERNAL_PIN_VALUE_SCALE(&pin), 1);
    EXPECT_NE(pin, 0);
    Machine().PressFootSwitch();
    ASSERT_EQ(zelEXTERNAL_PIN_VALUE_SCALE(&pin), 1);
    EXPECT_EQ(pin, 0);
}

TEST_F(Korrin, FailedCounterReadsAreReported)
{
    Machine().MoveBy(SimAxis::X, 1.0);
    // This good read leaves the library a last count, which the failed readout below falls back
    // on.
    EXPECT_FLOAT_EQ(XLength(), 1.0f);
    Machine().Find<SimUsbCounterBox>()->SetFailing(true);
    Machine().MoveBy(SimAxis::X, 1.0);

    float length = 0.0f;
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(zel_X_Readout(&length), 0);
    // The stage is at 2 mm by now. The variable is written although the status is 0, so a caller
    // must look at the status to know the length is old.
    EXPECT_FLOAT_EQ(length, 1.0f);  // the last count the box delivered
    EXPECT_EQ(zel_Read_XYZ_Position(&x, &y, &z), 0);
    // Setting an axis also needs the box, so these calls report its failure as the reads do.
    EXPECT_EQ(zel_X_Zero(), 0);
    EXPECT_EQ(zel_Y_Centre(), 0);
    EXPECT_EQ(zel_Z_Preset(1.0f), 0);
    EXPECT_EQ(zel_X_Ref_Zero(), 0);
    EXPECT_EQ(zel_EXTERNAL_READ_VALUE(&length, &length, &length), 0);
}

TEST_F(Korrin, FirmwareWordsTravelMostSignificantByteFirst)
{
    ASSERT_EQ(zel_WRITE_ESATC_ADDR(0x00012345), 1);
    // Goes to the address written just before. Its four bytes all differ, so any wrong byte order
    // shows.
    ASSERT_EQ(zel_WRITE_ESATC_DATA(0xA1B2C3D4), 1);
    // Checked in the box itself: writing and reading back with the same wrong order would still
    // agree.
    EXPECT_EQ(Machine().Find<SimUsbCounterBox>()->FirmwareWord(0x00012345), 0xA1B2C3D4u);
    unsigned word = 0;
    ASSERT_EQ(zel_READ_ESATC_SDATA(0x00012345, &word), 1);
    EXPECT_EQ(word, 0xA1B2C3D4u);

    int x = 1, y = 1, z = 1;
    Machine().MoveBy(SimAxis::Z, -0.003);
    ASSERT_EQ(zel_READ_ESATC_DATA(&x, &y, &z), 1);
    // A negative count has to keep its sign when it is put together from bytes.
    EXPECT_EQ(z, -3);
}

TEST_F(Korrin, DeviceDescriptorIsTheBoxes)
{
    USB_DEVICE_DESCRIPTOR d{};
    ASSERT_EQ(zelGetUSB_DEVICE_DESCRIPTOR(&d), 1);
    // The USB standard fixes a device descriptor at 18 bytes and gives it descriptor type 1.
    EXPECT_EQ(d.bLength, 18);
    EXPECT_EQ(d.bDescriptorType, 1);
    EXPECT_EQ(d.idVendor, SimUsbCounterBox::VendorId);
    EXPECT_EQ(d.idProduct, SimUsbCounterBox::ProductId);
}

}  // namespace
