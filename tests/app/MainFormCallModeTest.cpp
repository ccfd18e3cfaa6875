// The call mode's radio group of the main window, clicked as the operator
// clicks it, with the relation builder filled by picks of the document.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "machine/TestCounterCard.h"

#include "app/MainForm.h"
#include "construct/CombineImageElement.h"
#include "geometry/Circle.h"
#include "geometry/Point2D.h"
#include "platform/vcl/StdCtrls.h"
#include "program/MeasuringProgram.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormCallMode : public ::testing::Test {
protected:
    MainFormCallMode()
    {
        form.SetUpCombineImageElement();
        form.MeasureUI.SetDocument(&form.GeometricSet);
        form.MeasureUI.Calibrate = &form.Calibrate;
        auto card = std::make_unique<TTestCounterCard>();
        counter = card.get();
        form.CounterCard = std::move(card);
        form.MeasureUI.CounterCard = counter;

        auto circle = std::make_unique<TCircle>();
        circle->Center.X = 12.5;
        circle->Center.Y = -4.0;
        circle->Radius = 3.0;
        form.GeometricSet.Elements.push_back(std::move(circle));
        form.GeometricSet.Elements.push_back(std::make_unique<TPoint2D>());
        form.GeometricSet.SetPartOrigin(1.0, 2.0, 0.5);
    }

    void Pick(int32_t index) { form.MeasureUI.PickDocumentElement(index, false, TImgPoint()); }
    // The operator clicks item index of the shown group.
    void Choose(int index)
    {
        form.RadioGroupCall->SetVisible(true);
        form.RadioGroupCall->ButtonClicked(index);
    }
    void ExpectOrigin(double x, double y, double angle)
    {
        TImgPoint origin;
        double a = 0.0;
        form.GeometricSet.GetPartOrigin(origin, a);
        EXPECT_NEAR(origin.X, x, 1e-9);
        EXPECT_NEAR(origin.Y, y, 1e-9);
        EXPECT_NEAR(a, angle, 1e-12);
    }
    void ExpectGroupDone()
    {
        EXPECT_FALSE(form.RadioGroupCall->Visible());
        EXPECT_EQ(form.RadioGroupCall->ItemIndex(), -1);
        EXPECT_FALSE(form.MeasureUI.bCallOut);
    }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    TMainForm form{nullptr};
    TTestCounterCard* counter = nullptr;
};

TEST_F(MainFormCallMode, SelectCoordinateSetsThePartSystemFromTheSinglePick)
{
    ASSERT_EQ(form.RadioGroupCall->Items()->Count(), 3);
    Pick(0);
    Choose(1);
    ExpectOrigin(12.5, -4.0, 0.5);
    EXPECT_EQ(form.CombineImageElement.Count(), 0);
    for (int axis = 0; axis < 3; ++axis) EXPECT_GE(counter->Reads[axis], 1) << axis;  // the stage read
    ExpectGroupDone();
}

TEST_F(MainFormCallMode, ClearEmptiesTheBuilderAndTheOtherChoicesOnlyHideTheGroup)
{
    Pick(0);
    Choose(0);
    EXPECT_EQ(form.CombineImageElement.Count(), 0);
    ExpectOrigin(1.0, 2.0, 0.5);
    ExpectGroupDone();

    // Cancel: the pick stays.
    Pick(0);
    Choose(2);
    EXPECT_EQ(form.CombineImageElement.Count(), 1);
    ExpectOrigin(1.0, 2.0, 0.5);
    ExpectGroupDone();

    // With two picks no item does more than hide the group.
    Pick(1);
    for (int item : {0, 1, 2}) {
        Choose(item);
        EXPECT_EQ(form.CombineImageElement.Count(), 2) << item;
        ExpectOrigin(1.0, 2.0, 0.5);
        ExpectGroupDone();
    }
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(counter->Reads[axis], 0) << axis;
}

