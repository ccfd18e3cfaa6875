// Extra controls: the panel, the image, the paint box and the timer.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <memory>

class TControlStrings;
class TForm;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };

// A container with a caption drawn in its middle (or at its alignment).
//
// Docking: with DragKind dkDock and DragMode dmAutomatic the operator drags
// the panel out of its parent into a floating window of its own; setting
// its Parent docks it again (the floating window goes). Closing the
// floating window hides the panel.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TPanel() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind kind) { dragKind_ = kind; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    // Whether the panel stands in a floating window of its own.
    bool Floating() const;
    // Takes the panel out into a floating window at the screen rectangle.
    void ManualFloat(const TRect& screenRect);
    void SetParent(TWinControl* AParent) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    void ApplyText() override;

private:
    void ApplyFrame();
    bool Dockable() const { return dragKind_ == dkDock && dragMode_ == dmAutomatic; }
    TDragKind dragKind_ = dkDrag;
    TDragMode dragMode_ = dmManual;
    TForm* floatHost_ = nullptr;
    bool dragging_ = false;
    TPoint dragStart_;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    TBorderStyle borderStyle_ = bsNone;
};

// Shows a picture. Its canvas draws on the picture's bitmap, which is made
// the size of the control when the picture holds nothing; every change of the
// picture shows on screen.
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    TCanvas* Canvas();
    // Stretch scales the picture to the control, Center centres it;
    // otherwise it stands at the top left corner, at its own size.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    // With AutoSize the control takes the picture's size when it changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // For the layer: where the picture stands in the control, and that a
    // paint of it begins (changes after this ask for the next one).
    TRect PictureRect() const;
    void PaintStarted() { paintAsked_ = false; }

private:
    void PictureChanged();
    std::unique_ptr<TPicture> picture_;
    bool paintAsked_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

// A surface the program paints in OnPaint. Its canvas draws on an image the
// size of the control, which the screen shows; OnPaint runs whenever the
// screen needs the control drawn, and Paint runs it at once.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TPaintBox() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    TNotifyEvent OnPaint;
    void Paint();

    // For the layer: the image the canvas draws on.
    const QImage& Image() const;

protected:
    void Resized() override;

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
    bool painting_ = false;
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

// A frame of radio buttons made from Items, in Columns. OnClick fires when
// ItemIndex becomes an item, by the operator or the program; -1 clears the
// choice and fires nothing.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TRadioGroup() override;

    TStrings* Items() const;
    int ItemIndex() const { return itemIndex_; }
    // Ignored outside -1 .. Items()->Count() - 1.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // For the layer: the operator clicked the button of an item.
    void ButtonClicked(int index);

protected:
    void ApplyText() override;
    void Resized() override;

private:
    void ItemsChanged();
    void ArrangeButtons();
    void ShowChoice();
    std::unique_ptr<TControlStrings> items_;
    std::vector<class QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};
