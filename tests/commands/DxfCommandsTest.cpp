// The File menu's DXF commands on the main window: Export DXF with its
// questions and file-name rules, Import DXF with the drawing's unit, the unit
// dialog and the refusals, each through the bound menu item, the dialogs
// answered by the responder and the files in the test's program folder (the
// templates copied in). Written drawings are read back by our reader and by
// ezdxf; drawings of other programs are made by ezdxf in the test.
#include "CommandRig.h"
#include "dxf/DxfTestSupport.h"
#include "support/OfficeReports.h"

#include "commands/CheckUnitFm.h"
#include "geometry/Rectangle.h"
#include "program/MeasuringProgram.h"

#include <QJsonArray>

#include <sys/stat.h>

#include <filesystem>
#include <numbers>

namespace {

namespace fs = std::filesystem;

// Copied into the folder of each test, and also the list that the clean-up of the export cases
// spares. "Header1" goes into a millimetre drawing, "Header1I" into an inch one.
const char* const Templates[] = {"Header", "Header1", "Header1I", "Header2", "End"};
// The message texts are compared whole, after the full path of the file in the case of a file
// message, so each space and line break counts.
const std::string ReplaceText = "\n File Already Exist. \n Replace This File?\n";
const std::string MissingText = "\n File Doesn't Exsit. \n Please Check File Name. \n";
const std::string PartSystemQuestion = "Coordinate System After Exported Transformation??";
const std::string NotWrittenText =
    "\n The File Could Not Be Written. \n Please Check The Folder And The Disk. \n";

// The folder of the test program, where the build put the templates.
std::string BuildFolder() { return fs::canonical("/proc/self/exe").parent_path().string() + "/"; }

// A drawing of one LINE (0, 0)-(10, 0) under the header pairs.
std::string LineDrawing(const DxfPairs& header)
{
    // An empty list of pairs gives a drawing that starts straight at its entities, without a
    // HEADER section and so without a unit.
    return DxfText(Concat({header, EntitiesSection(LineRecord(0, 0, 10, 0)), EndOfFile}));
}

// The tolerance is relative above 1 and absolute below it: 250.987654 may differ by about 0.00125,
// 0.123456789 by 5e-6. Coordinates near zero would otherwise have to match almost bit for bit.
bool Same(double read, double original) { return std::fabs(read - original) <= 5e-6 * std::max(1.0, std::fabs(original)); }

// Drives the form's own commands. Answers are queued in the responder first, then the menu item is
// clicked, then the dialogs shown, the document and the files are looked at. Within one test the
// form, the folder and the responder are shared by all its cases, so a test that loops over cases
// has to put them back itself.
class DxfCommands : public CommandRig {
protected:
    DxfCommands()
    {
        // copy_file throws when a template is missing in the build folder, so a broken build fails
        // here and not later as an export error.
        for (const char* name : Templates) fs::copy_file(BuildFolder() + name, home / name);
        Responder().Reset();
    }

    // A reference to the document of the form, not a copy: what a test changes here is what the
    // commands work on.
    TGeometricSet& Doc() { return form->GeometricSet; }
    std::string File(const std::string& name) const { return home / name; }

    // File > Export DXF: the answers to the boxes before and after the save
    // dialog, which takes the name (nothing: cancelled).
    void Export(std::vector<int> before, const std::string& name, std::vector<int> after = {})
    {
        // The answers must be queued before the click, since the dialogs come up while the click
        // is being handled.
        for (int a : before) Responder().Answer(TDialogKind::MessageBox, a);
        // An empty name stands for a cancelled save dialog, not for an empty file name.
        if (name.empty()) Responder().Dismiss();
        else Responder().AnswerFile(name.c_str());
        // These answer the boxes after the file name is known, such as the replace question. They
        // are queued last because the boxes come last.
        for (int a : after) Responder().Answer(TDialogKind::MessageBox, a);
        Click(form->DXF);
    }
    // File > Import DXF of the file; the unit dialog, when it comes, chooses
    // inches when told.
    void Import(const std::string& path, bool inch = false, std::vector<int> after = {})
    {
        chooseInch = inch;
        // Cleared on each call, so the flag speaks of the latest import and not of an earlier one
        // in the same test.
        unitAsked = false;
        // The handler takes the unit dialog alone. For any other dialog it returns nullopt, which
        // leaves the file dialog and the message boxes to the queued answers.
        Responder().SetHandler([this](const TDialogRequest& r) -> std::optional<TDialogAnswer> {
            auto* dialog = dynamic_cast<TCheckUnitFm*>(r.Form);
            if (!dialog) return std::nullopt;
            unitAsked = true;
            // The dialog has to come up with mm checked even when the document shows inches, as in
            // the "none, mm" case, which starts in inches.
            EXPECT_TRUE(dialog->RadioButton1->Checked());
            if (chooseInch) dialog->RadioButton2->SetChecked(true);
            // The OK button is pressed as a user would. The answer returned is empty, because the
            // unit is taken from the checked radio button.
            dialog->SpeedButton1->Click();
            return TDialogAnswer{};
        });
        Responder().AnswerFile(path.c_str());
        for (int a : after) Responder().Answer(TDialogKind::MessageBox, a);
        Click(form->DXFINPUT);
    }
    // The message boxes shown, in order.
    std::vector<const TDialogRecord*> Boxes() const
    {
        // The pointers lead into the responder's own records, so the list has to be fetched anew
        // after a Reset or a further dialog.
        std::vector<const TDialogRecord*> out;
        for (const TDialogRecord& r : Responder().Shown())
            if (r.Request.Kind == TDialogKind::MessageBox) out.push_back(&r);
        return out;
    }
    // The drawing read back by our reader.
    static std::unique_ptr<TDxfObj> ReadBack(const std::string& path)
    {
        // ReadHeader is the one call needed: after it the tests find both the unit code and the
        // entities filled. The stream is opened in binary mode so that the reader gets the bytes
        // as they were written.
        auto dxf = std::make_unique<TDxfObj>();
        std::ifstream in(path, std::ios::binary);
        dxf->ReadHeader(in);
        return dxf;
    }
    void SetInch(bool inch)
    {
        // Goes through the unit buttons and not just the flag, so that the document and the two
        // buttons agree when a case starts. The button is pressed down before its click handler is
        // called, the state a real click would leave.
        TSpeedButton* b = inch ? form->Btn_inch : form->Btn_mm;
        b->SetDown(true);
        inch ? form->Btn_inchClick(b) : form->Btn_mmClick(b);
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_EQ(Doc().InchFlag, inch);
    }
    // Both steps throw on a mismatch: at() when there are too few elements, the reference cast
    // when the element is no line. The test then fails with an exception instead of reading a
    // wrong object.
    TLine& LineAt(size_t i) { return dynamic_cast<TLine&>(*Doc().Elements.at(i)); }

