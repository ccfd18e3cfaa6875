/*
 * Shows a small tool window for moving the simulated stage and working its foot switch and probe
 * by hand. Step buttons and keys both end in Move, which moves the machine's stage and redraws the
 * readout; a timer redraws it for changes made elsewhere. An input goes on when its button is
 * pressed and off at release, but not before MinimumPressMs has passed. That wait runs on the
 * virtual clock if one is in use, otherwise on a QTimer; a new press cancels it and the destructor
 * cuts it short.
 */
#include "platform/sim/SimStageWindow.h"

#include "platform/sim/SimMachine.h"
#include "platform/win/WinApi.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// The readout follows moves made elsewhere (motors, tests) at this pace.
constexpr int RefreshMs = 200;

// Indexed by the value of SimAxis, so the order must match the enum.
const char* const AxisNames[SimAxisCount] = {"X", "Y", "Z"};

}  // namespace

SimStageWindow::SimStageWindow(SimMachine& machine, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), machine_(machine)
{
    setWindowTitle("Simulated stage");
    // The window itself takes the keyboard focus. The buttons and the step box refuse it, so the
    // arrow keys reach keyPressEvent instead of changing the step or moving the focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    for (int a = 0; a < SimAxisCount; ++a) {
        const SimAxis axis = static_cast<SimAxis>(a);
        for (int d = 0; d < 2; ++d) {
            const int direction = d == 0 ? -1 : 1;
            auto* button = new QPushButton(QString("%1%2").arg(AxisNames[a], direction < 0 ? "-" : "+"), this);
            button->setFocusPolicy(Qt::NoFocus);
            // Holding the button down repeats clicked, so the stage keeps stepping.
            button->setAutoRepeat(true);
            connect(button, &QPushButton::clicked, this, [this, axis, direction] { Move(axis, direction); });
            grid->addWidget(button, a, d == 0 ? 0 : 2);
            buttons_[a][d] = button;
        }
        grid->addWidget(new QLabel(AxisNames[a], this), a, 1, Qt::AlignCenter);
    }
    step_ = new QComboBox(this);
    step_->setFocusPolicy(Qt::NoFocus);
    // Items follow the order of Steps, because Step() uses the box's index for that array.
    // Decimals follow the size: 0.005 shows three, 0.05 two, 0.5 one and 5 none.
    for (double s : Steps)
        step_->addItem(QString::number(s, 'f', s < 0.01 ? 3 : s < 0.1 ? 2 : s < 1 ? 1 : 0) + " mm");
    step_->setCurrentIndex(DefaultStepIndex);
    grid->addWidget(new QLabel("Step", this), SimAxisCount, 0);
    grid->addWidget(step_, SimAxisCount, 1, 1, 2);
    readout_ = new QLabel(this);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(readout_, SimAxisCount + 1, 0, 1, 3);
    // The foot switch and the probe, below the readout.
    const struct {
        SimInput Input;
        const char* Caption;
    } inputButtons[] = {{SimInput::FootSwitch, "Foot switch"}, {SimInput::Probe, "Probe"}};
    for (const auto& b : inputButtons) {
        // inputs_ is indexed by the value of SimInput. The destructor casts 0 and 1 back to
        // inputs, so these two must keep those values.
        HeldInput& held = inputs_[static_cast<int>(b.Input)];
        held.Button = new QPushButton(b.Caption, this);
        held.Button->setFocusPolicy(Qt::NoFocus);
        held.Release = new QTimer(this);
        held.Release->setSingleShot(true);
        const SimInput input = b.Input;
        connect(held.Release, &QTimer::timeout, this, [this, input] { machine_.SetInput(input, false); });
        connect(held.Button, &QPushButton::pressed, this, [this, input] { PressInput(input); });
        connect(held.Button, &QPushButton::released, this, [this, input] { ReleaseInput(input); });
        grid->addWidget(held.Button, SimAxisCount + 2, input == SimInput::FootSwitch ? 0 : 2);
    }
    // The light on the part, as the lamps and LED controllers have set it.
    light_ = new QLabel(this);
    grid->addWidget(light_, SimAxisCount + 3, 0, 1, 3);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
    timer_->start(RefreshMs);
    // Fills the labels at once instead of after the first timer tick; both labels must exist by
    // now.
    Refresh();
}

