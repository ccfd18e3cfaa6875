/*
 * Checks how a tolerance record judges a measured value, how it is written and read as text, and
 * who owns the elements it points to. Evaluate compares a value with limits around a nominal,
 * while EvaluateZone compares it with the upper tolerance alone. Has-flags decide which numbers
 * count, both in the verdict and in the stream, so a number may stay in its field while its flag
 * is off. Copying and clearing treat the plain values and the two element pointers differently.
 */
#include "ElementTestSupport.h"

#include "geometry/Point2D.h"
#include "geometry/StandardValueTolerance.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// Sets each number together with its flag, since a number without its flag is ignored.
TStandardValue_Tolerance Dimension(double nominal, double upper, double lower)
{
    TStandardValue_Tolerance r;
    r.Nominal = nominal;
    r.HasNominal = true;
    r.UpperTolerance = upper;
    r.HasUpperTolerance = true;
    r.LowerTolerance = lower;
    r.HasLowerTolerance = true;
    return r;
}

// An element that tells when it is destroyed, to see who deletes an owned
// element.
class WatchedPoint : public TPoint2D {
public:
    // Keeps a reference, so the flag has to outlive the point; the tests declare it before the
    // record that owns the point.
    explicit WatchedPoint(bool& destroyed) : destroyed_(destroyed) {}
    ~WatchedPoint() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

class ToleranceRecord : public ElementTest {};

}  // namespace

struct DisplayCase {
    const char* Pattern;
    double Value;
    bool Out;
    double Excess;
};

static void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "Pattern" << c.Pattern << "_Value" << std::setprecision(10) << c.Value; }

// Takes only the parameter interface, because TestWithParam would bring in the GoogleTest base
// class a second time beside ElementTest.
class ToleranceAtDisplayPrecision : public ElementTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ToleranceAtDisplayPrecision, RoundsValueAndLimitsBeforeComparing)
{
    const DisplayCase c = GetParam();
    // Has to be set before Evaluate, which rounds by this pattern.
    VmMessage->DroFormat = c.Pattern;
    TStandardValue_Tolerance r = Dimension(10.0, 0.01, 0.01);
    r.Evaluate(c.Value);
    EXPECT_EQ(r.OutOfTolerance, c.Out);
    EXPECT_NEAR(r.Excess, c.Excess, 1e-6);
    // Only the comparison is rounded; the deviation and the stored limits keep full precision.
    EXPECT_DOUBLE_EQ(r.Deviation, c.Value - 10.0);
    EXPECT_DOUBLE_EQ(r.UpperLimit, 10.01);
    EXPECT_DOUBLE_EQ(r.LowerLimit, 9.99);
}

// With three decimals 10.0104 becomes 10.010, equal to the upper limit and still inside, while
// 10.0106 becomes 10.011 and is out by 0.001. With one decimal the limit 10.01 itself becomes
// 10.0, as does 10.04. Excess is negative below the lower limit.
INSTANTIATE_TEST_SUITE_P(NominalTenPlusMinusHundredth, ToleranceAtDisplayPrecision,
                         ::testing::Values(DisplayCase{"0.000", 10.0104, false, 0.0},
                                           DisplayCase{"0.000", 10.0106, true, 0.001},
                                           DisplayCase{"0.000", 9.9896, false, 0.0},
                                           DisplayCase{"0.000", 9.9894, true, -0.001},
                                           DisplayCase{"0.00", 10.014, false, 0.0},
                                           DisplayCase{"0.00", 10.016, true, 0.01},
                                           DisplayCase{"0.0", 10.04, false, 0.0}));

TEST_F(ToleranceRecord, ExcessIsTheSinglePrecisionDifferenceOfTheRoundedValues)
{
    TStandardValue_Tolerance r = Dimension(10.0, 0.01, 0.01);
    r.Evaluate(10.0106);
    // Floats near 10 are 2^-20 apart, so the difference is about 0.00099945 and not 0.001. The
    // exact comparison would fail if the subtraction were done in double.
    EXPECT_EQ(r.Excess, static_cast<double>(10.011f - 10.010f));
}

TEST_F(ToleranceRecord, WithOnlyAnUpperToleranceTheLowerLimitIsTheNominal)
{
    TStandardValue_Tolerance r;
    r.Nominal = 5.0;
    r.HasNominal = true;
    r.UpperTolerance = 0.02;
    r.HasUpperTolerance = true;
    r.Evaluate(4.998);
    EXPECT_TRUE(r.OutOfTolerance);
    EXPECT_NEAR(r.Excess, -0.002, 1e-6);
    r.Evaluate(5.0);
    EXPECT_FALSE(r.OutOfTolerance);
    // A value exactly on the limit sets Excess to zero; one strictly between the limits leaves it
    // as it was, as the next test shows.
    EXPECT_EQ(r.Excess, 0.0);
}

