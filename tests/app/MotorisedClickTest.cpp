// The middle click on the feature view of a motorised machine: the stage
// moves to the drawing point clicked, then the click goes on to the
// document. The main window over the simulated machine: a motion card that
// drives the stage and the USB counter that reads it through the scales.
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "drivers/korrin/Korrin.h"
#include "drivers/vandrel/Vandrel.h"
#include "geometry/ViewSettings.h"
#include "machine/CorvaneMotionCard.h"
#include "machine/TarsinUsbCounter.h"
#include "platform/sim/SimMachine.h"
#include "reports/ShapeFm.h"
#include "texts/VmMessage.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MotorisedClickTest : public ::testing::Test {
protected:
    MotorisedClickTest()
    {
        ResetViewSettings();
        saved_ = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        SimMachine::Instance().Reset();
        // The counters read 0 at power-up; zeroing clears what an earlier
        // test left in the counter library.
        if (zelOpenSession_SCALE() != 0) {
            zel_X_Zero();
            zel_Y_Zero();
            zel_Z_Zero();
            zelCloseSession_SCALE();
        }
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.CounterCard = std::make_unique<TTarsinUsbCounter>();
        f.MotionCard = std::make_unique<TCorvaneMotionCard>();
        f.CNC.CounterCard = f.CounterCard.get();
        f.CNC.MotionCard = f.MotionCard.get();
        f.CNC.CardType = 1;
        f.CNC.Motorised = true;  // the test's machine is motorised
        EXPECT_TRUE(f.CNC.Open());
        TImgPoint p;
        p.X = 5;
        p.Y = 5;
        f.GeometricSet.AddImageElement(&p);
        shape_.Document = &f.GeometricSet;
        ShapeFm = &shape_;
        // 0.01 per pixel with the drawing's (0, 3) at pixel (0, 0): pixel
        // (100, 100) is the drawing point (1, 2).
        ViewScale = 0.01;
        f.GeometricSet.Grid.SetOriginWorld(0.0, 3.0);
        f.CounterCard->InchDisplay = true;
    }
    ~MotorisedClickTest() override
    {
        ShapeFm = nullptr;
        form.reset();
        for (uint8_t board = 0; board < 16; ++board)
            CorvaneMotDevClose(board);
        SimMachine::Instance().Reset();
        ResetViewSettings();
        VmMessage->SetLanguage(saved_);
    }
    void MiddleClick(QPoint p) { op::Click(form->InspectImg->Widget(), p, Qt::MiddleButton); }

    TempFolder folder_;
    DravoHome home_{folder_.Path()};
    std::unique_ptr<TMainForm> form;

private:
    TShapeFm shape_{nullptr};
    unsigned char saved_ = TVmMessage::English;
};

TEST_F(MotorisedClickTest, TheStageGoesToTheClickedDrawingPointInMillimetresThenTheClickGoesOn)
{
    const double z = form->CounterCard->Readout(2);
    bool busyDuringMove = false;
    QTimer::singleShot(0, [&] { busyDuringMove = form->ImageBusy; });
    MiddleClick(QPoint(100, 100));
    EXPECT_TRUE(busyDuringMove);
    EXPECT_FALSE(form->ImageBusy);
    EXPECT_NEAR(form->CounterCard->Readout(0), 25.4, 0.005);
    EXPECT_NEAR(form->CounterCard->Readout(1), 50.8, 0.005);
    EXPECT_NEAR(form->CounterCard->Readout(2), z, 0.005);
    EXPECT_EQ(ShapeFm->CurrentElement, form->GeometricSet.Elements[0].get()) << "the click reached the rest";
}

TEST_F(MotorisedClickTest, WhileAnAxisMovesTheClickDoesNothing)
{
    ASSERT_TRUE(form->MotionCard->JogAxis(0, 0));
    ASSERT_FALSE(form->MotionCard->AreAxesIdle());
    const double y = form->CounterCard->Readout(1);
    MiddleClick(QPoint(100, 100));
    form->MotionCard->StopAll();
    EXPECT_NEAR(form->CounterCard->Readout(1), y, 0.005);
    EXPECT_EQ(ShapeFm->CurrentElement, nullptr);
}

TEST_F(MotorisedClickTest, WithoutTheMotorisedModeTheMiddleClickMovesNothing)
{
    form->CNC.Motorised = false;
    const double x = form->CounterCard->Readout(0);
    MiddleClick(QPoint(100, 100));
    EXPECT_NEAR(form->CounterCard->Readout(0), x, 0.005);
    EXPECT_EQ(ShapeFm->CurrentElement, form->GeometricSet.Elements[0].get());
}

}  // namespace
