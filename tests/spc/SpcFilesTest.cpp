// SPC projects in files: the new, open and save commands of the SPC window,
// the file they write and read, and what the window does with missing,
// unreadable, hostile and damaged files.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/DravoHome.h"
#include "support/SpcItems.h"
#include "support/TempFolder.h"
#include "support/WithoutReadRight.h"
#include "support/WithoutWriteRight.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "spc/SpcFm.h"
#include "platform/vcl/StreamEof.h"
#include "texts/VmMessage.h"

namespace {

// Every figure of a group of values: its statistics, factors, limits,
// indices and values, for comparing items bit for bit.
std::vector<uint64_t> Figures(const TSpcBasicMember& m)
{
    // The order is free but fixed: two results are compared position by position, so a field added
    // here takes part in the comparisons without further changes.
    std::vector<double> d = {m.Max,         m.Min,  m.Mean, m.Median, m.CenterMedian, m.CenterMean, m.Range,
                             m.CenterRange, m.StdDev, m.CenterStdDev, m.OverallStdDev, m.A2, m.A3, m.B3,
                             m.B4,          m.D3,   m.D4,   m.E2,     m.M3,           m.InvD2,      m.Pp,
                             m.Ca,          m.Cp,   m.Cpk,  m.Ppk,    m.LastValue};
    d.insert(d.end(), m.MovingRanges.begin(), m.MovingRanges.end());
    d.insert(d.end(), m.Values.begin(), m.Values.end());
    for (const TSpcLimits* l : {&m.LimitsXR, &m.LimitsXmR, &m.LimitsXS})
        d.insert(d.end(), {l->CLX, l->UCLX, l->LCLX, l->CLR, l->UCLR, l->LCLR});
    for (const TSpcLimits& l : m.PointLimits) d.insert(d.end(), {l.CLX, l.UCLX, l.LCLX, l.CLR, l.UCLR, l.LCLR});
    std::vector<uint64_t> bits;
    // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 differ here, and a NaN
    // equals a NaN with the same bits, where == would say the opposite in both cases.
    for (double v : d) bits.push_back(std::bit_cast<uint64_t>(v));
    bits.push_back(static_cast<uint64_t>(m.Size));
    return bits;
}

// Covers the item's own figures, its counters and then its subgroups in order. Name and Key are
// not in it, so a test that cares for the texts must compare them separately.
std::vector<uint64_t> Figures(const TSpcStatistic& item)
{
    // The cast selects the overload for the base part. Without it the call would choose this same
    // function and recurse without end.
    std::vector<uint64_t> bits = Figures(static_cast<const TSpcBasicMember&>(item));
    for (double v : {item.Nominal, item.UpperTolerance, item.LowerTolerance, item.UpperLimit, item.LowerLimit,
                     item.OutRatio})
        bits.push_back(std::bit_cast<uint64_t>(v));
    for (int v : {item.SubgroupSize, item.ElementNumber, item.OpenCount, item.ValueCount, item.OutOfLimitCount,
                  static_cast<int>(item.OverallCapability), static_cast<int>(item.Subgroups.size())})
        bits.push_back(static_cast<uint64_t>(v));
    for (const TSpcBasicStatistic& g : item.Subgroups) {
        const std::vector<uint64_t> group = Figures(g);
        bits.insert(bits.end(), group.begin(), group.end());
        // The flag goes in beside the figures, so two subgroups with equal numbers but a different
        // state of their first limits count as different.
        bits.push_back(g.FirstLimitsDone);
    }
    return bits;
}

// A record of an item of subgroup size 2 with three values, line by line, as
// the file holds it; the hostile cases damage single lines of it.
std::vector<std::string> BoreRecord()
{
    // Indices count from 0: 2 is the subgroup size, 7 and 8 the limits, 9 the value count, 11 the
    // number of complete subgroups, and the values start at 12. The counters agree: 3 values of
    // size 2 make 1 subgroup and leave 10.03 open.
    return {"Bore", "Circle_Diameter", "2", "1", "10", "0.1", "-0.1", "10.1", "9.9",
            "3",    "0",               "1", "10.01", "9.98", "10.03"};
}

// The end text follows the last line too, so a record can be put directly before another one. The
// parameter serves the case with CR LF.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

std::string Bore() { return Lines(BoreRecord()); }

// Replaces one line, counted from 0, and leaves the others as they are, so the damage has a single
// cause. The counters are not adjusted: BoreWith(11, "2") claims two subgroups where three values
// make one.
std::string BoreWith(size_t line, const std::string& text)
{
    std::vector<std::string> record = BoreRecord();
    record[line] = text;
    return Lines(record);
}

// Counts line feeds, so a last line without one is not counted.
size_t LineCount(const std::string& text)
{
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Without a line feed find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The last line of a limit line's label.
std::string LastLine(const TChartShape* shape)
{
    // A label may have several lines or none; an empty one gives "" instead of an access at index
    // -1.
    const int n = shape->Text()->Count();
    return n > 0 ? shape->Text()->Strings(n - 1).str() : std::string();
}

// Each test makes the window as the program does (constructed, which fires
// FormCreate) in a program folder of its own, and leaves the global message
// table and the hand-over as it found them.
class SpcFiles : public ::testing::Test, public SpcItems {
public:
    SpcFiles() : home_(folder_.Path()) {}
    ~SpcFiles() override
    {
        // The window goes before the globals are put back, so it does not live on with a table
        // other than the one it worked with.
        window_.reset();
        VmMessage = savedTable_;
        SpcMainWindow = savedHandOver_;
    }

    // The window is made at the first use, so a test can prepare the folder, the cursor or the
    // answers before FormCreate runs.
    TSpcFm& Window()
    {
        if (!window_) window_ = std::make_unique<TSpcFm>(nullptr);
        return *window_;
    }
    // Destroys the window without making another; the next call of Window() does that. A reference
    // taken from Window() earlier is dangling after this call.
    void NewWindow() { window_.reset(); }

    std::string File(const std::string& name) const { return folder_ / name; }

    // An item defined and fed as the main window and the document do.
    int Define(const TSpcStatistic& item, const std::vector<double>& values)
    {
        // The item is appended and made current and its row is shown before the first value is
        // fed. The values go in one by one through AddSample, so grids and figures grow as they do
        // during measuring. The index of the new item is returned.
        TSpcFm& w = Window();
        w.Items.push_back(item);
        const int i = static_cast<int>(w.Items.size()) - 1;
        w.CurrentItem = i;
        w.ShowObjectRow(i);
        for (double v : values) AddSample(w, i, v);
        return i;
    }
    void DefineTwo()
    {
        // Six values of size 5 give one subgroup and one open value. Slot has size 1, so each
        // value is a subgroup, and 8.12 lies above its limit of 8.1. Slot is defined last and is
        // therefore the current item.
        Define(Item("Hole", 5, 20.0, 20.05, 19.95), {20.01, 19.99, 20.02, 20.0, 19.98, 20.03});
        Define(Item("Slot", 1, 8.0, 8.1, 7.9), {8.02, 7.97, 8.12});
    }

    static void Press(TSpeedButton* button) { button->MouseClick(1, 1); }
    void New() { Press(Window().SpcClearSBtn); }
    void Open() { Press(Window().SpcOpenFileSBtn); }
    void Save() { Press(Window().SpcSaveFileSBtn); }

    // The dialogs and boxes shown since the responder was last reset.
    static std::vector<TDialogRecord> Shown(TDialogKind kind)
    {
        // Copies the records in the order they were shown, so the result can be used after the
        // responder has been reset.
        std::vector<TDialogRecord> shown;
        for (const TDialogRecord& r : Responder().Shown())
            if (r.Request.Kind == kind) shown.push_back(r);
        return shown;
    }
    static size_t Boxes() { return Shown(TDialogKind::MessageBox).size(); }
    static std::string LastBox()
    {
        // With no box shown this gives an empty text, so a missing message fails the comparison
        // instead of reading past the list.
        const auto boxes = Shown(TDialogKind::MessageBox);
        return boxes.empty() ? std::string() : boxes.back().Request.Text.str();
    }
    static std::string LastCaption()
    {
        const auto boxes = Shown(TDialogKind::MessageBox);
        return boxes.empty() ? std::string() : boxes.back().Request.Caption.str();
    }

    // The file as the project's own Write gives it: the count, then the records.
    std::string ProjectBytes()
    {
        // Built from the items in memory, so it must be taken before a command that replaces or
        // empties them if it is to serve as the expected content.
        std::ostringstream out;
        out << Window().Items.size() << '\n';
        for (const TSpcStatistic& item : Window().Items) item.Write(out);
        return out.str();
    }

    // Text and General index two different lists of the message table, so a number valid for one
    // means nothing for the other.
    static std::string Text(int slot) { return VmMessage->Slot(slot); }
    static std::string General(int index) { return VmMessage->GeneralMessages[index]; }
    std::string Cell(const TStringGrid* grid, int col, int row) { return grid->Cells(col, row).str(); }

    // Members are built in this order: home_ takes its path from folder_, so folder_ has to come
    // first.
    TempFolder folder_;
    DravoHome home_;
    // The globals are saved while the fixture is built, before any window exists, since window_ is
    // filled at the first call of Window().
    TVmMessage* const savedTable_ = VmMessage;
    const TSpcMainWindow savedHandOver_ = SpcMainWindow;
    std::unique_ptr<TSpcFm> window_;
};

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// --- The end test --------------------------------------------------------------------------

TEST(SpcStreamEnd, IsSetByAReadThatRanIntoTheEndNotByStandingAtIt)
{
    std::istringstream counted("2\n");
    int n = 0;
    // Reading a number looks at the character after its last digit. In "2\n" that is the line
    // feed, so the end is not touched; in a bare "2" there is none, and the read runs into the
    // end.
    counted >> n;
    EXPECT_FALSE(IsStreamEof(counted));  // the line feed is still unread
    counted >> std::ws;
    EXPECT_TRUE(IsStreamEof(counted));   // skipping ran into the end

    std::istringstream bare("2");
    bare >> n;
    EXPECT_TRUE(IsStreamEof(bare));      // the number ran to the end
    std::istringstream empty("");
    EXPECT_FALSE(IsStreamEof(empty));    // nothing read yet
    // Looking at the next character is already a read: it finds none and sets the end mark,
    // although nothing was taken from the stream.
    empty.peek();
    EXPECT_TRUE(IsStreamEof(empty));
}

// --- Save ----------------------------------------------------------------------------------

TEST_F(SpcFiles, TheSaveCommandFollowsTheExtensionRuleAndAsksBeforeReplacing)
{
    enum class Project { TwoItems, Empty, SizeTwoThreeValues };
    struct Case {
        const char* What;
        Project Items;
        std::vector<std::string> Existing;  // files there before, holding "old"
        std::string Chosen;                 // the name given in the dialog
        std::vector<int> Answers;           // the boxes after the dialog
        std::string Written;                // the file written, "" for none
        size_t Lines;                       // its line count
        std::string KeptName;               // the dialog's name afterwards
    };
    // The folder has to exist, or the case with a dot in the folder name would fail at writing
    // rather than test the rule for extensions.
    std::filesystem::create_directory(File("v1.2"));
    // A name without a dot after its last separator or drive colon gets .spf. New files are
    // written for .spf and .SPF; another extension, .Spf among them, is refused without a box
    // unless the file exists and replacing it is confirmed. The completed name is what the replace
    // question checks, so "done" asks about done.spf.
    const Case cases[] = {
        {"no extension: .spf added", Project::TwoItems, {}, "two", {}, "two.spf", 0, "two.spf"},
        {"lower .spf", Project::TwoItems, {}, "a.spf", {}, "a.spf", 0, "a.spf"},
        {"upper .SPF", Project::TwoItems, {}, "B.SPF", {}, "B.SPF", 0, "B.SPF"},
        {"a dot in a folder name only", Project::TwoItems, {}, "v1.2/part", {}, "v1.2/part.spf", 0, "v1.2/part.spf"},
        {"a dot before a drive colon only", Project::TwoItems, {}, "x.y:z", {}, "x.y:z.spf", 0, "x.y:z.spf"},
        {"existing .txt, Yes", Project::TwoItems, {"old.txt"}, "old.txt", {IDYES}, "old.txt", 0, "old.txt"},
        {"existing .txt, No", Project::TwoItems, {"old.txt"}, "old.txt", {IDNO}, "", 0, "old.txt"},
        {"new .txt", Project::TwoItems, {}, "new.txt", {}, "", 0, "new.txt"},
        {"new .Spf", Project::TwoItems, {}, "new.Spf", {}, "", 0, "new.Spf"},
        {"completed name exists, Yes", Project::TwoItems, {"done.spf"}, "done", {IDYES}, "done.spf", 0, "done.spf"},
        {"completed name exists, No", Project::TwoItems, {"done.spf"}, "done", {IDNO}, "", 0, "done.spf"},
        {"empty project", Project::Empty, {}, "empty.spf", {}, "empty.spf", 1, "empty.spf"},
        {"size 2, three values", Project::SizeTwoThreeValues, {}, "small", {}, "small.spf", 16, "small.spf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        NewWindow();
        Responder().Reset();
        switch (c.Items) {
        case Project::TwoItems: DefineTwo(); break;
        case Project::Empty: break;
        case Project::SizeTwoThreeValues: Define(Item("Pin", 2, 5.0, 5.1, 4.9), {5.01, 4.98, 5.03}); break;
        }
        // The folder lasts for the whole table, so files of earlier cases are still there. Writing
        // "old" afresh undoes what the Yes case before did to the same name.
        for (const std::string& name : c.Existing) TempFolder::Write(File(name), "old");
        const std::string expected = ProjectBytes();
        // Another page is made active first; otherwise the later check that the command turns to
        // the analysis page would hold even if it did nothing.
        Window().PageControl1->SetActivePage(Window().DataTbSht);

        // The file dialog comes first and the replace question after it, so the answers are queued
        // in that order.
        Responder().AnswerFile(File(c.Chosen));
        for (int answer : c.Answers) Responder().Answer(TDialogKind::MessageBox, answer);
        Save();

        // An answer left over would mean that a dialog the case expects was not shown.
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        EXPECT_EQ(Window().PageControl1->ActivePage(), Window().AnalysisTbSht);
        EXPECT_EQ(Window().SpcSaveDialog1->FileName().str(), File(c.KeptName));
        if (!c.Answers.empty()) {
            // The replace question names the file it would replace.
            const std::string replaced = c.Written.empty() ? File(c.KeptName) : File(c.Written);
            EXPECT_EQ(LastBox(), replaced + General(2));
            EXPECT_EQ(LastCaption(), "SPC");
        } else {
            EXPECT_EQ(Boxes(), 0u);
        }
        for (const std::string& name : c.Existing)
            if (name != c.Written) {
                EXPECT_EQ(TempFolder::Read(File(name)), "old") << name;
            }
        if (c.Written.empty()) {
            // Covers both refusals: new.txt must not exist at all, while old.txt answered with No
            // exists and must still hold "old".
            EXPECT_FALSE(Exists(File(c.KeptName)) && TempFolder::Read(File(c.KeptName)) != "old");
            continue;
        }
        const std::string bytes = TempFolder::Read(File(c.Written));
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(FirstLine(bytes), std::to_string(Window().Items.size()));
        // Zero means that the case does not check the count. The item of three values has 16
        // lines: the project count, twelve lines of the record's head and three values.
        if (c.Lines) {
            EXPECT_EQ(LineCount(bytes), c.Lines);
        }
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
    }
    EXPECT_EQ(TempFolder::Read(File("empty.spf")), "0\n");
}

TEST_F(SpcFiles, TheDialogsOfferSpcFilesWithoutADefaultExtensionAndKeepTheLastName)
{
    TSpcFm& w = Window();
    // The save dialog is cast to its base so that both entries of the list have one type.
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(w.SpcSaveDialog1), w.SpcOpenDialog1}) {
        EXPECT_EQ(dialog->Filter(), "Spc Files(*.spf)|*.spf|All Files(*.*)|*.*") << dialog->Name();
        // The dialogs leave a bare name as it is; the window itself completes it, so the rule for
        // extensions stays in one place.
        EXPECT_EQ(dialog->DefaultExt(), "") << dialog->Name();
    }
    DefineTwo();
    Responder().AnswerFile(File("first"));
    Save();
    // The dialog is confirmed without a new name and so returns the one it offered. That file
    // exists by now, which brings up the replace question, answered No.
    Responder().Answer(TDialogKind::SaveDialog, IDOK).Answer(TDialogKind::MessageBox, IDNO);
    Save();
    // The second save dialog starts with the completed name of the first.
    const auto saves = Shown(TDialogKind::SaveDialog);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].Request.Value.str(), File("first.spf"));
    EXPECT_EQ(saves[1].Request.Filter, "Spc Files(*.spf)|*.spf|All Files(*.*)|*.*");

    // The project holds items, so the question about saving comes before the dialog and its answer
    // has to be queued first.
    Responder().Answer(TDialogKind::MessageBox, IDNO).AnswerFile(File("first.spf"));
    Open();
    // The open just before loaded two items again, so the question comes a second time.
    Responder().Answer(TDialogKind::MessageBox, IDNO).Answer(TDialogKind::OpenDialog, IDCANCEL);
    Open();
    const auto opens = Shown(TDialogKind::OpenDialog);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1].Request.Value.str(), File("first.spf"));
}

