// What a calibration fit, a coefficient set or a calibration file may change,
// taken as a whole so that a test can check that a refused operation changed
// none of it.
#pragma once

#include "geometry/Calibrate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

inline std::vector<double> Values(const Matrix& m) { return std::vector<double>(m.Data, m.Data + m.Rows * m.Cols); }

inline void SetValues(Matrix& m, std::initializer_list<double> values)
{
    ASSERT_EQ(static_cast<size_t>(m.Rows * m.Cols), values.size());
    int i = 0;
    for (double v : values) m.Data[i++] = v;
}

// Distinct values in every vector, so that any change shows.
inline void FillDistinct(TCalibrate& c)
{
    Matrix* vectors[] = {&c.CoeffLinear, &c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix, &c.CoeffNonLinear,
                         &c.InverCoeffNonLinear};
    double v = 0.125;
    for (Matrix* m : vectors)
        for (int i = 0; i < m->Rows; ++i) m->Data[i] = (v += 1.0625);
    c.InitialPoint.X = 151.25;
    c.InitialPoint.Y = 79.5;
}

struct CalibrationState {
    explicit CalibrationState(const TCalibrate& c)
        : Method(c.Method), Linear(Values(c.CoeffLinear)), Matrix_(Values(c.CoeffLinearMatrix)),
          InverseMatrix(Values(c.InverCoeffLinearMatrix)), NonLinear(Values(c.CoeffNonLinear)),
          InverseNonLinear(Values(c.InverCoeffNonLinear)), InitialX(c.InitialPoint.X), InitialY(c.InitialPoint.Y),
          LensX(c.LenCenter.PixelX), LensY(c.LenCenter.PixelY)
    {
    }
    bool operator==(const CalibrationState&) const = default;

    BYTE Method;
    std::vector<double> Linear, Matrix_, InverseMatrix, NonLinear, InverseNonLinear;
    double InitialX, InitialY, LensX, LensY;
};

inline void PrintTo(const CalibrationState& s, std::ostream* os)
{
    *os << "model " << int(s.Method) << ", linear " << testing::PrintToString(s.Linear) << ", matrix "
        << testing::PrintToString(s.Matrix_) << " / " << testing::PrintToString(s.InverseMatrix) << ", nonlinear "
        << testing::PrintToString(s.NonLinear) << " / " << testing::PrintToString(s.InverseNonLinear)
        << ", initial (" << s.InitialX << ", " << s.InitialY << "), lens (" << s.LensX << ", " << s.LensY << ")";
}
