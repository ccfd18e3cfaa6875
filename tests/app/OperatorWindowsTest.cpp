// The main window as the operator meets it on the simulated machine: the
// live image stays docked under a drag, the menus show in every language,
// the layout follows the window's size, and the element shown after a
// delete is the current one.
#include "StartedMainWindow.h"

#include "support/ScopedSetupUnlock.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "commands/DistanceMethodFm.h"
#include "commands/GearFm.h"
#include "geometry/Point2D.h"
#include "geometry/Circle.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Modality.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

class OperatorWindows : public StartedMainWindow {
protected:
    // Created and shown as the program's entry makes the forms, past the
    // start-up's home question (answered No).
    TMainForm& Start()
    {
        CreateAndShow(LinearMapping);
        Responder().Answer(IDNO);
        for (int i = 0; i < 4; ++i) Tick();
        EXPECT_TRUE(MainForm->P_Camera->Checked());
        return *MainForm;
    }
};

// A left drag from a to b on a widget, as Qt delivers it.
void Drag(QWidget* w, QPoint a, QPoint b)
{
    op::Press(w, a);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = a + (b - a) * step / 4;
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    op::Release(w, b);
}

}  // namespace

// The box tool is dragged on the live image: the drag is the tool's, the
// image stays docked in its page and the circle in the box is measured. A
// drag on the image box's own surface still takes it out.
TEST_F(OperatorWindows, ADragOnTheLiveImageWithABoxToolLeavesItDockedAndMeasuresOnce)
{
    TMainForm& f = Start();
    const SimFeature& hole = Feature("Centre hole R1");
    MoveStage(hole.X, hole.Y);
    f.Btn_CircleInRectangle->Click();
    const double r = hole.Radius * 1.6;
    Drag(Live(), At(hole.X - r, hole.Y - r), At(hole.X + r, hole.Y + r));
    EXPECT_FALSE(f.Panel1->Floating());
    EXPECT_EQ(f.Panel1->Parent(), f.Panel3);
    EXPECT_EQ(f.Panel1->Widget()->window(), f.Widget());
    ASSERT_EQ(Elements().size(), 1u);
    const auto& circle = dynamic_cast<const TCircle&>(*Elements()[0]);
    EXPECT_NEAR(circle.GetRadius(), hole.Radius, 0.01);
    // A click afterwards is the tool's next box, not a stray element.
    op::Click(Live(), At(hole.X, hole.Y));
    EXPECT_EQ(Elements().size(), 1u);

    // The frame of the image box is the box's own: a drag there undocks it.
    Drag(f.Panel1->Widget(), QPoint(1, 1), QPoint(120, 90));
    EXPECT_TRUE(f.Panel1->Floating());
    f.ShowImageBox1->Click();
    EXPECT_FALSE(f.Panel1->Floating());
    EXPECT_EQ(f.Panel1->Parent(), f.Panel3);
}

// In each language the menu bar holds its menus, none in the overflow, and
// is as high as they are.
TEST_F(OperatorWindows, TheMenuBarHoldsItsMenusInEveryLanguage)
{
    const ScopedSetupUnlock unlocked;  // the Setup menu's items, not its password
    TMainForm& f = Start();
    QMenuBar* bar = f.MainFormMainMenu->Bar();
    struct Case {
        TMenuItem* Switch;
        int Language;
    };
    const Case cases[] = {{f.TraditionalChineseT1, 1}, {f.SimplifiedChinese1, 2}, {f.EnglishE1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        c.Switch->Click();
        QApplication::processEvents();
        ASSERT_EQ(f.Language, c.Language);
        EXPECT_GE(bar->height(), bar->sizeHint().height());
        int shown = 0;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) continue;
            ++shown;
            EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(a))) << a->text().toStdString();
        }
        EXPECT_EQ(shown, 9);  // with the special tools of the gear wizard
        for (QWidget* child : bar->findChildren<QWidget*>("qt_menubar_ext_button"))
            EXPECT_FALSE(child->isVisible()) << "the overflow mark shows";
        // The client area starts below the bar.
        EXPECT_EQ(f.PanelMain->Widget()->parentWidget()->geometry().top(), bar->height());
        EXPECT_EQ(f.StatusBar1->Top() + f.StatusBar1->Height(), f.Height() - bar->height());
    }
}

