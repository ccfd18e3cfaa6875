// Extra controls: the panel and the timer.
#pragma once

#include "platform/vcl/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with a caption drawn in its middle (or at its alignment).
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner, TWinControl* AParent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

protected:
    void ApplyText() override;

private:
    void ApplyFrame();
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    TBorderStyle borderStyle_ = bsNone;
};

// Calls OnTimer every Interval milliseconds while Enabled (and Interval is
// not 0). On the virtual clock it fires as the clock advances; Tick fires it
// at once, as if its interval had passed.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    DWORD Interval() const { return interval_; }
    void SetInterval(DWORD interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

    // Fires OnTimer when the timer runs (Enabled, Interval > 0); returns
    // whether it fired.
    bool Tick();

private:
    void Restart();
    void Stop();
    void Fire();
    struct Clock;
    std::unique_ptr<Clock> clock_;
    DWORD interval_ = 1000;
    bool enabled_ = true;
};
