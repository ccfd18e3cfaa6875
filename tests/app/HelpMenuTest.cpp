// The Help menu on the started main window: the about box with the
// edition's texts and logo, the engineer levels it leaves and the commands
// they show or hide, the help file and the maker's web page.
#include "TeachAndRunSession.h"

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "spc/SpcFm.h"

#include "commands/PasswordForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class HelpMenu : public TeachAndRunSession {
protected:
    // Help > About, the box left by the call as the operator leaves it.
    void OpenAbout(const std::function<void(TAboutBox&)>& operate)
    {
        Responder().AnswerWith([operate](const TDialogRequest& request) {
            auto* box = dynamic_cast<TAboutBox*>(request.Form);
            EXPECT_NE(box, nullptr) << request.Caption.str();
            if (box)
                operate(*box);
            return TDialogAnswer{};
        });
        Form().H_AboutDravo25->Click();
    }
    // An about box closed with the level an engineer password gives.
    void LeaveAboutAtLevel(int level)
    {
        OpenAbout([level](TAboutBox& box) {
            box.UnlockLevel = level;
            box.OKButton->Click();
        });
    }
    bool Shown(TControl* c) const { return c->Visible(); }
    bool Shown(TMenuItem* m) const { return m->Visible(); }

    TempFolder runtime;
    ScopedEnv runtimeSetting{"DRAVO_RUNTIME_DIR", runtime.Path()};
};

TEST_F(HelpMenu, TheAboutBoxShowsTheEditionAndOkHidesTheCalibrationCommands)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_TRUE(f.H_AboutDravo25->Visible());
    ASSERT_TRUE(f.H_AboutDravo25->Enabled());
    // A level-1 opening shows the calibration commands first.
    LeaveAboutAtLevel(1);
    ASSERT_TRUE(Shown(f.C_LensCalibration));
    ASSERT_TRUE(Shown(f.G_OpticalCalibration));

    TAboutBox* shown = nullptr;
    OpenAbout([&](TAboutBox& box) {
        shown = &box;
        EXPECT_EQ(box.Caption(), "About...");
        EXPECT_EQ(box.BorderStyle(), bsDialog);
        EXPECT_EQ(box.Position(), poScreenCenter);
        EXPECT_EQ(box.ProductName->Caption(), "Dravo Kerno");
        EXPECT_EQ(box.Version->Caption(), "VersionV2.05.02");
        EXPECT_TRUE(box.IMG_Dravo->Visible());
        EXPECT_EQ(box.IMG_Dravo->Picture()->Bitmap()->Width(), 64);
        EXPECT_EQ(box.CompanyName->Caption(), "Marlowen TECHNOLOGY CO. LTD.");
        EXPECT_FALSE(box.CompanyLink->Visible()) << "no maker's address is set";
        EXPECT_FALSE(box.Label1->Visible());
        EXPECT_EQ(box.OKButton->Caption(), "OK");
        EXPECT_TRUE(box.OKButton->Default());
        EXPECT_EQ(box.UnlockLevel, 0);
        box.OKButton->Click();
    });
    EXPECT_NE(shown, AboutBox) << "every opening makes its own box";
    EXPECT_FALSE(Shown(f.C_LensCalibration));
    EXPECT_FALSE(Shown(f.G_OpticalCalibration));
    EXPECT_FALSE(Shown(f.Windows));
}

TEST_F(HelpMenu, ABoxClosedByItsTitleBarCountsAsLevelZero)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    LeaveAboutAtLevel(1);
    OpenAbout([](TAboutBox& box) { box.CloseRequested(); });
    EXPECT_FALSE(Shown(f.C_LensCalibration));
    EXPECT_FALSE(Shown(f.G_OpticalCalibration));
}

