// Picking document elements on the images: the marker of a single pick, the
// relation's candidate points, combining picks into a document element, the
// part coordinate system from a pick and the label toggles of a double pick.
#include "OverlayRig.h"

#include "construct/CombineImageElement.h"
#include "geometry/Arc.h"
#include "geometry/BSpline.h"
#include "geometry/Circle.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/Point2DCollect.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/PolarAngle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Drives picks of document elements through the overlay's UI object and checks what they leave
// behind in the document, in the pick builder and on the two images. Each test fills the document
// through the Add helpers in pixel units, records picks in the builder, then either paints a frame
// or runs one of the actions that use the picks up. Painted results are read from the canvas call
// log and from map pixels, document results from the label flags, the list size and the part
// origin. The builder gathers picks until it is emptied, so a test that picks again after painting
// has to clear it first, while the actions empty it themselves.
class Picks : public OverlayRig {
protected:
    Picks() { ui.CombineImageElement = &builder; }

    // Hands the element to the document and returns a reference to it. The reference is taken
    // before the move, because the pointer is empty afterwards. The list holds pointers, so the
    // reference survives later appends, but it dangles once Elements is cleared or shrunk past the
    // element.
    template <class T>
    T& Append(std::unique_ptr<T> element)
    {
        T& raw = *element;
        doc.Elements.push_back(std::move(element));
        return raw;
    }
    TPoint2D& AddPoint(double u, double v)
    {
        auto p = std::make_unique<TPoint2D>();
        p->X = u * scale;
        p->Y = v * scale;
        return Append(std::move(p));
    }
    // Templated so that a regression line gets the same end points as a plain one. Length is a
    // separate field and must agree with them: (500,400) to (600,400) is 100 px, stored as 25 at
    // the default scale of 0.25.
    template <class L = TLine>
    L& AddLine(double u1, double v1, double u2, double v2)
    {
        auto l = std::make_unique<L>();
        l->Start.X = u1 * scale;
        l->Start.Y = v1 * scale;
        l->End.X = u2 * scale;
        l->End.Y = v2 * scale;
        l->Length = std::hypot(u2 - u1, v2 - v1) * scale;
        return Append(std::move(l));
    }
    TCircle& AddCircle(double u, double v, double radiusPixels)
    {
        auto c = std::make_unique<TCircle>();
        c->Center.X = u * scale;
        c->Center.Y = v * scale;
        c->Radius = radiusPixels * scale;
        return Append(std::move(c));
    }
    // The pick of element index at pixel (u, v).
    void Pick(int32_t index, double u = 0.0, double v = 0.0) { ui.PickDocumentElement(index, false, AtPixel(u, v)); }
    // The element count and every label flag of the document, in list order.
    std::string Flags()
    {
        std::string out = std::to_string(doc.Elements.size()) + ":";
        for (const auto& e : doc.Elements) {
            // The element's own flag comes first, then the flags of its labelled points. The cast
            // to TLine also catches a regression line, so a point, a rectangle, a B-spline and a
            // regression line without labels read "4:0000(00)".
            out += e->Selected ? '1' : '0';
            if (auto* line = dynamic_cast<TLine*>(e.get()))
                out += std::string("(") + (line->Start.Selected ? '1' : '0') + (line->End.Selected ? '1' : '0') + ")";
            if (auto* el = dynamic_cast<TEllipse*>(e.get()))
                for (const TPoint2D* p : {&el->Center, &el->MAEnd1, &el->MAEnd2, &el->MBEnd1, &el->MBEnd2})
                    out += p->Selected ? '1' : '0';
        }
        return out;
    }
    // Paints one frame on fresh images. Clear() also drops the call log after its own fill, so the
    // log afterwards holds just what DrawOverlay issued, and an empty log means that nothing was
    // drawn. The default hover value equals the white the map is cleared to, so it stands for a
    // mouse over no element.
    void Paint(uint32_t hover = 0xFFFFFF, bool callMode = false)
    {
        Clear(live);
        Clear(plot);
        ui.DrawOverlay(hover, callMode);
    }
    std::vector<TCanvasCall> Texts() { return Calls(live, "TextOut"); }
    // Pixels of the map in the colour value, in the square about (100, 100).
    int MapPixelsOf(TColor value)
    {
        // The square spans 70 to 130 both ways, around the marker's place at (100, 100). Tests
        // that count here keep their elements away from it or out of the frame, so a hit belongs
        // to the marker.
        int n = 0;
        for (int y = 70; y <= 130; ++y)
            for (int x = 70; x <= 130; ++x) n += Map(x, y) == value;
        return n;
    }
    // The origin of the part system in machine coordinates and its angle.
    void Origin(double& x, double& y, double& angle)
    {
        TImgPoint o;
        doc.GetPartOrigin(o, angle);
        x = o.X;
        y = o.Y;
    }

