/*
 * Checks that TCalibrate turns pixel positions into machine coordinates and back. A test loads a
 * linear, projective or second-order mapping, sets InitialPoint, stage position and zoom as
 * needed, then converts and compares with numbers worked out beforehand. Forward conversion
 * corrects the pixel for zoom, applies the mapping and adds the stage travel since InitialPoint;
 * the way back undoes these steps in reverse. Later tests cover lengths, the image elements that
 * use both conversions, and the table of zoom steps.
 */
#include "geometry/Calibrate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

void SetVector(Matrix& m, std::initializer_list<double> values)
{
    // Without this check a longer list would write past the last row and a shorter one would leave
    // rows unset. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(static_cast<size_t>(m.Rows), values.size());
    int i = 0;
    for (double v : values) m.RowPtr[i++][0] = v;
}

TImgPoint Pixel(double u, double v, double z = 0.0)
{
    TImgPoint p(u, v);
    p.Z = z;
    return p;
}

// Sets machine coordinates and no pixel position, so a pixel found in the point after
// MachineToImage was put there by the conversion.
TImgPoint Machine(double x, double y, double z = 0.0)
{
    TImgPoint p;
    p.X = x;
    p.Y = y;
    p.Z = z;
    return p;
}

// One calibration per model, each with a mapping and the exact inverse of it.
struct ModelCase {
    const char* name;
    BYTE method;
    std::vector<double> forward;
    // Empty for the linear model, whose way back is worked out from the forward coefficients.
    std::vector<double> inverse;
    double mappedX, mappedY;  // pixel (100, 200) before the stage offset
};

// Pixel (100, 200) worked through. Linear: X = 0.01 * 100 + 5 = 6, Y = -0.01 * 200 + 3 = 1.
// Matrix: the divisor is 0.0001 * 100 + 0.0002 * 200 + 1 = 1.05, so X = 6.4 / 1.05 and Y = 0.9 /
// 1.05. Nonlinear: X = 100 + 0.001 * 40000 + 5 = 145, Y = 200 + 3 = 203.
const ModelCase Models[] = {
    {"linear", TCalibrate::MethodLinear, {0.01, 0, 5, 0, -0.01, 3}, {}, 6.0, 1.0},
    {"matrix",
     TCalibrate::MethodMatrix,
     {0.01, 0.002, 5, -0.001, -0.01, 3, 0.0001, 0.0002},
     {108.16326530612244, 10.204081632653061, -571.4285714285713, -13.265306122448978, -96.93877551020407,
      357.14285714285705, -0.00816326530612245, 0.018367346938775512},
     6.0952380952380949, 0.8571428571428571},
    // X = u + 0.001 v^2 + 5, Y = v + 3 and its inverse.
    {"nonlinear",
     TCalibrate::MethodNonLinear,
     {0, 0, 0.001, 1, 0, 5, 0, 0, 0, 0, 1, 3},
     {0, 0, -0.001, 1, 0.006, -5.009, 0, 0, 0, 0, 1, -3},
     145.0, 203.0},
};

// Sets the method and its coefficients and leaves InitialPoint, stage position and zoom alone. The
// vectors must hold 6, 8 or 12 values to suit the method, since they are indexed without a check.
void Load(TCalibrate& c, const ModelCase& m)
{
    c.Method = m.method;
    switch (m.method) {
    case TCalibrate::MethodLinear:
        SetVector(c.CoeffLinear, {m.forward[0], m.forward[1], m.forward[2], m.forward[3], m.forward[4], m.forward[5]});
        break;
    case TCalibrate::MethodMatrix:
        for (int i = 0; i < 8; ++i) {
            c.CoeffLinearMatrix.RowPtr[i][0] = m.forward[static_cast<size_t>(i)];
            c.InverCoeffLinearMatrix.RowPtr[i][0] = m.inverse[static_cast<size_t>(i)];
        }
        break;
    default:
        for (int i = 0; i < 12; ++i) {
            c.CoeffNonLinear.RowPtr[i][0] = m.forward[static_cast<size_t>(i)];
            // The inverse set takes X and Y in place of u and v: for (145, 203), u = 145 - 0.001 *
            // 41209 + 0.006 * 203 - 5.009 = 100.
            c.InverCoeffNonLinear.RowPtr[i][0] = m.inverse[static_cast<size_t>(i)];
        }
        break;
    }
}