// The levels the about box is left with, in the order an engineer meets
// them: level 2 shows the machine commands, level 1 the calibration items,
// and level 0 hides only the two calibration items.
TEST_F(HelpMenu, EachLevelShowsAndHidesItsCommands)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    ASSERT_NE(SpcFm, nullptr);
    ASSERT_FALSE(Shown(f.Windows));
    ASSERT_FALSE(f.AutoAction->Enabled()) << "the start-up disables it";
    ASSERT_FALSE(Shown(f.PanelXYAF));
    ASSERT_FALSE(Shown(SpcFm->Btn_SPChistogram));

    LeaveAboutAtLevel(2);
    for (TMenuItem* item : {f.C_LensCalibration, f.G_OpticalCalibration, f.C_OpticalCenterCalibration, f.Windows,
                            f.LoadBmp})
        EXPECT_TRUE(Shown(item)) << item->Name().str();
    for (TControl* c : std::vector<TControl*>{f.PanelXYAF, f.cbZoom, f.Btn_Depth, f.Btn_PanXY, f.Btn_PanZ,
                                              f.Btn_Focus, SpcFm->Btn_SPChistogram, SpcFm->Btn_MicroVUSPC})
        EXPECT_TRUE(Shown(c)) << c->Name().str();
    EXPECT_TRUE(f.Btn_Home->Enabled());
    EXPECT_TRUE(f.AutoAction->Enabled());

    // Level 0 hides the two calibration items and nothing that level 2 alone showed.
    LeaveAboutAtLevel(0);
    EXPECT_FALSE(Shown(f.C_LensCalibration));
    EXPECT_FALSE(Shown(f.G_OpticalCalibration));
    EXPECT_TRUE(Shown(f.Windows));
    EXPECT_TRUE(Shown(f.PanelXYAF));
    EXPECT_TRUE(f.AutoAction->Enabled());

    // Level 1 shows the calibration items again; the Windows menu stays as it was.
    f.Windows->SetVisible(false);
    LeaveAboutAtLevel(1);
    EXPECT_TRUE(Shown(f.C_LensCalibration));
    EXPECT_TRUE(Shown(f.G_OpticalCalibration));
    EXPECT_TRUE(Shown(f.C_OpticalCenterCalibration));
    EXPECT_FALSE(Shown(f.Windows));
}

// Motorised mode is never on in this system; the levels still follow the
// motorised rows of their table, and the box shows the build text.
TEST_F(HelpMenu, MotorisedLevelsChangeTheMotorisedCommands)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    f.CNC.Motorised = true;
    for (TMenuItem* item : {f.C_RCalibration, f.C_CNCSetup})
        item->SetVisible(true);
    f.cbZoom->SetVisible(true);
    OpenAbout([](TAboutBox& box) {
        EXPECT_EQ(box.Version->Caption(), "Version 5.14.2006.001");
        EXPECT_FALSE(box.IMG_Dravo->Visible()) << "no logo in motorised mode";
        box.OKButton->Click();
    });
    EXPECT_FALSE(Shown(f.C_RCalibration));
    EXPECT_FALSE(Shown(f.C_CNCSetup));
    EXPECT_FALSE(Shown(f.cbZoom));

    ASSERT_TRUE(Shown(f.C_TableSetup));
    LeaveAboutAtLevel(1);
    EXPECT_TRUE(Shown(f.C_RCalibration));
    EXPECT_TRUE(Shown(f.C_CNCSetup));
    EXPECT_TRUE(Shown(f.cbZoom));
    EXPECT_FALSE(Shown(f.C_TableSetup));
    f.CNC.Motorised = false;
}

// The engineer password dialog answered with the text and Enter.
TDialogAnswer TypeEngineerPassword(const TDialogRequest& request, const char* text)
{
    auto* dialog = dynamic_cast<TPasswordForm*>(request.Form);
    EXPECT_NE(dialog, nullptr) << request.Caption.str();
    if (dialog) {
        EXPECT_EQ(dialog->maskeditEngineerPassword->Text(), "") << "emptied by the about box";
        dialog->maskeditEngineerPassword->SetText(text);
        char enter = 13;
        dialog->maskeditEngineerPassword->OnKeyPress(dialog->maskeditEngineerPassword, enter);
    }
    return TDialogAnswer{};
}

