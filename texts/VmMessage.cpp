/*
 * Fills the message table in one of three languages and maps a flat slot number to the member
 * string that holds it. SetLanguage picks a column of MessageRows, and FillFrom writes it slot by
 * slot through Slot, which finds the group and the place within it. Compile-time checks tie the
 * class's members to the group table. The rest of the program reads the current table through
 * VmMessage, which UseNewMessageTable points at a fresh one.
 */
#include "texts/VmMessage.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "texts/MessageRows.h"

namespace {

// Each declared group has the size the group table gives it.
template <class Array>
constexpr int DeclaredCount()
{
    // A two-dimensional array counts rows times columns, so CmmElementNames has to come to 200; a
    // plain string such as OkText counts as 1.
    if constexpr (std::is_array_v<Array>)
        return static_cast<int>(std::extent_v<Array, 0> * (std::rank_v<Array> == 2 ? std::extent_v<Array, 1> : 1));
    else
        return 1;
}

// The name test stands first because && then stops before a result of -1 is used as an index.
#define DRAVO_CHECK_GROUP(name) \
    static_assert(FindMessageGroup(#name) >= 0 && \
                  DeclaredCount<decltype(TVmMessage::name)>() == MessageGroups[FindMessageGroup(#name)].Count, \
                  "group " #name " does not match the group table")

DRAVO_CHECK_GROUP(SmallDialogTexts);
DRAVO_CHECK_GROUP(CoordinateSetupTexts);
DRAVO_CHECK_GROUP(FundamentalSetupTexts);
DRAVO_CHECK_GROUP(LearningSetupTexts);
DRAVO_CHECK_GROUP(DigitSetupTexts);
DRAVO_CHECK_GROUP(RatioCalibrationTexts);
DRAVO_CHECK_GROUP(RelativeCoordinateTexts);
DRAVO_CHECK_GROUP(OkText);
DRAVO_CHECK_GROUP(CancelText);
DRAVO_CHECK_GROUP(CcdSetupTexts);
DRAVO_CHECK_GROUP(AngleSetupText);
DRAVO_CHECK_GROUP(CopyTexts);
DRAVO_CHECK_GROUP(DepthWizardTexts);
DRAVO_CHECK_GROUP(DistanceMethodTexts);
DRAVO_CHECK_GROUP(ExportFormatTexts);
DRAVO_CHECK_GROUP(MainMenuCaptions);
DRAVO_CHECK_GROUP(ManualInputTexts);
DRAVO_CHECK_GROUP(CompensationTexts);
DRAVO_CHECK_GROUP(ToleranceTexts);
DRAVO_CHECK_GROUP(SpcTexts);
DRAVO_CHECK_GROUP(ImageProcessTexts);
DRAVO_CHECK_GROUP(UISetupTexts);
DRAVO_CHECK_GROUP(ToolMenuTexts);
DRAVO_CHECK_GROUP(ElementErrorTexts);
DRAVO_CHECK_GROUP(SpcItemTexts);
DRAVO_CHECK_GROUP(CalibrationResultTexts);
DRAVO_CHECK_GROUP(GeneralMessages);
DRAVO_CHECK_GROUP(ResultTexts);
DRAVO_CHECK_GROUP(StatusTexts);
DRAVO_CHECK_GROUP(MessageBoxTexts);
DRAVO_CHECK_GROUP(StepDescriptions);
DRAVO_CHECK_GROUP(CalibrationFileTexts);
DRAVO_CHECK_GROUP(CmmElementNames);
DRAVO_CHECK_GROUP(ReportTexts);

#undef DRAVO_CHECK_GROUP

// A new group changes this count and stops the build here; it also needs a check line above and an
// entry in Slot's starts.
static_assert(MessageGroupCount == 34);

constexpr bool GroupsFollowEachOther()
{
    // The sum of the counts so far: 0 + 6 gives 6, where the second group starts, and the last
    // group ends at 1279 + 25 = 1304.
    int next = 0;
    for (const TMessageGroup& g : MessageGroups) {
        if (g.First != next)
            return false;
        next += g.Count;
    }
    return next == MessageSlotCount;
}
static_assert(GroupsFollowEachOther(), "the groups must cover slots 0 to 1303 in order");

}  // namespace

TVmMessage::TVmMessage(unsigned char languageCode)
    : DroFormat("0.000"), EditionCaption("Dravo Kerno "), Language(0)
{
    SetLanguage(languageCode);
}

// Writes over the strings of this same table, so VmMessage stays as it is; a code outside the
// three refills nothing but is still stored in Language.
void TVmMessage::SetLanguage(unsigned char languageCode)
{
    switch (languageCode) {
    case SimplifiedChinese: FillSimplifiedChinese(); break;
    case TraditionalChinese: FillTraditionalChinese(); break;
    case English: FillEnglish(); break;
    default: break;
    }
    Language = languageCode;
}

template <class Pick>
void TVmMessage::FillFrom(Pick pick)
{
    // A slot whose text is null keeps what it held, which after a change of language is the
    // earlier language's text.
    for (int slot = 0; slot < MessageSlotCount; ++slot)
        if (const char* text = pick(MessageRows[slot]))
            Slot(slot) = text;
}

void TVmMessage::FillEnglish()
{
    FillFrom([](const TMessageRow& row) { return row.English; });
}

void TVmMessage::FillTraditionalChinese()
{
    FillFrom([](const TMessageRow& row) { return row.TraditionalChinese; });
}

void TVmMessage::FillSimplifiedChinese()
{
    FillFrom([](const TMessageRow& row) { return row.SimplifiedChinese; });
}

const std::string& TVmMessage::Slot(int slot) const
{
    // The cast is for sharing the lookup only: the other overload changes nothing itself, and the
    // caller gets a const reference.
    return const_cast<TVmMessage*>(this)->Slot(slot);
}

std::string& TVmMessage::Slot(int slot)
{
    const int group = MessageGroupOfSlot(slot);
    if (group < 0)
        throw std::out_of_range("message slot " + std::to_string(slot) + " does not exist");
    // Slot 1180 lies in CmmElementNames, which starts at 1079, so i is 101 and the string is
    // CmmElementNames[1][1].
    const int i = slot - MessageGroups[group].First;
    // First text of each group, in the order of the group table.
    std::string* const starts[] = {
        SmallDialogTexts, CoordinateSetupTexts, FundamentalSetupTexts, LearningSetupTexts,
        DigitSetupTexts, RatioCalibrationTexts, RelativeCoordinateTexts, &OkText, &CancelText,
        CcdSetupTexts, &AngleSetupText, CopyTexts, DepthWizardTexts, DistanceMethodTexts,
        ExportFormatTexts, MainMenuCaptions, ManualInputTexts, CompensationTexts, ToleranceTexts,
        SpcTexts, ImageProcessTexts, UISetupTexts, ToolMenuTexts, ElementErrorTexts, SpcItemTexts,
        CalibrationResultTexts, GeneralMessages, ResultTexts, StatusTexts, MessageBoxTexts,
        StepDescriptions, CalibrationFileTexts, nullptr, ReportTexts,
    };
    // Compares the number of entries, not their order: two swapped entries would still compile and
    // send texts to the wrong group.
    static_assert(sizeof(starts) / sizeof(starts[0]) == MessageGroupCount);
    // Has to come before starts is used, since this two-dimensional group has a null pointer
    // there.
    if (group == FindMessageGroup("CmmElementNames"))
        return CmmElementNames[i / 100][i % 100];
    return starts[group][i];
}

namespace {
// Built before every other static object of the program, so that code running
// during static initialisation already finds a table.
TVmMessage StartupMessageTable __attribute__((init_priority(101)))(TVmMessage::TraditionalChinese);
}  // namespace

// Initialised with a constant address, so it is set before any constructor runs.
TVmMessage* VmMessage = &StartupMessageTable;

TVmMessage& UseNewMessageTable(unsigned char languageCode)
{
    // Never destroyed: the tables outlive every static object that might
    // still read one at exit, and stay reachable from this holder.
    static auto* const kept = new std::vector<std::unique_ptr<TVmMessage>>();
    // Growing the vector moves only the pointers, so references into earlier tables stay valid,
    // though they go on showing the earlier table's texts.
    kept->push_back(std::make_unique<TVmMessage>(languageCode));
    VmMessage = kept->back().get();
    return *VmMessage;
}

// Puts the text on the line below the path, adding a line break only if the text is not empty and
// does not begin with one.
AnsiString FileMessageText(const AnsiString& path, const AnsiString& text)
{
    return text.IsEmpty() || text.c_str()[0] == '\n' ? path + text : path + "\n" + text;
}
