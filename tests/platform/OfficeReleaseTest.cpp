// When and how the office stand-in writes its files: at the release of the
// last reference, only when visible, never over an earlier report, with a
// message box instead of an exception when the file cannot be written; and
// the desktop opener behind ShellExecuteA, which also starts programs and
// hands web addresses to the browser.
#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "platform/office/Variant.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace {

// A visible Excel with one workbook and a value in A1.
Variant VisibleExcelWithValue(const char* value)
{
    // The returned Variant is the only reference left to this Excel, as the temporaries of the
    // calls below are gone by the return. So the caller's variable decides when the file is
    // written.
    Variant excel = CreateOleObject("Excel.Application");
    excel.OlePropertySet("Visible", true);
    excel.OlePropertyGet("Workbooks").OleFunction("Add", 6);
    // Range is asked of the application, not of a workbook, and lands in the workbook added last.
    // A caller that adds another one writes there from then on.
    excel.OlePropertyGet("Range", "A1").OlePropertySet("Value", value);
    return excel;
}

TEST(OfficeRelease, TheFileIsWrittenWhenTheLastReferenceGoes)
{
    // Declared before the Variants here and in the tests below, so it is destroyed after them and
    // the folder is still there when a release writes into it.
    OfficeReportsFolder folder;
    Variant excel = VisibleExcelWithValue("x");
    Variant cell = excel.OlePropertyGet("Range", "B2");
    // Drops one of two references. The cell holds the other, so nothing may be written until it is
    // cleared as well.
    excel = Unassigned;
    EXPECT_TRUE(folder.Files().empty());  // the cell still refers to the application
    cell = Unassigned;
    EXPECT_EQ(folder.Files().size(), 1u);
}

TEST(OfficeRelease, EveryWorkbookAndDocumentBecomesItsOwnFile)
{
    OfficeReportsFolder folder;
    {
        // The inner scope is what triggers the writing: both Variants die at its closing brace, so
        // the files exist before the checks below read them.
        Variant excel = VisibleExcelWithValue("first book");
        // The second Add makes the new workbook the target of Range, so A1 is set there and the
        // first book keeps its own text.
        excel.OlePropertyGet("Workbooks").OleFunction("Add");
        excel.OlePropertyGet("Range", "A1").OlePropertySet("Value", "second book");
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        for (const char* text : {"first document", "second document"}) {
            word.OlePropertyGet("Documents").OleFunction("Add");
            word.OlePropertyGet("Selection").OleProcedure("TypeText", text);
        }
    }
    std::vector<std::string> texts;
    for (const AnsiString& file : RecordedOpenedDocuments()) {
        // Pos counts from 1 and gives 0 when the text is not found, so any non-zero result means a
        // workbook.
        if (file.Pos(".xlsx"))
            texts.push_back(ReadXlsx(file.str()).Sheets.at(0).Cell("A1")->Text);
        else
            texts.push_back(ReadDocx(file.str()).Paragraphs.at(0).Text());
    }
    // Sorted so that the test does not depend on which application is released first.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first book", "first document", "second book", "second document"}));
    EXPECT_EQ(folder.Files().size(), 4u);
}

// A report is a file the operator keeps: it gets the mode every other file
// of the user gets, the umask taken from 0666.
TEST(OfficeRelease, ReportsGetTheUsersUsualFileMode)
{
    OfficeReportsFolder folder;
    // The umask belongs to the whole process and matters at the moment of writing, which is the
    // closing brace below. It is put back right after that, ahead of the first ASSERT, which could
    // leave the test early. With 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t saved = ::umask(022);
    {
        Variant excel = VisibleExcelWithValue("book");
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        word.OlePropertyGet("Documents").OleFunction("Add");
        word.OlePropertyGet("Selection").OleProcedure("TypeText", "document");
    }
    ::umask(saved);
    const auto files = folder.Files();
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        // The mask drops the file type bits that st_mode carries beside the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0644u) << file;
    }
}

// Covers both ways of being invisible at release: Excel is shown and then hidden again, Word is
// never shown at all. Both hold content, so only the Visible state can keep the files away.
TEST(OfficeRelease, AnInvisibleApplicationLeavesNoFile)
{
    OfficeReportsFolder folder;
    {
        Variant excel = VisibleExcelWithValue("x");
        excel.OlePropertySet("Visible", false);
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertyGet("Documents").OleFunction("Add");
        word.OlePropertyGet("Selection").OleProcedure("TypeText", "never shown");
    }
    EXPECT_TRUE(folder.Files().empty());
    EXPECT_TRUE(RecordedOpenedDocuments().empty());
}

