#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/win/WinApi.h"

#include <QFrame>
#include <QPainter>
#include <QTimer>

namespace {

class PanelWidget : public TControlWidget<QFrame> {
protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        auto* panel = static_cast<TPanel*>(Control());
        if (!panel || panel->Caption().IsEmpty())
            return;
        Qt::Alignment align = Qt::AlignVCenter;
        switch (panel->Alignment()) {
        case taLeftJustify: align |= Qt::AlignLeft; break;
        case taRightJustify: align |= Qt::AlignRight; break;
        case taCenter: align |= Qt::AlignHCenter; break;
        }
        QPainter painter(this);
        painter.drawText(contentsRect(), align, QString::fromStdString(panel->Caption().str()));
    }
};

}  // namespace

// --- TPanel --------------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new PanelWidget())
{
    ApplyFrame();
    SetBounds(0, 0, 185, 41);
    if (AParent)
        SetParent(AParent);
}

void TPanel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    ApplyFrame();
}

void TPanel::SetBevelInner(TBevelCut bevel)
{
    bevelInner_ = bevel;
    ApplyFrame();
}

void TPanel::ApplyFrame()
{
    auto* frame = static_cast<QFrame*>(Widget());
    switch (bevelOuter_) {
    case bvRaised: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case bvLowered: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    default: frame->setFrameStyle(QFrame::NoFrame); break;
    }
}

void TPanel::ApplyText() { Invalidate(); }

// --- TTimer --------------------------------------------------------------------------

struct TTimer::Clock {
    std::unique_ptr<QTimer> Real;
    int VirtualId = 0;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock_(std::make_unique<Clock>())
{
    Restart();
}

TTimer::~TTimer()
{
    BeginDestroy();
    Stop();
}

void TTimer::SetInterval(DWORD interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

bool TTimer::Tick()
{
    if (!enabled_ || interval_ == 0)
        return false;
    Fire();
    return true;
}

void TTimer::Fire()
{
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->Destroying())
            return;
    if (OnTimer)
        OnTimer(this);
}

void TTimer::Stop()
{
    if (clock_->Real)
        clock_->Real->stop();  // kept: this may run inside its own timeout
    if (clock_->VirtualId) {
        CancelOnVirtualClock(clock_->VirtualId);
        clock_->VirtualId = 0;
    }
}

void TTimer::Restart()
{
    Stop();
    if (!enabled_ || interval_ == 0)
        return;
    if (VirtualClockInUse()) {
        clock_->VirtualId = ScheduleOnVirtualClock(interval_, [this] { Fire(); });
    } else {
        if (!clock_->Real) {
            clock_->Real = std::make_unique<QTimer>();
            QObject::connect(clock_->Real.get(), &QTimer::timeout, [this] { Fire(); });
        }
        clock_->Real->start(static_cast<int>(interval_));
    }
}
