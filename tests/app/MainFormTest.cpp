// The main window as its layout builds it: components, design states,
// shortcuts and event bindings.
#include "support/Operator.h"

#include "ScopedHandler.h"
#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "app/MainFormLayout.h"
#include "app/MainFormCaptions.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every TEST_F gets a new form, built with a null owner and destroyed with the fixture, so what
// one test clicks or assigns on it does not carry over to the next. Nothing here shows the form; a
// test that needs it on screen calls Show itself. The MainFormHandlers tests do without this
// fixture because they must register a handler before the form is constructed.
class MainFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>(nullptr);

    // Looks a component up by its component name, which need not be the name of the field that
    // points to it. The tests take a null result to mean that the form has no such component.
    TComponent* Named(const char* name) const { return form->FindComponent(name); }
};

TEST_F(MainFormTest, EveryComponentOfTheLayoutStandsWithItsClassAndParent)
{
    for (const TLayoutRegion& region : MainFormLayout()) {
        for (const TLayoutRow& row : region.Rows) {
            // All rows go through the same few checks, so the trace is what tells which region and
            // row a failure belongs to.
            SCOPED_TRACE(std::string(region.Name) + ": " + row.Name);
            TComponent* c = Named(row.Name);
            // The checks below use c, so a missing component ends the whole test here and the rows
            // after it are not looked at.
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(IsLayoutKind(c, row.Kind));
            TComponent* parent = LayoutParentOf(c);
            // A row that names no parent must also give null from LayoutParentOf; a component hung
            // on some other control by mistake would fail in the second branch.
            if (row.Parent)
                EXPECT_EQ(parent, Named(row.Parent));
            else
                EXPECT_EQ(parent, nullptr);
        }
    }
}

TEST_F(MainFormTest, FieldsHoldTheComponentsOfTheirNames)
{
    // The language menu keeps the component name the tables use, while the
    // field Language is the language index.
    EXPECT_EQ(form->LanguageMenu, Named("Language"));
    // The menu has to sit directly on the main menu's root items, not inside another menu.
    EXPECT_EQ(form->LanguageMenu->Parent(), form->MainFormMainMenu->Items());
    EXPECT_EQ(form->Language, 0);
    EXPECT_EQ(form->Btn_OpenPicture, Named("Btn_OpenPicture"));
    EXPECT_EQ(form->Menu(), form->MainFormMainMenu);
}

TEST_F(MainFormTest, EveryRelabelledAndBoundComponentExists)
{
    for (const TCaptionBinding& b : MainFormCaptionBindings())
        EXPECT_NE(Named(b.Control), nullptr) << b.Control;
    for (const TLampCaption& lamp : MainFormLampCaptions())
        EXPECT_NE(Named(lamp.Control), nullptr) << lamp.Control;
    // Rows for "MainForm" are left out because the lookup searches the form for its components,
    // and that name stands for the form itself.
    for (const TEventBinding& b : MainFormEventBindings())
        if (std::string(b.Control) != "MainForm") {
            EXPECT_NE(Named(b.Control), nullptr) << b.Control;
        }
}

TEST(MainFormHandlers, EveryRegisteredHandlerHasABindingOfThatName)
{
    // A set, because several controls may share one handler and its name then turns up more than
    // once. The test goes from registered handlers to bindings only: a binding without a
    // registered handler is no failure, since its event just stays empty.
    std::set<std::string> bound;
    for (const TEventBinding& b : MainFormEventBindings())
        bound.insert(b.Handler);
    for (const std::string& name : MainFormHandlers().Names())
        EXPECT_TRUE(bound.count(name)) << name << " is registered but bound to nothing";
}