// --- New and open ----------------------------------------------------------------------------

TEST_F(SpcFiles, TwoItemsSavedWithoutExtensionOpenAgainWithBothRowsAndTheSecondSelected)
{
    DefineTwo();
    // Taken before the save, because the open replaces the items and this is the only copy left to
    // compare with.
    const std::vector<uint64_t> hole = Figures(Window().Items[0]);
    Responder().AnswerFile(File("two"));
    Save();
    ASSERT_EQ(FirstLine(TempFolder::Read(File("two.spf"))), "2");

    Responder().Answer(TDialogKind::MessageBox, IDNO).AnswerFile(File("two.spf"));
    Open();
    TSpcFm& w = Window();
    ASSERT_EQ(w.Items.size(), 2u);
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 0, 1), "1");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "Hole");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 0, 2), "2");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 2), "Slot");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 4, 2), "1");  // 8.12 is above 8.1
    // One value of three is outside: 1 / 3 = 33.33%.
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 5, 2), "33.33%");
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 0, 3), "");
    EXPECT_EQ(w.CurrentItem, 1);
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "Slot");
    // With a subgroup size of 1 each value has a row of its own, so the third value stands in row
    // 3.
    EXPECT_EQ(Cell(w.SpcDataStrGd, 1, 3), "8.120");
    // Items read from a file never take the "Plus" setting.
    EXPECT_FALSE(w.Items[0].OverallCapability);
    // Equality bit for bit requires that the numbers are written with enough digits to be read
    // back to the same doubles.
    EXPECT_EQ(Figures(w.Items[0]), hole);
}

