// The rectangle of five picked points: the prototype's side points, corners
// and sizes, and the refusals that leave the prototype as it was.
#include "DocumentForm.h"

#include "geometry/Rectangle.h"

#include <vector>

using docform::DocumentFormTest;

namespace {

TPoint2D At(double x, double y)
{
    TPoint2D p;
    p.SetX(x);
    p.SetY(y);
    return p;
}

}  // namespace

TEST_F(DocumentFormTest, RectangleOfFivePicksTakesTheFirstFiveAsItsSidePoints)
{
    // Two points on the bottom side, then one on the left, the top and the
    // right side of the rectangle (0, 0)-(8, 5); a sixth pick is not used.
    doc.PickedPoints = {At(2, 0), At(6, 0), At(0, 3), At(4, 5), At(8, 1), At(50, 50)};
    ASSERT_TRUE(doc.ToolRectangle());
    TRectangle& made = doc.RectanglePrototype;
    EXPECT_EQ(made.SidePoints[3].GetX(), 4);
    EXPECT_EQ(made.SidePoints[4].GetY(), 1);
    const double corners[4][2] = {{0, 0}, {0, 5}, {8, 5}, {8, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(made.Corners[static_cast<size_t>(i)].GetX(), corners[i][0], 1e-12) << i;
        EXPECT_NEAR(made.Corners[static_cast<size_t>(i)].GetY(), corners[i][1], 1e-12) << i;
    }
    EXPECT_NEAR(made.Width, 8, 1e-12);
    EXPECT_NEAR(made.Height, 5, 1e-12);
    // Nothing joins the document: the prototype is the rectangle.
    EXPECT_TRUE(doc.Elements.empty());
}

TEST_F(DocumentFormTest, RectangleIsRefusedWithFewerPicksOrOneFirstSidePoint)
{
    doc.PickedPoints = {At(2, 0), At(6, 0), At(0, 3), At(4, 5), At(8, 1)};
    ASSERT_TRUE(doc.ToolRectangle());
    const std::vector<std::vector<TPoint2D>> refused = {
        {At(1, 1), At(2, 2), At(3, 3), At(4, 4)},
        {At(1, 1), At(1, 1), At(0, 3), At(4, 5), At(8, 1)},
    };
    for (const auto& picks : refused) {
        SCOPED_TRACE(picks.size());
        doc.PickedPoints = picks;
        EXPECT_FALSE(doc.ToolRectangle());
        EXPECT_EQ(doc.RectanglePrototype.SidePoints[0].GetX(), 2);
        EXPECT_EQ(doc.RectanglePrototype.SidePoints[4].GetX(), 8);
        EXPECT_NEAR(doc.RectanglePrototype.Width, 8, 1e-12);
    }
}
