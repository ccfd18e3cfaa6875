/*
 * Checks the single-point element, from its text record to its tolerances, unit changes, drawing
 * and picking. A point has three positions: X and Y in machine coordinates, LocalX and LocalY in
 * the part system, and PixelX and PixelY in the view. MachineToLocal derives the part values
 * through the grid, and the tolerance evaluation works on those, so a test either converts first
 * or sets them by hand. The record holds the machine position but not the other two. Drawing tests
 * work on one small picture and read back either its pixels or its logged calls.
 */
#include "support/CanvasCallLog.h"
#include "ElementTestSupport.h"
#include "FakeDocument.h"

#include "geometry/Calibrate.h"
#include "geometry/ElementRegistry.h"
#include "geometry/Grid.h"
#include "geometry/Local.h"
#include "geometry/Point2D.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "geometry/ExportItemFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

class PointElement : public ElementTest {
protected:
    // A 40 x 40 white picture for the drawing tests.
    TBitmap* Picture()
    {
        // The picture is filled on the first call; later calls in the same test return it with
        // whatever has been drawn since. ClearCalls drops the filling from the log, so that a test
        // sees just the calls of its element.
        if (bitmap_.Width() == 0) {
            bitmap_.SetSize(40, 40);
            bitmap_.Canvas()->Brush()->SetColor(clWhite);
            bitmap_.Canvas()->FillRect(TRect(0, 0, 40, 40));
            bitmap_.Canvas()->ClearCalls();
        }
        return &bitmap_;
    }

    // A point with toleranced X and Y and a true-position tolerance, written
    // as the measurement file writes.
    static TPoint2D TolerancedPoint()
    {
        TPoint2D p(12, 34, clBlue);
        p.X = 10.25;
        p.Y = -3.125;
        p.LocalX = 7.0;
        p.LocalY = 8.0;
        p.XTolerance.Nominal = 10.0;
        p.XTolerance.HasNominal = true;
        p.XTolerance.UpperTolerance = 0.1;
        p.XTolerance.HasUpperTolerance = true;
        p.XTolerance.OutOfTolerance = true;
        p.XTolerance.Excess = 0.15;
        p.PositionTolerance.Nominal = 0.5;
        p.PositionTolerance.HasNominal = true;
        p.Number = 4;
        p.Checked = false;
        return p;
    }

private:
    TBitmap bitmap_;
};

std::string Written(const TElement& e)
{
    std::ostringstream out = RecordStream();
    e.WriteToStream(out);
    return out.str();
}

}  // namespace

