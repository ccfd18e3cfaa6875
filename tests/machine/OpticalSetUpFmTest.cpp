// The compensation setup form on the simulated stage, driven as the
// compensation command leaves it: compensation switched off, the section
// counts set, FillGrid, shown without waiting.
#include "machine/OpticalSetUpFm.h"

#include "FormOperator.h"
#include "MachineTest.h"
#include "SimulatedMachine.h"
#include "machine/OpUnitSegSetupFm.h"
#include "machine/TarsinPciCounter.h"
#include "support/TempFolder.h"

#include "platform/sim/SimMachine.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Works the setup form against a real counter card class on the simulated stage. Start switches
// compensation off, sets the section counts and fills the grid before showing the form, which is
// not modal, so the tests press its controls directly. Taking a section puts the counter's readout
// and the typed true value into the grid as text. OK turns that text back into millimetre tables
// on the card and may save them to a file. Closing by OK or Cancel returns compensation to its
// earlier state and prepares the form for another use.
class SetupForm : public EnglishMessages {
protected:
    void SetUp() override
    {
        EnglishMessages::SetUp();
        MachineAtPowerUp();
        // With the signs cleared before the card is opened, a positive shift of the stage is read
        // as a positive number on all three axes.
        for (bool& sign : card.AxisSign)
            sign = false;
        // The resolution of 0.001 mm decides what the readout cells can show, as the rounding of
        // 12.3456 further down demonstrates.
        ASSERT_TRUE(card.Open(0.001f));
    }
    void TearDown() override { card.Close(); }

    // The stage where the counters, zero at power-up, count these millimetres.
    void StageAt(double x, double y = 0.0, double z = 0.0)
    {
        // Positions are given from the start point, because that is where the counters read zero.
        const SimPosition start = SimMachine::StartPosition;
        machine.SetPosition({start.X + x, start.Y + y, start.Z + z});
    }

    void Start(int32_t x, int32_t y, int32_t z, bool loaded = false, bool compensationOn = false)
    {
        // Compensation goes off first, so that the counter's own readout is taken and not a
        // corrected one. The state it had before is passed to FillGrid, which needs it to restore
        // the axes on closing.
        card.Compensation.SetEnabled(false);
        // A count of -1 stands for an axis that was left unchecked.
        form.SectionCount[0] = x;
        form.SectionCount[1] = y;
        form.SectionCount[2] = z;
        form.FillGrid(loaded, compensationOn, &card);
        form.Show();
    }

    // The operator at the axis: true value typed, Input pressed.
    void Take(TEdit* value, const char* trueValue, TControl* input)
    {
        value->SetText(trueValue);
        // The counter is read at this press, so the stage must already stand at the wanted place.
        Press(input);
    }

    // The column comes first. Rows 1 and 2 are X's readout and calibrated value, 3 and 4 those of
    // Y, 5 and 6 those of Z; column n holds section n.
    AnsiString Cell(int col, int row) const { return form.OpticalRealStrGrid->Cells(col, row); }

    // OK, answering the save question with No.
    void OkWithoutSaving()
    {
        // The save question opens inside the press of OK, so the answer has to be queued before
        // it.
        Responder().Answer(TDialogKind::MessageBox, IDNO);
        Press(form.Btn_OK);
    }

    SimMachine& machine = SimMachine::Instance();
    TTarsinPciCounter card;
    TOpticalSetUpFm form{nullptr};
    TempFolder folder;
};

}  // namespace

