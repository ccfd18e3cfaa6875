// The object of ellipse, the arc edge tool and the automatic circle on
// frames of the simulated camera (0.01 mm a pixel at zoom 0), and the same
// frames measured with the calibration's stage offset moved far out.
#include "EngineRig.h"

#include "platform/sim/SimCamera.h"
#include "platform/sim/SimMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Renders the simulated test part with the stage at a chosen point, copies the picture into a grey
// image and runs the engine's tools on it through a rig calibrated to match the camera. Because
// frame and calibration agree, results come out in the part's own machine millimetres and are
// checked against its nominal sizes. The helpers load a frame, set up one tool and hand back its
// first result. The last test feeds identical frames to two rigs that differ in their stage
// offset, so a difference beyond that offset comes from the engine's arithmetic.
constexpr int Width = 640;
constexpr int Height = 480;

// A grey frame of the test part with the stage at (x, y).
void Frame(QevImageBW8& image, double x, double y)
{
    SimMachine& machine = SimMachine::Instance();
    // The machine is a shared instance, so it is reset before each frame to keep state from an
    // earlier test out of the picture.
    machine.Reset();
    SimCameraView view;
    view.Stage = SimPosition{x, y, 0.0};
    std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height);
    const SimFrameLayout layout{Width, Height, 1, Width, false};
    machine.Camera().Render(view, {}, layout, pixels.data());
    // Pixel (u, v) is read at v * Width + u, which needs rows packed without padding and one byte
    // a pixel. The image keeps its own pixels, so the buffer may go when the function returns.
    FillGrey(image, Width, Height, [&](int u, int v) { return pixels[static_cast<size_t>(v) * Width + u]; });
}

// The camera's own mapping, with the stage offset moved by (shiftX, shiftY).
std::unique_ptr<TEngineRig> Rig(double stageX, double stageY, double shiftX = 0.0, double shiftY = 0.0)
{
    const SimImagePoint c = SimCamera::LensCentre(Width, Height);
    const double p = SimCamera::PixelSize(0.0);
    // The offset is the machine position of pixel (0, 0). X grows with u and Y falls with v, so
    // c.U * p is subtracted and c.V * p added, which puts the lens centre exactly at the stage
    // position.
    return std::make_unique<TEngineRig>(p, stageX - c.U * p + shiftX, stageY + c.V * p + shiftY);
}

SimImagePoint ToImage(double x, double y, double stageX, double stageY)
{
    SimCameraView view;
    view.Stage = SimPosition{stageX, stageY, 0.0};
    return SimCamera::MachineToImage(x, y, view, Width, Height);
}

TImgEllipse ObjectOfEllipse(TEngineRig& rig, const QevImageBW8& frame)
{
    TMeasure& e = *rig.Engine;
    const SimImagePoint centre = ToImage(128.0, 111.0, 128.0, 111.0);
    rig.Load(frame, TPoint(static_cast<int>(centre.U) - 250, static_cast<int>(centre.V) - 200),
             TPoint(static_cast<int>(centre.U) + 250, static_cast<int>(centre.V) + 200));
    // The threshold comes from the window loaded above, 500 by 400 pixels about the ellipse,
    // before WindowMin is overwritten with the centre point the tool is run with.
    e.Threshold = e.ThresholdIterative(&e.WindowRoi);
    e.WindowMin = TPoint(static_cast<int>(centre.U), static_cast<int>(centre.V));
    e.ToolKind = 10;
    e.RunTool();
    return e.EllipseResults.empty() ? TImgEllipse() : e.EllipseResults[0];
}

TImgArc NotchArc(TEngineRig& rig, const QevImageBW8& frame)
{
    // The window below the plate's top edge, around the notch's lower half.
    const SimImagePoint centre = ToImage(128.0, 120.0, 128.0, 119.0);
    // The notch radius of 2.5 mm is 250 pixels, so the window leaves 30 pixels at either side and
    // 25 below. Starting 3 pixels under the centre trims about 0.7 degrees from each end of the
    // half circle, well within the 5 degrees allowed for the span.
    rig.Load(frame, TPoint(static_cast<int>(centre.U) - 280, static_cast<int>(centre.V) + 3),
             TPoint(static_cast<int>(centre.U) + 280, static_cast<int>(centre.V) + 275));
    rig.Engine->ToolKind = 3;
    rig.Engine->RunTool();
    return rig.Engine->ArcResults.empty() ? TImgArc() : rig.Engine->ArcResults[0];
}

TImgCircle AutomaticCircle(TEngineRig& rig, const QevImageBW8& frame)
{
    TMeasure& e = *rig.Engine;
    rig.Load(frame, TPoint(0, 0), TPoint(0, 0));
    const SimImagePoint centre = ToImage(128.0, 120.0, 128.0, 119.0);
    // Fifteen drag points on the lower half of the notch. The sine is negative here and v grows
    // downwards, so subtracting it moves the point below the centre. Each search adds to the
    // engine's gathered points, which the circle tool then fits.
    for (int deg = 200; deg <= 340; deg += 10) {
        const double a = deg * M_PI / 180.0;
        e.DragPoint = TPoint(static_cast<int>(centre.U + 250.0 * std::cos(a)),
                             static_cast<int>(centre.V - 250.0 * std::sin(a)));
        e.AutoMeasurePointEx();
    }
    e.ToolKind = 21;
    e.RunTool();
    return e.CircleResults.empty() ? TImgCircle() : e.CircleResults[0];
}

