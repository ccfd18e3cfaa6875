// SPC items: subgroups, chart limits, capability indices and the item record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "spc/SpcStatistic.h"
#include "support/SpcItem.h"
#include "texts/VmMessage.h"

namespace {

// Every test starts with the default display pattern and leaves the global
// table as it found it.
class SpcItem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old pattern has to be saved before the assignment below overwrites it. The pattern
        // matters to the figures and not just to their display: Pp rounds the values to its
        // decimals.
        savedFormat_ = VmMessage->DroFormat;
        VmMessage->DroFormat = "0.000";
    }
    // GoogleTest runs this after a failed assertion as well, so a test may change DroFormat
    // without restoring it.
    void TearDown() override { VmMessage->DroFormat = savedFormat_; }

    // Mind the order of the limits: upper comes before lower, here and in MakeSpcItem.
    static TSpcStatistic Define(int n, double nominal, double upper, double lower)
    {
        return MakeSpcItem("Hole", n, nominal, upper, lower);
    }
    // Feeds the values in list order and returns what AddValue answered for each one, so a test
    // can see which value completed a subgroup.
    static std::vector<bool> AddAll(TSpcStatistic& item, std::initializer_list<double> values)
    {
        std::vector<bool> results;
        for (double v : values) results.push_back(item.AddValue(v));
        return results;
    }
    static std::string Record(const TSpcStatistic& item)
    {
        std::ostringstream out;
        item.Write(out);
        return out.str();
    }
    // Reads into a newly made item, so whatever a test finds in the result came from the record or
    // was derived from it. A refused record leaves here as an ESpcError.
    static TSpcStatistic ReadBack(const std::string& record)
    {
        std::istringstream in(record);
        TSpcStatistic item;
        item.Read(in);
        return item;
    }

private:
    AnsiString savedFormat_;
};

// One check serves all three chart kinds. CLX, UCLX and LCLX belong to the mean or median chart;
// CLR, UCLR and LCLR belong to the range chart or, for X-S, to the standard deviation chart.
void ExpectLimits(const TSpcLimits& actual, const TSpcLimits& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.CLX, expected.CLX, 1e-9);
    EXPECT_NEAR(actual.UCLX, expected.UCLX, 1e-9);
    EXPECT_NEAR(actual.LCLX, expected.LCLX, 1e-9);
    EXPECT_NEAR(actual.CLR, expected.CLR, 1e-9);
    EXPECT_NEAR(actual.UCLR, expected.UCLR, 1e-9);
    EXPECT_NEAR(actual.LCLR, expected.LCLR, 1e-9);
}

TSpcLimits Limits(double cl, double ucl, double lcl, double clr, double uclr, double lclr)
{
    // The braces fill the struct by position, so this relies on TSpcLimits declaring centre, upper
    // and lower for X first and then the same three for the spread.
    return TSpcLimits{cl, ucl, lcl, clr, uclr, lclr};
}

// ---------------------------------------------------------------- subgroups

TEST_F(SpcItem, FifthValueOfFiveCompletesTheSubgroup)
{
    TSpcStatistic item = Define(5, 3, 10, -10);
    // None of the first four values completes the subgroup, so AddValue answers false for them and
    // they stay in the open slots.
    EXPECT_EQ(AddAll(item, {1, 2, 3, 4}), std::vector<bool>(4, false));
    EXPECT_TRUE(item.Subgroups.empty());
    EXPECT_EQ(item.OpenCount, 4);

    EXPECT_TRUE(item.AddValue(5));
    ASSERT_EQ(item.Subgroups.size(), 1u);
    EXPECT_EQ(item.OpenCount, 0);
    EXPECT_EQ(item.ValueCount, 5);
    EXPECT_DOUBLE_EQ(item.Mean, 3);
    EXPECT_DOUBLE_EQ(item.Median, 3);
    EXPECT_DOUBLE_EQ(item.Range, 4);
    // The deviations from 3 are -2 -1 0 1 2, so the squares sum to 10 and are divided by n - 1 =
    // 4, which gives 2.5.
    EXPECT_DOUBLE_EQ(item.StdDev, std::sqrt(2.5));
    EXPECT_DOUBLE_EQ(item.LastValue, 5);
    // The range is 4, so the mean's limits are 3 plus and minus 0.577 x 4 = 2.308, and the range's
    // upper limit is 2.115 x 4 = 8.46.
    ExpectLimits(item.Subgroups[0].LimitsXR, Limits(3, 5.308, 0.692, 4, 8.46, 0), "X-R of 1..5");
}

// One group and its expected figures. The size has to match the number of values, since the test
// sets the group's Size from it and fills the slots from the list.
struct GroupCase {
    int size;
    std::vector<double> values;
    double mean, median, range, stdDev;
};

TEST_F(SpcItem, GroupStatisticsOfOddEvenAndSingleGroups)
{
    // The group 1 2 3 10 has an even size, so its median is (2 + 3) / 2 = 2.5. The group 9 1 5 is
    // unsorted: its median is 5, while the value in the middle slot is 1. For the single 7 the
    // divisor n - 1 is 0, and the expected deviation is 0.
    const GroupCase cases[] = {
        {4, {1, 2, 3, 10}, 4, 2.5, 9, std::sqrt(50.0 / 3)},
        {2, {4, 6}, 5, 5, 2, std::sqrt(2.0)},
        {3, {9, 1, 5}, 5, 5, 8, 4},
        {6, {6, 1, 5, 2, 4, 3}, 3.5, 3.5, 5, std::sqrt(3.5)},
        {1, {7}, 7, 7, 0, 0},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.size);
        TSpcBasicMember group;
        group.Size = c.size;
        // The slots are written directly, without AddValue, so Compute depends on nothing but Size
        // and the values set here.
        for (size_t i = 0; i < c.values.size(); ++i) group.Values[i] = c.values[i];
        group.Compute();
        EXPECT_DOUBLE_EQ(group.Mean, c.mean);
        EXPECT_DOUBLE_EQ(group.Median, c.median);
        EXPECT_DOUBLE_EQ(group.Range, c.range);
        EXPECT_NEAR(group.StdDev, c.stdDev, 1e-12);
        // A group computed on its own has no earlier groups to average with, so its centres are
        // its own mean and median.
        EXPECT_DOUBLE_EQ(group.CenterMean, c.mean);
        EXPECT_DOUBLE_EQ(group.CenterMedian, c.median);
    }
}

