// The main window as the operator meets it on the simulated machine: the
// live image stays docked under a drag, the menus show in every language,
// the layout follows the window's size, and the element shown after a
// delete is the current one.
#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

class OperatorWindows : public ::testing::Test {
protected:
    static constexpr int W = 640;
    static constexpr int H = 480;
    static constexpr const char* LinearMapping =
        "[CoeffLinear]\nCoeffLinear0=-0.01\nCoeffLinear1=0\nCoeffLinear2=3.225\nCoeffLinear3=0\n"
        "CoeffLinear4=0.01\nCoeffLinear5=-2.385\n";

    SimMachine& machine = SimMachine::Instance();

    OperatorWindows()
    {
        VmMessage = &table;
        machine.Reset();
        ResetViewSettings();
        UseVirtualClock(true);
        ResetVirtualClock();
        LiveStartStep = 0;
        LiveStartCounting = true;
        LastStagePosition = TImgPoint();
        Responder().Reset();
    }
    ~OperatorWindows() override
    {
        Responder().Reset();
        Application->ResetForTest();
        MainForm = nullptr;
        AcquisitionDeviceForm = nullptr;
        UseVirtualClock(false);
        ResetViewSettings();
        VmMessage = savedTable;
        machine.Reset();
    }

    // Created and shown as the program's entry makes the forms, past the
    // start-up's home question (answered No).
    TMainForm& Start()
    {
        TempFolder::Write(ProgramSettingsFileName().str(), LinearMapping);
        Application->CreateForm(MainForm);
        Application->CreateForm(AcquisitionDeviceForm);
        MainForm->Show();
        Responder().Answer(IDNO);
        for (int i = 0; i < 4; ++i) Tick();
        EXPECT_TRUE(MainForm->P_Camera->Checked());
        return *MainForm;
    }
    TMainForm& Form() { return *MainForm; }
    void Tick() { AdvanceVirtualClock(150); }
    void MoveStage(double x, double y)
    {
        machine.SetPosition(SimAxis::X, x);
        machine.SetPosition(SimAxis::Y, y);
        Tick();
    }
    QPoint At(double x, double y) const
    {
        SimCameraView view;
        view.Stage = SimPosition{machine.Position(SimAxis::X), machine.Position(SimAxis::Y), 0.0};
        const SimImagePoint p = SimCamera::MachineToImage(x, y, view, W, H);
        return QPoint(static_cast<int>(std::lround(p.U)), static_cast<int>(std::lround(p.V)));
    }
    QWidget* Live() { return Form().imageRawImage->Widget(); }
    std::vector<std::unique_ptr<TElement>>& Elements() { return Form().GeometricSet.Elements; }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    TVmMessage table{TVmMessage::English};
    TVmMessage* savedTable = VmMessage;
};

TEST_F(OperatorWindows, Experiment)
{
    TMainForm& f = Start();
    QMenuBar* bar = f.MainFormMainMenu->Bar();
    for (int lang : {0, 1, 2}) {
        f.SetLanguage(lang);
        QApplication::processEvents();
        std::cout << "lang " << lang << " bar " << bar->width() << "x" << bar->height() << " visible " << bar->isVisible() << " hint " << bar->sizeHint().height() << " ext " << bar->actionGeometry(bar->actions().back()).height() << "\n";
        for (QAction* a : bar->actions())
            std::cout << "  [" << a->text().toStdString() << "] vis " << a->isVisible() << " geo " << bar->actionGeometry(a).x() << "," << bar->actionGeometry(a).width() << "\n";
    }
    std::cout << "form " << f.Width() << "x" << f.Height() << " state " << (int)f.WindowState() << " qt " << (int)f.Widget()->windowState() << " geo " << f.Widget()->geometry().width() << " panelmain " << f.PanelMain->Width() << "x" << f.PanelMain->Height() << "\n";
    f.Widget()->resize(1600, 1000);
    QApplication::processEvents();
    std::cout << "form " << f.Width() << "x" << f.Height() << " panelmain " << f.PanelMain->Width() << "x" << f.PanelMain->Height() << " status " << f.StatusBar1->Top() << "\n";
    std::cout << "scroll " << f.ScrollBox1->Width() << "x" << f.ScrollBox1->Height() << " client " << f.ScrollBox1->ClientWidth() << "x" << f.ScrollBox1->ClientHeight() << " img " << f.imageRawImage->Width() << "\n";
}

}  // namespace
