// "Word.Application": the application, its documents, the selection (the
// insertion point), tables and cells, each offering exactly the members the
// reports call.
#include "platform/office/Automation.h"
#include "platform/office/WordModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds Word documents in memory through small automation objects that share one session by
// shared pointer. The application object leads to the documents and the selection; a document
// leads to its page setup and tables, a table to its cells. Document and table objects change the
// model they were made for, while the selection's objects write at the insertion point of the
// document added last. So a document must be added before the selection is asked for, and a range
// must be taken before a table can be added at it. When the last object lets the session go, its
// destructor publishes the documents.
constexpr const char* kSource = "Word.Application";

// One document with its insertion point: at the end of the body's last
// paragraph, or in a table cell after that cell was selected.
struct TWordDocState {
    TWordDocumentModel Model;
    // While this is false the insertion point is the end of the body, and Table, Row and Col may
    // still name a cell left earlier.
    bool InCell = false;
    std::shared_ptr<TWordTable> Table;
    // 0-based, as the keys of the table's cell map; the automation side counts from 1.
    int Row = 0, Col = 0;
    bool ReplaceCell = false;  // typing replaces the selected cell's text
    int TypingHalfPoints = 0;  // size of the text typed from now on, outside a cell
    int Version = 0;           // raised when a table changes the body's layout
};

// Owned jointly by the objects made from one application, so it outlives the application object
// while, say, a cell object is still held.
struct TWordSession {
    bool Visible = false;
    std::vector<std::shared_ptr<TWordDocState>> Documents;

    // Runs when the last object holding the session goes. Documents of an application that was not
    // visible by then are dropped without a file.
    ~TWordSession()
    {
        if (!Visible)
            return;
        // Documents go out in the order they were added. Closed ones have already left the list.
        for (const auto& doc : Documents)
            PublishReport("Document", ".docx", "Word",
                          [&](const std::string& temp) { return WriteDocx(doc->Model, temp); });
    }
};
using TSession = std::shared_ptr<TWordSession>;
using TDoc = std::shared_ptr<TWordDocState>;

// The base of the automation objects: it keeps the session alive and, where there is one, the
// document. doc_ is null in the application, documents and selection objects, so their members
// must not use it.
class TWordObject {
public:
    TWordObject(TSession s, TDoc d) : session_(std::move(s)), doc_(std::move(d)) {}

protected:
    TSession session_;
    TDoc doc_;
};

// The paragraphs the insertion point writes into.
std::vector<TWordParagraph*> InsertionParagraphs(TWordDocState& d, TWordCell*& cell)
{
    // A null cell tells the caller that it writes into the body, where the typing size applies
    // instead of the cell's own.
    cell = nullptr;
    if (d.InCell) {
        // The lookup creates a cell that was absent, with one empty paragraph, so the list
        // returned here has a last element to write to.
        cell = &d.Table->Cells[{d.Row, d.Col}];
        std::vector<TWordParagraph*> ps;
        for (auto& p : cell->Paragraphs)
            ps.push_back(&p);
        return ps;
    }
    // The body is never empty and ends with a paragraph, so its last block can be written to. The
    // pointer goes stale as soon as the body grows.
    return {&d.Model.Body.back().Paragraph};
}

// Text of the same size joins the last run, so "ab" and then "cd" become one run "abcd". A run may
// therefore grow after a range was taken, which is why a range also records the last run's length.
// A picture's run is never extended.
void AppendText(TWordParagraph& p, const std::string& text, int halfPoints)
{
    if (text.empty())
        return;
    if (!p.Runs.empty() && !p.Runs.back().Picture && p.Runs.back().HalfPoints == halfPoints)
        p.Runs.back().Text += text;
    else
        p.Runs.push_back(TWordRun{text, halfPoints, nullptr, 0, 0});
}