    // The UI object is given the address of this builder, so tests can read and clear the picks
    // here directly, or detach it by setting the pointer to null.
    TCombineImageElement builder;
};

TEST_F(Picks, TheMarkerShowsTheNumberOfASinglePickOnly)
{
    // Ten points, so that the last one yields a two-digit number. ElementIndices stays empty,
    // which keeps the points themselves out of the frame and leaves the marker alone in the log.
    for (int i = 0; i < 10; ++i) AddPoint(400 + 10 * i, 300);

    Pick(0);
    Paint();
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // The marker counts from one: index 0 reads "1" and index 9 reads "10".
    EXPECT_EQ(texts[0].Text, "1");
    EXPECT_EQ(texts[0].Args, (std::vector<int>{100, 100}));
    EXPECT_EQ(texts[0].FontColor, clRed);
    EXPECT_EQ(texts[0].FontName, "Tahoma");
    // A negative VCL font height gives the character height in pixels: 8 points at 96 dpi are 8 *
    // 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(texts[0].FontHeight, -11);  // 8 points

    // Without this the next pick would be the second one, and the marker is shown for a single
    // pick only.
    builder.Clear();
    Pick(9);
    Paint();
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "10");

    // Two picks: nothing of the marker.
    Pick(3);
    Paint();
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(live->Canvas()->Calls().empty());

    // The document shrank below the pick: the number only.
    builder.Clear();
    Pick(9);
    // The builder still holds index 9 while the list now ends at 4. The number comes from the
    // index alone, but the figure needs the element's kind from the document, so only the text
    // call is left and no map pixel gets the element count 5.
    doc.Elements.resize(5);
    Paint();
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "10");
    EXPECT_EQ(live->Canvas()->Calls().size(), 1u);
    EXPECT_EQ(MapPixelsOf(5), 0);

    // No builder, or the document left out of the frame: nothing.
    ui.CombineImageElement = nullptr;
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());
    ui.CombineImageElement = &builder;
    ui.bPlotRealObject = false;
    Paint();
    EXPECT_TRUE(live->Canvas()->Calls().empty());
}

