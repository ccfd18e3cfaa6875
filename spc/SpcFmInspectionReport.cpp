#include "spc/SpcFm.h"

// Placeholder of the base branch: replaced whole by the report's own code.
void TSpcFm::BindInspectionReport() {}
void TSpcFm::Btn_GCClick(TObject*) {}
