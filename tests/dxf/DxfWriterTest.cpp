// The DXF export: entity list from the document's elements, handles, the
// templates of the program folder and the file as a whole.
#include "DxfTestSupport.h"
#include "support/TempFolder.h"

#include "geometry/Depth.h"
#include "geometry/ParallelLine.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/FileUtil.h"
#include "platform/vcl/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Elements are put into a fake document, BuildFromDocument turns them into the entity list with
// handles, and WriteFile joins that list with the templates of the program folder. The tests look
// at the result in three ways: at the entity objects, at the written text, and at the elements a
// second TDxfObj makes when it imports that text. A build has to come before a write, and elements
// need MachineToLocal before a build that asks for part system coordinates. The fixture's document
// and dxf are new for each test, while several tests rebuild with the same dxf and rely on the new
// list replacing the old one.
constexpr double Pi = 3.14159265358979;

// Reads the template from the program folder, so the expected text follows the template files and
// is not repeated here. EXPECT is used because the ASSERT macros cannot stand in a function that
// returns a value; a failed read marks the test as failed but lets it run on.
std::string Template(const char* name)
{
    std::string text;
    EXPECT_TRUE(ReadFileBytes(ProgramFile(name), text)) << name;
    return text;
}

std::string WriteDocument(TDxfObj& dxf)
{
    std::ostringstream out;
    EXPECT_TRUE(dxf.WriteFile(out));
    return out.str();
}

// The line that follows the given template where it stands in the file.
std::string LineAfter(const std::string& file, const std::string& templateText)
{
    // The handles stand on a line of their own directly behind a template's text, so the search is
    // for the whole template and the result is the rest up to the next line feed. The marker text
    // returned on a miss can equal no handle, so the comparison fails with a readable message.
    const size_t at = file.find(templateText);
    if (at == std::string::npos) return "<template not found>";
    const size_t start = at + templateText.size();
    return file.substr(start, file.find('\n', start) - start);
}

// The entity types and handles of a written file, in order.
std::vector<std::pair<std::string, std::string>> EntityHandles(const TDxfObj& dxf)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : dxf.Entities) {
        const std::vector<std::string> lines = SplitLines(Written(*e));
        out.push_back({lines[1], lines[3]});
    }
    return out;
}

class DxfWriter : public ::testing::Test {
protected:
    FakeDocument document;
    TDxfObj dxf;
    // Unit code 4 leads to the template Header1; a test that wants Header1I sets code 1 itself
    // before it builds.
    void SetUp() override { dxf.UnitCode = 4; }
};

}  // namespace

TEST_F(DxfWriter, PointLineAndCircleTakeConsecutiveHandlesFramedBySeedAndFirstFree)
{
    document.Elements.push_back(PointAt(1, 2));
    document.Elements.push_back(LineFrom(0, 0, 10, 0));
    document.Elements.push_back(CircleAt(5, 5, 2));
    dxf.BuildFromDocument(document.Elements, false);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(EntityHandles(dxf), (std::vector<P>{{"POINT", "2b"}, {"LINE", "2c"}, {"CIRCLE", "2d"}}));
    // Three entities take 2b, 2c and 2d, so 2e is the first free handle. The file uses that one
    // itself, which puts the seed one higher, at 2f.
    EXPECT_EQ(dxf.FirstFreeHandle, 0x2e);
    EXPECT_EQ(dxf.HandleSeed, 0x2f);

    const std::string file = WriteDocument(dxf);
    // rfind with position 0 tests for a prefix: it can match only at the very start of the file.
    EXPECT_EQ(file.rfind(Template("Header"), 0), 0u);
    EXPECT_EQ(LineAfter(file, Template("Header")), "2f");
    EXPECT_EQ(LineAfter(file, Template("Header1")), "2e");
    EXPECT_EQ(file.find('\r'), std::string::npos);
    // The records follow "Header2" and "End" closes the file.
    const std::string header2 = Template("Header2");
    const size_t body = file.find(header2) + header2.size();
    // Nine characters are compared: the padded code of three, the line feed and the five letters
    // of POINT. This shows that no line stands between Header2 and the first record.
    EXPECT_EQ(file.compare(body, 9, "  0\nPOINT"), 0);
    const std::string end = Template("End");
    EXPECT_EQ(file.compare(file.size() - end.size(), end.size(), end), 0);
    // After the write the handle counter is back at its start, so a further build with the same
    // object numbers its entities from the beginning again.
    EXPECT_EQ(dxf.NextHandle, TDxfObj::FirstHandle);
}

