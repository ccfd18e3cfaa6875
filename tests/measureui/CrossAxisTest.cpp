// The crossing axes over the live image: colour, axes and the scale.
#include "support/CanvasCallLog.h"
#include "measureui/CrossAxis.h"

#include "geometry/Calibrate.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

namespace {

// Checks what TCrossAxis draws by running it on a real 640 x 480 canvas and reading back pixels
// and logged calls. The fixture points axis at an image and a calibration of 0.01 mm a pixel, so 1
// mm is 100 pixels from the centre (320, 240). A drawing test changes the flags or coefficients,
// calls Blank and then Draw, and reads the result through At or Labels. Blank has to come before
// each Draw, or pixels and calls of the previous drawing would count towards the next. The last
// two tests need no fixture: they check ScaleStep and a newly constructed object.
class CrossAxisTest : public ::testing::Test {
protected:
    CrossAxisTest() : form(nullptr)
    {
        live = new TImage(&form, &form);
        live->SetBounds(0, 0, 640, 480);
        // 0.01 mm per pixel
        for (int i = 0; i < 6; ++i) calibration.CoeffLinear.Data[i] = 0.0;
        calibration.CoeffLinear.Data[0] = 0.01;
        calibration.CoeffLinear.Data[4] = 0.01;
        axis.Image = live;
        // The axis holds a pointer, so a test can change the coefficients later and the next Draw
        // sees them.
        axis.Calibrate = &calibration;
        axis.Center = TPoint(320, 240);
    }
    // Clears the call log last, after its own fill, so that the log holds only what is drawn
    // afterwards.
    void Blank()
    {
        TCanvas* c = live->Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(0);
        c->FillRect(TRect(0, 0, 640, 480));
        c->ClearCalls();
    }
    TColor At(int x, int y) { return live->Canvas()->Pixels(x, y); }
    // Where each label text went, from the canvas's call log.
    std::vector<std::pair<AnsiString, TPoint>> Labels()
    {
        std::vector<std::pair<AnsiString, TPoint>> out;
        // The first two arguments of a TextOut call are the x and y the text was placed at.
        for (const TCanvasCall& call : live->Canvas()->Calls())
            if (call.Name == "TextOut") out.emplace_back(call.Text, TPoint(call.Args[0], call.Args[1]));
        return out;
    }
    TForm form;
    TImage* live;
    TCalibrate calibration;
    TCrossAxis axis;
};

TEST_F(CrossAxisTest, ColourInvertsOnlyOverABrightCentreWithDetection)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    axis.bScaleShow = false;
    struct Case {
        bool detect;
        uint8_t brightness;
        TColor expected;
    };
    // Inversion starts above the threshold of 125, not at it: 126 turns 255 (0x0000FF) into
    // 0xFFFFFF - 0x0000FF = 16776960 (0xFFFF00), while 125 keeps 255. With detection off, even
    // brightness 255 changes nothing.
    const Case cases[] = {{true, 126, 16776960}, {true, 125, 255}, {false, 255, 255}, {false, 0, 255}};
    for (const Case& c : cases) {
        Blank();
        axis.bAutoDetective = c.detect;
        axis.Draw(c.brightness);
        EXPECT_EQ(axis.Color, c.expected);
        EXPECT_EQ(At(320, 240), c.expected);
    }
}

TEST_F(CrossAxisTest, DashedAndSolidAxesLeaveOutTheEndPixelOfEachStroke)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    axis.bScaleShow = false;
    axis.bAutoDetective = false;
    Blank();
    axis.Draw(0);
    // centre mark
    for (int x = 315; x <= 324; ++x) EXPECT_EQ(At(x, 240), 255) << x;
    for (int y = 235; y <= 244; ++y) EXPECT_EQ(At(320, y), 255) << y;
    // A stroke from 315 to 325 paints 315 to 324, so its end pixel stays black.
    EXPECT_EQ(At(325, 240), 0);
    // first dashes right and left
    for (int x = 335; x <= 344; ++x) EXPECT_EQ(At(x, 240), 255) << x;
    EXPECT_EQ(At(345, 240), 0);
    EXPECT_EQ(At(334, 240), 0);
    // The left dash runs outward from 305 to 295. The pixel left out is therefore 295, on the far
    // side from the centre, and the dash is not a plain mirror of 335 to 344.
    for (int x = 296; x <= 305; ++x) EXPECT_EQ(At(x, 240), 255) << x;
    EXPECT_EQ(At(295, 240), 0);
    EXPECT_EQ(At(306, 240), 0);

    axis.bVirtual = false;
    Blank();
    axis.Draw(0);
    // Pixel 330 lies in the gap between centre mark and first dash when dashed, so it tells the
    // two styles apart; 0 and 639 show that the solid line reaches both edges.
    for (int x : {0, 100, 330, 639}) EXPECT_EQ(At(x, 240), 255) << x;
    for (int y : {0, 100, 250, 479}) EXPECT_EQ(At(320, y), 255) << y;

    axis.bCrossAxisShow = false;
    Blank();
    axis.Draw(0);
    EXPECT_TRUE(live->Canvas()->Calls().empty());
}

