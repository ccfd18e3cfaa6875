// Speed buttons (flat tool buttons that can work as a group) and buttons
// with a picture.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

// Speed buttons of the same parent with the same GroupIndex above 0 form a
// group: pressing one releases the others. A click on the pressed button
// releases it only when AllowAllUp is on (for the whole group). Down set by
// the program releases the others too and fires no OnClick; without
// AllowAllUp a pressed grouped button cannot be released but by pressing
// another. GroupIndex 0: a plain button that never stays down.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TSpeedButton() override;

    // The picture: NumGlyphs pictures side by side (up, disabled, clicked,
    // down); the first one is shown. The colour of its bottom left pixel is
    // transparent.
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

    // The operator's click: the group's rules, then OnClick.
    void MouseClick(int X, int Y) override;

protected:
    void ApplyText() override;

private:
    // The other buttons of the group.
    template <class F>
    void ForGroup(F&& f);
    void ShowDown();
    void ShowGlyph();

    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
};

// A push button with a picture beside its caption. As every button, a click
// fires OnClick and, with a ModalResult other than mrNone, sets its form's
// ModalResult (which ends ShowModal).
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TBitBtn() override;

    // The picture: NumGlyphs pictures side by side (up, disabled, clicked,
    // down); the first one is shown. The colour of its bottom left pixel is
    // transparent.
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);

private:
    void ShowGlyph();

    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
};
