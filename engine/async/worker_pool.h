#pragma once
// A small fixed pool of worker threads, started on first use and joined by Shutdown (the task
// scheduler owns one and shuts it down when its World goes away).
// - Jobs are picked up in submission order, by whichever worker is free.
// - A job's exception is written to the exception log; the worker goes on.
// - Jobs must touch no engine object (see main_thread.h); they hand results back through a
//   MainThreadQueue.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // Half the hardware threads, clamped to 2..4.
    static int DefaultThreadCount();

    explicit WorkerPool(int threads = DefaultThreadCount());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Any thread. False (and the job is dropped) after Shutdown.
    bool Submit(std::function<void()> job);
    // Drops the jobs not yet started, waits for the running ones and joins the threads.
    // Main thread (never from one of this pool's workers).
    void Shutdown();

    int threadCount() const { return thread_count_; }
    // Threads started so far (0 until the first Submit).
    size_t startedThreads() const;
    // True when the calling thread is one of this pool's workers.
    bool IsWorkerThread() const;

private:
    void Run();

    const int thread_count_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool shut_down_ = false;
};

}  // namespace engine