    // Both are shared between Import, which sets them, and its handler, which reads the one and
    // raises the other while the dialog is open.
    bool chooseInch = false;
    bool unitAsked = false;
};

// --- Export ---------------------------------------------------------------------

TEST_F(DxfCommands, ExportAsksWritesAndKeepsFilesByTheRules)
{
    // One row of the export table: how to set the document up, what to answer, and what must be on
    // the screen and on the disk afterwards. An empty Typed cancels the save dialog.
    struct Case {
        const char* Name;
        std::function<void(TMainForm&, const TempFolder&)> Arrange;
        std::vector<int> Before;  // answers to the part-system question
        std::string Typed;        // in the save dialog, below the folder
        std::vector<int> After;   // answers to the replace question
        std::vector<std::string> Boxes;
        // A bare name, compared with the file names found in the folder. When it is empty, no file
        // may be new or changed.
        std::string Written;      // the file that must hold the drawing ("" none)
        // Gets the form, the drawing as read back and the raw bytes of the file. It may be null,
        // and runs only for the file named in Written.
        std::function<void(TMainForm&, const TDxfObj&, const std::string&)> Check;
    };
    // A point off the origin and on one axis, so that a turn of the coordinate system shows: (10,
    // 0) stays as it is without the turn and becomes (0, 10) with it.
    auto point10 = [](TMainForm& f, const TempFolder&) { f.GeometricSet.Elements.push_back(PointAt(10, 0)); };
    // The angle is in radians, so pi / 2 is a quarter turn. The rotated grid is what brings up the
    // part-system question.
    auto turned = [point10](TMainForm& f, const TempFolder& h) {
        point10(f, h);
        f.GeometricSet.Grid.Rotated = true;
        f.GeometricSet.Grid.RotOrigin.SetAngle(std::numbers::pi / 2);
    };
    // Fits millimetre documents only, because it also expects unit code 4. The inch case has a
    // check of its own.
    auto pointAt = [](double x, double y) {
        return [x, y](TMainForm&, const TDxfObj& dxf, const std::string&) {
            ASSERT_EQ(dxf.Entities.size(), 1u);
            const auto* p = dynamic_cast<const TdxfPoint*>(dxf.Entities[0].get());
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->X, x, 1e-6);
            EXPECT_NEAR(p->Y, y, 1e-6);
            EXPECT_EQ(dxf.UnitCode, 4);
        };
    };
    // The old file is written while the case is arranged, before the folder is recorded. After the
    // answer No it must therefore still hold "old drawing".
    auto existing = [point10](const char* name) {
        return [point10, name](TMainForm& f, const TempFolder& h) {
            point10(f, h);
            TempFolder::Write(h / name, "old drawing");
        };
    };
    const std::string part = File("part.dxf");
    // The rows fix the file-name rules. A name without extension gets .dxf, and the replace
    // question then names the completed path. .DXF in capitals is kept as typed. Another extension
    // is accepted for a file that exists, after the question, while a new x.txt is neither written
    // nor remarked on. The part-system question comes before the save dialog, so it is shown even
    // when that is cancelled.
    const Case cases[] = {
        {"no part system", point10, {}, "a.dxf", {}, {}, "a.dxf", pointAt(10, 0)},
        {"turned by 90 degrees, Yes", turned, {IDYES}, "a.dxf", {}, {PartSystemQuestion}, "a.dxf",
         [](TMainForm& f, const TDxfObj& dxf, const std::string&) {
             // The coordinates the value grid shows for the point.
             const auto& shown = dynamic_cast<const TPoint2D&>(*f.GeometricSet.Elements[0]);
             // The export is held against the values the document computed for display as well as
             // against fixed numbers, so the two cannot drift apart together unnoticed.
             const auto* p = dynamic_cast<const TdxfPoint*>(dxf.Entities.at(0).get());
             EXPECT_NEAR(p->X, shown.LocalX, 1e-9);
             EXPECT_NEAR(p->Y, shown.LocalY, 1e-9);
             EXPECT_NEAR(p->X, 0.0, 1e-9);
             EXPECT_NEAR(p->Y, 10.0, 1e-9);
         }},
        {"turned by 90 degrees, No", turned, {IDNO}, "a.dxf", {}, {PartSystemQuestion}, "a.dxf", pointAt(10, 0)},
        {"inch document",
         [point10](TMainForm& f, const TempFolder& h) {
             point10(f, h);
             f.GeometricSet.InchFlag = true;
         },
         {}, "a.dxf", {}, {}, "a.dxf",
         [](TMainForm&, const TDxfObj& dxf, const std::string& bytes) {
             // The unit is checked three ways: by our reader, by the inch template standing whole
             // in the file, and by the text of the $INSUNITS entry.
             EXPECT_EQ(dxf.UnitCode, 1);
             EXPECT_NE(bytes.find(TempFolder::Read(BuildFolder() + "Header1I")), std::string::npos);
             EXPECT_NE(bytes.find("$INSUNITS\n 70\n1\n"), std::string::npos);
         }},
        {"part", point10, {}, "part", {}, {}, "part.dxf",
         [part](TMainForm& f, const TDxfObj&, const std::string&) { EXPECT_EQ(f.SaveDialog2->FileName(), part); }},
        {"part over part.dxf, No", existing("part.dxf"), {}, "part", {IDNO}, {part + ReplaceText}, "", nullptr},
        {"part over part.dxf, Yes", existing("part.dxf"), {}, "part", {IDYES}, {part + ReplaceText}, "part.dxf",
         pointAt(10, 0)},
        {"old.txt, Yes", existing("old.txt"), {}, "old.txt", {IDYES}, {File("old.txt") + ReplaceText}, "old.txt",
         pointAt(10, 0)},
        {"new x.txt", point10, {}, "x.txt", {}, {}, "", nullptr},
        {"upper-case extension", point10, {}, "B.DXF", {}, {}, "B.DXF", pointAt(10, 0)},
        {"cancelled", turned, {IDYES}, "", {}, {PartSystemQuestion}, "", nullptr},
        {"only rectangles",
         [](TMainForm& f, const TempFolder&) {
             // Rectangles have no counterpart in the written drawing. The export still succeeds,
             // with an empty drawing and without a message.
             f.GeometricSet.Elements.push_back(std::make_unique<TRectangle>());
             f.GeometricSet.Elements.push_back(std::make_unique<TRectangle>());
         },
         {}, "a.dxf", {}, {}, "a.dxf",
         [](TMainForm&, const TDxfObj& dxf, const std::string& bytes) {
             EXPECT_TRUE(dxf.Entities.empty());
             auto read = [](const char* name) { return TempFolder::Read(BuildFolder() + name); };
             // Compared byte for byte, which also fixes the order of the templates and the two
             // short lines between them. A change to a template needs no change here, a change to
             // the joining does.
             EXPECT_EQ(bytes, read("Header") + "2c\n" + read("Header1") + "2b\n" + read("Header2") + read("End"));
         }},
        {"a point group of five, unticked",
         [](TMainForm& f, const TempFolder&) {
             // Shows two things at once: the tick of an element does not decide whether it is
             // exported, and a group is written as one POINT for each of its points.
             f.GeometricSet.Elements.push_back(GroupOf(5));
             f.GeometricSet.Elements.back()->Checked = false;
         },
         {}, "a.dxf", {}, {}, "a.dxf",
         [](TMainForm&, const TDxfObj& dxf, const std::string&) {
             ASSERT_EQ(dxf.Entities.size(), 5u);
             for (size_t i = 0; i < 5; ++i) {
                 const auto* p = dynamic_cast<const TdxfPoint*>(dxf.Entities[i].get());
                 ASSERT_NE(p, nullptr);
                 // Exact comparison is possible because the coordinates are small whole numbers,
                 // which survive being written as text: point 3 must read back as (3, 6).
                 EXPECT_EQ(p->X, static_cast<double>(i));
                 EXPECT_EQ(p->Y, 2.0 * static_cast<double>(i));
             }
         }},
    };
    // The form lives through the whole table, so each round first undoes what an earlier row may
    // have set: the elements, the rotation, the unit flag and the recorded dialogs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc().Clear();
        Doc().Grid.Rotated = false;
        Doc().Grid.RotOrigin.SetAngle(0);
        Doc().InchFlag = false;
        Responder().Reset();
        const std::string path = File(c.Typed);
        c.Arrange(*form, home);
        // The whole folder is recorded after Arrange and before the export, so the old files of a
        // case count as present and anything added later counts as written by the command.
        std::map<std::string, std::string> before;
        for (const auto& e : fs::directory_iterator(home.Path())) before[e.path().string()] = TempFolder::Read(e.path());
        Export(c.Before, c.Typed.empty() ? "" : path, c.After);
        std::vector<std::string> texts;
        for (const TDialogRecord* r : Boxes()) {
            texts.push_back(r->Request.Text.str());
            EXPECT_EQ(r->Request.Caption, VmMessage->EditionCaption);
            EXPECT_EQ(r->Request.Flags, static_cast<unsigned>(MB_YESNO));
        }
        // The whole list is compared, so a box too many, a box missing or a changed order fails as
        // well as a wrong text.
        EXPECT_EQ(texts, c.Boxes);
        EXPECT_TRUE(Responder().Unanswered().empty());
        // Expected after the cancelled and the declined exports too, not just after a written
        // file.
        EXPECT_EQ(Screen->Cursor(), crDefault);
        // The written file a drawing; every other file as it was.
        if (!c.Written.empty()) { EXPECT_TRUE(fs::exists(home / c.Written)); }
        // This loop sees existing files only. A drawing that was never written would slip through
        // it, hence the separate check for existence before it.
        for (const auto& e : fs::directory_iterator(home.Path())) {
            const std::string name = e.path().filename().string();
            const std::string bytes = TempFolder::Read(e.path());
            if (name == c.Written) {
                const auto dxf = ReadBack(e.path());
                // A file of fewer than four bytes makes substr throw, which fails the test as
                // well.
                EXPECT_EQ(bytes.substr(bytes.size() - 4), "EOF\n");
                if (c.Check) c.Check(*form, *dxf, bytes);
            } else {
                // The count has to come first: the operator[] on the next line would add an empty
                // entry for an unknown file.
                EXPECT_TRUE(before.count(e.path().string())) << name << " written";
                EXPECT_EQ(bytes, before[e.path().string()]) << name;
            }
        }
        // The templates stay and everything else goes. A leftover a.dxf would bring up the replace
        // question in the next row that exports to that name and expects no box.
        for (const auto& e : fs::directory_iterator(home.Path()))
            if (std::find(std::begin(Templates), std::end(Templates), e.path().filename().string()) ==
                std::end(Templates))
                fs::remove_all(e.path());
    }
}

