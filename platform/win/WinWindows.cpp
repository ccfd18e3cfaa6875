/*
 * Answers window queries from Qt, where an HWND is the address of a QWidget. Both calls need a
 * running QApplication and otherwise report no window or no text.
 */
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>

HWND GetActiveWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return static_cast<HWND>(QApplication::activeWindow());
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    // Set first, so the later failure returns leave an empty string.
    lpString[0] = '\0';
    if (!hWnd || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    // Only a window that exists now is read: the handle may be stale.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto it = std::find(windows.begin(), windows.end(), static_cast<QWidget*>(hWnd));
    if (it == windows.end())
        return 0;
    const QByteArray title = (*it)->windowTitle().toLocal8Bit();
    // One place is kept for the terminator: "Part A" with nMaxCount 5 gives "Part" and returns 4.
    const int n = std::min<int>(static_cast<int>(title.size()), nMaxCount - 1);
    std::memcpy(lpString, title.constData(), static_cast<size_t>(n));
    lpString[n] = '\0';
    return n;
}
