// Inside the office stand-in: the two applications, and what both share:
// text cleaning, pictures read at the call, and the release that writes each
// workbook or document as a new file in the program folder's "Reports".
#pragma once

#include "platform/office/Variant.h"

#include <functional>
#include <string>

Variant CreateExcelApplication();
Variant CreateWordApplication();

// Valid UTF-8 of the text: every byte that does not start or continue a
// well-formed sequence becomes U+FFFD (as do U+FFFE and U+FFFF, which XML
// does not allow). With dropControls, characters outside XML 1.0 (controls
// but tab, line feed and carriage return) are dropped.
std::string CleanUtf8(const std::string& text, bool dropControls);
// Number of characters (code points) of valid UTF-8.
size_t Utf8Length(const std::string& text);

// A picture read from a file at once: a BMP, JPEG or PNG picture, kept as a
// PNG without a physical size, so readers take it at 96 dpi (its pixel size).
// Refuses (DISP_E_EXCEPTION) a missing file or one that is not a readable
// picture of those kinds.
struct TOfficePicture {
    std::string Png;
    int Width = 0;
    int Height = 0;
};
TOfficePicture ReadOfficePicture(const std::string& path);

// Writes one new report file "<stem>-yyyymmdd-hhnnss<ext>" ("-2", "-3" ...
// when taken) in the program folder's "Reports", under a temporary name first
// and renamed without replacing anything. write fills the temporary file and
// returns an empty text or the reason it failed. On success the file is
// handed to the desktop opener; on failure one message box (caption) names
// the file and the reason and nothing is left behind. Never throws.
void PublishReport(const std::string& stem, const std::string& ext, const std::string& caption,
                   const std::function<std::string(const std::string& tempPath)>& write);