TEST_F(PointElement, RecordReadsBackAndWritesTheSameText)
{
    const TPoint2D written = TolerancedPoint();
    const std::string text = Written(written);
    EXPECT_EQ(text.substr(0, 20), "Point2D\n10.25\n-3.125");
    EXPECT_EQ(LineCount(text), 1 + 2 + 11 + 8 + 9 + 2);

    TPoint2D back;
    std::istringstream in(text);
    back.ReadFromStream(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(Written(back), text);
    EXPECT_EQ(back.X, 10.25);
    EXPECT_EQ(back.Number, 4);
    EXPECT_FALSE(back.Checked);
    EXPECT_TRUE(back.XTolerance.OutOfTolerance);
    EXPECT_EQ(back.XTolerance.Excess, 0.15);
    // Part-system coordinates and the pixel position are not stored.
    EXPECT_EQ(back.LocalX, 0.0);
    EXPECT_EQ(back.PixelX, 0);
    EXPECT_EQ(back.PenColor, clRed);
}

TEST_F(PointElement, CheckedReadsAnyNonZeroNumberAsChecked)
{
    TPoint2D p;
    std::string text = Written(p);
    // The text ends with the checked mark and a line end, so the character at size - 2 is the mark
    // itself. Checked is then set to false, so that true can come only from the read.
    text.replace(text.size() - 2, 1, "7");
    p.Checked = false;
    std::istringstream in(text);
    p.ReadFromStream(in);
    EXPECT_FALSE(in.fail());
    EXPECT_TRUE(p.Checked);
}

TEST_F(PointElement, RecordOfAnotherClassIsRefusedUnread)
{
    TPoint2D p;
    p.X = 1.5;
    // The name in the first line does not match the class, so the read fails the stream at once
    // and 2.5 does not reach X.
    std::istringstream in("Line\n2.5\n");
    p.ReadFromStream(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.TypeName, "Point2D");
}

TEST_F(PointElement, RecordCutShortFailsTheStreamAndKeepsTheRest)
{
    const std::string text = Written(TolerancedPoint());
    TPoint2D p;
    p.Number = 99;
    // Position 15 lies inside the third line, so the search finds the line end after -3.125 and
    // the text stops there. X and Y are taken over as they are read, and the number stays 99. A
    // caller must therefore check the stream before using the point.
    std::istringstream in(text.substr(0, text.find("\n", 15)));  // type name, X and Y only
    p.ReadFromStream(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(p.X, 10.25);
    EXPECT_EQ(p.Y, -3.125);
    EXPECT_EQ(p.Number, 99);
}

TEST_F(PointElement, OriginMarkersComeBackAsPlainPointsThroughTheTypeName)
{
    TRotLocalOrigin origin;
    origin.X = 2.0;
    origin.Y = 3.0;
    origin.SetAngle(0.25);
    const std::string text = Written(origin);
    // The marker writes one line more than a point, for its angle, but under the type name
    // Point2D. CreateElement therefore makes a plain point, which leaves that extra line unused;
    // the angle comes back only when a TRotLocalOrigin does the reading.
    EXPECT_EQ(LineCount(text), LineCount(Written(TPoint2D())) + 1);

    std::istringstream in(text);
    std::string word;
    in >> word;
    // ReadFromStream expects the type name as its first line, so the stream goes back to the start
    // after the name has been read for CreateElement.
    in.seekg(0);
    std::unique_ptr<TElement> element = CreateElement(word);
    ASSERT_NE(element, nullptr);
    element->ReadFromStream(in);
    auto* point = dynamic_cast<TPoint2D*>(element.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetTypeName(), "Point2D");
    EXPECT_EQ(point->X, 2.0);
    EXPECT_EQ(dynamic_cast<TLocal*>(element.get()), nullptr);

    TRotLocalOrigin back;
    std::istringstream again(text);
    back.ReadFromStream(again);
    EXPECT_FALSE(again.fail());
    EXPECT_EQ(back.GetAngle(), 0.25);
}

TEST_F(PointElement, TypeNameTableMakesOnlyKnownNames)
{
    std::unique_ptr<TElement> p = CreateElement("Point2D");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTypeName(), "Point2D");
    EXPECT_EQ(CreateElement("point2d"), nullptr);
    EXPECT_EQ(CreateElement("Point"), nullptr);
    // The name in the table must be the name the class writes, or an element's record would not
    // lead back to its class. Names are matched with their case, and an unknown one gives null.
    for (const TElementClass& c : ElementClasses()) EXPECT_EQ(c.Create()->GetTypeName(), AnsiString(c.TypeName));
}

struct HitCase {
    int Dx;
    int Dy;
    bool Hit;
};

// GoogleTest finds PrintTo through the namespace of its argument, so the function has to stay in
// the same scope as the struct. Without it a failing case would be printed as raw bytes.
static void PrintTo(const HitCase& c, std::ostream* os) { *os << "Dx" << c.Dx << "_Dy" << c.Dy; }

class PointHitTest : public ElementTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PointHitTest, HitsBelowFivePixels)
{
    const HitCase c = GetParam();
    TPoint2D point(100, 50, clRed);
    point.X = 1.5;
    point.Y = 2.5;
    const TPoint2D probe(100 + c.Dx, 50 + c.Dy, clRed);
    TPoint2D hit;
    EXPECT_EQ(point.HitTest(probe, hit), c.Hit);
    if (c.Hit) {
        EXPECT_EQ(hit.PixelX, 100);
        EXPECT_EQ(hit.PixelY, 50);
        EXPECT_EQ(hit.X, 1.5);
        EXPECT_EQ(hit.Y, 2.5);
    } else {
        EXPECT_EQ(hit.PixelX, 0);
    }
}