// 0.01 mm per pixel, axes as the image.
void LoadScale(TCalibrate& c, double mmPerPixel)
{
    c.Method = TCalibrate::MethodLinear;
    SetVector(c.CoeffLinear, {mmPerPixel, 0, 0, 0, mmPerPixel, 0});
}

}  // namespace

TEST(Calibrate, FreshCalibrationTurnsPixelsByFortyFiveDegreesAtUnitScale)
{
    const TCalibrate c;
    TImgPoint p = Pixel(100, 0);
    c.ImageToMachine(p);
    // The exact value would be 70.71067811...; the expected digits match a quarter turn of
    // 3.1415926 / 2 halved, not the full pi. At this tolerance a more precise pi would fail the
    // test.
    EXPECT_NEAR(p.X, 70.7106790659974, 1e-12);
    EXPECT_NEAR(p.Y, 70.7106771713121, 1e-12);
    p = Pixel(0, 100);
    c.ImageToMachine(p);
    EXPECT_NEAR(p.X, -70.7106771713121, 1e-12);
    EXPECT_NEAR(p.Y, 70.7106790659974, 1e-12);
    // A rotation keeps lengths, so 10 pixels stay 10 units.
    EXPECT_NEAR(c.PixelLengthToMachine(10), 10.0, 1e-9);
}

TEST(Calibrate, FreshCalibrationHoldsEmptyStateAndZeroCoefficientSets)
{
    const TCalibrate c;
    EXPECT_EQ(c.Method, TCalibrate::MethodLinear);
    EXPECT_DOUBLE_EQ(c.Rc, 1.0);
    EXPECT_DOUBLE_EQ(c.RatioReference1, 1.0);
    EXPECT_DOUBLE_EQ(c.RatioReference2, 2.0);
    EXPECT_EQ(c.CurrentZoomStep.ZoomPulse, 0);
    EXPECT_DOUBLE_EQ(c.CurrentZoomStep.Ratio, 1.0);
    EXPECT_FALSE(c.Calibrating || c.MotorizedZoom || c.RatioCalibrating || c.bLenCenter || c.LensCenterCalibrating);
    EXPECT_EQ(c.InverCoeffNonLinear.Rows, 12);
    for (const TCalibrateCoeff& set : c.CoefficientSets) {
        const Matrix* vectors[] = {&set.CoeffLinear, &set.CoeffLinearMatrix, &set.InverCoeffLinearMatrix,
                                   &set.CoeffNonLinear, &set.InverCoeffNonLinear};
        // Six values are two rows of three, eight are a projective mapping whose ninth is fixed at
        // 1, and twelve are two rows of six second-order terms.
        const int rows[] = {6, 8, 8, 12, 12};
        for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(vectors[k]->Rows, rows[k]);
            ASSERT_EQ(vectors[k]->Cols, 1);
            for (int i = 0; i < rows[k]; ++i) EXPECT_EQ(vectors[k]->RowPtr[i][0], 0.0);
        }
    }
}