TEST_F(Picks, TheMarkerFigureFollowsThePickedKindIntoBothImages)
{
    struct Case {
        const char* name;
        std::function<void()> add;
        // Whether the marker draws a figure beside the number for this kind.
        bool figure;
    };
    const Case cases[] = {
        {"point", [this] { AddPoint(500, 400); }, true},
        {"line", [this] { AddLine(500, 400, 600, 400); }, true},
        {"regression line", [this] { AddLine<TRegressionLine>(500, 400, 600, 400); }, true},
        {"circle", [this] { AddCircle(500, 400, 30); }, true},
        {"arc",
         [this] {
             auto a = std::make_unique<TArc>();
             a->Center.X = 500 * scale;
             a->Center.Y = 400 * scale;
             Append(std::move(a));
         },
         true},
        {"ellipse",
         [this] {
             auto e = std::make_unique<TEllipse>();
             e->Center.X = 500 * scale;
             Append(std::move(e));
         },
         true},
        {"point collection",
         [this] {
             // The collection is left empty and still gets its figure, so the figure depends on
             // the kind and not on the element's geometry.
             auto c = std::make_unique<TPoint2DCollect>();
             Append(std::move(c));
         },
         true},
        {"rectangle", [this] { Append(std::make_unique<TRectangle>()); }, false},
        {"B-spline", [this] { Append(std::make_unique<TBSpline>()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the list and the builder start afresh for each case. The case's element must land
        // at index 0, and a pick left from the case before would make two and suppress the marker.
        doc.Elements.clear();
        builder.Clear();
        c.add();
        AddPoint(600, 50);
        AddPoint(600, 60);  // three elements: the figure's map value is 3
        ui.ElementIndices.clear();
        // The picked kind is read from the document, but a kind without an
        // image form is never picked: its record is made here directly.
        TImgPoint any;
        builder.AddElement(&any, 0, TImgPoint(), false);
        Paint();
        EXPECT_EQ(Texts().size(), 1u);
        if (c.figure) {
            EXPECT_GT(MapPixelsOf(3), 0);
            // More than one call means the figure was drawn besides the number's single TextOut.
            EXPECT_GT(live->Canvas()->Calls().size(), 1u);
        } else {
            EXPECT_EQ(MapPixelsOf(3), 0);
            EXPECT_EQ(live->Canvas()->Calls().size(), 1u);
        }
    }
}

TEST_F(Picks, TheFigureOfARegressionLineIsTheLinesAndWidensUnderTheMouseInCallMode)
{
    AddLine(500, 400, 600, 400);
    AddLine<TRegressionLine>(500, 300, 600, 300);
    // Replaces the pick, paints a frame and returns its strokes. The frame stays on the canvas, so
    // widths() below reads the log of the latest call.
    const auto strokesOf = [this](int32_t index, uint32_t hover, bool callMode) {
        builder.Clear();
        TImgPoint any;
        builder.AddElement(&any, index, TImgPoint(), false);
        Paint(hover, callMode);
        return Strokes(live);
    };
    const auto line = strokesOf(0, 0xFFFFFF, false);
    // Rules out that the comparison below holds merely because both lists are empty.
    EXPECT_FALSE(line.empty());
    // The two lines lie 100 px apart in the document, yet the strokes match exactly: the figure
    // has a fixed place and shape.
    EXPECT_EQ(strokesOf(1, 0xFFFFFF, false), line);

    // The figure's map value is the element count, 2.
    // The widths of the figure's blue outline (its end marks stay narrow).
    const auto widths = [this] {
        std::vector<int> out;
        for (const TCanvasCall& c : Calls(live, "LineTo"))
            if (c.PenColor == clBlue) out.push_back(c.PenWidth);
        return out;
    };
    strokesOf(0, 2, true);
    const auto wide = widths();
    // all_of is true for an empty list, so the outline must be shown to exist before its widths
    // are judged.
    ASSERT_FALSE(wide.empty());
    EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](int w) { return w == 5; }));
    // Each pair breaks one condition of the wide outline: the right map value without call mode,
    // another element's value in call mode, and the background value in call mode.
    for (const auto& [hover, callMode] : {std::pair{2u, false}, {1u, true}, {0xFFFFFFu, true}}) {
        strokesOf(0, hover, callMode);
        const auto narrow = widths();
        EXPECT_TRUE(std::all_of(narrow.begin(), narrow.end(), [](int w) { return w == 1; })) << hover;
    }
}