TEST_F(HelpMenu, TheLogosPasswordGivesTheLevel)
{
    std::filesystem::copy_file(DRAVO_SHIPPED_PASSWORDS, home / "DravoPSWD.ini");
    TMainForm& f = Start();
    PassStartUp(IDNO);
    const auto unlock = [&](const char* text) {
        OpenAbout([text](TAboutBox& box) {
            Responder().AnswerWith([text](const TDialogRequest& r) { return TypeEngineerPassword(r, text); });
            box.IMG_Dravo->DblClick();
            EXPECT_NE(box.ModalResult(), mrNone) << "the box closes at once";
        });
    };
    unlock("7wmzpb");
    EXPECT_TRUE(Shown(f.Windows));
    EXPECT_TRUE(Shown(f.PanelXYAF));
    EXPECT_TRUE(Shown(f.LoadBmp));
    EXPECT_TRUE(f.Btn_Home->Enabled());
    EXPECT_TRUE(f.AutoAction->Enabled());
    f.Windows->SetVisible(false);

    unlock("5kptvowznh8");
    EXPECT_TRUE(Shown(f.C_LensCalibration));
    EXPECT_TRUE(Shown(f.G_OpticalCalibration));
    EXPECT_TRUE(Shown(f.C_OpticalCenterCalibration));
    EXPECT_FALSE(Shown(f.Windows));

    // A text that matches neither password: level 0, no message.
    const size_t boxes = Responder().Shown().size();
    unlock("7wmzpb ");
    EXPECT_FALSE(Shown(f.C_LensCalibration));
    EXPECT_EQ(Responder().Shown().size(), boxes + 2) << "the about box and the password dialog only";
}

TEST_F(HelpMenu, TheHelpItemOpensTheHelpFileOnlyWhenItIsThere)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    // Hidden and disabled as laid out, so F1 does not reach it.
    EXPECT_FALSE(f.H_Dravo25Help->Visible());
    EXPECT_FALSE(f.H_Dravo25Help->Enabled());
    ASSERT_TRUE(f.H_Dravo25Help->OnClick);
    const std::string help = home / "Dravo Kerno.chm";

    f.H_Dravo25Help->OnClick(f.H_Dravo25Help);
    EXPECT_TRUE(RecordedOpenedDocuments().empty()) << "no help file";
    std::filesystem::create_directory(help);
    f.H_Dravo25Help->OnClick(f.H_Dravo25Help);
    EXPECT_TRUE(RecordedOpenedDocuments().empty()) << "a folder of that name";
    std::filesystem::remove(help);
    TempFolder::Write(help, "help");
    f.H_Dravo25Help->OnClick(f.H_Dravo25Help);
    EXPECT_EQ(RecordedOpenedDocuments(), std::vector<AnsiString>{help});
    EXPECT_TRUE(Responder().Shown().size() >= 1 && Texts().back() == " Search Home!!") << "no message";
}

// The maker's address from the settings file, through the Help item and
// both of the about box's maker labels: only a web page is opened.
TEST_F(HelpMenu, TheMakersPageOpensOnlyAWebAddress)
{
    TMainForm& f = Start();
    PassStartUp(IDNO);
    struct Case {
        const char* Setting;
        bool Opened;
    };
    for (const Case& c : {Case{"https://example.org/", true}, Case{"http://example.org/dravo", true},
                          Case{"", false}, Case{"file:///etc/passwd", false}, Case{"javascript:x", false},
                          Case{"/bin/sh", false}}) {
        SCOPED_TRACE(c.Setting);
        f.IniFile->WriteString("Help", "MakerWebPage", c.Setting);
        const std::vector<AnsiString> expected = c.Opened ? std::vector<AnsiString>{c.Setting}
                                                          : std::vector<AnsiString>{};
        ClearRecordedOpenedDocuments();
        f.H_AboutQuellor->Click();
        EXPECT_EQ(RecordedOpenedDocuments(), expected);

        TAboutBox box(nullptr);
        EXPECT_EQ(box.CompanyLink->Visible(), std::string(c.Setting) != "");
        EXPECT_EQ(box.CompanyLink->Caption(), c.Setting);
        EXPECT_TRUE(box.CompanyLink->Font()->Style().Contains(fsUnderline));
        for (TLabel* label : {box.CompanyName, box.CompanyLink}) {
            ClearRecordedOpenedDocuments();
            label->Click();
            EXPECT_EQ(RecordedOpenedDocuments(), expected) << label->Name().str();
        }
        EXPECT_TRUE(RecordedStartedPrograms().empty());
    }
    EXPECT_EQ(Texts().back(), " Search Home!!") << "no message in any case";
}

}  // namespace
