#include "platform/vcl/Forms.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Modality.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

class FormWidget : public TControlWidget<QWidget> {
public:
    // The form, set once it is wholly built and cleared when its destruction
    // begins: while only the control part exists, the widget's events (shown,
    // moved, activated) must not reach the form's members.
    void SetForm(TForm* form) { form_ = form; }
    // The menu bar on top, the client area of the controls below it.
    void SetMenuBar(QWidget* bar, QWidget* client)
    {
        bar_ = bar;
        client_ = client;
        LayOut();
    }
    void LayOut()
    {
        if (!client_)
            return;
        const int barHeight = bar_ ? bar_->sizeHint().height() : 0;
        if (bar_)
            bar_->setGeometry(0, 0, width(), barHeight);
        client_->setGeometry(0, barHeight, width(), std::max(height() - barHeight, 0));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        LayOut();
        TControlWidget<QWidget>::resizeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        TControlWidget<QWidget>::keyPressEvent(e);
        if (e->isAccepted() || !form_)
            return;
        const WORD key = VirtualKeyFromQt(e->key());
        if (key != VK_RETURN && key != VK_ESCAPE)
            return;
        bool clicked = false;
        CallGuarded([&] { clicked = form_->DialogKey(key); });
        if (clicked)
            e->accept();
    }

private:
    QPointer<QWidget> bar_;
    QPointer<QWidget> client_;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The form decides through OnCloseQuery and OnClose; once the
        // application ends, a close is no new request.
        e->ignore();
        if (form_ && !Application->Terminated())
            form_->CloseRequested();
    }
    bool event(QEvent* e) override
    {
        // A menu bar whose items need more room (captions in another
        // language, in a taller font) gets it: a bar lower than its items
        // would put every item into its overflow.
        if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) && bar_ && client_) {
            const int before = bar_->height();
            LayOut();
            if (form_ && bar_->height() != before)
                CallGuarded([this] { form_->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(form_->Width(), form_->Height())); });
        }
        if (form_ && e->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates state = windowState();
            form_->WindowStateShown(state & Qt::WindowMinimized   ? wsMinimized
                                    : state & Qt::WindowMaximized ? wsMaximized
                                                                  : wsNormal);
        }
        if (form_) {
            if (e->type() == QEvent::WindowActivate)
                form_->WindowActivated(true);
            else if (e->type() == QEvent::WindowDeactivate)
                form_->WindowActivated(false);
        }
        return TControlWidget<QWidget>::event(e);
    }

private:
    TForm* form_ = nullptr;
};

// Forms released and not yet destroyed.
std::vector<TForm*> releasing;

// The area below a form's menu bar: the mouse on it is the form's, in the
// client coordinates; keys go on to the form's own widget.
class FormClientWidget : public TControlWidget<QWidget> {
protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void keyReleaseEvent(QKeyEvent* e) override { e->ignore(); }
};

// The application hears when the program becomes active, once per Qt application.
void WatchApplicationState()
{
    static QPointer<QCoreApplication> watched;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || watched == app)
        return;
    watched = app;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        CallGuarded([state] { Application->ApplicationActivated(state == Qt::ApplicationActive); });
    });
}

// Every button of the control and the controls inside it, in order.
void CollectButtons(TWinControl* control, std::vector<TButton*>& buttons)
{
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* c = control->Controls(i);
        if (auto* button = dynamic_cast<TButton*>(c))
            buttons.push_back(button);
        if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Visible() && win->Enabled())
            CollectButtons(win, buttons);
    }
}

// The buttons of each message box type, the first one the default unless a
// default button is named, and the answer of a box nobody answers.
struct BoxType {
    UINT Type;
    std::vector<TQtBoxButton> Buttons;
    int Safe;
};
const std::array<BoxType, 6>& BoxTypes()
{
    static const std::array<BoxType, 6> types{{
        {MB_OK, {{QMessageBox::Ok, IDOK}}, IDOK},
        {MB_OKCANCEL, {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}, IDABORT},
        {MB_YESNOCANCEL, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL},
        {MB_YESNO, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}, IDNO},
        {MB_RETRYCANCEL, {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL},
    }};
    return types;
}

