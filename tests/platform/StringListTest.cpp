/*
 * Checks the string lists through their public calls: splitting and joining text, sorted
 * insertion, duplicates, name=value lines, attached objects, index checks, and loading and saving
 * files. ListOf builds a list, a test changes it, and Lines flattens the result so that one
 * comparison covers content and order. The file tests share a fixture with a temporary folder,
 * while the others work in memory. A theme running through the failure cases is that a refused
 * operation throws and leaves the earlier lines in place. The last test runs the inherited
 * interface over a minimal subclass.
 */
#include "platform/vcl/Classes.h"

#include "platform/vcl/FileUtil.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The lines of a list joined by '|', to compare a whole list at once.
std::string Lines(const TStrings& list)
{
    // The separator goes before each line but the first, so {"a", "", "b"} gives "a||b". An empty
    // list and a list with one empty line both give "", which is why the line break test compares
    // Count() as well.
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "|" : "") + list[i].str();
    return out;
}

TStringList ListOf(std::initializer_list<const char*> lines)
{
    TStringList list;
    for (const char* s : lines) list.Add(s);
    return list;
}

}  // namespace

TEST(StringList, SettingTextSplitsAtEveryKindOfLineBreak)
{
    // A closing break ends the last line and does not open another, so "a\nb" and "a\r\nb\r\n"
    // both give two lines. In "a\r\r\nb" the first \r ends "a" and the \r\n ends an empty line,
    // which makes three. Blanks are kept, unlike in comma text.
    struct Case { const char* text; const char* lines; int count; };
    const Case cases[] = {
        {"a\r\nb\r\n", "a|b", 2}, {"a\nb", "a|b", 2},     {"a\rb\r", "a|b", 2},
        {"a\r\n\r\nb", "a||b", 3}, {"a\r\r\nb", "a||b", 3}, {"", "", 0},
        {"\r\n", "", 1},          {" x \n", " x ", 1},
    };
    // One list serves the whole table, so SetText has to replace what the case before it left
    // behind.
    TStringList list;
    for (const Case& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
        EXPECT_EQ(list.Count(), c.count) << c.text;
    }
}

TEST(StringList, TextEndsEveryLineWithCarriageReturnAndLineFeed)
{
    // The break is a terminator, not a separator: the last line gets one too, and the empty middle
    // line shows up as two breaks in a row.
    EXPECT_EQ(ListOf({"Dravo", "", "Kerno"}).Text(), "Dravo\r\n\r\nKerno\r\n");
    EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringList, CommaTextQuotesOnlyWhatWouldNotSurviveSplitting)
{
    struct Case { std::vector<const char*> lines; const char* text; };
    // A comma, a blank or a quote inside a line forces quotes, and inner quotes are doubled. An
    // empty line between others needs none, but a lone empty line is written as "" because bare
    // empty text stands for a list without lines. The UTF-8 bytes are negative where char is
    // signed, so a test for characters up to the blank must not catch them.
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"two words", "x"}, "\"two words\",x"},
        {{"1,5", "say \"hi\""}, "\"1,5\",\"say \"\"hi\"\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
        {{"\xE4\xB8\xAD\xE6\x96\x87"}, "\xE4\xB8\xAD\xE6\x96\x87"},
    };
    for (const Case& c : cases) {
        TStringList list;
        for (const char* s : c.lines) list.Add(s);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), Lines(list)) << c.text;
    }
}

