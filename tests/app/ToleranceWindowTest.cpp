// The tolerance window over a document of elements with known values: the
// refresh for the current element, the detail grid as the operator types
// into it, the tolerance pages, the texts and the main window's Detail
// command.
#include "support/CanvasCallLog.h"
#include "document/DocumentForm.h"

#include "app/MainForm.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "reports/ShapeFm.h"

#include <QTabWidget>

#include <string>
#include <vector>

namespace {

// Fixture that runs a real TShapeFm on the document doc of the base class. Changing doc does not
// refresh the window by itself here, so a test calls Current() or ShowElementTolerance() after it
// and then reads the controls or the element's tolerance records.
class ToleranceWindow : public docform::DocumentFormTest {
protected:
    ToleranceWindow()
    {
        // The format lives in the shared VmMessage object, so it is saved before it is replaced.
        // With "0.000" the expected texts below have three decimals, for example 4 as "4.000".
        savedFormat = VmMessage->DroFormat;
        VmMessage->DroFormat = "0.000";
        shape.Document = &doc;
        // Code that holds no pointer to this window finds it through the global ShapeFm, so the
        // global must name the fixture's own instance while a test runs.
        ShapeFm = &shape;
    }
    ~ToleranceWindow() override
    {
        VmMessage->DroFormat = savedFormat;
        // The destructor body runs before the member shape is destroyed, so the global never
        // points at a dead window.
        ShapeFm = nullptr;
    }

    // The index counts from 0 while the captions count from 1: Current(2) gives "Object3". Call it
    // again after changing a record directly when the window has to read it anew.
    void Current(int index)
    {
        doc.CurrentIndex = index;
        shape.ShowElementTolerance();
    }
    TStringGrid* Grid() { return shape.StringGrid1; }
    // The operator clicks the cell and types the keys ('\b' Backspace).
    void Type(int col, int row, const std::string& keys)
    {
        // The click comes first because the keys go to the grid's current cell. No Enter is sent,
        // so the input stays uncommitted until Key(VK_RETURN) or the OK button.
        Grid()->ClickCell(col, row);
        for (char k : keys)
            Grid()->KeyPress(k);
    }
    void Key(WORD key)
    {
        Grid()->KeyDown(key, TShiftState());
    }
    // The operator chooses a page of the window.
    void Page(TTabSheet* page)
    {
        // The page is switched on the Qt tab widget, as a click on the tab would do it, so the
        // window's reaction to a page change is part of the test.
        static_cast<QTabWidget*>(shape.PageControl1->Widget())->setCurrentIndex(page->PageIndex());
    }
    // A circle whose measured diameter is known: CircleOfDiameter(4) has radius 2 and Diameter 4.
    // The centre (10, 20) plays no part in the diameter row.
    TCircle& CircleOfDiameter(double diameter)
    {
        TCircle& c = AddCircle(10, 20, diameter / 2);
        c.Diameter = diameter;
        return c;
    }
    TRegressionLine& AddRegressionLine()
    {
        auto l = std::make_unique<TRegressionLine>();
        l->Start.SetX(0);
        l->End.SetX(10);
        // The length is derived from the end points, so it is updated after both are set; here it
        // becomes 10.
        l->UpdateLength();
        // Append takes over the element and returns a reference to it as held by the document. The
        // cast is valid because the object was created as a TRegressionLine just above.
        return static_cast<TRegressionLine&>(Append(std::move(l)));
    }