TEST_F(SetupForm, TwoSectionsOfXAreTakenWrittenIntoTheCardAndSaved)
{
    card.Compensation.ConfiguredAxes[0] = true;
    Start(2, -1, -1, false, true);
    EXPECT_EQ(form.Caption(), "Compensation Setup");
    EXPECT_EQ(form.XLab->Caption(), "X : 0/2");
    EXPECT_EQ(form.YLab->Caption(), "Y : 0");
    EXPECT_FALSE(form.Btn_OK->Enabled());
    // Two sections and the column of row headings make three.
    EXPECT_EQ(form.OpticalRealStrGrid->ColCount(), 3);
    EXPECT_EQ(Cell(0, 1), "X read out");
    EXPECT_EQ(Cell(0, 6), "Z calibrated");
    EXPECT_EQ(Cell(2, 0), "2");

    StageAt(10.0);
    Take(form.XRealEdit, "10.002", form.XSbtn);
    EXPECT_EQ(form.XLab->Caption(), "X : 1/2");
    // One section of two is taken; OK stays locked until the count is reached.
    EXPECT_FALSE(form.Btn_OK->Enabled());
    StageAt(20.0);
    Take(form.XRealEdit, "20.001", form.XSbtn);
    // Taken X values have five decimals in millimetres, while Y and Z have four.
    EXPECT_EQ(Cell(1, 1), "10.00000");
    EXPECT_EQ(Cell(1, 2), "10.00200");
    EXPECT_EQ(Cell(2, 1), "20.00000");
    EXPECT_EQ(Cell(2, 2), "20.00100");
    EXPECT_EQ(form.XLab->Caption(), "X : 2/2");
    // With both sections taken there is no column left to fill, so the button is locked.
    EXPECT_FALSE(form.XSbtn->Enabled());
    EXPECT_TRUE(form.Btn_OK->Enabled());

    const std::string file = folder / "Stage.ocf";
    // Two answers in the order they are asked for: yes to saving, then the name from the file
    // dialog.
    Responder().Answer(TDialogKind::MessageBox, IDYES).AnswerFile(file);
    Press(form.Btn_OK);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Save Compensation File??");
    EXPECT_EQ(boxes[0].Caption, VmMessage->EditionCaption);
    EXPECT_EQ(boxes[0].Flags & 0xF, MB_YESNO);
    EXPECT_EQ(Responder().Shown().back().Request.Filter, "ocf|*.ocf");

    const TOpticalRulerTableManager& tables = card.Compensation;
    EXPECT_EQ(tables.RulerReadouts[0], (VectorFloat{10.0f, 20.0f}));
    EXPECT_EQ(tables.CalibratedValues[0], (VectorFloat{10.002f, 20.001f}));
    EXPECT_TRUE(tables.RulerReadouts[1].empty() && tables.RulerReadouts[2].empty());
    EXPECT_TRUE(tables.ConfiguredAxes[0]);
    EXPECT_FALSE(tables.ConfiguredAxes[1] || tables.ConfiguredAxes[2]);
    // Compensation is back on, as it was when the form was set up.
    EXPECT_TRUE(tables.ActiveAxes[0]);
    // The button was locked by the full table and is free again once the form closes, ready for
    // the next use.
    EXPECT_TRUE(form.XSbtn->Enabled());
    EXPECT_FALSE(form.Visible());

    // A second manager reads the file back, so the comparison tests what was written and not what
    // is still in memory.
    TOpticalRulerTableManager readBack;
    ASSERT_TRUE(readBack.LoadFromFile(file));
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(readBack.RulerReadouts[a], tables.RulerReadouts[a]) << a;
        EXPECT_EQ(readBack.CalibratedValues[a], tables.CalibratedValues[a]) << a;
        EXPECT_EQ(readBack.ConfiguredAxes[a], tables.ConfiguredAxes[a]) << a;
    }
}

TEST_F(SetupForm, WithEveryAxisUncheckedNothingCanBeTakenAndOnlyCancelCloses)
{
    card.Compensation.ConfiguredAxes[1] = true;
    Start(-1, -1, -1, false, true);
    for (TControl* input : {form.XSbtn, form.YSbtn, form.ZSbtn})
        EXPECT_FALSE(input->Enabled());
    // No section is outstanding here, yet OK stays locked as long as no axis takes part.
    EXPECT_FALSE(form.Btn_OK->Enabled());
    EXPECT_EQ(form.ZLab->Caption(), "Z : 0");
    Press(form.Btn_Cancel);
    EXPECT_FALSE(form.Visible());
    // Cancel restores compensation just as OK does. Y comes back because it is the configured
    // axis.
    EXPECT_TRUE(card.Compensation.ActiveAxes[1]);
    EXPECT_TRUE(form.XSbtn->Enabled());
}

