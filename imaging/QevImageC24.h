// The 24-bit colour image: a region that owns its pixel buffer, pixels in
// blue-green-red order. The frame grabbers deliver the camera frame as one.
#pragma once

#include "imaging/QevROI.h"
#include "platform/vcl/AnsiString.h"

class QevImageC24 : public QevROI<QevC24> {
public:
    // An empty image: width and height 0, no pixels to address.
    QevImageC24();
    ~QevImageC24() override = default;

    // Changes one dimension and reallocates; only on an image that already
    // has a size, and only for a new non-zero value.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool IsSubRegion() const override { return false; }

    // Sizes the image; nothing happens for a zero or negative value, a side
    // above kQevMaxSide, or the current size. The buffer keeps its bytes in
    // place under the new geometry; bytes beyond the old size are zero.
    void Resize(int width, int height);

    // Reads a 24-bit BMP file. Any other file, or one that is damaged or
    // shorter than its header says, is refused with false and leaves the
    // image as it was.
    bool LoadBitmap(const AnsiString& fileName);
    // Writes the image as a 24-bit BMP file. On failure the result is false
    // and no file is left behind (an existing file of the name stays as it
    // was).
    bool SaveBitmap(const AnsiString& fileName);
};
