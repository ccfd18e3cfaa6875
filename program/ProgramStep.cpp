/*
 * Gives each step record its own heap block for the SPC item, line and circle, reached through
 * references, and clears a record for reuse.
 */
#include "program/ProgramStep.h"

#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "spc/SpcStatistic.h"

struct TStepValueBlock::TValues {
    TSpcStatistic SpcItem;
    TLine ManualLine;
    TCircle ManualCircle;
};

TStepValueBlock::TStepValueBlock()
    : Values(std::make_unique<TValues>()),
      SpcItem(Values->SpcItem),
      ManualLine(Values->ManualLine),
      ManualCircle(Values->ManualCircle)
{
}

// The references must bind to the new block, not to the source's, or both records would share
// values.
TStepValueBlock::TStepValueBlock(const TStepValueBlock& other)
    : Values(std::make_unique<TValues>(*other.Values)),
      SpcItem(Values->SpcItem),
      ManualLine(Values->ManualLine),
      ManualCircle(Values->ManualCircle)
{
}

// References cannot be rebound, so the values are assigned into the existing block.
TStepValueBlock& TStepValueBlock::operator=(const TStepValueBlock& other)
{
    *Values = *other.Values;
    return *this;
}

// Defined here because unique_ptr needs the complete TValues to delete it.
TStepValueBlock::~TStepValueBlock() = default;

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
