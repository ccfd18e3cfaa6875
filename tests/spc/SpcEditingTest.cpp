// Taking values back out of SPC items: the newest value or row deleted and
// the item rebuilt from what remains, an item deleted, and a subgroup of the
// data sheet shown in the analysis grid.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/DravoHome.h"
#include "support/SpcItem.h"
#include "support/PlatformTestMode.h"
#include "support/TempFolder.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "SpcGrids.h"
#include "spc/SpcFm.h"
#include "texts/VmMessage.h"

namespace {

// --- Comparing items field by field -------------------------------------------------------

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

void ExpectSameLimits(const TSpcLimits& a, const TSpcLimits& b, const std::string& what)
{
    const double x[] = {a.CLX, a.UCLX, a.LCLX, a.CLR, a.UCLR, a.LCLR};
    const double y[] = {b.CLX, b.UCLX, b.LCLX, b.CLR, b.UCLR, b.LCLR};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(SameBits(x[i], y[i])) << what << " limit " << i << ": " << x[i] << " vs " << y[i];
}

void ExpectSameStatistic(const TSpcBasicStatistic& a, const TSpcBasicStatistic& b, const std::string& what)
{
    const struct {
        const char* Name;
        double X, Y;
    } fields[] = {
        {"Max", a.Max, b.Max}, {"Min", a.Min, b.Min}, {"Mean", a.Mean, b.Mean}, {"Median", a.Median, b.Median},
        {"CenterMedian", a.CenterMedian, b.CenterMedian}, {"CenterMean", a.CenterMean, b.CenterMean},
        {"Range", a.Range, b.Range}, {"CenterRange", a.CenterRange, b.CenterRange}, {"StdDev", a.StdDev, b.StdDev},
        {"CenterStdDev", a.CenterStdDev, b.CenterStdDev}, {"OverallStdDev", a.OverallStdDev, b.OverallStdDev},
        {"A2", a.A2, b.A2}, {"A3", a.A3, b.A3}, {"B3", a.B3, b.B3}, {"B4", a.B4, b.B4}, {"D3", a.D3, b.D3},
        {"D4", a.D4, b.D4}, {"E2", a.E2, b.E2}, {"M3", a.M3, b.M3}, {"InvD2", a.InvD2, b.InvD2},
        {"Pp", a.Pp, b.Pp}, {"Ca", a.Ca, b.Ca}, {"Cp", a.Cp, b.Cp}, {"Cpk", a.Cpk, b.Cpk}, {"Ppk", a.Ppk, b.Ppk},
        {"LastValue", a.LastValue, b.LastValue},
    };
    for (const auto& f : fields) EXPECT_TRUE(SameBits(f.X, f.Y)) << what << ' ' << f.Name << ": " << f.X << " vs " << f.Y;
    EXPECT_EQ(a.Size, b.Size) << what;
    EXPECT_EQ(a.FirstLimitsDone, b.FirstLimitsDone) << what;
    ExpectSameLimits(a.LimitsXR, b.LimitsXR, what + " X-R");
    ExpectSameLimits(a.LimitsXmR, b.LimitsXmR, what + " median-R");
    ExpectSameLimits(a.LimitsXS, b.LimitsXS, what + " X-S");
    for (int j = 0; j < SpcMaxSubgroupSize; ++j) {
        const std::string at = what + " position " + std::to_string(j);
        EXPECT_TRUE(SameBits(a.Values[j], b.Values[j])) << at << " value";
        EXPECT_TRUE(SameBits(a.MovingRanges[j], b.MovingRanges[j])) << at << " moving range";
        ExpectSameLimits(a.PointLimits[j], b.PointLimits[j], at + " running");
    }
}

void ExpectSameItem(const TSpcStatistic& a, const TSpcStatistic& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Key, b.Key);
    EXPECT_EQ(a.SubgroupSize, b.SubgroupSize);
    EXPECT_EQ(a.ElementNumber, b.ElementNumber);
    const struct {
        const char* Name;
        double X, Y;
    } fields[] = {
        {"Nominal", a.Nominal, b.Nominal}, {"UpperTolerance", a.UpperTolerance, b.UpperTolerance},
        {"LowerTolerance", a.LowerTolerance, b.LowerTolerance}, {"UpperLimit", a.UpperLimit, b.UpperLimit},
        {"LowerLimit", a.LowerLimit, b.LowerLimit}, {"OutRatio", a.OutRatio, b.OutRatio},
    };
    for (const auto& f : fields) EXPECT_TRUE(SameBits(f.X, f.Y)) << f.Name << ": " << f.X << " vs " << f.Y;
    EXPECT_EQ(a.OpenCount, b.OpenCount);
    EXPECT_EQ(a.ValueCount, b.ValueCount);
    EXPECT_EQ(a.OutOfLimitCount, b.OutOfLimitCount);
    EXPECT_EQ(a.OverallCapability, b.OverallCapability);
    ExpectSameStatistic(a, b, "item");
    ASSERT_EQ(a.Subgroups.size(), b.Subgroups.size());
    for (size_t g = 0; g < a.Subgroups.size(); ++g)
        ExpectSameStatistic(a.Subgroups[g], b.Subgroups[g], "subgroup " + std::to_string(g));
}

