// The Setup menu behind the operator password on the started main window:
// the lock switch of "DravoPAR.ini", the password dialog when the menu
// opens, the guard of every Setup command (menu, shortcut or direct call),
// and the operator's session through the Setup menu's dialogs with two
// restarts on the same program folder. The forms are made as the program's
// entry makes them; every dialog goes through the responder.
#include "StartedMainWindow.h"

#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "commands/ChangePasswordForm.h"
#include "commands/DistanceMethodFm.h"
#include "commands/MeasureSetupForm.h"
#include "commands/MethodSetUpFm.h"
#include "commands/PasswordStore.h"
#include "commands/SetupPasswordForm.h"
#include "commands/UISetupForm.h"
#include "machine/Acquisitiondevice.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "reports/ExportDataFormatFm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

const std::string Default = "7kqtrowb5860";
const std::string WrongPasswordBox = "Wrong password ,please try again!";

class SetupMenu : public StartedMainWindow {
protected:
    SetupMenu()
    {
        SetupUnlocked = false;
        std::filesystem::copy_file(DRAVO_SHIPPED_PASSWORDS, home / ShippedPasswordsFile);
    }
    ~SetupMenu() override
    {
        Responder().Reset();
        Application->ResetForTest();
        ForgetSetupForms();
        SetupUnlocked = false;
    }
    static void ForgetSetupForms()
    {
        UISetupForm = nullptr;
        SetupPasswordForm = nullptr;
        ChangePasswordForm = nullptr;
    }

    // The window and the forms of the entry's table that these commands use,
    // in the table's order.
    // A restart keeps the settings file the close left.
    TMainForm& Start(bool restart = false)
    {
        TMainForm& f = CreateAndShow(restart ? std::string() : std::string(LinearMapping));
        Application->CreateForm(UISetupForm);
        Application->CreateForm(SetupPasswordForm);
        Application->CreateForm(ChangePasswordForm);
        return f;
    }
    // The window closed as the operator closes it (the question answered
    // Yes), then the program started again on the same folder: a new
    // process starts locked.
    TMainForm& Restart()
    {
        Responder().Answer(IDYES);
        Form().CloseRequested();
        EXPECT_EQ(Texts().back(), "Exit Dravo Kerno?");
        Responder().Reset();
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
        ForgetSetupForms();
        SetupUnlocked = false;
        return Start(true);
    }
    void WriteParameters(const std::string& text) { TempFolder::Write(home / "DravoPAR.ini", text); }

    // The Setup menu opened; when the password dialog comes, the text typed
    // and OK (the wrong-password box, when it comes, answered).
    void OpenSetup(const std::string& password)
    {
        Responder().SetHandler([password](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            if (auto* dialog = dynamic_cast<TSetupPasswordForm*>(r.Form)) {
                dialog->Edit1->SetText(password);
                dialog->BitBtn1->Click();
                return TDialogAnswer{};
            }
            if (r.Kind == TDialogKind::ShowMessage) return TDialogAnswer{IDOK, "", 0};
            return std::nullopt;
        });
        Form().setup->Click();
        Responder().SetHandler(nullptr);
    }
    bool AskedForPassword(size_t from) const
    {
        for (size_t i = from; i < Responder().Shown().size(); ++i)
            if (dynamic_cast<TSetupPasswordForm*>(Responder().Shown()[i].Request.Form)) return true;
        return false;
    }
    std::vector<TMenuItem*> SetupItems()
    {
        TMainForm& f = Form();
        return {f.userinterfase, f.Outputformat, f.Options, f.DRODigitSetup1, f.CCDSetup1, f.LiveImage1,
                f.CaptureStillImage1, f.ImageProcessConfiguration1, f.LanguageEnglish1, f.SetPassword1, f.UISetup};
    }

