// The relation builder's place in the window: the measuring object hands it
// the picked elements and combines them through it.
#include "app/MainForm.h"

void TMainForm::SetUpCombineImageElement()
{
    MeasureUI.CombineImageElement = &CombineImageElement;
}
