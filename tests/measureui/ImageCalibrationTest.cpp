// The calibrations taken on the live image of the simulated camera: the
// reference points of a new mapping, the lens centre from two targets seen
// at two zoom positions, and the zoom ratios of twelve positions.
#include "LiveImageRig.h"

#include <algorithm>
#include <cmath>

namespace {

class ImageCalibrationTest : public LiveImageRig {
protected:
    // Two dots of the insert's grid, off the lens centre and not opposite.
    static constexpr double StageX = 166.0, StageY = 101.0;
    static constexpr double T1x = 165.0, T2x = 167.0, Ty = 102.0;
    static constexpr const char* SecondText =
        "Second,change magnification then calibrate 0.8 mm Radius Of Circle  2 times again! ";

    void StartLensCentre()
    {
        // What the main window's lens-centre command sets.
        calibration.LensCenterCalibrating = true;
        calibration.CenterCircles.clear();
        ui.SelectObjectOfCircle();
    }
    // Both targets at the first zoom, then both at the second.
    void LensCentrePass(int firstZoom, int secondZoom)
    {
        for (int zoom : {firstZoom, secondZoom}) {
            View(StageX, StageY, zoom);
            Click(At(T1x, Ty));
            Click(At(T2x, Ty));
        }
    }
    static int Round(double v)
    {
        const double whole = std::floor(v);
        return static_cast<int>(whole) + (v - whole > 0.5 ? 1 : 0);
    }
    TColor Pixel(int x, int y) { return live->Canvas()->Pixels(x, y); }
};

TEST_F(ImageCalibrationTest, ReferencePointsOnOneTargetGiveTheCameraScale)
{
    ui.StartLinearCalibration();
    const double stages[][2] = {{128.0, 100.0}, {127.5, 100.2}, {128.6, 99.7}};
    for (const auto& s : stages) {
        View(s[0], s[1]);
        Click(At(128.0, 100.0));
    }
    ASSERT_EQ(calibration.CalibrationPoints.size(), 3u);
    EXPECT_TRUE(doc.Elements.empty());

    Click(QPoint(320, 240), Qt::RightButton);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Calibration suceed"}));
    EXPECT_FALSE(calibration.Calibrating);
    // The image centre is the origin: it maps to the stage now.
    TImgPoint centre(320.0, 240.0), step(420.0, 140.0);
    calibration.ImageToMachine(centre);
    calibration.ImageToMachine(step);
    // The stage as the card reads it, in single precision.
    EXPECT_NEAR(centre.X, double(128.6f), 1e-9);
    EXPECT_NEAR(centre.Y, double(99.7f), 1e-9);
    EXPECT_NEAR(step.X - centre.X, 1.0, 0.002);
    EXPECT_NEAR(step.Y - centre.Y, 1.0, 0.002);
}

TEST_F(ImageCalibrationTest, ReferenceCalibrationWithOnePairFailsAndKeepsTheOrigin)
{
    ui.StartLinearCalibration();
    calibration.InitialPoint.X = 5.0;
    calibration.InitialPoint.Y = 6.0;
    View(128.0, 100.0);
    Click(At(128.0, 100.0));
    Click(QPoint(320, 240), Qt::RightButton);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Calibration fail"}));
    EXPECT_TRUE(calibration.Calibrating);
    EXPECT_EQ(calibration.InitialPoint.X, 5.0);
    EXPECT_EQ(calibration.InitialPoint.Y, 6.0);
}

TEST_F(ImageCalibrationTest, LensCentreFromTwoTargetsAtTwoZoomPositions)
{
    StartLensCentre();
    View(StageX, StageY, 0);
    Click(At(T1x, Ty));
    EXPECT_TRUE(boxes.empty());
    Click(At(T2x, Ty));
    EXPECT_EQ(Texts(), (std::vector<std::string>{SecondText}));
    // A release that finds no circle adds nothing; the message comes again.
    View(100.0, 100.0);
    Click(QPoint(320, 240));
    EXPECT_EQ(calibration.CenterCircles.size(), 2u);
    EXPECT_EQ(boxes.size(), 2u);

    View(StageX, StageY, 1000);
    Click(At(T1x, Ty));
    EXPECT_EQ(boxes.size(), 2u);
    Click(At(T2x, Ty));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].Text, "Len Center Calibrates Next");
    EXPECT_EQ(boxes[2].Caption, "Dravo");
    EXPECT_EQ(boxes[2].Flags, 0u);
    // The beep sounds after the box is closed.
    ASSERT_EQ(RecordedBeeps().size(), boxes[2].BeepsBefore + 1);
    EXPECT_EQ(Tones().back(), 1000u);

    EXPECT_NEAR(calibration.LenCenter.PixelX, LensU, 0.5);
    EXPECT_NEAR(calibration.LenCenter.PixelY, LensV, 0.5);
    EXPECT_TRUE(calibration.bLenCenter);
    EXPECT_TRUE(ui.bShowLensCenter);
    EXPECT_TRUE(calibration.LensCenterCalibrating);
    EXPECT_TRUE(calibration.CenterCircles.empty());
    EXPECT_EQ(calibration.LenCenterCount, 1);
    EXPECT_EQ(calibration.LenCenterHistory[0].PixelX, calibration.LenCenter.PixelX);
    EXPECT_TRUE(doc.Elements.empty());

    // Yellow crosses of half-size 10 at the lens centre and the image centre.
    const TColor yellow = 0x00FFFF;
    const int x = Round(calibration.LenCenter.PixelX), y = Round(calibration.LenCenter.PixelY);
    for (const auto& [px, py] : {std::pair{x - 10, y}, {x + 9, y}, {x, y - 10}, {x, y + 9}, {310, 240}, {320, 249}})
        EXPECT_EQ(Pixel(px, py), yellow) << px << ", " << py;
}

