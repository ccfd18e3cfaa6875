// The step list: one line per step, built from the message table in the
// language current when the line is built.
#include "ProgramForm.h"
#include "spc/SpcStatistic.h"

using progform::ProgramFormTest;
using progform::Step;

namespace {

// Builds steps by hand, has the program turn them into list lines and compares the text exactly,
// trailing spaces included. The three helpers start from Step() and fill just the fields one form
// of line needs: a coordinate system number, a call-out, or an output item. A line depends on the
// step's position, its opcode and the language set in VmMessage, so the tests set the language
// before they rebuild or append.
TAutoMethodInspection CoordinateStep(uint16_t op, int number, std::initializer_list<TObjectPointTable> refs = {})
{
    TAutoMethodInspection step = Step(op, -1, refs);
    step.CoordinateSystemNumber = number;
    return step;
}

// The object index counts from 0 while the line counts from 1, so object 1 reads "Object2" for
// kind 0 and "object2" for kind 1. The line for kind 2 names no object.
TAutoMethodInspection CallOut(uint8_t kind, int object)
{
    TAutoMethodInspection step = Step(1021);
    step.CallOutKind = kind;
    step.CallOutObject.ObjectIndex = object;
    return step;
}

// The element number already counts from 1 and is printed as given: 12 gives "[12]". The key picks
// the label, so "Circle_Diameter" reads "SPC Circle : Diameter", while "Rectangle_WIDTH" appears
// in the line as it stands.
TAutoMethodInspection OutputItem(const char* key, const char* name, int element)
{
    TAutoMethodInspection step = Step(1015);
    step.SpcItem.Key = key;
    step.SpcItem.Name = name;
    step.SpcItem.ElementNumber = element;
    return step;
}

}  // namespace

TEST_F(ProgramFormTest, LinesOfEachForm)
{
    // Step position, element index and reference indices all gain 1 in the text: position 5,
    // element 3 and references to elements 0 and 2 give "6 :", "[4]" and "<1, 3>". Point selectors
    // do not show, so two points of element 4 read "<5, 5>".
    struct Case {
        int index;
        TAutoMethodInspection step;
        unsigned char language;
        std::string line;
    } cases[] = {
        {0, Step(7, 4), TVmMessage::English, "1 : [Image Point] [5] "},
        {5, Step(33, 3, {{0, 0}, {2, 1}}), TVmMessage::English, "6 : [Geometric Line] [4]  <1, 3>"},
        {0, Step(40, 0, {{4, 3}}), TVmMessage::English, "1 : [Geometric Point to Line Distance] [1]  <5>"},
        {1, Step(37, 1, {{4, 0}, {4, 1}}), TVmMessage::English, "2 : [Geometric Two Points Midpoint] [2]  <5, 5>"},
        {0, Step(32, 2), TVmMessage::English, "1 : [Geometric Point] [3]  <>"},
        {0, CoordinateStep(52, 1), TVmMessage::English, "1 : [Coordinate Transform] <No.1> "},
        {3, CoordinateStep(53, 2, {{0, 0}, {1, 0}}), TVmMessage::English, "4 : [Coordinate Transform] <No.2>  <1, 2>"},
        {1, CoordinateStep(61, 3), TVmMessage::English,
         "2 : [Coordinate Transform Fundamental Point Pan] <No.3>  <>"},
        {3, Step(1022, 2), TVmMessage::English, "4: [Match a circle] [3] "},
        {6, CallOut(0, 1), TVmMessage::English, "7 : [Image Object2Call out coordinate choice]"},
        {6, CallOut(1, 1), TVmMessage::English, "7 : [Image auto call out object2]"},
        {0, CallOut(2, 1), TVmMessage::English, "1 : [Image object composition calculation]"},
        {2, Step(25, 0), TVmMessage::English, "3 : [影像 自動矩形量測工具] [1] "},
        {2, Step(25, 0), TVmMessage::TraditionalChinese, "3 : [影像 自動矩形量測工具] [1] "},
        {2, Step(25, 0), 0, "3 : [影像 自動矩形量測工具] [1] "},
        {0, Step(9), TVmMessage::English, "1 : [Image Circle] [0] "},
        {0, Step(21, 3), TVmMessage::English, "1 : [Image Auto Tool of subset Point Measuring]"},
        {0, Step(1008, 3), TVmMessage::English, "1 : [Define Fundamental Circle-Line : Line] "},
        {4, OutputItem("Circle_Diameter", "12", 12), TVmMessage::English,
         "5 : [SPC Circle : Diameter] <Control Item 12>  [12] "},
        {1, OutputItem("Rectangle_WIDTH", "W", 4), TVmMessage::English, "2 : [Rectangle_WIDTH] <Control Item W>  [4] "},
        {0, OutputItem("ParallelLine_AuxAngle", "", 1), TVmMessage::English,
         "1 : [SPC The Avg. Distance of Two Lines : 180 Degree Supplimentary Angle] <Control Item >  [1] "},
    };
    for (Case& c : cases) {
        VmMessage->SetLanguage(c.language);
        // Filler steps put the tested step at position c.index, and assign() also drops the steps
        // of the case before. Index 5 gives five fillers, and the sixth line is the one compared.
        program.Steps.assign(static_cast<size_t>(c.index), Step(7));
        program.Steps.push_back(c.step);
        program.RebuildStepList();
        const std::vector<std::string> lines = Lines();
        // Each step must give one line. If the tested step gave none, back() would be a filler's
        // line, or would be called on an empty vector.
        ASSERT_EQ(lines.size(), program.Steps.size()) << c.line;
        EXPECT_EQ(lines.back(), c.line);
    }
}

TEST_F(ProgramFormTest, ReferencePiecesAndCoordinateTags)
{
    // A coordinate system number is printed without adding 1, unlike an element index: 12 stays
    // "No.12", while element 4 becomes "<5>". The third step has no number set, so its tag shows
    // the default -1.
    program.Steps = {Step(33, 0, {{4, 7}}), Step(33, 0, {{4, 0}, {4, 2}}), Step(33), CoordinateStep(55, 12)};
    EXPECT_EQ(program.ReferencedElementsText(0), " <5>");
    EXPECT_EQ(program.ReferencedElementsText(1), " <5, 5>");
    EXPECT_EQ(program.ReferencedElementsText(2), " <>");
    EXPECT_EQ(program.CoordinateSystemTag(3), " <No.12> ");
    EXPECT_EQ(program.CoordinateSystemTag(2), " <No.-1> ");
}

TEST_F(ProgramFormTest, RebuildReplacesTheListAndKeepsLanguagesApart)
{
    // A line that belongs to no step. With no steps in the program, the rebuild must still remove
    // it.
    StepList->Items()->Add("design item");
    program.RebuildStepList();
    EXPECT_TRUE(Lines().empty());

    program.Steps.push_back(Step(1016));
    // Adds a line for the last step alone, so the step has to be pushed first.
    program.AppendLastStepText();
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    program.Steps.push_back(Step(1016));
    program.AppendLastStepText();
    // The first line was built in English and stays so.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 : [Image AutoFocus]", "2 : [影像 自動對焦]"}));

    // Goes through both steps again in the language now set, so the first line changes too.
    program.RebuildStepList();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 : [影像 自動對焦]", "2 : [影像 自動對焦]"}));
}