// The limit is a distance strictly below 5. The offsets (3, 4), (-4, -3) and (5, 0) are exactly 5
// away and miss, while (3, 3) at about 4.24 and (0, -4) at 4 hit. A miss leaves the result point
// as it was.
INSTANTIATE_TEST_SUITE_P(AroundThePoint, PointHitTest,
                         ::testing::Values(HitCase{3, 4, false}, HitCase{3, 3, true}, HitCase{-4, -3, false},
                                           HitCase{0, -4, true}, HitCase{5, 0, false}, HitCase{0, 0, true}));

struct PositionCase {
    bool HasUpper;
    double Upper;
    bool Out;
    double Excess;
};

static void PrintTo(const PositionCase& c, std::ostream* os)
{
    if (c.HasUpper)
        *os << "Upper" << std::setprecision(10) << c.Upper;
    else
        *os << "NoUpper";
}

class TruePosition : public ElementTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(TruePosition, IsTwiceTheDistanceFromTheNominalPosition)
{
    const PositionCase c = GetParam();
    TPoint2D p;
    p.LocalX = 3.0;
    p.LocalY = 4.0;
    p.PositionTolerance.HasUpperTolerance = c.HasUpper;
    p.PositionTolerance.UpperTolerance = c.Upper;
    // No nominals are set, so their default of 0 counts: the deviations are 3 and 4, the distance
    // is 5, and twice that is 10. The result goes into the Nominal field of the position
    // tolerance, not into a field of its own. The excess is 10 - 8 = 2 or 10 - 12 = -2, and 0
    // without an upper limit.
    p.EvaluatePositionTolerance();
    EXPECT_EQ(p.XTolerance.Deviation, 3.0);
    EXPECT_EQ(p.YTolerance.Deviation, 4.0);
    EXPECT_TRUE(p.PositionTolerance.HasNominal);
    EXPECT_EQ(p.PositionTolerance.Nominal, 10.0);
    EXPECT_EQ(p.PositionTolerance.OutOfTolerance, c.Out);
    EXPECT_EQ(p.PositionTolerance.Excess, c.Excess);
}

INSTANTIATE_TEST_SUITE_P(NominalsAtOrigin, TruePosition,
                         ::testing::Values(PositionCase{true, 8.0, true, 2.0}, PositionCase{true, 12.0, false, -2.0},
                                           PositionCase{false, 0.0, false, 0.0}));

TEST_F(PointElement, WithoutNominalsThePartPositionBecomesTheNominal)
{
    TGrid grid;
    grid.Translated = true;
    grid.PartOrigin.X = 1.0;
    grid.PartOrigin.Y = 2.0;
    TPoint2D p;
    p.X = 4.0;
    p.Y = 6.0;
    // The part position is (4 - 1, 6 - 2) = (3, 4). It is filled in as the nominal while
    // HasNominal stays false, so the deviations, and with them the position tolerance, come out as
    // 0.
    p.MachineToLocal(grid);
    EXPECT_EQ(p.XTolerance.Nominal, 3.0);
    EXPECT_EQ(p.YTolerance.Nominal, 4.0);
    EXPECT_FALSE(p.XTolerance.HasNominal);
    p.EvaluatePositionTolerance();
    EXPECT_EQ(p.PositionTolerance.Nominal, 0.0);
}

