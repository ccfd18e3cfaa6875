/*
 * Runs the pixel operations of QevImage on small images and compares every result with values
 * written out or recomputed from the pixel coordinates. Row and Values turn number lists into a
 * grey image and back, so that expectations read as plain lists. Regions attached to a parent
 * image work on the parent's own pixels, which is why writes through a region are checked in the
 * whole image. GetElapsedMs also tells the outcome of the copies and of Invert: 0 after a
 * completed call, as the test clock stands still, and -1 after a refused one.
 */
#include "imaging/QevImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A one-row grey image holding the given values.
void Row(QevImageBW8& image, std::initializer_list<int> values)
{
    image.Resize(static_cast<int>(values.size()), 1);
    int x = 0;
    for (int v : values) *image.PixelAddress(x++, 0) = static_cast<unsigned char>(v);
}

// Flattens the pixels row by row, top row first, through PixelAddress, so padding bytes never
// enter the list. Taking the region type lets the same helper read a whole image or a part of one.
std::vector<int> Values(QevROIBW8& image)
{
    std::vector<int> out;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) out.push_back(*image.PixelAddress(x, y));
    return out;
}

}  // namespace

TEST(QevImageOperations, ThresholdComparesStrictlyInEachMode)
{
    struct Case {
        // The limits themselves fall outside: in mode 3 with 50 and 100, the levels 51 and 99
        // become 255 while 50 and 100 become 0.
        int mode, low, high;
        std::vector<int> expected;
    };
    // Over the values 0, 49, 50, 51, 99, 100, 101, 255.
    const Case cases[] = {
        {1, 0, 100, {0, 0, 0, 0, 0, 0, 255, 255}},
        {1, 200, 100, {0, 0, 0, 0, 0, 0, 255, 255}},  // low plays no part
        {2, 100, 0, {255, 255, 255, 255, 255, 0, 0, 0}},
        {3, 50, 100, {0, 0, 0, 255, 255, 0, 0, 0}},
        {4, 50, 100, {0, 49, 50, 51, 99, 100, 101, 255}},  // unknown mode: unchanged
        {0, 50, 100, {0, 49, 50, 51, 99, 100, 101, 255}},
    };
    for (const Case& c : cases) {
        QevImageBW8 image;
        Row(image, {0, 49, 50, 51, 99, 100, 101, 255});
        QevImage op;
        op.Threshold(&image, c.mode, c.low, c.high);
        EXPECT_EQ(Values(image), c.expected) << "mode " << c.mode;
        EXPECT_EQ(op.GetElapsedMs(), 0);  // a duration, on the test clock that stands still
    }
    QevImage op;
    // A null image still reports 0 here, unlike the copies and Invert, which report -1 for a null
    // argument.
    op.Threshold(nullptr, 1, 0, 0);
    EXPECT_EQ(op.GetElapsedMs(), 0);  // a duration, on the test clock that stands still
}

TEST(QevImageOperations, ThresholdAndFillTouchOnlyTheRegion)
{
    QevImageBW8 image;
    image.Resize(6, 4);
    QevImage op;
    op.Fill(&image, 120);
    QevROIBW8 region;
    ASSERT_TRUE(region.AttachToParent(&image));
    // Placement is left, top, width, height within the parent: columns 1 to 3 of rows 1 and 2.
    // Their level 120 exceeds 100 and becomes 255.
    region.SetPlacement(1, 1, 3, 2);
    op.Threshold(&region, 1, 0, 100);
    // Moves the same region to columns 4 and 5 of rows 2 and 3, right beside the thresholded
    // block, so a write one pixel too wide in either step would show.
    region.SetPlacement(4, 2, 2, 2);
    op.Fill(&region, 7);
    const std::vector<int> expected{
        120, 120, 120, 120, 120, 120,  //
        120, 255, 255, 255, 120, 120,  //
        120, 255, 255, 255, 7,   7,    //
        120, 120, 120, 120, 7,   7,
    };
    EXPECT_EQ(Values(image), expected);
    // Padding bytes after each row stay 0.
    EXPECT_EQ(image.PixelAddress(0, 0)[6], 0);
    EXPECT_EQ(image.PixelAddress(0, 0)[7], 0);
}

