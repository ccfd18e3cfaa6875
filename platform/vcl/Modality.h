// Inside the layer only: modality as the class library has it, and the
// keyboard's way to the menu shortcuts.
//
// While a modal box or form is open, the program's other forms take no
// mouse or keyboard input; windows that are not forms of the program (the
// simulated machine's stage window) and pop-up menus keep working. Qt's own
// application modality is not used for this, as it would freeze those
// windows too.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

class QDialog;
class TForm;

class TModalScope {
public:
    // While the scope lives, window is the only form of the program that
    // takes input (none for a box that shows no window, as in tests). The
    // window stands above the form that opened it: it is made transient for
    // its owner (ModalOwner), so a click on that form does not hide it.
    explicit TModalScope(QWidget* window);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWindow> ownerBefore_;
    bool owned_ = false;
};

// While a form fires its OnShow, the boxes and forms its handlers open stand
// above that form, which is already shown.
class TShowingScope {
public:
    explicit TShowingScope(QWidget* window);
    ~TShowingScope();
    TShowingScope(const TShowingScope&) = delete;
    TShowingScope& operator=(const TShowingScope&) = delete;
};

// The window a box or form opened now stands above: the form whose OnShow
// runs, else the innermost open modal window, else the program's active
// form, else the main form; never window itself nor a window that already
// stands above window, and nullptr when none is shown.
QWidget* ModalOwner(const QWidget* window);

// Makes window transient for owner (none when owner is null), so that the
// window system keeps it above its owner; both get their native windows.
void SetOwnerWindow(QWidget* window, QWidget* owner);

// The window of the innermost open modal scope; nullptr when none is open
// or the innermost shows no window.
QWidget* ModalWindow();
bool ModalOpen();
// Whether input to a widget is held back by an open modal box or form.
bool InputBlocked(const QWidget* widget);

// Marks a top-level widget as a window of the program and names its form;
// the input filter is installed with the first one.
void RegisterProgramWindow(QWidget* window, TForm* form);
void UnregisterProgramWindow(QWidget* window);
TForm* FormOfWindow(const QWidget* window);

// Shows a Qt dialog as a modal box of the program and returns its result.
int RunDialogModal(QDialog& dialog);
