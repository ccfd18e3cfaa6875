// The user-interface customisation dialog on the main window as the layout
// builds it: the ticks and the controls they show, "Select all" and
// "Remove all", Apply and the tool bars, and "Dravo.cfg" in a fresh program
// folder, written, damaged and read again.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "support/WithoutWriteRight.h"

#include "app/MainForm.h"
#include "commands/UISetupForm.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Items by their place in the file.
constexpr int ExitItem = 8;
// The File list takes items 0 to 8, so ExitItem is its last line and also the first index that a
// file of nine tokens reaches.
constexpr int FileItems = 9;
// Items without a control: "Options...", "Output Format..." (geometry menu
// list), "CCD setup", "Camera", "Capture still image", "Depth Measuring",
// "Lock Regression Object", "Image Process Configuration" (image menu list).
const std::vector<int> NoControlItems = {62, 63, 88, 89, 90, 113, 114, 116};

// Each test gets its own folder, main window and message record. The dialog is left to the test,
// because Make() reads "Dravo.cfg" and a test that needs such a file has to write it first. Tests
// look at both sides of the dialog: the ticks through Ticked(), and the controls through window.
// MainForm is a global, so a test that replaces window must set it again before the next Make().
class UISetup : public ::testing::Test {
protected:
    UISetup()
    {
        // Message boxes are recorded globally. Clearing the record here lets a test claim that
        // Shown() is empty without counting boxes from an earlier test.
        Responder().Reset();
        window = std::make_unique<TMainForm>(nullptr);
        MainForm = window.get();
    }
    ~UISetup() override
    {
        // The dialog goes before the window whose controls it sets, and MainForm is cleared before
        // the window is destroyed, so the global never outlives its object here.
        dialog.reset();
        MainForm = nullptr;
        window.reset();
        Responder().Reset();
    }

    // The dialog made as the start-up makes it: its creation loads and applies.
    TUISetupForm& Make()
    {
        // The new dialog is constructed before the assignment destroys the previous one.
        // References returned by an earlier Make() are dead afterwards.
        dialog = std::make_unique<TUISetupForm>(nullptr);
        // make_unique runs only the constructor, so this step is called by hand. When Make()
        // returns, the file has been read and the controls are set.
        dialog->AfterConstruction();
        return *dialog;
    }
    std::string CfgPath() const { return home / "Dravo.cfg"; }
    // Turns each character into one line of the file: "101" gives "1\n0\n1\n". A token therefore
    // takes two bytes, and no carriage return is added.
    static std::string Lines(const std::string& tokens)
    {
        std::string text;
        for (char c : tokens) text += std::string(1, c) + "\n";
        return text;
    }
    bool Ticked(int item) const { return dialog->ItemList(item)->Checked(dialog->ItemLine(item)); }
    TCheckListBox* List(int item) const { return dialog->ItemList(item); }
    std::vector<bool> Ticks() const
    {
        std::vector<bool> ticks;
        for (int i = 0; i < UISettingsItemCount; ++i) ticks.push_back(Ticked(i));
        return ticks;
    }

    // Declared before homeSetting, which is initialised from its path. Members are destroyed in
    // reverse, so the setting ends while the folder object still exists.
    TempFolder home;
    DravoHome homeSetting{home.Path()};
    std::unique_ptr<TMainForm> window;
    std::unique_ptr<TUISetupForm> dialog;
};

