// The cross of the camera position on the feature view: upright over the
// whole view, or turned into the part's axes, drawn in not-XOR so that the
// next call removes it.
#include "DocumentForm.h"

#include "geometry/TextHelpers.h"

#include <cmath>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Blue = 0xFF0000;

class PartAxesTest : public docform::DocumentFormTest {
protected:
    PartAxesTest()
    {
        ::ViewWidth = InspectImg->Width();
        ::ViewHeight = InspectImg->Height();
        Blank();
        ViewRepainted = true;
    }
    void Blank()
    {
        // On white, a not-XOR line of the pen colour shows in that colour.
        ClearImage(InspectImg, ::ViewWidth, ::ViewHeight, White);
    }
    void Draw(double x, double y)
    {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        doc.DrawPartCoordinateAxes(p);
    }
    TColor At(int x, int y) { return InspectImg->Canvas()->Pixels(x, y); }
    int Px() const { return doc.CrossCentre.GetPixelX(); }
    int Py() const { return doc.CrossCentre.GetPixelY(); }
    // Blue pixels along a column and along a row of the view.
    int BlueInColumn(int x)
    {
        int n = 0;
        for (int y = 0; y < ::ViewHeight; ++y)
            n += At(x, y) == Blue;
        return n;
    }
    int BlueInRow(int y)
    {
        int n = 0;
        for (int x = 0; x < ::ViewWidth; ++x)
            n += At(x, y) == Blue;
        return n;
    }
};

TEST_F(PartAxesTest, UprightCrossByWhereTheCentreLies)
{
    Draw(0.0, 0.0);
    const int x = Px();
    const int y = Py();
    ASSERT_GT(x, 0);
    ASSERT_LT(x, ::ViewWidth);
    EXPECT_GE(BlueInColumn(x), ::ViewHeight - 2);
    EXPECT_GE(BlueInRow(y), ::ViewWidth - 2);
    EXPECT_EQ(InspectImg->Canvas()->Pen()->Mode(), pmCopy);

    // Left of the view, within its height: the old cross goes, only the
    // horizontal line stands.
    Draw(-100000.0, 0.0);
    ASSERT_LT(Px(), 0);
    EXPECT_EQ(BlueInColumn(x), 1);  // where the horizontal line crosses it
    EXPECT_GE(BlueInRow(Py()), ::ViewWidth - 2);
    EXPECT_EQ(BlueInColumn(::ViewWidth / 3), 1);

    // Outside both ranges: nothing at all.
    Draw(-100000.0, 100000.0);
    EXPECT_EQ(BlueInRow(y), 0);
    EXPECT_EQ(BlueInColumn(::ViewWidth / 3), 0);
    EXPECT_EQ(BlueInColumn(x), 0);
}

TEST_F(PartAxesTest, TurnedCrossFollowsThePartAngle)
{
    for (const double angle : {0.0, std::acos(0.0)}) {
        SCOPED_TRACE(angle);
        Blank();
        ViewRepainted = true;
        doc.Grid.Rotated = true;
        doc.Grid.RotOrigin.Angle = angle;
        Draw(0.0, 0.0);
        // X along (40 cos a, -40 sin a), Y along (-40 sin a, -40 cos a): at 0
        // and 90 degrees both are whole horizontal and vertical lines.
        EXPECT_GE(BlueInColumn(Px()), ::ViewHeight - 2);
        EXPECT_GE(BlueInRow(Py()), ::ViewWidth - 2);
        EXPECT_EQ(doc.CrossAxisX.GetEnd().GetPixelX() - Px(), static_cast<int>(40 * std::cos(angle)));
        EXPECT_EQ(doc.CrossAxisX.GetEnd().GetPixelY() - Py(), static_cast<int>(-40 * std::sin(angle)));
        EXPECT_EQ(doc.CrossAxisY.GetEnd().GetPixelX() - Px(), static_cast<int>(-40 * std::sin(angle)));
        EXPECT_EQ(doc.CrossAxisY.GetEnd().GetPixelY() - Py(), static_cast<int>(-40 * std::cos(angle)));
    }
}

TEST_F(PartAxesTest, AFullRedrawMeansNothingToRemove)
{
    Draw(0.0, 0.0);
    const int x = Px();
    // The view painted anew wipes the cross; the next call must not draw it
    // back by removing it.
    Blank();
    ViewRepainted = true;
    Draw(20.0, 0.0);
    ASSERT_NE(Px(), x);
    EXPECT_EQ(BlueInColumn(x), 1);  // where the horizontal line crosses it
    EXPECT_GE(BlueInColumn(Px()), ::ViewHeight - 2);

    // Holding still redraws the same cross: still visible.
    const int x2 = Px();
    Draw(20.0, 0.0);
    EXPECT_GE(BlueInColumn(x2), ::ViewHeight - 2);
}

TEST_F(PartAxesTest, SwitchingBetweenKindsRemovesTheOtherCross)
{
    Draw(0.0, 0.0);
    const int x = Px();
    doc.Grid.Rotated = true;
    doc.Grid.RotOrigin.Angle = 0.3;
    Draw(0.0, 0.0);
    // The upright vertical line is gone; the turned axes are not upright.
    EXPECT_LT(BlueInColumn(x), 20);
    doc.Grid.Rotated = false;
    Draw(0.0, 0.0);
    EXPECT_GE(BlueInColumn(Px()), ::ViewHeight - 2);
    int stray = 0;
    for (int yy = 0; yy < ::ViewHeight; ++yy)
        for (int xx = 0; xx < ::ViewWidth; xx += 7)
            stray += At(xx, yy) == Blue && xx != Px() && yy != Py();
    EXPECT_EQ(stray, 0);
}

}  // namespace