// Paragraphs of a text: a line feed, a carriage return or the pair ends one.
std::vector<std::string> SplitParagraphs(const std::string& text)
{
    // Starting with one part makes empty text one empty paragraph. "a\r\nb" gives "a" and "b";
    // "a\n" gives "a" and an empty part.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skips the line feed of a pair, which would otherwise add an empty paragraph.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

// A snapshot of the end of the body at the moment it is made: block, number of runs and length of
// the last run. Typing and pictures only append there, so the position still marks the same place
// afterwards and Tables.Add can split the paragraph at it.
class TInsertionRangeObject : public TDispatchObject<TInsertionRangeObject>, public TWordObject {
public:
    TInsertionRangeObject(TSession s, TDoc d) : TWordObject(std::move(s), std::move(d))
    {
        InCell = doc_->InCell;
        Version = doc_->Version;
        // Cannot wrap below zero, since the body holds at least one block.
        Block = doc_->Model.Body.size() - 1;
        const auto& runs = doc_->Model.Body.back().Paragraph.Runs;
        RunCount = runs.size();
        // Counted in bytes of UTF-8, as is the later split, so the two agree.
        LastRunLength = runs.empty() ? 0 : runs.back().Text.size();
    }
    const char* Source() const override { return kSource; }
    // An empty list: the object offers no members and serves as the argument of Tables.Add.
    static const std::vector<TOleMember<TInsertionRangeObject>>& Members()
    {
        static const std::vector<TOleMember<TInsertionRangeObject>> m;
        return m;
    }
    const TDoc& Document() const { return doc_; }

    bool InCell;
    // Compared with the document's counter when a table is added. Adding a table replaces a block
    // by up to three, after which a recorded Block could point at something else.
    int Version;
    size_t Block, RunCount, LastRunLength;
};

// The content of one table cell. It holds the table itself, not a place in the body, so it stays
// usable when blocks move.
class TCellRangeObject : public TDispatchObject<TCellRangeObject>, TWordObject {
public:
    TCellRangeObject(TSession s, TDoc d, std::shared_ptr<TWordTable> t, int r, int c)
        : TWordObject(std::move(s), std::move(d)), table_(std::move(t)), row_(r), col_(c)
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TCellRangeObject>>& Members()
    {
        static const std::vector<TOleMember<TCellRangeObject>> m = {
            {"Text", 0, 0, nullptr, &TCellRangeObject::PutText},
        };
        return m;
    }

private:
    // Replaces the whole content of the cell, pictures included. The font size stays, because it
    // belongs to the cell and not to its runs; the runs are written with size 0 for that reason.
    // Empty text leaves one empty paragraph.
    void PutText(const Variant& v)
    {
        // Read before the cell is cleared, so a failure here leaves the old content in place.
        const std::string text = CleanUtf8(ArgText(v), true);
        TWordCell& cell = table_->Cells[{row_, col_}];
        cell.Paragraphs.clear();
        for (const std::string& part : SplitParagraphs(text)) {
            cell.Paragraphs.emplace_back();
            AppendText(cell.Paragraphs.back(), part, 0);
        }
    }

    std::shared_ptr<TWordTable> table_;
    int row_, col_;
};

// Refers to a cell by table and 0-based position. Making this object adds nothing to the cell map;
// the cell appears there when something is first written to it.
class TCellObject : public TDispatchObject<TCellObject>, TWordObject {
public:
    TCellObject(TSession s, TDoc d, std::shared_ptr<TWordTable> t, int r, int c)
        : TWordObject(std::move(s), std::move(d)), table_(std::move(t)), row_(r), col_(c)
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TCellObject>>& Members()
    {
        static const std::vector<TOleMember<TCellObject>> m = {
            {"Range", 0, 0, &TCellObject::GetRange, nullptr},
            {"Select", 0, 0, &TCellObject::CallSelect, nullptr},
        };
        return m;
    }

private:
    Variant GetRange(const TOleArgs&) { return MakeObject<TCellRangeObject>(session_, doc_, table_, row_, col_); }
    // Moves the insertion point of the table's own document into the cell. The selection's members
    // see this while that document is the one added last.
    Variant CallSelect(const TOleArgs&)
    {
        doc_->InCell = true;
        doc_->Table = table_;
        doc_->Row = row_;
        doc_->Col = col_;
        // The next typed text replaces the content, as over a selection; CallTypeText then clears
        // the flag so that later text is appended.
        doc_->ReplaceCell = true;
        return Variant();
    }

    std::shared_ptr<TWordTable> table_;
    int row_, col_;
};

class TTableObject : public TDispatchObject<TTableObject>, TWordObject {
public:
    TTableObject(TSession s, TDoc d, std::shared_ptr<TWordTable> t)
        : TWordObject(std::move(s), std::move(d)), table_(std::move(t))
    {
    }
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TTableObject>>& Members()
    {
        static const std::vector<TOleMember<TTableObject>> m = {
            {"Cell", 2, 2, &TTableObject::CallCell, nullptr},
        };
        return m;
    }

private:
    // Turns the 1-based row and column into the 0-based map key: Cell(2, 3) reaches the key {1,
    // 2}. The check against the table's size matters because the map itself would accept any key
    // and create a cell outside the table.
    Variant CallCell(const TOleArgs& args)
    {
        const int r = ArgInt(args[0]), c = ArgInt(args[1]);
        if (r < 1 || r > table_->Rows || c < 1 || c > table_->Columns)
            RefuseValue("The table has no cell (" + std::to_string(r) + ", " + std::to_string(c) + ").");
        return MakeObject<TCellObject>(session_, doc_, table_, r - 1, c - 1);
    }

    std::shared_ptr<TWordTable> table_;
};

// Adds tables to one document and finds them again by their order in the body.
class TTablesObject : public TDispatchObject<TTablesObject>, TWordObject {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TTablesObject>>& Members()
    {
        static const std::vector<TOleMember<TTablesObject>> m = {
            {"Add", 3, 3, &TTablesObject::CallAdd, nullptr},
            {"Item", 1, 1, &TTablesObject::CallItem, nullptr},
        };
        return m;
    }

private:
    // The table goes in at the range: the text before it stays in a
    // paragraph before the table, the rest (or an empty paragraph) follows.
    Variant CallAdd(const TOleArgs& args)
    {
        // The arguments and the range are checked before the body is touched, so a refused call
        // leaves the document as it was.
        TInsertionRangeObject* range = ArgObject<TInsertionRangeObject>(args[0]);
        const int rows = ArgInt(args[1]), cols = ArgInt(args[2]);
        if (rows < 1 || rows > 32767 || cols < 1 || cols > 63)
            RefuseValue("A table has 1 to 32,767 rows and 1 to 63 columns.");
        // Compares identity: the range's block number means something only in the document it was
        // taken from.
        if (range->Document() != doc_)
            RefuseValue("The range lies in another document.");
        if (range->InCell)
            RefuseValue("A table cannot be added inside a table.");
        // An outdated block number could reach a wrong paragraph or a table, so this must come
        // before the body is indexed.
        if (range->Version != doc_->Version)
            RefuseValue("The range is no longer valid.");
        auto& body = doc_->Model.Body;
        // A reference into the body. Both halves are copied out of it before the erase below
        // invalidates it.
        TWordParagraph& p = body[range->Block].Paragraph;
        TWordParagraph before, after;
        before.MarkHalfPoints = after.MarkHalfPoints = p.MarkHalfPoints;
        for (size_t i = 0; i < p.Runs.size(); ++i) {
            // Take a range with RunCount 2 and LastRunLength 5. The first run goes before the
            // table; a second run "Hello world" is split into "Hello" and " world"; a third, typed
            // after the range was taken, follows the table. With RunCount 0 every run follows the
            // table.
            if (i + 1 < range->RunCount) {
                before.Runs.push_back(p.Runs[i]);
            } else if (i + 1 == range->RunCount) {
                TWordRun head = p.Runs[i], tail = p.Runs[i];
                head.Text = p.Runs[i].Text.substr(0, range->LastRunLength);
                tail.Text = p.Runs[i].Text.substr(range->LastRunLength);
                // A picture's run has no text, so it is kept by its picture. Its empty tail is
                // dropped, which keeps the picture from appearing twice.
                if (!head.Text.empty() || head.Picture)
                    before.Runs.push_back(head);
                if (!tail.Text.empty())
                    after.Runs.push_back(tail);
            } else {
                after.Runs.push_back(p.Runs[i]);
            }
        }
        auto table = std::make_shared<TWordTable>();
        table->Rows = rows;
        table->Columns = cols;
        std::vector<TWordBlock> blocks;
        const size_t at = range->Block;
        // An empty paragraph gives way to the table, except right after another table: Word joins
        // two tables that have no paragraph between them.
        if (!before.Runs.empty() || (at > 0 && body[at - 1].IsTable))
            blocks.push_back(TWordBlock{false, before, nullptr});
        blocks.push_back(TWordBlock{true, {}, table});
        // Added even when it is empty, since the body must end with a paragraph for later typing.
        blocks.push_back(TWordBlock{false, after, nullptr});
        body.erase(body.begin() + static_cast<long>(at));
        body.insert(body.begin() + static_cast<long>(at), blocks.begin(), blocks.end());
        // Makes ranges taken earlier invalid. A split block 3, for example, becomes blocks 3, 4
        // and 5.
        ++doc_->Version;
        // The insertion point moves into the first cell, as in Word.
        doc_->InCell = true;
        doc_->Table = table;
        doc_->Row = doc_->Col = 0;
        doc_->ReplaceCell = false;
        return MakeObject<TTableObject>(session_, doc_, table);
    }
    // Counts tables from 1 in body order and passes over paragraphs: with paragraph, table,
    // paragraph, table, Item(2) returns the last block. An index below 1 matches nothing and is
    // refused.
    Variant CallItem(const TOleArgs& args)
    {
        const int index = ArgInt(args[0]);
        int n = 0;
        for (const TWordBlock& b : doc_->Model.Body)
            if (b.IsTable && ++n == index)
                return MakeObject<TTableObject>(session_, doc_, b.Table);
        RefuseValue("The requested member of the collection does not exist.");
    }
};

// Page settings of the whole document; the model has no sections.
class TPageSetupObject : public TDispatchObject<TPageSetupObject>, TWordObject {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TPageSetupObject>>& Members()
    {
        static const std::vector<TOleMember<TPageSetupObject>> m = {
            {"Orientation", 0, 0, nullptr, &TPageSetupObject::PutOrientation},
        };
        return m;
    }

private:
    void PutOrientation(const Variant& v)
    {
        const int o = ArgInt(v);
        if (o != 0 && o != 1)
            RefuseValue("The orientation must be 0 (portrait) or 1 (landscape).");
        // Also changes the text width, from 9026 twips upright to 13958 in landscape. Pictures are
        // fitted when they are added, so earlier ones keep their size; set the orientation first.
        doc_->Model.Landscape = o == 1;
    }
};

// Stays usable after Close because it still holds the document, but changes made then reach no
// file.
class TDocumentObject : public TDispatchObject<TDocumentObject>, TWordObject {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TDocumentObject>>& Members()
    {
        static const std::vector<TOleMember<TDocumentObject>> m = {
            {"PageSetup", 0, 0, &TDocumentObject::GetPageSetup, nullptr},
            {"Tables", 0, 0, &TDocumentObject::GetTables, nullptr},
            {"Close", 1, 1, &TDocumentObject::CallClose, nullptr},
        };
        return m;
    }

private:
    // Close(SaveChanges): an unsaved document closed without saving is
    // gone, so it never becomes a report file. Saving on close is not
    // offered (the reports are published when Word is let go).
    Variant CallClose(const TOleArgs& args)
    {
        if (ArgBool(args[0]))
            RefuseValue("A document is closed without saving only.");
        auto& docs = session_->Documents;
        // Removes by identity, so closing a second time changes nothing. If the last document
        // goes, the one before it becomes active.
        docs.erase(std::remove(docs.begin(), docs.end(), doc_), docs.end());
        return Variant();
    }
    Variant GetPageSetup(const TOleArgs&) { return MakeObject<TPageSetupObject>(session_, doc_); }
    Variant GetTables(const TOleArgs&) { return MakeObject<TTablesObject>(session_, doc_); }
};

class TDocumentsObject : public TDispatchObject<TDocumentsObject>, TWordObject {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TDocumentsObject>>& Members()
    {
        static const std::vector<TOleMember<TDocumentsObject>> m = {
            {"Add", 0, 0, &TDocumentsObject::CallAdd, nullptr},
        };
        return m;
    }

private:
    // The new document starts with one empty paragraph and, being last in the list, becomes the
    // active one.
    Variant CallAdd(const TOleArgs&)
    {
        auto doc = std::make_shared<TWordDocState>();
        session_->Documents.push_back(doc);
        return MakeObject<TDocumentObject>(session_, doc);
    }
};

// The selection's members work on the active document, the one added last.
class TSelectionPart {
protected:
    // Returns a reference into the session's list, valid until a document is added or closed.
    static const TDoc& ActiveDocument(const TSession& s)
    {
        if (s->Documents.empty())
            RefuseValue("This command is not available because no document is open.");
        return s->Documents.back();
    }
};

// The font at the insertion point. Like the pictures' object it looks up the active document at
// each call and does not use the one it was made with.
class TSelectionFontObject : public TDispatchObject<TSelectionFontObject>, TWordObject, TSelectionPart {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TSelectionFontObject>>& Members()
    {
        static const std::vector<TOleMember<TSelectionFontObject>> m = {
            {"Size", 0, 0, nullptr, &TSelectionFontObject::PutSize},
        };
        return m;
    }

private:
    void PutSize(const Variant& v)
    {
        const double size = ArgNumber(v);
        // Written as a negation so that a NaN, for which both comparisons are false, is refused
        // too.
        if (!(size >= 1 && size <= 1638))
            RefuseValue("The font size must lie between 1 and 1638.");
        const TDoc& d = ActiveDocument(session_);
        // Word stores sizes in half points: 10.5 becomes 21, and 11.25 is rounded to 23. The lower
        // limit gives 2, so the result is never the 0 that means the default size.
        const int halfPoints = static_cast<int>(std::lround(size * 2));
        // In a cell the size covers the whole cell, text already there included. Outside, it
        // applies to text typed later.
        if (d->InCell)
            d->Table->Cells[{d->Row, d->Col}].HalfPoints = halfPoints;
        else
            d->TypingHalfPoints = halfPoints;
    }
};

class TInlineShapesObject : public TDispatchObject<TInlineShapesObject>, TWordObject, TSelectionPart {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TInlineShapesObject>>& Members()
    {
        static const std::vector<TOleMember<TInlineShapesObject>> m = {
            {"AddPicture", 1, 1, &TInlineShapesObject::CallAddPicture, nullptr},
        };
        return m;
    }

private:
    // At its pixel size at 96 dpi, scaled down to the text width when wider.
    Variant CallAddPicture(const TOleArgs& args)
    {
        const std::string path = ArgText(args[0]);
        const TDoc& d = ActiveDocument(session_);
        // Read before the document is changed. The picture is shared because splitting a paragraph
        // for a table copies its runs.
        auto picture = std::make_shared<TOfficePicture>(ReadOfficePicture(path));
        // An inch has 914,400 EMU: divided by 96 pixels that is 9525, divided by 1440 twips it is
        // 635.
        constexpr long long emuPerPixel = 9525;
        constexpr long long emuPerTwip = 635;
        long long cx = picture->Width * emuPerPixel, cy = picture->Height * emuPerPixel;
        const long long textWidth = d->Model.TextWidth() * emuPerTwip;
        if (cx > textWidth) {
            // The height is computed while cx is still the full width. For 800 by 600 pixels on an
            // upright page, 7,620,000 by 5,715,000 EMU becomes 5,731,510 by 4,298,632.
            cy = cy * textWidth / cx;
            cx = textWidth;
        }
        TWordCell* cell = nullptr;
        std::vector<TWordParagraph*> ps = InsertionParagraphs(*d, cell);
        ps.back()->Runs.push_back(TWordRun{{}, 0, picture, cx, cy});
        return Variant();
    }
};

// Holds no document of its own, so one selection object follows whichever document was added last.
class TSelectionObject : public TDispatchObject<TSelectionObject>, TWordObject, TSelectionPart {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TSelectionObject>>& Members()
    {
        static const std::vector<TOleMember<TSelectionObject>> m = {
            {"TypeText", 1, 1, &TSelectionObject::CallTypeText, nullptr},
            {"InlineShapes", 0, 0, &TSelectionObject::GetInlineShapes, nullptr},
            {"Range", 0, 0, &TSelectionObject::GetRange, nullptr},
            {"Font", 0, 0, &TSelectionObject::GetFont, nullptr},
            {"EndKey", 1, 2, &TSelectionObject::CallEndKey, nullptr},
        };
        return m;
    }

private:
    // EndKey(wdStory): the insertion point to the end of the document, out
    // of any table (the body always ends with a paragraph). Extending the
    // selection is not offered.
    Variant CallEndKey(const TOleArgs& args)
    {
        constexpr int wdStory = 6;
        if (ArgInt(args[0]) != wdStory)
            RefuseValue("The selection moves to the end of the story only.");
        if (args.size() > 1 && ArgInt(args[1]) != 0)
            RefuseValue("The selection cannot be extended.");
        // Leaving the cell is enough: outside a cell the insertion point is by definition the end
        // of the body.
        TWordDocState& d = *ActiveDocument(session_);
        d.InCell = false;
        d.ReplaceCell = false;
        return Variant();
    }
    // The first part continues the current paragraph and each further part starts a new one, in
    // the cell or at the end of the body.
    Variant CallTypeText(const TOleArgs& args)
    {
        const std::string text = CleanUtf8(ArgText(args[0]), true);
        TWordDocState& d = *ActiveDocument(session_);
        // Done once per selection and even for empty text, which thus clears the cell. The cell's
        // font size stays.
        if (d.InCell && d.ReplaceCell) {
            d.Table->Cells[{d.Row, d.Col}].Paragraphs.assign(1, TWordParagraph{});
            d.ReplaceCell = false;
        }
        const std::vector<std::string> parts = SplitParagraphs(text);
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                if (d.InCell) {
                    d.Table->Cells[{d.Row, d.Col}].Paragraphs.emplace_back();
                } else {
                    TWordBlock b;
                    b.Paragraph.MarkHalfPoints = d.TypingHalfPoints;
                    d.Model.Body.push_back(std::move(b));
                }
            }
            TWordCell* cell = nullptr;
            // Looked up again for each part, since adding a paragraph may move the earlier ones in
            // memory.
            std::vector<TWordParagraph*> ps = InsertionParagraphs(d, cell);
            AppendText(*ps.back(), parts[i], cell ? 0 : d.TypingHalfPoints);
        }
        return Variant();
    }
    Variant GetInlineShapes(const TOleArgs&)
    {
        return MakeObject<TInlineShapesObject>(session_, ActiveDocument(session_));
    }
    // Records the position now: text typed after this call follows a table added at the range.
    Variant GetRange(const TOleArgs&)
    {
        return MakeObject<TInsertionRangeObject>(session_, ActiveDocument(session_));
    }
    Variant GetFont(const TOleArgs&) { return MakeObject<TSelectionFontObject>(session_, ActiveDocument(session_)); }
};

