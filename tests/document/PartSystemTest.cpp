// The document's part coordinate system, and the translate, rotate and
// re-pan tools driven by right presses on the feature view with the grid's
// flags and the tool code set as the main window's commands set them.
#include "DocumentForm.h"

#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <cmath>

using docform::DocumentFormTest;

namespace {

// The machine point of part point (u, v): the row vector (u, v, 1) times m.
void Apply(const Matrix& m, double u, double v, double& x, double& y)
{
    // The shift sits in the bottom row. With origin (10, 5) and no turn, part (1, 2) gives x = 1*1
    // + 2*0 + 10 = 11 and y = 1*0 + 2*1 + 5 = 7.
    x = u * m.RowPtr[0][0] + v * m.RowPtr[1][0] + m.RowPtr[2][0];
    y = u * m.RowPtr[0][1] + v * m.RowPtr[1][1] + m.RowPtr[2][1];
}

// The tool tests first give a command, which arms a tool, then press on elements, mostly with
// PickAt. An OK answer is queued before the press that completes the tool, since that press raises
// the dialog ExpectFinished looks at.
class PartSystemTest : public DocumentFormTest {
protected:
    // The main window's commands.
    void TranslateCommand()
    {
        doc.Grid.Translated = true;
        doc.Grid.Rotated = false;
        doc.Grid.TranslatedAndRotated = false;
        doc.ToolKind = ToolTranslateCode;
        doc.PickedPoints.clear();
        PickCount = 0;
    }
    void RotateCommand()
    {
        // Translated is left as it stands, unlike in TranslateCommand, which clears Rotated. A
        // rotation after a translation therefore runs with both flags set.
        doc.Grid.Rotated = true;
        doc.Grid.TranslatedAndRotated = false;
        doc.ToolKind = ToolRotateCode;
        doc.PickedPoints.clear();
        PickCount = 0;
    }
    // Sets nothing but the tool code: the tool works on whichever system the flags already name.
    void RePanCommand() { doc.ToolKind = ToolRePanCode; }

    // The element at index is the highlighted one (as a click on its tree
    // node makes it); the operator presses the right button dx pixels to
    // the right of its point p.
    void PickAt(int index, const TPoint2D& p, int dx = 0)
    {
        ASSERT_LT(index, static_cast<int>(doc.Elements.size()));
        doc.TreeNodes[static_cast<size_t>(index)]->SetSelected(true);
        doc.SelectFromTreeNode();
        ASSERT_EQ(PickedElementIndex, index);
        RightClick(QPoint(p.GetPixelX() + dx, p.GetPixelY()));
    }
    void ExpectFinished()
    {
        ASSERT_NE(Responder().Last(), nullptr);
        EXPECT_EQ(Responder().Last()->Request.Kind, TDialogKind::ShowMessage);
        EXPECT_EQ(Responder().Last()->Request.Text, "Finished!");
    }
    // A circle with three measured points on it.
    TCircle& AddMeasuredCircle(double x, double y, double r)
    {
        auto c = std::make_unique<TCircle>();
        c->Center.SetX(x);
        c->Center.SetY(y);
        c->Radius = r;
        c->Diameter = 2 * r;
        c->SetPointCount(3);
        // In radians. For centre (40, 30) and radius 20 the second point lies near (31.68, 48.19).
        const double angles[3] = {0.0, 2.0, 4.0};
        for (int i = 0; i < 3; ++i) {
            c->Points[i].SetX(x + r * std::cos(angles[i]));
            c->Points[i].SetY(y + r * std::sin(angles[i]));
        }
        return static_cast<TCircle&>(Append(std::move(c)));
    }
};

}  // namespace