// The values 0, 1, ..., s-1 as one subgroup of each size: the limits use the
// factor row of that size.
struct SizeCase {
    // The spread columns follow from the data: for the values 0 to s - 1 the range is s - 1, the
    // mean and the median are (s - 1) / 2, and the variance is s(s + 1) / 12, which is 2.5 for
    // size 5.
    int size;
    double uclR, uclMedian, uclXS, uclS, lclS;
};

TEST_F(SpcItem, EachSubgroupSizeUsesItsOwnFactorRow)
{
    // For size 3 the range is 2, and mean, median and s are 1. The upper range limit is then 2.575
    // x 2 = 5.15, the upper median limit 1 + 1.16 x 1.023 x 2 = 3.37336, and the upper X-S limit 1
    // + 1.954 = 2.954. Size 6 is the one row here whose lower limit for s is above 0.
    const SizeCase cases[] = {
        {2, 3.267, 2.38, 0.5 + 2.659 * std::sqrt(0.5), 3.267 * std::sqrt(0.5), 0},
        {3, 5.15, 3.37336, 2.954, 2.568, 0},
        {4, 6.846, 3.88383, 1.5 + 1.628 * std::sqrt(5.0 / 3), 2.266 * std::sqrt(5.0 / 3), 0},
        {5, 8.46, 4.764984, 2 + 1.427 * std::sqrt(2.5), 2.089 * std::sqrt(2.5), 0},
        {6, 10.02, 5.241025, 2.5 + 1.287 * std::sqrt(3.5), 1.97 * std::sqrt(3.5), 0.03 * std::sqrt(3.5)},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        TSpcStatistic item = Define(c.size, 0, 100, -100);
        for (int i = 0; i < c.size; ++i) item.AddValue(i);
        ASSERT_EQ(item.Subgroups.size(), 1u);
        const TSpcBasicStatistic& group = item.Subgroups[0];
        EXPECT_NEAR(group.LimitsXR.UCLR, c.uclR, 1e-9);
        EXPECT_NEAR(group.LimitsXmR.UCLX, c.uclMedian, 1e-9);
        EXPECT_NEAR(group.LimitsXS.UCLX, c.uclXS, 1e-9);
        EXPECT_NEAR(group.LimitsXS.UCLR, c.uclS, 1e-9);
        EXPECT_NEAR(group.LimitsXS.LCLR, c.lclS, 1e-9);
    }
}

// ---------------------------------------------------------------- a worked item

// Subgroup size 3, nominal 5, limits 1 and 9 (band 8, middle 5); subgroups
// {4, 6, 5} (mean 5, median 5, range 2, s 1) and {5, 9, 7} (mean 7, median 7,
// range 4, s 2). Size-3 factors: A2 1.023, A3 1.954, B3 0, B4 2.568, D3 0,
// D4 2.575, E2 1.772, M3 1.16, InvD2 0.5907.
class SpcWorkedItem : public SpcItem {
protected:
    // The base SetUp has to run first: it sets the display pattern, and Pp is worked out with that
    // pattern while the values are added.
    void SetUp() override
    {
        SpcItem::SetUp();
        item = Define(3, 5, 9, 1);
        results = AddAll(item, {4, 6, 5, 5, 9, 7});
    }
    TSpcStatistic item;
    // The answers of AddValue for the six values, kept because they cannot be asked for
    // afterwards.
    std::vector<bool> results;
};

// A row of a check table. The actual figure is copied when the table is built, so a table has to
// be set up after the values it checks were added.
struct Figure {
    const char* name;
    double actual;
    double expected;
};

TEST_F(SpcWorkedItem, NewestSubgroupCarriesTheCumulativeLimits)
{
    // True at the third and the sixth value, where a subgroup of three becomes complete.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false, false, true}));
    ASSERT_EQ(item.Subgroups.size(), 2u);
    const TSpcBasicStatistic& newest = item.Subgroups[1];
    // Means over both subgroups: X-bar 6, R-bar 3, median 6, s-bar 1.5.
    ExpectLimits(newest.LimitsXR, Limits(6, 6 + 1.023 * 3, 6 - 1.023 * 3, 3, 2.575 * 3, 0), "X-R");
    // The median chart takes its width from the mean range times two factors, M3 and A2: 1.16 x
    // 1.023 x 3 = 3.56004 on either side of 6.
    ExpectLimits(newest.LimitsXmR, Limits(6, 6 + 1.16 * 1.023 * 3, 6 - 1.16 * 1.023 * 3, 3, 2.575 * 3, 0), "median-R");
    ExpectLimits(newest.LimitsXS, Limits(6, 6 + 1.954 * 1.5, 6 - 1.954 * 1.5, 1.5, 2.568 * 1.5, 0), "X-S");
    // The first subgroup keeps the limits it had while it was the newest.
    ExpectLimits(item.Subgroups[0].LimitsXR, Limits(5, 5 + 1.023 * 2, 5 - 1.023 * 2, 2, 2.575 * 2, 0), "first X-R");
    // The item's own part is the newest subgroup alone.
    ExpectLimits(item.LimitsXR, Limits(7, 7 + 1.023 * 4, 7 - 1.023 * 4, 4, 2.575 * 4, 0), "own X-R");

    // Ppk is expected with three decimals, while Pp keeps all its digits: 3 / (3 x 1.789) =
    // 0.55897 becomes 0.559. Pp is expected on the item alone, so the newest subgroup's Pp stays
    // 0. The first subgroup has its centre 4 away from both limits, hence the 4 in its Cpk.
    const Figure figures[] = {
        // Deviations from the grand mean 6: -2 0 -1 -1 3 1, squares 16 over 5.
        {"newest OverallStdDev", newest.OverallStdDev, std::sqrt(3.2)},
        {"first OverallStdDev", item.Subgroups[0].OverallStdDev, 1},
        // Ca = (6 - 5) / 4; Cp = 8 / (6 x 3 x 0.5907); Cpk = (9 - 6) / (3 x 3 x 0.5907).
        {"Ca", item.Ca, 0.25},
        {"Cp", item.Cp, 8 / (6 * 3 * 0.5907)},
        {"Cpk", item.Cpk, 3 / (3 * 3 * 0.5907)},
        {"newest Ca", newest.Ca, 0.25},
        {"newest Cp", newest.Cp, 8 / (6 * 3 * 0.5907)},
        {"newest Cpk", newest.Cpk, 3 / (3 * 3 * 0.5907)},
        // All six values: s = sqrt(3.2) = 1.78885 -> 1.789; Pp = 8 / (6 x 1.789).
        {"Pp", item.Pp, 8 / (6 * 1.789)},
        {"Ppk", item.Ppk, 0.559},
        {"newest Pp (item only)", newest.Pp, 0},
        // After the first subgroup: centre 5 in the middle, R 2.
        {"first Ca", item.Subgroups[0].Ca, 0},
        {"first Cp", item.Subgroups[0].Cp, 8 / (6 * 2 * 0.5907)},
        {"first Cpk", item.Subgroups[0].Cpk, 4 / (3 * 2 * 0.5907)},
    };
    // A non-fatal check with the row's name, so one run reports every figure that is off.
    for (const Figure& f : figures) EXPECT_NEAR(f.actual, f.expected, 1e-9) << f.name;
}

