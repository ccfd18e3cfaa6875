/*
 * Keeps the lamp's settings and paints the lamp from them. The setters return early when nothing
 * would change; otherwise they store the value and go through Changed, which asks for a repaint
 * before it tells OnChange.
 */
#include "app/BSLed.h"

TBSLed::TBSLed(TComponent* AOwner, TWinControl* AParent) : TGraphicControl(AOwner, AParent)
{
    SetBounds(Left(), Top(), 15, 15);
}

void TBSLed::Changed()
{
    Invalidate();
    Fire(OnChange, this);
}

void TBSLed::SetBackColor(TColor value)
{
    if (value == backColor_)
        return;
    backColor_ = value;
    Changed();
}

void TBSLed::SetColor(TColor value)
{
    if (value == color_)
        return;
    color_ = value;
    Changed();
}

void TBSLed::SetBorderStyle(TLedBorderStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    if (value == bsStatusControl && borderWidth_ == 0)
        borderWidth_ = 2;
    else if (borderWidth_ == 2)
        borderWidth_ = 0;
    Changed();
}

void TBSLed::SetBorderWidth(int value)
{
    if (value == borderWidth_)
        return;
    borderWidth_ = value;
    Changed();
}

void TBSLed::SetCtl3D(bool value)
{
    // A lamp in bsStatusControl already reads as false here, so writing false leaves that style in
    // place.
    if (value == Ctl3D())
        return;
    borderStyle_ = value ? bsCtl3D : bsFlat;
    Changed();
}

void TBSLed::SetLightOn(bool value)
{
    if (value == lightOn_)
        return;
    lightOn_ = value;
    Changed();
}

void TBSLed::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // The inset of the lamp from the edge: pen width plus one, with width 0 taken as 1, so 0 gives
    // 2 and 2 gives 3.
    const int w = (borderWidth_ == 0 ? 1 : borderWidth_) + 1;

    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(borderWidth_);
    if (borderStyle_ == bsCtl3D) {
        // Upper-left half in the shadow, lower-right half in the highlight.
        canvas->Pen()->SetColor(clBtnShadow);
        // Arcs run counter-clockwise from the first point to the second, here from the upper right
        // over the top left to the lower left.
        canvas->Arc(r.Left, r.Top, r.Right, r.Bottom, r.Right, r.Top, r.Left, r.Bottom);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->Arc(r.Left, r.Top, r.Right, r.Bottom, r.Left, r.Bottom, r.Right, r.Top);
    } else {
        canvas->Pen()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Ellipse(r);
    }
    canvas->Pen()->SetWidth(1);

    r = TRect(r.Left + w, r.Top + w, r.Right - w, r.Bottom - w);
    canvas->Brush()->SetColor(lightOn_ ? color_ : backColor_);
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Ellipse(r);
}
