// The main window re-labelled in each language: the texts the operator
// reads on menus, buttons, pages and tool tips after a language step.
#include "support/DravoHome.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/SysUtils.h"
#include "texts/MessageRows.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Step = void (TMainForm::*)();

// Ties a switch method of the window to the language code whose column SlotText reads. The two
// must name the same language, otherwise the expected texts come from the wrong column.
struct Language {
    const char* Name;
    Step Switch;
    unsigned char Code;
};

// The order counts: the slot test takes entries 1 and 2 as the Chinese ones, and the lamp test
// walks its own texts in step with this array.
const Language Languages[] = {
    {"English", &TMainForm::SwitchToEnglish, TVmMessage::English},
    {"Traditional Chinese", &TMainForm::SwitchToTraditionalChinese, TVmMessage::TraditionalChinese},
    {"Simplified Chinese", &TMainForm::SwitchToSimplifiedChinese, TVmMessage::SimplifiedChinese},
};

// Reads the expected text straight from the message rows, without going through VmMessage, so a
// test does not compare the window's table with itself. A code that is neither English nor
// Traditional Chinese selects the Simplified Chinese column.
std::string SlotText(int slot, unsigned char code)
{
    const TMessageRow& row = MessageRows[slot];
    const char* text = code == TVmMessage::English              ? row.English
                       : code == TVmMessage::TraditionalChinese ? row.TraditionalChinese
                                                                : row.SimplifiedChinese;
    // A row may hold no text in a column. It counts as empty here, because a std::string must not
    // be built from a null pointer.
    return text ? text : "";
}

// Builds a fresh window for each test. VmMessage is global and outlives the window, so its
// language and edition caption are noted before the window is made and put back afterwards;
// without that a switch in one test would change what the next one starts from.
class MainFormCaptionsTest : public ::testing::Test {
protected:
    MainFormCaptionsTest() : savedLanguage(VmMessage->Language), savedEdition(VmMessage->EditionCaption) {}
    ~MainFormCaptionsTest() override
    {
        VmMessage->SetLanguage(savedLanguage);
        VmMessage->EditionCaption = savedEdition;
    }

    // Finds the component by its name on the form. Menu items are tried first because they are not
    // controls; whatever else is found is cast without a check, so the name passed must belong to
    // an existing menu item or control.
    std::string Caption(const char* name) const
    {
        TComponent* c = form->FindComponent(name);
        if (auto* item = dynamic_cast<TMenuItem*>(c))
            return item->Caption().c_str();
        return static_cast<TControl*>(c)->Caption().c_str();
    }
    std::string Hint(const char* name) const
    {
        TComponent* c = form->FindComponent(name);
        if (auto* item = dynamic_cast<TMenuItem*>(c))
            return item->Hint().c_str();
        return static_cast<TControl*>(c)->Hint().c_str();
    }
    std::vector<std::string> Items(TStrings* items) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < items->Count(); ++i)
            texts.push_back(items->Strings(i).c_str());
        return texts;
    }
    // Writes one key of the ZoomLens section into the settings file named after the program, with
    // the extension .INI. The window shows the value after its next language switch.
    void WriteZoomLens(const char* key, const char* value) const
    {
        TIniFile ini(ChangeFileExt(ProgramExeName(), ".INI"));
        ini.WriteString("ZoomLens", key, value);
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // home setting takes its path, and the window comes last so that it is made with the home and
    // the saved values in place and goes before them.
    TempFolder home;
    DravoHome homeSetting{home.Path()};
    unsigned char savedLanguage;
    AnsiString savedEdition;
    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(nullptr);
};

