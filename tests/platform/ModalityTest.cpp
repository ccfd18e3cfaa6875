// While a modal box or form is open the program's other forms take no
// input; a window that is not a form of the program keeps working.
#include "support/Operator.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/WinApi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A plain top-level window, as the simulated machine's stage window is.
class StageWindow : public QWidget {
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// A form with a button panel that counts its clicks.
struct ClickForm {
    ClickForm()
    {
        form.SetBounds(0, 0, 200, 100);
        panel.SetBounds(0, 0, 50, 50);
        panel.OnClick = [this](TObject*) { ++clicks; };
        form.OnKeyDown = [this](TObject*, WORD&, TShiftState) { ++keys; };
    }
    TForm form{nullptr};
    TPanel panel{&form, &form};
    int clicks = 0;
    int keys = 0;
};

}  // namespace

TEST(Modality, ABoxLeavesTheFormsWithoutInputAndAPlainWindowUsable)
{
    ClickForm main;
    main.form.Show();
    StageWindow stage;
    stage.show();
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Click(main.panel.Widget());
        op::Key(main.form.Widget(), Qt::Key_A);
        op::Click(&stage);
        op::Key(&stage, Qt::Key_Left);
        return TDialogAnswer{IDOK, {}, 0};
    });
    ShowMessage("Please move the stage to the reference mark");
    EXPECT_EQ(main.clicks, 0);
    EXPECT_EQ(main.keys, 0);
    EXPECT_EQ(stage.presses, 1);
    EXPECT_EQ(stage.keys, 1);
    // Closed, the box gives the form its input back.
    op::Click(main.panel.Widget());
    EXPECT_EQ(main.clicks, 1);
}

TEST(Modality, AModalFormTakesInputWhileTheFormBelowItWaits)
{
    ClickForm main;
    main.form.Show();
    ClickForm dialog;
    dialog.panel.OnClick = [&](TObject*) {
        ++dialog.clicks;
        dialog.form.SetModalResult(mrOk);
    };
    StageWindow stage;
    stage.show();
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Click(main.panel.Widget());
        op::Click(&stage);
        op::Click(dialog.panel.Widget());
        return TDialogAnswer{0, {}, 0};
    });
    EXPECT_EQ(dialog.form.ShowModal(), mrOk);
    EXPECT_EQ(main.clicks, 0);
    EXPECT_EQ(dialog.clicks, 1);
    EXPECT_EQ(stage.presses, 1);
}

TEST(Modality, ABoxOverAModalFormHoldsTheModalFormToo)
{
    ClickForm dialog;
    Responder().AnswerWith([&](const TDialogRequest&) {
        Responder().AnswerWith([&](const TDialogRequest&) {
            op::Click(dialog.panel.Widget());
            return TDialogAnswer{IDOK, {}, 0};
        });
        Application->MessageBox("Save the calibration?", "Dravo", MB_OK);
        op::Click(dialog.panel.Widget());
        dialog.form.SetModalResult(mrOk);
        return TDialogAnswer{0, {}, 0};
    });
    dialog.form.ShowModal();
    EXPECT_EQ(dialog.clicks, 1);
}

TEST(Application, BringToFrontActivatesTheOpenModalFormElseTheMainForm)
{
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->Show();
    ClickForm dialog;
    QWidget* activeDuringModal = nullptr;
    Responder().AnswerWith([&](const TDialogRequest&) {
        Application->BringToFront();
        QApplication::processEvents();
        activeDuringModal = QApplication::activeWindow();
        return TDialogAnswer{mrCancel, {}, 0};
    });
    dialog.form.ShowModal();
    EXPECT_EQ(activeDuringModal, dialog.form.Widget());
    Application->BringToFront();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), mainForm->Widget());
}

// A modal form and a box stand above the form that opened them: each is
// transient for it, so a click on that form leaves them in front.
TEST(Modality, AModalFormAndABoxStandAboveTheFormThatOpenedThem)
{
    ClickForm main;
    main.form.Show();
    QApplication::processEvents();
    ClickForm dialog;
    QWindow* formOwner = nullptr;
    QWindow* formOwnerAfterClick = nullptr;
    QWindow* boxOwner = nullptr;
    Responder().AnswerWith([&](const TDialogRequest&) {
        formOwner = dialog.form.Widget()->windowHandle()->transientParent();
        op::Click(main.panel.Widget());
        QApplication::processEvents();
        formOwnerAfterClick = dialog.form.Widget()->windowHandle()->transientParent();
        // The real box of the layer, opened from the modal form.
        Responder().SetScripted(false);
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                    boxOwner = b->windowHandle()->transientParent();
                    b->button(QMessageBox::Ok)->click();
                }
        });
        Application->MessageBox("Exit?", "Dravo", MB_OK);
        Responder().SetScripted(true);
        return TDialogAnswer{mrCancel, {}, 0};
    });
    dialog.form.ShowModal();
    ASSERT_NE(main.form.Widget()->windowHandle(), nullptr);
    EXPECT_EQ(formOwner, main.form.Widget()->windowHandle());
    EXPECT_EQ(formOwnerAfterClick, main.form.Widget()->windowHandle());
    EXPECT_EQ(main.clicks, 0);
    EXPECT_EQ(boxOwner, dialog.form.Widget()->windowHandle());
    // Closed, the form keeps no owner for a modeless show.
    EXPECT_EQ(dialog.form.Widget()->windowHandle()->transientParent(), nullptr);
}

