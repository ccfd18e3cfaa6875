// The operator and engineer passwords: the salted digests, the shipped
// passwords as settings, the operator dialog, the change of the operator
// password and the engineer dialog, each in a fresh program folder with
// the shipped "DravoPSWD.ini" copied in.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "support/WithoutWriteRight.h"

#include "app/MainForm.h"
#include "commands/ChangePasswordForm.h"
#include "commands/PasswordForm.h"
#include "commands/PasswordStore.h"
#include "commands/SetupPasswordForm.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QByteArray>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Default = "7kqtrowb5860";
const std::string Engineer1 = "5kptvowznh8";
const std::string Engineer2 = "7wmzpb";
const std::string WrongPasswordBox = "Wrong password ,please try again!";
const std::string MismatchBox = "密码错误，请重新设置!";
// The fewest iterations a check takes: the quickest digests for tests.
constexpr int Fast = PasswordDigestMinIterations;

std::vector<std::string> Split(const std::string& value)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = value.find('$', start)) != std::string::npos; start = at + 1)
        parts.push_back(value.substr(start, at - start));
    parts.push_back(value.substr(start));
    return parts;
}

class Passwords : public ::testing::Test {
protected:
    Passwords()
    {
        std::filesystem::copy_file(DRAVO_SHIPPED_PASSWORDS, home / ShippedPasswordsFile);
        SetupUnlocked = false;
        Responder().Reset();
    }
    ~Passwords() override
    {
        SetupUnlocked = false;
        Responder().Reset();
    }

    std::string Stored() const
    {
        return TIniFile(ProgramSettingsFileName()).ReadString("PSWD", "pswd", "<none>").str();
    }
    void Store(const std::string& value) { TIniFile(ProgramSettingsFileName()).WriteString("PSWD", "pswd", value); }
    // OK in the operator dialog with the text typed; the boxes it showed.
    std::vector<std::string> GiveOperatorPassword(const std::string& typed)
    {
        const size_t before = Responder().Shown().size();
        Responder().Answer(IDOK);  // the box of a wrong password, when it comes
        setup.Edit1->SetText(typed);
        setup.BitBtn1->Click();
        std::vector<std::string> boxes;
        for (size_t i = before; i < Responder().Shown().size(); ++i)
            boxes.push_back(Responder().Shown()[i].Request.Text.str());
        if (boxes.empty()) Responder().Reset();  // the box's answer was not taken
        return boxes;
    }
    // Both boxes of the change dialog typed, then OK.
    void ChangePassword(const std::string& typed, const std::string& confirmed)
    {
        change.Edit1->SetText(typed);
        change.Edit2->SetText(confirmed);
        change.BitBtn1->Click();
    }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    TSetupPasswordForm setup{nullptr};
    TChangePasswordForm change{nullptr};
};

TEST_F(Passwords, ADigestIsSaltedAndReadsItsOwnIterationCount)
{
    const std::string first = MakePasswordDigest("abc");
    const std::string second = MakePasswordDigest("abc");
    EXPECT_NE(first, second) << "a fresh salt for every digest";
    for (const std::string& digest : {first, second}) {
        const std::vector<std::string> parts = Split(digest);
        ASSERT_EQ(parts.size(), 4u) << digest;
        EXPECT_EQ(parts[0], "pbkdf2-sha256");
        EXPECT_EQ(parts[1], "100000");
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(parts[2])).size(), 16);
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(parts[3])).size(), 32);
        EXPECT_EQ(digest.find("abc"), std::string::npos);
        EXPECT_TRUE(PasswordMatches("abc", digest));
    }
    // A count changed later within its bounds still checks the digests stored before.
    for (const int count : {PasswordDigestMinIterations, PasswordDigestMaxIterations}) {
        const std::string other = MakePasswordDigest("abc", count);
        EXPECT_EQ(Split(other)[1], std::to_string(count));
        EXPECT_TRUE(PasswordMatches("abc", other));
        EXPECT_FALSE(PasswordMatches("abd", other));
    }
}

