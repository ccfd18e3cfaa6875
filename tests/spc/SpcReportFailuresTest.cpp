// How the six reports of the SPC window end when something fails, each run
// through its bound button with the piston-ring project open and shown
// through the event guard as the program shows it: Excel or Word not there,
// an automation call failing part way, and "Chart.bmp" blocked by a folder.
// A hidden Excel or Word leaves no file; a visible Excel keeps what was
// written up to the failure.
#include "SpcReportFixture.h"

#include "platform/office/Variant.h"
#include "platform/vcl/ControlWidget.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct TReport {
    const char* Name;
    TSpeedButton* TSpcFm::*Button;
    // The office program it drives; nullptr for the text export.
    const char* Office;
    // Excel shown from the start, so a failure leaves the workbook: a cell
    // written before the failure and one written near the end.
    bool Visible;
    const char* Early;
    const char* Late;
};

const TReport Reports[] = {
    {"Excel export", &TSpcFm::SpcOutToExcelSBtn, "Excel.Application", false, nullptr, nullptr},
    {"Word export", &TSpcFm::SpcOutToWordSBtn, "Word.Application", false, nullptr, nullptr},
    {"text export", &TSpcFm::Btn_MicroVUSPC, nullptr, false, nullptr, nullptr},
    {"value sheet", &TSpcFm::SpeedButton2, "Excel.Application", true, "A1", "A7"},
    {"survey data sheet", &TSpcFm::Btn_GC, "Excel.Application", false, nullptr, nullptr},
    {"item check report", &TSpcFm::SpeedButton3, "Excel.Application", true, "A1", "A3"},
};

class SpcReportFailures : public SpcReportFixture {
public:
    SpcReportFailures() { OpenPistonRings(); }

    std::string TextFile() const { return folder.Home() + "values.txt"; }

    // The report's button pressed under the event guard, the error box
    // answered when one is awaited; the boxes shown.
    std::vector<std::string> Press(const TReport& r, bool box)
    {
        Responder().Reset();
        ClearRecordedOpenedDocuments();
        if (!r.Office) Responder().AnswerFile(TextFile());
        if (box) Responder().Answer(TDialogKind::MessageBox, IDOK);
        CallGuarded([&] { (W().*r.Button)->Click(); });
        std::vector<std::string> boxes;
        for (const TDialogRecord& d : Responder().Shown())
            if (d.Request.Kind == TDialogKind::MessageBox) boxes.push_back(d.Request.Text.str());
        return boxes;
    }
    // The project as it was opened.
    void ExpectProjectKept()
    {
        ASSERT_EQ(W().Items.size(), 1u);
        EXPECT_EQ(W().Items[0].ValueCount, 125);
    }
    static bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
    static int LineCount(const std::string& path)
    {
        std::ifstream in(path);
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
};

}  // namespace

// Excel or Word not installed: the automation error in the box, no file,
// and the report runs once the program is there again.
TEST_F(SpcReportFailures, OfficeProgramNotAvailable)
{
    for (const TReport& r : Reports) {
        if (!r.Office) continue;
        SCOPED_TRACE(r.Name);
        SetOleClassAvailable(r.Office, false);
        const std::vector<std::string> boxes = Press(r, true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Contains(boxes[0], "Invalid class string")) << boxes[0];
        EXPECT_TRUE(OpenedReports().empty());
        EXPECT_TRUE(folder.Files().empty());
        ExpectProjectKept();

        SetOleClassAvailable(r.Office, true);
        EXPECT_TRUE(Press(r, false).empty());
        EXPECT_EQ(OpenedReports().size(), 1u);
        for (const std::string& f : folder.Files()) std::filesystem::remove(f);
    }
}

// The 40th automation call fails: every report is well under way then. A
// hidden office program is discarded with what it held; a visible Excel
// keeps the cells written before the failure and nothing after.
TEST_F(SpcReportFailures, AutomationCallFailingPartWay)
{
    for (const TReport& r : Reports) {
        if (!r.Office) continue;
        SCOPED_TRACE(r.Name);
        FailOleCall(40);
        const std::vector<std::string> boxes = Press(r, true);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Contains(boxes[0], "RPC server is unavailable")) << boxes[0];
        ExpectProjectKept();
        if (!r.Visible) {
            EXPECT_TRUE(OpenedReports().empty());
            EXPECT_TRUE(folder.Files().empty());
            continue;
        }
        const XlsxSheet s = WrittenSheet();
        EXPECT_EQ(Text(s, r.Early), "Name");
        EXPECT_EQ(s.Cell(r.Late), nullptr);
        EXPECT_TRUE(s.Drawings.empty());
        for (const std::string& f : folder.Files()) std::filesystem::remove(f);
    }
}

// "Chart.bmp" cannot be written: the two exports that write it end with the
// file error before their office program starts (its first call would fail
// otherwise); the value sheet, which inserts the last picture, fails
// after its rows; the others never touch it and are written whole.
TEST_F(SpcReportFailures, ChartPictureBlockedByAFolder)
{
    std::filesystem::create_directory(folder.Home() + "Chart.bmp");
    enum Outcome { FileErrorFirst, FailsAtThePicture, WrittenWhole };
    const Outcome outcomes[] = {FileErrorFirst, FileErrorFirst, WrittenWhole,
                                FailsAtThePicture, WrittenWhole, WrittenWhole};
    static_assert(std::size(outcomes) == std::size(Reports));
    for (size_t i = 0; i < std::size(Reports); ++i) {
        const TReport& r = Reports[i];
        SCOPED_TRACE(r.Name);
        if (outcomes[i] == FileErrorFirst) FailOleCall(1);
        const std::vector<std::string> boxes = Press(r, outcomes[i] != WrittenWhole);
        FailOleCall(0);
        ExpectProjectKept();
        switch (outcomes[i]) {
        case FileErrorFirst:
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(Contains(boxes[0], "Chart.bmp")) << boxes[0];
            EXPECT_TRUE(OpenedReports().empty());
            EXPECT_TRUE(folder.Files().empty());
            break;
        case FailsAtThePicture: {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(Contains(boxes[0], "cannot be read")) << boxes[0];
            const XlsxSheet s = WrittenSheet();
            EXPECT_EQ(Text(s, "A7"), "1");
            EXPECT_EQ(Text(s, "D7"), "73.950");
            EXPECT_TRUE(s.Drawings.empty());
            break;
        }
        case WrittenWhole:
            EXPECT_TRUE(boxes.empty());
            if (r.Office) {
                EXPECT_EQ(OpenedReports().size(), 1u);
            } else {
                EXPECT_EQ(LineCount(TextFile()), 125);
            }
            break;
        }
        for (const std::string& f : folder.Files()) std::filesystem::remove(f);
    }
}
