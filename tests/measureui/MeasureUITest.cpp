// The interactive measuring object: construction, wiring, tool selection
// and the stage read.
#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"

#include "machine/TestCounterCard.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "imaging/MLArcMeasure.h"
#include "imaging/MLCircleMeasure.h"
#include "imaging/MLEdgePointMeasure.h"
#include "imaging/MLEllipseMeasure.h"
#include "imaging/MLLineMeasure.h"
#include "imaging/MLPointGroupMeasure.h"
#include "imaging/MLPointMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Checks the state TMeasureUI keeps between user actions: its defaults, what it hands to its
// tools, what a tool or calibration start sets and clears, and how it reads the stage. The fixture
// uses WireLiveImage to set the image, the buffers and then the calibration, with no document. The
// tests call the selection and start methods directly and look at the public fields of ui, its
// Measure object and the shared calibration. Most of them first put wrong values into those
// fields, so that a field the method fails to write shows up.
class MeasureUITest : public ::testing::Test {
protected:
    MeasureUITest() : form(nullptr)
    {
        live = WireLiveImage(ui, form, colour, gray, calibration, nullptr);
    }
    TForm form;
    TImage* live;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TMeasureUI ui;
};

TEST(MeasureUIConstruction, DefaultsLeaveEveryToolUnarmed)
{
    // Built without the fixture, so nothing has been wired yet and the image and document pointers
    // must still be null.
    TMeasureUI ui;
    // 1000 stands for no geometry tool chosen; each image tool selection and calibration start
    // returns to it.
    EXPECT_EQ(ui.GeometryToolCode, 1000);
    EXPECT_FALSE(ui.bImageToolArmed || ui.bGeometryToolArmed || ui.bMouseDown || ui.bFootSwitchClick);
    EXPECT_FALSE(ui.bBlackWhiteExchange || ui.bShowLensCenter || ui.bCallOut);
    EXPECT_TRUE(ui.bPlotRealObject);
    EXPECT_EQ(ui.GrayThresholdMode, -1);
    EXPECT_DOUBLE_EQ(ui.VsDist, 20.0);
    EXPECT_DOUBLE_EQ(ui.LimitAngle, 10.0);
    EXPECT_DOUBLE_EQ(ui.PickDistance, 10.0);
    EXPECT_EQ(ui.PolygonCount, 0);
    EXPECT_EQ(ui.RectToolState, 0);
    // The point array has its full size from the start, so its size says nothing about how many
    // corners are placed; PolygonCount does.
    EXPECT_EQ(ui.PolygonPoints.size(), 257u);
    EXPECT_TRUE(ui.ElementIndices.empty() && ui.ClickedPoints.empty());
    EXPECT_EQ(ui.Measure.ToolKind, 0);
    EXPECT_EQ(ui.RawImage, nullptr);
    EXPECT_EQ(ui.Document, nullptr);
}

TEST_F(MeasureUITest, CalibrationHandsFrameAndImageToAllSevenTools)
{
    EXPECT_EQ(ui.Measure.Calibrate, &calibration);
    const MLMeasureTool* tools[] = {&ui.Measure.PointTool, &ui.Measure.LineTool, &ui.Measure.CircleTool,
                                    &ui.Measure.ArcTool, &ui.Measure.EllipseTool, &ui.Measure.PointGroupTool,
                                    &ui.Measure.EdgePointTool};
    // The tools are reached through their common base class. Each must hold the very objects the
    // fixture wired, which is why addresses are compared.
    for (const MLMeasureTool* tool : tools) {
        EXPECT_EQ(tool->Frame, &colour);
        EXPECT_EQ(tool->View, live);
        EXPECT_EQ(tool->Calib, &calibration);
    }
    EXPECT_EQ(ui.RectTool.View, live);
    // The rectangle tool's limits are the width and height of the live image, taken over during
    // wiring.
    EXPECT_EQ(ui.RectTool.LimitX, 640);
    EXPECT_EQ(ui.RectTool.LimitY, 480);
}