TEST_F(Picks, TheRelationsCandidatePointsAreMarkedAfterTheElements)
{
    AddLine(300, 300, 400, 300);
    TCircle& huge = AddCircle(320, 240, 10000.5);  // beyond the size guard
    AddPoint(200, 200);
    ui.ElementIndices = {0, 1, 2};
    builder.FirstCandidates = {AtPixel(50, 60)};
    builder.SecondCandidates = {AtPixel(70, 80), AtPixel(90, 100)};

    // Runs once with the circle beyond the size guard and once with one of ordinary size. In both
    // rounds the elements after it and the candidate points must still be drawn.
    for (double radius : {10000.5, 50.0}) {
        SCOPED_TRACE(radius);
        huge.Radius = radius * scale;
        Paint();
        const auto ends = LineEnds(live);
        // Gives the position of a stroke's end in drawing order, or the list size if it is absent.
        // Checking that the third mark lies below the size, and the others before it, therefore
        // also proves that all three exist.
        const auto at = [&](const char* s) { return std::find(ends.begin(), ends.end(), s) - ends.begin(); };
        // Each mark's vertical stroke ends 3 below its pixel.
        const auto first = at("50,63"), second = at("70,83"), third = at("90,103");
        ASSERT_LT(third, static_cast<long>(ends.size()));
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        EXPECT_GT(first, at("200,203"));  // after the last element, the point
    }

    // The candidate points belong to the builder, so they vanish with it, while the document's own
    // point at (200, 200) is still marked once.
    ui.CombineImageElement = nullptr;
    Paint();
    const auto ends = LineEnds(live);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "50,63"), 0);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "90,103"), 0);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "200,203"), 1);
}

TEST_F(Picks, OnlyElementsWithAnImageFormAreTakenAndOnlyInsideTheList)
{
    AddPoint(100, 100);
    Append(std::make_unique<TRectangle>());
    Append(std::make_unique<TBSpline>());
    AddLine<TRegressionLine>(10, 10, 50, 10);
    // Covers both ends of the list and the kinds without an image form: -1 lies before it, 4 is
    // the first index past its four elements, and 1 and 2 are the rectangle and the B-spline.
    for (int32_t index : {-1, 1, 2, 4, 1000})
        Pick(index);
    EXPECT_EQ(builder.Count(), 0);

    ui.PickDocumentElement(3, true, AtPixel(12, 10));
    ui.PickDocumentElement(0, false, AtPixel(100, 100));
    ASSERT_EQ(builder.Count(), 2);
    const TCombineElement& line = builder.PickedElements[0];
    EXPECT_EQ(line.ElementIndex, 3);
    EXPECT_TRUE(line.SelectionFlag);
    EXPECT_EQ(line.PickPoint.X, 12 * scale);
    // A regression line is recorded as a plain image line. The check also guards the static_cast
    // that follows.
    ASSERT_NE(dynamic_cast<TImgLine*>(line.Element.get()), nullptr);
    EXPECT_EQ(static_cast<TImgLine*>(line.Element.get())->End.X, 50 * scale);
    EXPECT_EQ(builder.PickedElements[1].Element->GetTypeName(), "Point");
    EXPECT_FALSE(builder.PickedElements[1].SelectionFlag);
    // Picking by itself leaves every label flag in the document unchanged.
    EXPECT_EQ(Flags(), "4:0000(00)");
}

