// The object tools with a clicked outline and the rectangle tool on the
// measuring-window overlay.
#include "measureui/MeasureUI.h"

#include "LiveImageWiring.h"

#include "document/GeometricSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"
#include "platform/win/KeyState.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A document that also keeps a copy of every image element handed to it.
class TRecordingDocument : public TGeometricSet {
public:
    // The copy is taken before the base class sees the element, so a test can tell what was handed
    // over from what the document made of it: an empty point group shows up in Groups while
    // Elements stays empty. Of other element types only the name is kept.
    void AddImageElement(const TImageElement* element) override
    {
        Names.push_back(element->GetTypeName());
        if (auto* g = dynamic_cast<const TImgPointGroup*>(element)) Groups.push_back(*g);
        if (auto* r = dynamic_cast<const TImgRect*>(element)) Rects.push_back(*r);
        if (auto* c = dynamic_cast<const TImgCircle*>(element)) Circles.push_back(*c);
        TGeometricSet::AddImageElement(element);
    }
    std::vector<AnsiString> Names;
    std::vector<TImgPointGroup> Groups;
    std::vector<TImgRect> Rects;
    std::vector<TImgCircle> Circles;
};

// Wires one TMeasureUI to images, a calibration and a document held by the fixture, so a test sets
// a frame, clicks through the helpers and reads the results from ui and doc. The dialog responder,
// the message texts and the held keys live outside the fixture and are put in order by its
// constructor and destructor.
class ObjectToolTest : public ::testing::Test {
protected:
    ObjectToolTest() : form(nullptr)
    {
        live = WireLiveImage(ui, form, colour, gray, calibration, &doc);
        // pixel (u, v) -> machine (0.01 u, 0.01 v)
        SetLinearScale(calibration, 0.01);
        // The dialog count has to start at zero, because the tests pass ExpectBox absolute counts.
        Responder().Reset();
        // The language is read before English is set, so the destructor can put it back. The box
        // texts are compared literally, hence the fixed language.
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        // With UseMask off the object tool ignores clicks, so it is turned on here and the first
        // test turns it off for its own check.
        ui.Measure.UseMask = true;
    }
    ~ObjectToolTest() override
    {
        // A key left held by a test that ends early would otherwise change the clicks of the next
        // test.
        ReleaseHeldKeysForTest();
        VmMessage->SetLanguage(savedLanguage);
    }

    // The colour frame, w x h, each pixel the gray value given.
    void Frame(int w, int h, const std::function<int(int, int)>& value)
    {
        colour.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // All three channels get the same value, so a gray conversion by their mean gives
                // that value back exactly, e.g. (255 + 255 + 255) / 3 = 255.
                QevC24* p = reinterpret_cast<QevC24*>(colour.PixelAddress(x, y));
                p->Blue = p->Green = p->Red = static_cast<unsigned char>(value(x, y));
            }
    }
    void Outline(std::initializer_list<TPoint> corners)
    {
        // Stores the corners as plain left clicks in list order. They add to corners already
        // stored, which the test with too few corners relies on.
        for (const TPoint& p : corners) ui.ObjectToolClick(p.x, p.y, TShiftState(), mbLeft, TImgPoint());
    }
    // The right click ends the outline and starts the measurement. Its position (0, 0) does not
    // become a corner: the measuring window of the point tool test starts at (17, 17).
    void Measure() { ui.ObjectToolClick(0, 0, TShiftState(), mbRight, TImgPoint()); }
    // Checks that exactly one more box than shownBefore has come up and that the newest one
    // carries the text. The count is asserted first because Last() is of use only once a box was
    // shown. A failed assertion leaves this helper but not the calling test.
    void ExpectBox(const char* text, size_t shownBefore)
    {
        ASSERT_EQ(Responder().Shown().size(), shownBefore + 1);
        EXPECT_EQ(Responder().Last()->Request.Text, text);
        EXPECT_EQ(Responder().Last()->Request.Caption, VmMessage->EditionCaption);
        EXPECT_EQ(Responder().Last()->Request.Flags, 0u);
    }
    // Builds a new point from the pixel position alone, so the expected machine coordinates do not
    // depend on the X and Y under test. At the fixture's scale, pixel 40 gives 0.40.
    TImgPoint Machine(const TImgPoint& pixel) const
    {
        TImgPoint p(pixel.PixelX, pixel.PixelY);
        calibration.ImageToMachine(p);
        return p;
    }

    TForm form;
    TImage* live;
    QevImageC24 colour;
    QevImageBW8 gray;
    TCalibrate calibration;
    TRecordingDocument doc;
    // Declared after the images, the calibration and the document it is wired to. Members are
    // destroyed in reverse order, so it goes before the objects it works with.
    TMeasureUI ui;
    decltype(VmMessage->Language) savedLanguage{};
};

}  // namespace