TEST_F(PartSystemTest, MatrixTakesPartPointsToMachinePointsInEveryMode)
{
    // No flag is set yet, so part and machine coordinates coincide and the matrix must be exactly
    // the identity.
    const Matrix none = doc.GetPartSystemMatrix();
    ASSERT_EQ(none.Rows, 3);
    ASSERT_EQ(none.Cols, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(none.RowPtr[i][j], i == j ? 1.0 : 0.0) << i << j;

    double x = 0, y = 0;
    doc.Grid.Translated = true;
    doc.Grid.PartOrigin.SetX(10);
    doc.Grid.PartOrigin.SetY(5);
    Apply(doc.GetPartSystemMatrix(), 1, 2, x, y);
    EXPECT_DOUBLE_EQ(x, 11);
    EXPECT_DOUBLE_EQ(y, 7);

    // A turned and shifted system: the origin comes back, and part (1, 0)
    // lies one unit along the turned X axis.
    doc.SetPartOrigin(10, 5, M_PI / 2);
    // The combined flag takes the place of Translated, which was set above; the two do not stay on
    // together.
    EXPECT_FALSE(doc.Grid.Translated);
    EXPECT_TRUE(doc.Grid.TranslatedAndRotated);
    EXPECT_FALSE(doc.Grid.RotOriginPending);
    TImgPoint origin;
    double angle = 0;
    doc.GetPartOrigin(origin, angle);
    EXPECT_NEAR(origin.X, 10, 1e-12);
    EXPECT_NEAR(origin.Y, 5, 1e-12);
    EXPECT_DOUBLE_EQ(angle, M_PI / 2);
    const Matrix turned = doc.GetPartSystemMatrix();
    Apply(turned, 0, 0, x, y);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    Apply(turned, 1, 0, x, y);
    // A positive angle turns the part's X axis clockwise: its machine direction is (cos a, -sin
    // a), here (0, -1), so (1, 0) lands on (10, 4). The tolerance allows for cos(M_PI / 2) not
    // being exactly 0.
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 4, 1e-12);
    // and the grid agrees: that machine point has the part coordinates (1, 0).
    TPoint2D probe;
    probe.SetX(10);
    probe.SetY(4);
    probe.MachineToLocal(doc.Grid);
    EXPECT_NEAR(probe.LocalX, 1, 1e-12);
    EXPECT_NEAR(probe.LocalY, 0, 1e-12);
}

TEST_F(PartSystemTest, OriginFromTwoPointsWithNoneOneOrTwoElements)
{
    // Vertical, coincident and horizontal pairs. Coincident points give angle 0 rather than a
    // failure. The literal 1.57079635 is needed because EXPECT_DOUBLE_EQ allows only a few units
    // in the last place, and M_PI / 2 is about 2e-8 away.
    struct Case {
        double X1, Y1, X2, Y2, Angle;
    } cases[] = {
        {0, 0, 0, 1, -1.57079635},
        {3, 3, 3, 3, 0.0},
        {0, 0, 1, 0, 0.0},
    };
    for (int elements = 0; elements <= 2; ++elements) {
        for (const Case& c : cases) {
            doc.Clear();
            // Added first, so that (12, 8) is the last element whenever there is one.
            if (elements == 2) AddPoint(-3, 4);
            if (elements >= 1) AddPoint(12, 8);
            doc.ToolKind = ToolRotateCode;
            doc.SetPartOriginFromTwoPoints(10, 5, c.X1, c.Y1, c.X2, c.Y2);
            SCOPED_TRACE(testing::Message() << elements << " elements, angle " << c.Angle);
            EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), c.Angle);
            EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
            EXPECT_FALSE(doc.Grid.RotOriginPending);
            TImgPoint origin;
            double angle = 0;
            doc.GetPartOrigin(origin, angle);
            EXPECT_NEAR(origin.X, 10, 1e-9);
            EXPECT_NEAR(origin.Y, 5, 1e-9);
            if (elements == 0) continue;
            // (12, 8) is (2, 3) from the origin, turned with the axes.
            const auto& p = static_cast<const TPoint2D&>(*doc.Elements.back());
            const double a = c.Angle;
            // For the vertical pair, (2, 3) becomes about (3, -2): X is 2*0 - 3*(-1) and Y is
            // 2*(-1) + 3*0.
            EXPECT_NEAR(p.LocalX, 2 * std::cos(a) - 3 * std::sin(a), 1e-9);
            EXPECT_NEAR(p.LocalY, 2 * std::sin(a) + 3 * std::cos(a), 1e-9);
            if (a == 0.0) {
                EXPECT_EQ(ObjectStringGrid->Cells(1, 1), FormatGridValue(2.0));
                EXPECT_EQ(ObjectStringGrid->Cells(1, 2), FormatGridValue(3.0));
            }
        }
    }
}