TEST_F(PointElement, EvaluatesPositionAndBothCoordinates)
{
    TPoint2D p;
    p.LocalX = 10.0106;
    p.LocalY = 5.0;
    p.XTolerance.Nominal = 10.0;
    p.XTolerance.HasNominal = true;
    p.XTolerance.UpperTolerance = 0.01;
    p.XTolerance.HasUpperTolerance = true;
    p.XTolerance.LowerTolerance = 0.01;
    p.XTolerance.HasLowerTolerance = true;
    p.YTolerance.Nominal = 5.0;
    // The X deviation of 0.0106 is rounded to 0.011 before the limit of 0.01 is taken off, which
    // leaves an excess of 0.001; unrounded it would be 0.0006. The position value is not rounded:
    // Y is exactly on its nominal, so it is 2 * 0.0106 = 0.0212.
    p.EvaluateTolerances();
    EXPECT_TRUE(p.XTolerance.OutOfTolerance);
    EXPECT_NEAR(p.XTolerance.Excess, 0.001, 1e-6);
    EXPECT_NEAR(p.PositionTolerance.Nominal, 0.0212, 1e-12);
}

TEST_F(PointElement, UnitSwitchConvertsCoordinatesAndLengthRecordsTogether)
{
    TPoint2D p = TolerancedPoint();
    p.X = 25.4;
    p.LocalX = 50.8;
    p.ToInch();
    EXPECT_NEAR(p.X, 1.0, 1e-12);
    EXPECT_NEAR(p.LocalX, 2.0, 1e-12);
    EXPECT_NEAR(p.XTolerance.Nominal, 10.0 / 25.4, 1e-12);
    EXPECT_NEAR(p.XTolerance.UpperTolerance, 0.1 / 25.4, 1e-12);
    EXPECT_NEAR(p.XTolerance.Excess, 0.15 / 25.4, 1e-12);
    EXPECT_NEAR(p.PositionTolerance.Nominal, 0.5 / 25.4, 1e-12);
    p.ToMillimetre();
    EXPECT_NEAR(p.X, 25.4, 1e-12);
    EXPECT_NEAR(p.Y, -3.125, 1e-12);
    EXPECT_NEAR(p.LocalY, 8.0, 1e-12);
    EXPECT_NEAR(p.XTolerance.Nominal, 10.0, 1e-12);
}

TEST_F(PointElement, VerdictSurvivesTheUnitSwitch)
{
    TPoint2D p;
    p.LocalX = 10.005;
    p.XTolerance.Nominal = 10.0;
    p.XTolerance.HasNominal = true;
    p.XTolerance.UpperTolerance = 0.01;
    p.XTolerance.HasUpperTolerance = true;
    p.XTolerance.LowerTolerance = 0.01;
    p.XTolerance.HasLowerTolerance = true;
    // In inches the deviation is about 0.000197 and the limit about 0.000394, amounts that three
    // decimals could not show but five can.
    VmMessage->DroFormat = "0.00000";
    p.EvaluateTolerances();
    ASSERT_FALSE(p.XTolerance.OutOfTolerance);
    p.ToInch();
    p.EvaluateTolerances();
    EXPECT_FALSE(p.XTolerance.OutOfTolerance);
    // The stored deviation keeps its full precision: rounded to five decimals it would be 0.00020,
    // about 0.000003 off and far outside this margin.
    EXPECT_NEAR(p.XTolerance.Deviation, 0.005 / 25.4, 1e-9);
}

TEST_F(PointElement, CopyTakesValuesButKeepsTheTargetsOwnMarks)
{
    const TPoint2D source = TolerancedPoint();
    TPoint2D target;
    target.LabelRect = TRect(1, 2, 3, 4);
    target.PenStyle = psDot;
    target.SecondResult = true;
    target.Selected = true;
    target.PenWidth = 3;
    // Assign takes over the values, the pixel position, the number and the pen's colour and width.
    // The label rectangle, pen style, second-result mark and selection belong to the target and
    // stay.
    target.Assign(source);
    EXPECT_EQ(target.X, source.X);
    EXPECT_EQ(target.LocalY, source.LocalY);
    EXPECT_EQ(target.PixelX, 12);
    EXPECT_EQ(target.PenColor, clBlue);
    EXPECT_EQ(target.Number, 4);
    EXPECT_EQ(target.XTolerance.Excess, 0.15);
    EXPECT_EQ(target.PenWidth, 1);
    EXPECT_EQ(target.LabelRect, TRect(1, 2, 3, 4));
    EXPECT_EQ(target.PenStyle, psDot);
    EXPECT_TRUE(target.SecondResult);
    EXPECT_TRUE(target.Selected);
}