TEST_F(MainFormCaptionsTest, EnglishStepSetsEachKindOfBinding)
{
    form->SwitchToEnglish();
    struct Case {
        const char* Control;
        bool IsHint;
        const char* Text;
    };
    // Texts are compared exactly, including the blanks at the start or end of some of them.
    const Case cases[] = {
        {"File", false, "File[&F]"},
        {"New", false, "Create Project"},
        {"Windows", false, "Window[&W]"},
        {"setup", false, "Setup"},
        {"Language", false, "Language[&L]"},
        {"T_MachineOrigin", false, "Machinery Origin(&M)"},
        {"T_TwoPointsMidpoint", false, "Midpoint of Two Points"},
        {"Btn_MachineOrigin", false, "Machinery Origin"},
        {"C_SaveCalibratedFile5", false, "Save calibration File 5 "},
        {"H_AboutDravo25", false, "About Dravo Kerno "},
        {"P_ShowMagnification", false, "Show Magnification"},
        {"TS_Image", false, "Image"},
        {"Btn_InputScanEdge", false, "Input"},
        {"Btn_dd", true, " the decimal system; decimalism"},
        {"Btn_PanZ", true, "Z movement "},
        {"Panel_A", true, "Angle  in Polar coordinate"},
        {"Btn_Point", true, "Point"},
        {"cbEnableManulFocus", true, "Enable Focus Indicator"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.IsHint ? Hint(c.Control) : Caption(c.Control), c.Text) << c.Control;
    // Two menu items lead to one caption, so they are compared with each other.
    EXPECT_EQ(Caption("UISetup"), Caption("userinterfase"));
    EXPECT_EQ(Items(form->RadioGroupCall->Items()),
              (std::vector<std::string>{"Clear", "Select Coordinate", "Cancel"}));
}

// One control of each table of the re-labelling, with its slot.
TEST_F(MainFormCaptionsTest, ChineseStepsShowThatLanguagesSlotTexts)
{
    // Slot is the index into MessageRows, and IsHint chooses the tool tip instead of the caption.
    struct Case {
        const char* Control;
        bool IsHint;
        int Slot;
    };
    const Case cases[] = {
        {"New", false, 343},         {"E_Undo", false, 357},          {"G_Point", false, 360},
        {"P_ClearImage", false, 416}, {"T_RePan", false, 427},         {"C_XYHome", false, 151},
        {"SetPassword1", false, 799}, {"tsCNC_AutoScan", false, 166},   {"Btn_Reset", true, 203},
        {"PopmenuDetail", false, 227}, {"Btn_Circle", true, 362},       {"tsFocusIndicator", false, 247},
    };
    for (const Language& language : {Languages[1], Languages[2]}) {
        (form.get()->*language.Switch)();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language.Name) + ": " + c.Control);
            const std::string expected = SlotText(c.Slot, language.Code);
            // Guards the case itself: the window starts with English texts, so a slot that read
            // the same in English would pass even if the switch did nothing.
            EXPECT_NE(expected, SlotText(c.Slot, TVmMessage::English));
            EXPECT_EQ(c.IsHint ? Hint(c.Control) : Caption(c.Control), expected);
        }
        // The access key is joined to the slot's text and is not part of it, so it stays [&F] in
        // each language.
        EXPECT_EQ(Caption("File"), SlotText(341, language.Code) + "[&F]");
        EXPECT_EQ(Caption("UISetup"), Caption("userinterfase"));
        EXPECT_EQ(Items(form->RadioGroupCall->Items())[2], SlotText(41, language.Code));
    }
}

// Each language has two menu items, and both must keep the same text after a switch to any of the
// three.
TEST_F(MainFormCaptionsTest, LanguageItemsReadTheirEnglishNamesInEveryLanguage)
{
    for (const Language& language : Languages) {
        (form.get()->*language.Switch)();
        SCOPED_TRACE(language.Name);
        EXPECT_EQ(Caption("L_English"), "English(&E)");
        EXPECT_EQ(Caption("EnglishE1"), "English(&E)");
        EXPECT_EQ(Caption("L_TriditionalChinese"), "Triditional Chinese(&T)");
        EXPECT_EQ(Caption("TraditionalChineseT1"), "Triditional Chinese(&T)");
        EXPECT_EQ(Caption("L_SimplifiedChinese"), "Simplified Chinese(&S)");
        EXPECT_EQ(Caption("SimplifiedChinese1"), "Simplified Chinese(&S)");
    }
}

