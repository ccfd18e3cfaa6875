// The class library's JPEG picture, over libjpeg.
#pragma once

#include "platform/vcl/Graphics.h"

#include <memory>

class QImage;

// A JPEG picture: the decoded pixels plus the settings used to compress them.
// Assigning a bitmap takes its pixels; assigning the picture to a bitmap gives
// a 24-bit bitmap, or an 8-bit grey one when Grayscale is set.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    int Width() const override;
    int Height() const override;
    // 1 to 100, 90 by default.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality);
    // Compress (and give bitmaps) in grey only.
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool grayscale);

    void Assign(const TGraphic* source) override;
    // Throws EFOpenError for a missing file or one that is no regular file,
    // and EInvalidGraphic for a damaged or truncated one and for a picture
    // that would take more memory than the picture bound (PictureLimits.h),
    // which is refused from its header; it keeps the picture it had.
    void LoadFromFile(const AnsiString& fileName) override;
    // Replaces the file as a whole or not at all; throws EFCreateError when
    // it cannot be written and EInvalidGraphic for an empty picture.
    void SaveToFile(const AnsiString& fileName) override;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) const override;
    void AssignTo(TBitmap* bitmap) const override;

private:
    std::unique_ptr<QImage> pixels_;
    int quality_ = 90;
    bool grayscale_ = false;
};
