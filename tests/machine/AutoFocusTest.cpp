// The autofocus holder, its work buffer, the frame marker and the sign test.
#include "machine/AutoFocus.h"
#include "machine/CNC.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "TestCounterCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the start values and bindings of the autofocus holder, the sign test on edge-case
// doubles, and the pixels the frame marker leaves behind. Each test builds its own objects on the
// stack, so no state passes between them and their order is free. The marker test works on a real
// canvas: it paints a known background, draws once and reads every pixel back.
TEST(AutoFocus, TheWorkBufferStartsEmptyAt80By80)
{
    TAutoFocus focus;
    const TFT& ft = focus.WorkBuffer;
    EXPECT_EQ(ft.Rows, 80);
    EXPECT_EQ(ft.Columns, 80);
    // 0.0125 is 1/80. The literal and the division round to the same double, so an exact
    // comparison holds.
    EXPECT_EQ(ft.RowReciprocal, 0.0125);
    EXPECT_EQ(ft.ColumnReciprocal, 0.0125);
    EXPECT_EQ(ft.Image.GetWidth(), 80);
    EXPECT_EQ(ft.Image.GetHeight(), 80);
    for (const auto& matrix : ft.Matrix) {
        ASSERT_EQ(matrix.size(), 80u);
        for (const auto& row : matrix) {
            ASSERT_EQ(row.size(), 80u);
            for (const std::complex<double>& value : row)
                EXPECT_EQ(value, std::complex<double>(0.0, 0.0));
        }
    }
    EXPECT_FALSE(focus.Flag);
    EXPECT_EQ(focus.Level, 50.0);
    EXPECT_EQ(focus.Limit, 65535);
}

TEST(AutoFocus, BindingsKeepTheStageTheCounterAndTheAcquisitionRecord)
{
    TAutoFocus focus;
    EXPECT_EQ(focus.Stage, nullptr);
    EXPECT_EQ(focus.CounterCard, nullptr);
    EXPECT_EQ(focus.Acquisition, nullptr);
    TCNC stage;
    TTestCounterCard counter;
    TDdeResultLink* record = reinterpret_cast<TDdeResultLink*>(&stage);  // any address: the record is only kept
    focus.SetAcquisition(record);
    focus.SetDevices(&stage, &counter);
    // Checked after both setters have run, so this also shows that SetDevices leaves the record
    // alone.
    EXPECT_EQ(focus.Acquisition, record);
    EXPECT_EQ(focus.Stage, &stage);
    EXPECT_EQ(focus.CounterCard, &counter);
}

TEST(IsNotNegative, ZeroOfEitherSignCountsNaNDoesNot)
{
    struct Case {
        double Value;
        bool Result;
    };
    // The rows tell a comparison from a look at the sign bit: -0.0 equals zero and must pass,
    // while a NaN with a clear sign bit must fail.
    const Case cases[] = {
        {0.0, true},
        {-0.0, true},
        {1e-300, true},
        {std::numeric_limits<double>::infinity(), true},
        {-1e-300, false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {-std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNotNegative(c.Value), c.Result) << c.Value;
}

TEST(FrameMarker, DrawLeavesAGreenOutlineAndNothingElse)
{
    TForm form(nullptr);
    TImage image(&form, &form);
    image.SetBounds(0, 0, 40, 32);
    TCanvas* canvas = image.Canvas();
    const TColor background = RGB(0x30, 0x20, 0x10);
    canvas->Brush()->SetColor(background);
    canvas->FillRect(TRect(0, 0, 40, 32));

    QevImageC24 colour;
    TFrameMarker marker;
    // Raised first, so that the checks below can see Init clear them.
    marker.Flags[0] = marker.Flags[1] = true;
    marker.Init(&colour);
    EXPECT_EQ(marker.Image, &colour);
    EXPECT_FALSE(marker.Flags[0]);
    EXPECT_FALSE(marker.Flags[1]);
    // First corner (5, 6); the third coordinate for both values of the other.
    marker.Coordinates[0] = 5;
    marker.Coordinates[1] = 6;
    // 20 ends both directions and is itself left out: columns 5 to 19, rows 6 to 19.
    marker.Coordinates[2] = 20;
    marker.Draw(&image);

    const TColor green = 0x00FF00;
    int outline = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 20 && y >= 6 && y < 20;
            const bool border = inside && (x == 5 || x == 19 || y == 6 || y == 19);
            const TColor pixel = canvas->Pixels(x, y);
            EXPECT_EQ(pixel, border ? green : background) << x << ", " << y;
            outline += pixel == green;
        }
    // Top and bottom are 15 pixels wide; the sides are 14 high, less the two corners already
    // counted, so 30 + 24 = 54.
    EXPECT_EQ(outline, 2 * 15 + 2 * 12);
}