TEST(SimulatedCamera, ObjectOfEllipseOnTheTestPart)
{
    QevImageBW8 frame;
    Frame(frame, 128.0, 111.0);
    const auto rig = Rig(128.0, 111.0);
    const TImgEllipse e = ObjectOfEllipse(*rig, frame);
    // 0.002 mm is a fifth of a pixel, so this holds only with edges located finer than whole
    // pixels.
    EXPECT_NEAR(e.Centre.X, 128.0, 0.002);
    EXPECT_NEAR(e.Centre.Y, 111.0, 0.002);
    EXPECT_NEAR(e.SemiAxisA, 2.0, 0.002);
    EXPECT_NEAR(e.SemiAxisB, 1.2, 0.002);
    EXPECT_NEAR(e.Angle * 180.0 / M_PI, 30.0, 0.2);
}

TEST(SimulatedCamera, ArcEdgeToolOnTheNotch)
{
    QevImageBW8 frame;
    Frame(frame, 128.0, 119.0);
    const auto rig = Rig(128.0, 119.0);
    const TImgArc arc = NotchArc(*rig, frame);
    EXPECT_NEAR(arc.Centre.X, 128.0, 0.002);
    EXPECT_NEAR(arc.Centre.Y, 120.0, 0.002);
    EXPECT_NEAR(arc.Radius, 2.5, 0.002);
    EXPECT_NEAR(arc.Span, 180.0, 5.0);
    const TImgCircle circle = AutomaticCircle(*rig, frame);
    EXPECT_NEAR(circle.Centre.X, 128.0, 0.005);
    EXPECT_NEAR(circle.Radius, 2.5, 0.005);
}

TEST(SimulatedCamera, AMovedStageOffsetMovesTheResultsAlone)
{
    constexpr double dx = 150.0, dy = 80.0, tolerance = 1e-6;
    QevImageBW8 ellipseFrame;
    Frame(ellipseFrame, 128.0, 111.0);
    QevImageBW8 notchFrame;
    Frame(notchFrame, 128.0, 119.0);
    // Both rigs measure the same picture, so edge noise is equal in both and cancels in the
    // differences. That allows a tolerance of 1e-6 mm, far below the 0.002 mm used against nominal
    // sizes.
    const auto nearE = Rig(128.0, 111.0), farE = Rig(128.0, 111.0, dx, dy);
    const TImgEllipse e0 = ObjectOfEllipse(*nearE, ellipseFrame), e1 = ObjectOfEllipse(*farE, ellipseFrame);
    ASSERT_GT(e0.SemiAxisA, 0.0);
    EXPECT_NEAR(e1.Centre.X - e0.Centre.X, dx, tolerance);
    EXPECT_NEAR(e1.Centre.Y - e0.Centre.Y, dy, tolerance);
    EXPECT_NEAR(e1.SemiAxisA, e0.SemiAxisA, tolerance);
    EXPECT_NEAR(e1.SemiAxisB, e0.SemiAxisB, tolerance);
    EXPECT_NEAR(e1.Angle, e0.Angle, tolerance);

    const auto nearA = Rig(128.0, 119.0), farA = Rig(128.0, 119.0, dx, dy);
    const TImgArc a0 = NotchArc(*nearA, notchFrame), a1 = NotchArc(*farA, notchFrame);
    ASSERT_GT(a0.Radius, 0.0);
    for (const auto& [p, q] : {std::pair{a0.Centre, a1.Centre}, std::pair{a0.Point1, a1.Point1},
                               std::pair{a0.Point2, a1.Point2}, std::pair{a0.Point3, a1.Point3}}) {
        EXPECT_NEAR(q.X - p.X, dx, tolerance);
        EXPECT_NEAR(q.Y - p.Y, dy, tolerance);
    }
    EXPECT_NEAR(a1.Radius, a0.Radius, tolerance);
    EXPECT_NEAR(a1.Span, a0.Span, 1e-6);
    EXPECT_NEAR(a1.StartAngle, a0.StartAngle, 1e-6);

    const TImgCircle c0 = AutomaticCircle(*nearA, notchFrame), c1 = AutomaticCircle(*farA, notchFrame);
    ASSERT_GT(c0.Radius, 0.0);
    EXPECT_NEAR(c1.Centre.X - c0.Centre.X, dx, tolerance);
    EXPECT_NEAR(c1.Centre.Y - c0.Centre.Y, dy, tolerance);
    EXPECT_NEAR(c1.Radius, c0.Radius, tolerance);
}

}  // namespace
