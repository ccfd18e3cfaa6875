/*
 * Turns JPEG files into 32-bit Qt pictures and back through libjpeg, and serves the result as a
 * graphic that can be assigned, drawn, loaded and saved. Loading runs from the file's bytes
 * through Decode into a local picture, which replaces pixels_ only once it is complete; saving
 * packs the pixels into rows, hands them to Encode and writes the compressed bytes last. Decode
 * and Encode turn libjpeg's fatal errors into a false result with a message, which the class
 * throws as an exception. The stored pixels keep their colours: the grey setting is applied only
 * when a bitmap is made or a file is saved.
 */
#include "platform/vcl/Jpeg.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/PictureLimits.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// The longest width or height Decode accepts, whatever the total number of pixels.
constexpr int kMaxSide = 32768;

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the call that started the work, which cleans up and
// refuses the file. A warning (corrupt or truncated data) ends the work the
// same way, at once, so a damaged file is not decoded to its end.
struct ErrorManager {
    // Must stay the first member: libjpeg knows only the address of pub, and ErrorExit casts that
    // address back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    // Runs no destructors on the way, so code that can end up here must not hold objects that need
    // one.
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's default, which prints the message to stderr.
void SilentMessage(j_common_ptr) {}

void StopAtWarning(j_common_ptr info, int level)
{
    // libjpeg gives warnings the level -1 and trace messages 0 or more, so traces pass without
    // effect.
    if (level < 0) ErrorExit(info);
}

// Rows follow each other from the top without padding, width * components bytes each; Encode
// computes its row addresses from that.
struct Pixels {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> bytes;
};

// Decodes straight into a 32-bit picture, one row at a time, so the decoded
// picture is the only large block of memory. The size the header declares is
// checked before any of it is taken.
bool Decode(const uint8_t* data, size_t size, QImage& out, std::string& error)
{
    // Zeroed so that the cleanup after setjmp also works when jpeg_create_decompress itself fails:
    // destroying skips a null memory manager.
    jpeg_decompress_struct info{};
    ErrorManager err{};
    // Fills in every handler, so the replacements have to follow it.
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentMessage;
    err.pub.emit_message = StopAtWarning;
    // Every failure below lands here. The handlers must be in place and setjmp must have run
    // before the first library call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        out = QImage();
        error = err.message;
        return false;
    }
    jpeg_create_decompress(&info);
    // The library's own buffers (those of progressive files) stay within the
    // bound as well.
    info.mem->max_memory_to_use = static_cast<long>(kMaxPictureBytes);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which picks a default, and before the output dimensions are
    // computed, which depend on it. Grey files give one byte per pixel, all others three; libjpeg
    // has no conversion from CMYK to RGB, so such a file ends in ErrorExit.
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    // The side limit holds by itself: 40000 x 10 pixels are refused although they need little
    // memory. It also keeps the casts to int below in range.
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide || !PictureFitsInMemory(info.output_width, info.output_height)) {
        std::snprintf(err.message, sizeof err.message, "a picture of %u x %u pixels is larger than %llu MB",
                      static_cast<unsigned>(info.output_width), static_cast<unsigned>(info.output_height),
                      static_cast<unsigned long long>(kMaxPictureBytes >> 20));
        // Takes the same way out as libjpeg's own errors, so the cleanup stands in one place.
        std::longjmp(err.jump, 1);
    }
    out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing.
    if (out.isNull()) {
        std::snprintf(err.message, sizeof err.message, "out of memory");
        std::longjmp(err.jump, 1);
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    // Taken from libjpeg's image pool, which goes with the decompressor, so a jump out of the loop
    // does not leak the row.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * static_cast<JDIMENSION>(components), 1);
    while (info.output_scanline < info.output_height) {
        // Read before the call below, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            std::snprintf(err.message, sizeof err.message, "damaged JPEG data");
            std::longjmp(err.jump, 1);
        }
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const JSAMPLE* p = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, p += components)
            dst[x] = components == 1 ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
    }
    // Reads on to the end marker, so a file cut off after its last row still raises a warning here
    // and is refused.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The compressed bytes of the pixels; components 1 (grey) or 3 (RGB).
bool Encode(const Pixels& in, int quality, std::string& bytes, std::string& error)
{
    jpeg_compress_struct info{};
    ErrorManager err{};
    // Starting from a null buffer makes libjpeg allocate one with malloc and enlarge it as needed;
    // it belongs to the caller, hence std::free.
    struct Output {
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
    } out;
    // Unlike Decode, this leaves emit_message at its default, so a warning does not stop the
    // compression.
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out.buffer);
        error = err.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out.buffer, &out.size);
    info.image_width = static_cast<JDIMENSION>(in.width);
    info.image_height = static_cast<JDIMENSION>(in.height);
    info.input_components = in.components;
    info.in_color_space = in.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space to be set, and resets the quantisation tables, so the quality has to
    // come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(in.width) * static_cast<size_t>(in.components);
    while (info.next_scanline < info.image_height) {
        // The library's interface takes non-const rows but only reads them when compressing.
        JSAMPROW row = const_cast<JSAMPLE*>(in.bytes.data() + static_cast<size_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last bytes and stores the final buffer and size in out, so the copy below must
    // wait for it.
    jpeg_finish_compress(&info);
    bytes.assign(reinterpret_cast<const char*>(out.buffer), out.size);
    jpeg_destroy_compress(&info);
    std::free(out.buffer);
    return true;
}

// The colour table maps index i to grey level i, so a pixel's byte is its brightness. The pixels
// themselves are not initialised; the caller fills every row.
QImage GreyImage(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, i, i));
    img.setColorTable(table);
    return img;
}

}  // namespace