    // The number format found at construction, put back by the destructor so that later tests in
    // the same process see it unchanged.
    AnsiString savedFormat;
    TShapeFm shape{nullptr};
};

// The record behind row 3 of a circle's grid. In that row column 1 shows the measured value,
// column 2 the nominal, 3 and 4 the upper and lower tolerance, and 5 the deviation.
TStandardValue_Tolerance& Diameter(TCircle& c) { return c.Tolerances[TCircle::DiameterTolerance]; }

// --- Refresh ------------------------------------------------------------------------------

TEST_F(ToleranceWindow, ThirdElementALineShowsTheLinePagesOnly)
{
    // The two points put the line at index 2, so the caption's number 3 can come neither from a
    // count of lines nor from a fixed first element.
    AddPoint(1, 1);
    AddPoint(2, 2);
    AddLine(0, 0, 10, 0);
    Current(2);
    EXPECT_EQ(shape.Caption(), "Object3: Line");
    // Row 0 is the header, checked below through "Result" and "Deviation", so eight rows mean
    // seven rows of values.
    EXPECT_EQ(Grid()->RowCount(), 8);
    for (TTabSheet* shown : {shape.ContentTbs, shape.StraightnessTbs, shape.ParallelismTbs, shape.AngularityTbs,
                             shape.PerpendicularityTbs})
        EXPECT_TRUE(shown->TabVisible()) << shown->Name().c_str();
    for (TTabSheet* hidden : {shape.PositionTbs, shape.CircularityTbs, shape.ConcentricityTbs})
        EXPECT_FALSE(hidden->TabVisible()) << hidden->Name().c_str();
    EXPECT_EQ(Grid()->Cells(1, 0), "Result");
    EXPECT_EQ(Grid()->Cells(5, 0), "Deviation");
}

TEST_F(ToleranceWindow, LineReferencesListEveryOtherLineInListOrder)
{
    AddPoint(1, 1);
    AddLine(0, 0, 10, 0);
    AddCircle(5, 5, 1);
    AddPoint(2, 2);
    AddRegressionLine();
    AddRegressionLine();
    Current(5);
    EXPECT_EQ(shape.Caption(), "Object6: Regression Line");
    EXPECT_EQ(Grid()->RowCount(), 11);
    // ReferenceIndices maps a combo box item to a document index: item 0 is element 1 and item 1
    // is element 4. Points and the circle are passed over, and the current line at index 5 is left
    // out although it is a line too.
    EXPECT_EQ(shape.ReferenceIndices, (std::vector<int32_t>{1, 4}));
    for (TComboBox* combo : {shape.ParallelismCbx, shape.AngularityCbx, shape.PerpendicularityCbx}) {
        ASSERT_EQ(combo->Items()->Count(), 2);
        EXPECT_EQ(combo->Items()->Strings(0), "Line 2");
        // The number in an item's text is the document index plus one, so element 4 reads as 5.
        EXPECT_EQ(combo->Items()->Strings(1), "Regression Line5");
    }
}

TEST_F(ToleranceWindow, ConcentricityListsCentresButNoLineAndNotTheCircleItself)
{
    AddLine(0, 0, 10, 0);
    AddCircle(1, 1, 1);
    Append(std::make_unique<TArc>());
    Append(std::make_unique<TEllipse>());
    Append(std::make_unique<TTwoLineCrossPoint>());
    AddPoint(3, 3);
    AddCircle(5, 5, 2);
    Current(6);
    // Element 0 is a line and has no centre, and element 6 is the current circle itself. What
    // remains is 1 to 5, in document order, and the combo box items follow the same order.
    EXPECT_EQ(shape.ReferenceIndices, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(shape.ConcentricityCbx->Items()->Count(), 5);
    EXPECT_EQ(shape.ConcentricityCbx->Items()->Strings(0), "Circle 2");
    EXPECT_EQ(shape.ConcentricityCbx->Items()->Strings(1), "Arc3");
    EXPECT_EQ(shape.ConcentricityCbx->Items()->Strings(2), "Ellipse4");
    EXPECT_EQ(shape.ConcentricityCbx->Items()->Strings(3), "Two Lines Intersection 5");
    EXPECT_EQ(shape.ConcentricityCbx->Items()->Strings(4), "Point 6");
}

TEST_F(ToleranceWindow, DepthAndBSplineShowTheDetailPageAlone)
{
    Append(std::make_unique<TDepth>());
    Append(std::make_unique<TBSpline>());
    Current(0);
    EXPECT_EQ(shape.Caption(), "Object1: Depth");
    EXPECT_EQ(Grid()->RowCount(), 2);
    // The loop starts at 1 because page 0 is the detail page, which stays visible.
    for (int i = 1; i < shape.PageControl1->PageCount(); ++i)
        EXPECT_FALSE(shape.PageControl1->Pages(i)->TabVisible());
    Current(1);
    EXPECT_EQ(shape.Caption(), "Object2 : BSpline");
    EXPECT_EQ(Grid()->RowCount(), 3);
    // No key reaches a B-spline cell.
    Type(2, 1, "5");
    EXPECT_EQ(Grid()->Cells(2, 1), "");
}

TEST_F(ToleranceWindow, DeletingTheLastElementClosesTheWindow)
{
    AddPoint(1, 1);
    shape.Show();
    ASSERT_TRUE(shape.Visible());
    doc.Elements.clear();
    shape.ShowElementTolerance();
    // With no element left the refresh hides the window and sets CurrentElement to null, so it
    // keeps no pointer to the element that clear() has just destroyed.
    EXPECT_FALSE(shape.Visible());
    EXPECT_EQ(shape.CurrentElement, nullptr);
}

// --- Grid -----------------------------------------------------------------------------------

TEST_F(ToleranceWindow, TypedDiameterNominalIsStoredAtEnter)
{
    TCircle& c = CircleOfDiameter(4);
    Current(0);
    Type(2, 3, "5");
    EXPECT_EQ(Grid()->Cells(2, 3), "5");
    // The flag is set while the operator is still typing; the value itself follows at Enter. The
    // deviation is then measured minus nominal, 4 - 5 = -1.
    EXPECT_TRUE(Diameter(c).HasNominal);
    Key(VK_RETURN);
    EXPECT_DOUBLE_EQ(Diameter(c).Nominal, 5.0);
    EXPECT_DOUBLE_EQ(Diameter(c).Deviation, -1.0);
}

// A value typed for the upper tolerance also fills the lower one when none was set, giving 10 ±
// 0.005. The decision uses the measured value rounded to the display format, so what the operator
// reads and what is decided agree.
TEST_F(ToleranceWindow, UpperToleranceMakesASymmetricBandAndRoundedValuesDecide)
{
    struct Case {
        double Measured;
        bool Out;
        double Excess;
    };
    // 10.0051 shows as 10.005, on the limit; 10.0056 as 10.006, beyond it by
    // the single-precision difference.
    const Case cases[] = {{10.0051, false, static_cast<double>(10.005f - 9.995f)},
                          {10.0056, true, 0.00099945068359375}};
    for (const Case& k : cases) {
        // The old circle is destroyed here while the window still refers to it. Current(0) below
        // must therefore run before any key is typed.
        doc.Elements.clear();
        TCircle& c = CircleOfDiameter(k.Measured);
        Current(0);
        Type(2, 3, "10");
        Key(VK_RETURN);
        Type(3, 3, ".005");
        Key(VK_RETURN);
        const TStandardValue_Tolerance& r = Diameter(c);
        EXPECT_DOUBLE_EQ(r.UpperTolerance, 0.005);
        EXPECT_TRUE(r.HasLowerTolerance);
        EXPECT_DOUBLE_EQ(r.LowerTolerance, 0.005);
        EXPECT_DOUBLE_EQ(r.UpperLimit, 10.005);
        EXPECT_DOUBLE_EQ(r.LowerLimit, 9.995);
        EXPECT_EQ(r.OutOfTolerance, k.Out) << k.Measured;
        EXPECT_DOUBLE_EQ(r.Excess, k.Excess) << k.Measured;
    }
}

TEST_F(ToleranceWindow, CellsThatAreNoNumberClearTheirFlagWithoutAMessage)
{
    TCircle& c = CircleOfDiameter(4);
    Current(0);
    // A letter gets into the empty cell; the filter stops the next one.
    Type(2, 3, "ab");
    EXPECT_EQ(Grid()->Cells(2, 3), "a");
    Key(VK_RETURN);
    // The rejected text leaves the nominal at 4, the measured diameter it held before, and takes
    // back the flag that typing may have raised.
    EXPECT_FALSE(Diameter(c).HasNominal);
    EXPECT_DOUBLE_EQ(Diameter(c).Nominal, 4.0);

    // Emptying Tolerance(+) ends the band's upper side; the lower one stays.
    TStandardValue_Tolerance& r = Diameter(c);
    r.HasUpperTolerance = true;
    r.UpperTolerance = 0.005;
    r.HasLowerTolerance = true;
    r.LowerTolerance = 0.003;
    r.OutOfTolerance = true;
    // The record was filled behind the window's back, so the window is refreshed before the
    // operator's input starts.
    Current(0);
    // One Backspace on the freshly clicked cell leaves it empty, although the record behind it
    // holds 0.005. Enter then treats the empty text as no tolerance.
    Type(3, 3, "\b");
    EXPECT_EQ(Grid()->Cells(3, 3), "");
    Key(VK_RETURN);
    EXPECT_FALSE(r.HasUpperTolerance);
    EXPECT_FALSE(r.OutOfTolerance);
    EXPECT_TRUE(r.HasLowerTolerance);
    EXPECT_DOUBLE_EQ(r.LowerTolerance, 0.003);
    EXPECT_TRUE(Responder().Shown().empty());
}

TEST_F(ToleranceWindow, BackspaceAfterAZeroBecomesADecimalPoint)
{
    CircleOfDiameter(4);
    Current(0);
    Type(2, 3, "-0\b");
    EXPECT_EQ(Grid()->Cells(2, 3), "-0.");
    // The key itself, on a cell holding just 0.
    Grid()->SetCell(2, 3, "0");
    // The handler takes the key by reference and rewrites it, so calling it directly shows the
    // replacement itself and not just its effect on the cell's text.
    char key = '\b';
    shape.StringGrid1KeyPress(Grid(), key);
    EXPECT_EQ(key, '.');
}

TEST_F(ToleranceWindow, RefusedCellsStillBecomeCurrentAndPrevious)
{
    CircleOfDiameter(4);
    Current(0);
    Grid()->ClickCell(2, 1);
    // Columns 0, 1 and 5 and the header row cannot be edited, so the grid stays on (2, 1). The
    // window still records the refused cell as current.
    const int cols[][2] = {{0, 1}, {1, 1}, {5, 1}, {3, 0}};
    for (const auto& cell : cols) {
        // The values are read anew in every round because a refused click shifts them too: after
        // the click on (0, 1), the click on (1, 1) must report (0, 1) as previous.
        const int beforeCol = shape.CurrentCol;
        const int beforeRow = shape.CurrentRow;
        Grid()->ClickCell(cell[0], cell[1]);
        EXPECT_EQ(Grid()->Col(), 2);
        EXPECT_EQ(Grid()->Row(), 1);
        EXPECT_EQ(shape.CurrentCol, cell[0]);
        EXPECT_EQ(shape.CurrentRow, cell[1]);
        EXPECT_EQ(shape.PreviousCol, beforeCol);
        EXPECT_EQ(shape.PreviousRow, beforeRow);
    }
}

TEST_F(ToleranceWindow, TabAndEscapeCommitNothing)
{
    TCircle& c = CircleOfDiameter(4);
    Current(0);
    for (WORD key : {VK_TAB, VK_ESCAPE}) {
        // The 7 is typed but left pending. Neither key may store it, so the nominal remains the
        // measured 4.
        Type(2, 3, "7");
        Key(key);
        EXPECT_DOUBLE_EQ(Diameter(c).Nominal, 4.0) << key;
    }
}

TEST_F(ToleranceWindow, PainterWritesTheRecordAndTintsReadOnlyCells)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TCircle& c = CircleOfDiameter(10.0051);
    Current(0);
    TStandardValue_Tolerance& r = Diameter(c);
    // The record is filled directly and the paint handler called without a refresh in between: the
    // painter reads the record at the moment it draws.
    r.Nominal = 10;
    r.HasNominal = true;
    r.HasUpperTolerance = r.HasLowerTolerance = true;
    r.UpperTolerance = 0.005;
    r.LowerTolerance = 0.004;
    r.Deviation = 0.0051;
    // One text per column, 0 to 5. The measured 10.0051 is written as 10.005 and the deviation
    // 0.0051 as 0.005.
    const char* expected[] = {" Diameter ", "10.005", "10.000", "0.005", "0.004", "0.005"};
    for (int col = 0; col < 6; ++col) {
        TCanvas* canvas = Grid()->Canvas();
        // Clearing the log for each column makes the texts collected below belong to one cell, so
        // a second text drawn into it would fail the comparison.
        canvas->ClearCalls();
        shape.StringGrid1DrawCell(Grid(), col, 3, TRect(0, 0, 60, 16), TGridDrawState());
        std::vector<std::string> texts;
        bool tinted = false;
        for (const TCanvasCall& call : canvas->Calls()) {
            if (call.Name == "TextRect")
                texts.push_back(call.Text.str());
            if (call.Name == "FillRect" && call.BrushColor == clInfoBk)
                tinted = true;
        }
        EXPECT_EQ(texts, std::vector<std::string>{expected[col]}) << col;
        // Columns 0, 1 and 5 have the tinted background. They are the same columns that refuse a
        // click.
        EXPECT_EQ(tinted, col < 2 || col > 4) << col;
    }
}

TEST_F(ToleranceWindow, EllipseShowsItsLargerAxisAsMajorAxis)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    auto e = std::make_unique<TEllipse>();
    // MA is the larger of the two here, and the row must show it as it stands, 5.000, without
    // doubling it to a full axis length.
    e->MA = 5;
    e->MB = 3;
    Append(std::move(e));
    Current(0);
    EXPECT_EQ(shape.Caption(), "Object1: Ellipse");
    TCanvas* canvas = Grid()->Canvas();
    canvas->ClearCalls();
    shape.StringGrid1DrawCell(Grid(), 0, 3, TRect(0, 0, 60, 16), TGridDrawState());
    shape.StringGrid1DrawCell(Grid(), 1, 3, TRect(0, 0, 60, 16), TGridDrawState());
    std::vector<std::string> texts;
    for (const TCanvasCall& call : canvas->Calls())
        if (call.Name == "TextRect")
            texts.push_back(call.Text.str());
    EXPECT_EQ(texts, (std::vector<std::string>{"Major Axis", "5.000"}));
}

