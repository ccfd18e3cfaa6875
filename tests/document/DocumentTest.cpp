// The document bound to its form: the state after Init, Clear, measured
// elements coming in, and the angle preview bound to two pictures only.
#include "DocumentForm.h"

#include "geometry/ImageElement.h"
#include "geometry/MiddlePointLine.h"
#include "geometry/PointLineDis.h"
#include "platform/win/WinApi.h"

#include <cmath>

using docform::DocumentFormTest;

namespace {

constexpr TColor Black = 0x000000;
// In the pick picture a pixel's value is an element index and white means no element. Index 0 is
// the same number as Black, so a blank pick picture has to be white for the first element to be
// told from the background.
constexpr TColor White = 0xFFFFFF;

}  // namespace

TEST_F(DocumentFormTest, InitPutsTheMachineOriginAtTheViewCentreOnBlankPictures)
{
    EXPECT_EQ(doc.ToolKind, 1001);
    EXPECT_EQ(doc.TGeometricSet::ViewWidth, 495);
    EXPECT_EQ(doc.TGeometricSet::ViewHeight, 414);
    // The centre is the whole-number half of the view size: 495 / 2 = 247 and 414 / 2 = 207. At
    // scale 1.0 with Y pointing up, pixel (0, 0) then stands for machine (-247, 207), which are
    // the two values checked next.
    EXPECT_EQ(doc.Grid.GetOriginPixel(), TPoint(247, 207));
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginX(), -247.0);
    EXPECT_DOUBLE_EQ(doc.Grid.GetOriginY(), 207.0);
    EXPECT_DOUBLE_EQ(ViewScale, 1.0);

    // Black with the green axes through the centre; the pick picture white.
    EXPECT_EQ(InspectImg->Picture()->Width(), 495);
    EXPECT_EQ(InspectImg->Picture()->Height(), 414);
    EXPECT_EQ(ViewPixel(0, 0), Black);
    EXPECT_EQ(ViewPixel(494, 413), Black);
    // Both probes sit 20 pixels off the centre, one on the horizontal and one on the vertical
    // axis, so a missing axis cannot hide behind the crossing point.
    EXPECT_EQ(ViewPixel(247 + 20, 207), clGreen);
    EXPECT_EQ(ViewPixel(247, 207 - 20), clGreen);
    EXPECT_EQ(InspectionBackImage1->Picture()->Width(), 495);
    for (TPoint p : {TPoint(0, 0), TPoint(247, 207), TPoint(494, 413)})
        EXPECT_EQ(PickPixel(p.x, p.y), White);

    EXPECT_TRUE(doc.ProgramFolder.Length() > 0);
    // AnsiString counts characters from 1, so index Length() is the last one. ImageFolder is built
    // by plain appending, which makes the trailing slash part of the contract.
    EXPECT_EQ(doc.ProgramFolder[doc.ProgramFolder.Length()], '/');
    EXPECT_EQ(doc.ImageFolder, doc.ProgramFolder + "Image/");
    EXPECT_EQ(doc.InspectImage, InspectImg);
    EXPECT_EQ(doc.BackImage, InspectionBackImage1);
    EXPECT_EQ(doc.ReportImage, WordExcelImage);
    EXPECT_EQ(doc.PickPenWidth, 10);
    EXPECT_EQ(doc.ZoomState, 0);
    EXPECT_FALSE(doc.HasFileName);
}

