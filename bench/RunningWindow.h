// The main window of the run benchmarks, started as the program's entry
// starts it on the simulated machine (StartedProgram.h): the settings file
// holds the simulated camera's calibration at zoom 0 and the colour camera,
// the machine parameters are the defaults (the counter card on the simulated
// stage), and the start binds the document, the measuring object and the
// measuring program. A benchmark puts its steps into the program, then Start
// runs it as the operator's Run does.
#pragma once

#include "StartedProgram.h"

#include "app/MainForm.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "program/MeasuringProgram.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

struct TBenchRunningWindow {
    // The calibration the first run on the simulated machine gets: 0.01 mm
    // a pixel, the lens centre at pixel (322.5, 238.5), image x against the
    // counted X; the colour camera (NTSC).
    static constexpr const char* Settings =
        "[CoeffLinear]\nCoeffLinear0=-0.01\nCoeffLinear1=0\nCoeffLinear2=3.225\nCoeffLinear3=0\n"
        "CoeffLinear4=0.01\nCoeffLinear5=-2.385\n"
        "[ZoomCalibration]\nbLenCenter=1\nLenCenterU=322.5\nLenCenterV=238.5\n"
        "[CCD]\nSynType=0\nImgType=0\n";

    TStartedProgram program;
    TMainForm* form = nullptr;
    // The boxes the run showed, answered at once: a failing step's "Measuring
    // Failed" must end the case, not wait for a press.
    std::vector<std::string> ShownBoxes;

    TBenchRunningWindow()
    {
        SimMachine::Instance().Camera().SetNoise(0.0);
        TStartedProgram::WriteSettings(Settings);
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            ShownBoxes.emplace_back(r.Text.c_str());
            TDialogAnswer answer;
            answer.Result = IDOK;  // to the start's home search: not Yes
            return answer;
        });
        form = &program.Start();
        ShownBoxes.clear();
    }
    ~TBenchRunningWindow() { form->AutoInspection.StopRun(); }

    // The scales' reading with the stage at the machine position (x, y),
    // read by moving the stage there and back.
    struct TReading {
        double X = 0.0;
        double Y = 0.0;
    };
    TReading ReadingAt(double x, double y) const
    {
        TReading reading;
        if (!form->CounterCard)
            return reading;
        SimMachine& machine = SimMachine::Instance();
        const double fromX = machine.Position(SimAxis::X);
        const double fromY = machine.Position(SimAxis::Y);
        machine.SetPosition(SimAxis::X, x);
        machine.SetPosition(SimAxis::Y, y);
        reading.X = form->CounterCard->Readout(0);
        reading.Y = form->CounterCard->Readout(1);
        machine.SetPosition(SimAxis::X, fromX);
        machine.SetPosition(SimAxis::Y, fromY);
        form->CounterCard->Readout(0);
        form->CounterCard->Readout(1);
        return reading;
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

inline int RunWindowBenchmarks(int argc, char** argv) { return RunStartedProgramBenchmarks(argc, argv); }