TEST_F(CrossAxisTest, ScaleTicksEveryStepWithLabelsOnEachHalfAxis)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    Blank();
    axis.Draw(0);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 4u * 39u);
    const int cx = 320, cy = 240;
    // Compares text and position together, because the same text occurs on two half axes: "1.0"
    // stands both to the right and above.
    auto has = [&](const char* text, TPoint at) {
        for (const auto& l : labels)
            if (l.first == text && l.second == at) return true;
        return false;
    };
    // Labels are shifted from their tick: 100 - 8 = 92 along the axis, and 10 down or 20 left
    // across it. On the left the same shift gives -100 - 8 = -108. Values grow to the right and
    // upwards, so the label below the centre is negative.
    EXPECT_TRUE(has("1.0", TPoint(cx + 92, cy + 10)));
    EXPECT_TRUE(has("-1.0", TPoint(cx - 108, cy + 10)));
    EXPECT_TRUE(has("-1.0", TPoint(cx - 20, cy + 92)));
    EXPECT_TRUE(has("1.0", TPoint(cx - 20, cy - 108)));
    EXPECT_TRUE(has("2.0", TPoint(cx + 192, cy + 10)));
    // A tick at 100 px to the right, 10 px down from the axis.
    EXPECT_EQ(At(cx + 100, cy + 5), 255);
}

TEST_F(CrossAxisTest, ACalibrationMappingEverythingToOnePointPutsTheScaleOnTheCentre)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    // With both factors zero every pixel maps to (0, 0), a scale with no length. The labels then
    // keep only their fixed shifts from the centre: (320 - 8, 240 + 10) and (320 - 20, 240 - 8).
    calibration.CoeffLinear.Data[0] = 0.0;
    calibration.CoeffLinear.Data[4] = 0.0;
    Blank();
    axis.Draw(0);
    for (const auto& l : Labels()) {
        EXPECT_TRUE(l.first == "0.0" || l.first == "-0.0") << l.first.c_str();
        EXPECT_TRUE(l.second == TPoint(312, 250) || l.second == TPoint(300, 232));
    }
}

TEST(CrossAxisStep, LargestPowerOfTenNotAboveTheLength)
{
    // Exact powers of ten must return themselves, 1000.0 giving 1000 and not 100, and a zero
    // length gives zero, although it has no logarithm.
    const std::pair<double, float> cases[] = {{347.2, 100.0f}, {9.99, 1.0f},  {0.0347, 0.01f}, {1.0, 1.0f},
                                              {100.0, 100.0f}, {0.1, 0.1f}, {1000.0, 1000.0f}, {0.0, 0.0f}};
    for (const auto& [length, step] : cases) EXPECT_FLOAT_EQ(TCrossAxis::ScaleStep(length), step) << length;
}

TEST(CrossAxisDefaults, AsConstructed)
{
    TCrossAxis axis;
    EXPECT_EQ(axis.Color, 255);
    EXPECT_EQ(axis.BaseColor, 255);
    EXPECT_TRUE(axis.bScaleShow && axis.bCrossAxisShow && axis.bAutoDetective && axis.bVirtual);
    EXPECT_EQ(axis.InvertThreshold, 125);
    // Nothing to draw on: not even the colour is worked out.
    axis.BaseColor = 0x123456;
    axis.Draw(0);
    // Color and BaseColor both start at 255, so only the changed BaseColor can show that Draw left
    // Color alone.
    EXPECT_EQ(axis.Color, 255);
}

}  // namespace
