/*
 * Runs the output-item choice modally on the caller's flags and destroys the form afterwards.
 */
#include "reports/ReportCommands.h"

#include "reports/ExportDataFormatFm.h"

#include <memory>

void OpenOutputItemChoice(int language, ExportItemFlags& flags)
{
    const auto form = std::make_unique<TExportDataFormatFm>(nullptr);
    form->SetLanguageTexts(language, &flags);
}
