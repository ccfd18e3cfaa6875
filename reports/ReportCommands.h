// The report commands' own part: the output-format command opens the
// output-item choice on the document's flags. The main window binds it, with
// "Export Txt" and the Word and Excel reports (app/MainFormReports.h).
#pragma once

class ExportItemFlags;

// One opening of the output-item choice: a form with no owner, its texts,
// the flags bound, shown modally, then destroyed. Its modal result is not
// looked at and the value grid is not refreshed.
void OpenOutputItemChoice(int language, ExportItemFlags& flags);
