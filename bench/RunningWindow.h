// The main window of the run benchmarks, built as the start-up builds it
// on the simulated machine: the document's views and the measuring object
// bound, the simulated camera's calibration at zoom 0, the counter card of
// the default parameters opened on the simulated stage, the colour camera
// grabbing, and the measuring program bound to the document, the step list,
// the calibration, the live image and the stage. A benchmark puts its steps
// into the program, then Start runs it as the operator's Run does.
#pragma once

#include "app/LiveImage.h"
#include "app/MainForm.h"
#include "machine/CounterCardFactory.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TBenchRunningWindow {
    std::unique_ptr<TMainForm> form;
    // Machine position minus the card's reading: the scales count from where
    // the stage stood when the card was opened.
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The boxes the run showed, answered at once: a failing step's "Measuring
    // Failed" must end the case, not wait for a press.
    std::vector<std::string> ShownBoxes;

    // parameterFile: the machine parameter file's name in the temp folder.
    explicit TBenchRunningWindow(const std::string& parameterFile)
    {
        SimMachine::Instance().Reset();
        SimMachine::Instance().Camera().SetNoise(0.0);
        ShownBoxes.clear();
        Responder().Reset();
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            ShownBoxes.emplace_back(r.Text.c_str());
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        LiveStartStep = 4;
        LiveStartCounting = false;
        LastStagePosition = TImgPoint();
        form = std::make_unique<TMainForm>(nullptr);
        TMainForm& f = *form;
        f.BindDocumentViews();
        f.MeasureUI.SetRawImage(f.imageRawImage);
        f.BindMeasuringObject();
        f.MeasureUI.SetCNC(&f.CNC);
        f.CrossAxis.Image = f.imageRawImage;
        f.CrossAxis.Calibrate = &f.Calibrate;
        f.CNC.Motorised = false;
        f.imageRawImage->Picture()->Bitmap()->SetSize(640, 480);
        // The simulated camera at zoom 0: 0.01 mm a pixel, the stage reading
        // seen at the lens centre (322.5, 238.5), image y against machine Y.
        double* a = f.Calibrate.CoeffLinear.Data;
        for (int i = 0; i < 6; ++i) a[i] = 0.0;
        a[0] = 0.01, a[2] = -3.225, a[4] = -0.01, a[5] = 2.385;
        TIniFile parameters(AnsiString(QDir::tempPath().toStdString() + "/" + parameterFile));
        TCounterCardSetup setup = CreateCounterCard(parameters);
        if (setup.Card && setup.Card->Open(0.001f))
            f.CounterCard = std::move(setup.Card);
        if (f.CounterCard)
            for (bool& sign : f.CounterCard->AxisSign) sign = false;
        f.MeasureUI.CounterCard = f.CounterCard.get();
        if (f.CounterCard) {
            offsetX = SimMachine::Instance().Position(SimAxis::X) - f.CounterCard->Readout(0);
            offsetY = SimMachine::Instance().Position(SimAxis::Y) - f.CounterCard->Readout(1);
        }
        f.TenMoonsGrabber = std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1,
                                                               TDravoFrameGrabber::StandardNtsc, 1, 1, 1, nullptr);
        f.ActiveGrabber = f.TenMoonsGrabber.get();
        f.CurrentCamera = 1;
        f.P_Camera->SetChecked(true);
        TAutoInspection& p = f.AutoInspection;
        p.Document = &f.GeometricSet;
        p.StepList = f.ListBox1;
        p.Calibrate = &f.Calibrate;
        p.LiveImage = f.imageRawImage;
        p.ImageList3 = f.ImageList3;
        p.StageController = &f.CNC;
    }
    ~TBenchRunningWindow()
    {
        form->AutoInspection.StopRun();
        form->timerLive->SetEnabled(false);
        Responder().Reset();
    }
    // The steps listed, the live timer on and its first frame (a stage move),
    // then Run.
    void Start()
    {
        TMainForm& f = *form;
        f.AutoInspection.RebuildStepList();
        f.timerLive->SetEnabled(true);
        f.timerLive->Tick();
        f.Btn_AIRun->Click();
    }
    // Why the window cannot serve the cases, or empty.
    std::string Unusable() const
    {
        if (!form->CounterCard) return "no counter card on the simulated machine";
        if (!form->AutoInspection.RunMode) return "the run did not start";
        return {};
    }
    // The boxes shown, for an error message.
    std::string Boxes() const
    {
        std::string all;
        for (const std::string& text : ShownBoxes) all += (all.empty() ? "" : " / ") + text;
        return all;
    }
};

// The body of main for the run benchmarks: an offscreen application, the
// beep off, boxes answered by the window's handler (never shown), the
// benchmarks asked for, then the application's forms freed.
inline int RunWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    Responder().SetScripted(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyComponents();
    return 0;
}