TEST_F(DxfWriter, EmptyDocumentWritesTheTemplatesAndTheHandleLines)
{
    dxf.BuildFromDocument(document.Elements, false);
    const std::string file = WriteDocument(dxf);
    // With no entities the first free handle is the first handle, 2b, and the seed is 2c. The seed
    // comes earlier in the file than the free handle, so both have to be known before the first
    // line is written.
    EXPECT_EQ(file, Template("Header") + "2c\n" + Template("Header1") + "2b\n" + Template("Header2") + Template("End"));
}

TEST_F(DxfWriter, InchDocumentCopiesTheInchTemplate)
{
    dxf.UnitCode = 1;
    dxf.BuildFromDocument(document.Elements, false);
    const std::string file = WriteDocument(dxf);
    EXPECT_NE(file.find(Template("Header1I")), std::string::npos);
    // Exactly one of the two unit templates may be in the file, so the absence of the other is
    // checked too.
    EXPECT_EQ(file.find(Template("Header1")), std::string::npos);
    // and the reader sees the inch code in it
    TDxfObj back;
    std::istringstream in(file);
    back.ReadHeader(in);
    EXPECT_EQ(back.UnitCode, 1);
}

TEST_F(DxfWriter, ElementClassesAndWhatTheyBecome)
{
    document.Elements.push_back(GroupOf(5));
    document.Elements.push_back(std::make_unique<TTwoLineCrossPoint>());
    document.Elements.push_back(std::make_unique<TRegressionLine>());
    document.Elements.push_back(std::make_unique<TDepth>());
    document.Elements.push_back(std::make_unique<TRectangle>());
    document.Elements.push_back(std::make_unique<TParallelLine>());
    document.Elements.push_back(EllipseAt(0, 0, 0, 3, 0));  // no shape: left out
    dxf.BuildFromDocument(document.Elements, false);
    using P = std::pair<std::string, std::string>;
    // The group gives five of the eight entities, the other six elements only three. The handles
    // still run from 2b to 32 without a gap: an element that yields no entity uses up no handle.
    EXPECT_EQ(EntityHandles(dxf), (std::vector<P>{{"POINT", "2b"},
                                                  {"POINT", "2c"},
                                                  {"POINT", "2d"},
                                                  {"POINT", "2e"},
                                                  {"POINT", "2f"},
                                                  {"POINT", "30"},
                                                  {"LINE", "31"},
                                                  {"LINE", "32"}}));
    // The group's points in the group's order.
    const auto* fourth = dynamic_cast<const TdxfPoint*>(dxf.Entities[3].get());
    ASSERT_NE(fourth, nullptr);
    // GroupOf places point i at (i, 2i), so index 3 must be (3, 6).
    EXPECT_EQ(fourth->X, 3.0);
    EXPECT_EQ(fourth->Y, 6.0);
}

TEST_F(DxfWriter, PartSystemCoordinatesWhenChosen)
{
    document.Grid.Translated = true;
    document.Grid.PartOrigin.X = 10.0;
    document.Grid.PartOrigin.Y = 0.0;
    document.Elements.push_back(PointAt(10, 0));
    // The local coordinates are worked out from the grid here, so the grid must be set up first
    // and the build must come after. The point at machine x 10 with the part origin at 10 gets
    // local x 0.
    for (auto& e : document.Elements) e->MachineToLocal(document.Grid);
    dxf.BuildFromDocument(document.Elements, true);
    const auto* point = dynamic_cast<const TdxfPoint*>(dxf.Entities[0].get());
    EXPECT_EQ(point->X, 0.0);
    EXPECT_EQ(point->Y, 0.0);
    // The same elements built again with the flag off give the machine coordinate. Entities[0] is
    // the new point, which shows that a build replaces the list and does not append to it.
    dxf.BuildFromDocument(document.Elements, false);
    EXPECT_EQ(dynamic_cast<const TdxfPoint*>(dxf.Entities[0].get())->X, 10.0);
}

