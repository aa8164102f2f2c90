#pragma once
// Main-thread identity.
//
// Threading rule of the engine: every engine object, scene, module, singleton, routine and the
// frame-loop state of tasks belong to the main thread (the one that runs World::Step). Worker
// threads touch none of them; the only things they may touch are locked hand-over queues
// (MainThreadQueue, the dispatcher's queue) and data the work item owns outright.
// RW_ASSERT_MAIN_THREAD() checks the rule in debug builds and compiles to nothing in release.
#include <atomic>

namespace engine {

namespace detail {
// A byte of each thread's own: its address tells the threads apart, and reading it is one
// thread-pointer access where asking for the thread id is a library call.
inline constinit thread_local char t_thread_marker = 0;
inline std::atomic<const char*> g_main_thread{nullptr};
bool IsMainThreadUnrecorded();
}  // namespace detail

// True on the main thread. InstallAsyncModules records it; before that, the thread of the
// current World counts (and, with no World at all, every thread does). Inline: every task wait
// asks it.
inline bool IsMainThread() {
    const char* recorded = detail::g_main_thread.load(std::memory_order_acquire);
    if (recorded) return recorded == &detail::t_thread_marker;
    return detail::IsMainThreadUnrecorded();
}
// Records the calling thread as the main thread (InstallAsyncModules does this on the World's
// thread).
void SetMainThread();

namespace detail {
// Writes which check failed and where, then aborts.
[[noreturn]] void MainThreadAssertionFailed(const char* file, int line, const char* function);
}  // namespace detail

}  // namespace engine

#ifdef NDEBUG
#define RW_ASSERT_MAIN_THREAD() ((void)0)
#else
#define RW_ASSERT_MAIN_THREAD() \
    (::engine::IsMainThread()   \
         ? (void)0              \
         : ::engine::detail::MainThreadAssertionFailed(__FILE__, __LINE__, __func__))
#endif
