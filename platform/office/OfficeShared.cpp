/*
 * Supplies what both office applications need on the way from call to file. Text is decoded and
 * encoded again one code point at a time, so that only well-formed UTF-8 comes out. Pictures are
 * recognised by their leading bytes, decoded and saved again as PNG. Publishing lets the caller
 * fill a temporary file and gives it its final name only after the write, the mode change and the
 * sync have succeeded; a failure at any step is carried as a text to the message at the end.
 */
#include "platform/office/OfficeApps.h"

#include "platform/office/Automation.h"
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinApi.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Expects a code point of at most 0x10FFFF and does not check it. The lead byte carries the top
// bits and each following byte six more: U+00E9 becomes C3 A9, from 0xE9 >> 6 = 3 and 0xE9 & 0x3F
// = 0x29.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point starting at text[i] and its length; 0 length when the bytes
// there are no well-formed UTF-8 sequence.
uint32_t DecodeAt(const std::string& text, size_t i, size_t& length)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    length = 0;
    if (c < 0x80) {
        length = 1;
        return c;
    }
    size_t n = 0;
    uint32_t cp = 0, min = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only values above 0x10FFFF, so
    // none of them is taken as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0,
    // below 0x800. Surrogates are no characters in UTF-8 and are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    length = n;
    return cp;
}

// The PNG without its physical-size chunk, so every reader takes it at 96 dpi
// and shows it at its pixel size.
std::string WithoutPhysicalSize(const std::string& png)
{
    // The eight signature bytes are copied first. After them every chunk is a four-byte big-endian
    // length, a four-byte type, the data and a four-byte checksum, hence 12 + length bytes in all.
    std::string out = png.substr(0, 8);
    size_t i = 8;
    while (i + 12 <= png.size()) {
        const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(png[k])); };
        const size_t length = (b(i) << 24) | (b(i + 1) << 16) | (b(i + 2) << 8) | b(i + 3);
        // A chunk that claims more bytes than are left means the walk cannot be relied on, so the
        // input goes back unchanged.
        if (i + 12 + length > png.size())
            return png;
        if (png.compare(i + 4, 4, "pHYs") != 0)
            out.append(png, i, 12 + length);
        i += 12 + length;
    }
    return i == png.size() ? out : png;
}

std::string Reason(int error)
{
    return std::strerror(error);
}

}  // namespace

std::string CleanUtf8(const std::string& text, bool dropControls)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = 0;
        uint32_t c = DecodeAt(text, i, n);
        if (n == 0) {
            c = 0xFFFD;
            // Only one byte is skipped, so decoding resumes at the very next one. A text ending in
            // the cut-off pair E2 82 therefore gets two replacement characters.
            n = 1;
        }
        i += n;
        if (c == 0xFFFE || c == 0xFFFF)
            c = 0xFFFD;
        if (dropControls && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        AppendUtf8(out, c);
    }
    return out;
}

size_t Utf8Length(const std::string& text)
{
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so C3 A9 counts as one
    // character.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

TOfficePicture ReadOfficePicture(const std::string& path)
{
    std::string bytes;
    // RefuseValue throws, so the code below runs only with the file's bytes in hand.
    if (path.empty() || !ReadFileBytes(path, bytes))
        RefuseValue("The picture file \"" + path + "\" cannot be read.");
    QImage image;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The content decides the kind, not the file's extension. A kind that is not recognised, or a
    // decoder that fails, leaves the image null for the check further down.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        BmpImage bmp;
        if (DecodeBmp(data, bytes.size(), bmp)) {
            image = QImage(bmp.Width, bmp.Height, QImage::Format_RGB32);
            for (int y = 0; y < bmp.Height; ++y) {
                const uint8_t* row = bmp.Row(y);
                for (int x = 0; x < bmp.Width; ++x) {
                    uint8_t r, g, bl;
                    if (bmp.BitCount == 8) {
                        // A pixel index beyond the palette takes a default BmpColor instead of
                        // reading past the table.
                        const BmpColor& p = row[x] < bmp.Palette.size() ? bmp.Palette[row[x]] : BmpColor{};
                        r = p.Red; g = p.Green; bl = p.Blue;
                    } else {
                        // Pixels without a palette are stored blue, green, red; at 24 bits the
                        // pixel x = 2 starts at byte 6.
                        const uint8_t* px = row + x * (bmp.BitCount / 8);
                        bl = px[0]; g = px[1]; r = px[2];
                    }
                    image.setPixel(x, y, qRgb(r, g, bl));
                }
            }
        }
    } else if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        image.loadFromData(data, static_cast<int>(bytes.size()), "JPEG");
    } else if (bytes.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        image.loadFromData(data, static_cast<int>(bytes.size()), "PNG");
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        RefuseValue("The file \"" + path + "\" is not a BMP, JPEG or PNG picture.");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        RefuseValue("The picture \"" + path + "\" cannot be converted.");
    return TOfficePicture{WithoutPhysicalSize(std::string(png.constData(), static_cast<size_t>(png.size()))),
                          image.width(), image.height()};
}

