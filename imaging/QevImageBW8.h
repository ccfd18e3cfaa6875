// The 8-bit grey image: a region that owns its pixel buffer and a 256-entry
// grey palette. The gauging code sees every camera frame as one of these.
#pragma once

#include "imaging/QevROI.h"
#include "platform/vcl/AnsiString.h"

class QevImageBW8 : public QevROI<unsigned char> {
public:
    // An empty image: width and height 0, no pixels to address.
    QevImageBW8();
    ~QevImageBW8() override;

    // Changes one dimension and reallocates; only on an image that already
    // has a size, and only for a new non-zero value.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    HPALETTE GetPalette() const override { return Palette; }
    bool IsSubRegion() const override { return false; }

    // Sizes the image; nothing happens for a zero or negative value, a side
    // above kQevMaxSide, or the current size. The buffer keeps its bytes in
    // place under the new geometry; bytes beyond the old size are zero.
    void Resize(int width, int height);

    // Reads an 8-bit BMP file with a 256-entry colour table (the table is
    // taken as the image's colours). Any other file, or one that is damaged
    // or shorter than its header says, is refused with false and leaves the
    // image as it was.
    bool LoadBitmap(const AnsiString& fileName);
    // Writes the image as an 8-bit BMP file with its colour table. On failure
    // the result is false and no file is left behind (an existing file of the
    // name stays as it was).
    bool SaveBitmap(const AnsiString& fileName);

private:
    HPALETTE Palette = nullptr;
};
