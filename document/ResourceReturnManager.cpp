/*
 * Keeps removed elements as a stack of snapshots: Push appends and Pop takes from the back, so the
 * newest delete comes back first, and what is never popped is destroyed here.
 */
#include "document/ResourceReturnManager.h"

TResourceReturnManager::~TResourceReturnManager() { Clear(); }

bool TResourceReturnManager::Push(TResourceVector snapshot)
{
    Snapshots.push_back(std::move(snapshot));
    return true;
}

bool TResourceReturnManager::Pop(TResourceVector& snapshot)
{
    if (Snapshots.empty()) return false;
    snapshot = std::move(Snapshots.back());
    // The elements have already moved to the caller, so this destroys none of them.
    Snapshots.pop_back();
    return true;
}

void TResourceReturnManager::Clear()
{
    for (TResourceVector& snapshot : Snapshots)
        for (std::unique_ptr<TElement>& element : snapshot)
            element.reset();
    Snapshots.clear();
}

void TResourceReturnManager::ForEachElement(const std::function<void(TElement&)>& visit) const
{
    for (const TResourceVector& snapshot : Snapshots)
        for (const std::unique_ptr<TElement>& element : snapshot)
            if (element) visit(*element);
}
