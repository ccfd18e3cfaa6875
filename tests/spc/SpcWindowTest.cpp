// The SPC window: its form and controls, the item, analysis, grade and data
// grids, the item selection, the marked cells, the renumbering of element
// numbers, the language texts and the close handler.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QImage>
#include <QTableWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/CanvasCallLog.h"
#include "support/DravoHome.h"
#include "support/SpcItems.h"
#include "support/TempFolder.h"
#include "platform/vcl/Forms.h"
#include "SpcGrids.h"
#include "spc/SpcFm.h"
#include "texts/VmMessage.h"

namespace {

// Each test makes its window as the program does, in a program folder of its
// own, and leaves the global message table and the hand-over as it found them.
class SpcWindow : public ::testing::Test, public SpcItems {
public:
    // The window is not made here. The table and hand-over pointers are read by the member
    // initialisers, before a test can change them or a window can replace the table.
    SpcWindow() : home_(folder_.Path()) {}
    ~SpcWindow() override
    {
        // The window goes first, while the message table it put in use is still the global one.
        // The program folder outlives it as well, since members are destroyed after this body.
        window_.reset();
        VmMessage = savedTable_;
        SpcMainWindow = savedHandOver_;
    }

    // Makes the window on the first call, not with the fixture, because its constructor reads
    // surroundings a test may want to prepare: the message table, the hand-over and
    // "DravoPAR.ini". Such preparation has to come before the first Window(). Later calls return
    // the same window until window_ is reset, which is how the case tables below get a fresh one.
    TSpcFm& Window()
    {
        if (!window_)
            window_ = std::make_unique<TSpcFm>(nullptr);
        // The window has no owner, so window_ alone destroys it; references a test holds to it die
        // with window_.reset().
        return *window_;
    }

    // The grids as one text, for comparing before and after. The leading :: is needed, as this
    // member hides the free function of the same name and would otherwise be looked up first.
    std::string AllGrids() { return ::AllGrids(Window()); }

    // Reads one subgroup per line, numbers parted by white space. Blank lines are dropped, so the
    // vector's index counts subgroups and not file lines. A file that cannot be opened gives an
    // empty result, which shows up later as failing expectations rather than here.
    static std::vector<std::vector<double>> PistonRings()
    {
        std::ifstream in(std::string(DRAVO_TEST_DATA) + "/spc/piston-rings.txt");
        std::vector<std::vector<double>> rows;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream values(line);
            std::vector<double> row;
            // Ends at the line's end or at the first token that is no number; what follows such a
            // token on that line is ignored.
            for (double v; values >> v;) row.push_back(v);
            if (!row.empty()) rows.push_back(row);
        }
        return rows;
    }

    // The textbook's piston-ring item: 74.000 +- 0.05, subgroups of 5.
    int DefinePistonRings()
    {
        // The rows are joined into one run of values, because an item forms its subgroups itself
        // from its size: 125 values at size 5 become 25 subgroups again, in the order of the
        // lines.
        std::vector<double> values;
        for (const auto& row : PistonRings()) values.insert(values.end(), row.begin(), row.end());
        TSpcFm& w = Window();
        const int i = Define(w, Item("Piston", 5, 74.000, 74.050, 73.950), values);
        // The grids are filled again from the finished item. FillDataGrid in particular builds the
        // rows and MarkedCells in one pass, whereas values added one at a time append marks again
        // for an open row.
        w.FillStatistics(i);
        w.FillDataGrid(w.Items[static_cast<size_t>(i)]);
        w.ShowObjectRow(i);
        return i;
    }

    // Must stay declared before home_, whose initialiser takes its path: members are built in the
    // order of declaration. Destruction runs the other way, so the folder is the last of these to
    // go.
    TempFolder folder_;
    DravoHome home_;
    TVmMessage* const savedTable_ = VmMessage;
    const TSpcMainWindow savedHandOver_ = SpcMainWindow;
    std::unique_ptr<TSpcFm> window_;
};

// --- The form ----------------------------------------------------------------------------

TEST_F(SpcWindow, IsACentredToolWindowOnTopWithAFixedBorderThatHoldsItsCharts)
{
    TSpcFm& w = Window();
    EXPECT_EQ(w.Caption(), "SPC Statistic");
    EXPECT_EQ(w.FormStyle(), fsStayOnTop);
    EXPECT_EQ(w.Position(), poScreenCenter);
    EXPECT_EQ(w.BorderStyle(), bsToolWindow);
    EXPECT_EQ(w.Width(), 800);
    EXPECT_EQ(w.Height(), 670);
    // Everything the window holds lies within it.
    for (TControl* c : std::initializer_list<TControl*>{w.PageControl1, w.SpcObjectStrGd, w.SpcToolPanel}) {
        // Right and bottom edges are measured against the form's own width and height, so a
        // control may end exactly at 800 or 670 but not beyond.
        EXPECT_LE(c->Left() + c->Width(), w.Width()) << c->Name();
        EXPECT_LE(c->Top() + c->Height(), w.Height()) << c->Name();
    }
}

// Checks the buttons from two sides: each listed name is looked up and compared, then the form's
// components are counted back, so a missing button and an additional one both fail.
TEST_F(SpcWindow, ToolBarHasSeventeenFlatButtonsInOrderWithTheirStates)
{
    struct Expected {
        const char* Name;
        bool Visible;
        bool Enabled;
        int Group;
    };
    const Expected buttons[] = {
        {"SpcClearSBtn", true, true, 0},     {"SpcOpenFileSBtn", true, true, 0},  {"SpcSaveFileSBtn", true, true, 0},
        {"SpcOutToExcelSBtn", true, true, 0}, {"SpeedButton2", false, true, 0},    {"SpcOutToWordSBtn", true, true, 0},
        {"SpeedButton4", true, true, 0},     {"SpeedButton5", true, true, 0},     {"SpcXRSBtn", true, true, 1},
        {"SpcXmRSBtn", true, true, 1},       {"SpcXRmSBtn", true, true, 1},       {"SpcXSSBtn", true, true, 1},
        {"Btn_SPChistogram", false, true, 1}, {"Btn_MicroVUSPC", false, true, 0}, {"Btn_GC", true, true, 0},
        {"SpeedButton3", false, false, 0},   {"SpeedButton1", true, false, 0},
    };
    TSpcFm& w = Window();
    // Below any valid start, so that a first button at Left 0 still passes the strictly rising
    // check. That check also proves that no two entries name the same button.
    int previousLeft = -1;
    int count = 0;
    for (const Expected& e : buttons) {
        // Null when the name is missing as well as when the component is of another class; the
        // ASSERT below ends the test before the pointer is used.
        auto* b = dynamic_cast<TSpeedButton*>(w.FindComponent(e.Name));
        ASSERT_NE(b, nullptr) << e.Name;
        EXPECT_EQ(b->Parent(), w.SpcToolPanel) << e.Name;
        EXPECT_TRUE(b->Flat()) << e.Name;
        EXPECT_EQ(b->Width(), 32) << e.Name;
        EXPECT_EQ(b->Height(), 32) << e.Name;
        EXPECT_EQ(b->Visible(), e.Visible) << e.Name;
        EXPECT_EQ(b->Enabled(), e.Enabled) << e.Name;
        EXPECT_EQ(b->GroupIndex(), e.Group) << e.Name;
        EXPECT_GT(b->Left(), previousLeft) << e.Name;
        previousLeft = b->Left();
        ++count;
    }
    // The count stands at 17 here and each speed button of the form takes one off. Zero means the
    // table is complete; a negative count means the form has buttons the table does not list.
    for (int i = 0; i < w.ComponentCount(); ++i)
        if (dynamic_cast<TSpeedButton*>(w.Components(i))) --count;
    EXPECT_EQ(count, 0) << "the tool bar has other speed buttons";
    // The report button's caption: three capital letters.
    const std::string caption = w.SpeedButton3->Caption().str();
    ASSERT_EQ(caption.size(), 3u);
    for (char c : caption) EXPECT_TRUE(c >= 'A' && c <= 'Z') << caption;
    // X-R starts down; pressing another kind releases it, the histogram too.
    EXPECT_TRUE(w.SpcXRSBtn->Down());
    // The histogram button shares group 1 with the chart kinds, so setting it down releases X-R
    // although the button itself is hidden.
    w.Btn_SPChistogram->SetDown(true);
    EXPECT_FALSE(w.SpcXRSBtn->Down());
}

