// SPC item records: a refused record throws the SPC error and leaves the item
// exactly as it was; an accepted one is written back and read back to the
// same record and the same results.
#include "FuzzSupport.h"

#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string Record(const TSpcStatistic& item)
{
    std::ostringstream out;
    item.Write(out);
    return out.str();
}

// The record and the results it does not hold, to the last bit.
std::string State(const TSpcStatistic& item)
{
    std::string state = Record(item);
    char line[512];
    std::snprintf(line, sizeof line, "%d %d %d %d %zu %a %a %a %a %a %a %a %a %a %a\n", item.OpenCount,
                  item.ValueCount, item.OutOfLimitCount, item.Size, item.Subgroups.size(), item.OutRatio, item.Mean,
                  item.Range, item.StdDev, item.OverallStdDev, item.Ca, item.Cp, item.Cpk, item.Pp, item.Ppk);
    state += line;
    for (const TSpcBasicStatistic& s : item.Subgroups) {
        std::snprintf(line, sizeof line, "%d %a %a %a %a %a\n", s.Size, s.Mean, s.Median, s.Range, s.LimitsXR.UCLX,
                      s.LimitsXS.LCLR);
        state += line;
    }
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VmMessage->SetLanguage(TVmMessage::English);
    VmMessage->DroFormat = "0.0000";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An item in use: a complete subgroup and an open value.
    TSpcStatistic item;
    item.Name = "Bore";
    item.Key = "Circle_Diameter";
    item.SubgroupSize = 2;
    item.Nominal = 10.0;
    item.UpperLimit = 10.05;
    item.LowerLimit = 9.95;
    for (double v : {10.01, 9.99, 10.02})
        item.AddValue(v);
    const std::string before = State(item);

    std::istringstream in(FuzzBytes(data, size));
    try {
        item.Read(in);
    } catch (const ESpcError&) {
        FUZZ_CHECK(State(item) == before);
        return 0;
    }
    const std::string record = Record(item);
    TSpcStatistic again;
    std::istringstream back(record);
    again.Read(back);
    FUZZ_CHECK(Record(again) == record);
    // Read once more from its own record, the item's results do not move.
    TSpcStatistic third;
    std::istringstream backAgain(Record(again));
    third.Read(backAgain);
    FUZZ_CHECK(State(third) == State(again));
    return 0;
}
