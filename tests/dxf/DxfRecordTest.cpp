// The entity records: their exact lines, the number format, the group codes
// each class reads, and the unit table.
#include "DxfTestSupport.h"

#include "reports/dxf/DxfEntity.h"
#include "reports/dxf/DxfPairs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

namespace {

// The code lines of a record, in order.
std::vector<std::string> CodeLines(const std::string& record)
{
    // A record is strictly a code line followed by a value line, so the even indices are the
    // codes. Their padding is kept, because the layout tests tell "  0" from "0".
    const std::vector<std::string> lines = SplitLines(record);
    std::vector<std::string> codes;
    for (size_t i = 0; i < lines.size(); i += 2) codes.push_back(lines[i]);
    return codes;
}

}  // namespace

TEST(DxfRecord, PointIsEighteenLinesWithHexHandleAndOwner)
{
    TdxfPoint point;
    TImgPoint image;
    image.X = 12.5;
    image.Y = -3.0;
    // The handle is given as a number and written in lowercase hexadecimal without padding: 43 = 2
    // * 16 + 11 is 2b.
    point.SetFromImageElement(image, 43);
    const std::vector<std::string> expected = {"  0", "POINT", "5",  "2b", "330", "1f", "100", "AcDbEntity", "8",
                                               "0",   "100",   "AcDbPoint", "10", "12.5", "20", "-3", "30", "0"};
    EXPECT_EQ(SplitLines(Written(point)), expected);
    // SplitLines may hide how a line ends, so the raw text is searched to show that records are
    // written with a bare line feed.
    EXPECT_EQ(Written(point).find('\r'), std::string::npos);
}

