/*
 * Keeps a scene's top-level objects in an ordered slot array and runs the completion handlers of
 * asynchronous requests. Each object stores its own slot number, so removal blanks one slot
 * without shifting the rest. Code that does shift slots must rewrite those numbers.
 */
#include "engine/base/scene.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {

void RootList::Add(Object& object) {
    object.root_slot_ = slots_.size();
    slots_.push_back(&object);
}

void RootList::Remove(Object& object) {
    const size_t slot = object.root_slot_;
    if (slot >= slots_.size() || slots_[slot] != &object) return;
    slots_[slot] = nullptr;
    ++holes_;
    // Waits for more than 32 holes that fill over half the array: 33 holes in 65 slots compact, 33
    // in 66 do not.
    if (holes_ > 32 && holes_ * 2 > slots_.size()) Compact();
}

void RootList::Compact() {
    size_t kept = 0;
    for (Object* o : slots_) {
        if (!o) continue;
        o->root_slot_ = kept;
        slots_[kept++] = o;
    }
    slots_.resize(kept);
    holes_ = 0;
}

std::vector<Object*> RootList::Snapshot() const {
    std::vector<Object*> out;
    out.reserve(size());
    ForEach([&](Object& o) { out.push_back(&o); });
    return out;
}

int RootList::IndexOf(const Object& object) const {
    int index = 0;
    for (const Object* o : slots_) {
        if (o == &object) return index;
        if (o) ++index;
    }
    return -1;
}

void RootList::MoveTo(Object& object, size_t index) {
    if (IndexOf(object) < 0) return;
    // With the holes closed, live index and slot number agree, so `index` works as an array
    // position.
    Compact();
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(object.root_slot_));
    const size_t at = std::min(index, slots_.size());
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), &object);
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i]->root_slot_ = i;
}

std::vector<Object*> Scene::GetRootObjects() const {
    return roots_.Snapshot();
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> handler) {
    if (done_) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void AsyncOperation::Complete() {
    done_ = true;
    // A handler that subscribes during this loop runs at once, because done_ is already set.
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers)
        GuardedCall([&] { h(*this); });
}

}  // namespace engine
