// Element copies of a recorded step, by type name, made by the element
// classes' own table.
#include "geometry/Element.h"
#include "geometry/ElementRegistry.h"
#include "program/MeasuringProgram.h"

bool CopyToleranceRecords(TElement& to, const TElement& from)
{
    const AnsiString typeName = from.GetTypeName();
    if (to.GetTypeName() != typeName) return false;
    const TElementClass* c = FindElementClass(typeName.str());
    return c && c->CopyTolerances && c->CopyTolerances(to, from);
}

std::shared_ptr<TElement> CopyElement(const TElement& element)
{
    return CloneElement(element);
}
