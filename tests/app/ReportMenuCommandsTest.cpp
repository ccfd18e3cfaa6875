// The main window's Word, Excel and text report commands, each through its
// bound click on the window as the program builds it: the report each one
// reaches, the hourglass while it runs and the cursor set before afterwards,
// also when the report fails.
#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "app/MainForm.h"
#include "platform/office/Variant.h"
#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds a main window whose document has one point, enough for each report to have one element to
// list. The members' order counts: folder is created before window and destroyed after it, so the
// window never outlives the folder its reports go to.
class ReportMenuCommandsTest : public ::testing::Test {
public:
    // The window is built as a member, before this body runs, so English is set on a finished
    // window but still ahead of any report.
    ReportMenuCommandsTest() : saved(VmMessage->Language)
    {
        VmMessage->SetLanguage(TVmMessage::English);
        TGeometricSet& doc = window.GeometricSet;
        doc.InspectImage = window.InspectImg;
        doc.ReportImage = window.WordExcelImage;
        auto point = std::make_unique<TPoint2D>();
        point->SetX(10);
        point->SetY(20);
        // Needs the coordinates set above it: the local values are worked out from the machine
        // position and the document's grid.
        point->MachineToLocal(doc.Grid);
        doc.Elements.push_back(std::move(point));
        // A cross and not the default cursor, so that a command which merely resets the cursor is
        // told apart from one that restores the earlier one.
        Screen->SetCursor(crCross);
    }
    ~ReportMenuCommandsTest() override { VmMessage->SetLanguage(saved); }

    unsigned char saved;
    OfficeReportsFolder folder;
    TMainForm window{nullptr};
};

}  // namespace

TEST_F(ReportMenuCommandsTest, EachCommandReachesItsReport)
{
    // Report picks the branch of checks below. The two Excel commands lead to different sheets:
    // the menu item to the element list, the button to one row per element.
    struct Case {
        const char* Command;
        std::function<void(TMainForm&)> Click;
        const char* Report;  // "word", "list" (element list), "rows" (a row per element), "text"
    };
    const Case cases[] = {
        {"Word1", [](TMainForm& w) { w.Word1->Click(); }, "word"},
        {"Btn_ToWord", [](TMainForm& w) { w.Btn_ToWord->Click(); }, "word"},
        {"Excel1", [](TMainForm& w) { w.Excel1->Click(); }, "list"},
        {"Btn_ToExcel", [](TMainForm& w) { w.Btn_ToExcel->Click(); }, "rows"},
        {"ExportTxt", [](TMainForm& w) { w.ExportTxt->Click(); }, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        // Emptied for each command, so the single opened document expected below is this command's
        // own.
        ClearRecordedOpenedDocuments();
        // The cursor while Excel is waited for, on the virtual clock.
        TCursor during = crDefault;
        const int probe = ScheduleOnVirtualClock(500, [&] { during = Screen->Cursor(); });
        c.Click(window);
        // The callback writes to a local of this pass, so it has to be withdrawn before that
        // variable goes out of scope.
        CancelOnVirtualClock(probe);
        EXPECT_EQ(Screen->Cursor(), crCross);
        const auto opened = RecordedOpenedDocuments();
        ASSERT_EQ(opened.size(), 1u);
        const std::string file = opened[0].str();
        const std::string report = c.Report;
        if (report == "word") {
            const DocxDocument d = ReadDocx(file);
            ASSERT_EQ(d.Tables.size(), 1u);
            EXPECT_EQ(d.Tables[0].Rows.at(1).at(0).Text(), "1. Point ");
        } else if (report == "text") {
            EXPECT_EQ(file, folder.Home() + "MeasuringInfo.txt");
        } else {
            // Checked for the Excel reports only; the Word command's hourglass has its own test
            // below.
            EXPECT_EQ(during, crHourGlass);
            const XlsxBook book = ReadXlsx(file);
            ASSERT_EQ(book.Sheets.size(), 1u);
            const XlsxSheet& s = book.Sheets[0];
            // Two cells tell the sheets apart. The list has "Object" in A3 and no C2 at all, while
            // the row sheet has the first element's number in A3 and the heading "X" in C2.
            const XlsxCell* a3 = s.Cell("A3");
            const XlsxCell* c2 = s.Cell("C2");
            ASSERT_TRUE(a3);
            if (report == "list") {
                EXPECT_EQ(a3->Text, "Object");
                EXPECT_EQ(c2, nullptr);
            } else {
                EXPECT_EQ(a3->Shown(), "1");
                ASSERT_TRUE(c2);
                EXPECT_EQ(c2->Text, "X");
            }
        }
    }
}

TEST_F(ReportMenuCommandsTest, WordCommandShowsTheHourglassWhileTheReportRuns)
{
    // Making Word unavailable brings up a message box in the middle of the command, and its
    // handler is the place to read the cursor while the report is still running.
    SetOleClassAvailable("Word.Application", false);
    TCursor during = crDefault;
    Responder().AnswerWith([&](const TDialogRequest& request) {
        EXPECT_EQ(request.Text, "Can't open MS WORD!!");
        during = Screen->Cursor();
        return TDialogAnswer{IDOK, {}, 0};
    });
    window.Btn_ToWord->Click();
    EXPECT_EQ(during, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crCross);
}

TEST_F(ReportMenuCommandsTest, FailingReportShowsTheErrorAndGivesTheCursorBack)
{
    for (TMenuItem* item : {window.Word1, window.Excel1}) {
        SCOPED_TRACE(item->Name().str());
        // Clears the dialogs of the previous pass, so exactly one box has to come from this
        // report.
        Responder().Reset();
        // The failure is armed anew in each pass, right before the click that has to meet it.
        FailOleCall(20);
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        CallGuarded([&] { item->Click(); });
        ASSERT_EQ(Responder().Shown().size(), 1u);
        EXPECT_NE(Responder().Last()->Request.Text.str().find("RPC server is unavailable"), std::string::npos)
            << Responder().Last()->Request.Text.str();
        // The cursor has to come back on the failing path too, not only after a finished report.
        EXPECT_EQ(Screen->Cursor(), crCross);
    }
}