TEST(MainFormHandlers, ARegisteredHandlerIsBoundAndTheOthersStayUnbound)
{
    std::vector<std::string> ran;
    // The handler is registered before the form because the constructor is where events are
    // connected. The order of the locals also matters at the end: the form is destroyed first,
    // then the registration, then the vector the handler writes to.
    ScopedHandler open("Btn_OpenProjectClick",
                       THandlerRegistry::Notify([&](TMainForm&, TObject* sender) {
                           // The sender is the button clicked, not the one the handler is named
                           // after, so the recorded names show that each button passes itself.
                           ran.push_back(static_cast<TComponent*>(sender)->Name().c_str());
                       }));
    TMainForm form(nullptr);
    // Btn_OpenPicture shares the project button's handler.
    form.Btn_OpenProject->Click();
    form.Btn_OpenPicture->Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"Btn_OpenProject", "Btn_OpenPicture"}));
    // No handler is registered for these events, so they must test as empty rather than hold a
    // call that would fail when it is fired.
    EXPECT_FALSE(form.C_FunctionSet->OnClick);
    EXPECT_FALSE(form.SpeedButton7->OnClick);
    EXPECT_FALSE(form.sbFocusSection->OnChange);
}

TEST(MainFormHandlers, SpeedButton47SharesTheCrossMarkHandler)
{
    // Each of the two clicks must add one to the count. A total of 1 would mean that one of the
    // buttons is not connected to the shared handler.
    int runs = 0;
    ScopedHandler cross("Btn_ShowCrossMarkClick", THandlerRegistry::Notify([&](TMainForm&, TObject*) { ++runs; }));
    TMainForm form(nullptr);
    form.SpeedButton47->Click();
    form.Btn_ShowCrossMark->Click();
    EXPECT_EQ(runs, 2);
}

TEST(MainFormHandlers, AHandlerThatDoesNotFitItsEventIsRefused)
{
    // A handler with the mouse signature is registered under a name that is bound to a plain
    // click. The mismatch has to surface while the form is being constructed, not at the first
    // click.
    ScopedHandler wrong("NewClick",
                        THandlerRegistry::Mouse([](TMainForm&, TObject*, TMouseButton, TShiftState, int, int) {}));
    EXPECT_THROW(TMainForm form(nullptr), std::logic_error);
}

