// The message table: its groups, the language switch and the texts the
// program relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/MessageRows.h"
#include "texts/VmMessage.h"

namespace {

using Lang = unsigned char;
// Lang is as wide as the codes the tests pass, so codes that stand for no language, up to 255, can
// be tried as well.
constexpr Lang Simplified = TVmMessage::SimplifiedChinese;
constexpr Lang Traditional = TVmMessage::TraditionalChinese;
constexpr Lang English = TVmMessage::English;

// Copies the texts, so the result is a snapshot that a later SetLanguage on the same table doesn't
// change. It covers the numbered slots only; DroFormat, EditionCaption, VersionText and BuildText
// belong to none of the groups below.
std::vector<std::string> AllSlots(const TVmMessage& table)
{
    std::vector<std::string> texts;
    for (int slot = 0; slot < MessageSlotCount; ++slot)
        texts.push_back(table.Slot(slot));
    return texts;
}

// ---------------------------------------------------------------- groups

struct GroupCase {
    const char* name;
    int first;
    int count;
    // Both functions return addresses inside the table they are given. The tests can then compare
    // identity instead of wording, which matters because many slots hold the same blank or empty
    // text.
    std::string* (*firstText)(TVmMessage&);
    std::string* (*lastText)(TVmMessage&);
};

// One token serves as the member's name and, through #name, as the string that FindMessageGroup
// looks up, so the two cannot drift apart. GROUP(CopyTexts, 58, 6) points at CopyTexts[0] for slot
// 58 and at CopyTexts[5] for slot 63.
#define GROUP(name, first, count) \
    GroupCase{#name, first, count, [](TVmMessage& t) { return &t.name[0]; }, \
              [](TVmMessage& t) { return &t.name[count - 1]; }}
// For members that are one string and not an array: there is no index, and the first and last text
// are the same.
#define SINGLE(name, first) \
    GroupCase{#name, first, 1, [](TVmMessage& t) { return &t.name; }, [](TVmMessage& t) { return &t.name; }}

// Rows must stand in slot order without gaps, each starting where the one before ends:
// ExportFormatTexts covers 69 + 49, so MainMenuCaptions starts at 118. CmmElementNames is spelled
// out because it has two indices; its 200 slots are 2 rows of 100. A group that grows shifts the
// start of every row after it.
const GroupCase Groups[] = {
    GROUP(SmallDialogTexts, 0, 6),
    GROUP(CoordinateSetupTexts, 6, 4),
    GROUP(FundamentalSetupTexts, 10, 9),
    GROUP(LearningSetupTexts, 19, 13),
    GROUP(DigitSetupTexts, 32, 2),
    GROUP(RatioCalibrationTexts, 34, 2),
    GROUP(RelativeCoordinateTexts, 36, 4),
    SINGLE(OkText, 40),
    SINGLE(CancelText, 41),
    GROUP(CcdSetupTexts, 42, 15),
    SINGLE(AngleSetupText, 57),
    GROUP(CopyTexts, 58, 6),
    GROUP(DepthWizardTexts, 64, 3),
    GROUP(DistanceMethodTexts, 67, 2),
    GROUP(ExportFormatTexts, 69, 49),
    GROUP(MainMenuCaptions, 118, 137),
    GROUP(ManualInputTexts, 255, 6),
    GROUP(CompensationTexts, 261, 12),
    GROUP(ToleranceTexts, 273, 10),
    GROUP(SpcTexts, 283, 21),
    GROUP(ImageProcessTexts, 304, 31),
    GROUP(UISetupTexts, 335, 24),
    GROUP(ToolMenuTexts, 359, 84),
    GROUP(ElementErrorTexts, 443, 15),
    GROUP(SpcItemTexts, 458, 87),
    GROUP(CalibrationResultTexts, 545, 5),
    GROUP(GeneralMessages, 550, 11),
    GROUP(ResultTexts, 561, 100),
    GROUP(StatusTexts, 661, 200),
    GROUP(MessageBoxTexts, 861, 50),
    GROUP(StepDescriptions, 911, 162),
    GROUP(CalibrationFileTexts, 1073, 6),
    GroupCase{"CmmElementNames", 1079, 200, [](TVmMessage& t) { return &t.CmmElementNames[0][0]; },
              [](TVmMessage& t) { return &t.CmmElementNames[1][99]; }},
    GROUP(ReportTexts, 1279, 25),
};

#undef GROUP
#undef SINGLE

// Checks the layout from three sides that have to agree: the literal numbers in Groups, the
// addresses Slot returns, and the First and Count entries of MessageGroups.
TEST(MessageTable, EachGroupStartsAndEndsAtItsSlots)
{
    TVmMessage table(English);
    // The slot at which the next group has to start; after the loop it is the total, 1279 + 25 =
    // 1304.
    int next = 0;
    for (const GroupCase& g : Groups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.first, next) << "groups must follow each other";
        EXPECT_EQ(&table.Slot(g.first), g.firstText(table));
        EXPECT_EQ(&table.Slot(g.first + g.count - 1), g.lastText(table));
        const int index = FindMessageGroup(g.name);
        // Stops before a negative index, the sign of a name not found, is used on MessageGroups.
        ASSERT_GE(index, 0);
        EXPECT_EQ(MessageGroups[index].First, g.first);
        EXPECT_EQ(MessageGroups[index].Count, g.count);
        next = g.first + g.count;
    }
    EXPECT_EQ(next, 1304);
    EXPECT_EQ(MessageSlotCount, 1304);
}

// Compares addresses of neighbouring slots, not their wording, since neighbours may well read
// alike. A slot number that maps to the same string as the one before it is caught here.
TEST(MessageTable, EverySlotIsADistinctText)
{
    TVmMessage table(English);
    for (int slot = 1; slot < MessageSlotCount; ++slot)
        ASSERT_NE(&table.Slot(slot), &table.Slot(slot - 1)) << "slot " << slot;
}

// MessageBoxTexts starts at 861 and has 50 texts, so its last is slot 910 and the steps begin at
// 911. A change in the size of MessageBoxTexts would move every step description.
TEST(MessageTable, StepDescriptionsFollowTheFiftyMessageBoxTexts)
{
    TVmMessage table(English);
    EXPECT_EQ(&table.Slot(911), &table.StepDescriptions[0]);
    EXPECT_EQ(&table.Slot(910), &table.MessageBoxTexts[49]);
    EXPECT_EQ(table.StepDescriptions[0], " : [Image Rectangular Select Point]");
}

// The slot of an element name is 1079 + 100 * row + column: [0][10] is 1089, [0][99] is 1178 and
// [1][0] is 1179. The text read last, [1][10], is therefore slot 1189.
TEST(MessageTable, CmmElementNamesRowsAreHundredSlotsApart)
{
    TVmMessage table(English);
    EXPECT_EQ(&table.Slot(1179), &table.CmmElementNames[1][0]);
    EXPECT_EQ(&table.Slot(1178), &table.CmmElementNames[0][99]);
    EXPECT_EQ(&table.Slot(1089), &table.CmmElementNames[0][10]);
    EXPECT_EQ(table.CmmElementNames[1][10], " Distance of Point to Point:Measure the distance of 2 points. ");
}

// The two numbers just outside the valid range 0 to 1303. Slot has to throw for them and must not
// hand out a reference to something else.
TEST(MessageTable, SlotOutsideTheTableIsRefused)
{
    TVmMessage table(English);
    EXPECT_THROW(table.Slot(-1), std::out_of_range);
    EXPECT_THROW(table.Slot(1304), std::out_of_range);
}

// ------------------------------------------------------- construction

TEST(MessageTable, ConstructionSetsNumberPatternAndEdition)
{
    TVmMessage table(Traditional);
    EXPECT_EQ(table.DroFormat, "0.000");
    // The blank at the end is part of the caption and is compared with it.
    EXPECT_EQ(table.EditionCaption, "Dravo Kerno ");
    EXPECT_EQ(table.VersionText, "");
    EXPECT_EQ(table.BuildText, "");
    EXPECT_EQ(table.Language, Traditional);
}

TEST(MessageTable, ProgramStartsWithATraditionalChineseTable)
{
    // Built during static initialisation, before this test program's main.
    ASSERT_NE(VmMessage, nullptr);
    EXPECT_EQ(VmMessage->Language, Traditional);
    EXPECT_EQ(VmMessage->OkText, "確定");
    EXPECT_EQ(VmMessage->StatusTexts[42], "未偵測到取像裝置!");
}

// VmMessage is a plain pointer that can be aimed at another table. A switch made through it
// changes only the table it points to at that moment.
TEST(MessageTable, ReplacedTableIsWhatReadersSee)
{
    // The SPC window puts an English table in place of the start-up one.
    TVmMessage* const startup = VmMessage;
    TVmMessage english(English);
    VmMessage = &english;
    EXPECT_EQ(VmMessage->OkText, "OK");
    VmMessage->SetLanguage(Simplified);
    EXPECT_EQ(english.OkText, "确定");
    EXPECT_EQ(startup->OkText, "確定") << "the start-up table is not touched";
    // Must happen before the test returns: english is a local, and VmMessage would otherwise point
    // at a destroyed table in the tests that follow. The checks above are EXPECTs, which don't
    // leave the function early, so this line is reached even when one of them fails.
    VmMessage = startup;
}

// ---------------------------------------------------------- the switch

TEST(LanguageSwitch, RefillsTheTableInPlace)
{
    TVmMessage table(Traditional);
    // Held across the switches on purpose. SetLanguage assigns to the existing strings, so code
    // that keeps a pointer to a text sees the new wording without fetching it again.
    std::string* const ok = &table.OkText;
    EXPECT_EQ(*ok, "確定");
    table.SetLanguage(English);
    EXPECT_EQ(*ok, "OK");
    EXPECT_EQ(table.Language, English);
    table.SetLanguage(Simplified);
    EXPECT_EQ(*ok, "确定");
    EXPECT_EQ(table.Language, Simplified);
}

// No text of an earlier language may remain after a switch. Each sequence is played on one table,
// which is then compared slot by slot with a table built directly in the last language.
TEST(LanguageSwitch, AnySequenceEndsAsAFreshTableOfTheLastLanguage)
{
    // Between them the sequences end in each of the three languages, pass through the unknown code
    // 7 and switch to the language already set. Each one must end in a known code, as a fresh
    // table of an unknown code has only empty texts.
    const std::vector<std::vector<Lang>> sequences = {
        {Traditional, Simplified, English},
        {English, Simplified, Traditional},
        {Simplified, English, Traditional, Simplified},
        {English, Traditional, 7, English},
        {Traditional, Traditional},
    };
    for (const std::vector<Lang>& sequence : sequences) {
        TVmMessage table(sequence.front());
        for (size_t i = 1; i < sequence.size(); ++i)
            table.SetLanguage(sequence[i]);
        const TVmMessage fresh(sequence.back());
        // The code is printed as int because an unsigned char would come out as a character.
        EXPECT_EQ(AllSlots(table), AllSlots(fresh)) << "ending in language " << int(sequence.back());
        EXPECT_EQ(table.Language, sequence.back());
    }
}

// An unknown code fills nothing but is still stored, so Language can hold a value that doesn't
// tell which language the texts are in. Here they stay Simplified while Language reads 3 and then
// 255.
TEST(LanguageSwitch, UnknownCodeKeepsTextsAndIsStored)
{
    TVmMessage table(Simplified);
    const std::vector<std::string> before = AllSlots(table);
    table.SetLanguage(3);
    EXPECT_EQ(AllSlots(table), before);
    EXPECT_EQ(table.Language, 3);
    table.SetLanguage(255);
    EXPECT_EQ(AllSlots(table), before);
    EXPECT_EQ(table.Language, 255);
}

// With no earlier texts to keep, an unknown code leaves the strings as they were
// default-constructed. A table built with such a code can be read but shows nothing.
TEST(LanguageSwitch, UnknownCodeAtConstructionLeavesEveryTextEmpty)
{
    const TVmMessage table(9);
    for (int slot = 0; slot < MessageSlotCount; ++slot)
        ASSERT_EQ(table.Slot(slot), "") << "slot " << slot;
    EXPECT_EQ(table.Language, 9);
}

// Calls the fillers directly, without SetLanguage. The marker "kept" is needed because these slots
// are normally empty: a filler that assigned "" to them would otherwise go unnoticed.
TEST(LanguageSwitch, FillerLeavesTheTextsOutsideItsListAlone)
{
    TVmMessage table(English);
    table.ResultTexts[82] = "kept";
    table.MessageBoxTexts[3] = "kept";
    table.MessageBoxTexts[44] = "kept";
    table.FillSimplifiedChinese();
    EXPECT_EQ(table.ResultTexts[82], "kept");
    EXPECT_EQ(table.MessageBoxTexts[3], "kept");
    EXPECT_EQ(table.MessageBoxTexts[44], "kept");
    EXPECT_EQ(table.Language, English) << "a filler on its own does not set the code";
    table.FillTraditionalChinese();
    EXPECT_EQ(table.ResultTexts[82], "kept");
    // This is where the fillers differ: the marker in slot 44 outlived the Simplified filler above
    // and is gone after the Traditional one.
    EXPECT_EQ(table.MessageBoxTexts[44], "") << "only the Traditional filler empties 44 to 49";
}

// The four values set here differ from those the constructor gives, if only by a blank at the end
// of the caption, so a switch that reset them would show. The unknown code 5 is included, since it
// takes the path that fills no texts.
TEST(LanguageSwitch, NumberPatternAndEditionSurviveEverySwitch)
{
    TVmMessage table(English);
    table.DroFormat = "0.00000";
    table.EditionCaption = "Dravo Kerno";
    table.VersionText = "V2.05.02";
    table.BuildText = " 5.14.2006.001";
    for (Lang code : {Simplified, Traditional, English, Lang(5)}) {
        table.SetLanguage(code);
        EXPECT_EQ(table.DroFormat, "0.00000");
        EXPECT_EQ(table.EditionCaption, "Dravo Kerno");
        EXPECT_EQ(table.VersionText, "V2.05.02");
        EXPECT_EQ(table.BuildText, " 5.14.2006.001");
    }
}

// ------------------------------------------------------------ the texts

struct QuotedText {
    const char* what;
    // Reads the text from whichever table is passed, at the time of the call, so one entry can be
    // checked again after each switch.
    std::string (*read)(const TVmMessage&);
    const char* english;
    // Null, like simplified, in the entries of EnglishTexts, where just the English wording is
    // quoted. A test over that list must not read these two fields.
    const char* traditional;
    const char* simplified;
};

#define TEXT(expr) [](const TVmMessage& t) { return std::string(t.expr); }

// Wordings are quoted exactly as stored, spelling included, so correcting a text in the table
// means changing it here as well. The captions of the language menu, MainMenuCaptions 40 to 42,
// are slots 158 to 160 and stay the same in all three languages.
const QuotedText TellingTexts[] = {
    {"OkText", TEXT(OkText), "OK", "確定", "确定"},
    {"CancelText", TEXT(CancelText), "Cancel", "取消", "取消"},
    {"SmallDialogTexts[0]", TEXT(SmallDialogTexts[0]), "Smooth Setup", "平滑度設定", "平滑度设定"},
    {"SpcTexts[0]", TEXT(SpcTexts[0]), "SPC Statistic", "SPC統計", "SPC统计"},
    {"GeneralMessages[0]", TEXT(GeneralMessages[0]), "Save File?", "儲存檔案嗎?", "储存档案吗?"},
    {"StatusTexts[42]", TEXT(StatusTexts[42]), "Not Available Acquisition Device!!", "未偵測到取像裝置!",
     "未侦测到取像装置!"},
    {"MessageBoxTexts[0]", TEXT(MessageBoxTexts[0]), "Please check if CNC control box in correctly connected",
     "請檢查CNC控制箱是否連線!!", "请检查CNC控制箱是否联机!!"},
    {"MainMenuCaptions[40]", TEXT(MainMenuCaptions[40]), "English(&E)", "English(&E)", "English(&E)"},
    {"MainMenuCaptions[41]", TEXT(MainMenuCaptions[41]), "Triditional Chinese(&T)", "Triditional Chinese(&T)",
     "Triditional Chinese(&T)"},
    {"MainMenuCaptions[42]", TEXT(MainMenuCaptions[42]), "Simplified Chinese(&S)", "Simplified Chinese(&S)",
     "Simplified Chinese(&S)"},
    // The plus-minus sign of the reports and the blanks and labels that read
    // the same everywhere.
    {"SpcItemTexts[73]", TEXT(SpcItemTexts[73]), "±", "±", "±"},
    {"ResultTexts[63]", TEXT(ResultTexts[63]), "    DX ", "    DX ", "    DX "},
    {"ResultTexts[66]", TEXT(ResultTexts[66]), "    DY ", "    DY ", "    DY "},
    {"ExportFormatTexts[30]", TEXT(ExportFormatTexts[30]), "BSpline", "BSpline", "BSpline"},
    {"SpcItemTexts[20]", TEXT(SpcItemTexts[20]), "CpK", "CpK", "CpK"},
    {"ToolMenuTexts[26]", TEXT(ToolMenuTexts[26]), "I.U.I", "I.U.I", "I.U.I"},
    {"CmmElementNames[0][17]", TEXT(CmmElementNames[0][17]), " ", " ", " "},
    {"CmmElementNames[0][44]", TEXT(CmmElementNames[0][44]), "  ", "  ", "  "},
    {"CmmElementNames[1][99]", TEXT(CmmElementNames[1][99]), " ", " ", " "},
    {"StatusTexts[0]", TEXT(StatusTexts[0]), "", "", ""},
    {"StatusTexts[118]", TEXT(StatusTexts[118]), "", "", ""},
    {"StatusTexts[199]", TEXT(StatusTexts[199]), "", "", ""},
};

// One table is switched three times for each entry and never rebuilt, so a text has to come back
// right after the other languages were in its place, not only on a fresh table.
TEST(MessageTexts, TextsQuotedForEveryLanguage)
{
    TVmMessage table(English);
    for (const QuotedText& q : TellingTexts) {
        SCOPED_TRACE(q.what);
        table.SetLanguage(English);
        EXPECT_EQ(q.read(table), q.english);
        table.SetLanguage(Traditional);
        EXPECT_EQ(q.read(table), q.traditional);
        table.SetLanguage(Simplified);
        EXPECT_EQ(q.read(table), q.simplified);
    }
}

// The first of each pair names the trait that the text stands for and appears only in the failure
// message. Blanks, tabs and breaks inside the quotes count, as the comparison is exact.
const std::pair<const char*, QuotedText> EnglishTexts[] = {
    // Line breaks, tabs and the blanks at either end belong to the texts.
    {"line breaks", {"GeneralMessages[1]", TEXT(GeneralMessages[1]),
                     "\n File Doesn't Exsit. \n Please Check File Name. \n", nullptr, nullptr}},
    {"line breaks", {"GeneralMessages[2]", TEXT(GeneralMessages[2]),
                     "\n File Already Exist. \n Replace This File?\n", nullptr, nullptr}},
    {"line break and indent", {"MessageBoxTexts[18]", TEXT(MessageBoxTexts[18]),
                               "1. Press mouse right button to define the\n    first Fundamental point.", nullptr,
                               nullptr}},
    {"tabs", {"SpcItemTexts[68]", TEXT(SpcItemTexts[68]),
              "Serial Number\tSample1\t\tSample2\t\tSample3\t\tSample4\t\tSample5\t\tAverageValue X\t\tR Distance",
              nullptr, nullptr}},
    {"leading blanks", {"ResultTexts[45]", TEXT(ResultTexts[45]), "    Start X ", nullptr, nullptr}},
    {"trailing blank", {"ExportFormatTexts[0]", TEXT(ExportFormatTexts[0]), "Output ", nullptr, nullptr}},
    {"trailing blank", {"StatusTexts[41]", TEXT(StatusTexts[41]), "Exit ", nullptr, nullptr}},
    {"both ends", {"SpcItemTexts[86]", TEXT(SpcItemTexts[86]), " <Control Item ", nullptr, nullptr}},
    {"two inner blanks", {"MainMenuCaptions[81]", TEXT(MainMenuCaptions[81]), "Angle  in Polar coordinate", nullptr,
                          nullptr}},
    // Full-width colons that the English texts hold as double-byte pairs.
    {"full-width colon", {"CmmElementNames[1][1]", TEXT(CmmElementNames[1][1]),
                          " Circle of ring gauge：Input at least three nonlinear points. ", nullptr, nullptr}},
    {"full-width colon", {"CmmElementNames[1][11]", TEXT(CmmElementNames[1][11]),
                          " Distance of Surface to Surface：Measure Distance of 2 surfaces. ", nullptr, nullptr}},
    {"full-width colon", {"ReportTexts[8]", TEXT(ReportTexts[8]), "Date：", nullptr, nullptr}},
    {"full-width colon", {"ReportTexts[13]", TEXT(ReportTexts[13]), "Sanction：", nullptr, nullptr}},
    // Texts other parts of the program name by their wording.
    {"status prompt", {"StatusTexts[1]", TEXT(StatusTexts[1]), "Input a point and calculate its coordinate",
                       nullptr, nullptr}},
    {"object grid header", {"GeneralMessages[9]", TEXT(GeneralMessages[9]), "Surpasses Tolerance", nullptr,
                            nullptr}},
    {"element error", {"ElementErrorTexts[3]", TEXT(ElementErrorTexts[3]), "Data Structure Error!!", nullptr,
                       nullptr}},
    {"calibration result", {"CalibrationResultTexts[3]", TEXT(CalibrationResultTexts[3]), "Not Enough Points!!",
                            nullptr, nullptr}},
    {"calibration file", {"CalibrationFileTexts[5]", TEXT(CalibrationFileTexts[5]), "Calibration fail", nullptr,
                          nullptr}},
    {"status list end", {"StatusTexts[138]", TEXT(StatusTexts[138]), "Set Password", nullptr, nullptr}},
    {"step list end", {"StepDescriptions[161]", TEXT(StepDescriptions[161]), ": [Match a rect]", nullptr, nullptr}},
    {"menu caption", {"MainMenuCaptions[39]", TEXT(MainMenuCaptions[39]), "Window[&W]", nullptr, nullptr}},
    {"report column", {"ReportTexts[24]", TEXT(ReportTexts[24]), "Negative Tolerance", nullptr, nullptr}},
    {"capability text", {"SpcItemTexts[56]", TEXT(SpcItemTexts[56]),
                         "Degree D:Immediately Perform Comprehensive Check/Review Of The Process. Stop Production If "
                         "Necessary.",
                         nullptr, nullptr}},
};

#undef TEXT

TEST(MessageTexts, EnglishTextsStandAsQuoted)
{
    const TVmMessage table(English);
    for (const auto& [kind, q] : EnglishTexts) {
        // The kind is put in front because several entries share one, and the member name after it
        // tells them apart.
        SCOPED_TRACE(std::string(kind) + ": " + q.what);
        EXPECT_EQ(q.read(table), q.english);
    }
}

TEST(MessageTexts, SlotsNoFillerAssignsStayEmptyInEveryLanguage)
{
    // Ten slots in all: ResultTexts 82 to 89 are 643 to 650, ResultTexts 95 is 656 and
    // MessageBoxTexts 3 is 864. Giving one of them a text means taking it out here and adjusting
    // the counts below.
    std::vector<int> slots;
    for (int i = 82; i <= 89; ++i) slots.push_back(561 + i);
    // ResultTexts 92 and 93 hold the SPC setup's texts of limits typed the
    // wrong way round; 94 the text of a full document; 96 to 99 the texts
    // of a value or a file that could not be written, a full SPC project and
    // a file too large to open.
    slots.push_back(561 + 95);
    slots.push_back(861 + 3);
    ASSERT_EQ(slots.size(), 10u);
    for (Lang code : {English, Traditional, Simplified}) {
        TVmMessage table(code);
        for (int slot : slots) {
            EXPECT_EQ(table.Slot(slot), "") << "slot " << slot;
            // The table shows "" both for a slot that was never assigned and for one assigned an
            // empty text. Only the null in the row tells that no filler touches it.
            EXPECT_EQ(MessageRows[slot].English, nullptr) << "slot " << slot;
            EXPECT_EQ(MessageRows[slot].TraditionalChinese, nullptr) << "slot " << slot;
            EXPECT_EQ(MessageRows[slot].SimplifiedChinese, nullptr) << "slot " << slot;
        }
        // These six read empty in every language too, but aren't in the list above, because the
        // Traditional filler does assign them. They are the 6 taken off in the count at the end.
        for (int i = 44; i <= 49; ++i)
            EXPECT_EQ(table.MessageBoxTexts[i], "") << "MessageBoxTexts[" << i << "]";
    }
    // Every other slot is assigned by every filler.
    int assigned = 0;
    for (const TMessageRow& row : MessageRows)
        if (row.English && row.TraditionalChinese && row.SimplifiedChinese)
            ++assigned;
    // Comes to 1288 slots with a text in all three columns. An empty string counts as a text here,
    // a null doesn't.
    EXPECT_EQ(assigned, 1304 - 10 - 6);
}

TEST(MessageTexts, SlotsMarkedTheSameReadTheSameEverywhere)
{
    // Slots whose text is shared by all three languages.
    const int shared[] = {73, 74, 81, 82, 99, 158, 159, 160, 385, 470, 471, 472, 473, 474, 475, 476, 477,
                          478, 479, 480, 531, 622, 623, 624, 625, 626, 627, 661};
    for (int slot : shared) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const TMessageRow& row = MessageRows[slot];
        // Needed before the comparisons: EXPECT_STREQ takes two null pointers as equal, so a row
        // with no texts at all would pass them.
        ASSERT_NE(row.English, nullptr);
        EXPECT_STREQ(row.TraditionalChinese, row.English);
        EXPECT_STREQ(row.SimplifiedChinese, row.English);
        // The mark matters besides the equal texts. Slot 99, "BSpline", has a run of seven letters
        // and would fail the long-word check that rows marked Kept go through.
        EXPECT_EQ(row.Mark, TTextMark::AllLanguages);
    }
    // StatusTexts 117 to 119. For this range and the next just the mark is checked; that the
    // columns agree follows from the test of untranslated slots in MessageDataTest.cpp.
    for (int slot = 778; slot <= 780; ++slot)
        EXPECT_EQ(MessageRows[slot].Mark, TTextMark::AllLanguages);
    // StatusTexts 139 to 199, the rest of the group behind its last worded entry, "Set Password"
    // at 138. A new status text placed here needs another mark and a narrower range.
    for (int slot = 800; slot <= 860; ++slot)
        EXPECT_EQ(MessageRows[slot].Mark, TTextMark::AllLanguages);
}

}  // namespace
