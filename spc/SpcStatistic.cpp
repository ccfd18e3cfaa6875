/*
 * Keeps the running statistics of one measured item: each value goes into the open subgroup, and
 * the value that fills it turns it into a stored record with its own figures and control limits.
 * AddValue gathers the sums over earlier values and passes them to AddValueWith, which updates the
 * counters and the running mean first and then the subgroup figures or the overall ones, depending
 * on OverallCapability. Write and Read exchange an item as lines of text; Read replays the values
 * through Rebuild, so derived figures come from the same code as live input. The item's inherited
 * member part doubles as the open subgroup.
 */
#include "spc/SpcStatistic.h"

#include "texts/VmMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// ---------------------------------------------------------------- rounding

// Formats with the pattern and parses the text back; a text that does not
// parse (a pattern with separators, say) leaves the value unrounded.
double RoundByPattern(const TFloatPattern& pattern, double value)
{
    double rounded = 0.0;
    return TryStrToFloat(pattern.Format(value), rounded) ? rounded : value;
}

// The display pattern is parsed again only when the operator changes the
// number of digits; a file of many values rounds each one with it.
double RoundToDisplay(double value)
{
    thread_local AnsiString parsedFrom;
    thread_local std::optional<TFloatPattern> parsed;
    if (!parsed || parsedFrom != VmMessage->DroFormat) {
        // Parsed before parsedFrom is set: if parsing throws, parsed stays empty and the next call
        // tries again instead of using a stale pattern.
        parsed.emplace(VmMessage->DroFormat);
        parsedFrom = VmMessage->DroFormat;
    }
    return RoundByPattern(*parsed, value);
}

double RoundToFive(double value)
{
    static const TFloatPattern five("0.#####");
    return RoundByPattern(five, value);
}

double RoundToThree(double value)
{
    static const TFloatPattern three("0.###");
    return RoundByPattern(three, value);
}