// The item as its own record reads back.
TSpcStatistic ReadBack(const TSpcStatistic& item)
{
    std::stringstream record;
    item.Write(record);
    TSpcStatistic back;
    back.OverallCapability = item.OverallCapability;
    back.Read(record);
    return back;
}

TSpcStatistic Definition(const char* name, int n, double nominal, double upper, double lower, bool overall = false)
{
    TSpcStatistic item = MakeSpcItem(name, n, nominal, upper, lower, 3);
    item.OverallCapability = overall;
    return item;
}

// The definition given the values one by one, as the document feeds it.
TSpcStatistic Added(TSpcStatistic item, const std::vector<double>& values)
{
    for (double v : values) item.AddValue(v);
    return item;
}

// What an item holding exactly these values is: the definition given them
// one by one, as the document feeds it, and its record read back. (Reading
// also sets the tolerances and the chart factors of an item that has no
// complete subgroup yet, which adding leaves at 0 until one completes.)
TSpcStatistic Expected(const TSpcStatistic& definition, const std::vector<double>& values)
{
    return ReadBack(Added(definition, values));
}

// A spread of values around the centre, within 0.15 of it for the first
// hundred.
std::vector<double> Spread(int count, double centre = 10.0)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(centre + 0.0123 * ((i * 7) % 11 - 5) - 0.0007 * i);
    return values;
}

// --- The window ---------------------------------------------------------------------------

// Each test makes its window as the program does, in a program folder of its
// own, and leaves the global message table as it found it.
class SpcEditing : public ::testing::Test {
public:
    SpcEditing() : home_(folder_.Path()) {}
    ~SpcEditing() override
    {
        window_.reset();
        VmMessage = savedTable_;
    }

    TSpcFm& Window()
    {
        if (!window_)
            window_ = std::make_unique<TSpcFm>(nullptr);
        return *window_;
    }

    // An item defined and fed as the main window and the document do it,
    // then selected through its row of the item grid.
    int Define(const TSpcStatistic& definition, const std::vector<double>& values)
    {
        TSpcFm& w = Window();
        w.Items.push_back(definition);
        const int i = static_cast<int>(w.Items.size()) - 1;
        w.CurrentItem = i;
        for (double v : values) {
            if (w.Items[static_cast<size_t>(i)].AddValue(v))
                w.FillStatistics(i);
            w.ShowNewSample();
            w.ShowObjectRow(i);
        }
        w.SpcObjectStrGdSelectCell(w.SpcObjectStrGd, 0, i + 1, selectable_);
        return i;
    }

