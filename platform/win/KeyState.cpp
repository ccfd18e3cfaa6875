/*
 * Answers key-state queries from two sources: a bit set fed by an application-wide event filter,
 * and Qt's live modifier state for Shift, Ctrl and Alt. The filter is installed by the first query
 * made once the application object exists, so presses before that query go unseen. Both query
 * calls give the same answer. The bit sets are shared without a lock.
 */
#include "platform/win/KeyState.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/win/WinApi.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include <bitset>

namespace {

// The sign bit of the 16-bit result, so a caller may mask 0x8000 or test for a negative value.
constexpr SHORT KeyDown = static_cast<SHORT>(0x8000);

std::bitset<256> heldForTest;
std::bitset<256> downByEvents;

// Watches the application's key presses and releases.
class KeyWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key let go while another program has the keyboard sends no
        // release here: every key counts as up once the program loses
        // activation.
        if (event->type() == QEvent::ApplicationDeactivate && watched == QCoreApplication::instance())
            downByEvents.reset();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat can arrive as release and press pairs while the key stays down; skipping
            // them keeps its bit steady.
            if (!key->isAutoRepeat()) {
                const WORD vk = VirtualKeyFromQt(key->key());
                if (vk != 0 && vk < 256)
                    downByEvents[vk] = event->type() == QEvent::KeyPress;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void WatchKeys()
{
    static KeyWatcher* watcher = nullptr;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new KeyWatcher;
        watcher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
}

bool ModifierDown(int vk)
{
    // The modifier query needs a GUI application; without one the three modifiers read as up.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (vk) {
    case VK_SHIFT: return m & Qt::ShiftModifier;
    case VK_CONTROL: return m & Qt::ControlModifier;
    case VK_MENU: return m & Qt::AltModifier;
    default: return false;
    }
}

}  // namespace

SHORT GetAsyncKeyState(int vKey)
{
    WatchKeys();
    if (vKey < 0 || vKey > 255)
        return 0;
    const bool modifier = vKey == VK_SHIFT || vKey == VK_CONTROL || vKey == VK_MENU;
    // A test hold is ORed in, so a held key reads as down with no key event at all.
    const bool down = heldForTest[vKey] || (modifier ? ModifierDown(vKey) : bool(downByEvents[vKey]));
    return down ? KeyDown : 0;
}

SHORT GetKeyState(int nVirtKey) { return GetAsyncKeyState(nVirtKey); }

void HoldKeyForTest(int vKey, bool down)
{
    if (vKey >= 0 && vKey < 256)
        heldForTest[vKey] = down;
}

void ReleaseHeldKeysForTest() { heldForTest.reset(); }