TEST_F(MainFormCaptionsTest, LampControlsTakeTheirOwnTextsPerLanguage)
{
    struct Texts {
        const char* Group;
        const char* Manual;
        const char* Auto;
    };
    // One row for each entry of Languages, in the same order. The texts are written out here and
    // not looked up by slot.
    const Texts texts[] = {
        {"operating Type", "Manual", "Auto"}, {"操作類型", "手動", "自動"}, {"操作类型", "手动", "自动"}};
    // The pointer below moves on once per language, so a missing row would let it run past the
    // end.
    static_assert(std::size(texts) == std::size(Languages));
    const Texts* text = texts;
    for (const Language& language : Languages) {
        std::invoke(language.Switch, *form);
        SCOPED_TRACE(language.Name);
        EXPECT_EQ(Caption("RdgLampSelect"), text->Group);
        EXPECT_EQ(Caption("RbHandLamp"), text->Manual);
        EXPECT_EQ(Caption("RbAutoLamp"), text->Auto);
        ++text;
    }
}

// The caption offers the opposite of the button's state: button down gives "Disable", button up
// gives "Enable". It is worked out during a language switch, so moving the button alone leaves the
// old text standing.
TEST_F(MainFormCaptionsTest, CallSwitchFollowsTheRecallButtonAtTheSwitchOnly)
{
    form->Btn_bCall->SetDown(true);
    form->SwitchToEnglish();
    EXPECT_EQ(Caption("P_CallSwitch"), "Disable Callout Input ");
    form->Btn_bCall->SetDown(false);
    EXPECT_EQ(Caption("P_CallSwitch"), "Disable Callout Input ");
    form->SwitchToEnglish();
    EXPECT_EQ(Caption("P_CallSwitch"), "Enable Callout Input");
    form->SwitchToTraditionalChinese();
    // The button is still up, so this is the slot of the "Enable" text.
    EXPECT_EQ(Caption("P_CallSwitch"), SlotText(774, TVmMessage::TraditionalChinese));
}

// The caption is joined to "Help" with nothing put between them. The starting edition caption ends
// in a blank, which gives "Dravo Kerno Help"; after it is set without the blank, the next switch
// gives "Dravo KernoHelp".
TEST_F(MainFormCaptionsTest, HelpItemsJoinTheEditionCaptionCurrentAtTheSwitch)
{
    form->SwitchToEnglish();
    EXPECT_EQ(Caption("H_Dravo25Help"), "Dravo Kerno Help");
    VmMessage->EditionCaption = "Dravo Kerno";
    // The new edition caption does not reach the menu until the next switch.
    EXPECT_EQ(Caption("H_Dravo25Help"), "Dravo Kerno Help");
    form->SwitchToEnglish();
    EXPECT_EQ(Caption("H_Dravo25Help"), "Dravo KernoHelp");
    EXPECT_EQ(Caption("H_AboutDravo25"), "About Dravo Kerno");
}

TEST_F(MainFormCaptionsTest, ZoomLensListComesFromTheSettingsFileWithDefaults)
{
    // A selection made before the list is filled again must survive it, which the last check of
    // this test confirms after two switches.
    form->cbCalibrateFile->SetItemIndex(5);
    form->SwitchToEnglish();
    // There is no settings file yet, so all twelve items take the default "0.0".
    EXPECT_EQ(Items(form->cbCalibrateFile->Items()), std::vector<std::string>(12, "0.0"));

    // Keys count from 1 and items from 0: ZoomLens3 fills item 2 and ZoomLens12 fills item 11.
    WriteZoomLens("ZoomLens3", "1.5X");
    WriteZoomLens("ZoomLens12", "lens #12, any text");
    // Keys are matched as text, so the leading zero makes this a different key, and item 2 keeps
    // "1.5X".
    WriteZoomLens("ZoomLens03", "not the key of item 3");
    form->SwitchToSimplifiedChinese();
    std::vector<std::string> expected(12, "0.0");
    expected[2] = "1.5X";
    expected[11] = "lens #12, any text";
    EXPECT_EQ(Items(form->cbCalibrateFile->Items()), expected);
    EXPECT_EQ(form->cbCalibrateFile->ItemIndex(), 5);
}

