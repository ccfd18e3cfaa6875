// Key states: the high-order bit while a key is down.
#include "platform/win/KeyState.h"

#include "platform/win/WinApi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

TEST(KeyState, HeldKeysAndKeyEventsSetTheHighBit)
{
    EXPECT_FALSE(Down(VK_SHIFT));
    HoldKeyForTest(VK_SHIFT, true);
    EXPECT_TRUE(Down(VK_SHIFT));
    EXPECT_TRUE((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0);
    ReleaseHeldKeysForTest();
    EXPECT_FALSE(Down(VK_SHIFT));

    // Another key follows the application's key events.
    QWidget target;
    EXPECT_FALSE(Down('A'));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&target, &press);
    EXPECT_TRUE(Down('A'));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&target, &release);
    EXPECT_FALSE(Down('A'));

    // Codes outside the table are never down.
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(300), 0);
}

}  // namespace