TEST_F(PartSystemTest, SetPartOriginAddsTheGridOffsetsToThePendingOrigin)
{
    AddPoint(12, 8);
    doc.Grid.OffsetX = 2;
    doc.Grid.OffsetY = 3;
    // The offsets count on top of the origin given here: the part coordinates come out as 12 - 10
    // - 2 = 0 and 8 - 5 - 3 = 0.
    doc.SetPartOrigin(10, 5, 0.0);
    const auto& p = static_cast<const TPoint2D&>(*doc.Elements.back());
    EXPECT_DOUBLE_EQ(p.LocalX, 0.0);
    EXPECT_DOUBLE_EQ(p.LocalY, 0.0);
}

TEST_F(PartSystemTest, TranslateTakesThePointOfTheHighlightedElementThatIsHit)
{
    const TPoint2D& point = AddPoint(0, 0);
    TCircle& circle = AddMeasuredCircle(40, 30, 20);
    const TLine& line = AddLine(-50, -40, -10, -45);
    struct Case {
        const char* Name;
        int Index;
        const TPoint2D* At;
        double X, Y;
    } cases[] = {
        {"point", 0, &point, 0, 0},
        {"circle centre", 1, &circle.Center, 40, 30},
        {"circle edge point", 1, &circle.Points[1], circle.Points[1].GetX(), circle.Points[1].GetY()},
        {"line start", 2, &line.Start, -50, -40},
        {"line end", 2, &line.End, -10, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The tool disarms itself after each success, so every round gives the command again.
        TranslateCommand();
        Responder().Answer(TDialogKind::ShowMessage, IDOK);
        PickAt(c.Index, *c.At);
        ExpectFinished();
        EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
        // Exact, because the origin takes the coordinates of the point hit and not the pressed
        // pixel converted back.
        EXPECT_EQ(doc.Grid.PartOrigin.GetX(), c.X);
        EXPECT_EQ(doc.Grid.PartOrigin.GetY(), c.Y);
        EXPECT_EQ(doc.Grid.PartOrigin.PenColor, 255);
        const auto& p = static_cast<const TPoint2D&>(*doc.Elements[0]);
        // A new origin replaces the last one and does not add to it. After the line's start (-50,
        // -40) the point reads (50, 40) and the circle's centre X reads 90.
        EXPECT_DOUBLE_EQ(p.LocalX, -c.X);
        EXPECT_DOUBLE_EQ(p.LocalY, -c.Y);
        EXPECT_DOUBLE_EQ(circle.Center.LocalX, 40 - c.X);
        EXPECT_DOUBLE_EQ(line.End.LocalY, -45 - c.Y);
    }
}

TEST_F(PartSystemTest, TranslateMissesEndTheToolWithoutAnOrigin)
{
    const TPoint2D& near = AddPoint(0, 0);
    const TPoint2D& other = AddPoint(30, 0);
    // A marker: a miss must leave the old origin alone.
    doc.Grid.PartOrigin.SetX(7);
    const size_t shown = Responder().Shown().size();
    // Six pixels off the only point of the highlighted element.
    TranslateCommand();
    PickAt(0, near, 6);
    EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(doc.Grid.PartOrigin.GetX(), 7);
    // On another element than the highlighted one.
    TranslateCommand();
    // The press lands exactly on the other point, yet only the highlighted element is tested for a
    // hit.
    PickAt(0, near, other.GetPixelX() - near.GetPixelX());
    EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
    EXPECT_EQ(doc.Grid.PartOrigin.GetX(), 7);
    // A highlighted index outside the list.
    TranslateCommand();
    // Set directly, since PickAt insists on an index inside the list.
    PickedElementIndex = 5;
    doc.HandleImageClick(mbRight, near.GetPixelX(), near.GetPixelY());
    EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
    EXPECT_EQ(doc.Grid.PartOrigin.GetX(), 7);
    // Counted over all three misses: none shows a dialog.
    EXPECT_EQ(Responder().Shown().size(), shown);
}

TEST_F(PartSystemTest, RotateTurnsTheDirectionOfTwoPicksOntoTheXAxisAndAdds)
{
    const TPoint2D& a = AddPoint(0, 0);
    const TPoint2D& right = AddPoint(10, 0);
    const TPoint2D& above = AddPoint(0, 10);

    // Same machine Y: theta 0, the angle stays, the tool still finishes.
    RotateCommand();
    PickAt(0, a);
    EXPECT_EQ(PickCount, 1);
    ASSERT_EQ(doc.PickedPoints.size(), 1u);
    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(1, right);
    ExpectFinished();
    EXPECT_EQ(doc.Grid.RotOrigin.GetAngle(), 0.0);
    EXPECT_EQ(doc.ToolKind, ToolNoneAfterSystem);
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(doc.PickedPoints.empty());
    EXPECT_EQ(doc.Grid.RotOrigin.GetX(), 0.0);

    // Straight above: the angle becomes 1.57079635 less.
    RotateCommand();
    PickAt(0, a);
    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(2, above);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), -1.57079635);
    // The upward direction is now the part X axis.
    EXPECT_NEAR(above.LocalX, 10, 1e-6);
    // The stored angle is about 2.3e-8 off a right angle, which 10 units out makes 2.3e-7, hence
    // the wider tolerance.
    EXPECT_NEAR(above.LocalY, 0, 1e-6);

    // Again without the machine-origin command: the angles add.
    RotateCommand();
    PickAt(0, a);
    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(2, above);
    // The turn is measured in machine coordinates, so the same two picks give the same -1.57079635
    // again, added to the angle already there.
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), -2 * 1.57079635);
}