TEST_F(SpcWindow, SheetsGridsMenuAndDialogsAreLaidOutAsTheFormGivesThem)
{
    TSpcFm& w = Window();
    ASSERT_EQ(w.PageControl1->PageCount(), 3);
    EXPECT_EQ(w.PageControl1->Pages(0), w.AnalysisTbSht);
    EXPECT_EQ(w.PageControl1->Pages(1), w.GraphTbSht);
    EXPECT_EQ(w.PageControl1->Pages(2), w.DataTbSht);
    EXPECT_EQ(w.AnalysisTbSht->Caption(), "Analysis");
    EXPECT_EQ(w.GraphTbSht->Caption(), "Graph");
    EXPECT_EQ(w.DataTbSht->Caption(), "Data Sheet");

    // Fixed stands for the fixed columns and the fixed rows alike, as the two agree in these
    // grids. A ColWidth of -1 skips the width check for the grid whose columns differ; its second
    // column is checked on its own below.
    struct GridShape {
        TStringGrid* Grid;
        TWinControl* Parent;
        int Cols, Rows, Fixed, ColWidth;
    };
    const GridShape grids[] = {
        {w.SpcAnalysisStrGd, w.AnalysisTbSht, 6, 10, 0, 129},
        {w.SpcDesbribeStrGd, w.AnalysisTbSht, 2, 4, 0, -1},
        {w.SpcDataStrGd, w.DataTbSht, 9, 2048, 1, 83},
        {w.SpcObjectStrGd, &w, 6, 2048, 0, 127},
    };
    for (const GridShape& g : grids) {
        SCOPED_TRACE(g.Grid->Name().str());
        EXPECT_EQ(g.Grid->Parent(), g.Parent);
        EXPECT_EQ(g.Grid->ColCount(), g.Cols);
        EXPECT_EQ(g.Grid->RowCount(), g.Rows);
        EXPECT_EQ(g.Grid->FixedCols(), g.Fixed);
        EXPECT_EQ(g.Grid->FixedRows(), g.Fixed);
        if (g.ColWidth > 0) {
            for (int c = 0; c < g.Cols; ++c) EXPECT_EQ(g.Grid->ColWidths(c), g.ColWidth) << c;
        }
    }
    EXPECT_EQ(w.SpcDataStrGd->DefaultRowHeight(), 24);
    EXPECT_EQ(w.SpcDesbribeStrGd->ColWidths(1), 3000);
    for (TChart* chart : {w.Chart1, w.Chart2, w.Chart3, w.Chart4, w.Chart5}) {
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Parent(), w.GraphTbSht);
    }

    ASSERT_EQ(w.XPopupMenu->Items()->Count(), 4);
    const char* captions[] = {"FullView", "3DView", "2DView", "Back"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.XPopupMenu->Items()->Items(i)->Caption(), captions[i]);
        // "Back", the fourth entry, is there from the start but hidden; the three views before it
        // are visible.
        EXPECT_EQ(w.XPopupMenu->Items()->Items(i)->Visible(), i < 3) << captions[i];
    }
    EXPECT_EQ(w.SpcOpenDialog1->Filter(), "Spc Files(*.spf)|*.spf|All Files(*.*)|*.*");
    EXPECT_NE(w.SpcSaveDialog1, nullptr);
    EXPECT_NE(w.SPCMicroVUTXT, nullptr);
}

TEST_F(SpcWindow, StartsWithCaptionsCountersAndTheChartFile)
{
    TSpcFm& w = Window();
    EXPECT_EQ(Row(w.SpcObjectStrGd, 0, 0, 5),
              (std::vector<std::string>{"Serial Number", "Control Item", "Standard Spec", "Number of Data Set",
                                        "Unqualified Number", "Percentage"}));
    EXPECT_EQ(Row(w.SpcDataStrGd, 0, 0, 8),
              (std::vector<std::string>{"Serial Number", "Sample1", "Sample2", "Sample3", "Sample4", "Sample5",
                                        "Sample6", "Average Value X", "R Distance"}));
    EXPECT_EQ(Row(w.SpcAnalysisStrGd, 1, 0, 5),
              (std::vector<std::string>{"Standard Spec", "", "Spec Uppter Limitation", "", "Spec Lower Limitation", ""}));
    // Row 4 has neither captions nor figures and parts the subgroup's figures in row 3 from the
    // control limits that begin in row 5.
    EXPECT_EQ(Row(w.SpcAnalysisStrGd, 4, 0, 5), std::vector<std::string>(6, ""));
    EXPECT_EQ(Row(w.SpcAnalysisStrGd, 8, 0, 5), (std::vector<std::string>{"PP", "", "PPK", "", "", ""}));
    EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 0, 2), "Manufacture Process Capability Index");
    EXPECT_EQ(w.PointCounter, 0);
    EXPECT_EQ(w.LastSubgroup, 0);
    EXPECT_EQ(w.CurrentItem, 0);
    EXPECT_EQ(w.ChartFile.str(), folder_.Path() + "Chart.bmp");
    EXPECT_TRUE(w.ReportText.IsEmpty());
    EXPECT_FALSE(w.WorkStatistic.OverallCapability);
}

// --- The message table ------------------------------------------------------------------

TEST_F(SpcWindow, PutsANewEnglishTableInUseAndKeepsTheOneItReplaces)
{
    TVmMessage chinese(TVmMessage::TraditionalChinese);
    // Has to be set before Window(), whose constructor swaps the global pointer. Only then is this
    // the table being replaced.
    VmMessage = &chinese;
    Window();
    ASSERT_NE(VmMessage, &chinese);
    EXPECT_EQ(VmMessage->Language, TVmMessage::English);
    EXPECT_EQ(VmMessage->SpcTexts[0], "SPC Statistic");
    EXPECT_EQ(VmMessage->DroFormat, "0.000");
    // Compared with a newly made table, so that a window relabelling the old table instead of
    // using its own would show.
    EXPECT_EQ(chinese.SpcTexts[0], TVmMessage(TVmMessage::TraditionalChinese).SpcTexts[0]);

    // A second window puts yet another table in use; the first one's table
    // stays readable.
    TVmMessage* first = VmMessage;
    // A format other than the default "0.000" serves as a marker: had the second window reset or
    // reused this table, the marker would be gone.
    first->DroFormat = "0.0";
    TSpcFm second(nullptr);
    EXPECT_NE(VmMessage, first);
    EXPECT_EQ(first->DroFormat, "0.0");
    EXPECT_EQ(first->SpcTexts[14], "Data Sheet");
}

