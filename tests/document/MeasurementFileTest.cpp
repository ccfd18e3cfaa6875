// Saving and loading measurement files, damaged and unreadable files, and the
// millimetre/inch switch of the whole document.
#include "DocumentForm.h"

#include "document/LoadedRecords.h"

#include "geometry/ElementRegistry.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/PointLineDis.h"
#include "geometry/RecordStream.h"
#include "geometry/RegressionLine.h"
#include "platform/vcl/Responder.h"
#include "program/MeasuringProgram.h"
#include "platform/win/WinApi.h"
#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "texts/VmMessage.h"
#include "geometry/BSpline.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2DCollect.h"
#include "geometry/TwoLineCrossPoint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using docform::DocumentFormTest;

namespace {

// Saves documents to files in a temporary folder, loads them and mostly compares bytes: a file
// that reads back to the same bytes has kept what was written. A file holds a unit line, 0 for
// millimetres or 1 for inches, and then the element records, each opened by its type name. A fault
// in a record keeps the complete records before it, while other refusals leave the document alone.
// ExpectOneMessage checks the box in either case. It counts the boxes since the last Reset, so
// tests with several loads or saves reset the responder first and queue the answer before the
// call.
class MeasurementFileTest : public DocumentFormTest {
protected:
    // A point at (10, 20) in machine millimetres: its record has 29 lines.
    static std::string PointRecord(const std::string& x = "10", const std::string& y = "20")
    {
        // The coordinates are passed as text, so that a test can put in something that is no
        // finite number, such as nan or 1x.
        std::string r = "Point2D\n" + x + "\n" + y + "\n";
        for (int i = 0; i < 24; ++i) r += "0\n";
        return r + "-1\n1\n";
    }
    void ExpectOneMessage(const std::string& text)
    {
        // The assertion leaves only this helper when it fails, and the caller goes on. It keeps
        // the next line from reading an entry that is not there.
        ASSERT_EQ(Responder().Shown().size(), 1u);
        const TDialogRequest& box = Responder().Shown()[0].Request;
        EXPECT_EQ(box.Text, text);
        EXPECT_EQ(box.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(box.Flags, static_cast<unsigned>(MB_OK));
    }
    // Gives the names in document order as the elements report them. These need not match the
    // class: a TMiddlePointLine reports Point2D.
    std::vector<std::string> TypeNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : doc.Elements) names.push_back(e->GetTypeName().c_str());
        return names;
    }
    TempFolder folder;
    // Takes the path of folder and so must be declared after it. It makes that folder the program
    // folder, which the save under a bare name relies on.
    DravoHome home{folder.Path()};
};

}  // namespace

TEST_F(MeasurementFileTest, EmptyDocumentAndOnePointWriteExactlyTheirLines)
{
    ASSERT_TRUE(doc.SaveToFile(folder / "empty.vmf"));
    // Without elements the file is the unit line alone.
    EXPECT_EQ(TempFolder::Read(folder / "empty.vmf"), "0\n");
    doc.InchFlag = true;
    ASSERT_TRUE(doc.SaveToFile(folder / "empty.vmf"));
    EXPECT_EQ(TempFolder::Read(folder / "empty.vmf"), "1\n");

    doc.InchFlag = false;
    AddPoint(10, 20);
    // A bare name is taken in the program folder.
    ASSERT_TRUE(doc.SaveToFile("one.vmf"));
    EXPECT_EQ(TempFolder::Read(folder / "one.vmf"), "0\n" + PointRecord());
}

TEST_F(MeasurementFileTest, RoundTripKeepsElementsValuesAndUnit)
{
    // One third has no finite decimal form, so it shows how many digits the file keeps: twelve,
    // 0.333333333333.
    AddPoint(1.0 / 3, -2.5);
    AddLine(0, 0, 40, 30);
    AddCircle(5, 6, 7.125);
    auto regression = std::make_unique<TRegressionLine>();
    regression->Start.SetX(-1);
    regression->Start.SetY(2);
    regression->End.SetX(3);
    regression->End.SetY(4);
    // Length and midpoint are derived values. They are brought up to date by hand once both ends
    // are set.
    regression->UpdateLength();
    regression->UpdateMidPoint();
    Append(std::move(regression));
    auto middle = std::make_unique<TMiddlePointLine>();
    middle->SetX(12.5);
    middle->SetY(1e-7);
    Append(std::move(middle));
    auto distance = std::make_unique<TPointLineDis>();
    distance->Start.SetX(1);
    distance->Start.SetY(1);
    distance->End.SetX(1);
    distance->End.SetY(9);
    distance->UpdateLength();
    distance->UpdateMidPoint();
    Append(std::move(distance));
    doc.InchFlag = true;
    ASSERT_TRUE(doc.SaveToFile(folder / "a.vmf"));
    const std::string saved = TempFolder::Read(folder / "a.vmf");
    EXPECT_NE(saved.find("\n0.333333333333\n"), std::string::npos);
    EXPECT_EQ(saved.find('\r'), std::string::npos);

    // The document to be replaced, with an undo snapshot of its own.
    TGeometricSet& d = doc;
    // Set to the other unit, so that a true flag after the load can only have come from the file.
    d.InchFlag = false;
    PickedElementIndex = 0;
    // Fills the undo store of the old document, so that the load has something to discard.
    d.DeleteByCall();
    ASSERT_FALSE(d.UndoStore.Empty());

    ASSERT_TRUE(d.LoadFromFile(folder / "a.vmf"));
    EXPECT_TRUE(d.InchFlag);
    // The last two were made as TMiddlePointLine and TPointLineDis. They report the names of a
    // plain point and a plain line, and those are the names expected after the load.
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"Point2D", "Line", "Circle", "RegressionLine", "Point2D", "Line"}));
    EXPECT_TRUE(d.UndoStore.Empty());
    // Compared exactly: the loaded value is the double nearest to the twelve digits in the file,
    // not one third.
    EXPECT_EQ(static_cast<const TPoint2D&>(*d.Elements[0]).GetX(), 0.333333333333);
    EXPECT_EQ(static_cast<const TCircle&>(*d.Elements[2]).Radius, 7.125);
    EXPECT_EQ(d.TreeNodes.size(), 6u);
    // The last of the six loaded elements becomes the current one.
    EXPECT_EQ(d.CurrentIndex, 5);
    EXPECT_TRUE(ObjectXTreeView->Visible());
    // Every value came back as written: the file reads back to itself.
    EXPECT_EQ(d.MeasurementFileBytes(), saved);

    // Carriage returns and a missing final line feed read the same.
    std::string crlf;
    for (char c : saved) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Cuts the closing carriage return and line feed, two characters.
    crlf.resize(crlf.size() - 2);
    TempFolder::Write(folder / "b.vmf", crlf);
    d.InchFlag = false;
    ASSERT_TRUE(d.LoadFromFile(folder / "b.vmf"));
    EXPECT_EQ(d.MeasurementFileBytes(), saved);
    d.UndoDelete();  // nothing to restore after a load
    EXPECT_EQ(d.Elements.size(), 6u);
}