    std::string AllGrids() { return ::AllGrids(Window()); }

    // The lines of a limit line's label.
    static std::vector<std::string> Label(const TChartShape* shape)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < shape->Text()->Count(); ++i) lines.push_back(shape->Text()->Strings(i).c_str());
        return lines;
    }

    static std::vector<double> PistonRings()
    {
        std::ifstream in(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.txt");
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        return values;
    }

    // The data grid as it must stand for the item: a full row per complete
    // subgroup with its mean and range, the open values in the row after
    // without them, nothing below.
    void ExpectDataGridOf(const TSpcStatistic& item)
    {
        const TStringGrid* g = Window().SpcDataStrGd;
        const int n = item.SubgroupSize;
        const int k = static_cast<int>(item.Subgroups.size());
        for (int r = 1; r <= k; ++r) {
            SCOPED_TRACE("data row " + std::to_string(r));
            EXPECT_EQ(Cell(g, 0, r), std::to_string(r));
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(Cell(g, j + 1, r), FormatFloat("0.000", item.Subgroups[r - 1].Values[j]).str());
            EXPECT_EQ(Cell(g, 7, r), FormatFloat("0.000", item.Subgroups[r - 1].Mean).str());
            EXPECT_EQ(Cell(g, 8, r), FormatFloat("0.000", item.Subgroups[r - 1].Range).str());
        }
        const std::vector<std::string> empty(9, "");
        if (item.OpenCount > 0) {
            std::vector<std::string> open{std::to_string(k + 1)};
            for (int j = 0; j < 8; ++j)
                open.push_back(j < item.OpenCount ? FormatFloat("0.000", item.Values[j]).str() : "");
            EXPECT_EQ(Row(g, k + 1, 0, 8), open);
            EXPECT_EQ(Row(g, k + 2, 0, 8), empty);
        } else {
            EXPECT_EQ(Row(g, k + 1, 0, 8), empty);
        }
    }

    TempFolder folder_;
    DravoHome home_;
    TVmMessage* const savedTable_ = VmMessage;
    std::unique_ptr<TSpcFm> window_;
    bool selectable_ = true;
};

// --- Deleting values ------------------------------------------------------------------------

