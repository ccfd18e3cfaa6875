// Measured image elements into the document, and the foot-switch picks.
#include "support/CanvasCallLog.h"
#include "DocumentForm.h"

#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Calibrate.h"
#include "geometry/Ellipse.h"
#include "geometry/MachineImgPoint.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TextHelpers.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

using docform::DocumentFormTest;

namespace {

// Adds to the document form what the foot-switch picks need: two small overlay pictures, bound
// directly to the document's fields, and a calibration with round numbers that can be checked by
// hand.
class ImageElementTest : public DocumentFormTest {
protected:
    ImageElementTest()
    {
        PlotImg = new TImage(&form, &form);
        PlotImg->SetBounds(600, 0, 64, 48);
        BWImg = new TImage(&form, &form);
        BWImg->SetBounds(700, 0, 40, 30);
        doc.PlotImage = PlotImg;
        doc.BWImage = BWImg;
        // pixel (u, v) -> machine (0.01 u + 1, -0.01 v + 2)
        double* a = calibration.CoeffLinear.Data;
        // Two rows of three coefficients: X = a[0] u + a[1] v + a[2] and Y = a[3] u + a[4] v +
        // a[5]. Pixel (300, 400) gives machine (4, -2). The negative a[4] turns the downward pixel
        // rows into an upward Y.
        a[0] = 0.01;
        a[1] = 0.0;
        a[2] = 1.0;
        a[3] = 0.0;
        a[4] = -0.01;
        a[5] = 2.0;
    }
    // Compares the whole picture pixel by pixel and stops at the first that differs, so a partly
    // cleared overlay is noticed.
    static bool AllPixels(TImage* image, TColor colour)
    {
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                if (image->Canvas()->Pixels(x, y) != colour) return false;
        return true;
    }
    // The caption starts with the picks made and the picks wanted: "1/2:0/1" stands after the
    // first of two picks, and the count returns to 0 when the element is complete.
    AnsiString Step() const { return ObjectStepPnl->Caption(); }

    TImage* PlotImg;
    TImage* BWImg;
    TCalibrate calibration;
};

// A document that notes what the inspection picture was given before the
// new element is shown.
class WatchedDocument : public TGeometricSet {
public:
    // Both values are taken before the base method runs. What the base draws while showing the
    // element is therefore not counted, just the drawing done by AddImageElement beforehand.
    void ShowNewElement() override
    {
        TCanvas* canvas = InspectImage->Canvas();
        for (const TCanvasCall& call : canvas->Calls())
            if (call.Name == "Ellipse") ++CirclesDrawn;
        InListWhenShown = Elements.size();
        TGeometricSet::ShowNewElement();
    }
    int CirclesDrawn = 0;
    size_t InListWhenShown = 0;
};

}  // namespace