TEST_F(Picks, CombiningRelatesTheFirstTwoPicksAndAlwaysEmptiesTheBuilder)
{
    AddPoint(100, 100);
    AddPoint(200, 100);
    AddPoint(300, 300);
    // The scale changes after the points were added, so they keep machine positions made with
    // 0.25, such as 25 for pixel 100. That is why the expected coordinates below use 0.25 and not
    // the scale in force.
    SetScale(0.5);

    // One pick: nothing added, the snap distance still set.
    builder.SnapDistance = 99.0;
    Pick(0);
    ui.CombinePicks();
    EXPECT_EQ(builder.Count(), 0);
    EXPECT_EQ(builder.SnapDistance, calibration.PixelLengthToMachine(10.0));
    EXPECT_EQ(builder.SnapDistance, 5.0);
    EXPECT_EQ(Flags(), "3:000");

    // One element twice: its label toggles, nothing is added.
    Pick(1);
    Pick(1);
    ui.CombinePicks();
    EXPECT_EQ(builder.Count(), 0);
    EXPECT_EQ(Flags(), "3:010");

    // Three picks: the first two are related, the third cleared with them.
    Pick(0);
    Pick(2);
    Pick(1);
    ui.CombinePicks();
    EXPECT_EQ(builder.Count(), 0);
    ASSERT_EQ(doc.Elements.size(), 4u);
    // The new line's index is put into the list of shown elements; it was appended behind the
    // three points, so its index is 3.
    EXPECT_EQ(ui.ElementIndices, std::vector<uint32_t>{3});
    auto* joined = dynamic_cast<TLine*>(doc.Elements[3].get());
    ASSERT_NE(joined, nullptr);
    EXPECT_DOUBLE_EQ(joined->Start.X, 100 * 0.25);
    EXPECT_DOUBLE_EQ(joined->End.X, 300 * 0.25);
    EXPECT_DOUBLE_EQ(joined->End.Y, 300 * 0.25);

    // Two points at one place relate to nothing: nothing added, cleared.
    TPoint2D& twin = AddPoint(0, 0);
    // Set directly in machine units, because AddPoint would now use the scale 0.5 and place pixel
    // 100 at 50 instead of 25.
    twin.X = twin.Y = 100 * 0.25;  // where the first point lies
    Pick(0);
    Pick(4);
    ui.CombinePicks();
    EXPECT_EQ(builder.Count(), 0);
    // Three points, the joined line and the twin: the failed relation added no sixth element.
    EXPECT_EQ(doc.Elements.size(), 5u);
    EXPECT_EQ(ui.ElementIndices, std::vector<uint32_t>{3});
}

TEST_F(Picks, ThePartSystemGoesToThePickedCentreOrLinePoint)
{
    AddCircle(200, 120, 40);
    AddLine(100, 100, 300, 100);  // 200 px long
    Append(std::make_unique<TRectangle>());
    doc.SetPartOrigin(10.0, 20.0, 0.3);
    double x, y, a;
    // Picks, applies and reads the part system back into x, y and a, which are captured by
    // reference. Each call overwrites them, so a value needed for a later comparison must be saved
    // first.
    const auto pickAndSet = [&](int32_t index, double u, double v) {
        Pick(index, u, v);
        ui.SetPartSystemFromPick();
        EXPECT_EQ(builder.Count(), 0);
        Origin(x, y, a);
    };

    pickAndSet(0, 150, 300);  // anywhere on the circle
    EXPECT_NEAR(x, 200 * scale, 1e-9);
    EXPECT_NEAR(y, 120 * scale, 1e-9);
    EXPECT_NEAR(a, 0.3, 1e-12);

    pickAndSet(1, 103, 100);  // 3 px from the start
    EXPECT_NEAR(x, 100 * scale, 1e-9);
    EXPECT_NEAR(y, 100 * scale, 1e-9);
    EXPECT_NEAR(a, 0.3, 1e-12);

    // The pick lies 5 px across and 4 px down from the midpoint (200, 100), about 6.4 px away, and
    // the origin goes to the exact midpoint, not to the picked spot.
    pickAndSet(1, 205, 104);  // near the middle
    EXPECT_NEAR(x, 200 * scale, 1e-9);
    EXPECT_NEAR(y, 100 * scale, 1e-9);
    EXPECT_NEAR(a, 0.3, 1e-12);

    // Elsewhere: the origin stays, the axis turns onto the line.
    doc.Elements.resize(1);
    AddLine(100, 100, 200, 200);  // index 1, direction 45 degrees
    Append(std::make_unique<TRectangle>());
    const double x0 = x, y0 = y;
    // About 42 px from the start and 28 px from the midpoint (150, 150), so the pick is near none
    // of the line's points and the rule for the axis applies.
    pickAndSet(1, 130, 130);
    EXPECT_NEAR(x, x0, 1e-9);
    EXPECT_NEAR(y, y0, 1e-9);
    // The stored angle is the negated direction of the line; it replaces the earlier 0.3 rather
    // than adding to it.
    EXPECT_NEAR(a, -PolarAngle(100.0, 100.0), 1e-12);

    // No image form, an index beyond the list: no change, the picks cleared.
    TImgPoint any;
    for (int32_t index : {2, 3}) {
        // Recorded straight in the builder, since PickDocumentElement refuses both indices: 2 is
        // the rectangle and 3 lies one past the end.
        builder.AddElement(&any, index, TImgPoint(), false);
        ui.SetPartSystemFromPick();
        EXPECT_EQ(builder.Count(), 0);
        double x1, y1, a1;
        Origin(x1, y1, a1);
        EXPECT_NEAR(x1, x0, 1e-9);
        EXPECT_NEAR(a1, a, 1e-12);
    }
}

