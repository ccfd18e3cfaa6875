/*
 * Unpacks .xlsx and .docx packages and turns their XML into plain structures that a caller can
 * compare with what it expects. A Package reads every zip entry into memory and checks the package
 * as a whole; ReadXlsx and ReadDocx then parse single parts into XNode trees and follow
 * relationship ids from part to part, down to the picture files. Faults in the package do not stop
 * the reading: they collect in Package::Problems, which both readers copy into their result at the
 * very end. A result with an empty cell or list therefore has to be judged together with its
 * Problems.
 */
#include "OfficeFileProbe.h"

#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

// An XML element as a tree node that owns its children. Namespace prefixes are dropped, so "r:id"
// is looked up as "id" and "w:p" as "p". Pointers handed out by Child, All and Find point into the
// tree and die with it, or when a Children vector above them changes.
struct XNode {
    std::string Name;  // local name
    std::map<std::string, std::string> Attrs;  // by local name
    std::vector<XNode> Children;
    std::string Text;

    // Looks at direct children and returns the first match, or null; Find goes deeper.
    const XNode* Child(const std::string& name) const
    {
        for (const XNode& c : Children)
            if (c.Name == name)
                return &c;
        return nullptr;
    }
    std::vector<const XNode*> All(const std::string& name) const
    {
        std::vector<const XNode*> out;
        for (const XNode& c : Children)
            if (c.Name == name)
                out.push_back(&c);
        return out;
    }
    // The first element of the name anywhere below.
    const XNode* Find(const std::string& name) const
    {
        // Depth first: a child is tested before its own subtree, and that subtree before the next
        // sibling, so the result is the first match in document order. The node itself is not
        // tested.
        for (const XNode& c : Children) {
            if (c.Name == name)
                return &c;
            if (const XNode* f = c.Find(name))
                return f;
        }
        return nullptr;
    }
    // A missing attribute and an empty one look the same to the caller. The readers rely on this
    // with "0" + Attr(...): a missing value becomes "0", while "12" becomes "012", still 12
    // because the conversions are decimal.
    std::string Attr(const std::string& name) const
    {
        auto it = Attrs.find(name);
        return it == Attrs.end() ? std::string() : it->second;
    }
};

// Builds the tree with a stack of the elements still open. Returns false with a message if the XML
// is malformed or has no root; root may then hold the part of the tree read so far.
bool ParseXml(const std::string& bytes, XNode& root, std::string& error)
{
    QXmlStreamReader reader(QByteArray::fromStdString(bytes));
    // Raw pointers into the Children vectors stay valid here because a vector grows only while its
    // owner is on top of the stack. Earlier children that a reallocation would move are closed by
    // then, and no longer on the stack.
    std::vector<XNode*> stack;
    root = XNode{};
    bool haveRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XNode n;
            n.Name = reader.name().toString().toStdString();
            // emplace keeps the first of two attributes whose names differ only in their prefix.
            for (const QXmlStreamAttribute& a : reader.attributes())
                n.Attrs.emplace(a.name().toString().toStdString(), a.value().toString().toStdString());
            if (stack.empty()) {
                root = std::move(n);
                haveRoot = true;
                stack.push_back(&root);
            } else {
                stack.back()->Children.push_back(std::move(n));
                stack.push_back(&stack.back()->Children.back());
            }
        } else if (reader.isEndElement()) {
            stack.pop_back();
        } else if (reader.isCharacters() && !stack.empty()) {
            // Text may arrive in several pieces, so it is appended. Whitespace between child
            // elements is kept too, in the parent's Text.
            stack.back()->Text += reader.text().toString().toStdString();
        }
    }
    if (reader.hasError()) {
        error = reader.errorString().toStdString();
        return false;
    }
    if (!haveRoot) {
        error = "no root element";
        return false;
    }
    return true;
}

