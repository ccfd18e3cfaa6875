// What every control has: size constraints, messages to WndProc, the
// parent's colour, the Tab order, coordinates; docking panels; the scroll
// box; controls that paint themselves; the application's window state and
// the screen's cursors.
#include "support/Operator.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <vector>

// The limits act in two ways: setting one corrects the present size at once, and every later
// SetBounds or SetWidth is held to them.
TEST(Control, ConstraintsHoldTheSizeAndApplyAtOnce)
{
    TForm form(nullptr);
    TPanel box(&form, &form);
    box.SetBounds(0, 0, 900, 700);
    box.Constraints()->SetMaxWidth(778);
    box.Constraints()->SetMaxHeight(586);
    EXPECT_EQ(box.Width(), 778);
    EXPECT_EQ(box.Height(), 586);
    // Only the width is over its limit, so 1000 becomes 778 while the height of 100 passes
    // unchanged.
    box.SetBounds(0, 0, 1000, 100);
    EXPECT_EQ(box.Width(), 778);
    EXPECT_EQ(box.Height(), 100);
    // A minimum works the same way upwards: the height of 100 grows to 200 with no new SetBounds.
    box.Constraints()->SetMinHeight(200);
    EXPECT_EQ(box.Height(), 200);
    box.Constraints()->SetMaxWidth(0);  // no limit
    box.SetWidth(1000);
    EXPECT_EQ(box.Width(), 1000);
    EXPECT_EQ(box.Widget()->width(), 1000);
}

TEST(Control, ResizeSendsWmSizeToWndProcWhichFiresOnResize)
{
    // Records each WM_SIZE before it decides whether to pass it on, so sizes grows even when
    // swallow keeps the message from TPanel.
    struct Sized : TPanel {
        using TPanel::TPanel;
        std::vector<std::pair<int, int>> sizes;
        bool swallow = false;
        void WndProc(TMessage& m) override
        {
            // WM_SIZE packs the new width into the low word of LParam and the height into the high
            // word.
            if (m.Msg == WM_SIZE)
                sizes.emplace_back(LOWORD(m.LParam), HIWORD(m.LParam));
            if (m.Msg == WM_USER + 1) {
                // Answers a private message without calling the base class. Perform hands Result
                // back to its caller, so 21 gives 42.
                m.Result = static_cast<LRESULT>(m.WParam * 2);
                return;
            }
            if (!swallow)
                TPanel::WndProc(m);
        }
    };
    Sized panel(nullptr);
    int resizes = 0;
    panel.OnResize = [&](TObject*) { ++resizes; };
    panel.SetBounds(0, 0, 650, 490);
    panel.SetLeft(10);  // a move is no resize
    panel.swallow = true;
    panel.SetWidth(300);
    // The second entry keeps the height of 490 because only the width was set. It was swallowed,
    // so OnResize stays at one call: the event comes from TPanel's WndProc, not from the change of
    // size itself.
    EXPECT_EQ(panel.sizes, (std::vector<std::pair<int, int>>{{650, 490}, {300, 490}}));
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(panel.Perform(WM_USER + 1, 21, 0), 42);
}

TEST(Control, ParentColorFollowsTheParent)
{
    TForm form(nullptr);
    TPanel outer(&form, &form);
    TPanel inner(&form, nullptr);
    // Set while the panel has no parent yet; the colour is taken from whatever parent it has
    // later.
    inner.SetParentColor(true);
    inner.SetParent(&outer);
    outer.SetColor(clBlue);
    EXPECT_EQ(inner.Color(), clBlue);
    EXPECT_TRUE(inner.ParentColor());
    inner.SetColor(clRed);  // its own colour ends it
    EXPECT_FALSE(inner.ParentColor());
    // After SetColor the link is gone, so the parent's green no longer reaches the inner panel.
    outer.SetColor(clGreen);
    EXPECT_EQ(inner.Color(), clRed);
}

