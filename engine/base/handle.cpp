#include "engine/base/handle.h"

#include <vector>

namespace engine {

namespace detail {
constinit HandleTable g_handles;
}  // namespace detail

namespace {

uint32_t Acquire(EngineObject* object, uint32_t& generation) {
    auto& t = detail::g_handles;
    if (t.slots.empty()) t.slots.emplace_back();  // slot 0: none
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Room to hand every slot back: a destroy, which may run in any frame, never allocates.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    t.slots[index].object = object;
    generation = t.slots[index].generation;
    return index;
}

void Release(uint32_t index) {
    auto& t = detail::g_handles;
    if (index == 0 || index >= t.slots.size()) return;
    t.slots[index].object = nullptr;
    ++t.slots[index].generation;
}

}  // namespace

EngineObject::EngineObject() {
    slot_ = Acquire(this, generation_);
}

EngineObject::EngineObject(const EngineObject&) {
    slot_ = Acquire(this, generation_);
}

EngineObject::~EngineObject() {
    if (alive_) Release(slot_);
    // The slot index is reusable only once the memory is gone.
    if (slot_ != 0) detail::g_handles.free.push_back(slot_);
}

void EngineObject::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    Release(slot_);
}

}  // namespace engine
