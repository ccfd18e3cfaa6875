// Every value of the SPC project as a tab-separated text file for an outside
// SPC program: the lines written, the save dialog with its extension and
// replace rules, and a place that cannot be written.
#include "SpcReportFixture.h"

#include "support/TempFolder.h"
#include "support/WithoutWriteRight.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QString>

namespace {

class SpcTextExport : public SpcReportFixture {
public:
    std::string File(const std::string& name) const { return folder.Home() + name; }

    // The button pressed, the dialog answered with the name, then the boxes.
    void Export(const std::string& name, const std::vector<int>& answers = {})
    {
        Responder().AnswerFile(File(name));
        for (int answer : answers) Responder().Answer(TDialogKind::MessageBox, answer);
        W().Btn_MicroVUSPC->Click();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "the last line has no line feed";
        return lines;
    }
    static std::vector<TDialogRecord> Boxes()
    {
        std::vector<TDialogRecord> boxes;
        for (const TDialogRecord& r : Responder().Shown())
            if (r.Request.Kind == TDialogKind::MessageBox) boxes.push_back(r);
        return boxes;
    }
};

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace

TEST_F(SpcTextExport, PistonRingsGiveOneLinePerValueInTheOrderTheyWereMeasured)
{
    OpenPistonRings();
    Export("rings.txt");
    const std::vector<std::string> lines = Lines(Read(File("rings.txt")));
    ASSERT_EQ(lines.size(), 125u);
    EXPECT_EQ(lines[0], "\"Ring\"\t74.03\t74\t0.05\t0.05");
    EXPECT_EQ(lines[1], "\"Ring\"\t74.002\t74\t0.05\t0.05");
    EXPECT_EQ(lines[5], "\"Ring\"\t73.995\t74\t0.05\t0.05");  // the second subgroup's first value
    // Every line carries the next value of the data file's rows.
    std::ifstream data(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.txt");
    double expected = 0;
    for (size_t i = 0; data >> expected; ++i) {
        ASSERT_LT(i, lines.size());
        const std::string value = lines[i].substr(7, lines[i].find('\t', 7) - 7);
        EXPECT_DOUBLE_EQ(std::stod(value), expected) << "line " << i + 1;
    }
}

TEST_F(SpcTextExport, EachItemWritesItsSubgroupsThenItsOpenValuesAsShortNumbers)
{
    // The dimension of the outside program's example, a short name, an item
    // without values, sizes 2 and 5 with open values, a Chinese name longer
    // than five characters and one of a cut-off multi-byte character's length.
    Define(Item("Diameter1", 5, 10, 10.05, 9.97), {10.01, 9.99});
    Define(Item("Ab", 2, 1.5, 1.6, 1.25), {1.51, 1.49, 1.55});
    Define(Item("Empty", 3, 4, 5, 3), {});
    Define(Item("Size5", 5, 100, 100.25, 99.5), {100.1, 100.2, 99.9, 99.8, 100, 101.5});
    Define(Item("\xE7\x9B\xB4\xE5\xBE\x91\xE6\xB8\xAC\xE9\x87\x8F\xE5\x80\xBC\xE4\xB8\x80", 1, 0.000012, 1.5e7, -0.5),
           {1234567.0});
    Export("values.txt");
    const std::string text = Read(File("values.txt"));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{
                               "\"Diame\"\t10.01\t10\t0.05\t0.03",
                               "\"Diame\"\t9.99\t10\t0.05\t0.03",
                               "\"Ab\"\t1.51\t1.5\t0.1\t0.25",
                               "\"Ab\"\t1.49\t1.5\t0.1\t0.25",
                               "\"Ab\"\t1.55\t1.5\t0.1\t0.25",
                               "\"Size5\"\t100.1\t100\t0.25\t0.5",
                               "\"Size5\"\t100.2\t100\t0.25\t0.5",
                               "\"Size5\"\t99.9\t100\t0.25\t0.5",
                               "\"Size5\"\t99.8\t100\t0.25\t0.5",
                               "\"Size5\"\t100\t100\t0.25\t0.5",
                               "\"Size5\"\t101.5\t100\t0.25\t0.5",
                               // five characters of 3 bytes each; %g's exponent form
                               "\"\xE7\x9B\xB4\xE5\xBE\x91\xE6\xB8\xAC\xE9\x87\x8F\xE5\x80\xBC\""
                               "\t1.23457e+06\t1.2e-05\t1.5e+07\t0.500012",
                           }));
    // The whole file is valid UTF-8: no character was cut.
    EXPECT_EQ(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString(), text);
}

TEST_F(SpcTextExport, ItemsWithoutValuesGiveAnEmptyFile)
{
    Define(Item("Hole", 5, 20, 20.05, 19.95), {});
    Export("none.txt");
    ASSERT_TRUE(Exists(File("none.txt")));
    EXPECT_EQ(Read(File("none.txt")), "");
}

