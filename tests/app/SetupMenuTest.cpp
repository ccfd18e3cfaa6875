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

#include <sys/stat.h>

#include <algorithm>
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
    // The Setup menu's items, which show the lock by being disabled.
    std::vector<TMenuItem*> SetupItems()
    {
        TMainForm& f = Form();
        return {f.userinterfase, f.Outputformat, f.Options, f.DRODigitSetup1, f.CCDSetup1, f.LiveImage1,
                f.CaptureStillImage1, f.ImageProcessConfiguration1, f.LanguageEnglish1, f.SetPassword1};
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
        EXPECT_TRUE(f.UISetup->Enabled()) << "hidden, its shortcut asks the password";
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

// The ways to a command that the Setup lock shuts from outside the Setup
// menu: the hidden items UISetup and P_CCDSetup come first in menu order
// with the shortcuts of the Setup items, so they take the keys. While the
// lock is shut each asks the operator password first, as opening the Setup
// menu does, and acts only once it was given.
class SetupSideDoors : public SetupMenu {
protected:
    struct Door {
        const char* Name;
        std::function<void(TMainForm&)> Run;
        bool OpensCameraSetup;  // else it shows the customisation dialog
    };
    static std::vector<Door> Doors()
    {
        auto key = [](int k, Qt::KeyboardModifiers mods) {
            return [k, mods](TMainForm& f) { op::Key(f.ObjectXTreeView->Widget(), k, mods); };
        };
        return {
            {"Ctrl+Shift+Alt+F12", key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), true},
            {"Ctrl+Shift+O", key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier), false},
            {"P_CCDSetup clicked", [](TMainForm& f) { f.P_CCDSetup->Click(); }, true},
            {"UISetup clicked", [](TMainForm& f) { f.UISetup->Click(); }, false},
        };
    }
    // The door used with the password dialog answered: nullptr cancels it,
    // a text is typed and OK pressed (the wrong-password box answered).
    struct Outcome {
        bool Asked = false;
        bool WrongBox = false;
        bool Ran = false;
    };
    Outcome Use(const Door& door, const char* typed)
    {
        UISetupForm->Hide();
        Outcome out;
        Responder().Reset();
        Responder().SetHandler([&](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            if (auto* dialog = dynamic_cast<TSetupPasswordForm*>(r.Form)) {
                out.Asked = true;
                if (typed) {
                    dialog->Edit1->SetText(typed);
                    dialog->BitBtn1->Click();
                } else {
                    dialog->BitBtn2->Click();
                }
                return TDialogAnswer{};
            }
            if (r.Kind == TDialogKind::ShowMessage) {
                out.WrongBox = r.Text == WrongPasswordBox;
                return TDialogAnswer{IDOK, "", 0};
            }
            if (r.Kind == TDialogKind::ModalForm && r.Form && typeid(*r.Form) == typeid(TAcquisitionDeviceForm))
                out.Ran = door.OpensCameraSetup;
            return TDialogAnswer{r.Kind == TDialogKind::ModalForm ? 0 : r.DefaultResult, "", 0};
        });
        door.Run(Form());
        Responder().SetHandler(nullptr);
        if (!door.OpensCameraSetup) out.Ran = UISetupForm->Visible();
        UISetupForm->Hide();
        Responder().Reset();
        return out;
    }
};

TEST_F(SetupSideDoors, EachAsksThePasswordWhileLockedAndActsOnlyOnceItWasGiven)
{
    Start();
    struct Case {
        const char* Name;
        const char* Parameters;     // "DravoPAR.ini"; nullptr for none
        bool Unlocked;              // the run unlocked before
        bool MenuOpenedWrongBefore; // the Setup menu opened with a wrong password first
        const char* Typed;          // nullptr: the dialog cancelled
        Outcome Expected;
        bool UnlockedAfter;
    } cases[] = {
        {"locked, cancelled", nullptr, false, false, nullptr, {true, false, false}, false},
        {"locked, wrong", nullptr, false, false, "7kqtrowb586", {true, true, false}, false},
        {"locked after a wrong menu opening, wrong", nullptr, false, true, "", {true, true, false}, false},
        {"locked after a wrong menu opening, right", nullptr, false, true, "7kqtrowb5860", {true, false, true}, true},
        {"locked, right", "[PSWD]\nstart=1\n", false, false, "7kqtrowb5860", {true, false, true}, true},
        {"unlocked", nullptr, true, false, "not asked", {false, false, true}, true},
        {"lock off", "[PSWD]\nstart=0\n", false, false, "not asked", {false, false, true}, false},
    };
    for (const Door& door : Doors()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(door.Name) + ", " + c.Name);
            std::filesystem::remove(home / "DravoPAR.ini");
            if (c.Parameters) WriteParameters(c.Parameters);
            SetupUnlocked = c.Unlocked;
            if (c.MenuOpenedWrongBefore) {
                OpenSetup("wrong");
                ASSERT_FALSE(Form().CCDSetup1->Enabled());
            }
            const Outcome out = Use(door, c.Typed);
            EXPECT_EQ(out.Asked, c.Expected.Asked);
            EXPECT_EQ(out.WrongBox, c.Expected.WrongBox);
            EXPECT_EQ(out.Ran, c.Expected.Ran);
            EXPECT_EQ(SetupUnlocked, c.UnlockedAfter);
            SetupUnlocked = false;
        }
    }
}