void PublishReport(const std::string& stem, const std::string& ext, const std::string& caption,
                   const std::function<std::string(const std::string& tempPath)>& write)
{
    std::string target;
    std::string reason;
    std::string temp;
    try {
        const std::string folder = NativePath(ProgramFolder()) + "Reports";
        const std::string base = folder + "/" + stem + "-" + FormatDateTime("yyyymmdd-hhnnss", Now()).str();
        target = base + ext;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!ec && !std::filesystem::is_directory(folder, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            reason = ec.message();
        } else {
            // The temporary file lies in the target's own folder, so the later rename or link
            // stays within one file system. mkstemp overwrites the six X in place, which is why
            // they end the pattern.
            std::string pattern = folder + "/." + stem + ext + ".XXXXXX";
            const int fd = ::mkstemp(pattern.data());
            if (fd < 0) {
                reason = Reason(errno);
            } else {
                ::close(fd);
                // From here on a name in temp means there is a file to remove; it is cleared only
                // once the report has its final name.
                temp = pattern;
                reason = write(temp);
                // mkstemp made the file for the user alone; the report gets
                // the mode of any file the user makes (umask is read by setting it).
                if (reason.empty()) {
                    const mode_t mask = ::umask(077);
                    ::umask(mask);
                    // With a umask of 022 the mode becomes 0666 & ~022 = 0644.
                    if (::chmod(temp.c_str(), 0666 & ~mask) != 0)
                        reason = Reason(errno);
                }
                if (reason.empty()) {
                    // The content is flushed to disk before the final name appears, so that name
                    // is not given to a file whose data failed to reach the disk.
                    const int sync = ::open(temp.c_str(), O_RDONLY);
                    if (sync < 0 || ::fsync(sync) != 0)
                        reason = Reason(errno);
                    if (sync >= 0)
                        ::close(sync);
                }
                // A new name only: an earlier report is never replaced.
                for (int k = 1; reason.empty() && k <= 9999; ++k) {
                    target = k == 1 ? base + ext : base + "-" + std::to_string(k) + ext;
                    int r = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
                    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
                        // Where the flagged rename is not supported, a hard link serves instead:
                        // it too fails with EEXIST when the target exists, so the test of errno
                        // below fits both ways.
                        r = ::link(temp.c_str(), target.c_str());
                        if (r == 0)
                            ::unlink(temp.c_str());
                    }
                    if (r == 0) {
                        temp.clear();
                        break;
                    }
                    // A taken name leads to the next number; any other error sets the reason,
                    // which ends the loop.
                    if (errno != EEXIST)
                        reason = Reason(errno);
                    else if (k == 9999)
                        reason = Reason(EEXIST);
                }
            }
        }
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown failure";
    }
    // Reached with a name only after a failure, since success has cleared it.
    if (!temp.empty())
        ::unlink(temp.c_str());
    try {
        if (reason.empty()) {
            OpenDocumentOnDesktop(target);
            return;
        }
        const std::string text = "The document could not be saved as \"" + target + "\": " + reason + ".";
        MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // A release never throws; nothing more can be said.
    }
}