TEST_F(SetupForm, ALoadedFileIsShownAndWrittenBackWithTheFlagsOfAxesWithoutSectionsKept)
{
    const std::string file = folder / "Loaded.ocf";
    // Calibrated values stand before readouts. X is flagged with five pairs, Y is flagged with
    // none, and Z has three pairs but no flag.
    TempFolder::Write(file,
                      "1\n5\n0\n10.001\n20.002\n30.003\n40.004\n0\n10\n20\n30\n40\n"
                      "1\n0\n"
                      "0\n3\n0\n5.0005\n9.999\n0\n5\n10\n");
    ASSERT_TRUE(card.Compensation.LoadFromFile(file));
    // A copy is needed, because OK writes into the card's own table.
    const TOpticalRulerTableManager before = card.Compensation;
    // The counts passed here are only placeholders: for a loaded table they are replaced by its
    // sizes, 5, 0 and 3.
    Start(1, 1, 1, true);
    // The longest axis sets the width: five sections and the heading column.
    EXPECT_EQ(form.OpticalRealStrGrid->ColCount(), 6);
    EXPECT_EQ((std::vector<int32_t>(form.SectionCount, form.SectionCount + 3)), (std::vector<int32_t>{5, 0, 3}));
    EXPECT_EQ(Cell(2, 1), "10.0000");
    EXPECT_EQ(Cell(2, 2), "10.0010");
    EXPECT_EQ(Cell(3, 6), "9.9990");
    EXPECT_EQ(form.XLab->Caption(), "X : 5/5");
    // An axis without sections in a loaded table shows 0/0 and does not block OK, unlike an
    // unchecked one, which shows a single 0.
    EXPECT_EQ(form.YLab->Caption(), "Y : 0/0");
    EXPECT_EQ(form.ZLab->Caption(), "Z : 3/3");
    EXPECT_TRUE(form.Btn_OK->Enabled());
    for (TControl* input : {form.XSbtn, form.YSbtn, form.ZSbtn})
        EXPECT_FALSE(input->Enabled());

    OkWithoutSaving();
    for (int a = 0; a < 3; ++a) {
        // The tables go through the grid as text with four decimals. The file's values have no
        // more than that, such as 5.0005, so they come back exactly.
        EXPECT_EQ(card.Compensation.RulerReadouts[a], before.RulerReadouts[a]) << a;
        EXPECT_EQ(card.Compensation.CalibratedValues[a], before.CalibratedValues[a]) << a;
    }
    EXPECT_TRUE(card.Compensation.ConfiguredAxes[0]);
    EXPECT_TRUE(card.Compensation.ConfiguredAxes[1]);  // no sections: the file's flag
    EXPECT_TRUE(card.Compensation.ConfiguredAxes[2]);  // sections: configured now
}

TEST_F(SetupForm, ASecondUseStartsEmptyHoweverTheFirstEnded)
{
    // The two ways to leave data behind: a half-filled grid given up with Cancel, and a full one
    // accepted with OK.
    const std::vector<std::function<void()>> firstUses = {
        [&] {  // one section of two taken, then Cancel
            Start(2, -1, -1);
            StageAt(3.0);
            Take(form.XRealEdit, "3", form.XSbtn);
            Press(form.Btn_Cancel);
        },
        [&] {  // a loaded table, then OK
            card.Compensation.RulerReadouts[0] = {0.0f, 1.0f, 2.0f};
            card.Compensation.CalibratedValues[0] = {0.0f, 1.0f, 2.0f};
            Start(1, 1, 1, true);
            OkWithoutSaving();
        },
    };
    for (size_t use = 0; use < firstUses.size(); ++use) {
        SCOPED_TRACE(use);
        firstUses[use]();
        // In the second pass the card still holds the table written by OK. Since this start is not
        // a loaded one, none of it may appear in the grid.
        Start(2, -1, -1);
        EXPECT_EQ(form.XLab->Caption(), "X : 0/2");
        EXPECT_TRUE(form.XSbtn->Enabled());
        EXPECT_FALSE(form.Btn_OK->Enabled());
        EXPECT_TRUE(form.WorkingTable.RulerReadouts[0].empty());
        EXPECT_EQ(Cell(1, 1), "");
        EXPECT_EQ(Cell(1, 2), "");
        StageAt(7.5);
        Take(form.XRealEdit, "7.5", form.XSbtn);
        EXPECT_EQ(form.XLab->Caption(), "X : 1/2");
        EXPECT_EQ(Cell(1, 1), "7.50000");
        Press(form.Btn_Cancel);
    }
}