TEST_F(UISetup, TheDialogHoldsElevenListsOnSevenPagesAndOpensOnTheImagePage)
{
    TUISetupForm& d = Make();
    EXPECT_EQ(d.Caption(), "UISetupForm");
    EXPECT_EQ(d.Position(), poScreenCenter);
    EXPECT_TRUE(d.PageControl1->MultiLine());
    EXPECT_EQ(d.PageControl1->TabWidth(), 68);
    EXPECT_EQ(d.PageControl1->ActivePage(), d.tsImage);
    const std::vector<std::pair<TTabSheet*, const char*>> pages = {
        {d.tsFile, "File"}, {d.tsEdit, "Edit"}, {d.tsGeo, "Geometric"}, {d.tsImage, "Image"},
        {d.tsCoor, "Coordinate"}, {d.tsCalibration, "Calibration"}, {d.tsLang, "Language"}};
    // A fatal check, since the loop below indexes seven pages.
    ASSERT_EQ(d.PageControl1->PageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.PageControl1->Pages(i), pages[static_cast<size_t>(i)].first);
        EXPECT_EQ(pages[static_cast<size_t>(i)].first->Caption(), pages[static_cast<size_t>(i)].second);
    }
    const std::vector<std::pair<TCheckListBox*, int>> counts = {
        {d.clDDMFile, 9}, {d.clbtnEdit, 3}, {d.clDDMEdit, 5}, {d.clbtnGeo, 23}, {d.clDDMGeo, 24},
        {d.clbtnImage, 24}, {d.clDDMImage, 31}, {d.clbtnCoor, 11}, {d.clDDMCoor, 11}, {d.clDDMCalibration, 11},
        {d.clDDMLang, 3}};
    // The eleven counts add up to 155, which is the number of tokens in a full file. Adding a line
    // to a list changes the file's length and shifts the items after it.
    for (const auto& [list, count] : counts) EXPECT_EQ(list->Count(), count) << list->Name();
    EXPECT_EQ(d.lbclbtnGeo->Caption(), "Button setup");
    EXPECT_EQ(d.lbclDDMGeo->Caption(), "Drop down menu setup");
    EXPECT_EQ(d.btnSAclDDMFile->Caption(), "Select all");
    EXPECT_EQ(d.btnRAclDDMFile->Caption(), "Remove all");
    EXPECT_EQ(d.btnApply->Caption(), "Apply");
    EXPECT_EQ(d.btnSaveSettings->Caption(), "Save settings");
    EXPECT_EQ(d.btnClose->Caption(), "Close");
    // Captions are compared exactly: the menu list's text ends in a blank and the button list's
    // does not. The tabs in the language captions count in the same way.
    EXPECT_EQ(d.clDDMEdit->Items()->Strings(4), "Rectangular Select Delete ");
    EXPECT_EQ(d.clbtnEdit->Items()->Strings(2), "Rectangular Select Delete");
    EXPECT_EQ(d.clDDMLang->Items()->Strings(0), "English\t\t");
    EXPECT_EQ(d.clDDMLang->Items()->Strings(1), "Triditional Chinese\t\t");
    EXPECT_EQ(d.clDDMImage->Items()->Strings(28), "Image Process Configuration");
    EXPECT_EQ(d.clbtnImage->Items()->Strings(0), "Object Point Clouds Measuring");

    d.Show();
    // Closing hides the form without freeing it; the fixture still owns it, so Visible() can be
    // asked afterwards.
    d.btnClose->Click();
    EXPECT_FALSE(d.Visible());
}