TEST_F(DxfWriter, EllipseTakesItsMajorAxisFromTheLongerSemiAxis)
{
    struct Case {
        double A, B;
        double MajorX, MajorY, Ratio;
    };
    // First semi-axis along 30 degrees.
    const double c = std::cos(Pi / 6), s = std::sin(Pi / 6);
    // In the first case the second semi-axis, 5, is the longer; it lies at 30 + 90 = 120 degrees,
    // so the major axis ends at 5 * (-sin 30, cos 30) = (-2.5, 4.33) and the ratio is 2 / 5 = 0.4.
    // In the second case the first axis wins and the vector points along 30 degrees. With equal
    // axes the second one is taken, at ratio 1.
    for (const Case k : {Case{2, 5, -5 * s, 5 * c, 0.4}, Case{5, 2, 5 * c, 5 * s, 0.4}, Case{3, 3, -3 * s, 3 * c, 1.0}}) {
        document.Elements.clear();
        document.Elements.push_back(EllipseAt(7, -1, k.A, k.B, Pi / 6));
        dxf.BuildFromDocument(document.Elements, false);
        ASSERT_EQ(dxf.Entities.size(), 1u);
        const auto* e = dynamic_cast<const TdxfEllipse*>(dxf.Entities[0].get());
        EXPECT_NEAR(e->MajorX, k.MajorX, 1e-9) << k.A;
        EXPECT_NEAR(e->MajorY, k.MajorY, 1e-9) << k.A;
        EXPECT_NEAR(e->Ratio, k.Ratio, 1e-12) << k.A;
        EXPECT_EQ(e->CenterX, 7.0);
        EXPECT_EQ(e->NormalZ, 1.0);
    }
}

TEST_F(DxfWriter, ArcIsWrittenInTheOrderThatGivesItsIncludedAngle)
{
    struct Case {
        double Third;
        double Start, End, Sweep;
    };
    // Ends at 350 (-10) and 10 degrees, the third point on either side.
    for (const Case k : {Case{180, 10, -10, 340}, Case{0, -10, 10, 20}}) {
        // DXF arcs run counterclockwise from start to end, so the third point decides which end is
        // written first. With it at 180 the arc goes from 10 through 180 to 350 and sweeps 340
        // degrees; with it at 0 it goes from -10 to 10 and sweeps 20.
        document.Elements.clear();
        document.Elements.push_back(ArcThrough(1, 2, 3, 350, 10, k.Third));
        dxf.BuildFromDocument(document.Elements, false);
        const auto* arc = dynamic_cast<const TdxfArc*>(dxf.Entities[0].get());
        EXPECT_NEAR(arc->StartAngle, k.Start, 1e-4) << k.Third;
        EXPECT_NEAR(arc->EndAngle, k.End, 1e-4) << k.Third;
        // Read back, the arc sweeps the included angle.
        FakeDocument back;
        TDxfObj reader;
        ImportDxf(WriteDocument(dxf), reader, back);
        ASSERT_EQ(back.Elements.size(), 1u);
        EXPECT_NEAR(dynamic_cast<const TArc*>(back.Elements[0].get())->IncludedAngle, k.Sweep, 1e-4) << k.Third;
    }
}

