// Relative origins of the position display on the main window with the
// simulated machine's counter: the X dialog reached by a real double click,
// the halving preset, both units, the switch, the reset, the Z and the X/Y
// presets; and the digit dialog.
#include "support/Operator.h"
#include "support/ScopedSetupUnlock.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "commands/MethodSetUpFm.h"
#include "commands/RelativeCoorSetup.h"
#include "geometry/ViewSettings.h"
#include "machine/CounterCardFactory.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Pads with two spaces for each character short of ten: "0.000" has 5 characters and gets 10
// spaces, "10.000" gets 8. The digits may not be longer than ten characters, since the unsigned
// subtraction would wrap.
AnsiString Shown(const std::string& digits) { return AnsiString(std::string(2 * (10 - digits.size()), ' ') + digits); }

// Sends the events in the order of a real double click: press, release, double click, release.
void DoubleClick(QWidget* w, QPoint p = QPoint(3, 3))
{
    op::Press(w, p);
    op::Release(w, p);
    QMouseEvent e(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    op::Release(w, p);
}

// The coordinate dialog answered through its controls.
TResponder::TAnswerCall AnswerDialog(int item, bool ok)
{
    // Runs later, when the dialog opens, so item and ok are copied. Item 0 makes the present
    // position zero and item 1 halves the shown value.
    return [item, ok](const TDialogRequest& request) {
        auto* dialog = dynamic_cast<TReCoorSetupForm*>(request.Form);
        EXPECT_NE(dialog, nullptr);
        // EXPECT_NE lets the test go on after a failure, so the pointer is checked again before
        // it's used.
        if (dialog) {
            EXPECT_FALSE(dialog->Accepted);
            // The first item must be selected at each opening, even after an earlier answer chose
            // the second.
            EXPECT_EQ(dialog->RadioGroup1->ItemIndex(), 0);
            EXPECT_EQ(dialog->Caption(), VmMessage->RelativeCoordinateTexts[0]);
            dialog->RadioGroup1->SetItemIndex(item);
            (ok ? dialog->Btn_OK : dialog->Btn_Cancel)->Click();
        }
        return TDialogAnswer{};
    };
}

// Runs the main window against the one shared simulated machine. The counter card is fitted by
// UseCounterCard and not by SetUp, so a test can also run without one.
class RelativeOriginTest : public ::testing::Test {
protected:
    SimMachine& machine = SimMachine::Instance();
    TempFolder folder;
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        // The machine, the view settings and the texts are global and outlive a test, so they're
        // put back before the form is created.
        machine.Reset();
        ResetViewSettings();
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        VmMessage->DroFormat = "0.000";
        form = std::make_unique<TMainForm>(nullptr);
        // Three decimals for millimetres and four for inches, as in the expected "10.000" and
        // "0.0984".
        form->MmDroDigits = 3;
        form->InchDroDigits = 4;
        form->Show();
    }
    void UseCounterCard()
    {
        TIniFile parameters(AnsiString(folder.Path() + "DravoPAR.ini"));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        ASSERT_TRUE(setup.Card && setup.Card->Open(0.001f));
        // The card is handed to the form only after it has been opened.
        form->CounterCard = std::move(setup.Card);
    }
    void Tick()
    {
        // Fires the live timer by hand, so the display is refreshed at once without waiting. The
        // position texts should be read only after this call.
        form->timerLive->SetEnabled(true);
        form->timerLive->Tick();
    }
    AnsiString X() { return form->Xdimension->Caption(); }
    AnsiString Y() { return form->Ydimension->Caption(); }
    AnsiString Z() { return form->Zdimension->Caption(); }
};

