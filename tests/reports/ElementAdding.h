// Elements appended to a test document, as the report tests build them.
#pragma once

#include "document/GeometricSet.h"
#include "geometry/Point2D.h"

#include <memory>

// A new element of type T at the end of the document's list.
template <class T>
T& AddElement(TGeometricSet& doc)
{
    doc.Elements.push_back(std::make_unique<T>());
    return static_cast<T&>(*doc.Elements.back());
}

// A point at machine (x, y) with no part system: its part-system
// coordinates and default nominals follow.
inline TPoint2D& AddMachinePoint(TGeometricSet& doc, double x, double y)
{
    TPoint2D& p = AddElement<TPoint2D>(doc);
    p.SetX(x);
    p.SetY(y);
    p.MachineToLocal(doc.Grid);
    return p;
}