TEST_F(SpcFiles, OpenAsksToSaveFirstCancelKeepsTheItemsAndNoEmptiesThemBeforeTheDialog)
{
    DefineTwo();
    Responder().Answer(TDialogKind::MessageBox, IDCANCEL);
    Open();
    EXPECT_EQ(Window().Items.size(), 2u);
    EXPECT_EQ(LastBox(), "Save File?");
    EXPECT_EQ(LastCaption(), "SPC");
    EXPECT_TRUE(Shown(TDialogKind::OpenDialog).empty());
    EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 2), "Slot");

    // No gives up the items before the file dialog appears, so cancelling the dialog does not
    // bring them back and the project ends up empty.
    Responder().Answer(TDialogKind::MessageBox, IDNO).Answer(TDialogKind::OpenDialog, IDCANCEL);
    Open();
    EXPECT_TRUE(Window().Items.empty());
    EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 1), "");
    EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 0), "Control Item");  // captions stay
    EXPECT_EQ(Shown(TDialogKind::OpenDialog).size(), 1u);

    // New on an empty project asks nothing.
    Responder().Reset();
    New();
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(SpcFiles, OnlyExistingSpcNamedFilesAreOpenedAndAMissingOneIsReported)
{
    TempFolder::Write(File("good.spf"), "1\n" + Bore());
    // The content is valid in all three, so nothing but the name can be the reason that they are
    // not opened.
    for (const char* name : {"mixed.Spf", "other.txt", "bare"}) TempFolder::Write(File(name), "1\n" + Bore());
    for (const char* name : {"mixed.Spf", "other.txt", "bare"}) {
        SCOPED_TRACE(name);
        Responder().Reset();
        Responder().AnswerFile(File(name));
        Open();
        EXPECT_TRUE(Window().Items.empty());
        // A name of the wrong kind is passed over without a word, while a missing .spf file below
        // is reported.
        EXPECT_EQ(Boxes(), 0u);
    }
    Responder().Reset();
    Responder().AnswerFile(File("gone.spf"));
    Open();
    EXPECT_EQ(LastBox(), File("gone.spf") + General(1));
    EXPECT_EQ(General(1), "\n File Doesn't Exsit. \n Please Check File Name. \n");
    EXPECT_EQ(LastCaption(), "SPC");
    EXPECT_TRUE(Window().Items.empty());

    Responder().Reset();
    Responder().AnswerFile(File("good.spf"));
    // The same content opens under a proper name, which shows that the refusals above were not
    // caused by the record.
    Open();
    EXPECT_EQ(Window().Items.size(), 1u);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SpcFiles, WhileTheProgramLearnsOrRunsNewAndOpenDoNothingAndSaveWorks)
{
    for (size_t lock = 0; lock < 3; ++lock) {
        SCOPED_TRACE(lock);
        NewWindow();
        Responder().Reset();
        DefineTwo();
        // All locks are cleared and one is set, so each of the three is shown to be enough by
        // itself.
        Window().FileCommandLocks = {};
        Window().FileCommandLocks[lock] = true;
        New();
        Open();
        // The commands stop before their first question: not even the box about saving appears,
        // although the project holds items.
        EXPECT_TRUE(Responder().Shown().empty());
        EXPECT_EQ(Window().Items.size(), 2u);
        EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 2), "Slot");
        const std::string name = "locked" + std::to_string(lock);
        Responder().AnswerFile(File(name));
        Save();
        EXPECT_EQ(FirstLine(TempFolder::Read(File(name + ".spf"))), "2");
    }
}

