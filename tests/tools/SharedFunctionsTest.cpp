// The functions every measuring tool uses: grey copy, circle fits, clamp,
// turned offsets and the marks at machine positions.
#include "ToolScene.h"

#include "imaging/MLPointMeasure.h"
#include "imaging/QevImage.h"

using namespace tooltest;

namespace {

// The two-argument constructor takes a pixel position, so these points carry no machine
// coordinates of their own and suit only the pixel fit.
PointVector PixelPoints(std::initializer_list<std::pair<double, double>> xy)
{
    PointVector points;
    for (auto [x, y] : xy) points.emplace_back(x, y);
    return points;
}

// The counterpart for the machine fit: X and Y are assigned on a default-constructed point,
// because the two-argument constructor would fill the pixel position instead.
PointVector MachinePoints(std::initializer_list<std::pair<double, double>> xy)
{
    PointVector points;
    for (auto [x, y] : xy) {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        points.push_back(p);
    }
    return points;
}

}  // namespace

TEST(MeasureToolShared, GreyCopyDropsTheRemainderOfTheMeanAndTakesTheFrameSize)
{
    struct Case { unsigned char b, g, r; int grey; };
    // The grey value is the integer quotient of the channel sum by three: 10 + 20 + 31 = 61 gives
    // 20, and 0 + 0 + 2 gives 0, where rounding would give 1.
    const Case cases[] = {{10, 20, 31, 20}, {2, 2, 2, 2}, {1, 1, 0, 0}, {255, 255, 255, 255}, {0, 0, 2, 0}};
    QevImageC24 frame;
    frame.Resize(5, 3);
    for (int i = 0; i < 5; ++i) {
        unsigned char* p = frame.PixelAddress(i, 2);
        p[0] = cases[i].b;
        p[1] = cases[i].g;
        p[2] = cases[i].r;
    }
    QevImageBW8 grey;
    // Deliberately larger than the frame: the size checks below pass only if the conversion
    // resizes its target.
    grey.Resize(9, 9);
    ConvertC24ToBW8(frame, grey);
    ASSERT_EQ(grey.GetWidth(), 5);
    ASSERT_EQ(grey.GetHeight(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*grey.PixelAddress(i, 2), cases[i].grey) << i;
}

TEST(MeasureToolShared, CircleFitThroughThreePixelPointsIsTheCircleThroughThem)
{
    TImgCircle circle;
    // Marker values in the machine fields; the pixel fit must leave them as they are.
    circle.Centre.X = 77.0;
    circle.Radius = 9.0;
    // All three points lie at distance 1 from (1, 0), so the fit has an exact answer.
    ASSERT_TRUE(FitCircleInPixels(PixelPoints({{0, 0}, {2, 0}, {1, 1}}), circle));
    EXPECT_NEAR(circle.Centre.PixelX, 1.0, 1e-9);
    EXPECT_NEAR(circle.Centre.PixelY, 0.0, 1e-9);
    EXPECT_NEAR(circle.PixelRadius, 1.0, 1e-9);
    // The machine values are not touched.
    EXPECT_EQ(circle.Centre.X, 77.0);
    EXPECT_EQ(circle.Radius, 9.0);
}

TEST(MeasureToolShared, CircleFitInMachineFitsManyPointsAndTouchesOnlyMachineValues)
{
    PointVector points;
    // Twelve points, 30 degrees apart, on a circle of radius 1.5 about (3, -2): i = 0 gives (4.5,
    // -2), i = 3 gives (3, -0.5).
    for (int i = 0; i < 12; ++i) {
        TImgPoint p;
        p.X = 3.0 + 1.5 * std::cos(i * Pi / 6.0);
        p.Y = -2.0 + 1.5 * std::sin(i * Pi / 6.0);
        points.push_back(p);
    }
    TImgCircle circle;
    circle.Centre.PixelX = 5.0;
    circle.PixelRadius = 6.0;
    circle.Diameter = 7.0;
    ASSERT_TRUE(FitCircleInMachine(points, circle));
    EXPECT_NEAR(circle.Centre.X, 3.0, 1e-9);
    EXPECT_NEAR(circle.Centre.Y, -2.0, 1e-9);
    EXPECT_NEAR(circle.Radius, 1.5, 1e-9);
    EXPECT_EQ(circle.Centre.PixelX, 5.0);
    EXPECT_EQ(circle.PixelRadius, 6.0);
    // The fit sets the radius but not the diameter: it stays 7 although the radius is now 1.5, so
    // a caller that needs the diameter must set it itself.
    EXPECT_EQ(circle.Diameter, 7.0);
}

TEST(MeasureToolShared, CircleFitsRefuseTooFewOrDegeneratePointsAndLeaveTheCircle)
{
    // The repeated point shows that a count of three or more is not enough; the positions must
    // also determine a circle.
    const std::vector<PointVector> refused = {
        MachinePoints({{0, 0}, {2, 0}}),
        MachinePoints({{0, 0}, {1, 1}, {2, 2}}),          // on one line
        MachinePoints({{1, 1}, {1, 1}, {1, 1}, {1, 1}}),  // one point repeated
    };
    for (const PointVector& points : refused) {
        // A new circle for each set, with values that a refused fit must not overwrite.
        TImgCircle circle;
        circle.Centre.X = 4.0;
        circle.Radius = 2.0;
        EXPECT_FALSE(FitCircleInMachine(points, circle)) << points.size();
        EXPECT_EQ(circle.Centre.X, 4.0);
        EXPECT_EQ(circle.Radius, 2.0);
    }
    TImgCircle circle;
    EXPECT_FALSE(FitCircleInPixels(PixelPoints({{0, 0}, {5, 5}, {10, 10}}), circle));
    // Still the value of a newly constructed circle.
    EXPECT_EQ(circle.PixelRadius, 0.0);
}

TEST(MeasureToolShared, ClampKeepsDraggedPositionsFourPixelsInside)
{
    struct Case { int x, y, maxX, maxY, wantX, wantY; };
    // The upper bounds are used as given, so the caller has already taken the margin off: 636 and
    // 476 belong to a view of 640 by 480. Only the lower bound of 4 is built in.
    const Case cases[] = {
        {2, 500, 636, 476, 4, 476},  {1, 2000, 636, 476, 4, 476}, {320, 240, 636, 476, 320, 240},
        {700, -3, 636, 476, 636, 4}, {5, 5, 2, 3, 2, 3},  // a view narrower than 8: the upper bound wins
    };
    for (const Case& c : cases) {
        // The clamp changes its arguments in place; copies keep the case intact for the messages.
        int x = c.x, y = c.y;
        ClampToView(x, y, c.maxX, c.maxY);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
}

TEST(MeasureToolShared, TurnedOffsetAddsTheTruncatedCentre)
{
    // dx and dy go in as an offset and come out as an absolute position. The centre is truncated
    // toward zero, so -20.7 counts as -20 and -20 + 10 gives -10; rounding down would give -11.
    double dx = 0.0, dy = 10.0;
    RotateOffset(100.9, -20.7, dx, dy, 0.0);
    EXPECT_DOUBLE_EQ(dx, 100.0);
    EXPECT_DOUBLE_EQ(dy, -10.0);
    dx = 0.0, dy = 10.0;
    // A quarter turn takes the offset (0, 10) to (10, 0). The cosine of 90 degrees is not exactly
    // zero in floating point, hence the tolerance.
    RotateOffset(0.0, 0.0, dx, dy, 90.0);
    EXPECT_NEAR(dx, 10.0, 1e-6);
    EXPECT_NEAR(dy, 0.0, 1e-6);
}

// The point tool serves here only to reach the drawing functions; no segment is placed.
class MeasureToolMarks : public ToolScene {
protected:
    MeasureToolMarks() { tool.Init(&Frame, &View, &Calib, Screen); }
    MLPointMeasure tool;
};

TEST_F(MeasureToolMarks, ArrowPointingRightHasItsBarbsOnePixelApart)
{
    ForgetCalls();
    // The angle is counted from the downward image axis toward the right, with the tip 10 pixels
    // out at (x + 10 sin a, y + 10 cos a). The direction (5, 0) is therefore 90 degrees and the
    // tip falls on (110, 100).
    tool.DrawArrowAt(100, 100, MLArrowAngle(5, 0));
    EXPECT_TRUE(DrewLine(100, 100, 110, 100, clRed));
    EXPECT_TRUE(DrewLine(110, 100, 104, 105, clRed));
    EXPECT_TRUE(DrewLine(110, 100, 105, 95, clRed));
}

TEST_F(MeasureToolMarks, ArrowAngleZeroPointsDownTheImage)
{
    ForgetCalls();
    tool.DrawArrowAt(50, 60, MLArrowAngle(0, 3));
    // The inexact pi turns the tip a hair to the left of the column, and
    // truncation takes it to the pixel there.
    EXPECT_TRUE(DrewLine(50, 60, 49, 70, clRed));
}

TEST_F(MeasureToolMarks, MarksStandAtTheMachinePositionSeenFromTheCurrentStage)
{
    // The centre is rounded, not truncated: 10.5 becomes 11 and 7.49 becomes 7. With arms of 3
    // pixels the cross spans columns 8 to 14 and rows 4 to 10.
    TImgPoint p(10.5, 7.49);
    Calib.ImageToMachine(p);
    ForgetCalls();
    tool.DrawCrossAt(p);
    EXPECT_TRUE(DrewLine(8, 7, 14, 7, clRed));
    EXPECT_TRUE(DrewLine(11, 4, 11, 10, clRed));

    // The stage moves 1 mm in +X: the same part point is seen 64 pixels to
    // the left.
    TImgPoint q(200.0, 100.0);
    // This must precede the stage move, since it fixes the part position under the old stage.
    // Afterwards column 200 is seen at 200 - 64 = 136, and a half side of 4 gives 132 to 140.
    Calib.ImageToMachine(q);
    MoveStage(1.0, 0.0);
    ForgetCalls();
    tool.DrawSquareAt(q, clYellow, 4);
    EXPECT_TRUE(Drew("Rectangle", {132, 96, 140, 104}, clYellow));
}

TEST(MeasureToolShared, GreyCopyOfEveryChannelSumInAWideFrame)
{
    // All sums 0 .. 765 of the three bytes, across rows longer than any
    // vector of the processor and with a width that leaves a tail.
    QevImageC24 frame;
    frame.Resize(257, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 257; ++x) {
            // The frame has 771 pixels for 766 possible sums, so the last five repeat 765.
            const int sum = std::min(y * 257 + x, 765);
            unsigned char* p = frame.PixelAddress(x, y);
            // The sum fills the first byte, then the second, then the third: 300 becomes 255, 45,
            // 0 and 600 becomes 255, 255, 90.
            p[0] = static_cast<unsigned char>(std::min(sum, 255));
            p[1] = static_cast<unsigned char>(std::clamp(sum - 255, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(sum - 510, 0, 255));
        }
    QevImageBW8 grey;
    ConvertC24ToBW8(frame, grey);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 257; ++x)
            ASSERT_EQ(*grey.PixelAddress(x, y), std::min(y * 257 + x, 765) / 3) << x << "," << y;
}

namespace {

// The tools' caliper over a grey copy made only where the caliper samples.
struct GreyProbe : MLMeasureTool {
    using MLMeasureTool::ConvertGreyAlong;
    using MLMeasureTool::GrabGrey;

    // The tool face is not driven here: only the shared grey conversion is.
    void Init(QevImageC24*, TImage*, TCalibrate*, TScreen*) override {}
    void Select() override {}
    void MouseDown(int, int, BYTE) override {}
    void MouseMove(int, int) override {}
    bool MouseUp(int, int, BYTE) override { return false; }
    void DrawLive() override {}
    const TImageElement& Result() const override { return NoResult; }
    void GetHandles(MLToolHandles&) override {}
    bool LayHandles(const MLToolHandles&) override { return false; }
    // Result() returns a reference, so it needs an object that lives as long as the probe.
    TImgPoint NoResult;
};

}  // namespace

TEST(MeasureToolShared, CaliperSeesTheSameProfileWhenOnlyItsPixelsAreConverted)
{
    // A colour frame of noise that never converts to 0, and a grey copy
    // cleared to 0: every profile sample the caliper reads must have been
    // converted, for windows of every direction, clipped at the border or
    // lying partly outside, and with parallel lines.
    QevImageC24 frame;
    frame.Resize(120, 90);
    // A fixed seed gives the same noise on every run; the unsigned multiplication below wraps by
    // definition.
    uint32_t seed = 3;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            unsigned char* p = frame.PixelAddress(x, y);
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                // Each channel lies between 3 and 252, so the grey mean is at least 3 and a 0 in a
                // profile can only come from an unconverted pixel.
                p[c] = static_cast<unsigned char>(3 + (seed >> 24) % 250);
            }
        }
    QevImageBW8 full;
    ConvertC24ToBW8(frame, full);

    struct Case { int x1, y1, x2, y2, halfWidth; };
    const Case cases[] = {
        {10, 10, 100, 17, 0},  {10, 10, 17, 80, 0},  {100, 5, 3, 70, 0},   {60, 45, 61, 44, 0},
        {5, 40, 115, 40, 3},   {50, 2, 50, 88, 4},   {-20, 30, 60, 50, 0}, {70, -15, 40, 140, 0},
        {-30, -10, 150, 100, 0}, {118, 1, 1, 88, 0}, {0, 89, 119, 0, 0},   {5, 0, 5, 89, 2},
    };
    for (const Case& c : cases) {
        // A new probe for each window, so that pixels converted for an earlier one cannot hide a
        // gap.
        GreyProbe probe;
        probe.Frame = &frame;
        ASSERT_TRUE(probe.GrabGrey());
        // Cleared after the grab, not before, so that whatever is non-zero later was written by
        // ConvertGreyAlong.
        QevImage().Fill(&probe.Grey, 0);
        // Set before the conversion, which receives only the two ends and can learn the width of
        // the band only from the caliper.
        probe.Caliper.SetHalfWidth(c.halfWidth);
        probe.ConvertGreyAlong(c.x1, c.y1, c.x2, c.y2);
        probe.Caliper.SetWindow(c.x1, c.y1, c.x2, c.y2);
        probe.Caliper.Measure(&probe.Grey, true, true);
        // The reference has the same half-width, window and flags, so the image is the only
        // difference between the two measurements.
        QevMeasure reference;
        reference.SetHalfWidth(c.halfWidth);
        reference.SetWindow(c.x1, c.y1, c.x2, c.y2);
        reference.Measure(&full, true, true);
        const QevBW8Vector& got = probe.Caliper.GetAverageProfile();
        const QevBW8Vector& want = reference.GetAverageProfile();
        ASSERT_EQ(got.GetCount(), want.GetCount()) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // An empty profile would pass the sample loop without comparing anything; windows lying
        // partly outside must still yield samples.
        ASSERT_GT(want.GetCount(), 1u);
        for (uint32_t i = 0; i < want.GetCount(); ++i)
            ASSERT_EQ(got.GetData()[i], want.GetData()[i]) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " sample " << i;
        EXPECT_EQ(probe.Caliper.GetProfileLineCount(), reference.GetProfileLineCount());
    }
}
