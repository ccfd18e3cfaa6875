// A small round indicator lamp: a filled circle in the colour for on or the
// colour for off, inside a ring border of one of three styles. It has no
// window of its own and paints on its canvas.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <functional>

enum TLedBorderStyle { bsFlat = 0, bsCtl3D = 1, bsStatusControl = 2 };

using TLedChangeEvent = std::function<void(TObject* Sender)>;

class TBSLed : public TGraphicControl {
public:
    explicit TBSLed(TComponent* AOwner, TWinControl* AParent = nullptr);

    // Colour of the lamp when off.
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor value);
    // Colour of the lamp when on; the lamp's own, not the control's.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // A change to bsStatusControl while the width is 0 makes the width 2;
    // any other change while the width is 2 makes it 0.
    TLedBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TLedBorderStyle value);
    // Pen width of the ring; 0 draws one pixel wide.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    // True for bsCtl3D; writing sets bsCtl3D or bsFlat and keeps the width.
    bool Ctl3D() const { return borderStyle_ == bsCtl3D; }
    void SetCtl3D(bool value);
    bool LightOn() const { return lightOn_; }
    void SetLightOn(bool value);

    // After every change that took effect, with the lamp as sender.
    TLedChangeEvent OnChange;

    void Paint() override;

private:
    void Changed();

    TColor backColor_ = clWhite;
    TColor color_ = clRed;
    int borderWidth_ = 0;
    TLedBorderStyle borderStyle_ = bsCtl3D;
    bool lightOn_ = false;
};