// The label is no windowed control and takes no number, which leaves a, b and c at 0, 1 and 2.
TEST(Control, TabOrderCountsTheWindowedControlsOfTheParent)
{
    TForm form(nullptr);
    TEdit a(&form, &form);
    TLabel label(&form, &form);
    TEdit b(&form, &form);
    TEdit c(&form, &form);
    EXPECT_EQ(a.TabOrder(), 0);
    EXPECT_EQ(c.TabOrder(), 2);
    // Moving c to the front pushes the others back by one: a gets 1 and b gets 2.
    c.SetTabOrder(0);
    EXPECT_EQ(c.TabOrder(), 0);
    EXPECT_EQ(a.TabOrder(), 1);
    // A number past the end means the last place, here 2.
    b.SetTabOrder(99);
    EXPECT_EQ(b.TabOrder(), 2);
    // Tab goes c, a, b on screen too.
    auto next = [](QWidget* w) {
        // Qt's focus chain is a ring that also holds widgets which take no focus, such as a label.
        // Stepping over them leaves the order in which Tab moves.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        return w;
    };
    EXPECT_EQ(next(c.Widget()), a.Widget());
    EXPECT_EQ(next(a.Widget()), b.Widget());
    // Without a tab stop the edit can still be clicked into, so the policy becomes ClickFocus and
    // not NoFocus.
    a.SetTabStop(false);
    EXPECT_EQ(a.Widget()->focusPolicy(), Qt::ClickFocus);
}

TEST(Control, ClientToScreenAndBackMeetAgain)
{
    TForm form(nullptr);
    form.SetBounds(30, 40, 300, 200);
    form.Show();
    TPanel panel(&form, &form);
    panel.SetBounds(15, 25, 50, 50);
    const TPoint screen = panel.ClientToScreen(TPoint(5, 6));
    // The panel stands at 15,25 in the form, so its point 5,6 is the form's point 20,31. Comparing
    // the two avoids a fixed screen position, which would depend on the window's frame.
    const TPoint viaForm = form.ClientToScreen(TPoint(20, 31));
    EXPECT_EQ(screen, viaForm);
    EXPECT_EQ(panel.ScreenToClient(screen), TPoint(5, 6));
}

TEST(Panel, DraggedOutItFloatsAndSettingItsParentDocksItAgain)
{
    TForm form(nullptr);
    form.Show();
    TPanel holder(&form, &form);
    holder.SetBounds(0, 0, 400, 300);
    TPanel box(&form, &holder);
    box.SetBounds(0, 0, 200, 150);
    box.SetCaption("ImageBox");
    box.SetDragKind(dkDock);
    box.SetDragMode(dmAutomatic);
    op::Press(box.Widget(), QPoint(10, 10));
    // The release point is still inside the holder, so a drag does not have to leave the parent
    // for the panel to float.
    op::Release(box.Widget(), QPoint(90, 80));
    ASSERT_TRUE(box.Floating());
    EXPECT_NE(box.Parent(), &holder);
    // QPointer turns null when its widget is destroyed, so the last check can ask about the window
    // without touching freed memory.
    QPointer<QWidget> window = box.Widget()->window();
    EXPECT_NE(window, form.Widget());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "ImageBox");

    box.SetParent(&holder);
    box.SetBounds(0, 0, holder.Width() - 2, holder.Height() - 1);
    box.Show();
    EXPECT_FALSE(box.Floating());
    EXPECT_EQ(box.Widget()->window(), form.Widget());
    // The holder is 400 wide, less 2: the bounds count in the holder again and not in the floating
    // window.
    EXPECT_EQ(box.Width(), 398);
    QApplication::processEvents();  // the floating window goes
    EXPECT_TRUE(window.isNull());
}

TEST(Panel, WithoutDockingADragMovesNothing)
{
    TForm form(nullptr);
    form.Show();
    TPanel box(&form, &form);
    box.SetBounds(0, 0, 200, 150);
    op::Press(box.Widget(), QPoint(10, 10));
    op::Release(box.Widget(), QPoint(90, 80));
    EXPECT_FALSE(box.Floating());
    EXPECT_EQ(box.Parent(), &form);
}

