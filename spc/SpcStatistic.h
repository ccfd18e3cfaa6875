// SPC statistics: one control item (the values of one measured quantity of
// one element) grouped into subgroups, with the subgroup statistics, the
// centre lines and limits of the X-R, median-R, X-S and individuals (X-Rm)
// charts, and the capability indices Ca, Cp, Cpk, Pp and Ppk.
//
// These are plain value classes: the SPC window keeps a vector of items and
// copies items by value; each completed subgroup is a copy of the item's
// TSpcBasicStatistic part taken when it completes. The newest subgroup of an
// item carries the item's cumulative centre values and limits.
//
// Figures that are rounded "to the display format" are formatted with the
// current message table's DroFormat and parsed back, read at each use.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/SysUtils.h"

#include <array>
#include <iosfwd>
#include <vector>

// Values, moving ranges and running limits have six slots each, so a
// subgroup holds 1 to 6 values.
constexpr int SpcMaxSubgroupSize = 6;

// The largest magnitude of the standard value and of each of the two limits
// an item is defined with, so that the limits stay within 2e150 and the band
// within 4e150. Every capability index is the band, or a limit's distance
// from a centre value, over a spread: Cp and Pp divide by a spread rounded
// to at least 0.00001 and 0.001, Cpk by the range of the values times 1/d2.
// With this bound they stay finite for values up to 1e150 whose range is
// zero or above 1e-158, far finer than the resolution of a measurement.
// Larger limits make them overflow, and an item whose figures are no numbers
// cannot be shown, judged or read back from its file.
constexpr double SpcMaxLimitMagnitude = 1e150;

// The narrowest band above zero an item is defined with: Ca is a value's
// distance from the band's middle over half the band, and with values and
// limits within 1e150 it stays finite for any band of at least 1e-150. A
// band of zero (both limits on the standard value) is kept: Ca is 1 there.
constexpr double SpcMinBand = 1e-150;

// Raised by TSpcStatistic::Read on a damaged or hostile record and by
// AddValue on an item whose subgroup size cannot be held; the item is left
// exactly as it was.
class ESpcError : public Exception {
public:
    using Exception::Exception;
};

// Centre line and limits of one chart pair: the X chart, then the range,
// standard deviation or moving range chart.
struct TSpcLimits {
    double CLX = 0.0;
    double UCLX = 0.0;
    double LCLX = 0.0;
    double CLR = 0.0;
    double UCLR = 0.0;
    double LCLR = 0.0;
};

// The statistics of one group of values and the control chart factors.
class TSpcBasicMember {
public:
    // Control chart constants, one row per subgroup size 2 to 6 (row s - 2),
    // columns A2, A3, B3, B4, D3, D4, E2, M3, InvD2 (1/d2). These are the
    // program's own figures: D4 is 2.575 and 2.115 for sizes 3 and 5 and M3
    // is 1.09 for size 4.
    static constexpr int FactorRows = 5;
    static constexpr int FactorColumns = 9;
    static constexpr double FactorTable[FactorRows][FactorColumns] = {
        {1.88, 2.659, 0, 3.267, 0, 3.267, 2.66, 1.0, 0.8865},
        {1.023, 1.954, 0, 2.568, 0, 2.575, 1.772, 1.16, 0.5907},
        {0.729, 1.628, 0, 2.266, 0, 2.282, 1.457, 1.09, 0.4857},
        {0.577, 1.427, 0, 2.089, 0, 2.115, 1.29, 1.198, 0.4299},
        {0.483, 1.287, 0.03, 1.97, 0, 2.004, 1.184, 1.135, 0.3946},
    };
    // The row of FactorTable used for a group of `size` values. A single
    // value has no row of its own: its moving range spans two values, so it
    // uses the row of size 2. Throws ESpcError outside 1..6.
    static int FactorRow(int size);

    // Size 5, everything else 0.
    TSpcBasicMember() = default;