TEST_F(ObjectToolTest, LeftClicksStoreUpTo256CornersAndNothingElseStoresOne)
{
    // Nothing at all while the outline tools are off.
    ui.Measure.UseMask = false;
    // A left click must store no corner, and a right click must not even complain about missing
    // corners.
    ui.ObjectToolClick(5, 6, TShiftState(), mbLeft, TImgPoint());
    ui.ObjectToolClick(5, 6, TShiftState(), mbRight, TImgPoint());
    EXPECT_EQ(ui.PolygonCount, 0);
    EXPECT_TRUE(Responder().Shown().empty());

    ui.Measure.UseMask = true;
    ui.ObjectToolClick(5, 6, TShiftState(), mbMiddle, TImgPoint());
    HoldKeyForTest(VK_SHIFT, true);
    // The shift state passed is empty, so it is the held key, not the argument, that keeps this
    // click from storing a corner.
    ui.ObjectToolClick(5, 6, TShiftState(), mbLeft, TImgPoint());
    HoldKeyForTest(VK_SHIFT, false);
    EXPECT_EQ(ui.PolygonCount, 0);

    // Each corner is different, so entry 255 being (255, 1255) shows that the clicks were stored
    // in order and none was dropped.
    for (int i = 0; i < 256; ++i) ui.ObjectToolClick(i, 1000 + i, TShiftState(), mbLeft, TImgPoint());
    ASSERT_EQ(ui.PolygonCount, 256);
    EXPECT_EQ(ui.PolygonPoints[255], TPoint(255, 1255));
    // The answer is set before the click that opens the box.
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    ui.ObjectToolClick(7, 7, TShiftState(), mbLeft, TImgPoint());
    ExpectBox("Over Excess Points!!", 0);
    EXPECT_EQ(ui.PolygonCount, 256);
    // The seed point goes behind the last corner, so a full outline uses entry 256 for it. The
    // refused corner must not land there.
    EXPECT_EQ(ui.PolygonPoints[256], TPoint(0, 0));
}

TEST_F(ObjectToolTest, RightClickWithTooFewCornersKeepsThemEvenWithShiftHeld)
{
    Frame(200, 150, [](int, int) { return 0; });
    ui.Measure.ToolKind = 1;
    // Two corners are one too few, since an outline needs at least three.
    Outline({{20, 20}, {80, 20}});
    // The right click reads neither the shift state nor the Shift key.
    HoldKeyForTest(VK_SHIFT, true);
    TShiftState shift;
    shift << ssShift;
    Responder().Answer(TDialogKind::MessageBox, IDOK);
    ui.ObjectToolClick(0, 0, shift, mbRight, TImgPoint());
    ExpectBox("Not Enough Points!!", 0);
    EXPECT_EQ(ui.PolygonCount, 2);
    HoldKeyForTest(VK_SHIFT, false);

    // The two kept corners and this one make three, so the next right click measures and the
    // number of boxes stays at one.
    Outline({{50, 90}});
    Measure();
    EXPECT_EQ(Responder().Shown().size(), 1u);
    EXPECT_EQ(ui.PolygonCount, 0);
    // A black frame: kind 1 hands over an empty group, which adds nothing
    // and no index.
    EXPECT_EQ(doc.Groups.size(), 1u);
    EXPECT_TRUE(doc.Groups[0].Points.empty());
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
}