TEST_F(ToleranceRecord, InsideTheLimitsKeepsTheEarlierExcess)
{
    TStandardValue_Tolerance r = Dimension(10.0, 0.01, 0.01);
    r.Evaluate(10.02);
    ASSERT_TRUE(r.OutOfTolerance);
    r.Evaluate(10.005);
    EXPECT_FALSE(r.OutOfTolerance);
    // Still the 0.01 from the value 10.02, so Excess means something only while OutOfTolerance is
    // true.
    EXPECT_NEAR(r.Excess, 0.01, 1e-6);
}

TEST_F(ToleranceRecord, WithoutUpperToleranceAnEarlierVerdictIsWithdrawn)
{
    TStandardValue_Tolerance r = Dimension(10.0, 0.01, 0.01);
    r.Evaluate(10.5);
    ASSERT_TRUE(r.OutOfTolerance);
    // Only the flag is taken away; the number 0.01 stays in UpperTolerance and must no longer
    // count.
    r.HasUpperTolerance = false;
    r.Evaluate(10.5);
    EXPECT_FALSE(r.OutOfTolerance);
    EXPECT_EQ(r.Excess, 0.0);
    EXPECT_DOUBLE_EQ(r.Deviation, 0.5);
}

TEST_F(ToleranceRecord, WithoutNominalTheDeviationStays)
{
    TStandardValue_Tolerance r;
    r.Deviation = 7.0;
    r.Evaluate(3.0);
    EXPECT_EQ(r.Deviation, 7.0);
    EXPECT_FALSE(r.OutOfTolerance);
}

struct ZoneCase {
    double Value;
    bool Out;
    double Excess;
};

static void PrintTo(const ZoneCase& c, std::ostream* os) { *os << "Value" << std::setprecision(10) << c.Value; }

class ToleranceZone : public ElementTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ToleranceZone, IsOutOnlyBeyondTheUpperTolerance)
{
    const ZoneCase c = GetParam();
    TStandardValue_Tolerance r;
    r.UpperTolerance = 0.05;
    r.HasUpperTolerance = true;
    r.EvaluateZone(c.Value);
    EXPECT_TRUE(r.HasNominal);
    // The zone check stores the measured value as the nominal.
    EXPECT_EQ(r.Nominal, c.Value);
    EXPECT_EQ(r.OutOfTolerance, c.Out);
    EXPECT_NEAR(r.Excess, c.Excess, 1e-12);
}

// Excess is the value minus the upper tolerance and is set inside the zone too, as a negative
// number: 0.03 - 0.05 = -0.02.
INSTANTIATE_TEST_SUITE_P(UpperToleranceFiveHundredths, ToleranceZone,
                         ::testing::Values(ZoneCase{0.03, false, -0.02}, ZoneCase{0.05, false, 0.0},
                                           ZoneCase{0.07, true, 0.02}));

TEST_F(ToleranceRecord, ZoneWithoutUpperToleranceHasNoVerdict)
{
    TStandardValue_Tolerance r;
    // Starts from an old verdict to show that it is reset when there is nothing to compare with.
    r.OutOfTolerance = true;
    r.Excess = 1.0;
    r.EvaluateZone(0.4);
    EXPECT_TRUE(r.HasNominal);
    EXPECT_EQ(r.Nominal, 0.4);
    EXPECT_FALSE(r.OutOfTolerance);
    EXPECT_EQ(r.Excess, 0.0);
}