    // Every statistic, value, moving range, capability index and limit
    // record to 0; Size and the factor row stay.
    void Clear();
    // Copies the factor row of Size into the nine factor fields, then
    // computes LimitsXR, LimitsXmR and LimitsXS from the centre values.
    void SelectFactors();
    // The group statistics of the first Size entries of Values, then
    // SelectFactors; a group of two or more values also has its five
    // capability indices set to 0. Throws ESpcError when Size is outside 1..6.
    void Compute();
    // The group's first Size values, one per line.
    void WriteValues(std::ostream& out) const;
    // Reads Size values, one number per line, into Values. Throws ESpcError
    // when a line is missing or holds no number; Values then stay as they were.
    void ReadValues(std::istream& in);

    int Size = 5;
    double Max = 0.0;
    double Min = 0.0;
    double Mean = 0.0;
    double Median = 0.0;
    // Centre values used for the limits: the group's own figures, or in the
    // newest subgroup of an item the means over all its subgroups.
    double CenterMedian = 0.0;
    double CenterMean = 0.0;
    double Range = 0.0;
    double CenterRange = 0.0;
    double StdDev = 0.0;  // sample standard deviation, one-pass formula
    double CenterStdDev = 0.0;
    // Moving range per value position: the distance to the previous value.
    std::array<double, SpcMaxSubgroupSize> MovingRanges{};
    // Two-pass sample standard deviation; in the newest subgroup of an item
    // that of all values of all complete subgroups, from Welford's running
    // mean and sum of squared deviations.
    double OverallStdDev = 0.0;
    // The factor row in use.
    double A2 = 0.0;
    double A3 = 0.0;
    double B3 = 0.0;
    double B4 = 0.0;
    double D3 = 0.0;
    double D4 = 0.0;
    double E2 = 0.0;
    double M3 = 0.0;
    double InvD2 = 0.0;
    TSpcLimits LimitsXR;   // X-R chart
    TSpcLimits LimitsXmR;  // median-R chart
    TSpcLimits LimitsXS;   // X-S chart; the R half holds the s chart
    // Running individuals limits per value position.
    std::array<TSpcLimits, SpcMaxSubgroupSize> PointLimits{};
    double Pp = 0.0;
    double Ca = 0.0;
    double Cp = 0.0;
    double Cpk = 0.0;
    double Ppk = 0.0;
    // The group's values in arrival order.
    std::array<double, SpcMaxSubgroupSize> Values{};
    // Last value of a complete group: the previous value of the next
    // subgroup's first moving range.
    double LastValue = 0.0;

protected:
    // Copies the factor row of `size` into the nine factor fields.
    void CopyFactors(int size);
};

// One complete subgroup.
class TSpcBasicStatistic : public TSpcBasicMember {
public:
    // The running X-Rm limits of the first subgroup have been computed.
    bool FirstLimitsDone = false;
};

// One SPC item: its definition, its counters and its complete subgroups. The
// item's own member part holds the statistics of the most recently completed
// subgroup and the values of the open one; its Ca, Cp, Cpk, Pp and Ppk are the
// item's capability indices.
class TSpcStatistic : public TSpcBasicStatistic {
public:
    TSpcStatistic() = default;

    // Starts the same item afresh: every value and result gone, subgroup size
    // 5, element number 1, nominal and limits 0. Name, Key, OutRatio and
    // OverallCapability stay.
    void Reset();
    // Adds one measured value; true when the item's statistics changed and
    // the statistics grid should be refreshed. Throws ESpcError, adding
    // nothing, when SubgroupSize is outside 1..6 or OpenCount does not fit it.
    bool AddValue(double value);

