// The Word document written as an Office Open XML package over libzip. Every
// element's children come in the order the schema gives them (Word refuses
// other orders), every table cell holds a paragraph and the body ends with a
// paragraph before the section properties.
#include "platform/office/WordModel.h"

#include <zip.h>

#include <memory>

namespace {

// Turns a document model into a Word package: the body is built as one XML string, packed together
// with fixed parts and the pictures, and written as a zip file. Building the body also collects
// the pictures it meets, so it has to run before the content types, the relationships and the
// media entries are made. A picture's position in that collection ties the three together, giving
// its relationship id and its file name. The parts stay in memory until the archive is closed,
// because the zip library reads them at that point.
const char* const kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// One pass over the bytes, so the ampersand of an inserted entity is not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". The bytes of a multi-byte UTF-8 character are all above the ASCII
// range and pass through unchanged.
std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Holds a reference to the model and plain pointers to its pictures, so the model must outlive the
// builder and stay unchanged while Pictures is in use. One builder serves one Build call: the text
// starts afresh there, but Pictures goes on growing.
class TDocumentXml {
public:
    explicit TDocumentXml(const TWordDocumentModel& d) : doc_(d) {}

    std::string Build()
    {
        x_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
        x_ += std::string("<w:document xmlns:w=\"") + kMain + "\" xmlns:r=\"" + kRel +
              "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
              " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
              " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
        for (const TWordBlock& b : doc_.Body) {
            if (b.IsTable)
                Table(*b.Table);
            else
                Paragraph(b.Paragraph, 0);
        }
        // Page measures are twentieths of a point: the margins of 1440 are one inch, the header
        // and footer distances of 720 half an inch. The orient attribute does not swap the sides;
        // width and height go out as the model gives them.
        const std::string w = std::to_string(doc_.PageWidth()), h = std::to_string(doc_.PageHeight());
        x_ += "<w:sectPr><w:pgSz w:w=\"" + w + "\" w:h=\"" + h + "\"" +
              (doc_.Landscape ? " w:orient=\"landscape\"" : "") +
              "/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\""
              " w:footer=\"720\" w:gutter=\"0\"/><w:cols w:space=\"720\"/></w:sectPr></w:body></w:document>";
        return x_;
    }

    // The pictures in the order of their relationship ids rId2, rId3 ...
    std::vector<const TOfficePicture*> Pictures;

private:
    // Sizes are in half points, so 24 means 12 pt. The second element repeats the size for complex
    // scripts, which do not follow the first one.
    static std::string Size(int halfPoints)
    {
        const std::string v = std::to_string(halfPoints);
        return "<w:sz w:val=\"" + v + "\"/><w:szCs w:val=\"" + v + "\"/>";
    }

    // A cellHalfPoints other than 0 overrides the sizes of the paragraph mark and of every run.
    // With 0 each keeps its own size, and where that is 0 too the element is left out and the
    // default of 22 (11 pt) from kStyles applies.
    void Paragraph(const TWordParagraph& p, int cellHalfPoints)
    {
        const int mark = cellHalfPoints ? cellHalfPoints : p.MarkHalfPoints;
        x_ += "<w:p>";
        // The size of the paragraph mark sets the height of a paragraph without runs, so an empty
        // table cell depends on it.
        if (mark)
            x_ += "<w:pPr><w:rPr>" + Size(mark) + "</w:rPr></w:pPr>";
        for (const TWordRun& r : p.Runs) {
            const int size = cellHalfPoints ? cellHalfPoints : r.HalfPoints;
            x_ += "<w:r>";
            if (size)
                x_ += "<w:rPr>" + Size(size) + "</w:rPr>";
            // A picture wins over text: the Text of a run that has a picture is not written.
            if (r.Picture)
                Drawing(r);
            else
                Text(r.Text);
            x_ += "</w:r>";
        }
        x_ += "</w:p>";
    }

    // A tab character inside w:t is not a reliable tab stop, so the text is cut at tabs: "a\tb"
    // gives a text element, a w:tab and another text element, all in the same run.
    void Text(const std::string& text)
    {
        std::string piece;
        // Empty pieces are skipped, so a leading tab or two tabs in a row leave no empty text
        // element. The preserve attribute keeps blanks at the ends of a piece.
        const auto flush = [&] {
            if (!piece.empty())
                x_ += "<w:t xml:space=\"preserve\">" + Escape(piece) + "</w:t>";
            piece.clear();
        };
        for (char c : text) {
            if (c == '\t') {
                flush();
                x_ += "<w:tab/>";
            } else {
                piece += c;
            }
        }
        flush();
    }

    void Drawing(const TWordRun& r)
    {
        // Added before the numbers are taken, so size() is this picture's number counted from 1.
        // The first picture gets number 1 and rId2, as rId1 belongs to the styles in DocumentRels.
        // A picture used by two runs is entered twice, once for each drawing.
        Pictures.push_back(r.Picture.get());
        const std::string n = std::to_string(Pictures.size());
        const std::string rid = "rId" + std::to_string(Pictures.size() + 1);
        // The extents are in English Metric Units, 914400 to the inch. They are written twice, for
        // the inline frame and for the shape in it, and the two must agree.
        const std::string cx = std::to_string(r.Cx), cy = std::to_string(r.Cy);
        x_ += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx +
              "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + n + "\" name=\"Picture " + n +
              "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
              "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
              "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"image" + n +
              ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + rid +
              "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
              "<a:ext cx=\"" + cx + "\" cy=\"" + cy +
              "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
              "</a:graphicData></a:graphic></wp:inline></w:drawing>";
    }