TEST_F(MeasurementFileTest, DamagedFileKeepsTheCompleteRecordsAndSaysSo)
{
    // Two points with different coordinates, so the bytes kept show which records survived and in
    // what order.
    const std::string two = PointRecord("1", "2") + PointRecord("3", "4");
    // Real records are written by the elements themselves and then cut, so the test need not know
    // how many lines a line or a circle takes.
    const std::string line = [] {
        std::ostringstream os;
        TLine l;
        l.End.SetX(5);
        l.UpdateLength();
        l.WriteToStream(os);
        return os.str();
    }();
    const std::string circle = [] {
        std::ostringstream os;
        TCircle c;
        c.Radius = 2;
        c.WriteToStream(os);
        return os.str();
    }();
    struct Case {
        const char* name;
        std::string bytes;
        // The number of complete records in front of the fault.
        size_t kept;
    };
    const std::vector<Case> cases = {
        {"point cut short", "0\n" + two + PointRecord().substr(0, 20), 2},
        {"line cut short", "0\n" + two + line.substr(0, line.size() / 2), 2},
        {"circle cut short", "0\n" + two + circle.substr(0, circle.size() - 3), 2},
        {"unknown word", "0\n" + two + "Spline3D\n1\n2\n", 2},
        {"lower-case word", "0\n" + two + "point2d\n1\n2\n", 2},
        {"nan coordinate", "0\n" + PointRecord() + PointRecord("nan", "4"), 1},
        {"inf coordinate", "0\n" + PointRecord("1", "-inf"), 0},
        {"overlong token", "0\n" + PointRecord() + PointRecord(std::string(300, '1'), "2"), 1},
        {"text for a number", "0\n" + PointRecord("1x", "2"), 0},
        {"point in a line's place", "0\n" + two + "Line\n" + PointRecord(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Responder().Reset();
        Responder().Answer(IDOK);
        TempFolder::Write(folder / "bad.vmf", c.bytes);
        EXPECT_FALSE(doc.LoadFromFile(folder / "bad.vmf"));
        ExpectOneMessage(folder / "bad.vmf" + "\nInput format error!!");
        EXPECT_EQ(doc.Elements.size(), c.kept);
        EXPECT_EQ(doc.TreeNodes.size(), c.kept);
        // The first two characters are the unit line. The cases that keep two records begin with
        // the pair in two, while those that keep one begin with the default point, so the expected
        // bytes are put together from c.kept.
        EXPECT_EQ(doc.MeasurementFileBytes(), c.bytes.substr(0, 2) + two.substr(0, c.kept == 2 ? two.size() : 0) +
                                                  (c.kept == 1 ? PointRecord() : ""));
    }
}

TEST_F(MeasurementFileTest, CountOutsideItsRangeEndsTheLoad)
{
    // A point group announcing one point more than a record may hold.
    TempFolder::Write(folder / "big.vmf", "0\n" + PointRecord() + "Point2DCollect\n1000001\n");
    Responder().Answer(IDOK);
    EXPECT_FALSE(doc.LoadFromFile(folder / "big.vmf"));
    ExpectOneMessage(folder / "big.vmf" + "\nInput format error!!");
    // The point in front of the refused group stays, as with a record that is cut short.
    EXPECT_EQ(TypeNames(), std::vector<std::string>{"Point2D"});
}

TEST_F(MeasurementFileTest, FileThatIsNoMeasurementFileOrCannotBeReadLeavesTheDocument)
{
    AddPoint(1, 2);
    AddLine(0, 0, 3, 4);
    doc.InchFlag = true;
    const std::string before = doc.MeasurementFileBytes();
    // Two paths that exist as something else: a directory named like a file, and a plain file that
    // one case uses as if it were a folder.
    std::filesystem::create_directory(folder / "dir.vmf");
    TempFolder::Write(folder / "plain", "x");
    const std::string missing = VmMessage->GeneralMessages[1];
    struct Case {
        std::string path;
        std::string bytes;  // written first when not empty
        std::string text;
    };
    // The first three files can be opened but do not begin with a unit of 0 or 1, so they get the
    // format error. The last three cannot be read as files at all and get the other text.
    const std::vector<Case> cases = {
        {folder / "empty.vmf", "", "\nInput format error!!"},
        {folder / "two.vmf", "2\n" + PointRecord(), "\nInput format error!!"},
        {folder / "word.vmf", "Point2D\n", "\nInput format error!!"},
        {folder / "dir.vmf", "", missing},
        {folder / "plain/a.vmf", "", missing},
        {folder / "none.vmf", "", missing},
    };
    // Written here because the loop writes only the cases that have bytes, and an empty file has
    // none.
    TempFolder::Write(folder / "empty.vmf", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.bytes.empty()) TempFolder::Write(c.path, c.bytes);
        Responder().Reset();
        Responder().Answer(IDOK);
        EXPECT_FALSE(doc.LoadFromFile(c.path));
        ExpectOneMessage(c.path + c.text);
        // The bytes include the unit line, so this also shows that the inch flag was not touched.
        EXPECT_EQ(doc.MeasurementFileBytes(), before);
        EXPECT_EQ(doc.TreeNodes.size(), 2u);
    }
}

TEST_F(MeasurementFileTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    AddPoint(10, 20);
    TempFolder::Write(folder / "plain", "old");
    TempFolder::Write(folder / "old.vmf", "0\n");
    std::filesystem::create_directory(folder / "dir.vmf");
    // Neither path can take a file: the first uses a plain file as a folder, the second is itself
    // a directory.
    for (const std::string& path : {folder / "plain/a.vmf", folder / "dir.vmf"}) {
        SCOPED_TRACE(path);
        Responder().Reset();
        Responder().Answer(IDOK);
        EXPECT_FALSE(doc.SaveToFile(path));
        ExpectOneMessage(path + VmMessage->ResultTexts[99]);
    }
    // The failed save must not have replaced the plain file that stood in place of the folder.
    EXPECT_EQ(TempFolder::Read(folder / "plain"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.vmf"));
    EXPECT_NE(VmMessage->ResultTexts[99].find("Could Not Be Written"), std::string::npos);
}

TEST_F(MeasurementFileTest, AValueThatIsNoFiniteNumberRefusesTheSaveNamingTheElementAndTheValue)
{
    const struct {
        const char* name;
        std::function<void()> spoil;  // on the second of three elements
        const char* named;
        const char* value;
    } cases[] = {
        {"line end not a number", [&] { static_cast<TLine&>(*doc.Elements[1]).End.SetX(std::nan("")); }, "[ 2 ] Line ",
         ": nan"},
        {"circle radius infinite",
         [&] { static_cast<TCircle&>(*doc.Elements[1]).Radius = -std::numeric_limits<double>::infinity(); },
         "[ 2 ] Circle ", ": -inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Clear();
        AddPoint(1, 2);
        // The class of the second element follows from the expected name, because spoil casts
        // Elements[1] without a check and must meet the class it expects.
        if (std::string(c.named).find("Line") != std::string::npos)
            AddLine(0, 0, 3, 4);
        else
            AddCircle(5, 6, 7);
        AddPoint(3, 4);
        c.spoil();
        // An older file stands at the path, so the check at the end can tell a refused save from
        // one that had already started to write.
        TempFolder::Write(folder / "kept.vmf", "0\n" + PointRecord());
        Responder().Reset();
        Responder().Answer(IDOK);
        EXPECT_FALSE(doc.SaveToFile(folder / "kept.vmf"));
        // The text is the path, the fixed message, the element and the value. The element is
        // counted from 1, so Elements[1] appears as [ 2 ].
        ExpectOneMessage(folder / "kept.vmf" + VmMessage->ResultTexts[96] + c.named + c.value);
        EXPECT_EQ(TempFolder::Read(folder / "kept.vmf"), "0\n" + PointRecord());
    }
}

// A point whose records are judged again when it loads: its X record with
// a nominal and both tolerances, its true-position record with an upper
// tolerance only (nominal 0 for X and Y, so the zone is twice the distance
// from the origin).
std::string JudgedPoint(const std::string& x, const std::string& y, const std::string& nominal,
                        const std::string& tolerance, const std::string& zone)
{
    std::string r = "Point2D\n" + x + "\n" + y + "\n";
    // A number follows its flag only when the flag is 1. Each of the three records has 8 lines
    // without numbers, which makes the 24 zeros of a plain point. Here X has three numbers more,
    // 11 lines, and the true position one more, 9 lines.
    r += "0\n1\n" + nominal + "\n1\n" + tolerance + "\n1\n" + tolerance + "\n0\n0\n0\n0\n";  // X
    r += "0\n0\n0\n0\n0\n0\n0\n0\n";                                                      // Y
    r += "0\n0\n1\n" + zone + "\n0\n0\n0\n0\n0\n";                                       // true position
    return r + "-1\n1\n";
}

TEST_F(MeasurementFileTest, ExtremeValuesThatLoadAreJudgedFiniteAndSaveAndLoadAgainTheSame)
{
    const struct {
        const char* name;
        std::string record;
    } cases[] = {
        // Beyond single precision, far from the limits: the excess is
        // the whole distance, not infinite.
        {"x near the double range above the limits", JudgedPoint("8e307", "0", "0", "1", "1")},
        {"x near the double range below the limits", JudgedPoint("-8e307", "0", "0", "1", "1")},
        {"limits near the double range", JudgedPoint("1.5e308", "0", "1.7e308", "1e307", "1")},
        {"just beyond single precision", JudgedPoint("3.5e38", "0", "3.4e38", "1e37", "1")},
        {"within single precision", JudgedPoint("3e38", "0", "1e38", "1e37", "1")},
        // Offsets whose squares overflow: the true-position zone stays finite.
        {"zone of offsets past the square root of the range", JudgedPoint("1e200", "-1e200", "1e200", "1", "1")},
        {"zone near the double range", JudgedPoint("6e307", "6e307", "0", "1", "1e300")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain point follows the judged one. If the judged record were read with the wrong
        // number of lines, the second point would not come out whole.
        TempFolder::Write(folder / "first.vmf", "0\n" + c.record + PointRecord());
        Responder().Reset();
        ASSERT_TRUE(doc.LoadFromFile(folder / "first.vmf"));
        ASSERT_EQ(doc.Elements.size(), 2u);
        const TPoint2D& p = static_cast<const TPoint2D&>(*doc.Elements[0]);
        // The nominal of the position record is checked too, because the zone worked out on
        // loading is stored there.
        for (const TStandardValue_Tolerance* r : {&p.XTolerance, &p.PositionTolerance}) {
            EXPECT_TRUE(std::isfinite(r->Nominal)) << r->Nominal;
            EXPECT_TRUE(std::isfinite(r->Excess)) << r->Excess;
        }
        // The first file is not used for the comparison, because loading judges the records again
        // and may change what they hold. After one save the values are settled, so the third file
        // has to equal the second.
        ASSERT_TRUE(doc.SaveToFile(folder / "second.vmf"));
        ASSERT_TRUE(doc.LoadFromFile(folder / "second.vmf"));
        ASSERT_TRUE(doc.SaveToFile(folder / "third.vmf"));
        EXPECT_EQ(Responder().Shown().size(), 0u);
        EXPECT_EQ(TempFolder::Read(folder / "third.vmf"), TempFolder::Read(folder / "second.vmf"));
    }
    // Well inside single precision the verdict and the excess are those of
    // single precision, as before.
    TempFolder::Write(folder / "first.vmf", "0\n" + JudgedPoint("10.0106", "0", "10", "0.01", "1"));
    ASSERT_TRUE(doc.LoadFromFile(folder / "first.vmf"));
    const TPoint2D& p = static_cast<const TPoint2D&>(*doc.Elements[0]);
    EXPECT_TRUE(p.XTolerance.OutOfTolerance);
    // The value 10.0106 counts as 10.011, with three decimals, and the upper limit is 10 + 0.01.
    // The difference is taken in single precision and only then widened, so it is not exactly
    // 0.001.
    EXPECT_EQ(p.XTolerance.Excess, static_cast<double>(10.011f - 10.01f));

    // A zone beyond the double range itself cannot be written: the save
    // names the element and the value, and writes nothing.
    TempFolder::Write(folder / "first.vmf", "0\n" + JudgedPoint("1.7e308", "1.7e308", "0", "1", "1"));
    Responder().Reset();
    // The load itself succeeds without a box. The zone is at least twice 1.7e308, which is above
    // the largest double of about 1.8e308, so it becomes infinite and only the save objects.
    ASSERT_TRUE(doc.LoadFromFile(folder / "first.vmf"));
    Responder().Answer(IDOK);
    EXPECT_FALSE(doc.SaveToFile(folder / "unwritable.vmf"));
    ExpectOneMessage(folder / "unwritable.vmf" + VmMessage->ResultTexts[96] + "[ 1 ] " +
                     doc.GetTypeCaption(0).str() + ": inf");
    EXPECT_FALSE(std::filesystem::exists(folder / "unwritable.vmf"));
}

TEST_F(MeasurementFileTest, UnitSwitchConvertsListOriginsAndUndoStore)
{
    // On an empty document the flag and the three origins still switch.
    doc.Grid.PartOrigin.SetX(25.4);
    doc.Grid.WorldOrigin.SetY(-50.8);
    doc.Grid.RotOrigin.SetX(254);
    doc.ToggleUnit();
    EXPECT_TRUE(doc.InchFlag);
    // The factor is 1 / 25.4 cut to fifteen significant digits, so 25.4 mm gives slightly less
    // than 1. The tests use the same digits, since a more exact factor would change the converted
    // values.
    EXPECT_DOUBLE_EQ(doc.Grid.PartOrigin.GetX(), 25.4 * 0.0393700787401574);
    EXPECT_DOUBLE_EQ(doc.Grid.WorldOrigin.GetY(), -50.8 * 0.0393700787401574);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetX(), 254 * 0.0393700787401574);
    doc.ToggleUnit();
    EXPECT_FALSE(doc.InchFlag);
    EXPECT_DOUBLE_EQ(doc.Grid.RotOrigin.GetX(), 254 * 0.0393700787401574 * 25.4);

    AddPoint(10, 20);
    AddPoint(30, 40);
    doc.ToggleUnit();
    EXPECT_TRUE(doc.InchFlag);
    // Compared exactly, so the conversion has to be this single multiplication.
    EXPECT_EQ(static_cast<const TPoint2D&>(*doc.Elements[0]).GetX(), 10 * 0.0393700787401574);
    doc.ToggleUnit();
    EXPECT_FALSE(doc.InchFlag);
    const auto& first = static_cast<const TPoint2D&>(*doc.Elements[0]);
    // The way to inches and back multiplies by both factors, whose product falls short of 1 by
    // about 2e-15. So 10 comes back as 9.99999999999998, and the checks below pin that small loss.
    EXPECT_EQ(first.GetX(), 10 * 0.0393700787401574 * 25.4);
    EXPECT_NEAR(first.GetX(), 9.99999999999998, 1e-14);
    EXPECT_NE(first.GetX(), 10.0);

    // Deleted in millimetres, restored in inches.
    const double y = static_cast<const TPoint2D&>(*doc.Elements[1]).GetY();
    // The expected y was read just before this from the element itself, because the 40 typed in
    // has been through the two switches as well.
    PickedElementIndex = 1;
    doc.DeleteByCall();
    doc.ToggleUnit();
    doc.UndoDelete();
    ASSERT_EQ(doc.Elements.size(), 2u);
    // The switch has to convert the undo store along with the list. Otherwise the restored point
    // would bring a millimetre value into a document in inches.
    EXPECT_DOUBLE_EQ(static_cast<const TPoint2D&>(*doc.Elements[1]).GetY(), y * 0.0393700787401574);
}

TEST_F(MeasurementFileTest, EveryRecordKindReadsWholeAndIsRefusedCutShort)
{
    const std::string two = PointRecord("1", "2") + PointRecord("3", "4");
    // The loop runs over the registry, so a newly registered class is tested here without a new
    // row.
    for (const TElementClass& c : ElementClasses()) {
        SCOPED_TRACE(std::string(c.TypeName));
        std::ostringstream os;
        // Twelve digits, as in the saved files.
        os.precision(12);
        c.Create()->WriteToStream(os);
        const std::string record = os.str();

        Responder().Reset();
        TempFolder::Write(folder / "whole.vmf", "0\n" + two + record);
        EXPECT_TRUE(doc.LoadFromFile(folder / "whole.vmf"));
        ASSERT_EQ(doc.Elements.size(), 3u);
        EXPECT_EQ(doc.Elements[2]->GetTypeName(), std::string(c.TypeName));
        EXPECT_TRUE(Responder().Shown().empty());

        // The record without its last line.
        const std::string cut = record.substr(0, record.rfind('\n', record.size() - 2) + 1);
        // The cut record ends right after its last but one line feed: a record of the lines a and
        // b keeps a with its line feed. So a missing line is tested here, not a broken one.
        Responder().Answer(IDOK);
        TempFolder::Write(folder / "cut.vmf", "0\n" + two + cut);
        EXPECT_FALSE(doc.LoadFromFile(folder / "cut.vmf"));
        ExpectOneMessage(folder / "cut.vmf" + "\nInput format error!!");
        // The two points in front stay. The element whose record was cut leaves nothing behind.
        EXPECT_EQ(doc.MeasurementFileBytes(), "0\n" + two);
    }
}

namespace {

// The point at machine (x, y).
constexpr auto& MachinePoint = MachineImgPoint;

}  // namespace

TEST_F(MeasurementFileTest, EveryClassComesBackWithItsValuesAndTheEllipseWithItsOutline)
{
    AddPoint(1.25, -3);
    AddLine(0, 0, 40, 30);
    AddCircle(5, 6, 7.125);
    TImgRect rect;
    rect.Corners = {MachinePoint(0, 0), MachinePoint(0, 3), MachinePoint(4, 3), MachinePoint(4, 0)};
    for (size_t i = 0; i < rect.FitPoints.size(); ++i) rect.FitPoints[i] = MachinePoint(0.5 * double(i), 0.1);
    rect.Width = 4;
    rect.Height = 3;
    // The document makes its own element from the measured one, so a local object is enough.
    doc.AddImageElement(&rect);
    auto regression = std::make_unique<TRegressionLine>();
    regression->Points = {TPoint2D(), TPoint2D()};
    regression->Points[1].SetX(3);
    regression->Points[1].SetY(4.5);
    regression->Fit();
    Append(std::move(regression));
    TImgArc arc;
    arc.Centre = MachinePoint(1, 1);
    arc.Point1 = MachinePoint(6, 1);
    arc.Point2 = MachinePoint(-4, 1);
    arc.Point3 = MachinePoint(1, 6);
    arc.Radius = 5;
    arc.Diameter = 10;
    arc.EndAngle = 180;
    arc.Span = 180;
    // Half a circle of radius 5: 5 * pi = 15.707963. The three points lie 5 from the centre (1,
    // 1), at 0, 180 and 90 degrees.
    arc.ArcLength = 15.707963;
    doc.AddImageElement(&arc);
    TImgPointGroup group;
    group.Points = {MachinePoint(1, 2), MachinePoint(-3, 4.75)};
    doc.AddImageElement(&group);
    auto spline = std::make_unique<TBSpline>();
    spline->SetCount(4);
    for (int i = 0; i < 4; ++i) {
        spline->GetPoints()[i].SetX(10.0 * i);
        spline->GetPoints()[i].SetY(i % 2 ? 5.0 : 0.0);
    }
    spline->SmoothDegree = 10;
    spline->BuildCurve();
    // Makes sure that the curve has knots, since the search for the knot line further down would
    // prove little without them.
    ASSERT_FALSE(spline->Knots.empty());
    Append(std::move(spline));
    TLine first;
    first.Start.SetX(-10);
    first.End.SetX(10);
    first.End.SetY(2);
    first.UpdateLength();
    TLine second;
    second.Start.SetY(-10);
    second.End.SetX(1);
    second.End.SetY(10);
    second.UpdateLength();
    auto cross = std::make_unique<TTwoLineCrossPoint>();
    // The crossing has to exist before its angle is measured, so the test stops here if the lines
    // do not meet.
    ASSERT_TRUE(cross->Intersect(first, second));
    cross->MeasureAngle(first, second);
    // Chosen before the angle is computed. The file has to bring this value back, which is checked
    // on element 8.
    cross->SectorMode = 3;
    cross->ComputeAngle();
    Append(std::move(cross));
    // The copy brings the length of first with it, so the length is updated again after the ends
    // have moved.
    TLine above = first;
    above.Start.SetY(5);
    above.End.SetY(7.5);
    above.UpdateLength();
    Append(std::make_unique<TParallelLine>(first, above));
    auto depth = std::make_unique<TDepth>();
    depth->End.SetX(2);
    depth->UpdateLength();
    depth->FirstZ = 1.5;
    depth->SecondZ = -0.25;
    // The depth is worked out from the two heights: 1.5 - (-0.25) = 1.75, the value checked after
    // the load.
    depth->ComputeDepth();
    Append(std::move(depth));
    TImgEllipse ellipse;
    ellipse.Centre = MachinePoint(3, 4);
    // The same centre seen in axes turned by the angle, which is in radians: x cos a + y sin a and
    // -x sin a + y cos a. Both centres describe one place, so a change to Centre or Angle has to
    // be carried over here.
    ellipse.FrameCentre = MachinePoint(3 * std::cos(0.3) + 4 * std::sin(0.3), -3 * std::sin(0.3) + 4 * std::cos(0.3));
    ellipse.SemiAxisA = 6;
    ellipse.SemiAxisB = 2.5;
    ellipse.Angle = 0.3;
    // The area is rounded from pi * 6 * 2.5.
    ellipse.Area = 47.12;
    doc.AddImageElement(&ellipse);

    const std::vector<std::string> names = {"Point2D",        "Line",  "Circle",         "Rectangle",
                                            "RegressionLine", "Arc",   "Point2DCollect", "BSpline",
                                            "TwoLineCrossPoint", "ParallelLine", "Depth", "Ellipse"};
    ASSERT_EQ(TypeNames(), names);
    const auto& made = static_cast<const TEllipse&>(*doc.Elements.back());
    // Copied out by value, because doc.Clear() below destroys the element that made refers to.
    const std::vector<TPoint2D> outline = made.Outline;
    const TDoubleRect bounds = made.WorldBounds;
    ASSERT_EQ(outline.size(), 30u);
    ASSERT_TRUE(doc.SaveToFile(folder / "all.vmf"));
    const std::string saved = TempFolder::Read(folder / "all.vmf");
    // The knots share one line, closed by the step number.
    const auto& spline7 = static_cast<const TBSpline&>(*doc.Elements[7]);
    std::ostringstream knotLine;
    knotLine.precision(12);
    // The pattern begins with a line feed, so it matches only if the first knot starts a new line.
    knotLine << "\n";
    for (double k : spline7.Knots) knotLine << k << ' ';
    knotLine << spline7.Number << "\n";
    EXPECT_NE(saved.find(knotLine.str()), std::string::npos);

    doc.Clear();
    ASSERT_TRUE(doc.LoadFromFile(folder / "all.vmf"));
    EXPECT_EQ(TypeNames(), names);
    EXPECT_EQ(doc.MeasurementFileBytes(), saved);
    EXPECT_EQ(doc.TreeNodes.size(), names.size());
    EXPECT_EQ(static_cast<const TTwoLineCrossPoint&>(*doc.Elements[8]).SectorMode, 3);
    EXPECT_EQ(static_cast<const TDepth&>(*doc.Elements[10]).Depth, 1.75);
    // The ellipse's outline is not in the file: it is built again, and both
    // of its bounds follow it.
    const auto& read = static_cast<const TEllipse&>(*doc.Elements.back());
    ASSERT_EQ(read.Outline.size(), 30u);
    for (size_t i = 0; i < outline.size(); ++i) {
        // A tolerance is needed because the outline is built again from values that the file keeps
        // to twelve digits.
        EXPECT_NEAR(read.Outline[i].GetX(), outline[i].GetX(), 1e-9);
        EXPECT_NEAR(read.Outline[i].GetY(), outline[i].GetY(), 1e-9);
    }
    EXPECT_NEAR(read.WorldBounds.Right, bounds.Right, 1e-9);
    EXPECT_NEAR(read.WorldBounds.Bottom, bounds.Bottom, 1e-9);
    // Only a least size is asked for in pixels. It shows that the bounds were worked out again and
    // are not empty, without fixing the scale of the view.
    EXPECT_GT(read.PixelBounds.Right - read.PixelBounds.Left, 20);
    EXPECT_GT(read.PixelBounds.Bottom - read.PixelBounds.Top, 10);
}

namespace {

// A value with more significant digits than the file keeps.
double Awkward(double v) { return v + 1.0 / 3.0; }

// The start is shifted by thirds and the end by sevenths, so that no coordinate of the line fits
// into the twelve digits of the file.
TLine AwkwardLine(double x1, double y1, double x2, double y2, int number)
{
    TLine line;
    line.Start.SetX(Awkward(x1));
    line.Start.SetY(Awkward(y1));
    line.End.SetX(x2 + 1.0 / 7.0);
    line.End.SetY(y2 - 1.0 / 7.0);
    // The length and midpoint follow from the ends, so they are updated only after all four
    // coordinates are set.
    line.UpdateLength();
    line.UpdateMidPoint();
    line.Number = number;
    return line;
}

void UseRecord(TStandardValue_Tolerance& record, double nominal)
{
    record.HasNominal = true;
    record.Nominal = nominal;
    // Both flags are set along with the values, because a number is written only when its flag is
    // on. The tolerances differ, so an exchange of upper and lower would show in the file.
    record.HasUpperTolerance = record.HasLowerTolerance = true;
    record.UpperTolerance = 0.005;
    record.LowerTolerance = 0.002;
}

}  // namespace

TEST_F(MeasurementFileTest, AFileReadAndSavedAgainIsTheSameForEveryClass)
{
    // One row for each element class in the registry: the type name and a function that puts a
    // single element of that class into the document. The names are compared with the registry at
    // the end.
    const std::vector<std::pair<std::string, std::function<void()>>> rows = {
        {"Point2D",
         [&] {
             TPoint2D& p = AddPoint(Awkward(1.25), Awkward(-3));
             // The point lies at 1.25 + 1/3 = 1.5833, above the limit 1.5 + 0.005, so the record
             // is saved as out of tolerance and its excess goes through the file too.
             UseRecord(p.XTolerance, 1.5);
         }},
        {"Line",
         [&] {
             auto line = std::make_unique<TLine>(AwkwardLine(0, 0, 40, 30, -1));
             UseRecord(line->Tolerances[TLine::DeltaXTolerance], 40);
             Append(std::move(line));
         }},
        {"Circle",
         [&] {
             TCircle& c = AddCircle(Awkward(5), Awkward(6), Awkward(7));
             UseRecord(c.Tolerances[TCircle::CenterXTolerance], 5.3);
         }},
        {"Rectangle",
         [&] {
             TImgRect rect;
             rect.Corners = {MachinePoint(Awkward(0), Awkward(0)), MachinePoint(Awkward(0), Awkward(3)),
                             MachinePoint(Awkward(4), Awkward(3)), MachinePoint(Awkward(4), Awkward(0))};
             for (size_t i = 0; i < rect.FitPoints.size(); ++i)
                 rect.FitPoints[i] = MachinePoint(Awkward(0.5 * double(i)), Awkward(0.1));
             rect.Width = 4;
             rect.Height = 3;
             doc.AddImageElement(&rect);
         }},
        {"RegressionLine",
         [&] {
             auto regression = std::make_unique<TRegressionLine>();
             for (int i = 0; i < 5; ++i) {
                 TPoint2D p;
                 p.SetX(Awkward(i));
                 // The points lie 0.01 above and below the slope in turn, so the fitted line does
                 // not simply run through them.
                 p.SetY(Awkward(1.5 * i + (i % 2 ? 0.01 : -0.01)));
                 regression->Points.push_back(p);
             }
             regression->Fit();
             UseRecord(regression->Tolerances[TLine::LengthTolerance], 7.5);
             Append(std::move(regression));
         }},
        {"Arc",
         [&] {
             TImgArc arc;
             arc.Centre = MachinePoint(Awkward(1), Awkward(1));
             arc.Point1 = MachinePoint(Awkward(6), Awkward(1));
             arc.Point2 = MachinePoint(Awkward(-4), Awkward(1));
             arc.Point3 = MachinePoint(Awkward(1), Awkward(6));
             arc.Radius = 5;
             arc.Diameter = 10;
             arc.EndAngle = 180;
             arc.Span = 180;
             arc.ArcLength = 5 * M_PI;
             doc.AddImageElement(&arc);
         }},
        {"Point2DCollect",
         [&] {
             TImgPointGroup group;
             group.Points = {MachinePoint(Awkward(1), Awkward(2)), MachinePoint(Awkward(-3), Awkward(4.75))};
             doc.AddImageElement(&group);
         }},
        {"BSpline",
         [&] {
             auto spline = std::make_unique<TBSpline>();
             spline->SetCount(4);
             for (int i = 0; i < 4; ++i) {
                 spline->GetPoints()[i].SetX(Awkward(10.0 * i));
                 spline->GetPoints()[i].SetY(Awkward(i % 2 ? 5.0 : 0.0));
             }
             spline->SmoothDegree = 10;
             spline->BuildCurve();
             Append(std::move(spline));
         }},
        {"TwoLineCrossPoint",
         [&] {
             const TLine first = AwkwardLine(-10, 0, 10, 2, -1);
             const TLine second = AwkwardLine(0, -10, 1, 10, -1);
             auto cross = std::make_unique<TTwoLineCrossPoint>();
             ASSERT_TRUE(cross->Intersect(first, second));
             cross->MeasureAngle(first, second);
             // The sector is set between measuring the angle and computing it, the same order as
             // in the test above.
             cross->SectorMode = 3;
             cross->ComputeAngle();
             UseRecord(cross->AngleTolerance, 84);
             Append(std::move(cross));
         }},
        {"ParallelLine",
         [&] {
             // Each of the three lines keeps its own step number.
             auto pair = std::make_unique<TParallelLine>(AwkwardLine(-10, 0, 10, 2, 4), AwkwardLine(-10, 5, 10, 7.5, 5));
             pair->JoinLine.Number = 6;
             UseRecord(pair->Tolerances[TParallelLine::AverageTolerance], 5.2);
             UseRecord(pair->FirstLine.Tolerances[TLine::LengthTolerance], 20.1);
             Append(std::move(pair));
         }},
        {"Depth",
         [&] {
             auto depth = std::make_unique<TDepth>();
             depth->Start.SetX(Awkward(0));
             depth->End.SetX(Awkward(2));
             depth->End.SetY(Awkward(1));
             depth->UpdateLength();
             depth->UpdateMidPoint();
             depth->FirstZ = Awkward(1.5);
             depth->SecondZ = Awkward(-0.25);
             depth->ComputeDepth();
             Append(std::move(depth));
         }},
        {"Ellipse",
         [&] {
             TImgEllipse ellipse;
             ellipse.Centre = MachinePoint(Awkward(3), Awkward(4));
             const double a = 0.3;
             // The turned centre is computed from the same shifted coordinates as Centre, so the
             // two still describe one place.
             ellipse.FrameCentre = MachinePoint(Awkward(3) * std::cos(a) + Awkward(4) * std::sin(a),
                                                -Awkward(3) * std::sin(a) + Awkward(4) * std::cos(a));
             ellipse.SemiAxisA = Awkward(6);
             ellipse.SemiAxisB = Awkward(2.5);
             ellipse.Angle = a;
             ellipse.Area = M_PI * Awkward(6) * Awkward(2.5);
             doc.AddImageElement(&ellipse);
         }},
    };
    std::vector<std::string> covered;
    for (const auto& [name, build] : rows) {
        SCOPED_TRACE(name);
        doc.Clear();
        build();
        // An assertion that fails inside build leaves only that lambda. The element would then be
        // missing, and this check stops the test before back() is called on an empty list.
        ASSERT_EQ(TypeNames(), std::vector<std::string>{name});
        // Gives the element a step number, which has to survive the file along with the measured
        // values.
        doc.Elements.back()->Number = 7;
        // The records judged in the system the file opens in, as the
        // tolerance window judges them.
        EvaluateLoadedRecords(doc);
        covered.push_back(name);
        // Written now, because the loads below replace this element with one whose values are
        // already rounded.
        std::ostringstream full(std::ios::out | std::ios::binary);
        UseClassicNumbers(full);
        // Seventeen significant digits are enough to tell any two doubles apart, so this file
        // holds more than the twelve that a save keeps.
        full.precision(17);
        // WriteToStream writes only the element, so the unit line has to be put in front by hand.
        full << "0\n";
        doc.Elements.back()->WriteToStream(full);

        ASSERT_TRUE(doc.SaveToFile(folder / "first.vmf"));
        const std::string first = TempFolder::Read(folder / "first.vmf");
        ASSERT_TRUE(doc.LoadFromFile(folder / "first.vmf"));
        // What the operator sees after an open: the element shown again.
        doc.ShowCurrentElement();
        ASSERT_TRUE(doc.SaveToFile(folder / "second.vmf"));
        EXPECT_EQ(TempFolder::Read(folder / "second.vmf"), first);
        // A file written with more digits than the writer keeps (as by
        // another program) reads, saves and reads again to the same file.
        TempFolder::Write(folder / "full.vmf", full.str());
        ASSERT_TRUE(doc.LoadFromFile(folder / "full.vmf"));
        doc.ShowCurrentElement();
        // This save rounds the long numbers, so its bytes differ from full.vmf and are not
        // compared with it. The rounded file has to read back to itself.
        ASSERT_TRUE(doc.SaveToFile(folder / "first.vmf"));
        ASSERT_TRUE(doc.LoadFromFile(folder / "first.vmf"));
        doc.ShowCurrentElement();
        EXPECT_EQ(doc.MeasurementFileBytes(), TempFolder::Read(folder / "first.vmf"));
    }
    // The copy a step of the measuring program takes of a pair keeps the
    // step numbers of its lines.
    {
        const TParallelLine pair(AwkwardLine(-10, 0, 10, 2, 4), AwkwardLine(-10, 5, 10, 7.5, 5));
        const std::shared_ptr<TElement> copy = CopyElement(pair);
        ASSERT_NE(copy, nullptr);
        const auto& copied = static_cast<const TParallelLine&>(*copy);
        EXPECT_EQ(copied.FirstLine.Number, 4);
        EXPECT_EQ(copied.SecondLine.Number, 5);
    }
    // Every class of the file is in the table.
    std::vector<std::string> classes;
    for (const TElementClass& c : ElementClasses()) classes.emplace_back(c.TypeName);
    // Sorted because rows and registry may be in a different order. Comparing the whole lists
    // fails when a class is registered without a row, or a row is listed twice.
    std::sort(classes.begin(), classes.end());
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(covered, classes);
}

TEST_F(MeasurementFileTest, AfterALoadEveryRecordIsJudgedAgainstTheValuesTheElementHolds)
{
    // A hole at machine X -50.0251, its centre X given as 0.000 +- 0.005 in
    // a part system through the hole, where it was within tolerance.
    TCircle& hole = AddCircle(-50.0251, 12.5, 2);
    // A reference into the element, so the settings below change the hole in the document. It is
    // of no use after the load, which replaces the elements; rx is fetched for that.
    TStandardValue_Tolerance& x = hole.Tolerances[TCircle::CenterXTolerance];
    x.HasNominal = x.HasUpperTolerance = x.HasLowerTolerance = true;
    x.Nominal = 0.0;
    x.UpperTolerance = x.LowerTolerance = 0.005;
    // The local coordinates are set by hand in place of a part system. The tolerance is judged on
    // them: 0.0001 lies within 0 +- 0.005, while the machine X of -50.0251 does not.
    hole.Center.LocalX = 0.0001;
    hole.Center.LocalY = 0.0;
    hole.EvaluateTolerances(doc.Elements);
    ASSERT_FALSE(x.OutOfTolerance);
    // A point judged in the machine system, within its tolerance: its
    // record comes back as it was written.
    TPoint2D& point = AddPoint(1.0 / 3.0, 2);
    point.XTolerance.HasNominal = point.XTolerance.HasUpperTolerance = point.XTolerance.HasLowerTolerance = true;
    point.XTolerance.Nominal = 0.333;
    // 1/3 - 0.333 is about 0.00033, inside the tolerance of 0.001.
    point.XTolerance.UpperTolerance = point.XTolerance.LowerTolerance = 0.001;
    // The local coordinates have to be worked out before judging, because the tolerances are
    // judged on them.
    point.MachineToLocal(doc.Grid);
    point.EvaluateTolerances();
    ASSERT_FALSE(point.XTolerance.OutOfTolerance);
    ASSERT_TRUE(doc.SaveToFile(folder / "hole.vmf"));
    const std::string saved = TempFolder::Read(folder / "hole.vmf");

    ASSERT_TRUE(doc.LoadFromFile(folder / "hole.vmf"));
    const auto& read = static_cast<const TCircle&>(*doc.Elements[0]);
    const TStandardValue_Tolerance& rx = read.Tolerances[TCircle::CenterXTolerance];
    // The local X set by hand does not come back, so the hole is now judged at its machine X,
    // -50.0251 against 0. The saved verdict of being within tolerance no longer holds and must
    // have been replaced.
    EXPECT_TRUE(rx.OutOfTolerance);
    EXPECT_NEAR(rx.Deviation, -50.0251, 1e-9);
    // Rounded to three decimals, the value is below the lower limit by -50.025 + 0.005 = -50.020.
    // The tolerance of 1e-4 leaves room for that rounding.
    EXPECT_NEAR(rx.Excess, -50.020, 1e-4);
    // The true position agrees with it: twice the distance from the nominal.
    EXPECT_NEAR(read.Tolerances[TCircle::PositionTolerance].Nominal, 100.0502, 1e-9);
    // The value grid shows the excess in the hole's Center X row.
    doc.CurrentIndex = 0;
    doc.ShowCurrentElement();
    // Cells takes the column first: in row 1, column 1 shows the measured value and column 3 the
    // excess, both with three decimals.
    EXPECT_EQ(ObjectStringGrid->Cells(1, 1), "-50.025");
    EXPECT_EQ(ObjectStringGrid->Cells(3, 1), "-50.020");

    // The point's record was already true: kept as read.
    const std::string pointRecord = saved.substr(saved.rfind("Point2D\n", saved.size()));
    // The point was saved last, so its record runs from the last Point2D line to the end of the
    // file. Finding exactly these bytes again shows that judging it anew changed nothing.
    EXPECT_NE(doc.MeasurementFileBytes().find(pointRecord), std::string::npos);
}

// A document bound to three elements: the largest document reopens; a fourth
// element is refused where elements come in (a measured or typed one, a batch,
// a tool's result, an undone deletion), and so is a file that holds four,
// with the document as it was.
TEST_F(MeasurementFileTest, ADocumentAtItsBoundReopensAndTakesNoElementAndNoFileBeyondIt)
{
    doc.MaxElements = 3;
    AddPoint(1, 2);
    AddLine(0, 0, 3, 4);
    AddCircle(5, 6, 2);
    ASSERT_TRUE(doc.SaveToFile(folder / "full.vmf"));
    const std::string full = doc.MeasurementFileBytes();
    EXPECT_EQ(TempFolder::Read(folder / "full.vmf"), full);
    // The byte limit must leave room for a document at its bound, or the reader would refuse a
    // file that the program itself had saved.
    EXPECT_LE(full.size(), doc.MaxFileBytes());
    ASSERT_TRUE(doc.LoadFromFile(folder / "full.vmf"));
    EXPECT_EQ(doc.MeasurementFileBytes(), full);
    EXPECT_EQ(doc.TreeNodes.size(), 3u);

    TImgPoint image;
    std::vector<std::unique_ptr<TImageElement>> batch;
    batch.push_back(std::make_unique<TImgPoint>());
    batch.push_back(std::make_unique<TImgPoint>());
    // Each way in is tried on a document that is already full. The refusal has to look the same
    // for all of them: one box, and neither the list nor the tree changed.
    const std::vector<std::pair<const char*, std::function<void()>>> adds = {
        {"measured point", [&] { doc.AddImageElement(&image); }},
        {"typed point", [&] { doc.AddManualPoint(7, 8, 0); }},
        {"batch of two", [&] { doc.AddImageElements(batch); }},
        {"tool result",
         [&] {
             // A tool puts its result into the list first and commits it afterwards. Refusing it
             // therefore means taking it out again, which the byte comparison below checks.
             doc.Elements.push_back(std::make_unique<TPoint2D>());
             doc.CommitNewElement();
         }},
    };
    for (const auto& [name, add] : adds) {
        SCOPED_TRACE(name);
        Responder().Reset();
        Responder().Answer(IDOK);
        add();
        ASSERT_EQ(Responder().Shown().size(), 1u);
        EXPECT_EQ(Responder().Shown()[0].Request.Text, VmMessage->Slot(655));
        EXPECT_EQ(Responder().Shown()[0].Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(doc.MeasurementFileBytes(), full);
        EXPECT_EQ(doc.TreeNodes.size(), 3u);
    }
    EXPECT_NE(VmMessage->Slot(655).find("Document Is Full"), std::string::npos);

    // A deletion, an element in its place, then the undo: the deletion stays
    // in the store until there is room for it.
    Responder().Reset();
    // Deletes the first point; the typed point then takes the free place, so the document is full
    // again when the undo asks for room.
    doc.Marks = {0};
    doc.DeleteMarkedElements();
    doc.AddManualPoint(7, 8, 0);
    ASSERT_EQ(doc.Elements.size(), 3u);
    Responder().Answer(IDOK);
    doc.UndoDelete();
    ExpectOneMessage(VmMessage->Slot(655));
    EXPECT_EQ(doc.Elements.size(), 3u);
    // One more place is enough for the same undo to succeed, which shows that the refused attempt
    // did not use up the stored deletion.
    doc.MaxElements = 4;
    Responder().Reset();
    doc.UndoDelete();
    EXPECT_TRUE(Responder().Shown().empty());
    // The restored point does not return to index 0: Line and Circle now come first and both
    // points stand behind them.
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"Line", "Circle", "Point2D", "Point2D"}));
    // The document still holds four elements under a bound of three. The load that follows
    // replaces them all.
    doc.MaxElements = 3;

    // Files beyond the bound: a fourth record (whole or not), and more bytes
    // than a save of the bound writes.
    ASSERT_TRUE(doc.LoadFromFile(folder / "full.vmf"));
    TempFolder::Write(folder / "four.vmf", full + PointRecord());
    // The bound counts as soon as a fourth record begins. Though this one is also cut short, the
    // box has to name the bound and not a format error.
    TempFolder::Write(folder / "fourth-cut.vmf", full + PointRecord().substr(0, 20));
    TempFolder::Write(folder / "huge.vmf", "0\n");
    // Makes the file one byte larger than the limit. What the added bytes hold is not the point:
    // the box has to speak of the size and not of their format.
    std::filesystem::resize_file(folder / "huge.vmf", doc.MaxFileBytes() + 1);
    for (const char* name : {"four.vmf", "fourth-cut.vmf", "huge.vmf"}) {
        SCOPED_TRACE(name);
        Responder().Reset();
        Responder().Answer(IDOK);
        EXPECT_FALSE(doc.LoadFromFile(folder / name));
        ExpectOneMessage(folder / name + VmMessage->Slot(659));
        // A file over the bound is refused whole. Its first three records are not kept, unlike
        // those in front of a damaged record, and here the old document is still in place.
        EXPECT_EQ(doc.MeasurementFileBytes(), full);
        EXPECT_EQ(doc.TreeNodes.size(), 3u);
    }
    // The four-element file opens under a bound one higher.
    doc.MaxElements = 4;
    Responder().Reset();
    EXPECT_TRUE(doc.LoadFromFile(folder / "four.vmf"));
    EXPECT_TRUE(Responder().Shown().empty());
    EXPECT_EQ(doc.Elements.size(), 4u);
}

// A document whose file would be larger than the reader takes is not saved:
// the old file stays and the box says why.
TEST_F(MeasurementFileTest, ASaveLargerThanTheReaderTakesIsRefused)
{
    // A bound of one keeps the byte limit low, and a single group is within the count. Its 200
    // points are what make the file too large.
    doc.MaxElements = 1;
    auto cloud = std::make_unique<TPoint2DCollect>();
    cloud->SetCount(200);
    Append(std::move(cloud));
    TempFolder::Write(folder / "old.vmf", "0\n");
    // Checks the premise: the refusal has to come from the size in bytes, so the file must really
    // be above the limit.
    ASSERT_GT(doc.MeasurementFileBytes().size(), doc.MaxFileBytes());
    Responder().Answer(IDOK);
    EXPECT_FALSE(doc.SaveToFile(folder / "old.vmf"));
    ExpectOneMessage(folder / "old.vmf" + VmMessage->Slot(659));
    // The refusal must come before the old file is touched.
    EXPECT_EQ(TempFolder::Read(folder / "old.vmf"), "0\n");
}

// More elements than a document holds, come in by a path the full
// document's refusal does not watch, are not written: the reader would
// refuse the file.
TEST_F(MeasurementFileTest, ASaveOfMoreElementsThanTheReaderTakesIsRefused)
{
    doc.MaxElements = 1;
    // Append does not refuse an element, so the document ends up with two under a bound of one.
    Append(std::make_unique<TPoint2D>());
    Append(std::make_unique<TPoint2D>());
    // The size is within the limit, so only the number of elements can be the reason for the
    // refusal below.
    ASSERT_LE(doc.MeasurementFileBytes().size(), doc.MaxFileBytes());
    TempFolder::Write(folder / "old.vmf", "0\n");
    Responder().Answer(IDOK);
    EXPECT_FALSE(doc.SaveToFile(folder / "old.vmf"));
    ExpectOneMessage(folder / "old.vmf" + VmMessage->Slot(659));
    EXPECT_EQ(TempFolder::Read(folder / "old.vmf"), "0\n");
}

// The bound the program runs with keeps the byte cap the reader had.
TEST_F(MeasurementFileTest, TheDocumentBoundAllowsTheFilesTheReaderTookBefore)
{
    EXPECT_EQ(doc.MaxElements, DocumentMaxElements);
    // 512 << 20 is 536,870,912 bytes, or 512 MiB. The limit may be larger but never smaller,
    // otherwise files that used to open would be refused.
    EXPECT_GE(doc.MaxFileBytes(), 512ull << 20);
}