// Each case: an item, the deletions in order (V the newest value through
// SpeedButton5, R the newest row through SpeedButton4) and what stands after
// each. After every deletion the data grid shows the item, the item grid its
// counts, and the item is the one its remaining values give when added one
// by one and the one its own record reads back as.
TEST_F(SpcEditing, DeletionEdgeCases)
{
    struct Step {
        char Button;
        int Values, Subgroups, Open;
    };
    struct Case {
        const char* Name;
        int N;
        bool Overall;
        std::vector<double> Values;
        const char* UnqualifiedBefore;
        std::vector<Step> Steps;
    };
    std::vector<double> withOut = Spread(7);
    withOut.push_back(10.2);  // the newest value is above the limit
    const Case cases[] = {
        {"size 5, 12 values: the newest row twice", 5, false, Spread(12), "0", {{'R', 10, 2, 0}, {'R', 5, 1, 0}}},
        {"size 5, 10 values: the newest value opens row 2", 5, false, Spread(10), "0", {{'V', 9, 1, 4}}},
        {"size 5, 10 values: value, then rows", 5, false, Spread(10), "0",
         {{'V', 9, 1, 4}, {'R', 5, 1, 0}, {'R', 0, 0, 0}}},
        {"size 1: each deletion one subgroup", 1, false, Spread(4), "0",
         {{'V', 3, 3, 0}, {'R', 2, 2, 0}, {'V', 1, 1, 0}, {'V', 0, 0, 0}}},
        {"size 3, capability from all values", 3, true, Spread(11), "0",
         {{'V', 10, 3, 1}, {'R', 9, 3, 0}, {'R', 6, 2, 0}}},
        {"size 6, one open value", 6, false, Spread(13), "0", {{'R', 12, 2, 0}, {'V', 11, 1, 5}}},
        // The item grid's "Unqualified Number" falls at once.
        {"an out-of-limit value deleted", 4, false, withOut, "1", {{'V', 7, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window_.reset();
        TSpcFm& w = Window();
        const TSpcStatistic definition = Definition("Bore", c.N, 10.0, 10.15, 9.85, c.Overall);
        const int other = Define(Definition("Other", 2, 5.0, 5.1, 4.9), {5.01, 5.02, 4.98});
        const int i = Define(definition, c.Values);
        ASSERT_EQ(i, other + 1);
        EXPECT_EQ(Cell(w.SpcObjectStrGd, 4, i + 1), c.UnqualifiedBefore);
        std::vector<double> kept = c.Values;
        for (const Step& s : c.Steps) {
            SCOPED_TRACE(std::string("after ") + s.Button + " leaving " + std::to_string(s.Values));
            TSpeedButton* button = s.Button == 'R' ? w.SpeedButton4 : w.SpeedButton5;
            button->MouseClick(1, 1);
            kept.resize(static_cast<size_t>(s.Values));

            ASSERT_EQ(w.CurrentItem, i);
            const TSpcStatistic& item = w.Items[static_cast<size_t>(i)];
            EXPECT_EQ(item.ValueCount, s.Values);
            EXPECT_EQ(static_cast<int>(item.Subgroups.size()), s.Subgroups);
            EXPECT_EQ(item.OpenCount, s.Open);
            EXPECT_EQ(item.ValueCount, c.N * static_cast<int>(item.Subgroups.size()) + item.OpenCount);
            ExpectSameItem(item, Expected(definition, kept));
            ExpectSameItem(item, ReadBack(item));
            ExpectDataGridOf(item);
            EXPECT_EQ(Row(w.SpcObjectStrGd, i + 1, 0, 5),
                      (std::vector<std::string>{std::to_string(i + 1), "Bore", "10.000", std::to_string(s.Values),
                                                "0", "0.00%"}));
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "Bore");
            // Cp once worked out: from two values, after a complete subgroup
            // or, with the capability from all values, after any value.
            const bool hasCp = s.Values >= 2 && (c.Overall || s.Subgroups > 0);
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 3, 7), hasCp ? FormatFloat("0.000", item.Cp).str() : "");
            // The other item is left as it was, its row shown again.
            EXPECT_EQ(w.Items[static_cast<size_t>(other)].ValueCount, 3);
            EXPECT_EQ(Row(w.SpcObjectStrGd, other + 1, 0, 5),
                      (std::vector<std::string>{"1", "Other", "5.000", "3", "0", "0.00%"}));
        }
    }
}

TEST_F(SpcEditing, AnOpenRowOfTwoValuesIsDeletedWhole)
{
    // The data grid's third row holds two values; the row deletion takes both.
    TSpcFm& w = Window();
    const int i = Define(Definition("Bore", 5, 10.0, 10.15, 9.85), Spread(12));
    ASSERT_EQ(Row(w.SpcDataStrGd, 3, 0, 3),
              (std::vector<std::string>{"3", FormatFloat("0.000", Spread(12)[10]).str(),
                                        FormatFloat("0.000", Spread(12)[11]).str(), ""}));
    w.DeleteLastRow();
    EXPECT_EQ(w.Items[static_cast<size_t>(i)].ValueCount, 10);
    EXPECT_EQ(Row(w.SpcDataStrGd, 3, 0, 8), std::vector<std::string>(9, ""));
    EXPECT_EQ(Cell(w.SpcDataStrGd, 7, 2), FormatFloat("0.000", w.Items[0].Subgroups[1].Mean).str());
}