TEST_F(Passwords, ComparisonsAreExactForDigestsAndPlainText)
{
    const std::string nonAscii = "pässwörd密码";
    const std::string thousand(1000, 'k');
    const std::string digest = MakePasswordDigest(Default, Fast);
    struct Case {
        std::string Typed;
        bool Matches;
    } cases[] = {
        {Default, true}, {"7KQtrowb5860", false}, {"7kqtrowb586", false}, {Default + " ", false},
        {" " + Default, false}, {"", false}, {thousand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(PasswordMatches(c.Typed, digest), c.Matches);
        EXPECT_EQ(PasswordMatches(c.Typed, Default), c.Matches) << "the same as plain text";
    }
    for (const std::string& odd : {nonAscii, thousand, std::string()}) {
        SCOPED_TRACE(odd);
        EXPECT_TRUE(PasswordMatches(odd, MakePasswordDigest(odd, Fast)));
        EXPECT_TRUE(PasswordMatches(odd, odd));
    }
    EXPECT_FALSE(PasswordMatches("pässwörd密", MakePasswordDigest(nonAscii, Fast)));
}

// A damaged value must not stall the check: whatever it holds, it is
// refused before any key is derived, never taken as plain text, and a
// stored or shipped one fails closed with one line on stderr.
TEST_F(Passwords, ADamagedDigestIsRefusedBeforeAnyKeyIsDerived)
{
    const std::vector<std::string> parts = Split(MakePasswordDigest("abc", Fast));
    const std::string salt = parts[2];
    const std::string key = parts[3];
    const auto keyOf = [](int bytes) { return QByteArray(bytes, 'k').toBase64().toStdString(); };
    const auto digest = [&](const std::string& count, const std::string& k) {
        return "pbkdf2-sha256$" + count + "$" + salt + "$" + k;
    };
    const std::vector<std::string> damaged = {
        // Counts far from the one written, up to one that took minutes.
        digest("0", key), digest("1", key), digest("9999", key), digest("200001", key), digest("9999999", key),
        digest("2147483648", key), digest("999999999", key), digest("-10000", key), digest("010000", key),
        digest("", key), digest("1e5", key),
        // Keys of other lengths than the 32 bytes written.
        digest("100000", ""), digest("100000", keyOf(16)), digest("100000", keyOf(31)), digest("100000", keyOf(33)),
        digest("100000", keyOf(64)),
        // Broken shapes.
        "pbkdf2-sha256$", "pbkdf2-sha256$abc", "pbkdf2-sha256$10000$" + salt, digest("10000", key) + "$",
        "pbkdf2-sha256$10000$$" + key, "pbkdf2-sha256$10000$!!!!$" + key,
    };
    const unsigned long long before = PasswordKeysDerived();
    for (const std::string& value : damaged) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(IsDamagedPasswordDigest(value));
        EXPECT_FALSE(PasswordMatches("abc", value));
        EXPECT_FALSE(PasswordMatches(value, value)) << "never taken as plain text";
    }
    EXPECT_EQ(PasswordKeysDerived(), before) << "no key derived for any of them";
    for (const int count : {PasswordDigestMinIterations, PasswordDigestMaxIterations})
        EXPECT_FALSE(IsDamagedPasswordDigest(MakePasswordDigest("abc", count))) << count;

    // Stored as the operator's password: nothing opens, one line says why.
    for (const std::string& value : {damaged[4], damaged[5], damaged[15]}) {
        SCOPED_TRACE(value);
        Store(value);
        const unsigned long long atStart = PasswordKeysDerived();
        testing::internal::CaptureStderr();
        EXPECT_EQ(GiveOperatorPassword("abc"), std::vector<std::string>{WrongPasswordBox});
        EXPECT_EQ(GiveOperatorPassword(Default), std::vector<std::string>{WrongPasswordBox}) << "fails closed";
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(PasswordKeysDerived(), atStart);
        EXPECT_FALSE(SetupUnlocked);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;  // one line a check
        EXPECT_NE(said.find("[PSWD] pswd"), std::string::npos) << said;
        EXPECT_EQ(Stored(), value) << "left for the site to mend";
    }
    // Shipped: that password cannot be given, the other ones still can.
    const std::string shipped = TempFolder::Read(DRAVO_SHIPPED_PASSWORDS);
    const size_t at = shipped.find("Engineer1=") + std::string("Engineer1=").size();
    TempFolder::Write(home / ShippedPasswordsFile,
                      shipped.substr(0, at) + damaged[4] + shipped.substr(shipped.find('\n', at)));
    const unsigned long long atStart = PasswordKeysDerived();
    testing::internal::CaptureStderr();
    EXPECT_EQ(EngineerUnlockLevel(Engineer1), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PasswordKeysDerived(), atStart + 1) << "only the level-2 digest was derived";
    EXPECT_EQ(said.find("Engineer1"), said.rfind("Engineer1")) << said;
    EXPECT_NE(said.find("Engineer1"), std::string::npos) << said;
    EXPECT_EQ(EngineerUnlockLevel(Engineer2), 2);
}