TEST_F(ObjectToolTest, PointToolTakesEdgesOnlyInsideTheOutline)
{
    // A white square, x 40 to 119 and y 30 to 109, on black; the outline
    // covers its left part up to x = 80. Pressed through the dispatch.
    Frame(200, 150, [](int x, int y) { return x >= 40 && x < 120 && y >= 30 && y < 110 ? 255 : 0; });
    ui.bImageToolArmed = true;
    ui.Measure.ToolKind = 1;
    // With a step of 2 the document gets the edges 0, 2, 4 and so on, while PointResults keeps
    // them all.
    ui.Measure.SampleStep = 2;
    // The corner means are x = (20 + 80 + 80 + 20) / 4 = 50 and y = (20 + 20 + 130 + 130) / 4 =
    // 75, which gives the seed point checked below.
    for (TPoint p : {TPoint(20, 20), TPoint(80, 20), TPoint(80, 130), TPoint(20, 130)})
        ui.ExecuteCurrentTool(p.x, p.y, TShiftState(), mbLeft);
    ui.ExecuteCurrentTool(0, 0, TShiftState(), mbRight);

    EXPECT_EQ(ui.PolygonCount, 0);
    EXPECT_EQ(ui.PolygonPoints[4], TPoint(50, 75));  // the seed point
    // The window is the bounding box of the corners widened by 3 pixels: 20 - 3 = 17, 80 + 3 = 83
    // and 130 + 3 = 133. It lies inside the 200 x 150 image, so WindowMax equals the raw corner.
    EXPECT_EQ(ui.Measure.RawCorner1, TPoint(17, 17));
    EXPECT_EQ(ui.Measure.RawCorner2, TPoint(83, 133));
    EXPECT_EQ(ui.Measure.WindowMax, TPoint(83, 133));
    // The masked gray frame and the engine's mask.
    EXPECT_EQ(*ui.WorkImage.PixelAddress(50, 50), 255);
    // Column 80 is on the outline and keeps its white. Column 81 is white in the frame too, but
    // lies outside and turns to 0.
    EXPECT_EQ(*ui.WorkImage.PixelAddress(80, 50), 255);
    EXPECT_EQ(*ui.WorkImage.PixelAddress(81, 50), 0);
    EXPECT_EQ(*ui.WorkImage.PixelAddress(100, 50), 0);
    // The frame is black at this pixel, yet the mask is 255: the mask depends on the outline and
    // not on the image content.
    EXPECT_EQ(*ui.Measure.MaskImage.PixelAddress(30, 25), 255);
    EXPECT_EQ(*ui.Measure.MaskImage.PixelAddress(80, 140), 0);

    const PointVector& edges = ui.Measure.PointResults;
    // Enough edges are required first, because the loop below would pass on an empty list.
    ASSERT_GT(edges.size(), 50u);
    bool left = false;
    for (const TImgPoint& p : edges) {
        EXPECT_LE(p.PixelX, 80.0);
        // Column 40 is the first white column of the square, so at least one edge must sit exactly
        // there.
        left = left || p.PixelX == 40.0;
        EXPECT_DOUBLE_EQ(p.X, Machine(p).X);
        EXPECT_DOUBLE_EQ(p.Y, Machine(p).Y);
    }
    EXPECT_TRUE(left);
    ASSERT_EQ(doc.Groups.size(), 1u);
    const PointVector& group = doc.Groups[0].Points;
    // Every second edge starting with the first rounds up: 51 edges would give 26 group points.
    ASSERT_EQ(group.size(), (edges.size() + 1) / 2);
    for (size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(group[i].PixelX, edges[2 * i].PixelX) << i;
        EXPECT_EQ(group[i].PixelY, edges[2 * i].PixelY) << i;
        EXPECT_EQ(group[i].X, edges[2 * i].X) << i;
    }
    // An index only for an element the document made.
    EXPECT_EQ(ui.ElementIndices.size(), doc.Elements.size());
}