TEST_F(UISetup, SavingWithEveryItemTickedWritesExactly310Bytes)
{
    TUISetupForm& d = Make();
    // Hidden behind the dialog's back, while its tick stays set. Had "Select all" applied the
    // ticks, the item would be visible again.
    window->Exit->SetVisible(false);
    for (TButton* selectAll : {d.btnSAclDDMFile, d.btnSAclbtnEdit, d.btnSAclDDMEdit, d.btnSAclbtnGeo,
                               d.btnSAclDDMGeo, d.btnSAclbtnImage, d.btnSAclDDMImage, d.btnSAclbtnCoor,
                               d.btnSAclDDMCoor, d.btnSAclDDMCalibration, d.btnSAclDDMLang})
        selectAll->Click();
    EXPECT_FALSE(window->Exit->Visible()) << "\"Select all\" does not apply";
    d.btnSaveSettings->Click();
    const std::string saved = TempFolder::Read(CfgPath());
    // 155 items of two bytes each, a digit and a line feed, make 310.
    EXPECT_EQ(saved.size(), 310u);
    EXPECT_EQ(saved, Lines(std::string(155, '1')));

    // Loaded again, every control of the table shows, Btn_Depth and Btn_bCall too.
    window = std::make_unique<TMainForm>(nullptr);
    // The assignment above destroyed the old window, so the global has to name the new one before
    // Make() applies the file to it.
    MainForm = window.get();
    // The layout hides these two buttons. Checking that first means their showing after Make() can
    // come only from the saved ticks.
    ASSERT_FALSE(window->Btn_Depth->Visible());
    ASSERT_FALSE(window->Btn_bCall->Visible());
    Make();
    EXPECT_TRUE(window->Btn_Depth->Visible());
    EXPECT_TRUE(window->Btn_bCall->Visible());
    EXPECT_TRUE(window->Exit->Visible());
    EXPECT_TRUE(window->L_SimplifiedChinese->Visible());
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(UISetup, ATickAppliesAtOnceAndRemoveAllWaitsForApply)
{
    TUISetupForm& d = Make();
    ASSERT_TRUE(window->Exit->Visible());
    // OperatorTicked acts as a click by the user: it flips the tick and applies it. SetChecked,
    // used in other tests, changes the tick and needs Apply afterwards.
    d.clDDMFile->OperatorTicked(ExitItem);
    EXPECT_FALSE(Ticked(ExitItem));
    EXPECT_FALSE(window->Exit->Visible()) << "unticking \"Exit\" hides File > Exit at once";
    d.clDDMFile->OperatorTicked(ExitItem);
    EXPECT_TRUE(window->Exit->Visible());

    d.btnRAclDDMFile->Click();
    for (int i = 0; i < FileItems; ++i) EXPECT_FALSE(Ticked(i)) << i;
    for (TMenuItem* item : {window->New, window->Open, window->Save, window->SaveNewFile, window->DXFINPUT,
                            window->DXF, window->Word1, window->Excel1, window->Exit})
        EXPECT_TRUE(item->Visible()) << item->Name() << " stays until Apply";
    d.btnApply->Click();
    for (TMenuItem* item : {window->New, window->Open, window->Save, window->SaveNewFile, window->DXFINPUT,
                            window->DXF, window->Word1, window->Excel1, window->Exit})
        EXPECT_FALSE(item->Visible()) << item->Name();
    // This button belongs to a list that was not cleared, so Apply must leave it showing.
    EXPECT_TRUE(window->Btn_SelectView->Visible()) << "other lists keep theirs";
}

TEST_F(UISetup, ItemsWithoutAControlAreWrittenAndReadAndChangeNothing)
{
    std::string tokens(155, '1');
    for (int i : NoControlItems) tokens[static_cast<size_t>(i)] = '0';
    // Written before Make(), which reads it. Only the eight items without a control are 0, so any
    // control that disappears would point to one of them.
    TempFolder::Write(CfgPath(), Lines(tokens));
    // Every control shown before, so a change by these items would show;
    // the menu items of their names keep what the layout gave them.
    window->Btn_Depth->SetVisible(true);
    window->Btn_bCall->SetVisible(true);
    const std::vector<TMenuItem*> namesakes = {window->G_GoeMothod, window->G_OuputFormat, window->P_CCDSetup,
                                               window->P_Camera, window->P_Capture, window->P_DepthMeasuring,
                                               window->P_LockRegressionObject, window->P_ImageProcessConfiguration};
    std::vector<bool> before;
    // Recorded before the dialog exists, so the comparison below covers the loading as well as the
    // applying.
    for (TMenuItem* item : namesakes) before.push_back(item->Visible());
    TUISetupForm& d = Make();
    const std::vector<std::string> captions = {"Options...", "Output Format...", "CCD setup", "Camera",
                                               "Capture still image", "Depth Measuring", "Lock Regression Object",
                                               "Image Process Configuration"};
    // The three tables run in parallel: k = 3 is item 89, the caption "Camera" and the menu item
    // P_Camera. An entry added to one needs its partner in the others.
    for (size_t k = 0; k < NoControlItems.size(); ++k) {
        const int item = NoControlItems[k];
        EXPECT_EQ(List(item)->Items()->Strings(dialog->ItemLine(item)), captions[k]);
        EXPECT_FALSE(Ticked(item)) << captions[k];
        EXPECT_EQ(namesakes[k]->Visible(), before[k]) << namesakes[k]->Name();
    }
    EXPECT_TRUE(window->Btn_Depth->Visible());
    EXPECT_TRUE(window->Btn_Lock->Visible());
    d.btnSaveSettings->Click();
    // These eight zeros have no control that could hold them, so they can come back only from the
    // ticks in the lists.
    EXPECT_EQ(TempFolder::Read(CfgPath()), Lines(tokens));
}

TEST_F(UISetup, ApplyClosesUpTheBarsAndGivesTheImageBarItsWidth)
{
    TUISetupForm& d = Make();
    const int regressionLeft = window->Btn_RegressionLine->Left();
    const int regressionTop = window->Btn_RegressionLine->Top();
    // The next button must start further right. Otherwise finding it at regressionLeft later would
    // not prove that it moved.
    ASSERT_GT(window->Btn_PointGroup->Left(), regressionLeft);
    const int geoWidth = window->tbGeo->Width();
    const int geoHeight = window->tbGeo->Height();
    // A width different from the expected 156, so that Apply has to set it.
    window->tbImage->SetWidth(400);

    d.clbtnGeo->SetChecked(6, false);  // "Regression Line"
    d.btnApply->Click();
    EXPECT_FALSE(window->Btn_RegressionLine->Visible());
    EXPECT_EQ(window->Btn_PointGroup->Left(), regressionLeft) << "the next button moves into its place";
    EXPECT_EQ(window->Btn_PointGroup->Top(), regressionTop);
    EXPECT_EQ(window->tbImage->Width(), 156);
    EXPECT_EQ(window->tbGeo->Width(), geoWidth) << "the geometry bar keeps the size that holds its buttons";
    EXPECT_EQ(window->tbGeo->Height(), geoHeight);
    for (TToolButton* b : {window->Btn_PointGroup, window->Btn_TwoCircleTangentLine, window->Btn_InputCoordinates})
        EXPECT_LE(b->Left() + b->Width(), window->tbGeo->Width()) << b->Name() << " inside the bar";
}

TEST_F(UISetup, ADamagedFileLoadsWithoutAMessage)
{
    const std::string zeros = Lines(std::string(155, '0'));
    struct Case {
        const char* What;
        std::string Bytes;  // none written when empty, unless Empty
        // Tokens are taken up to the first unusable one. With a "2" after 49 zeros, items 0 to 48
        // are unticked and the 105 zeros behind it have no effect. With 200 tokens the count stops
        // at 155.
        int Given;          // items the file gives (as "0")
        bool Folder = false;
        bool Empty = false;
    } cases[] = {
        {"missing", "", 0},
        {"empty", "", 0, false, true},
        {"20 tokens", Lines(std::string(20, '0')), 20},
        {"a 2 at item 50", Lines(std::string(49, '0') + "2" + std::string(105, '0')), 49},
        {"1x", Lines(std::string(10, '0')) + "1x\n" + Lines(std::string(144, '0')), 10},
        {"CR LF", [] {
             std::string t;
             for (int i = 0; i < 155; ++i) t += "0\r\n";
             return t;
         }(),
         155},
        {"200 tokens", Lines(std::string(200, '0')), 155},
        {"a folder", "", 0, true},
        {"1 MiB of blanks first", std::string(1 << 20, ' ') + zeros, 0},
    };
    // The items the file does not give follow the design: Btn_bCall
    // ("Btn_bCall", geometry button 22), Btn_Depth ("Depth Measuring", image
    // button 22) and the hidden image menu item P_BlackWhiteExchange ("Black
    // White Exchange", image menu item 27) hidden, every other control shown,
    // and every item without a control ticked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // remove_all clears a file and a folder alike, so no case inherits what the one before
        // left under this name.
        std::filesystem::remove_all(CfgPath());
        if (c.Folder) std::filesystem::create_directory(CfgPath());
        else if (!c.Bytes.empty() || c.Empty) TempFolder::Write(CfgPath(), c.Bytes);
        // Controls hidden by one case would stay hidden in the next, so each case starts from the
        // layout again.
        window = std::make_unique<TMainForm>(nullptr);
        MainForm = window.get();
        Make();
        EXPECT_TRUE(Responder().Shown().empty());
        int hiddenByDesign = 0;
        for (int i = 0; i < 155; ++i) {
            // Counted through the whole file, the three exceptions are items 39 (17 + 22), 86 (64
            // + 22) and 115 (88 + 27).
            const bool designed = !(List(i) == dialog->clbtnGeo && dialog->ItemLine(i) == 22) &&
                                  !(List(i) == dialog->clbtnImage && dialog->ItemLine(i) == 22) &&
                                  !(List(i) == dialog->clDDMImage && dialog->ItemLine(i) == 27);
            if (!designed) ++hiddenByDesign;
            // With 20 tokens, item 19 is the last one unticked by the file, and item 20 already
            // follows the design.
            EXPECT_EQ(Ticked(i), i < c.Given ? false : designed) << "item " << i;
        }
        EXPECT_EQ(hiddenByDesign, 3);
        // "Exit" is item 8, so the file reaches it only when it gives at least nine items: it
        // shows for 0 and is hidden for 10.
        EXPECT_EQ(window->Exit->Visible(), c.Given <= ExitItem);
        // The last item, 154, is given only by a file that yields all 155.
        EXPECT_EQ(window->L_SimplifiedChinese->Visible(), c.Given < 155);
        EXPECT_FALSE(window->Btn_Depth->Visible());
        EXPECT_FALSE(window->Btn_bCall->Visible());
        EXPECT_FALSE(window->P_BlackWhiteExchange->Visible());
    }
}

