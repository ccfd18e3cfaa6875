/*
 * Checks what the counter card base class does with raw device values, using a test card whose
 * device and latch values are set by hand. A live reading passes through sign, compensation and
 * plane transform in that order, and the inch value is derived from the result. A latched reading
 * stops before the plane. The reference search tests drive the same reading path through a hook
 * that plays the operator moving over the marks, and check that signs and compensation are right
 * again afterwards.
 */
#include "machine/CounterCard.h"

#include "MachineTest.h"
#include "TestCounterCard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stretches X by 0.01 %: 50 becomes 50.005. SetEnabled comes last because it takes the active axes
// from the configured flags.
void CompensateX(TCounterCard& card)
{
    card.Compensation.RulerReadouts[0] = {0, 100};
    card.Compensation.CalibratedValues[0] = {0, 100.01f};
    card.Compensation.ConfiguredAxes[0] = true;
    card.Compensation.SetEnabled(true);
}

class CounterReadout : public EnglishMessages {
protected:
    TTestCounterCard card;
};

}  // namespace

TEST_F(CounterReadout, NegatesEachAxisWhoseSignFlagIsSet)
{
    card.Device[0] = 12.5f;
    card.Device[1] = -3.25f;
    card.Device[2] = 40.0f;
    EXPECT_EQ(card.Readout(0), -12.5);
    EXPECT_EQ(card.Readout(1), 3.25);
    EXPECT_EQ(card.Readout(2), -40.0);
    card.AxisSign[1] = false;
    EXPECT_EQ(card.Readout(1), -3.25);
    EXPECT_EQ(card.LastReadout[0], -12.5f);
    // The stored value follows the sign in force at the latest read, so it shows -3.25 and no
    // longer 3.25.
    EXPECT_EQ(card.LastReadout[1], -3.25f);
}

TEST_F(CounterReadout, CompensatesAfterTheSignOnlyTheAxesSwitchedOn)
{
    // A table that is not symmetric about 0, so the order of sign and
    // compensation shows: 20 corrects to 20.01, -20 to -20.03.
    card.Compensation.RulerReadouts[0] = {10, 20};
    card.Compensation.CalibratedValues[0] = {0, 10.01f};
    card.Compensation.ConfiguredAxes[0] = true;
    card.Compensation.SetEnabled(true);
    card.Device[0] = -20.0f;
    card.Device[1] = -20.0f;
    // With the two steps swapped, -20 would first become -20.03 and then read 20.03.
    EXPECT_FLOAT_EQ(static_cast<float>(card.Readout(0)), 20.01f);
    EXPECT_EQ(card.Readout(1), 20.0);
    card.Compensation.SetEnabled(false);
    EXPECT_EQ(card.Readout(0), 20.0);
}

TEST_F(CounterReadout, InchDisplayLeavesReadoutInCompensatedMillimetres)
{
    CompensateX(card);
    card.InchDisplay = true;
    card.Device[0] = -50.0f;
    EXPECT_FLOAT_EQ(static_cast<float>(card.Readout(0)), 50.005f);
    // The factor is applied to the float result widened to double, so the expected value is built
    // the same way.
    EXPECT_DOUBLE_EQ(card.ReadoutInch(0), static_cast<double>(50.005f) * 0.0393700787401574);
}

TEST_F(CounterReadout, ReadoutInchIsNotRoundedToSinglePrecision)
{
    card.AxisSign[0] = false;
    card.Device[0] = 25.4f;
    // 25.4f is slightly below 25.4, so the product is just under 1. Exact comparison in double
    // catches a result that was rounded to float on the way.
    EXPECT_EQ(card.ReadoutInch(0), static_cast<double>(25.4f) * 0.0393700787401574);
    EXPECT_NEAR(card.ReadoutInch(0), 1.0, 1e-6);
}

