// The fit-all view, the zoom box and the box selection, driven by the
// operator's mouse on the feature view.
#include "DocumentForm.h"

#include <cmath>

using docform::DocumentFormTest;

namespace {

// The pick picture holds an element's index at the pixels where it can be picked, and this value
// where there is none.
constexpr TColor White = 0xFFFFFF;

// The machine point a pixel of the feature view shows.
double MachineX(const TGeometricSet& d, int u) { return d.Grid.GetOriginX() + u * ViewScale; }
// Pixel rows grow downwards and machine Y grows upwards, hence the minus: with the origin at 207
// and scale 1, row 187 shows Y = 20.
double MachineY(const TGeometricSet& d, int v) { return d.Grid.GetOriginY() - v * ViewScale; }

}  // namespace

TEST_F(DocumentFormTest, ZoomBoxTooLargeToEnlargeShowsTheBoxAtTheNormalPictureSize)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    const double fitScale = ViewScale;
    // 40 pixels wide: the whole fit rectangle would take 495 * 495 / 40,
    // about 6100 pixels, at the new scale.
    const QPoint a(100, 200), b(140, 210);
    // Worked out before the drag, because the zoom changes both the scale and the grid origin that
    // these conversions read.
    const double left = MachineX(doc, a.x()), right = MachineX(doc, b.x());
    const double top = MachineY(doc, a.y()), bottom = MachineY(doc, b.y());
    doc.SelectMode = SelectZoomBox;
    Drag(a, b);

    // ZoomState is 0 for the fit-all view, 1 for an enlarged picture inside the scroll box, and 2
    // for a box shown at the normal picture size.
    EXPECT_EQ(doc.ZoomState, 2);
    EXPECT_EQ(doc.SelectMode, SelectNothing);
    EXPECT_EQ(InspectImg->Width(), 495);
    EXPECT_EQ(InspectImg->Height(), 414);
    EXPECT_EQ(InspectImg->Picture()->Width(), 495);
    // The box is 40 x 10 pixels, so its width decides the scale: what filled 40 pixels now fills
    // 495.
    EXPECT_NEAR(ViewScale, 40 * fitScale / 495, 1e-12);
    // The box's centre is at the centre of the view, give or take the two
    // truncations toward zero of its pixel.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    EXPECT_NEAR((cx - doc.Grid.GetOriginX()) / ViewScale, 247.5, 2.0);
    EXPECT_NEAR((doc.Grid.GetOriginY() - cy) / ViewScale, 207, 2.0);
    EXPECT_EQ(CountColour(HighlightColor), 0);
}

TEST_F(DocumentFormTest, ZoomBoxEnlargesThePictureScrollsToTheBoxAndHoldsTheViewForNewElements)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    const double fitScale = ViewScale;
    const double x0 = doc.Grid.GetOriginX(), y0 = doc.Grid.GetOriginY();
    // 80 pixels wide: about 3060 x 2560 pixels for the whole fit rectangle.
    doc.SelectMode = SelectZoomBox;
    // Dragged from the lower right to the upper left; the box is still columns 100 to 180 and rows
    // 150 to 160.
    Drag(QPoint(180, 160), QPoint(100, 150));

    ASSERT_EQ(doc.ZoomState, 1);
    const double s = ViewScale;
    EXPECT_NEAR(s, 80 * fitScale / 495, 1e-12);
    const int w = InspectImg->Width(), h = InspectImg->Height();
    // The fit rectangle is 110 units wide, the 100 between the points plus a tenth. The scale
    // shrinks by 495 / 80 = 6.1875, so the picture grows to about 3063 x 2562 pixels.
    EXPECT_NEAR(w, 110 / s, 1.0);
    EXPECT_NEAR(h, 414 * fitScale / s, 1.0);
    EXPECT_EQ(InspectionBackImage1->Width(), w);
    EXPECT_EQ(InspectImg->Picture()->Width(), w);
    EXPECT_EQ(::ViewWidth, w);
    EXPECT_EQ(::ViewHeight, h);
    // Same view corner; the scroll box shows the box's top left corner.
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginX(), x0);
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginY(), y0);
    // The box's old corner times the enlargement: 100 * 6.1875 = 618.75 and 150 * 6.1875 = 928.1,
    // with a pixel allowed for rounding.
    EXPECT_NEAR(ViewScrollBox->HorzScrollBar()->Position(), 100 * 495 / 80.0, 1.0);
    EXPECT_NEAR(ViewScrollBox->VertScrollBar()->Position(), 150 * 495 / 80.0, 1.0);
    const TPoint2D& second = static_cast<const TPoint2D&>(*doc.Elements[1]);
    // The pick picture must have grown with the visible one, or this pixel would not find the
    // element.
    EXPECT_EQ(PickPixel(second.GetPixelX(), second.GetPixelY()), 1);

    // A new element is drawn and pickable, the view does not move.
    const TPoint2D& third = AddPoint(50, 1);
    EXPECT_EQ(doc.ZoomState, 1);
    EXPECT_DOUBLE_EQ(ViewScale, s);
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginX(), x0);
    EXPECT_EQ(InspectImg->Width(), w);
    EXPECT_EQ(PickPixel(third.GetPixelX(), third.GetPixelY()), 2);

    // The fit-all view again.
    doc.RedrawAll();
    EXPECT_EQ(doc.ZoomState, 0);
    EXPECT_EQ(InspectImg->Width(), 495);
    EXPECT_EQ(InspectImg->Height(), 414);
    EXPECT_EQ(ViewScrollBox->HorzScrollBar()->Position(), 0);
    // The third point lies between the other two in X and adds 1 unit of height, so the width of
    // 100 still decides the scale.
    EXPECT_NEAR(ViewScale, 1.1 * 100 / 495, 1e-9);
}

