#include "program/ProgramStep.h"

void TAutoMethodInspection::Reset()
{
    OpCode = OpNone;
    StageX = StageY = StageZ = 0.0;
    Scale = 1.0;
    for (int32_t& v : CaliperWindow) v = 0;
    for (double& v : CaliperReal) v = 0.0;
    for (float& v : CaliperShort) v = 0.0F;
    CaliperFlag = 0;
    ReferencedPoints.clear();
    // Only this record's holds go; a stored step sharing a copy keeps it.
    Copy1Valid = 0;
    Copy1.reset();
    Copy2Valid = 0;
    Copy2.reset();
}