TEST_F(CounterReadout, PlaneTransformReadsAllAxesAndKeepsThemUntransformed)
{
    for (bool& sign : card.AxisSign)
        sign = false;
    CalibrateHorizontalPlane(card);
    card.Device[0] = 20.0f;
    card.Device[1] = 10.0f;
    card.Device[2] = 5.0f;
    // One call for Y has to read all three axes, because the transformed Y depends on X as well.
    // The read counts are checked right after it, before further readouts raise them.
    EXPECT_NEAR(card.Readout(1), -10 / std::sqrt(2.0), 1e-6);
    EXPECT_EQ(card.Reads[0], 1);
    EXPECT_EQ(card.Reads[1], 1);
    EXPECT_EQ(card.Reads[2], 1);
    EXPECT_EQ(card.LastReadout[0], 20.0f);
    EXPECT_EQ(card.LastReadout[1], 10.0f);
    EXPECT_EQ(card.LastReadout[2], 5.0f);
    // With Y at 10, X comes out as (20 - 10) / sqrt(2), about 7.07. The calibrated plane lies at Z
    // 5, so Z reads 0.
    EXPECT_NEAR(card.Readout(0), 10 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(card.Readout(2), 0.0, 1e-6);
    // The result is a single-precision value widened.
    const double x = card.Readout(0);
    EXPECT_EQ(x, static_cast<double>(static_cast<float>(x)));
}

TEST_F(CounterReadout, PlaneTransformWorksOnSignedCompensatedPositions)
{
    CalibrateHorizontalPlane(card);
    CompensateX(card);
    card.Device[0] = -50.0f;  // 50.005 after sign and compensation
    card.Device[1] = -10.0f;
    card.Device[2] = -8.0f;
    // The plane gets the finished positions 50.005, 10 and 8, which gives about 28.288 along X and
    // 8 - 5 = 3 in Z. Feeding it raw values would miss both sign and correction.
    const double d = (50.005f - 10.0) / std::sqrt(2.0);
    EXPECT_NEAR(card.Readout(0), d, 1e-5);
    EXPECT_NEAR(card.Readout(2), 3.0, 1e-6);
}

TEST_F(CounterReadout, PlaneEnabledButNotValidReadsAsWithoutPlane)
{
    card.PlaneTransform.Enabled = true;
    card.Device[1] = 7.0f;
    EXPECT_EQ(card.Readout(1), -7.0);
    // Without a valid plane the readout of Y does not touch the X device either.
    EXPECT_EQ(card.Reads[0], 0);
}

TEST_F(CounterReadout, LatchedReadsHaveSignAndCompensationButNeverThePlane)
{
    CalibrateHorizontalPlane(card);
    CompensateX(card);
    card.Latched[0] = -50.0f;
    card.Latched[2] = 5.0f;
    EXPECT_FLOAT_EQ(static_cast<float>(card.ExternalReadValue(0)), 50.005f);
    // The sign turns 5 into -5 and nothing more is done, although the plane is enabled.
    EXPECT_EQ(card.ExternalReadValue(2), -5.0);
}

TEST_F(CounterReadout, DeviceWithoutReadingKeepsTheLastPosition)
{
    card.Device[0] = 3.0f;
    EXPECT_EQ(card.Readout(0), -3.0);
    card.Delivers = false;
    card.Device[0] = 4.0f;
    EXPECT_EQ(card.Readout(0), -3.0);
    // Read twice because the kept value already carries its sign; applying the sign again would
    // turn -3 into 3.
    EXPECT_EQ(card.Readout(0), -3.0);
}

// An index outside 0 to 2 answers 0 and must not reach the arrays, which hold three axes.
TEST_F(CounterReadout, AxisOutsideXyzReadsZero)
{
    card.Device[0] = 3.0f;
    EXPECT_EQ(card.Readout(3), 0.0);
    EXPECT_EQ(card.Readout(-1), 0.0);
}

// The operator moves each axis over its mark after the prompt: here the
// "scale" reads 0 for a few polls (the counter armed), then negative, then
// positive past the mark.
class ReferenceSearch : public EnglishMessages {
protected:
    // The base SetUp has to be called explicitly, since this override replaces it.
    void SetUp() override
    {
        EnglishMessages::SetUp();
        card.OnRead = [this](int axis) {
            const int n = ++polls[axis];
            // Reads 1 to 3 give 0, reads 4 and 5 give -1, and read 6 gives 2. Neither zero nor a
            // negative value may end the search.
            card.Device[axis] = n < 4 ? 0.0f : n < 6 ? -1.0f : 2.0f;
        };
    }
    TTestCounterCard card;
    int polls[3] = {0, 0, 0};
};

TEST_F(ReferenceSearch, XyArmsEachAxisWaitsForAPositiveReadingAndRestoresTheSigns)
{
    // One sign differs from the others so that the restore has to bring back the saved values;
    // setting all three to true would fail.
    card.AxisSign[1] = false;
    AnswerOk(4);
    EXPECT_TRUE(card.FindReferenceXY());
    EXPECT_EQ(card.ArmedAxes, (std::vector<int>{0, 1}));
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "After press 'OK', move the table to the left, then to the right!!",
                                   "Set X axis completed!!",
                                   "After press 'OK', move the table to the foreward, then to the backward!!",
                                   "Set Y axis completed!!",
                               }));
    // The search polled unsigned readings until they turned positive.
    EXPECT_EQ(polls[0], 6);
    // Six polls prove the readings were unsigned: with the X sign on, the -1 of the fourth poll
    // would read +1 and end the search there.
    EXPECT_EQ(polls[1], 6);
    EXPECT_EQ(polls[2], 0);
    EXPECT_TRUE(card.AxisSign[0]);
    EXPECT_FALSE(card.AxisSign[1]);
    EXPECT_TRUE(card.AxisSign[2]);
    EXPECT_EQ(card.Readout(0), -2.0);
}

