// The call mode on the main window, through the bound events: the Image
// menu's switch and Btn_bCall, and the operator's right presses on the
// feature view, which pick elements for a relation instead of reaching the
// chosen construction tool. The points P0 (0, 0) and P1 (6, 8), the line
// L2 (0, -5)-(10, -5) and the point P3 (2, -8).
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "construct/CombineImageElement.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CallModeTest : public ::testing::Test {
protected:
    CallModeTest()
    {
        ResetViewSettings();
        savedLanguage_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        Responder().Reset();
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->PageControl1->SetActivePage(form->TS_Geometric);
        form->BindDocumentViews();
        form->BindMeasuringObject();
        // 0.01 mm a pixel of the live image: the relations snap within 0.1 mm.
        double* a = form->Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[4] = 0.01;
        AddPoint(0, 0);
        AddPoint(6, 8);
        TImgLine line;
        line.Start.X = 0;
        line.Start.Y = -5;
        line.End.X = 10;
        line.End.Y = -5;
        Doc().AddImageElement(&line);
        AddPoint(2, -8);
    }
    ~CallModeTest() override
    {
        form.reset();
        Responder().Reset();
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage_);
    }

    void AddPoint(double x, double y)
    {
        TImgPoint p;
        p.X = x;
        p.Y = y;
        Doc().AddImageElement(&p);
    }
    TGeometricSet& Doc() { return form->GeometricSet; }
    TCombineImageElement& Builder() { return form->CombineImageElement; }
    QWidget* View() { return form->InspectImg->Widget(); }
    std::string SwitchCaption() { return form->P_CallSwitch->Caption().str(); }

    // A pixel of element i on the pick picture.
    QPoint PixelOf(int i)
    {
        TCanvas* back = form->InspectionBackImage1->Canvas();
        for (int y = 0; y < form->InspectionBackImage1->Height(); ++y)
            for (int x = 0; x < form->InspectionBackImage1->Width(); ++x)
                if (back->Pixels(x, y) == i) return QPoint(x, y);
        ADD_FAILURE() << "element " << i << " is not on the pick picture";
        return QPoint(0, 0);
    }
    void Move(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    // The feature view's pixel of a machine point.
    QPoint PixelAt(double x, double y)
    {
        TPoint2D p;
        p.SetX(x);
        p.SetY(y);
        p.WorldToPixel(Doc().Grid);
        return QPoint(p.GetPixelX(), p.GetPixelY());
    }
    // The mouse over element i, which the view highlights, then a press and
    // release of the button at the machine point (x, y).
    void PressAt(int i, double x, double y, Qt::MouseButton button = Qt::RightButton)
    {
        Move(PixelOf(i));
        ASSERT_EQ(PickedElementIndex, i);
        const QPoint at = PixelAt(x, y);
        op::Press(View(), at, button);
        op::Release(View(), at, button);
    }
    TLine& LineAt(size_t i)
    {
        auto* line = dynamic_cast<TLine*>(Doc().Elements.at(i).get());
        EXPECT_NE(line, nullptr) << i;
        static TLine none;
        return line ? *line : none;
    }

    std::unique_ptr<TMainForm> form;
    int savedLanguage_ = 0;
};

TEST_F(CallModeTest, TheSwitchAndItsButtonSetTheModeRelabelAndDropTheHeldPick)
{
    TMainForm& f = *form;
    EXPECT_FALSE(f.CallMode);
    f.MeasureUI.PickDocumentElement(0, false, TImgPoint());
    f.RadioGroupCall->SetVisible(true);

    f.P_CallSwitch->Click();
    EXPECT_TRUE(f.Btn_bCall->Down());
    EXPECT_TRUE(f.CallMode);
    EXPECT_EQ(SwitchCaption(), "Disable Callout Input ");
    EXPECT_EQ(Builder().Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());

    f.MeasureUI.PickDocumentElement(0, false, TImgPoint());
    f.RadioGroupCall->SetVisible(true);
    f.P_CallSwitch->Click();
    EXPECT_FALSE(f.Btn_bCall->Down());
    EXPECT_FALSE(f.CallMode);
    EXPECT_EQ(SwitchCaption(), "Enable Callout Input");
    EXPECT_EQ(Builder().Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());

    // The button itself, once shown, toggles and switches the same way.
    f.Btn_bCall->SetVisible(true);
    f.Btn_bCall->MouseClick(1, 1);
    EXPECT_TRUE(f.Btn_bCall->Down());
    EXPECT_TRUE(f.CallMode);
    EXPECT_EQ(SwitchCaption(), "Disable Callout Input ");
    f.Btn_bCall->MouseClick(1, 1);
    EXPECT_FALSE(f.CallMode);
    EXPECT_EQ(SwitchCaption(), "Enable Callout Input");

    // New drops a held pick of the old document too.
    f.MeasureUI.PickDocumentElement(1, false, TImgPoint());
    f.RadioGroupCall->SetVisible(true);
    Responder().Answer(IDNO);  // not saved
    f.New->Click();
    EXPECT_TRUE(Doc().Elements.empty());
    EXPECT_EQ(Builder().Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());
}

