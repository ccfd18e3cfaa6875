// The call mode's radio group of the main window, clicked as the operator
// clicks it, with the relation builder filled by picks of the document.
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "support/TestCounterCard.h"

#include "app/MainForm.h"
#include "geometry/Circle.h"
#include "geometry/Point2D.h"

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

}  // namespace
