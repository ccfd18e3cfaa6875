// The stage position as the scales read it, for the live image and the
// position display. Defined weak: the coordinate commands' own definition,
// where the program has it, takes its place.
#include "app/MainForm.h"

__attribute__((weak)) void TMainForm::ReadStagePosition(TImgPoint& point)
{
    if (!CounterCard)
        return;
    point.X = CounterCard->Readout(0);
    point.Y = CounterCard->Readout(1);
    point.Z = CounterCard->Readout(2);
}
