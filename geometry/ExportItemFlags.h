// The operator's choice of output items: 81 flags, one per value an element
// kind can show and report. Each element kind owns a block of consecutive
// indices (a point 0 to 2, a line 3 to 13, ...); the value grids show an
// item's row only when its flag is set, and the reports write only the items
// whose flag is set.
#pragma once

#include <array>
#include <cstddef>

class ExportItemFlags {
public:
    static constexpr int Count = 81;

    // Every item chosen.
    ExportItemFlags() { Flags.fill(true); }

    bool& operator[](int index) { return Flags[static_cast<size_t>(index)]; }
    bool operator[](int index) const { return Flags[static_cast<size_t>(index)]; }

    std::array<bool, Count> Flags;
};