QMessageBox::Icon IconOf(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The screen outlives the application, whose forms leave it when destroyed.
TScreen theScreen;
TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;
TScreen* Screen = &theScreen;

struct TForm::ModalLoop {
    QEventLoop Loop;
};

// --- TForm -----------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWidget())
{
    // A form is a dialog window to the window system, which then keeps it above
    // the form it is made transient for; the main form is made a plain window
    // once it is known. The title bar keeps the buttons of a plain window.
    Widget()->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetVisible(false);
    SetBounds(0, 0, 640, 480);
    Screen->AddForm(this);
    static_cast<FormWidget*>(Widget())->SetForm(this);
    RegisterProgramWindow(Widget(), this);
    WatchApplicationState();
}

TForm::~TForm()
{
    BeforeDestruction();
    static_cast<FormWidget*>(Widget())->SetForm(nullptr);
    BeginDestroy();
    UnregisterProgramWindow(Widget());
    // The menu bar belongs to the menu, which may outlive the form's window.
    if (menu_)
        menu_->Bar()->setParent(nullptr);
    if (client_)
        static_cast<FormClientWidget*>(client_)->BindControl(nullptr);
    if (loop_)
        loop_->Loop.quit();
    std::erase(releasing, this);
    Screen->RemoveForm(this);
    Application->FormDestroyed(this);
}

void TForm::AfterConstruction()
{
    if (created_)
        return;
    created_ = true;
    Fire(OnCreate, this);
}

void TForm::BeforeDestruction()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (OnDestroy && !Destroying())
        OnDestroy(this);
}

void TForm::ApplyText() { Widget()->setWindowTitle(ToQString(Caption())); }

QWidget* TForm::ClientWidget() const { return client_ ? client_ : Widget(); }

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == menu_)
        return;
    if (menu_)
        menu_->Bar()->setParent(nullptr);
    menu_ = menu;
    if (!client_) {
        // From now on the controls stand below the menu bar.
        auto* client = new FormClientWidget();
        client->BindControl(this);
        client->setParent(Widget());
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->Widget()->setParent(client);
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i)->Visible())
                Controls(i)->Widget()->show();
        client->show();
        client_ = client;
    }
    QWidget* bar = menu_ ? menu_->Bar() : nullptr;
    if (bar) {
        bar->setParent(Widget());
        bar->show();
    }
    static_cast<FormWidget*>(Widget())->SetMenuBar(bar, client_);
}

bool TForm::DialogKey(WORD key)
{
    std::vector<TButton*> buttons;
    CollectButtons(this, buttons);
    for (TButton* b : buttons)
        if (b->Visible() && b->Enabled() && ((key == VK_RETURN && b->Default()) || (key == VK_ESCAPE && b->Cancel()))) {
            b->Click();
            return true;
        }
    return false;
}

void TForm::MakeMainWindow()
{
    QWidget* w = Widget();
    w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}

void TForm::ApplyVisible()
{
    if (Destroying())
        return;
    QWidget* w = Widget();
    const bool showing = Visible() && w->isWindow() && !w->isVisible();
    // A form coming up stands above the form the operator works in (the main
    // form at least); a modal form got its owner from its modal scope.
    if (showing && !modal_ && Application->MainForm() != this)
        SetOwnerWindow(w, ModalOwner(w));
    w->setVisible(Visible());
    if (!Visible()) {
        FireShowHide(false);
        return;
    }
    // A question the form's OnShow asks stands above the form.
    const TShowingScope scope(w);
    FireShowHide(true);
}

void TForm::ApplyBounds()
{
    TWinControl::ApplyBounds();
    // Qt drops a window's maximised state when its geometry is set.
    QWidget* w = Widget();
    if (windowState_ == wsMaximized && !(w->windowState() & Qt::WindowMaximized))
        w->setWindowState(Qt::WindowMaximized);
    else if (windowState_ == wsMinimized && !(w->windowState() & Qt::WindowMinimized))
        w->setWindowState(Qt::WindowMinimized);
}

