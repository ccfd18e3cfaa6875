// Checks over the texts of all three languages: every slot that has an
// English text has a real Chinese translation in both Chinese languages, and
// the translations keep what the program builds on (line breaks, tabs, blanks
// at the ends, accelerator letters).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "texts/MessageRows.h"

namespace {

// Decodes UTF-8 by the lead byte, which tells how many continuation bytes follow. "確" is stored as
// E7 A2 BA: E7 gives extra = 2 and the start value 7, then two steps of six bits each make 0x78BA.
// Input is taken to be well-formed; a lead byte isn't checked.
std::vector<char32_t> CodePoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The size check keeps a sequence cut short at the end of the text from being read past
        // it; i then jumps to or beyond the size and the outer loop ends.
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// True for ideographs, but also for CJK punctuation (0x3000 block) and full-width forms (0xFF00
// block), so a text made of a lone "：" passes.
bool HasChineseCharacter(const std::string& s)
{
    for (char32_t cp : CodePoints(s))
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
    return false;
}

// Counts the plain space only; tabs and the ideographic space end the run.
size_t LeadingBlanks(const std::string& s)
{
    size_t n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

size_t TrailingBlanks(const std::string& s)
{
    size_t n = 0;
    // The size check must come first, or the index would wrap below zero on a text of blanks only.
    // Such a text has its whole length counted here and in LeadingBlanks alike.
    while (n < s.size() && s[s.size() - 1 - n] == ' ')
        ++n;
    return n;
}

// Works on bytes. That is exact for the ASCII characters asked for here, since no byte of a
// multi-byte UTF-8 character is below 0x80.
size_t Count(const std::string& s, char c)
{
    size_t n = 0;
    for (char x : s)
        n += x == c;
    return n;
}

// The "&X" accelerator marks of a menu caption.
std::vector<std::string> Accelerators(const std::string& s)
{
    // Marks keep their order and case: "Window[&W]" gives {"&W"}. An "&" as the last character has
    // no letter after it and gives no mark.
    std::vector<std::string> marks;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '&')
            marks.push_back(s.substr(i, 2));
    return marks;
}

// A word is long from four ASCII letters in a row. In "CCD 1" the run reaches 3 and the blank sets
// it back to 0, so the text passes as an abbreviation.
bool HasLongWord(const std::string& s)
{
    int run = 0;
    for (char c : s) {
        run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
        if (run >= 4)
            return true;
    }
    return false;
}

TEST(MessageData, EveryEnglishTextHasBothChineseTranslations)
{
    int translated = 0;
    for (int slot = 0; slot < MessageSlotCount; ++slot) {
        const TMessageRow& row = MessageRows[slot];
        if (row.Mark != TTextMark::Translated)
            continue;
        // A null must stop the test here, because building a std::string from it on the next line
        // is undefined.
        ASSERT_NE(row.English, nullptr) << "slot " << slot;
        const std::string english = row.English;
        ASSERT_FALSE(english.empty()) << "slot " << slot << " is marked as translated but has no English text";
        ++translated;
        for (const char* chinese : {row.TraditionalChinese, row.SimplifiedChinese}) {
            SCOPED_TRACE("slot " + std::to_string(slot) + " \"" + english + "\"");
            ASSERT_NE(chinese, nullptr);
            const std::string text = chinese;
            EXPECT_FALSE(text.empty()) << "not translated";
            EXPECT_NE(text, english) << "still in English";
            EXPECT_TRUE(HasChineseCharacter(text)) << "no Chinese in \"" << text << "\"";
            EXPECT_EQ(LeadingBlanks(text), LeadingBlanks(english)) << "\"" << text << "\"";
            EXPECT_EQ(TrailingBlanks(text), TrailingBlanks(english)) << "\"" << text << "\"";
            // Only the number of breaks is compared, so a translation may break its lines at other
            // places. The accelerator check below is stricter: same letters in the same order.
            EXPECT_EQ(Count(text, '\n'), Count(english, '\n')) << "line breaks of \"" << text << "\"";
            EXPECT_EQ(Count(text, '\t'), Count(english, '\t')) << "tabs of \"" << text << "\"";
            EXPECT_EQ(Accelerators(text), Accelerators(english)) << "\"" << text << "\"";
        }
    }
    // Without this floor the test would pass with nothing checked if the rows lost their
    // Translated marks.
    EXPECT_GT(translated, 1000);
}

TEST(MessageData, TraditionalAndSimplifiedTextsDiffer)
{
    // Two Chinese columns that read alike nearly everywhere would mean one was
    // copied into the other; short texts may legitimately coincide.
    int same = 0, compared = 0;
    for (const TMessageRow& row : MessageRows) {
        if (row.Mark != TTextMark::Translated)
            continue;
        ++compared;
        // strcmp needs both columns to be non-null, which the test above asserts for rows marked
        // Translated.
        same += std::strcmp(row.TraditionalChinese, row.SimplifiedChinese) == 0;
    }
    // Fewer than one in five may coincide: with 1000 compared, 199 pass and 200 fail. With none
    // compared the check is 0 < 0 and fails too.
    EXPECT_LT(same * 5, compared) << same << " of " << compared << " translated slots read the same";
}

TEST(MessageData, UntranslatedSlotsReadTheSameAndHoldNoWords)
{
    for (int slot = 0; slot < MessageSlotCount; ++slot) {
        const TMessageRow& row = MessageRows[slot];
        if (row.Mark == TTextMark::Translated)
            continue;
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Columns holding null are left out, so a slot assigned in just one language has nothing
        // to differ from and passes.
        std::vector<std::string> assigned;
        for (const char* text : {row.English, row.TraditionalChinese, row.SimplifiedChinese})
            if (text)
                assigned.push_back(text);
        for (const std::string& text : assigned)
            EXPECT_EQ(text, assigned.front());
        // Left untranslated on purpose: only blanks, symbols, axis names and
        // short abbreviations such as "CCD 1".
        if (row.Mark == TTextMark::Kept) {
            // Must precede the next check, as front() on an empty vector is undefined.
            ASSERT_FALSE(assigned.empty());
            EXPECT_FALSE(HasLongWord(assigned.front())) << "\"" << assigned.front() << "\"";
        }
    }
}

TEST(MessageData, EachChineseColumnQuotesInItsOwnStyle)
{
    // Taiwan text quotes with corner brackets, mainland text with curved
    // double quotes; each opening mark has its closing one.
    struct Style {
        const char* name;
        // A pointer to member, so that one loop can read either column of a row.
        const char* TMessageRow::*column;
        std::string open, close;    // the column's own marks
        std::string wrongOpen, wrongClose;
    };
    const Style styles[] = {
        {"Traditional", &TMessageRow::TraditionalChinese, "\u300C", "\u300D", "\u201C", "\u201D"},
        {"Simplified", &TMessageRow::SimplifiedChinese, "\u201C", "\u201D", "\u300C", "\u300D"},
    };
    const auto occurrences = [](const std::string& text, const std::string& mark) {
        size_t n = 0;
        // The search resumes behind each hit, so the mark must not be empty or it would stay at
        // the same place forever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size())) ++n;
        return n;
    };
    for (const Style& style : styles) {
        for (int slot = 0; slot < MessageSlotCount; ++slot) {
            const char* text = MessageRows[slot].*style.column;
            if (!text) continue;
            SCOPED_TRACE(std::string(style.name) + " slot " + std::to_string(slot) + " \"" + text + "\"");
            EXPECT_EQ(occurrences(text, style.wrongOpen) + occurrences(text, style.wrongClose), 0u);
            // Compares totals per text only; the order of opening and closing marks isn't looked
            // at.
            EXPECT_EQ(occurrences(text, style.open), occurrences(text, style.close));
        }
    }
}

}  // namespace
