// The depth wizard on the main window as the program builds it, with the USB
// counter card of the simulated machine: the operator moves Z through the
// machine and presses the wizard's buttons.
#include "CommandRig.h"

#include "app/ProgramEntry.h"
#include "commands/DepthFm.h"
#include "geometry/Depth.h"
#include "program/MeasuringProgram.h"
#include "program/StepCodes.h"

namespace {

// Walks the depth wizard through its two pages by pressing its real buttons while the simulated
// stage supplies the Z readings. A normal pass opens the wizard from the menu, sets a reading,
// presses Next to take the first point, sets another reading and presses the same button, now OK,
// to add a TDepth to the window's GeometricSet. The counter card must be running before any
// reading is set, and the reading must be set before the press that takes it. Boxes shown on the
// way are recorded, so a test can check for refusals or for silence.
class DepthWizardTest : public CommandRig {
protected:
    DepthWizardTest()
    {
        StartCounterCard();
        form->BindDocumentViews();
        wizard = std::make_unique<TDepthFm>(nullptr);
        // The window is not handed the wizard; the menu command reaches it through this global, so
        // it must be set before Open().
        DepthFm = wizard.get();
        AnswerBoxes({});
    }
    ~DepthWizardTest() override
    {
        // The global is cleared before the wizard is destroyed, so it never points at a dead form.
        // The base class destroys the main window only after this body has finished.
        DepthFm = nullptr;
        wizard.reset();
    }
    // The same button serves as OK on the second page, so a second call finishes the wizard.
    void Next() { Click(wizard->NextSbtn); }
    // The pointers are borrowed from GeometricSet, which keeps ownership; use them only while its
    // elements stay in place. Elements of other types are skipped.
    std::vector<const TDepth*> Depths() const
    {
        std::vector<const TDepth*> depths;
        for (const auto& e : form->GeometricSet.Elements)
            if (const auto* d = dynamic_cast<const TDepth*>(e.get())) depths.push_back(d);
        return depths;
    }
    // The menu item's bound event shows the wizard.
    void Open() { Click(form->P_DepthMeasuring); }

    std::unique_ptr<TDepthFm> wizard;
};

TEST_F(DepthWizardTest, TheMenuItemShowsTheWizardOnItsFirstPageAndOkAddsTheDepth)
{
    Open();
    ASSERT_TRUE(wizard->Visible());
    // Being modeless, the wizard lets Open() return at once, and the test can move the stage
    // between presses.
    EXPECT_FALSE(wizard->Modal());
    EXPECT_EQ(wizard->FormStyle(), fsStayOnTop);
    EXPECT_EQ(wizard->Position(), poScreenCenter);
    EXPECT_EQ(wizard->Caption(), "Depth Measuring Wizard");
    EXPECT_EQ(wizard->CancelSbtn->Caption(), "Cancel");
    EXPECT_EQ(wizard->NextSbtn->Caption(), "Next");
    EXPECT_TRUE(wizard->Panel2->Visible());
    EXPECT_FALSE(wizard->Panel3->Visible());
    EXPECT_FALSE(wizard->LastSbtn->Visible());

    SetZReading(10.0);
    Next();
    EXPECT_EQ(wizard->Step, 1);
    EXPECT_FALSE(wizard->Panel2->Visible());
    EXPECT_TRUE(wizard->Panel3->Visible());
    EXPECT_EQ(wizard->NextSbtn->Caption(), "OK");
    EXPECT_EQ(wizard->LastSbtn->Caption(), "Back");
    EXPECT_TRUE(wizard->LastSbtn->Visible());
    SetZReading(7.5);
    Next();
    EXPECT_FALSE(wizard->Visible());
    const std::vector<const TDepth*> depths = Depths();
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths[0]->FirstZ, 10.0, 1e-6);
    EXPECT_NEAR(depths[0]->SecondZ, 7.5, 1e-6);
    // The first reading minus the second: 10.0 - 7.5 = 2.5.
    EXPECT_NEAR(depths[0]->Depth, 2.5, 1e-6);
    EXPECT_EQ(form->GeometricSet.TreeNodes.size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DepthWizardTest, BackThenNextTakesTheFirstPointAgain)
{
    Open();
    machine.SetPosition(SimAxis::X, 140.0);
    // A first point to be thrown away. If Back kept it, FirstZ would be 4.0 instead of 10.0.
    SetZReading(4.0);
    Next();
    Click(wizard->LastSbtn);
    EXPECT_EQ(wizard->Step, 0);
    EXPECT_TRUE(wizard->Panel2->Visible());
    EXPECT_FALSE(wizard->LastSbtn->Visible());
    EXPECT_EQ(wizard->NextSbtn->Caption(), "Next");
    machine.SetPosition(SimAxis::X, 150.0);
    SetZReading(10.0);
    Next();
    // Read while the stage still stands at the first point. The card's own reading is used, not
    // the 150.0 given to the machine, because the two need not share a zero or a sign.
    const double firstX = form->CounterCard->Readout(0);
    // X moves on before OK so that Start can be told apart from the position of the second point.
    machine.SetPosition(SimAxis::X, 152.0);
    SetZReading(7.5);
    Next();
    const std::vector<const TDepth*> depths = Depths();
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths[0]->FirstZ, 10.0, 1e-6);
    EXPECT_NEAR(depths[0]->Start.GetX(), firstX, 1e-6);
    EXPECT_NEAR(depths[0]->Depth, 2.5, 1e-6);
}

