/*
 * Jobs run on a fixed set of threads sharing one deque guarded by mutex_. Submit appends a job and
 * wakes a worker; each worker loops in Run, sleeping on wake_ until a job arrives or shut_down_ is
 * set. Shutdown is final, and a repeated call, such as the destructor's, returns at once.
 */
#include "engine/async/worker_pool.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"

namespace engine {
namespace {

thread_local const WorkerPool* t_current_pool = nullptr;

}  // namespace

int WorkerPool::DefaultThreadCount() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0, which gives 2 here; 6 gives 3 and 16 gives 4.
    return std::clamp(hardware / 2, 2, 4);
}

WorkerPool::WorkerPool(int threads) : thread_count_(std::clamp(threads, 1, 16)) {}

WorkerPool::~WorkerPool() {
    Shutdown();
}

bool WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (!shut_down_) {
            if (threads_.empty())
                for (int i = 0; i < thread_count_; ++i)
                    threads_.emplace_back([this] { Run(); });
            jobs_.push_back(std::move(job));
            wake_.notify_one();
            return true;
        }
    }
    return false;
}

void WorkerPool::Shutdown() {
    // Both containers are emptied into locals so that joining and destroying dropped jobs happen
    // without the lock, which workers need in order to see shut_down_ and exit.
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        if (shut_down_) return;
        shut_down_ = true;
        dropped.swap(jobs_);
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : threads)
        t.join();
}

size_t WorkerPool::startedThreads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

bool WorkerPool::IsWorkerThread() const {
    return t_current_pool == this;
}

void WorkerPool::Run() {
    t_current_pool = this;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return shut_down_ || !jobs_.empty(); });
            // Tested before taking a job, so jobs left in the deque cannot delay the join.
            if (shut_down_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace engine