TEST_F(SetupForm, YAndZCellsTakeFourDecimalsAndATrueValueThatIsNoNumberTakesNothing)
{
    Start(-1, 1, 1);
    Responder().Answer(TDialogKind::MessageBox, IDOK);  // the conversion error
    // The comma is not taken as a decimal point, so the text cannot be converted. The section is
    // not used up, and the same button can be pressed again.
    Take(form.YRealEdit, "1,5", form.YSbtn);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(form.YLab->Caption(), "Y : 0/1");
    EXPECT_EQ(Cell(1, 3), "");
    EXPECT_TRUE(form.YSbtn->Enabled());

    StageAt(0.0, 12.3456, -4.5);
    Take(form.YRealEdit, "12.34567", form.YSbtn);
    Take(form.ZRealEdit, "-4.5", form.ZSbtn);
    // The counter steps by 0.001 mm, so 12.3456 is read as 12.346 and shown with four decimals.
    // The typed 12.34567 is only rounded to four decimals and gives 12.3457.
    EXPECT_EQ(Cell(1, 3), "12.3460");
    EXPECT_EQ(Cell(1, 4), "12.3457");
    EXPECT_EQ(Cell(1, 5), "-4.5000");
    EXPECT_EQ(Cell(1, 6), "-4.5000");
    EXPECT_TRUE(form.Btn_OK->Enabled());
}

TEST_F(SetupForm, DoubleClickEditsTheSectionOfTheSelectedRowsAxis)
{
    Start(2, -1, -1);
    StageAt(20.0);
    form.OpticalRealStrGrid->SetCol(2);
    // Row 2 is X's calibrated value, yet the editor opens for the whole section and changes its
    // readout in row 1 as well.
    form.OpticalRealStrGrid->SetRow(2);
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto& editor = *static_cast<TOpUnitSegSetupFm*>(request.Form);
        EXPECT_EQ(request.Caption, "Calibration Setup");
        EXPECT_EQ(editor.Label1->Caption(), "X Axis");
        EXPECT_EQ(editor.Label5->Caption(), "2");
        EXPECT_EQ(editor.btnRefresh->Hint(), "Refresh current scale ruler read out");
        // The section has not been taken, so the editor starts from zero and not from the stage's
        // position.
        EXPECT_EQ(editor.Edit1->Text(), "0.0");
        Press(editor.btnRefresh);
        EXPECT_EQ(editor.Edit1->Text(), "20.00000");
        editor.Edit2->SetText("");
        Type(editor.Edit2, "20.x0.15");  // the letter and the second point are dropped
        EXPECT_EQ(editor.Edit2->Text(), "20.015");
        Press(editor.btnOK);
        return TDialogAnswer{};
    });
    form.OpticalRealStrGrid->DblClick();
    EXPECT_EQ(form.SelectedAxis, 0);
    EXPECT_EQ(Cell(2, 1), "20.00000");
    // The typed text goes into the cell as it is, without being filled up to five decimals.
    EXPECT_EQ(Cell(2, 2), "20.015");

    // Cancelled: the cells stay. Row 0 and columns past the axis's sections
    // open nothing.
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto& editor = *static_cast<TOpUnitSegSetupFm*>(request.Form);
        editor.Edit1->SetText("1");
        Press(editor.btnCancel);
        return TDialogAnswer{};
    });
    form.OpticalRealStrGrid->DblClick();
    EXPECT_EQ(Cell(2, 1), "20.00000");
    // The number of dialogs so far; the three double clicks that follow must not add to it.
    const size_t shown = Responder().Shown().size();
    bool canSelect = true;
    // The grid's event is called directly to choose the heading row.
    form.OpticalRealStrGrid->OnSelectCell(form.OpticalRealStrGrid, 2, 0, canSelect);
    form.OpticalRealStrGrid->DblClick();
    form.OpticalRealStrGrid->SetRow(4);  // Y has no sections
    form.OpticalRealStrGrid->DblClick();
    // The axis follows the selected row even when no editor opens for it.
    EXPECT_EQ(form.SelectedAxis, 1);
    EXPECT_EQ(Responder().Shown().size(), shown);
}

