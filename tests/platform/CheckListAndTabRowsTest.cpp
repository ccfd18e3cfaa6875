// Check-list boxes, page controls whose tabs wrap into rows, and modal forms
// that have only speed buttons.
#include "support/Operator.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"

#include <QListWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ControlsOnAForm : public ::testing::Test {
protected:
    // The form is shown before a test adds its controls, so they are created on a visible form.
    // The controls are locals of the test body and are destroyed before the fixture's form.
    ControlsOnAForm() { form.Show(); }
    TForm form{nullptr};
};

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

TEST_F(ControlsOnAForm, CheckListBoxKeepsATickPerLineAndReportsOnlyTheOperatorsTicks)
{
    TCheckListBox list(&form, &form);
    int clicks = 0;
    list.OnClickCheck = [&](TObject*) { ++clicks; };
    list.Items()->Add("Center X");
    list.Items()->Add("Center Y");
    list.Items()->Add("Area");
    auto* qt = static_cast<QListWidget*>(list.Widget());

    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.Checked(0));
    list.SetChecked(0, true);
    list.SetChecked(2, true);
    list.SetChecked(3, true);   // outside: ignored
    list.SetChecked(-1, true);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_TRUE(list.Checked(2));
    EXPECT_FALSE(list.Checked(3));
    EXPECT_EQ(qt->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(qt->item(1)->checkState(), Qt::Unchecked);
    // Ticks set by the program do not fire OnClickCheck, whether the line exists or not.
    EXPECT_EQ(clicks, 0);

    list.OperatorTicked(2);
    EXPECT_FALSE(list.Checked(2));
    EXPECT_EQ(qt->item(2)->checkState(), Qt::Unchecked);
    // The operator's click on the box as Qt reports it.
    qt->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(list.Checked(1));
    EXPECT_EQ(clicks, 2);

    // Ticks stay with their lines when the lines are drawn anew; a line
    // added starts unticked.
    list.SetItemHeight(18);
    list.Items()->Add("Position tolerance");
    EXPECT_TRUE(list.Checked(0));
    EXPECT_TRUE(list.Checked(1));
    // The new line takes index 3, the one SetChecked was given above while no such line existed.
    // That call was dropped, not kept for later.
    EXPECT_FALSE(list.Checked(3));
    EXPECT_EQ(qt->item(1)->checkState(), Qt::Checked);
    // Drawing the lines anew sets the check states in the Qt list again, and this must not be
    // taken for the operator's ticks.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsOnAForm, MultiLineTabsWrapSoEveryTabShowsInTheWidth)
{
    const char* captions[] = {"Point",        "Line",           "Circle", "Arc", "Ellipse", "BSpline",
                              "Regression Line", "Point Clouds", "Two Lines Intersection",
                              "The Avg. Distance of Two Lines", "Height"};
    TPageControl pages(&form, &form);
    pages.SetBounds(0, 0, 241, 397);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : captions) {
        auto* sheet = new TTabSheet(&form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(&pages);
        sheets.push_back(sheet);
    }
    // In single-line mode the tabs count as one row, even though eleven captions do not fit a
    // width of 241.
    EXPECT_EQ(pages.RowCount(), 1);
    EXPECT_FALSE(pages.MultiLine());

    pages.SetMultiLine(true);
    EXPECT_GT(pages.RowCount(), 1);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(captions[i]);
        const TRect r = pages.TabRect(i);
        EXPECT_GT(r.Right - r.Left, 0);
        EXPECT_GE(r.Left, 0);
        EXPECT_LE(r.Right, 241);
        // Each tab is compared with those before it, so every pair is looked at once.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, pages.TabRect(j))) << captions[j];
    }
    // The page stands below the rows.
    const TRect last = pages.TabRect(10);
    EXPECT_GE(sheets[0]->Widget()->parentWidget()->geometry().top(), last.Bottom);

    int changes = 0;
    pages.OnChange = [&](TObject*) { ++changes; };
    const TRect height = pages.TabRect(10);
    const QPoint centre((height.Left + height.Right) / 2, (height.Top + height.Bottom) / 2);
    // The rows are drawn by a child widget of the page control. The click has to go to that child,
    // in its own coordinates, so the centre is mapped before it is sent.
    QWidget* rows = pages.Widget()->childAt(centre);
    ASSERT_NE(rows, nullptr);
    op::Click(rows, rows->mapFrom(pages.Widget(), centre));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages.ActivePage(), sheets[10]);
    pages.SetActivePageIndex(0);
    // OnChange reports the operator's choice of a tab; a page set by the program leaves the count
    // at 1.
    EXPECT_EQ(changes, 1);

    // A hidden tab takes no place; fixed sizes give every tab the same box.
    sheets[3]->SetTabVisible(false);
    EXPECT_EQ(pages.TabRect(3), TRect(0, 0, 0, 0));
    pages.SetTabWidth(70);
    pages.SetTabHeight(20);
    for (int i : {0, 4, 10}) {
        const TRect r = pages.TabRect(i);
        EXPECT_EQ(r.Right - r.Left, 70);
        EXPECT_EQ(r.Bottom - r.Top, 20);
    }
    // Three tabs take 210 of the 241 and a fourth would need 280. With one of the eleven hidden,
    // ten tabs fill rows of 3, 3, 3 and 1.
    EXPECT_EQ(pages.RowCount(), 4);  // three tabs of 70 in a row of 241

    pages.SetMultiLine(false);
    EXPECT_EQ(pages.RowCount(), 1);
}

