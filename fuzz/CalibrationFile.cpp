// Fuzz target of the calibration-file reader: any bytes as a calibration
// record. A refused record must leave the calibration exactly as it was; an
// accepted one must keep the current model and, written back for each model,
// read back to the same values.
#include "FuzzSupport.h"

#include "geometry/Calibrate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    FUZZ_CHECK(condition);
}

std::vector<const Matrix*> Vectors(const TCalibrate& c)
{
    return {&c.CoeffLinear, &c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix, &c.CoeffNonLinear,
            &c.InverCoeffNonLinear};
}

// Everything a record may change, and the model it must not.
std::vector<double> State(const TCalibrate& c)
{
    std::vector<double> s{static_cast<double>(c.Method), c.InitialPoint.X, c.InitialPoint.Y};
    for (const Matrix* m : Vectors(c)) s.insert(s.end(), m->Data, m->Data + m->Rows * m->Cols);
    return s;
}

// The values a record of the model holds: its vectors and the stage position.
std::vector<double> RecordValues(const TCalibrate& c, BYTE model)
{
    std::vector<const Matrix*> own;
    if (model == TCalibrate::MethodLinear) own = {&c.CoeffLinear};
    else if (model == TCalibrate::MethodMatrix) own = {&c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix};
    else own = {&c.CoeffNonLinear, &c.InverCoeffNonLinear};
    std::vector<double> s;
    for (const Matrix* m : own) s.insert(s.end(), m->Data, m->Data + m->Rows * m->Cols);
    s.push_back(c.InitialPoint.X);
    s.push_back(c.InitialPoint.Y);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TCalibrate c;
    double v = 0.5;
    for (Matrix* m : {&c.CoeffLinear, &c.CoeffLinearMatrix, &c.InverCoeffLinearMatrix, &c.CoeffNonLinear,
                      &c.InverCoeffNonLinear})
        for (int i = 0; i < m->Rows; ++i) m->Data[i] = (v += 0.25);
    c.InitialPoint.X = -3.5;
    c.InitialPoint.Y = 7.25;
    const std::vector<double> before = State(c);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!c.ReadFromStream(in)) {
        Require(State(c) == before);
        return 0;
    }
    Require(c.Method == TCalibrate::MethodLinear);

    const long lines[] = {9, 19, 27};
    for (BYTE model : {TCalibrate::MethodLinear, TCalibrate::MethodMatrix, TCalibrate::MethodNonLinear}) {
        c.Method = model;
        std::ostringstream out;
        Require(c.WriteToStream(out));
        const std::string record = out.str();
        long count = 0;
        for (char ch : record) count += ch == '\n';
        Require(count == lines[model]);

        TCalibrate back;
        back.Method = model;
        std::istringstream again(record);
        Require(back.ReadFromStream(again));
        Require(RecordValues(back, model) == RecordValues(c, model));
    }
    return 0;
}
