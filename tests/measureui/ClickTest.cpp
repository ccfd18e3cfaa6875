// Presses on the live image: the stage read, the geometry clicks, the drag
// start, the Shift key and the end of a reference-point calibration.
#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"

#include "machine/TestCounterCard.h"
#include "document/GeometricSet.h"
#include "geometry/Point2D.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"
#include "imaging/MLCircleMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds one calibration pair: pixel (u, v) together with the machine position (x, y) that belongs
// to it.
TImgPoint Pair(double u, double v, double x, double y)
{
    TImgPoint p(u, v);
    p.X = x;
    p.Y = y;
    return p;
}

// Wires a TMeasureUI to a form, images, a calibration, a document and a test counter card, so that
// a press can be sent straight to ExecuteCurrentTool without a window or a device.
class ClickTest : public ::testing::Test {
protected:
    ClickTest() : form(nullptr)
    {
        live = WireLiveImage(ui, form, colour, gray, calibration, &doc);
        // pixel (u, v) -> machine (0.01 u, 0.01 v) before the stage offset
        SetLinearScale(calibration, 0.01);
        card.Open(0.001f);
        card.Device[0] = 150.0f;
        card.Device[1] = 100.0f;
        ui.CounterCard = &card;
        Responder().Reset();
        // VmMessage is shared by the whole process, so the language is remembered here and put
        // back in the destructor.
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
    }
    ~ClickTest() override
    {
        // The destructor also runs when a failed ASSERT leaves a test early, so a held Shift key
        // cannot leak into the next test.
        ReleaseHeldKeysForTest();
        VmMessage->SetLanguage(savedLanguage);
    }
    // The stage reading the card gives an axis.
    double Stage(int axis) { return double(float(card.Readout(axis))); }

    // Sets the tool state directly, without going through the Select methods. The image tool flag
    // is cleared as well, so that the geometry code decides what a press does.
    void ArmGeometry(uint16_t code)
    {
        ui.bImageToolArmed = false;
        ui.bGeometryToolArmed = true;
        ui.GeometryToolCode = code;
    }
    static TShiftState Shift(std::initializer_list<TShiftStateValue> values)
    {
        TShiftState s;
        for (TShiftStateValue v : values) s << v;
        return s;
    }

    TForm form;
    TImage* live;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TTestCounterCard card;
    TGeometricSet doc;
    // Declared after the card it points to, and therefore destroyed before it.
    TMeasureUI ui;
    decltype(VmMessage->Language) savedLanguage{};
};

TEST_F(ClickTest, PointToolAddsAPointAtTheStageAndCollectingToolsOnlyCollect)
{
    ArmGeometry(0);
    ui.ExecuteCurrentTool(200, 100, Shift({ssLeft}), mbLeft);
    ASSERT_EQ(ui.ClickedPoints.size(), 1u);
    ASSERT_EQ(doc.Elements.size(), 1u);
    EXPECT_EQ(ui.ElementIndices, (std::vector<uint32_t>{0}));
    auto* point = dynamic_cast<TPoint2D*>(doc.Elements[0].get());
    ASSERT_NE(point, nullptr);
    // Pixel (200, 100) at 0.01 per pixel is (2, 1), added to the stage reading.
    EXPECT_NEAR(ui.ClickedPoints[0].X, Stage(0) + 2.0, 1e-9);
    EXPECT_NEAR(ui.ClickedPoints[0].Y, Stage(1) + 1.0, 1e-9);
    EXPECT_EQ(ui.ClickedPoints[0].PixelX, 200.0);

    // A right click with the point tool does nothing.
    ui.ExecuteCurrentTool(10, 10, Shift({ssRight}), mbRight);
    EXPECT_EQ(ui.ClickedPoints.size(), 1u);
    EXPECT_EQ(doc.Elements.size(), 1u);

    // These tools store the click and leave the document alone: Elements and ElementIndices keep
    // the single entry made by the point tool above.
    for (uint16_t code : {1, 2, 4, 15, 17}) {
        SCOPED_TRACE(code);
        ui.ClickedPoints.clear();
        ArmGeometry(code);
        ui.ExecuteCurrentTool(300, 200, Shift({ssLeft}), mbLeft);
        ASSERT_EQ(ui.ClickedPoints.size(), 1u);
        EXPECT_NEAR(ui.ClickedPoints[0].X, Stage(0) + 3.0, 1e-9);
        EXPECT_EQ(doc.Elements.size(), 1u);
        EXPECT_EQ(ui.ElementIndices.size(), 1u);
    }
    // Constructions and an image tool take no geometry click.
    ui.ClickedPoints.clear();
    // None of these codes may store a click, including 1000, which lies far beyond the others.
    for (uint16_t code : {3, 5, 14, 16, 18, 1000}) {
        ArmGeometry(code);
        ui.ExecuteCurrentTool(300, 200, Shift({ssLeft}), mbLeft);
    }
    ui.SelectCircleInRectangle();
    // Code 0 belongs to the point tool, but it has no effect while an image tool is selected.
    ui.GeometryToolCode = 0;
    ui.ExecuteCurrentTool(300, 200, Shift({ssLeft}), mbLeft);
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_EQ(doc.Elements.size(), 1u);
}