// --- Pages ---------------------------------------------------------------------------------

TEST_F(ToleranceWindow, PositionToleranceAgainstTheTruePosition)
{
    TPoint2D& p = AddPoint(10.016, 5);
    p.XTolerance.Nominal = 10;
    p.XTolerance.HasNominal = true;
    p.YTolerance.Nominal = 5;
    p.YTolerance.HasNominal = true;
    Current(0);
    shape.Show();
    Page(shape.PositionTbs);
    // Position is twice the distance from the true position. The point lies 0.016 off in X and 0
    // in Y, so the value is 0.032; against a tolerance of 0.05 the difference is 0.032 - 0.05 =
    // -0.018.
    EXPECT_EQ(shape.Edit7->Text(), "0.032");
    shape.Edit8->TextEdited("0.05");
    EXPECT_EQ(shape.Edit9->Text(), "-0.018");
    EXPECT_TRUE(p.PositionTolerance.HasUpperTolerance);
    EXPECT_FALSE(p.PositionTolerance.OutOfTolerance);
    shape.Edit8->TextEdited("");
    EXPECT_FALSE(p.PositionTolerance.HasUpperTolerance);
    EXPECT_FALSE(p.PositionTolerance.OutOfTolerance);
    EXPECT_EQ(shape.Edit8->Text(), "");
    EXPECT_EQ(shape.Edit9->Text(), "");
}

