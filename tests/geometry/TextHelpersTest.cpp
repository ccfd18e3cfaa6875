/*
 * Checks the helpers that turn numbers into display text, filter typed keys and clear an image.
 * The text and key helpers run over tables of cases, each with a PrintTo that gives GoogleTest a
 * readable form of the case.
 */
#include "geometry/TextHelpers.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <string>

struct DmsCase {
    double Angle;
    const char* Text;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// DmsCase. Ten digits are needed because the default six would round 1.515625.
static void PrintTo(const DmsCase& c, std::ostream* os) { *os << "Angle" << std::setprecision(10) << c.Angle; }

class DegreesMinutesSeconds : public ::testing::TestWithParam<DmsCase> {};

TEST_P(DegreesMinutesSeconds, TruncatesEachPartTowardZero)
{
    EXPECT_EQ(FormatDegMinSec(GetParam().Angle).str(), GetParam().Text);
}

// 1.515625 degrees leave 30.9375 minutes, cut to 30, and 0.9375 * 60 = 56.25 seconds, cut to 56.
// Each part carries its own sign, so -0.5 shows the minus only at the minutes.
INSTANTIATE_TEST_SUITE_P(Angles, DegreesMinutesSeconds,
                         ::testing::Values(DmsCase{1.515625, "1. 30' 56'' "}, DmsCase{-0.5, "0. -30' 0'' "},
                                           DmsCase{0.0, "0. 0' 0'' "}, DmsCase{45.5, "45. 30' 0'' "},
                                           DmsCase{-1.515625, "-1. -30' -56'' "},
                                           DmsCase{359.999, "359. 59' 56'' "}));

TEST(PaddedNumber, PutsTwoBlanksPerMissingCharacterBeforeShortTexts)
{
    // The full width is ten characters: "1.500" has five, so 2 * 5 = 10 blanks go in front. Texts
    // of ten or more get none and are not cut.
    EXPECT_EQ(FormatPaddedNumber(1.5f, "0.000").str(), std::string(10, ' ') + "1.500");
    EXPECT_EQ(FormatPaddedNumber(-123.25f, "0.00").str(), std::string(6, ' ') + "-123.25");
    EXPECT_EQ(FormatPaddedNumber(1234567.5f, "0.00").str(), "1234567.50");
    EXPECT_EQ(FormatPaddedNumber(12345678.0f, "0.000").str(), "12345678.000");
}

struct KeyCase {
    const char* Text;
    char Key;
    // What the key has become after the call; 0 means it was swallowed.
    char Result;
};

static void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "Text" << (*c.Text ? c.Text : "Empty") << "_Key_";
    switch (c.Key) {
    case '.': *os << "Dot"; break;
    case '-': *os << "Minus"; break;
    case ' ': *os << "Space"; break;
    case 8: *os << "Backspace"; break;
    default: *os << c.Key; break;
    }
}

class NumericKeyFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumericKeyFilter, LetsOnlyNumberKeysThrough)
{
    char key = GetParam().Key;
    FilterNumericKey(GetParam().Text, key);
    EXPECT_EQ(key, GetParam().Result);
}

// A digit after a lone "0" or "-0" turns into the decimal point, and a second point is dropped.
// With an empty text even a letter passes.
INSTANTIATE_TEST_SUITE_P(Keys, NumericKeyFilter,
                         ::testing::Values(KeyCase{"12", 'a', 0}, KeyCase{"1.5", '.', 0}, KeyCase{"0", '7', '.'},
                                           KeyCase{"", 'a', 'a'}, KeyCase{"-", '-', 0}, KeyCase{"-0", '5', '.'},
                                           KeyCase{"0", '.', '.'}, KeyCase{"12", '.', '.'}, KeyCase{"12", '9', '9'},
                                           KeyCase{"12", '-', '-'}, KeyCase{"12", 8, 8}, KeyCase{"-", '3', '3'},
                                           KeyCase{"0.5", '.', 0}, KeyCase{"1", ' ', 0}));

TEST(ClearImage, ResizesTheBitmapAndFillsItWithTheColour)
{
    TImage image(nullptr);
    image.SetWidth(10);
    image.SetHeight(10);
    // This pixel has to be painted over as well; the checks below also reach the last corner,
    // outside the old 10 by 10 area.
    image.Canvas()->SetPixels(1, 1, clRed);
    ClearImage(&image, 30, 20, clBlue);
    TBitmap* bitmap = image.Picture()->Bitmap();
    EXPECT_EQ(bitmap->Width(), 30);
    EXPECT_EQ(bitmap->Height(), 20);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {29, 19}, {15, 10}})
        EXPECT_EQ(bitmap->Canvas()->Pixels(x, y), clBlue) << x << "," << y;
}
