#pragma once
// The components of one type that have had OnCreated and are not destroyed yet, kept by the
// current world in the order a search of the world finds them (creation order of their objects,
// then component order), so per-frame lookups need no search.
#include <algorithm>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {

template <class T>
class CreatedList {
public:
    static CreatedList& Current() { return World::Current().Statics<CreatedList>(); }

    void Add(T& item) {
        Prune();
        auto at = std::upper_bound(items_.begin(), items_.end(), &item,
                                   [](const T* a, const Ref<T>& b) { return Before(*a, *b); });
        items_.insert(at, Ref<T>(&item));
    }
    void Remove(const T& item) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const Ref<T>& r) { return !r || r.get() == &item; }),
                     items_.end());
    }
    // Calls `f` on each live entry in order until it returns true; returns that entry.
    template <class F>
    T* FindIf(F&& f) const {
        for (const Ref<T>& r : items_)
            if (T* item = r.get(); item && f(*item)) return item;
        return nullptr;
    }

private:
    static bool Before(const T& a, const T& b) {
        const Object& oa = a.gameObject();
        const Object& ob = b.gameObject();
        if (&oa != &ob) return oa.creationOrder() < ob.creationOrder();
        for (const auto& c : oa.components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    void Prune() {
        items_.erase(
            std::remove_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return !r; }),
            items_.end());
    }

    std::vector<Ref<T>> items_;
};

}  // namespace engine