TEST_F(DxfCommands, ExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    Doc().Elements.push_back(PointAt(10, 0));
    // A folder that is a regular file: not even root writes below it.
    TempFolder::Write(File("plain"), "x");
    // The path runs through "plain" as if it were a folder, so the file cannot be created.
    const std::string below = File("plain") + "/part.dxf";
    Responder().Answer(IDOK);
    // Called on the document directly here, since the failure has to show in the return value as
    // well as in the message box.
    EXPECT_FALSE(Doc().ExportDXF(below.c_str(), false));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->Request.Text.str(), below + NotWrittenText);
    EXPECT_EQ(Boxes()[0]->Request.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(Boxes()[0]->Request.Flags, static_cast<unsigned>(MB_OK));

    // Through the command: a name that is a folder, and a missing template
    // with an existing drawing, which stays as it was.
    fs::create_directory(File("dir.dxf"));
    Responder().Reset();
    // A single box is expected: a folder of that name does not bring up the replace question, just
    // the failure.
    Export({}, File("dir.dxf"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->Request.Text.str(), File("dir.dxf") + NotWrittenText);
    EXPECT_TRUE(fs::is_directory(File("dir.dxf")));

    TempFolder::Write(File("part.dxf"), "old drawing");
    // Removes the copy in the test's folder; the one in the build folder stays and is copied back
    // further down.
    fs::remove(File("Header2"));
    Responder().Reset();
    Export({}, File("part.dxf"), {IDYES});
    ASSERT_EQ(Boxes().size(), 2u);
    // Box 0 is the replace question, answered with Yes, and box 1 is the failure. Even with that
    // consent the old drawing must survive until a complete new one can take its place.
    EXPECT_EQ(Boxes()[1]->Request.Text.str(), File("part.dxf") + NotWrittenText);
    EXPECT_EQ(TempFolder::Read(File("part.dxf")), "old drawing");
    // The tool bar's button is the same command.
    fs::copy_file(BuildFolder() + "Header2", File("Header2"));
    Responder().Reset();
    Responder().AnswerFile(File("b.dxf").c_str());
    Click(form->Btn_ExportDXF);
    EXPECT_EQ(ReadBack(File("b.dxf"))->Entities.size(), 1u);
}

// The writer's drawings pass the outside reader's audit, in either unit.
TEST_F(DxfCommands, WrittenDrawingsPassTheOutsideReadersAudit)
{
    // Takes the path of the drawing as its argument and prints one JSON object. A drawing without
    // $INSUNITS reports -1, which differs from a unit of 0.
    static constexpr const char* script = R"PY(
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(json.dumps({"errors": len(auditor.errors), "fixes": len(auditor.fixes),
                  "units": doc.header.get("$INSUNITS", -1),
                  "kinds": [e.dxftype() for e in doc.modelspace()]}))
)PY";
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch);
        Doc().Clear();
        Doc().InchFlag = inch;
        Doc().Elements.push_back(PointAt(1.5, 2.5));
        // Long fractions are used on purpose, so the numbers in the drawing are not just short
        // round ones when the outside reader parses them.
        Doc().Elements.push_back(LineFrom(0.123456789, 1, 250.987654, -3.3333333));
        Doc().Elements.push_back(CircleAt(55.55555, 66.66666, 7.7777777));
        Doc().Elements.push_back(ArcThrough(10.5, -20.25, 3.125, 200, 300, 250));
        Doc().Elements.push_back(EllipseAt(5.4321, 1.2345, 2.5, 6.75, 0.4));
        Doc().Elements.push_back(SplineThrough({{0, 0}, {1.5, 2.25}, {3, 0.5}, {4.75, 1}}));
        Doc().Elements.push_back(GroupOf(3));
        const std::string path = File(inch ? "inch.dxf" : "mm.dxf");
        ASSERT_TRUE(Doc().ExportDXF(path.c_str(), false));
        std::string error;
        const QJsonObject out = RunPythonReader(script, path, error);
        ASSERT_TRUE(error.empty()) << error;
        // The default of -1 matters: a key missing from the answer would otherwise count as 0 and
        // pass for a clean audit.
        EXPECT_EQ(out["errors"].toInt(-1), 0);
        EXPECT_EQ(out["fixes"].toInt(-1), 0);
        EXPECT_EQ(out["units"].toInt(), inch ? 1 : 4);
        QStringList kinds;
        for (const auto& k : out["kinds"].toArray()) kinds << k.toString();
        // The order of the document is kept, and the group of three at its end accounts for the
        // last three POINTs.
        EXPECT_EQ(kinds.join(" ").toStdString(), "POINT LINE CIRCLE ARC ELLIPSE SPLINE POINT POINT POINT");
    }
}