TEST_F(MainFormTest, DesignStatesOfTheButtonsAndControls)
{
    struct SpeedState {
        TSpeedButton* Button;
        int Group;
        bool Down;
        bool AllowAllUp;
    };
    // Group numbers repeat across panels: Btn_XY and Btn_PanXY are both in group 1 and both down.
    // That works because speed buttons exclude each other only among the children of one parent,
    // so moving such a button to another parent can change which buttons it releases.
    const SpeedState speeds[] = {
        {form->Btn_XY, 1, true, false},   {form->Btn_RA, 1, false, false},  {form->Btn_mm, 2, true, false},
        {form->Btn_inch, 2, false, false}, {form->Btn_dd, 3, true, false},  {form->Btn_dms, 3, false, false},
        {form->Btn_PanXY, 1, true, false}, {form->Btn_PanZ, 1, false, false},
        {form->Btn_DisplayDataGroupNumber, 20, true, false}, {form->Btn_ShowCrossMark, 22, true, false},
        {form->temp1SBtn, 5, false, false},
    };
    for (const SpeedState& s : speeds) {
        SCOPED_TRACE(s.Button->Name().c_str());
        EXPECT_EQ(s.Button->GroupIndex(), s.Group);
        EXPECT_EQ(s.Button->Down(), s.Down);
        EXPECT_EQ(s.Button->AllowAllUp(), s.AllowAllUp);
    }
    EXPECT_FALSE(form->temp1SBtn->Enabled());

    // The LED buttons toggle on their own: one group each, all up allowed.
    std::set<int> ledGroups;
    for (TSpeedButton* led : {form->LED00, form->LED10, form->LED20, form->LED30, form->LED40, form->LED01,
                              form->LED11, form->LED21, form->LED31, form->LED41}) {
        // A speed button stays down only if its group is above 0, and a lone button in a group can
        // be released by a click only if all up is allowed.
        EXPECT_TRUE(led->AllowAllUp()) << led->Name().c_str();
        EXPECT_GT(led->GroupIndex(), 0);
        ledGroups.insert(led->GroupIndex());
    }
    // Ten buttons and ten different groups: if two shared a number the set would be smaller, and
    // pressing one could release the other.
    EXPECT_EQ(ledGroups.size(), 10u);
    for (TSpeedButton* twin : {form->LED01, form->LED11, form->LED21, form->LED31, form->LED41})
        EXPECT_FALSE(twin->Visible());
    // Two clicks on the same button trace the toggle: the first leaves it down, the second brings
    // it up again.
    form->LED00->MouseClick(1, 1);
    EXPECT_TRUE(form->LED00->Down());
    form->LED00->MouseClick(1, 1);
    EXPECT_FALSE(form->LED00->Down());
    // A hidden twin has the very bounds of its visible partner, so either can be shown in the
    // other's place without moving anything.
    EXPECT_EQ(form->LED01->BoundsRect(), form->LED00->BoundsRect());
    EXPECT_EQ(form->LED41->BoundsRect(), form->LED40->BoundsRect());

    EXPECT_EQ(form->tbLEDLight->Orientation(), trVertical);
    EXPECT_EQ(form->tbLEDLight->Min(), 50);
    EXPECT_EQ(form->tbLEDLight->Max(), 254);
    EXPECT_EQ(form->tbLEDLight->Position(), 254);
    EXPECT_TRUE(form->RbHandLamp->Checked());
    EXPECT_FALSE(form->RbAutoLamp->Checked());

    struct TimerState {
        TTimer* Timer;
        DWORD Interval;
    };
    // Intervals are in milliseconds, so 80 gives at most 12.5 ticks a second. All three timers are
    // off in a newly built form, and nothing ticks until code enables them.
    for (const TimerState& t : {TimerState{form->timerLive, 80}, TimerState{form->JoyStickTimer, 200},
                                TimerState{form->PedalTm, 250}}) {
        EXPECT_EQ(t.Timer->Interval(), t.Interval) << t.Timer->Name().c_str();
        EXPECT_FALSE(t.Timer->Enabled()) << t.Timer->Name().c_str();
    }

    // The entries are padded to three characters, and their order carries the factor: index 0 is "
    // 1X" and index 9 is "10X", so the factor is the index plus one.
    std::vector<std::string> zoom;
    for (int i = 0; i < form->cbZoom->Items()->Count(); ++i)
        zoom.push_back(form->cbZoom->Items()->Strings(i).c_str());
    EXPECT_EQ(zoom, (std::vector<std::string>{" 1X", " 2X", " 3X", " 4X", " 5X", " 6X", " 7X", " 8X", " 9X",
                                              "10X", "11X", "12X"}));
    EXPECT_FALSE(form->cbZoom->Visible());

    EXPECT_EQ(form->ObjectStringGrid->ColCount(), 4);
    EXPECT_EQ(form->ObjectStringGrid->RowCount(), 20);
    // With no fixed columns or rows, cell (0, 0) is an ordinary cell and not a heading.
    EXPECT_EQ(form->ObjectStringGrid->FixedCols(), 0);
    EXPECT_EQ(form->ObjectStringGrid->FixedRows(), 0);

    EXPECT_FALSE(form->RadioGroupCall->Visible());
    EXPECT_FALSE(form->Windows->Visible());
    EXPECT_FALSE(form->W_SPC->Enabled());
    EXPECT_FALSE(form->LanguageMenu->Visible());
    EXPECT_FALSE(form->LanguageMenu->Enabled());
    EXPECT_TRUE(form->L_English->RadioItem());
    // The check mark and the visibility are separate states: this item is ticked although the
    // operator cannot see it.
    EXPECT_TRUE(form->P_PlotRealObject->Checked());
    EXPECT_FALSE(form->P_PlotRealObject->Visible());
    EXPECT_TRUE(form->G_ShowCrossMark->Checked());
    EXPECT_FALSE(form->T_RePan->Enabled());
    EXPECT_FALSE(form->Btn_RePan->Enabled());
    EXPECT_EQ(form->T_CoorSetup->GroupIndex(), 1);
    // The call mode's button works once shown; the Image menu switches it.
    EXPECT_FALSE(form->Btn_bCall->Visible());
    EXPECT_TRUE(form->Btn_bCall->Enabled());
    EXPECT_EQ(form->Btn_bCall->Style(), tbsCheck);
    EXPECT_TRUE(form->P_CallSwitch->Visible());
    EXPECT_TRUE(form->Btn_CMMPointPoint->Visible());
    EXPECT_FALSE(form->tbImage->Visible());
    EXPECT_FALSE(form->ToolBar1->Visible());
    // The measuring-program page shows only its Inspection sheet.
    EXPECT_TRUE(form->PageControl2->Visible());
    // The active page must be the sheet whose tab is visible; the other sheets checked below have
    // their tabs hidden.
    EXPECT_EQ(form->PageControl2->ActivePage(), form->tsCNC_AutoInspection);
    EXPECT_TRUE(form->tsCNC_AutoInspection->TabVisible());
    EXPECT_EQ(form->tsCNC_AutoInspection->Caption(), AnsiString("Inspection"));
    EXPECT_FALSE(form->tsCNC_AutoScan->TabVisible());
    EXPECT_FALSE(form->tsBrightness->TabVisible());
    EXPECT_FALSE(form->Panel2->Visible());
    EXPECT_FALSE(form->SpeedButton5->Visible());
    EXPECT_FALSE(form->SpeedButton5->Enabled());
    EXPECT_FALSE(form->sbFocusSection->Visible());
    EXPECT_EQ(form->sbFocusSection->Max(), 2000);

    EXPECT_EQ(form->PageControl1->TabPosition(), tpRight);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TS_Image);
    EXPECT_EQ(form->PageControl1->PageCount(), 3);
    EXPECT_EQ(form->Panel1->DragKind(), dkDock);
    EXPECT_EQ(form->Panel1->DragMode(), dmAutomatic);

    EXPECT_EQ(form->InspectImg->Width(), 495);
    EXPECT_EQ(form->InspectImg->Height(), 414);
    EXPECT_EQ(form->InspectionBackImage1->BoundsRect(), form->InspectImg->BoundsRect());
    EXPECT_EQ(form->imageRawImage->Width(), 640);
    EXPECT_EQ(form->imageRawImage->Height(), 480);

    EXPECT_EQ(form->tbCoor->Style(), tbsDropDown);
    EXPECT_EQ(form->tbCoor->DropdownMenu(), form->PopupMenuCoor);
    EXPECT_EQ(form->PopupMenuCoor->Images(), form->ImageListCoor);
    EXPECT_EQ(form->ObjectTreeView->PopupMenu(), form->PopupMenu1);

    EXPECT_TRUE(form->ListBox1->Visible());
    EXPECT_EQ(form->ListBox1->Parent(), form->tsCNC_AutoInspection);
    // Room for at least twelve lines: 12 items of 13 pixels need 156 pixels, and the item height
    // checked next is the 13 used here.
    EXPECT_GE(form->ListBox1->Height(), 12 * 13);
    EXPECT_EQ(form->ListBox1->ItemHeight(), 13);
    EXPECT_EQ(form->ListBox1->Items()->Count(), 1);
}