TEST_F(Picks, InInchesThePartOriginIsTakenInTheDocumentsUnit)
{
    auto p = std::make_unique<TPoint2D>();
    p->X = 1.0;
    p->Y = 2.0;
    Append(std::move(p));
    doc.InchFlag = true;
    doc.SetPartOrigin(0.0, 0.0, 0.25);
    Pick(0);
    // The document holds 1 inch, while the image form of the pick holds millimetres. Setting the
    // origin has to convert back, or it would land at 25.4.
    EXPECT_DOUBLE_EQ(static_cast<TImgPoint*>(builder.PickedElements[0].Element.get())->X, 25.4);
    ui.SetPartSystemFromPick();
    double x, y, a;
    Origin(x, y, a);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    EXPECT_NEAR(a, 0.25, 1e-12);
}

TEST_F(Picks, ADoublePickTogglesTheLabelOfThePointPickedFirst)
{
    struct Case {
        const char* name;
        std::function<void()> add;
        double u, v;      // the first pick
        const char* after;  // Flags() after one double pick
    };
    // Where several points are in reach, the cases show which one wins. On the 16 px line the pick
    // at 107 is 1 px from the middle (108) and 7 px from the start, yet the start's label toggles:
    // an end point goes before the middle. A regression line picked at its middle toggles its own
    // label, whereas a plain line gains a midpoint there.
    const Case cases[] = {
        {"line near its start", [this] { AddLine(100, 100, 300, 100); }, 103, 100, "1:0(10)"},
        {"line near its end", [this] { AddLine(100, 100, 300, 100); }, 300, 96, "1:0(01)"},
        {"line away from its points", [this] { AddLine(100, 100, 300, 100); }, 150, 100, "1:1(00)"},
        {"short line near its middle, within reach of its start",
         [this] { AddLine(100, 100, 116, 100); }, 107, 100, "1:0(10)"},
        {"regression line at its middle", [this] { AddLine<TRegressionLine>(100, 100, 300, 100); }, 200,
         100, "1:1(00)"},
        {"regression line at its end", [this] { AddLine<TRegressionLine>(100, 100, 300, 100); }, 298,
         100, "1:0(01)"},
        {"circle at its centre", [this] { AddCircle(200, 200, 50); }, 202, 201, "1:0"},
        {"circle on its outline", [this] { AddCircle(200, 200, 50); }, 250, 200, "1:1"},
        {"point", [this] { AddPoint(200, 200); }, 0, 0, "1:1"},
        {"point collection", [this] { Append(std::make_unique<TPoint2DCollect>()); }, 0, 0, "1:1"},
        {"ellipse at an end of its second axis",
         [this] {
             auto e = std::make_unique<TEllipse>();
             // Places the five labelled points by hand. The pick at (201, 172) is about 2.2 px
             // from MBEnd2 at (200, 170) and far from the other four.
             const auto set = [&](TPoint2D& p, double u, double v) {
                 p.X = u * scale;
                 p.Y = v * scale;
             };
             set(e->Center, 200, 200);
             set(e->MAEnd1, 260, 200);
             set(e->MAEnd2, 140, 200);
             set(e->MBEnd1, 200, 230);
             set(e->MBEnd2, 200, 170);
             Append(std::move(e));
         },
         201, 172, "1:000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Elements.clear();
        c.add();
        Pick(0, c.u, c.v);
        Pick(0, 400, 400);  // the second pick plays no part
        ui.CombinePicks();
        EXPECT_EQ(builder.Count(), 0);
        EXPECT_EQ(Flags(), c.after);
    }
}

TEST_F(Picks, AnArcPickedAtAPointOnItTogglesTheArcItself)
{
    auto arc = std::make_unique<TArc>();
    arc->Center.X = 200 * scale;
    arc->Center.Y = 200 * scale;
    // The count is set before the points are fetched, so that there is storage to fill.
    arc->SetPointCount(3);
    TPoint2D* points = arc->GetPoints();
    ASSERT_NE(points, nullptr);
    points[0].X = 250 * scale;
    points[0].Y = 200 * scale;
    points[1].X = 200 * scale;
    points[1].Y = 250 * scale;
    TArc& a = Append(std::move(arc));
    // The rounds build on each other, as the flags are not reset. The first pick, beside the point
    // at (250, 200), turns the arc's own flag on; the second, beside the centre, turns on the
    // centre's flag and leaves the arc's as it was.
    for (const auto& [u, v, own, centre] : {std::tuple{251.0, 199.0, true, false}, {201.0, 201.0, true, true}}) {
        Pick(0, u, v);
        Pick(0, u, v);
        ui.CombinePicks();
        EXPECT_EQ(a.Selected, own) << u;
        EXPECT_EQ(a.Center.Selected, centre) << u;
        EXPECT_FALSE(a.Points[0].Selected);
    }
}

TEST_F(Picks, ALinePickedTwiceAtItsMiddleGainsALabelledMidpointEachTime)
{
    TLine& line = AddLine(100, 100, 300, 200);
    ui.ElementIndices = {0};
    for (size_t added = 1; added <= 2; ++added) {
        // The midpoint of the line is (200, 150), about 1.4 px from this pick. The second pick,
        // far from the middle, does not affect the choice.
        Pick(0, 201, 151);
        Pick(0, 120, 110);
        ui.CombinePicks();
        // An existing midpoint at the same place does not stop another: the list grows by one in
        // each round, and the new point's index equals the round number.
        ASSERT_EQ(doc.Elements.size(), 1 + added);
        auto* mid = dynamic_cast<TPoint2D*>(doc.Elements.back().get());
        ASSERT_NE(mid, nullptr);
        EXPECT_DOUBLE_EQ(mid->X, 200 * scale);
        EXPECT_DOUBLE_EQ(mid->Y, 150 * scale);
        EXPECT_TRUE(mid->Selected);
        EXPECT_EQ(ui.ElementIndices.back(), added);
        EXPECT_EQ(builder.Count(), 0);
    }
    EXPECT_EQ(ui.ElementIndices.size(), 3u);
    EXPECT_FALSE(line.Selected);
    EXPECT_FALSE(line.Start.Selected);
    EXPECT_FALSE(line.End.Selected);
}

TEST_F(Picks, TheToggleClearsThePicksItDoesNotHandle)
{
    AddPoint(100, 100);
    AddPoint(200, 100);
    Append(std::make_unique<TRectangle>());
    TImgPoint any;
    const auto run = [&](int32_t i0, int32_t i1) {
        builder.AddElement(&any, i0, TImgPoint(), false);
        // -2 stands for no second pick. It has to differ from -1, which is itself tried as an
        // element index in the last run.
        if (i1 >= -1) builder.AddElement(&any, i1, TImgPoint(), false);
        // Called directly and not through CombinePicks, so the toggle itself must empty the
        // builder even when it changes no flag.
        ui.ToggleLabelAtPick();
        EXPECT_EQ(builder.Count(), 0);
        EXPECT_EQ(Flags(), "3:000");
    };
    run(0, -2);  // one pick
    run(0, 1);   // two elements
    run(2, 2);   // a kind without a rule
    run(5, 5);   // beyond the list
    run(-1, -1);
}

}  // namespace
