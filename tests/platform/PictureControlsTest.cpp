// Controls that show pictures and canvases: the image, the paint box, a grid
// drawing its own cells, and fonts on screen.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the screen shows of a control.
QImage Shown(const TControl& control) { return control.Widget()->grab().toImage(); }

// Each call grabs the whole control again, so the pixel comes from a fresh rendering and not from
// an earlier one. Packing the channels with RGB makes the result comparable with colour constants
// such as clRed; alpha is dropped.
TColor ShownPixel(const TControl& control, int x, int y)
{
    const QColor c = Shown(control).pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace

TEST(Image, CanvasDrawsOnABitmapOfTheControlsSizeAndTheScreenShowsIt)
{
    TForm form(nullptr);
    form.Show();
    TImage image(&form, &form);
    image.SetBounds(0, 0, 64, 48);
    // No picture has been set, so asking for the canvas is what gives the image a bitmap to draw
    // on. It takes the control's size at that moment, which is why SetBounds comes first.
    TCanvas* canvas = image.Canvas();
    EXPECT_EQ(image.Picture()->Width(), 64);
    EXPECT_EQ(image.Picture()->Height(), 48);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, 64, 48));
    canvas->SetPixels(10, 20, clRed);
    EXPECT_EQ(canvas->Pixels(10, 20), clRed);
    EXPECT_EQ(ShownPixel(image, 10, 20), clRed);
    EXPECT_EQ(ShownPixel(image, 30, 30), clBlue);
}

TEST(Image, AutoSizeTakesThePictureSizeAndCenterPlacesIt)
{
    TForm form(nullptr);
    TImage image(&form, &form);
    image.SetBounds(0, 0, 100, 100);
    TBitmap bitmap;
    bitmap.SetSize(40, 20);
    image.Picture()->SetBitmap(&bitmap);
    image.SetCenter(true);
    // The 40 by 20 bitmap is centred in 100 by 100: left is (100 - 40) / 2 = 30 and top is (100 -
    // 20) / 2 = 40.
    EXPECT_EQ(image.PictureRect(), TRect(30, 40, 70, 60));
    image.SetStretch(true);
    // Centring is still on here, so this also checks that stretching takes precedence over it.
    EXPECT_EQ(image.PictureRect(), TRect(0, 0, 100, 100));
    image.SetAutoSize(true);
    bitmap.SetSize(640, 480);
    image.Picture()->SetBitmap(&bitmap);
    // With AutoSize on, the control itself grows from 100 by 100 to the size of the new bitmap.
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
}

TEST(PaintBox, OnPaintDrawsWhatTheScreenShows)
{
    TForm form(nullptr);
    form.Show();
    TPaintBox box(&form, &form);
    box.SetBounds(0, 0, 50, 40);
    int paints = 0;
    box.OnPaint = [&](TObject* sender) {
        ++paints;
        auto* b = static_cast<TPaintBox*>(sender);
        b->Canvas()->Brush()->SetColor(clLime);
        // Only the left half is filled, so x = 5 shows the handler's lime and x = 40 the untouched
        // background.
        b->Canvas()->FillRect(TRect(0, 0, 25, 40));
    };
    EXPECT_EQ(ShownPixel(box, 5, 5), clLime);
    EXPECT_EQ(ShownPixel(box, 40, 5), clWhite);
    // Only a lower limit is checked, because each grab may run the handler again.
    EXPECT_GE(paints, 1);
    box.Paint();
    EXPECT_EQ(box.Canvas()->Pixels(5, 5), clLime);
}

TEST(StringGrid, OnDrawCellPaintsOverTheOrdinaryCell)
{
    TForm form(nullptr);
    form.Show();
    TStringGrid grid(&form, &form);
    grid.SetBounds(0, 0, 300, 200);
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetFixedCols(0);
    // Without fixed rows, row 0 is an ordinary cell too, so only the handler's own row test sets
    // it apart from row 1.
    grid.SetFixedRows(0);
    grid.SetCell(3, 0, "Surpasses Tolerance");
    grid.SetCell(3, 1, "0.020");
    std::vector<TRect> drawn;
    grid.OnDrawCell = [&](TObject* sender, int col, int row, TRect rect, TGridDrawState) {
        auto* g = static_cast<TStringGrid*>(sender);
        if (col == 3 && row == 1)
            drawn.push_back(rect);
        if (col == 3 && row >= 1 && !g->Cells(col, row).IsEmpty()) {
            // The old brush colour is put back after the cell, or the red would carry over to
            // whatever is drawn with this canvas next.
            const TColor old = g->Canvas()->Brush()->Color();
            g->Canvas()->Brush()->SetColor(clRed);
            g->Canvas()->FillRect(rect);
            g->Canvas()->TextOut(rect.Left, rect.Top, g->Cells(col, row));
            g->Canvas()->Brush()->SetColor(old);
        }
    };
    const TRect cell = grid.CellRect(3, 1);
    ASSERT_GT(cell.Width(), 0);
    // The viewport is grabbed instead of the whole table, so that pixel positions in the image
    // match the coordinates of CellRect.
    const QImage shown = static_cast<QTableWidget*>(grid.Widget())->viewport()->grab().toImage();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), cell);
    // Three pixels in from the bottom right corner keeps clear of the cell's edge and of the text,
    // which starts at the top left.
    const QColor inside = shown.pixelColor(cell.Right - 3, cell.Bottom - 3);
    EXPECT_EQ(RGB(inside.red(), inside.green(), inside.blue()), clRed);
    const TRect header = grid.CellRect(3, 0);
    const QColor headerPixel = shown.pixelColor(header.Right - 3, header.Bottom - 3);
    EXPECT_NE(RGB(headerPixel.red(), headerPixel.green(), headerPixel.blue()), clRed);
}

TEST(Control, FontChangesReachTheScreen)
{
    TForm form(nullptr);
    form.Show();
    TLabel label(&form, &form);
    label.SetCaption("0.000");
    // A negative height gives the character size in pixels, so -20 must arrive as a pixel size of
    // 20.
    label.Font()->SetHeight(-20);
    label.Font()->SetColor(clRed);
    label.Font()->SetStyle(TFontStyles() << fsBold);
    Shown(label);  // a paint takes the font over
    const QFont font = label.Widget()->font();
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(label.Widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}