TEST(Calibrate, EachModelMapsPixelPlusStageOffsetSinceCalibrationAndBack)
{
    for (const ModelCase& m : Models) {
        SCOPED_TRACE(m.name);
        TCalibrate c;
        Load(c, m);
        // The stage has moved from (5, 3) to (15, 13), so 10 is added to both mapped coordinates;
        // the linear model gives (16, 11).
        c.InitialPoint = Machine(5, 3);
        c.SetStagePosition(Machine(15, 13, 7));

        TImgPoint p = Pixel(100, 200, 2.5);
        c.ImageToMachine(p);
        EXPECT_NEAR(p.X, m.mappedX + 10, 1e-9);
        EXPECT_NEAR(p.Y, m.mappedY + 10, 1e-9);
        EXPECT_EQ(p.PixelX, 100.0);
        EXPECT_EQ(p.PixelY, 200.0);
        // Z takes no part in the mapping and has to pass through unchanged.
        EXPECT_EQ(p.Z, 2.5);

        // A new point is used so that the pixel position can come only from the inverse mapping,
        // not from the forward call.
        TImgPoint back = Machine(p.X, p.Y, 2.5);
        c.MachineToImage(back);
        EXPECT_NEAR(back.PixelX, 100.0, 1e-8);
        EXPECT_NEAR(back.PixelY, 200.0, 1e-8);
        EXPECT_EQ(back.X, p.X);
        EXPECT_EQ(back.Y, p.Y);
        EXPECT_EQ(back.Z, 2.5);
    }
}

TEST(Calibrate, PointsToMachineConvertsEveryPointAsSingleConversionsDo)
{
    TCalibrate c;
    Load(c, Models[1]);
    // Zoom correction, projective mapping and stage offset are all active, so a step left out of
    // the list conversion would show against the single one.
    c.MotorizedZoom = true;
    c.LenCenter = Pixel(300, 200);
    c.Rc = 50;
    c.CurrentZoomStep.Ratio = 80;
    c.SetStagePosition(Machine(2, -1));
    const PointVector pixels = {Pixel(0, 0), Pixel(100, 200), Pixel(640, 480)};
    PointVector points = pixels;
    c.PointsToMachine(points);
    for (size_t i = 0; i < pixels.size(); ++i) {
        TImgPoint single = pixels[i];
        c.ImageToMachine(single);
        EXPECT_EQ(points[i].PixelX, pixels[i].PixelX);
        EXPECT_EQ(points[i].PixelY, pixels[i].PixelY);
        EXPECT_DOUBLE_EQ(points[i].X, single.X);
        EXPECT_DOUBLE_EQ(points[i].Y, single.Y);
    }
}

TEST(CalibrateImageOrigin, OriginPixelMapsToTheStagePositionForEveryModel)
{
    for (const ModelCase& m : Models) {
        SCOPED_TRACE(m.name);
        TCalibrate c;
        Load(c, m);
        c.InitialPoint = Machine(5, 3);
        c.SetStagePosition(Machine(15, 13));
        TImgPoint origin = Pixel(320, 240);
        // Stores the mapped origin in InitialPoint, so that mapping and offset cancel at this
        // pixel and leave the stage position. The passed point is converted as well.
        c.SetImageOrigin(origin);
        EXPECT_NEAR(origin.X, 15.0, 1e-9);
        EXPECT_NEAR(origin.Y, 13.0, 1e-9);

        // The second stage position shows that the origin follows later moves without being set
        // again.
        for (const TImgPoint& stage : {Machine(15, 13), Machine(40, -7)}) {
            c.SetStagePosition(stage);
            TImgPoint p = Pixel(320, 240);
            c.ImageToMachine(p);
            EXPECT_NEAR(p.X, stage.X, 1e-9);
            EXPECT_NEAR(p.Y, stage.Y, 1e-9);
        }
    }
}

TEST(CalibrateImageOrigin, OtherPixelsKeepTheirDistanceFromTheOrigin)
{
    TCalibrate c;
    Load(c, Models[0]);  // F(320, 240) = (8.2, 0.6), F(100, 200) = (6, 1)
    c.SetStagePosition(Machine(15, 13));
    TImgPoint origin = Pixel(320, 240);
    c.SetImageOrigin(origin);
    // InitialPoint becomes F(320, 240) = (0.01 * 320 + 5, -0.01 * 240 + 3) = (8.2, 0.6).
    EXPECT_NEAR(c.InitialPoint.X, 8.2, 1e-12);
    EXPECT_NEAR(c.InitialPoint.Y, 0.6, 1e-12);
    c.SetStagePosition(Machine(40, -7));
    TImgPoint p = Pixel(100, 200);
    c.ImageToMachine(p);
    // X = 6 + (40 - 8.2) = 37.8, and Y = 1 + (-7 - 0.6) = -6.6.
    EXPECT_NEAR(p.X, 37.8, 1e-12);
    EXPECT_NEAR(p.Y, -6.6, 1e-12);
}

