// Buttons, edits, check boxes, radio buttons and groups, combo and list
// boxes, scroll bars: values kept in the control and the events the
// program and the operator cause.
#include "support/Operator.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shows the form before the test body runs. The controls are locals of the body, so they are
// destroyed before the form they were given as owner.
class StdControlsTest : public ::testing::Test {
protected:
    StdControlsTest() { form.Show(); }
    TForm form{nullptr};
};

}  // namespace

TEST_F(StdControlsTest, CheckBoxClicksOnEveryChangeOfCheckedTheProgramsToo)
{
    TCheckBox box(&form, &form);
    std::vector<bool> seen;
    // The handler reads Checked back from the box, so the list also proves that the new state is
    // in place before OnClick fires. SetChecked gives true, the repeat gives nothing, the mouse
    // click gives false and the space key gives true.
    box.OnClick = [&](TObject*) { seen.push_back(box.Checked()); };
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no click
    op::Click(box.Widget(), QPoint(5, 5));
    op::Key(box.Widget(), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(static_cast<QCheckBox*>(box.Widget())->isChecked());
}

TEST_F(StdControlsTest, RadioButtonsOfOneParentAreExclusive)
{
    TPanel other(&form, &form);
    TRadioButton hand(&form, &form);
    TRadioButton automatic(&form, &form);
    TRadioButton elsewhere(&form, &other);
    // Counts what hand fires over the whole test. Its own SetChecked accounts for the single
    // click; losing the check to automatic must not add a second one.
    int handClicks = 0;
    hand.OnClick = [&](TObject*) { ++handClicks; };
    hand.SetChecked(true);
    // This button sits on another panel, so checking it must leave hand alone, and the operator's
    // later click on automatic must leave this one checked.
    elsewhere.SetChecked(true);
    op::Click(automatic.Widget(), QPoint(5, 5));
    EXPECT_FALSE(hand.Checked());
    EXPECT_TRUE(automatic.Checked());
    EXPECT_TRUE(elsewhere.Checked());
    EXPECT_FALSE(static_cast<QRadioButton*>(hand.Widget())->isChecked());
    EXPECT_EQ(handClicks, 1);
}

TEST_F(StdControlsTest, RadioGroupClicksWhenItemIndexBecomesAnItem)
{
    TRadioGroup group(&form, &form);
    group.Items()->Add("NTSC");
    group.Items()->Add("PAL");
    group.Items()->Add("SECAM");
    std::vector<int> clicks;
    group.OnClick = [&](TObject*) { clicks.push_back(group.ItemIndex()); };
    // With three items the valid indexes are 0 to 2. The first call fires with 1, the repeat is no
    // change, -1 clears, and 3 and -2 leave the index at -1. The operator's click then adds 2,
    // which makes the list {1, 2}.
    group.SetItemIndex(1);
    group.SetItemIndex(1);
    group.SetItemIndex(-1);  // cleared, nothing fired
    group.SetItemIndex(3);   // outside: ignored
    group.SetItemIndex(-2);
    EXPECT_EQ(group.ItemIndex(), -1);
    auto buttons = group.Widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    buttons[2]->click();  // the operator
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    // Fewer items: an index past them goes.
    group.Items()->Delete(2);
    // Item 2 was the chosen one, so deleting it must clear the index instead of sliding the choice
    // to a neighbour. Its button has to leave the widget as well.
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.Widget()->findChildren<QRadioButton*>().size(), 2);
}