TEST_F(MainFormTest, CheckBoxTreeLiesOnTheObjectTreeInTheSamePlace)
{
    EXPECT_EQ(form->ObjectXTreeView->Parent(), form->ScrollBox2);
    EXPECT_EQ(form->ObjectTreeView->Parent(), form->ScrollBox2);
    EXPECT_EQ(form->ObjectXTreeView->BoundsRect(), form->ObjectTreeView->BoundsRect());
    EXPECT_TRUE(form->ObjectTreeView->Visible());
    EXPECT_TRUE(form->ObjectXTreeView->Visible());
    // Both start at -1, so a check box tree that is not found fails the comparison below. Controls
    // are listed from back to front, so the higher index is the one that lies on top.
    int tree = -1, xtree = -1;
    for (int i = 0; i < form->ScrollBox2->ControlCount(); ++i) {
        if (form->ScrollBox2->Controls(i) == form->ObjectTreeView)
            tree = i;
        if (form->ScrollBox2->Controls(i) == form->ObjectXTreeView)
            xtree = i;
    }
    EXPECT_LT(tree, xtree);
}

TEST_F(MainFormTest, DialogFiltersAreThoseOfTheirFiles)
{
    struct Filter {
        TOpenDialog* Dialog;
        const char* Text;
    };
    // A filter is a chain of pairs, the text shown and then the pattern, all separated by bars.
    // This one holds two pairs, so the dialog offers two choices.
    const char* project = "Project File(*.vmf)|*.vmf|All Files(*.*)|*.*";
    const char* program = "Auto Inspection Files(*.amf)|*.amf|All Files(*.*)|*.*";
    const char* compensation = "Project File(*.ocf)|*.ocf|All Files(*.*)|*.*";
    const Filter filters[] = {
        {form->OpenDialog1, project},
        {form->SaveDialog1, project},
        {form->SaveDialog2, "DXF File(*.dxf)|*.dxf|All Files(*.*)|*.*"},
        {form->OpenDialogDXF, "dxf file(*.dxf)|*.dxf"},
        {form->OpenDialog2, "(*.clf)|*.clf"},
        {form->SaveDialog3, "(*.clf)|*.clf"},
        {form->OpticalCpOpenDlg, compensation},
        {form->OpticalCpSaveDlg, compensation},
        {form->SaveDialog4, program},
        {form->AIOpenDialog1, program},
        {form->SavePictureDialog1, "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"},
        {form->OpenPictureDialog1, "Bitmaps (*.bmp)|*.bmp"},
    };
    for (const Filter& f : filters)
        EXPECT_EQ(std::string(f.Dialog->Filter().c_str()), f.Text) << f.Dialog->Name().c_str();
    // The default extension is added to a file name typed without one; the project dialog has none
    // set.
    EXPECT_EQ(std::string(form->SavePictureDialog1->DefaultExt().c_str()), "bmp");
    EXPECT_EQ(std::string(form->OpenDialog1->DefaultExt().c_str()), "");
}

