// The Calibration menu's scale compensation and plane calibration commands,
// through the menu items' bound OnClick, with the program's compensation
// set-up form and plane calibration form as the entry makes them.
#include "CommandRig.h"

#include "app/ProgramEntry.h"
#include "machine/OpticalCalFm.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/vcl/Controls.h"
#include "support/WithoutWriteRight.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Clicks the menu items on a main window attached to a simulated machine and compares message
// boxes, check marks, tables and forms with what is expected. Answers to dialogs are queued before
// the click, because the command asks for them while the click is still running. The compensation
// tests work on the tables inside the window's counter card and on files in a temporary folder;
// the plane tests move the simulated stage and press the plane form's buttons. The table-driven
// tests rebuild window, forms and machine for each row, so no row depends on the one before.
constexpr const char* NoCounterCard = "Please check if scale ruler in correctly connected";
constexpr const char* PlaneQuestion = "Execute plane calibration??";
constexpr const char* PlaneFirst = "Please Execute Plane Calibration First";
// Follows the full path of the file in the box, so an expected text is the path plus this
// constant.
constexpr const char* Replace = "\n File Already Exist. \n Replace This File?\n";

class ScaleCompensationCommands : public CommandRig {
protected:
    void SetUp() override
    {
        Fresh();
    }
    ~ScaleCompensationCommands() override
    {
        // The globals only borrow the forms. They are cleared here because the unique_ptr members
        // delete the forms right after this body, which would leave the globals dangling.
        OpticalSetUpFm = nullptr;
        PlaneCabForm = nullptr;
    }

    // A main window and program forms as a new start makes them, on the
    // machine at power-up.
    void Fresh()
    {
        // Drops queued answers and recorded boxes, so that a row's box list and pending count
        // cover that row alone.
        Responder().Reset();
        // The old window and forms go before the new ones are built. Assigning make_unique
        // directly would construct the new object while the old one still existed.
        form.reset();
        setUpForm.reset();
        planeForm.reset();
        machine.Reset();
        form = std::make_unique<TMainForm>(nullptr);
        form->CNC.Motorised = false;
        setUpForm = std::make_unique<TOpticalSetUpFm>(nullptr);
        planeForm = std::make_unique<TPlaneCabForm>(nullptr);
        // The globals still hold the destroyed forms' addresses up to here, so they must be set
        // again after every rebuild.
        OpticalSetUpFm = setUpForm.get();
        PlaneCabForm = planeForm.get();
        StartCounterCard();
    }
    // Reaches through the current window's counter card. Don't keep the reference across Fresh,
    // which replaces the window, and don't call this once the card has been reset.
    TOpticalRulerTableManager& Tables() { return form->CounterCard->Compensation; }
    // X corrected by 50.1 / 50 from reading 0 on.
    void ConfigureX(float trueAt50 = 50.1f)
    {
        // The two lists pair by position: reading 0 belongs to 0, reading 50 to trueAt50. Passing
        // another value, such as 50.2, marks a set of tables so that a test can tell which one is
        // loaded.
        Tables().RulerReadouts[0] = {0.0f, 50.0f};
        Tables().CalibratedValues[0] = {0.0f, trueAt50};
        // Configured is not the same as active: this only says that X has data, while
        // CompensationAt switches the correction.
        Tables().ConfiguredAxes[0] = true;
    }
    // The compensation switched as the check shows it.
    void CompensationAt(bool on)
    {
        // Both are set by hand because check and tables are separate states; accepting the section
        // form, for one, leaves the check on with the correction off.
        form->StartOpticalCompFunMIt->SetChecked(on);
        Tables().SetEnabled(on);
    }
    // The section form answered: X ticked with `sections` sections, Y and Z
    // not, then OK; or Cancel.
    static void AnswerSections(int sections, bool accept = true)
    {
        // Runs later, when the modal form is shown and this function has long returned, hence the
        // captures by value. The checks inside are EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        Responder().AnswerWith([sections, accept](const TDialogRequest& r) {
            EXPECT_EQ(r.Kind, TDialogKind::ModalForm);
            EXPECT_EQ(r.Caption, "Optical Ruler Compensation");
            auto& f = *static_cast<TOpticalCalFm*>(r.Form);
            f.Edit1->SetText(IntToStr(sections));
            // X's box is not touched, so the expected count for X relies on the form opening with
            // it ticked.
            f.YCheckBox->SetChecked(false);
            f.ZCheckBox->SetChecked(false);
            Click(accept ? f.Btn_OK : f.Btn_Cancel);
            return TDialogAnswer{};
        });
    }
    void Load(const std::string& name)
    {
        Responder().AnswerFile(name.c_str());
        Click(form->OpenOpticalfileMIt);
    }
    // The save dialog answered with the name, then the boxes that follow
    // with these results.
    void Save(const std::string& name, const std::vector<int>& boxAnswers = {})
    {
        Responder().AnswerFile(name.c_str());
        // Message box answers are used in order: {IDYES, IDOK} agrees to the replacement and then
        // closes the error box that follows.
        for (int answer : boxAnswers) Responder().Answer(TDialogKind::MessageBox, answer);
        Click(form->SaveOpticalFileMIt);
    }
    // The texts of the message boxes shown so far.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        // File dialogs and modal forms are recorded in the same list and are left out here. The
        // list reaches back to the last Reset.
        for (const TDialogRecord& r : Responder().Shown())
            if (r.Request.Kind == TDialogKind::MessageBox) texts.push_back(r.Request.Text.str());
        return texts;
    }
    // The Z scale reads `z`, X and Y read (x, y): the counters count down
    // from the power-up position.
    void StageReads(double x, double y, double z)
    {
        // Going down by x makes the counter read +x: StageReads(25, 20, 9) puts Z at its start
        // minus 9 and Z then reads 9. This holds while the counters are zero at the start
        // position, as after Fresh.
        const SimPosition start = SimMachine::StartPosition;
        machine.SetPosition({start.X - x, start.Y - y, start.Z - z});
    }

    std::unique_ptr<TOpticalSetUpFm> setUpForm;
    std::unique_ptr<TPlaneCabForm> planeForm;
};

