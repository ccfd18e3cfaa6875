/*
 * Checks how pixel and stage pairs become a calibration, how the lens centre is found from four
 * picks, and how coefficient sets are stored and recalled. The fit tests put pairs and a model
 * into a TCalibrate and run CalibrateFromPoints through a helper that answers its message box. The
 * results are measured against mappings known in advance. For refused input a CalibrationState
 * taken before the call must equal the one after it. Flags, picked pairs and stored sets are not
 * part of that state and are checked on their own.
 */
#include "geometry/Calibrate.h"

#include "CalibrationState.h"
#include "ElementTestSupport.h"
#include "platform/vcl/Responder.h"
#include "platform/win/WinApi.h"
#include "texts/VmMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

class CalibrationFit : public ElementTest {};

// The constructor takes the pixel position, and X and Y are the stage position set afterwards.
// Argument order is therefore pixel first, machine second.
TImgPoint Pair(double u, double v, double x, double y)
{
    TImgPoint p(u, v);
    p.X = x;
    p.Y = y;
    return p;
}

// Runs the end of a reference-point calibration with the operator
// acknowledging its message; the message text.
AnsiString Calibrate(TCalibrate& c)
{
    // Clears earlier requests, so that the count of one below belongs to this run alone. The
    // answer has to be queued before the call that shows the box.
    Responder().Reset();
    Responder().Answer(IDOK);
    c.CalibrateFromPoints();
    EXPECT_EQ(Responder().Shown().size(), 1u);
    // A fatal assertion cannot be used in a function that returns a value, so this return keeps
    // the index below in range when no box was shown.
    if (Responder().Shown().empty()) return "";
    const TDialogRequest& box = Responder().Shown()[0].Request;
    EXPECT_EQ(box.Kind, TDialogKind::MessageBox);
    EXPECT_EQ(box.Caption, VmMessage->EditionCaption);
    EXPECT_EQ(box.Flags, MB_OK);
    return box.Text;
}

TEST_F(CalibrationFit, ThreePairsGiveTheAffineMappingOfTheMirroredStagePositions)
{
    TCalibrate c;
    c.Method = TCalibrate::MethodLinear;
    c.Calibrating = true;
    // The stage moves opposite to the feature, so each position is mirrored about the first one.
    // The second pair has stage X 9, which becomes 2 * 10 - 9 = 11, and the fit must give 0.01 *
    // 200 + 9 = 11 there.
    c.CalibrationPoints = {Pair(100, 100, 10, 10), Pair(200, 100, 9, 10), Pair(100, 200, 10, 9)};

    EXPECT_EQ(Calibrate(c), "Calibration suceed");

    const double expected[6] = {0.01, 0, 9, 0, 0.01, 9};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(c.CoeffLinear.Data[i], expected[i], 1e-12) << "a" << i;
    EXPECT_EQ(c.InitialPoint.X, 10.0);
    EXPECT_EQ(c.InitialPoint.Y, 10.0);
    // A successful run uses up the pairs and ends calibrating. A failed one also drops the pairs
    // but leaves Calibrating set, as a later test checks.
    EXPECT_TRUE(c.CalibrationPoints.empty());
    EXPECT_FALSE(c.Calibrating);
}

// A mapping of pixels to the machine positions they must reach, the truth the
// fits are measured against.
using Mapping = std::function<void(double u, double v, double& x, double& y)>;

struct KnownMapping {
    const char* Name;
    BYTE Method;
    Mapping Map;
    double PixelTolerance;  // of the fitted machine-to-pixel mapping
};

