#include "engine/async/routine_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "engine/async/main_thread.h"
#include "engine/base/component.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_next_runner_serial{1};

uint64_t KeyOf(const Object& object) {
    return (static_cast<uint64_t>(object.InstanceId()) << 32) | object.Generation();
}

}  // namespace

using detail::RoutineSlot;
using detail::RoutineWaitKind;

RoutineRunner::RoutineRunner(World& world)
    : world_(world), time_(world.time()), serial_(g_next_runner_serial++) {}

RoutineRunner::~RoutineRunner() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].in_use) Kill(slots_[i]);
}

RoutineRunner* RoutineRunner::Current() {
    return World::HasCurrent() ? World::Current().FindModule<RoutineRunner>() : nullptr;
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    RW_ASSERT_MAIN_THREAD();
    if (!routine.valid()) {
        Log::Error("StartRoutine: the routine is empty");
        return {};
    }
    if (!owner.IsAlive()) {
        Log::Error("StartRoutine: the owner component is destroyed; the routine was not started");
        return {};
    }
    Object& object = owner.gameObject();
    if (!object.activeInHierarchy()) {
        Log::Error("StartRoutine: '" + object.name() + "' is inactive, so the routine on " +
                   std::string(owner.TypeName()) + " was not started");
        return {};
    }
    RoutineSlot& slot = Allocate();
    slot.owner = Ref<Component>(&owner);
    slot.order = next_order_++;
    slot.object_key = KeyOf(object);
    LinkToObject(slot);
    detail::RoutineFrame frame = routine.Release();
    frame.promise().runner = this;
    frame.promise().slot = &slot;
    frame.promise().parent = {};
    slot.top = frame;
    const RoutineHandle handle(serial_, slot.index, slot.generation);
    Resume(slot);
    return handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    RW_ASSERT_MAIN_THREAD();
    if (RoutineSlot* slot = Live(handle)) StopSlot(*slot);
}

void RoutineRunner::StopAll(Component& owner) {
    RW_ASSERT_MAIN_THREAD();
    if (owner.IsAlive()) StopMatching(KeyOf(owner.gameObject()), &owner);
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) const {
    const RoutineSlot* slot = Live(handle);
    return slot && !slot->stop_requested;
}

void RoutineRunner::OnPhysicsRoutines() {
    RunPhase(physics_step_, physics_scratch_);
}
void RoutineRunner::OnRoutines() {
    RunPhase(routine_phase_, routine_scratch_);
}
void RoutineRunner::OnEndOfFrame() {
    RunPhase(end_of_frame_, end_scratch_);
}

void RoutineRunner::OnObjectDeactivated(Object& object) {
    StopMatching(KeyOf(object), nullptr);
}
void RoutineRunner::OnObjectDestroyed(Object& object) {
    const uint64_t key = KeyOf(object);
    StopMatching(key, nullptr);
    auto it = by_object_.find(key);
    if (it != by_object_.end() && it->second.head == detail::kNoSlot) by_object_.erase(it);
}
void RoutineRunner::OnComponentDestroyed(Component& component) {
    StopMatching(KeyOf(component.gameObject()), &component);
}

void RoutineRunner::Suspend(RoutineSlot& slot, RoutineWaitKind kind) {
    slot.wait = kind;
    const WaitEntry entry{slot.index, slot.generation, slot.order};
    switch (kind) {
        case RoutineWaitKind::NextFrame:
        case RoutineWaitKind::Seconds:
        case RoutineWaitKind::Poll: routine_phase_.Push(entry); break;
        case RoutineWaitKind::EndOfFrame: end_of_frame_.Push(entry); break;
        case RoutineWaitKind::PhysicsStep: physics_step_.Push(entry); break;
        case RoutineWaitKind::None: break;
    }
}

RoutineSlot& RoutineRunner::Allocate() {
    RoutineSlot* slot;
    if (!free_slots_.empty()) {
        slot = &slots_[free_slots_.back()];
        free_slots_.pop_back();
    } else {
        slot = &slots_.Add();
    }
    slot->in_use = true;
    ++running_count_;
    return *slot;
}

RoutineSlot* RoutineRunner::Live(const WaitEntry& entry) {
    RoutineSlot& slot = slots_[entry.index];
    return slot.in_use && slot.generation == entry.generation ? &slot : nullptr;
}

RoutineSlot* RoutineRunner::Live(const RoutineHandle& handle) const {
    if (handle.runner_serial_ != serial_ || handle.index_ >= slots_.size()) return nullptr;
    RoutineSlot& slot = slots_[handle.index_];
    return slot.in_use && slot.generation == handle.generation_ ? &slot : nullptr;
}

void RoutineRunner::SetPoll(RoutineSlot& slot, std::function<bool()> poll) {
    if (polls_.size() <= slot.index) polls_.resize(slots_.size());
    polls_[slot.index] = std::move(poll);
}

void RoutineRunner::Resume(RoutineSlot& slot) {
    if (slot.wait == RoutineWaitKind::Poll) polls_[slot.index] = nullptr;
    slot.wait = RoutineWaitKind::None;
    slot.running = true;
    slot.top.resume();
    slot.running = false;
    if (!slot.top) {
        Release(slot);
    } else if (slot.stop_requested) {
        Kill(slot);
    }
}

void RoutineRunner::StopSlot(RoutineSlot& slot) {
    if (!slot.in_use) return;
    if (slot.running) {
        slot.stop_requested = true;  // ended when the running step suspends
        return;
    }
    Kill(slot);
}