TEST_F(CallModeTest, RightPressesOnTheFeatureViewPickInsteadOfRunningTheTool)
{
    TMainForm& f = *form;
    f.Btn_LineMidPoint->Click();
    f.P_CallSwitch->Click();
    ASSERT_TRUE(f.CallMode);

    // The line picked away from its ends and middle: the group offers its
    // choices, the tool adds no mid point.
    PressAt(2, 7.5, -5);
    ASSERT_EQ(Builder().Count(), 1);
    EXPECT_EQ(Builder().PickedElements[0].ElementIndex, 2);
    EXPECT_TRUE(f.RadioGroupCall->Visible());
    EXPECT_EQ(Doc().Elements.size(), 4u);
    // The pick point is the pressed pixel in machine millimetres.
    const TImgPoint pick = Builder().PickedElements[0].PickPoint;
    EXPECT_NEAR(pick.X, 7.5, 1.5 * ViewScale);
    EXPECT_NEAR(pick.Y, -5, 1.5 * ViewScale);

    // P3 second: its distance to the line, a line of length 3.
    PressAt(3, 2, -8);
    ASSERT_EQ(Doc().Elements.size(), 5u);
    EXPECT_NEAR(LineAt(4).GetLength(), 3, 1e-9);
    EXPECT_EQ(Builder().Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());

    // A press that names no element adds nothing and keeps a held pick.
    PickedElementIndex = 99;
    op::Press(View(), PixelAt(6, 8), Qt::RightButton);
    EXPECT_EQ(Builder().Count(), 0);
    EXPECT_FALSE(f.RadioGroupCall->Visible());
    PressAt(1, 6, 8);
    PickedElementIndex = 99;
    op::Press(View(), PixelAt(6, 8), Qt::RightButton);
    EXPECT_EQ(Builder().Count(), 1);
    EXPECT_TRUE(f.RadioGroupCall->Visible());
    EXPECT_EQ(Doc().Elements.size(), 5u);
    f.RadioGroupCall->ButtonClicked(0);  // "Clear"
    EXPECT_EQ(Builder().Count(), 0);

    // In a document in inches the pick point still comes in millimetres.
    Doc().InchFlag = true;
    PressAt(1, 6, 8);
    ASSERT_EQ(Builder().Count(), 1);
    EXPECT_NEAR(Builder().PickedElements[0].PickPoint.X, 6 * 25.4, 1.5 * 25.4 * ViewScale);
    EXPECT_NEAR(Builder().PickedElements[0].PickPoint.Y, 8 * 25.4, 1.5 * 25.4 * ViewScale);
    Doc().InchFlag = false;
    f.RadioGroupCall->ButtonClicked(0);

    // Two points: the line between them, its mid point at the mean of its ends.
    PressAt(0, 0, 0);
    PressAt(1, 6, 8);
    ASSERT_EQ(Doc().Elements.size(), 6u);
    TLine& between = LineAt(5);
    EXPECT_NEAR(between.GetLength(), 10, 1e-9);
    EXPECT_NEAR(between.GetMidPoint().GetX(), 3, 1e-9);
    EXPECT_NEAR(between.GetMidPoint().GetY(), 4, 1e-9);

    // A left press still selects.
    PressAt(2, 7.5, -5, Qt::LeftButton);
    EXPECT_EQ(Doc().CurrentIndex, 2);
    EXPECT_EQ(Builder().Count(), 0);

    // Out of call mode the right press reaches the tool: the line's mid point.
    f.P_CallSwitch->Click();
    PressAt(2, 7.5, -5);
    ASSERT_EQ(Doc().Elements.size(), 7u);
    auto* mid = dynamic_cast<TPoint2D*>(Doc().Elements[6].get());
    ASSERT_NE(mid, nullptr);
    EXPECT_NEAR(mid->GetX(), 5, 1e-9);
    EXPECT_NEAR(mid->GetY(), -5, 1e-9);
    EXPECT_EQ(Builder().Count(), 0);
}

}  // namespace
