// The gray copy of a colour frame and the outline mask drawn with the
// Windows drawing functions.
#include "measureui/OutlineMask.h"

#include "imaging/QevImage.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Sizes the image and sets every pixel from the function, so a test knows the whole content before
// the mask is applied.
void Paint(QevImageBW8& image, int w, int h, const std::function<int(int, int)>& value)
{
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *image.PixelAddress(x, y) = static_cast<unsigned char>(value(x, y));
}

int At(const QevImageBW8& image, int x, int y) { return *image.PixelAddress(x, y); }

// The corners followed by their truncated mean, the seed point.
std::vector<TPoint> WithSeed(std::vector<TPoint> corners)
{
    // The mean is cut toward zero, not rounded: (10 + 50 + 10) / 3 = 23.33 gives 23. The list must
    // not be empty, since the sums are divided by its size.
    double sx = 0.0, sy = 0.0;
    for (const TPoint& p : corners) sx += p.x, sy += p.y;
    const double n = static_cast<double>(corners.size());
    corners.emplace_back(static_cast<int>(sx / n), static_cast<int>(sy / n));
    return corners;
}

// The values run from 1 to 250 and are never 0, so a pixel blanked by the mask cannot be mistaken
// for an untouched one.
int Gradient(int x, int y) { return 1 + (x + 3 * y) % 250; }

}  // namespace

TEST(ColorToGray, TakesTheTruncatedMeanOfTheThreeBytesAtTheFramesSize)
{
    QevImageC24 colour;
    colour.Resize(3, 2);
    // Indexed by x, then y, then byte. 10 + 20 + 31 = 61 gives 20 and 0 + 0 + 2 gives 0, so a
    // rounding mean would fail on the second.
    const unsigned char bytes[3][2][3] = {{{10, 20, 31}, {255, 255, 255}}, {{0, 0, 2}, {1, 1, 1}}, {{0, 0, 0}, {90, 0, 0}}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            unsigned char* p = reinterpret_cast<unsigned char*>(colour.PixelAddress(x, y));
            for (int i = 0; i < 3; ++i) p[i] = bytes[x][y][i];
        }
    QevImageBW8 gray;
    // Starts at another size on purpose: the conversion has to bring the gray image to the size of
    // the colour frame.
    gray.Resize(9, 9);
    ColorToGray(colour, gray);
    ASSERT_EQ(gray.GetWidth(), 3);
    ASSERT_EQ(gray.GetHeight(), 2);
    const int expected[3][2] = {{20, 255}, {0, 1}, {0, 30}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(At(gray, x, y), expected[x][y]) << x << "," << y;
}

TEST(OutlineMask, TriangleWithItsMeanInsideKeepsItsEdgesAndInside)
{
    // A right triangle: its edges run along row 10, column 10 and the
    // diagonal x + y = 60, so every pixel on or in it is known exactly.
    const std::vector<TPoint> outline = WithSeed({{10, 10}, {50, 10}, {10, 50}});
    // The seed decides which side is kept, so each shape first confirms where its seed lies.
    ASSERT_EQ(outline.back(), TPoint(23, 23));
    const auto inside = [](int x, int y) { return x >= 10 && y >= 10 && x + y <= 60; };

    QevImageBW8 mask;
    Paint(mask, 64, 64, [](int, int) { return 255; });
    // The count includes the seed, so a triangle passes four entries. On an all-white image the
    // result is the mask itself; on the gradient below it is the masked picture.
    ApplyOutlineMask(mask, outline.data(), static_cast<int32_t>(outline.size()));
    QevImageBW8 gray;
    Paint(gray, 64, 64, Gradient);
    ApplyOutlineMask(gray, outline.data(), static_cast<int32_t>(outline.size()));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(At(mask, x, y), inside(x, y) ? 255 : 0) << x << "," << y;
            ASSERT_EQ(At(gray, x, y), inside(x, y) ? Gradient(x, y) : 0) << x << "," << y;
        }
}

