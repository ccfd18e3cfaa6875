// The stage window of the simulated machine: a small tool window that moves
// the stage by hand, as the operator turns the hand wheels of a real one.
// Buttons (and keys) for X (Left, Right), Y (Down, Up) and Z (Page Down,
// Page Up), a choice of step (0.001, 0.01, 0.1, 1 or 10 mm), the stage's
// true position in millimetres to three decimals and the light on the part.
// Two push buttons are the operator's foot and the probe's touch: "Foot
// switch" and "Probe" hold their input active while pressed.
//
// It is a top-level window that stays above the program's windows and is no
// form of the program: it is not among the screen's forms and a modal box or
// form of the program does not block it. Moves go through the machine
// (clamped to its travel), so the scales, latches and camera follow at once.
// The program shows one when it runs on the simulated machine; tests make
// their own when they need one.
#pragma once

#include "platform/sim/SimTypes.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class SimMachine;

class SimStageWindow : public QWidget {
public:
    static constexpr double Steps[] = {0.001, 0.01, 0.1, 1.0, 10.0};
    static constexpr int DefaultStepIndex = 2;  // 0.1 mm

    explicit SimStageWindow(SimMachine& machine, QWidget* parent = nullptr);
    ~SimStageWindow() override;

    // The step chosen, millimetres; an index outside the list is ignored.
    double Step() const;
    void SetStepIndex(int index);
    QComboBox* StepChoice() const { return step_; }
    // The button that moves the axis one step in the direction (+1 or -1).
    QPushButton* Button(SimAxis axis, int direction) const;
    // Moves the axis by direction steps and shows the new position.
    void Move(SimAxis axis, int direction);
    // The readout as shown: "X 150.000  Y 100.000  Z 75.000".
    QString Readout() const;
    // Reads the stage position into the readout.
    void Refresh();

    // The light on the part as shown, in whole percent: "Light 80 %".
    // It follows the machine's light at the readout's pace.
    QString LightReadout() const;

    // ---- The foot switch and the probe. Each input is active while its
    // button is held down, and for at least MinimumPressMs of the platform
    // clock after the press, so that a quick click still lasts across a tick
    // of a 250 ms pedal timer.
    static constexpr unsigned MinimumPressMs = 300;
    QPushButton* InputButton(SimInput input) const;
    void PressInput(SimInput input);
    void ReleaseInput(SimInput input);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SimMachine& machine_;
    QComboBox* step_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* light_ = nullptr;
    QPushButton* buttons_[SimAxisCount][2] = {};
    QTimer* timer_ = nullptr;

    // ---- The foot switch and the probe: the press's tick, and the release
    // that waits for the shortest press to pass (a Qt timer, or on the
    // virtual clock a call scheduled there).
    struct HeldInput {
        QPushButton* Button = nullptr;
        uint32_t PressedAt = 0;
        QTimer* Release = nullptr;
        int VirtualRelease = 0;
    };
    HeldInput inputs_[2];
    void CancelRelease(HeldInput& held);
};

// Puts the window at the top right corner of the primary screen.
void PlaceBesideProgram(QWidget& window);
