/*
 * Keeps the process-wide table that maps a slot index to a live object and its current generation.
 * Constructing an object claims a slot; ending its identity clears the pointer and bumps the
 * generation, so older (slot, generation) pairs stop resolving. The index itself joins the free
 * list only in the destructor.
 */
#include "engine/base/handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

uint32_t Acquire(EngineObject* object, uint32_t& generation) {
    auto& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    generation = t.slots[index].generation;
    return index;
}

// If an object holds slot 1 at generation 1, releasing it moves the slot to generation 2, so a
// handle carrying 1 resolves to null even after the slot is reused.
void Release(uint32_t index) {
    auto& t = Table();
    if (index == 0 || index >= t.slots.size()) return;
    t.slots[index].object = nullptr;
    ++t.slots[index].generation;
}

}  // namespace

EngineObject::EngineObject() {
    slot_ = Acquire(this, generation_);
}

EngineObject::EngineObject(const EngineObject& other) : name_(other.name_) {
    slot_ = Acquire(this, generation_);
}

EngineObject::~EngineObject() {
    if (alive_) Release(slot_);
    // The slot index is reusable only once the memory is gone.
    if (slot_ != 0) Table().free.push_back(slot_);
}

void EngineObject::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    Release(slot_);
}

EngineObject* EngineObject::Resolve(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