// --- "Save File?" answered Yes ---------------------------------------------------------------

TEST_F(SpcFiles, YesToSaveFileKeepsTheProjectWheneverTheSaveWroteNothing)
{
    // The folder has a file inside, so the path can neither be opened for writing nor simply be
    // replaced, and the inner file shows afterwards whether the folder was touched.
    std::filesystem::create_directory(File("folder.spf"));
    TempFolder::Write(File("folder.spf/inner"), "keep");
    TempFolder::Write(File("kept.spf"), "old");
    // FailureBox marks the case in which the write itself fails. The others end by the user's
    // choice or by the extension rule and show no failure message.
    struct Case {
        const char* What;
        std::function<void()> Script;  // the answers after Yes
        bool FailureBox;
    };
    const Case cases[] = {
        {"dialog cancelled", [] { Responder().Answer(TDialogKind::SaveDialog, IDCANCEL); }, false},
        {"refused extension", [&] { Responder().AnswerFile(File("notes.txt")); }, false},
        {"No to replace",
         [&] { Responder().AnswerFile(File("kept.spf")).Answer(TDialogKind::MessageBox, IDNO); }, false},
        {"a folder at the path", [&] { Responder().AnswerFile(File("folder.spf")).Answer(TDialogKind::MessageBox, IDOK); },
         true},
    };
    for (const Case& c : cases)
        for (const bool open : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (open ? ", Open" : ", New"));
            NewWindow();
            Responder().Reset();
            DefineTwo();
            // This answers the question about saving; the answers of the script follow it in the
            // queue and serve the save command that Yes starts.
            Responder().Answer(TDialogKind::MessageBox, IDYES);
            c.Script();
            open ? Open() : New();
            EXPECT_EQ(Responder().PendingAnswers(), 0u);
            EXPECT_EQ(Window().Items.size(), 2u);
            EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 2), "Slot");
            EXPECT_EQ(Window().CurrentItem, 1);
            // After Yes the open goes on only if a file was written. Otherwise the items would be
            // lost although the user asked to keep them.
            EXPECT_TRUE(Shown(TDialogKind::OpenDialog).empty());
            if (c.FailureBox) {
                EXPECT_EQ(LastBox(), File("folder.spf") + Text(660));
                EXPECT_EQ(LastCaption(), "SPC");
            }
        }
    EXPECT_FALSE(Exists(File("notes.txt")));
    EXPECT_EQ(TempFolder::Read(File("kept.spf")), "old");
    EXPECT_EQ(TempFolder::Read(File("folder.spf/inner")), "keep");
}