// Runs all 22 selections against one table. A family is recognised by which one of three flags is
// set: BinarizeMode for Window, AutoMode for Automatic, MlToolActive for Interactive. The other
// two must be off, so a selection has to clear flags as well as set its own.
TEST_F(MeasureUITest, EverySelectionArmsItsFamilyAndKind)
{
    using F = TMeasureUI::TToolFamily;
    struct Case {
        // A pointer to a member function, called on ui in the loop, so a new selection needs only
        // another row in the table.
        void (TMeasureUI::*select)();
        int kind;
        F family;
    };
    const Case cases[] = {
        {&TMeasureUI::SelectPointInRectangle, 1, F::Window},   {&TMeasureUI::SelectLineInRectangle, 2, F::Window},
        {&TMeasureUI::SelectArcInRectangle, 3, F::Window},     {&TMeasureUI::SelectCircleInRectangle, 5, F::Window},
        {&TMeasureUI::SelectEllipseInRectangle, 6, F::Window}, {&TMeasureUI::SelectObjectOfPoint, 7, F::Window},
        {&TMeasureUI::SelectObjectOfLine, 8, F::Window},       {&TMeasureUI::SelectObjectOfCircle, 9, F::Window},
        {&TMeasureUI::SelectObjectOfEllipse, 10, F::Window},   {&TMeasureUI::SelectObjectOfCentroid, 11, F::Window},
        {&TMeasureUI::SelectToolOfPointAuto, 19, F::Automatic}, {&TMeasureUI::SelectToolOfLineAuto, 20, F::Automatic},
        {&TMeasureUI::SelectToolOfCircleAuto, 21, F::Automatic},
        {&TMeasureUI::SelectToolOfEllipseAuto, 23, F::Automatic},
        {&TMeasureUI::SelectToolOfArcAuto, 24, F::Automatic},  {&TMeasureUI::SelectToolOfPoint, 25, F::Interactive},
        {&TMeasureUI::SelectToolOfLine, 26, F::Interactive},   {&TMeasureUI::SelectToolOfCircle, 27, F::Interactive},
        {&TMeasureUI::SelectToolOfArc, 28, F::Interactive},    {&TMeasureUI::SelectToolOfEllipse, 29, F::Interactive},
        {&TMeasureUI::SelectToolOfPointGroup, 30, F::Interactive}, {&TMeasureUI::SelectEdgePoint, 31, F::Interactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Leave the opposite state behind before each selection.
        ui.bGeometryToolArmed = true;
        ui.bImageToolArmed = false;
        ui.GeometryToolCode = 2;
        ui.RectToolState = 2;
        ui.bShowLensCenter = true;
        ui.Measure.UseMask = true;
        // Each flag starts as the opposite of what is expected. For a Window tool BinarizeMode
        // starts false and the other two true, so a selection that leaves any of the three
        // untouched fails.
        ui.Measure.BinarizeMode = c.family != F::Window;
        ui.Measure.AutoMode = c.family != F::Automatic;
        ui.Measure.MlToolActive = c.family != F::Interactive;
        (ui.*c.select)();
        EXPECT_EQ(ui.Measure.ToolKind, c.kind);
        EXPECT_TRUE(ui.bImageToolArmed);
        EXPECT_FALSE(ui.bGeometryToolArmed);
        EXPECT_EQ(ui.GeometryToolCode, 1000);
        EXPECT_EQ(ui.RectToolState, 0);
        // A plain selection hides the lens centre marks; the calibration starts below must keep
        // them.
        EXPECT_FALSE(ui.bShowLensCenter);
        EXPECT_FALSE(ui.Measure.UseMask);
        EXPECT_EQ(ui.Measure.BinarizeMode, c.family == F::Window);
        EXPECT_EQ(ui.Measure.AutoMode, c.family == F::Automatic);
        EXPECT_EQ(ui.Measure.MlToolActive, c.family == F::Interactive);
    }
    // Kinds no selection sets.
    for (int kind : {0, 4, 12, 13, 14, 15, 16, 17, 18, 22, 32})
        EXPECT_EQ(TMeasureUI::FindToolKind(kind), nullptr) << kind;
}

// A calibration start arms the object-of-circle tool (kind 9) and gives it a first object point:
// the lens centre if it is known, otherwise the image centre, 640 / 2 and 480 / 2.
TEST_F(MeasureUITest, CalibrationStartsSeedTheObjectToolAndKeepTheLensCentreMarks)
{
    struct Case {
        void (TMeasureUI::*start)();
        BYTE method;
        bool lensCentreKnown;
        TPoint seed;
    };
    const Case cases[] = {
        {&TMeasureUI::StartLinearCalibration, TCalibrate::MethodLinear, false, {320, 240}},
        {&TMeasureUI::StartMatrixCalibration, TCalibrate::MethodMatrix, true, {300, 201}},
        {&TMeasureUI::StartNonlinearCalibration, TCalibrate::MethodNonLinear, false, {320, 240}},
    };
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a BYTE would be printed as a character.
        SCOPED_TRACE(int(c.method));
        // Two points left from an earlier calibration; a start must drop them, or they would mix
        // with the new ones.
        calibration.CalibrationPoints.assign(2, TImgPoint(1, 1));
        calibration.Calibrating = false;
        calibration.Method = 7;
        calibration.bLenCenter = c.lensCentreKnown;
        // Set in every case, so the seed (320, 240) shows that bLenCenter decides and not the
        // stored point. The fraction is cut off, not rounded: 300.7 gives 300.
        calibration.LenCenter = TImgPoint(300.7, 201.2);
        ui.bShowLensCenter = true;
        ui.GeometryToolCode = 0;
        ui.bGeometryToolArmed = true;
        ui.Measure.MlToolActive = true;
        ui.Measure.AutoMode = true;
        (ui.*c.start)();
        EXPECT_TRUE(calibration.CalibrationPoints.empty());
        EXPECT_TRUE(calibration.Calibrating);
        EXPECT_EQ(calibration.Method, c.method);
        EXPECT_EQ(ui.Measure.ObjectPoint, c.seed);
        EXPECT_EQ(ui.Measure.ToolKind, 9);
        EXPECT_TRUE(ui.Measure.BinarizeMode);
        EXPECT_FALSE(ui.Measure.AutoMode || ui.Measure.MlToolActive || ui.Measure.UseMask);
        EXPECT_TRUE(ui.bImageToolArmed);
        EXPECT_FALSE(ui.bGeometryToolArmed);
        EXPECT_EQ(ui.GeometryToolCode, 1000);
        // SelectObjectOfCircle alone would have cleared this flag, although it arms the same kind
        // of tool.
        EXPECT_TRUE(ui.bShowLensCenter);
    }
}

