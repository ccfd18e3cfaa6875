// Inside the office stand-in: the Word document in memory, a body of
// paragraphs and tables, written as a .docx at release.
#pragma once

#include "platform/office/OfficeApps.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A piece of a paragraph: text (tabs kept as '\t') or a picture.
struct TWordRun {
    std::string Text;
    int HalfPoints = 0;  // w:sz; 0 for the default size
    std::shared_ptr<TOfficePicture> Picture;
    long long Cx = 0, Cy = 0;  // picture extent in EMU
};

struct TWordParagraph {
    std::vector<TWordRun> Runs;
    int MarkHalfPoints = 0;  // size of the paragraph mark
};

struct TWordCell {
    std::vector<TWordParagraph> Paragraphs{1};
    int HalfPoints = 0;  // the cell's font size: all its runs and marks
};

struct TWordTable {
    int Rows = 0;
    int Columns = 0;
    std::map<std::pair<int, int>, TWordCell> Cells;  // 0-based; absent cells are empty
};

struct TWordBlock {
    bool IsTable = false;
    TWordParagraph Paragraph;
    std::shared_ptr<TWordTable> Table;
};

struct TWordDocumentModel {
    bool Landscape = false;
    std::vector<TWordBlock> Body{1};  // always ends with a paragraph

    // Page and text width in twips: A4 with margins of one inch.
    int PageWidth() const { return Landscape ? 16838 : 11906; }
    int PageHeight() const { return Landscape ? 11906 : 16838; }
    int TextWidth() const { return PageWidth() - 2 * 1440; }
};

// Writes the document as a .docx package through libzip; an empty text on
// success, else the reason.
std::string WriteDocx(const TWordDocumentModel& document, const std::string& path);