TEST_F(SpcFiles, AFailedWriteIsReportedAndLeavesTheOldFileAsItWas)
{
    DefineTwo();
    const std::string old = "1\n" + Bore();
    TempFolder::Write(File("old.spf"), old);
    // Yields no value if the rights could not be given up, and otherwise the result of the block.
    // The conditions are therefore gathered in one bool instead of separate expectations.
    const auto held = HoldsWithoutWriteRight(folder_.Path(), [&] {
        Responder().Reset();
        // Two boxes are expected after the dialog: the question whether to replace the old file,
        // and the message that the write failed.
        Responder().AnswerFile(File("old.spf")).Answer(TDialogKind::MessageBox, IDYES)
            .Answer(TDialogKind::MessageBox, IDOK);
        Save();
        return Responder().PendingAnswers() == 0 && LastBox() == File("old.spf") + Text(660) &&
               LastCaption() == "SPC" && Window().Items.size() == 2;
    });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    EXPECT_EQ(TempFolder::Read(File("old.spf")), old);
    EXPECT_EQ(Text(660), "\n The File Could Not Be Written. \n Please Check The Folder And The Disk. \n");
    // Nothing but the old file stays in the folder.
    size_t entries = 0;
    // Also finds a partly written or temporary file that a failed save might leave beside the old
    // one.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
    Responder().Reset();
}

// --- Hostile and damaged files ---------------------------------------------------------------

TEST_F(SpcFiles, HostileAndDamagedFilesLoadWholeRecordsOrNothingWithAMessage)
{
    // 2048 items are the most that a count may announce; the case with 2049 in its first line is
    // refused before any record is kept.
    std::string many = "2048\n";
    for (int i = 0; i < 2048; ++i) many += Bore();
    // Items is the number of whole records kept. Message tells whether the format message appears,
    // which can also happen when some records were kept.
    struct Case {
        const char* What;
        std::string Content;
        size_t Items;
        bool Message;
    };
    // The first line must be a plain count from 0 to 2048, with blanks allowed around it. Records
    // are then taken until one is damaged; those before it stay. The last line of a record,
    // "10.03" and its feed, is 6 characters, so cutting 6 removes that value. The two thousand
    // million values agree with their subgroup count, so what gives them away is the data that is
    // not there.
    const Case cases[] = {
        {"the empty project", "0\n", 0, false},
        {"an empty file", "", 0, true},
        {"2049 items", "2049\n" + Bore(), 0, true},
        {"a negative count", "-1\n" + Bore(), 0, true},
        {"a word", "abc\n" + Bore(), 0, true},
        {"a count and a word", "2 x\n" + Bore() + Bore(), 0, true},
        {"an exponent", "1e3\n" + Bore(), 0, true},
        {"blank lines only", "\n\n", 0, true},
        {"blanks and a carriage return around the count", " 1 \r\n" + Bore(), 1, false},
        {"2048 items", many, 2048, false},
        {"count 3 with two records", "3\n" + Bore() + Bore(), 2, true},
        {"second record of subgroup size 9", "2\n" + Bore() + BoreWith(2, "9"), 1, true},
        {"second record with a negative value count", "2\n" + Bore() + BoreWith(9, "-1"), 1, true},
        {"second record with a value nan", "2\n" + Bore() + BoreWith(12, "nan"), 1, true},
        {"second record whose subgroups do not fit", "2\n" + Bore() + BoreWith(11, "2"), 1, true},
        {"second record without its last line", "2\n" + Bore() + Bore().substr(0, Bore().size() - 6), 1, true},
        {"two thousand million values announced, three there",
         "1\n" + Lines({"Bore", "Circle_Diameter", "2", "1", "10", "0.1", "-0.1", "10.1", "9.9", "2000000000", "0",
                        "1000000000", "10.01", "9.98", "10.03"}),
         0, true},
        {"CR LF line ends", "1\r\n" + Lines(BoreRecord(), "\r\n"), 1, false},
        {"text after the last record", "1\n" + Bore() + "junk\n" + Bore(), 1, false},
        {"the last line without its line feed", "1\n" + Bore().substr(0, Bore().size() - 1), 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        NewWindow();
        Responder().Reset();
        // Each case has a file of its own, and the same number names the file saved afterwards.
        const std::string path = File("case" + std::to_string(++n) + ".spf");
        TempFolder::Write(path, c.Content);
        Responder().AnswerFile(path);
        // The answer is queued just for the cases with a message, so the check for pending answers
        // below fails if the box does not come.
        if (c.Message) Responder().Answer(TDialogKind::MessageBox, IDOK);
        Open();

        TSpcFm& w = Window();
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        ASSERT_EQ(w.Items.size(), c.Items);
        if (c.Message) {
            EXPECT_EQ(Boxes(), 1u);
            EXPECT_EQ(LastBox(), path + "\nInput format error!!");
            EXPECT_EQ(LastCaption(), "SPC");
        } else {
            EXPECT_EQ(Boxes(), 0u);
        }
        if (c.Items > 0) {
            const int last = static_cast<int>(c.Items);
            // Every kept item is whole: the record's texts and values as written.
            EXPECT_EQ(w.Items[0].Name, "Bore");
            EXPECT_EQ(w.Items[0].Key, "Circle_Diameter");
            EXPECT_EQ(w.Items.back().ValueCount, 3);
            // Values of the item itself holds the open ones: 10.01 and 9.98 went into the
            // subgroup, so 10.03 is at index 0.
            EXPECT_EQ(w.Items.back().Values[0], 10.03);
            EXPECT_EQ(w.CurrentItem, last - 1);
            // The grid shows at most 2047 item rows below its captions. With 2048 items the last
            // one is current but has no row, so row 2047 is checked and the row after it must be
            // empty.
            const int lastRow = std::min(last, 2047);
            EXPECT_EQ(Cell(w.SpcObjectStrGd, 0, lastRow), std::to_string(lastRow));
            EXPECT_EQ(Cell(w.SpcObjectStrGd, 3, lastRow), "3");
            EXPECT_EQ(Cell(w.SpcObjectStrGd, 0, lastRow + 1), "");
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "Bore");
            // Row 1 holds the complete subgroup and row 2 the open value.
            EXPECT_EQ(Cell(w.SpcDataStrGd, 1, 2), "10.030");
        } else {
            EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "");
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "");
        }

        // The window works on: a new item is defined and saved with the rest.
        Define(Item("Probe", 1, 1.0, 1.1, 0.9), {1.0});
        Responder().AnswerFile(File("after" + std::to_string(n)));
        Save();
        EXPECT_EQ(FirstLine(TempFolder::Read(File("after" + std::to_string(n) + ".spf"))),
                  std::to_string(c.Items + 1));
        // The new item has a row as long as it is within the 2047. After the case with 2048 items
        // it is number 2049, is saved but not shown, and the last row still reads Bore.
        EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, std::min<int>(static_cast<int>(c.Items) + 1, 2047)),
                  c.Items + 1 <= 2047 ? "Probe" : "Bore");
    }
}

