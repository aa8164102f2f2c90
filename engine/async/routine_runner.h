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

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// One started routine. Slots are pooled and reused; the runner's generation of a slot tells
// reuses apart. A resume reads none of it: the wait entry carries what the resume needs.
struct RoutineSlot {
    uint32_t index = 0;
    bool in_use = false;
    bool stop_requested = false;  // IsRunning reads false from the stop on
    bool polling = false;         // waits on a poll (kept in the runner's polls, by slot)
    // Neighbours among the routines of the same object, in start order (kNoSlot at the ends).
    uint32_t prev_on_object = 0;
    uint32_t next_on_object = 0;
    // The innermost frame; the outer ones follow through each promise's `parent`. Changed only
    // when a nested routine starts or ends.
    RoutineFrame top;
    Ref<Component> owner;
    uint64_t object_key = 0;
};

// Slots in blocks: a slot keeps its address while more are made, and slots made one after
// another lie side by side.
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

class RoutineRunner final : public EngineModule, private detail::RoutineWaitLists {
public:
    explicit RoutineRunner(World& world);
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // The current World's runner, or none when it has not been installed.
    static RoutineRunner* Current();
    // The runner of the routine running now (inside one of its steps).
    static RoutineRunner& Running() {
        return static_cast<RoutineRunner&>(*detail::RoutineStep::current->waits);
    }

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

    // Used by the routine coroutines (routine.cpp), inside the step of the running routine: a
    // nested routine's frame becomes the innermost; the innermost frame returned (destroys it,
    // and gives its outer frame when that goes on in the same step); a poll wait begins.
    void NestedStarted(detail::RoutineFrame child);
    detail::RoutineFrame FrameEnded(detail::RoutineFrame frame);
    void SetPoll(std::function<bool()> poll);

private:
    using Step = detail::RoutineStep;
    // Makes `step` the innermost for its lifetime.
    struct StepScope {
        StepScope(RoutineRunner& runner, uint32_t index, uint32_t generation, uint64_t order)
            : step{&runner, Step::current, order, {index, generation}} {
            Step::current = &step;
        }
        ~StepScope() { Step::current = step.outer; }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;
        Step step;
    };
    // The routines of one object, as a list through their slots.
    struct ObjectRoutines {
        uint32_t head = detail::kNoSlot;
        uint32_t tail = detail::kNoSlot;
    };

    detail::RoutineSlot& Allocate();
    bool IsLive(uint32_t index, uint32_t generation) const {
        return index < generations_.size() && generations_[index] == generation &&
               slots_[index].in_use;
    }
    detail::RoutineSlot* Live(const RoutineHandle& handle) const;
    Step* RunningStep(uint32_t index) const;
    // Runs the first step of a started routine.
    void RunFirstStep(detail::RoutineSlot& slot, uint64_t order);
    // Files the NextFrame wait the step's routine suspended on.
    void FileNextFrame(Step& step, int64_t frame_count) {
        step.File(routine_phase, step.next_frame, detail::RoutineWaitKind::NextFrame, frame_count);
        step.next_frame = {};
    }
    // After a step that ended its routine or was stopped.
    void EndStep(uint32_t index, Step& step);
    void StopSlot(detail::RoutineSlot& slot);
    void Kill(detail::RoutineSlot& slot);
    void Release(detail::RoutineSlot& slot);
    void LinkToObject(detail::RoutineSlot& slot);
    void UnlinkFromObject(detail::RoutineSlot& slot);
    void StopMatching(uint64_t object_key, const Component* only_owner);
    // Resumes the due entries of `waiting` in start order; the rest stay for later phases.
    // The routine phase keeps in place the routines that wait for the next frame again.
    template <bool kKeepsNextFrame>
    void RunPhase(detail::RoutineWaitList& waiting, detail::RoutineWaitList& scratch);
    // Whether a wait other than NextFrame is due (polls it when it is a poll).
    [[gnu::noinline]] bool DueOtherwise(const detail::RoutineWait& wait, int64_t now);
    // Makes `waiting` the kept entries of a pass followed by the waits begun during it, in order.
    void MergeKept(detail::RoutineWaitList& waiting, detail::RoutineWaitList& kept);
    // Polls the routine of `wait`; false when not done or when the poll ended it.
    bool PollDone(const detail::RoutineWait& wait);

    World& world_;
    const uint64_t serial_;
    uint64_t next_order_ = 1;
    size_t running_count_ = 0;
    detail::RoutineSlotStore slots_;
    // By slot: bumped when the slot's routine ends, so wait entries and handles of an ended
    // routine read stale. Apart from the slots so that a phase's check reads a dense array.
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_slots_;
    std::vector<std::function<bool()>> polls_;  // by slot, while it waits on a poll
    // Kept while the object lives (dropped when it is destroyed), so objects that run routines
    // again and again, pooled ones above all, cost no allocation after their first.
    std::unordered_map<uint64_t, ObjectRoutines> by_object_;
    detail::RoutineWaitList routine_scratch_, end_scratch_, physics_scratch_;
    std::vector<detail::RoutineWait> merged_;  // a merge's output, kept from pass to pass
    // Routines to stop, gathered before any is stopped; nested stops stack on top.
    std::vector<std::pair<uint32_t, uint32_t>> stopping_;
};

// Static access to the current World's runner.
class Routines {
public:
    static RoutineRunner* Runner() { return RoutineRunner::Current(); }
};

}  // namespace engine
