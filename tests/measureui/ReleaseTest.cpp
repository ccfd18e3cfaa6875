// Moves and releases on the live image, and the two marks drawn on it.
#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"

#include "document/GeometricSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

namespace {

// Wires a TMeasureUI to a 640 x 480 live image painted black, so a pixel that reads other than 0
// was drawn by the call under test.
class ReleaseTest : public ::testing::Test {
protected:
    ReleaseTest() : form(nullptr)
    {
        live = WireLiveImage(ui, form, colour, gray, calibration, &doc);
        PaintBlack(live, 640, 480);
    }
    // A key held by one test would otherwise still read as held in the next.
    ~ReleaseTest() override { ReleaseHeldKeysForTest(); }
    TColor At(int x, int y) { return live->Canvas()->Pixels(x, y); }
    static TShiftState Left()
    {
        TShiftState s;
        s << ssLeft;
        return s;
    }

    TForm form;
    TImage* live;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TGeometricSet doc;
    // Declared last, so it is destroyed before the form, images, calibration and document it is
    // wired to.
    TMeasureUI ui;
};

TEST_F(ReleaseTest, DetectSquareOutlinesTheBoxInYellow)
{
    ui.DrawDetectSquare(100, 100, 8);
    const TColor yellow = 0x00FFFF;
    // The half size 8 about 100 gives 100 - 8 = 92 to 100 + 8 - 1 = 107, a box 16 pixels wide; row
    // and column 108 must stay black.
    for (int i = 92; i <= 107; ++i) {
        EXPECT_EQ(At(i, 92), yellow) << i;
        EXPECT_EQ(At(92, i), yellow) << i;
        EXPECT_EQ(At(i, 107), yellow) << i;
        EXPECT_EQ(At(107, i), yellow) << i;
    }
    EXPECT_EQ(At(100, 100), 0);  // outline only
    for (int i = 92; i <= 108; ++i) {
        EXPECT_EQ(At(i, 108), 0) << i;
        EXPECT_EQ(At(108, i), 0) << i;
    }
}

TEST_F(ReleaseTest, CrossMarkRoundsUpOnlyAboveOneHalfAndSkipsNegativePoints)
{
    const TColor red = 0x0000FF;
    // X 200.5 goes down to 200, Y 100.6 up to 101. Each arm runs from 10 before the centre to 9
    // after it: 190 to 209 across, 91 to 110 down.
    ui.DrawCrossMark(10, red, TImgPoint(200.5, 100.6));
    for (int x = 190; x <= 209; ++x) EXPECT_EQ(At(x, 101), red) << x;
    for (int y = 91; y <= 110; ++y) EXPECT_EQ(At(200, y), red) << y;
    EXPECT_EQ(At(210, 101), 0);
    EXPECT_EQ(At(201, 100), 0);

    // Emptied so that the list holds only what the next two calls draw; one negative coordinate,
    // even -0.5, is enough to skip the mark.
    live->Canvas()->ClearCalls();
    ui.DrawCrossMark(10, red, TImgPoint(-0.5, 100.0));
    ui.DrawCrossMark(10, red, TImgPoint(100.0, -3.0));
    EXPECT_TRUE(live->Canvas()->Calls().empty());
}

TEST_F(ReleaseTest, WindowDragStopsAtTheImageSizeAndAClickRunsNoLineTool)
{
    ui.SelectLineInRectangle();
    ui.ExecuteCurrentTool(600, 400, Left(), mbLeft);
    ASSERT_TRUE(ui.bMouseDown);
    // The limit is the size itself, one past the last pixel (639, 479).
    ui.RawImageMouseMove(900, 700, Left());
    EXPECT_EQ(ui.DragPoint, TPoint(640, 480));
    ui.RawImageMouseMove(-20, -30, Left());
    EXPECT_EQ(ui.DragPoint, TPoint(-20, -30));  // no lower limit here

    // Press and release at one pixel: the line tool does not run.
    ui.ExecuteCurrentTool(50, 50, Left(), mbLeft);
    ui.RawImageMouseUp(50, 50, Left(), mbLeft);
    EXPECT_FALSE(ui.bMouseDown);
    EXPECT_EQ(ui.DragPoint, TPoint(50, 50));  // from the press, the release did not move it
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
}

TEST_F(ReleaseTest, ShiftDragMovesTheSeedPointEvenWithNothingArmed)
{
    // Shift is read from the key state: Left() carries only ssLeft.
    HoldKeyForTest(VK_SHIFT, true);
    ui.RawImageMouseMove(123, 45, Left());
    EXPECT_EQ(ui.Measure.ObjectPoint, TPoint(123, 45));
    ui.RawImageMouseMove(200, 50, TShiftState());
    EXPECT_EQ(ui.Measure.ObjectPoint, TPoint(123, 45));

    // A release with Shift held only reads the stage.
    ui.SelectObjectOfPoint();
    // Set by hand, as no press came before. Staying true shows that the release, with Shift still
    // held, left before ending the drag.
    ui.bMouseDown = true;
    ui.RawImageMouseUp(10, 10, Left(), mbLeft);
    EXPECT_TRUE(ui.bMouseDown);
    EXPECT_TRUE(doc.Elements.empty());
}

TEST(NormaliseCorners, OrdersTheCornersAndRaisesNegativeOnesToZero)
{
    struct Case {
        TPoint a, b, low, high;
    };
    // Second case: the minima (-4, -2) are raised to (0, 0). Third: no upper limit applies.
    const Case cases[] = {
        {{10, 20}, {5, 30}, {5, 20}, {10, 30}},
        {{-4, 8}, {6, -2}, {0, 0}, {6, 8}},
        {{700, 500}, {640, 480}, {640, 480}, {700, 500}},
    };
    for (const Case& c : cases) {
        // Copies, because the call reorders its arguments in place.
        TPoint a = c.a, b = c.b;
        TMeasureUI::NormaliseCorners(a, b);
        EXPECT_EQ(a, c.low);
        EXPECT_EQ(b, c.high);
    }
}

}  // namespace