// Values and limits near the end of the range of doubles: each number is
// finite, but a figure the item works out from them (a mean, a range, a
// square, a band, a middle, a tolerance, a running centre line) is not. Such
// an item is refused with the format message before anything changes: the
// project shown before stays, opened through the command the project is
// empty and the charts and grids are clear, and no exception leaves the
// open. Extreme numbers whose figures stay finite load.
TEST_F(SpcFiles, ValuesAndLimitsNearTheEndOfTheRangeOfDoublesAreRefusedBeforeAnythingChanges)
{
    // A record of subgroup size n, limits and values, its counters made to fit.
    const auto record = [](int n, const std::string& nominal, const std::string& upper, const std::string& lower,
                           const std::vector<std::string>& values) {
        const int count = static_cast<int>(values.size());
        // The subgroup count is a whole-number division, so one value of size 5 gives 0 subgroups
        // and 1 open value. With fitting counters a refusal comes from the size of the numbers and
        // not from the layout.
        std::vector<std::string> lines = {"Far", "Circle_Diameter", std::to_string(n), "1", nominal, "0", "0",
                                          upper, lower, std::to_string(count), "0", std::to_string(count / n)};
        lines.insert(lines.end(), values.begin(), values.end());
        return Lines(lines);
    };
    // The largest finite double, so the sum of two values of 1e308 already overflows.
    const std::string top = "1.7976931348623157e308";
    // The figures that overflow are 1e308 + 1e308 = 2e308 for the mean and the range, 1e200
    // squared = 1e400, the band 1.7e308 + 1.7e308 = 3.4e308, and the sum 1.7e308 + 1.6e308 =
    // 3.3e308 behind the middle. The last entry fails earlier, since 1e309 itself is not a finite
    // double.
    const struct Case {
        const char* What;
        std::string Record;
    } refused[] = {
        {"two values 1e308: the mean", record(2, "0", top, "-" + top, {"1e308", "1e308"})},
        {"-1e308 and 1e308: the range", record(2, "0", top, "-" + top, {"-1e308", "1e308"})},
        {"two values 1e200: their squares", record(2, "0", "2e200", "0", {"1e200", "1e200"})},
        {"limits of either sign at the end of the range: the band in Cp",
         record(2, "0", "1.7e308", "-1.7e308", {"1", "2"})},
        {"limits 1.7e308 and 1.6e308: their middle in Ca", record(2, "1.65e308", "1.7e308", "1.6e308",
                                                                  {"1e300", "1e300"})},
        {"a nominal at the other end of the range: the tolerance",
         record(5, "-1.7e308", "1.7e308", "-1.7e308", {"0"})},
        {"two open values at the top: the running centre line", record(5, "0", top, "0", {top, top})},
        {"1e309: no number", record(2, "0", top, "0", {"1e309"})},
    };
    // Loads one valid item so that there is something that could be changed. The assertion inside
    // leaves the lambda alone; the caller repeats the count after the refused load.
    const auto previous = [&] {
        TempFolder::Write(File("previous.spf"), "1\n" + Bore());
        Responder().AnswerFile(File("previous.spf"));
        Open();
        ASSERT_EQ(Window().Items.size(), 1u);
    };
    int n = 0;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.What);
        const std::string path = File("far" + std::to_string(++n) + ".spf");
        TempFolder::Write(path, "1\n" + c.Record);

        // Read directly over a project that is shown: it stays as it was.
        NewWindow();
        Responder().Reset();
        previous();
        // Taken after NewWindow and previous, because the reference must belong to the new window.
        TSpcFm& w = Window();
        const std::vector<uint64_t> before = Figures(w.Items[0]);
        const std::string dataCell = Cell(w.SpcDataStrGd, 1, 2);
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        // Called directly, the load skips the question about saving and the closing of the project
        // that the open command does first. That makes it visible whether the load itself touches
        // the items.
        EXPECT_NO_THROW(w.LoadSpcFile(path));
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        EXPECT_EQ(Boxes(), 1u);
        EXPECT_EQ(LastBox(), path + "\nInput format error!!");
        ASSERT_EQ(w.Items.size(), 1u);
        EXPECT_EQ(Figures(w.Items[0]), before);
        EXPECT_EQ(w.CurrentItem, 0);
        EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 1), "Bore");
        EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "Bore");
        EXPECT_EQ(Cell(w.SpcDataStrGd, 1, 2), dataCell);
        // The chart still has the one point of Bore's single complete subgroup.
        EXPECT_EQ(w.XSeriesX_R->Count(), 1);

        // Opened through the command: the project was closed first, and
        // nothing of the file is shown.
        NewWindow();
        Responder().Reset();
        Responder().AnswerFile(path).Answer(TDialogKind::MessageBox, IDOK);
        // No answer for a question about saving is queued, as the new window has no items.
        EXPECT_NO_THROW(Open());
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        EXPECT_EQ(LastBox(), path + "\nInput format error!!");
        EXPECT_TRUE(Window().Items.empty());
        EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 1), "");
        EXPECT_EQ(Cell(Window().SpcAnalysisStrGd, 1, 0), "");
        EXPECT_EQ(Window().XSeriesX_R->Count(), 0);
        // With no item left the centre line must be switched off as well, not merely lose its
        // points.
        EXPECT_FALSE(Window().CLXChartShape->Active());

        // After a whole item the refused one ends the file as damage does.
        const std::string after = File("after-far" + std::to_string(n) + ".spf");
        TempFolder::Write(after, "2\n" + Bore() + c.Record);
        // The refused open above left the project empty, so this open too starts without a
        // question.
        Responder().Reset();
        Responder().AnswerFile(after).Answer(TDialogKind::MessageBox, IDOK);
        Open();
        EXPECT_EQ(LastBox(), after + "\nInput format error!!");
        ASSERT_EQ(Window().Items.size(), 1u);
        EXPECT_EQ(Window().Items[0].Name, "Bore");
    }

    // The limits of either sign were refused above with a complete subgroup. Here one value of
    // size 5 completes none, so no index needs the overflowing band. In the other record a single
    // value at the top is its own mean.
    const Case loaded[] = {
        {"limits of either sign at the end of the range and one value",
         record(5, "0", "1.7e308", "-1.7e308", {"10"})},
        {"one value of subgroup size 1 at the top of the range", record(1, "0", top, "0", {top})},
    };
    for (const Case& c : loaded) {
        SCOPED_TRACE(c.What);
        NewWindow();
        Responder().Reset();
        const std::string path = File("far" + std::to_string(++n) + ".spf");
        TempFolder::Write(path, "1\n" + c.Record);
        Responder().AnswerFile(path);
        EXPECT_NO_THROW(Open());
        EXPECT_EQ(Boxes(), 0u);
        ASSERT_EQ(Window().Items.size(), 1u);
        EXPECT_EQ(Cell(Window().SpcObjectStrGd, 1, 1), "Far");
        // Saved and opened again to the same bytes.
        const std::string bytes = ProjectBytes();
        Responder().AnswerFile(File("again" + std::to_string(n)));
        Save();
        NewWindow();
        Responder().AnswerFile(File("again" + std::to_string(n) + ".spf"));
        Open();
        EXPECT_EQ(Boxes(), 0u);
        EXPECT_EQ(ProjectBytes(), bytes);
    }
    // The chart of the value at the top of the range labels its centre line.
    EXPECT_EQ(LastLine(Window().CLXChartShape).substr(0, 5), "CLX:1");
    Responder().Reset();
}