TEST(CalibrateDegenerate, ZeroDenominatorOrDeterminantLeavesPreviousValues)
{
    TCalibrate c;
    c.Method = TCalibrate::MethodMatrix;
    SetVector(c.CoeffLinearMatrix, {1, 0, 0, 0, 1, 0, -0.01, 0});        // w = 0 at u = 100
    SetVector(c.InverCoeffLinearMatrix, {1, 0, 0, 0, 1, 0, -0.1, 0});    // w = 0 at X = 10
    c.InitialPoint = Machine(5, 3);

    TImgPoint p = Pixel(100, 50);
    // Marker values, so that an untouched result can be told from one that was set to zero.
    p.X = 9;
    p.Y = 8;
    c.ImageToMachine(p);
    EXPECT_EQ(p.X, 9.0);
    EXPECT_EQ(p.Y, 8.0);

    // This pixel cannot be mapped, so InitialPoint has to keep its old value.
    c.SetImageOrigin(p);
    EXPECT_EQ(c.InitialPoint.X, 5.0);
    EXPECT_EQ(c.InitialPoint.Y, 3.0);

    TImgPoint q = Machine(10 - 5, 0);  // 10 once the offset of -5 is taken off
    q.PixelX = 11;
    q.PixelY = 12;
    c.MachineToImage(q);
    EXPECT_EQ(q.PixelX, 11.0);
    EXPECT_EQ(q.PixelY, 12.0);

    c.Method = TCalibrate::MethodLinear;
    // 1 * 4 - 2 * 2 = 0: the two rows are multiples of each other and have no inverse, so the
    // pixel position stays as it was.
    SetVector(c.CoeffLinear, {1, 2, 0, 2, 4, 0});  // determinant 0
    c.MachineToImage(q);
    EXPECT_EQ(q.PixelX, 11.0);
    EXPECT_EQ(q.PixelY, 12.0);
}

TEST(CalibrateZoom, PixelIsRescaledAboutTheLensCentreToTheCalibrationZoom)
{
    TCalibrate c;
    LoadScale(c, 0.01);
    c.MotorizedZoom = true;
    c.LenCenter = Pixel(300, 200);
    c.Rc = 50;
    c.CurrentZoomStep.Ratio = 100;

    // The pixel is 100 right of the lens centre. At ratio 100 against a calibration ratio of 50
    // that shrinks to 100 * 50 / 100 = 50, giving pixel 350 and X = 3.5. Y lies on the centre and
    // does not move.
    TImgPoint p = Pixel(400, 200, 1.5);
    c.ImageToMachine(p);
    EXPECT_NEAR(p.X, 3.5, 1e-12);  // converted as pixel (350, 200)
    EXPECT_NEAR(p.Y, 2.0, 1e-12);
    // The correction works on a copy of the position: the caller's pixel stays 400.
    EXPECT_EQ(p.PixelX, 400.0);
    EXPECT_EQ(p.PixelY, 200.0);
    EXPECT_EQ(p.Z, 1.5);

    TImgPoint back = Machine(3.5, 2.0);
    c.MachineToImage(back);
    // The way back stretches again: 3.5 / 0.01 = 350, then 300 + 50 * 100 / 50 = 400.
    EXPECT_NEAR(back.PixelX, 400.0, 1e-9);
    EXPECT_NEAR(back.PixelY, 200.0, 1e-9);

    // The length scale is taken on corrected pixels too: half a millimetre per
    // 100 pixels at twice the calibration zoom.
    EXPECT_NEAR(c.PixelLengthToMachine(100), 0.5, 1e-12);
    EXPECT_NEAR(c.MachineLengthToPixel(0.5), 100.0, 1e-9);
}