// All about stage (150, 80) mm at about 0.01 mm per pixel.
const KnownMapping KnownMappings[] = {
    {"affine", TCalibrate::MethodLinear,
     [](double u, double v, double& x, double& y) {
         // At pixel (320, 240), the middle of the image, this gives x = 3.232 + 0.048 + 146.8 =
         // 150.08 and y = -0.096 - 2.376 + 82.4 = 79.928.
         x = 0.0101 * u + 0.0002 * v + 146.8;
         y = -0.0003 * u - 0.0099 * v + 82.4;
     },
     1e-4},
    {"projective", TCalibrate::MethodMatrix,
     [](double u, double v, double& x, double& y) {
         // Both coordinates share the divisor, whose constant term is fixed at 1, which leaves
         // eight free coefficients. At pixel (320, 240) w is 1.00028, enough to move x by about
         // 0.04 mm.
         const double w = 2e-6 * u - 1.5e-6 * v + 1.0;
         x = (0.0102 * u + 0.0003 * v + 146.8) / w;
         y = (-0.0002 * u - 0.0099 * v + 82.4) / w;
     },
     1e-4},
    // The inverse of a second-order mapping is not of second order: its fit
    // is an approximation.
    {"second order", TCalibrate::MethodNonLinear,
     [](double u, double v, double& x, double& y) {
         // At the far sample (620, 465) the three quadratic terms of x add up to about 0.011 mm,
         // roughly one pixel and far above the 1e-8 allowed for the forward mapping.
         x = 4e-8 * u * u - 3e-8 * u * v + 2e-8 * v * v + 0.0101 * u + 0.0002 * v + 146.8;
         y = -2e-8 * u * u + 5e-8 * u * v - 4e-8 * v * v - 0.0003 * u - 0.0099 * v + 82.4;
     },
     1e-3},
};

// 6 x 6 positions over a 640 x 480 image.
std::vector<TImgPoint> PixelGrid()
{
    std::vector<TImgPoint> grid;
    // Row by row from (20, 15) to (620, 465). The first entry matters, since the caller uses it as
    // the reference position.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) grid.emplace_back(20.0 + 120.0 * i, 15.0 + 90.0 * j);
    return grid;
}

TEST_F(CalibrationFit, KnownMappingsAreRecoveredFromTheStagePositionsOfOneFeature)
{
    for (const KnownMapping& m : KnownMappings) {
        SCOPED_TRACE(m.Name);
        // One feature seen at 36 stage positions: the stage stands at the
        // first position when the feature shows at the first pixel, and moves
        // the opposite way of where each further pixel must map.
        const std::vector<TImgPoint> grid = PixelGrid();
        double x0 = 0.0, y0 = 0.0;
        m.Map(grid[0].PixelX, grid[0].PixelY, x0, y0);
        TCalibrate c;
        c.Method = m.Method;
        c.Calibrating = true;
        for (const TImgPoint& p : grid) {
            double x = 0.0, y = 0.0;
            m.Map(p.PixelX, p.PixelY, x, y);
            // Mirrors the wanted position about the first one, undoing the mirroring in the fit.
            // For the first pixel 2 * x0 - x0 is x0 without rounding, which is why the initial
            // point can be compared exactly below.
            c.CalibrationPoints.push_back(Pair(p.PixelX, p.PixelY, 2.0 * x0 - x, 2.0 * y0 - y));
        }

        EXPECT_EQ(Calibrate(c), "Calibration suceed");
        EXPECT_FALSE(c.Calibrating);
        EXPECT_EQ(c.InitialPoint.X, x0);
        EXPECT_EQ(c.InitialPoint.Y, y0);

        c.SetStagePosition(c.InitialPoint);
        double worstMachine = 0.0, worstPixel = 0.0;
        // The sampled pixels and the pixels between them.
        for (double u = 20.0; u <= 620.0; u += 60.0)
            for (double v = 15.0; v <= 465.0; v += 45.0) {
                double x = 0.0, y = 0.0;
                m.Map(u, v, x, y);
                TImgPoint p(u, v);
                c.ImageToMachine(p);
                // The running worst is part of the list, so one number covers both axes and all
                // samples.
                worstMachine = std::max({worstMachine, std::fabs(p.X - x), std::fabs(p.Y - y)});
                // Starts from the true machine position and not from the fitted p, so an error of
                // the forward fit does not leak into the measure of the inverse.
                TImgPoint q;
                q.X = x;
                q.Y = y;
                c.MachineToImage(q);
                worstPixel = std::max({worstPixel, std::fabs(q.PixelX - u), std::fabs(q.PixelY - v)});
            }
        // At about 0.01 mm per pixel this is a millionth of a pixel.
        EXPECT_LT(worstMachine, 1e-8);
        EXPECT_LT(worstPixel, m.PixelTolerance);
    }
}