TEST_F(RelativeOriginTest, PresetsHalvingUnitsSwitchAndReset)
{
    UseCounterCard();
    Responder().AnswerWith(AnswerDialog(0, true));
    DoubleClick(form->Panel_X->Widget());
    ASSERT_EQ(Responder().Shown().size(), 1u);
    // The first origin makes the switch and the reset usable, and the switch goes down because the
    // display is now relative.
    EXPECT_TRUE(form->Btn_LocalMachineSwitch->Enabled());
    EXPECT_TRUE(form->Btn_LocalMachineSwitch->Down());
    EXPECT_TRUE(form->Btn_Reset->Enabled());
    Tick();
    EXPECT_EQ(X(), Shown("0.000"));

    machine.MoveBy(SimAxis::X, -10.0);
    Tick();
    // The display counts X against the direction of the move, so -10 on the machine shows as 10.
    EXPECT_EQ(X(), Shown("10.000"));

    // Halving moves the origin by half of what is shown, so 10 becomes 5, and a second time 2.5.
    Responder().AnswerWith(AnswerDialog(1, true));
    DoubleClick(form->Panel_X->Widget());
    Tick();
    EXPECT_EQ(X(), Shown("5.000"));
    Responder().AnswerWith(AnswerDialog(1, true));
    DoubleClick(form->Panel_X->Widget());
    Tick();
    EXPECT_EQ(X(), Shown("2.500"));

    // Both units were set: inches show the same origin.
    form->CounterCard->InchDisplay = true;
    // The card's unit and the number format are set separately, so both are changed here and both
    // are changed back.
    form->SetDroFormat(true);
    Tick();
    // 2.5 / 25.4 = 0.09843, shown with four decimals.
    EXPECT_EQ(X(), Shown("0.0984"));
    form->CounterCard->InchDisplay = false;
    form->SetDroFormat(false);

    // The switch released: absolute values; pressed: the origins again.
    Tick();
    // Y was given no origin, so its value is absolute even now and can be compared after the
    // reset.
    const AnsiString absoluteY = Y();
    op::Click(form->Btn_LocalMachineSwitch->Widget());
    EXPECT_FALSE(form->Btn_LocalMachineSwitch->Down());
    Tick();
    EXPECT_EQ(X(), Shown("10.000"));
    op::Click(form->Btn_LocalMachineSwitch->Widget());
    EXPECT_TRUE(form->Btn_LocalMachineSwitch->Down());
    Tick();
    EXPECT_EQ(X(), Shown("2.500"));

    op::Click(form->Btn_Reset->Widget());
    Tick();
    EXPECT_EQ(X(), Shown("10.000"));
    EXPECT_EQ(Y(), absoluteY);
    // With no origin left there's nothing to switch between, so the switch comes up and both
    // buttons are disabled.
    EXPECT_FALSE(form->Btn_LocalMachineSwitch->Enabled());
    EXPECT_FALSE(form->Btn_LocalMachineSwitch->Down());
    EXPECT_FALSE(form->Btn_Reset->Enabled());
    for (float offset : form->CounterCard->RelativeZero)
        EXPECT_EQ(offset, 0.0f);
}

TEST_F(RelativeOriginTest, ZPresetAndXYToZero)
{
    UseCounterCard();
    machine.MoveBy(SimAxis::X, -4.0);
    machine.MoveBy(SimAxis::Z, 2.0);
    Tick();
    const AnsiString x = X();
    const AnsiString z = Z();
    // Z must not be zero beforehand, or the zero after the preset would prove nothing.
    ASSERT_NE(z, Shown("0.000"));

    // Z has no dialog with choices, just a yes or no question, and No must leave both the value
    // and the reset button alone.
    Responder().Answer(IDNO);
    DoubleClick(form->Panel_Z->Widget());
    Tick();
    EXPECT_EQ(Z(), z);
    EXPECT_FALSE(form->Btn_Reset->Enabled());

    Responder().Answer(IDYES);
    DoubleClick(form->Panel_Z->Widget());
    EXPECT_EQ(Responder().Last()->Request.Text, VmMessage->StatusTexts[55]);
    Tick();
    EXPECT_EQ(Z(), Shown("0.000"));
    EXPECT_EQ(X(), x);  // minus an X offset of 0

    Responder().Answer(IDYES);
    op::Click(form->Btn_ClearXY->Widget());
    Tick();
    EXPECT_EQ(X(), Shown("0.000"));
    EXPECT_EQ(Y(), Shown("0.000"));
    // Only the unit of the card changes, not the number format, so zero still has three decimals.
    // It shows that the origin was stored for inches too.
    form->CounterCard->InchDisplay = true;
    Tick();
    EXPECT_EQ(X(), Shown("0.000"));
    EXPECT_EQ(Y(), Shown("0.000"));
}