// --- Import ---------------------------------------------------------------------

TEST_F(DxfCommands, ImportTakesTheDrawingsUnit)
{
    // One row of the import table. The line is drawn 10 units long in each; Length is what it must
    // measure in the unit the document shows afterwards.
    struct Case {
        const char* Name;
        DxfPairs Header;
        bool StartInch;
        bool ChooseInch;  // in the unit dialog
        bool Asked;       // the unit dialog came
        bool Inch;        // the display afterwards
        double Length;
    };
    // Put together by hand, because HeaderSection(-1) makes a header without a unit. Here the
    // value -1 really stands in the file, and the two must behave differently: this one is not
    // asked about.
    const DxfPairs minusOne = {{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, "-1"}, {0, "ENDSEC"}};
    // Metric units end in millimetres and feet in inches: 10 cm become 100 mm, 10 m become 10000
    // mm, 10 ft become 120 inches. Codes 18, 260 and -1 keep the display and the length as they
    // are, without a question. A missing unit or 0 brings the dialog. $DIMLFAC does not scale.
    // Rows whose unit decides the display mostly start in the opposite one, so that the switch is
    // seen to happen.
    const Case cases[] = {
        {"4", HeaderSection(4), true, false, false, false, 10},
        {"5", HeaderSection(5), true, false, false, false, 100},
        {"6", HeaderSection(6), true, false, false, false, 10000},
        {"2", HeaderSection(2), false, false, false, true, 120},
        {"11", HeaderSection(11), true, false, false, false, 1e-6},
        {"18", HeaderSection(18), true, false, false, true, 10},
        {"260", HeaderSection(260), false, false, false, false, 10},
        {"-1", minusOne, true, false, false, true, 10},
        {"none, mm", HeaderSection(-1), true, false, true, false, 10},
        {"none, inch", HeaderSection(-1), false, true, true, true, 10},
        {"0, inch", HeaderSection(0), false, true, true, true, 10},
        {"$DIMLFAC 2", HeaderSection(4, "2"), false, false, false, false, 10},
        {"$DIMLFAC 100", HeaderSection(4, "100"), false, false, false, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc().Clear();
        // The document is already empty here, so switching the unit has nothing to convert.
        SetInch(c.StartInch);
        Responder().Reset();
        const std::string path = File("line.dxf");
        TempFolder::Write(path, LineDrawing(c.Header));
        Import(path, c.ChooseInch);
        EXPECT_EQ(unitAsked, c.Asked);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Doc().InchFlag, c.Inch);
        // The buttons have to follow the flag; otherwise the window would show one unit while the
        // document holds the other.
        EXPECT_EQ(form->Btn_inch->Down(), c.Inch);
        EXPECT_EQ(form->Btn_mm->Down(), !c.Inch);
        ASSERT_EQ(Doc().Elements.size(), 1u);
        // The tolerance is relative to the length. The angstrom row expects 1e-6 mm, and a fixed
        // tolerance of that size would let a length of zero pass.
        EXPECT_NEAR(LineAt(0).GetLength(), c.Length, c.Length * 1e-6);
        // The flag must be down again once the import has returned, on the refused imports further
        // down as well.
        EXPECT_FALSE(Doc().DxfInputActive);
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(DxfCommands, InchDrawingIntoAMillimetreDocumentConvertsWhatItHolds)
{
    SetInch(false);
    // Chosen to give round inches: 25.4 mm is 1 inch and the radius of 2.54 mm is 0.1 inch.
    Doc().Elements.push_back(CircleAt(25.4, 0, 2.54));
    // The element was put into the list directly, not through a command, so the trees have to be
    // brought up to date by hand.
    Doc().RebuildTrees();
    TempFolder::Write(File("inch.dxf"), LineDrawing(HeaderSection(1)));
    Import(File("inch.dxf"));
    EXPECT_TRUE(Doc().InchFlag);
    EXPECT_TRUE(form->Btn_inch->Down());
    ASSERT_EQ(Doc().Elements.size(), 2u);
    const auto& circle = dynamic_cast<const TCircle&>(*Doc().Elements[0]);
    EXPECT_NEAR(circle.GetCenter().X, 1.0, 1e-9);
    EXPECT_NEAR(circle.GetRadius(), 0.1, 1e-9);
    // The incoming line keeps its 10 units, being in inches already. Only what the document held
    // before is converted, and it keeps its place ahead of the new elements.
    EXPECT_NEAR(LineAt(1).GetLength(), 10.0, 1e-9);
}

TEST_F(DxfCommands, TheUnitDialogAsksWithFixedTextsAndItsCheckedButtonAnswers)
{
    // Built on its own, without being shown, to read its texts and its first state. The import
    // further down uses a dialog that the command makes.
    TCheckUnitFm dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), "Unit");
    EXPECT_EQ(dialog.Position(), poScreenCenter);
    EXPECT_EQ(dialog.Label1->Caption(), "The dxf file is unitless.");
    EXPECT_EQ(dialog.GroupBox1->Caption(), "Assign Unit");
    EXPECT_EQ(dialog.RadioButton1->Caption(), "mm");
    EXPECT_EQ(dialog.RadioButton2->Caption(), "inch");
    EXPECT_EQ(dialog.SpeedButton1->Caption(), "OK");
    EXPECT_TRUE(dialog.RadioButton1->Checked());
    EXPECT_FALSE(dialog.RadioButton2->Checked());

    // Closed by its title bar with "inch" checked: inches.
    SetInch(false);
    // No header at all, which has to lead to the dialog just as a header without a unit does.
    TempFolder::Write(File("r12.dxf"), LineDrawing({}));
    Responder().AnswerFile(File("r12.dxf").c_str());
    Responder().AnswerWith([](const TDialogRequest& r) {
        auto* d = dynamic_cast<TCheckUnitFm*>(r.Form);
        EXPECT_NE(d, nullptr);
        if (d) d->RadioButton2->SetChecked(true);
        // The dialog ends with mrCancel and the import goes on all the same: the checked button
        // decides, not the way the dialog was closed.
        return TDialogAnswer{mrCancel, {}, 0};
    });
    Click(form->DXFINPUT);
    EXPECT_TRUE(Doc().InchFlag);
    EXPECT_EQ(Doc().Elements.size(), 1u);
}