TEST_F(ToleranceWindow, NominalAngleNeedsItsReferenceAndShowsInDegrees)
{
    AddLine(0, 0, 10, 0);
    TLine& line = AddLine(0, 1, 10, 2);
    Current(1);
    TStandardValue_Tolerance& r = line.Tolerances[TLine::AngularityTolerance];
    // No reference line is chosen yet, so the typed angle must not be taken into the record.
    shape.Edit22->TextEdited("45");
    EXPECT_FALSE(r.HasReferenceAngle);

    shape.AngularityCbx->OperatorChose(0);
    EXPECT_TRUE(r.HasDatum);
    EXPECT_EQ(r.DatumIndex, 0);
    EXPECT_TRUE(shape.SpeedButton3->Enabled());
    shape.Edit22->TextEdited("90");
    EXPECT_TRUE(r.HasReferenceAngle);
    // The record holds radians. The expected value is half of 3.1415926535, which differs from
    // pi/2 in the eleventh decimal; EXPECT_DOUBLE_EQ tells the two apart, so a change of the
    // constant used for the conversion shows up here.
    EXPECT_DOUBLE_EQ(r.ReferenceAngle, 1.57079632675);
    // The refresh converts the stored radians back, so the field shows degrees in the display
    // format.
    Current(1);
    EXPECT_EQ(shape.Edit22->Text(), "90.000");

    shape.Edit17->TextEdited("0.02");
    // The button resets the whole angularity entry: the four fields, the chosen item, the
    // reference and the tolerance. It disables itself, since nothing is left to clear.
    shape.SpeedButton3->Click();
    for (TEdit* edit : {shape.Edit16, shape.Edit17, shape.Edit18, shape.Edit22})
        EXPECT_EQ(edit->Text(), "") << edit->Name().c_str();
    EXPECT_EQ(shape.AngularityCbx->ItemIndex(), -1);
    EXPECT_FALSE(r.HasDatum);
    EXPECT_EQ(r.DatumIndex, -1);
    EXPECT_FALSE(r.HasUpperTolerance);
    EXPECT_FALSE(shape.SpeedButton3->Enabled());
}