void TForm::FireShowHide(bool shown) { Fire(shown ? OnShow : OnHide, this); }

void TForm::Show()
{
    if (autoSize_)
        FitToControls();
    // A centred form comes up in the middle of the screen.
    if ((position_ == poScreenCenter || position_ == poDesktopCenter) && !Visible() && Screen->Width() > 0)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    SetVisible(true);
    Widget()->raise();
    Widget()->activateWindow();
}

void TForm::Hide() { SetVisible(false); }

void TForm::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    QWidget* w = Widget();
    const bool shown = w->isVisible();
    // Changing the flags hides a shown window; it comes back at once.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
    if (shown)
        w->show();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    QWidget* w = Widget();
    const bool shown = w->isVisible();
    const bool system = icons.Contains(biSystemMenu);
    w->setWindowFlag(Qt::CustomizeWindowHint, true);
    w->setWindowFlag(Qt::WindowTitleHint, true);
    w->setWindowFlag(Qt::WindowSystemMenuHint, system);
    w->setWindowFlag(Qt::WindowCloseButtonHint, system);
    w->setWindowFlag(Qt::WindowMinimizeButtonHint, system && icons.Contains(biMinimize));
    w->setWindowFlag(Qt::WindowMaximizeButtonHint, system && icons.Contains(biMaximize));
    w->setWindowFlag(Qt::WindowContextHelpButtonHint, system && icons.Contains(biHelp));
    if (shown)
        w->show();
}

void TForm::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        FitToControls();
}

void TForm::FitToControls()
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (right > 0 && bottom > 0)
        SetBounds(Left(), Top(), right, bottom);
}

void TForm::SetWindowState(TWindowState state)
{
    windowState_ = state;
    switch (state) {
    case wsMinimized: Widget()->setWindowState(Qt::WindowMinimized); break;
    case wsMaximized: Widget()->setWindowState(Qt::WindowMaximized); break;
    default: Widget()->setWindowState(Qt::WindowNoState); break;
    }
}

bool TForm::Active() const { return active_; }

void TForm::WindowActivated(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    CallGuarded([&] { Fire(active ? OnActivate : OnDeactivate, this); });
}

TCloseAction TForm::CloseQueryAndAction()
{
    bool canClose = true;
    Fire(OnCloseQuery, this, canClose);
    if (!canClose)
        return caNone;
    TCloseAction action = caHide;
    Fire(OnClose, this, action);
    return action;
}

void TForm::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    const TCloseAction action = CloseQueryAndAction();
    if (action == caNone)
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

void TForm::CloseRequested()
{
    CallGuarded([this] { Close(); });
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (loop_ && result != mrNone)
        loop_->Loop.quit();
}

TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    modal_ = true;
    // Only this form takes input while it is open; other windows of the
    // program wait, windows that are not forms of the program do not.
    TModalScope scope(Widget());
    Show();
    TCloseAction action = caHide;
    for (;;) {
        bool answered = true;
        if (Responder().Scripted()) {
            TDialogRequest request;
            request.Kind = TDialogKind::ModalForm;
            request.Caption = Caption();
            request.Form = this;
            request.DefaultResult = mrCancel;
            const size_t index = Responder().Shown().size();
            const TDialogAnswer answer = Responder().Ask(request, nullptr);
            answered = index < Responder().Shown().size() && Responder().Shown()[index].Answered;
            if (answer.Result != mrNone)
                modalResult_ = answer.Result;
            if (modalResult_ == mrNone) {
                if (answered)
                    Responder().ReportProblem("the scripted answer left the modal form \"" + Caption() + "\" open");
                modalResult_ = mrCancel;
                answered = false;
            }
        } else if (modalResult_ == mrNone) {
            ModalLoop loop;
            loop_ = &loop;
            loop.Loop.exec();
            loop_ = nullptr;
            if (Destroying())
                return mrCancel;
            if (modalResult_ == mrNone)
                modalResult_ = mrCancel;  // the application ends
        }
        action = CloseQueryAndAction();
        // Refused: the form stays open; with nobody to answer it closes anyway.
        if (action != caNone || !answered || Application->Terminated())
            break;
        modalResult_ = mrNone;
    }
    Hide();
    modal_ = false;
    const TModalResult result = modalResult_;
    if (action == caFree)
        Release();
    return result;
}

