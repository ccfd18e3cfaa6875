// The main window started as the program's entry starts it, on the simulated
// machine with the live timer on the virtual clock: a fixture for tests that
// drive the running program as the operator does (presses on the live image
// as Qt mouse events, buttons and menus through their bound events, every
// box through the responder).
#pragma once

#include "MainWindowForms.h"
#include "support/DravoHome.h"
#include "machine/SimOperator.h"
#include "support/TempFolder.h"

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "geometry/ViewSettings.h"
#include "machine/Acquisitiondevice.h"
#include "machine/OpticalSetUpFm.h"
#include "machine/PlaneCabForm.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimTestPart.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class StartedMainWindow : public ::testing::Test {
protected:
    static constexpr int W = 640;
    static constexpr int H = 480;

    // The settings file's calibration for the simulated camera at zoom 0 as
    // the scales read it without a home search (each counts down from the
    // start position): 0.01 mm a pixel, image x against the reading's X,
    // image y with its Y.
    static constexpr const char* LinearMapping =
        "[CoeffLinear]\nCoeffLinear0=-0.01\nCoeffLinear1=0\nCoeffLinear2=3.225\nCoeffLinear3=0\n"
        "CoeffLinear4=0.01\nCoeffLinear5=-2.385\n";

    SimMachine& machine = SimMachine::Instance();

    StartedMainWindow()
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
    ~StartedMainWindow() override
    {
        Responder().Reset();
        ForgetTheMainWindowForms();
        UseVirtualClock(savedVirtualClock);
        ResetViewSettings();
        VmMessage = savedTable;
        machine.Reset();
    }

    // The settings file written (none when empty), then the forms created and
    // the main window shown as the program's entry makes them.
    TMainForm& CreateAndShow(const std::string& settings)
    {
        if (!settings.empty()) TempFolder::Write(ProgramSettingsFileName().str(), settings);
        Application->CreateForm(MainForm);
        Application->CreateForm(AcquisitionDeviceForm);
        Application->CreateForm(OpticalSetUpFm);
        Application->CreateForm(PlaneCabForm);
        ShowMainWindow();
        return *MainForm;
    }
    // The main window shown. The live timer's first tick comes after the show
    // handler, from the message loop, as in the program: a wait on the
    // virtual clock while the window is shown (the grabber settling) runs no
    // live tick.
    static void ShowMainWindow()
    {
        const bool live = MainForm->timerLive->Enabled();
        MainForm->timerLive->SetEnabled(false);
        MainForm->Show();
        MainForm->timerLive->SetEnabled(live);
    }
    TMainForm& Form() { return *MainForm; }
    // One interval of the live timer.
    void Tick() { AdvanceVirtualClock(150); }

    // The stage to the machine position (x, y) and one tick, which grabs the
    // camera's frame there.
    void MoveStage(double x, double y)
    {
        machine.SetPosition(SimAxis::X, x);
        machine.SetPosition(SimAxis::Y, y);
        Tick();
    }
    // Where a machine point lies in the frame of the present stage position.
    QPoint At(double x, double y) const
    {
        SimCameraView view;
        view.Stage = SimPosition{machine.Position(SimAxis::X), machine.Position(SimAxis::Y), 0.0};
        const SimImagePoint p = SimCamera::MachineToImage(x, y, view, W, H);
        return QPoint(static_cast<int>(std::lround(p.U)), static_cast<int>(std::lround(p.V)));
    }
    QWidget* Live() { return Form().imageRawImage->Widget(); }
    std::vector<std::unique_ptr<TElement>>& Elements() { return Form().GeometricSet.Elements; }

    // A feature of the simulated part by its name.
    static const SimFeature& Feature(const char* name)
    {
        static const SimFeature none{};
        const SimFeature* feature = SimTestPart::Find(name);
        EXPECT_NE(feature, nullptr) << name;
        return feature ? *feature : none;
    }
    // The start-up's home question answered with Yes, the operator at the
    // stage moving each axis across its reference mark as the program asks.
    void AnswerHomeSearch()
    {
        TMainForm& f = Form();
        {
            SimOperator atTheStage(machine, *f.CounterCard);
            Responder().Answer(IDYES);
            atTheStage.AnswerPrompts(4);
            for (int i = 0; i < 4; ++i) Tick();
        }
        ASSERT_GE(Texts().size(), 5u);
        EXPECT_EQ(Texts()[0], " Search Home!!");
        EXPECT_EQ(Texts()[4], "Set Y axis completed!!");
        ASSERT_TRUE(f.P_Camera->Checked());
    }
    // The texts of the boxes shown so far, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TDialogRecord& r : Responder().Shown()) texts.push_back(r.Request.Text.str());
        return texts;
    }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    TVmMessage table{TVmMessage::English};
    TVmMessage* savedTable = VmMessage;
    // The clock the test found, put back after it.
    bool savedVirtualClock = VirtualClockInUse();
};