TEST(StringList, SettingCommaTextSplitsAtCommasAndAtBlanksOutsideQuotes)
{
    struct Case { const char* text; const char* lines; };
    // Blanks around a comma belong to the separator, so " a , b " gives two lines, while "a,,b"
    // and the trailing comma in "a," do produce empty ones. A quote counts as opening only at the
    // start of an item: x"y stays as it is. An unclosed quote runs to the end of the text.
    const Case cases[] = {
        {"a,b,c", "a|b|c"},       {" a , b ", "a|b"},          {"a b", "a|b"},
        {"\"a b\",c", "a b|c"},   {"\"say \"\"hi\"\"\"", "say \"hi\""}, {"a,,b", "a||b"},
        {"a,", "a|"},             {"\"open", "open"},          {"", ""},
        {"x\"y", "x\"y"},
    };
    TStringList list;
    for (const Case& c : cases) {
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringList, DelimitedTextUsesTheListsOwnDelimiterAndQuote)
{
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.SetDelimitedText("X=1;'a;b';'it''s'");
    // The quoted ';' does not split, and the doubled quote in 'it''s' stands for one. Writing the
    // list again quotes just the two lines that hold a delimiter or a quote character.
    EXPECT_EQ(Lines(list), "X=1|a;b|it's");
    EXPECT_EQ(list.DelimitedText(), "X=1;'a;b';'it''s'");
    EXPECT_EQ(list.CommaText(), "X=1,a;b,it's") << "CommaText keeps comma and double quote";
}

TEST(StringList, SortedListInsertsEachLineAtItsPlace)
{
    TStringList list;
    list.SetSorted(true);
    // The order ignores letter case; by byte value "circle" and "point" would come after "Line".
    for (const char* s : {"Line", "circle", "Arc", "point", "Ellipse"}) list.Add(s);
    EXPECT_EQ(Lines(list), "Arc|circle|Ellipse|Line|point");
    // Add answers the index where the line landed: "Depth" falls between "circle" at 1 and
    // "Ellipse", so it gets 2.
    EXPECT_EQ(list.Add("Depth"), 2);
    EXPECT_EQ(list.IndexOf("CIRCLE"), 1);
    EXPECT_EQ(list.IndexOf("Slot"), -1);
    // Find reports a miss but still sets the index to where the line would go: "Bspline" belongs
    // after "Arc" at 0, so at becomes 1. Starting from -1 shows that the value was written.
    int at = -1;
    EXPECT_FALSE(list.Find("Bspline", at));
    EXPECT_EQ(at, 1);
}

TEST(StringList, SortingAnExistingListOrdersItWithoutLosingObjects)
{
    // The numbers serve as distinct addresses to recognise the objects by; their values are not
    // read.
    int one = 1, two = 2, three = 3;
    TStringList list;
    list.AddObject("b", &two);
    list.AddObject("c", &three);
    list.AddObject("a", &one);
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), "a|b|c");
    EXPECT_EQ(list.Objects(0), &one);
    EXPECT_EQ(list.Objects(2), &three);
    EXPECT_EQ(list.IndexOfObject(&two), 1);
}

TEST(StringList, DuplicatesDecideWhatAnEqualLineDoesInASortedList)
{
    TStringList list;
    list.SetSorted(true);
    list.SetCommaText("a,B,c");

    list.SetDuplicates(dupIgnore);
    // "b" equals "B" here because the list ignores case. The stored spelling stays, and the answer
    // is the index of the existing line.
    EXPECT_EQ(list.Add("b"), 1) << "answers the line already there";
    EXPECT_EQ(Lines(list), "a|B|c");

    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("B"), EStringListError);
    EXPECT_EQ(Lines(list), "a|B|c");

    list.SetDuplicates(dupAccept);
    // An accepted equal line goes in front of the one it matches, so "b" takes index 1 and pushes
    // "B" to 2.
    EXPECT_EQ(list.Add("b"), 1);
    EXPECT_EQ(Lines(list), "a|b|B|c");

    // Leaving sorted mode keeps the present order. From then on Add appends, and the duplicate
    // setting has no effect even as dupError.
    list.SetSorted(false);
    list.SetDuplicates(dupError);
    list.Add("a");
    EXPECT_EQ(Lines(list), "a|b|B|c|a") << "an unsorted list takes every line";
}

TEST(StringList, SortedListRefusesToPlaceLinesByIndex)
{
    TStringList list;
    list.SetCommaText("b,a");
    list.SetSorted(true);
    // A caller's index could break the order that searching a sorted list relies on, so Insert,
    // SetString and Move are refused even where the text might happen to fit.
    EXPECT_THROW(list.Insert(0, "z"), EStringListError);
    EXPECT_THROW(list.SetString(0, "z"), EStringListError);
    EXPECT_THROW(list.Move(0, 1), EStringListError);
    EXPECT_EQ(Lines(list), "a|b");
}