TEST_F(ScaleCompensationCommands, TheCompensationSwitchSetUpAndLoadKeepTheirOwnParts)
{
    enum Act { Cancel, Accept, Switch, LoadFile };
    struct Case {
        const char* Name;
        bool StartOn;
        std::vector<Act> Acts;
        bool Checked;
        bool XActive;
    };
    // The switch goes by its own check, not by the tables. After Accept the check is on and X
    // inactive; the first click turns the check off, so X stays inactive, and only the second
    // turns both on.
    const Case cases[] = {
        {"cancelling the sections leaves it on", true, {Cancel}, true, true},
        {"accepting switches it off, the check stays", true, {Accept}, true, false},
        {"the next click unchecks it, it stays off", true, {Accept, Switch}, false, false},
        {"the click after that switches it on", true, {Accept, Switch, Switch}, true, true},
        {"a load while it is off leaves it off", false, {LoadFile}, false, false},
        {"a load while it is on leaves it on", true, {LoadFile}, true, true},
        {"off, the switch turns it on", false, {Switch}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        // The file gets 50.2 and the tables then go back to 50.1, so finding 50.2 at the end
        // proves that the load took place.
        ConfigureX(50.2f);
        ASSERT_TRUE(Tables().SaveToFile((home / "x.ocf").c_str()));
        ConfigureX();
        CompensationAt(c.StartOn);
        for (Act act : c.Acts) {
            switch (act) {
            case Cancel:
            case Accept:
                AnswerSections(2, act == Accept);
                Click(form->OpticalCalibration);
                break;
            case Switch: Click(form->StartOpticalCompFunMIt); break;
            case LoadFile: Load(home / "x.ocf"); break;
            }
        }
        EXPECT_EQ(form->StartOpticalCompFunMIt->Checked(), c.Checked);
        EXPECT_EQ(Tables().ActiveAxes[0], c.XActive);
        EXPECT_FALSE(Tables().ActiveAxes[1] || Tables().ActiveAxes[2]);
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        // The first act decides which extra checks apply, so a row needs at least one act.
        const bool accepted = c.Acts.front() == Accept;
        EXPECT_EQ(setUpForm->Visible(), accepted);
        if (accepted) {
            // The set-up form waits for two X Inputs and goes back to the
            // compensation the check showed.
            EXPECT_EQ(setUpForm->SectionCount[0], 2);
            // -1 marks an axis that was not ticked, as distinct from a number of sections.
            EXPECT_EQ(setUpForm->SectionCount[1], -1);
            EXPECT_EQ(setUpForm->SectionCount[2], -1);
            EXPECT_EQ(setUpForm->XLab->Caption(), "X : 0/2");
            // Still true in the row that unchecks the switch afterwards, so the form keeps the
            // state from when it was opened and does not read the check again.
            EXPECT_EQ(setUpForm->RestoreCompensation, c.StartOn);
        }
        if (c.Acts.front() == LoadFile) {
            EXPECT_EQ(Tables().CalibratedValues[0].back(), 50.2f);
        }
    }
}

TEST_F(ScaleCompensationCommands, ASectionFormThatLoadedAFileFillsTheSetUpFromTheTables)
{
    ConfigureX(50.2f);
    ASSERT_TRUE(Tables().SaveToFile((home / "x.ocf").c_str()));
    // With the tables emptied, the values found in the set-up form can only come from the file
    // loaded below.
    Tables().Clear();
    CompensationAt(true);
    // The file answer is queued while the section form is already open, and SpeedButton1 uses it
    // at once. Neither OK nor Cancel is clicked: loading a file is enough to bring up the set-up
    // form.
    Responder().AnswerWith([this](const TDialogRequest& r) {
        auto& f = *static_cast<TOpticalCalFm*>(r.Form);
        Responder().AnswerFile((home / "x.ocf").c_str());
        Click(f.SpeedButton1);
        return TDialogAnswer{};
    });
    Click(form->OpticalCalibration);
    EXPECT_FALSE(Tables().ActiveAxes[0]) << "off while the set-up is open";
    ASSERT_TRUE(setUpForm->Visible());
    // One section for each of the two stored points, 0 and 50.
    EXPECT_EQ(setUpForm->SectionCount[0], 2);
    EXPECT_EQ(setUpForm->OpticalRealStrGrid->Cells(2, 2), "50.2000");
    // Enabled without a single Input, unlike a set-up started from a section count, which begins
    // at 0/2.
    EXPECT_TRUE(setUpForm->Btn_OK->Enabled());
}

TEST_F(ScaleCompensationCommands, PlaneCalibrationAndItsTransformSwitch)
{
    enum Act { Yes, No, Unasked, InputTwo, InputThree, Ok, Transform };
    struct Case {
        const char* Name;
        std::vector<Act> Acts;
        // All boxes of the row in order, so an extra question fails the row just as a missing one
        // does.
        std::vector<std::string> Texts;
        bool Flag;
        bool Checked;
        bool FormShown;
        bool TransformOn;
    };
    const std::string success = "Plane Calibration Success";
    // Flag and check part ways after a fit: the flag is cleared while the check stays on. That the
    // next click asks again, rather than closing the form, shows that the command decides by the
    // flag.
    const Case cases[] = {
        {"Yes opens the form", {Yes}, {PlaneQuestion}, true, true, true, false},
        {"No clears flag and check", {No}, {PlaneQuestion}, false, false, false, false},
        {"a click during a calibration closes the form unasked", {Yes, Unasked}, {PlaneQuestion}, false, false,
         false, false},
        {"a fit clears the flag and closes the form, the check stays",
         {Yes, InputThree, Ok},
         {PlaneQuestion, success},
         false, true, false, false},
        {"after a fit the next click asks again",
         {Yes, InputThree, Ok, Yes},
         {PlaneQuestion, success, PlaneQuestion},
         true, true, true, false},
        {"Ok with two points keeps the flag",
         {Yes, InputTwo, Ok},
         {PlaneQuestion, "Input numbers need to greater than 3!!", "Plane Calibration Failed"},
         true, true, true, false},
        {"the transform of a machine never calibrated", {Transform}, {PlaneFirst}, false, false, false, false},
        {"after a fit the transform switches on",
         {Yes, InputThree, Ok, Transform},
         {PlaneQuestion, success},
         false, true, false, true},
        {"and off again",
         {Yes, InputThree, Ok, Transform, Transform},
         {PlaneQuestion, success},
         false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        // The three points form a right triangle with legs of 30 and 20. They must not lie on one
        // line, or they would not define a plane.
        const double positions[3][2] = {{10.0, 10.0}, {40.0, 10.0}, {10.0, 30.0}};
        for (Act act : c.Acts) {
            switch (act) {
            case Yes:
            case No:
                // Only Yes and No queue an answer before sharing the click below; Unasked queues
                // none, since no box is expected.
                Responder().Answer(act == Yes ? IDYES : IDNO);
                [[fallthrough]];
            case Unasked: Click(form->C_PlaneCalibration); break;
            case InputTwo:
            case InputThree:
                for (int i = 0; i < (act == InputTwo ? 2 : 3); ++i) {
                    // Every point is taken at height 4, so the fitted plane is level at Z = 4.
                    StageReads(positions[i][0], positions[i][1], 4.0);
                    Click(planeForm->SpeedButton1);
                }
                break;
            case Ok: Click(planeForm->SpeedButton2); break;
            case Transform: Click(form->C_PlaneCalTranform); break;
            }
        }
        EXPECT_EQ(BoxTexts(), c.Texts);
        for (const TDialogRecord& r : Responder().Shown()) EXPECT_EQ(r.Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        EXPECT_EQ(form->PlaneCalibrating, c.Flag);
        EXPECT_EQ(form->C_PlaneCalibration->Checked(), c.Checked);
        EXPECT_EQ(planeForm->Visible(), c.FormShown);
        EXPECT_EQ(form->C_PlaneCalTranform->Checked(), c.TransformOn);
        EXPECT_EQ(form->CounterCard->PlaneTransform.Enabled, c.TransformOn);
        // The form was handed this window's card, calibration, engine and flag.
        if (c.Acts.front() == Yes) {
            // Holds for each row that begins with Yes, including those in which the form has
            // closed again.
            EXPECT_TRUE(form->ShowRuler);
            // Addresses are compared because the form must work on the window's own objects.
            // Through RunningFlag, for example, a fit inside the form clears the window's
            // PlaneCalibrating.
            EXPECT_EQ(planeForm->Counter, form->CounterCard.get());
            EXPECT_EQ(planeForm->Calibration, &form->Calibrate);
            EXPECT_EQ(planeForm->Measure, &form->MeasureUI.Measure);
            EXPECT_EQ(planeForm->RunningFlag, &form->PlaneCalibrating);
        }
        if (c.TransformOn) {
            // The height above the plane the points lie in.
            StageReads(25.0, 20.0, 4.0);
            EXPECT_NEAR(form->CounterCard->Readout(2), 0.0, 1e-3);
            StageReads(25.0, 20.0, 9.0);
            EXPECT_NEAR(form->CounterCard->Readout(2), 5.0, 1e-3);
        }
    }
}

// Starting the calibration must switch the ruler on, not toggle it; a toggle would hide a ruler
// that is already shown.
TEST_F(ScaleCompensationCommands, AShownRulerStaysShownWhenThePlaneCalibrationStarts)
{
    Click(form->P_ShowRuler);
    ASSERT_TRUE(form->ShowRuler);
    Responder().Answer(IDYES);
    Click(form->C_PlaneCalibration);
    EXPECT_TRUE(form->ShowRuler);
    EXPECT_TRUE(form->P_ShowRuler->Checked());
}

TEST_F(ScaleCompensationCommands, WithoutACounterCardTheCommandsSaySoAndChangeNothing)
{
    struct Case {
        // A pointer to member, because the window is rebuilt for each row and the address of an
        // actual item would not survive that.
        TMenuItem* TMainForm::*Item;
        const char* Text;
    };
    const Case cases[] = {
        {&TMainForm::OpticalCalibration, NoCounterCard}, {&TMainForm::OpenOpticalfileMIt, NoCounterCard},
        {&TMainForm::SaveOpticalFileMIt, NoCounterCard}, {&TMainForm::C_PlaneCalibration, NoCounterCard},
        {&TMainForm::C_PlaneCalTranform, PlaneFirst},
    };
    for (const Case& c : cases) {
        Fresh();
        // The borrowed pointers are cleared before the card is destroyed, so nothing in the window
        // is left pointing at it.
        form->MeasureUI.CounterCard = nullptr;
        form->CNC.CounterCard = nullptr;
        form->CounterCard.reset();
        Click((*form).*c.Item);
        SCOPED_TRACE(((*form).*c.Item)->Name().str());
        // ASSERT, because the next line reads entry 0 of this list.
        ASSERT_EQ(Responder().Shown().size(), 1u) << "no form or file dialog";
        EXPECT_EQ(Responder().Shown()[0].Request.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Text});
        // The low four bits hold the button set, so an icon flag does not affect the comparison.
        EXPECT_EQ(Responder().Shown()[0].Request.Flags & 0xF, static_cast<unsigned>(MB_OK));
        EXPECT_FALSE(form->PlaneCalibrating);
        EXPECT_FALSE(form->C_PlaneCalibration->Checked());
        EXPECT_FALSE(form->C_PlaneCalTranform->Checked());
        EXPECT_FALSE(setUpForm->Visible());
        EXPECT_FALSE(planeForm->Visible());
    }
    // The switch only turns its check.
    Responder().Reset();
    // Uses the last row's window, which still has no card. The Reset above makes the final empty
    // list speak for these two clicks only.
    Click(form->StartOpticalCompFunMIt);
    EXPECT_TRUE(form->StartOpticalCompFunMIt->Checked());
    Click(form->StartOpticalCompFunMIt);
    EXPECT_FALSE(form->StartOpticalCompFunMIt->Checked());
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(ScaleCompensationCommands, SaveAppendsTheExtensionAndLoadBringsTheTablesBack)
{
    ConfigureX();
    Save(home / "comp");
    ASSERT_TRUE(std::filesystem::exists(home / "comp.ocf"));
    EXPECT_EQ(form->OpticalCpSaveDlg->FileName(), (home / "comp.ocf").c_str());
    Save(home / "upper.OCF");
    for (const char* name : {"comp.ocf", "upper.OCF"}) {
        SCOPED_TRACE(name);
        Tables().Clear();
        // Cleared by hand so that the true expected below can only come from the load.
        Tables().ConfiguredAxes[0] = false;
        Load(home / name);
        EXPECT_EQ(Tables().CalibratedValues[0], (VectorFloat{0.0f, 50.1f}));
        EXPECT_EQ(Tables().RulerReadouts[0], (VectorFloat{0.0f, 50.0f}));
        EXPECT_TRUE(Tables().ConfiguredAxes[0]);
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // Another extension: nothing loaded, nothing written, nothing shown.
    std::filesystem::copy_file(home / "comp.ocf", home / "other.Ocf");
    // The extension is accepted as .ocf or .OCF, but not in this mixed spelling. Empty tables
    // after the load show that the file was not read.
    Tables().Clear();
    Load(home / "other.Ocf");
    EXPECT_TRUE(Tables().CalibratedValues[0].empty());
    Save(home / "new.txt");
    EXPECT_FALSE(std::filesystem::exists(home / "new.txt"));
    EXPECT_TRUE(BoxTexts().empty());

    // Cancelled dialogs change nothing.
    ConfigureX();
    // The record is not reset here, so the two dialogs are counted from this mark.
    const size_t shown = Responder().Shown().size();
    Responder().Answer(TDialogKind::OpenDialog, IDCANCEL).Answer(TDialogKind::SaveDialog, IDCANCEL);
    Click(form->OpenOpticalfileMIt);
    Click(form->SaveOpticalFileMIt);
    EXPECT_EQ(Tables().CalibratedValues[0], (VectorFloat{0.0f, 50.1f}));
    EXPECT_EQ(Responder().Shown().size(), shown + 2) << "the two dialogs only";
    EXPECT_TRUE(BoxTexts().empty());
    // The empty braces are the end iterator. Three entries also prove that neither new.txt nor the
    // cancelled save left a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 3) << "comp, upper, other";
}

TEST_F(ScaleCompensationCommands, AnExistingFileIsReplacedOnlyOnYes)
{
    ConfigureX();
    TempFolder::Write(home / "comp.ocf", "old\n");
    TempFolder::Write(home / "notes.txt", "old\n");
    // The bare name is extended first: its ".ocf" file is asked about.
    Save(home / "comp", {IDNO});
    EXPECT_EQ(TempFolder::Read(home / "comp.ocf"), "old\n");
    // The refusal comes first, while the old content is still there to compare; this Yes then
    // overwrites it.
    Save(home / "comp", {IDYES});
    Save(home / "notes.txt", {IDYES});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{home / "comp.ocf" + Replace, home / "comp.ocf" + Replace,
                                                    home / "notes.txt" + Replace}));
    for (const std::string name : {"comp.ocf", "notes.txt"}) {
        Tables().Clear();
        // Reads through the tables directly, since the menu command would pass over the .txt name.
        EXPECT_TRUE(Tables().LoadFromFile((home / name).c_str())) << name;
        EXPECT_EQ(Tables().CalibratedValues[0], (VectorFloat{0.0f, 50.1f})) << name;
    }
}

TEST_F(ScaleCompensationCommands, MissingAndDamagedFilesAreNamedAndTheTablesStay)
{
    ConfigureX();
    ASSERT_TRUE(Tables().SaveToFile((home / "good.ocf").c_str()));
    std::string damaged = TempFolder::Read(home / "good.ocf");
    // Spoils one number near the end, so reading fails only after good values have been read.
    damaged.replace(damaged.rfind("50"), 2, "5x");
    TempFolder::Write(home / "bad.ocf", damaged);
    TempFolder::Write(home / "cut.ocf", "1\n2\n0\n");
    // Differs from the 50.1 in the files, so any value taken over from a failed load would show.
    ConfigureX(49.9f);
    CompensationAt(true);

    std::vector<TCursor> cursors;
    for (const char* name : {"missing.ocf", "bad.ocf", "cut.ocf"}) {
        Responder().AnswerFile((home / name).c_str());
        // Answers the box with a function so that the cursor can be sampled while the box is still
        // open.
        Responder().AnswerWith([&](const TDialogRequest&) {
            cursors.push_back(Screen->Cursor());
            TDialogAnswer ok;
            ok.Result = IDOK;
            return ok;
        });
        Click(form->OpenOpticalfileMIt);
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              home / "missing.ocf" + "\n File Doesn't Exsit. \n Please Check File Name. \n",
                              home / "bad.ocf" + "Input format error!!",
                              home / "cut.ocf" + "Input format error!!",
                          }));
    // The hourglass shows from the dialog to the end, boxes included.
    EXPECT_EQ(cursors, (std::vector<TCursor>(3, crHourGlass)));
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(Tables().CalibratedValues[0], (VectorFloat{0.0f, 49.9f}));
    EXPECT_TRUE(Tables().ActiveAxes[0]);
    EXPECT_TRUE(form->StartOpticalCompFunMIt->Checked());
}

TEST_F(ScaleCompensationCommands, ASaveThatCannotWriteIsReportedAndTheOldFileStays)
{
    ConfigureX();
    // A folder of its own, so that taking away the write right does not touch the rig's home
    // folder.
    TempFolder locked;
    const std::string target = locked / "comp.ocf";
    TempFolder::Write(target, "old\n");
    const std::optional<bool> held = HoldsWithoutWriteRight(locked.Path(), [&] {
        // Reset inside the callback, so that each run of it judges only its own boxes.
        Responder().Reset();
        Save(target, {IDYES, IDOK});
        const std::vector<std::string> texts = BoxTexts();
        return texts == std::vector<std::string>{target + Replace, "Cannot create file \"" + target + "\""} &&
               TempFolder::Read(target) == "old\n";
    });
    // An empty result means the condition could not be set up, which is no failure; false would
    // mean the save behaved wrongly.
    if (!held) GTEST_SKIP() << "the folder's write right cannot be taken away here";
    EXPECT_TRUE(*held);
    EXPECT_EQ(TempFolder::Read(target), "old\n");
    Responder().Reset();
}

}  // namespace
