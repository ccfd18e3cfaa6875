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

TEST(KeyState, EveryKeyIsUpOnceTheProgramLosesActivation)
{
    QWidget target;
    EXPECT_TRUE((GetAsyncKeyState(VK_SPACE) & 0x8000) == 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&target, &press);
    ASSERT_TRUE(Down(VK_SPACE));
    // Another program takes the keyboard: the release never reaches us.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(Down(VK_SPACE));
}

TEST(ActiveWindow, TheTextOfTheActiveWindow)
{
    QWidget window;
    window.setWindowTitle("Dravo test window");
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_EQ(GetActiveWindow(), static_cast<HWND>(&window));
    char text[256] = {};
    EXPECT_EQ(GetWindowTextA(GetActiveWindow(), text, sizeof text), 17);
    EXPECT_STREQ(text, "Dravo test window");
    // A short buffer takes what fits and its end; a handle of no window, nothing.
    char shortText[6] = {};
    EXPECT_EQ(GetWindowTextA(&window, shortText, sizeof shortText), 5);
    EXPECT_STREQ(shortText, "Dravo");
    int notAWindow = 0;
    EXPECT_EQ(GetWindowTextA(&notAWindow, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

}  // namespace
