// The message-table tool: a damaged table is refused with the number of a
// line of the file; an accepted one becomes one row per slot whose literals,
// read back as C++ would read them, are the texts of the file.
#include "FuzzSupport.h"

#include "texts/MessageGroups.h"
#include "texts/generator/MessageTable.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;  // none: the slot is left alone

// The texts of the file's slot lines, escapes resolved.
std::vector<std::vector<Text>> FileTexts(const std::string& file)
{
    std::vector<std::vector<Text>> rows;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // A line with n tabs gives n + 1 cells, empty ones included, so the column numbers hold
        // even when a cell has no text.
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        std::vector<Text> texts;
        // Cells 3 to 5 hold the three texts of a slot. They are indexed without a length check
        // because this runs only after ConvertMessageTable has accepted the file.
        for (size_t i = 3; i <= 5; ++i) {
            if (cells[i] == "~") {
                texts.emplace_back();
                continue;
            }
            std::string t;
            for (size_t k = 0; k < cells[i].size(); ++k) {
                const char c = cells[i][k];
                if (c != '\\') {
                    t += c;
                    continue;
                }
                const char e = cells[i][++k];
                // A letter other than n or t stands for itself, so two backslashes give one.
                t += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            texts.emplace_back(t);
        }
        rows.push_back(texts);
    }
    return rows;
}

// Reads "nullptr" or a string literal at pos, as the compiler would.
Text ReadLiteral(const std::string& code, size_t& pos)
{
    // On return pos stands just behind what was read, where the caller looks for the separator.
    if (code.compare(pos, 7, "nullptr") == 0) {
        pos += 7;
        return std::nullopt;
    }
    FUZZ_CHECK(code[pos] == '"');
    std::string t;
    for (++pos; code[pos] != '"'; ++pos) {
        FUZZ_CHECK(code[pos] != '\n');
        if (code[pos] != '\\') {
            t += code[pos];
            continue;
        }
        const char e = code[++pos];
        FUZZ_CHECK(e == 'n' || e == 't' || e == '\\' || e == '"');
        t += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++pos;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = FuzzBytes(data, size);
    std::istringstream in(file);
    std::string code;
    try {
        code = ConvertMessageTable(in);
    } catch (const MessageTableFault& fault) {
        const size_t newlines = std::count(file.begin(), file.end(), '\n');
        FUZZ_CHECK(fault.line >= 0 && static_cast<size_t>(fault.line) <= newlines + 1);
        FUZZ_CHECK(!fault.what.empty());
        return 0;
    }

    const std::vector<std::vector<Text>> rows = FileTexts(file);
    // Checked before the loop, which indexes rows by slot.
    FUZZ_CHECK(rows.size() == static_cast<size_t>(MessageSlotCount));
    size_t pos = 0;
    for (int slot = 0; slot < MessageSlotCount; ++slot) {
        // The search goes on from the row before, so rows must come in slot order. The pattern is
        // six characters long, and stepping over it puts pos on the first literal.
        pos = code.find("\n    {", pos);
        FUZZ_CHECK(pos != std::string::npos);
        pos += 6;
        for (int language = 0; language < 3; ++language) {
            if (language > 0) {
                FUZZ_CHECK(code.compare(pos, 2, ", ") == 0);
                pos += 2;
            }
            FUZZ_CHECK(ReadLiteral(code, pos) == rows[static_cast<size_t>(slot)][static_cast<size_t>(language)]);
        }
        FUZZ_CHECK(code.compare(pos, 12, ", TTextMark:") == 0);
        const std::string end = "},  // " + std::to_string(slot) + "\n";
        // Without a further newline, npos + 1 wraps to 0 and the size check below fails. Otherwise
        // the text is compared backwards from the line's end: for slot 12 the last ten characters,
        // newline included.
        const size_t lineEnd = code.find('\n', pos) + 1;
        FUZZ_CHECK(lineEnd >= end.size() && code.compare(lineEnd - end.size(), end.size(), end) == 0);
    }
    return 0;
}
