// The undo store of the measurement document: one snapshot per delete
// command, holding the elements that command removed in the order it removed
// them. The store owns what it holds: an element is either in the document's
// list or in one snapshot, never in both, so nothing is destroyed twice and
// nothing is lost.
#pragma once

#include "geometry/Element.h"

#include <functional>
#include <memory>
#include <vector>

// The elements removed by one delete command, in the order of removal.
using TResourceVector = std::vector<std::unique_ptr<TElement>>;

class TResourceReturnManager {
public:
    // An empty store.
    TResourceReturnManager() = default;
    TResourceReturnManager(const TResourceReturnManager&) = delete;
    TResourceReturnManager& operator=(const TResourceReturnManager&) = delete;
    // Clear: every element still held is destroyed.
    ~TResourceReturnManager();

    // Stores the snapshot as the newest; an empty snapshot is stored like
    // any other. Always true.
    bool Push(TResourceVector snapshot);
    // Moves the newest snapshot into the argument (replacing what it held)
    // and removes it from the store; false, and the argument left alone, when
    // the store is empty.
    bool Pop(TResourceVector& snapshot);
    // Destroys every element of every snapshot, then removes every snapshot.
    void Clear();

    bool Empty() const { return Snapshots.empty(); }
    size_t Count() const { return Snapshots.size(); }
    // Every element held, oldest snapshot first, each snapshot in its order;
    // empty entries are skipped. The unit switch and the renumbering of
    // datum references reach the held elements this way.
    void ForEachElement(const std::function<void(TElement&)>& visit) const;

private:
    std::vector<TResourceVector> Snapshots;  // oldest first
};