// --- The piston rings ---------------------------------------------------------------------

TEST_F(SpcWindow, PistonRingsShowTheirLimitsIndicesAndGrades)
{
    // Follows one known data set through the four grids. The figures are compared as displayed, so
    // they cover the calculation, the cell each figure goes to and the display format together.
    const int i = DefinePistonRings();
    TSpcFm& w = Window();
    const TStringGrid* g = w.SpcAnalysisStrGd;
    EXPECT_EQ(Row(g, 0, 0, 3), (std::vector<std::string>{"Control Item", "Piston", "Sampling Number", "5"}));
    EXPECT_EQ(Row(g, 1, 1, 5), (std::vector<std::string>{"74.000", "Spec Uppter Limitation", "74.050",
                                                           "Spec Lower Limitation", "73.950"}));
    // Row 2 holds the distance of the limits from the nominal: 74.050 - 74.000 = 0.050 and 73.950
    // - 74.000 = -0.050.
    EXPECT_EQ(Cell(g, 1, 2), "0.050");
    EXPECT_EQ(Cell(g, 3, 2), "-0.050");
    // The newest subgroup: 73.982 73.984 73.995 74.017 74.013.
    EXPECT_EQ(Cell(g, 1, 3), "74.017");
    EXPECT_EQ(Cell(g, 3, 3), "73.982");
    // The mean of the five values listed above: 369.991 / 5 = 73.9982, shown as 73.998.
    EXPECT_EQ(Cell(g, 5, 3), "73.998");
    // These agree with the usual X-R factors for subgroups of 5: 0.577 times the mean range of
    // 0.023 is about 0.013 on either side of the centre, and 2.114 times it gives the 0.049 of UCL
    // R in the next row. The cells are rounded from full values, so recomputing from the shown
    // digits can be off by one in the last place.
    EXPECT_EQ(Row(g, 5, 0, 5), (std::vector<std::string>{"CL X", "74.001", "UCL X", "74.015", "LCL X", "73.988"}));
    EXPECT_EQ(Row(g, 6, 0, 5), (std::vector<std::string>{"CL R", "0.023", "UCL R", "0.049", "LCL R", "0.000"}));
    // Ca is the mean's distance from the nominal over half the tolerance, about 0.0012 / 0.05 =
    // 0.024. CpK is Cp lessened by that share: 1.668 x (1 - 0.0235) = 1.629.
    EXPECT_EQ(Row(g, 7, 0, 5), (std::vector<std::string>{"Ca", "0.024", "Cp", "1.668", "CpK", "1.629"}));
    EXPECT_EQ(Row(g, 8, 0, 3), (std::vector<std::string>{"PP", "1.667", "PPK", "1.627"}));

    const TStringGrid* grades = w.SpcDesbribeStrGd;
    // A Ca of 0.024 lies within the 0.0625 bound of the best grade. The Cp of 1.668 just misses
    // 1.67 and so falls to Degree B: the bound is compared with the value itself, not with one
    // rounded to two decimals.
    EXPECT_EQ(Cell(grades, 1, 0), "Degree A: Process Stable, Please Continue.");
    EXPECT_EQ(Cell(grades, 1, 1), "Degree B: Process Stable. Can Reduce Tolerance To Improve To Degree A And Produce "
                                  "Higher Quality Products.");
    EXPECT_EQ(Cell(grades, 1, 2), "Degree B: Situation Desirable, However, Can Consider Improve to Degree A.");

    // The running individuals limits of the newest subgroup's fifth value.
    w.SpcXRmSBtn->SetDown(true);
    // The limit rows depend on the button that is down at the time of the fill, so the grid is
    // filled again after SetDown. Rows 5 and 6 change their figures.
    w.FillStatistics(i);
    EXPECT_EQ(Row(g, 5, 1, 5), (std::vector<std::string>{"74.001", "UCL X", "74.015", "LCL X", "73.987"}));
    EXPECT_EQ(Row(g, 6, 1, 5), (std::vector<std::string>{"0.011", "UCL R", "0.023", "LCL R", "0.000"}));

    EXPECT_EQ(Row(w.SpcObjectStrGd, 1, 0, 5),
              (std::vector<std::string>{"1", "Piston", "74.000", "125", "0", "0.00%"}));
    // The first subgroup: 370.051 / 5 = 74.0102 for the mean and 74.030 - 73.992 = 0.038 for the
    // range. Column 6 stays empty, since a subgroup of 5 has no sixth sample.
    EXPECT_EQ(Row(w.SpcDataStrGd, 1, 0, 8), (std::vector<std::string>{"1", "74.030", "74.002", "74.019", "73.992",
                                                                      "74.008", "", "74.010", "0.038"}));
    EXPECT_EQ(Row(w.SpcDataStrGd, 25, 0, 8), (std::vector<std::string>{"25", "73.982", "73.984", "73.995", "74.017",
                                                                       "74.013", "", "73.998", "0.035"}));
    // 125 values at size 5 end in row 25, with no open subgroup after it.
    EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 26), "");
    EXPECT_TRUE(w.MarkedCells.empty());
}

// Compares the displayed limits with the statistic they should come from, kind by kind, so that a
// button wired to another kind's limits fails.
TEST_F(SpcWindow, LimitRowsFollowTheKindButtonThatIsDown)
{
    const int i = DefinePistonRings();
    TSpcFm& w = Window();
    // Refers into the item's own storage. No item or value may be added while the table below is
    // in use, as that could move the subgroup.
    const TSpcBasicStatistic& newest = w.Items[0].Subgroups.back();
    struct Kind {
        TSpeedButton* Button;
        const TSpcLimits& Limits;
    };
    // A default-made object stands for the histogram, which has no control limits of its own to
    // show.
    const TSpcLimits none;
    const Kind kinds[] = {{w.SpcXRSBtn, newest.LimitsXR},
                          {w.SpcXmRSBtn, newest.LimitsXmR},
                          {w.SpcXRmSBtn, newest.PointLimits[4]},
                          {w.SpcXSSBtn, newest.LimitsXS},
                          {w.Btn_SPChistogram, none}};
    std::vector<std::vector<std::string>> shown;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.Button->Name().str());
        k.Button->SetDown(true);
        w.FillStatistics(i);
        const double expected[] = {k.Limits.CLX, k.Limits.UCLX, k.Limits.LCLX, k.Limits.CLR, k.Limits.UCLR, k.Limits.LCLR};
        std::vector<std::string> cells;
        for (int j = 0; j < 6; ++j) {
            // Turns 0 to 5 into the value cells, which sit to the right of their captions: 0, 1, 2
            // give columns 1, 3, 5 of row 5 and 3, 4, 5 the same columns of row 6. For j = 4 that
            // is column 3, row 6, the UCL R.
            cells.push_back(Cell(w.SpcAnalysisStrGd, 1 + 2 * (j % 3), 5 + j / 3));
            EXPECT_EQ(cells.back(), FormatFloat("0.000", expected[j]).str()) << j;
        }
        // Kept for the comparison in pairs below, which fails if two buttons lead to the same six
        // cells even where both match their expected limits.
        shown.push_back(cells);
    }
    // Each kind shows limits of its own.
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) EXPECT_NE(shown[a], shown[b]) << a << " " << b;
}