TEST_F(OperatorWindows, MenuSeparatorsShowNoText)
{
    TMainForm& f = Start();
    for (TMenuItem* item : {f.F_Separator1, f.E_Separator1, f.E_Separator2, f.P_Separator1, f.N1, f.N3}) {
        SCOPED_TRACE(item->Name().c_str());
        EXPECT_EQ(item->Caption(), "-");
        EXPECT_TRUE(item->Action()->isSeparator());
        EXPECT_TRUE(item->Action()->text().isEmpty());
    }
    EXPECT_FALSE(f.New->Action()->text().isEmpty());
}

// Shown maximised, the main panel fills the client area above the status
// bar at any size of the window; the regions inside keep their design
// places and the camera image its frame size.
TEST_F(OperatorWindows, MaximisedTheMainPanelFollowsTheWindow)
{
    TMainForm& f = Start();
    EXPECT_EQ(f.WindowState(), wsMaximized);
    EXPECT_TRUE(f.Widget()->windowState() & Qt::WindowMaximized) << "the settings' bounds kept it maximised";
    const TRect pages = f.PageControl1->BoundsRect();
    const TRect dro = f.PanelDRO->BoundsRect();
    const int bar = f.MainFormMainMenu->Bar()->height();
    for (const QSize size : {QSize(1600, 1000), QSize(1920, 1200), QSize(1160, 838)}) {
        SCOPED_TRACE(size.width());
        // The window system gives the window its maximised size.
        f.Widget()->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(f.Width(), size.width());
        EXPECT_EQ(f.PanelMain->BoundsRect(),
                  TRect(0, 0, size.width(), size.height() - bar - f.StatusBar1->Height()));
        EXPECT_EQ(f.StatusBar1->BoundsRect(),
                  TRect(0, size.height() - bar - f.StatusBar1->Height(), size.width(), size.height() - bar));
        EXPECT_EQ(f.PageControl1->BoundsRect(), pages);
        EXPECT_EQ(f.PanelDRO->BoundsRect(), dro);
        EXPECT_EQ(f.imageRawImage->BoundsRect(), TRect(0, 0, 640, 480));
    }
    // Restored and maximised again by the operator at the title bar, the
    // form knows it.
    for (const auto& [qt, state] : {std::pair{Qt::WindowNoState, wsNormal}, std::pair{Qt::WindowMaximized, wsMaximized},
                                    std::pair{Qt::WindowNoState, wsNormal}}) {
        f.Widget()->setWindowState(qt == Qt::WindowNoState ? Qt::WindowMinimized : Qt::WindowNoState);
        f.Widget()->setWindowState(qt);
        QApplication::processEvents();
        EXPECT_EQ(f.WindowState(), state);
    }
}

// After Delete the selected-element bar and the value grid show the
// element that is current now, as they showed it when it was measured.
TEST_F(OperatorWindows, AfterDeleteTheHeaderAndTheGridShowTheCurrentElement)
{
    TMainForm& f = Start();
    const auto shown = [&f] {
        std::vector<std::string> texts{f.ObjectIDPanel->Caption().str()};
        for (int row = 1; row < f.ObjectStringGrid->RowCount(); ++row)
            for (int col = 0; col < f.ObjectStringGrid->ColCount(); ++col)
                texts.push_back(f.ObjectStringGrid->Cells(col, row).str());
        return texts;
    };
    const SimFeature& centre = Feature("Centre hole R1");
    const SimFeature& hole = Feature("Hole R1.5");
    f.Btn_ObjectOfCircleMeasuring->Click();
    MoveStage(centre.X, centre.Y);
    op::Click(Live(), At(centre.X, centre.Y));
    ASSERT_EQ(Elements().size(), 1u);
    const std::vector<std::string> first = shown();
    ASSERT_FALSE(first[0].empty());
    MoveStage(hole.X, hole.Y);
    op::Click(Live(), At(hole.X, hole.Y));
    ASSERT_EQ(Elements().size(), 2u);
    ASSERT_NE(shown(), first);

    // The element shown goes (the hole, measured last), whatever the picked
    // index still names; the one left is the current element, shown under
    // its number with its own values, as when it was measured.
    const TElement* kept = Elements()[0].get();
    const std::string diameterOfTheOther = FormatFloat("0.000", dynamic_cast<const TCircle&>(*kept).Diameter).str();
    f.E_DeletebyCall->Click();
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(f.GeometricSet.CurrentIndex, 0);
    const std::vector<std::string> now = shown();
    EXPECT_EQ(now[0], "Object 1 : Circle ");
    const auto diameter = std::find(now.begin(), now.end(), " Diameter ");
    ASSERT_NE(diameter, now.end());
    EXPECT_EQ(*(diameter + 1), diameterOfTheOther);
    EXPECT_EQ(Elements()[0].get(), kept);
    EXPECT_EQ(now, first);
    // The last one gone, nothing is shown.
    f.E_DeletebyCall->Click();
    ASSERT_TRUE(Elements().empty());
    for (const std::string& text : shown()) EXPECT_EQ(text, "");
}

