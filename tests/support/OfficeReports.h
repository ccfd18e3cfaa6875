// What the office tests share: a program folder of their own whose "Reports"
// they list, pictures made on the spot, and the Python readers (openpyxl and
// python-docx) run by their fixed path, since a python3 earlier on PATH may
// lack the modules.
#pragma once

#include "DravoHome.h"
#include "TempFolder.h"

#include "platform/vcl/BmpCodec.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class OfficeReportsFolder {
public:
    OfficeReportsFolder() : home_(folder_.Path()) {}

    std::string Home() const { return folder_.Path(); }
    std::string Reports() const { return folder_.Path() + "Reports"; }

    // The files in "Reports", sorted; hidden (temporary) files too.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        if (std::filesystem::is_directory(Reports(), ec))
            for (const auto& e : std::filesystem::directory_iterator(Reports(), ec))
                out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A 24-bit BMP of the size, a colour gradient.
    std::string Bitmap(const std::string& name, int width, int height) const
    {
        BmpImage image;
        image.Allocate(width, height, 24);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = image.Row(y) + 3 * x;
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 200;
            }
        const std::string path = folder_ / name;
        WriteBmpFile(path, image);
        return path;
    }

    // A picture in a format Qt writes ("PNG", "JPEG").
    std::string Picture(const std::string& name, const char* format, int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 230));
        const std::string path = folder_ / name;
        image.save(QString::fromStdString(path), format);
        return path;
    }

    std::string TextFile(const std::string& name, const std::string& text) const
    {
        const std::string path = folder_ / name;
        TempFolder::Write(path, text);
        return path;
    }

private:
    TempFolder folder_;
    DravoHome home_;
};

// Runs the script with /usr/bin/python3 on the file and parses the JSON it
// prints; error tells what went wrong when the result is empty.
inline QJsonObject RunPythonReader(const char* script, const std::string& file, std::string& error)
{
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, QString::fromStdString(file)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        error = "python failed: " + p.readAllStandardError().toStdString();
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    if (!doc.isObject())
        error = "python printed no JSON object";
    return doc.object();
}

// Sheets with their cells (value and openpyxl data type), merges and the
// number of images, and the active sheet's title.
inline constexpr const char* kOpenpyxlReader = R"PY(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"active": wb.active.title, "sheets": {}}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = {"value": c.value, "type": c.data_type}
    out["sheets"][ws.title] = {"cells": cells, "images": len(ws._images),
                               "merged": sorted(str(r) for r in ws.merged_cells.ranges)}
print(json.dumps(out))
)PY";

// Paragraph texts, inline shapes (EMU), tables with each cell's text and run
// sizes (points), and the first section's orientation.
inline constexpr const char* kPythonDocxReader = R"PY(
import sys, json, docx
d = docx.Document(sys.argv[1])
out = {"paragraphs": [p.text for p in d.paragraphs],
       "shapes": [[s.width, s.height] for s in d.inline_shapes],
       "tables": [[[{"text": c.text,
                     "sizes": [r.font.size.pt if r.font.size else None for p in c.paragraphs for r in p.runs]}
                    for c in row.cells] for row in t.rows] for t in d.tables],
       "landscape": int(d.sections[0].orientation) == 1,
       "page": [d.sections[0].page_width, d.sections[0].page_height]}
print(json.dumps(out))
)PY";