TEST(OfficeRelease, AnUnavailableProgramRaisesTheSystemErrorAndWritesNothing)
{
    OfficeReportsFolder folder;
    // A known class that is switched off must fail just like an unknown name and an empty one,
    // hence one loop for the three.
    SetOleClassAvailable("Excel.Application", false);
    for (const char* progId : {"Excel.Application", "Calc.Application", ""}) {
        SCOPED_TRACE(progId);
        // Caught by hand instead of with EXPECT_THROW, because the code, the message and the exact
        // kind of exception are checked too.
        try {
            CreateOleObject(progId);
            ADD_FAILURE() << "created";
        } catch (const EOleSysError& e) {
            // EOleException derives from EOleSysError, so the catch alone would accept either. The
            // null cast shows that it is the plain system error and not one raised by a call on an
            // object.
            EXPECT_EQ(dynamic_cast<const EOleException*>(&e), nullptr);
            EXPECT_EQ(static_cast<uint32_t>(e.ErrorCode), 0x800401F3u);
            EXPECT_EQ(e.Message, "Invalid class string");
        }
    }
    // Only Excel was switched off. The Word made here is released at once, invisible and without a
    // document, so it adds no file to the final check.
    EXPECT_NO_THROW(CreateOleObject("Word.Application"));
    // The reset also brings back the class switched off above, which the next line relies on.
    ResetOfficeForTest();
    EXPECT_NO_THROW(CreateOleObject("Excel.Application"));
    EXPECT_TRUE(folder.Files().empty());
}

TEST(OfficeRelease, ACallFailingMidReportKeepsWhatCameBefore)
{
    OfficeReportsFolder folder;
    {
        Variant excel = VisibleExcelWithValue("first");
        // Set after the helper has run, so that its own calls do not count. Counting starts here:
        // A2 is call 1, its value call 2, and the request for A3 is call 3, which fails. Moving
        // this line or adding a call before A3 shifts the failure to another place.
        FailOleCall(3);
        Variant cell = excel.OlePropertyGet("Range", "A2");  // call 1
        cell.OlePropertySet("Value", "second");               // call 2
        EXPECT_THROW(excel.OlePropertyGet("Range", "A3"), EOleSysError);
        excel.OlePropertyGet("Range", "A4").OlePropertySet("Value", "after");  // the program answers again
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const XlsxBook book = ReadXlsx(folder.Files()[0]);
    ASSERT_EQ(book.Sheets.size(), 1u);
    // A4 is in the list because the failure applies to a single call: the same application goes on
    // filling the same sheet, and the release still writes it.
    for (const auto& [address, text] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "first"}, {"A2", "second"}, {"A4", "after"}}) {
        ASSERT_TRUE(book.Sheets[0].Cell(address)) << address;
        EXPECT_EQ(book.Sheets[0].Cell(address)->Text, text);
    }
}

// A regular file where a folder must be fails for root as well, as CI runs.
TEST(OfficeRelease, AFailedWriteShowsOneBoxNamingTheFileAndThrowsNothing)
{
    for (const bool homeIsAFile : {false, true}) {
        SCOPED_TRACE(homeIsAFile ? "program folder is a file" : "Reports is a file");
        // The recorded boxes and opened documents outlive a pass of the loop, so both are cleared
        // for the counts below to hold in the second pass.
        Responder().Reset();
        ClearRecordedOpenedDocuments();
        OfficeReportsFolder folder;
        // Home() ends with a slash, so a bare name can be appended to it.
        const std::string blocker = homeIsAFile ? folder.Home() + "home" : folder.Reports();
        TempFolder::Write(blocker, "a file where a folder should be");
        // Filled in only for the second case. Being declared after the folder, it is also
        // destroyed before it at the end of each pass.
        std::optional<DravoHome> home;
        if (homeIsAFile)
            home.emplace(blocker);
        // The answer has to be waiting before the release, since the box comes up while the
        // Variant is being destroyed.
        Responder().Answer(IDOK);
        // The whole life of the Variant lies inside the macro, so its release, where the write
        // fails, is covered by the check as well.
        EXPECT_NO_THROW({ Variant excel = VisibleExcelWithValue("x"); });
        ASSERT_EQ(Responder().Shown().size(), 1u);
        const TDialogRecord& box = Responder().Shown()[0];
        const std::string reports = homeIsAFile ? blocker + "/Reports/Book-" : folder.Reports() + "/Book-";
        // The middle of the name changes with the time, so only the path up to "Book-" and the
        // extension are compared. A Pos of 0 would mean not found.
        EXPECT_NE(box.Request.Text.Pos(reports.c_str()), 0) << box.Request.Text.str();
        EXPECT_NE(box.Request.Text.Pos(".xlsx"), 0);
        EXPECT_NE(box.Request.Text.Pos("Not a directory"), 0);
        EXPECT_TRUE(RecordedOpenedDocuments().empty());
        EXPECT_EQ(TempFolder::Read(blocker), "a file where a folder should be");
    }
}