TEST_F(CalibrationFit, PairsThatDoNotFixTheMappingFailAndChangeNothing)
{
    // Pixels and stage positions both advance by a fixed step, so both sets are collinear and say
    // nothing about the direction across the line.
    const auto onOneLine = [](int n) {
        PointVector pairs;
        for (int i = 0; i < n; ++i) pairs.push_back(Pair(50.0 + 40.0 * i, 30.0 + 25.0 * i, 150.0 - 0.4 * i, 80.0 + 0.25 * i));
        return pairs;
    };
    // Three pixels to a row, with every second one shifted by 7. For i = 4 the pixel is (150, 130)
    // and the stage (146, 88).
    const auto grid = [](int n) {
        PointVector pairs;
        for (int i = 0; i < n; ++i)
            pairs.push_back(Pair(50.0 + 100.0 * (i % 3), 40.0 + 90.0 * (i / 3) + 7.0 * (i % 2), 150.0 - i, 80.0 + 0.5 * i * i));
        return pairs;
    };
    // Eight copies are more than the six pairs the largest model needs, so the refusal comes from
    // the missing spread and not from the count.
    const auto repeated = [](const TImgPoint& p, int n) { return PointVector(static_cast<size_t>(n), p); };
    // Keeps the spread pixels of the grid but puts the stage in one place, so a single machine
    // position would have to lead back to nine pixels.
    const auto oneStagePosition = [&grid](int n) {
        PointVector pairs = grid(n);
        for (TImgPoint& p : pairs) {
            p.X = 150.0;
            p.Y = 80.0;
        }
        return pairs;
    };
    struct Case {
        const char* What;
        BYTE Method;
        PointVector Pairs;
    };
    const Case cases[] = {
        {"no pair, affine", TCalibrate::MethodLinear, {}},
        {"two pairs, affine", TCalibrate::MethodLinear, grid(2)},
        {"four pairs, projective", TCalibrate::MethodMatrix, grid(4)},
        {"five pairs, second order", TCalibrate::MethodNonLinear, grid(5)},
        {"on one line, affine", TCalibrate::MethodLinear, onOneLine(8)},
        {"on one line, projective", TCalibrate::MethodMatrix, onOneLine(8)},
        {"on one line, second order", TCalibrate::MethodNonLinear, onOneLine(8)},
        {"one pair repeated, affine", TCalibrate::MethodLinear, repeated(Pair(320, 240, 150, 80), 8)},
        {"one pair repeated, projective", TCalibrate::MethodMatrix, repeated(Pair(320, 240, 150, 80), 8)},
        {"one pair repeated, second order", TCalibrate::MethodNonLinear, repeated(Pair(320, 240, 150, 80), 8)},
        // The pixels fix the forward mapping, but nothing fixes the inverse.
        {"one stage position, projective", TCalibrate::MethodMatrix, oneStagePosition(9)},
        {"one stage position, second order", TCalibrate::MethodNonLinear, oneStagePosition(9)},
        {"unknown model", 7, grid(9)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        TCalibrate c;
        // Comes before the state is taken, so that a fit which writes some coefficients and then
        // gives up is noticed.
        FillDistinct(c);
        c.Method = k.Method;
        c.Calibrating = true;
        c.CalibrationPoints = k.Pairs;
        const CalibrationState before(c);

        EXPECT_EQ(Calibrate(c), "Calibration fail");
        EXPECT_EQ(CalibrationState(c), before);
        EXPECT_TRUE(c.CalibrationPoints.empty());
        // The operator can pick new pairs straight away, as calibrating has not ended.
        EXPECT_TRUE(c.Calibrating);
    }
}

TEST_F(CalibrationFit, EachFitNeedsItsNumberOfPairs)
{
    // Exact affine pairs fix every model once there are enough of them.
    // (No three of the pixels on a line, no conic through all six.)
    const double pixels[6][2] = {{60, 40}, {300, 80}, {580, 30}, {90, 420}, {330, 360}, {610, 440}};
    PointVector pairs;
    for (const auto& p : pixels) pairs.push_back(Pair(p[0], p[1], 0.01 * p[0] + 150.0, -0.01 * p[1] + 80.0));
    struct Case {
        const char* Name;
        // A member pointer lets the three fits run through the same checks, without the message
        // box and the clearing of CalibrationPoints.
        bool (TCalibrate::*Fit)(const PointVector&);
        size_t Needed;
    };
    // Four pairs already give eight equations for the eight projective coefficients, yet that fit
    // asks for five. Six pairs match the six coefficients per axis of the second order.
    const Case cases[] = {{"affine", &TCalibrate::FitAffine, 3},
                          {"projective", &TCalibrate::FitProjective, 5},
                          {"second order", &TCalibrate::FitSecondOrder, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TCalibrate c;
        FillDistinct(c);
        const CalibrationState before(c);
        const PointVector few(pairs.begin(), pairs.begin() + static_cast<long>(k.Needed) - 1);
        // The short run has to come first: once a fit succeeds the state differs from the one
        // taken before.
        EXPECT_FALSE((c.*k.Fit)(few));
        EXPECT_EQ(CalibrationState(c), before);
        const PointVector enough(pairs.begin(), pairs.begin() + static_cast<long>(k.Needed));
        EXPECT_TRUE((c.*k.Fit)(enough));
        // The first pair sets the initial point, here 0.01 * 60 + 150 = 150.6 and -0.01 * 40 + 80
        // = 79.6, both different from what FillDistinct left.
        EXPECT_EQ(c.InitialPoint.X, pairs[0].X);
        EXPECT_EQ(c.InitialPoint.Y, pairs[0].Y);
    }
}

// ---------------------------------------------------------------------------

struct LensCase {
    const char* What;
    std::vector<TImgPoint> Picks;
    bool Found;
    // Read only when Found is true. Otherwise the centre set before the call is expected to
    // remain.
    double X, Y;
};

// In the first case picks 0 and 2 give y = 0.5 * x + 50 and picks 1 and 3 give y = 250 - 0.5 * x,
// which meet at (200, 150). The pick count must be exactly four.
TEST(CalibrationLensCentre, CrossingOfTheLinesThroughPicksZeroTwoAndOneThree)
{
    const LensCase cases[] = {
        {"crossing", {{100, 100}, {300, 100}, {0, 50}, {400, 50}}, true, 200, 150},
        {"first line level", {{0, 100}, {50, 0}, {200, 100}, {150, 200}}, true, 100, 100},
        {"parallel", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, false, 0, 0},
        // Crossing some 1e12 pixels away only by rounding.
        {"parallel within rounding", {{0, 0}, {100, 0}, {1, 300}, {101, 300.0000000001}}, false, 0, 0},
        {"picks 0 and 2 the same", {{40, 40}, {100, 0}, {40, 40}, {0, 100}}, false, 0, 0},
        {"three picks", {{100, 100}, {300, 100}, {0, 50}}, false, 0, 0},
        {"five picks", {{100, 100}, {300, 100}, {0, 50}, {400, 50}, {1, 1}}, false, 0, 0},
    };
    for (const LensCase& k : cases) {
        SCOPED_TRACE(k.What);
        TCalibrate c;
        c.LenCenter = TImgPoint(321, 243);
        c.CenterCircles = k.Picks;
        ASSERT_EQ(c.LensCentreFromFourPoints(), k.Found);
        EXPECT_NEAR(c.LenCenter.PixelX, k.Found ? k.X : 321.0, 1e-9);
        EXPECT_NEAR(c.LenCenter.PixelY, k.Found ? k.Y : 243.0, 1e-9);
    }
}

// ---------------------------------------------------------------------------

TEST(CalibrationSets, StoredProjectiveSetBecomesCurrentWhenRecalled)
{
    TCalibrate c;
    FillDistinct(c);
    c.Method = TCalibrate::MethodMatrix;
    // Copies, because the vectors in c are overwritten before the recall and could not serve as
    // the expected values.
    const std::vector<double> projective = Values(c.CoeffLinearMatrix);
    const std::vector<double> inverse = Values(c.InverCoeffLinearMatrix);
    const std::vector<double> linear = Values(c.CoeffLinear);
    ASSERT_TRUE(c.StoreCoefficients(3));
    const TCalibrateCoeff& set = c.CoefficientSets[3];
    EXPECT_EQ(set.CalibrateMethod, TCalibrate::MethodMatrix);
    EXPECT_EQ(Values(set.CoeffLinearMatrix), projective);
    EXPECT_EQ(Values(set.InverCoeffLinearMatrix), inverse);
    // Only the model's own vectors go into the set.
    EXPECT_EQ(Values(set.CoeffLinear), std::vector<double>(6, 0.0));
    EXPECT_EQ(Values(set.CoeffNonLinear), std::vector<double>(12, 0.0));

    c.Method = TCalibrate::MethodLinear;
    // FillDistinct gives positive values only, so any -1 left after the recall would show.
    for (int i = 0; i < 8; ++i) c.CoeffLinearMatrix.Data[i] = c.InverCoeffLinearMatrix.Data[i] = -1.0;
    ASSERT_TRUE(c.RecallCoefficients(3));
    EXPECT_EQ(c.Method, TCalibrate::MethodMatrix);
    EXPECT_EQ(Values(c.CoeffLinearMatrix), projective);
    EXPECT_EQ(Values(c.InverCoeffLinearMatrix), inverse);
    // A recall replaces the vectors of the set's own model; the zeros the set holds for the other
    // models must not reach c.
    EXPECT_EQ(Values(c.CoeffLinear), linear);
}

TEST(CalibrationSets, RecallWithTheLensCentreInUseMakesItTheImageOrigin)
{
    TCalibrate c;
    c.Method = TCalibrate::MethodLinear;
    // On its own this mapping takes the lens centre (300, 200) to 0.01 * 300 + 5 = 8 and -0.01 *
    // 200 + 3 = 1. After a recall with bLenCenter set, that pixel must land on the stage position
    // instead.
    SetValues(c.CoeffLinear, {0.01, 0, 5, 0, -0.01, 3});
    ASSERT_TRUE(c.StoreCoefficients(0));
    c.LenCenter = TImgPoint(300, 200);
    c.bLenCenter = true;
    TImgPoint stage;
    stage.X = 150.0;
    stage.Y = 80.0;
    c.SetStagePosition(stage);

    ASSERT_TRUE(c.RecallCoefficients(0));
    TImgPoint centre(300, 200);
    c.ImageToMachine(centre);
    EXPECT_NEAR(centre.X, 150.0, 1e-12);
    EXPECT_NEAR(centre.Y, 80.0, 1e-12);
}

TEST(CalibrationSets, IndicesOutsideTheThirteenSetsAndUnknownModelsAreRefused)
{
    TCalibrate c;
    FillDistinct(c);
    c.Method = TCalibrate::MethodNonLinear;
    // Index 5 is in range, so recalling it can be refused only for its model.
    c.CoefficientSets[5].CalibrateMethod = 7;
    const CalibrationState before(c);
    // 13 is the first index past the end, as the sets run from 0 to 12.
    for (int index : {-1, 13, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(c.StoreCoefficients(index));
        EXPECT_FALSE(c.RecallCoefficients(index));
    }
    EXPECT_FALSE(c.RecallCoefficients(5));
    EXPECT_EQ(CalibrationState(c), before);
    // CalibrationState does not cover the sets, so a stray store is looked for here.
    for (const TCalibrateCoeff& set : c.CoefficientSets) EXPECT_EQ(Values(set.CoeffNonLinear), std::vector<double>(12, 0.0));
    EXPECT_TRUE(c.StoreCoefficients(12));
    EXPECT_EQ(Values(c.CoefficientSets[12].CoeffNonLinear), Values(c.CoeffNonLinear));
}

}  // namespace