    // The item record of the SPC file, one field per line: name, key,
    // subgroup size, element number, nominal, the two tolerances, the two
    // limits, value count, out-of-limit count, number of complete subgroups,
    // the subgroups' values, the open values. Doubles are written as the
    // shortest text that reads back as the same number. A name or key that
    // would not read back as the one line it is written on (empty, with
    // blanks at either end, with a line break, or starting with a double
    // quote) is written in double quotes with \" \\ \n and \r escapes; other
    // texts are written as they stand.
    void Write(std::ostream& out) const;
    // Reads a record written by Write (or by earlier versions, which wrote
    // every text as it stands) and rebuilds every result from the values, as
    // AddValue leaves them, in time linear in the number of values. The
    // stream may stand at the end of the previous line (after a count read
    // with >>): blank lines before the name are skipped. Throws ESpcError on
    // a damaged or hostile record (a missing line, a field that is no number
    // of its kind, a subgroup size outside 1..6, a negative element number or
    // count, more out-of-limit values than values, a subgroup count that does
    // not match the value count, values whose figures go beyond the range of
    // doubles); the item is then left exactly as it was. OverallCapability is
    // not stored: the item's own flag is kept and used for the rebuild.
    void Read(std::istream& in);
    // The item started afresh from its definition (Name, Key, SubgroupSize,
    // ElementNumber, Nominal, the two limits, OverallCapability) and given
    // the values in order: the tolerances from the limits and the chart
    // factors of the subgroup size set from the start (even without values),
    // every result and counter as AddValue leaves them, to the last bit, in
    // time linear in the number of values.
    // Read rebuilds a record through it, and taking values back out of an
    // item rebuilds the item from the values that remain. Throws ESpcError
    // when SubgroupSize is outside 1..6; the item is then left as it was.
    void Rebuild(const std::vector<double>& values);
    // Every value of the complete subgroups in order, then the open values.
    std::vector<double> AllValues() const { return AllValues(true); }
    // The figures of a complete subgroup (the extremes, the mean and the
    // control limits of the newest one) exist once the item has one.
    bool HasSubgroupFigures() const { return !Subgroups.empty(); }
    // The capability indices are worked out from the second value on: once a
    // subgroup is complete, or after every value with OverallCapability.
    bool HasCapability() const { return ValueCount >= 2 && (OverallCapability || !Subgroups.empty()); }

    AnsiString Name;  // control item name
    // Output-item key of the measured quantity ("Line_Length", "Point2D_X").
    AnsiString Key;
    int SubgroupSize = 5;  // values per subgroup, 1 to 6
    // Number of the followed element, counted from 1 in the document's list.
    int ElementNumber = 0;
    double Nominal = 0.0;
    double UpperTolerance = 0.0;  // UpperLimit - Nominal
    double LowerTolerance = 0.0;  // LowerLimit - Nominal
    double UpperLimit = 0.0;      // USL
    double LowerLimit = 0.0;      // LSL
    // Values in the open subgroup (0 to SubgroupSize - 1); they stand in the
    // item's own Values.
    int OpenCount = 0;
    int ValueCount = 0;
    int OutOfLimitCount = 0;  // values above UpperLimit or below LowerLimit
    double OutRatio = 0.0;    // OutOfLimitCount / ValueCount, 0 without values
    // Capability from all values after every value instead of from the
    // subgroups; the SPC window sets it from a setting.
    bool OverallCapability = false;
    std::vector<TSpcBasicStatistic> Subgroups;

private:
    struct RunningSums;
    void ComputeTolerances();
    // AddValue with the sums over the values taken so far, which it brings up
    // to date.
    bool AddValueWith(double value, RunningSums& sums);
    RunningSums SumsOfValues() const;
    void AddCompleteSubgroup(RunningSums& sums, const TSpcBasicStatistic& group, bool first) const;
    void RoundedSums(RunningSums& sums, double& s1, double& s2) const;
    // completeSum: the sum of the values of the complete subgroups.
    void UpdateOpenSubgroup(int p, double completeSum);
    // before: the sums as they stood before the newest subgroup completed.
    void UpdateSubgroupStatistics(const RunningSums& before, RunningSums& sums);
    void UpdateOverallStatistics(RunningSums& sums);
    void ComputeFirstPointLimits();
    // The sums of the values and of the moving ranges before the newest subgroup.
    void ComputeLastPointLimits(double valueSum, double rangeSum);
    void ComputeCa(double center, TSpcBasicStatistic& subgroup);
    void ComputeCp(TSpcBasicStatistic& subgroup);
    void ComputeCpk(double center, TSpcBasicStatistic& subgroup);
    void ComputePp(RunningSums& sums);
    void ComputePpk();
    void ComputeCapability(double center, TSpcBasicStatistic& subgroup, RunningSums& sums);
    // Every value of the complete subgroups in order, then the open values.
    std::vector<double> AllValues(bool withOpen) const;
};