TEST_F(ClickTest, EveryPressReadsTheStageButShiftHeldMeasuresNothing)
{
    // The held key is simulated apart from the event's shift set, which contains just ssLeft.
    // Shift must therefore be recognised from the keyboard state.
    HoldKeyForTest(VK_SHIFT, true);
    ArmGeometry(0);
    ui.ExecuteCurrentTool(200, 100, Shift({ssLeft}), mbLeft);
    EXPECT_NEAR(std::abs(calibration.StagePosition.X), 150.0, 1e-3);
    // Exact equality works because Stage rounds through float in the same way as the stored
    // position. The check above uses the absolute value, as the sign flag may negate the reading.
    EXPECT_EQ(calibration.StagePosition.X, Stage(0));
    EXPECT_EQ(calibration.StagePosition.Y, Stage(1));
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_TRUE(doc.Elements.empty());

    ui.SelectCircleInRectangle();
    ui.ExecuteCurrentTool(200, 100, Shift({ssLeft}), mbLeft);
    EXPECT_FALSE(ui.bMouseDown);

    HoldKeyForTest(VK_SHIFT, false);
    // A new device value tells a fresh stage read from the 150 left by the earlier presses.
    card.Device[0] = 7.0f;
    ui.ExecuteCurrentTool(210, 110, Shift({ssLeft}), mbLeft);
    EXPECT_EQ(calibration.StagePosition.X, Stage(0));
    EXPECT_NEAR(std::abs(calibration.StagePosition.X), 7.0, 1e-3);
    EXPECT_TRUE(ui.bMouseDown);
    // Both points start at the pressed pixel, so the drag begins with no extent.
    EXPECT_EQ(ui.MouseDownPoint, TPoint(210, 110));
    EXPECT_EQ(ui.DragPoint, TPoint(210, 110));
}

TEST_F(ClickTest, FootSwitchPressStartsNoDragAndPicksWithTheDocument)
{
    ui.SelectCircleInRectangle();
    // The flag marks the press as coming from the foot switch. The same left button with an image
    // tool would otherwise start a drag, as the test above shows.
    ui.bFootSwitchClick = true;
    ui.ExecuteCurrentTool(320, 240, TShiftState(), mbLeft);
    EXPECT_FALSE(ui.bMouseDown);

    // The point tool hands the press to the document's own pick.
    ArmGeometry(0);
    ui.ExecuteCurrentTool(320, 240, TShiftState(), mbLeft);
    // The new element comes from the document itself, so the lists kept by the UI stay empty. With
    // a mouse click both would have gained an entry.
    EXPECT_TRUE(ui.ClickedPoints.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
    EXPECT_EQ(doc.Elements.size(), 1u);

    // The point-group tool collects the press as a left click does.
    ArmGeometry(17);
    ui.ExecuteCurrentTool(320, 240, TShiftState(), mbLeft);
    EXPECT_EQ(ui.ClickedPoints.size(), 1u);
    ui.bFootSwitchClick = false;
}

TEST_F(ClickTest, FootSwitchPressWithTheArcOrEllipseToolIsOnePickOfTheDocument)
{
    // The panel is owned by the form, which deletes it. The document just writes its progress text
    // there.
    doc.StepPanel = new TPanel(&form, &form);
    PointsToPick = 5;
    ui.bFootSwitchClick = true;
    for (uint16_t code : {4, 15}) {
        SCOPED_TRACE(code);
        // The count and the picked points carry over from one press to the next, so both are
        // cleared to make each tool start at its first of five picks.
        PickCount = 0;
        doc.PickedPoints.clear();
        ArmGeometry(code);
        ui.ExecuteCurrentTool(320, 240, TShiftState(), mbLeft);
        EXPECT_EQ(PickCount, 1);
        EXPECT_EQ(doc.PickedPoints.size(), 1u);
        EXPECT_EQ(doc.StepPanel->Caption(), "1/5:0/1");
        EXPECT_TRUE(ui.ClickedPoints.empty());
    }
    ui.bFootSwitchClick = false;
    // PointsToPick and PickCount are not part of the fixture and would keep their values for later
    // tests.
    ResetViewSettings();
}

TEST_F(ClickTest, InteractiveToolTakesThePressOnlyWhileItIsArmed)
{
    // The line tool comes first to show that a press with another tool selected does not reach the
    // circle tool.
    ui.SelectToolOfLine();
    ui.ExecuteCurrentTool(100, 100, Shift({ssLeft}), mbLeft);
    EXPECT_FALSE(ui.Measure.CircleTool.Placing);
    ui.SelectToolOfCircle();
    ui.ExecuteCurrentTool(100, 100, Shift({ssRight}), mbRight);
    EXPECT_FALSE(ui.Measure.CircleTool.Placing);  // a right press places nothing
    ui.ExecuteCurrentTool(100, 100, Shift({ssLeft}), mbLeft);
    EXPECT_TRUE(ui.Measure.CircleTool.Placing);
    // Placing a circle is handled by the interactive tool itself, so the press must not start a
    // rectangle drag as well.
    EXPECT_FALSE(ui.bMouseDown);
}

TEST_F(ClickTest, RightPressEndsTheCalibrationAndSetsTheOriginOnlyOnSuccess)
{
    ui.StartLinearCalibration();
    // Recognisable values, set after the calibration has started, so that an origin overwritten by
    // the failed attempt would be seen.
    calibration.InitialPoint.X = 5.0;
    calibration.InitialPoint.Y = 6.0;
    // A single pair is too little to fit a mapping, so this attempt fails. The calibration stays
    // active and more points can still be added.
    calibration.CalibrationPoints = {Pair(100, 100, 10, 10)};
    Responder().Answer(IDOK);
    ui.ExecuteCurrentTool(300, 300, Shift({ssRight}), mbRight);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Calibration fail");
    EXPECT_TRUE(calibration.Calibrating);
    EXPECT_EQ(calibration.InitialPoint.X, 5.0);
    EXPECT_EQ(calibration.InitialPoint.Y, 6.0);

    // Clears the boxes already shown, so the size check below counts just the one from the second
    // attempt.
    Responder().Reset();
    Responder().Answer(IDOK);
    // Three pairs that are not on one line fix the mapping: 100 pixels along u or v go with a
    // change of 1 in X or Y, a scale of 0.01.
    calibration.CalibrationPoints = {Pair(100, 100, 10, 10), Pair(200, 100, 9, 10), Pair(100, 200, 10, 9)};
    ui.ExecuteCurrentTool(300, 300, Shift({ssRight}), mbRight);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Text, "Calibration suceed");
    EXPECT_FALSE(calibration.Calibrating);
    // The image centre (320, 240) through the new mapping.
    EXPECT_NEAR(calibration.InitialPoint.X, 0.01 * 320 + 9, 1e-9);
    // The expected origin is (12.2, 11.4): 3.2 + 9 and 2.4 + 9. The offset 9 makes the mapping
    // pass through the first pair, as 0.01 * 100 + 9 = 10.
    EXPECT_NEAR(calibration.InitialPoint.Y, 0.01 * 240 + 9, 1e-9);

    // Without a running calibration a right press shows nothing.
    Responder().Reset();
    // No reply is queued here, since the calibration ended with the successful press and no box
    // may appear.
    ui.ExecuteCurrentTool(300, 300, Shift({ssRight}), mbRight);
    EXPECT_TRUE(Responder().Shown().empty());
}

}  // namespace