// The package: its parts, read and checked.
class Package {
public:
    // Reads all entries first and checks afterwards, since a relationship may point at a part
    // stored later in the zip. If the file cannot be opened, one problem is recorded and the
    // package stays empty; later calls to Xml then report their parts as missing.
    explicit Package(const std::string& path)
    {
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!z) {
            Problems.push_back("not a zip package: " + path);
            return;
        }
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
                continue;
            std::string data(static_cast<size_t>(st.size), '\0');
            zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
            // A read that yields fewer bytes than the directory entry declares counts as a
            // failure. The part is still stored below, so Has stays true for it and the fault
            // shows up in Problems rather than as a missing part.
            if (!f || zip_fread(f, data.data(), st.size) != static_cast<zip_int64_t>(st.size))
                Problems.push_back(std::string("part cannot be read: ") + st.name);
            if (f)
                zip_fclose(f);
            parts_[st.name] = data;
        }
        zip_close(z);
        Check();
    }

    bool Has(const std::string& part) const { return parts_.count(part) > 0; }
    // The reference points into the package, or at a shared empty string for an unknown part, so
    // it must not outlive the package.
    const std::string& Bytes(const std::string& part) const
    {
        static const std::string none;
        auto it = parts_.find(part);
        return it == parts_.end() ? none : it->second;
    }
    // Records a missing or malformed part in Problems and returns whatever was parsed, at worst an
    // empty node. Lookups on that node give null or empty strings, which lets the readers go on
    // without a special case.
    XNode Xml(const std::string& part)
    {
        XNode root;
        std::string error;
        if (!Has(part))
            Problems.push_back("missing part: " + part);
        else if (!ParseXml(Bytes(part), root, error))
            Problems.push_back(part + ": " + error);
        return root;
    }
    // The relationships of a part: id -> target part.
    std::map<std::string, std::string> Relationships(const std::string& part) const
    {
        std::map<std::string, std::string> out;
        // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels". An empty
        // part name stands for the package itself and gives "_rels/.rels".
        const size_t slash = part.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
        const std::string rels = folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
        XNode root;
        std::string error;
        // No relationships file simply means no relationships, so nothing is reported here. A
        // malformed one is reported by Check, which parses each .rels part itself.
        if (!Has(rels) || !ParseXml(Bytes(rels), root, error))
            return out;
        // External targets lie outside the package; keeping them would make Check report them as
        // missing parts.
        for (const XNode* r : root.All("Relationship"))
            if (r->Attr("TargetMode") != "External")
                out[r->Attr("Id")] = Resolve(folder, r->Attr("Target"));
        return out;
    }

    std::vector<std::string> Problems;

