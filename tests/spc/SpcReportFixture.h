// What the SPC report tests share: the SPC window made as the main window
// makes it (constructed, which fires FormCreate: X-R down, the display
// format "0.000", "Chart.bmp" in the program folder) in a program folder of
// its own with its "Reports", the piston-ring project opened through the
// Open button, the wall clock fixed at 5 March 2007, and the written report
// found through the desktop opener's record and read back.
#pragma once

#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"
#include "support/SpcItems.h"

#include "platform/vcl/DateTime.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"
#include "spc/SpcFm.h"
#include "spc/SpcStatistic.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class SpcReportFixture : public ::testing::Test, public SpcItems {
public:
    // 2007-03-05 12:00 UTC: the same day wherever the machine is.
    static constexpr long long ReportDay = 1173096000000LL;

    SpcReportFixture()
    {
        FixWallClockForTest(ReportDay);
        window_ = std::make_unique<TSpcFm>(nullptr);
        SpcFm = window_.get();
        VmMessage->DroFormat = "0.000";
    }
    ~SpcReportFixture() override
    {
        if (SpcFm == window_.get()) SpcFm = nullptr;
        window_.reset();
        VmMessage = savedTable_;
        SpcMainWindow = savedHandOver_;
    }

    TSpcFm& W() { return *window_; }

    static std::string PistonRingsFile() { return std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.spf"; }

    // Open pressed, the file chosen in its dialog: the project is replaced
    // by the file's items, the last one selected.
    void Open(const std::string& path)
    {
        Responder().AnswerFile(path);
        W().SpcOpenFileSBtn->Click();
    }
    // The piston rings: one item "Ring", 74.000 +- 0.050, 25 subgroups of 5.
    void OpenPistonRings() { Open(PistonRingsFile()); }

    // The item appended and fed its values as the document feeds them, then
    // selected in the item grid as the operator selects it.
    int Define(const TSpcStatistic& item, const std::vector<double>& values)
    {
        const int i = SpcItems::Define(W(), item, values);
        Select(i);
        return i;
    }
    void Select(int i)
    {
        bool can = true;
        W().SpcObjectStrGdSelectCell(W().SpcObjectStrGd, 0, i + 1, can);
    }

    // The report files the desktop opener was given, oldest first.
    static std::vector<std::string> OpenedReports()
    {
        std::vector<std::string> out;
        for (const AnsiString& path : RecordedOpenedDocuments()) out.push_back(path.str());
        return out;
    }
    // The one report file written; a failure when there is not exactly one.
    static std::string WrittenReport()
    {
        const std::vector<std::string> opened = OpenedReports();
        if (opened.size() != 1) {
            ADD_FAILURE() << opened.size() << " report files opened";
            return {};
        }
        return opened[0];
    }
    // The first sheet of the one workbook written, its package checked.
    static XlsxSheet WrittenSheet()
    {
        const XlsxBook book = ReadXlsx(WrittenReport());
        EXPECT_TRUE(book.Problems.empty());
        return book.Sheets.empty() ? XlsxSheet{} : book.Sheets[0];
    }
    // The one document written, its package checked.
    static DocxDocument WrittenDocument()
    {
        const DocxDocument d = ReadDocx(WrittenReport());
        EXPECT_TRUE(d.Problems.empty());
        return d;
    }
    // A cell as the sheet shows it; "<none>" for a cell not written.
    static std::string Text(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c ? c->Shown() : std::string("<none>");
    }
    static std::vector<std::string> Row(const XlsxSheet& s, int row, const std::string& columns)
    {
        std::vector<std::string> out;
        for (char col : columns) out.push_back(Text(s, std::string(1, col) + std::to_string(row)));
        return out;
    }

    OfficeReportsFolder folder;

private:
    TVmMessage* const savedTable_ = VmMessage;
    const TSpcMainWindow savedHandOver_ = SpcMainWindow;
    std::unique_ptr<TSpcFm> window_;
};