SimStageWindow::~SimStageWindow()
{
    // A release still due happens now: nothing is left on the clock.
    for (int i = 0; i < 2; ++i) {
        HeldInput& held = inputs_[i];
        // A callback on the virtual clock holds this pointer and must not outlive the window. The
        // input is switched off here because the cancelled release no longer does it.
        if (held.Release->isActive() || held.VirtualRelease) {
            CancelRelease(held);
            machine_.SetInput(static_cast<SimInput>(i), false);
        }
    }
}

QPushButton* SimStageWindow::InputButton(SimInput input) const { return inputs_[static_cast<int>(input)].Button; }

void SimStageWindow::CancelRelease(HeldInput& held)
{
    held.Release->stop();
    // An id of 0 means that no release is scheduled on the virtual clock.
    if (held.VirtualRelease) {
        CancelOnVirtualClock(held.VirtualRelease);
        held.VirtualRelease = 0;
    }
}

void SimStageWindow::PressInput(SimInput input)
{
    HeldInput& held = inputs_[static_cast<int>(input)];
    // Without this, a release still due from the previous press would switch the input off in the
    // middle of the new one.
    CancelRelease(held);
    held.PressedAt = static_cast<uint32_t>(GetTickCount());
    machine_.SetInput(input, true);
}

void SimStageWindow::ReleaseInput(SimInput input)
{
    HeldInput& held = inputs_[static_cast<int>(input)];
    // Unsigned subtraction stays right when the tick count wraps: pressed at 0xFFFFFFF0 and
    // released at 0x10 gives 32 ms.
    const uint32_t heldFor = static_cast<uint32_t>(GetTickCount()) - held.PressedAt;
    if (heldFor >= MinimumPressMs) {
        machine_.SetInput(input, false);
        return;
    }
    const DWORD rest = static_cast<DWORD>(MinimumPressMs - heldFor);
    // A QTimer runs on real time and would not follow a virtual clock that is advanced by hand.
    if (VirtualClockInUse()) {
        held.VirtualRelease = ScheduleOnVirtualClock(rest, [this, input] {
            // Clears the stored id; left set, it would make the destructor take this release as
            // still due.
            CancelRelease(inputs_[static_cast<int>(input)]);
            machine_.SetInput(input, false);
        });
    } else {
        held.Release->start(static_cast<int>(rest));
    }
}

double SimStageWindow::Step() const
{
    const int i = step_->currentIndex();
    // The box's index is -1 when nothing is selected; the default step is used then.
    return i >= 0 && i < static_cast<int>(std::size(Steps)) ? Steps[i] : Steps[DefaultStepIndex];
}

void SimStageWindow::SetStepIndex(int index)
{
    // An index out of range leaves the current step as it is.
    if (index >= 0 && index < static_cast<int>(std::size(Steps)))
        step_->setCurrentIndex(index);
}

QPushButton* SimStageWindow::Button(SimAxis axis, int direction) const
{
    // Direction 0 counts as plus.
    return buttons_[static_cast<int>(axis)][direction < 0 ? 0 : 1];
}

void SimStageWindow::Move(SimAxis axis, int direction)
{
    // Direction -1 with a step of 0.5 moves the axis by -0.5 mm.
    machine_.MoveBy(axis, direction * Step());
    Refresh();
}

QString SimStageWindow::Readout() const { return readout_->text(); }

void SimStageWindow::Refresh()
{
    const SimPosition p = machine_.Position();
    readout_->setText(QString("X %1  Y %2  Z %3")
                          .arg(p.X, 0, 'f', 3)
                          .arg(p.Y, 0, 'f', 3)
                          .arg(p.Z, 0, 'f', 3));
    // A level of 0.4 shows as 40 %.
    light_->setText(QString("Light %1 %").arg(std::lround(machine_.LightLevel() * 100.0)));
}

QString SimStageWindow::LightReadout() const { return light_->text(); }

void SimStageWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: Move(SimAxis::X, -1); break;
    case Qt::Key_Right: Move(SimAxis::X, 1); break;
    case Qt::Key_Down: Move(SimAxis::Y, -1); break;
    case Qt::Key_Up: Move(SimAxis::Y, 1); break;
    case Qt::Key_PageDown: Move(SimAxis::Z, -1); break;
    case Qt::Key_PageUp: Move(SimAxis::Z, 1); break;
    // Other keys return before accept(), so Qt's default handling decides what happens to them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PlaceBesideProgram(QWidget& window)
{
    // Sizes the window first, because its width sets the position: with a right edge at 1919 and a
    // width of 200, x becomes 1711.
    window.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.right() - window.width() - 8, area.top() + 80);
}
