#pragma once
// The frame-loop module that owns and steps every routine of a World (see routine.h for the
// semantics). Installed by InstallAsyncModules; its hooks:
// - OnPhysicsRoutines: routines waiting for the physics step (after that step's contacts);
// - OnRoutines: next-frame waits, due seconds waits and polls, in the routine phase;
// - OnEndOfFrame: end-of-frame waits;
// - OnObjectDeactivated / OnObjectDestroyed / OnComponentDestroyed: stop the owners' routines.
// Destroying the runner destroys the frames of any routine still alive, without resuming them.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/async/routine.h"
#include "engine/base/handle.h"
#include "engine/base/module.h"
#include "engine/base/time.h"

namespace engine {

class World;
class Object;

namespace detail {

enum class RoutineWaitKind : uint8_t { None, NextFrame, Seconds, Poll, EndOfFrame, PhysicsStep };

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// One started routine, in one cache line. Slots are pooled and reused; a generation tells
// reuses apart.
struct alignas(64) RoutineSlot {
    uint32_t index = 0;
    uint32_t generation = 1;
    bool in_use = false;
    bool running = false;         // inside a resume, a poll or its own ending
    bool stop_requested = false;  // stopped while running: end at the next suspension
    RoutineWaitKind wait = RoutineWaitKind::None;
    // Neighbours among the routines of the same object, in start order (kNoSlot at the ends).
    uint32_t prev_on_object = 0;
    uint32_t next_on_object = 0;
    uint64_t order = 0;  // start order
    // NextFrame: the frame the wait began in. Seconds: the scaled time (us) it is due.
    int64_t due = 0;
    // The innermost frame, the one suspended on a wait; the outer ones follow through each
    // promise's `parent`. None once the routine has ended.
    RoutineFrame top;
    Ref<Component> owner;
    uint64_t object_key = 0;
};

// Slots in blocks: a slot keeps its address while more are made (coroutine frames point at
// theirs), and slots made one after another lie side by side.
class RoutineSlotStore {
public:
    static constexpr size_t kBlock = 256;
    RoutineSlot& operator[](size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
    size_t size() const { return size_; }
    RoutineSlot& Add() {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<RoutineSlot[]>(kBlock));
        RoutineSlot& slot = (*this)[size_];
        slot.index = static_cast<uint32_t>(size_++);
        return slot;
    }

private:
    std::vector<std::unique_ptr<RoutineSlot[]>> blocks_;
    size_t size_ = 0;
};

}  // namespace detail

class RoutineRunner final : public EngineModule {
public:
    explicit RoutineRunner(World& world);
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // The current World's runner, or none when it has not been installed.
    static RoutineRunner* Current();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& owner);
    bool IsRunning(const RoutineHandle& handle) const;
    // Routines started and not yet ended.
    size_t runningCount() const { return running_count_; }

    void OnPhysicsRoutines() override;
    void OnRoutines() override;
    void OnEndOfFrame() override;
    void OnObjectDeactivated(Object& object) override;
    void OnObjectDestroyed(Object& object) override;
    void OnComponentDestroyed(Component& component) override;

    // Used by the waits of routine.h: `slot`'s innermost frame has suspended on its wait.
    void Suspend(detail::RoutineSlot& slot, detail::RoutineWaitKind kind);
    void SetPoll(detail::RoutineSlot& slot, std::function<bool()> poll);
    int64_t frameCount() const { return time_.frame_count; }
    int64_t scaledTimeUs() const { return time_.time_us; }

private:
    struct WaitEntry {
        uint32_t index;
        uint32_t generation;
        uint64_t order;
    };
    // Waits in the order they began, and whether that is also start order (then a phase needs
    // no sort: routines that wait again at once keep their order from phase to phase).
    struct WaitList {
        std::vector<WaitEntry> entries;
        bool sorted = true;
        void Push(const WaitEntry& entry) {
            if (!entries.empty() && entries.back().order > entry.order) sorted = false;
            entries.push_back(entry);
        }
    };
    // The routines of one object, as a list through their slots.
    struct ObjectRoutines {
        uint32_t head = detail::kNoSlot;
        uint32_t tail = detail::kNoSlot;
    };

    detail::RoutineSlot& Allocate();
    detail::RoutineSlot* Live(const WaitEntry& entry);
    detail::RoutineSlot* Live(const RoutineHandle& handle) const;
    void Resume(detail::RoutineSlot& slot);
    void StopSlot(detail::RoutineSlot& slot);
    void Kill(detail::RoutineSlot& slot);
    void Release(detail::RoutineSlot& slot);
    void LinkToObject(detail::RoutineSlot& slot);
    void UnlinkFromObject(detail::RoutineSlot& slot);
    void StopMatching(uint64_t object_key, const Component* only_owner);
    // Resumes the due entries of `waiting` in start order; the rest stay for later phases.
    void RunPhase(WaitList& waiting, WaitList& scratch);
    bool IsDue(detail::RoutineSlot& slot, const WaitEntry& entry);

    World& world_;
    const TimeState& time_;
    const uint64_t serial_;
    uint64_t next_order_ = 1;
    size_t running_count_ = 0;
    detail::RoutineSlotStore slots_;
    std::vector<uint32_t> free_slots_;
    std::vector<std::function<bool()>> polls_;  // by slot, while it waits on a poll
    // Kept while the object lives (dropped when it is destroyed), so objects that run routines
    // again and again, pooled ones above all, cost no allocation after their first.
    std::unordered_map<uint64_t, ObjectRoutines> by_object_;
    WaitList routine_phase_, end_of_frame_, physics_step_;
    WaitList routine_scratch_, end_scratch_, physics_scratch_;
    // Routines to stop, gathered before any is stopped; nested stops stack on top.
    std::vector<std::pair<uint32_t, uint32_t>> stopping_;
};

// Static access to the current World's runner.
class Routines {
public:
    static RoutineRunner* Runner() { return RoutineRunner::Current(); }
};

}  // namespace engine