TEST_F(DocumentFormTest, ClearEmptiesListsNodesMarksAndPicksButKeepsToolUnitAndOrigin)
{
    AddPoint(0, 0);
    AddLine(-50, -20, 80, 40);
    AddCircle(30, 30, 10);
    doc.SetToolKind(8);
    doc.InchFlag = true;
    // Marks, picks and flags are written straight into the fields instead of going through the
    // pick routines. Their values differ from the cleared state, so the checks after Clear can
    // fail.
    doc.Marks = {0, 2};
    doc.PickedPoints.push_back(TPoint2D());
    doc.PointLineDisPrototype.PickFlags = {true, true, true, true};
    doc.MiddlePointLinePrototype.PickFlags = {true, true};
    PickCount = 2;
    PickedElementIndex = 2;
    // The three elements have refitted the view by now. Without this guard, a scale of 1.0 after
    // Clear could mean it had not changed in the first place.
    ASSERT_NE(ViewScale, 1.0);
    // Read directly before Clear, so the later comparison shows the origin staying where it was.
    const TPoint origin = doc.Grid.GetOriginPixel();

    doc.Clear();

    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(doc.TreeNodes.empty());
    EXPECT_EQ(ObjectXTreeView->Items()->Count(), 0);
    EXPECT_TRUE(ObjectXTreeView->Visible());
    EXPECT_TRUE(doc.Marks.empty());
    EXPECT_TRUE(doc.PickedPoints.empty());
    // The outer parentheses keep the comma in the template arguments from splitting the macro's
    // arguments; the empty braces give an array of false values.
    EXPECT_EQ(doc.PointLineDisPrototype.PickFlags, (std::array<bool, 4>{}));
    EXPECT_EQ(doc.MiddlePointLinePrototype.PickFlags, (std::array<bool, 2>{}));
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(PickedElementIndex, 0);
    EXPECT_EQ(doc.CurrentIndex, 0);
    EXPECT_EQ(ObjectIDPanel->Caption(), "");
    EXPECT_DOUBLE_EQ(ViewScale, 1.0);
    EXPECT_EQ(doc.ToolKind, 8);
    EXPECT_TRUE(doc.InchFlag);
    EXPECT_EQ(doc.Grid.GetOriginPixel(), origin);
    // The first point was placed at machine (0, 0), which falls on the origin pixel, so white here
    // shows that its pick mark is gone too.
    EXPECT_EQ(PickPixel(origin.x, origin.y), White);
    EXPECT_TRUE(ViewRepainted);

    // A stale highlight index on the empty list draws and selects nothing.
    WORD up = VK_UP;
    doc.SelectByArrowKey(up);
    Move(QPoint(origin.x, origin.y));
    EXPECT_EQ(CountColour(HighlightColor), 0);
}

// The three additions share one document and build on its flags: first millimetres, then InchFlag
// set, then DxfInputActive on top of InchFlag.
TEST_F(DocumentFormTest, MeasuredElementsBecomeElementsOfTheirClassInTheDocumentsUnit)
{
    TImgPoint point;
    point.X = 25.4;
    point.Y = -50.8;
    doc.AddImageElement(&point);
    ASSERT_EQ(doc.Elements.size(), 1u);
    // dynamic_cast gives null for another class, so the assertion after it both proves the type
    // and guards the dereference.
    auto* made = dynamic_cast<TPoint2D*>(doc.Elements[0].get());
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->GetX(), 25.4);
    EXPECT_EQ(ObjectXTreeView->Items()->Count(), 1);

    doc.InchFlag = true;
    TImgLine line;
    line.Start.X = 0;
    line.End.X = 25.4;
    line.End.Y = 25.4;
    doc.AddImageElement(&line);
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* madeLine = dynamic_cast<TLine*>(doc.Elements[1].get());
    ASSERT_NE(madeLine, nullptr);
    EXPECT_NEAR(madeLine->End.GetX(), 1.0, 1e-12);
    // Both ends are divided by 25.4, which puts End at (1, 1) and the length at sqrt(1 + 1). A
    // length left in millimetres would be about 35.9.
    EXPECT_NEAR(madeLine->GetLength(), std::sqrt(2.0), 1e-12);

    // While a DXF drawing is read in, values stand in the document's unit.
    doc.DxfInputActive = true;
    TImgCircle circle;
    circle.Centre.X = 2.0;
    circle.Radius = 0.5;
    doc.AddImageElement(&circle);
    ASSERT_EQ(doc.Elements.size(), 3u);
    auto* madeCircle = dynamic_cast<TCircle*>(doc.Elements[2].get());
    ASSERT_NE(madeCircle, nullptr);
    // InchFlag is still set here, so a conversion would have given 2.0 / 25.4, about 0.079. The
    // unchanged 2.0 shows that DxfInputActive takes precedence.
    EXPECT_DOUBLE_EQ(madeCircle->Center.GetX(), 2.0);
    EXPECT_DOUBLE_EQ(madeCircle->GetRadius(), 0.5);

    // A type name the document makes nothing of, and no element at all.
    TImgPoint renamed;
    renamed.TypeName = "point";
    doc.AddImageElement(&renamed);
    doc.AddImageElement(nullptr);
    EXPECT_EQ(doc.Elements.size(), 3u);
}

