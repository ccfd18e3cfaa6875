// The items of a record stream: numbers stay in the C locale even when the
// stream is given another locale between items, and the stream's state after
// a token is what the reader's callers test (end of input, failure).
#include "geometry/RecordStream.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace {

// A locale whose decimal point is a comma and whose thousands are grouped.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(RecordStream, NumbersStayInTheCLocaleWhenTheStreamIsGivenAnotherBetweenItems)
{
    std::ostringstream out;
    out.precision(12);
    WriteRecordValue(out, 1.5);
    out.imbue(std::locale(std::locale::classic(), new CommaPoint));
    WriteRecordValue(out, 2.25);
    WriteRecordValue(out, 12345);
    out.imbue(std::locale(std::locale::classic(), new CommaPoint));
    WriteRecordValue(out, 1234.5);
    EXPECT_EQ(out.str(), "1.5\n2.25\n12345\n1234.5\n");

    std::istringstream in("1.5 2.25\n12345");
    double a = 0.0, b = 0.0;
    int c = 0;
    ASSERT_TRUE(ReadRecordValue(in, a));
    in.imbue(std::locale(std::locale::classic(), new CommaPoint));
    ASSERT_TRUE(ReadRecordValue(in, b));
    ASSERT_TRUE(ReadRecordValue(in, c));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.25);
    EXPECT_EQ(c, 12345);
    EXPECT_EQ(in.getloc(), std::locale::classic());
}

TEST(RecordStream, TheLastTokenSetsTheEndAndAReadPastItFailsTheStream)
{
    struct Case {
        const char* Text;
        int Reads;      // tokens read successfully
        bool EndAfter;  // end of input set after them
    };
    const Case cases[] = {
        {"7", 1, true}, {"7\n", 1, false}, {"  7  8", 2, true}, {"\t\r\n7\f\v8\n\n", 2, false}, {"", 0, false},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.Text);
        int value = 0;
        for (int i = 0; i < c.Reads; ++i) ASSERT_TRUE(ReadRecordValue(in, value)) << c.Text;
        EXPECT_FALSE(in.fail()) << c.Text;
        EXPECT_EQ(in.eof(), c.EndAfter) << c.Text;
        EXPECT_FALSE(ReadRecordValue(in, value)) << c.Text;
        EXPECT_TRUE(in.fail()) << c.Text;
        EXPECT_TRUE(in.eof()) << c.Text;
    }
    // A word longer than a record's word, or a number that is not whole,
    // fails the stream without reaching its end.
    std::istringstream longWord(std::string(MaxRecordWordLength + 1, 'x') + " 5");
    AnsiString word;
    EXPECT_FALSE(ReadRecordWord(longWord, word));
    EXPECT_TRUE(longWord.fail());
    std::istringstream notWhole("12x 5");
    int value = 0;
    EXPECT_FALSE(ReadRecordValue(notWhole, value));
    EXPECT_TRUE(notWhole.fail());
    EXPECT_FALSE(notWhole.eof());
    EXPECT_EQ(value, 0);
}