// --- The grids' edge cases ----------------------------------------------------------------

TEST_F(SpcWindow, GridEdgeCases)
{
    // Each case runs on a fresh window, made after "DravoPAR.ini" is written
    // with the case's text (none without one).
    struct Case {
        const char* Name;
        std::function<void(SpcWindow&, TSpcFm&)> Run;
        const char* Ini = nullptr;
    };
    const Case cases[] = {
        {"no items: nothing changes",
         [](SpcWindow& t, TSpcFm& w) {
             // A snapshot of the grids with nothing but captions; the calls that follow name item
             // 0 or row 1, which do not exist yet, and must leave it as it is.
             const std::string before = t.AllGrids();
             w.ShowObjectRow(0);
             w.ShowNewSample();
             w.FillStatistics(0);
             bool select = true;
             w.SpcObjectStrGdSelectCell(w.SpcObjectStrGd, 1, 1, select);
             w.SpcObjectStrGd->ClickCell(2, 1);
             EXPECT_EQ(t.AllGrids(), before);
             EXPECT_EQ(w.CurrentItem, 0);
         }},
        {"size 5: the open row shows its number and values, the completed row its mean and range",
         [](SpcWindow&, TSpcFm& w) {
             // Eight values at size 5 make one complete subgroup and three open values. The
             // completed row ends in mean 10.3 and range 10.5 - 10.1 = 0.4, while the open row has
             // neither.
             Define(w, Item("A", 5, 10, 11, 9), {10.1, 10.2, 10.3, 10.4, 10.5, 9.6, 9.7, 9.8});
             EXPECT_EQ(Row(w.SpcDataStrGd, 2, 0, 8),
                       (std::vector<std::string>{"2", "9.600", "9.700", "9.800", "", "", "", "", ""}));
             EXPECT_EQ(Row(w.SpcDataStrGd, 1, 0, 8), (std::vector<std::string>{"1", "10.100", "10.200", "10.300",
                                                                               "10.400", "10.500", "", "10.300",
                                                                               "0.400"}));
             // The two samples complete row 2: 49.6 / 5 = 9.92 for the mean and 10.6 - 9.6 = 1.0
             // for the range. No number may appear in row 3 until a value goes there.
             AddSample(w, 0, 9.9);
             AddSample(w, 0, 10.6);
             EXPECT_EQ(Row(w.SpcDataStrGd, 2, 0, 8), (std::vector<std::string>{"2", "9.600", "9.700", "9.800", "9.900",
                                                                               "10.600", "", "9.920", "1.000"}));
             EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 3), "");
         }},
        {"size 1: every value fills a row",
         [](SpcWindow&, TSpcFm& w) {
             // At size 1 a single value completes its subgroup, so it is its own mean and the
             // range is 0.
             Define(w, Item("A", 1, 10, 11, 9), {10.25, 9.5});
             for (int r : {1, 2}) {
                 const std::string v = r == 1 ? "10.250" : "9.500";
                 EXPECT_EQ(Row(w.SpcDataStrGd, r, 0, 8),
                           (std::vector<std::string>{std::to_string(r), v, "", "", "", "", "", v, "0.000"}));
             }
         }},
        {"a value on the upper limit is inside, one just above is marked",
         [](SpcWindow&, TSpcFm& w) {
             // The limits belong to the tolerance: 11.0 and 9.0 pass, 11.0001 and 8.9999 do not.
             // The second value is marked when it arrives and again with the third and the fourth,
             // which gives {2, 1} three times before {4, 1}.
             Define(w, Item("A", 5, 10, 11, 9), {11.0, 11.0001, 9.0, 8.9999});
             EXPECT_EQ(w.MarkedCells, (std::vector<TColRow>{{2, 1}, {2, 1}, {2, 1}, {4, 1}}))
                 << "each new value marks the open row's values again";
             // A full fill starts the list anew, leaving one mark for each cell. The count of 2
             // below is of values out of limits and does not follow the repeated marks.
             w.FillDataGrid(w.Items[0]);
             EXPECT_EQ(w.MarkedCells, (std::vector<TColRow>{{2, 1}, {4, 1}}));
             EXPECT_EQ(w.Items[0].OutOfLimitCount, 2);
         }},
        {"1 of 3 out of limits",
         [](SpcWindow&, TSpcFm& w) {
             Define(w, Item("A", 5, 10, 11, 9), {10, 12, 10});
             EXPECT_EQ(Row(w.SpcObjectStrGd, 1, 0, 5),
                       (std::vector<std::string>{"1", "A", "10.000", "3", "1", "33.33%"}));
         }},
        {"grade bounds",
         [](SpcWindow&, TSpcFm& w) {
             // The grade goes by the size of Ca without its sign, and a bound belongs to the
             // better grade: 0.0625 still gets text 42, 0.0626 gets text 43.
             EXPECT_EQ(w.ShowCaGrade(0.0625).str(), VmMessage->SpcItemTexts[42]);
             EXPECT_EQ(w.ShowCaGrade(-0.0625).str(), VmMessage->SpcItemTexts[42]);
             EXPECT_EQ(w.ShowCaGrade(0.0626).str(), VmMessage->SpcItemTexts[43]);
             EXPECT_EQ(w.ShowCaGrade(0.75).str(), VmMessage->SpcItemTexts[46]);
             EXPECT_EQ(w.ShowCpGrade(1.33).str(), VmMessage->SpcItemTexts[48]);
             EXPECT_EQ(w.ShowCpGrade(1.67).str(), VmMessage->SpcItemTexts[47]);
             // Zero is the lowest Cp that still gets a grade. Below it the function returns an
             // empty text and also empties the cell, so that no earlier grade remains beside the
             // new figures.
             EXPECT_EQ(w.ShowCpGrade(0).str(), VmMessage->SpcItemTexts[51]);
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 1), VmMessage->SpcItemTexts[51]);
             EXPECT_EQ(w.ShowCpGrade(-0.5), "");
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 1), "") << "the grade of the item shown before stays";
             // Unlike Cp, a negative Cpk is graded: it arises in ordinary use when the mean lies
             // outside the limits.
             EXPECT_EQ(w.ShowCpkGrade(-0.5).str(), VmMessage->SpcItemTexts[57]);
             EXPECT_EQ(w.ShowCpkGrade(0.67).str(), VmMessage->SpcItemTexts[56]);
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 2), VmMessage->SpcItemTexts[56]);
             // The three grades have rows of their own, so the Ca grade from the 0.75 above is
             // still in row 0 after the Cp and Cpk calls.
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 0), VmMessage->SpcItemTexts[46]);
         }},
        {"an item with its limits swapped shows no Cp grade",
         [](SpcWindow&, TSpcFm& w) {
             Define(w, Item("A", 2, 10, 11, 9), {10.0, 10.2});
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 1), VmMessage->SpcItemTexts[47]);
             // With 9 as upper and 11 as lower limit the tolerance is -2, which makes Cp negative;
             // the grade of item "A" must then leave the cell.
             Define(w, Item("B", 2, 10, 9, 11), {10.0, 10.2});
             EXPECT_LT(w.Items[1].Cp, 0);
             EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, 1), "");
         }},
        {"indexes outside the items change nothing",
         [](SpcWindow& t, TSpcFm& w) {
             // With a single item only index 0 is valid, so -1 and 1 test both sides of the range.
             // CurrentItem is set directly below, since a click could not bring it there. Grid row
             // 2 has no item behind it and row 0 holds the captions.
             Define(w, Item("A", 2, 10, 11, 9), {10.0, 10.2});
             const std::string before = t.AllGrids();
             w.ShowObjectRow(-1);
             w.ShowObjectRow(1);
             w.FillStatistics(-1);
             w.FillStatistics(1);
             w.CurrentItem = 5;
             w.ShowNewSample();
             w.CurrentItem = -1;
             w.ShowNewSample();
             w.SpcObjectStrGd->ClickCell(0, 2);
             w.SpcObjectStrGd->ClickCell(0, 0);
             EXPECT_EQ(t.AllGrids(), before);
         }},
        {"rows past the data grid are counted, not written",
         [](SpcWindow&, TSpcFm& w) {
             // AddValue and push_back fill the item without touching the grids, so what is found
             // afterwards was written by the one FillDataGrid call.
             TSpcStatistic item = Item("A", 1, 10, 11, 9);
             for (int v = 0; v < 2050; ++v) item.AddValue(v % 2 ? 12.0 : 10.0);
             w.Items.push_back(item);
             w.FillDataGrid(w.Items[0]);
             // The odd half of the 2050 values is 12.0 and lies above the limit, 1025 in all,
             // including those beyond the grid. The grid has 2048 rows with the captions, so its
             // last row shows value 2047. That one is 10.0 and inside, which is why the last mark
             // is in row 2046.
             EXPECT_EQ(w.Items[0].OutOfLimitCount, 1025);
             EXPECT_DOUBLE_EQ(w.Items[0].OutRatio, 1025.0 / 2050);
             EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 2047), "2047");
             EXPECT_EQ(w.MarkedCells.back(), (TColRow{1, 2046}));
         }},
        {"Plus 1: an item defined afterwards computes after every value",
         [](SpcWindow&, TSpcFm& w) {
             // Defined from the work item, as the main window does.
             TSpcStatistic& work = w.WorkStatistic;
             work.Name = "A";
             work.SubgroupSize = 5;
             work.Nominal = 10;
             work.UpperLimit = 11;
             work.LowerLimit = 9;
             EXPECT_FALSE(work.AddValue(10.1));
             // Stores a copy with the setting the window took from the file. The work item can
             // therefore be reset afterwards without the stored item losing its value or its
             // setting.
             w.Items.push_back(work);
             w.ShowObjectRow(0);
             w.ShowNewSample();
             work.Reset();
             AddSample(w, 0, 10.3);
             // The mean of 10.1 and 10.3 is 10.2, and (10.2 - 10) / 1 = 0.200. The next figure is
             // the tolerance over six standard deviations: 2 / (6 x 0.1414) = 2.357. Had the first
             // value been lost, there would be no spread to divide by.
             EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 7), "0.200") << "Ca of the mean of both values";
             EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 3, 7), "2.357") << "Cp of both values";
             EXPECT_TRUE(w.WorkStatistic.OverallCapability) << "Reset keeps the setting";
         },
         "[Plus]\nPlus=1\n"},
        {"Plus 0: capability from complete subgroups only",
         [](SpcWindow&, TSpcFm& w) {
             TSpcStatistic& work = w.WorkStatistic;
             work.SubgroupSize = 5;
             work.UpperLimit = 11;
             work.LowerLimit = 9;
             w.Items.push_back(work);
             AddSample(w, 0, 10.1);
             AddSample(w, 0, 10.3);
             // Two of five values do not complete a subgroup, and with the setting off nothing
             // else yields a Cp, so the cell stays empty where the case above shows 2.357.
             EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 3, 7), "") << "no statistics before a subgroup completes";
         },
         "[Plus]\nPlus=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old window goes and the file is settled before Window() makes the next one, because
        // the setting is read while the window is constructed. Removing the file first keeps one
        // case's setting out of the next.
        window_.reset();
        std::filesystem::remove(folder_ / "DravoPAR.ini");
        if (c.Ini)
            TempFolder::Write(folder_ / "DravoPAR.ini", c.Ini);
        c.Run(*this, Window());
    }
}

