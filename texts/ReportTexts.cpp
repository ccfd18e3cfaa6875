/*
 * Formats the date and unit lines; the unit line reads the table VmMessage points to at each call.
 */
#include "texts/ReportTexts.h"

#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

AnsiString ReportDateText(const SYSTEMTIME& time)
{
    return IntToStr(time.wYear) + "/" + IntToStr(time.wMonth) + "/" + IntToStr(time.wDay);
}

AnsiString ReportUnitText(bool inch)
{
    return AnsiString(VmMessage->ElementErrorTexts[inch ? 13 : 14]);
}
