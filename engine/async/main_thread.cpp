/*
 * Identifies the main thread by the address of its thread-local byte: storing that address records
 * the thread, and until then the current World's own check decides, or every thread passes.
 */
#include "engine/async/main_thread.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/world.h"

namespace engine {

void SetMainThread() {
    detail::g_main_thread.store(&detail::t_thread_marker, std::memory_order_release);
}

namespace detail {

bool IsMainThreadUnrecorded() {
    return !World::HasCurrent() || World::Current().IsMainThread();
}

void MainThreadAssertionFailed(const char* file, int line, const char* function) {
    std::fprintf(stderr, "%s:%d: %s: main-thread-only code called from another thread\n", file,
                 line, function);
    std::fflush(stderr);
    std::abort();
}

}  // namespace detail
}  // namespace engine
