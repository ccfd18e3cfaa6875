// The check and conversion of texts/messages.tsv into the C++ array
// MessageRows, shared by the build tool MakeMessageRows and its fuzz target.
//
// Each line of the file is one slot of the message table: slot number, group,
// index within the group, the English, Traditional Chinese and Simplified
// Chinese texts, and a mark (tr, all or kept). Lines starting with '#' are
// comments. In a text, \n stands for a line break, \t for a tab and \\ for a
// backslash; a cell holding only ~ is a slot that language's filler leaves
// alone.
#pragma once

#include <iosfwd>
#include <string>

// The first fault of a damaged file: its line number and what is wrong.
struct MessageTableFault {
    int line;
    std::string what;
};

// The generated C++ source. Throws MessageTableFault when the file does not
// match the group table or holds a text that cannot be written as a literal.
std::string ConvertMessageTable(std::istream& in);
