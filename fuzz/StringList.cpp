// String lists: text split into lines (by SetText and from a file) and
// comma text. Lines joined and split again give the same lines; a list saved
// and loaded gives the same lines; a sorted list that refuses duplicates and
// is handed a file with two equal lines refuses it and keeps its lines.
#include "FuzzSupport.h"

#include "platform/vcl/Classes.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i].str());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = FuzzBytes(data, size);

    TStringList text;
    text.SetText(AnsiString(bytes));
    TStringList again;
    again.SetText(text.Text());
    FUZZ_CHECK(Lines(again) == Lines(text));

    TStringList comma;
    comma.SetCommaText(AnsiString(bytes));
    TStringList commaAgain;
    commaAgain.SetCommaText(comma.CommaText());
    FUZZ_CHECK(Lines(commaAgain) == Lines(comma));

    TStringList delimited;
    delimited.SetDelimiter(';');
    delimited.SetQuoteChar('\'');
    delimited.SetDelimitedText(AnsiString(bytes));
    TStringList delimitedAgain;
    delimitedAgain.SetDelimiter(';');
    delimitedAgain.SetQuoteChar('\'');
    delimitedAgain.SetDelimitedText(delimited.DelimitedText());
    FUZZ_CHECK(Lines(delimitedAgain) == Lines(delimited));

    const std::string path = FuzzScratchFile("lines.txt", bytes);
    TStringList file;
    file.LoadFromFile(path.c_str());
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    TStringList expected;
    expected.SetText(AnsiString(bom ? bytes.substr(3) : bytes));
    FUZZ_CHECK(Lines(file) == Lines(expected));
    file.SaveToFile(path.c_str());
    TStringList reloaded;
    reloaded.LoadFromFile(path.c_str());
    FUZZ_CHECK(Lines(reloaded) == Lines(file));

    // A sorted list that refuses duplicates.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetDuplicates(dupError);
    sorted.Add("kept line");
    const std::vector<std::string> before = Lines(sorted);
    try {
        sorted.LoadFromFile(FuzzScratchFile("sorted.txt", bytes).c_str());
    } catch (const EStringListError&) {
        FUZZ_CHECK(Lines(sorted) == before);
        return 0;
    }
    // Accepted: the lines in order, each one once.
    for (int i = 0; i < sorted.Count(); ++i) {
        int at = -1;
        FUZZ_CHECK(sorted.Find(sorted[i], at) && at == i);
    }
    return 0;
}
