// The SPC window's histogram of the current item on Chart5. Not drawn yet.
#include "spc/SpcFm.h"

void TSpcFm::Btn_SPChistogramClick(TObject*) {}