// The analysis grid shows a figure only once the item has it: the extremes,
// mean and control limits of a complete subgroup, the indices from the
// second value on after a complete subgroup (or after any value with the
// capability from all values); what it does not have yet stays empty, with
// no grade, also after another item's figures and grades were shown.
TEST_F(SpcWindow, FiguresAnItemDoesNotHaveYetStayEmptyAndGetNoGrade)
{
    // N is the subgroup size, Overall the capability from all values. The last two members say
    // which figures may be shown. They differ for one value of size 1, which completes a subgroup
    // but has no spread for the indices, and for three open values with Overall set, where it is
    // the other way round.
    const struct Case {
        const char* Name;
        int N;
        bool Overall;
        std::vector<double> Values;
        bool HasSubgroup;
        bool HasIndices;
    } cases[] = {
        {"three of five, every one out", 5, false, {12.0, 12.5, 13.0}, false, false},
        {"one value of size 1", 1, false, {10.2}, true, false},
        {"two values of size 1", 1, false, {10.2, 9.9}, true, true},
        {"one complete subgroup of two", 2, false, {10.0, 10.2}, true, true},
        {"one value, capability from all values", 5, true, {10.1}, false, false},
        {"three of five, capability from all values", 5, true, {10.1, 10.3, 10.2}, false, true},
    };
    // Max, Min, Average; the X and R limits; Ca, Cp, Cpk, Pp, Ppk.
    const std::vector<std::pair<int, int>> subgroupCells = {{1, 3}, {3, 3}, {5, 3}, {1, 5}, {3, 5},
                                                           {5, 5}, {1, 6}, {3, 6}, {5, 6}};
    // Ca, Cp and CpK stand in row 7, PP and PPK in row 8, so the last pair ends at column 3.
    const std::vector<std::pair<int, int>> indexCells = {{1, 7}, {3, 7}, {5, 7}, {1, 8}, {3, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window_.reset();
        TSpcFm& w = Window();
        // An item with every figure and grade shown first.
        Define(w, Item("Full", 2, 10, 11, 9), {10.0, 10.2, 10.1, 9.9});
        // OverallCapability is set before Define adds the values, so the setting is in force from
        // the first one on.
        TSpcStatistic item = Item("A", c.N, 10, 11, 9);
        item.OverallCapability = c.Overall;
        Define(w, item, c.Values);
        for (TSpeedButton* kind : {w.SpcXRSBtn, w.SpcXRmSBtn, w.SpcXSSBtn}) {
            SCOPED_TRACE(kind->Name().str());
            // Row 1 brings back the full item's figures and grades before each kind, so the empty
            // cells found after the second click were truly emptied. The ASSERT in between makes
            // sure there was a grade to remove.
            w.SpcObjectStrGd->ClickCell(0, 1);
            ASSERT_NE(Cell(w.SpcDesbribeStrGd, 1, 0), "");
            w.SpcObjectStrGd->ClickCell(0, 2);
            ASSERT_EQ(w.CurrentItem, 1);
            kind->MouseClick(1, 1);
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "A");
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 3, 1), "11.000");
            for (const auto& [col, row] : subgroupCells)
                EXPECT_EQ(Cell(w.SpcAnalysisStrGd, col, row).empty(), !c.HasSubgroup) << col << "," << row;
            for (const auto& [col, row] : indexCells)
                EXPECT_EQ(Cell(w.SpcAnalysisStrGd, col, row).empty(), !c.HasIndices) << col << "," << row;
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 1, row).empty(), !c.HasIndices) << row;
        }
        // Without a complete subgroup the vector is empty and back() would be undefined, hence the
        // condition.
        if (c.HasSubgroup) {
            EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 3), FormatFloat("0.000", w.Items[1].Subgroups.back().Max).str());
        }
    }
    // Every value out and no grade: not "Degree A" beside 100 %.
    window_.reset();
    // All three values are above 11 but the subgroup of 5 is still open: the item grid can already
    // tell the share, while the analysis has nothing to grade.
    Define(Window(), Item("A", 5, 10, 11, 9), {12.0, 12.5, 13.0});
    Window().SpcObjectStrGd->ClickCell(0, 1);
    EXPECT_EQ(Cell(Window().SpcObjectStrGd, 5, 1), "100.00%");
    EXPECT_EQ(Cell(Window().SpcDesbribeStrGd, 1, 0), "");
}