TEST(QevImageOperations, CopyBW8SizesTheTargetAndCopiesPaddingToo)
{
    QevImageBW8 source;
    source.Resize(5, 3);
    unsigned char* bits = source.PixelAddress(0, 0);
    // Each row of 5 pixels occupies 8 bytes, so 3 rows make 24. Numbering them all marks the
    // padding too: bytes 5 to 7 hold 6, 7 and 8 and must arrive in the target.
    for (int i = 0; i < 24; ++i) bits[i] = static_cast<unsigned char>(i + 1);
    QevImageBW8 target;
    QevImage op;
    op.CopyBW8(&source, &target);
    EXPECT_EQ(op.GetElapsedMs(), 0);  // a duration, on the test clock that stands still
    ASSERT_EQ(target.GetWidth(), 5);
    ASSERT_EQ(target.GetHeight(), 3);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(target.PixelAddress(0, 0)[i], i + 1) << i;

    // The same object just reported 0, so -1 shows that a refused call overwrites the earlier
    // result.
    op.CopyBW8(&source, nullptr);
    EXPECT_EQ(op.GetElapsedMs(), -1);
    op.CopyBW8(nullptr, &target);
    EXPECT_EQ(op.GetElapsedMs(), -1);
}

TEST(QevImageOperations, CopyBW8ToC24WritesEachGreyLevelIntoTheThreeBytesOfItsPixel)
{
    // Widths whose rows are padded differently in the two images.
    for (const int width : {5, 4, 7}) {
        QevImageBW8 source;
        source.Resize(width, 3);
        // The levels differ for every pixel and stay within a byte, the largest being 40 * 2 + 6 +
        // 1 = 87 at width 7. A shifted column or row therefore cannot pass unnoticed.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) *source.PixelAddress(x, y) = static_cast<unsigned char>(40 * y + x + 1);
        QevImageC24 target;
        // Starts narrower and taller than any source, so the conversion has to resize the target
        // in both directions.
        target.Resize(2, 9);
        QevImage op;
        op.CopyBW8ToC24(&source, &target);
        EXPECT_EQ(op.GetElapsedMs(), 0);
        ASSERT_EQ(target.GetWidth(), width);
        ASSERT_EQ(target.GetHeight(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                const QevC24 px = *reinterpret_cast<const QevC24*>(target.PixelAddress(x, y));
                const int g = 40 * y + x + 1;
                EXPECT_EQ(std::vector<int>({px.Blue, px.Green, px.Red}), std::vector<int>({g, g, g}))
                    << width << ": " << x << "," << y;
            }
    }
    QevImageBW8 empty;
    QevImageC24 target;
    QevImage op;
    // An image that was never sized is a valid source: the target becomes empty too.
    op.CopyBW8ToC24(&empty, &target);
    EXPECT_EQ(target.GetWidth(), 0);
    op.CopyBW8ToC24(nullptr, &target);
    EXPECT_EQ(op.GetElapsedMs(), -1);
    op.CopyBW8ToC24(&empty, nullptr);
    EXPECT_EQ(op.GetElapsedMs(), -1);
}

TEST(QevImageOperations, CopyC24SizesTheTargetAndCopiesThePixels)
{
    QevImageC24 source;
    source.Resize(3, 2);
    *reinterpret_cast<QevC24*>(source.PixelAddress(2, 1)) = {1, 2, 3};
    QevImageC24 target;
    target.Resize(10, 10);
    QevImage op;
    op.CopyC24(&source, &target);
    ASSERT_EQ(target.GetWidth(), 3);
    ASSERT_EQ(target.GetHeight(), 2);
    // The marked pixel is the last one of the last row, which a copy that stops early or steps
    // rows wrongly would miss.
    const QevC24 px = *reinterpret_cast<const QevC24*>(target.PixelAddress(2, 1));
    EXPECT_EQ(px.Blue, 1);
    EXPECT_EQ(px.Green, 2);
    EXPECT_EQ(px.Red, 3);
    op.CopyC24(nullptr, &target);
    EXPECT_EQ(op.GetElapsedMs(), -1);
}

TEST(QevImageOperations, CopyRowsAndInvertNeedEqualSizes)
{
    QevImageBW8 image;
    image.Resize(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(x + 3 * y);
    // a and b do not overlap, so writing one leaves the other intact. taller shares b's origin but
    // has one row more, which makes its size unequal to a's.
    QevROIBW8 a, b, taller;
    ASSERT_TRUE(a.AttachToParent(&image));
    ASSERT_TRUE(b.AttachToParent(&image));
    ASSERT_TRUE(taller.AttachToParent(&image));
    a.SetPlacement(0, 0, 10, 10);
    b.SetPlacement(15, 15, 10, 10);
    taller.SetPlacement(15, 15, 10, 11);

    QevImage op;
    // taller covers all of b, so this one snapshot also proves that the refused copy into b wrote
    // nothing.
    const std::vector<int> before = Values(taller);
    op.CopyRows(&a, &taller);
    EXPECT_EQ(op.GetElapsedMs(), -1);
    op.Invert(&a, &taller);
    EXPECT_EQ(op.GetElapsedMs(), -1);
    op.CopyRows(nullptr, &b);
    EXPECT_EQ(op.GetElapsedMs(), -1);
    EXPECT_EQ(Values(taller), before);

    op.CopyRows(&a, &b);
    EXPECT_EQ(op.GetElapsedMs(), 0);  // a duration, on the test clock that stands still
    EXPECT_EQ(Values(b), Values(a));

    op.Invert(&a, &b);
    EXPECT_EQ(*b.PixelAddress(0, 0), 255);  // 0 -> 255
    EXPECT_EQ(*b.PixelAddress(4, 2), 245);  // 10 -> 245
    *a.PixelAddress(1, 1) = 200;
    // Source and target may be the same region: 200 turns into 255 - 200 = 55.
    op.Invert(&a, &a);  // in place
    EXPECT_EQ(*a.PixelAddress(1, 1), 55);
}

TEST(QevImageOperations, ThresholdOfEveryLevelInAWideRegionFollowsTheRule)
{
    // Every grey level, in a region of odd width inside a larger image, for
    // limits inside, at and beyond the ends of the level range.
    struct Case { int mode, low, high; };
    // Limits may lie outside 0 to 255 and must not be cut to a byte: 300 would wrap to 44 and mode
    // 1 would then set levels 45 and up, where none may be set. Mode 3 with 99 and 100, or with
    // 100 and 50, has no level between its limits and clears the whole region.
    const Case cases[] = {{1, 0, 0},     {1, 0, 128},  {1, 0, 254},  {1, 0, 255},  {1, 0, -1},   {1, 0, 300},
                          {2, 1, 0},     {2, 128, 0},  {2, 255, 0},  {2, 256, 0},  {2, 0, 0},    {2, -5, 0},
                          {3, 50, 100},  {3, 99, 100}, {3, -1, 256}, {3, -7, 10},  {3, 250, 400}, {3, 100, 50},
                          {3, 0, 255},   {3, 254, 255}};
    for (const Case& c : cases) {
        QevImageBW8 image;
        image.Resize(301, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 301; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>((x + 37 * y) % 256);
        QevROIBW8 region;
        ASSERT_TRUE(region.AttachToParent(&image));
        // 293 columns exceed the 256 levels, so each row of the region holds every level at least
        // once. The odd left edge and width leave a border on all sides, which must keep its
        // values.
        region.SetPlacement(3, 1, 293, 3);
        QevImage op;
        op.Threshold(&region, c.mode, c.low, c.high);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 301; ++x) {
                const int v = (x + 37 * y) % 256;
                const bool inside = x >= 3 && x < 296 && y >= 1 && y < 4;
                // Works on int, so limits beyond the byte range compare by their true value.
                const bool on = c.mode == 1 ? v > c.high : c.mode == 2 ? v < c.low : c.low < v && v < c.high;
                const int expected = inside ? (on ? 255 : 0) : v;
                ASSERT_EQ(*image.PixelAddress(x, y), expected)
                    << "mode " << c.mode << " " << c.low << ".." << c.high << " at " << x << "," << y;
            }
    }
}
