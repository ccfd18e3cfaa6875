// The SPC item to Word through its button, written into a real .docx and
// read back: the piston-ring item's lines, subgroup lines and picture, the
// blanks of short subgroups, no kind button down, the open values left out,
// no items, a chart picture that cannot be written, and what python-docx
// reads.
#include "SpcReportFixture.h"

#include "platform/office/Variant.h"
#include "platform/vcl/Graphics.h"

#include <QJsonArray>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

class SpcWordExport : public SpcReportFixture {
public:
    DocxDocument Export()
    {
        W().SpcOutToWordSBtn->Click();
        return WrittenDocument();
    }
    static Lines Texts(const DocxDocument& d)
    {
        Lines out;
        for (const DocxParagraph& p : d.Paragraphs) out.push_back(p.Text());
        return out;
    }
    // The picture stands in the last paragraph, after all the text.
    static void ExpectPictureLast(const DocxDocument& d)
    {
        ASSERT_EQ(d.Drawings().size(), 1u);
        EXPECT_EQ(d.Drawings()[0].PixelWidth, 781);
        EXPECT_EQ(d.Drawings()[0].PixelHeight, 410);
        ASSERT_FALSE(d.Paragraphs.empty());
        bool drawing = false;
        for (const DocxRun& r : d.Paragraphs.back().Runs) drawing = drawing || r.IsDrawing;
        EXPECT_TRUE(drawing);
        EXPECT_EQ(d.Paragraphs.back().Text(), "");
    }
    static std::string Slot(int slot) { return VmMessage->SpcItemTexts[slot]; }
};

TEST_F(SpcWordExport, ThePistonRingItemAsLinesWithItsSubgroupsAndChart)
{
    OpenPistonRings();
    const DocxDocument d = Export();
    EXPECT_TRUE(d.Landscape);
    const Lines texts = Texts(d);
    ASSERT_EQ(texts.size(), 30u + 25u + 1u);
    const Lines header(texts.begin(), texts.begin() + 30);
    EXPECT_EQ(header, (Lines{"Name  Inspector 2007/3/5",
                             "Control Item Ring",
                             "Sampling Number 5",
                             "Standard Spec 74.000",
                             "Number of Data Set 125.000",
                             "Unqualified Number 0.000",
                             "Percentage 0.00%",
                             "Spec Uppter Limitation 74.050",
                             "Spec Lower Limitation 73.950",
                             "Positive Tolerance 0.050",
                             "Negative Tolerance -0.050",
                             "Max Value 74.017",
                             "Min Value 73.982",
                             "Average Value 73.998",
                             "X-R",
                             "CL X 74.001",
                             "UCL X 74.015",
                             "LCL X 73.988",
                             "CL R 0.023",
                             "UCL R 0.049",
                             "LCL R 0.000",
                             "Ca 0.024",
                             "Cp 1.668",
                             "CpK 1.629",
                             "PP 1.667",
                             "PPK 1.627",
                             "Degree of Accuracy " + Slot(42),
                             "Degree of Precision " + Slot(48),
                             "Manufacture Process Capability Index " + Slot(54),
                             "Serial Number\tSample1\t\tSample2\t\tSample3\t\tSample4\t\tSample5\t\tAverageValue X\t\tR "
                             "Distance"}));
    EXPECT_EQ(texts[30], "  1   74.030   74.002   74.019   73.992   74.008          74.010  0.038  ");
    EXPECT_EQ(texts[54], "  25   73.982   73.984   73.995   74.017   74.013          73.998  0.035  ");
    ExpectPictureLast(d);
    // The grades were written into the window's grade grid too.
    EXPECT_EQ(W().SpcDesbribeStrGd->Cells(1, 2).str(), Slot(54));
}

