#pragma once
// Multicast callback list.
// - Handlers run in subscription order over a snapshot taken when the raise starts: a handler
//   added during a raise is not called by it; a handler removed during a raise is skipped if it
//   has not run yet. Raising allocates nothing once the snapshot buffers have grown.
// - Duplicates are allowed. Each Add returns a token; RemoveById removes the *last* handler added
//   with that id (the usual "-=" of a delegate list).
// - A handler's exception ends that raise and propagates to the raiser.
// - Not thread-safe; SyncEvent below adds a lock for lists touched from several threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/nested_buffers.h"

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler, const void* id = nullptr) {
        auto entry = std::make_shared<Entry>(Entry{++next_token_, id, std::move(handler), true});
        entries_.push_back(entry);
        return entry->token;
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    bool Remove(EventToken token) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->token == token) {
                Erase(it);
                return true;
            }
        }
        return false;
    }
    bool RemoveById(const void* id) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->id == id) {
                Erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries_)
            e->live = false;
        entries_.clear();
    }
    bool HasHandlers() const { return !entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        auto lease = Snapshots().Take();
        Snapshot& snapshot = lease.get();
        snapshot.assign(entries_.begin(), entries_.end());
        // Handlers hold what they capture only while they are listed: the snapshot lets go of
        // them when the raise ends, also when a handler throws.
        struct Release {
            Snapshot& snapshot;
            ~Release() { snapshot.clear(); }
        } release{snapshot};
        for (auto& e : snapshot)
            if (e->live) e->handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        const void* id;
        Handler handler;
        bool live;
    };
    using Snapshot = std::vector<std::shared_ptr<Entry>>;
    // The raises under way on this thread, one snapshot per nested raise, kept from raise to
    // raise so that raising allocates nothing once they have grown (SyncEvent raises its copies
    // on any thread).
    static NestedBuffers<Snapshot>& Snapshots() {
        static thread_local NestedBuffers<Snapshot> snapshots;
        return snapshots;
    }
    template <class It>
    void Erase(It reverse_it) {
        (*reverse_it)->live = false;
        entries_.erase(std::next(reverse_it).base());
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    EventToken next_token_ = 0;
};

// The same list with a lock around add, remove and the snapshot; handlers run outside the lock,
// so a handler may add or remove without deadlock.
template <class... Args>
class SyncEvent {
public:
    using Handler = typename Event<Args...>::Handler;
    EventToken Add(Handler handler, const void* id = nullptr) {
        std::lock_guard lock(mutex_);
        return event_.Add(std::move(handler), id);
    }
    bool Remove(EventToken token) {
        std::lock_guard lock(mutex_);
        return event_.Remove(token);
    }
    bool RemoveById(const void* id) {
        std::lock_guard lock(mutex_);
        return event_.RemoveById(id);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        event_.Clear();
    }
    bool HasHandlers() const {
        std::lock_guard lock(mutex_);
        return event_.HasHandlers();
    }
    void Raise(Args... args) const {
        Event<Args...> copy;
        {
            std::lock_guard lock(mutex_);
            copy = event_;
        }
        copy.Raise(std::forward<Args>(args)...);
    }

private:
    mutable std::mutex mutex_;
    Event<Args...> event_;
};

}  // namespace engine
