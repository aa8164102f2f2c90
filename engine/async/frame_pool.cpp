#include "engine/async/frame_pool.h"

#include <mutex>

#include "engine/base/block_pool.h"

namespace engine::detail {
namespace {

struct LockedBlockPool {
    std::mutex mutex;
    BlockPool pool;
};

// Never destroyed: a frame may still be handed back while other statics are torn down. Routine
// frames have a pool of their own, so the frames of routines started together stay side by side.
BlockPool& RoutinePool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

LockedBlockPool& TaskPool() {
    static LockedBlockPool* pool = new LockedBlockPool;
    return *pool;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    return RoutinePool().Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    RoutinePool().Free(frame, size);
}

void* AllocateTaskFrame(std::size_t size) {
    LockedBlockPool& tasks = TaskPool();
    std::lock_guard lock(tasks.mutex);
    return tasks.pool.Allocate(size);
}

void FreeTaskFrame(void* frame, std::size_t size) noexcept {
    LockedBlockPool& tasks = TaskPool();
    std::lock_guard lock(tasks.mutex);
    tasks.pool.Free(frame, size);
}

}  // namespace engine::detail