TEST_F(StdControlsTest, EditChangesOnTheProgramsTextAndTheOperatorsTyping)
{
    TEdit edit(&form, &form);
    std::vector<std::string> changes;
    // Reads the text inside the handler, so an OnChange sent before the new text is stored would
    // record the old value and fail the comparison.
    edit.OnChange = [&](TObject*) { changes.push_back(edit.Text().str()); };
    edit.SetText("3");
    auto* line = static_cast<QLineEdit*>(edit.Widget());
    EXPECT_EQ(line->text(), "3");
    line->setFocus();
    op::Key(line, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(edit.Text(), "35");
    EXPECT_EQ(changes, (std::vector<std::string>{"3", "35"}));
    // The text "35" already fills the limit of 2, so the next key must be refused.
    edit.SetMaxLength(2);
    op::Key(line, Qt::Key_7, Qt::NoModifier, "7");
    EXPECT_EQ(edit.Text(), "35");
    edit.SetReadOnly(true);
    edit.SetPasswordChar('*');
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
}

TEST_F(StdControlsTest, ListIndexesOutsideTheListReadMinusOne)
{
    TComboBox combo(&form, &form);
    TListBox list(&form, &form);
    for (TStrings* items : {combo.Items(), list.Items()}) {
        items->Add(" 1X");
        items->Add(" 2X");
    }
    // Two items give the valid indexes 0 and 1: 5 is far past the end, 2 is the first index past
    // it, and -3 is below the -1 that stands for no choice.
    const int tries[] = {5, 2, -3};
    for (int index : tries) {
        // Both controls start from a real choice in each round; otherwise the -1 left by the
        // previous round would satisfy the check by itself.
        combo.SetItemIndex(1);
        list.SetItemIndex(1);
        combo.SetItemIndex(index);
        list.SetItemIndex(index);
        EXPECT_EQ(combo.ItemIndex(), -1) << index;
        EXPECT_EQ(list.ItemIndex(), -1) << index;
    }
    list.SetItemIndex(1);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), " 2X");
    EXPECT_EQ(static_cast<QListWidget*>(list.Widget())->currentRow(), 1);
    // The chosen item goes in both cases, once with the whole list and once alone. The list box
    // still has item 0 afterwards, yet the choice must not move to it.
    combo.Items()->Clear();
    list.Items()->Delete(1);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(StdControlsTest, ComboBoxChangesWhenTheOperatorChoosesNotWhenTheProgramDoes)
{
    TComboBox combo(&form, &form);
    combo.SetStyle(csDropDownList);
    for (const char* s : {"Calibrated 1", "Calibrated 2", "Calibrated 3"})
        combo.Items()->Add(s);
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.SetItemIndex(0);
    // Setting a text that matches an item chooses that item, here index 2, and like SetItemIndex
    // it stays silent.
    combo.SetText("Calibrated 3");
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(changes, 0);
    auto* qt = static_cast<QComboBox*>(combo.Widget());
    // Emitting the signal by hand does not move Qt's own current index. The control has to take
    // the 1 from the signal and set the widget itself, which the currentIndex check below
    // confirms.
    emit qt->activated(1);  // the operator picks from the list
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "Calibrated 2");
    EXPECT_EQ(qt->currentIndex(), 1);
}

TEST_F(StdControlsTest, ScrollBarClampsAndChangesOnEveryMove)
{
    TScrollBar bar(&form, &form);
    bar.SetKind(sbVertical);
    bar.SetMax(2000);
    std::vector<int> changes;
    bar.OnChange = [&](TObject*) { changes.push_back(bar.Position()); };
    // OnChange reports the clamped position, not the one asked for: 2500 becomes 2000 and -4
    // becomes 0.
    bar.SetPosition(2500);
    bar.SetPosition(-4);
    EXPECT_EQ(changes, (std::vector<int>{2000, 0}));
    // The operator steps down; the handler may move the position on.
    std::vector<TScrollCode> codes;
    bar.OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        codes.push_back(code);
        pos += 10;
    };
    auto* qt = static_cast<QScrollBar*>(bar.Widget());
    // The bar stands at 0, a single step proposes 1, and the handler adds 10 through its
    // reference, giving 11. The result must be written back to the Qt widget too, or the thumb and
    // Position would disagree.
    qt->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown}));
    EXPECT_EQ(bar.Position(), 11);
    EXPECT_EQ(qt->value(), 11);
    EXPECT_EQ(changes.back(), 11);
}

TEST_F(StdControlsTest, ButtonSetsItsFormsModalResultAndEnterAndEscClickDefaultAndCancel)
{
    TButton ok(&form, &form);
    ok.SetModalResult(mrOk);
    ok.SetDefault(true);
    TButton cancel(&form, &form);
    cancel.SetModalResult(mrCancel);
    cancel.SetCancel(true);
    TEdit edit(&form, &form);
    std::vector<TModalResult> seen;
    // The handlers record the form's ModalResult as they run, so the button must set it before it
    // fires OnClick.
    ok.OnClick = [&](TObject*) { seen.push_back(form.ModalResult()); };
    cancel.OnClick = [&](TObject*) { seen.push_back(form.ModalResult()); };
    // The key is pressed while ShowModal waits. The answer handed back holds zeros and an empty
    // field, so mrOk has to come from the default button. The key goes to the edit, not to a
    // button, to show that the form passes Enter on.
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Key(edit.Widget(), Qt::Key_Return);
        return TDialogAnswer{0, {}, 0};
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Key(edit.Widget(), Qt::Key_Escape);
        return TDialogAnswer{0, {}, 0};
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(seen, (std::vector<TModalResult>{mrOk, mrCancel}));
}

TEST_F(StdControlsTest, GroupBoxShowsItsCaption)
{
    TGroupBox box(&form, &form);
    box.SetCaption("Camera 2");
    // The form is the owner but the box is the parent; the Qt widget must follow the parent, not
    // the owner.
    TCheckBox inside(&form, &box);
    EXPECT_EQ(static_cast<QGroupBox*>(box.Widget())->title(), "Camera 2");
    EXPECT_EQ(inside.Widget()->parentWidget(), box.Widget());
}
