#include "spc/SpcFm.h"

// Placeholder of the base branch: replaced whole by the report's own code.
void TSpcFm::BindItemExports() {}
void TSpcFm::SpcOutToExcelSBtnClick(TObject*) {}
void TSpcFm::ExportSpcToExcel() {}
