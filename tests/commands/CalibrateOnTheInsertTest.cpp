// What the operator does on a fresh machine: a linear calibration from the
// menu on the insert's 1 mm circle seen at several stage positions, then the
// reference search, after which a hole measures at the same machine
// position wherever the stage stands.
#include "CommandRig.h"

#include "machine/SimOperator.h"

#include "geometry/Circle.h"

#include <cmath>

namespace {

class CalibrateOnTheInsertTest : public CommandRig {
protected:
    // "Calibration R1" and "Hole R1.5" on the table.
    static constexpr double TargetX = 161.0, TargetY = 111.0;
    static constexpr double HoleX = 128.0, HoleY = 88.0;

    CalibrateOnTheInsertTest()
    {
        StartCounterCard();
        WireLiveImage();
    }
    // The circle object tool pressed on the table point in the present
    // view; the circle the document received, or null.
    const TCircle* MeasureCircleAt(double x, double y)
    {
        auto& elements = form->GeometricSet.Elements;
        const size_t before = elements.size();
        form->MeasureUI.SelectObjectOfCircle();
        op::Click(Live(), At(x, y));
        if (elements.size() != before + 1) return nullptr;
        return dynamic_cast<const TCircle*>(elements.back().get());
    }
};

TEST_F(CalibrateOnTheInsertTest, LinearCalibrationThenHomeMeasuresAHoleWhereverTheStageStands)
{
    AnswerBoxes({IDNO, IDCANCEL, IDYES});
    Click(form->C_LinearCalibration);
    Click(form->C_LinearCalibration);
    EXPECT_FALSE(form->Calibrate.Calibrating);
    Click(form->C_LinearCalibration);
    ASSERT_TRUE(form->Calibrate.Calibrating);

    const double stages[][2] = {{161.0, 111.0}, {162.0, 111.0}, {162.0, 112.0}, {161.0, 112.0}, {161.5, 111.5}};
    for (const auto& s : stages) {
        View(s[0], s[1]);
        op::Click(Live(), At(TargetX, TargetY));
    }
    EXPECT_EQ(form->Calibrate.CalibrationPoints.size(), 5u);
    op::Click(Live(), QPoint(320, 240), Qt::RightButton);
    EXPECT_EQ(Texts().back(), "Calibration suceed");
    EXPECT_FALSE(form->Calibrate.Calibrating);
    const double* a = form->Calibrate.CoeffLinear.Data;
    EXPECT_NEAR(a[0], -0.01, 0.00005);
    EXPECT_NEAR(a[4], 0.01, 0.00005);
    EXPECT_LT(std::fabs(a[1]), 1e-4);
    EXPECT_LT(std::fabs(a[3]), 1e-4);

    {
        SimOperator operatorAtStage(machine, *form->CounterCard);
        operatorAtStage.AnswerPrompts(4);
        Click(form->Btn_Home);
    }
    // The image centre is the origin; the simulated lens centre lies 2.5
    // pixels right of it and 1.5 above.
    for (const double offset : {0.0, 0.7}) {
        View(HoleX + offset, HoleY + offset);
        const TCircle* hole = MeasureCircleAt(HoleX, HoleY);
        ASSERT_NE(hole, nullptr) << offset;
        const double tolerance = offset == 0.0 ? 0.005 : 0.003;
        EXPECT_NEAR(hole->GetCenter().GetX(), -28.025, tolerance) << offset;
        EXPECT_NEAR(hole->GetCenter().GetY(), -28.015, tolerance) << offset;
        EXPECT_NEAR(2.0 * hole->GetRadius(), 3.0, tolerance) << offset;
    }
}

}  // namespace