TEST_F(ObjectToolTest, CircleToolHandsOverCirclesInMachineCoordinates)
{
    // A white disc of radius 30 around (100, 75), since 30 * 30 = 900.
    Frame(200, 150, [](int x, int y) { return (x - 100) * (x - 100) + (y - 75) * (y - 75) <= 900 ? 255 : 0; });
    const TImgPoint before(1.0, 1.0);
    // The document already holds element 0, so the circle must be recorded as index 1. An index
    // stuck at zero would show.
    doc.AddImageElement(&before);  // one element before
    ui.Measure.ToolKind = 5;
    Outline({{50, 25}, {150, 25}, {150, 125}, {50, 125}});
    Measure();
    ASSERT_EQ(doc.Circles.size(), 1u);
    const TImgCircle& c = doc.Circles[0];
    EXPECT_NEAR(c.Centre.PixelX, 100.0, 0.5);
    EXPECT_NEAR(c.Centre.PixelY, 75.0, 0.5);
    EXPECT_DOUBLE_EQ(c.Centre.X, Machine(c.Centre).X);
    EXPECT_DOUBLE_EQ(c.Radius, calibration.PixelLengthToMachine(c.PixelRadius));
    // 30 pixels at 0.01 per pixel are 0.30.
    EXPECT_NEAR(c.Radius, 0.30, 0.01);
    ASSERT_EQ(doc.Elements.size(), 2u);
    EXPECT_EQ(ui.ElementIndices, std::vector<uint32_t>{1});
}

TEST_F(ObjectToolTest, WindowCornerNearTheEdgesIsZeroOrLimitedByTheImage)
{
    Frame(200, 150, [](int, int) { return 0; });
    ui.Measure.ToolKind = 1;
    Outline({{1, 40}, {250, 40}, {30, 160}});
    Measure();
    // The smallest x is 1, and 1 - 3 would be negative, so it becomes 0, while y is 40 - 3 = 37.
    // The upper raw corner is not cut: 250 + 3 = 253 and 160 + 3 = 163. WindowMax is then limited
    // to the last pixel, (199, 149).
    EXPECT_EQ(ui.Measure.RawCorner1, TPoint(0, 37));
    EXPECT_EQ(ui.Measure.RawCorner2, TPoint(253, 163));
    EXPECT_EQ(ui.Measure.WindowMin, TPoint(0, 37));
    EXPECT_EQ(ui.Measure.WindowMax, TPoint(199, 149));
    EXPECT_EQ(ui.PolygonCount, 0);
}

