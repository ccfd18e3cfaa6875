// Taking values back out of the SPC window's items: the newest value or the
// newest row of the current item deleted, an item deleted, and a subgroup of
// the data sheet shown in the analysis grid.
//
// The data sheet cannot be edited: values are corrected only by deleting
// them. A deletion rebuilds the item from the values that remain, as reading
// its record does, so that its indices no longer count the deleted values and
// the project shows the same figures after it is saved and opened again.
#include "spc/SpcFm.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <algorithm>
#include <vector>

namespace {

// What the analysis grid shows of one complete subgroup of an item.
struct SubgroupSource {
    const TSpcStatistic& Item;
    const TSpcBasicStatistic& Subgroup;
};

AnsiString Shown(double value) { return FormatFloat(VmMessage->DroFormat, value); }

// An index of the item once it is worked out; empty before.
AnsiString CapabilityShown(const TSpcStatistic& item, double value)
{
    return item.HasCapability() ? Shown(value) : AnsiString();
}

// The value cells of the analysis grid, as the item's own view lays them out,
// with the subgroup's extremes, mean and X-R limits in place of the newest
// subgroup's and the chart kind's.
struct SubgroupCell {
    int Col;
    int Row;
    AnsiString (*Value)(const SubgroupSource&);
};

constexpr SubgroupCell SubgroupLayout[] = {
    {1, 0, [](const SubgroupSource& s) { return s.Item.Name; }},
    {3, 0, [](const SubgroupSource& s) { return IntToStr(s.Item.SubgroupSize); }},
    {1, 1, [](const SubgroupSource& s) { return Shown(s.Item.Nominal); }},
    {3, 1, [](const SubgroupSource& s) { return Shown(s.Item.UpperLimit); }},
    {5, 1, [](const SubgroupSource& s) { return Shown(s.Item.LowerLimit); }},
    {1, 2, [](const SubgroupSource& s) { return Shown(s.Item.UpperTolerance); }},
    {3, 2, [](const SubgroupSource& s) { return Shown(s.Item.LowerTolerance); }},
    {1, 3, [](const SubgroupSource& s) { return Shown(s.Subgroup.Max); }},
    {3, 3, [](const SubgroupSource& s) { return Shown(s.Subgroup.Min); }},
    {5, 3, [](const SubgroupSource& s) { return Shown(s.Subgroup.Mean); }},
    {1, 5, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.CLX); }},
    {3, 5, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.UCLX); }},
    {5, 5, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.LCLX); }},
    {1, 6, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.CLR); }},
    {3, 6, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.UCLR); }},
    {5, 6, [](const SubgroupSource& s) { return Shown(s.Subgroup.LimitsXR.LCLR); }},
    {1, 7, [](const SubgroupSource& s) { return CapabilityShown(s.Item, s.Item.Ca); }},
    {3, 7, [](const SubgroupSource& s) { return CapabilityShown(s.Item, s.Item.Cp); }},
    {5, 7, [](const SubgroupSource& s) { return CapabilityShown(s.Item, s.Item.Cpk); }},
    {1, 8, [](const SubgroupSource& s) { return CapabilityShown(s.Item, s.Item.Pp); }},
    {3, 8, [](const SubgroupSource& s) { return CapabilityShown(s.Item, s.Item.Ppk); }},
};

bool ValidSubgroupSize(int n) { return n >= 1 && n <= SpcMaxSubgroupSize; }

// The values an item keeps when `count` of its newest are taken out.
std::vector<double> WithoutNewest(const TSpcStatistic& item, int count)
{
    std::vector<double> values = item.AllValues();
    values.resize(values.size() - std::min(values.size(), static_cast<size_t>(count)));
    return values;
}

}  // namespace

void TSpcFm::BindEditingCommands()
{
    SpcDataStrGd->OnSelectCell = [this](TObject* s, int c, int r, bool& can) { SpcDataStrGdSelectCell(s, c, r, can); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
}

void TSpcFm::SpcDataStrGdSelectCell(TObject*, int, int ARow, bool&)
{
    // The selection itself is never refused; only a complete subgroup's row
    // shows something.
    if (CurrentItem < 0 || CurrentItem >= static_cast<int>(Items.size()))
        return;
    const TSpcStatistic& item = Items[static_cast<size_t>(CurrentItem)];
    const int n = item.SubgroupSize;
    if (!ValidSubgroupSize(n))
        return;
    const int complete = std::min(item.ValueCount / n, static_cast<int>(item.Subgroups.size()));
    if (ARow < 1 || ARow > complete)
        return;
    const SubgroupSource source{item, item.Subgroups[static_cast<size_t>(ARow - 1)]};
    for (const SubgroupCell& cell : SubgroupLayout)
        SpcAnalysisStrGd->SetCell(cell.Col, cell.Row, cell.Value(source));
}

void TSpcFm::SpeedButton4Click(TObject*) { DeleteLastRow(); }

void TSpcFm::SpeedButton5Click(TObject*) { DeleteLastValue(); }

void TSpcFm::SpeedButton1Click(TObject*)
{
    if (Items.empty())
        return;
    if (Application->MessageBox("Delete this object?", "SPC", MB_YESNO) == IDYES)
        DeleteItem(CurrentItem);
}

void TSpcFm::DeleteLastValue() { DeleteNewestValues(false); }

void TSpcFm::DeleteLastRow() { DeleteNewestValues(true); }

void TSpcFm::DeleteNewestValues(bool wholeRow)
{
    if (CurrentItem < 0 || CurrentItem >= static_cast<int>(Items.size()))
        return;
    TSpcStatistic& item = Items[static_cast<size_t>(CurrentItem)];
    const int n = item.SubgroupSize;
    const int v = item.ValueCount;
    if (v <= 0 || !ValidSubgroupSize(n))
        return;
    // p values stand in the open row; without an open row the newest row is
    // the newest complete subgroup.
    const int p = v % n;
    const int count = !wholeRow ? 1 : p > 0 ? p : n;
    // Rebuilt as its record would be read: ValueCount = n x subgroups +
    // OpenCount holds, and every figure is that of the values kept.
    item.Rebuild(WithoutNewest(item, count));

    FillDataGrid(item);
    InitCharts();
    FillSeries(item);
    FillStatistics(CurrentItem);
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        ShowObjectRow(i);
}

void TSpcFm::DeleteItem(int index)
{
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return;
    Items.erase(Items.begin() + index);
    ResetSpcView();
    if (Items.empty())
        return;
    const int last = static_cast<int>(Items.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        ShowObjectRow(i);
        FillStatistics(i);
    }
    CurrentItem = last;
    FillStatistics(CurrentItem);
    InitCharts();
    FillSeries(Items[static_cast<size_t>(last)]);
    FillDataGrid(Items[static_cast<size_t>(last)]);
}