    void Table(const TWordTable& t)
    {
        // All columns share the text width equally and the division drops the remainder: 9026 over
        // 4 columns gives 2256 each and leaves 2 over. Columns must be at least 1.
        const int width = doc_.TextWidth() / t.Columns;
        const std::string w = std::to_string(width);
        x_ += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
        // The schema fixes this order of the edges. A border size of 4 is in eighths of a point,
        // so the lines are half a point wide.
        for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
            x_ += std::string("<w:") + edge + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
        x_ += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
        for (int c = 0; c < t.Columns; ++c)
            x_ += "<w:gridCol w:w=\"" + w + "\"/>";
        x_ += "</w:tblGrid>";
        static const TWordCell empty;
        for (int r = 0; r < t.Rows; ++r) {
            x_ += "<w:tr>";
            for (int c = 0; c < t.Columns; ++c) {
                // Cells is sparse: a position without an entry is written as the shared empty
                // cell, so each row still gets its full number of cells.
                const auto it = t.Cells.find({r, c});
                const TWordCell& cell = it == t.Cells.end() ? empty : it->second;
                x_ += "<w:tc><w:tcPr><w:tcW w:w=\"" + w + "\" w:type=\"dxa\"/></w:tcPr>";
                // The cell's size is passed on even without any text, so that a blank cell in
                // small type does not stretch its row to the default size.
                if (cell.Paragraphs.empty())
                    Paragraph(TWordParagraph{}, cell.HalfPoints);
                for (const TWordParagraph& p : cell.Paragraphs)
                    Paragraph(p, cell.HalfPoints);
                x_ += "</w:tc>";
            }
            x_ += "</w:tr>";
        }
        x_ += "</w:tbl>";
    }

    const TWordDocumentModel& doc_;
    std::string x_;
};

// The overrides name the exact types of the two main parts, which would otherwise count as plain
// XML by their extension. The png default is added only when the package holds pictures.
std::string ContentTypes(bool pictures)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>") +
           (pictures ? "<Default Extension=\"png\" ContentType=\"image/png\"/>" : "") +
           "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>";
}

const char* const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

// Document defaults with a Latin and an East Asian font, so Chinese texts
// render, and the Normal paragraph style.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
    "<w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"SimSun\" w:hAnsi=\"Calibri\" w:cs=\"Calibri\"/>"
    "<w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/>"
    "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
    "</w:style></w:styles>";

// Picture i gets the id i + 1 and the file image<i>.png: two pictures give rId2 for image1.png and
// rId3 for image2.png. Drawing and WriteDocx count the same way and must change together with
// this. Targets are relative to the word folder.
std::string DocumentRels(size_t pictures)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/styles\" Target=\"styles.xml\"/>";
    for (size_t i = 1; i <= pictures; ++i)
        x += "<Relationship Id=\"rId" + std::to_string(i + 1) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
             "Target=\"media/image" + std::to_string(i) + ".png\"/>";
    return x + "</Relationships>";
}

}  // namespace

// Returns an empty string on success, otherwise the reason as text.
std::string WriteDocx(const TWordDocumentModel& document, const std::string& path)
{
    TDocumentXml builder(document);
    std::vector<std::pair<std::string, std::string>> parts;
    const std::string body = builder.Build();
    parts.emplace_back("[Content_Types].xml", ContentTypes(!builder.Pictures.empty()));
    parts.emplace_back("_rels/.rels", kPackageRels);
    parts.emplace_back("word/document.xml", body);
    parts.emplace_back("word/_rels/document.xml.rels", DocumentRels(builder.Pictures.size()));
    parts.emplace_back("word/styles.xml", kStyles);
    for (size_t i = 0; i < builder.Pictures.size(); ++i)
        parts.emplace_back("word/media/image" + std::to_string(i + 1) + ".png", builder.Pictures[i]->Png);

    int error = 0;
    // ZIP_TRUNCATE drops what an existing file at the path held. The new content is written by
    // zip_close.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        // Without an archive handle there is nothing to ask for the message, so it is made from
        // the error code and copied before the error object is released.
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        std::string reason = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return reason;
    }
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so parts must be complete before this loop and live unchanged until then.
        zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        // A successful add hands the source over to the archive; after a failed one it still
        // belongs to this function and is freed here.
        if (!src || zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            // The message belongs to the archive handle, so it is copied before the handle is
            // discarded.
            std::string reason = zip_strerror(zip);
            zip_discard(zip);
            return reason;
        }
    }
    // A failed close leaves the handle open, so it has to be discarded as well.
    if (zip_close(zip) != 0) {
        std::string reason = zip_strerror(zip);
        zip_discard(zip);
        return reason;
    }
    return {};
}
