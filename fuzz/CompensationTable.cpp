// Scale-compensation files (".ocf"): a refused file leaves the manager's
// tables and flags as they were; an accepted one is written and read back to
// the same tables, bit for bit. Reading the file and reading its bytes from a
// stream agree.
#include "FuzzSupport.h"

#include "machine/OpticalRulerTableManager.h"

#include <cstring>
#include <sstream>

namespace {

bool SameTable(const VectorFloat& a, const VectorFloat& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool Same(const TOpticalRulerTableManager& a, const TOpticalRulerTableManager& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!SameTable(a.CalibratedValues[axis], b.CalibratedValues[axis]) ||
            !SameTable(a.RulerReadouts[axis], b.RulerReadouts[axis]) || a.ActiveAxes[axis] != b.ActiveAxes[axis] ||
            a.ConfiguredAxes[axis] != b.ConfiguredAxes[axis])
            return false;
    return a.StartEnabled == b.StartEnabled;
}

// A manager that already holds tables and flags of its own.
TOpticalRulerTableManager InUse()
{
    TOpticalRulerTableManager m;
    m.CalibratedValues[0] = {0.0f, 10.002f, 20.001f};
    m.RulerReadouts[0] = {0.0f, 10.0f, 20.0f};
    m.CalibratedValues[2] = {5.0f, 6.0f};
    m.RulerReadouts[2] = {5.0f, 6.001f};
    m.ConfiguredAxes[0] = m.ConfiguredAxes[2] = true;
    m.ActiveAxes[2] = true;
    m.StartEnabled = true;
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = FuzzBytes(data, size);
    const TOpticalRulerTableManager before = InUse();

    TOpticalRulerTableManager fromStream = before;
    std::istringstream in(bytes);
    const bool accepted = fromStream.ReadFromStream(in);

    TOpticalRulerTableManager fromFile = before;
    FUZZ_CHECK(fromFile.LoadFromFile(FuzzScratchFile("table.ocf", bytes).c_str()) == accepted);
    FUZZ_CHECK(Same(fromFile, fromStream));

    if (!accepted) {
        FUZZ_CHECK(in.fail());
        FUZZ_CHECK(Same(fromStream, before));
        return 0;
    }
    // The file sets tables and configured axes only.
    for (int axis = 0; axis < 3; ++axis) {
        FUZZ_CHECK(fromStream.ActiveAxes[axis] == before.ActiveAxes[axis]);
        FUZZ_CHECK(fromStream.CalibratedValues[axis].size() == fromStream.RulerReadouts[axis].size());
    }
    std::ostringstream out;
    fromStream.WriteToStream(out);
    TOpticalRulerTableManager again;
    again.ActiveAxes[2] = true;
    again.StartEnabled = true;
    std::istringstream back(out.str());
    FUZZ_CHECK(again.ReadFromStream(back));
    FUZZ_CHECK(Same(again, fromStream));
    return 0;
}
