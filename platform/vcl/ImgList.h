// Image lists: pictures of one size, drawn by index, with transparency.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <vector>

class QImage;

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    // A new size empties the list.
    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Count() const { return static_cast<int>(images_.size()); }

    // Cuts the bitmap into pictures of the list's size, left to right (as
    // many as fit its width) and adds them; the mask's white pixels are
    // transparent, none keeps every pixel. Returns the index of the first
    // picture added, -1 when none fits.
    int Add(TBitmap* Image, TBitmap* Mask);
    // As Add, the pixels of the mask colour transparent.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // Ignored outside the list.
    void Delete(int Index);
    void Clear();

    // Draws the picture with its top left corner at (X, Y); an index
    // outside the list draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
    // Puts the picture into the bitmap (transparent pixels white); false
    // and the bitmap unchanged outside the list.
    bool GetBitmap(int Index, TBitmap* Image) const;

    // After every change of the pictures.
    TNotifyEvent OnChange;

    // For the layer: the picture with its transparency; nullptr outside.
    const QImage* Picture(int index) const;

private:
    int AddCut(const QImage& image, const QImage* transparent);
    void Changed();

    int width_ = 16;
    int height_ = 16;
    std::vector<std::unique_ptr<QImage>> images_;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