TEST_F(ImageCalibrationTest, LensCentrePassWithoutAZoomChangeFails)
{
    calibration.bLenCenter = true;
    calibration.LenCenter.PixelX = 300.0;
    ui.bShowLensCenter = true;
    StartLensCentre();
    LensCentrePass(0, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Text, "Len Center Calibrates failure");
    EXPECT_EQ(RecordedBeeps().size(), boxes[1].BeepsBefore + 1);
    EXPECT_EQ(Tones().back(), 700u);
    EXPECT_FALSE(calibration.LensCenterCalibrating);
    EXPECT_FALSE(calibration.bLenCenter);
    EXPECT_FALSE(ui.bShowLensCenter);
    EXPECT_TRUE(calibration.CenterCircles.empty());
    EXPECT_EQ(calibration.LenCenter.PixelX, 300.0);
    EXPECT_EQ(calibration.LenCenterCount, 0);

    // The calibration has ended: the next release measures into the document.
    View(StageX, StageY, 0);
    Click(At(T1x, Ty));
    EXPECT_EQ(doc.Elements.size(), 1u);
}

TEST_F(ImageCalibrationTest, LensCentreFarOffTheImageIsAFailure)
{
    StartLensCentre();
    View(StageX, StageY, 0);
    // Three picks taken before; the click on the second target makes the
    // fourth, on a line nearly parallel to the first pair's.
    const QPoint t2 = At(T2x, Ty);
    calibration.CenterCircles = {TImgPoint(100.0, 100.0), TImgPoint(t2.x(), t2.y() - 10.0),
                                 TImgPoint(100.01, 110.0)};
    calibration.LenCenter = TImgPoint(1.0, 2.0);
    Click(t2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Len Center Calibrates failure"}));
    EXPECT_EQ(Tones().back(), 700u);
    EXPECT_FALSE(calibration.bLenCenter);
    EXPECT_FALSE(calibration.LensCenterCalibrating);
    EXPECT_EQ(calibration.LenCenter.PixelX, 1.0);
    EXPECT_EQ(calibration.LenCenter.PixelY, 2.0);
    EXPECT_EQ(calibration.LenCenterCount, 0);
}

TEST_F(ImageCalibrationTest, SixPassesCompleteTheLensCentreAndANewStartRestartsTheHistory)
{
    StartLensCentre();
    for (int pass = 0; pass < 6; ++pass) LensCentrePass(pass % 2 ? 1000 : 0, pass % 2 ? 0 : 1000);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().Text, "Len Center Calibrates Complete");
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Len Center Calibrates Next")), 6);
    EXPECT_FALSE(calibration.LensCenterCalibrating);
    EXPECT_TRUE(calibration.bLenCenter);
    EXPECT_EQ(calibration.LenCenterCount, 6);
    for (const TImgPoint& c : calibration.LenCenterHistory) {
        EXPECT_NEAR(c.PixelX, LensU, 0.5);
        EXPECT_NEAR(c.PixelY, LensV, 0.5);
    }

    calibration.LenCenterHistory[0].PixelX = -1.0;
    boxes.clear();
    StartLensCentre();
    LensCentrePass(0, 1000);
    EXPECT_EQ(calibration.LenCenterCount, 1);
    EXPECT_NEAR(calibration.LenCenterHistory[0].PixelX, LensU, 0.5);
    EXPECT_EQ(boxes.back().Text, "Len Center Calibrates Next");
    EXPECT_TRUE(calibration.LensCenterCalibrating);
}

