// Ownership, parents, bounds, captions and the operator's mouse on controls.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the tests in this program, so a test that reads it must clear it first.
std::vector<std::string> destroyed;

class Recorded : public TComponent {
public:
    Recorded(TComponent* owner, const char* name) : TComponent(owner) { SetName(name); }
    // Runs before the TComponent destructor, so the name can still be read and a component is
    // logged ahead of those it owns.
    ~Recorded() override { destroyed.push_back(Name().str()); }
};

}  // namespace

// The owner logs itself, then its base destructor deletes the owned components from the newest to
// the oldest. Each one finishes with its own components before the next, which puts inner between
// second and first.
TEST(Component, OwnerDestroysItsComponentsNewestFirst)
{
    destroyed.clear();
    auto* owner = new Recorded(nullptr, "owner");
    new Recorded(owner, "first");
    auto* second = new Recorded(owner, "second");
    new Recorded(second, "inner");
    new Recorded(owner, "third");
    delete owner;
    EXPECT_EQ(destroyed, (std::vector<std::string>{"owner", "third", "second", "inner", "first"}));
}

TEST(Component, ComponentDeletedFirstLeavesItsOwner)
{
    destroyed.clear();
    TComponent owner(nullptr);
    auto* a = new Recorded(&owner, "a");
    new Recorded(&owner, "b");
    // A component deleted by hand must leave its owner's list, or the owner would delete it a
    // second time at the end of the test.
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0)->Name(), "b");
    // Names are compared without regard to case, so B finds b.
    EXPECT_EQ(owner.FindComponent("B"), owner.Components(0));
    EXPECT_EQ(owner.FindComponent("a"), nullptr);
}

TEST(Component, InsertComponentMovesOwnership)
{
    TComponent first(nullptr), second(nullptr);
    auto* c = new TComponent(&first);
    // Takes the component out of the first owner's list as well, so only one owner is left to
    // delete it.
    second.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);
}

// Owner and parent are separate links, and the end of either one destroys the control. The label
// has both, in different objects, so its destruction must clear it from both lists.
TEST(Control, ParentDestroysTheControlsItHoldsWhoeverOwnsThem)
{
    TForm* form = new TForm(Application);
    TComponent otherOwner(nullptr);
    auto* panel = new TPanel(form, form);
    auto* label = new TLabel(&otherOwner, panel);
    EXPECT_EQ(panel->ControlCount(), 1);
    EXPECT_EQ(panel->Controls(0), label);
    delete panel;
    // otherOwner is still alive here. Had the label stayed in its list, it would be deleted again
    // when the test ends.
    EXPECT_EQ(otherOwner.ComponentCount(), 0);
    EXPECT_EQ(form->ControlCount(), 0);
    delete form;
}

TEST(Control, BoundsKeepTheValuesAndOnResizeFiresOnANewSizeOnly)
{
    TForm form(nullptr);
    TPanel panel(nullptr, &form);
    int resized = 0;
    panel.OnResize = [&](TObject*) { ++resized; };
    panel.SetBounds(8, 16, 495, 414);
    panel.SetLeft(10);
    EXPECT_EQ(resized, 1);
    // The control keeps the odd height as given and counts it as a new size: the bottom is 16 - 3
    // = 13. A widget cannot have a negative height, so Qt gets 0.
    panel.SetHeight(-3);
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(panel.BoundsRect(), TRect(10, 16, 505, 13));
    EXPECT_EQ(panel.Widget()->geometry(), QRect(10, 16, 495, 0));
}

TEST(Control, CaptionAndTextAreOneValueShownOnScreen)
{
    TForm form(nullptr);
    TLabel label(&form, &form);
    label.SetCaption("X :");
    EXPECT_EQ(label.Text(), "X :");
    label.SetText("Y :");
    EXPECT_EQ(label.Caption(), "Y :");
    EXPECT_EQ(static_cast<QLabel*>(label.Widget())->text(), "Y :");
    form.SetCaption("Dravo Kerno V2.05.02");
    EXPECT_EQ(form.Widget()->windowTitle(), "Dravo Kerno V2.05.02");
}

TEST(Control, VisibleAndEnabledReachTheWidget)
{
    TForm form(nullptr);
    form.Show();
    TPanel panel(&form, &form);
    EXPECT_TRUE(panel.Widget()->isVisible());
    panel.SetVisible(false);
    EXPECT_FALSE(panel.Visible());
    EXPECT_FALSE(panel.Widget()->isVisible());
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.Widget()->isEnabled());
    // A control without a parent is never a window of its own.
    TPanel loose(nullptr);
    // Visible tells what the program asked for, not what is on the screen, so it is true while the
    // widget stays hidden.
    EXPECT_TRUE(loose.Visible());
    EXPECT_FALSE(loose.Widget()->isVisible());
}

TEST(Control, OperatorClickGivesDownUpAndClickWithButtonAndPosition)
{
    TForm form(nullptr);
    form.Show();
    TPanel panel(&form, &form);
    panel.SetBounds(0, 0, 100, 50);
    std::vector<std::string> events;
    panel.OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        EXPECT_EQ(sender, &panel);
        // The button is written as its number: 0 for the left and 1 for the right.
        events.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y) +
                         (shift.Contains(ssShift) ? " shift" : ""));
    };
    panel.OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        events.push_back("up " + std::to_string(button));
    };
    panel.OnClick = [&](TObject*) { events.push_back("click"); };

    // Sends the event straight to the panel's widget and returns when it has been handled, so the
    // list is complete without an event loop. Button is the one that changed and buttons those
    // still held, hence NoButton on a release.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p,
                    Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, p, panel.Widget()->mapToGlobal(p), button, buttons, mods);
        QApplication::sendEvent(panel.Widget(), &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 20}, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {12, 21}, Qt::NoModifier);
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {5, 5}, Qt::NoModifier);
    // The right button gives down and up but no click.
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {5, 5}, Qt::NoModifier);
    // A press inside and a release outside is no click.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10}, Qt::NoModifier);
    // x is 150 on a panel 100 wide. The panel still gets its up, as the widget that was pressed
    // does in Qt, but no click follows.
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {150, 10}, Qt::NoModifier);

    EXPECT_EQ(events, (std::vector<std::string>{"down 0 10,20 shift", "up 0", "click", "down 1 5,5", "up 1",
                                                "down 0 10,10", "up 0"}));
}