TEST(DxfRecord, RecordsLayTheirGroupCodesOutInOrder)
{
    const std::vector<std::string> common = {"5", "330", "100", "8"};
    // Each record starts with its type code and then the shared handle, owner, subclass and layer
    // codes. The lambda puts these between the head and the codes of the class, so that a case
    // lists just what differs.
    auto with = [&](std::vector<std::string> head, std::vector<std::string> rest) {
        head.insert(head.end(), common.begin(), common.end());
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    TdxfArc arc;
    TdxfEllipse ellipse;
    EXPECT_EQ(CodeLines(Written(TdxfLine())),
              with({"  0"}, {"62", "100", "10", "20", "30", "11", "21", "31"}));
    EXPECT_EQ(CodeLines(Written(TdxfCircle())),
              with({"  0"}, {"62", "100", "10", "20", "30", "40", "210", "220", "230"}));
    EXPECT_EQ(CodeLines(Written(arc)), with({"  0"}, {"62", "100", "10", "20", "30", "40", "100", "50", "51"}));
    // The ellipse departs from the others in two ways: its first code is not padded, and it writes
    // no colour group 62.
    EXPECT_EQ(CodeLines(Written(ellipse)),
              with({"0"}, {"100", "10", "20", "30", "11", "21", "31", "210", "220", "230", "40", "41", "42"}));
    // Colour 0 on LINE, CIRCLE and ARC; the arc's second subclass marker.
    EXPECT_NE(Written(TdxfLine()).find("\n62\n0\n100\nAcDbLine\n"), std::string::npos);
    // A fresh arc runs from 0 to 360, the same full circle that a record without angles gives when
    // it is read.
    EXPECT_NE(Written(arc).find("\n100\nAcDbArc\n50\n0\n51\n360\n"), std::string::npos);
    EXPECT_EQ(Written(TdxfPoint()).find("\n62\n"), std::string::npos);
}

TEST(DxfRecord, RealsHaveSixSignificantDigitsInTheCLocale)
{
    struct Case {
        double Value;
        const char* Text;
    };
    // Trailing zeros are dropped, and exponents below -4 or from 6 upward switch to scientific
    // form. So 0.00001 becomes 1e-05 and 1234567 becomes 1.23457e+06, while 999.9996 rounds up to
    // 1000.
    const Case cases[] = {{12.5, "12.5"},     {0.0, "0"},           {1234.5678, "1234.57"}, {0.00001, "1e-05"},
                          {0.0000001, "1e-07"}, {-3.0, "-3"},       {123456.7, "123457"},   {1234567.0, "1.23457e+06"},
                          {6.2831852, "6.28319"}, {999.9996, "1000"}, {-0.5, "-0.5"}};
    // A process locale with a decimal comma does not change the text.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text behind the pointer may be overwritten by the next setlocale call, so it is copied
    // before the locale changes.
    const std::string saved = old ? old : "C";
    // Where the platform does not have this locale, the call changes nothing and the cases run in
    // the current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) EXPECT_EQ(ClassicReal(c.Value), c.Text) << c.Value;
    // The locale belongs to the whole process and would carry over into later tests. The loop uses
    // EXPECT, not ASSERT, so a failing case still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DxfRecord, FreshEllipseEndsWithItsParameters)
{
    const std::vector<std::string> lines = SplitLines(Written(TdxfEllipse()));
    // The iterator lines.end() - 4 is valid only with at least four lines, so this has to stop the
    // test.
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    // The parameters run from 0 to 2 * pi in six digits, which makes a fresh ellipse a closed one.
    EXPECT_EQ(tail, (std::vector<std::string>{"41", "0", "42", "6.28319"}));
}

TEST(DxfRecord, SplineWritesItsCountsAndOnlyTheListsItHolds)
{
    TdxfSpline empty;
    const std::string text = Written(empty);
    // The three counts are written even when they are 0; the lists they count leave no trace. The
    // point codes are searched with their leading blank, as this class writes them.
    EXPECT_NE(text.find("\n72\n0\n73\n0\n74\n0\n"), std::string::npos);
    EXPECT_EQ(text.find("\n40\n"), std::string::npos);
    EXPECT_EQ(text.find(" 10\n"), std::string::npos);
    EXPECT_EQ(text.find(" 20\n"), std::string::npos);
    EXPECT_EQ(text.find(" 30\n"), std::string::npos);
    // The tolerances are fixed text. Sent through ClassicReal they would read 1e-10.
    EXPECT_NE(text.find("\n 42\n0.0000000001\n 43\n0.0000000001\n 44\n0.0000000001\n"), std::string::npos);
    EXPECT_EQ(text.substr(0, 9), "0\nSPLINE\n");

    TdxfSpline spline;
    spline.Image.Knots = {0, 0, 1, 1};
    TImgPoint a, b;
    a.X = 1.5;
    a.Y = 2;
    a.Z = 7;  // not written: the third coordinate is always 0
    b.X = 3;
    spline.Image.SplineControlPoints = {a, b};
    spline.Image.DefiningPoints = {b};
    const std::string full = Written(spline);
    // The counts follow the lists: four knots, two control points, one fit point. The long search
    // text below also fixes the order, with all knots first, then the control points and last the
    // fit points.
    EXPECT_NE(full.find("\n72\n4\n73\n2\n74\n1\n"), std::string::npos);
    EXPECT_NE(full.find("\n40\n0\n40\n0\n40\n1\n40\n1\n 10\n1.5\n 20\n2\n 30\n0\n 10\n3\n 20\n0\n 30\n0\n 11\n3\n 21\n0\n 31\n0\n"),
              std::string::npos);
}

TEST(DxfRecord, ReadingDropsCodesTheClassDoesNotKnow)
{
    // Colour, subclass markers, a handle, an extended-data text with blanks:
    // none of them disturbs the values the record knows.
    const std::string text = DxfText({{5, "1A"},
                                      {100, "AcDbEntity"},
                                      {8, "LINE"},
                                      {62, "5"},
                                      {100, "AcDbLine"},
                                      {10, " 1.5 "},
                                      {20, "-2"},
                                      {1000, "HELLO WORLD 0 LINE"},
                                      {11, "3e2"},
                                      {21, "+4"},
                                      {0, "ENDSEC"}},
                                     {true, true});
    std::istringstream in(text);
    TDxfPairReader reader(in);
    TdxfLine line;
    line.EndZ = 9;  // a record starts from the initial values
    // Reading ends at the next code 0, which already belongs to what follows. That pair must stay
    // available to the reader, or the next record or the ENDSEC would be lost; the checks at the
    // end fetch it.
    line.ReadGroupCodes(reader);
    EXPECT_EQ(line.StartX, 1.5);
    EXPECT_EQ(line.StartY, -2.0);
    EXPECT_EQ(line.EndX, 300.0);
    EXPECT_EQ(line.EndY, 4.0);
    EXPECT_EQ(line.EndZ, 0.0);
    TDxfPair next;
    ASSERT_TRUE(reader.Next(next));
    EXPECT_EQ(next.Code, 0);
    EXPECT_EQ(next.Value, "ENDSEC");
}

TEST(DxfRecord, PairReaderRefusesWhatIsNoPairWithItsLine)
{
    struct Case {
        std::string Text;
        long long Line;
    };
    const Case cases[] = {
        {"0\nSECTION\nabc\nHEADER\n", 3},                       // code line not an integer
        {"0\nSECTION\n2.5\nHEADER\n", 3},                       // nor a real
        {"0\nSECTION\n99999999999\nX\n", 3},                    // nor an int beyond 32 bits
        {"0\nSECTION\n2\n", 3},                                 // a code without its value
        {"0\nSECTION\n\nHEADER\n", 3},                          // an empty code line inside
        {"0\n" + std::string(70000, 'x') + "\n", 2},            // overlong value line
        {"AutoCAD Binary DXF\r\n\x1a", 1},                      // binary sentinel
    };
    for (const Case& c : cases) {
        std::istringstream in(c.Text);
        TDxfPairReader reader(in);
        TDxfPair pair;
        try {
            // Some cases begin with a good pair, so the loop reads on until the damaged one
            // throws. Reaching the end of the text without an exception is the failure.
            while (reader.Next(pair)) {}
            ADD_FAILURE() << "accepted: " << c.Text.substr(0, 30);
        } catch (const EDxfError& e) {
            EXPECT_EQ(e.Line, c.Line) << c.Text.substr(0, 30);
            // The line number must also be in the message, since that text may be all a user gets
            // to see.
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.Line)), std::string::npos) << e.what();
        }
    }
}