TEST(StringList, CaseSensitivityDecidesMatchingAndOrder)
{
    TStringList list = ListOf({"Name", "b", "A", "a", "B"});
    EXPECT_EQ(list.IndexOf("NAME"), 0);
    EXPECT_EQ(list.IndexOf("a"), 2) << "without case the first of A and a";
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("NAME"), -1);
    EXPECT_EQ(list.IndexOf("a"), 3);
    list.SetSorted(true);
    // Case decides just between lines that are otherwise equal, with the small letter first. Plain
    // byte order would give A|B|Name|a|b instead.
    EXPECT_EQ(Lines(list), "a|A|b|B|Name");
    EXPECT_EQ(list.IndexOf("B"), 3);
    list.SetCaseSensitive(false);
    EXPECT_EQ(Lines(list), "a|A|b|B|Name") << "re-sorted stably";
    // With case ignored, "b" at 2 and "B" at 3 are equal again, and the search answers the first
    // of them.
    EXPECT_EQ(list.IndexOf("B"), 2);
}

TEST(StringList, NameValueLinesReadAndWriteByName)
{
    // The first '=' splits a line, so "Formula=a=b+c" has the value "a=b+c". Names are matched
    // without regard to case.
    TStringList list = ListOf({"CounterCardType=1", "note", "Formula=a=b+c", "Empty="});
    EXPECT_EQ(list.Names(0), "CounterCardType");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.Values("countercardtype"), "1");
    EXPECT_EQ(list.Values("Formula"), "a=b+c");
    EXPECT_EQ(list.ValueFromIndex(2), "a=b+c");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.Values("note"), "") << "a line without '=' has no name";
    EXPECT_EQ(list.IndexOfName("Empty"), 3);

    list.SetValue("CounterCardType", "2");
    list.SetValue("PedalType", "-1");
    // Setting an empty value deletes the line. "Empty=" stays because it was added as a plain
    // line, and the unknown "PedalType" was appended at the end.
    list.SetValue("Formula", "");
    EXPECT_EQ(Lines(list), "CounterCardType=2|note|Empty=|PedalType=-1");
}

TEST(StringList, ObjectsTravelWithTheirLines)
{
    int a = 0, b = 0, c = 0;
    TStringList list;
    list.AddObject("a", &a);
    list.AddObject("b", &b);
    list.InsertObject(0, "c", &c);
    list.Exchange(0, 2);  // b a c
    EXPECT_EQ(Lines(list), "b|a|c");
    EXPECT_EQ(list.Objects(0), &b);
    // Move takes the line out first and then puts it at the target index: b a c without b is a c,
    // and b at index 2 gives a c b.
    list.Move(0, 2);  // a c b
    EXPECT_EQ(Lines(list), "a|c|b");
    EXPECT_EQ(list.Objects(2), &b);
    list.Move(2, 0);  // b a c
    EXPECT_EQ(list.Objects(0), &b);
    // Replacing the text keeps the object attached to that position.
    list.SetString(0, "B");
    EXPECT_EQ(list.Objects(0), &b);
    list.Delete(0);
    EXPECT_EQ(list.Objects(0), &a);
    EXPECT_EQ(list.Objects(1), &c);
}

TEST(StringList, BadIndexesThrowAndLeaveTheListAlone)
{
    TStringList list = ListOf({"a", "b"});
    EXPECT_THROW(list.Strings(2), EStringListError);
    EXPECT_THROW(list[-1], EStringListError);
    EXPECT_THROW(list.SetString(2, "x"), EStringListError);
    EXPECT_THROW(list.Delete(2), EStringListError);
    EXPECT_THROW(list.Insert(3, "x"), EStringListError);
    EXPECT_THROW(list.Objects(5), EStringListError);
    EXPECT_THROW(list.Exchange(0, 2), EStringListError);
    EXPECT_THROW(list.Move(0, 2), EStringListError);
    EXPECT_THROW(list.Names(2), EStringListError);
    list.Insert(2, "c");
    EXPECT_EQ(Lines(list), "a|b|c");
}

TEST(StringList, AssignAndAddStringsCopyLinesWithObjects)
{
    int x = 0;
    TStringList source;
    source.AddObject("one", &x);
    source.Add("two");
    TStringList target = ListOf({"old"});
    target.Assign(source);
    EXPECT_EQ(Lines(target), "one|two");
    EXPECT_EQ(target.Objects(0), &x);
    // Source and target are the same list, so the number of lines to copy has to be fixed
    // beforehand; a loop that ran up to the live count would not end.
    target.AddStrings(target);
    EXPECT_EQ(Lines(target), "one|two|one|two");
}

