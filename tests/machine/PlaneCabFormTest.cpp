// The plane calibration form on the simulated stage, set up as the plane
// calibration command does: counter card, calibration, measuring engine and
// the main window's running flag, shown without waiting.
#include "machine/PlaneCabForm.h"

#include "FormOperator.h"
#include "MachineTest.h"
#include "SimulatedMachine.h"
#include "geometry/Calibrate.h"
#include "imaging/Measure.h"
#include "machine/TarsinPciCounter.h"

#include "platform/sim/SimMachine.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the form together with the objects it points at. SetUp wires them up and shows the form; a
// test then moves the stage, presses the buttons and reads the result back from
// card.PlaneTransform, the labels and the recorded boxes.
class PlaneForm : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        MachineAtPowerUp();
        // With no axis reversed, a stage move of +10 mm reads as +10, which the expected points
        // rely on.
        for (bool& sign : card.AxisSign)
            sign = false;
        ASSERT_TRUE(card.Open(0.001f));
        // 0.01 mm a pixel, axes along the image's, at stage position 0.
        double* a = calibration.CoeffLinear.Data;
        a[0] = 0.01, a[1] = 0.0, a[2] = 0.0, a[3] = 0.0, a[4] = 0.01, a[5] = 0.0;
        measure.SetObjectPoint(100, 50);
        form.SetLanguageTexts();
        form.SetPointRefs(&card, &calibration, &measure, &running);
        form.Show();
    }
    void TearDown() override { card.Close(); }

    // Positions are offsets from the start position, where the card reads 0, so a test can write
    // them as plain readings.
    void StageAt(double x, double y, double z)
    {
        const SimPosition start = SimMachine::StartPosition;
        machine.SetPosition({start.X + x, start.Y + y, start.Z + z});
    }

    // "Input" at each stage position.
    void InputAt(const std::vector<std::vector<double>>& positions)
    {
        for (const auto& p : positions) {
            StageAt(p[0], p[1], p[2]);
            Press(form.SpeedButton1);
        }
    }

    // Returns the texts in the order shown, and on the way checks that each box has the edition
    // caption and an OK button only; the low four flag bits hold the button set.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const TDialogRequest& box : Boxes()) {
            EXPECT_EQ(box.Caption, VmMessage->EditionCaption);
            EXPECT_EQ(box.Flags & 0xF, MB_OK);
            texts.push_back(box.Text.str());
        }
        return texts;
    }

    SimMachine& machine = SimMachine::Instance();
    TTarsinPciCounter card;
    TCalibrate calibration;
    TMeasure measure;
    bool running = true;
    // Declared last so that it is destroyed first, while the card, calibration, engine and flag it
    // has pointers to still exist.
    TPlaneCabForm form{nullptr};
};

}  // namespace

TEST_F(PlaneForm, ThreeInputsTakeMillimetrePointsAndOkFitsThePlane)
{
    EXPECT_EQ(form.Caption(), "Plane Calibration");
    EXPECT_EQ(form.FormStyle(), fsStayOnTop);
    // The points must come out in millimetres whichever unit the card displays, so both passes
    // compare against the same numbers.
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch);
        card.InchDisplay = inch;
        // OK in the previous pass cleared the flag and hid the form, so both are put back.
        running = true;
        form.Show();
        ClearRecordedBeeps();
        InputAt({{10, 0, 5}, {60, 0, 5}, {10, 80, 5}});
        EXPECT_EQ(form.PointCount, 3);
        EXPECT_EQ(form.Label2->Caption(), "3");
        EXPECT_EQ(RecordedBeeps().size(), 3u);
        for (const TBeepRecord& beep : RecordedBeeps())
            EXPECT_EQ(std::pair(beep.Frequency, beep.Duration), std::pair(DWORD{1000}, DWORD{50}));
        const PointVector& points = card.PlaneTransform.Points;
        ASSERT_EQ(points.size(), 3u);
        // The seed pixel (100, 50) lies 1 mm and 0.5 mm from the stage position;
        // readings are single precision.
        const double expected[3][3] = {{11.0, 0.5, 5.0}, {61.0, 0.5, 5.0}, {11.0, 80.5, 5.0}};
        // The stage reading plus the pixel offset gives the point: (10, 0, 5) becomes (10 + 1, 0 +
        // 0.5, 5). Height has no image part.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(points[i].GetTypeName(), "Point");
            EXPECT_NEAR(points[i].X, expected[i][0], 1e-5) << i;
            EXPECT_NEAR(points[i].Y, expected[i][1], 1e-5) << i;
            EXPECT_NEAR(points[i].Z, expected[i][2], 1e-5) << i;
            EXPECT_EQ(points[i].PixelX, 100.0);
        }

        // The answer is queued before the press because the box opens inside the click handler.
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        Press(form.SpeedButton2);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Plane Calibration Success"}));
        EXPECT_TRUE(card.PlaneTransform.Valid);
        EXPECT_FALSE(running);
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(form.PointCount, 0);
        EXPECT_EQ(form.Label2->Caption(), "0");
        EXPECT_TRUE(card.PlaneTransform.Points.empty());
        // Drops the recorded box, so the second pass again finds exactly one.
        Responder().Reset();
    }
}

// A failed fit shows two boxes, the solver's reason and then the form's verdict. The points are
// dropped, but the form stays up and the running flag stays set, so the operator can start again
// from zero.
TEST_F(PlaneForm, TwoPointsFailWithBothMessagesAndAreUsedUp)
{
    InputAt({{0, 0, 1}, {5, 5, 1}});
    // Removes the two input beeps, leaving only the failure beep to count.
    ClearRecordedBeeps();
    Responder().Answer(TDialogKind::MessageBox, IDOK).Answer(TDialogKind::MessageBox, IDOK);
    Press(form.SpeedButton2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Input numbers need to greater than 3!!", "Plane Calibration Failed"}));
    ASSERT_EQ(RecordedBeeps().size(), 1u);
    EXPECT_EQ(RecordedBeeps()[0].Frequency, 700u);
    EXPECT_EQ(RecordedBeeps()[0].Duration, 50u);
    EXPECT_EQ(form.PointCount, 0);
    EXPECT_EQ(form.Label2->Caption(), "0");
    EXPECT_TRUE(card.PlaneTransform.Points.empty());
    EXPECT_FALSE(card.PlaneTransform.Valid);
    EXPECT_TRUE(running);
    EXPECT_TRUE(form.Visible());
}

// Only OK uses up the points. Closing and showing the form again keeps them, so two inputs before
// and one after make three.
TEST_F(PlaneForm, ClosingByTheCommandKeepsThePointsAndTheCount)
{
    InputAt({{0, 0, 1}, {5, 5, 1}});
    form.Close();
    EXPECT_FALSE(form.Visible());
    form.Show();
    InputAt({{9, 3, 1}});
    EXPECT_EQ(form.PointCount, 3);
    EXPECT_EQ(form.Label2->Caption(), "3");
    EXPECT_EQ(card.PlaneTransform.Points.size(), 3u);
}
