// The text listing "MeasuringInfo.txt": the exact bytes written for small
// documents, the desktop's opening of the file, and a file that cannot be
// written.
#include "ElementAdding.h"

#include "document/GeometricSet.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "platform/vcl/Responder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

const std::string Header =
    "Object      Content     Result      Nominal     Tolerance(+)     Tolerance(-)     Surpasses Tolerance\r\n";

// The listing's bytes from a readable form: '_' is a run of ten blanks and
// '\n' the line end CR LF.
std::string Listing(const std::string& readable)
{
    std::string bytes;
    for (char c : readable) {
        if (c == '_') bytes += std::string(10, ' ');
        else if (c == '\n') bytes += "\r\n";
        else bytes += c;
    }
    return bytes;
}

class TextReportTest : public ::testing::Test {
public:
    TextReportTest() : saved(VmMessage->Language) { VmMessage->SetLanguage(TVmMessage::English); }
    ~TextReportTest() override { VmMessage->SetLanguage(saved); }

    template <class T>
    T& Add()
    {
        return AddElement<T>(doc);
    }
    TPoint2D& AddPoint(double x, double y) { return AddMachinePoint(doc, x, y); }
    // Only the given flags chosen.
    void Choose(std::initializer_list<int> flags)
    {
        doc.ExportFlags.Flags.fill(false);
        for (int f : flags) doc.ExportFlags[f] = true;
    }
    std::string Export()
    {
        doc.ExportToText();
        return TempFolder::Read(file);
    }

    unsigned char saved;
    TempFolder program;
    DravoHome home{program.Path()};
    const std::string file = program / "MeasuringInfo.txt";
    TGeometricSet doc;
};

}  // namespace

TEST_F(TextReportTest, EmptyDocumentGivesTheHeaderLineAlone)
{
    EXPECT_EQ(Header.size(), 103u);
    EXPECT_EQ(Export(), Header);
    EXPECT_EQ(RecordedOpenedDocuments(), std::vector<AnsiString>{AnsiString(file)});
}

TEST_F(TextReportTest, PointWithEveryItemAndNoTolerances)
{
    AddPoint(10, 20);
    const std::string bytes = Export();
    EXPECT_EQ(bytes, Header + Listing("\n1. Point   X _10_10_\n_  Y _20_20_\n_ Position tolerance _0"));
    EXPECT_EQ(bytes.size(), 245u);
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(RecordedOpenedDocuments().size(), 1u);
}

