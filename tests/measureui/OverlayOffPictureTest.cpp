// Circles of the document that lie wholly off the live picture are not
// traced: the frame, the identification map, both canvases' pens, brushes,
// fonts and pen positions, their call records and change notices, and the
// kept trace are what drawing every circle leaves.
#include "OverlayRig.h"

#include "geometry/Circle.h"

#include <QImage>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything of a canvas the next drawing call sees or a test reads.
std::string CanvasState(TCanvas* c)
{
    std::ostringstream s;
    s << "pen " << c->Pen()->Color() << "/" << c->Pen()->Width() << "/" << int(c->Pen()->Style()) << "/"
      << int(c->Pen()->Mode()) << " brush " << c->Brush()->Color() << "/" << int(c->Brush()->Style()) << " font "
      << c->Font()->Name().c_str() << "/" << c->Font()->Height() << "/" << c->Font()->Orientation() << "/"
      << c->Font()->Color() << " at " << c->PenPos().x << "," << c->PenPos().y;
    return s.str();
}

std::vector<std::string> CallRecord(TCanvas* c)
{
    std::vector<std::string> out;
    for (const TCanvasCall& call : c->Calls()) {
        std::ostringstream s;
        s << call.Name.c_str();
        for (int a : call.Args) s << " " << a;
        s << " '" << call.Text.c_str() << "' " << call.PenColor << "/" << call.PenWidth << "/" << int(call.PenStyle)
          << "/" << int(call.PenMode) << " " << call.BrushColor << "/" << int(call.BrushStyle) << " "
          << call.FontColor << " " << call.FontName.c_str() << "/" << call.FontHeight;
        out.push_back(s.str());
    }
    return out;
}

struct TFrame {
    QImage Live, Map;
    std::string LiveState, MapState;
    std::vector<std::string> LiveCalls, MapCalls;
    int LiveChanges = 0, MapChanges = 0;
    bool Keeping = false, Held = false, Drawn = false;
    std::vector<std::array<int, 4>> Kept;
};

// How the machine maps onto the pixels in one case.
enum class TMapping { Plain, TurnedShearedOffset, Zoomed };

class OverlayOffPicture : public OverlayRig {
protected:
    void Use(TMapping mapping)
    {
        if (mapping == TMapping::TurnedShearedOffset) {
            // 30 degrees, unequal axes, and the stage away from the mapping's origin.
            double* a = calibration.CoeffLinear.Data;
            const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
            a[0] = 0.25 * c, a[1] = -0.2 * s, a[2] = 3.0;
            a[3] = 0.25 * s, a[4] = 0.2 * c, a[5] = -2.0;
            calibration.StagePosition.X = 1.5, calibration.StagePosition.Y = -0.7;
            calibration.InitialPoint.X = 0.2, calibration.InitialPoint.Y = 0.1;
        } else if (mapping == TMapping::Zoomed) {
            calibration.MotorizedZoom = true;
            calibration.Rc = 1.0;
            calibration.CurrentZoomStep.Ratio = 1.5;
            calibration.LenCenter.PixelX = 322.5, calibration.LenCenter.PixelY = 238.5;
        }
    }
    // A circle whose centre shows at pixel (u, v), of radius pixels along x.
    TCircle* AddCircleAt(double u, double v, double radius)
    {
        TImgPoint centre(u, v), rim(u + radius, v);
        calibration.ImageToMachine(centre);
        calibration.ImageToMachine(rim);
        auto c = std::make_unique<TCircle>();
        c->Center.X = centre.X;
        c->Center.Y = centre.Y;
        c->Radius = std::hypot(rim.X - centre.X, rim.Y - centre.Y);
        c->Diameter = 2.0 * c->Radius;
        TCircle* raw = c.get();
        doc.Elements.push_back(std::move(c));
        ui.ElementIndices.push_back(uint32_t(doc.Elements.size() - 1));
        return raw;
    }
    // Circles on a grid reaching well past every side, their rims at every
    // distance from the sides, some flagged, one hovered, the cursor on one.
    void FillDocument()
    {
        int i = 0;
        for (double v = -130.0; v <= 610.0; v += 23.0)
            for (double u = -140.0; u <= 780.0; u += 21.0, ++i) {
                TCircle* c = AddCircleAt(u, v, 12.0 + i % 9);
                c->Selected = i % 97 == 0;
                c->Center.Selected = i % 89 == 0;
            }
        TImgPoint cursor(-35.0, 250.0);
        calibration.ImageToMachine(cursor);
        ui.CursorPoint = cursor;
        AddCircleAt(-35.0, 250.0, 12.0);
    }
    void Reset(TImage* image)
    {
        Clear(image);
        TCanvas* c = image->Canvas();
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-11);
        c->Font()->SetOrientation(0);
        c->Font()->SetColor(clBlack);
        c->SetPenPos(TPoint(7, 9));
        c->ClearCalls();
    }
    TFrame Draw(bool skip, uint32_t hover)
    {
        ui.SkipOffPicture = skip;
        Reset(live);
        Reset(plot);
        TFrame f;
        // Counted on the way to the picture's own notice.
        const auto count = [](TCanvas* c, int& n) {
            auto next = c->OnChange;
            c->OnChange = [&n, next] {
                ++n;
                if (next) next();
            };
            return next;
        };
        auto liveNext = count(live->Canvas(), f.LiveChanges);
        auto mapNext = count(plot->Canvas(), f.MapChanges);
        ui.DrawOverlay(hover, true);
        live->Canvas()->OnChange = liveNext;
        plot->Canvas()->OnChange = mapNext;
        f.Live = live->Canvas()->Image()->copy();
        f.Map = plot->Canvas()->Image()->copy();
        f.LiveState = CanvasState(live->Canvas());
        f.MapState = CanvasState(plot->Canvas());
        f.LiveCalls = CallRecord(live->Canvas());
        f.MapCalls = CallRecord(plot->Canvas());
        f.Keeping = ui.TracedCircle.Keeping, f.Held = ui.TracedCircle.Held, f.Drawn = ui.TracedCircle.Drawn;
        f.Kept = ui.TracedCircle.Segments;
        return f;
    }
    int OffPicture() const
    {
        int n = 0;
        for (const auto& e : doc.Elements)
            n += ui.IsCircleOffPicture(ui.CircleAsImage(static_cast<const TCircle*>(e.get())));
        return n;
    }
};

