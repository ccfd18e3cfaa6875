// The overlay paint of a frame: which layer draws what, the wide pen of the
// hovered element, the identification map and the size guard.
#include "OverlayRig.h"

#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class OverlayPaint : public OverlayRig {
protected:
    void ArmImageTool(int8_t kind)
    {
        ui.bImageToolArmed = true;
        ui.bGeometryToolArmed = false;
        ui.Measure.ToolKind = kind;
    }
    void Paint(uint32_t hover = 0xFFFFFF, bool callMode = false)
    {
        Clear(live);
        plot->Canvas()->ClearCalls();
        ui.DrawOverlay(hover, callMode);
    }
    int LinesIn(TColor colour)
    {
        int n = 0;
        for (const TCanvasCall& c : Calls(live, "LineTo")) n += c.PenColor == colour;
        return n;
    }
    TPoint2D* AddPoint(double u, double v)
    {
        auto p = std::make_unique<TPoint2D>();
        p->X = u * scale;
        p->Y = v * scale;
        TPoint2D* raw = p.get();
        doc.Elements.push_back(std::move(p));
        return raw;
    }
    TCircle* AddCircle(double u, double v, double radius)
    {
        auto c = std::make_unique<TCircle>();
        c->Center.X = u * scale;
        c->Center.Y = v * scale;
        c->Radius = radius;
        TCircle* raw = c.get();
        doc.Elements.push_back(std::move(c));
        return raw;
    }
    TLine* AddLine(double u1, double v1, double u2, double v2)
    {
        auto l = std::make_unique<TLine>();
        l->Start.X = u1 * scale;
        l->Start.Y = v1 * scale;
        l->End.X = u2 * scale;
        l->End.Y = v2 * scale;
        TLine* raw = l.get();
        doc.Elements.push_back(std::move(l));
        return raw;
    }
    void ListAll()
    {
        ui.ElementIndices.clear();
        for (size_t i = 0; i < doc.Elements.size(); ++i)
            if (ui.IsReady(doc.Elements[i].get())) ui.ElementIndices.push_back(uint32_t(i));
    }
};

TEST_F(OverlayPaint, WindowAndAutomaticToolsDrawTheirOwnResults)
{
    ui.bPlotRealObject = false;
    // Kind 9: only the first of three circles.
    ArmImageTool(9);
    ui.Measure.BinarizeMode = true;
    for (double u : {100.0, 300.0, 500.0}) {
        TImgCircle c;
        c.Centre = AtPixel(u, 100);
        c.Radius = 10.0;
        ui.Measure.CircleResults.push_back(c);
    }
    Paint();
    EXPECT_EQ(Live(98, 100), clRed);
    EXPECT_EQ(Live(140, 100), clGreen);
    EXPECT_EQ(Live(298, 100), clWhite);
    EXPECT_EQ(Live(498, 100), clWhite);
    ui.Measure.CircleResults.clear();
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());

    // The locked edge points, only once a locked run is over.
    ArmImageTool(7);
    ui.Measure.AlternateVariant = true;
    ui.Measure.CollectedPoints = {AtPixel(50.4, 60.6)};
    Paint();
    EXPECT_EQ(Live(50, 61), clWhite);
    ui.Measure.CollectPoints = true;
    Paint();
    EXPECT_EQ(Live(50, 61), clRed);
    EXPECT_EQ(Calls(live, "Pixels").size(), 1u);

    // Kinds 1, 2, 3, 5, 6: the drag rectangle while the mouse is down.
    ArmImageTool(2);
    ui.bMouseDown = true;
    ui.MouseDownPoint = TPoint(10, 10);
    ui.DragPoint = TPoint(30, 30);
    Paint();
    EXPECT_EQ(Calls(live, "Rectangle").size(), 1u);
    ui.bMouseDown = false;
    ui.Measure.BinarizeMode = false;

    // Automatic tools: kind 21 only the yellow marks, kind 20 also the line.
    ui.Measure.AutoMode = true;
    ui.Measure.AutoPoints = {AtPixel(100, 200), AtPixel(300, 200)};
    ui.Measure.FittedLine.Start = AtPixel(100, 200);
    ui.Measure.FittedLine.End = AtPixel(300, 200);
    ArmImageTool(21);
    Paint();
    EXPECT_EQ(LinesIn(clYellow), 4);
    EXPECT_EQ(LinesIn(clBlue), 0);
    EXPECT_EQ(Live(104, 200), clYellow);
    EXPECT_EQ(Live(105, 200), clWhite);
    ArmImageTool(20);
    Paint();
    EXPECT_EQ(LinesIn(clYellow), 4);
    EXPECT_EQ(LinesIn(clBlue), 1);
    EXPECT_EQ(Live(200, 200), clBlue);
    // Kind 19: the engine's point takes the pixel of this frame.
    ArmImageTool(19);
    ui.Measure.AutoPoint = AtPixel(40.25, 30.5);
    Paint();
    EXPECT_EQ(ui.Measure.AutoPoint.PixelX, 40.25);
    EXPECT_EQ(Live(40, 25), clYellow);
    ui.Measure.AutoMode = false;

    // The rectangle tool's window only in states 1 and 2.
    ArmImageTool(0);
    ui.RectToolState = 0;
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());
    ui.RectToolState = 2;
    Paint();
    EXPECT_FALSE(live->Canvas()->Calls().empty());
}

