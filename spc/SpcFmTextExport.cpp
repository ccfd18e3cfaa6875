#include "spc/SpcFm.h"

// Placeholder of the base branch: replaced whole by the report's own code.
void TSpcFm::BindValueReports() {}
void TSpcFm::Btn_MicroVUSPCClick(TObject*) {}
bool TSpcFm::WriteSpcTextFile(const AnsiString&) { return false; }