TEST_F(DxfWriter, ArcInATurnedPartSystemTakesThePartSystemAngles)
{
    document.Grid.Rotated = true;
    document.Grid.RotOrigin.SetAngle(Pi / 2);
    document.Elements.push_back(ArcThrough(0, 0, 2, 0, 90, 45));
    // The conversion must follow the turn of the grid and come before the build, which takes the
    // local angles found here.
    document.Elements[0]->MachineToLocal(document.Grid);
    const TArc& arc = *dynamic_cast<const TArc*>(document.Elements[0].get());
    dxf.BuildFromDocument(document.Elements, true);
    const auto* written = dynamic_cast<const TdxfArc*>(dxf.Entities[0].get());
    // The expected angles are the element's own local ones; the check of the start point below
    // ties them to actual coordinates, so centre, angle and radius 2 must all belong to the same
    // system.
    EXPECT_NEAR(written->StartAngle, arc.LocalStartAngle, 1e-9);
    EXPECT_NEAR(written->EndAngle, arc.LocalEndAngle, 1e-9);
    // The written start angle points at the written start point.
    const double a = written->StartAngle * Pi / 180.0;
    EXPECT_NEAR(written->CenterX + 2 * std::cos(a), arc.Points[0].LocalX, 1e-6);
    EXPECT_NEAR(written->CenterY + 2 * std::sin(a), arc.Points[0].LocalY, 1e-6);
}

TEST_F(DxfWriter, SplineWritesItsPointsOrElseItsCurveAsFitPointsOrElseNothing)
{
    document.Elements.push_back(SplineThrough({{0, 0}, {1, 1}, {2, 0}, {3, 1}}));
    // A spline of a drawing: only its sampled curve.
    auto curveOnly = std::make_unique<TBSpline>();
    // Only Curve is filled and no point count is set, so the writer has to fall back on the
    // samples (0, 0), (1, -1) and (2, -2).
    for (int i = 0; i < 3; ++i) {
        TPoint2D p;
        p.X = i;
        p.Y = -i;
        curveOnly->Curve.push_back(p);
    }
    document.Elements.push_back(std::move(curveOnly));
    // Without two points of either kind there is nothing to write: no entity.
    document.Elements.push_back(std::make_unique<TBSpline>());
    auto onePoint = std::make_unique<TBSpline>();
    onePoint->SetCount(1);
    document.Elements.push_back(std::move(onePoint));
    document.Elements.push_back(PointAt(7, 8));
    dxf.BuildFromDocument(document.Elements, false);
    // Five elements give three entities, so the point added last stands at index 2. The count is
    // asserted first because the lines below index the list.
    ASSERT_EQ(dxf.Entities.size(), 3u);
    const auto fits = [&](size_t i) { return dynamic_cast<const TdxfSpline*>(dxf.Entities[i].get())->Image.DefiningPoints; };
    ASSERT_EQ(fits(0).size(), 4u);
    EXPECT_EQ(fits(0)[3].X, 3.0);
    ASSERT_EQ(fits(1).size(), 3u);
    EXPECT_EQ(fits(1)[2].Y, -2.0);
    EXPECT_NE(dynamic_cast<const TdxfPoint*>(dxf.Entities[2].get()), nullptr);
    const std::string text = Written(*dxf.Entities[0]);
    // In a DXF spline, group 72 counts knots, 73 control points and 74 fit points: the record has
    // four fit points and neither of the others.
    EXPECT_NE(text.find("\n72\n0\n73\n0\n74\n4\n"), std::string::npos);
}