TEST_F(MainFormTest, ShortcutsReachTheFirstItemInMenuOrderHiddenOnesToo)
{
    std::vector<std::string> ran;
    // CCDSetup1 and userinterfase are expected in no case below. They record too, so that a
    // shortcut that reached one of them would show its name in ran.
    for (TMenuItem* item : {form->P_CCDSetup, form->CCDSetup1, form->UISetup, form->userinterfase, form->Exit,
                            form->New})
        item->OnClick = [&ran, item](TObject*) { ran.push_back(item->Name().c_str()); };
    // Qt delivers shortcuts only within a shown, active window, so the form has to be on screen
    // before any key is pressed.
    form->Show();
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Item;
    };
    const Case cases[] = {
        {Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "P_CCDSetup"},
        {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, "UISetup"},
        {Qt::Key_Escape, Qt::NoModifier, "Exit"},
        {Qt::Key_N, Qt::ControlModifier, "New"},
    };
    for (const Case& c : cases) {
        ran.clear();
        // The operator presses the keys while the object tree has the focus.
        op::Key(form->ObjectXTreeView->Widget(), c.Key, c.Modifiers);
        // The whole list is compared, so a key that runs two items fails just as one that runs
        // none.
        EXPECT_EQ(ran, std::vector<std::string>{c.Item}) << c.Item;
    }
    EXPECT_FALSE(form->P_CCDSetup->Visible());
    EXPECT_FALSE(form->UISetup->Visible());
}

TEST_F(MainFormTest, PanelMainFillsTheClientAreaAboveTheStatusBar)
{
    EXPECT_EQ(form->Width(), 1160);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    // The bounds are set without showing the form, so the aligned children must follow a resize
    // even while it is hidden.
    form->SetBounds(0, 0, 1400, 900);
    EXPECT_EQ(form->PanelMain->Width(), 1400);
    EXPECT_EQ(form->StatusBar1->Width(), 1400);
    // The status bar starts exactly where the panel ends, with neither a gap nor an overlap.
    EXPECT_EQ(form->StatusBar1->Top(), form->PanelMain->Top() + form->PanelMain->Height());
    EXPECT_GT(form->PanelMain->Height(), 773);
}

