// The main window's two-line intersection angle completion is defined with
// the live-image measuring; until that is linked in, this inert definition
// stands (a strong definition elsewhere replaces it).
#include "app/MainForm.h"

__attribute__((weak)) void TMainForm::CompleteCrossPointAngle() {}
