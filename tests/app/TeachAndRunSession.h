// The started main window of the teach-and-run session: the simulated
// operator's home search, the linear calibration from the menu, the gauging
// and object tools pressed on the live image, picks on the feature view and
// the six steps the session teaches. Shared by the tests that drive the
// running program as the operator does.
#pragma once

#include "StartedMainWindow.h"

#include "support/Operator.h"
#include "machine/SimOperator.h"
#include "support/TempFolder.h"

#include "app/CoorSetupFm.h"
#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "commands/DistanceMethodFm.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/RegressionLine.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TeachAndRunSession : public StartedMainWindow {
protected:
    // Created and shown as the program's entry makes the forms.
    TMainForm& Start() { return CreateAndShow(settings); }
    TAutoInspection& Program() { return Form().AutoInspection; }
    std::string Line(int i) { return Form().ListBox1->Items()->Strings(i).str(); }
    static TStandardValue_Tolerance& Diameter(TElement& circle)
    {
        return dynamic_cast<TCircle&>(circle).Tolerances[TCircle::DiameterTolerance];
    }

    // The reference search with the simulated operator at the stage, then
    // the linear calibration from the menu on "Calibration R1" seen at five
    // stage positions.
    void HomeAndCalibrate()
    {
        TMainForm& f = Form();
        AnswerHomeSearch();
        if (::testing::Test::HasFatalFailure()) return;

        Responder().Answer(IDYES);
        f.C_LinearCalibration->Click();
        EXPECT_EQ(Texts().back(), "Calibrate?");
        ASSERT_TRUE(f.Calibrate.Calibrating);
        const SimFeature& target = Feature("Calibration R1");
        const double offsets[][2] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.5, 0.5}};
        for (const auto& o : offsets) {
            MoveStage(target.X + o[0], target.Y + o[1]);
            op::Click(Live(), At(target.X, target.Y));
        }
        Responder().Answer(IDOK);
        op::Click(Live(), QPoint(W / 2, H / 2), Qt::RightButton);
        EXPECT_EQ(Texts().back(), "Calibration suceed");
        ASSERT_FALSE(f.Calibrate.Calibrating);
    }
    // Element i clicked on the feature view, then its diameter's nominal and
    // upper tolerance typed into the tolerance window, each with Enter.
    void SetDiameterTolerance(int i, const std::string& nominal, const std::string& tolerance)
    {
        TMainForm& f = Form();
        f.PageControl1->SetActivePage(f.TS_Geometric);
        const QPoint p = PixelOf(i);
        Hover(p);
        op::Click(FeatureView(), p);
        f.PageControl1->SetActivePage(f.TS_Image);
        ASSERT_EQ(ShapeFm->CurrentElement, Elements()[static_cast<size_t>(i)].get());
        TStringGrid* grid = ShapeFm->StringGrid1;
        for (const auto& [col, keys] : {std::pair{2, nominal}, std::pair{3, tolerance}}) {
            grid->ClickCell(col, 3);
            for (char k : keys) grid->KeyPress(k);
            WORD enter = VK_RETURN;
            grid->KeyDown(enter, TShiftState());
        }
    }
    // The picture of ImageList3 drawn at (x, y) of the live image; -1 when
    // none. A picture's white pixels are not drawn.
    int PictureAt(int x, int y)
    {
        TImageList* pictures = Form().ImageList3;
        for (int index = 0; index < pictures->Count(); ++index) {
            TBitmap picture;
            if (!pictures->GetBitmap(index, &picture)) continue;
            bool same = true;
            int compared = 0;
            for (int v = 0; v < 32 && same; ++v)
                for (int u = 0; u < 32 && same; ++u) {
                    const TColor c = picture.Canvas()->Pixels(u, v);
                    if (c == clWhite) continue;
                    ++compared;
                    same = Form().imageRawImage->Canvas()->Pixels(x + u, y + v) == c;
                }
            if (same && compared > 0) return index;
        }
        return -1;
    }
    QWidget* FeatureView() { return Form().InspectImg->Widget(); }

    // The start-up ticks up to the home search's question, answered.
    void PassStartUp(int answer)
    {
        Responder().Answer(answer);
        for (int i = 0; i < 4; ++i) Tick();
        ASSERT_FALSE(Responder().Shown().empty());
        EXPECT_EQ(Responder().Shown().back().Request.Text, " Search Home!!");
        ASSERT_TRUE(Form().P_Camera->Checked());
    }
    void ClickLearn() { Form().Btn_CNCAutoLearn->MouseClick(1, 1); }

    // Presses of a gauging tool's handles on points of the circle about
    // (x, y), then the right press that measures.
    void GaugeCircle(TToolButton* tool, double x, double y, double r)
    {
        tool->Click();
        for (double degrees : {0.0, 120.0, 240.0}) {
            const double a = degrees * M_PI / 180;
            op::Click(Live(), At(x + r * std::cos(a), y + r * std::sin(a)));
        }
        op::Click(Live(), At(x + r, y), Qt::RightButton);
    }
    // A pixel of element i on the feature view's pick picture.
    QPoint PixelOf(int i)
    {
        TCanvas* back = Form().InspectionBackImage1->Canvas();
        for (int y = 0; y < Form().InspectionBackImage1->Height(); ++y)
            for (int x = 0; x < Form().InspectionBackImage1->Width(); ++x)
                if (back->Pixels(x, y) == i) return QPoint(x, y);
        ADD_FAILURE() << "element " << i << " is not on the pick picture";
        return QPoint(0, 0);
    }
    void Hover(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, FeatureView()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(FeatureView(), &move);
    }
    // The mouse over element i of the feature view, then a right press.
    void PickOnFeatureView(int i)
    {
        const QPoint p = PixelOf(i);
        Hover(p);
        op::Click(FeatureView(), p, Qt::RightButton);
    }

    // The two circles: the gauging tool on "Hole R1.5", the object tool on
    // "Centre hole R1".
    void MeasureCircles()
    {
        TMainForm& f = Form();
        const SimFeature& hole = Feature("Hole R1.5");
        const SimFeature& centre = Feature("Centre hole R1");
        MoveStage(hole.X, hole.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
        MoveStage(centre.X, centre.Y);
        f.Btn_ObjectOfCircleMeasuring->Click();
        op::Click(Live(), At(centre.X, centre.Y));
    }
    // The centre distance of elements 0 and 1, picked on the feature view,
    // with the centre-to-centre line of the method dialog's diagram.
    void PickCentreDistance()
    {
        TMainForm& f = Form();
        f.PageControl1->SetActivePage(f.TS_Geometric);
        f.Btn_CenterToCenterDistance->Click();
        PickOnFeatureView(0);
        Responder().AnswerWith([](const TDialogRequest&) {
            op::Click(DistanceMethodFm->GeoImg->Widget(), QPoint(186, 166));
            DistanceMethodFm->Btn_OK->Click();
            return TDialogAnswer{};
        });
        PickOnFeatureView(1);
    }

    // The six steps: circles on "Hole R1.5" (gauging) and "Centre hole R1"
    // (object tool), a line on the plate's left edge, the centre distance of
    // the two circles and the part system from them on the feature view, a
    // circle on "Calibration R1".
    void TeachSixSteps()
    {
        TMainForm& f = Form();
        const SimFeature& hole = Feature("Hole R1.5");
        const SimFeature& centre = Feature("Centre hole R1");
        const SimFeature& target = Feature("Calibration R1");
        const double edge = SimTestPartLayout::PlateLeft;
        MoveStage(hole.X, hole.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
        ASSERT_EQ(Program().Steps.size(), 1u);
        MoveStage(centre.X, centre.Y);
        f.Btn_ObjectOfCircleMeasuring->Click();
        op::Click(Live(), At(centre.X, centre.Y));
        ASSERT_EQ(Program().Steps.size(), 2u);
        MoveStage(edge, centre.Y);
        f.Btn_ToolOfLineMeasuring->Click();
        op::Click(Live(), At(edge, centre.Y - 0.4));
        op::Click(Live(), At(edge, centre.Y + 0.4));
        op::Click(Live(), At(edge, centre.Y + 0.4), Qt::RightButton);
        ASSERT_EQ(Program().Steps.size(), 3u);

        PickCentreDistance();
        ASSERT_EQ(Program().Steps.size(), 4u);
        Responder().AnswerWith([](const TDialogRequest& request) {
            auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) op::Click(dialog->Btn_OK->Widget());
            return TDialogAnswer{};
        });
        f.T_2PointsFormX->Click();
        PickOnFeatureView(0);
        Responder().Answer(IDOK);
        PickOnFeatureView(1);
        ASSERT_EQ(Program().Steps.size(), 5u);
        f.PageControl1->SetActivePage(f.TS_Image);

        MoveStage(target.X, target.Y);
        GaugeCircle(f.Btn_ToolOfCircleMeasuring, target.X, target.Y, target.Radius);
    }

    std::string settings = LinearMapping;
};
