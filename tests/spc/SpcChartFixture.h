// The SPC window as the main window makes it, in a program folder of its own,
// with items built from values as the document feeds them and selected in
// the item grid as the operator does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "support/DravoHome.h"
#include "support/SpcItem.h"
#include "support/TempFolder.h"
#include "texts/VmMessage.h"

class SpcChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::make_unique<DravoHome>(folder_.Path());
        // The constructor creates the form (FormCreate) as it does at start-up.
        window_ = std::make_unique<TSpcFm>(nullptr);
        SpcFm = window_.get();
        savedFormat_ = VmMessage->DroFormat;
        VmMessage->DroFormat = "0.000";
    }
    void TearDown() override
    {
        VmMessage->DroFormat = savedFormat_;
        SpcFm = nullptr;
        window_.reset();
        home_.reset();
    }

    TSpcFm& W() { return *window_; }

    // An item as the main window defines it; the values reach it one by one.
    static TSpcStatistic Item(int size, double nominal, double upper, double lower,
                              const std::vector<double>& values)
    {
        TSpcStatistic item = MakeSpcItem("Ring", size, nominal, upper, lower);
        for (double v : values) item.AddValue(v);
        return item;
    }
    // `count` values around 10 with a repeatable wobble, as measured sizes have.
    static std::vector<double> Wobble(int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) values.push_back(10.0 + 0.01 * std::sin(i * 12.9898));
        return values;
    }
    // The inside diameters of the piston rings, 25 subgroups of 5, in mm.
    static std::vector<double> PistonRings()
    {
        std::ifstream in(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.txt");
        std::vector<double> values;
        double v = 0.0;
        while (in >> v) values.push_back(v);
        return values;
    }
    static TSpcStatistic PistonItem() { return Item(5, 74.000, 74.050, 73.950, PistonRings()); }

    // Appends the item and shows its row, as a definition does.
    int Add(const TSpcStatistic& item)
    {
        W().Items.push_back(item);
        const int index = static_cast<int>(W().Items.size()) - 1;
        W().ShowObjectRow(index);
        return index;
    }
    // The operator clicks the item's row in the item grid, coming from the
    // caption row (which selects nothing), so that the click is a selection.
    void Select(int index)
    {
        TStringGrid* grid = W().SpcObjectStrGd;
        grid->ClickCell(0, 0);
        grid->ClickCell(0, index + 1);
    }
    int AddAndSelect(const TSpcStatistic& item)
    {
        const int index = Add(item);
        Select(index);
        return index;
    }

    TempFolder folder_;

private:
    std::unique_ptr<DravoHome> home_;
    std::unique_ptr<TSpcFm> window_;
    AnsiString savedFormat_;
};