TEST_F(ToleranceWindow, ToleranceWithoutItsReferenceIsStoredAndALoneMinusClearsIt)
{
    AddLine(0, 0, 10, 0);
    TLine& line = AddLine(0, 1, 10, 2);
    Current(1);
    TStandardValue_Tolerance& parallelism = line.Tolerances[TLine::ParallelismTolerance];
    // A marker text in the result field. Without a reference line there is no parallelism to
    // evaluate, so the field must not be written and the marker survives.
    shape.Edit15->SetText("kept");
    shape.Edit14->TextEdited("0.02");
    EXPECT_TRUE(parallelism.HasUpperTolerance);
    EXPECT_DOUBLE_EQ(parallelism.UpperTolerance, 0.02);
    EXPECT_FALSE(parallelism.OutOfTolerance);
    EXPECT_EQ(shape.Edit15->Text(), "kept");

    TStandardValue_Tolerance& straightness = line.Tolerances[TLine::StraightnessTolerance];
    shape.Edit11->TextEdited("0.01");
    EXPECT_TRUE(straightness.HasUpperTolerance);
    // The line's straightness value is 0, so the difference to the tolerance is 0 - 0.01.
    // Straightness needs no reference and is evaluated at once.
    EXPECT_EQ(shape.Edit12->Text(), "-0.010");
    // A lone minus is what stands in the field when a number is just being started. It counts as
    // no number and removes the tolerance, with or without a reference.
    for (TEdit* edit : {shape.Edit11, shape.Edit14})
        edit->TextEdited("-");
    EXPECT_FALSE(straightness.HasUpperTolerance);
    EXPECT_FALSE(parallelism.HasUpperTolerance);
    EXPECT_FALSE(straightness.OutOfTolerance);
}