TEST_F(SetupForm, ACellThatIsNoNumberStopsOkAndTheFixedGridIsWrittenOnce)
{
    Start(2, -1, -1);
    StageAt(1.0);
    Take(form.XRealEdit, "1", form.XSbtn);
    StageAt(2.0);
    Take(form.XRealEdit, "2", form.XSbtn);
    form.OpticalRealStrGrid->SetCell(2, 2, "-");  // as the section editor lets it be typed

    Responder().Answer(TDialogKind::MessageBox, IDOK);  // the conversion error
    Press(form.Btn_OK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(form.Visible());
    // The first section and both readouts were good numbers, yet nothing is stored: neither the
    // card nor the working table keeps part of a grid that failed.
    EXPECT_TRUE(card.Compensation.RulerReadouts[0].empty());
    EXPECT_TRUE(form.WorkingTable.RulerReadouts[0].empty());

    form.OpticalRealStrGrid->SetCell(2, 2, "2.001");
    OkWithoutSaving();
    EXPECT_EQ(card.Compensation.RulerReadouts[0], (VectorFloat{1.0f, 2.0f}));
    EXPECT_EQ(card.Compensation.CalibratedValues[0], (VectorFloat{1.0f, 2.001f}));
    // Two entries and not three or four: the failed attempt must not leave values that the second
    // OK adds to.
    EXPECT_EQ(form.WorkingTable.RulerReadouts[0].size(), 2u);
    EXPECT_FALSE(form.Visible());
}

TEST_F(SetupForm, ANameWithoutExtensionIsSavedAsOcfAndAnExistingOneIsReplacedOnlyOnYes)
{
    const std::string chosen = folder / "Stage";
    const std::string file = chosen + ".ocf";
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // Written again in each pass, so the file to be replaced exists and has known content.
        TempFolder::Write(file, "kept");
        Start(1, -1, -1);
        Take(form.XRealEdit, "0.5", form.XSbtn);
        TCursor cursorAtTheQuestion = crDefault;
        // Three answers are needed in this order: yes to saving, the name without its extension,
        // and then the reply to the question about replacing, which names the completed file.
        Responder().Answer(TDialogKind::MessageBox, IDYES).AnswerFile(chosen);
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Text, file + "\n File Already Exist. \n Replace This File?\n");
            EXPECT_EQ(request.Caption, VmMessage->EditionCaption);
            EXPECT_EQ(request.Flags & 0xF, MB_YESNO);
            cursorAtTheQuestion = Screen->Cursor();
            TDialogAnswer reply;
            reply.Result = answer;
            return reply;
        });
        Press(form.Btn_OK);
        EXPECT_EQ(cursorAtTheQuestion, crHourGlass);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        // A no leaves the old file untouched, although the tables have been written into the card
        // by then.
        if (answer == IDNO) {
            EXPECT_EQ(TempFolder::Read(file), "kept");
        } else {
            TOpticalRulerTableManager readBack;
            ASSERT_TRUE(readBack.LoadFromFile(file));
            EXPECT_EQ(readBack.CalibratedValues[0], (VectorFloat{0.5f}));
        }
        // Clears the record of shown dialogs, which the count of boxes further down relies on.
        Responder().Reset();
    }

    // A new name: saved under the completed name without a question; another
    // extension saves nothing.
    for (const std::string& name : {folder / "Fresh", folder / "Fresh.txt"}) {
        Start(1, -1, -1);
        Take(form.XRealEdit, "0.5", form.XSbtn);
        Responder().Answer(TDialogKind::MessageBox, IDYES).AnswerFile(name);
        Press(form.Btn_OK);
        // The only box is the question whether to save: a new name is not asked about, and the
        // refused extension is passed over without a message.
        EXPECT_EQ(Boxes().size(), 1u);
        Responder().Reset();
    }
    EXPECT_FALSE(FileExists(folder / "Fresh.txt"));
    // The other extension must not be completed to a second one either.
    EXPECT_FALSE(FileExists(folder / "Fresh.txt.ocf"));
    TOpticalRulerTableManager fresh;
    EXPECT_TRUE(fresh.LoadFromFile(folder / "Fresh.ocf"));
}

