// Sending an output-item step's value to its SPC item: the key's element
// kind is handed to the document's sender, which reads the quantity from the
// element the step names.
#include "program/MeasuringProgram.h"

#include "document/GeometricSet.h"
#include "platform/win/WinApi.h"
#include "program/OutputItemKeys.h"
#include "spc/SpcFm.h"

void TAutoInspection::SendOutputItemValue(const TAutoMethodInspection& step)
{
    Sleep(50);
    const AnsiString& key = step.SpcItem.Key;
    const int32_t elementIndex = step.SpcItem.ElementNumber - 1;
    const int32_t itemIndex = step.SpcIndex;
    if (!Document || !SpcFm) return;
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= SpcFm->Items.size()) return;
    // The item must still be the one the step was taught for: after items
    // were deleted or another SPC file was opened, the index may name an
    // item of another quantity.
    const TSpcStatistic& item = SpcFm->Items[static_cast<size_t>(itemIndex)];
    if (item.Name != step.SpcItem.Name || item.Key != key) return;
    // The keys are searched kind by kind (point, line, circle, rectangle,
    // ellipse, crossing point, regression line, arc, line pair, depth); the
    // kind of the key found names the sender.
    const TOutputItemKey* row = FindOutputItemKey(key);
    if (!row) return;
    if (TGeometricSet::HasValueSender(row->TypeName))
        Document->SendKindValue(row->TypeName, elementIndex, itemIndex, key);
}