// Insertion sort of the first `count` slots (at most six values; std::sort's
// large-range branch draws a false bounds warning here).
void SortAscending(std::array<double, SpcMaxSubgroupSize>& v, int count)
{
    for (int i = 1; i < count; ++i) {
        const double x = v[i];
        int j = i;
        for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

TSpcLimits MakeLimits(double centre, double upper, double lower, double centreR, double upperR, double lowerR)
{
    TSpcLimits l;
    l.CLX = centre;
    l.UCLX = upper;
    l.LCLX = lower;
    l.CLR = centreR;
    l.UCLR = upperR;
    l.LCLR = lowerR;
    return l;
}

// ---------------------------------------------------------------- record lines

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

bool IsBlankLine(std::string_view t) { return TrimBlanks(t).empty(); }

// One line of the record without its line end (a carriage return before the
// line feed, from a file that passed through a Windows tool, is dropped).
// The last line of a file may lack its line feed.
bool GetRecordLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

[[noreturn]] void Refuse(const std::string& why) { throw ESpcError(AnsiString("SPC record refused: " + why)); }

std::string NextLine(std::istream& in, const char* field)
{
    std::string line;
    if (!GetRecordLine(in, line)) Refuse(std::string("the record ends before its ") + field);
    return line;
}

int ReadIntLine(std::istream& in, const char* field)
{
    const std::string line = NextLine(in, field);
    const std::string_view t = TrimBlanks(line);
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars skips no blanks, takes no leading plus sign and stops at the first odd character,
    // so the end test refuses "12abc"; a number too large for int shows in r.ec.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        Refuse(std::string(field) + " \"" + line + "\" is not a whole number");
    return v;
}

double ReadDoubleLine(std::istream& in, const char* field)
{
    const std::string line = NextLine(in, field);
    const std::string_view t = TrimBlanks(line);
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan", which only the isfinite test keeps out.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        Refuse(std::string(field) + " \"" + line + "\" is not a number");
    return v;
}

void WriteLine(std::ostream& out, std::string_view text)
{
    out << text << '\n';
}

void WriteIntLine(std::ostream& out, int v) { WriteLine(out, std::to_string(v)); }

// The shortest text that reads back as the same double, always with a '.'
// whatever the locale: ordinary values stay short (150.1234), none loses a
// digit.
void WriteDoubleLine(std::ostream& out, double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    WriteLine(out, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// ---------------------------------------------------------------- texts

// A text is written as it stands when reading its line gives it back; else in
// double quotes with escapes.
bool NeedsQuotes(const std::string& t)
{
    // The empty test comes first because front() and back() need a character. Written bare, an
    // empty or blank name would be skipped by Read, and a leading quote would make DecodeText look
    // for a quoted text.
    if (t.empty() || t.front() == '"' || IsBlank(t.front()) || IsBlank(t.back())) return true;
    return t.find_first_of("\r\n") != std::string::npos;
}

std::string EncodeText(const std::string& t)
{
    // A backslash alone needs no quotes: C:\new goes out bare and comes back bare, because escapes
    // count only inside quotes.
    if (!NeedsQuotes(t)) return t;
    std::string out = "\"";
    for (char c : t) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + '"';
}

// A line that is a complete quoted text (blanks may follow the closing quote)
// gives the text inside; any other line, as earlier versions wrote every text,
// is the text itself.
std::string DecodeText(const std::string& line)
{
    if (line.empty() || line.front() != '"') return line;
    std::string out;
    size_t i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        if (++i == line.size()) return line;
        switch (line[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return line;
        }
    }
    // No closing quote, or text after it, means a bare line: "A" side is returned with its quotes.
    if (i == line.size() || !IsBlankLine(std::string_view(line).substr(i + 1))) return line;
    return out;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool AllFinite(const TSpcLimits& l) { return AllFinite({l.CLX, l.UCLX, l.LCLX, l.CLR, l.UCLR, l.LCLR}); }

// Every figure of a group of values is a finite number: values near the end
// of the range of doubles make sums, squares and bands overflow.
bool AllFinite(const TSpcBasicMember& m)
{
    if (!AllFinite({m.Max, m.Min, m.Mean, m.Median, m.CenterMedian, m.CenterMean, m.Range, m.CenterRange, m.StdDev,
                    m.CenterStdDev, m.OverallStdDev, m.Pp, m.Ca, m.Cp, m.Cpk, m.Ppk, m.LastValue}))
        return false;
    for (double v : m.MovingRanges)
        if (!std::isfinite(v)) return false;
    for (double v : m.Values)
        if (!std::isfinite(v)) return false;
    if (!AllFinite(m.LimitsXR) || !AllFinite(m.LimitsXmR) || !AllFinite(m.LimitsXS)) return false;
    for (const TSpcLimits& l : m.PointLimits)
        if (!AllFinite(l)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- TSpcBasicMember

int TSpcBasicMember::FactorRow(int size)
{
    if (size < 1 || size > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC subgroup size " + std::to_string(size) + " is outside 1 to 6"));
    // Sizes 1 and 2 share row 0 and size 6 takes row 4; a single value has no spread, so it
    // borrows the factors of a pair.
    return std::max(size, 2) - 2;
}

// The columns are taken by position, so this order and the column order of FactorTable must change
// together.
void TSpcBasicMember::CopyFactors(int size)
{
    const double* row = FactorTable[FactorRow(size)];
    A2 = row[0];
    A3 = row[1];
    B3 = row[2];
    B4 = row[3];
    D3 = row[4];
    D4 = row[5];
    E2 = row[6];
    M3 = row[7];
    InvD2 = row[8];
}

void TSpcBasicMember::Clear()
{
    Max = Min = Mean = Median = 0.0;
    CenterMedian = CenterMean = 0.0;
    Range = CenterRange = 0.0;
    StdDev = CenterStdDev = 0.0;
    OverallStdDev = 0.0;
    MovingRanges.fill(0.0);
    LimitsXR = TSpcLimits();
    LimitsXmR = TSpcLimits();
    LimitsXS = TSpcLimits();
    PointLimits.fill(TSpcLimits());
    Pp = Ca = Cp = Cpk = Ppk = 0.0;
    Values.fill(0.0);
    LastValue = 0.0;
}

// Builds the three limit records from the centre figures, which must therefore be set before the
// call. Compute calls it with the subgroup's own figures, UpdateSubgroupStatistics again with the
// averages over the subgroups. With CenterMean 10, CenterRange 2 and an A2 of 0.5 the LimitsXR
// band runs from 9 to 11.
void TSpcBasicMember::SelectFactors()
{
    CopyFactors(Size);
    const double rangeHalf = A2 * CenterRange;
    const double medianHalf = M3 * A2 * CenterRange;
    const double sHalf = A3 * CenterStdDev;
    LimitsXR = MakeLimits(CenterMean, CenterMean + rangeHalf, CenterMean - rangeHalf, CenterRange, D4 * CenterRange,
                          D3 * CenterRange);
    LimitsXmR = MakeLimits(CenterMedian, CenterMedian + medianHalf, CenterMedian - medianHalf, CenterRange,
                           D4 * CenterRange, D3 * CenterRange);
    LimitsXS = MakeLimits(CenterMean, CenterMean + sHalf, CenterMean - sHalf, CenterStdDev, B4 * CenterStdDev,
                          B3 * CenterStdDev);
}

void TSpcBasicMember::Compute()
{
    FactorRow(Size);  // a size the slots cannot hold stops here
    // The general path divides by Size - 1, so a single value is handled apart, with range and
    // deviation set to 0.
    if (Size == 1) {
        Mean = Median = Max = Min = Values[0];
        CenterMean = Mean;
        CenterMedian = Median;
        Range = CenterRange = StdDev = CenterStdDev = 0.0;
        SelectFactors();
        return;
    }

    // Sorted in a copy: Values must stay in arrival order, which the moving ranges, the running
    // means and the record rely on.
    std::array<double, SpcMaxSubgroupSize> sorted = Values;
    SortAscending(sorted, Size);
    Max = sorted[Size - 1];
    Min = sorted[0];
    Median = Size % 2 ? sorted[Size / 2] : (sorted[Size / 2 - 1] + sorted[Size / 2]) / 2.0;

    double sum = 0.0, sumSquares = 0.0;
    for (int i = 0; i < Size; ++i) {
        sum += Values[i];
        sumSquares += Values[i] * Values[i];
    }
    Mean = sum / Size;
    CenterMean = Mean;
    CenterMedian = Median;
    // For 1, 2, 3 this is 14 - 36 / 3 = 2, halved to 1, root 1. fabs keeps a difference that
    // rounding pushed just below zero from giving NaN.
    StdDev = std::sqrt(std::fabs(sumSquares - sum * sum / Size) / (Size - 1));
    CenterStdDev = StdDev;
    Range = Max - Min;
    CenterRange = Range;

    double squares = 0.0;
    for (int i = 0; i < Size; ++i) squares += (Values[i] - Mean) * (Values[i] - Mean);
    OverallStdDev = std::sqrt(std::fabs(squares) / (Size - 1));

    SelectFactors();
    Pp = Ca = Cp = Cpk = Ppk = 0.0;
}

void TSpcBasicMember::WriteValues(std::ostream& out) const
{
    const int count = std::clamp(Size, 0, SpcMaxSubgroupSize);
    for (int i = 0; i < count; ++i) WriteDoubleLine(out, Values[i]);
}

void TSpcBasicMember::ReadValues(std::istream& in)
{
    if (Size < 0 || Size > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC subgroup size " + std::to_string(Size) + " is outside 1 to 6"));
    // Filled in a copy, so a refused line leaves Values as they were. Slots from Size on keep
    // their old contents.
    std::array<double, SpcMaxSubgroupSize> read = Values;
    for (int i = 0; i < Size; ++i) read[i] = ReadDoubleLine(in, "value");
    Values = read;
}

// ---------------------------------------------------------------- TSpcStatistic

void TSpcStatistic::Reset()
{
    SubgroupSize = 5;
    ElementNumber = 1;
    Nominal = UpperTolerance = LowerTolerance = UpperLimit = LowerLimit = 0.0;
    OpenCount = ValueCount = OutOfLimitCount = 0;
    Subgroups.clear();
    // Has to fall together with the subgroups, or the next first subgroup would never get its
    // running limits.
    FirstLimitsDone = false;
    Clear();
}

void TSpcStatistic::ComputeTolerances()
{
    UpperTolerance = UpperLimit - Nominal;
    LowerTolerance = LowerLimit - Nominal;
}

std::vector<double> TSpcStatistic::AllValues(bool withOpen) const
{
    std::vector<double> all;
    all.reserve(Subgroups.size() * static_cast<size_t>(SubgroupSize) + static_cast<size_t>(OpenCount));
    for (const TSpcBasicStatistic& group : Subgroups)
        all.insert(all.end(), group.Values.begin(), group.Values.begin() + SubgroupSize);
    if (withOpen) all.insert(all.end(), Values.begin(), Values.begin() + OpenCount);
    return all;
}

// Sums over the values an item has taken, each added in arrival order. A new
// value needs sums over every earlier one: AddValue gathers them from the
// subgroups, Read carries them along while it rebuilds an item, so a record
// loads in time linear in its values. Both add the same terms in the same
// order, so both give the same figures to the last bit.
struct TSpcStatistic::RunningSums {
    double CompleteSum = 0.0;     // the values of the complete subgroups
    double MovingRangeSum = 0.0;  // their moving ranges but the very first
    double MeanSum = 0.0;         // Mean, Range, Median and StdDev over the subgroups
    double RangeSum = 0.0;
    double MedianSum = 0.0;
    double StdDevSum = 0.0;
    // Welford's running mean and sum of squared deviations over the values of
    // the complete subgroups.
    double CompleteCount = 0.0;
    double CompleteMean = 0.0;
    double CompleteSquares = 0.0;
    // Every value taken, the open ones too, rounded to the display format:
    // their sum and sum of squares. AddValue works them out only when a
    // capability index needs them; Read keeps them from the start.
    bool RoundedKnown = false;
    double RoundedSum = 0.0;
    double RoundedSquares = 0.0;

    void AddRounded(double value)
    {
        const double x = RoundToDisplay(value);
        RoundedSum += x;
        RoundedSquares += x * x;
    }
};

void TSpcStatistic::AddCompleteSubgroup(RunningSums& sums, const TSpcBasicStatistic& group, bool first) const
{
    for (int j = 0; j < SubgroupSize; ++j) {
        const double x = group.Values[j];
        sums.CompleteSum += x;
        sums.CompleteCount += 1.0;
        const double delta = x - sums.CompleteMean;
        sums.CompleteMean += delta / sums.CompleteCount;
        // One factor is the distance to the old mean, the other to the new one. For 2 and 4 this
        // adds 2 * 0, then 2 * (4 - 3) = 2, the sum of the squared deviations from 3.
        sums.CompleteSquares += delta * (x - sums.CompleteMean);
        // The very first value has no predecessor. The first value of a later subgroup does: its
        // range reaches back to the last value of the subgroup before.
        if (!first || j > 0) sums.MovingRangeSum += group.MovingRanges[j];
    }
    sums.MeanSum += group.Mean;
    sums.RangeSum += group.Range;
    sums.MedianSum += group.Median;
    sums.StdDevSum += group.StdDev;
}

TSpcStatistic::RunningSums TSpcStatistic::SumsOfValues() const
{
    RunningSums sums;
    for (size_t g = 0; g < Subgroups.size(); ++g) AddCompleteSubgroup(sums, Subgroups[g], g == 0);
    return sums;
}

void TSpcStatistic::RoundedSums(RunningSums& sums, double& s1, double& s2) const
{
    if (!sums.RoundedKnown) {
        // This takes in the value just added, so AddValueWith must not add it a second time; it
        // adds a value itself only when RoundedKnown was set beforehand.
        for (double v : AllValues(true)) sums.AddRounded(v);
        sums.RoundedKnown = true;
    }
    s1 = sums.RoundedSum;
    s2 = sums.RoundedSquares;
}

bool TSpcStatistic::AddValue(double value)
{
    RunningSums sums = SumsOfValues();
    return AddValueWith(value, sums);
}

// Takes the next value of the item. The result is true when statistics were renewed: at each
// completed subgroup, or in overall mode from the second value on. On entry sums must cover
// exactly the complete subgroups present; it is brought up to date here. Size 5 with 7 values ends
// with one stored subgroup and OpenCount 2.
bool TSpcStatistic::AddValueWith(double value, RunningSums& sums)
{
    if (SubgroupSize < 1 || SubgroupSize > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC item \"" + Name.str() + "\": subgroup size " + std::to_string(SubgroupSize) +
                                   " is outside 1 to 6"));
    // Both checks stand before the first change, so a throw leaves the item as it was.
    if (OpenCount < 0 || OpenCount >= SubgroupSize)
        throw ESpcError(AnsiString("SPC item \"" + Name.str() + "\": " + std::to_string(OpenCount) +
                                   " open values do not fit subgroup size " + std::to_string(SubgroupSize)));
    const int n = SubgroupSize;
    const int p = OpenCount;

    if (ValueCount == 0) ComputeTolerances();
    ++ValueCount;
    Values[p] = value;
    if (sums.RoundedKnown) sums.AddRounded(value);
    // A value exactly on a limit counts as inside.
    if (value > UpperLimit || value < LowerLimit) ++OutOfLimitCount;
    OutRatio = static_cast<double>(OutOfLimitCount) / ValueCount;
    // Takes CompleteSum while it still leaves out the open subgroup, and adds the open values
    // itself.
    UpdateOpenSubgroup(p, sums.CompleteSum);

    if (p == n - 1) {
        // Set before any figure over all values is worked out, because AllValues would otherwise
        // return these values both as open and as stored.
        OpenCount = 0;
        LastValue = Values[n - 1];
        Size = n;
        Compute();
        // Stores a copy of the inherited part; the item itself goes on with the next open
        // subgroup, whose values overwrite the slots one by one.
        Subgroups.push_back(static_cast<const TSpcBasicStatistic&>(*this));
        // ComputeLastPointLimits grows its sums value by value through the newest subgroup, so it
        // needs them as they stood before it.
        const RunningSums before = sums;
        AddCompleteSubgroup(sums, Subgroups.back(), Subgroups.size() == 1);
        if (!OverallCapability) {
            // Subgroups of one value have range 0, so the range gives no sigma and the deviation
            // over all values is used.
            if (n == 1)
                UpdateOverallStatistics(sums);
            else
                UpdateSubgroupStatistics(before, sums);
            return true;
        }
    } else {
        ++OpenCount;
    }

    if (!OverallCapability) return false;
    UpdateOverallStatistics(sums);
    return ValueCount > 1;
}

void TSpcStatistic::UpdateOpenSubgroup(int p, double completeSum)
{
    if (!Subgroups.empty()) {
        // Slot 0 bridges the gap to the previous subgroup, so the chain of moving ranges has no
        // break.
        MovingRanges[p] = p > 0 ? std::fabs(Values[p] - Values[p - 1]) : std::fabs(Values[0] - Subgroups.back().LastValue);
        double sum = completeSum;
        for (int i = 0; i <= p; ++i) sum += Values[i];
        const double count = static_cast<double>(Subgroups.size()) * SubgroupSize + p + 1;
        PointLimits[p].CLX = sum / count;
        return;
    }
    if (p == 0) {
        PointLimits[0].CLX = Values[0];
        return;
    }
    MovingRanges[p] = std::fabs(Values[p] - Values[p - 1]);
    double sum = 0.0;
    for (int i = 0; i <= p; ++i) sum += Values[i];
    PointLimits[p].CLX = sum / (p + 1);
}

// Runs after a subgroup of two or more values was stored. The averages go into the stored record,
// not into the item's own part, so the current limits are read from Subgroups.back().
void TSpcStatistic::UpdateSubgroupStatistics(const RunningSums& before, RunningSums& sums)
{
    ComputeFirstPointLimits();

    const int n = SubgroupSize;
    const double k = static_cast<double>(Subgroups.size());
    const double grandMean = sums.CompleteSum / (n * k);

    TSpcBasicStatistic& newest = Subgroups.back();
    if (Subgroups.size() >= 2) {
        newest.CenterMean = sums.MeanSum / k;
        newest.CenterRange = sums.RangeSum / k;
        newest.CenterMedian = sums.MedianSum / k;
        newest.CenterStdDev = sums.StdDevSum / k;
        ComputeLastPointLimits(before.CompleteSum, before.MovingRangeSum);
        newest.OverallStdDev = std::sqrt(std::fabs(sums.CompleteSquares) / (n * k - 1));
        // Replaces the limits Compute made from this subgroup alone; two subgroups with ranges 2
        // and 4 now give a band built on CenterRange 3.
        newest.SelectFactors();
        newest.Pp = newest.Ca = newest.Cp = newest.Cpk = newest.Ppk = 0.0;
    }
    ComputeCapability(grandMean, newest, sums);
}

void TSpcStatistic::ComputeFirstPointLimits()
{
    if (FirstLimitsDone) return;
    TSpcBasicStatistic& first = Subgroups.front();
    double values = first.Values[0];
    double ranges = 0.0;
    for (int j = 1; j < SubgroupSize; ++j) {
        values += first.Values[j];
        ranges += first.MovingRanges[j];
        const double cl = values / (j + 1);
        // Between j + 1 values lie j moving ranges: 10, 12, 11 give a mean of 11 and a mean range
        // of (2 + 1) / 2 = 1.5. Point 0 has none and keeps only its centre.
        const double mr = ranges / j;
        first.PointLimits[j] = MakeLimits(cl, cl + E2 * mr, cl - E2 * mr, mr, D4 * mr, D3 * mr);
    }
    FirstLimitsDone = true;
}

void TSpcStatistic::ComputeLastPointLimits(double valueSum, double rangeSum)
{
    const int n = SubgroupSize;
    const size_t firstOfNewest = (Subgroups.size() - 1) * static_cast<size_t>(n);
    TSpcBasicStatistic& newest = Subgroups.back();
    for (int j = 0; j < n; ++j) {
        const size_t m = firstOfNewest + static_cast<size_t>(j);
        valueSum += newest.Values[j];
        rangeSum += newest.MovingRanges[j];
        const double cl = valueSum / static_cast<double>(m + 1);
        // m counts the values before this one, and so the moving ranges up to it. The call comes
        // only with two or more subgroups, so m is at least n and never 0. For size 5, second
        // subgroup and j = 0, the mean is taken over 6 values and the range over 5.
        const double mr = rangeSum / static_cast<double>(m);
        newest.PointLimits[j] = MakeLimits(cl, cl + E2 * mr, cl - E2 * mr, mr, D4 * mr, D3 * mr);
    }
}

void TSpcStatistic::ComputeCa(double center, TSpcBasicStatistic& subgroup)
{
    const double band = UpperLimit - LowerLimit;
    const double middle = (UpperLimit + LowerLimit) / 2.0;
    // Offset of the centre from the middle of the limits, in half bands: limits 9 and 11 with
    // centre 10.25 give 0.25. Equal limits give 1, which makes Ppk 0.
    Ca = band == 0.0 ? 1.0 : (center - middle) / (band / 2.0);
    subgroup.Ca = Ca;
}

void TSpcStatistic::ComputeCp(TSpcBasicStatistic& subgroup)
{
    const double range = subgroup.CenterRange;
    const double rounded = RoundToFive(range);
    // A range of 0.000004 is not 0 but rounds to 0, so the rounded divisor is tested too.
    Cp = range == 0.0 || rounded == 0.0 ? 0.0 : (UpperLimit - LowerLimit) / (6.0 * rounded * InvD2);
    subgroup.Cp = Cp;
}

void TSpcStatistic::ComputeCpk(double center, TSpcBasicStatistic& subgroup)
{
    const double sigma = subgroup.CenterRange * InvD2;
    // The nearer limit decides: limits 9 and 11, centre 10.25 and sigma 0.25 give 1 and 1.67, so
    // 1. A centre outside the limits makes it negative. The range is taken unrounded here, unlike
    // in ComputeCp.
    Cpk = sigma == 0.0 ? 0.0 : std::min((UpperLimit - center) / (3.0 * sigma), (center - LowerLimit) / (3.0 * sigma));
    subgroup.Cpk = Cpk;
}

void TSpcStatistic::ComputePp(RunningSums& sums)
{
    if (ValueCount < 2) {
        Pp = 0.0;
        return;
    }
    double s1 = 0.0, s2 = 0.0;
    RoundedSums(sums, s1, s2);
    const double count = ValueCount;
    // The sums come from display-rounded values: 1, 2, 3 give (3 * 14 - 36) / (3 * 2) = 1.
    // ValueCount must match the number of values summed.
    const double s = std::sqrt(std::fabs(count * s2 - s1 * s1) / (count * (count - 1.0)));
    const double s3 = RoundToThree(s);
    Pp = s3 == 0.0 ? 0.0 : (UpperLimit - LowerLimit) / (6.0 * s3);
}

// Needs Ca and Pp of this same round, so it runs last. Ca 0.25 and Pp 1.2 give 0.9; with a
// positive Pp, a Ca beyond 1 or -1 gives a negative result.
void TSpcStatistic::ComputePpk() { Ppk = RoundToThree((1.0 - std::fabs(Ca)) * Pp); }

void TSpcStatistic::ComputeCapability(double center, TSpcBasicStatistic& subgroup, RunningSums& sums)
{
    ComputeCa(center, subgroup);
    ComputeCp(subgroup);
    ComputeCpk(center, subgroup);
    ComputePp(sums);
    ComputePpk();
}

// Judges the item by the deviation over all its values, open ones included. Only the item's own
// indices are set; the stored subgroups keep theirs.
void TSpcStatistic::UpdateOverallStatistics(RunningSums& sums)
{
    if (ValueCount > 1) {
        double s1 = 0.0, s2 = 0.0;
        RoundedSums(sums, s1, s2);
        const double count = ValueCount;
        const double band = UpperLimit - LowerLimit;
        const double mean = s1 / count;
        Ca = band == 0.0 ? 1.0 : (mean - (UpperLimit + LowerLimit) / 2.0) / (band / 2.0);
        const double s = std::sqrt(std::fabs(count * s2 - s1 * s1) / (count * (count - 1.0)));
        const double s5 = RoundToFive(s);
        Cp = s5 == 0.0 ? 0.0 : band / (6.0 * s5);
        Cpk = (1.0 - std::fabs(Ca)) * Cp;
    }
    ComputePp(sums);
    ComputePpk();
}

// ---------------------------------------------------------------- record

void TSpcStatistic::Write(std::ostream& out) const
{
    // The order of the lines is the format: Read takes them by position, so both must change
    // together. OverallCapability is not stored.
    WriteLine(out, EncodeText(Name.str()));
    WriteLine(out, EncodeText(Key.str()));
    WriteIntLine(out, SubgroupSize);
    WriteIntLine(out, ElementNumber);
    WriteDoubleLine(out, Nominal);
    WriteDoubleLine(out, UpperTolerance);
    WriteDoubleLine(out, LowerTolerance);
    WriteDoubleLine(out, UpperLimit);
    WriteDoubleLine(out, LowerLimit);
    WriteIntLine(out, ValueCount);
    WriteIntLine(out, OutOfLimitCount);
    WriteIntLine(out, static_cast<int>(Subgroups.size()));
    for (const TSpcBasicStatistic& group : Subgroups) group.WriteValues(out);
    // The open values (ValueCount mod SubgroupSize of them while the item
    // keeps its invariant).
    const int open = std::clamp(OpenCount, 0, SpcMaxSubgroupSize);
    // Not WriteValues, which goes by Size: that is the size of the last complete subgroup, not the
    // number of open values.
    for (int i = 0; i < open; ++i) WriteDoubleLine(out, Values[i]);
}

void TSpcStatistic::Read(std::istream& in)
{
    // The name is the first line that is not blank: a count read with >>
    // leaves the rest of its line, and an empty name is never written bare.
    std::string nameLine;
    do {
        if (!GetRecordLine(in, nameLine)) Refuse("the record ends before its name");
    } while (IsBlankLine(nameLine));
    const std::string name = DecodeText(nameLine);
    const std::string key = DecodeText(NextLine(in, "key"));

    const int n = ReadIntLine(in, "subgroup size");
    if (n < 1 || n > SpcMaxSubgroupSize) Refuse("subgroup size " + std::to_string(n) + " is outside 1 to 6");
    const int elementNumber = ReadIntLine(in, "element number");
    if (elementNumber < 0) Refuse("element number " + std::to_string(elementNumber) + " is negative");
    const double nominal = ReadDoubleLine(in, "nominal");
    ReadDoubleLine(in, "upper tolerance");  // rebuilt from the limits
    ReadDoubleLine(in, "lower tolerance");
    const double upperLimit = ReadDoubleLine(in, "upper limit");
    const double lowerLimit = ReadDoubleLine(in, "lower limit");
    const int valueCount = ReadIntLine(in, "value count");
    if (valueCount < 0) Refuse("value count " + std::to_string(valueCount) + " is negative");
    const int outCount = ReadIntLine(in, "out-of-limit count");
    if (outCount < 0 || outCount > valueCount)
        Refuse("out-of-limit count " + std::to_string(outCount) + " does not fit " + std::to_string(valueCount) +
               " values");
    const int subgroupCount = ReadIntLine(in, "subgroup count");
    // 7 values of size 5 must come with 1 subgroup; the 2 left over are read as open values.
    if (subgroupCount != valueCount / n)
        Refuse(std::to_string(subgroupCount) + " complete subgroups do not match " + std::to_string(valueCount) +
               " values of subgroup size " + std::to_string(n));

    // The values are read whole before anything of the item changes.
    std::vector<double> values;
    TSpcBasicMember group;
    group.Size = n;
    for (int g = 0; g < subgroupCount; ++g) {
        group.ReadValues(in);
        values.insert(values.end(), group.Values.begin(), group.Values.begin() + n);
    }
    group.Size = valueCount % n;
    group.ReadValues(in);
    values.insert(values.end(), group.Values.begin(), group.Values.begin() + group.Size);

    TSpcStatistic item;
    item.Name = AnsiString(name);
    item.Key = AnsiString(key);
    item.SubgroupSize = n;
    item.ElementNumber = elementNumber;
    item.Nominal = nominal;
    item.UpperLimit = upperLimit;
    item.LowerLimit = lowerLimit;
    // Not part of the record, so the setting of the item being read into is kept.
    item.OverallCapability = OverallCapability;
    item.Rebuild(values);
    // The two counters stand as stored.
    item.ValueCount = valueCount;
    // The replay counts against the limits again and may arrive at another number; the stored one
    // wins and the ratio follows it.
    item.OutOfLimitCount = outCount;
    item.OutRatio = valueCount == 0 ? 0.0 : static_cast<double>(outCount) / valueCount;
    // An item the window could not show or judge: a figure that is no finite
    // number.
    bool finite = AllFinite(item) && AllFinite({item.UpperTolerance, item.LowerTolerance});
    for (size_t g = 0; finite && g < item.Subgroups.size(); ++g) finite = AllFinite(item.Subgroups[g]);
    // Thrown before the assignment below, so a refused record leaves this item unchanged.
    if (!finite) Refuse("its values and limits give figures beyond the range of numbers");
    *this = std::move(item);
}

// Plays the values through AddValueWith into a new item and takes it over at the end, so a throw
// on the way changes nothing.
void TSpcStatistic::Rebuild(const std::vector<double>& values)
{
    const int n = SubgroupSize;
    if (n < 1 || n > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC item \"" + Name.str() + "\": subgroup size " + std::to_string(n) +
                                   " is outside 1 to 6"));
    TSpcStatistic item;
    item.Name = Name;
    item.Key = Key;
    item.SubgroupSize = n;
    item.ElementNumber = ElementNumber;
    item.Nominal = Nominal;
    item.UpperLimit = UpperLimit;
    item.LowerLimit = LowerLimit;
    item.OverallCapability = OverallCapability;
    item.ComputeTolerances();
    item.CopyFactors(n);
    item.Subgroups.reserve(values.size() / static_cast<size_t>(n));
    RunningSums sums;
    // True from the start because no value is summed yet; from here AddValueWith adds each one as
    // it comes, and AllValues is never walked.
    sums.RoundedKnown = true;
    for (double v : values) item.AddValueWith(v, sums);
    *this = std::move(item);
}
