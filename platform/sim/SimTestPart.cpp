/*
 * Looks features up by exact name in a linear walk over the constant table, so the pointers handed
 * out stay valid for the whole run.
 */
#include "platform/sim/SimTestPart.h"

const SimFeature* SimTestPart::Find(std::string_view name)
{
    for (const SimFeature& f : SimTestPartFeatures)
        if (f.Name == name)
            return &f;
    return nullptr;
}

std::vector<const SimFeature*> SimTestPart::FindAll(std::string_view name)
{
    std::vector<const SimFeature*> found;
    for (const SimFeature& f : SimTestPartFeatures)
        if (f.Name == name)
            found.push_back(&f);
    return found;
}