TEST_F(DxfWriter, MissingOrEmptyTemplateWritesNothing)
{
    TempFolder folder;
    for (const char* name : {"Header", "Header1", "Header1I", "Header2", "End"})
        TempFolder::Write(folder / name, Template(name));
    dxf.TemplateFolder = folder.Path().c_str();
    document.Elements.push_back(PointAt(1, 2));
    dxf.BuildFromDocument(document.Elements, false);
    {
        // A complete folder has to succeed first; otherwise the failures below could come from the
        // folder itself and not from the template taken away.
        std::ostringstream out;
        EXPECT_TRUE(dxf.WriteFile(out));
        EXPECT_FALSE(out.str().empty());
    }
    // Header1I is in the list although unit code 4 does not use it: the writer wants the templates
    // of both units. End is the last part of the file, so an empty output there shows that the
    // templates are checked before anything is written.
    for (const char* name : {"Header", "Header1I", "End"}) {
        const std::string kept = TempFolder::Read(folder / name);
        for (bool empty : {false, true}) {
            if (empty)
                TempFolder::Write(folder / name, "");
            else
                std::filesystem::remove(folder / name);
            std::ostringstream out;
            EXPECT_FALSE(dxf.WriteFile(out)) << name;
            EXPECT_TRUE(out.str().empty()) << name;
            // Through the file writer an existing file stays as it was.
            TempFolder::Write(folder / "old.dxf", "old drawing");
            EXPECT_FALSE(dxf.WriteFile(AnsiString((folder / "old.dxf").c_str()))) << name;
            EXPECT_EQ(TempFolder::Read(folder / "old.dxf"), "old drawing");
        }
        // The template is put back so that the next name is tested as the only one missing, and so
        // that the last write finds a full set.
        TempFolder::Write(folder / name, kept);
    }
    EXPECT_TRUE(dxf.WriteFile(AnsiString((folder / "new.dxf").c_str())));
    EXPECT_EQ(TempFolder::Read(folder / "new.dxf").rfind(Template("Header"), 0), 0u);
}

TEST_F(DxfWriter, WrittenFilesReadBackWithUniqueHandlesBelowTheSeed)
{
    document.Elements.push_back(PointAt(1, 2));
    document.Elements.push_back(LineFrom(0, 0, 10, 0));
    document.Elements.push_back(CircleAt(5, 5, 2));
    document.Elements.push_back(ArcThrough(0, 0, 2, 10, 80, 40));
    document.Elements.push_back(EllipseAt(1, 1, 4, 2, 0.3));
    document.Elements.push_back(SplineThrough({{0, 0}, {1, 1}, {2, 0}}));
    document.Elements.push_back(GroupOf(3));
    // Both unit templates are gone through, as each brings handles of its own that must not clash
    // with those of the entities.
    for (int unit : {4, 1}) {
        dxf.UnitCode = unit;
        dxf.BuildFromDocument(document.Elements, false);
        const std::string file = WriteDocument(dxf);

        // Handles: group 5 of every object and 105 of the dimension style.
        const std::vector<std::string> lines = SplitLines(file);
        // A DXF file is a sequence of pairs, code line and value line. An odd count would mean a
        // lost or extra line, and the loop would take values for codes from there on.
        ASSERT_EQ(lines.size() % 2, 0u);
        std::set<long> handles;
        size_t count = 0;
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            const std::string code = DxfTrim(lines[i]);
            if (code != "5" && code != "105") continue;
            // The value of $HANDSEED also has group code 5 but names no object; it is the seed
            // itself and would fail the test for being below it. The variable's name is the value
            // of the pair before, one line up.
            if (i >= 2 && DxfTrim(lines[i - 1]) == "$HANDSEED") continue;
            const long h = std::stol(lines[i + 1], nullptr, 16);
            handles.insert(h);
            ++count;
            EXPECT_LT(h, dxf.HandleSeed) << lines[i + 1];
        }
        // The set drops repeated handles while count does not, so the two agree only if no handle
        // occurs twice.
        EXPECT_EQ(handles.size(), count);
        EXPECT_TRUE(handles.count(dxf.FirstFreeHandle));
        EXPECT_TRUE(handles.count(0x1f));

        FakeDocument back;
        TDxfObj reader;
        ImportDxf(file, reader, back);
        EXPECT_EQ(reader.UnitCode, unit);
        // Six single elements and a group of three points make nine; the group comes back as
        // separate points.
        EXPECT_EQ(back.Elements.size(), 9u);
    }
}

