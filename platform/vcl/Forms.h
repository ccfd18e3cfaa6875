// Forms, the application object and the screen.
//
// A form is a top-level window. ShowModal goes through the responder: in the
// running program it runs a nested event loop until the form's ModalResult
// is set; scripted (tests) the responder's answer sets the ModalResult, or
// its call drives the form's controls until a handler sets it.
#pragma once

#include "platform/vcl/Controls.h"

#include <map>
#include <memory>
#include <vector>

class Exception;
class TMainMenu;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter,
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// fsStayOnTop keeps the form above the program's other windows.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

// The buttons of a form's title bar; without biSystemMenu the window has no
// system menu and no close box.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Fires OnCreate once. Application->CreateForm calls it after the
    // constructor; a form made with new calls it at the end of its own
    // constructor (or its maker does), as the class library does after
    // construction.
    void AfterConstruction();
    // Fires OnDestroy once. ~TForm calls it when nobody did; a form whose
    // OnDestroy handler uses its own members calls it first in its destructor,
    // while they still exist.
    void BeforeDestruction();

    // Shows the form (OnShow) and brings it to the front with the keyboard; a
    // hidden form with the position poScreenCenter or poDesktopCenter first
    // moves to the middle of the screen. A form other than the main form is
    // made transient for the form the operator works in (ModalOwner) as it
    // comes up, and the boxes its OnShow asks stand above it.
    void Show();
    // Hides it (OnHide).
    void Hide();
    // Asks OnCloseQuery, then OnClose with caHide, and does what the action
    // says; a modal form gets mrCancel instead, and the main form ends the
    // application.
    void Close();
    // Shows the form modally and returns its ModalResult.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // A result other than mrNone closes a modal form.
    void SetModalResult(TModalResult result);
    bool Modal() const { return modal_; }
    // Destroys the form once pending events have been processed.
    void Release();
    bool Active() const;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    // For the layer: the window system maximised, minimised or restored the
    // window (the operator at its title bar).
    void WindowStateShown(TWindowState state) { windowState_ = state; }
    TFormStyle FormStyle() const { return formStyle_; }
    // The window takes the stay-on-top flag with fsStayOnTop and drops it
    // otherwise; a shown form stays shown.
    void SetFormStyle(TFormStyle style);
    // The title bar's buttons; the window follows at once.
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    // With AutoSize the form's client area takes the extent of its controls
    // (their right and bottom edges) when it is shown.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // The menu bar of the form; its shortcuts work while the form takes input.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // For the layer: the first form the application creates is the program's
    // main window, a plain window that stands above no other form.
    void MakeMainWindow();
    // For the layer: the window system asks to close the form.
    void CloseRequested();
    void WindowActivated(bool active);
    // For the layer: Enter or Esc that no control took clicks the form's
    // Default or Cancel button; true when one was clicked.
    bool DialogKey(WORD key);
    QWidget* ClientWidget() const override;

protected:
    void ApplyText() override;
    void ApplyVisible() override;
    // Bounds set on a maximised or minimised form are its restored bounds:
    // the form keeps its state.
    void ApplyBounds() override;