TEST_F(OverlayOffPicture, LeavesWhatDrawingEveryCircleLeaves)
{
    for (TMapping mapping : {TMapping::Plain, TMapping::TurnedShearedOffset, TMapping::Zoomed}) {
        SCOPED_TRACE(int(mapping));
        calibration = TCalibrate();
        SetLinearScale(calibration, 0.25);
        doc.Elements.clear();
        ui.ElementIndices.clear();
        Use(mapping);
        FillDocument();
        const int n = int(doc.Elements.size());
        const int off = OffPicture();
        // The grid holds circles off, across and on the picture.
        EXPECT_GT(off, n / 5);
        EXPECT_LT(off, n / 2);
        // Hovered: the last grid circle (off the picture, drawn wide), then a
        // circle on the picture, then the last element's (under the cursor).
        for (uint32_t hover : {uint32_t(n - 2), uint32_t(n / 2), uint32_t(n - 1)}) {
            const TFrame all = Draw(false, hover);
            const TFrame skipped = Draw(true, hover);
            EXPECT_TRUE(all.Live == skipped.Live);
            EXPECT_TRUE(all.Map == skipped.Map);
            EXPECT_EQ(all.LiveState, skipped.LiveState);
            EXPECT_EQ(all.MapState, skipped.MapState);
            EXPECT_EQ(all.LiveCalls, skipped.LiveCalls);
            EXPECT_EQ(all.MapCalls, skipped.MapCalls);
            EXPECT_EQ(all.LiveChanges, skipped.LiveChanges);
            EXPECT_EQ(all.MapChanges, skipped.MapChanges);
            EXPECT_EQ(all.Keeping, skipped.Keeping);
            EXPECT_EQ(all.Held, skipped.Held);
            EXPECT_EQ(all.Drawn, skipped.Drawn);
            EXPECT_EQ(all.Kept, skipped.Kept);
        }
    }
}