TEST_F(PointElement, AddSumsPositionsIntoADefaultPoint)
{
    TPoint2D a = TolerancedPoint();
    TPoint2D b(1, 2, clGreen);
    b.X = 0.75;
    b.Y = 0.125;
    const TPoint2D sum = TPoint2D::Add(a, b);
    EXPECT_EQ(sum.PixelX, 13);
    EXPECT_EQ(sum.PixelY, 36);
    EXPECT_EQ(sum.X, 11.0);
    EXPECT_EQ(sum.Y, -3.0);
    EXPECT_EQ(sum.PenColor, clRed);
    EXPECT_EQ(sum.Number, -1);
    EXPECT_FALSE(sum.XTolerance.HasNominal);
}

TEST_F(PointElement, DrawsACrossInItsPenWhenInView)
{
    TPoint2D p(10, 10, clBlue);
    p.UpdatePixelBounds();
    TCanvas* canvas = Picture()->Canvas();
    p.Draw(canvas);
    for (auto [x, y] : {std::pair{6, 10}, {13, 10}, {10, 6}, {10, 13}, {10, 10}})
        EXPECT_EQ(canvas->Pixels(x, y), clBlue) << x << "," << y;
    EXPECT_EQ(canvas->Pixels(11, 11), clWhite);
    EXPECT_EQ(canvas->Pen()->Color(), clBlue);
}

TEST_F(PointElement, WithoutCrossMarksDrawsOnePixel)
{
    CrossMarks = false;
    TPoint2D p(10, 10, clBlue);
    p.UpdatePixelBounds();
    TCanvas* canvas = Picture()->Canvas();
    p.Draw(canvas);
    // Without cross marks, Draw ignores the point's blue pen and sets a fixed colour. TColor holds
    // blue in its high byte and red in its low one, so 0xFFFF00 is aqua. DrawWithPen below uses
    // the colour it is given.
    EXPECT_EQ(canvas->Pixels(10, 10), static_cast<TColor>(0xFFFF00));
    EXPECT_EQ(canvas->Pixels(9, 10), clWhite);
    p.DrawWithPen(canvas, clLime, 2);
    EXPECT_EQ(canvas->Pixels(10, 10), clLime);
    EXPECT_EQ(canvas->Pen()->Width(), 2);
}

TEST_F(PointElement, OutOfViewDrawsNothingButDrawOnBothDrawsAnyway)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    CrossMarks = false;
    ViewWidth = 20;
    TPoint2D p(30, 10, clBlue);
    p.UpdatePixelBounds();
    TCanvas* view = Picture()->Canvas();
    p.Draw(view);
    EXPECT_TRUE(view->Calls().empty());

    TBitmap second;
    second.SetSize(40, 40);
    // Draw skipped the point because column 30 lies outside a view 20 wide. DrawOnBoth heeds
    // neither that limit nor CrossMarks: it draws a full cross, in the point's colour on the first
    // canvas and in black on the second.
    p.DrawOnBoth(view, second.Canvas());
    EXPECT_EQ(view->Pixels(27, 10), clBlue);
    EXPECT_EQ(view->Pixels(30, 7), clBlue);
    EXPECT_EQ(second.Canvas()->Pixels(27, 10), clBlack);
    EXPECT_EQ(second.Canvas()->Pixels(30, 13), clBlack);
}