TEST_F(SpcEditing, NothingHappensWithoutItemsOrValues)
{
    TSpcFm& w = Window();
    const std::string empty = AllGrids();
    w.SpeedButton4->MouseClick(1, 1);
    w.SpeedButton5->MouseClick(1, 1);
    w.DeleteItem(0);
    EXPECT_TRUE(w.Items.empty());
    EXPECT_EQ(AllGrids(), empty);

    Define(Definition("Bore", 5, 10.0, 10.15, 9.85), Spread(7));
    const int i = Define(Definition("Empty", 3, 1.0, 1.1, 0.9), {});
    const TSpcStatistic before = w.Items[static_cast<size_t>(i)];
    const std::string shown = AllGrids();
    w.DeleteLastValue();
    w.DeleteLastRow();
    EXPECT_EQ(AllGrids(), shown);
    ExpectSameItem(w.Items[static_cast<size_t>(i)], before);
    EXPECT_EQ(w.Items[0].ValueCount, 7);

    // A selection that names no item, and an index outside the list.
    w.CurrentItem = 5;
    w.DeleteLastValue();
    w.DeleteItem(2);
    w.DeleteItem(-1);
    EXPECT_EQ(w.Items.size(), 2u);
    EXPECT_EQ(w.Items[0].ValueCount, 7);
    EXPECT_EQ(AllGrids(), shown);
}

// The textbook's piston rings (74.000 +- 0.05, subgroups of 5) without their
// newest row: the indices are those of the 120 values that remain, as saving
// and opening the project again would give them.
TEST_F(SpcEditing, PistonRingsWithoutTheirNewestRowShowTheIndicesOfWhatRemains)
{
    TSpcFm& w = Window();
    const std::vector<double> values = PistonRings();
    ASSERT_EQ(values.size(), 125u);
    const TSpcStatistic definition = Definition("Ring", 5, 74.000, 74.050, 73.950);
    const int i = Define(definition, values);
    ASSERT_EQ(Row(w.SpcAnalysisStrGd, 7, 1, 5), (std::vector<std::string>{"0.024", "Cp", "1.668", "CpK", "1.629"}));
    ASSERT_EQ(Label(w.UCLXChartShape), (std::vector<std::string>{"  ", "UCLX:74.015"}));
    ASSERT_EQ(Label(w.UCLRChartShape), (std::vector<std::string>{"  ", "UCLR:0.049"}));

    w.SpeedButton4->MouseClick(1, 1);
    const TSpcStatistic& item = w.Items[static_cast<size_t>(i)];
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, 1), "120");
    EXPECT_EQ(Row(w.SpcAnalysisStrGd, 7, 0, 5), (std::vector<std::string>{"Ca", "0.026", "Cp", "1.704", "CpK", "1.660"}));
    EXPECT_EQ(Row(w.SpcAnalysisStrGd, 8, 0, 3), (std::vector<std::string>{"PP", "1.667", "PPK", "1.623"}));
    // The charts are filled again: 24 subgroup points, the limit lines of
    // the newest subgroup that remains.
    EXPECT_EQ(w.XSeriesX_R->Count(), 24);
    EXPECT_EQ(w.RSeriesX_R->Count(), 24);
    EXPECT_EQ(Label(w.UCLXChartShape), (std::vector<std::string>{"  ", "UCLX:74.014"}));
    EXPECT_EQ(Label(w.UCLRChartShape), (std::vector<std::string>{"  ", "UCLR:0.048"}));
    ExpectSameItem(item, Expected(definition, std::vector<double>(values.begin(), values.begin() + 120)));
    ExpectSameItem(item, ReadBack(item));
    EXPECT_EQ(Row(w.SpcDataStrGd, 25, 0, 8), std::vector<std::string>(9, ""));
}

// --- Showing a subgroup ---------------------------------------------------------------------

