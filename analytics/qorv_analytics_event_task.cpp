#include <functional>
#include <utility>

#include "analytics/qorv_analytics.h"
#include "engine/async/task.h"
#include "engine/async/task_scheduler.h"
#include "engine/async/task_waits.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {
namespace {

// The body runs inside the starting call; a fault ends the coroutine and, being fire-and-forget,
// goes straight to the unobserved-exception hook. The closing yield needs the frame loop's task
// scheduler; a world without one (no async modules installed) ends the task at once instead of
// faulting it after a successful send.
engine::FireAndForget EventTask(std::function<void()> send) {
    send();
    if (engine::TaskScheduler::Current()) co_await engine::Yield();
}

}  // namespace

void QorvAnalytics::RunEventTask(std::function<void()> send) {
    EventTask(std::move(send));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
