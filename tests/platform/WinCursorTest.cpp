// The cursor and mouse-capture calls as the tests see them: recorded only,
// with the layer's own cursor.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinCursor.h"

#include <gtest/gtest.h>

#include <vector>

// The state is checked call by call, then the whole record is compared at the end. A recorded call
// added anywhere in between therefore needs its own entry in expected, at the same place in the
// order.
TEST(WinCursorTest, CursorPositionCountAndCaptureAreKeptAndRecorded)
{
    EXPECT_EQ(SetCursorPos(120, -5), TRUE);
    POINT p;
    ASSERT_EQ(GetCursorPos(&p), TRUE);
    EXPECT_EQ(p, (POINT{120, -5}));
    EXPECT_EQ(GetCursorPos(nullptr), FALSE);

    // The display count goes below 0 and back; each call gives the new count.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);

    auto* form = new TForm(Application);
    auto* a = new TPanel(form);
    auto* b = new TPanel(form);
    a->SetParent(form);
    b->SetParent(form);
    EXPECT_EQ(SetCapture(a->Handle()), nullptr);
    // SetCapture returns the previous holder: null for the first call, a's handle for this one.
    EXPECT_EQ(SetCapture(b->Handle()), a->Handle());
    EXPECT_EQ(GetCapture(), b->Handle());
    EXPECT_EQ(ReleaseCapture(), TRUE);
    EXPECT_EQ(GetCapture(), nullptr);

    // The record keeps plain numbers, so a handle is converted to a long before it can be
    // compared.
    const auto h = [](TWinControl* c) { return static_cast<long>(reinterpret_cast<intptr_t>(c->Handle())); };
    // GetCursorPos and GetCapture have no entries: they only read the state.
    const std::vector<TCursorCall> expected{
        {"SetCursorPos", 120, -5}, {"ShowCursor", FALSE, 0}, {"ShowCursor", FALSE, 0}, {"ShowCursor", TRUE, 0},
        {"ShowCursor", TRUE, 0},   {"SetCapture", h(a), 0},  {"SetCapture", h(b), 0},  {"ReleaseCapture", 0, 0},
    };
    EXPECT_EQ(RecordedCursorCalls(), expected);
}

TEST(WinCursorTest, ScreenSizeIsThatOfThePrimaryScreen)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->Width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Screen->Height());
    // Without this check, two sizes of 0 would also count as equal above.
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(42), 0);
}