TEST_F(SpcWorkedItem, IndividualsLimitsRunOverAllValues)
{
    // The limits of a point cover the values up to and including that point. The centre is the
    // mean so far, and the spread is the mean of the moving ranges so far, of which there is one
    // fewer than there are values.
    const TSpcBasicStatistic& first = item.Subgroups[0];
    const TSpcBasicStatistic& newest = item.Subgroups[1];
    // Moving ranges 0 2 1 | 0 4 2 (the second subgroup starts from 5, the last
    // value of the first).
    EXPECT_EQ(std::vector<double>(first.MovingRanges.begin(), first.MovingRanges.begin() + 3),
              (std::vector<double>{0, 2, 1}));
    // Just the first three slots are compared, because the arrays have room for larger subgroups.
    // The leading 0 here is |5 - 5| across the subgroup boundary, while the 0 of the first
    // subgroup means that no value came before.
    EXPECT_EQ(std::vector<double>(newest.MovingRanges.begin(), newest.MovingRanges.begin() + 3),
              (std::vector<double>{0, 4, 2}));

    // One value has no moving range, so nothing but the centre is set.
    ExpectLimits(first.PointLimits[0], Limits(4, 0, 0, 0, 0, 0), "first value");
    ExpectLimits(first.PointLimits[1], Limits(5, 5 + 1.772 * 2, 5 - 1.772 * 2, 2, 2.575 * 2, 0), "value 2");
    // The moving ranges 2 and 1 average 1.5, so the limits stand 1.772 x 1.5 = 2.658 away from the
    // mean 5.
    ExpectLimits(first.PointLimits[2], Limits(5, 5 + 1.772 * 1.5, 5 - 1.772 * 1.5, 1.5, 2.575 * 1.5, 0), "value 3");
    // Value 4: mean of 4 6 5 5 = 5, moving ranges 2 1 0 -> 1.
    ExpectLimits(newest.PointLimits[0], Limits(5, 5 + 1.772, 5 - 1.772, 1, 2.575, 0), "value 4");
    // Value 5: 29 / 5, ranges 7 / 4.
    ExpectLimits(newest.PointLimits[1], Limits(5.8, 5.8 + 1.772 * 1.75, 5.8 - 1.772 * 1.75, 1.75, 2.575 * 1.75, 0),
                 "value 5");
    // Value 6: 36 / 6, ranges 9 / 5.
    ExpectLimits(newest.PointLimits[2], Limits(6, 6 + 1.772 * 1.8, 6 - 1.772 * 1.8, 1.8, 2.575 * 1.8, 0), "value 6");
}

TEST_F(SpcWorkedItem, OpenValueGetsItsMovingRangeAndRunningCentreOnly)
{
    // Taken before the open value is added: Cp comes from complete subgroups here and must not
    // move until the next one is complete.
    const double cpBefore = item.Cp;
    EXPECT_FALSE(item.AddValue(8));
    EXPECT_EQ(item.OpenCount, 1);
    EXPECT_EQ(item.ValueCount, 7);
    EXPECT_DOUBLE_EQ(item.MovingRanges[0], 1);          // |8 - 7|
    EXPECT_DOUBLE_EQ(item.PointLimits[0].CLX, 44.0 / 7);  // (36 + 8) / 7
    // Compared exactly, since an untouched figure keeps its last bit.
    EXPECT_EQ(item.Cp, cpBefore);
}

// ---------------------------------------------------------------- limits and counts

TEST_F(SpcItem, ValuesOnALimitAreInsideAndBeyondAreCounted)
{
    struct Case {
        double value;
        int out;
    };
    // 10.5 and 9.5 are the limits themselves. The values 0.0000001 beyond them show that the
    // comparison has no tolerance of its own.
    const Case cases[] = {{10.5, 0}, {9.5, 0}, {10.5000001, 1}, {9.4999999, 1}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TSpcStatistic item = Define(5, 10, 10.5, 9.5);
        item.AddValue(c.value);
        EXPECT_EQ(item.OutOfLimitCount, c.out);
        // With one value in a new item the ratio is the count over 1, so the same number serves
        // for both checks.
        EXPECT_DOUBLE_EQ(item.OutRatio, c.out);
    }
}