TEST_F(DocumentFormTest, ZoomBoxOnOnePointShowsTheBoxAtTheNormalSize)
{
    const TPoint2D& point = AddPoint(10, -5);
    ASSERT_DOUBLE_EQ(ViewScale, 1.0);
    doc.SelectMode = SelectZoomBox;
    // At scale 1 the point is drawn at pixel (257, 212), inside this box, so it must still be in
    // view after the zoom.
    Drag(QPoint(240, 200), QPoint(300, 230));

    EXPECT_EQ(doc.ZoomState, 2);
    EXPECT_EQ(InspectImg->Width(), 495);
    EXPECT_EQ(InspectImg->Height(), 414);
    // The box of 60 x 30 pixels is again bounded by its width, and the old scale is 1.
    EXPECT_NEAR(ViewScale, 60.0 / 495, 1e-12);
    EXPECT_EQ(PickPixel(point.GetPixelX(), point.GetPixelY()), 0);
}

TEST_F(DocumentFormTest, ZoomBoxOfZeroSizeLeavesTheViewAsItWas)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    const double s = ViewScale;
    const TPoint origin = doc.Grid.GetOriginPixel();
    doc.SelectMode = SelectZoomBox;
    // Press and release on one pixel give a box of width 0, which would mean a scale of 0. The
    // scale, state and origin stay, while the drag itself still ends.
    Press(QPoint(200, 200));
    Release(QPoint(200, 200));
    EXPECT_DOUBLE_EQ(ViewScale, s);
    EXPECT_EQ(doc.ZoomState, 0);
    EXPECT_EQ(doc.Grid.GetOriginPixel(), origin);
    EXPECT_FALSE(doc.BoxDragging);
}

TEST_F(DocumentFormTest, RedrawAllOfOnePointNeitherRescalesNorRecentresButShowsIt)
{
    const TPoint2D& point = AddPoint(10, 20);
    EXPECT_DOUBLE_EQ(ViewScale, 1.0);
    // Pixel (247, 207) shows machine zero at scale 1, so the point is at 247 + 10 and 207 - 20.
    EXPECT_EQ(point.GetPixelX(), 257);
    EXPECT_EQ(point.GetPixelY(), 187);

    // Blanked first, so that whatever is found in the pictures below was drawn by RedrawAll.
    doc.BlankViews();
    doc.RedrawAll();
    EXPECT_DOUBLE_EQ(ViewScale, 1.0);
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginX(), -247.0);
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginY(), 207.0);
    EXPECT_EQ(ViewPixel(258, 187), point.PenColor);
    EXPECT_EQ(PickPixel(257, 187), 0);
    EXPECT_EQ(ViewPixel(247 + 20, 207), clGreen);  // the axes again
    // Two columns and one row off the point's centre: the pick area is wider than the centre
    // pixel.
    Move(QPoint(259, 188));
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(ViewPixel(258, 187), HighlightColor);
}

