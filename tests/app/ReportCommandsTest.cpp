// The main window's report commands on a window that holds its document:
// the output-format menu item opens the choice on the document's flags, and
// "Export Txt" writes the listing.
#include "reports/ExportDataFormatFm.h"
#include "app/MainFormReports.h"
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "platform/vcl/Menus.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

namespace {

// A main window with its measurement document.
struct DocumentWindow : TMainForm {
    DocumentWindow() : TMainForm(nullptr) {}
    TGeometricSet GeometricSet;
};

// The two commands registered for the document window while the test runs;
// afterwards the registry holds what the program registers.
class ReportCommandsTest : public ::testing::Test {
protected:
    ReportCommandsTest() : saved(VmMessage->Language)
    {
        VmMessage->SetLanguage(TVmMessage::English);
        RegisterReportHandlers<DocumentWindow>(MainFormHandlers());
    }
    ~ReportCommandsTest() override
    {
        MainFormHandlers().Remove("G_OuputFormatClick");
        MainFormHandlers().Remove("ExportTxtClick");
        RegisterReportHandlers<TMainForm>(MainFormHandlers());
        VmMessage->SetLanguage(saved);
    }

    unsigned char saved;
    TempFolder program;
    DravoHome home{program.Path()};
};

}  // namespace

TEST_F(ReportCommandsTest, OutputFormatOpensTheChoiceOnTheDocumentsFlags)
{
    DocumentWindow window;
    ASSERT_TRUE(window.G_OuputFormat->OnClick);
    Responder().AnswerWith([&](const TDialogRequest& request) {
        auto& form = *static_cast<TExportDataFormatFm*>(request.Form);
        EXPECT_EQ(request.Caption, "Output ");
        EXPECT_EQ(form.ItemFlags, &window.GeometricSet.ExportFlags);
        form.PointClb->OperatorTicked(0);
        op::Click(form.btnOK->Widget());
        return TDialogAnswer{};
    });
    window.G_OuputFormat->Click();
    EXPECT_FALSE(window.GeometricSet.ExportFlags[0]);
    EXPECT_EQ(TempFolder::Read(program / "UI.sys").substr(0, 4), "0\n1\n");
}

TEST_F(ReportCommandsTest, ExportTxtWritesTheListingAndOpensIt)
{
    DocumentWindow window;
    ASSERT_TRUE(window.ExportTxt->OnClick);
    window.ExportTxt->Click();
    EXPECT_EQ(TempFolder::Read(program / "MeasuringInfo.txt").size(), 103u);
    EXPECT_EQ(RecordedOpenedDocuments(), std::vector<AnsiString>{AnsiString(program / "MeasuringInfo.txt")});
}