TEST(OfficeRelease, ReportsOfTheSameSecondGetTheirOwnFiles)
{
    OfficeReportsFolder folder;
    std::vector<AnsiString> opened;
    // Two reports can fall on either side of a change of second and then need no suffix. Five
    // attempts make it very unlikely that this happens each time.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Files of an earlier attempt would take up names and spoil the final count of two.
        for (const auto& f : folder.Files())
            std::filesystem::remove(f);
        ClearRecordedOpenedDocuments();
        { Variant a = VisibleExcelWithValue("first"); }
        { Variant b = VisibleExcelWithValue("second"); }
        opened = RecordedOpenedDocuments();
        ASSERT_EQ(opened.size(), 2u);
        // The same second: the later one carries "-2".
        if (opened[0].SubString(1, opened[0].Length() - 5) + "-2.xlsx" == opened[1])
            break;
    }
    // Repeats the loop's condition, because the loop also ends when all attempts have missed.
    // SubString counts from 1, and dropping 5 characters removes ".xlsx": "Book-T.xlsx" becomes
    // "Book-T" and then "Book-T-2.xlsx".
    EXPECT_EQ(opened[0].SubString(1, opened[0].Length() - 5) + "-2.xlsx", opened[1]);
    EXPECT_EQ(folder.Files().size(), 2u);
    EXPECT_EQ(ReadXlsx(opened[0].str()).Sheets.at(0).Cell("A1")->Text, "first");
    EXPECT_EQ(ReadXlsx(opened[1].str()).Sheets.at(0).Cell("A1")->Text, "second");
}

// Invalid UTF-8 and a control character leave both packages readable by our
// reader and by the Python ones.
TEST(OfficeRelease, BadTextBytesKeepBothPackagesWellFormed)
{
    OfficeReportsFolder folder;
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it. FF occurs
    // nowhere in valid UTF-8. 01 and 0B are valid UTF-8 but not allowed in XML 1.0, whereas the
    // tab is.
    const std::string bad = std::string("ok \xC3\x28 \xFF end") + '\x01' + "\x0B tab\t";
    {
        Variant excel = VisibleExcelWithValue(bad.c_str());
        excel.OlePropertyGet("Range", "A1").OlePropertyGet("Font").OlePropertySet("Name", bad.c_str());
        Variant word = CreateOleObject("Word.Application");
        word.OlePropertySet("Visible", true);
        word.OlePropertyGet("Documents").OleFunction("Add");
        word.OlePropertyGet("Selection").OleProcedure("TypeText", bad.c_str());
    }
    std::string xlsx, docx;
    // The conditional picks the variable that is assigned to, so each path ends up in the string
    // for its kind.
    for (const auto& f : folder.Files())
        (f.find(".xlsx") != std::string::npos ? xlsx : docx) = f;
    ASSERT_FALSE(xlsx.empty());
    ASSERT_FALSE(docx.empty());

    const XlsxBook book = ReadXlsx(xlsx);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(book.Problems.empty()) << book.Problems.front();
    ASSERT_TRUE(book.Sheets.at(0).Cell("A1"));
    // C3 and FF each come back as U+FFFD (EF BF BD) and the "(" after C3 survives. The workbook
    // keeps 01 and 0B, while the document below loses them and keeps only the tab.
    EXPECT_EQ(book.Sheets[0].Cell("A1")->Text, "ok \xEF\xBF\xBD( \xEF\xBF\xBD end\x01\x0B tab\t");
    const DocxDocument doc = ReadDocx(docx);
    EXPECT_TRUE(doc.Problems.empty()) << doc.Problems.front();
    ASSERT_EQ(doc.Paragraphs.size(), 1u);
    EXPECT_EQ(doc.Paragraphs[0].Text(), "ok \xEF\xBF\xBD( \xEF\xBF\xBD end tab\t");

    std::string error;
    const QJsonObject sheets = RunPythonReader(kOpenpyxlReader, xlsx, error);
    ASSERT_TRUE(error.empty()) << error;
    const QString cell = sheets["sheets"].toObject()["Sheet1"].toObject()["cells"].toObject()["A1"].toObject()["value"].toString();
    // Compared only up to "end", which leaves the control characters out of the comparison with
    // openpyxl.
    EXPECT_TRUE(cell.startsWith(QString::fromUtf8("ok \xEF\xBF\xBD( \xEF\xBF\xBD end"))) << cell.toStdString();
    const QJsonObject paragraphs = RunPythonReader(kPythonDocxReader, docx, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(paragraphs["paragraphs"].toArray().at(0).toString().toStdString(), doc.Paragraphs[0].Text());
}

TEST(ShellExecute, OpensOnlyExistingFilesWithTheDefaultVerb)
{
    OfficeReportsFolder folder;
    const std::string file = folder.TextFile("MeasuringInfo.txt", "report");
    const std::string missing = folder.Home() + "absent.txt";
    struct Case {
        const char* Verb;
        std::string File;
        const char* Parameters;
        intptr_t Result;  // 0: success (above 32)
    };
    // The rows set one thing wrong at a time. An empty parameter string counts as none, a real one
    // is refused for a document, and a folder or an empty name is reported like a missing file.
    const std::vector<Case> cases = {
        {nullptr, file, nullptr, 0},
        {"open", file, "", 0},
        {"print", file, nullptr, SE_ERR_NOASSOC},
        {"open", file, "--evil", SE_ERR_ACCESSDENIED},
        {"open", missing, nullptr, SE_ERR_FNF},
        {"open", folder.Home(), nullptr, SE_ERR_FNF},
        {"open", "", nullptr, SE_ERR_FNF},
    };
    size_t expectedOpened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File + " " + (c.Verb ? c.Verb : "(default)"));
        // ShellExecuteA returns its status as an HINSTANCE, where values above 32 mean success.
        // That is why 0 can mark success in the table.
        const intptr_t r = reinterpret_cast<intptr_t>(
            ShellExecuteA(nullptr, c.Verb, c.File.c_str(), c.Parameters, nullptr, SW_SHOW));
        if (c.Result == 0) {
            EXPECT_GT(r, 32);
            ++expectedOpened;
        } else {
            EXPECT_EQ(r, c.Result);
        }
        // Checked after every row, so a refused call that still opened something shows up at its
        // own row.
        ASSERT_EQ(RecordedOpenedDocuments().size(), expectedOpened);
    }
    EXPECT_EQ(RecordedOpenedDocuments()[0].str(), file);
}