TEST_F(SpcEditing, ADataRowOfACompleteSubgroupShowsItsFiguresWithTheXRLimits)
{
    TSpcFm& w = Window();
    // Two complete subgroups and two open values; the first subgroup's own
    // figures differ from the item's cumulative ones.
    std::vector<double> values{10.1, 10.3, 10.2, 10.5, 10.4, 9.9, 10.0, 10.1, 9.95, 10.02, 10.05, 10.06};
    const int i = Define(Definition("Bore", 5, 10.0, 10.6, 9.4), values);
    // Whatever kind is down, the subgroup's X-R limits are shown.
    w.SpcXSSBtn->SetDown(true);
    w.FillStatistics(i);
    const std::string grades = Snapshot(w.SpcDesbribeStrGd);
    const std::vector<std::string> indices = Row(w.SpcAnalysisStrGd, 7, 0, 5);
    const std::vector<std::string> overall = Row(w.SpcAnalysisStrGd, 8, 0, 3);

    w.SpcDataStrGd->ClickCell(2, 1);
    EXPECT_EQ(w.SpcDataStrGd->Row(), 1) << "the selection is not refused";
    const TStringGrid* g = w.SpcAnalysisStrGd;
    EXPECT_EQ(Row(g, 0, 0, 3), (std::vector<std::string>{"Control Item", "Bore", "Sampling Number", "5"}));
    EXPECT_EQ(Row(g, 1, 1, 5), (std::vector<std::string>{"10.000", "Spec Uppter Limitation", "10.600",
                                                           "Spec Lower Limitation", "9.400"}));
    EXPECT_EQ(Row(g, 2, 1, 3), (std::vector<std::string>{"0.600", "Negative Tolerance", "-0.600"}));
    EXPECT_EQ(Row(g, 3, 1, 5), (std::vector<std::string>{"10.500", Cell(g, 2, 3), "10.100", Cell(g, 4, 3), "10.300"}));
    // Mean 10.3 and range 0.4: A2 0.577, D4 2.115.
    EXPECT_EQ(Row(g, 5, 1, 5), (std::vector<std::string>{"10.300", "UCL X", "10.531", "LCL X", "10.069"}));
    EXPECT_EQ(Row(g, 6, 1, 5), (std::vector<std::string>{"0.400", "UCL R", "0.846", "LCL R", "0.000"}));
    // The item's own indices stay, and so do its grades.
    EXPECT_EQ(Row(g, 7, 0, 5), indices);
    EXPECT_EQ(Row(g, 8, 0, 3), overall);
    EXPECT_EQ(Snapshot(w.SpcDesbribeStrGd), grades);

    // Row 2 is the newest subgroup: 9.9 10.0 10.1 9.95 10.02 (mean 9.994),
    // which carries the item's cumulative X-R limits.
    w.SpcDataStrGd->ClickCell(3, 2);
    EXPECT_EQ(Row(g, 3, 1, 5), (std::vector<std::string>{"10.100", Cell(g, 2, 3), "9.900", Cell(g, 4, 3), "9.994"}));
    const TSpcLimits& own = w.Items[0].Subgroups[1].LimitsXR;
    EXPECT_EQ(Cell(g, 3, 5), FormatFloat("0.000", own.UCLX).str());
    EXPECT_EQ(Cell(g, 3, 6), FormatFloat("0.000", own.UCLR).str());

    // The open row, an empty row, and the caption row change nothing, and
    // nothing is refused.
    const std::string shown = AllGrids();
    w.SpcDataStrGd->ClickCell(1, 3);
    EXPECT_EQ(w.SpcDataStrGd->Row(), 3);
    w.SpcDataStrGd->ClickCell(4, 40);
    EXPECT_EQ(w.SpcDataStrGd->Row(), 40);
    bool canSelect = true;
    w.SpcDataStrGdSelectCell(w.SpcDataStrGd, 1, 0, canSelect);
    EXPECT_TRUE(canSelect);
    EXPECT_EQ(AllGrids(), shown);
}

TEST_F(SpcEditing, DataRowsShowNothingWithoutItems)
{
    TSpcFm& w = Window();
    const std::string empty = AllGrids();
    w.SpcDataStrGd->ClickCell(2, 1);
    EXPECT_EQ(w.SpcDataStrGd->Row(), 1);
    EXPECT_EQ(AllGrids(), empty);
}

