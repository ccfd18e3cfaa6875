#include "spc/SpcStatistic.h"

#include "texts/VmMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// ---------------------------------------------------------------- rounding

// Formats with the pattern and parses the text back; a text that does not
// parse (a pattern with separators, say) leaves the value unrounded.
double RoundByPattern(const AnsiString& pattern, double value)
{
    double rounded = 0.0;
    return TryStrToFloat(FormatFloat(pattern, value), rounded) ? rounded : value;
}

double RoundToDisplay(double value) { return RoundByPattern(VmMessage->DroFormat, value); }
double RoundToFive(double value) { return RoundByPattern("0.#####", value); }
double RoundToThree(double value) { return RoundByPattern("0.###", value); }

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
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        Refuse(std::string(field) + " \"" + line + "\" is not a number");
    return v;
}

void WriteLine(std::ostream& out, std::string_view text)
{
    out << text << '\n';
}

void WriteIntLine(std::ostream& out, int v) { WriteLine(out, std::to_string(v)); }

// Six significant digits in general notation, as a stream writes a double by
// default, but always with a '.' whatever the locale.
void WriteDoubleLine(std::ostream& out, double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    WriteLine(out, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// ---------------------------------------------------------------- texts

// A text is written as it stands when reading its line gives it back; else in
// double quotes with escapes.
bool NeedsQuotes(const std::string& t)
{
    if (t.empty() || t.front() == '"' || IsBlank(t.front()) || IsBlank(t.back())) return true;
    return t.find_first_of("\r\n") != std::string::npos;
}

std::string EncodeText(const std::string& t)
{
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
    if (i == line.size() || !IsBlankLine(std::string_view(line).substr(i + 1))) return line;
    return out;
}

}  // namespace

// ---------------------------------------------------------------- TSpcBasicMember

int TSpcBasicMember::FactorRow(int size)
{
    if (size < 1 || size > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC subgroup size " + std::to_string(size) + " is outside 1 to 6"));
    return std::max(size, 2) - 2;
}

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
    if (Size == 1) {
        Mean = Median = Max = Min = Values[0];
        CenterMean = Mean;
        CenterMedian = Median;
        Range = CenterRange = StdDev = CenterStdDev = 0.0;
        SelectFactors();
        return;
    }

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

bool TSpcStatistic::AddValue(double value)
{
    if (SubgroupSize < 1 || SubgroupSize > SpcMaxSubgroupSize)
        throw ESpcError(AnsiString("SPC item \"" + Name.str() + "\": subgroup size " + std::to_string(SubgroupSize) +
                                   " is outside 1 to 6"));
    if (OpenCount < 0 || OpenCount >= SubgroupSize)
        throw ESpcError(AnsiString("SPC item \"" + Name.str() + "\": " + std::to_string(OpenCount) +
                                   " open values do not fit subgroup size " + std::to_string(SubgroupSize)));
    const int n = SubgroupSize;
    const int p = OpenCount;

    if (ValueCount == 0) ComputeTolerances();
    ++ValueCount;
    Values[p] = value;
    if (value > UpperLimit || value < LowerLimit) ++OutOfLimitCount;
    OutRatio = static_cast<double>(OutOfLimitCount) / ValueCount;
    UpdateOpenSubgroup(p);

    if (p == n - 1) {
        OpenCount = 0;
        LastValue = Values[n - 1];
        Size = n;
        Compute();
        Subgroups.push_back(static_cast<const TSpcBasicStatistic&>(*this));
        if (!OverallCapability) {
            if (n == 1)
                UpdateOverallStatistics();
            else
                UpdateSubgroupStatistics();
            return true;
        }
    } else {
        ++OpenCount;
    }

    if (!OverallCapability) return false;
    UpdateOverallStatistics();
    return ValueCount > 1;
}

void TSpcStatistic::UpdateOpenSubgroup(int p)
{
    if (!Subgroups.empty()) {
        MovingRanges[p] = p > 0 ? std::fabs(Values[p] - Values[p - 1]) : std::fabs(Values[0] - Subgroups.back().LastValue);
        double sum = 0.0;
        for (double v : AllValues(false)) sum += v;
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

void TSpcStatistic::UpdateSubgroupStatistics()
{
    ComputeFirstPointLimits();

    const int n = SubgroupSize;
    const double k = static_cast<double>(Subgroups.size());
    const std::vector<double> all = AllValues(false);
    double sum = 0.0;
    for (double v : all) sum += v;
    const double grandMean = sum / (n * k);

    TSpcBasicStatistic& newest = Subgroups.back();
    if (Subgroups.size() >= 2) {
        double means = 0.0, ranges = 0.0, medians = 0.0, deviations = 0.0;
        for (const TSpcBasicStatistic& group : Subgroups) {
            means += group.Mean;
            ranges += group.Range;
            medians += group.Median;
            deviations += group.StdDev;
        }
        newest.CenterMean = means / k;
        newest.CenterRange = ranges / k;
        newest.CenterMedian = medians / k;
        newest.CenterStdDev = deviations / k;
        ComputeLastPointLimits();
        double squares = 0.0;
        for (double v : all) squares += (v - grandMean) * (v - grandMean);
        newest.OverallStdDev = std::sqrt(std::fabs(squares) / (n * k - 1));
        newest.SelectFactors();
        newest.Pp = newest.Ca = newest.Cp = newest.Cpk = newest.Ppk = 0.0;
    }
    ComputeCapability(grandMean, newest);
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
        const double mr = ranges / j;
        first.PointLimits[j] = MakeLimits(cl, cl + E2 * mr, cl - E2 * mr, mr, D4 * mr, D3 * mr);
    }
    FirstLimitsDone = true;
}

void TSpcStatistic::ComputeLastPointLimits()
{
    const int n = SubgroupSize;
    std::vector<double> values, ranges;
    for (const TSpcBasicStatistic& group : Subgroups) {
        values.insert(values.end(), group.Values.begin(), group.Values.begin() + n);
        ranges.insert(ranges.end(), group.MovingRanges.begin(), group.MovingRanges.begin() + n);
    }
    const size_t firstOfNewest = (Subgroups.size() - 1) * static_cast<size_t>(n);
    double valueSum = 0.0, rangeSum = 0.0;
    for (size_t i = 0; i < firstOfNewest; ++i) {
        valueSum += values[i];
        if (i > 0) rangeSum += ranges[i];
    }
    TSpcBasicStatistic& newest = Subgroups.back();
    for (int j = 0; j < n; ++j) {
        const size_t m = firstOfNewest + static_cast<size_t>(j);
        valueSum += values[m];
        rangeSum += ranges[m];
        const double cl = valueSum / static_cast<double>(m + 1);
        const double mr = rangeSum / static_cast<double>(m);
        newest.PointLimits[j] = MakeLimits(cl, cl + E2 * mr, cl - E2 * mr, mr, D4 * mr, D3 * mr);
    }
}

void TSpcStatistic::ComputeCa(double center, TSpcBasicStatistic& subgroup)
{
    const double band = UpperLimit - LowerLimit;
    const double middle = (UpperLimit + LowerLimit) / 2.0;
    Ca = band == 0.0 ? 1.0 : (center - middle) / (band / 2.0);
    subgroup.Ca = Ca;
}

void TSpcStatistic::ComputeCp(TSpcBasicStatistic& subgroup)
{
    const double range = subgroup.CenterRange;
    const double rounded = RoundToFive(range);
    Cp = range == 0.0 || rounded == 0.0 ? 0.0 : (UpperLimit - LowerLimit) / (6.0 * rounded * InvD2);
    subgroup.Cp = Cp;
}

void TSpcStatistic::ComputeCpk(double center, TSpcBasicStatistic& subgroup)
{
    const double sigma = subgroup.CenterRange * InvD2;
    Cpk = sigma == 0.0 ? 0.0 : std::min((UpperLimit - center) / (3.0 * sigma), (center - LowerLimit) / (3.0 * sigma));
    subgroup.Cpk = Cpk;
}

void TSpcStatistic::ComputePp()
{
    if (ValueCount < 2) {
        Pp = 0.0;
        return;
    }
    double s1 = 0.0, s2 = 0.0;
    for (double v : AllValues(true)) {
        const double x = RoundToDisplay(v);
        s1 += x;
        s2 += x * x;
    }
    const double count = ValueCount;
    const double s = std::sqrt(std::fabs(count * s2 - s1 * s1) / (count * (count - 1.0)));
    const double s3 = RoundToThree(s);
    Pp = s3 == 0.0 ? 0.0 : (UpperLimit - LowerLimit) / (6.0 * s3);
}

void TSpcStatistic::ComputePpk() { Ppk = RoundToThree((1.0 - std::fabs(Ca)) * Pp); }

void TSpcStatistic::ComputeCapability(double center, TSpcBasicStatistic& subgroup)
{
    ComputeCa(center, subgroup);
    ComputeCp(subgroup);
    ComputeCpk(center, subgroup);
    ComputePp();
    ComputePpk();
}

void TSpcStatistic::UpdateOverallStatistics()
{
    if (ValueCount > 1) {
        double s1 = 0.0, s2 = 0.0;
        for (double v : AllValues(true)) {
            const double x = RoundToDisplay(v);
            s1 += x;
            s2 += x * x;
        }
        const double count = ValueCount;
        const double band = UpperLimit - LowerLimit;
        const double mean = s1 / count;
        Ca = band == 0.0 ? 1.0 : (mean - (UpperLimit + LowerLimit) / 2.0) / (band / 2.0);
        const double s = std::sqrt(std::fabs(count * s2 - s1 * s1) / (count * (count - 1.0)));
        const double s5 = RoundToFive(s);
        Cp = s5 == 0.0 ? 0.0 : band / (6.0 * s5);
        Cpk = (1.0 - std::fabs(Ca)) * Cp;
    }
    ComputePp();
    ComputePpk();
}

// ---------------------------------------------------------------- record

void TSpcStatistic::Write(std::ostream& out) const
{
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
    item.OverallCapability = OverallCapability;
    item.ComputeTolerances();
    item.CopyFactors(n);
    for (double v : values) item.AddValue(v);
    // The two counters stand as stored.
    item.ValueCount = valueCount;
    item.OutOfLimitCount = outCount;
    item.OutRatio = valueCount == 0 ? 0.0 : static_cast<double>(outCount) / valueCount;
    *this = std::move(item);
}