class TWordApplicationObject : public TDispatchObject<TWordApplicationObject>, TWordObject {
public:
    using TWordObject::TWordObject;
    const char* Source() const override { return kSource; }
    static const std::vector<TOleMember<TWordApplicationObject>>& Members()
    {
        using A = TWordApplicationObject;
        static const std::vector<TOleMember<A>> m = {
            {"Visible", 0, 0, nullptr, &A::PutVisible},
            {"Documents", 0, 0, &A::GetDocuments, nullptr},
            {"Selection", 0, 0, &A::GetSelection, nullptr},
        };
        return m;
    }

private:
    // Looked at only when the session ends, so the last value set decides whether files are
    // written.
    void PutVisible(const Variant& v) { session_->Visible = ArgBool(v); }
    Variant GetDocuments(const TOleArgs&) { return MakeObject<TDocumentsObject>(session_, nullptr); }
    Variant GetSelection(const TOleArgs&)
    {
        if (session_->Documents.empty())
            RefuseValue("This command is not available because no document is open.");
        return MakeObject<TSelectionObject>(session_, nullptr);
    }
};

}  // namespace

// Each call starts a session of its own, so two applications do not share documents.
Variant CreateWordApplication()
{
    return MakeObject<TWordApplicationObject>(std::make_shared<TWordSession>(), nullptr);
}