TEST_F(OverlayPaint, CalibrationMarks)
{
    ui.bPlotRealObject = false;
    calibration.LenCenter = TImgPoint(320, 240);
    ui.bShowLensCenter = true;
    Paint();
    EXPECT_TRUE(calibration.bLenCenter);
    EXPECT_EQ(LinesIn(clYellow), 2);
    EXPECT_EQ(LinesIn(clRed), 0);
    EXPECT_EQ(Live(311, 240), clYellow);
    for (int i = 0; i < 5; ++i) calibration.CenterCircles.push_back(TImgPoint(100 + 50 * i, 100));
    Paint();
    EXPECT_EQ(LinesIn(clRed), 4 * 2);
    EXPECT_EQ(Live(248, 100), clRed);
    EXPECT_EQ(Live(298, 100), clWhite);
    ui.bShowLensCenter = false;

    TImgCircle c;
    c.Centre = TImgPoint(200, 200);
    ui.Measure.CircleResults = {c};
    calibration.RatioCalibrating = true;
    Paint();
    EXPECT_EQ(Live(191, 200), clRed);
}

TEST_F(OverlayPaint, HoveredElementIsWideOnlyInCallMode)
{
    AddPoint(100, 100);
    AddPoint(200, 100);
    ListAll();
    const auto widths = [&] {
        std::vector<int> w;
        for (const TCanvasCall& c : Calls(live, "LineTo")) w.push_back(c.PenWidth);
        return w;
    };
    Paint(1, false);
    EXPECT_EQ(widths(), (std::vector<int>{1, 1, 1, 1}));
    Paint(1, true);
    EXPECT_EQ(widths(), (std::vector<int>{1, 1, 5, 5}));
    Paint(0xFFFFFF, true);
    EXPECT_EQ(widths(), (std::vector<int>{1, 1, 1, 1}));
    // The map takes each point's cross in its index, 10 wide.
    EXPECT_EQ(Map(100, 100), 0);
    EXPECT_EQ(Map(200, 102), 1);
    EXPECT_EQ(Map(150, 100), clWhite);

    // Entries beyond the list and unknown kinds draw nothing.
    doc.Elements.push_back(std::make_unique<TDepth>());
    ui.ElementIndices = {2, 3, 7};
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());
    EXPECT_EQ(Map(100, 100), clWhite);
}

