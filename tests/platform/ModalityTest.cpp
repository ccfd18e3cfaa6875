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
