// The main window's report commands: the output-format command, which opens
// the output-item choice on the document's flags, "Export Txt", which writes
// the text listing, and the Word and Excel reports.
#pragma once

#include "app/MainForm.h"
#include "app/MainFormEvents.h"
#include "document/GeometricSet.h"
#include "reports/ReportCommands.h"

// Registers the Word and Excel report commands of the main window, and
// G_OuputFormatClick and ExportTxtClick on a main window class that holds its
// measurement document as GeometricSet and its language index as Language
// (on one without them these two stay unbound).
template <class Form>
void RegisterReportHandlers(THandlerRegistry& handlers)
{
    handlers.Add("Word1Click", &TMainForm::Word1Click);
    handlers.Add("Btn_ToWordClick", &TMainForm::Btn_ToWordClick);
    handlers.Add("Excel1Click", &TMainForm::Excel1Click);
    handlers.Add("Btn_ToExcelClick", &TMainForm::Btn_ToExcelClick);
    if constexpr (requires(Form& form) {
                      form.GeometricSet.ExportToText();
                      form.GeometricSet.ExportFlags;
                      int(form.Language);
                  }) {
        handlers.Add("G_OuputFormatClick", THandlerRegistry::Notify([](TMainForm& window, TObject*) {
                         Form& form = static_cast<Form&>(window);
                         OpenOutputItemChoice(form.Language, form.GeometricSet.ExportFlags);
                     }));
        handlers.Add("ExportTxtClick", THandlerRegistry::Notify([](TMainForm& window, TObject*) {
                         static_cast<Form&>(window).GeometricSet.ExportToText();
                     }));
    }
}
