// The main window as the program builds it, on the simulated machine at
// power-up, with the program folder a fresh temporary folder (no settings
// file, no "DravoPAR.ini"). The start-up steps that the commands rely on
// (the counter card, the measuring object's wiring, the program INI file,
// the motorised mode off) are run here as the start-up runs them; frames
// of the simulated camera go into the window's colour image on request.
#pragma once

#include "support/DravoHome.h"
#include "support/Operator.h"
#include "support/TempFolder.h"

#include "app/MainForm.h"
#include "machine/CounterCardFactory.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommandRig : public ::testing::Test {
protected:
    static constexpr int W = 640;
    static constexpr int H = 480;

    struct Box {
        std::string Text;
        std::string Caption;
        unsigned Flags;
    };

    CommandRig()
    {
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        machine.Reset();
        machine.Camera().SetNoise(0.0);
        form = std::make_unique<TMainForm>(nullptr);
        form->CNC.Motorised = false;
    }
    ~CommandRig() override
    {
        Responder().Reset();
        form.reset();
        VmMessage->SetLanguage(savedLanguage);
    }

    // The counter card of the machine parameters (none in the folder: the
    // USB counter with its default signs), opened as the start-up opens it.
    void StartCounterCard()
    {
        TIniFile parameters("DravoPAR.ini");
        form->CounterCard = CreateCounterCard(parameters).Card;
        ASSERT_NE(form->CounterCard, nullptr);
        ASSERT_TRUE(form->CounterCard->Open(0.001f));
        form->CNC.CounterCard = form->CounterCard.get();
        form->MeasureUI.CounterCard = form->CounterCard.get();
    }
    void OpenProgramIni() { form->IniFile = std::make_unique<TIniFile>(IniPath()); }
    std::string IniPath() const { return home / "Dravo.INI"; }

    // The measuring object on the live image, and the live image's mouse
    // handed to it as the live-image handlers hand it.
    void WireLiveImage()
    {
        TMeasureUI& ui = form->MeasureUI;
        ui.SetRawImage(form->imageRawImage);
        ui.PlotImage = form->PlotImage;
        ui.SetImageBuffers(&form->ColourImage, &form->GrayImage);
        ui.SetCalibration(&form->Calibrate, Screen);
        ui.SetDocument(&form->GeometricSet);
        ui.SetCNC(&form->CNC);
        TImage* live = form->imageRawImage;
        live->OnMouseDown = [&ui](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            ui.ExecuteCurrentTool(x, y, s, b);
        };
        live->OnMouseMove = [&ui](TObject*, TShiftState s, int x, int y) { ui.RawImageMouseMove(x, y, s); };
        live->OnMouseUp = [&ui](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            ui.RawImageMouseUp(x, y, s, b);
        };
    }

    // The stage's Z where the counter card reads the value (its Z axis).
    void SetZReading(double reading)
    {
        const double z0 = SimMachine::StartPosition.Z;
        machine.SetPosition(SimAxis::Z, z0);
        const double base = form->CounterCard->Readout(2);
        machine.SetPosition(SimAxis::Z, z0 + 1.0);
        const double perMm = form->CounterCard->Readout(2) - base;
        machine.SetPosition(SimAxis::Z, z0 + (reading - base) / perMm);
    }

    // The stage to (x, y) and the camera's frame there into the window.
    void View(double x, double y)
    {
        machine.SetPosition(SimAxis::X, x);
        machine.SetPosition(SimAxis::Y, y);
        view = SimCameraView{};
        view.Stage = SimPosition{x, y, machine.Position(SimAxis::Z)};
        view.Zoom = 0;
        std::vector<uint8_t> pixels(static_cast<size_t>(W) * H * 3);
        machine.Camera().Render(view, {}, {W, H, 3, W * 3, false}, pixels.data());
        form->ColourImage.Resize(W, H);
        for (int v = 0; v < H; ++v)
            for (int u = 0; u < W; ++u) {
                const uint8_t* s = &pixels[(static_cast<size_t>(v) * W + u) * 3];
                unsigned char* d = form->ColourImage.PixelAddress(u, v);
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            }
    }
    // Where a table point lies in the present view, to the nearest pixel.
    QPoint At(double x, double y) const
    {
        const SimImagePoint p = SimCamera::MachineToImage(x, y, view, W, H);
        return QPoint(static_cast<int>(p.U + 0.5), static_cast<int>(p.V + 0.5));
    }
    QWidget* Live() const { return form->imageRawImage->Widget(); }

    // Every box is answered by the next of these results (OK when none is
    // left) and recorded.
    void AnswerBoxes(std::vector<int> results)
    {
        pending = std::move(results);
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            boxes.push_back({r.Text.c_str(), r.Caption.c_str(), r.Flags});
            TDialogAnswer answer;
            answer.Result = IDOK;
            if (!pending.empty()) {
                answer.Result = pending.front();
                pending.erase(pending.begin());
            }
            return answer;
        });
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Box& b : boxes) texts.push_back(b.Text);
        return texts;
    }

    static void Click(TMenuItem* item) { item->OnClick(item); }
    static void Click(TControl* control) { control->OnClick(control); }

    TempFolder home;
    DravoHome homeSetting{home.Path()};
    SimMachine& machine = SimMachine::Instance();
    std::unique_ptr<TMainForm> form;
    SimCameraView view;
    std::vector<Box> boxes;
    std::vector<int> pending;
    decltype(VmMessage->Language) savedLanguage{};
};
