// Standard controls: the label.
#pragma once

#include "platform/vcl/Controls.h"

// A caption on its parent; holds no focus.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner, TWinControl* AParent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // With AutoSize the label's widget takes the size its text needs on
    // screen; Width and Height keep the values set.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

protected:
    void ApplyText() override;
    void ApplyBounds() override;

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
};
