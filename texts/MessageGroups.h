// The named groups of the message table: where each starts among the 1,304
// slots and how many texts it holds. Slot numbers are the order in which the
// table declares its texts; index i of a group is slot First + i.
#pragma once

#include <string_view>

struct TMessageGroup {
    std::string_view Name;
    int First;
    int Count;
};

inline constexpr int MessageSlotCount = 1304;

inline constexpr TMessageGroup MessageGroups[] = {
    {"SmallDialogTexts", 0, 6},
    {"CoordinateSetupTexts", 6, 4},
    {"FundamentalSetupTexts", 10, 9},
    {"LearningSetupTexts", 19, 13},
    {"DigitSetupTexts", 32, 2},
    {"RatioCalibrationTexts", 34, 2},
    {"RelativeCoordinateTexts", 36, 4},
    {"OkText", 40, 1},
    {"CancelText", 41, 1},
    {"CcdSetupTexts", 42, 15},
    {"AngleSetupText", 57, 1},
    {"CopyTexts", 58, 6},
    {"DepthWizardTexts", 64, 3},
    {"DistanceMethodTexts", 67, 2},
    {"ExportFormatTexts", 69, 49},
    {"MainMenuCaptions", 118, 137},
    {"ManualInputTexts", 255, 6},
    {"CompensationTexts", 261, 12},
    {"ToleranceTexts", 273, 10},
    {"SpcTexts", 283, 21},
    {"ImageProcessTexts", 304, 31},
    {"UISetupTexts", 335, 24},
    {"ToolMenuTexts", 359, 84},
    {"ElementErrorTexts", 443, 15},
    {"SpcItemTexts", 458, 87},
    {"CalibrationResultTexts", 545, 5},
    {"GeneralMessages", 550, 11},
    {"ResultTexts", 561, 100},
    {"StatusTexts", 661, 200},
    {"MessageBoxTexts", 861, 50},
    {"StepDescriptions", 911, 162},
    {"CalibrationFileTexts", 1073, 6},
    {"CmmElementNames", 1079, 200},
    {"ReportTexts", 1279, 25},
};

inline constexpr int MessageGroupCount = static_cast<int>(sizeof(MessageGroups) / sizeof(MessageGroups[0]));

// Position of a group in MessageGroups by name, -1 when there is none.
constexpr int FindMessageGroup(std::string_view name)
{
    for (int g = 0; g < MessageGroupCount; ++g)
        if (MessageGroups[g].Name == name)
            return g;
    return -1;
}

// Group that holds a slot, -1 for a number outside the table.
constexpr int MessageGroupOfSlot(int slot)
{
    for (int g = 0; g < MessageGroupCount; ++g)
        if (slot >= MessageGroups[g].First && slot < MessageGroups[g].First + MessageGroups[g].Count)
            return g;
    return -1;
}