private:
    // Turns a relationship target into a part name as parts_ spells it, without a leading slash. A
    // target starting with "/" counts from the package root, others from the folder of the owning
    // part: "xl/worksheets/" with "../media/a.png" gives "xl/media/a.png". A ".." at the root is
    // ignored.
    static std::string Resolve(const std::string& folder, const std::string& target)
    {
        std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
        std::vector<std::string> pieces;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string piece = path.substr(start, end - start);
            if (piece == "..") {
                if (!pieces.empty())
                    pieces.pop_back();
            } else if (!piece.empty() && piece != ".") {
                pieces.push_back(piece);
            }
            start = end + 1;
        }
        std::string out;
        for (const std::string& p : pieces)
            out += (out.empty() ? "" : "/") + p;
        return out;
    }

    // Three rules are tested for the stored parts: XML parts are well formed, each part has a
    // content type, and each internal relationship leads to a part that exists. Everything is
    // added to Problems; nothing ends the check early.
    void Check()
    {
        std::map<std::string, std::string> defaults, overrides;
        XNode types;
        std::string error;
        if (!Has("[Content_Types].xml") || !ParseXml(Bytes("[Content_Types].xml"), types, error)) {
            Problems.push_back("no readable [Content_Types].xml");
        } else {
            // Extensions are compared in lower case, so "PNG" and "png" share a default. Override
            // names carry a leading slash, which is why "/" is put before the part name when they
            // are looked up.
            for (const XNode* d : types.All("Default"))
                defaults[QString::fromStdString(d->Attr("Extension")).toLower().toStdString()] = d->Attr("ContentType");
            for (const XNode* o : types.All("Override"))
                overrides[o->Attr("PartName")] = o->Attr("ContentType");
        }
        for (const auto& [name, bytes] : parts_) {
            // Entries ending in "/" are folders, not parts, and need no content type.
            if (name.empty() || name.back() == '/')
                continue;
            const size_t dot = name.rfind('.');
            const std::string ext =
                dot == std::string::npos ? "" : QString::fromStdString(name.substr(dot + 1)).toLower().toStdString();
            if (ext == "xml" || ext == "rels") {
                XNode root;
                if (!ParseXml(bytes, root, error))
                    Problems.push_back(name + " is not well formed: " + error);
            }
            // The content type list does not list itself, so it is exempt. An override for the
            // exact part or a default for its extension is enough.
            if (name != "[Content_Types].xml" && !overrides.count("/" + name) && !defaults.count(ext))
                Problems.push_back(name + " has no content type");
            if (ext == "rels") {
                // "folder/_rels/part.rels" belongs to "folder/part".
                const size_t r = name.rfind("_rels/");
                // The 6 is the length of "_rels/" and the 5 that of ".rels". For
                // "xl/_rels/workbook.xml.rels", 26 characters with r = 3, this takes "xl/" and the
                // 26 - 3 - 6 - 5 = 12 characters "workbook.xml". For "_rels/.rels" the owner is
                // the empty name, which Relationships maps back to the same file.
                const std::string owner = name.substr(0, r) + name.substr(r + 6, name.size() - r - 6 - 5);
                for (const auto& [id, target] : Relationships(owner))
                    if (!Has(target))
                        Problems.push_back(name + ": " + id + " points at missing " + target);
            }
        }
    }

    std::map<std::string, std::string> parts_;
};