TEST_F(DocumentFormTest, BoxSelectionMarksCrossingLinesInIndexOrderAndASecondBoxAdds)
{
    AddLine(0, 0, 100, 100);
    AddLine(0, 100, 100, 0);
    const TPoint2D& point = AddPoint(5, 90);
    doc.RefreshAllElements();
    ASSERT_EQ(CountColour(MarkColor), 0);

    // Round the crossing: the second line is met first, row by row.
    doc.SelectMode = SelectMarkBox;
    Drag(QPoint(220, 180), QPoint(275, 235));
    EXPECT_EQ(doc.Marks, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(doc.SelectBox, TRect(220, 180, 275, 235));
    EXPECT_GT(CountColour(MarkColor), 100);
    EXPECT_TRUE(doc.IsMarked(1));
    EXPECT_FALSE(doc.IsMarked(2));
    EXPECT_EQ(doc.SelectMode, SelectNothing);

    // The mode falls back to SelectNothing after each box and has to be set again for the next.
    doc.SelectMode = SelectMarkBox;
    Drag(QPoint(point.GetPixelX() + 8, point.GetPixelY() + 8), QPoint(point.GetPixelX() - 8, point.GetPixelY() - 8));
    EXPECT_EQ(doc.Marks, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DocumentFormTest, SelectionBoxBeyondThePictureIsClamped)
{
    AddLine(0, 0, 100, 100);
    doc.SelectMode = SelectMarkBox;
    Drag(QPoint(600, 500), QPoint(-30, -40));
    // Both corners lie outside the picture and are given in reverse; they are ordered and cut to
    // the last column and row of 495 x 414.
    EXPECT_EQ(doc.SelectBox, TRect(0, 0, 494, 413));
    EXPECT_EQ(doc.Marks, (std::vector<int32_t>{0}));
    EXPECT_EQ(PickPixel(494, 413), White);
}

TEST_F(DocumentFormTest, RubberBandIsDrawnInvertedAndErasedWithoutTrace)
{
    AddPoint(0, 0);
    AddPoint(100, 0);
    // A deep copy, so that drawing the band cannot change the picture kept for comparison.
    const QImage before = InspectImg->Picture()->Bitmap()->Image().copy();
    doc.SelectMode = SelectMarkBox;
    // The box from (10, 10) to (90, 70) holds no element, so no marking can change the picture and
    // any difference is a leftover of the band.
    Press(QPoint(10, 10));
    Move(QPoint(60, 40), Qt::LeftButton);
    EXPECT_NE(InspectImg->Picture()->Bitmap()->Image(), before);
    Move(QPoint(90, 70), Qt::LeftButton);
    // A move to the same pixel again. An inverted band disappears when it is drawn a second time,
    // so erasing and drawing must stay paired even here.
    Move(QPoint(90, 70), Qt::LeftButton);
    Release(QPoint(90, 70));
    EXPECT_EQ(InspectImg->Picture()->Bitmap()->Image(), before);
    EXPECT_TRUE(doc.Marks.empty());
    // A pen left in an inverting mode would spoil whatever is drawn next.
    EXPECT_EQ(InspectImg->Canvas()->Pen()->Mode(), pmCopy);
}

TEST_F(DocumentFormTest, FitAllInARotatedPartSystemFitsTheTurnedExtents)
{
    // Without either flag the angle is ignored and the width of 100 decides. A quarter turn makes
    // the extents 0 x 100, so the height of 414 decides. An eighth of a turn makes them 70.7 x
    // 70.7, again bounded by the height. Either flag alone is enough to turn them.
    struct Case {
        bool Rotated, Combined;
        double Angle;
        double Scale;  // of the turned 100 x 0 extents, with the margin
    } cases[] = {
        {false, false, 1.2, 1.1 * 100 / 495},
        {true, false, 3.14159265358979 / 2, 1.1 * 100 / 414},
        {false, true, 3.14159265358979 / 4, 1.1 * 100 * std::sqrt(0.5) / 414},
    };
    AddPoint(0, 0);
    AddPoint(100, 0);
    for (const Case& c : cases) {
        doc.Grid.Rotated = c.Rotated;
        doc.Grid.TranslatedAndRotated = c.Combined;
        doc.Grid.RotOrigin.Angle = c.Angle;
        doc.RedrawAll();
        EXPECT_NEAR(ViewScale, c.Scale, 1e-9) << c.Angle;
    }
}
