/*
 * Keeps started routines in slots and resumes them phase by phase. A start fills a slot, links it
 * to the owner's object and runs the first step; a wait files the suspended frame in a list, and
 * the matching phase resumes it once due. Nested frames form a chain through their parents, with
 * the slot pointing at the innermost. A stop destroys that chain at once, unless a step of the
 * routine is in progress: then it is only marked, and ended when the step returns. Releasing a
 * slot raises its generation, so handles and filed waits naming the old routine no longer match.
 */
#include "engine/async/routine_runner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <iterator>
#include <string>

#include "engine/async/main_thread.h"
#include "engine/base/component.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

// Starts at 1 because a serial of 0 marks an empty handle. Each runner takes its own number, so a
// handle from one runner is not mistaken for a slot of another.
std::atomic<uint64_t> g_next_runner_serial{1};

// Packs the instance id above the generation: id 5 with generation 2 gives 5 * 2^32 + 2. The same
// id with another generation is a different key.
uint64_t KeyOf(const Object& object) {
    return (static_cast<uint64_t>(object.InstanceId()) << 32) | object.Generation();
}

}  // namespace

using detail::RoutineFrame;
using detail::RoutineSlot;
using detail::RoutineWait;
using detail::RoutineWaitKind;
using detail::RoutineWaitList;