TEST_F(ImageElementTest, EachRowTakesTheImageValuesOver)
{
    TImgPoint point;
    point.X = 3;
    point.Y = -4;
    doc.AddImageElement(&point);
    ASSERT_EQ(doc.Elements.size(), 1u);
    auto* p = dynamic_cast<TPoint2D*>(doc.Elements[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTypeName(), "Point2D");
    EXPECT_EQ(p->GetX(), 3);
    EXPECT_EQ(p->GetY(), -4);
    // For a single point the bounds shrink to its own position, so Left is its X and Top its Y.
    EXPECT_EQ(p->WorldBounds.Left, 3);
    EXPECT_EQ(p->WorldBounds.Top, -4);

    TImgLine line;
    line.Start.X = 0;
    line.Start.Y = 0;
    line.End.X = 3;
    line.End.Y = 4;
    doc.AddImageElement(&line);
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* l = dynamic_cast<TLine*>(doc.Elements[1].get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetTypeName(), "Line");
    EXPECT_DOUBLE_EQ(l->GetLength(), 5);
    // The mid point is stored and snapped to: it joins at the mean of the ends.
    EXPECT_DOUBLE_EQ(l->GetMidPoint().GetX(), 1.5);
    EXPECT_DOUBLE_EQ(l->GetMidPoint().GetY(), 2);
    EXPECT_EQ(l->WorldBounds.Right, 3);
    // Machine Y points upwards, so Top is the largest Y of the element and not the smallest: 4 for
    // a line from Y = 0 to Y = 4.
    EXPECT_EQ(l->WorldBounds.Top, 4);

    TImgCircle circle;
    circle.Centre.X = 10;
    circle.Centre.Y = 20;
    circle.Radius = 2;
    circle.Diameter = 4;
    // Deliberately not pi * 2 * 2, about 12.57. Finding exactly 12.5 in the element shows that the
    // area is taken over and not worked out again from the radius.
    circle.Area = 12.5;
    circle.MaxDistance = 2.1;
    circle.MinDistance = 1.8;
    doc.AddImageElement(&circle);
    ASSERT_EQ(doc.Elements.size(), 3u);
    auto* c = dynamic_cast<TCircle*>(doc.Elements[2].get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Center.GetX(), 10);
    EXPECT_EQ(c->Radius, 2);
    EXPECT_EQ(c->Diameter, 4);
    EXPECT_EQ(c->Area, 12.5);
    // Roundness is the greatest minus the least distance from the centre, 2.1 - 1.8. The
    // difference is not exact in binary, hence the tolerance.
    EXPECT_NEAR(c->Roundness, 0.3, 1e-12);
    // No points were given with the image circle, yet the element ends up with one, and its Y is
    // that of the centre.
    ASSERT_EQ(c->PointCount, 1);
    EXPECT_EQ(c->Points[0].GetY(), 20);
    EXPECT_EQ(c->WorldBounds.Left, 8);
    EXPECT_EQ(c->WorldBounds.Top, 22);

    TImgRegressionLine regression;
    regression.Line.End.X = 6;
    regression.Line.End.Y = 8;
    // The first point keeps its default position; the other two lie on the line from (0, 0) to (6,
    // 8), whose length is 10 and whose mid point is (3, 4).
    regression.Points.resize(3);
    regression.Points[1].X = 3;
    regression.Points[1].Y = 4;
    regression.Points[2].X = 6;
    regression.Points[2].Y = 8;
    doc.AddImageElement(&regression);
    ASSERT_EQ(doc.Elements.size(), 4u);
    auto* r = dynamic_cast<TRegressionLine*>(doc.Elements[3].get());
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->GetLength(), 10);
    EXPECT_DOUBLE_EQ(r->Mid.GetX(), 3);
    EXPECT_DOUBLE_EQ(r->Mid.GetY(), 4);
    EXPECT_EQ(r->WorldBounds.Right, 6);
    ASSERT_EQ(r->Points.size(), 3u);
    EXPECT_EQ(r->Points[1].GetY(), 4);

    // Every new element has its node and its values shown.
    EXPECT_EQ(doc.TreeNodes.size(), 4u);
    EXPECT_EQ(doc.CurrentIndex, 3);
}

// An image element is accepted when its type name is a known word and its class fits that word.
// The cases break this one way at a time: the document's own class name, two words that belong to
// another class, and a word in the wrong case.
TEST_F(ImageElementTest, UnknownWordsAndClassesThatDoNotMatchTheirWordAddNothing)
{
    TImgPoint asDocumentClass;
    asDocumentClass.TypeName = "Point2D";
    TImgPoint pointAsCircle;
    pointAsCircle.TypeName = "Circle";
    TImgCircle circleAsLine;
    circleAsLine.TypeName = "Line";
    TImgLine lowerCase;
    lowerCase.TypeName = "line";
    // The list type is spelled out because pointers to different classes and nullptr have no
    // common type that could be deduced.
    for (const TImageElement* e : std::initializer_list<const TImageElement*>{
             &asDocumentClass, &pointAsCircle, &circleAsLine, &lowerCase, nullptr}) {
        doc.AddImageElement(e);
        // Checked inside the loop, so a wrongly accepted element shows up right after its own
        // call.
        EXPECT_TRUE(doc.Elements.empty());
        EXPECT_TRUE(doc.TreeNodes.empty());
    }
}

