// The main window's report commands: "Export Word" and its tool button make
// the Word report, "Export Excel" the element-list workbook and the Excel
// tool button the workbook of the whole element list. Each shows the
// hourglass while the report runs and puts the cursor set before back,
// also when the report raises (the error then reaches the event guard).
#include "platform/vcl/HourGlass.h"
#include "app/MainForm.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

void TMainForm::Word1Click(TObject*)
{
    const THourGlass busy;
    GeometricSet.ExportToWord();
}

void TMainForm::Btn_ToWordClick(TObject*)
{
    const THourGlass busy;
    GeometricSet.ExportToWord();
}

void TMainForm::Excel1Click(TObject*)
{
    const THourGlass busy;
    GeometricSet.ExportToExcelWithImage();
}

void TMainForm::Btn_ToExcelClick(TObject*)
{
    const THourGlass busy;
    GeometricSet.ExportToExcel();
}