RoutineRunner::RoutineRunner(World& world)
    : RoutineWaitLists(world.time()), world_(world), serial_(g_next_runner_serial++) {}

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
    slot.object_key = KeyOf(object);
    LinkToObject(slot);
    slot.top = routine.Release();
    slot.top.promise().parent = {};
    // Built before the first step because the routine may end inside it, which raises the slot's
    // generation. The handle then still holds the old one (say 1 against 2) and reads as not
    // running, even after the slot is reused.
    const RoutineHandle handle(serial_, slot.index, generations_[slot.index]);
    RunFirstStep(slot, next_order_++);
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
    RunPhase<false>(physics_step, physics_scratch_);
}
void RoutineRunner::OnRoutines() {
    RunPhase<true>(routine_phase, routine_scratch_);
}
void RoutineRunner::OnEndOfFrame() {
    RunPhase<false>(end_of_frame, end_scratch_);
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

void RoutineRunner::NestedStarted(RoutineFrame child) {
    slots_[Step::current->id.index].top = child;
}

RoutineFrame RoutineRunner::FrameEnded(RoutineFrame frame) {
    Step* step = Step::current;
    RoutineSlot& slot = slots_[step->id.index];
    assert(step->waits == this && slot.top == frame);
    const RoutineFrame parent = frame.promise().parent;
    slot.top = parent;
    if (!parent) step->ended = true;
    frame.destroy();
    // `stop` is read after the destroy because a destructor in the ended frame may stop this very
    // routine. The parent is then not resumed; it stays as the slot's top frame for EndStep to
    // destroy.
    return parent && !step->stop ? parent : RoutineFrame{};
}

void RoutineRunner::SetPoll(std::function<bool()> poll) {
    const uint32_t index = Step::current->id.index;
    if (polls_.size() <= index) polls_.resize(slots_.size());
    polls_[index] = std::move(poll);
    slots_[index].polling = true;
}

RoutineSlot& RoutineRunner::Allocate() {
    RoutineSlot* slot;
    if (!free_slots_.empty()) {
        slot = &slots_[free_slots_.back()];
        free_slots_.pop_back();
    } else {
        slot = &slots_.Add();
        generations_.push_back(1);
    }
    slot->in_use = true;
    ++running_count_;
    return *slot;
}

RoutineSlot* RoutineRunner::Live(const RoutineHandle& handle) const {
    if (handle.runner_serial_ != serial_ || !IsLive(handle.index_, handle.generation_))
        return nullptr;
    return &slots_[handle.index_];
}

RoutineRunner::Step* RoutineRunner::RunningStep(uint32_t index) const {
    // Looks through the outer steps too: a routine that started or stopped another one is still on
    // the stack below it. Slot indices repeat between runners, so the step must also belong to
    // this one.
    for (Step* step = Step::current; step; step = step->outer)
        if (step->id.index == index && step->waits == this) return step;
    return nullptr;
}

void RoutineRunner::RunFirstStep(RoutineSlot& slot, uint64_t order) {
    const uint32_t index = slot.index;
    StepScope scope(*this, index, generations_[index], order);
    slot.top.resume();
    if (scope.step.next_frame) FileNextFrame(scope.step, time.frame_count);
    scope.step.id.index = detail::kNoSlot;
    if (scope.step.ended || scope.step.stop) EndStep(index, scope.step);
}

void RoutineRunner::EndStep(uint32_t index, Step& step) {
    // The flags are reset because a phase uses one step for all the routines it resumes. When the
    // outermost frame has returned, FrameEnded has already destroyed the frames and only the slot
    // is left to release; otherwise Kill destroys the remaining chain first.
    const bool ended = step.ended;
    step.ended = step.stop = false;
    if (ended) {
        Release(slots_[index]);
    } else {
        Kill(slots_[index]);
    }
}

void RoutineRunner::StopSlot(RoutineSlot& slot) {
    if (!slot.in_use) return;
    if (Step* running = RunningStep(slot.index)) {
        running->stop = true;  // ended when the running step suspends
        slot.stop_requested = true;
        return;
    }
    Kill(slot);
}

void RoutineRunner::Kill(RoutineSlot& slot) {
    {
        // A stop from a destructor below only marks the routine.
        StepScope scope(*this, slot.index, generations_[slot.index], 0);
        slot.stop_requested = true;
        while (RoutineFrame frame = slot.top) {  // innermost first
            slot.top = frame.promise().parent;
            frame.destroy();
        }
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
    // Unlinking comes first since it reads the object key and owner cleared below. The slot joins
    // the free list only after its poll is dropped, so a routine started by a destructor of the
    // poll's captures cannot take a slot that is still being cleared.
    UnlinkFromObject(slot);
    slot.in_use = false;
    slot.stop_requested = false;
    ++generations_[slot.index];
    slot.top = {};
    slot.owner = nullptr;
    slot.object_key = 0;
    if (slot.polling) polls_[slot.index] = nullptr;
    slot.polling = false;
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
        if (!only_owner || slot.owner == owner) stopping_.emplace_back(index, generations_[index]);
        index = slot.next_on_object;
    }
    const size_t end = stopping_.size();
    for (size_t i = base; i < end; ++i) {
        // Copied out, as a nested gathering may reallocate `stopping_`. Each call owns the entries
        // from its `base` up: if this one holds 0 to 2, a nested one starts at 3 and shrinks the
        // vector back to 3. The check below skips routines that an earlier stop has already ended.
        const auto [index, generation] = stopping_[i];
        if (IsLive(index, generation)) StopSlot(slots_[index]);
    }
    stopping_.resize(base);
}

bool RoutineRunner::PollDone(const RoutineWait& wait) {
    bool done = false;
    bool threw = false;
    bool stopped = false;
    {
        // The poll runs as a step of its own routine, so a poll that stops that routine only marks
        // it, and its function is not destroyed while it executes. The routine is killed below,
        // once the step is over.
        StepScope scope(*this, wait.id.index, wait.id.generation, wait.order());
        try {
            done = polls_[wait.id.index]();
        } catch (...) {
            Log::Exception(std::current_exception());
            threw = true;
        }
        stopped = scope.step.stop;
    }
    if (threw || stopped) {
        if (IsLive(wait.id.index, wait.id.generation)) Kill(slots_[wait.id.index]);
        return false;
    }
    return done;
}

namespace {

bool ByKey(const RoutineWait& a, const RoutineWait& b) {
    return a.key < b.key;
}

}  // namespace

bool RoutineRunner::DueOtherwise(const RoutineWait& wait, int64_t now) {
    switch (wait.kind()) {
        case RoutineWaitKind::Seconds: return now >= wait.due;
        case RoutineWaitKind::Poll:
            if (!PollDone(wait)) return false;
            // Dropped before the routine resumes: its captures are not held through the next step,
            // and clearing it later could wipe a new poll set during that step.
            polls_[wait.id.index] = nullptr;
            slots_[wait.id.index].polling = false;
            return true;
        case RoutineWaitKind::NextFrame:
        case RoutineWaitKind::EndOfFrame:
        case RoutineWaitKind::PhysicsStep: break;
    }
    return true;
}

template <bool kKeepsNextFrame>
void RoutineRunner::RunPhase(RoutineWaitList& waiting, RoutineWaitList& scratch) {
    RW_ASSERT_MAIN_THREAD();
    if (waiting.entries.empty()) return;
    // Waits begun while this phase runs go to `waiting` and are due at a later phase. Two kinds
    // stay in this list instead, kept in place and in order: a wait not yet due, and, in the
    // routine phase, a routine that waits for the next frame again. The waits begun meanwhile
    // are merged in after the pass.
    std::swap(scratch, waiting);
    if (!scratch.sorted) {
        std::sort(scratch.entries.begin(), scratch.entries.end(), ByKey);
        scratch.sorted = true;
    }
    // Nothing files into `scratch` during the pass, and an entry is kept only at or before the
    // one being read: its extent holds.
    RoutineWait* const entries = scratch.entries.data();
    const size_t count = scratch.entries.size();
    size_t kept = 0;
    const int64_t frame = time.frame_count;
    const int64_t now = time.time_us;
    constexpr size_t kAhead = 8;  // frames lie apart from the list: fetch them early
    StepScope scope(*this, detail::kNoSlot, 0, 0);  // the step of each routine resumed below
    Step& step = scope.step;
    auto run = [&](size_t i) __attribute__((always_inline)) {
        const RoutineWait& wait = entries[i];
        if (generations_[wait.id.index] != wait.id.generation) return;  // ended meanwhile
        // The comparison is strict so that a wait begun earlier in the same frame does not resume
        // yet: begun in frame 10, it is kept while `frame` is 10 and resumes in the routine phase
        // of frame 11.
        const bool due =
            wait.kind() == RoutineWaitKind::NextFrame ? frame > wait.due : DueOtherwise(wait, now);
        if (!due) {
            // A poll may have ended its own routine.
            if (IsLive(wait.id.index, wait.id.generation)) entries[kept++] = wait;
            return;
        }
        step.id = wait.id;
        step.order = wait.order();
        wait.frame.resume();  // `wait` may be overwritten from here on; the step holds its id
        if (step.next_frame) {
            if constexpr (kKeepsNextFrame) {
                entries[kept++] = RoutineWait(step.next_frame, frame, step.order,
                                              RoutineWaitKind::NextFrame, step.id);
                step.next_frame = {};
            } else {
                FileNextFrame(step, frame);
            }
        }
        const uint32_t index = step.id.index;
        // The step stays on the chain for the whole pass, so it must stop naming this routine now.
        // Otherwise a later poll that stops this routine would find the step, set its `stop` flag
        // instead of killing the routine, and so end whichever routine is resumed next.
        step.id.index = detail::kNoSlot;
        if (step.ended || step.stop) [[unlikely]]
            EndStep(index, step);
    };
    size_t i = 0;
    // With 10 entries this loop handles 0 and 1 while fetching the frames of 8 and 9; the loop
    // after it handles 2 to 9, where nothing lies far enough ahead to fetch.
    for (; i + kAhead < count; ++i) {
        __builtin_prefetch(entries[i + kAhead].frame.address());
        run(i);
    }
    for (; i < count; ++i)
        run(i);
    scratch.entries.resize(kept);
    MergeKept(waiting, scratch);
}

// Joins the waits kept by a pass with those begun during it. Kept orders 1, 2 and begun 3 are
// simply appended; kept 1, 4 and begun 2, 5 overlap and are merged into 1, 2, 4, 5. Merging needs
// both sides sorted, so begun waits that are out of order are appended and the list is marked for
// sorting.
void RoutineRunner::MergeKept(RoutineWaitList& waiting, RoutineWaitList& kept) {
    const std::vector<RoutineWait>& begun = waiting.entries;
    if (begun.empty()) {
        // The kept entries are the whole list, in order.
    } else if (!waiting.sorted || kept.entries.empty() ||
               kept.entries.back().key <= begun.front().key) {
        kept.entries.insert(kept.entries.end(), begun.begin(), begun.end());
        kept.sorted = waiting.sorted;  // left to the next phase's sort when out of order
    } else {
        merged_.clear();
        std::merge(kept.entries.begin(), kept.entries.end(), begun.begin(), begun.end(),
                   std::back_inserter(merged_), ByKey);
        std::swap(kept.entries, merged_);
    }
    // The joined list becomes the waiting one, and the other vector is emptied but keeps its
    // capacity. RunPhase relies on getting the scratch list back empty and marked sorted, since
    // its swap makes that the list new waits are pushed to, and Push never sets the flag back to
    // true.
    std::swap(waiting, kept);
    kept.entries.clear();
    kept.sorted = true;
}

}  // namespace engine