TEST_F(MainFormCaptionsTest, DesignTextsBeforeTheFirstSwitch)
{
    // Re-labelled controls show their English texts, the others their form texts.
    EXPECT_EQ(Caption("New"), "Create Project");
    EXPECT_EQ(Caption("Panel1"), "ImageBox");
    EXPECT_EQ(Hint("Btn_Point"), "Point");
    EXPECT_EQ(Caption("T_MachineOrigin"), "Machinery Origin(&M)");
    // Empty until the first switch, because only a switch sets this caption from the recall
    // button.
    EXPECT_EQ(Caption("P_CallSwitch"), "");
    // The list still holds its design entries; a switch replaces them with the values of the
    // settings file or "0.0".
    EXPECT_EQ(Items(form->cbCalibrateFile->Items())[11], "Calibrated 12");
    EXPECT_EQ(Caption("RdgLampSelect"), "operating Type");
}

TEST_F(MainFormCaptionsTest, ControlsNotRelabelledKeepTheirFormTexts)
{
    // A null Text means that the form's text is not spelled out here: the control is then only
    // compared with what it showed before the switches.
    struct Kept {
        const char* Control;
        bool IsHint;
        const char* Text;
    };
    const Kept kept[] = {
        {"ExportTxt", false, "Export Txt"}, {"Cardew1", false, "Cardew"},
        {"W_SPC", false, nullptr},          {"S1", false, nullptr},           {"N2", false, nullptr},
        {"PointToPontDist1", false, "PointToPontDist"}, {"AutoAction", false, nullptr}, {"F_Separator1", false, "-"},
        {"N3", false, "-"},                 {"Panel_X", false, "X"},          {"Xdimension", false, "0.000"},
        {"ObjectStepPnl", false, "0/0:0/0"}, {"NumOfPoint", false, "3"},      {"LED0123OFF", false, "Off"},
        {"LED4OFF", false, "Off"},          {"Btn_OpenGate", false, "O"},     {"Btn_CloseGate", false, "I"},
        {"Btn_XY", false, nullptr},         {"Btn_bCall", true, "I.U.I."},    {"Btn_OpenPicture", true, nullptr},
        {"Btn_MachineOrigin1", true, nullptr}, {"Btn_PanAfterRotate1", true, nullptr},
    };
    // Taken before the first switch and in the order of the table, so that index i below means the
    // same control in both.
    std::vector<std::string> before;
    for (const Kept& k : kept)
        before.push_back(k.IsHint ? Hint(k.Control) : Caption(k.Control));
    // Goes through all three languages and ends on a Chinese one, so that a control wrongly
    // included in the re-labelling would not be back at its English text when it is compared.
    form->SwitchToTraditionalChinese();
    form->SwitchToSimplifiedChinese();
    form->SwitchToEnglish();
    form->SwitchToTraditionalChinese();
    for (size_t i = 0; i < std::size(kept); ++i) {
        const Kept& k = kept[i];
        const std::string now = k.IsHint ? Hint(k.Control) : Caption(k.Control);
        EXPECT_EQ(now, before[i]) << k.Control;
        if (k.Text) {
            EXPECT_EQ(now, k.Text) << k.Control;
        }
    }
    // H_AboutQuellor is re-labelled: its form text "Marlowen" gives way.
    EXPECT_EQ(Caption("H_AboutQuellor"), SlotText(163, TVmMessage::TraditionalChinese));
}

}  // namespace