TEST_F(UISetup, TheSavedLayoutComesBackWithANewWindowAndDialog)
{
    TUISetupForm& d = Make();
    d.clDDMFile->SetChecked(ExitItem, false);
    d.clbtnGeo->SetChecked(11, false);  // "Line Intersection"
    // This one is ticked against the design, while the two above are unticked. The reload is thus
    // tested in both directions.
    d.clbtnImage->SetChecked(22, true);  // "Depth Measuring"
    d.btnApply->Click();
    d.btnSaveSettings->Click();
    const std::string saved = TempFolder::Read(CfgPath());
    ASSERT_EQ(saved.size(), 310u);

    // Released before the window is replaced, so nothing of the old dialog can carry the settings
    // over; they have to come from the file.
    dialog.reset();
    window = std::make_unique<TMainForm>(nullptr);
    MainForm = window.get();
    ASSERT_TRUE(window->Exit->Visible());
    Make();
    EXPECT_FALSE(window->Exit->Visible());
    EXPECT_FALSE(window->Btn_TwoLineCrossPoint->Visible());
    EXPECT_TRUE(window->Btn_Depth->Visible());
    EXPECT_TRUE(window->Btn_Point->Visible());
    // Compares all 155 ticks at once, beyond the few controls looked at above.
    EXPECT_EQ(dialog->SettingsText(), saved);
}

TEST_F(UISetup, AFailedSaveIsToldAndLeavesTheOldFileWhole)
{
    const std::string old = Lines(std::string(155, '1'));
    TempFolder::Write(CfgPath(), old);
    TUISetupForm& d = Make();
    // Makes the ticks differ from the file on disk. A save that went through would write nine
    // zeros first, and the old text would be gone.
    d.btnRAclDDMFile->Click();
    const std::string box = FileMessageText(CfgPath(), VmMessage->Slot(660)).str();
    const std::optional<bool> held = HoldsWithoutWriteRight(home.Path(), [&] {
        // Drops earlier boxes so that exactly one is expected. The answer is set before the click,
        // because the box appears while Click() is still running.
        Responder().Reset();
        Responder().Answer(IDOK);
        d.btnSaveSettings->Click();
        const auto& shown = Responder().Shown();
        // The count is tested first: && stops there when no box was shown, and shown[0] is not
        // touched.
        return shown.size() == 1 && shown[0].Request.Text == box &&
               shown[0].Request.Caption == VmMessage->EditionCaption && TempFolder::Read(CfgPath()) == old;
    });
    // An empty result means that the rights could not be given up, which is neither a pass nor a
    // failure. The value may be read only after this check.
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
}

}  // namespace