TEST_F(PartSystemTest, RotateAsksAgainForASecondPickThatMissesOrRepeatsThePixel)
{
    const TPoint2D& first = AddPoint(5, 5);
    AddPoint(5, 5);  // another element on the same pixel
    const TPoint2D& far = AddPoint(-20, 5);
    RotateCommand();
    // Set directly, so that two different elements can be picked on one pixel: the tool compares
    // pixels, not elements.
    PickedElementIndex = 1;
    RightClick(QPoint(first.GetPixelX(), first.GetPixelY()));
    ASSERT_EQ(PickCount, 1);

    Responder().Answer(TDialogKind::MessageBox, IDOK);
    PickedElementIndex = 0;
    RightClick(QPoint(first.GetPixelX(), first.GetPixelY()));
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Same Input Point!!");
    EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
    // The low four bits hold the button set; the icon and other bits are masked off.
    EXPECT_EQ(Responder().Last()->Request.Flags & 0xF, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(doc.ToolKind, ToolRotateCode);

    // A miss keeps the first pick.
    PickAt(2, far, 6);
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(doc.ToolKind, ToolRotateCode);

    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(2, far);
    ExpectFinished();
    // From (5, 5) to (-20, 5) points left, which is half a turn. The order of the picks matters: a
    // pair pointing right gives 0 in the test above.
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), -3.1415927);
}

TEST_F(PartSystemTest, RotateFirstPickMissWaitsForTheFirstPickAgain)
{
    const TPoint2D& p = AddPoint(0, 0);
    AddPoint(10, 10);
    RotateCommand();
    PickAt(0, p, 6);
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(doc.PickedPoints.empty());
    // The tool stays armed after a miss, where the translate tool ends.
    EXPECT_EQ(doc.ToolKind, ToolRotateCode);
}