class StringListFile : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(StringListFile, SavesUtf8LinesWithCrLfAndLoadsThemBack)
{
    const std::string chinese = "\xE6\xB8\xAC\xE9\x87\x8F";  // two Chinese characters
    TStringList list = ListOf({"Circle 1", chinese.c_str(), ""});
    list.SaveToFile(AnsiString(dir / "MeasuringInfo.txt"));
    // The file ends in two breaks: the first closes the Chinese line and the second closes the
    // empty one, which is how the empty line survives loading.
    EXPECT_EQ(TempFolder::Read(dir / "MeasuringInfo.txt"), "Circle 1\r\n" + chinese + "\r\n\r\n");
    TStringList back = ListOf({"stale"});
    // The name is appended without a slash, so Path() has to end in one.
    back.LoadFromFile(AnsiString(dir.Path()) + "MeasuringInfo.txt");
    EXPECT_EQ(Lines(back), Lines(list));
}

TEST_F(StringListFile, LoadsLinuxLineEndsAndDropsAByteOrderMark)
{
    TempFolder::Write(dir / "Dravo.cfg", "\xEF\xBB\xBFoption=1\nlast");
    TStringList list;
    list.LoadFromFile(AnsiString(dir / "Dravo.cfg"));
    EXPECT_EQ(Lines(list), "option=1|last");
}

TEST_F(StringListFile, LinesThatBeginWithMarksComeBackWithEveryMark)
{
    // Kept as a string of its own because in a literal "\xBF" followed directly by "a" would be
    // read as one longer hex escape.
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string first;
        std::string file;  // as written
    } cases[] = {
        {"no mark", "a", "a\r\nb\r\n"},
        {"one mark", mark + "a", mark + mark + "a\r\nb\r\n"},
        {"two marks", mark + mark + "a", mark + mark + mark + "a\r\nb\r\n"},
        {"a mark inside", "a" + mark, "a" + mark + "\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list = ListOf({c.first.c_str(), "b"});
        // Loading drops one leading mark, so saving puts an extra one in front when the first line
        // itself begins with a mark. One mark becomes two in the file, and one is left after
        // loading. A mark further inside needs no such help.
        list.SaveToFile(AnsiString(dir / "Marks.txt"));
        EXPECT_EQ(TempFolder::Read(dir / "Marks.txt"), c.file);
        TStringList back;
        back.LoadFromFile(AnsiString(dir / "Marks.txt"));
        EXPECT_EQ(Lines(back), Lines(list));
    }
}

