// The op codes of the measuring program: the line form and description of
// each in the step list, and how many document elements a step of it
// produces.
#pragma once

#include "program/StepCodes.h"

#include <cstdint>
#include <span>
#include <string_view>

// Pieces of a step-list line after the position and the description:
// A none, B element, C element and references, D coordinate system,
// E coordinate system and references. Output-item and call-out steps have
// lines of their own.
enum class TStepForm : uint8_t { A, B, C, D, E, OutputItem, CallOut };

// Elements produced; CallOutElements: one unless the call-out kind is
// CallOutCoordinateChoice or CallOutAutoObject.
inline constexpr int8_t CallOutElements = -1;

struct TOpCodeRow {
    uint16_t OpCode;
    TStepForm Form;
    int16_t Description;         // index in TVmMessage::StepDescriptions; -1: FixedText
    std::string_view FixedText;  // the same in every language
    int8_t Elements;             // 0, 1, 2 or CallOutElements
};

// The row of an op code, nullptr for an op code no step can have.
const TOpCodeRow* FindOpCode(uint16_t opCode);
std::span<const TOpCodeRow> OpCodeRows();
