// The line tool replayed from stored machine positions measures what the
// operator's clicks measured, and the ends of a line that runs nearly along
// an axis lie on the fitted line wherever it is on the stage.
#include "ToolScene.h"

#include "imaging/MLLineMeasure.h"

using namespace tooltest;

namespace {

class ReplayedLine : public ToolScene {
protected:
    ReplayedLine() { tool.Init(&Frame, &View, &Calib, Screen); }

    MLLineMeasure tool;
};

TEST_F(ReplayedLine, EndsLieOnTheFittedLineWhenItRunsNearlyAlongAnAxis)
{
    struct Case {
        const char* Name;
        double X1, Y1, X2, Y2;  // two points of the line, far from the origin
    };
    // Slopes below 0.001 against the axis the line runs along.
    const Case cases[] = {
        {"nearly along Y", 20.004, 40.0, 20.0041, 41.0},
        {"nearly along X", 100.0, 30.05, 101.0, 30.0505},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImgPoint p, q;
        p.X = c.X1, p.Y = c.Y1;
        q.X = c.X2, q.Y = c.Y2;
        ASSERT_TRUE(tool.LeastSquaresLine({p, q}));
        EXPECT_NEAR(tool.ResultLine.Start.X, c.X1, 1e-9);
        EXPECT_NEAR(tool.ResultLine.Start.Y, c.Y1, 1e-9);
        EXPECT_NEAR(tool.ResultLine.End.X, c.X2, 1e-9);
        EXPECT_NEAR(tool.ResultLine.End.Y, c.Y2, 1e-9);
    }
}

// Machine positions come back from the calibration with a rounding error:
// the handles still sit on the clicked pixel column, and the band is
// scanned as the clicks scanned it.
TEST_F(ReplayedLine, HandlesFromMachinePositionsMeasureAsTheClicksDid)
{
    Paint(Frame, HalfPlane(309.6, 0.0, 180.0));
    LeftClick(tool, 310, 300);
    tool.MouseMove(310, 100);
    LeftClick(tool, 310, 100);
    ASSERT_TRUE(tool.MouseUp(310, 100, mbRight));
    const TImgLine clicked = tool.ResultLine;

    TImgPoint first, second;
    first.X = MachineX(310.0) + 1e-12, first.Y = MachineY(300.0);
    second.X = MachineX(310.0) - 1e-12, second.Y = MachineY(100.0);
    MLLineMeasure replayed;
    replayed.Init(&Frame, &View, &Calib, Screen);
    ASSERT_TRUE(replayed.SetHandles(first, second, 6, false));
    EXPECT_EQ(replayed.EndPoints[0].PixelX, 310.0);
    EXPECT_EQ(replayed.EndPoints[1].PixelX, 310.0);
    ASSERT_TRUE(replayed.MouseUp(310, 300, mbRight));
    EXPECT_NEAR(replayed.ResultLine.Start.X, clicked.Start.X, 1e-9);
    EXPECT_NEAR(replayed.ResultLine.Start.Y, clicked.Start.Y, 1e-9);
    EXPECT_NEAR(replayed.ResultLine.End.X, clicked.End.X, 1e-9);
    EXPECT_NEAR(replayed.ResultLine.End.Y, clicked.End.Y, 1e-9);
}

}  // namespace