// --- Deleting an item -----------------------------------------------------------------------

TEST_F(SpcEditing, DeletingTheMiddleOfThreeItemsShowsTwoRowsAndSelectsTheLast)
{
    TSpcFm& w = Window();
    Define(Definition("First", 2, 1.0, 1.1, 0.9), {1.01, 0.99, 1.02});
    Define(Definition("Middle", 3, 2.0, 2.1, 1.9), {2.01, 1.98, 2.05, 2.2});
    Define(Definition("Last", 5, 3.0, 3.2, 2.8), Spread(6, 3.0));
    w.SpcObjectStrGdSelectCell(w.SpcObjectStrGd, 0, 2, selectable_);
    ASSERT_EQ(w.CurrentItem, 1);
    w.PointCounter = 7;
    w.WorkStatistic.SubgroupSize = 2;
    w.WorkStatistic.AddValue(4.0);

    w.DeleteItem(w.CurrentItem);
    ASSERT_EQ(w.Items.size(), 2u);
    EXPECT_EQ(w.Items[0].Name, "First");
    EXPECT_EQ(w.Items[1].Name, "Last");
    EXPECT_EQ(w.CurrentItem, 1);
    EXPECT_EQ(w.WorkStatistic.ValueCount, 0);
    EXPECT_EQ(Row(w.SpcObjectStrGd, 1, 0, 5), (std::vector<std::string>{"1", "First", "1.000", "3", "0", "0.00%"}));
    EXPECT_EQ(Row(w.SpcObjectStrGd, 2, 0, 5), (std::vector<std::string>{"2", "Last", "3.000", "6", "0", "0.00%"}));
    EXPECT_EQ(Row(w.SpcObjectStrGd, 3, 0, 5), std::vector<std::string>(6, ""));
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 0), "Control Item");
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "Last");
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 3, 0), "5");
    ExpectDataGridOf(w.Items[1]);

    // The last item deleted: one row left, the first item selected.
    w.DeleteItem(1);
    EXPECT_EQ(w.CurrentItem, 0);
    EXPECT_EQ(Row(w.SpcObjectStrGd, 2, 0, 5), std::vector<std::string>(6, ""));
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "First");
    ExpectDataGridOf(w.Items[0]);

    // The only item deleted: the captions alone remain.
    w.DeleteItem(0);
    EXPECT_TRUE(w.Items.empty());
    EXPECT_EQ(w.CurrentItem, 0);
    EXPECT_EQ(Row(w.SpcObjectStrGd, 1, 0, 5), std::vector<std::string>(6, ""));
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "");
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 0, 0), "Control Item");
    EXPECT_EQ(Row(w.SpcDataStrGd, 1, 0, 8), std::vector<std::string>(9, ""));
}

TEST_F(SpcEditing, TheItemDeletionAsksFirstAndItsButtonStaysDisabled)
{
    TSpcFm& w = Window();
    // Without items nothing is asked.
    w.SpeedButton1->OnClick(w.SpeedButton1);
    EXPECT_TRUE(Responder().Shown().empty());

    Define(Definition("First", 2, 1.0, 1.1, 0.9), {1.01, 0.99});
    Define(Definition("Second", 2, 1.0, 1.1, 0.9), {1.03});
    w.CurrentItem = 0;
    Responder().Answer(IDNO);
    w.SpeedButton1->OnClick(w.SpeedButton1);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    const TDialogRequest& asked = Responder().Shown()[0].Request;
    EXPECT_EQ(asked.Kind, TDialogKind::MessageBox);
    EXPECT_EQ(asked.Text, "Delete this object?");
    EXPECT_EQ(asked.Caption, "SPC");
    EXPECT_EQ(asked.Flags & 0xF, MB_YESNO);
    EXPECT_EQ(w.Items.size(), 2u);

    Responder().Answer(IDYES);
    w.SpeedButton1->OnClick(w.SpeedButton1);
    ASSERT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(w.Items[0].Name, "Second");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "Second");

    // Nothing enables the deletion button or shows the hidden one.
    EXPECT_FALSE(w.SpeedButton1->Enabled());
    EXPECT_FALSE(w.SpeedButton2->Visible());
    w.SpeedButton1->MouseClick(1, 1);
    EXPECT_EQ(Responder().Shown().size(), 2u);
}