TEST_F(SpcItem, OutRatioOfOneInThreeSurvivesTheRecord)
{
    TSpcStatistic item = Define(2, 10, 10.5, 9.5);
    // 10.6 is the one value above 10.5. The 9.9 stays open and still counts in the divisor: 1 / 3,
    // not 1 / 2.
    AddAll(item, {10.2, 10.6, 9.9});
    EXPECT_DOUBLE_EQ(item.OutRatio, 1.0 / 3);
    // The record has the two counts but no line for the ratio, so reading has to work it out
    // again.
    const TSpcStatistic back = ReadBack(Record(item));
    EXPECT_EQ(back.OutOfLimitCount, 1);
    EXPECT_DOUBLE_EQ(back.OutRatio, 1.0 / 3);
}

TEST_F(SpcItem, ZeroToleranceBandGivesCaOneAndCpZero)
{
    // Half the tolerance band is the divisor of Ca and is 0 here. The mean 5 lies exactly on the
    // nominal, and Ca is still expected to be 1 and not 0.
    TSpcStatistic item = Define(2, 5, 5, 5);
    AddAll(item, {4, 6});
    EXPECT_DOUBLE_EQ(item.Ca, 1.0);
    EXPECT_DOUBLE_EQ(item.Cp, 0.0);
    EXPECT_DOUBLE_EQ(item.Cpk, 0.0);
}

TEST_F(SpcItem, EqualValuesHaveNoSpreadAndZeroIndices)
{
    TSpcStatistic item = Define(3, 5, 6, 4);
    AddAll(item, {5.5, 5.5, 5.5, 5.5, 5.5, 5.5});
    // With the range 0 the sigma is 0 too, so Cp, Cpk, Pp and Ppk have nothing to divide by and
    // are expected as 0. Ca needs no spread: (5.5 - 5) / 1 = 0.5.
    EXPECT_DOUBLE_EQ(item.Subgroups.back().CenterRange, 0);
    EXPECT_DOUBLE_EQ(item.Ca, 0.5);
    EXPECT_DOUBLE_EQ(item.Cp, 0);
    EXPECT_DOUBLE_EQ(item.Cpk, 0);
    EXPECT_DOUBLE_EQ(item.Pp, 0);
    EXPECT_DOUBLE_EQ(item.Ppk, 0);
}

TEST_F(SpcItem, CpUsesTheRangeRoundedToFiveDecimals)
{
    // R = 0.000004 rounds to 0: Cp is 0, while Cpk uses R unrounded.
    TSpcStatistic item = Define(2, 1, 2, 0);
    AddAll(item, {1.0, 1.000004});
    EXPECT_DOUBLE_EQ(item.Cp, 0);
    // The factor for size 2 turns the range into sigma, 0.000004 x 0.8865 = 0.000003546.
    const double sigma = 0.000004 * 0.8865;
    // The result is about 94,002, and the tiny range carries the rounding error of 1.000004 - 1,
    // so the tolerance is wider than in the other tests.
    EXPECT_NEAR(item.Cpk, (2 - 1.000002) / (3 * sigma), 1e-3);
}