TEST_F(DepthWizardTest, PageTextsAndTheFocusIndicatorFollowTheFocusingMode)
{
    struct Case {
        bool Motorised;
        // In display order, not in label-number order: the first three belong to page one, and
        // DLabel5 comes above DLabel4 on page two.
        const char* Texts[5];  // DLabel1, DLabel2, DLabel3, DLabel5, DLabel4
        bool IndicatorOnShow;
    };
    const Case cases[] = {
        {false,
         {"1. Change Z position, and observe Focus indicator.", "2. Change Z position to High peek of Focusing curve.",
          "3. After fixed, Press 'Next'.", "1. Change Z position to High peek of Focusing curve.",
          "2. After Fixed, Press 'OK'."},
         true},
        {true,
         {"1. Setup AutoFocus method, Sensetivity and \n    Precision of Focus.",
          "2. Aim the yellow Rectangle at the target to measure \n    the height of the first point.",
          "3. After Aiming, Press 'Next'.",
          "1. Aim the yellow Rectangle at the target to measure \n    the height of the seconf point.",
          "2. After Aiming, Press 'OK'."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Motorised ? "motorised" : "not motorised");
        form->CNC.Motorised = c.Motorised;
        // Cleared before opening, so a checked box afterwards is the work of showing the wizard
        // and not left from the previous round.
        form->cbEnableManulFocus->SetChecked(false);
        Open();
        const TLabel* labels[5] = {wizard->DLabel1, wizard->DLabel2, wizard->DLabel3, wizard->DLabel5,
                                   wizard->DLabel4};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(labels[i]->Caption(), c.Texts[i]) << i;
        EXPECT_EQ(form->cbEnableManulFocus->Checked(), c.IndicatorOnShow);
        SetZReading(1.0);
        Next();
        // The autofocus area appears on the second page in motorised mode only.
        EXPECT_EQ(form->cbAFShowArea->Checked(), c.Motorised);
        SetZReading(2.0);
        Next();
        // Finishing switches off both indicators whichever mode was used, so the next round starts
        // from a known state.
        EXPECT_FALSE(form->cbEnableManulFocus->Checked());
        EXPECT_FALSE(form->cbAFShowArea->Checked());
        EXPECT_FALSE(wizard->Visible());
    }
    EXPECT_EQ(Depths().size(), 2u);
}

TEST_F(DepthWizardTest, AnInchDocumentGetsTheReadingsAndTheDepthInInches)
{
    // The readings are still set in millimetres; the conversion is the wizard's part. 2.5 mm /
    // 25.4 = 0.0984252 inch, and both end readings are divided the same way.
    form->GeometricSet.InchFlag = true;
    Open();
    SetZReading(10.0);
    Next();
    SetZReading(7.5);
    Next();
    const std::vector<const TDepth*> depths = Depths();
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths[0]->Depth, 0.0984252, 1e-7);
    EXPECT_NEAR(depths[0]->FirstZ, 10.0 / 25.4, 1e-7);
    EXPECT_NEAR(depths[0]->SecondZ, 7.5 / 25.4, 1e-7);
}

