// What the Word and Excel report tests share: a program folder of their own
// with its "Reports", a measurement document bound to inspection and report
// pictures of a known size, elements of known values of every reported kind,
// and the written report read back through the opener's record.
#pragma once

#include "support/OfficeFileProbe.h"
#include "support/OfficeReports.h"

#include "ElementAdding.h"

#include "document/GeometricSet.h"
#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Point2DCollect.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/ShellApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

class ReportDocumentTest : public ::testing::Test {
public:
    static constexpr int ViewW = 320;
    static constexpr int ViewH = 240;

    ReportDocumentTest() : savedLanguage(VmMessage->Language), savedFormat(VmMessage->DroFormat)
    {
        VmMessage->SetLanguage(TVmMessage::English);
        inspect.SetBounds(0, 0, ViewW, ViewH);
        report.SetBounds(0, 0, 10, 10);
        doc.InspectImage = &inspect;
        doc.ReportImage = &report;
        doc.ViewWidth = ViewW;
        doc.ViewHeight = ViewH;
    }
    ~ReportDocumentTest() override
    {
        VmMessage->SetLanguage(savedLanguage);
        VmMessage->DroFormat = savedFormat;
        AngleAsDms = false;
    }

    template <class T>
    T& Add()
    {
        return AddElement<T>(doc);
    }
    TPoint2D& AddPoint(double x, double y) { return AddMachinePoint(doc, x, y); }
    TCircle& AddCircle(double x, double y, double r)
    {
        TCircle& c = Add<TCircle>();
        c.GetCenter().SetX(x);
        c.GetCenter().SetY(y);
        c.SetRadius(r);
        c.Diameter = 2 * r;
        c.MachineToLocal(doc.Grid);
        return c;
    }
    TArc& AddArc(double startAngle)
    {
        TArc& a = Add<TArc>();
        a.StartAngle = startAngle;
        a.MachineToLocal(doc.Grid);
        return a;
    }
    TPoint2DCollect& AddCloud(int n)
    {
        TPoint2DCollect& c = Add<TPoint2DCollect>();
        c.SetCount(n);
        for (int i = 0; i < n; ++i) {
            c.GetPoints()[i].SetX(1.5 + i);
            c.GetPoints()[i].SetY(-2.25 * i);
        }
        return c;
    }
    // Only the given flags chosen.
    void Choose(std::initializer_list<int> flags)
    {
        doc.ExportFlags.Flags.fill(false);
        for (int f : flags) doc.ExportFlags[f] = true;
    }

    // The one report file written (through the opener's record).
    std::string WrittenFile()
    {
        const auto opened = RecordedOpenedDocuments();
        if (opened.size() != 1) {
            ADD_FAILURE() << opened.size() << " files opened";
            return {};
        }
        return opened[0].str();
    }
    DocxTable WordTable()
    {
        const DocxDocument d = ReadDocx(WrittenFile());
        EXPECT_TRUE(d.Problems.empty());
        EXPECT_EQ(d.Tables.size(), 1u);
        return d.Tables.empty() ? DocxTable{} : d.Tables[0];
    }
    XlsxSheet Sheet()
    {
        const XlsxBook book = ReadXlsx(WrittenFile());
        EXPECT_TRUE(book.Problems.empty());
        return book.Sheets.empty() ? XlsxSheet{} : book.Sheets[0];
    }
    static std::string Text(const XlsxSheet& s, const std::string& address)
    {
        const XlsxCell* c = s.Cell(address);
        return c ? c->Shown() : std::string("<none>");  // as the sheet shows it
    }

    unsigned char savedLanguage;
    AnsiString savedFormat;
    OfficeReportsFolder folder;
    TImage inspect{nullptr};
    TImage report{nullptr};
    TGeometricSet doc;
};