TEST_F(MeasureUITest, PressingAnInteractiveToolAgainDropsItsHalfPlacedPoints)
{
    ui.SelectToolOfCircle();
    for (int x : {100, 200}) {
        // The clicks go straight to the circle tool and not through the image's mouse events, so
        // only the tool's own state changes.
        ui.Measure.CircleTool.MouseDown(x, 100, mbLeft);
        ui.Measure.CircleTool.MouseUp(x, 100, mbLeft);
    }
    // Stops the test here if no click was kept, since the check for zero below would then prove
    // nothing.
    ASSERT_GT(ui.Measure.CircleTool.ClickCount, 0);
    ui.SelectToolOfLine();
    EXPECT_GT(ui.Measure.CircleTool.ClickCount, 0);  // another tool leaves it alone
    // The points are dropped when the circle tool is chosen again, not when it is left.
    ui.SelectToolOfCircle();
    EXPECT_EQ(ui.Measure.CircleTool.ClickCount, 0);
    EXPECT_TRUE(ui.Measure.CircleTool.HandlePoints.empty());
}

TEST_F(MeasureUITest, StageIsReadFromTheCounterCardOrIsZeroWithoutOne)
{
    // Values other than zero, so the zeros below must have been written by the read.
    calibration.StagePosition.X = 9.0;
    calibration.StagePosition.Y = 9.0;
    calibration.StagePosition.Z = 9.0;
    ui.ReadStagePosition();
    EXPECT_EQ(calibration.StagePosition.X, 0.0);
    EXPECT_EQ(calibration.StagePosition.Y, 0.0);
    EXPECT_EQ(calibration.StagePosition.Z, 0.0);

    TTestCounterCard card;
    card.Open(0.001f);
    card.Device[0] = 150.1f;
    card.Device[1] = 100.2f;
    card.Device[2] = -3.3f;
    ui.CounterCard = &card;
    ui.ReadStagePosition();
    // The card's readings (its sign setting applied), kept in single precision.
    EXPECT_EQ(calibration.StagePosition.X, double(float(card.Readout(0))));
    // The reading goes through float before it is compared, because a double such as 150.1 loses
    // digits in single precision and an exact comparison without the cast could fail.
    EXPECT_EQ(calibration.StagePosition.Y, double(float(card.Readout(1))));
    EXPECT_EQ(calibration.StagePosition.Z, double(float(card.Readout(2))));
    // Only the size is compared with the device value, as the card's sign setting may turn it
    // round; the exact checks above cover the sign.
    EXPECT_NEAR(std::abs(calibration.StagePosition.X), 150.1, 1e-3);
    EXPECT_NEAR(std::abs(calibration.StagePosition.Y), 100.2, 1e-3);
    EXPECT_NEAR(std::abs(calibration.StagePosition.Z), 3.3, 1e-3);
    // Read in the order X, Y, Z.
    std::vector<int> order;
    // Hooked in after the earlier reads, so the list holds the reads of a single ReadStagePosition
    // call.
    card.OnRead = [&](int axis) { order.push_back(axis); };
    ui.ReadStagePosition();
    // Comparing the whole list also shows that each axis is read exactly once.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