TEST_F(ImageCalibrationTest, TwelveZoomPositionsFillTheRatioTable)
{
    // First target: the dot at the lens centre; second: the hole of radius 0.5.
    const int zooms[] = {0, 200, 400, 600, 800, 1000};
    auto measure = [&](double x, double y, int zoom) {
        View(x, y, zoom);
        Click(At(x, y));
        return ui.Measure.CircleResults.empty() ? 0.0 : ui.Measure.CircleResults.front().PixelRadius;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        calibration.bLenCenter = run == 1;
        calibration.MotorizedZoom = false;
        calibration.RatioCalibrating = true;
        ui.SelectObjectOfCircle();
        boxes.clear();
        std::vector<double> radii;
        for (int zoom : zooms) radii.push_back(measure(166.0, 101.0, zoom));
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Change the second Circle"}));
        // No circle: nothing changes, the message comes again.
        View(100.0, 100.0);
        Click(QPoint(320, 240));
        EXPECT_EQ(ui.RatioStepCount, 6);
        EXPECT_EQ(boxes.size(), 2u);
        for (int zoom : zooms) radii.push_back(measure(128.0, 100.0, zoom));
        ASSERT_EQ(radii.size(), 12u);
        EXPECT_NEAR(radii[0], 15.0, 0.3);
        EXPECT_NEAR(radii[11], 75.0, 0.5);

        EXPECT_EQ(boxes.back().Text, "RatioCalibration calibrates success !");
        EXPECT_EQ(boxes.back().Caption, "Dravo");
        EXPECT_FALSE(calibration.RatioCalibrating);
        EXPECT_EQ(calibration.NumOfZoom, 12);
        EXPECT_EQ(ui.RatioStepCount, 0);
        EXPECT_EQ(calibration.Rc, radii[0]);
        for (size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(calibration.ZoomTable[i].ZoomPulse, zooms[i % 6]) << i;
            EXPECT_DOUBLE_EQ(calibration.ZoomTable[i].Ratio, i < 6 ? radii[i] : radii[i] / 2.0) << i;
        }
        EXPECT_EQ(calibration.MotorizedZoom, run == 1);
        // The step of the present zoom position (1000): the last entry of it.
        EXPECT_EQ(calibration.CurrentZoomStep.ZoomPulse, 1000);
        EXPECT_EQ(calibration.CurrentZoomStep.Ratio, calibration.ZoomTable[11].Ratio);
        EXPECT_TRUE(doc.Elements.empty());
    }
}

}  // namespace