// Width and height from a PNG's header.
void PngSize(const std::string& png, int& w, int& h)
{
    // Zero by zero is the answer for data that is too short or does not start like a PNG.
    w = h = 0;
    if (png.size() < 24 || std::memcmp(png.data(), "\x89PNG", 4) != 0)
        return;
    // PNG numbers are big-endian. The width starts at byte 16, after the 8-byte signature and the
    // length and type of the first chunk; the height follows at 20, hence the minimum of 24 bytes.
    // The bytes 00 00 01 40 give 320. The casts keep bytes above 127 from being sign-extended.
    const auto be = [&](size_t i) {
        return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
               (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
    };
    w = be(16);
    h = be(20);
}

// Replaces Excel's "_xHHHH_" escapes by the character they name: "a_x0009_b" becomes a, tab, b.
// Anything that does not match the pattern exactly is copied as it stands.
std::string DecodeExcelEscapes(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            bool hex = true;
            for (size_t k = i + 2; k < i + 6; ++k)
                hex = hex && std::isxdigit(static_cast<unsigned char>(s[k]));
            if (hex) {
                const char32_t c = static_cast<char32_t>(std::stoul(s.substr(i + 2, 4), nullptr, 16));
                out += QString::fromUcs4(&c, 1).toStdString();
                if (c == 0)
                    out += '\0';
                // With the loop's own step this passes all 7 characters of the escape. Decoded
                // output is not scanned again, so "_x005F_x0009_" yields the literal text
                // "_x0009_".
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Joins the "t" elements below a node in order, so a string split into formatted runs "ab" and
// "cd" reads "abcd". Phonetic hints (rPh) are left out because they are not part of the cell's
// text.
std::string AllText(const XNode& n)
{
    if (n.Name == "t")
        return n.Text;
    std::string out;
    for (const XNode& c : n.Children)
        if (c.Name != "rPh")
            out += AllText(c);
    return out;
}

// Drops the alpha of an eight-digit value: "FF0000FF" gives "0000FF". A colour given by theme or
// index has no rgb attribute and comes back empty, just like no colour at all.
std::string Rgb(const XNode* color)
{
    if (!color)
        return {};
    const std::string argb = color->Attr("rgb");
    return argb.size() == 8 ? argb.substr(2) : argb;
}

XlsxEdge Edge(const XNode& border, const char* name)
{
    XlsxEdge e;
    if (const XNode* n = border.Child(name)) {
        e.Style = n->Attr("style");
        e.Rgb = Rgb(n->Child("color"));
    }
    return e;
}

}  // namespace

// Null means that the file has no such cell, which differs from a cell that is there but empty.
// The pointer refers into Cells.
const XlsxCell* XlsxSheet::Cell(const std::string& address) const
{
    auto it = Cells.find(address);
    return it == Cells.end() ? nullptr : &it->second;
}

const XlsxSheet* XlsxBook::Sheet(const std::string& name) const
{
    for (const XlsxSheet& s : Sheets)
        if (s.Name == name)
            return &s;
    return nullptr;
}

const XlsxSheet* XlsxBook::ActiveSheet() const
{
    for (const XlsxSheet& s : Sheets)
        if (s.Active)
            return &s;
    return nullptr;
}

// Converts a stored column width to pixels for a digit width of 7 pixels. The term trunc(128 / 7)
// = 18 makes up for the stored width being cut to 1/256: 9.140625 gives (2340 + 18) / 256 * 7 =
// 64.48, so 64, whereas 9.140625 * 7 alone is 63.98 and would be cut to 63.
int ExcelColumnPixels(double storedWidth)
{
    return static_cast<int>(std::trunc(((256 * storedWidth + std::trunc(128.0 / 7)) / 256) * 7));
}

// Shared strings and styles are loaded before the sheets, because cells refer to both by position.
XlsxBook ReadXlsx(const std::string& path)
{
    XlsxBook book;
    Package pkg(path);
    const XNode workbook = pkg.Xml("xl/workbook.xml");
    const auto bookRels = pkg.Relationships("xl/workbook.xml");

    std::vector<std::string> strings;
    if (pkg.Has("xl/sharedStrings.xml")) {
        const XNode sst = pkg.Xml("xl/sharedStrings.xml");
        for (const XNode* si : sst.All("si"))
            strings.push_back(DecodeExcelEscapes(AllText(*si)));
    }

    std::vector<XlsxStyle> styles;
    if (pkg.Has("xl/styles.xml")) {
        const XNode st = pkg.Xml("xl/styles.xml");
        // These point into st, so they can be used only inside this block; each XlsxStyle takes
        // copies of what it needs.
        std::vector<const XNode*> fonts, borders;
        if (const XNode* f = st.Child("fonts"))
            fonts = f->All("font");
        if (const XNode* b = st.Child("borders"))
            borders = b->All("border");
        // The built-in formats the stand-in can name, and the workbook's own.
        std::map<std::string, std::string> numberFormats{{"0", "General"}, {"1", "0"}, {"2", "0.00"}};
        if (const XNode* n = st.Child("numFmts"))
            for (const XNode* f : n->All("numFmt"))
                numberFormats[f->Attr("numFmtId")] = f->Attr("formatCode");
        if (const XNode* xfs = st.Child("cellXfs"))
            for (const XNode* xf : xfs->All("xf")) {
                XlsxStyle s;
                // No numFmtId means format 0, General. An id with no known code is kept visible as
                // "?" and the id, so 14 without an entry gives "?14" instead of passing for
                // General.
                const auto format = numberFormats.find(xf->Attr("numFmtId").empty() ? "0" : xf->Attr("numFmtId"));
                s.NumberFormat = format == numberFormats.end() ? "?" + xf->Attr("numFmtId") : format->second;
                const size_t fontId = std::stoul("0" + xf->Attr("fontId"));
                const size_t borderId = std::stoul("0" + xf->Attr("borderId"));
                // An index beyond the table leaves the style's font fields as they were; borders
                // are treated alike below.
                if (fontId < fonts.size()) {
                    const XNode& font = *fonts[fontId];
                    if (const XNode* n = font.Child("name"))
                        s.FontName = n->Attr("val");
                    if (const XNode* z = font.Child("sz"))
                        s.FontSize = std::stod("0" + z->Attr("val"));
                    s.FontRgb = Rgb(font.Child("color"));
                }
                if (borderId < borders.size()) {
                    s.Left = Edge(*borders[borderId], "left");
                    s.Right = Edge(*borders[borderId], "right");
                    s.Top = Edge(*borders[borderId], "top");
                    s.Bottom = Edge(*borders[borderId], "bottom");
                }
                if (const XNode* a = xf->Child("alignment")) {
                    s.Horizontal = a->Attr("horizontal");
                    s.Vertical = a->Attr("vertical");
                }
                // Cells name their style by its position in cellXfs, so each xf must add exactly
                // one entry, even when its font or border was not found.
                styles.push_back(s);
            }
    }

    size_t activeTab = 0;
    if (const XNode* views = workbook.Child("bookViews"))
        if (const XNode* v = views->Child("workbookView"))
            activeTab = std::stoul("0" + v->Attr("activeTab"));

    const XNode* sheets = workbook.Child("sheets");
    size_t index = 0;
    for (const XNode* s : sheets ? sheets->All("sheet") : std::vector<const XNode*>{}) {
        XlsxSheet sheet;
        sheet.Name = s->Attr("name");
        // The index advances before the check below can skip a sheet, so activeTab keeps counting
        // positions in the workbook's list.
        sheet.Active = index++ == activeTab;
        const auto it = bookRels.find(s->Attr("id"));
        if (it == bookRels.end()) {
            book.Problems.push_back("sheet without part: " + sheet.Name);
            continue;
        }
        const std::string part = it->second;
        const XNode ws = pkg.Xml(part);
        if (const XNode* views = ws.Child("sheetViews"))
            if (const XNode* v = views->Child("sheetView"))
                if (const XNode* sel = v->Child("selection")) {
                    sheet.ActiveCell = sel->Attr("activeCell");
                    sheet.Selection = sel->Attr("sqref");
                }
        // One col element covers a range of columns, counted from 1: min 2, max 4 stores the same
        // width under 2, 3 and 4. Columns without an element get no entry.
        if (const XNode* cols = ws.Child("cols"))
            for (const XNode* c : cols->All("col"))
                for (int k = std::stoi("0" + c->Attr("min")); k <= std::stoi("0" + c->Attr("max")); ++k)
                    sheet.ColumnWidths[k] = std::stod("0" + c->Attr("width"));
        if (const XNode* data = ws.Child("sheetData"))
            for (const XNode* row : data->All("row")) {
                // Only rows that state a height get an entry.
                if (!row->Attr("ht").empty())
                    sheet.RowHeights[std::stoi(row->Attr("r"))] = std::stod(row->Attr("ht"));
                for (const XNode* c : row->All("c")) {
                    // The type attribute decides how the value is read: "s" is an index into the
                    // shared strings, "inlineStr" and "str" carry their own text, and no type with
                    // a value is a number. Other types set neither IsText nor IsNumber and are
                    // known by Type alone. For a formula, the value is the result stored in the
                    // file.
                    XlsxCell cell;
                    cell.Type = c->Attr("t");
                    cell.HasFormula = c->Child("f") != nullptr;
                    const XNode* v = c->Child("v");
                    if (cell.Type == "s" && v) {
                        const size_t k = std::stoul(v->Text);
                        cell.IsText = true;
                        cell.Text = k < strings.size() ? strings[k] : std::string();
                    } else if (cell.Type == "inlineStr" || cell.Type == "str") {
                        cell.IsText = true;
                        cell.Text = DecodeExcelEscapes(cell.Type == "str" ? (v ? v->Text : "") : AllText(*c));
                    } else if (cell.Type.empty() && v) {
                        cell.IsNumber = true;
                        cell.Number = std::stod(v->Text);
                    }
                    // A cell without a style attribute uses style 0, the first entry.
                    const size_t s2 = std::stoul("0" + c->Attr("s"));
                    if (s2 < styles.size())
                        cell.Style = styles[s2];
                    sheet.Cells[c->Attr("r")] = cell;
                }
            }
        if (const XNode* merges = ws.Child("mergeCells"))
            for (const XNode* m : merges->All("mergeCell"))
                sheet.Merges.push_back(m->Attr("ref"));
        // A picture is reached in three steps: the sheet's relationships name the drawing part,
        // the drawing's own relationships name the media part, and that part's bytes give the
        // pixel size. Ids are unique only within one part, so the two maps must not be mixed.
        if (const XNode* drawing = ws.Child("drawing")) {
            const auto sheetRels = pkg.Relationships(part);
            const auto d = sheetRels.find(drawing->Attr("id"));
            if (d != sheetRels.end()) {
                const XNode dr = pkg.Xml(d->second);
                const auto drawingRels = pkg.Relationships(d->second);
                for (const XNode& anchor : dr.Children) {
                    XlsxDrawing x;
                    // The anchor's column and row count from 0, unlike the keys of ColumnWidths
                    // and RowHeights: column 1, row 2 is cell B3.
                    if (const XNode* from = anchor.Child("from")) {
                        if (const XNode* c = from->Child("col"))
                            x.Col = std::stoi(c->Text);
                        if (const XNode* r = from->Child("row"))
                            x.Row = std::stoi(r->Text);
                    }
                    if (const XNode* blip = anchor.Find("blip")) {
                        const auto m = drawingRels.find(blip->Attr("embed"));
                        if (m != drawingRels.end()) {
                            x.Media = m->second;
                            PngSize(pkg.Bytes(x.Media), x.PixelWidth, x.PixelHeight);
                        }
                    }
                    if (const XNode* xfrm = anchor.Find("xfrm"))
                        if (const XNode* ext = xfrm->Child("ext")) {
                            // The displayed size in the file's own units (EMU, 914400 to the
                            // inch), independent of the picture's pixel size.
                            x.Cx = std::stoll("0" + ext->Attr("cx"));
                            x.Cy = std::stoll("0" + ext->Attr("cy"));
                        }
                    sheet.Drawings.push_back(x);
                }
            }
        }
        book.Sheets.push_back(std::move(sheet));
    }
    // Done last because each pkg.Xml call above may add a problem. The package's faults go in
    // front of the sheet faults found here.
    book.Problems.insert(book.Problems.begin(), pkg.Problems.begin(), pkg.Problems.end());
    return book;
}

std::string DocxParagraph::Text() const
{
    std::string out;
    for (const DocxRun& r : Runs)
        out += r.Text;
    return out;
}

// Paragraphs are joined by a line feed. A line break inside a run is a line feed as well, so the
// two cannot be told apart in this text.
std::string DocxCell::Text() const
{
    std::string out;
    for (size_t i = 0; i < Paragraphs.size(); ++i)
        out += (i ? "\n" : "") + Paragraphs[i].Text();
    return out;
}

// Covers the paragraphs directly in the body; pictures in table cells have to be read from Tables.
std::vector<DocxDrawing> DocxDocument::Drawings() const
{
    std::vector<DocxDrawing> out;
    for (const DocxParagraph& p : Paragraphs)
        for (const DocxRun& r : p.Runs)
            if (r.IsDrawing)
                out.push_back(r.Drawing);
    return out;
}

DocxDocument ReadDocx(const std::string& path)
{
    DocxDocument doc;
    Package pkg(path);
    const XNode root = pkg.Xml("word/document.xml");
    const auto rels = pkg.Relationships("word/document.xml");
    // A font size in half-points as the file stores it, so 24 is 12 points. 0 means that no size
    // is set at this place; sizes inherited from styles are not looked up.
    const auto size = [](const XNode* props) {
        const XNode* sz = props ? props->Child("sz") : nullptr;
        return sz ? std::stoi("0" + sz->Attr("val")) : 0;
    };
    // Shared by body paragraphs and table cells. Runs that are direct children of the paragraph
    // are taken, each with its own size; MarkSize is the size of the paragraph mark, which matters
    // for empty paragraphs.
    const auto paragraph = [&](const XNode& p) {
        DocxParagraph out;
        if (const XNode* ppr = p.Child("pPr"))
            out.MarkSize = size(ppr->Child("rPr"));
        for (const XNode* r : p.All("r")) {
            DocxRun run;
            run.Size = size(r->Child("rPr"));
            // Children are visited in order so that tabs and breaks land between the right pieces
            // of text.
            for (const XNode& c : r->Children) {
                if (c.Name == "t")
                    run.Text += c.Text;
                else if (c.Name == "tab")
                    run.Text += '\t';
                else if (c.Name == "br")
                    run.Text += '\n';
                else if (c.Name == "drawing") {
                    run.IsDrawing = true;
                    if (const XNode* ext = c.Find("extent")) {
                        run.Drawing.Cx = std::stoll("0" + ext->Attr("cx"));
                        run.Drawing.Cy = std::stoll("0" + ext->Attr("cy"));
                    }
                    if (const XNode* blip = c.Find("blip")) {
                        const auto m = rels.find(blip->Attr("embed"));
                        if (m != rels.end()) {
                            run.Drawing.Media = m->second;
                            PngSize(pkg.Bytes(m->second), run.Drawing.PixelWidth, run.Drawing.PixelHeight);
                        }
                    }
                }
            }
            out.Runs.push_back(run);
        }
        return out;
    };
    const XNode* body = root.Child("body");
    // The conditional yields a copy of the children, which the loop keeps alive; without a body
    // the loop runs zero times.
    for (const XNode& b : body ? body->Children : std::vector<XNode>{}) {
        if (b.Name == "p") {
            // Order records the sequence that the separate lists lose: paragraph, table,
            // paragraph, section gives "ptps". Other elements leave no letter.
            doc.Order += 'p';
            doc.Paragraphs.push_back(paragraph(b));
        } else if (b.Name == "tbl") {
            doc.Order += 't';
            DocxTable t;
            for (const XNode* tr : b.All("tr")) {
                t.Rows.emplace_back();
                for (const XNode* tc : tr->All("tc")) {
                    DocxCell cell;
                    for (const XNode* p : tc->All("p"))
                        cell.Paragraphs.push_back(paragraph(*p));
                    t.Rows.back().push_back(cell);
                }
            }
            doc.Tables.push_back(t);
        } else if (b.Name == "sectPr") {
            doc.Order += 's';
            // Page sizes stay in twentieths of a point, so 11906 is the 210 mm of A4. Without an
            // orient attribute the page counts as portrait.
            if (const XNode* pg = b.Child("pgSz")) {
                doc.PageWidth = std::stoi("0" + pg->Attr("w"));
                doc.PageHeight = std::stoi("0" + pg->Attr("h"));
                doc.Landscape = pg->Attr("orient") == "landscape";
            }
        }
    }
    doc.Problems = pkg.Problems;
    return doc;
}

// Imitates what Excel displays for the number formats handled here: General, fixed decimals and
// scientific. A cell that is not a number shows its Text.
std::string XlsxCell::Shown() const
{
    if (!IsNumber)
        return Text;
    // An empty format, as in a cell that got no style, counts as General.
    const std::string& f = Style.NumberFormat.empty() ? std::string("General") : Style.NumberFormat;
    char buffer[64];
    if (f == "General") {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        std::snprintf(buffer, sizeof buffer, "%.15g", Number);
        return buffer;
    }
    const size_t point = f.find('.');
    const size_t e = f.find('E');
    const size_t mantissaEnd = e == std::string::npos ? f.size() : e;
    // Counts the places between the point and the exponent, or the end of the format. "0.00" gives
    // 4 - 1 - 1 = 2, so 3.14159 shows as 3.14; "0.0E+00" gives 3 - 1 - 1 = 1, so 12345 shows as
    // 1.2E+04.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissaEnd - point - 1);
    if (e == std::string::npos) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, Number);
        return buffer;
    }
    // "0.0E+00": C prints the exponent with two digits at least, as Excel does.
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, Number);
    return buffer;
}