// The program never writes an empty value: one counts as none, so the
// shipped default applies and the empty password opens nothing.
TEST_F(Passwords, AnEmptyStoredPasswordCountsAsNone)
{
    for (const char* file : {"[PSWD]\r\npswd=\r\n", "[PSWD]\r\npswd=   \r\n", "[pswd]\r\nPSWD=\r\n"}) {
        SCOPED_TRACE(file);
        TempFolder::Write(ProgramSettingsFileName().str(), file);
        EXPECT_EQ(GiveOperatorPassword(""), std::vector<std::string>{WrongPasswordBox});
        EXPECT_FALSE(SetupUnlocked);
        EXPECT_TRUE(GiveOperatorPassword(Default).empty());
        EXPECT_TRUE(SetupUnlocked);
        EXPECT_EQ(TempFolder::Read(ProgramSettingsFileName().str()), file) << "checking stores nothing";
        SetupUnlocked = false;
    }
}

// No stored password: the shipped default opens the lock, exactly; every
// refusal shows the box and empties the edit.
TEST_F(Passwords, TheOperatorDialogTakesTheDefaultWhileNoneIsStored)
{
    EXPECT_EQ(setup.Caption(), "Password");
    EXPECT_EQ(setup.Edit1->PasswordChar(), '*');
    EXPECT_EQ(setup.BorderIcons(), TBorderIcons{biSystemMenu});
    for (const std::string& wrong :
         {std::string("7KQtrowb5860"), std::string("wrong"), std::string(), Default + " ", std::string(1000, '7'),
          std::string("7kqtröwb5860")}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(GiveOperatorPassword(wrong), std::vector<std::string>{WrongPasswordBox});
        EXPECT_FALSE(SetupUnlocked);
        EXPECT_EQ(setup.Edit1->Text(), "");
    }
    EXPECT_TRUE(GiveOperatorPassword(Default).empty());
    EXPECT_TRUE(SetupUnlocked);
    EXPECT_EQ(Stored(), "<none>") << "checking stores nothing";
    // Unlocked, OK asks nothing more, even with a wrong text.
    EXPECT_TRUE(GiveOperatorPassword("wrong").empty());
    EXPECT_TRUE(SetupUnlocked);

    setup.Edit1->SetText("typed");
    setup.BitBtn2->Click();
    EXPECT_EQ(setup.Edit1->Text(), "");
}

TEST_F(Passwords, APlainTextValueIsAcceptedAndThenStoredAsItsDigest)
{
    Store("hello");
    EXPECT_EQ(GiveOperatorPassword("Hello"), std::vector<std::string>{WrongPasswordBox});
    EXPECT_EQ(Stored(), "hello") << "a refusal changes nothing";
    EXPECT_EQ(GiveOperatorPassword(Default), std::vector<std::string>{WrongPasswordBox}) << "a stored value replaces the default";
    EXPECT_TRUE(GiveOperatorPassword("hello").empty());
    EXPECT_TRUE(SetupUnlocked);
    const std::string digest = Stored();
    EXPECT_TRUE(IsPasswordDigest(digest)) << digest;
    EXPECT_EQ(digest.find("hello"), std::string::npos);
    EXPECT_TRUE(PasswordMatches("hello", digest));
}

TEST_F(Passwords, TheChangeDialogStoresAFreshDigestOrTheDefaultsCopy)
{
    EXPECT_EQ(change.Caption(), "Set Password");
    EXPECT_EQ(change.Edit1->PasswordChar(), '*');
    EXPECT_EQ(change.Edit2->PasswordChar(), '*');

    ChangePassword("abc", "abc");
    const std::string first = Stored();
    EXPECT_TRUE(first.starts_with("pbkdf2-sha256$")) << first;
    EXPECT_EQ(first.find("abc"), std::string::npos);
    EXPECT_EQ(change.Edit1->Text(), "");
    EXPECT_EQ(change.Edit2->Text(), "");
    EXPECT_FALSE(SetupUnlocked) << "setting a password unlocks nothing";
    EXPECT_EQ(GiveOperatorPassword(Default), std::vector<std::string>{WrongPasswordBox});
    EXPECT_TRUE(GiveOperatorPassword("abc").empty());
    SetupUnlocked = false;

    ChangePassword("abc", "abc");
    EXPECT_NE(Stored(), first) << "the salt differs between two stores of one password";
    EXPECT_TRUE(PasswordMatches("abc", Stored()));

    ChangePassword("", "");
    EXPECT_EQ(Stored(), *ShippedPasswordDigest(ShippedOperatorKey)) << "the default's digest, copied";
    EXPECT_TRUE(GiveOperatorPassword(Default).empty());
    EXPECT_TRUE(SetupUnlocked);
    EXPECT_TRUE(Responder().Unanswered().empty());
}