TEST_F(DepthWizardTest, CancelOnEitherPageAddsNothing)
{
    for (int page = 0; page < 2; ++page) {
        Open();
        // Page 0 cancels at once; page 1 presses Next first, so a point has already been taken
        // when Cancel comes.
        for (int i = 0; i < page; ++i) Next();
        Click(wizard->CancelSbtn);
        EXPECT_FALSE(wizard->Visible());
    }
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    // Shown again, it starts over on page 1.
    Open();
    // The last cancel happened at step 1, so a step of 0 shows that opening resets the wizard.
    EXPECT_EQ(wizard->Step, 0);
    EXPECT_TRUE(wizard->Panel2->Visible());
}

TEST_F(DepthWizardTest, WithoutACounterCardNextAndOkSaySoAndStay)
{
    Open();
    Next();  // the first point, with the card
    // MeasureUI and CNC hold plain pointers to the card owned by the window, so they are cleared
    // before the owner releases it.
    form->MeasureUI.CounterCard = nullptr;
    form->CNC.CounterCard = nullptr;
    form->CounterCard.reset();
    Next();
    EXPECT_EQ(wizard->Step, 1);
    EXPECT_TRUE(wizard->Panel3->Visible());
    EXPECT_TRUE(wizard->Visible());
    // Back needs no reading and works without a card, which brings the wizard to page one for the
    // second refusal.
    Click(wizard->LastSbtn);
    Next();
    EXPECT_EQ(wizard->Step, 0);
    EXPECT_TRUE(wizard->Panel2->Visible());
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    // One message for the refused OK and one for the refused Next; Back adds none.
    EXPECT_EQ(Texts(), std::vector<std::string>(2, "Please check if scale ruler in correctly connected"));
}

TEST_F(DepthWizardTest, OkIsRefusedWhileTheFundamentalIsTaught)
{
    Open();
    Next();
    // Switched on only after the first point is taken, so the refusal tested is that of OK. The
    // wizard stays open and the document stays empty.
    form->AutoInspection.FundamentalMode = 1;
    Next();
    EXPECT_TRUE(form->GeometricSet.Elements.empty());
    EXPECT_TRUE(wizard->Visible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Learning mode is not available!!");
    EXPECT_EQ(boxes[0].Caption, "Dravo");
}

TEST_F(DepthWizardTest, TheMenuItemDoesNothingWhileAProgramRuns)
{
    form->AutoInspection.RunMode = 1;
    Open();
    EXPECT_FALSE(wizard->Visible());
    form->AutoInspection.RunMode = 0;
}

TEST_F(DepthWizardTest, WhileRecordingOkTeachesOneStepAtTheFirstPoint)
{
    TAutoInspection& program = form->AutoInspection;
    // The program needs its document and its list box before RebuildStepList can fill the one from
    // the other.
    program.Document = &form->GeometricSet;
    program.StepList = form->ListBox1;
    program.RebuildStepList();
    form->MeasureUI.SetAutoInspection(&program);
    program.RecordingOn = 1;
    program.RecordMode = 1;
    Open();
    machine.SetPosition(SimAxis::X, 147.0);
    machine.SetPosition(SimAxis::Y, 103.0);
    SetZReading(10.0);
    TImgPoint first;
    // Notes the card's position before Next is pressed; this is what the taught step must hold.
    form->CounterCard->ReadStagePosition(first);
    Next();
    // Moving X and Z, but not Y, makes the two points differ, so a step taught at the second point
    // would fail the StageX and StageZ checks.
    machine.SetPosition(SimAxis::X, 149.0);
    SetZReading(7.5);
    Next();
    ASSERT_EQ(program.Steps.size(), 1u);
    const TAutoMethodInspection& step = program.Steps[0];
    EXPECT_EQ(step.OpCode, OpHeight);
    EXPECT_EQ(form->ListBox1->Items()->Strings(0).str(), "1 : [Geometric Height Measuring] [1] ");
    EXPECT_NEAR(step.StageX, first.X, 1e-9);
    EXPECT_NEAR(step.StageY, first.Y, 1e-9);
    EXPECT_NEAR(step.StageZ, first.Z, 1e-9);
    // The validity flag and the pointer are separate, so both are checked before the copy is used.
    ASSERT_TRUE(step.Copy1Valid && step.Copy1);
    const auto* copy = dynamic_cast<const TDepth*>(step.Copy1.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->Depth, 2.5, 1e-6);
    program.RecordingOn = 0;
}

}  // namespace