// An item made in memory whose control limits overflow (no file holds one:
// reading refuses it) is drawn without an exception: the limit lines stay
// where the value that cannot be rounded puts them, their labels tell it.
TEST_F(SpcWindow, ControlLimitsBeyondTheRangeOfDoublesDrawWithoutAnException)
{
    TSpcFm& w = Window();
    // 1e308 + 1e308 is beyond the largest double of about 1.8e308, so the first subgroup's sum
    // becomes infinite and the centre line with it. The limits of 1.7e308 keep the values
    // themselves within the tolerance. The ASSERT below confirms the overflow before the drawing
    // is tried.
    Define(w, Item("Far", 2, 0, 1.7e308, -1.7e308), {1e308, 1e308, 1.0, 2.0});
    ASSERT_FALSE(std::isfinite(w.Items[0].Subgroups.back().LimitsXR.CLX));
    EXPECT_NO_THROW(w.SpcObjectStrGd->ClickCell(0, 1));
    EXPECT_TRUE(w.CLXChartShape->Active());
    const TStringList* label = w.CLXChartShape->Text();
    EXPECT_EQ(label->Strings(label->Count() - 1).str(), "CLX:INF");
    // Pressing another kind draws again from the limits of that kind, a path the click on the item
    // row did not take.
    EXPECT_NO_THROW(w.SpcXRmSBtn->MouseClick(1, 1));
}

TEST_F(SpcWindow, PlusSettingOfTheMachineParameterFile)
{
    struct Case {
        const char* Name;
        const char* Content;  // nullptr: no file; "<folder>": a folder of that name
        bool Overall;
    };
    // A number other than 0 turns the setting on, as 7 does. Section and key are found whatever
    // their case, and a text that is no number counts as off, like a missing file or section.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"Plus 1", "[Plus]\nPlus=1\n", true},
        {"Plus 0", "[Plus]\nPlus=0\n", false},
        {"Plus 7", "[plus]\nPLUS=7\n", true},
        {"no number", "[Plus]\nPlus=yes\n", false},
        {"another section", "[Other]\nPlus=1\n", false},
        {"unreadable", "<folder>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window_.reset();
        const std::string file = folder_ / "DravoPAR.ini";
        // remove_all and not remove, because the path may be a folder. It does not mind a missing
        // path either.
        std::filesystem::remove_all(file);
        // The null test has to come first, since a std::string cannot be made from a null pointer.
        if (c.Content && std::string(c.Content) == "<folder>")
            std::filesystem::create_directory(file);
        else if (c.Content)
            TempFolder::Write(file, c.Content);
        EXPECT_EQ(Window().WorkStatistic.OverallCapability, c.Overall);
    }
}

TEST_F(SpcWindow, SelectingAnItemRowShowsThatItem)
{
    TSpcFm& w = Window();
    Define(w, Item("A", 2, 10, 11, 9), {10.0, 10.2, 12.0});
    Define(w, Item("B", 2, 20, 21, 19), {20.5, 18.0, 20.1, 20.3});
    // Puts item "A" back as the one shown, with its rows and marks, so that the click on row 2 has
    // something to replace.
    w.CurrentItem = 0;
    w.FillDataGrid(w.Items[0]);
    w.SpcObjectStrGd->ClickCell(2, 2);
    EXPECT_EQ(w.CurrentItem, 1);
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 1, 0), "B");
    EXPECT_EQ(Row(w.SpcDataStrGd, 1, 0, 2), (std::vector<std::string>{"1", "20.500", "18.000"}));
    EXPECT_EQ(Row(w.SpcDataStrGd, 2, 0, 2), (std::vector<std::string>{"2", "20.100", "20.300"}));
    EXPECT_EQ(Cell(w.SpcDataStrGd, 0, 3), "");
    // 18.0 is below 19 and is the second sample of row 1. The mark of item A's 12.0, in column 1
    // of row 2, is gone.
    EXPECT_EQ(w.MarkedCells, (std::vector<TColRow>{{2, 1}}));
    EXPECT_EQ(w.Items[1].OutOfLimitCount, 1);
}

