/*
 * Checks how a point moves between pixel, machine and part coordinates, and how the axes are
 * placed, dragged and drawn. A point converts itself with a TGrid that carries the mode flags, the
 * origins and the view offset; the scale comes from ViewScale, which has to be set before the
 * conversion. Machine Y points up and pixel Y down, so Y changes sign between the two. Most turns
 * are quarter turns, which makes a wrong sign or centre show at once in the expected numbers.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"

#include "geometry/Grid.h"
#include "geometry/Local.h"
#include "geometry/Point2D.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double HalfPi = std::numbers::pi / 2.0;

class PartSystem : public ElementTest {};

TPoint2D MachinePoint(double x, double y)
{
    TPoint2D p;
    p.X = x;
    p.Y = y;
    return p;
}

// The canvas calls of one kind, as (name, arguments, text).
std::vector<TCanvasCall> CallsNamed(const TCanvas& canvas, const char* name)
{
    // The drawing order is kept, so an index into the result means the n-th call of that name.
    std::vector<TCanvasCall> calls;
    for (const TCanvasCall& c : canvas.Calls())
        if (c.Name == name) calls.push_back(c);
    return calls;
}

}  // namespace

TEST_F(PartSystem, WithoutModePixelsAndMachineMeetThroughScaleAndOffset)
{
    // World X is 4 * 0.5 - 2 = 0 and world Y is 1.5 - 3 * 0.5 = 0. The way back divides by the
    // scale: 2 / 0.5 = 4 and 1.5 / 0.5 = 3.
    ViewScale = 0.5;
    TGrid grid;
    grid.SetOriginWorld(-2.0, 1.5);
    TPoint2D p(4, 3, clRed);
    p.PixelToWorld(grid);
    EXPECT_DOUBLE_EQ(p.X, 0.0);
    EXPECT_DOUBLE_EQ(p.Y, 0.0);
    EXPECT_EQ(p.WorldBounds.Left, p.X);
    EXPECT_EQ(p.WorldBounds.Top, p.Y);

    TPoint2D q = MachinePoint(0.0, 0.0);
    q.WorldToPixel(grid);
    EXPECT_EQ(q.PixelX, 4);
    EXPECT_EQ(q.PixelY, 3);
    EXPECT_EQ(q.PixelBounds, TRect(4, 3, 4, 3));
}

TEST_F(PartSystem, PixelPositionsAreTruncatedTowardZero)
{
    TGrid grid;
    TPoint2D p = MachinePoint(-0.9, 0.9);
    p.WorldToPixel(grid);
    EXPECT_EQ(p.PixelX, 0);
    EXPECT_EQ(p.PixelY, 0);
    // At one unit per pixel -1.9 must become -1, where rounding or flooring would give -2. Y is
    // negated first, so 1.9 ends at -1 as well.
    p = MachinePoint(-1.9, 1.9);
    p.WorldToPixel(grid);
    EXPECT_EQ(p.PixelX, -1);
    EXPECT_EQ(p.PixelY, -1);
}

TEST_F(PartSystem, BelowTheSmallestScaleThePixelPositionStays)
{
    // Dividing 100 by this scale would give 1e11, so the conversion is skipped and the old pixel
    // (7, 8) stays. The next test shows that 1e-8 is still converted.
    ViewScale = 1e-9;
    TGrid grid;
    TPoint2D p(7, 8, clRed);
    p.X = 100.0;
    p.WorldToPixel(grid);
    EXPECT_EQ(p.PixelX, 7);
    EXPECT_EQ(p.PixelY, 8);
}

TEST_F(PartSystem, FarPositionsAreHeldFarOutsideTheView)
{
    ViewScale = 1e-8;
    TGrid grid;
    // 1e6 / 1e-8 is 1e14, beyond an int, and NaN has no integer value, so a plain cast of either
    // would be undefined. Both end at PixelLimit instead, which also counts as out of view.
    TPoint2D p = MachinePoint(1e6, std::nan(""));
    p.WorldToPixel(grid);
    EXPECT_EQ(p.PixelX, PixelLimit);
    EXPECT_EQ(p.PixelY, PixelLimit);
    EXPECT_FALSE(p.IsInView());
}

// One row of the mode table: the machine and the local pair name the same place. At most one of
// the three flags is set in a row.
struct ModeCase {
    const char* Name;
    bool Translated;
    bool Rotated;
    bool Combined;
    double Angle;
    double MachineX, MachineY;
    double LocalX, LocalY;
};

// GoogleTest finds this through argument lookup and shows the case name instead of the raw bytes
// of the struct.
static void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.Name; }

class PartSystemMode : public ElementTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Both origins and the angle are set in every mode, and the origins differ, so a mode that
    // used a value not its own would miss the expected numbers.
    TGrid Grid() const
    {
        const ModeCase& c = GetParam();
        TGrid grid;
        grid.Translated = c.Translated;
        grid.Rotated = c.Rotated;
        grid.TranslatedAndRotated = c.Combined;
        grid.PartOrigin.X = 2.0;
        grid.PartOrigin.Y = 1.0;
        grid.RotOrigin.X = 1.0;
        grid.RotOrigin.Y = 1.0;
        grid.RotOrigin.SetAngle(c.Angle);
        return grid;
    }
};

TEST_P(PartSystemMode, MachineToPartAndBack)
{
    const ModeCase& c = GetParam();
    const TGrid grid = Grid();
    TPoint2D p = MachinePoint(c.MachineX, c.MachineY);
    p.MachineToLocal(grid);
    EXPECT_NEAR(p.LocalX, c.LocalX, 1e-12);
    EXPECT_NEAR(p.LocalY, c.LocalY, 1e-12);
    // Overwritten so that the way back has to compute X and Y; otherwise the input values would
    // still stand there and pass unconverted.
    p.X = p.Y = 99.0;
    p.LocalToMachine(grid);
    EXPECT_NEAR(p.X, c.MachineX, 1e-12);
    EXPECT_NEAR(p.Y, c.MachineY, 1e-12);
}

// The combined mode turns first and subtracts the rotated origin afterwards: (2, 3) turned by a
// quarter is (-3, 2), less (1, 1) gives (-4, 1). The rotated mode turns about machine zero and
// leaves the rotated origin out, so (1, 0) becomes (0, 1).
INSTANTIATE_TEST_SUITE_P(
    Modes, PartSystemMode,
    ::testing::Values(
        ModeCase{"None", false, false, false, 0.3, 5.0, 3.0, 5.0, 3.0},
        // A leftover angle plays no part in the translated mode.
        ModeCase{"Translated", true, false, false, 0.3, 5.0, 3.0, 3.0, 2.0},
        ModeCase{"RotatedQuarterTurn", false, true, false, HalfPi, 1.0, 0.0, 0.0, 1.0},
        ModeCase{"Rotated", false, true, false, 0.5, 2.0, 3.0, 2.0 * std::cos(0.5) - 3.0 * std::sin(0.5),
                 2.0 * std::sin(0.5) + 3.0 * std::cos(0.5)},
        ModeCase{"TranslatedAndRotated", false, false, true, HalfPi, 2.0, 3.0, -4.0, 1.0},
        ModeCase{"TranslatedAndRotatedSmallAngle", false, false, true, 0.2, 2.0, 3.0,
                 2.0 * std::cos(0.2) - 3.0 * std::sin(0.2) - 1.0, 2.0 * std::sin(0.2) + 3.0 * std::cos(0.2) - 1.0}));

TEST_F(PartSystem, RotatedPickTurnsAboutTheMachineOriginAndRefreshTurnsBack)
{
    TGrid grid;
    grid.Rotated = true;
    grid.RotOrigin.SetAngle(HalfPi);
    grid.SetOriginWorld(-100.0, 50.0);
    grid.SetOriginPixel(100, 50);
    // Without the turn this pixel is machine (10, 0); turned back by a quarter it is (0, -10).
    // Refresh puts that at pixel (100, 60) and then turns it about the origin pixel (100, 50),
    // which gives (110, 50) again.
    TPoint2D p(110, 50, clRed);
    p.PixelToWorld(grid);
    EXPECT_NEAR(p.X, 0.0, 1e-12);
    EXPECT_NEAR(p.Y, -10.0, 1e-12);
    p.PixelX = p.PixelY = 0;
    p.Refresh(grid);
    EXPECT_EQ(p.PixelX, 110);
    EXPECT_EQ(p.PixelY, 50);
    EXPECT_EQ(p.PixelBounds, TRect(110, 50, 110, 50));
}

TEST_F(PartSystem, CombinedPickStartsFromTheRotatedOrigin)
{
    ViewScale = 0.5;
    TGrid grid;
    grid.TranslatedAndRotated = true;
    grid.RotOrigin.SetAngle(HalfPi);
    grid.RotOrigin.PixelX = 50;
    grid.RotOrigin.PixelY = 50;
    grid.RotOrigin.X = 1.0;
    grid.RotOrigin.Y = 2.0;
    // The pick lies 4 pixels right of the rotated origin, 2 units at this scale. Added to (1, 2)
    // that is (3, 2), and the quarter turn back gives (2, -3).
    TPoint2D p(54, 50, clRed);
    p.PixelToWorld(grid);
    EXPECT_NEAR(p.X, 2.0, 1e-12);
    EXPECT_NEAR(p.Y, -3.0, 1e-12);
}

struct RefreshCase {
    const char* Name;
    bool Translated;
    bool Rotated;
    bool Combined;
    int PixelX, PixelY;
};

static void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.Name; }

class RefreshTurn : public ElementTest, public ::testing::WithParamInterface<RefreshCase> {};

// Machine (20, -10) lies at pixel (20, 10); a quarter turn moves it about the
// mode's centre: the origin pixel (5, 5) when rotated, the world origin's
// pixel (10, 0) in the combined mode, pixel (0, 0) otherwise.
TEST_P(RefreshTurn, TurnsPixelsAboutTheCentreOfTheMode)
{
    const RefreshCase& c = GetParam();
    TGrid grid;
    grid.Translated = c.Translated;
    grid.Rotated = c.Rotated;
    grid.TranslatedAndRotated = c.Combined;
    grid.RotOrigin.SetAngle(HalfPi);
    grid.SetOriginPixel(5, 5);
    grid.WorldOrigin.PixelX = 10;
    grid.WorldOrigin.PixelY = 0;
    // Worked for the rotated row: the offset from (5, 5) is 15 right and 5 down. A quarter turn
    // makes it 5 right and 15 up, hence pixel (10, -10).
    TPoint2D p = MachinePoint(20.0, -10.0);
    p.Refresh(grid);
    EXPECT_EQ(p.PixelX, c.PixelX);
    EXPECT_EQ(p.PixelY, c.PixelY);
}

// A leftover angle turns the pixels in the translated mode and without a mode too, unlike the
// conversion to part coordinates, where these modes ignore it.
INSTANTIATE_TEST_SUITE_P(QuarterTurn, RefreshTurn,
                         ::testing::Values(RefreshCase{"TranslatedWithLeftoverAngle", true, false, false, 10, -20},
                                           RefreshCase{"Rotated", false, true, false, 10, -10},
                                           RefreshCase{"TranslatedAndRotated", false, false, true, 20, -10},
                                           RefreshCase{"NoMode", false, false, false, 10, -20}));

TEST_F(PartSystem, TranslatedOriginPlacesTheAxesAtThePartOrigin)
{
    TGrid grid;
    grid.Translated = true;
    grid.SetOriginWorld(-10.0, 10.0);
    grid.PartOrigin.X = 5.0;
    grid.PartOrigin.Y = 2.0;
    // The part origin (5, 2) lies 15 right of and 8 below the view corner at (-10, 10). The
    // arguments (1, 1) show in neither origin.
    grid.PlaceOrigin(1, 1);
    EXPECT_EQ(grid.GetOriginPixel(), TPoint(15, 8));
    EXPECT_EQ(grid.WorldOrigin.PixelX, 10);
    EXPECT_EQ(grid.WorldOrigin.PixelY, 10);
}

TEST_F(PartSystem, PendingRotatedOriginIsTurnedIntoThePartFrameOnce)
{
    TGrid grid;
    grid.TranslatedAndRotated = true;
    grid.RotOriginPending = true;
    grid.RotOrigin.X = 1.0;
    grid.RotOrigin.Y = 0.0;
    grid.RotOrigin.SetAngle(HalfPi);
    grid.OffsetX = 0.5;
    grid.OffsetY = 0.25;
    // (1, 0) turned by a quarter is (0, 1), and the offset makes it (0.5, 1.25).
    grid.PlaceOrigin(3, 3);
    EXPECT_NEAR(grid.RotOrigin.X, 0.5, 1e-12);
    EXPECT_NEAR(grid.RotOrigin.Y, 1.25, 1e-12);
    EXPECT_FALSE(grid.RotOriginPending);
    // Placed at the pixel its machine position had, turned about (0, 0).
    EXPECT_EQ(grid.GetOriginPixel(), TPoint(0, -1));

    // The cleared flag keeps the second call from turning again, which would move the origin to
    // (-0.75, 0.75).
    grid.PlaceOrigin(3, 3);
    EXPECT_NEAR(grid.RotOrigin.X, 0.5, 1e-12);
    EXPECT_EQ(grid.GetOriginPixel(), TPoint(0, -1));
}

TEST_F(PartSystem, DraggingMovesTheOriginAndTheViewOffset)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    ViewScale = 0.5;
    TImage view(nullptr);
    view.SetWidth(200);
    view.SetHeight(200);
    TGrid grid;
    grid.SetImages(&view, nullptr);
    grid.SetOriginPixel(10, 20);
    grid.SetDragStart(0, 0);
    grid.SetDragPoint(30, 40);
    // The drag moves the origin pixel from (10, 20) to (40, 60). The view offset follows, so that
    // this pixel is machine zero: -40 * 0.5 = -20 and 60 * 0.5 = 30.
    grid.MoveOrigin();
    EXPECT_EQ(grid.GetOriginPixel(), TPoint(40, 60));
    EXPECT_DOUBLE_EQ(grid.GetOriginX(), -20.0);
    EXPECT_DOUBLE_EQ(grid.GetOriginY(), 30.0);
    const std::vector<TCanvasCall> texts = CallsNamed(*view.Canvas(), "TextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, "wo");
    EXPECT_EQ(texts[0].Args, (std::vector<int>{24, 60}));
}

TEST_F(PartSystem, DraggingATranslatedSystemCarriesBothOrigins)
{
    ViewScale = 0.5;
    TGrid grid;
    grid.Translated = true;
    grid.PartOrigin.X = 5.0;
    grid.PartOrigin.Y = 5.0;
    grid.WorldOrigin.PixelX = 100;
    grid.WorldOrigin.PixelY = 100;
    grid.SetDragStart(10, 10);
    grid.SetDragPoint(14, 16);
    grid.MoveOrigin();
    // World origin moved to (104, 106): the view offset follows, and both
    // origins are placed again from their machine positions.
    EXPECT_DOUBLE_EQ(grid.GetOriginX(), -52.0);
    EXPECT_DOUBLE_EQ(grid.GetOriginY(), 53.0);
    EXPECT_EQ(grid.WorldOrigin.PixelX, 104);
    EXPECT_EQ(grid.WorldOrigin.PixelY, 106);
    // The part origin at machine (5, 5) lies (5 + 52) / 0.5 = 114 across and (53 - 5) / 0.5 = 96
    // down.
    EXPECT_EQ(grid.PartOrigin.PixelX, 114);
    EXPECT_EQ(grid.PartOrigin.PixelY, 96);
    EXPECT_EQ(grid.GetOriginPixel(), TPoint(114, 96));
}

TEST_F(PartSystem, WorldAxesAreGreenArrowsWithWhiteLabels)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TBitmap picture;
    picture.SetSize(200, 200);
    TCanvas* canvas = picture.Canvas();
    canvas->Font()->SetColor(clNavy);
    TGrid grid;
    grid.SetOriginPixel(100, 100);
    grid.DrawAxes(canvas);

    const std::vector<TCanvasCall> moves = CallsNamed(*canvas, "MoveTo");
    const std::vector<TCanvasCall> lines = CallsNamed(*canvas, "LineTo");
    // An arrow is one MoveTo and four LineTo calls, so the Y arrow's shaft is lines[4].
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(moves[0].Args, (std::vector<int>{90, 100}));
    EXPECT_EQ(lines[0].Args, (std::vector<int>{140, 100}));
    EXPECT_EQ(lines[1].Args, (std::vector<int>{130, 105}));
    EXPECT_EQ(moves[1].Args, (std::vector<int>{100, 105}));
    EXPECT_EQ(lines[4].Args, (std::vector<int>{100, 60}));
    for (const TCanvasCall& c : lines) {
        EXPECT_EQ(c.PenColor, clGreen);
        EXPECT_EQ(c.PenWidth, 1);
    }
    const std::vector<TCanvasCall> texts = CallsNamed(*canvas, "TextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].Text, "wy");
    EXPECT_EQ(texts[2].Args, (std::vector<int>{84, 54}));
    EXPECT_EQ(texts[2].FontColor, clWhite);
    EXPECT_EQ(texts[2].BrushStyle, bsClear);
    EXPECT_EQ(canvas->Font()->Color(), clNavy);
    EXPECT_EQ(canvas->Pixels(120, 100), clGreen);
}

TEST_F(PartSystem, RotatedAxesShowThePartOriginAndTurnTheWorldAxes)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TBitmap picture;
    picture.SetSize(200, 200);
    TCanvas* canvas = picture.Canvas();
    TGrid grid;
    grid.Rotated = true;
    grid.RotOrigin.SetAngle(HalfPi);
    // The pixel of RotOrigin is not set here: its marks are expected where the machine position
    // (30, -40) falls, at pixel (30, 40).
    grid.RotOrigin.X = 30.0;
    grid.RotOrigin.Y = -40.0;
    grid.RotOrigin.PenColor = clBlue;
    grid.SetOriginPixel(100, 100);
    grid.DrawAxes(canvas);

    const std::vector<TCanvasCall> moves = CallsNamed(*canvas, "MoveTo");
    ASSERT_EQ(moves.size(), 4u);
    // The part origin's own axes at its pixel position, in its pen.
    EXPECT_EQ(moves[0].Args, (std::vector<int>{25, 40}));
    EXPECT_EQ(moves[0].PenColor, clBlue);
    // World X arrow from offset (-10, 0), turned a quarter turn about (100, 100).
    EXPECT_EQ(moves[2].Args, (std::vector<int>{100, 110}));
    EXPECT_EQ(moves[2].PenColor, clGreen);
    const std::vector<TCanvasCall> texts = CallsNamed(*canvas, "TextOut");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].Text, "o");
    EXPECT_EQ(texts[0].Args, (std::vector<int>{20, 40}));
    EXPECT_EQ(texts[4].Text, "wx");
    EXPECT_EQ(texts[4].Args, (std::vector<int>{101, 65}));
}

TEST(RotatePoint, TurnsCounterClockwiseAndAllowsTheSameVariables)
{
    double x = 1.0;
    double y = 0.0;
    // Input and output are the same variables. Were x stored before y is formed, y would come out
    // as 0 and not 1.
    RotatePoint(HalfPi, x, y, x, y);
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_NEAR(y, 1.0, 1e-15);
    double u = 0.0;
    double v = 0.0;
    RotatePoint(std::numbers::pi, 2.0, 1.0, u, v);
    EXPECT_NEAR(u, -2.0, 1e-15);
    EXPECT_NEAR(v, -1.0, 1e-15);
}

TEST_F(PartSystem, RotatingAPointTurnsItsPartPositionAndFollowsTheGrid)
{
    TGrid grid;
    grid.Translated = true;
    grid.PartOrigin.X = 10.0;
    TPoint2D p;
    p.LocalX = 2.0;
    p.LocalY = 0.0;
    // The turn acts on the part position, (2, 0) to (0, 2), and the machine position is then
    // formed from it by adding the part origin (10, 0).
    p.RotateInGrid(grid, HalfPi);
    EXPECT_NEAR(p.LocalX, 0.0, 1e-15);
    EXPECT_NEAR(p.LocalY, 2.0, 1e-15);
    EXPECT_NEAR(p.X, 10.0, 1e-15);
    EXPECT_NEAR(p.Y, 2.0, 1e-15);
    p.Translate(1.0, -1.0);
    EXPECT_NEAR(p.X, 11.0, 1e-15);
    EXPECT_NEAR(p.LocalY, 1.0, 1e-15);
}