private:
    // OnCloseQuery and OnClose; returns the action, caNone when refused.
    TCloseAction CloseQueryAndAction();
    void FireShowHide(bool shown);

    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool active_ = false;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    bool autoSize_ = false;
    void FitToControls();
    TMainMenu* menu_ = nullptr;
    QWidget* client_ = nullptr;  // below the menu bar, once there is one
    struct ModalLoop;
    ModalLoop* loop_ = nullptr;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The program folder (DRAVO_HOME when set) and the executable's name.
    AnsiString ExeName() const;
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& title);
    HWND Handle() const;
    TForm* MainForm() const { return mainForm_; }

    // Makes a form owned by the application, stores it in the reference and
    // fires its OnCreate; the first one becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        if (!mainForm_) {
            mainForm_ = form;
            form->MakeMainWindow();
        }
        form->AfterConstruction();
    }

    // A modal message box; Flags are MB_ values; returns the ID code.
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags = 0);
    // Runs pending Qt events (timers, paints, input) and returns.
    void ProcessMessages();
    // Waits for one event and runs it, but never longer than IdleStepMs, so
    // that a loop waiting on a device or on its own timeout wakes even when
    // no event comes. On the virtual clock (tests) it runs the pending
    // events, and when there were none it moves the clock on to the next
    // scheduled timer, at most IdleStepMs, and runs that timer.
    static constexpr unsigned IdleStepMs = 10;
    void HandleMessage();
    // The same wait bounded: runs the pending events, or waits for the next
    // one at most maxWaitMs and runs it, so a loop that polls a device
    // between events neither spins nor waits on an idle program. On the
    // virtual clock the time moves on to the next timer, at most maxWaitMs.
    void HandleMessage(unsigned maxWaitMs);
    void Initialize() {}
    // Shows the main form in its WindowState and runs the event loop until
    // Terminate.
    void Run();
    // Brings the program forward: the open modal form when there is one,
    // else the main form.
    void BringToFront();
    // The class library's error box: the exception's message under the
    // application's title, with OK.
    void ShowException(const Exception* E);
    // Shows the exception being handled (call it inside a catch block).
    void HandleException(TObject* Sender);
    // The program became the active one (one of its windows took the focus
    // after none had it).
    TNotifyEvent OnActivate;
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Ends the process at once with the code, without the normal shut-down;
    // recorded instead while exits are recorded (tests).
    void RequestExit(int code);

    // For the layer: a form leaves.
    void FormDestroyed(TForm* form);
    // For the layer: the program became active or inactive.
    void ApplicationActivated(bool active);
    // For tests: forgets the main form, the title and the terminate request
    // (Qt's quit flag with it), and destroys the forms the application owns.
    void ResetForTest();

private:
    AnsiString title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool active_ = false;
};

class TScreen {
public:
    int Width() const;
    int Height() const;
    TCursor Cursor() const { return cursor_; }
    // Sets the cursor of the whole program; crDefault gives every control its own again.
    void SetCursor(TCursor cursor);
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const;
    TForm* ActiveForm() const;
    // The program's own cursors by number; nullptr when none is stored.
    HCURSOR Cursors(int index) const;
    // Stores a cursor; an empty one removes the entry.
    void SetCursors(int index, HCURSOR cursor);
    // A cursor of the program's own drawing: the bitmap's pixels of the
    // transparent colour are left out, the rest shown as drawn; the hot
    // spot at (hotX, hotY). The handle lives as long as the program.
    static HCURSOR CreateCursorFromBitmap(const TBitmap& picture, TColor transparent, int hotX, int hotY);

    // For the layer: the forms that exist.
    void AddForm(TForm* form) { forms_.push_back(form); }
    void RemoveForm(TForm* form);

private:
    TCursor cursor_ = crDefault;
    std::vector<TForm*> forms_;
    std::map<int, HCURSOR> cursors_;
};

class TScrollBox;

// One scroll bar of a scroll box. Range is how far the controls inside
// reach in its direction; Position, the first pixel of that range shown, runs
// from 0 to Range less the box's own size (never below 0) and is kept there
// when the range shrinks.
class TControlScrollBar {
public:
    int Position() const { return position_; }
    void SetPosition(int position);
    int Range() const { return range_; }
    bool Horizontal() const { return horizontal_; }

private:
    friend class TScrollBox;
    TControlScrollBar(TScrollBox* box, bool horizontal) : box_(box), horizontal_(horizontal) {}
    int Page() const;
    void SetRange(int range);
    void Show() const;

    TScrollBox* box_;
    bool horizontal_;
    int position_ = 0;
    int range_ = 0;
};

// A container that scrolls: its scroll range follows the controls inside,
// reaching the right and bottom edges of the farthest ones. The controls
// stand at their Left and Top in the scrolled area.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TScrollBox() override;

    QWidget* ClientWidget() const override;
    void ControlsChanged() override;

    TControlScrollBar* HorzScrollBar() { return &horzScrollBar_; }
    TControlScrollBar* VertScrollBar() { return &vertScrollBar_; }

protected:
    void ApplyColor() override;
    void Resized() override;

private:
    friend class TControlScrollBar;
    QWidget* content_;
    TControlScrollBar horzScrollBar_{this, true};
    TControlScrollBar vertScrollBar_{this, false};
};

extern TApplication* Application;
extern TScreen* Screen;
