#pragma once
// An ordered set of handles: components register here instead of being searched for each frame.
// Entries whose object died read as none and are dropped on the next walk.
#include <algorithm>
#include <vector>

#include "engine/base/handle.h"

namespace engine {

template <class T>
class RefList {
public:
    void Add(T* item) {
        if (item && !Contains(item)) items_.emplace_back(item);
    }
    void Remove(const T* item) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const Ref<T>& r) { return !r || r.get() == item; }),
                     items_.end());
    }
    bool Contains(const T* item) const {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const Ref<T>& r) { return r.get() == item; });
    }
    // The live entries in the order they were added, into a buffer the caller keeps from frame
    // to frame (cleared first): a walk whose calls may add or remove entries walks the copy, and
    // allocates nothing once the buffer has grown.
    void LiveInto(std::vector<T*>& out) {
        out.clear();
        size_t keep = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (T* item = items_[i].get()) {
                out.push_back(item);
                items_[keep++] = items_[i];
            }
        }
        items_.resize(keep);
    }
    // Calls `f` on each live entry in the order they were added, dropping dead ones as it goes;
    // for walks whose calls do not add or remove: `f` must not.
    template <class F>
    void ForEachLive(F&& f) {
        size_t keep = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (T* item = items_[i].get()) {
                items_[keep++] = items_[i];
                f(*item);
            }
        }
        items_.resize(keep);
    }
    size_t size() const { return items_.size(); }
    void Clear() { items_.clear(); }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