TEST_F(DxfCommands, RefusedDrawingsSayWhyAndChangeNothing)
{
    // An unfinished beginning that the cases complete in their own way. Its unit is inches while
    // the document is in millimetres, so an import that switched the unit before it found the
    // error would be caught.
    const std::string entities = DxfText(Concat({HeaderSection(1), {{0, "SECTION"}, {2, "ENTITIES"}}}));
    DxfPairs knots = {{0, "SPLINE"}, {71, "3"}};
    // Seven knots for four control points of degree 3. Such a spline needs 4 + 3 + 1 = 8, so the
    // counts do not fit.
    for (double k : {0, 0, 0, 0, 1, 1, 1}) knots.push_back({40, std::to_string(k)});
    for (double x : {0, 1, 2, 3}) knots.insert(knots.end(), {{10, std::to_string(x)}, {20, "0"}, {30, "0"}});
    struct Case {
        const char* Name;
        std::string Text;  // empty: made by the case
        const char* Words;
    };
    // Each row breaks one thing. The length of 22 keeps the zero byte that ends the binary mark,
    // which a plain C string would lose: 18 letters and spaces, then CR, LF, 0x1A and 0. The long
    // line has 70000 characters against a limit of 65536. In the overflow row the unit is
    // gigametres, so 1e300 times 1e12 mm gives 1e312, beyond the largest double of about 1.8e308.
    const Case cases[] = {
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x01", "binary DXF"},
        {"cut off", entities + "0\nLINE\n10\n1\n", "ends inside"},
        {"abc as coordinate", entities + DxfText({{0, "POINT"}, {10, "abc"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "not a number"},
        {"knot mismatch", entities + DxfText(Concat({knots, {{0, "ENDSEC"}, {0, "EOF"}}})), "knots"},
        {"line over 64 KiB", entities + "1\n" + std::string(70000, 'A') + "\n0\nENDSEC\n0\nEOF\n", "longer"},
        {"scale overflow",
         DxfText(Concat({HeaderSection(17), EntitiesSection({{0, "POINT"}, {10, "1e300"}}), EndOfFile})),
         "out of range"},
        {"a folder", "", "the file cannot be read"},
        {"a pipe", "", "the file cannot be read"},
    };
    SetInch(false);
    // One element is there from the start, so that a count of 1 afterwards shows both that nothing
    // was added and that nothing was cleared.
    Doc().Elements.push_back(CircleAt(1, 1, 1));
    Doc().RebuildTrees();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Responder().Reset();
        const std::string path = File(std::string("bad ") + c.Name + ".dxf");
        // The folder and the pipe cannot be made from text. An ordinary open of a pipe for reading
        // waits until somebody writes to it, so an import that did not refuse the pipe would hang
        // the test.
        if (std::string(c.Name) == "a folder") fs::create_directory(path);
        else if (std::string(c.Name) == "a pipe") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else TempFolder::Write(path, c.Text);
        Import(path, false, {IDOK});
        // The refusal has to come without the unit dialog; the user is not asked about a drawing
        // that is not taken.
        EXPECT_FALSE(unitAsked);
        ASSERT_EQ(Boxes().size(), 1u);
        const std::string text = Boxes()[0]->Request.Text.str();
        // Searching backwards from position 0 is a test for the beginning: the message must open
        // with the path on a line of its own.
        EXPECT_EQ(text.rfind(path + "\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.Words), std::string::npos) << text;
        EXPECT_EQ(Boxes()[0]->Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(Boxes()[0]->Request.Flags, static_cast<unsigned>(MB_OK));
        EXPECT_EQ(Doc().Elements.size(), 1u);
        EXPECT_FALSE(Doc().InchFlag);
        EXPECT_TRUE(form->Btn_mm->Down());
        EXPECT_FALSE(form->Btn_inch->Down());
        EXPECT_FALSE(Doc().DxfInputActive);
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(DxfCommands, MissingFilesOtherExtensionsAndTheLetterCase)
{
    Import(File("none.dxf"), false, {IDOK});
    ASSERT_EQ(Boxes().size(), 1u);
    // A missing file has its own text, unlike the folder and the pipe, which exist but cannot be
    // read.
    EXPECT_EQ(Boxes()[0]->Request.Text.str(), File("none.dxf") + MissingText);
    EXPECT_EQ(Boxes()[0]->Request.Flags, static_cast<unsigned>(MB_OK));

    const std::string drawing = LineDrawing(HeaderSection(4));
    TempFolder::Write(File("line.txt"), drawing);
    Responder().Reset();
    Import(File("line.txt"));
    // The one dialog shown is the file dialog. A name with another extension is passed over
    // without a word, although the file holds a good drawing.
    EXPECT_TRUE(Responder().Shown().size() == 1u && Boxes().empty());
    EXPECT_TRUE(Doc().Elements.empty());

    TempFolder::Write(File("DRAWING.DXF"), drawing);
    Import(File("DRAWING.DXF"));
    EXPECT_TRUE(Boxes().empty());
    // The extension is matched without regard to case, so the same drawing now comes in.
    ASSERT_EQ(Doc().Elements.size(), 1u);
    EXPECT_NEAR(LineAt(0).GetLength(), 10.0, 1e-9);
    // Cancelled: nothing.
    Responder().Reset();
    Responder().Dismiss();
    Click(form->DXFINPUT);
    EXPECT_EQ(Doc().Elements.size(), 1u);
    // Again the file dialog alone: cancelling asks nothing further and leaves the element of the
    // import before.
    EXPECT_EQ(Responder().Shown().size(), 1u);
}

TEST_F(DxfCommands, ImportIsRefusedWhileAProgramIsTaughtOrRunsAndExportIsNot)
{
    TempFolder::Write(File("line.dxf"), LineDrawing(HeaderSection(4)));
    TAutoInspection& program = form->AutoInspection;
    struct Case {
        const char* Name;
        // The state of the program as the four fields set below. Each row switches on just what
        // its situation needs and leaves the rest at 0.
        uint8_t Recording, RecordMode, Run, Paused;
    };
    for (const Case& c : {Case{"Learn down", 1, 1, 0, 0}, Case{"a run waits", 0, 0, 1, 0},
                          Case{"a run paused at its fundamental", 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.Name);
        program.RecordingOn = c.Recording;
        program.RecordMode = c.RecordMode;
        program.RunMode = c.Run;
        program.Paused = c.Paused;
        Responder().Reset();
        // No file name is queued, because the refusal must come before the file dialog. The single
        // dialog shown is the message itself.
        Responder().Answer(IDOK);
        Click(form->DXFINPUT);
        ASSERT_EQ(Responder().Shown().size(), 1u);
        EXPECT_EQ(Responder().Shown()[0].Request.Text, "Learning mode is not available!!");
        EXPECT_TRUE(Doc().Elements.empty());
        // Added after the check for an empty document. The flags are still set here, so the export
        // runs in the very state that refused the import.
        Doc().Elements.push_back(PointAt(1, 1));
        Responder().Reset();
        Export({}, File("taught.dxf"));
        EXPECT_EQ(ReadBack(File("taught.dxf"))->Entities.size(), 1u);
        // Without this the next round would find the file and be asked whether to replace it, with
        // no answer queued.
        fs::remove(File("taught.dxf"));
        Doc().Clear();
    }
    // Puts the program back to rest before the form is taken down.
    program.RecordingOn = program.RecordMode = program.RunMode = program.Paused = 0;
}

TEST_F(DxfCommands, RoundTripThroughTheCommands)
{
    const std::vector<std::pair<double, double>> splinePoints = {{0, 0}, {1.5, 2.25}, {3, 0.5}, {4.75, 1}};
    Doc().Elements.push_back(PointAt(123.4567, -45.678912));
    Doc().Elements.push_back(LineFrom(0.123456789, 1, 250.987654, -3.3333333));
    Doc().Elements.push_back(CircleAt(55.55555, 66.66666, 7.7777777));
    Doc().Elements.push_back(ArcThrough(10.5, -20.25, 3.125, 200, 300, 250));
    Doc().Elements.push_back(EllipseAt(5.4321, 1.2345, 2.5, 6.75, 0.4));
    Doc().Elements.push_back(SplineThrough(splinePoints));
    Doc().RebuildTrees();
    const std::vector<std::string> kinds = {"Point2D", "Line", "Circle", "Arc", "Ellipse", "BSpline"};
    // Typed without an extension and read back as round.dxf, so the naming rule is part of the
    // round trip.
    Export({}, File("round"));
    // New asks whether to save the document first; the answer No lets it be cleared.
    Responder().Answer(IDNO);  // not saved
    Click(form->New);
    ASSERT_TRUE(Doc().Elements.empty());
    Import(File("round.dxf"));
    std::vector<std::string> read;
    for (const auto& e : Doc().Elements) read.push_back(e->GetTypeName().str());
    // An ASSERT, because the casts below rely on both the number and the order of the elements.
    ASSERT_EQ(read, kinds);
    const auto& e = Doc().Elements;
    const auto& point = dynamic_cast<const TPoint2D&>(*e[0]);
    EXPECT_TRUE(Same(point.X, 123.4567) && Same(point.Y, -45.678912));
    const auto& line = dynamic_cast<const TLine&>(*e[1]);
    EXPECT_TRUE(Same(line.GetStart().X, 0.123456789) && Same(line.GetEnd().X, 250.987654) &&
                Same(line.GetEnd().Y, -3.3333333));
    const auto& circle = dynamic_cast<const TCircle&>(*e[2]);
    EXPECT_TRUE(Same(circle.GetCenter().X, 55.55555) && Same(circle.GetRadius(), 7.7777777));
    const auto& arc = dynamic_cast<const TArc&>(*e[3]);
    EXPECT_TRUE(Same(arc.GetCenter().Y, -20.25) && Same(arc.GetRadius(), 3.125));
    // From 200 to 300 degrees by way of 250 is a sweep of 100. The rest of the circle, 260, would
    // mean that the direction was lost.
    EXPECT_NEAR(arc.IncludedAngle, 100.0, 1e-3);
    const auto& ellipse = dynamic_cast<const TEllipse&>(*e[4]);
    EXPECT_TRUE(Same(ellipse.GetCenter().X, 5.4321) && Same(ellipse.MA, 6.75) && Same(ellipse.MB, 2.5));
    const auto& spline = dynamic_cast<const TBSpline&>(*e[5]);
    // Checked before the loop, which indexes the points directly. The spline must return the four
    // points it was drawn through.
    ASSERT_EQ(spline.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(spline.Points[i].X, splinePoints[i].first) && Same(spline.Points[i].Y, splinePoints[i].second));
}

// Drawings of another program, R12 to R2018, in three units, with what the
// document does not take around what it does.
// A B-spline without points (or with a single one) has no curve to write:
// the export leaves it out rather than write a SPLINE that the outside
// reader's audit and its recovery drop as damaged; the elements around it
// are written as ever.
TEST_F(DxfCommands, ASplineWithoutPointsIsLeftOutAndTheDrawingStaysClean)
{
    // Reads the drawing twice, once in the normal way with an audit and once through ezdxf's
    // recovery, and reports what each found and which entities each kept.
    static constexpr const char* script = R"PY(
import sys, json, ezdxf
from ezdxf import recover
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
recovered, recovery = recover.readfile(sys.argv[1])
print(json.dumps({"errors": len(auditor.errors), "fixes": len(auditor.fixes),
                  "recovery": len(recovery.errors) + len(recovery.fixes),
                  "kinds": [e.dxftype() for e in doc.modelspace()],
                  "recovered": [e.dxftype() for e in recovered.modelspace()]}))
)PY";
    Doc().Clear();
    Doc().Elements.push_back(std::make_unique<TBSpline>());
    Doc().Elements.push_back(LineFrom(0, 0, 10, 0));
    // A sound spline stands between the two bad ones, so leaving out splines altogether would fail
    // as well.
    Doc().Elements.push_back(SplineThrough({{0, 0}, {1.5, 2.25}, {3, 0.5}, {4.75, 1}}));
    auto onePoint = std::make_unique<TBSpline>();
    // A single point is the upper edge of the rule: like the empty spline, this one must not be
    // written.
    onePoint->SetCount(1);
    Doc().Elements.push_back(std::move(onePoint));
    Doc().Elements.push_back(CircleAt(5, 5, 2));
    const std::string path = File("empty-spline.dxf");
    // Leaving out an element does not count as a failure, so the export still returns true.
    ASSERT_TRUE(Doc().ExportDXF(path.c_str(), false));
    std::string error;
    const QJsonObject out = RunPythonReader(script, path, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(out["errors"].toInt(-1), 0);
    EXPECT_EQ(out["fixes"].toInt(-1), 0);
    EXPECT_EQ(out["recovery"].toInt(-1), 0);
    for (const char* key : {"kinds", "recovered"}) {
        QStringList kinds;
        for (const auto& k : out[key].toArray()) kinds << k.toString();
        EXPECT_EQ(kinds.join(" ").toStdString(), "LINE SPLINE CIRCLE") << key;
    }
}

TEST_F(DxfCommands, DrawingsOfAnotherProgramComeInAtTheirDrawnSize)
{
    // Makes four drawings for each version: units 0, 1 and 4, and unit 4 once more with setup.
    // Text, block content, the block reference, the polyline and the line on the paper layout are
    // there to be ignored; the texts contain words such as LINE and CIRCLE to catch a reader that
    // searches for names instead of following the structure. Ellipse, spline, polyline and MTEXT
    // are left out of R12.
    static constexpr const char* script = R"PY(
import sys, json, ezdxf
folder = sys.argv[1]
files = []
for version in ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]:
    for units in [0, 1, 4]:
        for setup in [False, True]:
            if setup and units != 4:
                continue
            doc = ezdxf.new(version, setup=setup)
            doc.units = units
            msp = doc.modelspace()
            msp.add_line((1, 2), (11, 2))
            msp.add_circle((5, 5), 2)
            msp.add_arc((20, 0), 3, 350, 10)
            msp.add_point((1, 2))
            msp.add_text("HELLO LINE 0 WORLD")
            block = doc.blocks.new("PART")
            block.add_line((0, 0), (1, 1))
            msp.add_blockref("PART", (30, 30))
            doc.layout("Layout1").add_line((0, 0), (100, 100))
            if version != "R12":
                msp.add_ellipse((40, 0), major_axis=(4, 0), ratio=0.5)
                msp.add_open_spline([(0, 0), (1, 2), (3, 1), (4, 4)], degree=3)
                msp.add_lwpolyline([(0, 0), (5, 0), (5, 5)])
                msp.add_mtext("LINE CIRCLE")
            name = "%s/%s-%d%s.dxf" % (folder, version, units, "-setup" if setup else "")
            doc.saveas(name)
            files.append(name)
print(json.dumps({"files": files}))
)PY";
    std::string error;
    const QJsonObject out = RunPythonReader(script, home.Path(), error);
    ASSERT_TRUE(error.empty()) << error;
    const QJsonArray files = out["files"].toArray();
    // Seven versions with four drawings each, 28 in all. The check keeps the loop from passing
    // over an empty list.
    ASSERT_EQ(files.size(), 7 * 4);
    for (const auto& f : files) {
        const std::string path = f.toString().toStdString();
        SCOPED_TRACE(path);
        const bool r12 = path.find("/R12-") != std::string::npos;
        Doc().Clear();
        SetInch(false);
        Responder().Reset();
        Import(path);
        EXPECT_TRUE(Boxes().empty());
        // An R12 drawing counts as unitless whatever unit the script gave it, so even R12-4.dxf
        // brings the dialog, which Import answers with mm.
        const bool unitless = r12 || path.find("-0.dxf") != std::string::npos;
        EXPECT_EQ(unitAsked, unitless);
        EXPECT_EQ(Doc().InchFlag, !unitless && path.find("-1.dxf") != std::string::npos);
        std::vector<std::string> kinds;
        for (const auto& e : Doc().Elements) kinds.push_back(e->GetTypeName().str());
        // Exactly one line is expected. A second one would have come from the block or from the
        // paper layout.
        std::vector<std::string> expected = {"Line", "Circle", "Arc", "Point2D"};
        if (!r12) expected.insert(expected.end(), {"Ellipse", "BSpline"});
        ASSERT_EQ(kinds, expected);
        EXPECT_NEAR(LineAt(0).GetStart().X, 1.0, 1e-9);
        // The line stays 10 long in each of the units, because an inch drawing switches the
        // document to inches instead of being scaled.
        EXPECT_NEAR(LineAt(0).GetEnd().X, 11.0, 1e-9);
        EXPECT_NEAR(LineAt(0).GetEnd().Y, 2.0, 1e-9);
        const auto& circle = dynamic_cast<const TCircle&>(*Doc().Elements[1]);
        EXPECT_NEAR(circle.GetRadius(), 2.0, 1e-9);
        EXPECT_NEAR(circle.GetCenter().Y, 5.0, 1e-9);
        const auto& arc = dynamic_cast<const TArc&>(*Doc().Elements[2]);
        EXPECT_NEAR(arc.GetRadius(), 3.0, 1e-9);
        // The arc runs from 350 over 0 to 10 degrees, a sweep of 20. A plain difference of the
        // angles would give 340.
        EXPECT_NEAR(arc.IncludedAngle, 20.0, 1e-6);
        const auto& point = dynamic_cast<const TPoint2D&>(*Doc().Elements[3]);
        EXPECT_NEAR(point.X, 1.0, 1e-9);
        EXPECT_NEAR(point.Y, 2.0, 1e-9);
        if (!r12) {
            // Drawn with a major half axis of 4 and a ratio of 0.5, so the minor one must come out
            // as 2.
            const auto& ellipse = dynamic_cast<const TEllipse&>(*Doc().Elements[4]);
            EXPECT_NEAR(ellipse.GetCenter().X, 40.0, 1e-9);
            EXPECT_NEAR(ellipse.MA, 4.0, 1e-9);
            EXPECT_NEAR(ellipse.MB, 2.0, 1e-9);
        }
    }
}

}  // namespace