TEST_F(SpcTextExport, TheDialogOffersTextFilesUnderItsFirstName)
{
    EXPECT_EQ(W().SPCMicroVUTXT->DefaultExt(), "txt");
    EXPECT_EQ(W().SPCMicroVUTXT->FileName(), "MicroVUSPC");
    EXPECT_EQ(W().SPCMicroVUTXT->Filter(), "txt|*.txt|All file|*.*");
    // Without items the button shows no dialog.
    W().Btn_MicroVUSPC->Click();
    EXPECT_TRUE(Responder().Shown().empty());
    // Cancel writes nothing.
    Define(Item("Hole", 5, 20, 20.05, 19.95), {20.01});
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Home()))
            names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    Responder().Answer(TDialogKind::SaveDialog, IDCANCEL);
    W().Btn_MicroVUSPC->Click();
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Value, "MicroVUSPC");
    EXPECT_EQ(entries(), before);
}

TEST_F(SpcTextExport, TheNameChosenFollowsTheExtensionRuleAndAnExistingFileIsReplacedOnlyAfterYes)
{
    struct Case {
        const char* What;
        std::string Existing;       // a file there before, holding "old"
        std::string Chosen;         // the name given in the dialog
        std::vector<int> Answers;   // the boxes after the dialog
        std::string Written;        // the file holding the values afterwards, "" for none
        std::string KeptName;       // the dialog's name afterwards
    };
    std::filesystem::create_directory(File("v1.2"));
    const Case cases[] = {
        {"no extension: .txt added", "", "data", {}, "data.txt", "data.txt"},
        {"lower .txt", "", "a.txt", {}, "a.txt", "a.txt"},
        {"upper .TXT", "", "B.TXT", {}, "B.TXT", "B.TXT"},
        {"a dot in a folder name only", "", "v1.2/part", {}, "v1.2/part.txt", "v1.2/part.txt"},
        {"a dot before a drive colon only", "", "x.y:z", {}, "x.y:z.txt", "x.y:z.txt"},
        {"a new .csv is not written", "", "data.csv", {}, "", "data.csv"},
        {"a new .Txt is not written", "", "mixed.Txt", {}, "", "mixed.Txt"},
        {"an existing .csv, Yes", "old.csv", "old.csv", {IDYES}, "old.csv", "old.csv"},
        {"an existing .txt, No", "keep.txt", "keep.txt", {IDNO}, "", "keep.txt"},
        // The dialog adds no extension to these (it sees one), the command does.
        {"the name with .txt added exists, No", "p.q:r.txt", "p.q:r", {IDNO}, "", "p.q:r.txt"},
        {"the name with .txt added exists, Yes", "s.t:u.txt", "s.t:u", {IDYES}, "s.t:u.txt", "s.t:u.txt"},
    };
    Define(Item("Bore", 2, 10, 10.1, 9.9), {10.01, 9.98});
    const std::string values = "\"Bore\"\t10.01\t10\t0.1\t0.1\n\"Bore\"\t9.98\t10\t0.1\t0.1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (!c.Existing.empty()) TempFolder::Write(File(c.Existing), "old");
        Responder().Reset();
        Export(c.Chosen, c.Answers);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.Answers.size());
        if (!boxes.empty()) {
            const std::string asked = c.Existing.empty() ? c.Chosen : c.Existing;
            EXPECT_EQ(boxes[0].Request.Text, File(asked) + " has already existed! Do you want to overwrite it?");
            EXPECT_EQ(boxes[0].Request.Caption, "SPC");
            EXPECT_EQ(boxes[0].Request.Results, (std::vector<int>{IDYES, IDNO}));
        }
        if (!c.Written.empty()) { EXPECT_EQ(Read(File(c.Written)), values); }
        if (!c.Existing.empty() && c.Written.empty()) { EXPECT_EQ(Read(File(c.Existing)), "old"); }
        if (c.Written.empty() && c.Existing.empty()) { EXPECT_FALSE(Exists(File(c.Chosen))); }
        EXPECT_EQ(W().SPCMicroVUTXT->FileName(), File(c.KeptName));
    }
}

TEST_F(SpcTextExport, APlaceThatCannotBeWrittenShowsTheBoxAndKeepsTheOldFile)
{
    Define(Item("Bore", 2, 10, 10.1, 9.9), {10.01});
    // A folder that is a plain file.
    TempFolder::Write(File("plain"), "x");
    Export("plain/out.txt", {IDOK});
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Request.Text, FileMessageText(File("plain/out.txt"), VmMessage->Slot(660)));
    EXPECT_EQ(boxes[0].Request.Caption, "SPC");
    EXPECT_EQ(Read(File("plain")), "x");

    // A file in a folder without the write right, to be replaced after Yes.
    TempFolder locked;
    const std::string old = locked / "old.txt";
    TempFolder::Write(old, "old");
    const std::optional<bool> held = HoldsWithoutWriteRight(locked.Path(), [&] {
        Responder().Reset();
        Responder().AnswerFile(old).Answer(TDialogKind::MessageBox, IDYES).Answer(TDialogKind::MessageBox, IDOK);
        W().Btn_MicroVUSPC->Click();
        const auto shown = Boxes();
        return Responder().PendingAnswers() == 0 && shown.size() == 2 &&
               shown[1].Request.Text == FileMessageText(old, VmMessage->Slot(660)) && Read(old) == "old";
    });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    EXPECT_EQ(Read(old), "old");
    size_t entries = 0;  // no temporary file left beside it
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(locked.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
    Responder().Reset();
}
