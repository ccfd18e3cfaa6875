// The SPC window of the SPC benchmarks, made as the program makes it (its
// constructor runs FormCreate), with its items defined and fed as the main
// window and the document feed them: each completed subgroup shows its
// statistics, each item gets its row, and the last item is selected as the
// operator selects it. A message box means a report, a save or a load
// failed; it is counted and answered.
#pragma once

#include "spc/SpcFm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

// What the items measure: "Name 1", "Name 2", ... of subgroup size 5 around
// the nominal within +- tolerance, their values the nominal with a
// repeatable wobble of the amplitude, rounded to the decimals.
struct TSpcBenchItems {
    const char* Name;
    double Nominal;
    double Tolerance;
    double Wobble;
    int Decimals;
};

struct TSpcBenchProject {
    TSpcBenchProject(int items, int values, const TSpcBenchItems& kind)
    {
        Responder().Reset();
        Responder().SetHandler([this](const TDialogRequest&) -> std::optional<TDialogAnswer> {
            ++Boxes;
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        window = std::make_unique<TSpcFm>(nullptr);
        for (int i = 0; i < items; ++i) {
            window->Items.push_back(Item(kind, i));
            TSpcStatistic& added = window->Items.back();
            for (int k = 0; k < values; ++k)
                if (added.AddValue(Value(kind, i, values, k))) window->FillStatistics(i);
            window->ShowObjectRow(i);
        }
        if (items > 0) {
            bool can = true;
            window->SpcObjectStrGdSelectCell(window->SpcObjectStrGd, 0, items, can);
        }
    }
    // Item i's definition, without values.
    static TSpcStatistic Item(const TSpcBenchItems& kind, int i)
    {
        TSpcStatistic item;
        item.Name = AnsiString(std::string(kind.Name) + " " + std::to_string(i + 1));
        item.Key = "Circle_Diameter";
        item.SubgroupSize = 5;
        item.ElementNumber = i + 1;
        item.Nominal = kind.Nominal;
        item.UpperLimit = kind.Nominal + kind.Tolerance;
        item.LowerLimit = kind.Nominal - kind.Tolerance;
        return item;
    }
    // Value k of item i, when every item gets `values` values.
    static double Value(const TSpcBenchItems& kind, int i, int values, int k)
    {
        const double scale = std::pow(10.0, kind.Decimals);
        const double wobble = kind.Wobble * std::sin((static_cast<double>(i) * values + k) * 12.9898);
        return std::round((kind.Nominal + wobble) * scale) / scale;
    }

    ~TSpcBenchProject()
    {
        window.reset();
        Responder().Reset();
    }

    std::unique_ptr<TSpcFm> window;
    int Boxes = 0;
};