TEST_F(ObjectToolTest, OtherKindsRunTheEngineAndAddNothing)
{
    Frame(200, 150, [](int x, int y) { return (x - 100) * (x - 100) + (y - 75) * (y - 75) <= 900 ? 255 : 0; });
    for (int kind : {9, 0, 4, 11}) {
        SCOPED_TRACE(kind);
        ui.Measure.ToolKind = static_cast<int8_t>(kind);
        // No circle found in an image has a negative radius, so this entry serves as a marker: if
        // it is still in the list after the run, the list was not emptied.
        TImgCircle marked;
        marked.PixelRadius = -1.0;
        ui.Measure.CircleResults.assign(1, marked);
        Outline({{50, 25}, {150, 25}, {150, 125}, {50, 125}});
        Measure();
        EXPECT_EQ(ui.PolygonCount, 0);
        // The engine was handed the masked frame and the mask.
        EXPECT_EQ(*ui.WorkImage.PixelAddress(100, 75), 255);
        EXPECT_EQ(*ui.WorkImage.PixelAddress(49, 75), 0);
        EXPECT_EQ(*ui.Measure.GrayCopy.PixelAddress(49, 75), 0);
        EXPECT_EQ(*ui.Measure.MaskImage.PixelAddress(49, 75), 0);
        // Column 50 is the left side of the outline and belongs to the mask; one pixel further
        // left is outside.
        EXPECT_EQ(*ui.Measure.MaskImage.PixelAddress(50, 75), 255);
        // The circle search of kind 9 ran: it emptied its list first.
        if (kind == 9) {
            for (const TImgCircle& c : ui.Measure.CircleResults) EXPECT_NE(c.PixelRadius, -1.0);
        }
    }
    // Names is checked because it records each element handed over, even one from which the
    // document makes nothing.
    EXPECT_TRUE(doc.Names.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
}

TEST_F(ObjectToolTest, RectangleToolRunsNoHitTestWhileOff)
{
    for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
        // The overlay's end A lies at (120, 60) as constructed, so a hit test here would have
        // grabbed a handle.
        ui.RectToolClick(120, 60, b, TImgPoint());
        EXPECT_EQ(ui.RectTool.GrabbedHandle, 0);
    }
    EXPECT_TRUE(doc.Names.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
}

TEST_F(ObjectToolTest, RectangleToolPressGrabsTheLastHandleInReach)
{
    // The first k handles of the order 1, 5, 6, 2, 3, 4 moved within reach
    // of the press at (120, 60): handle k wins.
    const BYTE order[] = {1, 5, 6, 2, 3, 4};
    for (int state : {1, 2})
        for (int k = 1; k <= 6; ++k) {
            // The trace number joins both loop values: 23 stands for state 2 with k = 3.
            SCOPED_TRACE(state * 10 + k);
            TMyQev& q = ui.RectTool;
            q.PointA = TImgPoint(120, 60);
            // A handle not yet due in this round is put well away from the press. From its own
            // round on it stays within two or three pixels, so the later ones have to win over all
            // earlier ones.
            q.PointB = TImgPoint(k >= 2 ? 121 : 120, k >= 2 ? 61 : 100);
            q.RimPoint = k >= 3 ? TImgPoint(119, 61) : TImgPoint(140, 80);
            q.Centre = k >= 4 ? TImgPoint(118, 60) : TImgPoint(120, 80);
            q.SideMinus = k >= 5 ? TImgPoint(120, 62) : TImgPoint(0, 0);
            q.SidePlus = k >= 6 ? TImgPoint(122, 59) : TImgPoint(300, 300);
            q.HandleMode = k >= 6 ? TMyQev::ModeBand : 0;
            // Cleared so that a handle from the round before cannot pass for a new grab.
            q.GrabbedHandle = 0;
            ui.RectToolState = state;
            // Odd rounds press the left button and even ones the middle button, as both grab
            // handles.
            ui.RectToolClick(120, 60, k % 2 ? mbLeft : mbMiddle, TImgPoint());
            EXPECT_EQ(q.GrabbedHandle, order[k - 1]);
        }
    EXPECT_TRUE(doc.Names.empty());
    EXPECT_TRUE(doc.Elements.empty());
    EXPECT_TRUE(ui.ElementIndices.empty());
}

TEST_F(ObjectToolTest, CircleStateRightPressAddsTheOverlaysCircle)
{
    const TImgPoint before(1.0, 1.0);
    doc.AddImageElement(&before);
    ui.RectToolState = 1;
    // A left press here would grab the centre. The right press grabs nothing and hands over the
    // circle instead.
    ui.RectToolClick(120, 80, mbRight, TImgPoint());  // on the centre
    EXPECT_EQ(ui.RectTool.GrabbedHandle, 0);
    ASSERT_EQ(doc.Circles.size(), 1u);
    const TImgCircle& c = doc.Circles[0];
    EXPECT_EQ(c.GetTypeName(), "Circle");
    EXPECT_EQ(c.Centre.PixelX, 120.0);
    EXPECT_EQ(c.Centre.PixelY, 80.0);
    // 120 * 0.01 = 1.2 and 80 * 0.01 = 0.8.
    EXPECT_DOUBLE_EQ(c.Centre.X, 1.2);
    EXPECT_DOUBLE_EQ(c.Centre.Y, 0.8);
    EXPECT_EQ(c.PixelRadius, 20.0);
    EXPECT_DOUBLE_EQ(c.Radius, calibration.PixelLengthToMachine(20.0));
    // The circle comes from the overlay and not from a fit to edge points, so both distances equal
    // the radius and the deviation is zero.
    EXPECT_EQ(c.MaxDistance, c.Radius);
    EXPECT_EQ(c.MinDistance, c.Radius);
    EXPECT_EQ(c.Deviation, 0.0);
    ASSERT_EQ(doc.Elements.size(), 2u);
    EXPECT_EQ(ui.ElementIndices, std::vector<uint32_t>{1});
}

TEST_F(ObjectToolTest, RectangleStateRightPressHandsOverTheBand)
{
    // The overlay as constructed: half-width 20, axis 40.
    const TImgRect pixels = ui.RectFromOverlay();
    EXPECT_EQ(pixels.GetTypeName(), "Rectangle");
    EXPECT_EQ(pixels.Width, 40.0);
    EXPECT_EQ(pixels.Height, 40.0);
    const TPoint corners[4] = {{140, 60}, {140, 100}, {100, 100}, {100, 60}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pixels.Corners[i].PixelX, corners[i].x) << i;
        EXPECT_EQ(pixels.Corners[i].PixelY, corners[i].y) << i;
        EXPECT_EQ(pixels.FitPoints[i].PixelX, corners[i].x) << i;
        EXPECT_EQ(pixels.FitPoints[i].PixelY, corners[i].y) << i;
        EXPECT_EQ(pixels.Corners[i].GetTypeName(), "Point");
    }
    // The fifth fit point repeats the fourth corner, not the first.
    EXPECT_EQ(pixels.FitPoints[4].PixelX, 100.0);
    EXPECT_EQ(pixels.FitPoints[4].PixelY, 60.0);
    const TImgPoint& centre = pixels.CenterPoint;
    EXPECT_TRUE(centre.PixelX == 0 && centre.PixelY == 0 && centre.X == 0 && centre.Y == 0 && centre.Z == 0);

    ui.RectToolState = 2;
    ui.RectToolClick(120, 60, mbRight, TImgPoint());  // on end A
    EXPECT_EQ(ui.RectTool.GrabbedHandle, 0);
    ASSERT_EQ(doc.Rects.size(), 1u);
    const TImgRect& r = doc.Rects[0];
    // Only on the way to the document are lengths and points turned into machine units, so the
    // same corners are now expected times 0.01.
    EXPECT_DOUBLE_EQ(r.Width, calibration.PixelLengthToMachine(40.0));
    EXPECT_DOUBLE_EQ(r.Height, calibration.PixelLengthToMachine(40.0));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(r.Corners[i].X, corners[i].x * 0.01) << i;
        EXPECT_DOUBLE_EQ(r.FitPoints[i].Y, corners[i].y * 0.01) << i;
    }
    EXPECT_DOUBLE_EQ(r.FitPoints[4].X, r.FitPoints[3].X);
    EXPECT_DOUBLE_EQ(r.FitPoints[4].Y, r.FitPoints[3].Y);
    EXPECT_EQ(r.CenterPoint.X, 0.0);
    EXPECT_EQ(ui.ElementIndices.size(), doc.Elements.size());
}
