// A live image as the main window wires it: a form with the live image and
// the identification map (640 x 480 each), the live image's mouse events
// bound to the measuring object, a calibration that matches the simulated
// camera at zoom 0 (0.01 mm a pixel, the stage reading seen at the lens
// centre (322.5, 238.5)), a counter card that reads the stage, a stage
// controller for the zoom position and the real document. Frames come from
// the simulated camera.
#pragma once

#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"

#include "support/Operator.h"
#include "machine/TestCounterCard.h"
#include "document/GeometricSet.h"
#include "machine/CNC.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LiveImageRig : public ::testing::Test {
protected:
    static constexpr int W = 640;
    static constexpr int H = 480;
    static constexpr double LensU = 322.5;
    static constexpr double LensV = 238.5;
    static constexpr double Pixel = 0.01;

    // One box as the operator saw it, with the number of beeps before it.
    struct Box {
        std::string Text;
        std::string Caption;
        unsigned Flags;
        size_t BeepsBefore;
    };

    LiveImageRig() : form(nullptr)
    {
        live = new TImage(&form, &form);
        live->SetBounds(0, 0, W, H);
        plot = new TImage(&form, &form);
        plot->SetBounds(0, 0, W, H);
        ui.SetRawImage(live);
        ui.PlotImage = plot;
        ui.SetImageBuffers(&colour, &gray);
        ui.SetCalibration(&calibration, Screen);
        ui.SetDocument(&doc);
        ui.SetCNC(&cnc);
        ui.CounterCard = &card;
        double* a = calibration.CoeffLinear.Data;
        a[0] = Pixel, a[1] = 0.0, a[2] = -LensU * Pixel, a[3] = 0.0, a[4] = -Pixel, a[5] = LensV * Pixel;
        card.Open(0.001f);
        for (bool& sign : card.AxisSign) sign = false;

        live->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            ui.ExecuteCurrentTool(x, y, s, b);
        };
        live->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { ui.RawImageMouseMove(x, y, s); };
        live->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            ui.RawImageMouseUp(x, y, s, b);
        };
        PaintBlack(live, W, H);

        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        Responder().Reset();
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            boxes.push_back({r.Text.c_str(), r.Caption.c_str(), r.Flags, RecordedBeeps().size()});
            TDialogAnswer answer;
            answer.Result = IDOK;
            return answer;
        });
        ClearRecordedBeeps();
        SimMachine::Instance().Reset();
        SimMachine::Instance().Camera().SetNoise(0.0);
    }
    ~LiveImageRig() override
    {
        ReleaseHeldKeysForTest();
        Responder().Reset();
        VmMessage->SetLanguage(savedLanguage);
    }

    // The camera's frame with the stage at (x, y) and the zoom motor at
    // zoom; the counter card and the stage controller read the same.
    void View(double x, double y, int zoom = 0)
    {
        SimCameraView view;
        view.Stage = SimPosition{x, y, 0.0};
        view.Zoom = zoom;
        std::vector<uint8_t> pixels(static_cast<size_t>(W) * H * 3);
        SimMachine::Instance().Camera().Render(view, {}, {W, H, 3, W * 3, false}, pixels.data());
        colour.Resize(W, H);
        for (int v = 0; v < H; ++v)
            for (int u = 0; u < W; ++u) {
                const uint8_t* s = &pixels[(static_cast<size_t>(v) * W + u) * 3];
                unsigned char* d = colour.PixelAddress(u, v);
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            }
        card.Device[0] = static_cast<float>(x);
        card.Device[1] = static_cast<float>(y);
        cnc.FourthAxisPosition = zoom;
        stage = view;
    }
    // Where a machine point lies in the present view, to the nearest pixel.
    QPoint At(double x, double y) const
    {
        const SimImagePoint p = SimCamera::MachineToImage(x, y, stage, W, H);
        return QPoint(static_cast<int>(p.U + 0.5), static_cast<int>(p.V + 0.5));
    }

    QWidget* Widget() const { return live->Widget(); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { op::Press(Widget(), p, b); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { op::Release(Widget(), p, b); }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { op::Click(Widget(), p, b); }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        QMouseEvent move(QEvent::MouseMove, to, Widget()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Widget(), &move);
        Release(to);
    }
    std::vector<DWORD> Tones() const
    {
        std::vector<DWORD> tones;
        for (const TBeepRecord& b : RecordedBeeps()) tones.push_back(b.Frequency);
        return tones;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Box& b : boxes) texts.push_back(b.Text);
        return texts;
    }

    TForm form;
    TImage* live;
    TImage* plot;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TTestCounterCard card;
    TCNC cnc;
    TGeometricSet doc;
    TMeasureUI ui;
    SimCameraView stage;
    std::vector<Box> boxes;
    decltype(VmMessage->Language) savedLanguage{};
};