TEST_F(OverlayPaint, IdentificationMapHoldsTheLaterIndexOverWhite)
{
    AddLine(100, 200, 500, 200);    // index 0
    AddCircle(300, 200, 100 * scale);  // index 1, crossing the line at (200, 200) and (400, 200)
    ListAll();
    for (int frame = 0; frame < 2; ++frame) {
        Paint();
        EXPECT_EQ(Map(200, 200), 1) << frame;
        EXPECT_EQ(Map(250, 200), 0) << frame;
        EXPECT_EQ(Map(250, 203), 0) << frame;
        EXPECT_EQ(Map(250, 207), clWhite) << frame;
        EXPECT_EQ(Map(300, 200), 1) << frame;  // the centre cross
        EXPECT_EQ(Map(300, 100), 1) << frame;
        EXPECT_EQ(Map(300, 93), clWhite) << frame;
        for (TPoint p : {TPoint(0, 0), TPoint(639, 0), TPoint(0, 479), TPoint(639, 479), TPoint(320, 479)})
            EXPECT_EQ(Map(p.x, p.y), clWhite) << frame << ": " << p.x << "," << p.y;
    }
    // Live: the blue line and the green circle, each 1 wide.
    EXPECT_EQ(Live(250, 200), clBlue);
    EXPECT_EQ(Live(300, 300), clGreen);

    // Without bPlotRealObject nothing of the document is drawn and the map
    // keeps the last frame's paint.
    ui.bPlotRealObject = false;
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());
    EXPECT_TRUE(plot->Canvas()->Calls().empty());
    EXPECT_EQ(Map(250, 200), 0);
}

TEST_F(OverlayPaint, AnElementTooLargeToTraceIsLeftOutAlone)
{
    TCircle* huge = AddCircle(320, 240, 2500.125);  // 10000.5 px
    AddPoint(100, 100);
    ListAll();
    Paint();
    EXPECT_EQ(Live(318, 240), clWhite);
    EXPECT_EQ(Live(98, 100), clRed);  // the next element is still drawn
    EXPECT_EQ(Map(100, 100), 1);
    huge->Radius = 2500.0;  // exactly 10000 px
    Paint();
    EXPECT_EQ(Live(318, 240), clRed);
    EXPECT_EQ(Live(98, 100), clRed);
    EXPECT_EQ(Map(320, 240), 0);

    // Elements far off the image, beyond the int range or not numbers, are
    // clipped away.
    AddPoint(1e15, -1e15);
    AddLine(std::nan(""), 0, 1e300, -1e300);
    ListAll();
    Paint();
    EXPECT_EQ(Live(98, 100), clRed);
}

TEST_F(OverlayPaint, LargeRoundEllipseIsGuardedAndCalibrationsDrawCirclesInPixels)
{
    // Nearly round and 12000 px across: a focal distance of 0, still left out.
    auto e = std::make_unique<TEllipse>();
    e->Center.X = 80.0;
    e->Center.Y = 60.0;
    e->PrincipalCenter = e->Center;
    e->MA = 3000.0;
    e->MB = 3000.0;
    e->FocalDistance = 0.0;
    TEllipse* ellipse = e.get();
    doc.Elements.push_back(std::move(e));
    AddPoint(100, 100);
    ListAll();
    Paint();
    EXPECT_EQ(Calls(live, "LineTo").size(), 2u);  // the point's cross only
    EXPECT_EQ(Live(98, 100), clRed);
    ellipse->MA = ellipse->MB = 20.0;  // 80 px
    Paint();
    EXPECT_EQ(Live(400, 240), clYellow);

    // During an image calibration a document circle is drawn about its own
    // pixel centre, not at the pixel origin.
    doc.Elements.clear();
    AddCircle(320, 240, 25.0);  // 100 px
    ListAll();
    calibration.Calibrating = true;
    Paint();
    EXPECT_EQ(Live(420, 240), clGreen);
    EXPECT_EQ(Live(318, 240), clRed);
    EXPECT_EQ(Live(2, 0), clWhite);
    EXPECT_EQ(Map(420, 240), 0);
}