void TForm::Release()
{
    if (std::find(releasing.begin(), releasing.end(), this) != releasing.end())
        return;
    releasing.push_back(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [form = this] {
            if (std::find(releasing.begin(), releasing.end(), form) != releasing.end()) {
                std::erase(releasing, form);
                delete form;
            }
        },
        Qt::QueuedConnection);
}

// --- TApplication ----------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    // At the very end of the process Qt may be gone: the forms left are not
    // destroyed then, as their widgets cannot be.
    if (!QCoreApplication::instance())
        while (ComponentCount() > 0)
            RemoveComponent(Components(ComponentCount() - 1));
}

AnsiString TApplication::ExeName() const { return ProgramExeName(); }

void TApplication::SetTitle(const AnsiString& title)
{
    title_ = title;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(ToQString(title));
}

HWND TApplication::Handle() const { return mainForm_ ? mainForm_->Handle() : nullptr; }

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags)
{
    const UINT flags = static_cast<UINT>(Flags);
    const BoxType* type = &BoxTypes()[0];
    for (const auto& t : BoxTypes())
        if (t.Type == (flags & MB_TYPEMASK))
            type = &t;
    TDialogRequest request;
    request.Kind = TDialogKind::MessageBox;
    request.Text = Text;
    request.Caption = Caption;
    request.Flags = flags;
    for (const auto& b : type->Buttons)
        request.Results.push_back(b.Result);
    request.DefaultResult = type->Safe;
    const int defaultIndex = static_cast<int>((flags & MB_DEFMASK) >> 8);
    return Responder()
        .Ask(request,
             [&] {
                 return TDialogAnswer{RunQtMessageBox(IconOf(flags), Text, Caption, type->Buttons, defaultIndex,
                                                      type->Safe),
                                      {}, 0};
             })
        .Result;
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    // A wait for "the next message" never outlasts an idle step, on either
    // clock: a caller that polls a device between messages (the stage
    // controller's move and settle waits) sees its device and its own
    // timeout even when no message comes at all.
    HandleMessage(IdleStepMs);
}

void TApplication::HandleMessage(unsigned maxWaitMs)
{
    if (!QCoreApplication::instance())
        return;
    if (VirtualClockInUse()) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        const bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
        if (!handled)
            AdvanceVirtualClockToNextCall(maxWaitMs);
        return;
    }
    // A timer of the wait's length wakes the wait when no other event comes.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(static_cast<int>(maxWaitMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Run()
{
    if (mainForm_) {
        mainForm_->SetWindowState(mainForm_->WindowState());
        mainForm_->Show();
    }
    if (Responder().Scripted() || !QCoreApplication::instance()) {
        ProcessMessages();
        return;
    }
    if (!terminated_)
        QCoreApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Modal loops end with mrCancel, then the main loop.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TForm* f = Screen->Forms(i); f->Modal())
            f->SetModalResult(mrCancel);
    // exit, not quit: Qt's quit closes every window first, and the main
    // form would take that close for a second request and ask again.
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TApplication::RequestExit(int code) { ExitProcess(static_cast<UINT>(code)); }

void TApplication::BringToFront()
{
    TForm* front = FormOfWindow(ModalWindow());
    if (!front)
        front = mainForm_;
    if (!front)
        return;
    front->Widget()->raise();
    front->Widget()->activateWindow();
}

void TApplication::ShowException(const Exception* E)
{
    if (!E)
        return;
    AnsiString title = title_;
    if (title.IsEmpty())
        title = ChangeFileExt(ExtractFileName(ExeName()), "");
    MessageBox(E->Message, title, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        ShowException(&wrapped);
    }
}

void TApplication::ApplicationActivated(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active && OnActivate)
        OnActivate(this);
}

void CallGuarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception&) {
        Application->HandleException(nullptr);
    }
}

