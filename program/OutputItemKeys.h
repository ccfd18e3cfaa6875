// Output-item keys: the fixed ASCII name of one quantity of one element
// kind ("Circle_Diameter"), the same in every language and compared exactly.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct TOutputItemKey {
    std::string_view TypeName;
    int8_t ValueIndex;   // position in the kind's value list; -1 for a key no list offers
    std::string_view Key;
    int16_t Description;  // index in TVmMessage::StepDescriptions; -1 for none
};

// Every key: the 78 of the value lists and the four supplementary angles.
std::span<const TOutputItemKey> OutputItemKeys();
// The row of a key (exact, case-sensitive), nullptr when none.
const TOutputItemKey* FindOutputItemKey(std::string_view key);