TEST_F(OverlayPaint, AFrameOfManyKindsPaintsAsEachElementDrawnOnItsOwn)
{
    // Points, lines, circles and ellipses inside, across the border and
    // wholly off the image, overlapping one another.
    AddPoint(100, 100);
    AddLine(20, 30, 600, 400);
    AddCircle(320, 240, 60 * scale);
    AddCircle(630, 470, 40 * scale);
    AddLine(-100, 50, 50, -80);
    AddCircle(-300, -300, 10 * scale);
    AddPoint(321, 241);
    AddLine(300, 10, 300, 470);
    for (const double u : {200.0, 700.0}) {
        auto e = std::make_unique<TEllipse>();
        e->Center.X = u * scale;
        e->Center.Y = 300 * scale;
        e->PrincipalCenter = e->Center;
        e->MA = 50 * scale;
        e->MB = 20 * scale;
        e->FocalDistance = std::sqrt(e->MA * e->MA - e->MB * e->MB);
        doc.Elements.push_back(std::move(e));
    }
    AddCircle(200, 300, 30 * scale);
    ListAll();
    Paint();
    const QImage frame = live->Picture()->Bitmap()->Image().copy();
    const QImage map = plot->Picture()->Bitmap()->Image().copy();

    // The reference: one element a paint, the live image drawn over and
    // over, the map of each element laid over those before it.
    Clear(live);
    QImage mapReference(640, 480, QImage::Format_RGB32);
    mapReference.fill(Qt::white);
    for (uint32_t i = 0; i < doc.Elements.size(); ++i) {
        ui.ElementIndices = {i};
        ui.DrawOverlay(0xFFFFFF, false);
        const QImage alone = plot->Picture()->Bitmap()->Image();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((alone.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) mapReference.setPixel(x, y, alone.pixel(x, y));
    }
    const QImage liveReference = live->Picture()->Bitmap()->Image();
    int liveDiffer = 0, mapDiffer = 0, drawn = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            liveDiffer += (frame.pixel(x, y) & 0xFFFFFF) != (liveReference.pixel(x, y) & 0xFFFFFF);
            mapDiffer += (map.pixel(x, y) & 0xFFFFFF) != (mapReference.pixel(x, y) & 0xFFFFFF);
            drawn += (frame.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    EXPECT_GT(drawn, 1500);
    EXPECT_EQ(liveDiffer, 0);
    EXPECT_EQ(mapDiffer, 0);
}

// A circle of the document is traced once for both pictures: its map is the
// one DrawImgCircle traces on its own, its live outline the one
// DrawCircleDimension traces on its own, whatever came before it.
TEST_F(OverlayPaint, ACircleTracedOnceForBothPicturesPaintsAsEachTracedOnItsOwn)
{
    AddCircle(320, 240, 60 * scale);
    AddCircle(630, 470, 40 * scale);
    AddCircle(-300, -300, 10 * scale);
    AddCircle(5, 240, 8 * scale);
    AddCircle(200, 300, 8 * scale);
    AddLine(20, 30, 600, 400);
    AddCircle(400, 100, 150 * scale);
    for (uint32_t i = 0; i < doc.Elements.size(); ++i) {
        const auto* circle = dynamic_cast<const TCircle*>(doc.Elements[i].get());
        if (!circle)
            continue;
        // The element before it, then the circle, in one frame.
        ui.ElementIndices = {i > 0 ? i - 1 : i, i};
        Paint();
        const QImage frame = live->Picture()->Bitmap()->Image().copy();
        const QImage map = plot->Picture()->Bitmap()->Image().copy();

        ui.ElementIndices = {i > 0 ? i - 1 : i};
        Paint();
        ui.DrawCircleDimension(1, ui.CircleAsImage(circle));
        ui.DrawImgCircle(static_cast<TColor>(i), plot, 10, ui.CircleAsImage(circle));
        const QImage liveAlone = live->Picture()->Bitmap()->Image();
        const QImage mapAlone = plot->Picture()->Bitmap()->Image();
        int liveDiffer = 0, mapDiffer = 0, mapped = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                liveDiffer += (frame.pixel(x, y) & 0xFFFFFF) != (liveAlone.pixel(x, y) & 0xFFFFFF);
                mapDiffer += (map.pixel(x, y) & 0xFFFFFF) != (mapAlone.pixel(x, y) & 0xFFFFFF);
                mapped += (map.pixel(x, y) & 0xFFFFFF) == ((i & 0xFF) << 16 | (i & 0xFF00) | (i >> 16 & 0xFF));
            }
        EXPECT_EQ(liveDiffer, 0) << "circle " << i;
        EXPECT_EQ(mapDiffer, 0) << "circle " << i;
        if (i != 2) {
            EXPECT_GT(mapped, 0) << "circle " << i;
        }
    }
}

}  // namespace
