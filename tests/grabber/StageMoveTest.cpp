// Grabbing from the simulated camera while the stage moves, through either
// grabber: a straight edge of the test part moves in the image by the stage
// offset over the pixel size, and lies where its true place says.
#include "machine/QevFrameGrabber.h"
#include "machine/TenMoonsGrabber.h"
#include "platform/sim/SimCamera.h"

#include "GrabberTest.h"

#include <functional>
#include <memory>

namespace {

struct Kind {
    const char* Name;
    std::function<std::unique_ptr<TDravoFrameGrabber>()> Make;
};

const Kind Kinds[] = {
    // The default machine: camera 1 on the TenMoons device.
    {"TenMoons", [] { return std::make_unique<TTenMoonsGrabber>(0, false, true, false, 1, 1, 1, 1, 1, 1, nullptr); }},
    // A Picolo machine: camera 0 on the board.
    {"Picolo", [] { return std::make_unique<QevFrameGrabber>(0, true, false, false, 1, 1, 1, 1, 1, 1); }},
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.Name;
}

// Lens centre of a 640 x 480 frame.
constexpr double LensU = 322.5;
constexpr double LensV = 238.5;

class StageMoveTest : public GrabberTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        GrabberTest::SetUp();
        machine.Camera().SetNoise(SimCamera::DefaultNoise);
    }

    // The edge's place along rows (horizontal) or columns around the lens
    // centre, averaged over eleven lines against the noise.
    static double Edge(const QevImageBW8& image, bool horizontal)
    {
        double sum = 0.0;
        for (int k = -5; k <= 5; ++k) {
            const auto found = horizontal ? EdgeIn(image, true, static_cast<int>(LensV) + k, 2, 637)
                                          : EdgeIn(image, false, static_cast<int>(LensU) + k, 2, 477);
            EXPECT_TRUE(found.has_value());
            sum += found.value_or(0.0);
        }
        return sum / 11.0;
    }
};

}  // namespace

TEST_P(StageMoveTest, AnEdgeMovesByTheStageOffsetOverThePixelSize)
{
    struct Move {
        double Zoom;
        double Dx, Dy;
    };
    const Move moves[] = {{0, 0.3, 0.0}, {0, -0.7, 0.4}, {0, 1.2, -0.3}, {1000, 0.2, 0.2}, {2000, -0.4, 0.1}};
    auto grabber = GetParam().Make();
    ASSERT_TRUE(grabber->IsConnected());
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "zoom " << m.Zoom << " move " << m.Dx << ", " << m.Dy);
        machine.SetZoom(m.Zoom);
        const double p = SimCamera::PixelSize(m.Zoom);

        // The plate's left side, x = 120, along the rows.
        machine.SetPosition({120.5, 100.0, 75.0});
        const double u0 = Edge(*grabber->AcquireBW(0), true);
        machine.MoveBy(SimAxis::X, m.Dx);
        machine.MoveBy(SimAxis::Y, m.Dy);
        const double u1 = Edge(*grabber->AcquireBW(0), true);
        EXPECT_NEAR(u1 - u0, -m.Dx / p, 0.1);
        EXPECT_NEAR(u1, LensU + (120.0 - machine.Position(SimAxis::X)) / p, 0.1);

        // The plate's bottom side, y = 80, along the columns.
        machine.SetPosition({150.0, 80.5, 75.0});
        const double v0 = Edge(*grabber->AcquireBW(0), false);
        machine.MoveBy(SimAxis::X, m.Dx);
        machine.MoveBy(SimAxis::Y, m.Dy);
        const double v1 = Edge(*grabber->AcquireBW(0), false);
        EXPECT_NEAR(v1 - v0, m.Dy / p, 0.1);
        EXPECT_NEAR(v1, LensV - (80.0 - machine.Position(SimAxis::Y)) / p, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGrabbers, StageMoveTest, ::testing::ValuesIn(Kinds));
