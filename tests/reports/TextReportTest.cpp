// The text listing "MeasuringInfo.txt": the table written for small
// documents, read back by its columns, the desktop's opening of the file, and a file that cannot be
// written.
#include "ElementAdding.h"

#include "document/GeometricSet.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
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

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QString>

namespace {

// The header of an empty document, with columns starting at 0, 12, 24, 36, 48, 65 and 82. Longer
// rows need wider columns: "1. The Avg. Distance of Two Lines" alone is 33 characters, so Table
// takes the starts from each listing's own header and not from this text.
const std::string Header =
    "Object      Content     Result      Nominal     Tolerance(+)     Tolerance(-)     Surpasses Tolerance\r\n";

using TTable = std::vector<std::vector<std::string>>;

// The listing read back as the table it is: the header's titles give where
// each column starts (in screen columns, a Chinese character two), every
// line is cut there and each cell read without its blanks; trailing empty
// cells are left off. A cell that does not begin at its column's start, or
// runs up to the next column, is a fault of the layout.
TTable Table(const std::string& bytes, const std::vector<std::string>& titles)
{
    std::vector<std::u32string> lines;
    // Decoded into whole characters first, as these Chinese characters have three bytes each in
    // UTF-8 and byte positions would not match columns.
    const std::u32string line = QString::fromStdString(bytes).toStdU32String();
    TTable table;
    EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << "every line ends with CR LF";
    size_t from = 0;
    while (from < line.size()) {
        const size_t end = line.find(U"\r\n", from);
        // Text after the last CR LF is not taken as a line; the check above has then already
        // reported it.
        if (end == std::u32string::npos) break;
        lines.push_back(line.substr(from, end - from));
        from = end + 2;
    }
    // Screen columns of a line: a wide character takes its column and a
    // filler after it.
    const auto screen = [](const std::u32string& l) {
        // "物件" becomes four entries, each character followed by a 0, so an index into the result
        // is a screen column. Code points from 0x1100 on count as wide.
        std::u32string s;
        for (char32_t c : l) {
            s.push_back(c);
            if (c >= 0x1100) s.push_back(0);
        }
        return s;
    };
    const auto text = [](const std::u32string& s) {
        std::u32string t;
        // The fillers have to go before the conversion back, or they would stay in the text as
        // null characters and Chinese cells would never match.
        for (char32_t c : s)
            if (c != 0) t.push_back(c);
        return QString::fromStdU32String(t).trimmed().toStdString();
    };
    if (lines.empty()) return table;
    const std::u32string head = screen(lines[0]);
    std::vector<size_t> starts;
    size_t at = 0;
    for (const std::string& title : titles) {
        const std::u32string t = screen(QString::fromStdString(title).trimmed().toStdU32String());
        // The search goes on from the end of the title before, so titles must be passed in header
        // order, and none can be found inside an earlier one.
        at = head.find(t, at);
        EXPECT_NE(at, std::u32string::npos) << title;
        // EXPECT_NE only records the failure; without this return the missing position would be
        // used as a column start.
        if (at == std::u32string::npos) return table;
        starts.push_back(at);
        at += t.size();
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::u32string l = screen(lines[i]);
        EXPECT_FALSE(l.empty()) << "an empty line at " << i;
        EXPECT_EQ(l.find(U'\t'), std::u32string::npos);
        std::vector<std::string> cells;
        for (size_t c = 0; c < starts.size(); ++c) {
            const size_t begin = starts[c];
            const size_t end = c + 1 < starts.size() ? starts[c + 1] : std::u32string::npos;
            // A line may end before the column starts, and substr would throw there, so such a
            // cell counts as empty. The last column has no next title and runs to the end of the
            // line.
            const std::u32string cell = begin < l.size() ? l.substr(begin, end == std::u32string::npos ? end : end - begin)
                                                           : std::u32string();
            const std::string shown = text(cell);
            if (!shown.empty()) {
                // Text in the cell but a blank in its first place means that it was written too
                // far right.
                EXPECT_NE(cell[0], U' ') << "line " << i << " column " << c << " starts late: " << shown;
                if (begin > 0) { EXPECT_EQ(l[begin - 1], U' ') << "line " << i << " column " << c << " starts early"; }
                // The place before the next column must stay blank. With columns at 12 and 24 that
                // is place 23, so a cell holds at most 11 screen columns. A line that ends inside
                // the cell has no such place to look at.
                if (end != std::u32string::npos && end <= l.size()) {
                    EXPECT_EQ(l[end - 1], U' ') << "line " << i << " column " << c << " runs on";
                }
            }
            cells.push_back(shown);
        }
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        table.push_back(cells);
    }
    return table;
}

const std::vector<std::string> EnglishTitles = {"Object",       "Content",      "Result", "Nominal",
                                                "Tolerance(+)", "Tolerance(-)", "Surpasses Tolerance"};

// program is declared before home and file, which take its path. Export() can be called again
// within a test: the listing is replaced, while the record of opened documents grows with each
// call.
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
    // No flags are chosen here: a new document has the point's items on, so all three rows appear.
    // The position row has no nominal, and its value stands in the result column.
    AddPoint(10, 20);
    const std::string bytes = Export();
    EXPECT_EQ(Table(bytes, EnglishTitles),
              (TTable{{"1. Point", "X", "10", "10"}, {"", "Y", "20", "20"}, {"", "Position tolerance", "0"}}));
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(RecordedOpenedDocuments().size(), 1u);
}

