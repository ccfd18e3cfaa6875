// The op-code table as data.
#include "program/OpCodes.h"

#include <algorithm>
#include <array>

namespace {

// Ordered by op code. The match steps (1022, 1023) produce the element the
// match tool adds to the document; the second step of the second
// circle-line fundamental (1014) adds none.
constexpr std::array<TOpCodeRow, 92> OpCodeTable{{
    {1, TStepForm::B, 0, "", 1},
    {2, TStepForm::B, 1, "", 1},
    {3, TStepForm::B, 2, "", 1},
    {4, TStepForm::B, 112, "", 1},
    {5, TStepForm::B, 3, "", 1},
    {6, TStepForm::B, 4, "", 1},
    {7, TStepForm::B, 5, "", 1},
    {8, TStepForm::B, 6, "", 1},
    {9, TStepForm::B, 7, "", 1},
    {10, TStepForm::B, 5, "", 1},
    {11, TStepForm::B, 6, "", 1},
    {12, TStepForm::B, 7, "", 1},
    {13, TStepForm::B, 127, "", 1},
    {14, TStepForm::B, 128, "", 1},
    {15, TStepForm::B, 139, "", 1},
    {16, TStepForm::B, 138, "", 1},
    {17, TStepForm::B, 0, "", 1},
    {18, TStepForm::B, 1, "", 1},
    {19, TStepForm::B, 2, "", 1},
    {20, TStepForm::B, 3, "", 1},
    {21, TStepForm::A, 36, "", 0},
    {22, TStepForm::B, 37, "", 1},
    {23, TStepForm::B, 38, "", 1},
    {24, TStepForm::B, 39, "", 1},
    {25, TStepForm::B, -1, " : [影像 自動矩形量測工具]", 1},
    {26, TStepForm::B, 116, "", 1},
    {27, TStepForm::B, 40, "", 1},
    {28, TStepForm::B, 106, "", 1},
    {29, TStepForm::B, 107, "", 1},
    {30, TStepForm::B, 108, "", 1},
    {31, TStepForm::B, 114, "", 1},
    {32, TStepForm::C, 8, "", 1},
    {33, TStepForm::C, 9, "", 1},
    {34, TStepForm::C, 10, "", 1},
    {35, TStepForm::B, -1, " : [幾何 矩形量測]", 1},
    {36, TStepForm::B, 115, "", 1},
    {37, TStepForm::C, 11, "", 1},
    {38, TStepForm::C, 12, "", 1},
    {39, TStepForm::C, 13, "", 1},
    {40, TStepForm::C, 14, "", 1},
    {41, TStepForm::C, 15, "", 1},
    {42, TStepForm::C, 16, "", 2},
    {43, TStepForm::C, 17, "", 2},
    {44, TStepForm::C, 18, "", 1},
    {45, TStepForm::C, 19, "", 2},
    {46, TStepForm::C, 20, "", 1},
    {47, TStepForm::C, 21, "", 1},
    {48, TStepForm::C, 22, "", 1},
    {49, TStepForm::C, 23, "", 1},
    {50, TStepForm::C, 24, "", 1},
    {51, TStepForm::C, 25, "", 2},
    {52, TStepForm::D, 26, "", 0},
    {53, TStepForm::E, 26, "", 0},
    {54, TStepForm::E, 26, "", 0},
    {55, TStepForm::E, 26, "", 0},
    {56, TStepForm::E, 26, "", 0},
    {57, TStepForm::E, 26, "", 0},
    {58, TStepForm::E, 26, "", 0},
    {59, TStepForm::E, 26, "", 0},
    {60, TStepForm::E, 26, "", 0},
    {61, TStepForm::E, 101, "", 0},
    {62, TStepForm::B, 102, "", 1},
    {63, TStepForm::A, 103, "", 0},
    {64, TStepForm::B, 104, "", 1},
    {65, TStepForm::B, 105, "", 1},
    {66, TStepForm::B, 105, "", 1},
    {67, TStepForm::B, 113, "", 1},
    {68, TStepForm::B, 113, "", 1},
    {1000, TStepForm::A, 27, "", 0},
    {1001, TStepForm::A, 28, "", 0},
    {1002, TStepForm::A, 29, "", 0},
    {1003, TStepForm::A, 30, "", 0},
    {1004, TStepForm::A, 31, "", 1},
    {1005, TStepForm::A, 32, "", 1},
    {1006, TStepForm::A, 129, "", 0},
    {1007, TStepForm::A, 130, "", 1},
    {1008, TStepForm::A, 131, "", 1},
    {1009, TStepForm::A, 132, "", 0},
    {1010, TStepForm::A, 133, "", 1},
    {1011, TStepForm::A, 134, "", 1},
    {1012, TStepForm::A, 129, "", 0},
    {1013, TStepForm::A, 130, "", 1},
    {1014, TStepForm::A, 131, "", 0},
    {1015, TStepForm::OutputItem, -1, "", 0},
    {1016, TStepForm::A, 110, "", 0},
    {1017, TStepForm::B, 109, "", 1},
    {1018, TStepForm::B, 135, "", 1},
    {1019, TStepForm::B, 136, "", 1},
    {1020, TStepForm::B, 137, "", 1},
    {1021, TStepForm::CallOut, -1, "", CallOutElements},
    {1022, TStepForm::B, 160, "", 1},
    {1023, TStepForm::B, 161, "", 1},
}};

static_assert(std::ranges::is_sorted(OpCodeTable, {}, &TOpCodeRow::OpCode));

}  // namespace

std::span<const TOpCodeRow> OpCodeRows() { return OpCodeTable; }

const TOpCodeRow* FindOpCode(uint16_t opCode)
{
    auto it = std::ranges::lower_bound(OpCodeTable, opCode, {}, &TOpCodeRow::OpCode);
    return it != OpCodeTable.end() && it->OpCode == opCode ? &*it : nullptr;
}