// Another item's refill reaches the screen at once, one notice for the data
// grid, every number in the display format of the moment, the cells of the
// item shown before emptied on screen as well.
TEST_F(SpcWindow, SelectingAnotherItemRefillsTheShownDataGridInOneNotice)
{
    TSpcFm& w = Window();
    // Seven values at size 3 fill three rows, while item B needs two with fewer columns. Refilling
    // for B must therefore also empty row 3 and the third sample.
    Define(w, Item("A", 3, 10, 11, 9), {10.0, 10.2, 12.0, 9.5, 10.25, 10.35, 10.45});
    Define(w, Item("B", 2, 20, 21, 19), {20.5, 18.0, 20.1});
    w.SpcObjectStrGd->ClickCell(2, 1);
    // Changed after A was shown, so one decimal in the cells below proves that B's numbers were
    // formatted during the refill.
    VmMessage->DroFormat = "0.0";
    auto* table = static_cast<QTableWidget*>(w.SpcDataStrGd->Widget());
    int notices = 0;
    // Receiver of the connection. Being declared after notices it is destroyed first, which ends
    // the connection before the counter goes out of scope.
    QObject guard;
    QObject::connect(table->model(), &QAbstractItemModel::dataChanged, &guard, [&] { ++notices; });
    w.SpcObjectStrGd->ClickCell(2, 2);
    EXPECT_EQ(notices, 1);
    // The mean of 20.5 and 18.0 is 19.25, shown as 19.3 with one decimal, and the range is 2.5.
    EXPECT_EQ(Row(w.SpcDataStrGd, 1, 0, 8),
              (std::vector<std::string>{"1", "20.5", "18.0", "", "", "", "", "19.3", "2.5"}));
    EXPECT_EQ(Row(w.SpcDataStrGd, 2, 0, 8), (std::vector<std::string>{"2", "20.1", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(w.SpcDataStrGd, 3, 0, 8), std::vector<std::string>(9, ""));
    // Compares the table on screen with the grid's own cells, over the captions and the three rows
    // item A had filled. The table takes the row first, Cell the column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(table->item(r, c)->text().toStdString(), Cell(w.SpcDataStrGd, c, r)) << c << "," << r;
    EXPECT_EQ(w.MarkedCells, (std::vector<TColRow>{{2, 1}}));
}

TEST_F(SpcWindow, ClearGridsLeavesOnlyTheCaptions)
{
    TSpcFm& w = Window();
    // Taken before an item exists, so the comparison at the end asks for the exact starting state,
    // captions included. The two ASSERTs in between show that there was something to clear.
    const std::string fresh = AllGrids();
    Define(w, Item("A", 5, 10, 11, 9), {10, 12, 10, 10, 10, 11.5});
    w.FillStatistics(0);
    ASSERT_NE(AllGrids(), fresh);
    ASSERT_FALSE(w.MarkedCells.empty());
    w.ClearGrids();
    EXPECT_EQ(AllGrids(), fresh);
    EXPECT_TRUE(w.MarkedCells.empty());
    EXPECT_EQ(w.SpcDesbribeStrGd->ColWidths(1), 3000);
}

TEST_F(SpcWindow, RoundToFourDecimals)
{
    TSpcFm& w = Window();
    // One case rounded up, one already whole, one negative that goes towards zero as its fifth
    // decimal is 4, and one that has four decimals and must come back unchanged.
    const std::pair<double, double> cases[] = {{1.23456, 1.2346}, {3, 3}, {-0.12344, -0.1234}, {74.0146, 74.0146}};
    for (auto [value, rounded] : cases) EXPECT_DOUBLE_EQ(w.RoundToFourDecimals(value), rounded) << value;
}

// --- Marks and renumbering ------------------------------------------------------------------

class SpcMarks : public SpcWindow {
protected:
    struct Painted {
        int RedFills = 0;
        std::vector<std::string> Texts;
    };
    // Draws one data cell and reads what the window painted over it.
    Painted Draw(int col, int row)
    {
        TSpcFm& w = Window();
        TCanvas* canvas = w.SpcDataStrGd->Canvas();
        // A known colour before the call lets the check below tell whether the brush was put back;
        // clearing the log leaves just this cell's calls to count.
        canvas->Brush()->SetColor(clWindow);
        canvas->ClearCalls();
        // Through the grid's event, as its painting calls it.
        EXPECT_TRUE(w.SpcDataStrGd->OnDrawCell);
        // The EXPECT above does not end the test, so the call is guarded as well. The rectangle's
        // left and top, 10 and 20, are where the text is expected to be drawn.
        if (w.SpcDataStrGd->OnDrawCell)
            w.SpcDataStrGd->OnDrawCell(w.SpcDataStrGd, col, row, TRect(10, 20, 93, 44), TGridDrawState());
        EXPECT_EQ(canvas->Brush()->Color(), clWindow) << "the brush is restored";
        Painted p;
        for (const TCanvasCall& call : canvas->Calls()) {
            if (call.Name == "FillRect" && call.BrushColor == clRed) ++p.RedFills;
            if (call.Name == "TextOut") {
                EXPECT_EQ(call.Args, (std::vector<int>{10, 20}));
                p.Texts.push_back(call.Text.str());
            }
        }
        return p;
    }
    const CanvasCallLog log_;
};

TEST_F(SpcMarks, MarkedCellsArePaintedRedNearTheTopRow)
{
    TSpcFm& w = Window();
    // The text is set and the cell marked by hand, so the painting is tested without an item or
    // its limits.
    w.SpcDataStrGd->SetCell(2, 3, "12.500");
    w.MarkedCells = {{2, 3}};
    Painted p = Draw(2, 3);
    EXPECT_EQ(p.RedFills, 1);
    EXPECT_EQ(p.Texts, std::vector<std::string>{"12.500"});
    p = Draw(1, 3);
    EXPECT_EQ(p.RedFills, 0) << "an unmarked cell keeps its look";

    // The same cell listed twice is painted twice, the same way.
    w.MarkedCells = {{2, 3}, {2, 3}};
    p = Draw(2, 3);
    EXPECT_EQ(p.RedFills, 2);
    EXPECT_EQ(p.Texts, (std::vector<std::string>{"12.500", "12.500"}));

    // Scrolled to row 30: row 25 lies above, row 55 more than twenty rows below.
    w.SpcDataStrGd->SetCell(1, 25, "9.000");
    w.SpcDataStrGd->SetCell(1, 55, "9.000");
    w.SpcDataStrGd->SetCell(1, 49, "9.000");
    w.MarkedCells = {{1, 25}, {1, 55}, {1, 49}};
    // With row 30 on top the painted span is rows 30 to 49: 30 + 19 = 49 is the last one in it.
    // Marks outside it are passed over even though the cell is asked for directly.
    w.SpcDataStrGd->SetTopRow(30);
    ASSERT_EQ(w.SpcDataStrGd->TopRow(), 30);
    EXPECT_EQ(Draw(1, 25).RedFills, 0);
    EXPECT_EQ(Draw(1, 55).RedFills, 0);
    EXPECT_EQ(Draw(1, 49).RedFills, 1) << "the twentieth row from the top row";

    w.MarkedCells.clear();
    // Without marks the handler draws neither fill nor text, leaving the cell to the grid's own
    // painting.
    p = Draw(2, 3);
    EXPECT_EQ(p.RedFills, 0);
    EXPECT_TRUE(p.Texts.empty());
}

TEST_F(SpcWindow, AnOutOfLimitValueShowsRedOnTheDataSheet)
{
    TSpcFm& w = Window();
    // 11.5 is the second sample of the first subgroup, hence the cell at column 2, row 1. Its
    // neighbour 10.5 and the open value 10.2 serve as unmarked cells.
    Define(w, Item("A", 2, 10, 11, 9), {10.5, 11.5, 10.2});
    w.FillDataGrid(w.Items[0]);
    w.Show();
    // The data sheet must be the active page before cell rectangles are asked for and the picture
    // is taken; the ASSERT on the width catches a cell that is not shown.
    w.PageControl1->SetActivePage(w.DataTbSht);
    const TRect marked = w.SpcDataStrGd->CellRect(2, 1);
    const TRect plain = w.SpcDataStrGd->CellRect(1, 1);
    ASSERT_GT(marked.Width(), 0);
    const QImage shown = static_cast<QTableWidget*>(w.SpcDataStrGd->Widget())->viewport()->grab().toImage();
    auto pixel = [&](const TRect& r) {
        // Sampled near the lower right corner, as the text starts at the upper left and could
        // otherwise hide the fill. RGB brings the screen colour into the form of clRed for the
        // comparison.
        const QColor c = shown.pixelColor(r.Right - 3, r.Bottom - 3);
        return RGB(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(pixel(marked), clRed);
    EXPECT_NE(pixel(plain), clRed);
    EXPECT_NE(pixel(w.SpcDataStrGd->CellRect(1, 2)), clRed);
}

TEST_F(SpcWindow, InsertedElementsMoveTheItemsElementNumbers)
{
    struct Case {
        int Insert;
        std::vector<int> After;
    };
    // Numbers greater than the inserted one move up by one, an equal number stays: inserting at 4
    // turns 1, 5, 8 into 1, 6, 9, at 8 it changes nothing, and at 0 all three move.
    const Case cases[] = {{4, {1, 6, 9}}, {8, {1, 5, 8}}, {0, {2, 6, 9}}, {7, {1, 5, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Insert);
        TSpcFm& w = Window();
        // The cases share one window, so the numbers moved by the case before have to go.
        w.Items.clear();
        for (int number : {1, 5, 8}) {
            w.Items.push_back(Item("A", 5, 0, 1, -1));
            w.Items.back().ElementNumber = number;
        }
        w.ShiftElementNumbers(c.Insert);
        std::vector<int> after;
        for (const TSpcStatistic& item : w.Items) after.push_back(item.ElementNumber);
        EXPECT_EQ(after, c.After);
    }
}

// --- Language texts and close ---------------------------------------------------------------

TEST_F(SpcWindow, LanguageTextsRelabelCaptionHintsAndSheetsOnly)
{
    TSpcFm& w = Window();
    TSpeedButton* hinted[] = {w.SpcClearSBtn, w.SpcOpenFileSBtn, w.SpcSaveFileSBtn, w.SpcOutToExcelSBtn,
                              w.SpcOutToWordSBtn, w.SpeedButton4, w.SpeedButton5, w.SpcXRSBtn,
                              w.SpcXmRSBtn, w.SpcXRmSBtn, w.SpcXSSBtn};
    const char* english[] = {"New SPC Project", "Open SPC Project", "Save SPC Project", "Export Excel",
                             "Export Word", "Delete Last Row Data", "Delete Last One Data", "X-R Chart",
                             "Xm-R Chart", "X-Rm Chart", "X-S Chart"};
    w.SetLanguageTexts(0);
    EXPECT_EQ(w.Caption(), "SPC Statistic");
    for (int i = 0; i < 11; ++i) EXPECT_EQ(hinted[i]->Hint(), english[i]) << i;
    EXPECT_EQ(w.DataTbSht->Caption(), "Data Sheet");

    const std::string itemCaption = Cell(w.SpcObjectStrGd, 1, 0);
    // The table has to change its language first, since the labels are taken from the table in
    // use.
    VmMessage->SetLanguage(TVmMessage::TraditionalChinese);
    w.SetLanguageTexts(1);
    const TVmMessage chinese(TVmMessage::TraditionalChinese);
    EXPECT_EQ(w.Caption().str(), chinese.SpcTexts[0]);
    EXPECT_NE(chinese.SpcTexts[0], "SPC Statistic");
    // Texts 1 to 11 belong to the buttons in the order of hinted, after the caption at 0 and
    // before the sheets at 12 to 14. Reordering the array would break this match.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(hinted[i]->Hint().str(), chinese.SpcTexts[1 + i]) << i;
    EXPECT_EQ(w.AnalysisTbSht->Caption().str(), chinese.SpcTexts[12]);
    EXPECT_EQ(w.GraphTbSht->Caption().str(), chinese.SpcTexts[13]);
    EXPECT_EQ(w.DataTbSht->Caption().str(), chinese.SpcTexts[14]);
    // Nothing else is relabelled.
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 0), itemCaption);
    EXPECT_EQ(w.XFullView1->Caption(), "FullView");
    EXPECT_TRUE(w.Btn_GC->Hint().IsEmpty());
    EXPECT_EQ(w.SpeedButton3->Caption().str().size(), 3u);

    // The grids take the language with their captions.
    w.SetGridTexts();
    EXPECT_EQ(Cell(w.SpcObjectStrGd, 1, 0), chinese.SpcItemTexts[27]);
    EXPECT_EQ(Cell(w.SpcDataStrGd, 6, 0), chinese.SpcItemTexts[65]);
    EXPECT_EQ(Cell(w.SpcAnalysisStrGd, 4, 7), chinese.SpcItemTexts[20]);
    EXPECT_EQ(Cell(w.SpcDesbribeStrGd, 0, 1), chinese.SpcItemTexts[24]);
    EXPECT_NE(chinese.SpcItemTexts[27], "Control Item");
}

TEST_F(SpcWindow, ClosingUnchecksTheMainWindowsCommandAndKeepsTheItems)
{
    // Static, so that the two lambdas below can use them without a capture. For the same reason
    // the list is cleared first: it would keep its entries if the test ran again in one process.
    static TComponent* recognised = nullptr;
    static std::vector<TComponent*> unchecked;
    unchecked.clear();
    SpcMainWindow = {[](TComponent* owner) { return owner == recognised; },
                     [](TComponent& window) { unchecked.push_back(&window); }};
    TForm owner(nullptr);
    recognised = &owner;

    // Owned by the form and destroyed with it at the end of the test, so it must not be deleted
    // here or held by a smart pointer.
    auto* w = new TSpcFm(&owner);  // owned by the main window
    EXPECT_EQ(w->MainWindow(), &owner);
    Define(*w, Item("A", 5, 10, 11, 9), {10.1, 10.2});
    w->Show();
    w->Close();
    EXPECT_EQ(unchecked, std::vector<TComponent*>{&owner});
    // Closing hides the window and does not free it, which is why w may still be used below, with
    // its item and both values in place.
    EXPECT_FALSE(w->Visible());
    ASSERT_EQ(w->Items.size(), 1u);
    EXPECT_EQ(w->Items[0].ValueCount, 2);
    w->Show();
    EXPECT_EQ(Cell(w->SpcObjectStrGd, 3, 1), "2");

    // An owner the hand-over does not recognise, or no hand-over: only hidden.
    TForm other(nullptr);
    // Declared after its owner, so it is destroyed before it and the owner does not find it any
    // more.
    TSpcFm notOwned(&other);
    EXPECT_EQ(notOwned.MainWindow(), nullptr);
    notOwned.Show();
    notOwned.Close();
    SpcMainWindow = {};
    TSpcFm withoutHandOver(&owner);
    EXPECT_EQ(withoutHandOver.MainWindow(), nullptr);
    withoutHandOver.Show();
    withoutHandOver.Close();
    EXPECT_FALSE(withoutHandOver.Visible());
    // Still the one entry from the first window: neither of the two later ones has a main window
    // to report to.
    EXPECT_EQ(unchecked.size(), 1u);
}

}  // namespace
