// The build tool that turns messages.tsv into code: it accepts the real file
// and stops the build, naming the line, on a damaged one.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at '\n' only and drops it, so RunTool can add the line end it is asked for; a '\r' would
// stay in the line. A file that cannot be opened gives no lines.
std::vector<std::string> ReadLines(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Index of the line that holds a slot.
size_t LineOfSlot(const std::vector<std::string>& lines, int slot)
{
    // The tab ends the number, so slot 12 does not match the row of slot 120.
    const std::string prefix = std::to_string(slot) + "\t";
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return i;
    ADD_FAILURE() << "slot " << slot << " not found";
    return 0;
}

struct RunResult {
    int exitCode;
    std::string errors;
    std::string output;
};

// Each run works in a temporary folder of its own, removed on return, so the output of an earlier
// run cannot be taken for this one's.
RunResult RunTool(const std::vector<std::string>& lines, const char* lineEnd = "\n")
{
    QTemporaryDir dir;
    const std::string in = dir.filePath("messages.tsv").toStdString();
    const std::string out = dir.filePath("MessageRows.cpp").toStdString();
    {
        // The block closes the stream, so the whole file is written before the tool starts.
        std::ofstream f(in, std::ios::binary);
        for (const std::string& l : lines)
            f << l << lineEnd;
    }
    QProcess tool;
    tool.start(DRAVO_MESSAGE_TOOL, QStringList{QString::fromStdString(in), QString::fromStdString(out)});
    tool.waitForFinished(-1);
    std::ifstream generated(out, std::ios::binary);
    std::stringstream code;
    // When the tool wrote no file this adds nothing, and the output stays empty; the damage test
    // relies on that.
    code << generated.rdbuf();
    return {tool.exitCode(), tool.readAllStandardError().toStdString(), code.str()};
}

// Replaces one tab-separated cell, counted from 0, which the line must have: cell 1 of "12\tx\ty"
// set to "z" gives "12\tz\ty". An empty last cell is lost, as getline gives nothing after a final
// tab.
std::string SetCell(std::string line, int cell, const std::string& text)
{
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string c;
    while (std::getline(s, c, '\t'))
        cells.push_back(c);
    cells[static_cast<size_t>(cell)] = text;
    std::string joined;
    for (size_t i = 0; i < cells.size(); ++i)
        joined += (i ? "\t" : "") + cells[i];
    return joined;
}

TEST(MessageRowsTool, TurnsTheTextFileIntoTheTable)
{
    const RunResult r = RunTool(ReadLines(DRAVO_MESSAGE_FILE));
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.output.find("const TMessageRow MessageRows[MessageSlotCount]"), std::string::npos);
    // Escapes stay escapes in the code; a missing text becomes a null entry.
    EXPECT_NE(r.output.find("\"\\n File Doesn't Exsit. \\n Please Check File Name. \\n\""), std::string::npos);
    // The slot number in the generated comment ties the null entries to this row, so another row
    // without texts cannot satisfy the check.
    EXPECT_NE(r.output.find("{nullptr, nullptr, nullptr, TTextMark::AllLanguages},  // 643"), std::string::npos);
}

TEST(MessageRowsTool, AcceptsWindowsLineEnds)
{
    const RunResult r = RunTool(ReadLines(DRAVO_MESSAGE_FILE), "\r\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

// One way to spoil the file: apply gets all the lines and the index of the slot's row, and may
// change or remove it; message is a part of the error text the tool must print.
struct Damage {
    const char* what;
    int slot;
    std::function<void(std::vector<std::string>&, size_t)> apply;
    const char* message;
};

TEST(MessageRowsTool, RefusesADamagedFileNamingTheLine)
{
    // Removing a row moves the next one up to its index, so the error is still expected at the
    // same line. The bytes of the UTF-8 case are the first two of a three-byte character.
    const std::vector<Damage> damages = {
        {"a missing row", 500, [](auto& l, size_t i) { l.erase(l.begin() + static_cast<long>(i)); },
         "expected slot 500"},
        {"a cell too few", 12, [](auto& l, size_t i) { l[i] = l[i].substr(0, l[i].rfind('\t')); },
         "expected 7 tab-separated cells"},
        {"a wrong group", 41, [](auto& l, size_t i) { l[i] = SetCell(l[i], 1, "OkText"); },
         "belongs to group CancelText"},
        {"a wrong index", 700, [](auto& l, size_t i) { l[i] = SetCell(l[i], 2, "40"); }, "is index 39"},
        {"an unknown escape", 264, [](auto& l, size_t i) { l[i] = SetCell(l[i], 3, "File\\q"); },
         "unknown escape \\q"},
        {"a text that is not UTF-8", 70, [](auto& l, size_t i) { l[i] = SetCell(l[i], 4, "\xE5\x85"); },
         "not valid UTF-8"},
        {"a shared text that differs", 73, [](auto& l, size_t i) { l[i] = SetCell(l[i], 5, "Z"); },
         "must read the same"},
        {"an unknown mark", 0, [](auto& l, size_t i) { l[i] = SetCell(l[i], 6, "done"); },
         "the mark must be tr, all or kept"},
    };
    const std::vector<std::string> good = ReadLines(DRAVO_MESSAGE_FILE);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh copy for each case, so the tool meets one damage at a time.
        std::vector<std::string> lines = good;
        const size_t index = LineOfSlot(lines, d.slot);
        d.apply(lines, index);
        const RunResult r = RunTool(lines);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(":" + std::to_string(index + 1) + ": "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(d.message), std::string::npos) << r.errors;
        EXPECT_TRUE(r.output.empty()) << "no table is written from a damaged file";
    }
}

}  // namespace
