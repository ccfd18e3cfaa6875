#include "machine/OpticalRulerTableManager.h"

#include "platform/vcl/CLocale.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Smallest readout span that a segment may have; below it the reading is left
// as it is rather than divided by (nearly) nothing.
constexpr float SegmentThreshold = 1e-10f;

// Significant digits of the values in a compensation file.
constexpr int FileDigits = 12;

bool ReadWholeNumber(std::istream& in, long long& value)
{
    std::string token;
    if (!(in >> token)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

bool ReadValue(std::istream& in, float& value)
{
    std::string token;
    if (!(in >> token)) return false;
    std::istringstream text(token);
    ImbueClassic(text);
    double number = 0.0;
    if (!(text >> number)) return false;
    if (text.peek() != std::char_traits<char>::eof()) return false;
    value = static_cast<float>(number);
    return std::isfinite(value);
}

}  // namespace

void TOpticalRulerTableManager::Clear()
{
    for (int axis = 0; axis < 3; ++axis) {
        CalibratedValues[axis].clear();
        RulerReadouts[axis].clear();
    }
}

bool TOpticalRulerTableManager::LoadFromFile(const AnsiString& fileName)
{
    std::string bytes;
    if (!ReadFileBytes(ProgramFile(fileName), bytes)) return false;
    std::istringstream in(bytes);
    return ReadFromStream(in);
}

bool TOpticalRulerTableManager::SaveToFile(const AnsiString& fileName) const
{
    std::ostringstream out;
    WriteToStream(out);
    return WriteFileAtomically(ProgramFile(fileName), out.str());
}

bool TOpticalRulerTableManager::ReadFromStream(std::istream& in)
{
    // Everything goes into a fresh copy first, so that a damaged file leaves
    // the tables in use as they were.
    TOpticalRulerTable tables;
    bool configured[3] = {false, false, false};
    const std::locale oldLocale = in.getloc();
    ImbueClassic(in);
    bool whole = true;
    for (int axis = 0; axis < 3 && whole; ++axis) {
        long long flag = 0;
        long long count = 0;
        whole = ReadWholeNumber(in, flag) && (flag == 0 || flag == 1) && ReadWholeNumber(in, count) &&
                count >= 0 && count <= MaxFilePoints;
        if (!whole) break;
        configured[axis] = flag == 1;
        for (VectorFloat* table : {&tables.CalibratedValues[axis], &tables.RulerReadouts[axis]}) {
            table->reserve(static_cast<size_t>(count));
            for (long long i = 0; i < count && whole; ++i) {
                float value = 0.0f;
                whole = ReadValue(in, value);
                table->push_back(value);
            }
        }
    }
    in.imbue(oldLocale);
    if (!whole) {
        in.setstate(std::ios::failbit);
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        CalibratedValues[axis] = std::move(tables.CalibratedValues[axis]);
        RulerReadouts[axis] = std::move(tables.RulerReadouts[axis]);
        ConfiguredAxes[axis] = configured[axis];
    }
    return true;
}

void TOpticalRulerTableManager::WriteToStream(std::ostream& out) const
{
    const std::locale oldLocale = out.getloc();
    const std::ios::fmtflags oldFlags = out.flags();
    const std::streamsize oldPrecision = out.precision();
    ImbueClassic(out);
    out.flags(std::ios::dec);
    out.precision(FileDigits);
    for (int axis = 0; axis < 3; ++axis) {
        const VectorFloat& calibrated = CalibratedValues[axis];
        const VectorFloat& readouts = RulerReadouts[axis];
        out << (ConfiguredAxes[axis] ? 1 : 0) << '\n' << calibrated.size() << '\n';
        for (float value : calibrated)
            out << value << '\n';
        // The count is that of the calibrated values; a readout table of
        // another size is cut or filled so that the file reads back whole.
        for (size_t i = 0; i < calibrated.size(); ++i)
            out << (i < readouts.size() ? readouts[i] : 0.0f) << '\n';
    }
    out.imbue(oldLocale);
    out.flags(oldFlags);
    out.precision(oldPrecision);
}

void TOpticalRulerTableManager::SetEnabled(bool on)
{
    for (int axis = 0; axis < 3; ++axis)
        ActiveAxes[axis] = on && ConfiguredAxes[axis];
}

void TOpticalRulerTableManager::Correct(float& value, int axis) const
{
    if (axis < 0 || axis > 2) return;
    const VectorFloat& R = RulerReadouts[axis];
    const VectorFloat& C = CalibratedValues[axis];
    const size_t n = std::min(R.size(), C.size());
    if (n < 2) return;
    const size_t last = n - 1;

    size_t i = 0;
    bool found = false;
    if (value < R[0]) {
        found = true;  // the first segment, extended below the table
    } else {
        for (size_t k = 0; k < last; ++k) {
            if (R[k] <= value && value < R[k + 1]) {
                i = k;
                found = true;
                break;
            }
            if (R[last] <= value) {
                i = last - 1;  // the last segment, extended above the table
                found = true;
                break;
            }
        }
    }
    if (!found) return;

    const float span = R[i + 1] - R[i];
    if (span < SegmentThreshold) return;
    const float d = value - R[i];
    const float dC = C[i + 1] - C[i];
    const float corr = d / span * dC;
    if (i == 0) {
        value = R[0] + corr;
        return;
    }
    const float base = C[i] + R[0];
    const float shifted = base - C[0];
    value = shifted + corr;
}