void RoutineRunner::Kill(RoutineSlot& slot) {
    slot.running = true;  // a stop from a destructor below only marks the slot
    slot.stop_requested = true;
    while (detail::RoutineFrame frame = slot.top) {  // innermost first
        slot.top = frame.promise().parent;
        frame.destroy();
    }
    Release(slot);
}

void RoutineRunner::LinkToObject(RoutineSlot& slot) {
    ObjectRoutines& list = by_object_[slot.object_key];
    slot.prev_on_object = list.tail;
    slot.next_on_object = detail::kNoSlot;
    if (list.tail == detail::kNoSlot) {
        list.head = slot.index;
    } else {
        slots_[list.tail].next_on_object = slot.index;
    }
    list.tail = slot.index;
}

void RoutineRunner::UnlinkFromObject(RoutineSlot& slot) {
    auto it = by_object_.find(slot.object_key);
    if (it == by_object_.end()) return;
    ObjectRoutines& list = it->second;
    if (slot.prev_on_object == detail::kNoSlot) {
        list.head = slot.next_on_object;
    } else {
        slots_[slot.prev_on_object].next_on_object = slot.next_on_object;
    }
    if (slot.next_on_object == detail::kNoSlot) {
        list.tail = slot.prev_on_object;
    } else {
        slots_[slot.next_on_object].prev_on_object = slot.prev_on_object;
    }
    slot.prev_on_object = slot.next_on_object = detail::kNoSlot;
    // The last routine of an owner already gone (ended at its next suspension after its object
    // was destroyed): nothing will ask for this object again.
    if (list.head == detail::kNoSlot && !slot.owner) by_object_.erase(it);
}

void RoutineRunner::Release(RoutineSlot& slot) {
    UnlinkFromObject(slot);
    slot.in_use = false;
    slot.running = false;
    slot.stop_requested = false;
    ++slot.generation;
    slot.owner = nullptr;
    slot.object_key = 0;
    if (slot.wait == RoutineWaitKind::Poll) polls_[slot.index] = nullptr;
    slot.wait = RoutineWaitKind::None;
    free_slots_.push_back(slot.index);
    --running_count_;
}

void RoutineRunner::StopMatching(uint64_t object_key, const Component* only_owner) {
    auto it = by_object_.find(object_key);
    if (it == by_object_.end() || it->second.head == detail::kNoSlot) return;
    // Gather first: stopping edits the list, and destructors run by it may start or stop
    // routines (their own gathering stacks above this one's).
    const size_t base = stopping_.size();
    const Ref<Component> owner(only_owner);
    for (uint32_t index = it->second.head; index != detail::kNoSlot;) {
        const RoutineSlot& slot = slots_[index];
        if (!only_owner || slot.owner == owner) stopping_.emplace_back(index, slot.generation);
        index = slot.next_on_object;
    }
    const size_t end = stopping_.size();
    for (size_t i = base; i < end; ++i) {
        const auto [index, generation] = stopping_[i];
        RoutineSlot& slot = slots_[index];
        if (slot.in_use && slot.generation == generation) StopSlot(slot);
    }
    stopping_.resize(base);
}

bool RoutineRunner::IsDue(RoutineSlot& slot, const WaitEntry& entry) {
    switch (slot.wait) {
        case RoutineWaitKind::NextFrame: return frameCount() > slot.due;
        case RoutineWaitKind::Seconds: return scaledTimeUs() >= slot.due;
        case RoutineWaitKind::Poll: {
            bool done = false;
            bool threw = false;
            slot.running = true;
            try {
                done = polls_[slot.index]();
            } catch (...) {
                Log::Exception(std::current_exception());
                threw = true;
            }
            slot.running = false;
            if (threw || slot.stop_requested) {
                if (Live(entry)) Kill(slot);
                return false;
            }
            return done;
        }
        case RoutineWaitKind::EndOfFrame:
        case RoutineWaitKind::PhysicsStep: return true;
        case RoutineWaitKind::None: return false;
    }
    return false;
}

void RoutineRunner::RunPhase(WaitList& waiting, WaitList& scratch) {
    RW_ASSERT_MAIN_THREAD();
    if (waiting.entries.empty()) return;
    // Waits begun while this phase runs go to `waiting` and are due at a later phase.
    std::swap(scratch, waiting);
    if (!scratch.sorted)
        std::sort(scratch.entries.begin(), scratch.entries.end(),
                  [](const WaitEntry& a, const WaitEntry& b) { return a.order < b.order; });
    const std::vector<WaitEntry>& entries = scratch.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Slots and frames lie apart: fetch the slot a few entries ahead, and the frame of one
        // whose slot has arrived by now.
        if (i + 8 < entries.size()) __builtin_prefetch(&slots_[entries[i + 8].index]);
        if (i + 4 < entries.size())
            if (void* frame = slots_[entries[i + 4].index].top.address()) __builtin_prefetch(frame);
        const WaitEntry entry = entries[i];
        RoutineSlot* slot = Live(entry);
        if (!slot) continue;
        // The common wait, decided here rather than through IsDue.
        const bool due = slot->wait == RoutineWaitKind::NextFrame ? frameCount() > slot->due
                                                                  : IsDue(*slot, entry);
        if (!due) {
            if (Live(entry)) waiting.Push(entry);
            continue;
        }
        Resume(*slot);
    }
    scratch.entries.clear();
    scratch.sorted = true;
}

}  // namespace engine