void TApplication::FormDestroyed(TForm* form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::ResetForTest()
{
    DestroyComponents();
    OnActivate = nullptr;
    mainForm_ = nullptr;
    // A Terminate while no loop ran left Qt's quit flag set, and every later
    // event loop of the thread (a real box, a Qt dialog) would return at
    // once. Only the main loop clears it: one pass of it, ended at once.
    if (terminated_ && QCoreApplication::instance() && QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    terminated_ = false;
    title_ = AnsiString();
}

// --- TScreen ---------------------------------------------------------------------------

int TScreen::Width() const
{
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const
{
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor cursor)
{
    const bool hadOverride = cursor_ != crDefault;
    cursor_ = cursor;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const auto shape = CursorShapeFromCursor(cursor);
    if (hadOverride)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(shape ? QCursor(*shape) : QCursor(Qt::ArrowCursor));
}

TForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        return nullptr;
    return forms_[static_cast<size_t>(index)];
}

TForm* TScreen::ActiveForm() const
{
    for (TForm* f : forms_)
        if (f->Active())
            return f;
    return nullptr;
}

void TScreen::RemoveForm(TForm* form) { std::erase(forms_, form); }

HCURSOR TScreen::CreateCursorFromBitmap(const TBitmap& picture, TColor transparent, int hotX, int hotY)
{
    // The cursors made stay for the run: controls may show them any time.
    static std::vector<std::unique_ptr<QCursor>> made;
    QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = QColorFromColor(transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == clear)
                image.setPixel(x, y, 0);
    made.push_back(std::make_unique<QCursor>(QPixmap::fromImage(image), hotX, hotY));
    return made.back().get();
}

HCURSOR TScreen::Cursors(int index) const
{
    const auto it = cursors_.find(index);
    return it == cursors_.end() ? nullptr : it->second;
}

void TScreen::SetCursors(int index, HCURSOR cursor)
{
    if (cursor)
        cursors_[index] = cursor;
    else
        cursors_.erase(index);
}

// --- TScrollBox ------------------------------------------------------------------------

namespace {
using ScrollAreaWidget = TControlWidget<QScrollArea>;
}

TScrollBox::TScrollBox(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new ScrollAreaWidget()), content_(new QWidget())
{
    auto* area = static_cast<QScrollArea*>(Widget());
    area->setWidgetResizable(false);
    area->setWidget(content_);  // owned by the area
    SetBounds(0, 0, 185, 41);
    if (AParent)
        SetParent(AParent);
}

TScrollBox::~TScrollBox() { BeginDestroy(); }

QWidget* TScrollBox::ClientWidget() const { return content_; }

void TScrollBox::ControlsChanged()
{
    if (Destroying())
        return;
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    content_->resize(right, bottom);
    horzScrollBar_.SetRange(right);
    vertScrollBar_.SetRange(bottom);
}

void TScrollBox::Resized() { ControlsChanged(); }

int TControlScrollBar::Page() const { return horizontal_ ? box_->ClientWidth() : box_->ClientHeight(); }

void TControlScrollBar::SetPosition(int position)
{
    position_ = std::clamp(position, 0, std::max(0, range_ - Page()));
    Show();
}

void TControlScrollBar::SetRange(int range)
{
    range_ = std::max(0, range);
    SetPosition(position_);
}

void TControlScrollBar::Show() const
{
    auto* area = static_cast<QScrollArea*>(box_->Widget());
    QScrollBar* bar = horizontal_ ? area->horizontalScrollBar() : area->verticalScrollBar();
    if (bar->maximum() < position_)
        bar->setMaximum(position_);
    bar->setValue(position_);
}

void TScrollBox::ApplyColor()
{
    TWinControl::ApplyColor();
    auto* area = static_cast<QScrollArea*>(Widget());
    QPalette palette = area->viewport()->palette();
    palette.setColor(QPalette::Window, QColorFromColor(Color()));
    area->viewport()->setPalette(palette);
    area->viewport()->setAutoFillBackground(true);
    content_->setPalette(palette);
    content_->setAutoFillBackground(true);
}