TEST_F(SetupForm, InInchDisplayTheGridShowsInchesAndTheTablesHoldMillimetres)
{
    // Set before Start, because the unit captions and the cells depend on it.
    card.InchDisplay = true;
    Start(1, 1, -1);
    for (TLabel* unit : {form.Label3, form.Label6, form.Label7})
        EXPECT_EQ(unit->Caption(), "Inch");
    StageAt(25.4, 12.7);
    Take(form.XRealEdit, "1.0001", form.XSbtn);
    Take(form.YRealEdit, "0.5", form.YSbtn);
    // Inch cells have one decimal more than millimetre cells: six for X and five for Y.
    EXPECT_EQ(Cell(1, 1), "1.000000");
    EXPECT_EQ(Cell(1, 2), "1.000100");
    EXPECT_EQ(Cell(1, 3), "0.50000");
    OkWithoutSaving();
    const TOpticalRulerTableManager& tables = card.Compensation;
    // The first element is read just below, so the table must not be empty.
    ASSERT_EQ(tables.RulerReadouts[0].size(), 1u);
    EXPECT_FLOAT_EQ(tables.RulerReadouts[0][0], 25.4f);
    // 1.0001 inch * 25.4 = 25.40254 mm. The way through text and conversion can cost a last digit,
    // so the comparison allows float rounding.
    EXPECT_FLOAT_EQ(tables.CalibratedValues[0][0], 25.40254f);
    EXPECT_FLOAT_EQ(tables.RulerReadouts[1][0], 12.7f);
    EXPECT_FLOAT_EQ(tables.CalibratedValues[1][0], 12.7f);

    // A loaded millimetre table is shown in inches and written back unchanged.
    Start(1, 1, 1, true);
    // A loaded X value has five decimals here, where a taken one had six.
    EXPECT_EQ(Cell(1, 1), "1.00000");
    OkWithoutSaving();
    EXPECT_FLOAT_EQ(card.Compensation.RulerReadouts[0][0], 25.4f);
}

TEST_F(SetupForm, TheArrowButtonHidesAndShowsTheGrid)
{
    Start(1, -1, -1);
    EXPECT_EQ(form.Panel2->Width(), 500);
    Press(form.SpeedButton1);
    EXPECT_EQ(form.Panel2->Width(), 0);
    // The caption points to what the next press does: it changes to >> while the grid is hidden
    // and back to << once it is shown.
    EXPECT_EQ(form.SpeedButton1->Caption(), ">>");
    Press(form.SpeedButton1);
    EXPECT_EQ(form.Panel2->Width(), 500);
    EXPECT_EQ(form.SpeedButton1->Caption(), "<<");
    EXPECT_EQ(form.FormStyle(), fsStayOnTop);
}