TEST_F(Passwords, AMismatchShowsItsBoxAndLeavesTheFileAsItWas)
{
    ChangePassword("abc", "abc");
    const std::string before = TempFolder::Read(ProgramSettingsFileName().str());
    for (const auto& [typed, confirmed] : {std::pair{"abc", "abd"}, std::pair{"", "abc"}, std::pair{"abc ", "abc"}}) {
        SCOPED_TRACE(typed);
        Responder().Reset();
        Responder().Answer(IDOK);
        ChangePassword(typed, confirmed);
        ASSERT_EQ(Responder().Shown().size(), 1u);
        EXPECT_EQ(Responder().Shown()[0].Request.Kind, TDialogKind::ShowMessage);
        EXPECT_EQ(Responder().Shown()[0].Request.Text, MismatchBox);
        EXPECT_EQ(change.Edit1->Text(), "");
        EXPECT_EQ(change.Edit2->Text(), "");
        EXPECT_EQ(TempFolder::Read(ProgramSettingsFileName().str()), before);
    }
}

// A password the operator believes set but that never reached the file
// would lock the Setup menu at the next start: the failure is told.
TEST_F(Passwords, AStoreThatCannotBeWrittenIsToldAndKeepsTheOldPassword)
{
    ChangePassword("abc", "abc");
    const std::string before = Stored();
    const std::string box = FileMessageText(ProgramSettingsFileName(), VmMessage->Slot(660)).str();
    const std::optional<bool> held = HoldsWithoutWriteRight(home.Path(), [&] {
        Responder().Reset();
        Responder().Answer(IDOK);
        ChangePassword("new", "new");
        const auto& shown = Responder().Shown();
        return shown.size() == 1 && shown[0].Request.Text == box;
    });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    // Looked at here: for root the check ran as another user, who may not read the file.
    EXPECT_EQ(Stored(), before);
}

TEST_F(Passwords, TheChangeDialogsLabelsFollowTheWindowsLanguage)
{
    auto window = std::make_unique<TMainForm>(nullptr);
    MainForm = window.get();
    struct Case {
        int Language;
        const char* NewPassword;
        const char* Confirm;
    } cases[] = {
        {1, "輸入新密碼:", "確認密碼:"},
        {2, "输入新密码：", "确认密码："},
        {0, "Input New Password:", "Confirm Password:"},
        {7, "Input New Password:", "Confirm Password:"},  // another index leaves them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        window->Language = c.Language;
        change.Show();
        EXPECT_EQ(change.Label1->Caption(), c.NewPassword);
        EXPECT_EQ(change.Label2->Caption(), c.Confirm);
        change.Hide();
    }
    MainForm = nullptr;
}

TEST_F(Passwords, TheEngineerDialogGivesTheLevelOfTheTextTyped)
{
    TPasswordForm dialog(nullptr);
    EXPECT_EQ(dialog.UnlockLevel, 0);
    EXPECT_EQ(dialog.Caption(), "Engineer password");
    EXPECT_EQ(dialog.BorderStyle(), bsDialog);
    EXPECT_EQ(dialog.maskeditEngineerPassword->PasswordChar(), '*');
    struct Case {
        std::string Typed;
        int Level;
        bool Enter;  // Enter in the edit, else the unlock button
    } cases[] = {
        {Engineer1, 1, false}, {Engineer2, 2, false}, {"", 0, false}, {Engineer2 + " ", 0, false},
        {"5KPTVOWZNH8", 0, false}, {Default, 0, false}, {Engineer1, 1, true}, {Engineer2, 2, true},
        {Engineer2 + " ", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed + (c.Enter ? " Enter" : " button"));
        dialog.UnlockLevel = -1;
        dialog.SetModalResult(mrNone);
        dialog.maskeditEngineerPassword->SetText(c.Typed);
        if (c.Enter) {
            char key = 13;
            dialog.maskeditEngineerPassword->KeyPress(key);
            EXPECT_EQ(key, 0) << "Enter is taken";
        } else {
            dialog.sbUnlockUI->Click();
        }
        EXPECT_EQ(dialog.UnlockLevel, c.Level);
        EXPECT_EQ(dialog.ModalResult(), mrOk) << "the dialog closes in every case";
        EXPECT_EQ(dialog.maskeditEngineerPassword->Text(), "");
    }
    dialog.UnlockLevel = -1;
    dialog.SetModalResult(mrNone);
    char key = 'b';
    dialog.maskeditEngineerPassword->KeyPress(key);
    EXPECT_EQ(key, 'b') << "other keys go on to be typed";
    EXPECT_EQ(dialog.UnlockLevel, -1);
    EXPECT_EQ(dialog.ModalResult(), mrNone);
}

