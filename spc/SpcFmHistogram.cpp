// The histogram of the selected item: the band between its limits cut into
// six classes of equal width, the number of values in each class shown as
// bars on Chart5, joined by a line.
#include "spc/SpcFm.h"

#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"

#include <array>

namespace {

constexpr int HistogramClasses = 6;

// The class counts of the values: a value counts only strictly between the
// limits; class k (from 1) holds the values above its lower edge up to and
// including its upper edge, the last class everything above its lower edge.
class THistogramCounts {
public:
    THistogramCounts(double lower, double upper) : lower_(lower), upper_(upper), width_((upper - lower) / 6) {}

    void Count(double v)
    {
        if (!(lower_ < v && v < upper_))
            return;
        for (int k = 1; k < HistogramClasses; ++k) {
            if (v <= lower_ + k * width_) {
                ++counts_[static_cast<size_t>(k - 1)];
                return;
            }
        }
        ++counts_[HistogramClasses - 1];
    }
    // The lower edge of class k (from 1).
    double Edge(int k) const { return lower_ + (k - 1) * width_; }
    int Of(int k) const { return counts_[static_cast<size_t>(k - 1)]; }

private:
    double lower_;
    double upper_;
    double width_;
    std::array<int, HistogramClasses> counts_{};
};

}  // namespace

void TSpcFm::Btn_SPChistogramClick(TObject*)
{
    if (Items.empty() || CurrentItem < 0 || CurrentItem >= static_cast<int>(Items.size()))
        return;
    const TSpcStatistic& item = Items[static_cast<size_t>(CurrentItem)];
    THistogramCounts counts(item.LowerLimit, item.UpperLimit);
    Series1->Clear();
    Series2->Clear();
    Chart5->SetVisible(true);
    // The complete subgroups' values in position order, then the open ones.
    const int n = item.SubgroupSize;
    if (n >= 1 && n <= SpcMaxSubgroupSize) {
        for (const TSpcBasicStatistic& group : item.Subgroups)
            for (int j = 0; j < n; ++j) counts.Count(group.Values[static_cast<size_t>(j)]);
        const long long open = item.ValueCount - static_cast<long long>(item.Subgroups.size()) * n;
        for (long long j = 0; j < open && j < n; ++j) counts.Count(item.Values[static_cast<size_t>(j)]);
    }
    for (int k = 1; k <= HistogramClasses; ++k) Series1->AddXY(counts.Edge(k), counts.Of(k), "", clTeeColor);
    Series1->SetActive(true);
    for (int k = 1; k <= HistogramClasses; ++k) Series2->AddXY(counts.Edge(k), counts.Of(k), "", clTeeColor);
    Series2->SetActive(true);
    Chart5->Title()->Text()->Clear();
    Chart5->Title()->Text()->Add("Histogram");
    Chart5->Changed();
}