TEST_F(ImageElementTest, InchDocumentsConvertUnlessADrawingIsReadIn)
{
    doc.InchFlag = true;
    TImgCircle circle;
    circle.Centre.X = 25.4;
    circle.Radius = 25.4;
    circle.Diameter = 50.8;
    doc.AddImageElement(&circle);
    doc.DxfInputActive = true;
    // The same image circle goes in a second time. Finding 25.4 again shows both that the
    // conversion is skipped and that the first call did not change its source.
    doc.AddImageElement(&circle);
    ASSERT_EQ(doc.Elements.size(), 2u);
    const auto& inch = static_cast<const TCircle&>(*doc.Elements[0]);
    const auto& kept = static_cast<const TCircle&>(*doc.Elements[1]);
    EXPECT_NEAR(inch.Radius, 1.0, 1e-12);
    EXPECT_NEAR(inch.Diameter, 2.0, 1e-12);
    EXPECT_NEAR(inch.Center.GetX(), 1.0, 1e-12);
    EXPECT_EQ(kept.Radius, 25.4);
    EXPECT_EQ(kept.Center.GetX(), 25.4);
}

TEST_F(ImageElementTest, TheNewElementIsDrawnOnceAndInTheListBeforeItIsShown)
{
    // Has to exist before the drawing starts, as the calls counted in WatchedDocument are read
    // through it.
    const CanvasCallLog callLog;  // reads the drawing calls
    WatchedDocument watched;
    TImage picture(&form, &form);
    picture.SetBounds(0, 0, 200, 150);
    // At 0.1 units per pixel the circle of radius 3 is 30 pixels in radius and fits well inside
    // the 200 by 150 picture.
    ViewScale = 0.1;
    ::ViewWidth = 200;
    ::ViewHeight = 150;
    watched.Init(nullptr, &picture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Drops what Init itself drew, so that the count covers the new element alone.
    picture.Canvas()->ClearCalls();
    TImgCircle circle;
    circle.Radius = 3;
    watched.AddImageElement(&circle);
    EXPECT_EQ(watched.CirclesDrawn, 1);
    EXPECT_EQ(watched.InListWhenShown, 1u);
}

TEST_F(ImageElementTest, FootSwitchPointAddsOnEveryPress)
{
    for (int press = 1; press <= 3; ++press) {
        // With 100 pixels per press, X = 0.01 * 100 * press + 1 = press + 1, and row 50 gives Y =
        // -0.5 + 2 = 1.5. One pick completes a point, so the counter is back at 0 after each
        // press.
        doc.TriggerPickPoint(100 * press, 50, calibration);
        ASSERT_EQ(doc.Elements.size(), static_cast<size_t>(press));
        const auto& p = static_cast<const TPoint2D&>(*doc.Elements.back());
        EXPECT_DOUBLE_EQ(p.GetX(), press + 1.0);
        EXPECT_DOUBLE_EQ(p.GetY(), 1.5);
        EXPECT_EQ(Step(), "0/1:0/1");
        EXPECT_EQ(PickCount, 0);
    }
}

TEST_F(ImageElementTest, FootSwitchLineClearsTheOverlaysOnItsFirstPick)
{
    // Red and blue are neither overlay's cleared colour, so a picture that was skipped cannot pass
    // for a cleared one.
    ClearImage(PlotImg, PlotImg->Width(), PlotImg->Height(), clRed);
    ClearImage(BWImg, BWImg->Width(), BWImg->Height(), clBlue);
    doc.TriggerPickLine(0, 0, calibration);
    EXPECT_EQ(Step(), "1/2:0/1");
    EXPECT_TRUE(AllPixels(PlotImg, clBlack));
    EXPECT_TRUE(AllPixels(BWImg, clWhite));
    EXPECT_TRUE(doc.Elements.empty());

    // The second pick does not clear them again.
    ClearImage(PlotImg, PlotImg->Width(), PlotImg->Height(), clRed);
    // The first pick was machine (1, 2) and this one is (4, -2). The differences of 3 and -4 give
    // the length 5 checked below.
    doc.TriggerPickLine(300, 400, calibration);
    EXPECT_EQ(Step(), "0/2:0/1");
    // The red that was filled in between is still there, so the overlays are cleared when a new
    // element begins and not on each pick.
    EXPECT_TRUE(AllPixels(PlotImg, clRed));
    ASSERT_EQ(doc.Elements.size(), 1u);
    const auto& l = static_cast<const TLine&>(*doc.Elements[0]);
    EXPECT_DOUBLE_EQ(l.Start.GetX(), 1);
    EXPECT_DOUBLE_EQ(l.Start.GetY(), 2);
    EXPECT_DOUBLE_EQ(l.End.GetX(), 4);
    EXPECT_DOUBLE_EQ(l.End.GetY(), -2);
    EXPECT_DOUBLE_EQ(l.GetLength(), 5);
}

TEST_F(ImageElementTest, ClearLiveOverlaysSkipsPicturesNotBound)
{
    doc.PlotImage = nullptr;
    ClearImage(BWImg, BWImg->Width(), BWImg->Height(), clBlue);
    doc.ClearLiveOverlays();
    // The missing plot picture must not end the method early: the other overlay is still cleared.
    // The last call, with neither bound, has merely to return.
    EXPECT_TRUE(AllPixels(BWImg, clWhite));
    doc.BWImage = nullptr;
    doc.ClearLiveOverlays();
}

TEST_F(ImageElementTest, FootSwitchCircleCountsToItsWantedPicks)
{
    PointsToPick = 5;
    // Makes five picks, either round a circle or along one pixel row. The second run relies on the
    // first having put the counter and the point list back to empty.
    const auto pickAll = [&](bool collinear) {
        for (int i = 0; i < 5; ++i) {
            const double a = i * 1.2;
            // The circle has pixel centre (200, 200) and a radius of 100 pixels, which is machine
            // (3, 0) and 1.0. Rounding to whole pixels shifts a pick by at most 0.005 units in
            // each direction, within the 0.01 allowed below.
            const int u = collinear ? 100 + 20 * i : static_cast<int>(std::lround(200 + 100 * std::cos(a)));
            const int v = collinear ? 100 : static_cast<int>(std::lround(200 + 100 * std::sin(a)));
            doc.TriggerPickCircle(u, v, calibration);
            // The fifth pick completes the set and returns the counter to 0, so the running text
            // is checked for the first four.
            if (i < 4) {
                EXPECT_EQ(Step(), IntToStr(i + 1) + "/5:0/1");
            }
        }
        EXPECT_EQ(Step(), "0/5:0/1");
        EXPECT_EQ(PickCount, 0);
        EXPECT_TRUE(doc.PickedPoints.empty());
    };
    pickAll(false);
    ASSERT_EQ(doc.Elements.size(), 1u);
    const auto& c = static_cast<const TCircle&>(*doc.Elements[0]);
    EXPECT_NEAR(c.Radius, 1.0, 0.01);
    EXPECT_NEAR(c.Center.GetX(), 3.0, 0.01);
    EXPECT_NEAR(c.Center.GetY(), 0.0, 0.01);

    Responder().Answer(TDialogKind::MessageBox, IDOK);
    pickAll(true);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Same Line!!");
    // The five picks on one row are refused and add no circle, but they are used up all the same:
    // pickAll has already found the counter at 0 and the list empty. The arc picks further down
    // keep theirs after a refusal.
    EXPECT_EQ(doc.Elements.size(), 1u);
}

namespace {

// The point at machine (x, y).
constexpr auto& At = MachineImgPoint;

// An image ellipse about the centre with the semi-axis a along the angle
// and b across it.
TImgEllipse ImageEllipse(double cx, double cy, double a, double b, double angle)
{
    TImgEllipse e;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    e.Centre = At(cx, cy);
    // The centre expressed along the ellipse's own axes, that is, turned back by the angle. For
    // centre (10, 5) and angle 0.5 this is about (11.17, -0.41).
    e.FrameCentre = At(cx * c + cy * s, -cx * s + cy * c);
    // The ends come in opposite pairs, first the two on axis a and then the two on axis b, whose
    // direction is (-s, c).
    e.AxisPoints = {At(cx + a * c, cy + a * s), At(cx - a * c, cy - a * s), At(cx - b * s, cy + b * c),
                    At(cx + b * s, cy - b * c)};
    e.SemiAxisA = a;
    e.SemiAxisB = b;
    e.Angle = angle;
    e.Area = 3.1415926535 * a * b;
    return e;
}

}  // namespace

TEST_F(ImageElementTest, RectanglesArcsGroupsSplinesAndEllipsesTakeTheirImageValuesOver)
{
    TImgRect rect;
    rect.Corners = {At(0, 0), At(0, 3), At(4, 3), At(4, 0)};
    // The fit points stand 0.5 apart along X, so each can be recognised by its position: number 4
    // lies at X = 2, as checked on SidePoints[4].
    for (size_t i = 0; i < rect.FitPoints.size(); ++i) rect.FitPoints[i] = At(0.5 * static_cast<double>(i), 0);
    rect.Width = 4;
    rect.Height = 3;
    doc.AddImageElement(&rect);
    ASSERT_EQ(doc.Elements.size(), 1u);
    auto* r = dynamic_cast<TRectangle*>(doc.Elements[0].get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Corners[2].GetX(), 4);
    EXPECT_EQ(r->SidePoints[4].GetX(), 2);
    EXPECT_EQ(r->Width, 4);
    EXPECT_EQ(r->Height, 3);
    EXPECT_EQ(r->WorldBounds.Right, 4);
    EXPECT_EQ(r->WorldBounds.Top, 3);

    TImgArc arc;
    arc.Centre = At(0, 0);
    arc.Point1 = At(5, 0);
    arc.Point2 = At(-5, 0);
    // Third in the list although it lies between the two ends on the arc; the element keeps that
    // order, so GetPoints()[2] has Y = 5.
    arc.Point3 = At(0, 5);
    arc.Radius = 5;
    arc.Diameter = 10;
    arc.StartAngle = 0;
    arc.EndAngle = 180;
    arc.Span = 180;
    doc.AddImageElement(&arc);
    ASSERT_EQ(doc.Elements.size(), 2u);
    auto* a = dynamic_cast<TArc*>(doc.Elements[1].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Radius, 5);
    EXPECT_EQ(a->IncludedAngle, 180);
    ASSERT_EQ(a->GetPointCount(), 3);
    EXPECT_EQ(a->GetPoints()[2].GetY(), 5);

    // A group without points adds nothing; one with points a cloud.
    TImgPointGroup group;
    doc.AddImageElement(&group);
    EXPECT_EQ(doc.Elements.size(), 2u);
    // The refused group must leave no node behind either, or nodes and elements would no longer
    // match by index.
    EXPECT_EQ(doc.TreeNodes.size(), 2u);
    group.Points = {At(1, 1), At(2, -1), At(3, 4)};
    doc.AddImageElement(&group);
    ASSERT_EQ(doc.Elements.size(), 3u);
    auto* g = dynamic_cast<TPoint2DCollect*>(doc.Elements[2].get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetCount(), 3);
    EXPECT_EQ(g->GetPoints()[2].GetY(), 4);
    // Bottom is the smallest Y of the three points.
    EXPECT_EQ(g->WorldBounds.Bottom, -1);

    // The spline and the ellipse have their pixel bounds set as well.
    TImgBSpline spline;
    spline.DefiningPoints = {At(0, 0), At(10, 5), At(20, 0)};
    // The curve has its own points, more than the three that define it; the element keeps both
    // sets and they are counted separately below.
    spline.CurvePoints = {At(0, 0), At(5, 3), At(10, 5), At(15, 3), At(20, 0)};
    doc.AddImageElement(&spline);
    ASSERT_EQ(doc.Elements.size(), 4u);
    auto* b = dynamic_cast<TBSpline*>(doc.Elements[3].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPointCount(), 3);
    EXPECT_EQ(b->Curve.size(), 5u);
    EXPECT_EQ(b->WorldBounds.Right, 20);
    // A lower limit only, because the width in pixels depends on the scale to which the view was
    // fitted.
    EXPECT_GT(b->PixelBounds.Right - b->PixelBounds.Left, 50);

    const TImgEllipse image = ImageEllipse(10, 5, 8, 3, 0.5);
    doc.AddImageElement(&image);
    ASSERT_EQ(doc.Elements.size(), 5u);
    auto* e = dynamic_cast<TEllipse*>(doc.Elements[4].get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->MA, 8);
    EXPECT_EQ(e->Angle, 0.5);
    // The image ellipse carries no outline, just centre, axes and angle; the thirty points are
    // made while the element is taken over.
    ASSERT_EQ(e->Outline.size(), 30u);
    // The outline's first point lies at the end of the first semi-axis.
    EXPECT_NEAR(e->Outline[0].GetX(), 10 + 8 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(e->Outline[0].GetY(), 5 + 8 * std::sin(0.5), 1e-9);
    EXPECT_GT(e->PixelBounds.Right - e->PixelBounds.Left, 50);
    EXPECT_GT(e->PixelBounds.Bottom - e->PixelBounds.Top, 20);
    // The half width of a turned ellipse is the root of (8 cos 0.5)^2 + (3 sin 0.5)^2, about 7.17,
    // so the right edge lies near 17.17. The tolerance leaves room for outline points that do not
    // hit the outermost spot exactly.
    EXPECT_NEAR(e->WorldBounds.Right, 10 + std::hypot(8 * std::cos(0.5), 3 * std::sin(0.5)), 0.1);

    EXPECT_EQ(doc.TreeNodes.size(), 5u);
    EXPECT_EQ(doc.CurrentIndex, 4);
}

TEST_F(ImageElementTest, EllipseOutlineComesInTheDocumentsInches)
{
    doc.InchFlag = true;
    // In inches the centre is (1, 0) with semi-axes 1 and 0.5, so the ellipse reaches from X = 0
    // to X = 2. An outline computed from unconverted values would start at 50.8.
    const TImgEllipse image = ImageEllipse(25.4, 0, 25.4, 12.7, 0);
    doc.AddImageElement(&image);
    ASSERT_EQ(doc.Elements.size(), 1u);
    const auto& e = static_cast<const TEllipse&>(*doc.Elements[0]);
    EXPECT_NEAR(e.MA, 1, 1e-12);
    ASSERT_EQ(e.Outline.size(), 30u);
    EXPECT_NEAR(e.Outline[0].GetX(), 2, 1e-12);
    EXPECT_NEAR(e.Outline[0].GetY(), 0, 1e-12);
    EXPECT_NEAR(e.WorldBounds.Right, 2, 1e-12);
    EXPECT_NEAR(e.WorldBounds.Left, 0, 0.01);
}

TEST_F(ImageElementTest, FootSwitchArcRefusalsKeepTheEarlierPicks)
{
    PointsToPick = 3;
    doc.TriggerPickArc(0, 0, calibration);
    EXPECT_EQ(Step(), "1/3:0/1");
    // The second pick at the first one's machine position.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    doc.TriggerPickArc(0, 0, calibration);
    ASSERT_NE(Responder().Last(), nullptr);
    EXPECT_EQ(Responder().Last()->Request.Text, "Same Input Point!!");
    // A refused pick does not count: counter, caption and point list stay at the one pick accepted
    // before, so the user can go on from there.
    EXPECT_EQ(PickCount, 1);
    EXPECT_EQ(Step(), "1/3:0/1");
    EXPECT_EQ(doc.PickedPoints.size(), 1u);

    doc.TriggerPickArc(100, 0, calibration);
    EXPECT_EQ(Step(), "2/3:0/1");
    // The third on the line through the first two.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    // The picks are now machine (1, 2), (2, 2) and (3, 2), all on Y = 2, and no circle passes
    // through three points of a line.
    doc.TriggerPickArc(200, 0, calibration);
    EXPECT_EQ(Responder().Last()->Request.Text, "Same Line!!");
    EXPECT_EQ(PickCount, 2);
    EXPECT_EQ(Step(), "2/3:0/1");
    EXPECT_EQ(doc.PickedPoints.size(), 2u);
    EXPECT_TRUE(doc.Elements.empty());

    // This pick is machine (2, 1). Together with (1, 2) and (2, 2) it forms a right angle at (2,
    // 2), so the centre is the middle of the opposite side, (1.5, 1.5). A refused point left in
    // the list would spoil this result.
    doc.TriggerPickArc(100, 100, calibration);
    EXPECT_EQ(PickCount, 0);
    EXPECT_EQ(Step(), "0/3:0/1");
    ASSERT_EQ(doc.Elements.size(), 1u);
    const auto& arc = static_cast<const TArc&>(*doc.Elements[0]);
    EXPECT_NEAR(arc.Center.GetX(), 1.5, 1e-9);
    EXPECT_NEAR(arc.Center.GetY(), 1.5, 1e-9);
    EXPECT_EQ(doc.TreeNodes.size(), 1u);
}

TEST_F(ImageElementTest, FootSwitchEllipseCountsToItsWantedPicks)
{
    PointsToPick = 5;
    ClearImage(PlotImg, PlotImg->Width(), PlotImg->Height(), clRed);
    // Five picks in steps of 72 degrees, the least number of points that fixes a general ellipse.
    // The pixel semi-axes 100 and 50 become 1 and 0.5 in machine units.
    for (int i = 0; i < 5; ++i) {
        const double t = i * 72 * 3.14159265358979 / 180;
        doc.TriggerPickEllipse(static_cast<int>(std::lround(200 + 100 * std::cos(t))),
                               static_cast<int>(std::lround(200 + 50 * std::sin(t))), calibration);
        // The overlays are cleared when the first pick comes in, before there is an element.
        if (i == 0) {
            EXPECT_TRUE(AllPixels(PlotImg, clBlack));
        }
        if (i < 4) {
            EXPECT_EQ(Step(), IntToStr(i + 1) + "/5:0/1");
        }
    }
    EXPECT_EQ(Step(), "0/5:0/1");
    EXPECT_EQ(PickCount, 0);
    EXPECT_TRUE(doc.PickedPoints.empty());
    ASSERT_EQ(doc.Elements.size(), 1u);
    const auto& e = static_cast<const TEllipse&>(*doc.Elements[0]);
    EXPECT_NEAR(e.Center.GetX(), 3, 0.01);
    EXPECT_NEAR(e.Center.GetY(), 0, 0.01);
    // Compared as larger and smaller, so the test does not depend on which of MA and MB the fit
    // gives to the longer axis.
    EXPECT_NEAR(std::max(e.MA, e.MB), 1, 0.01);
    EXPECT_NEAR(std::min(e.MA, e.MB), 0.5, 0.01);
    EXPECT_EQ(e.Outline.size(), 30u);
}