// Each circle drawn on its own after the previous one, compared as above: the
// state a skipped circle hands on is what the next circle starts from.
TEST_F(OverlayOffPicture, EachCircleHandsOnTheSameState)
{
    // Off left, across the left side, off left again, on, off below wide,
    // off above flagged, off right.
    const struct {
        double U, V, R;
        bool Selected;
    } circles[] = {{-60, 100, 22, false}, {-15, 120, 22, false}, {-70, 300, 25, false}, {320, 240, 30, false},
                   {200, 560, 22, false}, {400, -80, 22, true},  {700, 50, 30, false}};
    for (const auto& c : circles) AddCircleAt(c.U, c.V, c.R)->Selected = c.Selected;
    const std::vector<uint32_t> indices = ui.ElementIndices;
    for (size_t k = 1; k <= indices.size(); ++k) {
        SCOPED_TRACE(k);
        ui.ElementIndices.assign(indices.begin(), indices.begin() + long(k));
        const TFrame all = Draw(false, 4);
        const TFrame skipped = Draw(true, 4);
        EXPECT_TRUE(all.Live == skipped.Live);
        EXPECT_TRUE(all.Map == skipped.Map);
        EXPECT_EQ(all.LiveState, skipped.LiveState);
        EXPECT_EQ(all.MapState, skipped.MapState);
        EXPECT_EQ(all.LiveCalls, skipped.LiveCalls);
        EXPECT_EQ(all.MapCalls, skipped.MapCalls);
        EXPECT_EQ(all.LiveChanges, skipped.LiveChanges);
    }
}

// Which circles count as off: only those whose every traced point is past a
// side by more than the margin, and never one with something else to draw.
TEST_F(OverlayOffPicture, OffOnlyPastTheMarginAndWithNothingElseToDraw)
{
    const double m = TMeasureUI::OffPictureMargin;
    struct {
        const char* Name;
        double U, V;
        bool Off;
    } cases[] = {
        {"rim just past the margin, left", -30.0 - m - 0.5, 200.0, true},
        {"rim within the margin, left", -30.0 - m + 0.5, 200.0, false},
        {"rim on the picture, left", -29.0, 200.0, false},
        {"rim just past the margin, right", 640.0 + 30.0 + m + 0.5, 200.0, true},
        {"rim within the margin, right", 640.0 + 30.0 + m - 0.5, 200.0, false},
        {"rim just past the margin, top", 300.0, -30.0 - m - 0.5, true},
        {"rim just past the margin, bottom", 300.0, 480.0 + 30.0 + m + 0.5, true},
        {"rim within the margin, bottom", 300.0, 480.0 + 30.0 + m - 0.5, false},
        {"off past a corner only along x", -40.0 - m, -40.0 - m, true},
        {"centre on the picture", 320.0, 240.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgCircle circle;
        circle.Centre = AtPixel(c.U, c.V);
        circle.Radius = 30.0 * scale;
        EXPECT_EQ(ui.IsCircleOffPicture(circle), c.Off);
    }

    TImgCircle far;
    far.Centre = AtPixel(-200.0, 200.0);
    far.Radius = 30.0 * scale;
    ASSERT_TRUE(ui.IsCircleOffPicture(far));
    const auto offWith = [&](auto change) {
        TImgCircle c = far;
        TCalibrate saved = calibration;
        const TImgPoint cursor = ui.CursorPoint;
        change(c);
        const bool off = ui.IsCircleOffPicture(c);
        calibration = saved;
        ui.CursorPoint = cursor;
        return off;
    };
    EXPECT_FALSE(offWith([](TImgCircle& c) { c.State = true; }));
    EXPECT_FALSE(offWith([](TImgCircle& c) { c.Centre.State = true; }));
    EXPECT_FALSE(offWith([&](TImgCircle& c) { ui.CursorPoint = c.Centre; }));
    EXPECT_FALSE(offWith([&](TImgCircle&) { calibration.Calibrating = true; }));
    EXPECT_FALSE(offWith([&](TImgCircle&) { calibration.RatioCalibrating = true; }));
    EXPECT_FALSE(offWith([&](TImgCircle&) { calibration.Method = TCalibrate::MethodNonLinear; }));
    EXPECT_FALSE(offWith([&](TImgCircle&) { calibration.CoeffLinear.Data[4] = 0.0; }));
    // The segment-length guard would stop the outline (segment as long as the radius).
    EXPECT_FALSE(offWith([&](TImgCircle& c) { c.Radius = ui.VsDist * scale; }));
    EXPECT_FALSE(offWith([](TImgCircle& c) { c.Centre.X = std::nan(""); }));
}

}  // namespace