// The doors above are all there are: every item with a Setup item's
// shortcut is one of them or that Setup item itself, and the other hidden
// items that run a Setup command's target have no shortcut and stay hidden
// (no menu, engineer level or customisation shows them), so the operator
// cannot reach them.
TEST_F(SetupSideDoors, NoOtherItemOrShortcutReachesASetupCommand)
{
    TMainForm& f = Start();
    std::vector<std::string> doors;
    for (const Door& d : Doors()) doors.push_back(d.Name);
    // Every item in the main menu, in menu order.
    std::vector<TMenuItem*> all;
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* item) {
        for (int i = 0; i < item->Count(); ++i) {
            all.push_back(item->Items(i));
            walk(item->Items(i));
        }
    };
    walk(f.MainFormMainMenu->Items());
    for (TMenuItem* setupItem : SetupItems()) {
        if (!setupItem->ShortCut()) continue;
        SCOPED_TRACE(setupItem->Name().str());
        std::vector<std::string> holders;
        for (TMenuItem* item : all)
            if (item->ShortCut() == setupItem->ShortCut()) holders.push_back(item->Name().str());
        const std::string first = f.MainFormMainMenu->Items()->FindShortCut(setupItem->ShortCut())->Name().str();
        ASSERT_EQ(holders.size(), 2u);
        EXPECT_EQ(holders[0], first);
        EXPECT_EQ(holders[1], setupItem->Name().str());
        EXPECT_NE(std::find(doors.begin(), doors.end(), first + " clicked"), doors.end()) << first;
    }
    // The Image, Geometric and Language menus' namesakes of Setup commands.
    for (TMenuItem* item : {f.P_Camera, f.P_Capture, f.P_ImageProcessConfiguration, f.G_GoeMothod, f.G_OuputFormat,
                            f.G_Digit, f.L_English, f.L_TriditionalChinese, f.L_SimplifiedChinese}) {
        SCOPED_TRACE(item->Name().str());
        EXPECT_EQ(item->ShortCut(), 0);
        bool hidden = false;
        for (const TMenuItem* i = item; i && i != f.MainFormMainMenu->Items(); i = i->Parent())
            hidden = hidden || !i->Visible();
        EXPECT_TRUE(hidden);
    }
    for (int level : {1, 2}) {
        if (level == 1) f.ShowEngineerCommandsLevel1();
        else f.ShowEngineerCommandsLevel2();
        for (TMenuItem* item : {f.P_CCDSetup, f.UISetup, f.P_Camera, f.P_Capture, f.P_ImageProcessConfiguration,
                                f.G_GoeMothod, f.G_OuputFormat, f.G_Digit, f.LanguageMenu})
            EXPECT_FALSE(item->Visible()) << item->Name() << " at engineer level " << level;
    }
}

// The program's settings file holds the operator password's digest: the
// write that makes it on a first start, whichever it is, makes it readable
// by its owner only; a file that exists keeps its own rights. The shipped
// passwords beside the built program are the owner's only too.
TEST_F(SetupMenu, TheSettingsFileAFirstStartMakesIsTheOwnersAlone)
{
    struct Umask {
        mode_t Old = ::umask(022);
        ~Umask() { ::umask(Old); }
    } mask;
    const auto modeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    const std::string settings = ProgramSettingsFileName().str();
    EXPECT_EQ(modeOf(DRAVO_BUILT_PASSWORDS), 0600);

    // Made by the close.
    Start(true);
    EXPECT_EQ(modeOf(settings), -1) << "the start itself writes nothing";
    Restart();
    EXPECT_EQ(modeOf(settings), 0600) << "made by the close";

    // Made by Setup > Set Password.
    {
        Responder().Answer(IDYES);
        Form().CloseRequested();
        std::filesystem::remove(settings);
        Responder().Reset();
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
        ForgetSetupForms();
        TMainForm& f = Start(true);
        OpenSetup(Default);
        ASSERT_TRUE(SetupUnlocked);
        ASSERT_EQ(modeOf(settings), -1);
        Responder().AnswerWith([&](const TDialogRequest& r) {
            if (auto* change = dynamic_cast<TChangePasswordForm*>(r.Form)) {
                change->Edit1->SetText("abc");
                change->Edit2->SetText("abc");
                change->BitBtn1->Click();
            }
            return TDialogAnswer{};
        });
        f.SetPassword1->Click();
        EXPECT_EQ(modeOf(settings), 0600);
        EXPECT_TRUE(Responder().Unanswered().empty());
        SetupUnlocked = false;
    }

    // One that a site made 0640 keeps it through every write.
    ASSERT_EQ(::chmod(settings.c_str(), 0640), 0);
    OpenSetup("abc");
    Responder().AnswerWith([](const TDialogRequest& r) {
        if (auto* change = dynamic_cast<TChangePasswordForm*>(r.Form)) {
            change->Edit1->SetText("abcd");
            change->Edit2->SetText("abcd");
            change->BitBtn1->Click();
        }
        return TDialogAnswer{};
    });
    Form().SetPassword1->Click();
    EXPECT_TRUE(PasswordMatches("abcd", TIniFile(settings).ReadString("PSWD", "pswd", "").str()));
    Restart();
    EXPECT_EQ(modeOf(settings), 0640);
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