// Without the shipped file no default and no engineer password exists: the
// locks fail closed.
TEST_F(Passwords, WithoutTheShippedFileNothingOpens)
{
    std::filesystem::remove(home / ShippedPasswordsFile);
    EXPECT_FALSE(ShippedPasswordDigest(ShippedOperatorKey));
    EXPECT_EQ(GiveOperatorPassword(Default), std::vector<std::string>{WrongPasswordBox});
    EXPECT_FALSE(SetupUnlocked);
    for (const std::string& typed : {Engineer1, Engineer2, std::string()})
        EXPECT_EQ(EngineerUnlockLevel(typed), 0) << typed;
    ChangePassword("", "");
    EXPECT_EQ(Stored(), "<none>") << "no default to store";

    // A shipped file with one key missing: only that password is gone.
    TempFolder::Write(home / ShippedPasswordsFile,
                      "[Defaults]\nEngineer2=" + MakePasswordDigest(Engineer2, Fast) + "\n");
    EXPECT_EQ(EngineerUnlockLevel(Engineer1), 0);
    EXPECT_EQ(EngineerUnlockLevel(Engineer2), 2);
    // A shipped value in plain text is no digest and is not taken.
    TempFolder::Write(home / ShippedPasswordsFile, "[Defaults]\nOperator=" + Default + "\n");
    EXPECT_FALSE(ShippedPasswordDigest(ShippedOperatorKey));
}

// The README's command for a site's own digest, taken from the README as
// written there and run with the password on its input: the check takes
// what it prints, as a shipped digest and as the operator's stored one.
TEST_F(Passwords, TheReadmesDigestCommandMakesDigestsTheCheckTakes)
{
    const std::string readme = TempFolder::Read(DRAVO_README);
    const size_t fence = readme.find("```sh\npython3 -c ");
    ASSERT_NE(fence, std::string::npos) << "the README's digest command";
    const size_t start = fence + std::string("```sh\n").size();
    const std::string command = readme.substr(start, readme.find('\n', start) - start);
    const auto run = [&](const std::string& password) {
        QProcess sh;
        sh.start("/bin/sh", {"-c", QString::fromStdString(command)});
        EXPECT_TRUE(sh.waitForStarted());
        sh.write(QByteArray::fromStdString(password + "\n"));
        sh.closeWriteChannel();
        EXPECT_TRUE(sh.waitForFinished(60000));
        EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
        return sh.readAllStandardOutput().trimmed().toStdString();
    };
    for (const std::string& password : {std::string("s1te-Pass word"), std::string("pässwörd密码")}) {
        SCOPED_TRACE(password);
        const std::string digest = run(password);
        EXPECT_FALSE(IsDamagedPasswordDigest(digest)) << digest;
        EXPECT_EQ(Split(digest)[1], std::to_string(PasswordDigestIterations));
        EXPECT_TRUE(PasswordMatches(password, digest)) << digest;
        EXPECT_FALSE(PasswordMatches(password + "\n", digest));
        EXPECT_FALSE(PasswordMatches(password.substr(1), digest));
        EXPECT_NE(run(password), digest) << "a fresh salt every time";

        // Put in place of the shipped default, it opens the lock.
        TempFolder::Write(home / ShippedPasswordsFile, "[Defaults]\nOperator=" + digest + "\n");
        EXPECT_EQ(GiveOperatorPassword(Default), std::vector<std::string>{WrongPasswordBox});
        EXPECT_TRUE(GiveOperatorPassword(password).empty());
        EXPECT_TRUE(SetupUnlocked);
        SetupUnlocked = false;
    }
}

TEST_F(Passwords, TheShippedFileHoldsDigestsOfTheShippedValues)
{
    const std::string shipped = TempFolder::Read(DRAVO_SHIPPED_PASSWORDS);
    for (const std::string& plain : {Default, Engineer1, Engineer2})
        EXPECT_EQ(shipped.find(plain), std::string::npos) << "no password in the clear";
    const struct {
        const char* Key;
        const std::string& Password;
    } keys[] = {{ShippedOperatorKey, Default}, {ShippedEngineer1Key, Engineer1}, {ShippedEngineer2Key, Engineer2}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Key);
        const std::optional<std::string> digest = ShippedPasswordDigest(k.Key);
        ASSERT_TRUE(digest);
        EXPECT_EQ(Split(*digest)[1], "100000");
        EXPECT_TRUE(PasswordMatches(k.Password, *digest));
    }
}

}  // namespace