// A ".exe" the user may run is started in its own folder without a shell,
// an http or https address goes to the browser; nothing else of the kind.
TEST(ShellExecute, StartsRunnableProgramsAndHandsOnWebAddresses)
{
    OfficeReportsFolder folder;
    const std::string program = folder.TextFile("CARDEW.exe", "#!/bin/sh\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The upper-case name shows that the extension is matched without regard to case.
    const std::string upper = folder.TextFile("TOOL.EXE", "#!/bin/sh\n");
    std::filesystem::permissions(upper, std::filesystem::perms::owner_all);
    const std::string notRunnable = folder.TextFile("locked.exe", "#!/bin/sh\n");
    std::filesystem::permissions(notRunnable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    struct Case {
        std::string File;
        const char* Parameters;
        intptr_t Result;  // 0: success (above 32)
    };
    // Parameters are refused even for a program that may run. Addresses with a scheme other than
    // http and https end as file not found, including a file: address.
    const std::vector<Case> cases = {
        {program, nullptr, 0},
        {upper, nullptr, 0},
        {program, "--evil", SE_ERR_ACCESSDENIED},
        {notRunnable, nullptr, SE_ERR_ACCESSDENIED},
        {folder.Home() + "absent.exe", nullptr, SE_ERR_FNF},
        {"https://example.org/", nullptr, 0},
        {"http://example.org/a?b=c", nullptr, 0},
        {"javascript:x", nullptr, SE_ERR_FNF},
        {"file:///etc/passwd", nullptr, SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const intptr_t r = reinterpret_cast<intptr_t>(
            ShellExecuteA(nullptr, nullptr, c.File.c_str(), c.Parameters, nullptr, SW_SHOW));
        if (c.Result == 0)
            EXPECT_GT(r, 32);
        else
            EXPECT_EQ(r, c.Result);
    }
    const std::vector<TStartedProgram> started = RecordedStartedPrograms();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].Program.str(), program);
    // The recorded folder has no slash at its end but Home() has one, so it is added for the
    // comparison.
    EXPECT_EQ(started[0].WorkingFolder.str() + "/", folder.Home());
    EXPECT_EQ(started[1].Program.str(), upper);
    // Web addresses are recorded in the same list as opened documents, in the order of the calls.
    // The two started programs must not appear there.
    EXPECT_EQ(RecordedOpenedDocuments(),
              (std::vector<AnsiString>{"https://example.org/", "http://example.org/a?b=c"}));
}

}  // namespace
