/*
 * Runs QorvUpdate on the queued behaviours once a frame. Loop waits for the frame, compacts the
 * queue with PrepareQueue, runs it with UpdateAll and compacts again. The array, its counters and
 * the loop flag sit in one QueueState per world. An entry can point at its behaviour's own slot
 * number, which must be kept right whenever the entry moves.
 */
#include <vector>

#include "core/base/qorv_behavior.h"
#include "core/base/qorv_log.h"
#include "engine/async/task_waits.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior {
namespace {

using ::Qorv::QorvCore::Scripts::Log::QorvLog;

// The queue is static to the class; it lives in the current world so each run starts empty.
struct QueueState {
    std::vector<QorvUpdateEntry> queue =
        std::vector<QorvUpdateEntry>(QorvUpdateLoop::kInitialSlots);
    int32_t count = 0;         // _countInUpdateQueue
    int32_t remove_count = 0;  // _countInUpdateQueueForRemove
    bool loop_started = false;
};

QueueState& Queue() {
    return engine::World::Current().Statics<QueueState>();
}

// Clears a slot, telling its behaviour that it no longer has one.
void ClearSlot(QorvUpdateEntry& entry) {
    // -1 means "no slot"; Forget ignores it as out of range.
    if (entry.slot) *entry.slot = -1;
    entry = QorvUpdateEntry{};
}

}  // namespace

void QorvUpdateLoop::QueueCopyToBiggerArrayIfNeed() {
    auto& s = Queue();
    // Grows while one slot is still spare: with 8 slots, a count of 7 already doubles to 16.
    // Doubling needs kInitialSlots to be above zero.
    if (s.count + 1 < static_cast<int32_t>(s.queue.size())) return;
    s.queue.resize(s.queue.size() * 2);
}

void QorvUpdateLoop::Add(QorvUpdateEntry entry) {
    QueueCopyToBiggerArrayIfNeed();
    auto& s = Queue();
    if (entry.slot) *entry.slot = s.count;
    s.queue[static_cast<size_t>(s.count)] = entry;
    ++s.count;
}

void QorvUpdateLoop::Forget(int32_t slot) {
    auto& s = Queue();
    if (slot < 0 || slot >= s.count) return;
    // Blanks the entry in place and leaves both counters alone, so the slot numbers of the other
    // entries stay valid, even during a running pass.
    s.queue[static_cast<size_t>(slot)] = QorvUpdateEntry{};
}

void QorvUpdateLoop::Remove() {
    ++Queue().remove_count;
}

void QorvUpdateLoop::CancelRemove() {
    auto& s = Queue();
    // Stops at zero, so a cancel with no removal pending does not make the counter negative.
    if (s.remove_count > 0) --s.remove_count;
}

void QorvUpdateLoop::UpdateAll(int32_t index, int32_t count) {
    // Refers to the vector, not its buffer, so it stays valid when Add resizes during the pass.
    // Loop reads the count before the pass, so entries added meanwhile wait for the next one.
    const std::vector<QorvUpdateEntry>& queue = Queue().queue;
    for (int32_t i = index; i < count; ++i) {
        if (i + 8 < count) __builtin_prefetch(queue[static_cast<size_t>(i + 8)].behavior);
        // Read from the current array: an add during the pass may have grown it.
        const QorvUpdateEntry& slot = queue[static_cast<size_t>(i)];
        if (slot.IsNone()) continue;
        IQorvBehaviorUpdate* behavior = slot.behavior;  // `slot` may move during the call
        // Caught per behaviour, so one that throws is logged and the rest still run.
        try {
            behavior->QorvUpdate();
        } catch (const std::exception& e) {
            QorvLog::LogException(e);
        } catch (...) {
            QorvLog::LogException(std::current_exception());
        }
    }
}

// Fills each gap with the last enabled entry, so update order is not kept. With A, x, B, y where x
// and y are disabled and two removals are pending, the scan stops at x, drops y from the tail and
// moves B into slot 1, leaving A, B and no removals pending.
void QorvUpdateLoop::PrepareQueue() {
    auto& s = Queue();
    if (s.remove_count <= 0) return;
    for (int32_t i = 0; s.remove_count > 0 && i < s.count; ++i) {
        if (s.queue[static_cast<size_t>(i)].IsEnabled()) continue;
        // Sweep the tail first.
        while (s.count > 0) {
            auto& last = s.queue[static_cast<size_t>(s.count - 1)];
            if (!last.IsNone() && last.IsEnabled()) break;
            ClearSlot(last);
            --s.count;
            --s.remove_count;
        }
        // False when the sweep has already taken slot i. Otherwise the last entry is enabled and
        // slot i is not, so they are two different slots.
        if (i < s.count) {
            auto& slot = s.queue[static_cast<size_t>(i)];
            auto& last = s.queue[static_cast<size_t>(s.count - 1)];
            ClearSlot(slot);
            slot = last;
            if (slot.slot) *slot.slot = i;
            // Not ClearSlot: this behaviour has just moved to slot i, and ClearSlot would
            // overwrite its new number with -1.
            last = QorvUpdateEntry{};
            --s.count;
            --s.remove_count;
        }
    }
    if (s.remove_count > 0)
        QorvLog::LogError("QorvUpdateLoop", "Not all removed or remove counter wrong");
}

const std::vector<QorvUpdateEntry>& QorvUpdateLoop::UpdateQueue() {
    return Queue().queue;
}
int32_t QorvUpdateLoop::CountInUpdateQueue() {
    return Queue().count;
}
int32_t QorvUpdateLoop::CountInUpdateQueueForRemove() {
    return Queue().remove_count;
}

void QorvUpdateLoop::OnCreated() {
    QorvSingleton::OnCreated();
    auto& s = Queue();
    if (s.loop_started) return;
    // Kept per world rather than per component, so a second instance does not start another loop
    // that would update everything twice a frame.
    s.loop_started = true;
    Loop();
}

engine::FireAndForget QorvUpdateLoop::Loop() {
    auto frames = engine::EveryFrame();
    for (;;) {
        co_await frames.Next();
        PrepareQueue();
        UpdateAll(0, Queue().count);
        // Drops what was removed during the pass; the call before the pass handles removals made
        // between frames.
        PrepareQueue();
    }
}

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior
