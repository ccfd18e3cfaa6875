// The middle mouse button on the live image in the motorised mode: a press
// and release on one pixel moves the stage there, a drag jogs it.
#include "../machine/MotionTest.h"

#include "app/MainForm.h"
#include "geometry/ViewSettings.h"
#include "machine/TarsinUsbCounter.h"

#include <cmath>

namespace {

// Sends middle-button events straight to the live image's handlers and checks the simulated stage,
// the cursor and the joystick. Each test starts with a new main window holding a counter and a
// motion card, joined through CNC and opened before the motorised mode is switched on. A press is
// always followed by a release, and simulated time is then run on where motion must start or die
// out.
class StageByMouse : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        ResetViewSettings();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.CounterCard = std::make_unique<TTarsinUsbCounter>();
        f.MotionCard = MakeMotionCard(TCardKind::Vandrel);
        for (int axis = 0; axis < 3; ++axis) f.CounterCard->AxisSign[axis] = true;
        f.CNC.CounterCard = f.CounterCard.get();
        f.CNC.MotionCard = f.MotionCard.get();
        f.CNC.CardType = 1;
        ASSERT_TRUE(f.CNC.Open());
        f.CNC.Motorised = true;  // switched on for these tests only
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        // Only these two are non-zero: 0.01 per pixel along each axis, without offset or rotation.
        a[0] = 0.01;
        a[4] = 0.01;
    }
    void TearDown() override
    {
        // The window owns both cards, so it goes before the base class takes down what they work
        // on.
        form.reset();
        MotionTest::TearDown();
    }
    void Down(int x, int y) { form->imageRawImage->OnMouseDown(form->imageRawImage, mbMiddle, {ssMiddle}, x, y); }
    void Move(int x, int y) { form->imageRawImage->OnMouseMove(form->imageRawImage, {ssMiddle}, x, y); }
    void Up(int x, int y) { form->imageRawImage->OnMouseUp(form->imageRawImage, mbMiddle, {}, x, y); }
    double Reading(int axis) { return form->CounterCard->Readout(axis); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(StageByMouse, PressAndReleaseOnOnePixelMovesThereAndKeepsTheHeight)
{
    TImgPoint target(300, 150);
    // Converts the pixel in place with the window's own calibration, so the expected position
    // follows the coefficients.
    form->Calibrate.ImageToMachine(target);
    const double z = Reading(2);
    Down(300, 150);
    Up(300, 150);
    EXPECT_NEAR(Reading(0), target.X, 0.005);
    EXPECT_NEAR(Reading(1), target.Y, 0.005);
    EXPECT_NEAR(Reading(2), z, 0.005);
    EXPECT_EQ(form->imageRawImage->Cursor(), crCross);
}

TEST_F(StageByMouse, ReleaseOnePixelAwayStopsAndMovesNothing)
{
    const double x = Reading(0);
    const double y = Reading(1);
    Down(300, 150);
    // One pixel is enough to turn the click into a drag, so there is no tolerance.
    Up(301, 150);
    // Gives a wrongly started move time to show itself.
    RunFor(300);
    EXPECT_NEAR(Reading(0), x, 1e-6);
    EXPECT_NEAR(Reading(1), y, 1e-6);
    EXPECT_TRUE(form->MotionCard->AreAxesIdle());
}

TEST_F(StageByMouse, DragJogsInItsDirectionWithItsCursor)
{
    TMainForm& f = *form;
    const double x = Machine().Position(SimAxis::X);
    const double y = Machine().Position(SimAxis::Y);
    const double z = Machine().Position(SimAxis::Z);
    Down(300, 200);
    Move(500, 200);  // to the right
    EXPECT_EQ(f.imageRawImage->Cursor(), 3);
    RunFor(300);
    Up(500, 200);
    // Lets the axis run down after the release, before the idle check.
    RunFor(1000);
    EXPECT_NE(Machine().Position(SimAxis::X), x);
    EXPECT_NEAR(Machine().Position(SimAxis::Y), y, 1e-6);
    EXPECT_TRUE(f.MotionCard->AreAxesIdle());

    // With Btn_PanZ down the vertical drag drives Z, not Y.
    f.Btn_PanZ->SetDown(true);
    // Both buttons are set by hand, so that exactly one is down.
    f.Btn_PanXY->SetDown(false);
    Down(300, 200);
    Move(300, 20);  // upwards
    EXPECT_EQ(f.imageRawImage->Cursor(), 1);
    RunFor(300);
    Up(300, 20);
    RunFor(1000);
    EXPECT_NE(Machine().Position(SimAxis::Z), z);
    // Compared with the very first Y, so neither drag may have moved it.
    EXPECT_NEAR(Machine().Position(SimAxis::Y), y, 1e-6);
}

TEST_F(StageByMouse, OpenJoystickIsDisabledWhileTheMiddleButtonIsDown)
{
    TMainForm& f = *form;
    f.JoyStick.Kind = 2;  // a serial stick
    f.JoyStick.Device.Enabled = true;
    f.CNC.JoystickOpen = true;
    Down(300, 200);
    EXPECT_FALSE(f.JoyStick.Device.Enabled);
    // Released one pixel off, so no move to the point begins.
    Up(301, 200);
    EXPECT_TRUE(f.JoyStick.Device.Enabled);
    // Not opened: the stick is left alone.
    f.CNC.JoystickOpen = false;
    // The stick is still enabled here, so a press that disabled it would show.
    Down(300, 200);
    EXPECT_TRUE(f.JoyStick.Device.Enabled);
    Up(301, 200);
}

}  // namespace
