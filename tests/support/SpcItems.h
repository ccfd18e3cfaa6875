// What the SPC window tests share for making a project: an item defined as
// the main window defines it (a circle diameter of element 1, without
// values), and values handed to the window one by one as the document hands
// them over. A fixture takes these in by deriving from SpcItems.
#pragma once

#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "support/SpcItem.h"

#include <cstddef>
#include <vector>

struct SpcItems {
    static TSpcStatistic Item(const char* name, int n, double nominal, double upper, double lower)
    {
        return MakeSpcItem(name, n, nominal, upper, lower);
    }

    // A new value of item i as the document hands it over: the statistics
    // shown again when the value completes a subgroup, the newest sample and
    // the item's row.
    static void AddSample(TSpcFm& w, int i, double value)
    {
        if (w.Items[static_cast<size_t>(i)].AddValue(value)) w.FillStatistics(i);
        w.ShowNewSample();
        w.ShowObjectRow(i);
    }

    // The item appended to the window's items and fed its values; its index.
    static int Define(TSpcFm& w, const TSpcStatistic& item, const std::vector<double>& values)
    {
        w.Items.push_back(item);
        const int i = static_cast<int>(w.Items.size()) - 1;
        for (double v : values) AddSample(w, i, v);
        return i;
    }
};
