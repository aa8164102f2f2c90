/*
 * Records the calling thread as the main thread, then gives the World a task scheduler and a
 * routine runner, building each one only when the World has none yet.
 */
#include "engine/async/async_modules.h"

#include <cassert>
#include <memory>

#include "engine/async/main_thread.h"
#include "engine/async/routine_runner.h"
#include "engine/async/task_scheduler.h"

namespace engine {

void InstallAsyncModules(World& world) {
    assert(world.IsMainThread() && "InstallAsyncModules must run on the World's thread");
    SetMainThread();
    if (!world.FindModule<TaskScheduler>())
        world.InstallModule(std::make_unique<TaskScheduler>(world));
    if (!world.FindModule<RoutineRunner>())
        world.InstallModule(std::make_unique<RoutineRunner>(world));
}

}  // namespace engine