// pixels_ always points to a QImage; an empty picture is a null QImage, with width and height 0.
TJPEGImage::TJPEGImage() : pixels_(std::make_unique<QImage>()) {}

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return pixels_->width(); }

int TJPEGImage::Height() const { return pixels_->height(); }

// 0 becomes 1 and 250 becomes 100. Only SaveToFile uses the value, so the picture does not count
// as changed.
void TJPEGImage::SetCompressionQuality(int quality) { quality_ = std::clamp(quality, 1, 100); }

// Leaves the stored pixels alone, so switching back to colour loses nothing.
void TJPEGImage::SetGrayscale(bool grayscale)
{
    if (grayscale == grayscale_) return;
    grayscale_ = grayscale;
    Changed();
}

// A null source empties the picture but keeps the settings; only another JPEG brings its own
// quality and grey setting along. Graphics of other kinds go through a temporary bitmap.
void TJPEGImage::Assign(const TGraphic* source)
{
    if (source == this) return;
    if (!source) {
        *pixels_ = QImage();
    } else if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
        *pixels_ = jpeg->pixels_->copy();
        quality_ = jpeg->quality_;
        grayscale_ = jpeg->grayscale_;
    } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        *pixels_ = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    } else {
        TBitmap through;
        through.Assign(source);
        *pixels_ = through.Image().convertToFormat(QImage::Format_RGB32);
    }
    Changed();
}

// An empty picture empties the bitmap too.
void TJPEGImage::AssignTo(TBitmap* bitmap) const
{
    if (pixels_->isNull()) {
        bitmap->Assign(nullptr);
        return;
    }
    const QImage rgb = pixels_->convertToFormat(QImage::Format_RGB32);
    if (grayscale_) {
        QImage grey = GreyImage(rgb.width(), rgb.height());
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* dst = grey.scanLine(y);
            // qGray weighs the channels as (11 r + 16 g + 5 b) / 32, so pure red 255 becomes 2805
            // / 32 = 87.
            for (int x = 0; x < rgb.width(); ++x) dst[x] = static_cast<uchar>(qGray(src[x]));
        }
        bitmap->SetImage(grey);
    } else {
        bitmap->SetImage(rgb.convertToFormat(QImage::Format_BGR888));
    }
}

// Goes through AssignTo, so the drawing follows the grey setting; the bitmap is built anew for
// each call.
void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect) const
{
    TBitmap bitmap;
    AssignTo(&bitmap);
    canvas->Blit(rect, bitmap.Image(), TRect(0, 0, Width(), Height()));
}

// The quality and grey settings are not taken from the file; they stay as they were.
void TJPEGImage::LoadFromFile(const AnsiString& fileName)
{
    std::string data;
    FileReadError why = FileReadError::None;
    if (!ReadFileBytes(fileName, data, &why, kMaxPictureFileBytes)) {
        const AnsiString reason(FileReadErrorText(why, kMaxPictureFileBytes));
        // A file over the size bound was found but refused, so it counts as an invalid graphic,
        // not as one that cannot be opened.
        if (why == FileReadError::TooLarge) throw EInvalidGraphic("Cannot load " + fileName + ": " + reason);
        throw EFOpenError("Cannot open file \"" + fileName + "\": " + reason);
    }
    // Decoded into a local picture, so a failure throws before pixels_ is touched.
    QImage img;
    std::string error;
    if (!Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), img, error))
        throw EInvalidGraphic("Cannot load " + fileName + ": " + error);
    *pixels_ = std::move(img);
    Changed();
}

void TJPEGImage::SaveToFile(const AnsiString& fileName)
{
    if (pixels_->isNull()) throw EInvalidGraphic("Cannot save an empty picture to " + fileName);
    const QImage rgb = pixels_->convertToFormat(QImage::Format_RGB32);
    Pixels px;
    px.width = rgb.width();
    px.height = rgb.height();
    px.components = grayscale_ ? 1 : 3;
    // The first factor is widened so that the product is not computed in int: 30000 x 30000 x 3 is
    // 2,700,000,000, beyond the int range.
    px.bytes.resize(static_cast<size_t>(px.width) * px.height * px.components);
    for (int y = 0; y < px.height; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The start of row y in the packed buffer: with width 4 and 3 components, row 2 starts at
        // byte 24.
        uint8_t* dst = px.bytes.data() + static_cast<size_t>(y) * px.width * px.components;
        for (int x = 0; x < px.width; ++x) {
            if (grayscale_) {
                dst[x] = static_cast<uint8_t>(qGray(src[x]));
            } else {
                dst[3 * x] = static_cast<uint8_t>(qRed(src[x]));
                dst[3 * x + 1] = static_cast<uint8_t>(qGreen(src[x]));
                dst[3 * x + 2] = static_cast<uint8_t>(qBlue(src[x]));
            }
        }
    }
    std::string bytes, error;
    // Compressed fully in memory first, so an encoding error leaves an existing file untouched.
    if (!Encode(px, quality_, bytes, error)) throw EInvalidGraphic("Cannot save " + fileName + ": " + error);
    if (!WriteFileAtomically(fileName, bytes)) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}