TEST(ScrollBox, ScrollRangeFollowsTheControlsInside)
{
    TForm form(nullptr);
    form.Show();
    TScrollBox box(&form, &form);
    box.SetBounds(0, 0, 200, 150);
    box.SetColor(clBlue);
    TPanel picture(&form, &box);
    picture.SetBounds(0, 0, 640, 480);
    auto* area = static_cast<QScrollArea*>(box.Widget());
    // Lets Qt handle its waiting layout and resize events before the scroll range is read; the
    // same is needed after the picture shrinks.
    QApplication::processEvents();
    EXPECT_EQ(area->widget()->size(), QSize(640, 480));
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    picture.SetBounds(0, 0, 100, 100);
    QApplication::processEvents();
    // 100 by 100 fits into the box of 200 by 150, so the range must shrink to nothing and not keep
    // the old 640.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->viewport()->palette().color(QPalette::Window), QColor(0, 0, 255));
}

TEST(GraphicControl, PaintDrawsOnTheCanvasThatTheScreenShows)
{
    struct Lamp : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        TColor colour = clRed;
        void Paint() override
        {
            Canvas()->Brush()->SetColor(colour);
            Canvas()->FillRect(TRect(0, 0, Width(), Height()));
        }
    };
    TForm form(nullptr);
    form.Show();
    Lamp lamp(&form, &form);
    lamp.SetBounds(0, 0, 20, 20);
    // grab renders the widget into a pixmap, which makes it paint, so there is no need to wait for
    // the screen.
    EXPECT_EQ(lamp.Widget()->grab().toImage().pixelColor(10, 10), QColor(255, 0, 0));
    lamp.colour = clLime;
    // colour is a plain field and its change tells the control nothing. Invalidate is what asks
    // for a new Paint.
    lamp.Invalidate();
    EXPECT_EQ(lamp.Widget()->grab().toImage().pixelColor(10, 10), QColor(0, 255, 0));
}

TEST(Application, RunShowsTheMainFormInItsWindowState)
{
    TForm* main = nullptr;
    // CreateForm fills in the pointer itself, so main can be used before Run. The test never calls
    // Show: that is left to Run.
    Application->CreateForm(main);
    main->SetWindowState(wsMaximized);
    Application->Run();
    EXPECT_TRUE(main->Widget()->isVisible());
    // windowState is a set of flags, so the bit is tested and not the whole value.
    EXPECT_TRUE(main->Widget()->windowState() & Qt::WindowMaximized);
}

TEST(Screen, CursorsAreStoredByNumberAndAnEmptyOneRemovesTheEntry)
{
    int shape = 0;
    // The entry is the pointer itself, so the address of a local will do here. It is taken out
    // again below, before shape goes out of scope.
    Screen->SetCursors(1, &shape);
    EXPECT_EQ(Screen->Cursors(1), &shape);
    EXPECT_EQ(Screen->Cursors(2), nullptr);
    Screen->SetCursors(1, nullptr);
    EXPECT_EQ(Screen->Cursors(1), nullptr);
}

TEST(CustomControl, PaintsItselfAndHoldsControls)
{
    struct Indicator : TCustomControl {
        using TCustomControl::TCustomControl;
        int paints = 0;
        void Paint() override
        {
            ++paints;
            Canvas()->Brush()->SetColor(clBlue);
            // Fills only the left half, 0 to 20 of 40, so the picture shows both what Paint drew
            // and the background.
            Canvas()->FillRect(TRect(0, 0, Width() / 2, Height()));
        }
    };
    TForm form(nullptr);
    form.Show();
    Indicator lamp(&form, &form);
    lamp.SetBounds(0, 0, 40, 20);
    // Owned by the form but placed in the lamp: a TCustomControl has a widget that can be the
    // parent of others.
    TLabel caption(&form, &lamp);
    EXPECT_EQ(caption.Widget()->parentWidget(), lamp.Widget());
    const QImage shown = lamp.Widget()->grab().toImage();
    // How often a widget is painted is up to Qt, so the count must only be above zero.
    EXPECT_GT(lamp.paints, 0);
    // Pixel 30 lies in the half that Paint leaves alone and shows the white background; pixel 5
    // lies in the blue half.
    EXPECT_EQ(shown.pixelColor(30, 2), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(5, 18), QColor(0, 0, 255));
}