TEST_F(ToleranceWindow, ReferenceChoiceEvaluatesAndOnlyAFittingElementCounts)
{
    AddCircle(0, 0, 1);
    TCircle& c = AddCircle(3, 4, 2);
    Current(1);
    TStandardValue_Tolerance& r = c.Tolerances[TCircle::ConcentricityTolerance];
    shape.ConcentricityCbx->OperatorChose(0);
    EXPECT_TRUE(r.HasDatum);
    // Concentricity is twice the distance between the centres: from (0, 0) to (3, 4) it is 5, so
    // the value is 10. With a tolerance of 12 the difference shown is 10 - 12 = -2.
    EXPECT_DOUBLE_EQ(r.Nominal, 10.0);
    EXPECT_EQ(shape.Edit26->Text(), "10.000");
    EXPECT_TRUE(shape.SpeedButton5->Enabled());
    shape.Edit27->TextEdited("12");
    EXPECT_EQ(shape.Edit28->Text(), "-2.000");
    EXPECT_FALSE(r.OutOfTolerance);

    // A line with no other line to refer to: no reference, no button.
    doc.Elements.clear();
    TLine& line = AddLine(0, 0, 10, 0);
    Current(0);
    TStandardValue_Tolerance& p = line.Tolerances[TLine::PerpendicularityTolerance];
    // The flag is raised beforehand so that finding it false below proves the handler cleared it.
    p.HasNominal = true;
    shape.PerpendicularityCbxChange(shape.PerpendicularityCbx);  // no item to select
    EXPECT_FALSE(p.HasDatum);
    EXPECT_FALSE(p.HasNominal);
    EXPECT_FALSE(shape.SpeedButton4->Enabled());

    // An item whose element was replaced by one of another kind counts as none.
    AddLine(0, 5, 10, 5);
    Current(0);
    // The element is exchanged after the refresh, so the combo box still offers a line for index
    // 1. The kind has to be checked when the item is chosen, not just when the list is built.
    doc.Elements[1] = std::make_unique<TCircle>();
    shape.ParallelismCbx->OperatorChose(0);
    EXPECT_FALSE(line.Tolerances[TLine::ParallelismTolerance].HasDatum);
}

TEST_F(ToleranceWindow, ArcNominalChangeEvaluatesItsPosition)
{
    auto a = std::make_unique<TArc>();
    a->Center.SetX(3);
    a->Center.SetY(4);
    Append(std::move(a));
    // The pointer a was moved into the document, so the arc is reached through the list from here
    // on.
    auto& arc = static_cast<TArc&>(*doc.Elements.back());
    Current(0);
    shape.Edit2->TextEdited("0");
    shape.Edit5->TextEdited("0");
    EXPECT_TRUE(arc.Tolerances[TArc::CenterXTolerance].HasNominal);
    EXPECT_DOUBLE_EQ(arc.Tolerances[TArc::CenterXTolerance].Deviation, 3.0);
    // With the nominal centre at (0, 0) the arc's centre (3, 4) is 5 away, and the position is
    // twice that. It follows from the two nominals without any input of its own.
    EXPECT_DOUBLE_EQ(arc.Tolerances[TArc::PositionTolerance].Nominal, 10.0);
    EXPECT_EQ(shape.Edit3->Text(), "3.000");
    EXPECT_EQ(shape.Edit7->Text(), "10.000");
}

TEST_F(ToleranceWindow, LettersLeftInTheNominalAreReportedWhenDetailOpens)
{
    TCircle& c = AddCircle(2, 3, 1);
    Current(0);
    shape.Show();
    Page(shape.PositionTbs);
    shape.Edit2->TextEdited("abc");
    // Taken after the typing, so the comparison below shows that the page change and its message
    // leave the nominal alone.
    const double nominal = c.Tolerances[TCircle::CenterXTolerance].Nominal;
    // The answer is queued before the page change because the message box opens during it.
    Responder().Answer(IDOK);
    Page(shape.ContentTbs);
    ASSERT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(Responder().Shown()[0].Request.Kind, TDialogKind::MessageBox);
    EXPECT_DOUBLE_EQ(c.Tolerances[TCircle::CenterXTolerance].Nominal, nominal);
    EXPECT_FALSE(c.Tolerances[TCircle::CenterXTolerance].HasNominal);
}

// --- The window's own writes change no record ------------------------------------------------

