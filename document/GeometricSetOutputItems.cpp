// The output items of the document's elements: the value lookup of the value
// grid's rows by their keys, the sender that feeds an element's quantity to
// an SPC item, and the SPC sample itself.
//
// The keys come from the program's key table (type name, value index, key);
// the quantities from the element kinds' output items, whose order within a
// kind is the order of the value grid's rows. The rectangle has no output
// items of its own (the export flags have no rectangle group): its two rows
// are read here.
#include "document/GeometricSet.h"

#include "geometry/Arc.h"
#include "geometry/Circle.h"
#include "geometry/Depth.h"
#include "geometry/Ellipse.h"
#include "geometry/Line.h"
#include "geometry/OutputItems.h"
#include "geometry/ParallelLine.h"
#include "geometry/Point2D.h"
#include "geometry/Rectangle.h"
#include "geometry/RegressionLine.h"
#include "geometry/TwoLineCrossPoint.h"
#include "program/OutputItemKeys.h"
#include "spc/SpcFm.h"

#include <cmath>

namespace {

// The key of value index i of an element kind; null past its list.
const TOutputItemKey* KeyOf(std::string_view typeName, int i)
{
    for (const TOutputItemKey& row : OutputItemKeys())
        if (row.TypeName == typeName && row.ValueIndex == i) return &row;
    return nullptr;
}

// The rectangle's rows: width, then height.
double RectangleValue(const TRectangle& rectangle, int i) { return i == 0 ? rectangle.Width : rectangle.Height; }

// Value index i of the kind typeName, read from an element of that kind's
// class or one derived from it; false when the kind offers no such value.
bool KindValue(std::string_view typeName, int i, const TElement& element, double& value)
{
    if (i < 0) return false;
    if (typeName == "Rectangle") {
        if (i > 1) return false;
        value = RectangleValue(static_cast<const TRectangle&>(element), i);
        return true;
    }
    const TReportKindInfo* kind = FindReportKind(AnsiString(typeName));
    if (!kind) return false;
    const std::span<const TOutputItem> items = OutputItemsOf(kind->Kind);
    if (static_cast<size_t>(i) >= items.size()) return false;
    value = OutputItemValue(items[static_cast<size_t>(i)], element);
    return true;
}

template <class T>
bool IsOfClass(const TElement& element)
{
    return dynamic_cast<const T*>(&element) != nullptr;
}

// The sending table: each element kind whose keys are sent, in the order
// the program searches the keys, with the class its elements must be of. A
// kind's keys are the key table's rows of its type name.
struct TKindSender {
    std::string_view TypeName;
    bool (*IsOfKindClass)(const TElement&);
};

const TKindSender KindSenders[] = {
    {"Point2D", IsOfClass<TPoint2D>},
    {"Line", IsOfClass<TLine>},
    {"Circle", IsOfClass<TCircle>},
    {"Rectangle", IsOfClass<TRectangle>},
    {"Ellipse", IsOfClass<TEllipse>},
    {"TwoLineCrossPoint", IsOfClass<TTwoLineCrossPoint>},
    {"RegressionLine", IsOfClass<TRegressionLine>},
    {"Arc", IsOfClass<TArc>},
    {"ParallelLine", IsOfClass<TParallelLine>},
    {"Depth", IsOfClass<TDepth>},
};

const TKindSender* FindKindSender(std::string_view typeName)
{
    for (const TKindSender& sender : KindSenders)
        if (sender.TypeName == typeName) return &sender;
    return nullptr;
}

}  // namespace

bool TGeometricSet::GetElementValue(int elementIndex, int valueIndex, AnsiString& key, double& value)
{
    TElement* element = ElementAt(elementIndex);
    if (!element) return false;
    const AnsiString typeName = element->GetTypeName();
    const TOutputItemKey* row = KeyOf(typeName, valueIndex);
    if (!row) return false;
    // The grid expresses the element in the part system before it shows it.
    element->MachineToLocal(Grid);
    double found = 0.0;
    if (!KindValue(typeName, valueIndex, *element, found)) return false;
    key = AnsiString(row->Key);
    value = found;
    return true;
}

void TGeometricSet::SendKindValue(std::string_view typeName, int elementIndex, int spcIndex, const AnsiString& key)
{
    const TKindSender* sender = FindKindSender(typeName);
    TElement* element = ElementAt(elementIndex);
    if (!sender || !element || !sender->IsOfKindClass(*element)) return;
    const TOutputItemKey* row = FindOutputItemKey(key);
    if (!row || row->TypeName != typeName) return;
    element->MachineToLocal(Grid);
    double value = 0.0;
    if (!KindValue(typeName, row->ValueIndex, *element, value)) return;
    AddSpcSample(spcIndex, value);
}

bool TGeometricSet::HasValueSender(std::string_view typeName)
{
    return FindKindSender(typeName) != nullptr;
}

void TGeometricSet::AddSpcSample(int i, double value)
{
    if (!SpcFm || !std::isfinite(value)) return;
    if (i < 0 || static_cast<size_t>(i) >= SpcFm->Items.size()) return;
    // A full project takes no value that would complete a subgroup: its
    // file could not be opened again.
    if (!SpcFm->TakesValue(SpcFm->Items[static_cast<size_t>(i)])) return;
    if (SpcFm->Items[static_cast<size_t>(i)].AddValue(value)) SpcFm->FillStatistics(i);
    SpcFm->ShowNewSample();
    SpcFm->ShowObjectRow(i);
}