TEST(CalibrateZoom, NoCorrectionDuringAnyCalibrationOrWithoutAZoomRatio)
{
    struct Case {
        const char* what;
        bool calibrating, ratioCalibrating, lensCentreCalibrating;
        double currentRatio;
    };
    // Each of the three calibration flags alone switches the correction off. The last row has no
    // flag set; there the current ratio of 0 could not be divided by.
    const Case cases[] = {
        {"reference-point calibration", true, false, false, 100},
        {"ratio calibration", false, true, false, 100},
        {"lens-centre calibration", false, false, true, 100},
        {"current zoom ratio 0", false, false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TCalibrate c;
        LoadScale(c, 0.01);
        c.MotorizedZoom = true;
        c.LenCenter = Pixel(300, 200);
        c.Rc = 50;
        c.CurrentZoomStep.Ratio = k.currentRatio;
        c.Calibrating = k.calibrating;
        c.RatioCalibrating = k.ratioCalibrating;
        c.LensCenterCalibrating = k.lensCentreCalibrating;
        TImgPoint p = Pixel(400, 200);
        c.ImageToMachine(p);
        // Uncorrected, 400 * 0.01 = 4; a correction would have given 3.5 in the first three cases.
        EXPECT_NEAR(p.X, 4.0, 1e-12);
        EXPECT_NEAR(p.Y, 2.0, 1e-12);
    }
}

TEST(CalibrateZoom, CalibrationRatioZeroLeavesTheBackConvertedPixelUnscaled)
{
    TCalibrate c;
    LoadScale(c, 0.01);
    c.MotorizedZoom = true;
    c.LenCenter = Pixel(300, 200);
    // The way back would divide by this ratio, so with 0 the pixel is left at 4.0 / 0.01 = 400.
    c.Rc = 0;
    c.CurrentZoomStep.Ratio = 100;
    TImgPoint p = Machine(4.0, 2.0);
    c.MachineToImage(p);
    EXPECT_NEAR(p.PixelX, 400.0, 1e-9);
    EXPECT_NEAR(p.PixelY, 200.0, 1e-9);
}

TEST(CalibrateElements, CircleArcEllipseLengthsFollowThePixelScale)
{
    TCalibrate c;
    LoadScale(c, 0.02);
    c.InitialPoint = Machine(1, 1);
    // The stage offset is (10, 20). It shifts positions, as in centre X = 100 * 0.02 + 10 = 12,
    // but not lengths, as in radius = 50 * 0.02 = 1.
    c.SetStagePosition(Machine(11, 21));

    TImgCircle circle;
    circle.Centre = Pixel(100, 50);
    circle.PixelRadius = 50;
    circle.MaxDistance = 7;
    c.CircleToMachine(circle);
    EXPECT_NEAR(circle.Centre.X, 12.0, 1e-12);
    EXPECT_NEAR(circle.Centre.Y, 21.0, 1e-12);
    EXPECT_NEAR(circle.Radius, 1.0, 1e-12);
    EXPECT_NEAR(circle.Diameter, 2.0, 1e-12);
    // The area uses 3.1415926 for pi; at this tolerance a more precise constant would fail.
    EXPECT_NEAR(circle.Area, 3.1415926, 1e-12);
    EXPECT_EQ(circle.MaxDistance, 7.0);
    // The pixel fields are cleared so that the values found below must have been written by
    // CircleToImage.
    circle.Centre.PixelX = circle.Centre.PixelY = 0;
    circle.PixelRadius = 0;
    // Radius is changed and Diameter is not: the expected 2.0 / 0.02 = 100 pixels shows that the
    // way back uses Radius.
    circle.Radius = 2.0;
    c.CircleToImage(circle);
    EXPECT_NEAR(circle.Centre.PixelX, 100.0, 1e-9);
    EXPECT_NEAR(circle.Centre.PixelY, 50.0, 1e-9);
    EXPECT_NEAR(circle.PixelRadius, 100.0, 1e-9);

    TImgArc arc;
    arc.Centre = Pixel(100, 50);
    arc.Point1 = Pixel(150, 50);
    arc.PixelRadius = 25;
    arc.Span = 90;
    c.ArcToMachine(arc);
    EXPECT_NEAR(arc.Centre.X, 12.0, 1e-12);
    EXPECT_NEAR(arc.Radius, 0.5, 1e-12);
    EXPECT_NEAR(arc.Diameter, 1.0, 1e-12);
    EXPECT_EQ(arc.Point1.X, 0.0);  // the arc points are not converted
    // Span is set, yet no arc length is worked out during the conversion.
    EXPECT_EQ(arc.ArcLength, 0.0);
    arc.Radius = 1.5;
    c.ArcToImage(arc);
    EXPECT_NEAR(arc.PixelRadius, 75.0, 1e-9);

    TImgEllipse ellipse;
    ellipse.Centre = Pixel(100, 50);
    ellipse.FrameCentre = Pixel(50, 100);
    ellipse.AxisPoints[0] = Pixel(200, 50);
    ellipse.PixelSemiAxisA = 100;
    ellipse.PixelSemiAxisB = 50;
    ellipse.PixelFocalDistance = 86.6;
    c.EllipseToMachine(ellipse);
    EXPECT_NEAR(ellipse.Centre.X, 12.0, 1e-12);
    EXPECT_NEAR(ellipse.FrameCentre.Y, 22.0, 1e-12);
    EXPECT_NEAR(ellipse.SemiAxisA, 2.0, 1e-12);
    EXPECT_NEAR(ellipse.SemiAxisB, 1.0, 1e-12);
    EXPECT_NEAR(ellipse.FocalDistance, 1.732, 1e-12);
    EXPECT_EQ(ellipse.AxisPoints[0].X, 0.0);
    // One half axis is changed and the other left, which shows that each is converted by itself: 4
    // / 0.02 = 200 and 1 / 0.02 = 50.
    ellipse.SemiAxisA = 4.0;
    c.EllipseToImage(ellipse);
    EXPECT_NEAR(ellipse.PixelSemiAxisA, 200.0, 1e-9);
    EXPECT_NEAR(ellipse.PixelSemiAxisB, 50.0, 1e-9);
    EXPECT_NEAR(ellipse.FrameCentre.PixelX, 50.0, 1e-9);
}

TEST(CalibrateElements, LineGetsItsMachineLengthAndRectangleItsPointsAndSides)
{
    TCalibrate c;
    LoadScale(c, 0.01);
    c.SetStagePosition(Machine(5, 5));

    TImgLine line;
    line.Start = Pixel(0, 0);
    line.End = Pixel(300, 400);
    line.Mid = Pixel(150, 200);
    c.LineToMachine(line);
    EXPECT_NEAR(line.End.X, 8.0, 1e-12);
    // The ends become (5, 5) and (8, 9), and the length is taken between them: sqrt(9 + 16) = 5.
    // The midpoint is not converted.
    EXPECT_NEAR(line.Length, 5.0, 1e-12);
    EXPECT_EQ(line.Mid.X, 0.0);
    line.End.X = 6.0;
    c.LineToImage(line);
    EXPECT_NEAR(line.End.PixelX, 100.0, 1e-9);
    // Length belongs to the machine side, so LineToImage leaves it alone although the end point
    // was moved.
    EXPECT_NEAR(line.Length, 5.0, 1e-12);

    TImgRect rect;
    for (size_t i = 0; i < rect.FitPoints.size(); ++i) rect.FitPoints[i] = Pixel(10.0 * static_cast<double>(i), 0);
    for (size_t i = 0; i < rect.Corners.size(); ++i) rect.Corners[i] = Pixel(0, 100.0 * static_cast<double>(i));
    rect.CenterPoint = Pixel(50, 50);
    rect.Width = 200;
    rect.Height = 100;
    c.RectToMachine(rect);
    EXPECT_NEAR(rect.FitPoints[4].X, 5.4, 1e-12);
    EXPECT_NEAR(rect.Corners[3].Y, 8.0, 1e-12);
    EXPECT_EQ(rect.CenterPoint.X, 0.0);
    // Width and Height are converted in place, from pixels to machine units and back in
    // RectToImage. Calling the same direction twice would therefore scale them twice.
    EXPECT_NEAR(rect.Width, 2.0, 1e-12);
    EXPECT_NEAR(rect.Height, 1.0, 1e-12);
    // Corner 3 is cleared to show that it is rebuilt from its machine value: (8 - 5) / 0.01 = 300.
    rect.Corners[3].PixelY = 0;
    c.RectToImage(rect);
    EXPECT_NEAR(rect.Corners[3].PixelY, 300.0, 1e-9);
    EXPECT_NEAR(rect.Width, 200.0, 1e-9);
    EXPECT_NEAR(rect.Height, 100.0, 1e-9);
}

TEST(CalibrateElements, ZeroLengthScaleGivesZeroPixelLength)
{
    TCalibrate c;
    LoadScale(c, 0.0);
    // With no length per pixel the division has no result, and 0 is returned instead of infinity.
    EXPECT_EQ(c.MachineLengthToPixel(3.0), 0.0);
    EXPECT_EQ(c.PixelLengthToMachine(3.0), 0.0);
}

TEST(CalibrateZoomTable, SelectZoomStepTakesTheLastMatchingEntry)
{
    TCalibrate c;
    for (int i = 0; i < TCalibrate::ZoomSteps; ++i)
        c.ZoomTable[static_cast<size_t>(i)] = {200 * i, 10.0 + i};
    c.ZoomTable[9] = {400, 99.0};  // key 400 held by entries 2 and 9

    c.SelectZoomStep(400);
    // Entry 2 has ratio 12 and entry 9 has 99 for the same key; the later one wins.
    EXPECT_EQ(c.CurrentZoomStep.ZoomPulse, 400);
    EXPECT_DOUBLE_EQ(c.CurrentZoomStep.Ratio, 99.0);
    c.SelectZoomStep(600);
    EXPECT_DOUBLE_EQ(c.CurrentZoomStep.Ratio, 13.0);
    // No entry has this key, so the step selected before stays current.
    c.SelectZoomStep(123);
    EXPECT_EQ(c.CurrentZoomStep.ZoomPulse, 600);
    EXPECT_DOUBLE_EQ(c.CurrentZoomStep.Ratio, 13.0);
}

TEST(CalibrateZoomTable, ScaleZoomStepsDividesOnlyTheStepsInBounds)
{
    struct Case {
        unsigned first, last;
        double divisor;
        int firstChanged, lastChanged;  // 1-based steps divided; 0, -1 for none
    };
    // Bounds are 1-based and inclusive. A divisor of 0, a first step of 0, a last step of 13 or a
    // reversed range makes the whole call do nothing; the range is not cut down to the valid
    // steps.
    const Case cases[] = {
        {7, 12, 2.0, 7, 12}, {1, 1, 2.0, 1, 1}, {12, 12, 2.0, 12, 12}, {7, 12, 0.0, 0, -1},
        {0, 12, 2.0, 0, -1}, {1, 13, 2.0, 0, -1}, {8, 7, 2.0, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.first << " to " << k.last << " by " << k.divisor);
        TCalibrate c;
        for (auto& step : c.ZoomTable) step.Ratio = 40.0;
        c.ScaleZoomSteps(k.first, k.last, k.divisor);
        for (int step = 1; step <= TCalibrate::ZoomSteps; ++step) {
            // For the refused cases the pair 0, -1 makes this false at each step, so 40 is
            // expected throughout; otherwise steps in range hold 40 / 2 = 20.
            const bool divided = step >= k.firstChanged && step <= k.lastChanged;
            EXPECT_DOUBLE_EQ(c.ZoomTable[static_cast<size_t>(step - 1)].Ratio, divided ? 20.0 : 40.0)
                << "step " << step;
        }
    }
}