TEST(OutlineMask, ConcaveOutlineWithItsMeanOutsideFillsTheOutside)
{
    // A U open at the bottom; the corner mean (50, 55) lies in its notch.
    const std::vector<TPoint> outline =
        WithSeed({{10, 10}, {90, 10}, {90, 90}, {70, 90}, {70, 30}, {30, 30}, {30, 90}, {10, 90}});
    // The sums are 400 and 440 over eight corners, hence (50, 55). The notch is open at the
    // bottom, so a fill from there runs out around the whole U and reaches everything but its
    // inside.
    ASSERT_EQ(outline.back(), TPoint(50, 55));
    QevImageBW8 gray;
    Paint(gray, 100, 100, Gradient);
    ApplyOutlineMask(gray, outline.data(), static_cast<int32_t>(outline.size()));
    // Inside the U: 0; outside it and on its outline: unchanged.
    for (TPoint p : {TPoint(20, 50), TPoint(80, 50), TPoint(50, 20), TPoint(11, 89), TPoint(71, 31)})
        EXPECT_EQ(At(gray, p.x, p.y), 0) << p.x << "," << p.y;
    // The first two points are in the notch, the next three outside the U, and the last four on
    // its outline.
    for (TPoint p : {TPoint(50, 50), TPoint(50, 89), TPoint(95, 95), TPoint(0, 0), TPoint(99, 5), TPoint(10, 50),
                     TPoint(30, 60), TPoint(70, 90), TPoint(50, 30)})
        EXPECT_EQ(At(gray, p.x, p.y), Gradient(p.x, p.y)) << p.x << "," << p.y;
}

TEST(OutlineMask, SeedOnTheOutlineLeavesOnlyTheOutline)
{
    const std::vector<TPoint> outline = WithSeed({{10, 20}, {30, 20}, {50, 20}});
    // The three corners lie on one row, so their mean falls on the line itself. The fill has
    // nowhere to spread, and only row 20 from column 10 to 50 survives.
    ASSERT_EQ(outline.back(), TPoint(30, 20));
    QevImageBW8 mask;
    Paint(mask, 64, 40, [](int, int) { return 255; });
    ApplyOutlineMask(mask, outline.data(), static_cast<int32_t>(outline.size()));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(At(mask, x, y), y == 20 && x >= 10 && x <= 50 ? 255 : 0) << x << "," << y;
}

TEST(OutlineMask, FewerThanFourEntriesChangeNothing)
{
    // Two corners and the seed make three entries, one short of a triangle with its seed.
    const std::vector<TPoint> outline = WithSeed({{10, 10}, {50, 10}});
    QevImageBW8 gray;
    Paint(gray, 64, 64, Gradient);
    ApplyOutlineMask(gray, outline.data(), static_cast<int32_t>(outline.size()));
    // The count would be enough here, so it is the missing array that makes the call do nothing.
    ApplyOutlineMask(gray, nullptr, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(At(gray, x, y), Gradient(x, y));
    QevImageBW8 empty;
    const std::vector<TPoint> triangle = WithSeed({{1, 1}, {5, 1}, {1, 5}});
    // An image that was never given a size must stay without one.
    ApplyOutlineMask(empty, triangle.data(), 4);
    EXPECT_EQ(empty.GetWidth(), 0);
}

TEST(MaskDrawing, StartsAsTheImageAndReadsTheDrawingBackIntoIt)
{
    QevImageBW8 image;
    Paint(image, 7, 5, Gradient);
    TMaskDrawing drawing;
    HDC dc = BeginMaskDrawing(drawing, image);
    ASSERT_NE(dc, nullptr);
    // A negative height means the rows run from top to bottom, as in the image. The image size of
    // 35 is 7 * 5 pixels at one byte each, and every palette entry is the gray of its own index.
    EXPECT_EQ(drawing.MaskBitmapInfo.bmiHeader.biHeight, -5);
    EXPECT_EQ(drawing.MaskBitmapInfo.bmiHeader.biSizeImage, 35u);
    EXPECT_EQ(drawing.MaskLogPalette.palNumEntries, 256);
    EXPECT_EQ(drawing.MaskLogPalette.palPalEntry[77].peGreen, 77);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(dc->Pixels(x, y), RGB(Gradient(x, y), Gradient(x, y), Gradient(x, y)));
    HGDIOBJ before = SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    MoveToEx(dc, 0, 2, nullptr);
    // LineTo leaves out its end point, so drawing to x = 7 covers columns 0 to 6, the full width.
    LineTo(dc, 7, 2);
    // A pen must not be deleted while it is selected, so the old one goes back first and
    // SelectObject returns the pen to delete.
    DeleteObject(SelectObject(dc, before));
    // Copies the drawing into the image and gives up the handles, which is why all three are null
    // afterwards.
    EndMaskDrawing(drawing, image);
    EXPECT_EQ(drawing.MaskDC, nullptr);
    EXPECT_EQ(drawing.MaskBitmap, nullptr);
    EXPECT_EQ(drawing.MaskPalette, nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(At(image, x, y), y == 2 ? 0 : Gradient(x, y)) << x << "," << y;
}