// One block of seven blanks for each position a subgroup size leaves empty
// up to six; the open values of the item appear nowhere.
TEST_F(SpcWordExport, SubgroupLinesPadShortSubgroupsAndLeaveTheOpenValuesOut)
{
    struct Case {
        int Size;
        std::vector<double> Values;
        Lines SubgroupLines;
    };
    const Case cases[] = {
        {5,
         {1.5, 1.25, 1.75, 1.0, 2.0, 1.5, 1.5, 1.5, 1.5, 1.5, 9.875, 8.125},
         {"  1   1.500   1.250   1.750   1.000   2.000          1.500  1.000  ",
          "  2   1.500   1.500   1.500   1.500   1.500          1.500  0.000  "}},
        {6,
         {1.5, 1.25, 1.75, 1.0, 2.0, 1.5},
         {"  1   1.500   1.250   1.750   1.000   2.000   1.500   1.500  1.000  "}},
        {2,
         {1.5, 1.25, 9.875},
         {"  1   1.500   1.250   " + std::string(4 * 7, ' ') + "1.375  0.250  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        W().Items.clear();
        ClearRecordedOpenedDocuments();
        Define(Item("Pin", c.Size, 1.5, 2.5, 0.5), c.Values);
        const DocxDocument d = Export();
        const Lines texts = Texts(d);
        ASSERT_EQ(texts.size(), 30u + c.SubgroupLines.size() + 1u);
        EXPECT_EQ(Lines(texts.begin() + 30, texts.end() - 1), c.SubgroupLines);
        for (const std::string& line : texts) {
            EXPECT_EQ(line.find("9.875"), std::string::npos) << line;
            EXPECT_EQ(line.find("8.125"), std::string::npos) << line;
        }
        ExpectPictureLast(d);
    }
}

TEST_F(SpcWordExport, WithoutAKindButtonDownTheLimitsFollowTheAverageAndReadZero)
{
    OpenPistonRings();
    W().SpcXRSBtn->SetAllowAllUp(true);
    W().SpcXRSBtn->SetDown(false);
    const Lines texts = Texts(Export());
    ASSERT_EQ(texts.size(), 29u + 25u + 1u);
    EXPECT_EQ(texts[13], "Average Value 73.998");
    EXPECT_EQ(Lines(texts.begin() + 14, texts.begin() + 20),
              (Lines{"CL X 0.000", "UCL X 0.000", "LCL X 0.000", "CL R 0.000", "UCL R 0.000", "LCL R 0.000"}));
}

// Three values of five, all out of limits: the figures of a subgroup and the
// indices are not there yet, so their lines end after the caption and no
// grade is given (not "0.000" and grade A beside 100 % unqualified).
TEST_F(SpcWordExport, AnItemWithoutACompleteSubgroupLeavesTheFiguresItHasNotEmpty)
{
    Define(Item("Pin", 5, 10, 10.05, 9.95), {10.2, 10.3, 10.25});
    ASSERT_TRUE(W().Items[0].Subgroups.empty());
    const Lines texts = Texts(Export());
    ASSERT_EQ(texts.size(), 30u + 1u);
    EXPECT_EQ(texts[6], "Percentage 100.00%");
    EXPECT_EQ(Lines(texts.begin() + 11, texts.begin() + 29),
              (Lines{"Max Value ", "Min Value ", "Average Value ", "X-R", "CL X ", "UCL X ", "LCL X ", "CL R ",
                     "UCL R ", "LCL R ", "Ca ", "Cp ", "CpK ", "PP ", "PPK ", "Degree of Accuracy ",
                     "Degree of Precision ", "Manufacture Process Capability Index "}));
    // The window's grade grid shows no grade either.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(W().SpcDesbribeStrGd->Cells(1, r).str(), "") << r;
}

TEST_F(SpcWordExport, WithoutItemsOnlyThePicture)
{
    const DocxDocument d = Export();
    EXPECT_TRUE(d.Landscape);
    for (const std::string& line : Texts(d)) EXPECT_EQ(line, "");
    ExpectPictureLast(d);
}

TEST_F(SpcWordExport, AChartPictureThatCannotBeWrittenEndsTheCommandBeforeWord)
{
    OpenPistonRings();
    std::filesystem::create_directory(folder.Home() + "Chart.bmp");
    FailOleCall(1);  // were Word started, its first call would fail
    EXPECT_THROW(W().SpcOutToWordSBtn->Click(), EFCreateError);
    EXPECT_TRUE(OpenedReports().empty());
    EXPECT_TRUE(folder.Files().empty());
}

TEST_F(SpcWordExport, PythonDocxReadsTheLinesAndTheChart)
{
    OpenPistonRings();
    W().SpcOutToWordSBtn->Click();
    std::string error;
    const QJsonObject doc = RunPythonReader(kPythonDocxReader, WrittenReport(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(doc["landscape"].toBool());
    EXPECT_EQ(doc["shapes"].toArray().size(), 1);
    const QJsonArray paragraphs = doc["paragraphs"].toArray();
    ASSERT_GE(paragraphs.size(), 31);
    EXPECT_EQ(paragraphs[1].toString(), "Control Item Ring");
    EXPECT_EQ(paragraphs[30].toString(), "  1   74.030   74.002   74.019   73.992   74.008          74.010  0.038  ");
}

// The same item to Word: python-docx reads the captions without figures.
TEST_F(SpcWordExport, PythonDocxReadsNoFiguresOfAnItemWithoutACompleteSubgroup)
{
    Define(Item("Pin", 5, 10, 10.05, 9.95), {10.2, 10.3, 10.25});
    W().SpcOutToWordSBtn->Click();
    std::string error;
    const QJsonObject doc = RunPythonReader(kPythonDocxReader, WrittenReport(), error);
    ASSERT_TRUE(error.empty()) << error;
    const QJsonArray paragraphs = doc["paragraphs"].toArray();
    ASSERT_GE(paragraphs.size(), 29);
    EXPECT_EQ(paragraphs[6].toString(), "Percentage 100.00%");
    EXPECT_EQ(paragraphs[11].toString(), "Max Value ");
    EXPECT_EQ(paragraphs[15].toString(), "CL X ");
    EXPECT_EQ(paragraphs[21].toString(), "Ca ");
    EXPECT_EQ(paragraphs[26].toString(), "Degree of Accuracy ");
}

}  // namespace