    // Each Setup command and what shows that it ran.
    struct Command {
        const char* Name;
        std::function<void(TMainForm&)> Run;
        // The modal form it opens, or, for the rest, its effect.
        const std::type_info* Modal;
        std::function<bool(TMainForm&)> Ran;
    };
    std::vector<Command> Commands()
    {
        auto click = [](TMenuItem* TMainForm::*item) { return [item](TMainForm& f) { (f.*item)->Click(); }; };
        auto shown = [](TMainForm&) { return UISetupForm->Visible(); };
        auto language = [](int index) { return [index](TMainForm& f) { return f.Language == index; }; };
        return {
            {"userinterfase", click(&TMainForm::userinterfase), nullptr, shown},
            {"UISetup (Ctrl+Shift+O)",
             [](TMainForm& f) { op::Key(f.ObjectXTreeView->Widget(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
             nullptr, shown},
            {"UISetupClick called", [](TMainForm& f) { f.UISetupClick(nullptr); }, nullptr, shown},
            {"Outputformat", click(&TMainForm::Outputformat), &typeid(TExportDataFormatFm), nullptr},
            {"Options", click(&TMainForm::Options), &typeid(TDistanceMethodFm), nullptr},
            {"DRODigitSetup1", click(&TMainForm::DRODigitSetup1), &typeid(TMethodSetUpFm), nullptr},
            {"CCDSetup1", click(&TMainForm::CCDSetup1), &typeid(TAcquisitionDeviceForm), nullptr},
            {"ImageProcessConfiguration1", click(&TMainForm::ImageProcessConfiguration1), &typeid(TMeasureSetupForm),
             nullptr},
            {"SetPassword1", click(&TMainForm::SetPassword1), &typeid(TChangePasswordForm), nullptr},
            {"LiveImage1", click(&TMainForm::LiveImage1), nullptr,
             [](TMainForm& f) { return f.P_Camera->Checked(); }},
            {"CaptureStillImage1", click(&TMainForm::CaptureStillImage1), nullptr,
             [](TMainForm& f) { return !f.P_Camera->Checked(); }},
            {"TraditionalChineseT1", click(&TMainForm::TraditionalChineseT1), nullptr, language(1)},
            {"SimplifiedChinese1", click(&TMainForm::SimplifiedChinese1), nullptr, language(2)},
            {"EnglishE1", click(&TMainForm::EnglishE1), nullptr, language(0)},
        };
    }
    // Runs each command from the state that shows its effect; true for
    // those that acted.
    std::vector<std::string> CommandsThatRan()
    {
        std::vector<std::string> ran;
        for (const Command& c : Commands()) {
            TMainForm& f = Form();
            UISetupForm->Hide();
            f.P_Camera->SetChecked(c.Name == std::string("CaptureStillImage1"));
            if (c.Name == std::string("EnglishE1")) f.L_SimplifiedChineseClick(nullptr);
            else if (c.Name != std::string("SimplifiedChinese1")) f.L_EnglishClick(nullptr);
            Responder().Reset();
            bool modal = false;
            Responder().SetHandler([&](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
                if (r.Kind == TDialogKind::ModalForm && c.Modal && r.Form && typeid(*r.Form) == *c.Modal) modal = true;
                return TDialogAnswer{r.Kind == TDialogKind::ModalForm ? 0 : r.DefaultResult, "", 0};
            });
            c.Run(f);
            Responder().SetHandler(nullptr);
            if (c.Modal ? modal : c.Ran(f)) ran.push_back(c.Name);
        }
        Responder().Reset();
        return ran;
    }
    std::vector<std::string> AllCommands()
    {
        std::vector<std::string> names;
        for (const Command& c : Commands()) names.push_back(c.Name);
        return names;
    }
};

TEST_F(SetupMenu, WithTheLockOffTheMenuAsksNothingAndEveryCommandWorks)
{
    for (const char* parameters : {"[PSWD]\nstart=0\n", "[start]\nPSWD=0\n", "[PSWD]\nstart=2\n"}) {
        SCOPED_TRACE(parameters);
        WriteParameters(parameters);
        if (!MainForm) Start();
        Responder().Reset();
        Form().setup->Click();
        EXPECT_TRUE(Responder().Shown().empty()) << "no password dialog";
        EXPECT_FALSE(SetupUnlocked);
        for (TMenuItem* item : SetupItems()) EXPECT_TRUE(item->Enabled()) << item->Name();
        EXPECT_EQ(CommandsThatRan(), AllCommands());
    }
}

TEST_F(SetupMenu, LockedTheCommandsDoNothingUntilTheRightPasswordIsGiven)
{
    // No "DravoPAR.ini", then one whose switch is no number: the lock is on.
    TMainForm& f = Start();
    EXPECT_TRUE(CommandsThatRan().empty()) << "a shortcut or a direct call does not act before the menu opened";
    for (const char* parameters : {"", "[PSWD]\nstart=abc\n"}) {
        SCOPED_TRACE(parameters);
        if (*parameters) WriteParameters(parameters);
        Responder().Reset();
        OpenSetup("7kqtrowb586");
        ASSERT_EQ(Texts().size(), 2u);
        EXPECT_EQ(Texts()[1], WrongPasswordBox);
        EXPECT_FALSE(SetupUnlocked);
        for (TMenuItem* item : SetupItems()) EXPECT_FALSE(item->Enabled()) << item->Name();
        EXPECT_TRUE(f.L_English->Enabled()) << "the Language menu's own items stay";
        EXPECT_TRUE(CommandsThatRan().empty());
        // The Language menu's own items and the Image menu's commands are not guarded.
        f.L_TriditionalChinese->Click();
        EXPECT_EQ(f.Language, 1);
        f.L_English->Click();
        EXPECT_EQ(f.Language, 0);
        f.P_Camera->SetChecked(true);
        f.P_Camera->Click();
        EXPECT_FALSE(f.P_Camera->Checked());
    }
    // [PSWD] start wins over [start] PSWD.
    WriteParameters("[PSWD]\nstart=1\n[start]\nPSWD=0\n");
    EXPECT_FALSE(f.SetupCommandsAllowed());

    Responder().Reset();
    OpenSetup(Default);
    EXPECT_TRUE(SetupUnlocked);
    for (TMenuItem* item : SetupItems()) EXPECT_TRUE(item->Enabled()) << item->Name();
    Responder().Reset();
    f.setup->Click();
    EXPECT_TRUE(Responder().Shown().empty()) << "the next opening asks nothing";
    EXPECT_EQ(CommandsThatRan(), AllCommands());
    // The switch is read afresh: turned off, the run stays open either way.
    WriteParameters("[PSWD]\nstart=0\n");
    EXPECT_TRUE(f.SetupCommandsAllowed());
}

// The operator's session: the password, the customised window, a new
// password and the image-process settings, then two restarts.
TEST_F(SetupMenu, TheOperatorCustomisesTheWindowBehindThePasswordAndKeepsItAcrossRestarts)
{
    TMainForm& f = Start();
    ASSERT_FALSE(std::filesystem::exists(home / "DravoPAR.ini"));
    ASSERT_FALSE(std::filesystem::exists(home / "Dravo.cfg"));

    // 1. and 2. The wrong password is refused, the right one unlocks.
    OpenSetup("7kqtrowb586");
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], WrongPasswordBox);
    EXPECT_FALSE(f.userinterfase->Enabled());
    EXPECT_FALSE(f.SetPassword1->Enabled());
    OpenSetup(Default);
    ASSERT_TRUE(SetupUnlocked);
    EXPECT_TRUE(f.userinterfase->Enabled());
    Responder().Reset();

    // 3. Setup > User Interface...
    f.userinterfase->Click();
    TUISetupForm& ui = *UISetupForm;
    ASSERT_TRUE(ui.Visible());
    ui.clDDMFile->OperatorTicked(8);  // "Exit"
    EXPECT_FALSE(f.Exit->Visible());
    ui.btnRAclbtnGeo->Click();
    ui.btnApply->Click();
    for (int i = 0; i < ui.clbtnGeo->Count(); ++i) {
        const TComponent* control = f.FindComponent(
            std::vector<const char*>{"Btn_Point", "Btn_Line", "Btn_Circle", "Btn_Arc", "Btn_Ellipse", "Btn_BSpline",
                                     "Btn_RegressionLine", "Btn_PointGroup", "Btn_LineMidPoint",
                                     "Btn_PointLineDistance", "Btn_PointCircleTangentLines",
                                     "Btn_TwoLineCrossPoint", "Btn_CentralLine", "Btn_Width",
                                     "Btn_CenterToLineDistance", "Btn_CircleAndLineIntersection",
                                     "Btn_CirclesIntersection", "Btn_CenterToCenterDistance",
                                     "Btn_TwoCircleTangentLine", "Btn_InputCoordinates",
                                     "Btn_DisplayDataGroupNumber", "Btn_ShowCrossMark",
                                     "Btn_bCall"}[static_cast<size_t>(i)]);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(dynamic_cast<const TControl*>(control)->Visible()) << control->Name();
    }
    std::vector<std::string> inGeoBar;
    for (int i = 0; i < f.tbGeo->ControlCount(); ++i)
        if (f.tbGeo->Controls(i)->Visible()) inGeoBar.push_back(f.tbGeo->Controls(i)->Name().str());
    EXPECT_EQ(inGeoBar, std::vector<std::string>{"Btn_ObjectOfPointMeasuring"}) << "it belongs to the image list";
    ui.clbtnGeo->OperatorTicked(11);  // "Line Intersection"
    EXPECT_TRUE(f.Btn_TwoLineCrossPoint->Visible());
    EXPECT_LT(f.Btn_TwoLineCrossPoint->Left(), f.Btn_ObjectOfPointMeasuring->Left()) << "first in the bar";
    EXPECT_EQ(f.Btn_TwoLineCrossPoint->Top(), f.Btn_ObjectOfPointMeasuring->Top());
    ui.btnSaveSettings->Click();
    const std::string saved = TempFolder::Read(home / "Dravo.cfg");
    EXPECT_EQ(saved.size(), 310u);
    ui.btnClose->Click();
    EXPECT_FALSE(ui.Visible());

    // 4. Setup > Set Password: a mismatch, then "abc" twice.
    auto setPassword = [&](const std::string& typed, const std::string& confirmed) {
        Responder().AnswerWith([&](const TDialogRequest& r) {
            auto* dialog = dynamic_cast<TChangePasswordForm*>(r.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_EQ(dialog->Label1->Caption(), "Input New Password:");
                dialog->Edit1->SetText(typed);
                dialog->Edit2->SetText(confirmed);
                dialog->BitBtn1->Click();
            }
            return TDialogAnswer{};
        });
        if (typed != confirmed) Responder().Answer(IDOK);
        f.SetPassword1->Click();
    };
    setPassword("abc", "abd");
    EXPECT_EQ(Texts().back(), "密码错误，请重新设置!");
    EXPECT_FALSE(TIniFile(ProgramSettingsFileName()).ValueExists("PSWD", "pswd"));
    setPassword("abc", "abc");
    const std::string stored = TIniFile(ProgramSettingsFileName()).ReadString("PSWD", "pswd", "").str();
    EXPECT_TRUE(IsPasswordDigest(stored)) << stored;
    EXPECT_EQ(stored.find("abc"), std::string::npos);

    // 5. Setup > Image Process Configuration, at k = 0.01.
    ASSERT_NEAR(f.Calibrate.PixelLengthToMachine(1.0), 0.01, 1e-12);
    ASSERT_EQ(f.ImageProcessCount, 20);
    Responder().AnswerWith([](const TDialogRequest& r) {
        auto* dialog = dynamic_cast<TMeasureSetupForm*>(r.Form);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return TDialogAnswer{};
        EXPECT_EQ(dialog->ShapeEdit->Text(), "0.1");
        EXPECT_EQ(dialog->AreaEdit->Text(), "0.002");
        EXPECT_EQ(dialog->SamplingEdit->Text(), "50");
        EXPECT_EQ(dialog->DetectPixelLabel->Caption(), "8");
        EXPECT_EQ(dialog->DelayLabel->Caption(), "Medium");
        EXPECT_EQ(dialog->LimitAngleEdit->Text(), "10");
        EXPECT_EQ(dialog->PlotPixel->Caption(), "20Pixels");
        dialog->tbSamplingRate->SetPosition(30);
        EXPECT_EQ(MainForm->MeasureUI.Measure.SampleStep, 3);
        dialog->DelayBar->SetPosition(10);
        EXPECT_EQ(dialog->DelayLabel->Caption(), "High");
        dialog->Button1->Click();
        return TDialogAnswer{};
    });
    f.ImageProcessConfiguration1->Click();
    EXPECT_EQ(f.ImageProcessCount, 10);
    EXPECT_TRUE(Responder().Unanswered().empty());

    // 6. Closed and started again: the layout as saved, locked again, the new password.
    TMainForm& again = Restart();
    EXPECT_FALSE(again.Exit->Visible());
    EXPECT_FALSE(again.Btn_Point->Visible());
    EXPECT_FALSE(again.Btn_RegressionLine->Visible());
    EXPECT_TRUE(again.Btn_TwoLineCrossPoint->Visible());
    EXPECT_TRUE(again.Btn_ObjectOfPointMeasuring->Visible());
    EXPECT_EQ(UISetupForm->SettingsText(), saved);
    OpenSetup(Default);
    EXPECT_EQ(Texts().back(), WrongPasswordBox) << "the password set replaces the default";
    EXPECT_FALSE(SetupUnlocked);
    OpenSetup("abc");
    EXPECT_TRUE(SetupUnlocked);

    // 7. The file cut to its first 20 tokens and an "x": items 1 to 20 as
    // saved, the rest as designed, and no message.
    TempFolder::Write(home / "Dravo.cfg", saved.substr(0, 40) + "x\n");
    TMainForm& third = Restart();
    EXPECT_TRUE(Texts().empty()) << "loading shows nothing";
    EXPECT_EQ(UISetupForm->SettingsText().substr(0, 40), saved.substr(0, 40));
    EXPECT_FALSE(third.Exit->Visible()) << "item 9, from the file";
    EXPECT_FALSE(third.Btn_Point->Visible()) << "item 18, from the file";
    EXPECT_TRUE(third.Btn_Arc->Visible()) << "item 21, as designed";
    EXPECT_TRUE(third.Btn_RegressionLine->Visible());
    EXPECT_FALSE(third.Btn_bCall->Visible());
    EXPECT_FALSE(third.Btn_Depth->Visible());
    EXPECT_TRUE(third.Btn_SelectView->Visible());
}

}  // namespace