TEST_F(StringListFile, MissingFileThrowsEFOpenErrorAndKeepsTheLines)
{
    TStringList list = ListOf({"kept"});
    EXPECT_THROW(list.LoadFromFile(AnsiString(dir / "UI.sys")), EFOpenError);
    // EXPECT_THROW does not hand over the exception, so the load is repeated to look at its
    // message. Pos counts from 1 and answers 0 for text that is absent.
    try {
        list.LoadFromFile(AnsiString(dir / "UI.sys"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.Pos("UI.sys"), 0) << e.Message;
    }
    EXPECT_EQ(Lines(list), "kept");
}

TEST_F(StringListFile, APipeADeviceOrAnOversizedFileIsRefusedSayingWhy)
{
    // Opening a pipe for reading normally blocks until a writer comes, so the kind of file has to
    // be checked before a plain open. /dev/zero has no end, and reading it to the end would not
    // finish.
    ASSERT_EQ(::mkfifo((dir / "UI.sys").c_str(), 0644), 0);
    TempFolder::Write(dir / "Huge.txt", "line\r\n");
    std::filesystem::resize_file(dir / "Huge.txt", kMaxTextFileBytes + 1);
    const std::pair<std::string, const char*> refused[] = {
        {dir / "UI.sys", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "Huge.txt", "larger than 64 MB"},
    };
    for (const auto& [file, why] : refused) {
        TStringList list = ListOf({"kept"});
        try {
            list.LoadFromFile(AnsiString(file));
            // ADD_FAILURE lets the loop go on to the check of the lines and to the remaining
            // files, where FAIL would leave the test.
            ADD_FAILURE() << file << " was read";
        } catch (const EFOpenError& e) {
            EXPECT_NE(e.Message.Pos(why), 0) << e.Message;
        }
        EXPECT_EQ(Lines(list), "kept") << file;
    }
}

TEST_F(StringListFile, ALineThatASortedListRefusesLeavesTheWholeListAsItWas)
{
    // "circle 1" repeats "Circle 1" for a list that ignores letter case.
    TempFolder::Write(dir / "Names.txt", "Circle 1\r\nLine 2\r\ncircle 1\r\n");
    const TStringList withRepeat = ListOf({"Line 2", "Line 2"});
    int point = 0;
    // In each replacement the repeated line comes after lines the list would accept, so a version
    // that cleared the list and added one by one would fail halfway with the old content already
    // gone.
    const std::pair<const char*, std::function<void(TStringList&)>> replacements[] = {
        {"load", [&](TStringList& l) { l.LoadFromFile(AnsiString(dir / "Names.txt")); }},
        {"text", [](TStringList& l) { l.SetText("b\r\na\r\nB\r\n"); }},
        {"comma text", [](TStringList& l) { l.SetCommaText("b,a,B"); }},
        {"delimited text", [](TStringList& l) { l.SetDelimitedText("b,a,B"); }},
        {"assign", [&](TStringList& l) { l.Assign(withRepeat); }},
    };
    for (const auto& [what, replace] : replacements) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(dupError);
        list.AddObject("Point 5", &point);
        list.Add("Arc 3");
        EXPECT_THROW(replace(list), EStringListError) << what;
        EXPECT_EQ(Lines(list), "Arc 3|Point 5") << what;
        EXPECT_EQ(list.Objects(1), &point) << what;
        // Index 1 lies between "Arc 3" and "Point 5". The call would throw under dupError if the
        // failed load had left its own "Circle 1" behind.
        EXPECT_EQ(list.Add("Circle 1"), 1) << what << ": still sorted";
    }
}

TEST_F(StringListFile, SavingWhereNoFileCanBeWrittenThrowsAndKeepsTheOldFile)
{
    std::filesystem::create_directory(dir / "Chart.bmp");
    // Saving does not create the missing folder. In the next check a directory occupies the name,
    // and it must still be there afterwards.
    EXPECT_THROW(ListOf({"x"}).SaveToFile(AnsiString(dir / "missing/out.txt")), EFCreateError);
    EXPECT_THROW(ListOf({"x"}).SaveToFile(AnsiString(dir / "Chart.bmp")), EStreamError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Chart.bmp"));
}

// A list that keeps its lines elsewhere, as a control's item list does: it
// provides the five basic operations and gets the rest from TStrings.
class ItemList : public TStrings {
public:
    int Count() const override { return static_cast<int>(items.size()); }
    AnsiString Strings(int index) const override
    {
        CheckIndex(index, Count());
        return items[static_cast<size_t>(index)];
    }
    // The object pointer is dropped, so Objects() answers null for this list.
    void InsertObject(int index, const AnsiString& s, void*) override
    {
        // The limit is one more than Count() so that an index equal to Count() passes, which
        // appending needs.
        CheckIndex(index, Count() + 1);
        items.insert(items.begin() + index, s);
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        items.erase(items.begin() + index);
    }
    void Clear() override { items.clear(); }
    std::vector<AnsiString> items;
};

TEST(Strings, AListWithOnlyTheBasicOperationsGetsTheWholeInterface)
{
    ItemList items;
    items.SetCommaText("Red,Green,Blue=3");
    EXPECT_EQ(items.IndexOf("green"), 1);
    EXPECT_EQ(items.Values("BLUE"), "3");
    // Exchange turns Red, Green, Blue=3 into Blue=3, Green, Red, and Move then puts Blue=3 behind
    // Green. The class overrides neither call, so the base has to build them from the basic
    // operations.
    items.Exchange(0, 2);
    items.Move(0, 1);
    EXPECT_EQ(Lines(items), "Green|Blue=3|Red");
    items.SetValue("Blue", "4");
    EXPECT_EQ(items.Text(), "Green\r\nBlue=4\r\nRed\r\n");
    EXPECT_EQ(items.Objects(0), nullptr);
    TStringList copy;
    copy.Assign(items);
    EXPECT_EQ(Lines(copy), "Green|Blue=4|Red");
}