TEST_F(SpcItem, PpRoundsTheValuesToTheDisplayDigits)
{
    // 0.4 1.6 0.4 1.6: s = 0.69282 -> 0.693 with three decimals; with no
    // decimals the values are 0 2 0 2, s = 1.1547 -> 1.155.
    struct Case {
        const char* format;
        double pp;
    };
    const Case cases[] = {{"0.000", 6 / (6 * 0.693)}, {"0", 6 / (6 * 1.155)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The pattern has to be in place before the values are added, because AddValue leaves Pp
        // already worked out.
        VmMessage->DroFormat = c.format;
        TSpcStatistic item = Define(2, 0, 3, -3);
        AddAll(item, {0.4, 1.6, 0.4, 1.6});
        EXPECT_NEAR(item.Pp, c.pp, 1e-12);
    }
}

// ---------------------------------------------------------------- size 1 and overall capability

TEST_F(SpcItem, SingleValueSubgroupsTakeCapabilityFromAllValues)
{
    // Limits 0 and 4 (middle 2, band 4); values 1 3 3.
    TSpcStatistic item = Define(1, 2, 4, 0);
    // With size 1 every value is a complete subgroup, so AddValue answers true each time and
    // nothing stays open.
    EXPECT_TRUE(item.AddValue(1));
    // One value has no standard deviation, so the overall indices stay 0 until the second value
    // comes.
    EXPECT_EQ(item.Pp, 0);
    EXPECT_EQ(item.Ppk, 0);
    EXPECT_TRUE(item.AddValue(3));
    EXPECT_TRUE(item.AddValue(3));
    ASSERT_EQ(item.Subgroups.size(), 3u);
    EXPECT_EQ(item.OpenCount, 0);

    // Mean 7/3: Ca = (7/3 - 2) / 2; s = sqrt(4/3) = 1.1547005 -> 1.1547 and 1.155.
    const Figure figures[] = {
        {"Ca", item.Ca, 1.0 / 6},
        {"Cp", item.Cp, 4 / (6 * 1.1547)},
        {"Cpk", item.Cpk, 5.0 / 6 * 4 / (6 * 1.1547)},
        {"Pp", item.Pp, 4 / (6 * 1.155)},
        {"Ppk", item.Ppk, 0.481},
        // A single value's moving range spans two values: the factors of size 2.
        {"E2", item.E2, 2.66},
        {"InvD2", item.InvD2, 0.8865},
    };
    for (const Figure& f : figures) EXPECT_NEAR(f.actual, f.expected, 1e-9) << f.name;

    // The moving range reaches across subgroups: nothing before 1, then |3 - 1| = 2, then |3 - 3|
    // = 0. The centres are the running means 1, 4 / 2 and 7 / 3.
    const double ranges[] = {0, 2, 0};
    const double centres[] = {1, 2, 7.0 / 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(item.Subgroups[i].MovingRanges[0], ranges[i]);
        // For size 1 the running upper and lower limits stay 0, unlike for the larger sizes.
        ExpectLimits(item.Subgroups[i].PointLimits[0], Limits(centres[i], 0, 0, 0, 0, 0), "centre only");
    }

    // Reading has to carry the last value from one subgroup to the next; otherwise the moving
    // range 2 of the second subgroup would be lost.
    const TSpcStatistic back = ReadBack(Record(item));
    ASSERT_EQ(back.Subgroups.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(back.Subgroups[i].MovingRanges[0], ranges[i]);
    EXPECT_NEAR(back.Cpk, item.Cpk, 1e-12);
}

TEST_F(SpcItem, OverallCapabilityFollowsEveryValue)
{
    TSpcStatistic item = Define(5, 2, 4, 0);
    // Set before the first value, so that no value is handled the other way.
    item.OverallCapability = true;
    EXPECT_FALSE(item.AddValue(1));
    // True after two of five values: with OverallCapability set, this answer does not mean that a
    // subgroup is complete.
    EXPECT_TRUE(item.AddValue(3));
    // Two values, mean 2, s = sqrt(2) -> 1.41421 and 1.414.
    EXPECT_DOUBLE_EQ(item.Ca, 0);
    EXPECT_NEAR(item.Cp, 4 / (6 * 1.41421), 1e-12);
    EXPECT_NEAR(item.Pp, 4 / (6 * 1.414), 1e-12);

    AddAll(item, {2, 2, 2});
    // The values 1 3 2 2 2 make one subgroup. Its third running centre is (1 + 3 + 2) / 3 = 2.
    ASSERT_EQ(item.Subgroups.size(), 1u);
    // The cumulative update does not run: the running limits stay empty.
    EXPECT_DOUBLE_EQ(item.Subgroups[0].PointLimits[2].CLX, 2);
    EXPECT_DOUBLE_EQ(item.Subgroups[0].PointLimits[2].UCLX, 0);
}

TEST_F(SpcItem, ResetStartsTheRunningLimitsAgain)
{
    TSpcStatistic item = Define(2, 5, 9, 1);
    // Two complete subgroups and one open value, so Reset has to empty both the list and the
    // slots.
    AddAll(item, {4, 6, 5, 7, 8});
    item.Name = "kept";
    item.Reset();
    EXPECT_EQ(item.Name, "kept");
    // Reset puts the size back to 5 and the element number to 1, but keeps the name.
    EXPECT_EQ(item.SubgroupSize, 5);
    EXPECT_EQ(item.ElementNumber, 1);
    EXPECT_EQ(item.ValueCount, 0);
    EXPECT_EQ(item.OpenCount, 0);
    EXPECT_TRUE(item.Subgroups.empty());
    EXPECT_EQ(item.Cp, 0);
    EXPECT_EQ(item.Values[0], 0);

    // The size and the limits are given again because Reset has taken the item's own settings
    // away; with size 5 the two values below would complete no subgroup.
    item.SubgroupSize = 2;
    item.UpperLimit = 9;
    item.LowerLimit = 1;
    // If the running sums had outlived Reset, the centre would still contain 4, 6, 5, 7 and 8.
    AddAll(item, {2, 5});
    // First value 2, then 5: centre 3.5, moving range 3.
    ExpectLimits(item.Subgroups[0].PointLimits[1], Limits(3.5, 3.5 + 2.66 * 3, 3.5 - 2.66 * 3, 3, 3.267 * 3, 0),
                 "after reset");
}

TEST_F(SpcItem, SubgroupSizeTheSlotsCannotHoldIsRefused)
{
    for (int n : {0, -1, 7, 9}) {
        SCOPED_TRACE(n);
        // The item itself can be made with such a size; it is AddValue that refuses it, before it
        // counts or stores the value.
        TSpcStatistic item = Define(n, 0, 1, -1);
        EXPECT_THROW(item.AddValue(0.5), ESpcError);
        EXPECT_EQ(item.ValueCount, 0);
        EXPECT_EQ(item.Values[0], 0);
    }
    // An item whose open subgroup no longer fits a smaller size.
    TSpcStatistic item = Define(5, 0, 1, -1);
    AddAll(item, {0.1, 0.2, 0.3});
    // Three open values already exceed the new size 2, so the open subgroup could never be
    // completed at exactly two values.
    item.SubgroupSize = 2;
    EXPECT_THROW(item.AddValue(0.5), ESpcError);
    // The three values from before are still counted, and the refused one is not.
    EXPECT_EQ(item.ValueCount, 3);
}

// ---------------------------------------------------------------- the record

TEST_F(SpcItem, RecordHoldsOneFieldPerLine)
{
    TSpcStatistic item = Define(2, 10, 10.5, 9.5);
    item.Name = "D1";
    item.ElementNumber = 3;
    AddAll(item, {10.2, 10.6, 9.9});
    // The twelve fields are name, key, size, element number, nominal, upper and lower tolerance,
    // upper and lower limit, value count, out-of-limit count and number of complete subgroups. The
    // values follow, subgroups first and the open 9.9 last.
    EXPECT_EQ(Record(item),
              "D1\nCircle_Diameter\n2\n3\n10\n0.5\n-0.5\n10.5\n9.5\n3\n1\n1\n"
              "10.2\n10.6\n"
              "9.9\n");
}

TEST_F(SpcItem, RecordKeepsEveryDigitAndOrdinaryValuesStayShort)
{
    struct Case {
        double value;
        const char* text;  // as the record line holds it
    };
    // Each text is the shortest one that reads back as the same double: 0.1 + 0.2 needs 17 digits,
    // while 150.1234 stays as it was typed.
    const Case cases[] = {
        {150.1234, "150.1234"},
        {10.1234567, "10.1234567"},
        {9.87654321, "9.87654321"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-149.5, "-149.5"},
        {1e-05, "1e-05"},
        {1e21, "1e+21"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_TRUE_MIN, "5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The value as nominal, as both limits and as the one value of a
        // subgroup of one.
        TSpcStatistic item = Define(1, c.value, c.value, c.value);
        item.AddValue(c.value);
        const std::string record = Record(item);
        // The line breaks on both sides make the text match a whole line and not a part of a
        // longer number.
        EXPECT_NE(record.find(std::string("\n") + c.text + "\n"), std::string::npos) << record;
        const TSpcStatistic back = ReadBack(record);
        // Exact comparison from here on, as a tolerance would hide a lost digit.
        EXPECT_EQ(back.Nominal, c.value);
        EXPECT_EQ(back.UpperLimit, c.value);
        EXPECT_EQ(back.LowerLimit, c.value);
        EXPECT_EQ(back.Subgroups[0].Values[0], c.value);
        EXPECT_EQ(Record(back), record);
    }
}

// Values with four decimals and a last digit that is not 0, around 150 mm:
// each line is already the shortest text of its number.
std::string FourDecimals(int i)
{
    // 7919 has no common factor with 3000, so i runs through all 3000 remainders before one
    // repeats. The product stays below 127 million for the 16,003 values and fits an int.
    const int tenThousandths = 1 + (i * 7919) % 3000;  // 0.0001 to 0.3000
    // A last digit 0 would be dropped on writing, as 0.1920 becomes 0.192, so such a number is
    // raised by one. For i = 1 that is 1920, raised to 1921.
    const int tail = tenThousandths % 10 == 0 ? tenThousandths + 1 : tenThousandths;
    char text[32];
    // Odd tails go to 150 and even ones to 149, which puts values beyond both limits of the large
    // record: 150.1921 is above 150.125, and an even tail below 1250 is under 149.125.
    std::snprintf(text, sizeof text, "%d.%04d", 149 + tail % 2, tail);
    return text;
}

TEST_F(SpcItem, LargeRecordReadsAndWritesBackByteForByte)
{
    // 16,000 values of subgroup size 5 with three open values, a tolerance
    // band that some values leave, and quoted texts.
    const int count = 16003;
    // The name stands in quotes because it begins with a blank. The tolerances and limits are
    // exact binary fractions, so they come back as the same text.
    std::string record = "\" Bore 1\"\nCircle_Diameter\n5\n12\n150\n0.125\n-0.875\n150.125\n149.125\n" +
                         std::to_string(count) + "\n";
    std::string values;
    int out = 0;
    for (int i = 0; i < count; ++i) {
        const std::string v = FourDecimals(i);
        const double x = std::stod(v);
        // The same strict comparison as the item's own count: a value on a limit is not out.
        out += x > 150.125 || x < 149.125;
        values += v + "\n";
    }
    // Makes sure that the data does leave the band; with no value out, the count below would prove
    // little.
    ASSERT_GT(out, 0);
    // The division drops the remainder: 16003 / 5 = 3200 complete subgroups, and three values stay
    // open.
    record += std::to_string(out) + "\n" + std::to_string(count / 5) + "\n" + values;

    const TSpcStatistic item = ReadBack(record);
    EXPECT_EQ(item.ValueCount, count);
    EXPECT_EQ(item.OutOfLimitCount, out);
    EXPECT_EQ(item.Subgroups.size(), 3200u);
    EXPECT_EQ(item.OpenCount, 3);
    EXPECT_EQ(item.Name, " Bore 1");
    // The whole text is compared, so a changed digit, a missing line or a different order would
    // show.
    EXPECT_EQ(Record(item), record);
}

// Reading a record rebuilds what adding its values one by one leaves, to the
// last bit, for every subgroup size, with and without capability from all
// values, at a subgroup boundary and with open values.
void ExpectSameMember(const TSpcBasicMember& a, const TSpcBasicMember& b)
{
    // Compares the bytes, which is stricter than == for zeros, since 0.0 and -0.0 differ here. It
    // also lets two NaNs with the same bits pass as equal.
    const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const auto sameLimits = [&](const TSpcLimits& x, const TSpcLimits& y) {
        return same(x.CLX, y.CLX) && same(x.UCLX, y.UCLX) && same(x.LCLX, y.LCLX) && same(x.CLR, y.CLR) &&
               same(x.UCLR, y.UCLR) && same(x.LCLR, y.LCLR);
    };
    const struct {
        const char* name;
        double x, y;
    } fields[] = {
        {"Max", a.Max, b.Max}, {"Min", a.Min, b.Min}, {"Mean", a.Mean, b.Mean}, {"Median", a.Median, b.Median},
        {"CenterMedian", a.CenterMedian, b.CenterMedian}, {"CenterMean", a.CenterMean, b.CenterMean},
        {"Range", a.Range, b.Range}, {"CenterRange", a.CenterRange, b.CenterRange}, {"StdDev", a.StdDev, b.StdDev},
        {"CenterStdDev", a.CenterStdDev, b.CenterStdDev}, {"OverallStdDev", a.OverallStdDev, b.OverallStdDev},
        {"Pp", a.Pp, b.Pp}, {"Ca", a.Ca, b.Ca}, {"Cp", a.Cp, b.Cp}, {"Cpk", a.Cpk, b.Cpk},
        {"Ppk", a.Ppk, b.Ppk}, {"LastValue", a.LastValue, b.LastValue},
    };
    // Names the field and prints both values, because EXPECT_TRUE alone would say no more than
    // false.
    for (const auto& f : fields) EXPECT_TRUE(same(f.x, f.y)) << f.name << ": " << f.x << " vs " << f.y;
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_TRUE(sameLimits(a.LimitsXR, b.LimitsXR));
    EXPECT_TRUE(sameLimits(a.LimitsXmR, b.LimitsXmR));
    EXPECT_TRUE(sameLimits(a.LimitsXS, b.LimitsXS));
    // Runs over all slots and not just the used ones, so stale values behind the open ones have to
    // agree as well.
    for (int j = 0; j < SpcMaxSubgroupSize; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(same(a.Values[j], b.Values[j]));
        EXPECT_TRUE(same(a.MovingRanges[j], b.MovingRanges[j]));
        EXPECT_TRUE(sameLimits(a.PointLimits[j], b.PointLimits[j]));
    }
}

TEST_F(SpcItem, ReadingRebuildsExactlyWhatAddingLeaves)
{
    // Four decimals, so this test also takes Pp through a pattern other than the default.
    VmMessage->DroFormat = "0.0000";
    for (int n = 1; n <= SpcMaxSubgroupSize; ++n) {
        for (bool overall : {false, true}) {
            // For n = 5 the counts are 1, 5, 16 and 64: a single value, exactly one subgroup,
            // three subgroups with one value open, and twelve subgroups with four open.
            for (int count : {1, n, 3 * n + 1, 12 * n + n - 1}) {
                SCOPED_TRACE("n " + std::to_string(n) + (overall ? " overall" : "") + " count " +
                             std::to_string(count));
                TSpcStatistic added = Define(n, 150, 150.05, 149.98);
                added.OverallCapability = overall;
                // The sine spreads the values by up to 0.03 around 150, so some fall below 149.98,
                // and the small drift keeps the cycle from repeating exactly.
                for (int i = 0; i < count; ++i) added.AddValue(150 + 0.03 * std::sin(i * 1.7) + 0.00001 * i);

                std::istringstream in(Record(added));
                TSpcStatistic read;
                // The flag is not part of the record, so the reader needs it before Read works the
                // figures out.
                read.OverallCapability = overall;
                read.Read(in);
                ExpectSameMember(read, added);
                EXPECT_EQ(read.OpenCount, added.OpenCount);
                EXPECT_EQ(read.FirstLimitsDone, added.FirstLimitsDone);
                // Fatal, because the loop indexes both lists with the count of the added item.
                ASSERT_EQ(read.Subgroups.size(), added.Subgroups.size());
                for (size_t g = 0; g < added.Subgroups.size(); ++g) {
                    SCOPED_TRACE("subgroup " + std::to_string(g));
                    ExpectSameMember(read.Subgroups[g], added.Subgroups[g]);
                    EXPECT_EQ(read.Subgroups[g].FirstLimitsDone, added.Subgroups[g].FirstLimitsDone);
                }
            }
        }
    }
}

TEST_F(SpcWorkedItem, ReadingTheRecordRebuildsEveryResult)
{
    item.ElementNumber = 4;
    item.AddValue(8);
    item.AddValue(9.5);  // out of limits
    TSpcStatistic back;
    back.Name = "replaced";
    // The target already has a name and a value of its own, so the checks below show that Read
    // replaces the contents and does not add to them.
    back.AddValue(1);
    std::istringstream in(Record(item));
    back.Read(in);

    EXPECT_EQ(back.Name, "Hole");
    EXPECT_EQ(back.Key, "Circle_Diameter");
    EXPECT_EQ(back.SubgroupSize, 3);
    EXPECT_EQ(back.ElementNumber, 4);
    EXPECT_EQ(back.ValueCount, 8);
    EXPECT_EQ(back.OutOfLimitCount, 1);
    // 9.5 lies above the limit 9 and is the one value out of eight, six from the fixture and two
    // added here.
    EXPECT_DOUBLE_EQ(back.OutRatio, 1.0 / 8);
    EXPECT_EQ(back.OpenCount, 2);
    // The tolerances are the limits relative to the nominal: 9 - 5 = 4 and 1 - 5 = -4.
    EXPECT_DOUBLE_EQ(back.UpperTolerance, 4);
    EXPECT_DOUBLE_EQ(back.LowerTolerance, -4);
    ASSERT_EQ(back.Subgroups.size(), 2u);
    for (size_t g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        const TSpcBasicStatistic& a = item.Subgroups[g];
        const TSpcBasicStatistic& b = back.Subgroups[g];
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(b.Values[j], a.Values[j]);
            EXPECT_EQ(b.MovingRanges[j], a.MovingRanges[j]);
            ExpectLimits(b.PointLimits[j], a.PointLimits[j], "running limits");
        }
        ExpectLimits(b.LimitsXR, a.LimitsXR, "X-R");
        ExpectLimits(b.LimitsXmR, a.LimitsXmR, "median-R");
        ExpectLimits(b.LimitsXS, a.LimitsXS, "X-S");
        EXPECT_DOUBLE_EQ(b.Ca, a.Ca);
        EXPECT_DOUBLE_EQ(b.Cp, a.Cp);
        EXPECT_DOUBLE_EQ(b.Cpk, a.Cpk);
    }
    // The two open values sit in the item's own slots and not in a subgroup, so they need a loop
    // of their own.
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(back.Values[j], item.Values[j]);
        EXPECT_EQ(back.MovingRanges[j], item.MovingRanges[j]);
        EXPECT_DOUBLE_EQ(back.PointLimits[j].CLX, item.PointLimits[j].CLX);
    }
    EXPECT_DOUBLE_EQ(back.Ca, item.Ca);
    EXPECT_DOUBLE_EQ(back.Cp, item.Cp);
    EXPECT_DOUBLE_EQ(back.Cpk, item.Cpk);
    EXPECT_DOUBLE_EQ(back.Pp, item.Pp);
    EXPECT_DOUBLE_EQ(back.Ppk, item.Ppk);
    EXPECT_EQ(Record(back), Record(item));
}

TEST_F(SpcItem, AnyNameAndKeySurviveTheRecord)
{
    const char* texts[] = {"Hole 1", "", "  leading", "trailing ", "   ", "\"quoted\"", "say \"hi\"",
                           "a\\b \\n", "two\nlines", "cr\r", "tab\tinside", "直徑 1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TSpcStatistic item = Define(2, 0, 1, -1);
        item.Name = text;
        item.Key = text;
        AddAll(item, {0.5, 0.25, 0.125});
        // Names with a line break have to be written in an escaped form; a raw one would add a
        // line and shift every field after it.
        const std::string record = Record(item);
        // Still one line per field: 12 fields and 3 values.
        EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 15);
        const TSpcStatistic back = ReadBack(record);
        EXPECT_EQ(back.Name.str(), text);
        EXPECT_EQ(back.Key.str(), text);
        EXPECT_EQ(back.ValueCount, 3);
        // The third value stays open with size 2, so it is found in the item's own first slot.
        EXPECT_EQ(back.Values[0], 0.125);
    }
    // Ordinary texts are written as they stand.
    TSpcStatistic item = Define(2, 0, 1, -1);
    item.Name = "Hole 1";
    // Seven characters are the name and its line break, which shows that no quotes were put around
    // it.
    EXPECT_EQ(Record(item).substr(0, 7), "Hole 1\n");
}