TEST(DxfRecord, PairReaderTakesBlanksCrLfAndAValueLineWhole)
{
    std::istringstream in("  0 \r\nTEXT\r\n\t1\r\n  HELLO WORLD 0 LINE \r\n999\r\n\r\n");
    TDxfPairReader reader(in);
    TDxfPair pair;
    ASSERT_TRUE(reader.Next(pair));
    EXPECT_EQ(pair.Code, 0);
    EXPECT_EQ(pair.Value, "TEXT");
    ASSERT_TRUE(reader.Next(pair));
    EXPECT_EQ(pair.Code, 1);
    EXPECT_EQ(pair.Value, "  HELLO WORLD 0 LINE ");
    EXPECT_EQ(pair.ValueLine, 4);
    ASSERT_TRUE(reader.Next(pair));
    EXPECT_EQ(pair.Code, 999);
    EXPECT_EQ(pair.Value, "");
    // The end of the text between two pairs is a normal end and returns false; after a lone code
    // it would throw.
    EXPECT_FALSE(reader.Next(pair));
}

TEST(DxfRecord, UnitFactorsOfTheTableAndCodesOutsideIt)
{
    struct Case {
        int Code;
        float Preset;
        float Factor;
    };
    // Presets other than 1 tell two results apart. Codes outside the table leave the factor alone,
    // so 21 keeps 2.5 and -1 keeps 3, whereas codes 0 and 19 are in the table and set it to 1.
    const Case cases[] = {{2, 1.0f, 12.0f},   {6, 1.0f, 1000.0f}, {13, 1.0f, 0.001f}, {21, 1.0f, 1.0f},
                          {21, 2.5f, 2.5f},   {-1, 3.0f, 3.0f},   {260, 1.0f, 1.0f}, {0, 7.0f, 1.0f},
                          {17, 1.0f, 1e12f},  {19, 5.0f, 1.0f}};
    for (const Case& c : cases) {
        float factor = c.Preset;
        DxfUnitFactor(factor, c.Code);
        EXPECT_FLOAT_EQ(factor, c.Factor) << c.Code;
    }
}

TEST(DxfRecord, NumbersParseWholeAndFinite)
{
    struct Case {
        const char* Text;
        DxfNumber Result;
        double Value;
    };
    // The whole text must be a number apart from blanks around it, so "12 mm", "1e" and the
    // decimal comma fail. Overflow is reported apart from bad text, as are "inf" and "nan". A
    // value as small as 1e-310 is below the normal range of a double but still counts as finite.
    const Case cases[] = {
        {" 3.5 ", DxfNumber::Ok, 3.5},          {"+2", DxfNumber::Ok, 2.0},
        {"-1e-3", DxfNumber::Ok, -0.001},       {"1e-310", DxfNumber::Ok, 1e-310},
        {"1e400", DxfNumber::NotFinite, 0},     {"-1e400", DxfNumber::NotFinite, 0},
        {"inf", DxfNumber::NotFinite, 0},       {"nan", DxfNumber::NotFinite, 0},
        {"1,5", DxfNumber::NotANumber, 0},      {"+-2", DxfNumber::NotANumber, 0},
        {"0x10", DxfNumber::NotANumber, 0},     {"", DxfNumber::NotANumber, 0},
        {"1e", DxfNumber::NotANumber, 0},       {"12 mm", DxfNumber::NotANumber, 0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        EXPECT_EQ(ParseDxfReal(c.Text, value), c.Result) << c.Text;
        // The value is compared only after success, so the test makes no demand on what a refused
        // text leaves in it.
        if (c.Result == DxfNumber::Ok) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
    int n = 0;
    EXPECT_TRUE(ParseDxfInt("  260 ", n));
    EXPECT_EQ(n, 260);
    // An integer has to be written as one: "4.0" and "1e2" are refused although their values are
    // whole. 2147483648 is one more than a 32-bit int can hold.
    for (const char* bad : {"4.0", "1e2", "", "-", "2147483648", "4 mm"}) EXPECT_FALSE(ParseDxfInt(bad, n)) << bad;
}