TEST_F(ToleranceWindow, LookingAtThePagesChangesNoRecord)
{
    // Shown with three decimals this is 12.346. If the window read its own field back into the
    // record, the nominal would lose digits and the exact comparison below would fail.
    TCircle& c = AddCircle(12.34567, 3, 1);
    c.Tolerances[TCircle::RoundnessTolerance].HasUpperTolerance = true;
    c.Tolerances[TCircle::RoundnessTolerance].UpperTolerance = 0.0125;
    Current(0);
    shape.Show();
    for (TTabSheet* page : {shape.PositionTbs, shape.CircularityTbs, shape.ContentTbs})
        Page(page);
    // Repeated refreshes bring out a change that a single pass might hide, such as a value rounded
    // again each time.
    for (int i = 0; i < 10; ++i)
        shape.ShowElementTolerance();
    const TStandardValue_Tolerance& x = c.Tolerances[TCircle::CenterXTolerance];
    EXPECT_DOUBLE_EQ(x.Nominal, 12.34567);
    EXPECT_FALSE(x.HasNominal);
    EXPECT_DOUBLE_EQ(c.Tolerances[TCircle::RoundnessTolerance].UpperTolerance, 0.0125);
    EXPECT_EQ(shape.Edit24->Text(), "0.013");
}

TEST_F(ToleranceWindow, EachElementShowsItsOwnPositionAndReferencePages)
{
    TPoint2D& a = AddPoint(1, 2);
    TPoint2D& b = AddPoint(5, 6);
    Current(0);
    shape.Show();
    Page(shape.PositionTbs);
    EXPECT_EQ(shape.Edit2->Text(), "1.000");
    Current(1);
    EXPECT_EQ(shape.Edit2->Text(), "5.000");
    EXPECT_EQ(shape.Edit5->Text(), "6.000");
    Page(shape.ContentTbs);
    // Without a nominal from the operator the record holds the measured coordinate and its flag
    // stays false. Opening and leaving the position page must not turn that into a set nominal.
    EXPECT_DOUBLE_EQ(b.XTolerance.Nominal, 5.0);
    EXPECT_FALSE(b.XTolerance.HasNominal);
    EXPECT_DOUBLE_EQ(a.XTolerance.Nominal, 1.0);

    // A line with a parallelism tolerance, then one without.
    doc.Elements.clear();
    AddLine(0, 0, 10, 0);
    TLine& first = AddLine(0, 1, 10, 1);
    AddLine(0, 2, 10, 3);
    Current(1);
    shape.ParallelismCbx->OperatorChose(0);
    shape.Edit14->TextEdited("0.01");
    EXPECT_TRUE(first.Tolerances[TLine::ParallelismTolerance].HasUpperTolerance);
    // The line is parallel to its reference, so the value is 0 and the difference 0 - 0.01. These
    // texts are what must be gone once the next line is current.
    EXPECT_EQ(shape.Edit15->Text(), "-0.010");
    Current(2);
    EXPECT_EQ(shape.Edit14->Text(), "");
    EXPECT_EQ(shape.Edit15->Text(), "");
    EXPECT_FALSE(shape.SpeedButton2->Enabled());
}

TEST_F(ToleranceWindow, OkCommitsTheTypedCell)
{
    TCircle& c = CircleOfDiameter(4);
    Current(0);
    // No Enter follows: the flag is already up, and the OK button has to store the value before it
    // closes the window.
    Type(3, 3, "0.05");
    EXPECT_TRUE(Diameter(c).HasUpperTolerance);
    shape.Show();
    shape.Btn_OK->Click();
    EXPECT_DOUBLE_EQ(Diameter(c).UpperTolerance, 0.05);
    EXPECT_FALSE(shape.Visible());
}

TEST_F(ToleranceWindow, InputForAnElementNoLongerAtItsPlaceRefreshesInstead)
{
    AddPoint(1, 1);
    TPoint2D& b = AddPoint(5, 6);
    Current(1);
    // The first element leaves without the window being told.
    doc.Elements.erase(doc.Elements.begin());
    doc.CurrentIndex = 0;
    // The window still remembers index 1, where nothing is left. The input is dropped and the
    // refresh finds b at its new place, hence "Object1" in the caption.
    shape.Edit8->TextEdited("0.05");
    EXPECT_FALSE(b.PositionTolerance.HasUpperTolerance);
    EXPECT_EQ(shape.CurrentElement, &b);
    EXPECT_EQ(shape.Caption(), "Object1: Point");
    // A typed cell of a vanished element is dropped by the refresh.
    Type(2, 1, "7");
    // The old point is kept alive outside the document. Its record can still be checked at the
    // end, and the new point cannot be given the same address and be mistaken for it.
    std::unique_ptr<TElement> gone = std::move(doc.Elements[0]);
    doc.Elements.clear();
    AddPoint(9, 9);
    doc.CurrentIndex = 0;
    shape.ShowElementTolerance();
    EXPECT_FALSE(static_cast<TPoint2D&>(*doc.Elements[0]).XTolerance.HasNominal);
    EXPECT_DOUBLE_EQ(b.XTolerance.Nominal, 5.0);
}