TEST_F(TextReportTest, RowsOfEachKindAsTheListingWritesThem)
{
    struct Case {
        const char* Name;
        std::function<void(TextReportTest&)> Build;
        TTable Expected;  // the lines after the header
    };
    const Case cases[] = {
        {"X not chosen: the first chosen row stands on the title's line",
         [](TextReportTest& t) {
             t.AddPoint(10, 20);
             t.Choose({1, 2});
         },
         TTable{{"1. Point", "Y", "20", "20"}, {"", "Position tolerance", "0"}}},
        {"a lower tolerance alone stands in its own column",
         [](TextReportTest& t) {
             // Without an upper tolerance its column stays empty, which gives the "" before 0.05.
             TPoint2D& p = t.AddPoint(10, 20);
             p.XTolerance.HasLowerTolerance = true;
             p.XTolerance.LowerTolerance = 0.05;
             t.Choose({0});
         },
         TTable{{"1. Point", "X", "10", "10", "", "0.05"}}},
        {"out of tolerance: the excess in its column, no empty line after it",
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
         TTable{{"1. Point", "X", "10", "10", "0.01", "0.02", "-0.5"}, {"", "Y", "20", "20"}}},
        {"the position value alone, also out of tolerance",
         [](TextReportTest& t) {
             TPoint2D& p = t.AddPoint(10, 20);
             // The record has a tolerance and an excess, yet the point's position row writes its
             // value alone. The circle's position row below does write the upper tolerance.
             p.PositionTolerance.Nominal = 0.4;
             p.PositionTolerance.HasUpperTolerance = true;
             p.PositionTolerance.UpperTolerance = 0.1;
             p.PositionTolerance.OutOfTolerance = true;
             p.PositionTolerance.Excess = 0.3;
             t.Choose({2});
         },
         TTable{{"1. Point", "Position tolerance", "0.4"}}},
        {"the circle's form and position values stand in the result column",
         [](TextReportTest& t) {
             TCircle& c = t.Add<TCircle>();
             c.Tolerances[TCircle::RoundnessTolerance].Nominal = 0.003;
             c.Tolerances[TCircle::PositionTolerance].HasUpperTolerance = true;
             c.Tolerances[TCircle::PositionTolerance].UpperTolerance = 0.02;
             t.Choose({21, 22, 23});
         },
         TTable{{"1. Circle", "Position tolerance", "0", "", "0.02"}, {"", "Roundness", "0.003"}, {"", "Concentricity", "0"}}},
        {"a B-spline: its order on the title line, the smoothing in percent",
         [](TextReportTest& t) {
             t.Add<TBSpline>();
             t.Choose({61, 62});
         },
         TTable{{"1. BSpline Curve", "Order Number", "4"}, {"", "Smooth Degree", "100%"}}},
        {"a point cloud of 25",
         [](TextReportTest& t) {
             t.Add<TPoint2DCollect>().SetCount(25);
             t.Choose({77});
         },
         TTable{{"1. Point Cloud", "Number of Input", "25", "25"}}},
        {"a depth: a point alone after the number, the label twice",
         [](TextReportTest& t) {
             TDepth& d = t.Add<TDepth>();
             d.Depth = 0.25;
             d.DepthTolerance.Nominal = 0.25;
         },
         TTable{{"1. Height", "Height", "0.25", "0.25"}}},
        {"the ellipse's title and its first label stand in their own columns",
         [](TextReportTest& t) {
             TEllipse& e = t.Add<TEllipse>();
             e.GetCenter().LocalX = 3;
             e.Tolerances[TEllipse::CenterXTolerance].Nominal = 3;
             t.Choose({33});
         },
         TTable{{"1. Ellipse", "Center X", "3", "3"}}},
        {"the ellipse's major axis is the larger semi-axis, with its record",
         [](TextReportTest& t) {
             TEllipse& e = t.Add<TEllipse>();
             // The larger value, 5, has to stand in the major axis row together with the nominal
             // of its own record, 5.5. Swapping the values alone would set 5 against 2.5.
             e.MA = 2;
             e.MB = 5;
             e.Tolerances[TEllipse::MBTolerance].Nominal = 5.5;
             e.Tolerances[TEllipse::MATolerance].Nominal = 2.5;
             t.Choose({35, 36});
         },
         TTable{{"1. Ellipse", "Major Axis", "5", "5.5"}, {"", "Minor Axis", "2", "2.5"}}},
        {"the second line's end, its DX and the lines' distances and angle",
         [](TextReportTest& t) {
             TParallelLine& p = t.Add<TParallelLine>();
             // The two-line flags start at 43, so the chosen ones are items 10, 12, 14 and 17. The
             // two rows whose nominal is not set here show 0 for it.
             p.SecondLine.GetEnd().LocalX = 5;
             p.SecondLine.Tolerances[TLine::EndXTolerance].Nominal = 5;
             p.SecondLine.DeltaX = 4;
             p.AverageLength = 7.5;
             p.Angle = 90;
             p.Tolerances[TParallelLine::AngleTolerance].Nominal = 90;
             t.Choose({53, 55, 57, 60});
         },
         TTable{{"1. The Avg. Distance of Two Lines", "End X", "5", "5"},
                {"", "DX", "4", "0"},
                {"", "Average Distance", "7.5", "0"},
                {"", "Angle", "90", "90"}}},
        {"1234567.891 in six significant digits",
         [](TextReportTest& t) {
             t.AddPoint(1234567.891, 0);
             t.Choose({0});
         },
         TTable{{"1. Point", "X", "1.23457e+06", "1.23457e+06"}}},
        {"an element with no chosen item keeps its title",
         [](TextReportTest& t) {
             t.AddPoint(1, 2);
             t.Choose({});
         },
         TTable{{"1. Point"}}},
        {"a hidden element and a rectangle get no block; the numbers stay",
         [](TextReportTest& t) {
             t.AddPoint(1, 2);
             // The number is the element's place in the document, not a count of the printed
             // blocks: the hidden circle uses up 2, so the next point is 3.
             t.Add<TCircle>().Checked = false;
             t.AddPoint(3, 4);
             t.Add<TRectangle>();
             t.Choose({0});
         },
         TTable{{"1. Point", "X", "1", "1"}, {"3. Point", "X", "3", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one document. The old elements go first and the flags are all turned on
        // again, since the choice of the case before would otherwise remain; only then may Build
        // narrow it.
        doc.Clear();
        doc.ExportFlags.Flags.fill(true);
        c.Build(*this);
        EXPECT_EQ(Table(Export(), EnglishTitles), c.Expected);
    }
}

TEST_F(TextReportTest, NumbersInGeneralNotationWithSixDigits)
{
    // Six significant digits without trailing zeros. Fixed notation holds down to an exponent of
    // -4, so 0.00012 stays as it is, while 0.00001 with exponent -5 becomes 1e-05. Infinity and
    // not-a-number are written as words and do not stop the export.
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
        // Changed after the point was added, so the result column follows LocalX while the nominal
        // keeps the 0 from AddPoint.
        p.LocalX = c.Value;
        Choose({0});
        EXPECT_EQ(Table(Export(), EnglishTitles), (TTable{{"1. Point", "X", c.Text, "0"}}));
    }
}

TEST_F(TextReportTest, AnotherLanguageChangesTheTextsButNotTheFixedLabelsAndSeparators)
{
    AddPoint(10, 20);
    Add<TDepth>();
    Choose({0, 1, 2, 78});
    // Switched only after the elements exist, yet their titles come out in Chinese: the texts must
    // follow the language at the export, not the one in force when an element was added.
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    const std::string bytes = Export();
    EXPECT_EQ(bytes.substr(0, std::string("物件").size()), "物件");
    // Wide characters test the padding: "2. 高度" is five characters but takes seven screen columns.
    EXPECT_EQ(Table(bytes, {"物件", "內容", "結果", "標準值", "公差(+)", "公差(-)", "超出公差"}),
              (TTable{{"1. 點", "X", "10", "10"}, {"", "Y", "20", "20"}, {"", "位置度", "0"}, {"2. 高度", "高度", "0", "0"}}));
}

TEST_F(TextReportTest, EachExportReplacesTheWholeListing)
{
    AddPoint(10, 20);
    EXPECT_GT(Export().size(), Header.size());
    // The second listing is shorter than the first, so anything left of the old file would show
    // behind the header.
    doc.Clear();
    EXPECT_EQ(Export(), Header);
    EXPECT_EQ(RecordedOpenedDocuments().size(), 2u);
}

TEST_F(TextReportTest, ListingThatCannotBeWrittenIsReportedAndNotOpened)
{
    // A directory under the listing's name cannot be opened for writing. The file inside keeps it
    // from being empty and shows afterwards that nothing was cleared away.
    std::filesystem::create_directory(file);
    TempFolder::Write(file + "/kept", "old");
    AddPoint(10, 20);
    // Queued first, because the message appears inside ExportToText and needs its answer there.
    Responder().Answer(IDOK);
    doc.ExportToText();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, file + VmMessage->ResultTexts[99]);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(TempFolder::Read(file + "/kept"), "old");
    EXPECT_TRUE(RecordedOpenedDocuments().empty());
}

// A listing of every kind at once, out-of-tolerance rows among them: each
// line's cells begin where the header's titles begin (Table checks every
// line), and no line is empty.
TEST_F(TextReportTest, EveryKindsRowsLineUpUnderTheHeader)
{
    // An upper tolerance with a positive excess here and a lower one with a negative excess in the
    // ellipse leave different columns empty within a row, which the padding has to fill.
    TPoint2D& p = AddPoint(10, 20);
    p.XTolerance.HasUpperTolerance = true;
    p.XTolerance.UpperTolerance = 0.01;
    p.XTolerance.OutOfTolerance = true;
    p.XTolerance.Excess = 0.5;
    Add<TLine>();
    Add<TCircle>();
    TEllipse& e = Add<TEllipse>();
    e.Tolerances[TEllipse::CenterXTolerance].HasLowerTolerance = true;
    e.Tolerances[TEllipse::CenterXTolerance].LowerTolerance = 0.002;
    e.Tolerances[TEllipse::CenterXTolerance].OutOfTolerance = true;
    e.Tolerances[TEllipse::CenterXTolerance].Excess = -0.125;
    Add<TBSpline>();
    Add<TPoint2DCollect>().SetCount(3);
    Add<TDepth>();
    // The longest title comes last, so the first column has to be sized from all the blocks before
    // the header can be laid out.
    Add<TParallelLine>();
    doc.ExportFlags.Flags.fill(true);
    const TTable table = Table(Export(), EnglishTitles);
    ASSERT_FALSE(table.empty());
    // The blocks' titles, each on the line of its first row.
    std::vector<std::string> titles;
    for (const auto& row : table) {
        // Table cuts trailing empty cells, so two cells or more means that there is text beyond
        // the title. A line with a title alone stops the test here, before row[1] is read.
        ASSERT_GE(row.size(), 2u);
        EXPECT_FALSE(row[1].empty()) << "every line names its item";
        if (!row[0].empty()) titles.push_back(row[0]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"1. Point", "2. Line", "3. Circle", "4. Ellipse", "5. BSpline Curve",
                                                "6. Point Cloud", "7. Height", "8. The Avg. Distance of Two Lines"}));
    EXPECT_EQ(table[0], (std::vector<std::string>{"1. Point", "X", "10", "10", "0.01", "", "0.5"}));
    EXPECT_EQ(table[1], (std::vector<std::string>{"", "Y", "20", "20"}));
    const auto ellipse = std::find_if(table.begin(), table.end(), [](const auto& r) { return r[0] == "4. Ellipse"; });
    ASSERT_NE(ellipse, table.end());
    EXPECT_EQ(*ellipse, (std::vector<std::string>{"4. Ellipse", "Center X", "0", "0", "", "0.002", "-0.125"}));
}