TEST_F(SpcItem, ReadsRecordsWrittenByEarlierVersions)
{
    // A project file as earlier versions wrote it: the count, then two records
    // whose texts stand as they are (one with blanks, one with CR LF ends).
    const std::string file =
        "2\n"
        "Hole 1 top\nCircle_Diameter\n2\n1\n10\n0.05\n-0.05\n10.05\n9.95\n3\n1\n1\n10.01\n10.06\n9.99\n"
        "Slot\r\nLine_Length\r\n1\r\n2\r\n20\r\n0.1\r\n-0.1\r\n20.1\r\n19.9\r\n2\r\n0\r\n2\r\n20\r\n20.05\r\n";
    std::istringstream in(file);
    // The extraction stops right after the 2, so the first Read still meets the end of that line
    // and must not take it for an empty name.
    int count = 0;
    in >> count;
    ASSERT_EQ(count, 2);
    // Both items read from the same stream, so the first has to stop exactly behind its own three
    // values for the second to find its name.
    TSpcStatistic first, second;
    first.Read(in);
    second.Read(in);

    EXPECT_EQ(first.Name, "Hole 1 top");
    EXPECT_EQ(first.Key, "Circle_Diameter");
    EXPECT_EQ(first.ValueCount, 3);
    // 10.06 lies above 10.05; the other two values are inside.
    EXPECT_EQ(first.OutOfLimitCount, 1);
    EXPECT_DOUBLE_EQ(first.Subgroups[0].Mean, 10.035);
    EXPECT_EQ(first.Values[0], 9.99);

    // The carriage returns of the second record must not end up in the texts.
    EXPECT_EQ(second.Name, "Slot");
    EXPECT_EQ(second.Key, "Line_Length");
    EXPECT_EQ(second.SubgroupSize, 1);
    EXPECT_EQ(second.ElementNumber, 2);
    ASSERT_EQ(second.Subgroups.size(), 2u);
    EXPECT_NEAR(second.Subgroups[1].MovingRanges[0], 0.05, 1e-12);
}

