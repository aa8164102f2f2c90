/*
 * Holds the main thread's identity in one atomic, so worker threads can ask about it without a
 * lock while it is being recorded.
 */
#include "engine/async/main_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/base/world.h"

namespace engine {
namespace {

std::atomic<std::thread::id> g_main_thread{};

}  // namespace

bool IsMainThread() {
    const std::thread::id recorded = g_main_thread.load(std::memory_order_acquire);
    // A default-constructed id names no thread, so it serves as the mark for "nothing recorded
    // yet".
    if (recorded != std::thread::id()) return recorded == std::this_thread::get_id();
    return !World::HasCurrent() || World::Current().IsMainThread();
}

void SetMainThread(std::thread::id id) {
    g_main_thread.store(id, std::memory_order_release);
}

namespace detail {

void MainThreadAssertionFailed(const char* file, int line, const char* function) {
    std::fprintf(stderr, "%s:%d: %s: main-thread-only code called from another thread\n", file,
                 line, function);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace detail
}  // namespace engine