// A preset made while the switch is up brings the held origins back with
// the one just set: each axis keeps its origin until it is preset or reset,
// whatever the switch does in between.
TEST_F(RelativeOriginTest, APresetWhileTheSwitchIsUpKeepsTheOtherAxesOrigins)
{
    UseCounterCard();
    machine.MoveBy(SimAxis::Z, 2.0);
    Responder().Answer(IDYES);
    DoubleClick(form->Panel_Z->Widget());
    op::Click(form->Btn_LocalMachineSwitch->Widget());
    ASSERT_FALSE(form->Btn_LocalMachineSwitch->Down());
    // Releasing the switch clears the flags of the card, while the origins themselves are held for
    // later.
    ASSERT_FALSE(form->CounterCard->RelativeZeroSet[2]);

    Responder().AnswerWith(AnswerDialog(0, true));
    DoubleClick(form->Panel_X->Widget());
    EXPECT_TRUE(form->Btn_LocalMachineSwitch->Down());
    // One letter for each axis with an active origin: "X-Z" means X and Z have one and Y doesn't.
    const auto flags = [&] {
        const bool* set = form->CounterCard->RelativeZeroSet;
        return std::string{set[0] ? 'X' : '-', set[1] ? 'Y' : '-', set[2] ? 'Z' : '-'};
    };
    EXPECT_EQ(flags(), "X-Z");
    // Twice, so that origins which survive one release but are lost in the next would be noticed.
    for (int toggle = 0; toggle < 2; ++toggle) {
        op::Click(form->Btn_LocalMachineSwitch->Widget());
        EXPECT_EQ(flags(), "---");
        op::Click(form->Btn_LocalMachineSwitch->Widget());
        EXPECT_EQ(flags(), "X-Z");
    }
    Tick();
    EXPECT_EQ(X(), Shown("0.000"));
    EXPECT_EQ(Z(), Shown("0.000"));
}

TEST_F(RelativeOriginTest, CancelChangesNothingButRefreshesTheStagePosition)
{
    UseCounterCard();
    machine.MoveBy(SimAxis::X, -3.0);
    Responder().AnswerWith(AnswerDialog(0, false));
    DoubleClick(form->Panel_X->Widget());
    // There's no Tick between the move and this check, so the double click itself has to read the
    // counter, even though the dialog is cancelled.
    EXPECT_NEAR(form->Calibrate.StagePosition.X, form->CounterCard->Readout(0), 1e-9);
    EXPECT_FALSE(form->CounterCard->RelativeZeroSet[0]);
    EXPECT_FALSE(form->Btn_Reset->Enabled());
    EXPECT_EQ(form->CounterCard->RelativeZero[0], 0.0f);

    // Closing by the frame: Accepted stays clear.
    Responder().Dismiss();
    DoubleClick(form->Panel_Y->Widget());
    EXPECT_FALSE(form->CounterCard->RelativeZeroSet[1]);
}

TEST_F(RelativeOriginTest, WithoutCounterCardNothingHappens)
{
    DoubleClick(form->Panel_X->Widget());
    op::Click(form->Btn_ClearXY->Widget());
    DoubleClick(form->Panel_Z->Widget());
    // No answers were queued; none of the three actions may even ask its question.
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_FALSE(form->Btn_Reset->Enabled());
}