TEST(Modality, ABoxOpenedFromTheMainFormIsTransientForIt)
{
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->Show();
    QWindow* owner = nullptr;
    Responder().SetScripted(false);
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                owner = b->windowHandle()->transientParent();
                b->button(QMessageBox::Yes)->click();
            }
    });
    const int answer = Application->MessageBox("Save File?", "Dravo", MB_YESNO);
    Responder().SetScripted(true);
    EXPECT_EQ(answer, IDYES);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, mainForm->Widget()->windowHandle());
}

// Every form but the main form is a dialog window to the window system, the
// kind whose transient owner it honours; the main form stays a plain window.
TEST(Modality, FormsAreDialogWindowsAndTheMainFormAPlainOne)
{
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    TForm* second = nullptr;
    Application->CreateForm(second);
    ClickForm own;
    EXPECT_EQ(mainForm->Widget()->windowType(), Qt::Window);
    EXPECT_EQ(second->Widget()->windowType(), Qt::Dialog);
    EXPECT_EQ(own.form.Widget()->windowType(), Qt::Dialog);
    // The title bar keeps a plain window's buttons.
    for (QWidget* w : {mainForm->Widget(), second->Widget(), own.form.Widget()}) {
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
}

// A form shown without waiting stands above the form the operator works in
// and takes the keyboard; shown again later it takes the owner of that time.
TEST(Modality, AModelessFormStandsAboveTheActiveFormAndTakesTheKeyboard)
{
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->SetWindowState(wsMaximized);
    mainForm->Show();
    QApplication::processEvents();
    ClickForm tool;
    tool.form.Show();
    QApplication::processEvents();
    ASSERT_NE(tool.form.Widget()->windowHandle(), nullptr);
    EXPECT_EQ(tool.form.Widget()->windowHandle()->transientParent(), mainForm->Widget()->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), tool.form.Widget());
    EXPECT_EQ(mainForm->Widget()->windowHandle()->transientParent(), nullptr) << "the main form stands above nothing";

    // From the tool window, a second one stands above the tool window.
    ClickForm detail;
    detail.form.Show();
    QApplication::processEvents();
    EXPECT_EQ(detail.form.Widget()->windowHandle()->transientParent(), tool.form.Widget()->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), detail.form.Widget());

    // The tool window shown again while the detail window (its own transient)
    // is active must not stand above it: that would close a loop.
    tool.form.Hide();
    mainForm->Show();
    detail.form.Show();
    QApplication::processEvents();
    tool.form.Show();
    QApplication::processEvents();
    EXPECT_EQ(tool.form.Widget()->windowHandle()->transientParent(), mainForm->Widget()->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), tool.form.Widget());
}

// A question a form asks from its OnShow stands above that form, which is
// shown by then, not above the form below it; modal or not, and the form
// comes to the front with the keyboard once the question is answered.
TEST(Modality, ABoxAskedWhileAFormShowsStandsAboveThatForm)
{
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->Show();
    QApplication::processEvents();
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        ClickForm wizard;
        QWindow* boxOwner = nullptr;
        bool wizardShownUnderTheBox = false;
        wizard.form.OnShow = [&](TObject*) {
            Responder().SetScripted(false);
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                        boxOwner = b->windowHandle()->transientParent();
                        wizardShownUnderTheBox = wizard.form.Widget()->isVisible();
                        b->button(QMessageBox::No)->click();
                    }
            });
            Application->MessageBox("Save File?", "Dravo", MB_YESNOCANCEL);
            Responder().SetScripted(true);
        };
        QWindow* wizardOwner = nullptr;
        QWidget* activeWhileOpen = nullptr;
        if (modal) {
            Responder().AnswerWith([&](const TDialogRequest&) {
                wizardOwner = wizard.form.Widget()->windowHandle()->transientParent();
                QApplication::processEvents();
                activeWhileOpen = QApplication::activeWindow();
                return TDialogAnswer{mrCancel, {}, 0};
            });
            wizard.form.ShowModal();
        } else {
            wizard.form.Show();
            wizardOwner = wizard.form.Widget()->windowHandle()->transientParent();
            QApplication::processEvents();
            activeWhileOpen = QApplication::activeWindow();
        }
        ASSERT_NE(wizard.form.Widget()->windowHandle(), nullptr);
        EXPECT_TRUE(wizardShownUnderTheBox);
        EXPECT_EQ(boxOwner, wizard.form.Widget()->windowHandle());
        EXPECT_EQ(wizardOwner, mainForm->Widget()->windowHandle());
        EXPECT_EQ(activeWhileOpen, wizard.form.Widget());
        wizard.form.Hide();
    }
}