// --- Texts and the main window ---------------------------------------------------------------

TEST_F(ToleranceWindow, WindowTextsFollowTheLanguage)
{
    AddPoint(1, 1);
    VmMessage->SetLanguage(TVmMessage::SimplifiedChinese);
    shape.SetWindowTexts(2, nullptr, &doc);
    EXPECT_EQ(shape.Caption(), AnsiString(VmMessage->SpcItemTexts[82]));
    // Rules out the case where both sides of the comparison above are the English text.
    EXPECT_NE(shape.Caption(), "tolerance");
    EXPECT_EQ(shape.Label2->Caption(), AnsiString(VmMessage->ToleranceTexts[3]));
    EXPECT_EQ(shape.Label9->Caption(), AnsiString(VmMessage->GeneralMessages[9]));
    EXPECT_EQ(shape.PositionTbs->Hint(), AnsiString(VmMessage->ResultTexts[80]));
    EXPECT_EQ(shape.CircularityTbs->Hint(), AnsiString(VmMessage->ToleranceTexts[0]));
    EXPECT_EQ(shape.Label1->Caption(), "X ");
    EXPECT_EQ(shape.Document, &doc);
}

TEST_F(ToleranceWindow, MainWindowDetailShowsTheWindowOverANonEmptyDocument)
{
    TMainForm main(nullptr);
    // The document is still empty, so Detail must leave the window closed. Once it has a point, a
    // click on the object panel opens it, and not as a modal window.
    main.PopmenuDetail->Click();
    EXPECT_FALSE(shape.Visible());
    AddPoint(1, 1);
    main.ObjectIDPanel->Click();
    EXPECT_TRUE(shape.Visible());
    EXPECT_EQ(shape.Caption(), "Object1: Point");
    EXPECT_FALSE(shape.Modal());
}

}  // namespace

namespace {

// What the painter writes into a cell of the grid.
std::vector<std::string> PaintedTexts(TShapeFm& shape, int col, int row)
{
    TCanvas* canvas = shape.StringGrid1->Canvas();
    // The canvas keeps earlier calls, so the log is emptied first and the result holds the texts
    // of this one cell.
    canvas->ClearCalls();
    shape.StringGrid1DrawCell(shape.StringGrid1, col, row, TRect(0, 0, 60, 16), TGridDrawState());
    std::vector<std::string> texts;
    for (const TCanvasCall& call : canvas->Calls())
        if (call.Name == "TextRect") texts.push_back(call.Text.str());
    return texts;
}

}  // namespace

// The cell shows the keys as they are typed, and Enter commits them; a
// typed "0" is the nominal 0.000, and the key after a lone 0 still becomes
// the decimal point.
TEST_F(ToleranceWindow, TypedKeysShowAsTypedAndEnterCommitsThem)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    struct Case {
        const char* Keys;
        const char* Shown;     // in the cell while typed
        double Nominal;        // after Enter
        const char* Painted;   // after Enter
    };
    // In "05" the 5 is not entered: it is the key after a lone 0 and turns into the point, leaving
    // "0." and a nominal of 0. "-0" commits as zero and is painted without its sign.
    const Case cases[] = {
        {"0", "0", 0.0, "0.000"},
        {"05", "0.", 0.0, "0.000"},
        {"-0", "-0", 0.0, "0.000"},
        {"12", "12", 12.0, "12.000"},
        {"0\b", "0.", 0.0, "0.000"},
        {"3.25", "3.25", 3.25, "3.250"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Keys);
        doc.Elements.clear();
        TCircle& c = CircleOfDiameter(4);
        Current(0);
        Type(2, 3, k.Keys);
        EXPECT_EQ(Grid()->Cells(2, 3), k.Shown);
        // While the input is pending the painter writes the raw keys, "12" and not "12.000". The
        // display format returns after Enter.
        EXPECT_EQ(PaintedTexts(shape, 2, 3), std::vector<std::string>{k.Shown});
        // The other cells still show their records.
        EXPECT_EQ(PaintedTexts(shape, 1, 3), std::vector<std::string>{"4.000"});
        Key(VK_RETURN);
        EXPECT_TRUE(Diameter(c).HasNominal);
        EXPECT_DOUBLE_EQ(Diameter(c).Nominal, k.Nominal);
        // The measured diameter stays 4 throughout, so typing 12 gives a deviation of 4 - 12 = -8.
        EXPECT_DOUBLE_EQ(Diameter(c).Deviation, 4.0 - k.Nominal);
        EXPECT_EQ(PaintedTexts(shape, 2, 3), std::vector<std::string>{k.Painted});
    }
}