TEST_F(DocumentFormTest, AnglePreviewBoundToTwoPicturesOnlySurvivesEveryViewOperation)
{
    TForm dialog(nullptr);
    auto* scrollBox1 = new TScrollBox(&dialog, &dialog);
    scrollBox1->SetBounds(0, 0, 300, 240);
    auto* geoImg = new TImage(&dialog, scrollBox1);
    geoImg->SetBounds(0, 0, 290, 230);
    auto* backImg = new TImage(&dialog, scrollBox1);
    backImg->SetBounds(0, 0, 290, 230);
    backImg->Hide();

    // Declared after the dialog and therefore destroyed before it, while the pictures it points to
    // still exist.
    TGeometricSet preview;
    // Just the two pictures and the scroll box are bound; trees, panel and grid stay null. The
    // origin follows from the picture size: 290 / 2 = 145 and 230 / 2 = 115.
    preview.Init(nullptr, geoImg, backImg, nullptr, nullptr, nullptr, nullptr, scrollBox1, nullptr);
    EXPECT_EQ(preview.Grid.GetOriginPixel(), TPoint(145, 115));

    auto line = std::make_unique<TLine>();
    line->End.SetX(40);
    line->End.SetY(30);
    // Length and mid point come from the ends, here 50 and (20, 15), and must be current before
    // Refresh turns positions into pixels, because the mid point's pixels are read below.
    line->UpdateLength();
    line->UpdateMidPoint();
    line->Refresh(preview.Grid);
    line->UpdateWorldBounds();
    // The move leaves the local pointer null; from here on the line is reached through
    // preview.Elements.
    preview.Elements.push_back(std::move(line));
    preview.ShowNewElement();
    preview.RedrawAll();
    const TLine& shown = static_cast<const TLine&>(*preview.Elements[0]);
    // The value 0 is the line's index, not a blank pixel, since the pick background is white. The
    // reference reads the pixel position as it stands after RedrawAll.
    EXPECT_EQ(backImg->Canvas()->Pixels(shown.Mid.GetPixelX(), shown.Mid.GetPixelY()), 0);
    // The calls from here to Clear have no checks between them: getting through them without
    // touching a null tree, panel or grid is the result being tested.
    preview.ShowCurrentElement();
    preview.RebuildViews();
    WORD down = VK_DOWN;
    preview.SelectByArrowKey(down);
    preview.SelectFromTreeNode();
    preview.SetToolKind(2);
    preview.DragSelectBox(TShiftState(), shown.Mid.GetPixelX(), shown.Mid.GetPixelY());
    preview.SelectMode = SelectZoomBox;
    preview.HandleImageClick(mbLeft, 10, 10);
    preview.DragSelectBox(TShiftState() << ssLeft, 200, 150);
    preview.EndSelectBox(mbLeft, TShiftState(), 200, 150);
    preview.Clear();

    EXPECT_EQ(preview.TreeView, nullptr);
    EXPECT_EQ(preview.XTreeView, nullptr);
    EXPECT_EQ(preview.StepPanel, nullptr);
    EXPECT_EQ(preview.StringGrid, nullptr);
    EXPECT_TRUE(preview.Elements.empty());
}
