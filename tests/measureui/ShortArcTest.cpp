// The arc tool on the simulated part's hole "Hole R1.5" with the stage on
// the hole, as the operator lays it: three clicks on the edge, a right click.
// A short arc's circle magnifies each caliper's error, so the tool must
// measure the hole true over a sixth of it as well as over half of it.
#include "LiveImageRig.h"

#include "imaging/MLArcMeasure.h"
#include "platform/sim/SimTestPart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Radius and centre of every arc hold within this (mm). Started every 15
// degrees round the hole, the worst arc read 0.8 um off at 60 degrees,
// 0.3 um at 90 and 0.06 um at 180 (1.0 um at 60 degrees with the camera's
// noise).
constexpr double Limit = 0.002;

class ShortArc : public LiveImageRig {
protected:
    void SetUp() override
    {
        hole = SimTestPart::Find("Hole R1.5");
        ASSERT_NE(hole, nullptr);
        noise = SimMachine::Instance().Camera().Noise();
    }
    void TearDown() override { SimMachine::Instance().Camera().SetNoise(noise); }
    // The arc from `from` degrees counter-clockwise over `span`, clicked on
    // the edge at both ends and halfway, measured by a right click.
    bool Measure(double from, double span)
    {
        ui.SelectToolOfArc();
        QPoint last;
        for (double d : {from, from + span / 2, from + span}) {
            const double a = d * M_PI / 180.0;
            last = At(hole->X + hole->Radius * std::cos(a), hole->Y + hole->Radius * std::sin(a));
            Click(last);
        }
        const size_t elements = doc.Elements.size();
        Click(last, Qt::RightButton);
        return doc.Elements.size() == elements + 1;
    }

    const SimFeature* hole = nullptr;
    double noise = 0.0;
};

TEST_F(ShortArc, HoleMeasuredTrueOverSixtyNinetyAndHalfACircle)
{
    const TImgArc& arc = ui.Measure.ArcTool.ResultArc;
    for (double grain : {0.0, SimCamera::DefaultNoise}) {
        SimMachine::Instance().Camera().SetNoise(grain);
        View(hole->X, hole->Y);
        for (double span : {60.0, 90.0, 180.0})
            for (double from = 0.0; from < 360.0; from += 30.0) {
                SCOPED_TRACE(::testing::Message() << "noise " << grain << ", span " << span << " from " << from);
                ASSERT_TRUE(Measure(from, span));
                EXPECT_NEAR(arc.Radius, hole->Radius, Limit);
                EXPECT_NEAR(arc.Centre.X, hole->X, Limit);
                EXPECT_NEAR(arc.Centre.Y, hole->Y, Limit);
                EXPECT_NEAR(arc.Span, span, 2.0);
            }
    }
}

}  // namespace