TEST(DigitDialog, OkTakesTheChosenItemsCancelLeavesAccepted)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        TMethodSetUpFm dialog(nullptr);
        // The position in the list is the number of decimals: 0 to 4 for millimetres, 0 to 5 for
        // inches.
        EXPECT_EQ(dialog.cbmmNoDRO->Items()->Count(), 5);
        EXPECT_EQ(dialog.cbInNoDRO->Items()->Count(), 6);
        EXPECT_EQ(dialog.cbmmNoDRO->Style(), csDropDownList);
        EXPECT_EQ(dialog.cbInNoDRO->Style(), csDropDownList);
        // Set before showing and changed in the answer, so the checks below can tell the new
        // choice from the old.
        dialog.cbmmNoDRO->SetItemIndex(3);
        dialog.cbInNoDRO->SetItemIndex(4);
        Responder().AnswerWith([&](const TDialogRequest& request) {
            EXPECT_EQ(request.Caption, VmMessage->DigitSetupTexts[0]);
            dialog.cbmmNoDRO->SetItemIndex(1);
            dialog.cbInNoDRO->SetItemIndex(5);
            (ok ? dialog.btnOK : dialog.btnCancel)->Click();
            return TDialogAnswer{};
        });
        dialog.ShowLocalized(0);
        EXPECT_EQ(dialog.Accepted, ok ? 1 : 0);
        // Cancel doesn't put the old items back, so the caller must look at Accepted before it
        // uses them.
        EXPECT_EQ(dialog.cbmmNoDRO->ItemIndex(), 1);
        EXPECT_EQ(dialog.cbInNoDRO->ItemIndex(), 5);
        EXPECT_EQ(dialog.btnOK->Caption(), VmMessage->OkText);
        EXPECT_EQ(dialog.lbNoDRO->Caption(), VmMessage->DigitSetupTexts[1]);
    }
    // The frame's close: not accepted; no 5 in the millimetre list.
    TMethodSetUpFm dialog(nullptr);
    Responder().Dismiss();
    dialog.ShowLocalized(0);
    EXPECT_EQ(dialog.Accepted, 0);
    // The list has five items, so 4 is the last valid index and 5 must not be taken.
    dialog.cbmmNoDRO->SetItemIndex(5);
    EXPECT_NE(dialog.cbmmNoDRO->ItemIndex(), 5);
}

}  // namespace

namespace {

TEST(DigitCommand, TheSetupMenuEntryOpensTheDialogAndOkTakesTheCounts)
{
    const ScopedSetupUnlock unlocked;  // the Setup menu's items, not its password
    TMainForm form(nullptr);
    form.MmDroDigits = 3;
    form.InchDroDigits = 4;
    // Cancel has to come first. OK changes the counts to 1 and 5, and the dialog is expected to
    // open with 3 and 4 in both rounds.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Responder().AnswerWith([ok](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TMethodSetUpFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                // The dialog starts from the present counts of the form, not from fixed ones.
                EXPECT_EQ(dialog->cbmmNoDRO->ItemIndex(), 3);
                EXPECT_EQ(dialog->cbInNoDRO->ItemIndex(), 4);
                dialog->cbmmNoDRO->SetItemIndex(1);
                dialog->cbInNoDRO->SetItemIndex(5);
                (ok ? dialog->btnOK : dialog->btnCancel)->Click();
            }
            return TDialogAnswer{};
        });
        form.DRODigitSetup1->Click();
        EXPECT_EQ(form.MmDroDigits, ok ? 1 : 3);
        EXPECT_EQ(form.InchDroDigits, ok ? 5 : 4);
    }
    // One decimal for millimetres gives "0.0".
    EXPECT_EQ(VmMessage->DroFormat, AnsiString("0.0"));
    // The format is global, so it's put back for the tests that follow.
    VmMessage->DroFormat = "0.000";
}

}  // namespace
