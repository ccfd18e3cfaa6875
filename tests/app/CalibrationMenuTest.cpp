// The Calibration menu's scale compensation and plane calibration on the main
// window started as the program starts it: the compensation's check after
// the start-up, a compensation set up and switched on through the items'
// bound events, and a plane calibration at the stage.
#include "StartedMainWindow.h"

#include "machine/CounterCard.h"
#include "machine/OpticalCalFm.h"
#include "support/Operator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The scales count down from the power-up position: the stage where they
// read (x, y, z).
SimPosition WhereScalesRead(double x, double y, double z)
{
    const SimPosition start = SimMachine::StartPosition;
    return {start.X - x, start.Y - y, start.Z - z};
}

struct StartCase {
    const char* Name;
    const char* Kernel;  // the machine parameters' KERNEL lines
    const char* File;    // "XY.ocf" in the program folder; none when null
    bool Checked;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.Name; }

// X with 2 sections, true 50.1 at reading 50.
constexpr const char* XFile = "1\n2\n0\n50.1\n0\n50\n0\n0\n0\n0\n";

class CompensationAtStart : public StartedMainWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CompensationAtStart, TheMenuCheckShowsWhetherTheStartSwitchedItOn)
{
    const StartCase& c = GetParam();
    TempFolder::Write(home / "DravoPAR.ini", std::string("[KERNEL]\n") + c.Kernel);
    if (c.File) TempFolder::Write(home / "XY.ocf", c.File);
    TMainForm& form = CreateAndShow("");
    ASSERT_NE(form.CounterCard, nullptr);
    EXPECT_EQ(form.StartOpticalCompFunMIt->Checked(), c.Checked);
    EXPECT_EQ(form.CounterCard->Compensation.ActiveAxes[0], c.Checked);
    machine.SetPosition(WhereScalesRead(25.0, 0.0, 0.0));
    EXPECT_NEAR(form.CounterCard->Readout(0), c.Checked ? 25.05 : 25.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, CompensationAtStart,
    ::testing::Values(StartCase{"OnWithTheFile", "OpticalComp =1\n", XFile, true},
                      StartCase{"OnWithoutTheFile", "OpticalComp =1\n", nullptr, false},
                      StartCase{"OnWithADamagedFile", "OpticalComp =1\n", "1\n2\n0\n", false},
                      StartCase{"OffWithTheFile", "OpticalComp =0\n", XFile, false}));

class CalibrationMenu : public StartedMainWindow {
protected:
    // Started without parameter file, the home question answered as given.
    TMainForm& Start(bool searchHome)
    {
        TMainForm& form = CreateAndShow("");
        if (searchHome) {
            AnswerHomeSearch();
        } else {
            Responder().Answer(IDNO);
            for (int i = 0; i < 5; ++i) Tick();
            EXPECT_EQ(Texts(), std::vector<std::string>{" Search Home!!"});
        }
        return form;
    }
    static void Press(TControl* control) { op::Click(control->Widget()); }
};

TEST_F(CalibrationMenu, ACompensationSetUpAndSwitchedOnThroughTheMenu)
{
    TMainForm& form = Start(false);
    TCounterCard& card = *form.CounterCard;

    // X ticked with 2 sections, Y and Z not.
    Responder().AnswerWith([](const TDialogRequest& r) {
        EXPECT_EQ(r.Caption, "Optical Ruler Compensation");
        auto& sections = *static_cast<TOpticalCalFm*>(r.Form);
        sections.Edit1->SetText("2");
        sections.YCheckBox->SetChecked(false);
        sections.ZCheckBox->SetChecked(false);
        Press(sections.Btn_OK);
        return TDialogAnswer{};
    });
    form.OpticalCalibration->Click();
    TOpticalSetUpFm& setUp = *OpticalSetUpFm;
    ASSERT_TRUE(setUp.Visible());

    // Two Inputs: readings 0 and 50 with true values 0 and 50.1.
    const struct {
        double Reading;
        const char* True;
    } inputs[] = {{0.0, "0"}, {50.0, "50.1"}};
    for (const auto& input : inputs) {
        machine.SetPosition(WhereScalesRead(input.Reading, 0.0, 0.0));
        Tick();
        ASSERT_NEAR(card.Readout(0), input.Reading, 1e-3);
        setUp.XRealEdit->SetText(input.True);
        Press(setUp.XSbtn);
    }
    ASSERT_TRUE(setUp.Btn_OK->Enabled());
    Responder().Answer(TDialogKind::MessageBox, IDNO);
    Press(setUp.Btn_OK);
    EXPECT_EQ(Texts().back(), "Save Compensation File??");
    EXPECT_FALSE(setUp.Visible());
    EXPECT_FALSE(form.StartOpticalCompFunMIt->Checked());

    // "Activate Compensation".
    EXPECT_EQ(form.StartOpticalCompFunMIt->Caption(), "Activate Compensation");
    machine.SetPosition(WhereScalesRead(25.0, 0.0, 0.0));
    EXPECT_NEAR(card.Readout(0), 25.0, 1e-3) << "off until switched on";
    form.StartOpticalCompFunMIt->Click();
    EXPECT_TRUE(form.StartOpticalCompFunMIt->Checked());
    EXPECT_NEAR(card.Readout(0), 25.05, 1e-3);
    EXPECT_NEAR(card.Readout(1), 0.0, 1e-3) << "Y has no table";
    EXPECT_EQ(Responder().PendingAnswers(), 0u);
}

TEST_F(CalibrationMenu, APlaneCalibratedAtTheStageGivesTheHeightAboveIt)
{
    TMainForm& form = Start(true);
    TCounterCard& card = *form.CounterCard;
    // The plane the part lies on, 2 mm on the Z scale.
    const double plane = 2.0;
    machine.SetPosition(SimAxis::Z, WhereScalesRead(0.0, 0.0, plane).Z);

    Responder().Answer(IDYES);
    form.C_PlaneCalibration->Click();
    EXPECT_EQ(Texts().back(), "Execute plane calibration??");
    EXPECT_TRUE(form.P_ShowRuler->Checked());
    EXPECT_TRUE(form.C_PlaneCalibration->Checked());
    ASSERT_TRUE(PlaneCabForm->Visible());
    EXPECT_EQ(PlaneCabForm->Caption(), "Plane Calibration");

    const double stops[4][2] = {{150.0, 100.0}, {170.0, 100.0}, {170.0, 120.0}, {150.0, 120.0}};
    for (const auto& stop : stops) {
        MoveStage(stop[0], stop[1]);
        Press(PlaneCabForm->SpeedButton1);
    }
    EXPECT_EQ(PlaneCabForm->Label2->Caption(), "4");
    Press(PlaneCabForm->SpeedButton2);
    EXPECT_EQ(Texts().back(), "Plane Calibration Success");
    EXPECT_FALSE(PlaneCabForm->Visible());
    EXPECT_FALSE(form.PlaneCalibrating);
    EXPECT_TRUE(form.C_PlaneCalibration->Checked());

    // "Activate Plane Calibration": the height above the plane.
    EXPECT_EQ(form.C_PlaneCalTranform->Caption(), "Activate Plane Calibration");
    form.C_PlaneCalTranform->Click();
    EXPECT_TRUE(form.C_PlaneCalTranform->Checked());
    for (const auto& stop : {std::pair{140.0, 90.0}, std::pair{185.0, 130.0}}) {
        MoveStage(stop.first, stop.second);
        EXPECT_NEAR(card.Readout(2), 0.0, 1e-3);
        const std::string shown = form.Zdimension->Caption().str();
        EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), "0.000");
    }
    machine.SetPosition(SimAxis::Z, WhereScalesRead(0.0, 0.0, plane + 5.0).Z);
    Tick();
    EXPECT_NEAR(card.Readout(2), 5.0, 1e-3);

    // Off again: the scale's own reading.
    form.C_PlaneCalTranform->Click();
    EXPECT_FALSE(form.C_PlaneCalTranform->Checked());
    EXPECT_NEAR(card.Readout(2), plane + 5.0, 1e-3);
    EXPECT_EQ(Responder().PendingAnswers(), 0u);
}

}  // namespace