TEST_F(ToleranceRecord, ClearedRecordWritesEightZeroLines)
{
    TStandardValue_Tolerance r = Dimension(1.0, 2.0, 3.0);
    r.HasDatum = true;
    r.DatumIndex = 4;
    r.HasReferenceAngle = true;
    r.ReferenceAngle = 0.5;
    r.OutOfTolerance = true;
    r.Clear();
    EXPECT_FALSE(r.OutOfTolerance);
    EXPECT_EQ(r.DatumIndex, -1);
    std::ostringstream out = RecordStream();
    r.WriteToStream(out);
    // Seven flags and the deviation, which has no flag and is always written. Each flag that is 1
    // adds one line for its number, except the last one.
    EXPECT_EQ(out.str(), "0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST_F(ToleranceRecord, FullRecordWritesFourteenLinesAndReadsBackTheSame)
{
    TStandardValue_Tolerance r = Dimension(12.5, 0.02, 0.01);
    r.HasDatum = true;
    r.DatumIndex = 3;
    r.Deviation = -0.125;
    r.OutOfTolerance = true;
    r.Excess = 0.003;
    r.HasReferenceAngle = true;
    r.ReferenceAngle = 1.0 / 3.0;
    r.HasOwnedElement = true;
    std::ostringstream out = RecordStream();
    r.WriteToStream(out);
    // The order is datum, nominal, upper and lower tolerance, deviation, verdict with excess,
    // reference angle and owned element. One third is cut to twelve digits, so the round trip is
    // compared as text and not by value.
    EXPECT_EQ(out.str(), "1\n3\n1\n12.5\n1\n0.02\n1\n0.01\n-0.125\n1\n0.003\n1\n0.333333333333\n1\n");

    std::istringstream in(out.str());
    TStandardValue_Tolerance back;
    back.ReadFromStream(in);
    EXPECT_FALSE(in.fail());
    std::ostringstream again = RecordStream();
    back.WriteToStream(again);
    EXPECT_EQ(again.str(), out.str());
    EXPECT_EQ(back.DatumIndex, 3);
    EXPECT_TRUE(back.HasOwnedElement);
    // Reading restores only the flag; the element itself is not created, so the flag being true
    // does not mean that the pointer is set.
    EXPECT_EQ(back.OwnedElement, nullptr);
}

TEST_F(ToleranceRecord, ValuesAbsentFromTheFileKeepWhatTheyHeld)
{
    TStandardValue_Tolerance r = Dimension(3.0, 0.1, 0.2);
    r.Excess = 0.7;
    // Only the fifth line carries a number, the deviation; the zeros are flags.
    std::istringstream in("0\n0\n0\n0\n0.5\n0\n0\n0\n");
    r.ReadFromStream(in);
    EXPECT_FALSE(in.fail());
    EXPECT_FALSE(r.HasNominal);
    EXPECT_EQ(r.Nominal, 3.0);
    EXPECT_EQ(r.UpperTolerance, 0.1);
    EXPECT_EQ(r.Excess, 0.7);
    EXPECT_EQ(r.Deviation, 0.5);
}

struct DamagedCase {
    const char* Name;
    std::string Text;
};

static void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.Name; }

class DamagedToleranceRecord : public ElementTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedToleranceRecord, FailsTheStreamAndKeepsTheFieldsNotRead)
{
    TStandardValue_Tolerance r;
    r.Deviation = 9.0;
    r.Excess = 8.0;
    std::istringstream in(GetParam().Text);
    r.ReadFromStream(in);
    EXPECT_TRUE(in.fail());
    // Each damaged text breaks off at or before the nominal, well ahead of the excess.
    EXPECT_EQ(r.Excess, 8.0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedToleranceRecord,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"CutAfterDatumFlag", "1\n"},
                      DamagedCase{"WordForFlag", "yes\n0\n0\n0\n0\n0\n0\n0\n"},
                      DamagedCase{"FractionForDatumIndex", "1\n2.5\n0\n0\n0\n0\n0\n0\n0\n"},
                      DamagedCase{"NumberRunIntoWord", "0\n1\n4.5mm\n0\n0\n0\n0\n0\n0\n"},
                      DamagedCase{"OverlongToken", std::string(100000, '7') + "\n"},
                      DamagedCase{"IntegerOutOfRange", "1\n99999999999\n0\n0\n0\n0\n0\n0\n0\n"}));

TEST_F(ToleranceRecord, OverlongTokenIsNotReadWhole)
{
    const std::string text(100000, '7');
    std::istringstream in(text);
    TStandardValue_Tolerance r;
    r.ReadFromStream(in);
    ASSERT_TRUE(in.fail());
    // On a failed stream tellg returns -1, which would pass the check below without showing
    // anything.
    in.clear();
    EXPECT_LE(in.tellg(), 1000);
}

TEST_F(ToleranceRecord, CopyKeepsTheTargetsDatumAndOwnedElement)
{
    bool destroyed = false;
    TPoint2D datum;
    TStandardValue_Tolerance target;
    target.Datum = &datum;
    target.OwnedElement = std::make_unique<WatchedPoint>(destroyed);
    TStandardValue_Tolerance source = Dimension(1.0, 0.5, 0.5);
    source.HasOwnedElement = true;
    source.DatumIndex = 6;

    // Values and flags come from the source, but both pointers stay the target's own. The flag
    // HasOwnedElement is copied even though no element moves with it.
    target = source;
    EXPECT_EQ(target.Datum, &datum);
    EXPECT_NE(target.OwnedElement, nullptr);
    EXPECT_TRUE(target.HasOwnedElement);
    EXPECT_EQ(target.DatumIndex, 6);
    EXPECT_EQ(target.Nominal, 1.0);
    EXPECT_FALSE(destroyed);

    // A copy-constructed record has no pointers of its own to keep, so both start as null.
    const TStandardValue_Tolerance copy(target);
    EXPECT_EQ(copy.Datum, nullptr);
    EXPECT_EQ(copy.OwnedElement, nullptr);
    EXPECT_TRUE(copy.HasOwnedElement);

    // Clear deletes the owned element but only forgets the datum, which is a local variable here
    // and must not be deleted.
    target.Clear();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(target.OwnedElement, nullptr);
    EXPECT_EQ(target.Datum, nullptr);
    EXPECT_FALSE(target.HasOwnedElement);
}

TEST_F(ToleranceRecord, DestroyingTheRecordDeletesItsOwnedElement)
{
    bool destroyed = false;
    {
        // The inner block ends the record's life before the check, while the flag outside it lives
        // on.
        TStandardValue_Tolerance r;
        r.OwnedElement = std::make_unique<WatchedPoint>(destroyed);
    }
    EXPECT_TRUE(destroyed);
}
