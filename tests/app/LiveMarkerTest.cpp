// The live tick's marker on the main window started as the program starts
// it: drawn over the camera frame only while the window's marker flag is
// set, which nothing in the program sets.
#include "StartedMainWindow.h"

#include <gtest/gtest.h>

namespace {

class LiveMarker : public StartedMainWindow {};

TEST_F(LiveMarker, TheMarkerIsDrawnOverTheFrameOnlyWhileItsFlagIsSet)
{
    constexpr TColor green = 0x00FF00;
    TMainForm& form = CreateAndShow("");
    Responder().Answer(IDNO);
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_TRUE(form.P_Camera->Checked());
    ASSERT_NE(form.ActiveGrabber, nullptr);
    EXPECT_FALSE(form.MarkerEnabled);
    // The outline from (100, 120) to (300, 300).
    form.CircleMarker.Coordinates[0] = 100;
    form.CircleMarker.Coordinates[1] = 120;
    form.CircleMarker.Coordinates[2] = 300;
    Tick();
    TCanvas* canvas = form.imageRawImage->Canvas();
    EXPECT_NE(canvas->Pixels(200, 120), green);
    form.MarkerEnabled = true;
    Tick();
    EXPECT_EQ(canvas->Pixels(200, 120), green);
    EXPECT_EQ(canvas->Pixels(100, 200), green);
    EXPECT_NE(canvas->Pixels(200, 200), green) << "nothing is filled";
    // Cleared again, the next frame comes without it.
    form.MarkerEnabled = false;
    Tick();
    EXPECT_NE(canvas->Pixels(200, 120), green);
}

}  // namespace