// A valid record of subgroup size 3 with one subgroup and one open value; each
// hostile case replaces one line or cuts the record short.
const std::vector<std::string> ValidLines = {"Hole", "Circle_Diameter", "3", "1", "5", "4", "-4", "9", "1",
                                             "4", "0", "1", "4", "6", "5", "8"};

// The last line gets its line break too, and an empty list gives an empty string, which is the
// empty stream case.
std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// One damage to the valid record: a replaced line, a cut, or neither field used. The message is a
// part of the refusal text and ties the error to the damaged field.
struct HostileCase {
    const char* what;
    int line;  // index into ValidLines, -1 for none
    const char* text;
    size_t keepLines;  // the record is cut after this many lines
    const char* message;
};

TEST_F(SpcItem, DamagedOrHostileRecordIsRefusedAndLeavesTheItem)
{
    const size_t all = ValidLines.size();
    // The counts are checked against each other: 5 values out of 4 cannot be outside, and 4 values
    // of size 3 make one subgroup, not 2. Cutting after 12 lines keeps all the fields and drops
    // every value.
    const HostileCase cases[] = {
        {"size 0", 2, "0", all, "subgroup size 0"},
        {"size 7", 2, "7", all, "subgroup size 7"},
        {"size 9", 2, "9", all, "subgroup size 9"},
        {"size no integer", 2, "3.5", all, "subgroup size"},
        {"size a word", 2, "three", all, "subgroup size"},
        {"negative element", 3, "-2", all, "element number"},
        {"nominal a word", 4, "five", all, "nominal"},
        {"negative value count", 9, "-4", all, "value count"},
        {"more out values than values", 10, "5", all, "out-of-limit count"},
        {"negative out count", 10, "-1", all, "out-of-limit count"},
        {"subgroup count does not match", 11, "2", all, "complete subgroups"},
        {"value overflows a double", 13, "1e999", all, "value"},
        {"value not a number", 13, "nan", all, "value"},
        {"value a word", 14, "x", all, "value"},
        {"two numbers on a line", 12, "4 6", all, "value"},
        {"open value missing", -1, "", all - 1, "ends before"},
        {"cut after the counts", -1, "", 12, "ends before"},
        {"cut after the key", -1, "", 2, "ends before its subgroup size"},
        {"empty stream", -1, "", 0, "ends before its name"},
    };

    // One item takes all the cases in turn, so a refusal that left a trace would show at once in
    // the checks at the end of the loop.
    TSpcStatistic item = ReadBack(Join(ValidLines));
    ASSERT_EQ(item.ValueCount, 4);
    const std::string before = Record(item);
    const double cpBefore = item.Cp;
    // A Cp of 0 would be no different from that of an emptied item, so the check that it is kept
    // needs a real figure.
    ASSERT_NE(cpBefore, 0);

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = ValidLines;
        // The index -1 stands for no replacement and must not reach the vector.
        if (c.line >= 0) lines[c.line] = c.text;
        // The minimum keeps resize from lengthening the list with empty lines.
        lines.resize(std::min(c.keepLines, lines.size()));
        std::istringstream in(Join(lines));
        try {
            item.Read(in);
            // Reached only when Read did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "record accepted";
        } catch (const ESpcError& e) {
            EXPECT_NE(std::string(e.what()).find("SPC record refused"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The record covers the fields and the values; Cp is compared separately because it is
        // worked out and not written.
        EXPECT_EQ(Record(item), before);
        EXPECT_EQ(item.Cp, cpBefore);
    }
}

}  // namespace
