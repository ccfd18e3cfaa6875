// Image lists: strips cut into pictures, transparency, drawing by index.
#include "platform/vcl/ImgList.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A strip of pictures 0 .. n-1, picture i filled with colours[i], a white
// frame around each.
void FillStrip(TBitmap& b, const std::vector<TColor>& colours, int size = 16)
{
    // The strip is as wide as all pictures together, so three colours at size 16 give 48 x 16.
    b.SetSize(static_cast<int>(colours.size()) * size, size);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int x = static_cast<int>(i) * size;
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(TRect(x, 0, x + size, size));
        b.Canvas()->Brush()->SetColor(colours[i]);
        // The frame is 2 pixels wide: at size 16 the colour covers pixels 2 to 13 and the centre
        // (8, 8) is well inside it.
        b.Canvas()->FillRect(TRect(x + 2, 2, x + size - 2, size - 2));
    }
}

}  // namespace

TEST(ImageList, AddCutsTheStripIntoAsManyPicturesAsItsWidthHolds)
{
    TImageList list(nullptr);
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    TBitmap strip;
    FillStrip(strip, {clRed, clLime, clBlue});
    strip.SetWidth(56);  // three and a half pictures
    EXPECT_EQ(list.Add(&strip, nullptr), 0);
    EXPECT_EQ(list.Count(), 3);
    // Add returns the index of the first picture it added, so the second strip starts at 3.
    EXPECT_EQ(list.Add(&strip, nullptr), 3);
    EXPECT_EQ(list.Count(), 6);
    TBitmap narrow;
    narrow.SetSize(10, 16);
    // A strip narrower than one picture adds nothing, returns -1 and does not count as a change.
    EXPECT_EQ(list.Add(&narrow, nullptr), -1);
    TBitmap picture;
    ASSERT_TRUE(list.GetBitmap(4, &picture));
    EXPECT_EQ(picture.Width(), 16);
    // Picture 4 is the second one of the second strip, 3 + 1, hence lime.
    EXPECT_EQ(picture.Canvas()->Pixels(8, 8), clLime);
    EXPECT_FALSE(list.GetBitmap(6, &picture));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // The three changes are the two successful adds and the Clear.
    EXPECT_EQ(changes, 3);
    // A new size empties the list.
    list.Add(&strip, nullptr);
    list.SetWidth(48);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, DrawShowsThePictureAndAnIndexOutsideDrawsNothing)
{
    TImageList list(nullptr);
    TBitmap strip;
    FillStrip(strip, {clRed, clBlue});
    list.AddMasked(&strip, clWhite);
    TBitmap target;
    target.SetSize(40, 40);
    target.Canvas()->Brush()->SetColor(clYellow);
    target.Canvas()->FillRect(TRect(0, 0, 40, 40));
    // A deep copy, so that later drawing cannot alter the picture compared against.
    const QImage before = target.Image().copy();
    // With two pictures in the list, 2 is the first index past the end.
    for (int index : {2, 9, -1}) {
        list.Draw(target.Canvas(), 10, 10, index);
        EXPECT_EQ(target.Image(), before) << index;
    }
    list.Draw(target.Canvas(), 10, 10, 1);
    // Drawn at (10, 10), the picture has its centre (8, 8) at (18, 18).
    EXPECT_EQ(target.Canvas()->Pixels(18, 18), clBlue);
    // The white frame is the mask colour: the yellow stays there.
    EXPECT_EQ(target.Canvas()->Pixels(10, 10), clYellow);
    // Column 9 lies just left of the picture and must not be touched.
    EXPECT_EQ(target.Canvas()->Pixels(9, 18), clYellow);
}

TEST(ImageList, AddWithAMaskLeavesTheMasksWhitePixelsTransparent)
{
    TImageList list(nullptr);
    TBitmap picture;
    FillStrip(picture, {clRed});
    TBitmap mask;
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(TRect(0, 0, 16, 16));
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(TRect(0, 0, 8, 16));  // the left half shows what lies below
    list.Add(&picture, &mask);
    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas()->Brush()->SetColor(clGreen);
    target.Canvas()->FillRect(TRect(0, 0, 16, 16));
    list.Draw(target.Canvas(), 0, 0, 0);
    // x = 4 is in the white half of the mask and shows the green below; x = 12 is in the black
    // half and shows the picture.
    EXPECT_EQ(target.Canvas()->Pixels(4, 8), clGreen);
    EXPECT_EQ(target.Canvas()->Pixels(12, 8), clRed);
}
