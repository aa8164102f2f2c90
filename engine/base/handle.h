#pragma once
// Identity of engine objects (scene objects, components, assets) and generation-checked handles.
//
// Every EngineObject owns a slot in a process-wide table. `Ref<T>` stores (slot, generation) and
// reads as none as soon as its object is destroyed, even while the memory is still held (the
// engine frees destroyed objects at the end of the frame). Code keeps Refs, never raw pointers,
// across any call that may destroy the object. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class EngineObject;

namespace detail {

struct HandleSlot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
};
// The process-wide slot table. Constant-initialised (so it outlives every object with static
// storage) and read inline, since every handle read goes through it.
struct HandleTable {
    std::vector<HandleSlot> slots;  // slot 0 is "none"
    std::vector<uint32_t> free;
};
extern constinit HandleTable g_handles;

}  // namespace detail

class EngineObject {
public:
    EngineObject();
    // A copy is a new object with its own identity.
    EngineObject(const EngineObject& other);
    EngineObject& operator=(const EngineObject&) { return *this; }
    virtual ~EngineObject();

    uint32_t InstanceId() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // False once the object has been destroyed (handles read none from then on).
    bool IsAlive() const { return alive_; }

    // Scene objects and assets keep a name; a component reads its object's.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    // Ends the identity: every handle reads none. Called by the engine's destroy paths.
    void MarkDestroyed();

    static EngineObject* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<detail::HandleSlot>& slots = detail::g_handles.slots;
        if (slot >= slots.size()) return nullptr;
        const detail::HandleSlot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool alive_ = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {  // NOLINT: implicit on purpose, like a pointer
        if (object && object->IsAlive()) {
            slot_ = object->InstanceId();
            generation_ = object->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<const T*>(other.get())) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        EngineObject* object = EngineObject::Resolve(slot_, generation_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNone() const { return get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // Identity comparison: two handles of one object are equal even after it is destroyed.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    uint32_t slot() const { return slot_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
