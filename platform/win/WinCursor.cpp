/*
 * Maps the cursor and mouse capture calls onto Qt and keeps a bounded log of those that change
 * something. Such a call is logged first, then acts on the display if the mode and the window
 * system allow it. The display count and the capture window are kept in both modes, so their
 * return values do not depend on the display.
 */
#include "platform/win/WinCursor.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/FindControl.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <deque>
#include <mutex>

namespace {

std::mutex logMutex;
std::deque<TCursorCall> calls;
constexpr size_t MaxRecordedCalls = 4096;
std::atomic<bool> recordingOnly{false};

// The layer's own state: the whole truth while recording only, else what
// the display is told.
POINT cursorPos;
int displayCount = 0;
HWND capture = nullptr;

void Record(const char* name, long a, long b = 0)
{
    std::lock_guard lock(logMutex);
    calls.push_back({name, a, b});
    if (calls.size() > MaxRecordedCalls)
        calls.pop_front();
}

// The cast also fails for a null instance or a plain QCoreApplication, so callers need no separate
// check.
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Whether the window system lets a program put the cursor somewhere.
bool DisplayMovesCursor()
{
    if (!HaveGui())
        return false;
    const QString name = QGuiApplication::platformName();
    // The prefix test also covers platform names such as "wayland-egl".
    return name != "offscreen" && name != "minimal" && !name.startsWith("wayland");
}

// Whether the window system lets a widget grab the mouse.
bool DisplayGrabsMouse()
{
    if (!HaveGui())
        return false;
    const QString name = QGuiApplication::platformName();
    return name != "offscreen" && name != "minimal";
}

long HandleValue(HWND h) { return static_cast<long>(reinterpret_cast<intptr_t>(h)); }

QWidget* WidgetOf(HWND h)
{
    // Null for a handle without a control as well as for a control without a widget.
    TWinControl* control = FindControl(h);
    return control ? control->Widget() : nullptr;
}

}  // namespace

BOOL SetCursorPos(int X, int Y)
{
    // Logged before the display is consulted, so a move that returns FALSE is in the log too.
    Record("SetCursorPos", X, Y);
    if (recordingOnly) {
        cursorPos = {X, Y};
        return TRUE;
    }
    if (!DisplayMovesCursor())
        return FALSE;
    QCursor::setPos(X, Y);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    // Without a GUI this gives the stored position, which is (0, 0) until a move is made in
    // recording mode.
    if (recordingOnly || !HaveGui()) {
        *lpPoint = cursorPos;
        return TRUE;
    }
    const QPoint p = QCursor::pos();
    *lpPoint = {p.x(), p.y()};
    return TRUE;
}

int ShowCursor(BOOL bShow)
{
    Record("ShowCursor", bShow ? TRUE : FALSE);
    // Qt stacks override cursors, so one is pushed or popped only when the count crosses between 0
    // and -1. Two hides from 0 give -1 and -2 with a single push; two shows then give -1 and 0
    // with a single pop.
    const bool wasShown = displayCount >= 0;
    displayCount += bShow ? 1 : -1;
    const bool shown = displayCount >= 0;
    if (!recordingOnly && HaveGui() && wasShown != shown) {
        if (shown)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
    return displayCount;
}

HWND SetCapture(HWND hWnd)
{
    Record("SetCapture", HandleValue(hWnd));
    const HWND previous = capture;
    if (!recordingOnly && DisplayGrabsMouse()) {
        // The old grab is let go before the new one is taken. Qt lets only visible widgets grab
        // the mouse, so a hidden window is stored as the capture without a grab.
        if (QWidget* old = WidgetOf(previous))
            old->releaseMouse();
        if (QWidget* w = WidgetOf(hWnd); w && w->isVisible())
            w->grabMouse();
    }
    capture = hWnd;
    return previous;
}

BOOL ReleaseCapture()
{
    // The call is logged and returns TRUE even when nothing holds the capture.
    Record("ReleaseCapture", 0);
    if (!recordingOnly && DisplayGrabsMouse())
        if (QWidget* w = WidgetOf(capture))
            w->releaseMouse();
    capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return capture; }

int GetSystemMetrics(int nIndex)
{
    const QScreen* s = HaveGui() ? QGuiApplication::primaryScreen() : nullptr;
    // Without a GUI application or a screen every index gives 0.
    if (!s)
        return 0;
    switch (nIndex) {
    case SM_CXSCREEN: return s->geometry().width();
    case SM_CYSCREEN: return s->geometry().height();
    default: return 0;
    }
}

std::vector<TCursorCall> RecordedCursorCalls()
{
    std::lock_guard lock(logMutex);
    return {calls.begin(), calls.end()};
}

void ClearRecordedCursorCalls()
{
    std::lock_guard lock(logMutex);
    calls.clear();
}

void SetCursorRecordingOnly(bool on) { recordingOnly = on; }

void ResetRecordedCursor()
{
    ClearRecordedCursorCalls();
    cursorPos = {};
    displayCount = 0;
    capture = nullptr;
}