TEST_F(ControlsOnAForm, TabsShowTheirSheetsPictureAndHint)
{
    TPageControl pages(&form, &form);
    TImageList images(&form);
    TBitmap strip;
    // The strip is twice as wide as it is high and gives two pictures, so the image index 1 used
    // below names the second.
    strip.SetSize(32, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(TRect(0, 0, 32, 16));
    images.Add(&strip, nullptr);
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(&pages);
    auto* plain = new TTabSheet(&form);
    plain->SetPageControl(&pages);
    auto* tabs = static_cast<QTabWidget*>(pages.Widget());

    sheet->SetImageIndex(1);
    // The index is set before there is an image list. It is kept, and the icon appears once
    // SetImages supplies the pictures.
    EXPECT_TRUE(tabs->tabIcon(0).isNull());  // no image list yet
    pages.SetImages(&images);
    EXPECT_EQ(pages.Images(), &images);
    EXPECT_EQ(sheet->ImageIndex(), 1);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_TRUE(tabs->tabIcon(1).isNull());

    sheet->SetHint("Measured points");
    // The hint alone shows nothing; it reaches the tab and the page only when ShowHint is on.
    EXPECT_TRUE(tabs->tabToolTip(0).isEmpty());
    sheet->SetShowHint(true);
    EXPECT_EQ(tabs->tabToolTip(0), "Measured points");
    EXPECT_EQ(sheet->Widget()->toolTip(), "Measured points");
}

TEST_F(ControlsOnAForm, ModalFormWithOnlySpeedButtonsIgnoresEnterAndEsc)
{
    TSpeedButton close(&form, &form);
    close.OnClick = [&](TObject*) { form.Close(); };
    // The answer runs while ShowModal is waiting, which is the only time the keys and the click
    // can reach the form as a modal one.
    Responder().AnswerWith([&](const TDialogRequest&) {
        op::Key(form.Widget(), Qt::Key_Return);
        op::Key(form.Widget(), Qt::Key_Escape);
        // With no default or cancel button on the form, neither key finds anything to press, so
        // the result is still unset and the form still open.
        EXPECT_EQ(form.ModalResult(), mrNone);
        EXPECT_TRUE(form.Visible());
        op::Click(close.Widget());
        return TDialogAnswer{};
    });
    // The click calls Close, which sets no result of its own choosing; a modal form closed this
    // way returns mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
}