TEST_F(DxfWriter, RoundTripGivesTheSameKindsAndValuesWithinSixDigits)
{
    document.Elements.push_back(PointAt(123.4567, -45.678912));
    document.Elements.push_back(LineFrom(0.123456789, 1, 250.987654, -3.3333333));
    document.Elements.push_back(CircleAt(55.55555, 66.66666, 7.7777777));
    document.Elements.push_back(ArcThrough(10.5, -20.25, 3.125, 200, 300, 250));
    document.Elements.push_back(EllipseAt(5.4321, 1.2345, 2.5, 6.75, 0.4));
    document.Elements.push_back(SplineThrough({{0, 0}, {1.5, 2.25}, {3, 0.5}, {4.75, 1}}));
    document.Elements.push_back(GroupOf(2));
    dxf.BuildFromDocument(document.Elements, false);
    FakeDocument back;
    TDxfObj reader;
    ImportDxf(WriteDocument(dxf), reader, back);

    std::vector<std::string> kinds;
    for (const auto& e : back.Elements) kinds.push_back(e->GetTypeName().c_str());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Point2D", "Line", "Circle", "Arc", "Ellipse", "BSpline", "Point2D",
                                               "Point2D"}));
    ASSERT_EQ(back.Elements.size(), 8u);
    // Rounding to six significant digits changes a value by at most 5e-6 of its size, so the
    // tolerance grows with the value: about 0.00125 for 250.987654. Below 1 it stays at 5e-6.
    auto same = [](double read, double original) {
        return std::fabs(read - original) <= 5e-6 * std::max(1.0, std::fabs(original));
    };
    const auto& e = back.Elements;
    const TPoint2D& point = *dynamic_cast<const TPoint2D*>(e[0].get());
    EXPECT_TRUE(same(point.X, 123.4567) && same(point.Y, -45.678912)) << point.X << " " << point.Y;
    const TLine& line = *dynamic_cast<const TLine*>(e[1].get());
    EXPECT_TRUE(same(line.GetStart().X, 0.123456789) && same(line.GetEnd().X, 250.987654) &&
                same(line.GetEnd().Y, -3.3333333));
    const TCircle& circle = *dynamic_cast<const TCircle*>(e[2].get());
    EXPECT_TRUE(same(circle.GetCenter().X, 55.55555) && same(circle.GetRadius(), 7.7777777));
    const TArc& arc = *dynamic_cast<const TArc*>(e[3].get());
    const TArc& arcBefore = *dynamic_cast<const TArc*>(document.Elements[3].get());
    EXPECT_TRUE(same(arc.GetCenter().Y, -20.25) && same(arc.GetRadius(), 3.125));
    EXPECT_NEAR(arc.IncludedAngle, arcBefore.IncludedAngle, 1e-3);
    // The remainder takes out whole turns, so 200 and -160 degrees count as the same start angle.
    EXPECT_NEAR(std::remainder(arc.StartAngle - arcBefore.StartAngle, 360.0), 0.0, 1e-3);
    // The ellipse was built with 2.5 on its first axis and 6.75 on its second. The file carries
    // the longer one as major axis, so MA and MB come back exchanged and the angle is a quarter
    // turn further. That angle is compared modulo Pi, since an axis has no direction.
    const TEllipse& ellipse = *dynamic_cast<const TEllipse*>(e[4].get());
    EXPECT_TRUE(same(ellipse.GetCenter().X, 5.4321) && same(ellipse.MA, 6.75) && same(ellipse.MB, 2.5));
    // The longer axis lies across the original first axis.
    EXPECT_NEAR(std::remainder(ellipse.Angle - (0.4 + Pi / 2), Pi), 0.0, 1e-5);
    const TBSpline& spline = *dynamic_cast<const TBSpline*>(e[5].get());
    const TBSpline& splineBefore = *dynamic_cast<const TBSpline*>(document.Elements[5].get());
    ASSERT_EQ(spline.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(same(spline.Points[i].X, splineBefore.Points[i].X) &&
                    same(spline.Points[i].Y, splineBefore.Points[i].Y));
    ASSERT_EQ(spline.Curve.size(), splineBefore.Curve.size());
    // One sample from within the curve is compared besides the points, to show that the reader
    // builds the same curve from them.
    EXPECT_NEAR(spline.Curve[37].Y, splineBefore.Curve[37].Y, 1e-5);
    // The last element is the second point of the group, (1, 2).
    EXPECT_EQ(dynamic_cast<const TPoint2D*>(e[7].get())->Y, 2.0);
}