namespace {

// The dialogs the main window makes without an owner, opened over the
// maximised main window, stand above it (transient for it) and take the keys.
TEST_F(OperatorWindows, DialogsMadeWithoutAnOwnerComeUpInFrontOfTheMaximisedMainWindow)
{
    TMainForm& f = Start();
    f.SetWindowState(wsMaximized);
    QApplication::processEvents();
    const ScopedSetupUnlock unlocked;
    struct Case {
        const char* Caption;
        void (*Open)(TMainForm&);
    };
    const Case cases[] = {
        {"Circle-Circle Distance Setup", [](TMainForm& m) { m.OptionsClick(nullptr); }},
        {"About...", [](TMainForm& m) { m.H_AboutDravo25Click(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        QWindow* owner = nullptr;
        QWidget* active = nullptr;
        QWidget* shown = nullptr;
        Responder().AnswerWith([&](const TDialogRequest& r) {
            EXPECT_EQ(r.Kind, TDialogKind::ModalForm);
            EXPECT_EQ(r.Caption, c.Caption);
            if (r.Form) {
                shown = r.Form->Widget();
                owner = shown->windowHandle() ? shown->windowHandle()->transientParent() : nullptr;
            }
            QApplication::processEvents();
            active = QApplication::activeWindow();
            return TDialogAnswer{mrOk, {}, 0};
        });
        c.Open(f);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(owner, f.Widget()->windowHandle());
        EXPECT_EQ(active, shown);
        f.Show();
        QApplication::processEvents();
    }
}

// The gear wizard asks "Save File?" from its OnShow, once it is shown: the
// box stands above the wizard, and the wizard above the main window.
TEST_F(OperatorWindows, TheGearWizardsSaveQuestionStandsAboveTheWizard)
{
    TMainForm& f = Start();
    // The wizard goes with the application's forms at the end.
    struct Forget {
        ~Forget() { GearFm = nullptr; }
    } forget;
    Application->CreateForm(GearFm);
    f.SetWindowState(wsMaximized);
    f.GeometricSet.Elements.push_back(std::make_unique<TPoint2D>());
    QWidget* boxOwner = nullptr;
    QWindow* wizardOwner = nullptr;
    Responder().AnswerWith([&](const TDialogRequest& r) {
        EXPECT_EQ(r.Text, VmMessage->GeneralMessages[0]);  // "Save File?"
        boxOwner = ModalOwner(nullptr);
        wizardOwner = GearFm->Widget()->windowHandle() ? GearFm->Widget()->windowHandle()->transientParent() : nullptr;
        return TDialogAnswer{IDNO, {}, 0};
    });
    f.N2Click(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(boxOwner, GearFm->Widget());
    EXPECT_EQ(wizardOwner, f.Widget()->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), GearFm->Widget()) << "answered, the wizard takes the keys";
    EXPECT_TRUE(f.GeometricSet.Elements.empty());
    GearFm->Hide();
}

}  // namespace
