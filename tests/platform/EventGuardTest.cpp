// An exception that leaves a handler called from the event loop shows the
// class library's error box, and the program goes on with the next event.
#include "support/Operator.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct ErrorBox {
    AnsiString Text;
    AnsiString Caption;
    unsigned Flags;
};

// Rebuilds the list from the responder's log on each call, in the order shown. Other dialog kinds
// are left out, so a count taken here speaks for message boxes alone.
std::vector<ErrorBox> Boxes()
{
    std::vector<ErrorBox> boxes;
    for (const auto& r : Responder().Shown())
        if (r.Request.Kind == TDialogKind::MessageBox)
            boxes.push_back({r.Request.Text, r.Request.Caption, r.Request.Flags});
    return boxes;
}

}  // namespace

TEST(EventGuard, ExceptionFromAnOnClickShowsOneErrorBoxAndTheNextClickRuns)
{
    Application->SetTitle("Dravo Kerno V2.05.02");
    Responder().Answer(IDOK);  // the one box the operator sees
    TForm form(nullptr);
    form.Show();
    TPanel panel(&form, &form);
    panel.SetBounds(0, 0, 50, 50);
    int clicks = 0;
    panel.OnClick = [&](TObject*) {
        // The count goes up before the throw, so the second click sees 2 and returns normally. A
        // total of 2 therefore proves that the first exception did not stop later events.
        if (++clicks == 1)
            throw EFCreateError("Cannot create file \"/tmp/x/Dravo.cfg\"");
    };
    op::Click(panel.Widget());
    op::Click(panel.Widget());
    EXPECT_EQ(clicks, 2);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Cannot create file \"/tmp/x/Dravo.cfg\"");
    EXPECT_EQ(boxes[0].Caption, "Dravo Kerno V2.05.02");
    EXPECT_EQ(boxes[0].Flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
}

TEST(EventGuard, ExceptionFromAnOnTimerShowsItsMessageAndTheTimerGoesOn)
{
    Responder().Answer(IDOK);
    TTimer timer(nullptr);
    timer.SetInterval(100);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 1)
            throw std::runtime_error("frame lost");
    };
    // With an interval of 100, ticks fall due at 100 and 200, and the next would come at 300. The
    // first one throws, so the second shows that the timer was not stopped by it.
    AdvanceVirtualClock(250);
    EXPECT_EQ(ticks, 2);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "frame lost");
}

TEST(EventGuard, ExceptionFromAMenuItemAndFromAShortcutIsShownToo)
{
    // One answer for each box: the handler throws on every call, and it is reached once through
    // the action and once through the key.
    Responder().Answer(IDOK).Answer(IDOK);
    TForm form(nullptr);
    TMainMenu menu(&form);
    auto* top = new TMenuItem(&form);
    auto* item = new TMenuItem(&form);
    menu.Items()->Add(top);
    top->Add(item);
    item->SetShortCut(TextToShortCut("Ctrl+S"));
    item->OnClick = [](TObject*) { throw Exception("Disk full"); };
    form.SetMenu(&menu);
    form.Show();
    item->Action()->trigger();
    // The key goes to the form's widget, not to the item, so it finds the shortcut only because
    // SetMenu tied the menu to the form.
    op::Key(form.Widget(), Qt::Key_S, Qt::ControlModifier);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "Disk full");
    EXPECT_EQ(boxes[1].Text, "Disk full");
}

TEST(EventGuard, ExceptionFromPaintingIsShown)
{
    Responder().Answer(IDOK);
    TForm form(nullptr);
    form.Show();
    TPaintBox box(&form, &form);
    bool thrown = false;
    box.OnPaint = [&](TObject*) {
        if (!thrown) {
            // Set before the throw, so that a repaint does not throw again and add a second box to
            // the count.
            thrown = true;
            throw Exception("Bad picture");
        }
    };
    // grab() renders the widget at once, so the handler has run by the time the boxes are counted.
    box.Widget()->grab();  // the screen paints it
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "Bad picture");
}

TEST(EventGuard, CodeThatCallsAHandlerItselfGetsTheException)
{
    TPanel panel(nullptr);
    panel.OnClick = [](TObject*) { throw Exception("Not here"); };
    // Click() is called directly here, not from an event, so nothing between the handler and the
    // caller may swallow the exception. No answer is queued because no box is expected.
    EXPECT_THROW(panel.Click(), Exception);
    EXPECT_TRUE(Boxes().empty());
}

TEST(Application, ShowExceptionWithoutATitleNamesTheProgram)
{
    Application->SetTitle("");
    Responder().Answer(IDOK);
    const Exception e("Invalid floating point value");
    Application->ShowException(&e);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Caption, "test_platform");
    EXPECT_EQ(Boxes()[0].Text, "Invalid floating point value");
}

TEST(Application, HandleExceptionShowsTheExceptionBeingHandled)
{
    Responder().Answer(IDOK);
    try {
        throw EConvertError("'abc' is not a valid integer value");
    } catch (...) {
        // No exception object is passed, so the call has to find the one in flight. It must stay
        // inside the catch block, as there is no current exception after it.
        Application->HandleException(nullptr);
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "'abc' is not a valid integer value");
}