// --- The rebuild ----------------------------------------------------------------------------

class SpcRebuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFormat_ = VmMessage->DroFormat;
        VmMessage->DroFormat = "0.0000";
    }
    void TearDown() override { VmMessage->DroFormat = savedFormat_; }

private:
    AnsiString savedFormat_;
};

// Every subgroup size, with and without capability from all values, any
// number of values kept: the rebuilt item is the one its values give when
// added one by one and the one its record reads back as.
TEST_F(SpcRebuild, GivesWhatAddingTheValuesLeavesAndWhatTheRecordReadsBack)
{
    for (int n = 1; n <= SpcMaxSubgroupSize; ++n)
        for (bool overall : {false, true})
            for (int count : {0, 1, n - 1, n, 2 * n + 1, 7 * n}) {
                SCOPED_TRACE("n " + std::to_string(n) + (overall ? " overall" : "") + " count " +
                             std::to_string(count));
                const TSpcStatistic definition = Definition("Bore", n, 10.0, 10.15, 9.9, overall);
                const std::vector<double> values = Spread(count);
                // Start from an item that has taken other values.
                TSpcStatistic item = Added(definition, Spread(9 * n + 2));
                item.Rebuild(values);
                ExpectSameItem(item, Expected(definition, values));
                ExpectSameItem(item, ReadBack(item));
            }
}

TEST_F(SpcRebuild, KeepsTheDefinitionAndTakesTheTolerancesFromTheLimits)
{
    TSpcStatistic item = Definition("Bore", 3, 10.0, 10.2, 9.7, true);
    item.UpperTolerance = 5.0;  // as a hand-made item may hold them
    item.LowerTolerance = 5.0;
    item.OutRatio = 0.5;
    item.Rebuild({});
    EXPECT_EQ(item.Name, "Bore");
    EXPECT_EQ(item.Key, "Circle_Diameter");
    EXPECT_EQ(item.SubgroupSize, 3);
    EXPECT_EQ(item.ElementNumber, 3);
    EXPECT_TRUE(item.OverallCapability);
    EXPECT_NEAR(item.UpperTolerance, 0.2, 1e-12);
    EXPECT_NEAR(item.LowerTolerance, -0.3, 1e-12);
    EXPECT_EQ(item.OutRatio, 0.0);
    EXPECT_EQ(item.ValueCount, 0);
    EXPECT_TRUE(item.Subgroups.empty());

    item.Rebuild({10.0, 10.3, 9.8, 9.6});
    EXPECT_EQ(item.ValueCount, 4);
    EXPECT_EQ(item.OutOfLimitCount, 2);
    EXPECT_DOUBLE_EQ(item.OutRatio, 0.5);
    EXPECT_EQ(item.OpenCount, 1);
    EXPECT_EQ(item.Subgroups.size(), 1u);
}

TEST_F(SpcRebuild, ASubgroupSizeTheSlotsCannotHoldIsRefusedAndLeavesTheItem)
{
    for (int n : {0, 7, -1}) {
        SCOPED_TRACE(n);
        TSpcStatistic item = Added(Definition("Bore", 2, 10.0, 10.15, 9.9), {10.0, 10.1, 9.95});
        item.SubgroupSize = n;
        const TSpcStatistic before = item;
        EXPECT_THROW(item.Rebuild({10.0, 10.1}), ESpcError);
        ExpectSameItem(item, before);
    }
}

}  // namespace