TEST_F(PointElement, DrawingWithoutCanvasShowsTheMessage)
{
    TPoint2D p;
    for (int i = 0; i < 3; ++i) Responder().Answer(IDOK);
    p.Draw(nullptr);
    p.DrawOnBoth(nullptr, nullptr);
    p.DrawWithPen(nullptr, clRed, 1);
    ASSERT_EQ(Responder().Shown().size(), 3u);
    for (const TDialogRecord& r : Responder().Shown()) {
        EXPECT_EQ(r.Request.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(r.Request.Text, "Non Definition Painting Area!!");
        EXPECT_EQ(r.Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(r.Request.Flags, MB_OK);
    }
}

TEST_F(PointElement, LabelIsAWhiteBoxBelowRightOfThePoint)
{
    const CanvasCallLog callLog;  // reads the drawing calls
    TPoint2D p(10, 10, clBlue);
    TCanvas* canvas = Picture()->Canvas();
    // The brush is deliberately left clear and yellow, so the white box shows that DrawLabel sets
    // the brush itself.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Brush()->SetColor(clYellow);
    p.DrawLabel(canvas, 8);
    // The box starts 3 pixels right of and below the point, at (13, 13), and is 6 by 12 pixels for
    // one digit. The index 8 counts from 0, so the label reads 9.
    EXPECT_EQ(p.LabelRect, TRect(13, 13, 19, 25));
    ASSERT_FALSE(canvas->Calls().empty());
    const TCanvasCall& text = canvas->Calls().back();
    EXPECT_EQ(text.Name, "TextRect");
    EXPECT_EQ(text.Text, "9");
    EXPECT_EQ(text.Args, (std::vector<int>{13, 13, 19, 25, 13, 13}));
    EXPECT_EQ(text.BrushColor, clWhite);

    ShowNumbers = false;
    canvas->ClearCalls();
    p.DrawLabel(canvas, 20);
    EXPECT_TRUE(canvas->Calls().empty());
    EXPECT_EQ(p.LabelRect, TRect(13, 13, 19, 25));
}

TEST_F(PointElement, TreeNodeIsAppendedAtTheRootAndSelected)
{
    TTreeView tree(nullptr);
    TTreeNode* first = tree.Items()->Add(nullptr, "first");
    std::vector<TTreeNode*> nodes{first};
    TPoint2D p(10, 10, clBlue);
    p.PointIndex = 5;
    // Adding the node also draws the label, which is why a canvas is passed and LabelRect is set
    // afterwards. It resets PointIndex from 5 to 0, and the new node goes after the existing one
    // instead of below it.
    p.AddTreeNode(Picture()->Canvas(), nullptr, &tree, nodes, 2);
    ASSERT_EQ(nodes.size(), 2u);
    TTreeNode* node = nodes.back();
    EXPECT_EQ(node->Text(), "[ 3 ] Point ");
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(node->Index(), 1);
    EXPECT_EQ(node->ImageIndex(), 1);
    EXPECT_EQ(node->SelectedIndex(), 1);
    EXPECT_EQ(node->StateIndex(), 2);
    EXPECT_EQ(tree.Selected(), node);
    EXPECT_EQ(p.PointIndex, 0);
    EXPECT_EQ(p.LabelRect, TRect(13, 13, 19, 25));
}

TEST_F(PointElement, ValueGridShowsPartValuesNominalsAndExcessOfOutRecords)
{
    TGrid grid;
    grid.Translated = true;
    grid.PartOrigin.X = 1.0;
    TPoint2D p;
    p.X = 11.0106;
    p.Y = 2.5;
    p.XTolerance.Nominal = 10.0;
    p.XTolerance.HasNominal = true;
    p.XTolerance.OutOfTolerance = true;
    p.XTolerance.Excess = 0.0106;
    p.PositionTolerance.Nominal = 0.25;
    TStringGrid sg(nullptr);
    sg.SetColCount(4);
    TPanel caption(nullptr);
    const ExportItemFlags flags;
    // FillPropertyGrid converts to part coordinates itself, as LocalX was not set: 11.0106 - 1 =
    // 10.0106, shown as 10.011. Y has no nominal, so its measured value is repeated in that
    // column. The position row shows its Nominal field as the measured value, and the excess
    // appears just for the record marked out of tolerance.
    p.FillPropertyGrid(grid, &sg, &caption, 6, flags);

    EXPECT_EQ(caption.Caption(), "Object 7 : Point ");
    EXPECT_EQ(sg.RowCount(), 4);
    const std::vector<std::vector<std::string>> expected = {
        {" X ", "10.011", "10.000", "0.011"},
        {" Y ", "2.500", "2.500", ""},
        {" Position tolerance ", "0.250", "", ""},
    };
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(sg.RowHeights(row), 24);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(sg.Cells(col, row).str(), expected[row - 1][col]) << col << "," << row;
    }
}

TEST_F(PointElement, ValueGridHidesRowsOfItemsNotChosen)
{
    TGrid grid;
    TPoint2D p;
    TStringGrid sg(nullptr);
    ExportItemFlags flags;
    flags[0] = false;
    flags[1] = false;
    p.FillPropertyGrid(grid, &sg, nullptr, 0, flags);
    // The X row is hidden with a height of -1 and the Y row with 0, so code that looks for hidden
    // rows has to allow for both. The caption panel may be null.
    EXPECT_EQ(sg.RowHeights(1), -1);
    EXPECT_EQ(sg.RowHeights(2), 0);
    EXPECT_EQ(sg.RowHeights(3), 24);
}

TEST_F(PointElement, OneClickMakesAPointThroughTheCalibrationAndTheDocument)
{
    TCalibrate calibration;
    double* a = calibration.CoeffLinear.Data;
    a[0] = 0.01;
    a[1] = 0.0;
    a[2] = 1.0;
    a[3] = 0.0;
    a[4] = -0.01;
    a[5] = 2.0;
    FakeDocument document;
    PickCount = 1;
    TPoint2D prototype;
    // One pick completes a point, so PickCount goes straight back to 0. Pixel (300, 100) gives
    // 0.01 * 300 + 1 = 4 and -0.01 * 100 + 2 = 1. The prototype takes the machine position but not
    // the pixel.
    EXPECT_TRUE(prototype.SetFromPixel(300, 100, document, calibration));
    EXPECT_EQ(PickCount, 0);
    ASSERT_EQ(document.Elements.size(), 1u);
    const auto* made = dynamic_cast<const TPoint2D*>(document.Elements[0].get());
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->X, 4.0);
    EXPECT_DOUBLE_EQ(made->Y, 1.0);
    EXPECT_DOUBLE_EQ(prototype.X, 4.0);
    EXPECT_DOUBLE_EQ(prototype.Y, 1.0);
    EXPECT_EQ(prototype.PixelX, 0);
    EXPECT_EQ(document.Calls, (std::vector<std::string>{"AddImageElement"}));
}

TEST_F(PointElement, PixelAndMachinePositionsThroughTheCalibration)
{
    TCalibrate calibration;
    double* a = calibration.CoeffLinear.Data;
    a[0] = 0.5;
    a[1] = 0.0;
    a[2] = 0.0;
    a[3] = 0.0;
    a[4] = 0.5;
    a[5] = 0.0;
    TImgPoint image;
    TPoint2D p(7, 9, clRed);
    PointPixelToMachine(image, p, calibration);
    EXPECT_DOUBLE_EQ(p.X, 3.5);
    EXPECT_DOUBLE_EQ(p.Y, 4.5);
    p.X = 2.4;
    p.Y = -2.4;
    // The way back cuts off the fraction towards zero: 2.4 / 0.5 = 4.8 becomes 4 and -4.8 becomes
    // -4, where rounding would give 5 and -5.
    PointMachineToPixel(image, p, calibration);
    EXPECT_EQ(p.PixelX, 4);
    EXPECT_EQ(p.PixelY, -4);
}