TEST_F(SpcFiles, AFolderAPipeADeviceOrAFileWithoutReadRightIsReportedAsUnreadable)
{
    std::filesystem::create_directory(File("x.spf"));
    // Opening a pipe that nobody writes to would block, and reading the zero device would not end,
    // so both have to be recognised before their content is read.
    ASSERT_EQ(::mkfifo(File("pipe.spf").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", File("zero.spf"));
    TempFolder::Write(File("locked.spf"), "1\n" + Bore());
    for (const char* name : {"x.spf", "pipe.spf", "zero.spf"}) {
        SCOPED_TRACE(name);
        Responder().Reset();
        Responder().AnswerFile(File(name)).Answer(TDialogKind::MessageBox, IDOK);
        Open();
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        // The text is the same as for a missing file: the window makes no difference between a
        // file that is absent and one that cannot be read.
        EXPECT_EQ(LastBox(), File(name) + General(1));
        EXPECT_EQ(LastCaption(), "SPC");
        EXPECT_TRUE(Window().Items.empty());
    }
    // Builds the window while the rights are still there, so the block below meets the missing
    // right in the open command and not while the window is made.
    Window();
    const auto held = HoldsWithoutReadRight(folder_.Path(), File("locked.spf"), [&] {
        Responder().Reset();
        Responder().AnswerFile(File("locked.spf")).Answer(TDialogKind::MessageBox, IDOK);
        Open();
        return Responder().PendingAnswers() == 0 && LastBox() == File("locked.spf") + General(1) &&
               LastCaption() == "SPC" && Window().Items.empty();
    });
    // No value means that the rights could not be given up, so the check was not made and must not
    // count as passed.
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    Responder().Reset();
}

// The largest project a save writes under a bound of 8 subgroups: item
// names and keys of the longest an edit box takes, every number written at
// its longest, the subgroups shared by items of the largest and the smallest
// subgroup size, each with the open values it may have.
TEST_F(SpcFiles, TheLargestProjectASaveWritesReopensAndAFileBeyondItIsRefusedWithItsOwnMessage)
{
    TSpcFm& w = Window();
    // The small bound keeps the file of the largest project small enough for a test; MaxFileBytes
    // follows from the bound of the window.
    w.MaxProjectSubgroups = 8;
    std::string longest;
    // A length counted in characters and one counted in bytes differ here: 32767 characters of
    // three bytes make 98301 bytes for one text.
    for (int i = 0; i < 32767; ++i) longest += "\xE6\xB8\xAC";  // a three-byte character
    // 24 characters each, the longest a double is written with.
    const double tiny = -1.2345678901234567e-150;
    const double wide = -1.2345678901234567e+150;
    // The nominal is negative, so half of it is the upper limit and one and a half times it the
    // lower one.
    TSpcStatistic sixes = Item("", 6, wide, wide * 0.5, wide * 1.5);
    sixes.Name = AnsiString(longest);
    sixes.Key = AnsiString(longest);
    TSpcStatistic singles = Item("", 1, tiny, tiny * 0.5, tiny * 1.5);
    singles.Name = AnsiString(longest);
    // Six complete subgroups of six and five open values, the most that can stay open without
    // completing a seventh.
    std::vector<double> values(6 * 6 + 5);
    for (size_t i = 0; i < values.size(); ++i) values[i] = tiny * (1.0 + 0.0625 * static_cast<double>(i % 7));
    sixes.Rebuild(values);
    // With size 1 two values are two subgroups, which brings the project to 6 + 2 = 8, exactly the
    // bound.
    singles.Rebuild({tiny, tiny * 1.0625});
    w.Items = {sixes, singles};
    ASSERT_EQ(sixes.Subgroups.size() + singles.Subgroups.size(), 8u);
    // One more value would complete a ninth subgroup. The item of size 6 is not asked here.
    EXPECT_FALSE(w.TakesValue(singles));
    ASSERT_TRUE(w.SaveSpcFile(File("largest.spf")));
    EXPECT_LE(std::filesystem::file_size(File("largest.spf")), w.MaxFileBytes());
    std::vector<std::vector<uint64_t>> saved;
    // Kept as figures because the open below replaces w.Items.
    for (const TSpcStatistic& item : w.Items) saved.push_back(Figures(item));

    Responder().Reset();
    Responder().Answer(TDialogKind::MessageBox, IDNO).AnswerFile(File("largest.spf"));
    Open();
    EXPECT_EQ(Boxes(), 1u);  // "Save File?" only
    ASSERT_EQ(w.Items.size(), 2u);
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(Figures(w.Items[i]), saved[i]) << i;
    EXPECT_EQ(w.Items[0].Name.str(), longest);

    // Files beyond the bound: one more subgroup claimed, and a file larger
    // than a save of the largest project. Neither changes the project.
    const std::string more = ProjectBytes() + Lines({"Extra", "Circle_Diameter", "1", "1", "0", "0", "0", "1",
                                                     "-1", "1", "0", "1", "0.5"});
    std::string claimed = more;
    // Replacing one character works because the count has a single digit; the added record is
    // counted only after this.
    claimed.replace(0, 1, "3");
    TempFolder::Write(File("claimed.spf"), claimed);
    TempFolder::Write(File("huge.spf"), "1\n");
    // Grows the file to one byte over the limit. The first line still announces a valid count, so
    // it is the size that is refused.
    std::filesystem::resize_file(File("huge.spf"), w.MaxFileBytes() + 1);
    for (const char* name : {"claimed.spf", "huge.spf"}) {
        SCOPED_TRACE(name);
        Responder().Reset();
        Responder().Answer(TDialogKind::MessageBox, IDOK);
        w.LoadSpcFile(File(name));
        EXPECT_EQ(Responder().PendingAnswers(), 0u);
        // The message differs from the one for a damaged file, so the user can tell a project that
        // is too large from a broken one.
        EXPECT_EQ(LastBox(), FileMessageText(File(name), Text(659)).str());
        EXPECT_EQ(LastCaption(), "SPC");
        ASSERT_EQ(w.Items.size(), 2u);
        EXPECT_EQ(Figures(w.Items[1]), saved[1]);
    }
    // The same file opens under a bound one higher.
    w.MaxProjectSubgroups = 9;
    Responder().Reset();
    w.LoadSpcFile(File("claimed.spf"));
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_EQ(w.Items.size(), 3u);
    Responder().Reset();
}

// The bound the program runs with: every item's data grid full of subgroups
// fits in it, and a file of it still fits the bytes read.
TEST_F(SpcFiles, TheProjectBoundHoldsEveryItemWithAFullDataGrid)
{
    EXPECT_EQ(Window().MaxProjectSubgroups, SpcMaxProjectSubgroups);
    // Stands for a data grid of 1000 subgroups for each of the most items a project may have.
    EXPECT_GE(SpcMaxProjectSubgroups, SpcMaxItems * 1000);
    // The whole bound of subgroups of six values written at their longest.
    EXPECT_GT(Window().MaxFileBytes(), uint64_t(SpcMaxProjectSubgroups) * 6 * 25);
}

TEST_F(SpcFiles, TheHourglassShowsWhileTheFileLoadsAndTheEarlierCursorComesBack)
{
    // Two items are announced and one is there, so the load shows its message while it is still at
    // work. That gives the moment at which the cursor can be read.
    TempFolder::Write(File("damaged.spf"), "2\n" + Bore());
    TCursor during = crDefault;
    // A cursor other than the default one is set, so the last check tells a restored cursor from
    // one merely set back to the default.
    Screen->SetCursor(crCross);
    // The second answer is a function: it runs while the box is up, notes the cursor and then
    // confirms the box.
    Responder().AnswerFile(File("damaged.spf")).AnswerWith([&](const TDialogRequest&) {
        during = Screen->Cursor();  // the box of the damaged file comes while it loads
        return TDialogAnswer{IDOK, {}, 0};
    });
    Open();
    EXPECT_EQ(during, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crCross);
    EXPECT_EQ(Window().Items.size(), 1u);
}

// --- The piston rings ------------------------------------------------------------------------

TEST_F(SpcFiles, ThePistonRingProjectMakesAnExactRoundTrip)
{
    const std::string fixture = std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.spf";
    const std::string original = TempFolder::Read(fixture);
    // One line for the count, twelve for the head of the record and 125 for the values make 138.
    // The check guards the data file itself, since the figures below depend on it.
    ASSERT_EQ(LineCount(original), 138u);
    Responder().AnswerFile(fixture);
    Open();
    TSpcFm& w = Window();
    ASSERT_EQ(w.Items.size(), 1u);
    const std::vector<std::string> row1 = {Cell(w.SpcObjectStrGd, 0, 1), Cell(w.SpcObjectStrGd, 1, 1),
                                           Cell(w.SpcObjectStrGd, 2, 1), Cell(w.SpcObjectStrGd, 3, 1),
                                           Cell(w.SpcObjectStrGd, 4, 1), Cell(w.SpcObjectStrGd, 5, 1)};
    EXPECT_EQ(row1, (std::vector<std::string>{"1", "Ring", "74.000", "125", "0", "0.00%"}));
    EXPECT_EQ(w.Items[0].Subgroups.size(), 25u);
    EXPECT_EQ(w.Items[0].Key, "Circle_Diameter");
    EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 25), "25");
    // The charts of the opened item: its X-R limit lines.
    EXPECT_TRUE(w.SpcXRSBtn->Down());
    EXPECT_EQ(LastLine(w.UCLXChartShape), "UCLX:74.015");
    EXPECT_EQ(LastLine(w.UCLRChartShape), "UCLR:0.049");
    EXPECT_EQ(w.XSeriesX_R->Count(), 25);
    // The second open replaces the items in the same window, so the figures are copied out first;
    // the reference w stays valid because the window is not made anew.
    const std::vector<uint64_t> before = Figures(w.Items[0]);

    Responder().AnswerFile(File("copy"));
    Save();
    const std::string copy = TempFolder::Read(File("copy.spf"));
    // Byte for byte, so the way numbers are written, the order of the lines and the line ends must
    // all be those of the data file.
    EXPECT_EQ(copy, original);

    Responder().Answer(TDialogKind::MessageBox, IDNO).AnswerFile(File("copy.spf"));
    Open();
    ASSERT_EQ(w.Items.size(), 1u);
    EXPECT_EQ(Figures(w.Items[0]), before);
    Responder().AnswerFile(File("again.spf"));
    Save();
    // Saving what was read from the copy gives the copy again, so repeated saving and opening does
    // not make the numbers drift.
    EXPECT_EQ(TempFolder::Read(File("again.spf")), copy);
}

}  // namespace
