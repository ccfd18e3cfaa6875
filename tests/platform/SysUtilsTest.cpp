/*
 * Pins how numbers become text and are read back, along with the one-based AnsiString calls and
 * hexadecimal output. Most checks are tables of input and expected text, chosen at rounding ties,
 * at range limits and at input that must be refused. TFloatPattern is held against FormatFloat
 * over a grid of patterns and values, and then against fixed results of its own. One test switches
 * the process-wide numeric locale and has to put it back before it ends.
 */
#include "platform/vcl/SysUtils.h"

#include <cfloat>
#include <clocale>
#include <limits>
#include <gtest/gtest.h>

TEST(FormatFloat, RoundsHalfAwayFromZeroAtEachPattern)
{
    struct Case { const char* pattern; double value; const char* text; };
    // Rounding follows the decimal digits and not the exact binary value: the double nearest to
    // 1.005 lies slightly below it, yet the result is 1.01. A carry may add a digit, as 99.9995
    // gives 100.000, and a negative value that rounds to zero loses its sign.
    const Case cases[] = {
        {"0", 2.5, "3"},          {"0", -2.5, "-3"},         {"0", 0.4, "0"},
        {"0.0", 0.05, "0.1"},     {"0.00", 1.005, "1.01"},   {"0.000", 10.0105, "10.011"},
        {"0.000", -0.0004, "0.000"}, {"0.0000", 3.14159265, "3.1416"}, {"0.00000", 1.0, "1.00000"},
        {"0.###", 1.5, "1.5"},    {"0.###", 2.0, "2"},       {"0.###", 0.12345, "0.123"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},           {"0.000", 99.9995, "100.000"},
        {"0.00E+00", 12345.0, "1.23E+04"},                   {"0.0;(0.0)", -1.25, "(1.3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

// A pattern parsed once formats every value as FormatFloat does, however
// many values it formats and in whatever order: the zero and negative
// sections, rounding half away from zero, exponents, literals, and the
// values a pattern cannot take (infinities, NaN, the empty pattern).
TEST(FloatPattern, FormatsEveryValueAsFormatFloatDoes)
{
    // Includes sections left empty, more than three sections, a semicolon inside quotes, which
    // must not split, and a quote that is not closed.
    const char* patterns[] = {
        "",         "0",           "0.000",       "0.00000",     "0.####",          "#.##",
        "#,##0.00", "000.0",       "0.00E+00",    "0.###E-0",    "##0.0E+000",      "0.0;(0.0)",
        "0.0;-0.0;'zero'",         "0.00;;'nil'", ";0.0",        "0.0;",            "'x'0.0\"y\"",
        "\"a;b\"0.0",              "$#,##0.00;($#,##0.00);\"-\"", "0.0;0.0;0.0;0.0", "'open",
    };
    const double values[] = {
        0.0,    -0.0,    0.5,     -0.5,   2.5,       -2.5,    0.05,    1.005,  10.0105, 99.9995, -99.9995,
        0.0004, -0.0004, 0.00049, 149.98, 150.0215,  1e-7,    -1e-7,   1e15,   1.5e20,  -1.5e20, 1234567.891,
        DBL_MAX, -DBL_MAX, 5e-324, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
    };
    for (const char* pattern : patterns) {
        const TFloatPattern parsed(pattern);
        // The second pass would show state that formatting left behind in the parsed pattern, for
        // example after an infinity.
        for (int pass = 0; pass < 2; ++pass)
            for (double v : values)
                EXPECT_EQ(parsed.Format(v), FormatFloat(pattern, v)) << "[" << pattern << "] " << v << " pass " << pass;
    }
}

// What the parsed form gives, pinned where each kind of section decides.
TEST(FloatPattern, TakesTheSectionThatFitsTheValue)
{
    struct Case { const char* pattern; double value; const char* text; };
    // The section is settled after rounding. With "0.0;-0.0;'zero'" the value -0.04 rounds to zero
    // and takes the third section, while -0.05 rounds to -0.1 and keeps the second. An empty
    // negative section falls back to the first with a minus sign, so -0.5 gives -0.50. "E-" writes
    // a sign just for negative exponents, "E+" for both.
    const Case cases[] = {
        {"0.000", -0.0004, "0.000"},         {"0.000", -0.0005, "-0.001"},     {"0.000", 2.0005, "2.001"},
        {"0.0;(0.0)", -1.25, "(1.3)"},      {"0.0;(0.0)", 1.25, "1.3"},       {"0.0;-0.0;'zero'", -0.04, "zero"},
        {"0.0;-0.0;'zero'", 0.0, "zero"},   {"0.0;-0.0;'zero'", -0.05, "-0.1"}, {"0.00;;'nil'", -0.5, "-0.50"},
        {"0.00;;'nil'", 0.001, "nil"},      {"0.00E+00", -12345.0, "-1.23E+04"}, {"0.00E-00", 0.00012345, "1.23E-04"},
        {"", 0.1, "0.1"},                   {"0.000", std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFloatPattern(c.pattern).Format(c.value), c.text) << c.pattern << " " << c.value;
}

TEST(FloatToStr, GivesShortestFormWithFifteenDigits)
{
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(-12.5), "-12.5");
    EXPECT_EQ(FloatToStr(100.0), "100");
    EXPECT_EQ(FloatToStr(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    // Small values stay in plain notation while the first significant digit is no further than the
    // fifth decimal place. One place further, 0.0000015 switches to an exponent, which is written
    // without padding or a plus sign.
    EXPECT_EQ(FloatToStr(0.000015), "0.000015");
    EXPECT_EQ(FloatToStr(0.0000015), "1.5E-6");
    EXPECT_EQ(FloatToStr(0.0001), "0.0001");
    EXPECT_EQ(FloatToStr(0.0), "0");
}

TEST(StrToFloat, ParsesInTheCLocaleAndRefusesBadText)
{
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -2e3 "), -2000.0);
    EXPECT_DOUBLE_EQ(StrToFloat("+.25"), 0.25);
    // The C library's strtod accepts "inf", "nan" and "0x10", so passing the text straight to it
    // would let these through. The comma is refused too, not taken as a decimal point.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "inf", "nan", "0x10", "-", "+-1", "--1"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWritesForTheExtremes)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    // Each of these is told apart from its neighbours by 15 digits, so it
    // must come back exactly.
    for (const double v : {DBL_MAX, -DBL_MAX, denormal, -denormal, 1000 * denormal, 1e308, -1e-300}) {
        // DBL_MAX is about 1.7976931348623157E308, and its 15-digit text ends in ...232E308,
        // slightly above the largest double. Plain conversion would overflow to infinity, so
        // reading has to bring exactly this rounded form back to DBL_MAX. The next 15-digit
        // number, ending in ...233, is refused below.
        const AnsiString text = FloatToStr(v);
        double back = 0.0;
        ASSERT_TRUE(TryStrToFloat(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
    // All 309 digits of a pattern, 15 of them significant.
    EXPECT_EQ(StrToFloat(FormatFloat("0.00", -DBL_MAX)), -DBL_MAX);
    // What lies beyond the 15-digit text of the largest double is no double.
    for (const char* beyond : {"1.79769313486233E308", "-1.7976931348624E308", "1E309", "1E400"})
        EXPECT_THROW(StrToFloat(beyond), EConvertError) << beyond;
}

TEST(StrToInt, ParsesDecimalAndHexAndRefusesOverflow)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x1A"), 26);
    // The literal needs LL because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(StrToInt("-2147483648"), -2147483648LL);
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1) << "hex is a 32-bit pattern";
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    // Decimal text stops at 2147483647, whereas hex may fill 32 bits and $100000000 needs a 33rd.
    // A sign after the hex prefix has to be refused explicitly, since strtol-like functions would
    // accept it there.
    for (const char* bad : {"", "4.2", "12a", "2147483648", "--5", "+-5", "$-5", "0x-5", "$100000000", "0x"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST(NumberText, StaysInCLocaleWhenTheProcessLocaleUsesCommas)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text behind the pointer may be overwritten by the next setlocale call, so it is copied
    // first.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(FormatFloat("0.00", 1.5), "1.50");
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_EQ(AnsiString::Format("%.2f", 2.25), "2.25");
    // The locale belongs to the whole process, and later tests would inherit the German one. The
    // EXPECT checks above do not return on a mismatch, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(AnsiString, AddressesOneBased)
{
    AnsiString s("Dravo Kerno");
    EXPECT_EQ(s.SubString(1, 5), "Dravo");
    EXPECT_EQ(s.SubString(7, 100), "Kerno");
    // The range covers positions 0, 1 and 2. Position 0 does not exist, so two characters remain.
    EXPECT_EQ(s.SubString(0, 3), "Dr");
    EXPECT_EQ(s.SubString(20, 2), "");
    EXPECT_EQ(s.Pos("Kerno"), 7);
    EXPECT_EQ(s.Pos("x"), 0);
    EXPECT_EQ(s[1], 'D');
    AnsiString t = s;
    // Deleting six characters from position 6 leaves "Dravo"; inserting at 6, one past its end,
    // appends.
    t.Delete(6, 6).Insert("!", 6);
    EXPECT_EQ(t, "Dravo!");
    EXPECT_EQ(AnsiString(12) + " mm", "12 mm");
    EXPECT_EQ(AnsiString("  a b ").Trim(), "a b");
}

TEST(IntToHex, PadsAndShowsNegativeIntsAsTheir32BitPattern)
{
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The width is a minimum, so 4 does not cut the eight digits of a 32-bit value. The LL
    // argument below gives sixteen.
    EXPECT_EQ(IntToHex(-1, 4), "FFFFFFFF");
    EXPECT_EQ(IntToHex(-2LL, 2), "FFFFFFFFFFFFFFFE");
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
}
