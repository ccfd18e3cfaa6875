// The texts of every slot in the three languages, as texts/messages.tsv holds
// them. The build turns that file into the array MessageRows; the fillers of
// TVmMessage copy one of its columns into the table.
#pragma once

#include "texts/MessageGroups.h"

// How a slot's Chinese texts relate to its English one.
enum class TTextMark : unsigned char {
    Translated,    // each language has its own text
    AllLanguages,  // the same text (or no text) in every language
    Kept,          // left as it stands: spaces, symbols, names, abbreviations
};

struct TMessageRow {
    // Null where that language's filler leaves the slot as it is.
    const char* English;
    const char* TraditionalChinese;
    const char* SimplifiedChinese;
    TTextMark Mark;
};

extern const TMessageRow MessageRows[MessageSlotCount];