// The pictures of ImageList3 lean the way their arrows point: the arrow
// head carries more ink than the shaft's far end.
TEST_F(MainFormTest, GuideArrowsPointTheirWaysInOrder)
{
    ASSERT_EQ(form->ImageList3->Count(), 9);
    EXPECT_EQ(form->ImageList3->Width(), 32);
    EXPECT_EQ(form->ImageList3->Height(), 32);
    struct Way {
        int Dx, Dy;
    };
    // The order is clockwise from up, with y growing downwards: index 0 is up, 2 right, 4 down, 6
    // left, and the odd ones are the diagonals. Index 8 points nowhere and must be balanced on
    // both axes.
    const Way ways[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, 0}};
    for (int i = 0; i < 9; ++i) {
        const QImage* picture = form->ImageList3->Picture(i);
        ASSERT_NE(picture, nullptr);
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x)
                if (qAlpha(picture->pixel(x, y)) > 0) {
                    // Sums the offsets from the centre of every pixel that is not fully
                    // transparent, each counting the same whatever its opacity. A pixel at (20,
                    // 10) adds 4 to sx and -6 to sy.
                    sx += x - 16;
                    sy += y - 16;
                    ++n;
                }
        // An empty picture would make the mean below a division by zero.
        ASSERT_GT(n, 0) << i;
        const double cx = sx / n, cy = sy / n;
        SCOPED_TRACE("picture " + std::to_string(i));
        // The arrows are drawn about the picture's centre pixel (16, 16).
        const auto leans = [](double c, int d) { return d == 0 ? std::abs(c) < 1.0 : c * d > 2.0; };
        // On an axis with direction 0 the mean must stay within one pixel of the centre; otherwise
        // it must lie more than two pixels to the right side. For up, Dy is -1: a cy of -3 gives 3
        // and passes, while a cy of 3 gives -3 and fails. A diagonal has to lean on both axes.
        EXPECT_TRUE(leans(cx, ways[i].Dx)) << cx;
        EXPECT_TRUE(leans(cy, ways[i].Dy)) << cy;
    }
}

TEST_F(MainFormTest, MenuItemsShowThePictureTheyName)
{
    // Counts the rows actually checked, so that the test cannot pass merely because no row of the
    // layout names a picture.
    int pictured = 0;
    for (const TLayoutRegion& region : MainFormLayout())
        for (const TLayoutRow& row : region.Rows)
            if (row.Kind == TLayoutKind::MenuItem && row.ImageIndex >= 0) {
                auto* item = static_cast<TMenuItem*>(Named(row.Name));
                // The icon is read from the Qt action, which is what the menu draws, so an index
                // that never reached the action fails here.
                EXPECT_FALSE(item->Action()->icon().isNull()) << row.Name;
                ++pictured;
            }
    EXPECT_GT(pictured, 0);
    EXPECT_EQ(form->File->SubMenuImages(), form->ImageListFile);
    EXPECT_EQ(form->Coordinate->SubMenuImages(), form->ImageListCoor);
}

TEST_F(MainFormTest, ToolBarsShowAPictureForEveryButtonImage)
{
    for (TToolBar* bar : {form->tbGeoBasic, form->tbGeo, form->tbImage}) {
        auto* images = static_cast<TCustomImageList*>(bar->Images());
        ASSERT_NE(images, nullptr);
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            // A negative index means that the button names no picture, so there is nothing to look
            // up.
            if (b->ImageIndex() < 0)
                continue;
            const QImage* picture = images->Picture(b->ImageIndex());
            ASSERT_NE(picture, nullptr) << b->Name().c_str();
            // A picture can exist and still be wholly transparent, so one pixel with some opacity
            // is looked for. Both loops test ink and stop at the first one found.
            bool ink = false;
            for (int y = 0; y < picture->height() && !ink; ++y)
                for (int x = 0; x < picture->width() && !ink; ++x)
                    ink = qAlpha(picture->pixel(x, y)) > 0;
            EXPECT_TRUE(ink) << b->Name().c_str() << " shows an empty picture";
        }
    }
    EXPECT_EQ(form->ImageListGeo48->Width(), 48);
    EXPECT_EQ(form->tbGeo->ButtonWidth(), 55);
    EXPECT_EQ(form->tbGeo->ButtonHeight(), 54);
    EXPECT_EQ(form->tbImage->ButtonWidth(), 39);
}

}  // namespace