TEST_F(ReferenceSearch, ZSearchesOnlyZ)
{
    AnswerOk(2);
    EXPECT_TRUE(card.FindReferenceZ());
    EXPECT_EQ(card.ArmedAxes, (std::vector<int>{2}));
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "After press 'OK', move the Z axis table to the top, then to the bottom!!",
                                   "Set Z axis completed!!",
                               }));
}

// Whether compensation comes back is decided by StartEnabled, not by its state before the search,
// so it is on afterwards even though it was off when the search began.
TEST_F(ReferenceSearch, CompensationIsSuspendedAndSwitchedOnAgainWhenItStartedEnabled)
{
    CompensateX(card);
    card.Compensation.StartEnabled = true;
    card.Compensation.SetEnabled(false);  // the operator switched it off since
    bool activeDuringSearch = true;
    // Replaces the hook from SetUp; 2 at the first poll ends each axis at once.
    card.OnRead = [&](int axis) {
        activeDuringSearch = activeDuringSearch && card.Compensation.ActiveAxes[0];
        card.Device[axis] = 2.0f;
    };
    AnswerOk(4);
    EXPECT_TRUE(card.FindReferenceXY());
    EXPECT_FALSE(activeDuringSearch);
    EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
    ShownMessages();
}

// With StartEnabled at its default of false the search neither suspends nor restores compensation,
// so X stays corrected throughout. The flag begins as false here and can turn true just by a poll
// that saw X active.
TEST_F(ReferenceSearch, CompensationThatDidNotStartEnabledIsLeftAsItIs)
{
    CompensateX(card);
    bool activeDuringSearch = false;
    card.OnRead = [&](int axis) {
        activeDuringSearch = activeDuringSearch || card.Compensation.ActiveAxes[0];
        card.Device[axis] = 2.0f;
    };
    AnswerOk(2);
    EXPECT_TRUE(card.FindReferenceZ());
    EXPECT_TRUE(activeDuringSearch);
    EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
    ShownMessages();
}

TEST_F(ReferenceSearch, AxisThatNeverPassesItsMarkEndsTheSearchWithItsMessage)
{
    CompensateX(card);
    card.Compensation.StartEnabled = true;
    // X passes its mark at once while Y stays at 0, so the Y search runs to its time limit. The X
    // result stands, but the call as a whole returns false.
    card.OnRead = [&](int axis) { card.Device[axis] = axis == 1 ? 0.0f : 2.0f; };
    AnswerOk(4);
    EXPECT_FALSE(card.FindReferenceXY());
    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{
                                   "After press 'OK', move the table to the left, then to the right!!",
                                   "Set X axis completed!!",
                                   "After press 'OK', move the table to the foreward, then to the backward!!",
                                   "Can not find phase Z index of Y axis, please check if scale ruler in "
                                   "correctly connected",
                               }));
    for (bool sign : card.AxisSign)
        EXPECT_TRUE(sign);
    // The failing path must restore the same state as a successful one, or the operator would go
    // on with unsigned, uncorrected readings.
    EXPECT_TRUE(card.Compensation.ActiveAxes[0]);
}