TEST_F(TextReportTest, RowsOfEachKindAsTheListingWritesThem)
{
    struct Case {
        const char* Name;
        std::function<void(TextReportTest&)> Build;
        std::string Expected;  // after the header, in Listing's form
    };
    const Case cases[] = {
        {"X not chosen: the title stands alone",
         [](TextReportTest& t) {
             t.AddPoint(10, 20);
             t.Choose({1, 2});
         },
         "\n1. Point \n_  Y _20_20_\n_ Position tolerance _0"},
        {"a lower tolerance alone stands where the upper one would",
         [](TextReportTest& t) {
             TPoint2D& p = t.AddPoint(10, 20);
             p.XTolerance.HasLowerTolerance = true;
             p.XTolerance.LowerTolerance = 0.05;
             t.Choose({0});
         },
         "\n1. Point   X _10_10_0.05_"},
        {"out of tolerance: the excess ends its line, an empty line follows",
         [](TextReportTest& t) {
             TPoint2D& p = t.AddPoint(10, 20);
             p.XTolerance.HasUpperTolerance = true;
             p.XTolerance.UpperTolerance = 0.01;
             p.XTolerance.HasLowerTolerance = true;
             p.XTolerance.LowerTolerance = 0.02;
             p.XTolerance.OutOfTolerance = true;
             p.XTolerance.Excess = -0.5;
             t.Choose({0, 1});
         },
         "\n1. Point   X _10_10_0.01_0.02_-0.5\n\n_  Y _20_20_"},
        {"the position value alone, also out of tolerance",
         [](TextReportTest& t) {
             TPoint2D& p = t.AddPoint(10, 20);
             p.PositionTolerance.Nominal = 0.4;
             p.PositionTolerance.HasUpperTolerance = true;
             p.PositionTolerance.UpperTolerance = 0.1;
             p.PositionTolerance.OutOfTolerance = true;
             p.PositionTolerance.Excess = 0.3;
             t.Choose({2});
         },
         "\n1. Point \n_ Position tolerance _0.4"},
        {"the circle's form and position rows one column further right",
         [](TextReportTest& t) {
             TCircle& c = t.Add<TCircle>();
             c.Tolerances[TCircle::RoundnessTolerance].Nominal = 0.003;
             c.Tolerances[TCircle::PositionTolerance].HasUpperTolerance = true;
             c.Tolerances[TCircle::PositionTolerance].UpperTolerance = 0.02;
             t.Choose({21, 22, 23});
         },
         "\n1. Circle \n_ Position tolerance __0_0.02_\n_ Roundness __0.003_\n_ Concentricity __0_"},
        {"a B-spline: its order on the title line, the smoothing in percent",
         [](TextReportTest& t) {
             t.Add<TBSpline>();
             t.Choose({61, 62});
         },
         "\n1. BSpline Curve Order Number_4\n_ Smooth Degree_100%"},
        {"a point cloud of 25",
         [](TextReportTest& t) {
             t.Add<TPoint2DCollect>().SetCount(25);
             t.Choose({77});
         },
         "\n1. Point Cloud Number of Input_25_25_"},
        {"a depth: a point alone after the number, the label twice",
         [](TextReportTest& t) {
             TDepth& d = t.Add<TDepth>();
             d.Depth = 0.25;
             d.DepthTolerance.Nominal = 0.25;
         },
         "\n1. Height Height_0.25_0.25_"},
        {"the English ellipse title runs into its first label",
         [](TextReportTest& t) {
             TEllipse& e = t.Add<TEllipse>();
             e.GetCenter().LocalX = 3;
             e.Tolerances[TEllipse::CenterXTolerance].Nominal = 3;
             t.Choose({33});
         },
         "\n1. EllipseCenter X _3_3_"},
        {"the ellipse's major axis is the larger semi-axis, with its record",
         [](TextReportTest& t) {
             TEllipse& e = t.Add<TEllipse>();
             e.MA = 2;
             e.MB = 5;
             e.Tolerances[TEllipse::MBTolerance].Nominal = 5.5;
             e.Tolerances[TEllipse::MATolerance].Nominal = 2.5;
             t.Choose({35, 36});
         },
         "\n1. Ellipse\n_Major Axis_5_5.5_\n_Minor Axis_2_2.5_"},
        {"the second line's end, its DX and the lines' distances and angle",
         [](TextReportTest& t) {
             TParallelLine& p = t.Add<TParallelLine>();
             p.SecondLine.GetEnd().LocalX = 5;
             p.SecondLine.Tolerances[TLine::EndXTolerance].Nominal = 5;
             p.SecondLine.DeltaX = 4;
             p.AverageLength = 7.5;
             p.Angle = 90;
             p.Tolerances[TParallelLine::AngleTolerance].Nominal = 90;
             t.Choose({53, 55, 57, 60});
         },
         "\n1. The Avg. Distance of Two Lines\n_    End X _5_5_\n_    DX _4_0_\n_ Average Distance _7.5_0_"
         "\n_ Angle_90_90_"},
        {"1234567.891 in six significant digits",
         [](TextReportTest& t) {
             t.AddPoint(1234567.891, 0);
             t.Choose({0});
         },
         "\n1. Point   X _1.23457e+06_1.23457e+06_"},
        {"an element with no chosen item keeps its title",
         [](TextReportTest& t) {
             t.AddPoint(1, 2);
             t.Choose({});
         },
         "\n1. Point "},
        {"a hidden element and a rectangle get no block; the numbers stay",
         [](TextReportTest& t) {
             t.AddPoint(1, 2);
             t.Add<TCircle>().Checked = false;
             t.AddPoint(3, 4);
             t.Add<TRectangle>();
             t.Choose({0});
         },
         "\n1. Point   X _1_1_\n3. Point   X _3_3_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.Clear();
        doc.ExportFlags.Flags.fill(true);
        c.Build(*this);
        EXPECT_EQ(Export(), Header + Listing(c.Expected));
    }
}

TEST_F(TextReportTest, NumbersInGeneralNotationWithSixDigits)
{
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {12.3456789, "12.3457"}, {0.5, "0.5"},       {100.0, "100"},
        {0.00012, "0.00012"},    {0.00001, "1e-05"}, {-2.5, "-2.5"},
        {std::numeric_limits<double>::infinity(), "inf"}, {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        doc.Clear();
        TPoint2D& p = AddPoint(0, 0);
        p.LocalX = c.Value;
        Choose({0});
        EXPECT_EQ(Export(), Header + Listing(std::string("\n1. Point   X _") + c.Text + "_0_"));
    }
}

TEST_F(TextReportTest, AnotherLanguageChangesTheTextsButNotTheFixedLabelsAndSeparators)
{
    AddPoint(10, 20);
    Add<TDepth>();
    Choose({0, 1, 2, 78});
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    EXPECT_EQ(Export(), "物件      內容     結果      標準值     公差(+)     公差(-)     超出公差\r\n" +
                            Listing("\n1. 點   X _10_10_\n_  Y _20_20_\n_ 位置度 _0\n2. 高度 高度_0_0_"));
}

TEST_F(TextReportTest, EachExportReplacesTheWholeListing)
{
    AddPoint(10, 20);
    EXPECT_GT(Export().size(), Header.size());
    doc.Clear();
    EXPECT_EQ(Export(), Header);
    EXPECT_EQ(RecordedOpenedDocuments().size(), 2u);
}

TEST_F(TextReportTest, ListingThatCannotBeWrittenIsReportedAndNotOpened)
{
    std::filesystem::create_directory(file);
    TempFolder::Write(file + "/kept", "old");
    AddPoint(10, 20);
    Responder().Answer(IDOK);
    doc.ExportToText();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, file + VmMessage->ResultTexts[99]);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(TempFolder::Read(file + "/kept"), "old");
    EXPECT_TRUE(RecordedOpenedDocuments().empty());
}