TEST_F(PartSystemTest, RePanWithoutASystemOnlyRedrawsAndStays)
{
    const TPoint2D& p = AddPoint(3, 4);
    AddPoint(-10, 8);
    const size_t shown = Responder().Shown().size();
    RePanCommand();
    // A marker: the press must not reset or advance the count.
    PickCount = 2;
    PickAt(0, p);
    EXPECT_EQ(doc.ToolKind, ToolRePanCode);
    EXPECT_EQ(PickCount, 2);
    EXPECT_FALSE(doc.Grid.Translated || doc.Grid.Rotated || doc.Grid.TranslatedAndRotated);
    EXPECT_EQ(p.LocalX, 3);
    EXPECT_EQ(p.LocalY, 4);
    EXPECT_EQ(Responder().Shown().size(), shown);
}

TEST_F(PartSystemTest, RePanMovesTheOriginOfTheSystemInUseAndKeepsItsDirection)
{
    const TPoint2D& p = AddPoint(3, 4);
    const TPoint2D& q = AddPoint(-10, 8);
    doc.Grid.OffsetX = 2;
    doc.Grid.OffsetY = 3;
    doc.SetPartOrigin(0, 0, 0.5);
    RePanCommand();
    PickAt(1, q);
    EXPECT_EQ(doc.ToolKind, ToolRePanCode);
    EXPECT_TRUE(doc.Grid.TranslatedAndRotated);
    EXPECT_FALSE(doc.Grid.RotOriginPending);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), 0.5);
    // The offsets are taken off after the turn, along the part's axes, so the picked point reads
    // (-2, -3) whatever the angle. Taken off before it, they would be turned by 0.5 as well.
    EXPECT_NEAR(q.LocalX, -2, 1e-9);
    EXPECT_NEAR(q.LocalY, -3, 1e-9);
    // The other point keeps its place relative to q in the turned axes.
    const double dx = 13, dy = -4;
    // 13 and -4 are p minus q in machine coordinates: 3 - (-10) and 4 - 8.
    EXPECT_NEAR(p.LocalX, -2 + dx * std::cos(0.5) - dy * std::sin(0.5), 1e-9);
    EXPECT_NEAR(p.LocalY, -3 + dx * std::sin(0.5) + dy * std::cos(0.5), 1e-9);

    // A translated system: the pick becomes the origin.
    doc.Grid.TranslatedAndRotated = false;
    doc.Grid.Translated = true;
    PickAt(0, p);
    EXPECT_TRUE(doc.Grid.Translated);
    EXPECT_EQ(doc.Grid.PartOrigin.GetX(), 3);
    EXPECT_EQ(doc.Grid.PartOrigin.GetY(), 4);
    // These are -10 - 3 and 8 - 4: the grid offsets are still 2 and 3, but do not count in this
    // mode.
    EXPECT_DOUBLE_EQ(q.LocalX, -13);
    EXPECT_DOUBLE_EQ(q.LocalY, 4);

    // A turned-only system comes back unchanged.
    doc.Grid.Translated = false;
    doc.Grid.Rotated = true;
    doc.Grid.RotOrigin.SetAngle(0.25);
    PickAt(1, q);
    EXPECT_TRUE(doc.Grid.Rotated);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), 0.25);
    EXPECT_EQ(doc.Grid.RotOrigin.GetX(), 0.0);
    // The turn is about machine (0, 0): neither the pick nor the offsets enter.
    EXPECT_NEAR(p.LocalX, 3 * std::cos(0.25) - 4 * std::sin(0.25), 1e-12);
}

TEST_F(PartSystemTest, RotateAfterTranslateKeepsTheTranslatedCoordinates)
{
    const TPoint2D& a = AddPoint(0, 0);
    const TPoint2D& b = AddPoint(0, 10);
    TranslateCommand();
    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(1, b);
    RotateCommand();
    PickAt(0, a);
    Responder().Answer(TDialogKind::ShowMessage, IDOK);
    PickAt(1, b);
    // The angle is stored, but the translated-only rule wins.
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetAngle(), -1.57079635);
    EXPECT_TRUE(doc.Grid.Translated);
    EXPECT_DOUBLE_EQ(a.LocalX, 0);
    // This is 0 - 10, the plain shift. Had the turn been applied as well, the point would read
    // about (-10, 0).
    EXPECT_DOUBLE_EQ(a.LocalY, -10);
}