// While the program records: Select Coordinate records a call-out step of
// kind 0 with the stage, lamps and zoom of the moment; Clear takes back the
// newest call-out step of kind 1; with recording off neither touches the
// program.
TEST_F(MainFormCallMode, WhileRecordingSelectCoordinateRecordsACallOutAndClearTakesBackTheLastPickStep)
{
    TAutoInspection& program = form.AutoInspection;
    program.Document = &form.GeometricSet;
    program.StepList = form.ListBox1;
    program.LampState = &form.LampManager;
    form.MeasureUI.SetAutoInspection(&program);
    counter->Device[0] = 3.5f;
    counter->Device[1] = -2.25f;
    counter->Device[2] = 0.75f;
    for (int i = 0; i < 5; ++i) form.LampManager.Level[i] = 10 * (i + 1);
    form.LampManager.SegmentMask = 1;
    form.Calibrate.CurrentZoomStep = TZoomStep{4, 2.5};
    program.ClearProgram();  // as New leaves it: no design-time line
    // Two call-outs of picked objects (kind 1) and another step between them.
    for (uint8_t kind : {uint8_t{1}, uint8_t{0}, uint8_t{1}}) {
        TAutoMethodInspection step;
        step.OpCode = 1021;
        step.CallOutKind = kind;
        step.CallOutObject.ObjectIndex = kind;
        program.RecordStep(&step);
    }

    // Recording off: nothing recorded, nothing removed.
    Pick(0);
    Choose(1);
    Pick(0);
    Choose(0);
    ASSERT_EQ(program.Steps.size(), 3u);

    program.RecordingOn = 1;
    program.RecordMode = 1;
    Pick(0);
    Choose(1);
    ASSERT_EQ(program.Steps.size(), 4u);
    const TAutoMethodInspection& step = program.Steps.back();
    EXPECT_EQ(step.OpCode, 1021);
    EXPECT_EQ(step.CallOutKind, 0);
    EXPECT_EQ(step.CallOutObject.ObjectIndex, 0);
    // The stage as the card reports it (its sign settings applied).
    EXPECT_FLOAT_EQ(static_cast<float>(step.StageX), static_cast<float>(counter->Readout(0)));
    EXPECT_FLOAT_EQ(static_cast<float>(step.StageY), static_cast<float>(counter->Readout(1)));
    EXPECT_FLOAT_EQ(static_cast<float>(step.StageZ), static_cast<float>(counter->Readout(2)));
    EXPECT_NE(step.StageX, 0.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(step.LampLevels[i], 10 * (i + 1)) << i;
    EXPECT_EQ(step.LampFlag, 1);
    EXPECT_EQ(step.ZoomSetting.ZoomPulse, 4);
    EXPECT_DOUBLE_EQ(step.ZoomSetting.Ratio, 2.5);
    EXPECT_EQ(step.ElementIndex, -1);
    EXPECT_FALSE(step.Copy1);
    ASSERT_EQ(form.ListBox1->Items()->Count(), 4);
    EXPECT_EQ(form.ListBox1->Items()->Strings(3), "4" + AnsiString(VmMessage->StepDescriptions[155]) + "1" +
                                                      VmMessage->StepDescriptions[156]);

    // Clear: the newest kind-1 step (the third) leaves, the list follows.
    Pick(0);
    Choose(0);
    ASSERT_EQ(program.Steps.size(), 3u);
    EXPECT_EQ(program.Steps[0].CallOutKind, 1);
    EXPECT_EQ(program.Steps[1].CallOutKind, 0);
    EXPECT_EQ(program.Steps[2].CallOutKind, 0);
    EXPECT_EQ(form.ListBox1->Items()->Count(), 3);
    Pick(0);
    Choose(0);
    Pick(0);
    Choose(0);  // none of kind 1 left: unchanged
    ASSERT_EQ(program.Steps.size(), 2u);
    EXPECT_EQ(program.Steps[0].CallOutKind, 0);
    EXPECT_EQ(program.Steps[1].CallOutKind, 0);
}

}  // namespace
