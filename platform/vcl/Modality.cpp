#include "platform/vcl/Modality.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/WinApi.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Each open scope with its window; a window that goes away leaves a null.
std::vector<QPointer<QWidget>> modalStack;
// The forms whose OnShow runs, innermost last.
std::vector<QPointer<QWidget>> showingStack;
std::map<const QWidget*, TForm*> programWindows;

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool IsTextEditor(const QWidget* w)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Keys an edit control uses for typing and moving its cursor.
bool IsEditingKey(WORD vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return true;
    switch (vk) {
    case VK_SPACE: case VK_BACK: case VK_DELETE: case VK_INSERT: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_HOME: case VK_END: case VK_MULTIPLY: case VK_ADD: case VK_SUBTRACT: case VK_DECIMAL:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

// Offers a key press to the menu of the form it reaches, then to the main
// form's menu (a window of the program without a menu of its own, such as a
// tool window, reaches the main menu's shortcuts, but not while a modal
// dialog runs); true when a menu item took it.
bool DispatchShortCut(QWidget* receiver, const QKeyEvent& e)
{
    TForm* form = FormOfWindow(receiver->window());
    if (!form)
        return false;
    TForm* mainForm = Application ? Application->MainForm() : nullptr;
    const bool toMainForm = mainForm && mainForm != form && mainForm->Menu() && modalStack.empty();
    if (!form->Menu() && !toMainForm)
        return false;
    const WORD vk = VirtualKeyFromQt(e.key());
    if (vk == 0 || vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
        return false;
    const TShiftState shift = ShiftFromQt(e.modifiers(), Qt::NoButton);
    // The edit control types what it can type: a plain letter or Del goes
    // to it, not to the menu.
    if (IsTextEditor(receiver) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && IsEditingKey(vk))
        return false;
    const TShortCut shortCut = ShortCut(vk, shift);
    if (form->Menu() && form->Menu()->IsShortCut(shortCut))
        return true;
    return toMainForm && mainForm->Menu()->IsShortCut(shortCut);
}

class InputFilter : public QObject {
public:
    explicit InputFilter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        const bool input = IsInputEvent(type) || (type == QEvent::Close && e->spontaneous());
        if (!input || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (InputBlocked(widget))
            return true;
        if (type == QEvent::KeyPress)
            return DispatchShortCut(widget, *static_cast<QKeyEvent*>(e));
        return false;
    }
};

void EnsureFilter()
{
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installedOn == app)
        return;
    installedOn = app;
    app->installEventFilter(new InputFilter(app));  // goes with the application
}

}  // namespace

TShowingScope::TShowingScope(QWidget* window) { showingStack.emplace_back(window); }
TShowingScope::~TShowingScope() { showingStack.pop_back(); }

namespace {

// Whether w stands above window already (window is among its owners): making
// window transient for it would close a loop.
bool StandsAbove(const QWidget* w, const QWidget* window)
{
    const QWindow* target = window ? window->windowHandle() : nullptr;
    if (!target)
        return false;
    for (const QWindow* h = w->windowHandle(); h; h = h->transientParent())
        if (h == target)
            return true;
    return false;
}

}  // namespace

QWidget* ModalOwner(const QWidget* window)
{
    auto usable = [window](QWidget* w) -> QWidget* {
        if (!w || !w->isVisible())
            return nullptr;
        w = w->window();
        return w != window && !StandsAbove(w, window) ? w : nullptr;
    };
    for (auto it = showingStack.rbegin(); it != showingStack.rend(); ++it)
        if (QWidget* w = usable(it->data()))
            return w;
    for (auto it = modalStack.rbegin(); it != modalStack.rend(); ++it)
        if (QWidget* w = usable(it->data()))
            return w;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        if (QWidget* active = QApplication::activeWindow(); active && programWindows.contains(active))
            if (QWidget* w = usable(active))
                return w;
    if (TForm* form = Screen->ActiveForm())
        if (QWidget* w = usable(form->Widget()))
            return w;
    if (TForm* form = Application->MainForm())
        return usable(form->Widget());
    return nullptr;
}

void SetOwnerWindow(QWidget* window, QWidget* owner)
{
    window->winId();
    if (owner)
        owner->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

TModalScope::TModalScope(QWidget* window) : window_(window)
{
    EnsureFilter();
    if (window && window->isWindow()) {
        if (QWidget* owner = ModalOwner(window)) {
            // The window system keeps a transient window above its owner.
            window->winId();
            owner->winId();
            if (QWindow* handle = window->windowHandle()) {
                ownerBefore_ = handle->transientParent();
                handle->setTransientParent(owner->windowHandle());
                owned_ = true;
            }
        }
    }
    modalStack.emplace_back(window);
}

TModalScope::~TModalScope()
{
    modalStack.pop_back();
    // A form shown modally once keeps no owner when it is shown again modeless.
    if (owned_ && window_ && window_->windowHandle())
        window_->windowHandle()->setTransientParent(ownerBefore_);
}

QWidget* ModalWindow() { return modalStack.empty() ? nullptr : modalStack.back().data(); }
bool ModalOpen() { return !modalStack.empty(); }

bool InputBlocked(const QWidget* widget)
{
    if (modalStack.empty() || !widget)
        return false;
    const QWidget* window = widget->window();
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    if (!programWindows.contains(window))
        return false;
    return window != ModalWindow();
}

void RegisterProgramWindow(QWidget* window, TForm* form)
{
    EnsureFilter();
    programWindows[window] = form;
}

void UnregisterProgramWindow(QWidget* window) { programWindows.erase(window); }

TForm* FormOfWindow(const QWidget* window)
{
    const auto it = programWindows.find(window);
    return it == programWindows.end() ? nullptr : it->second;
}

int RunDialogModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::NonModal);
    TModalScope scope(&dialog);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.isVisible())
        loop.exec();
    return dialog.result();
}
