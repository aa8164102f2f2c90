#pragma once
// Storage for the coroutine frames of routines and tasks, in block pools
// (engine/base/block_pool.h): starting a coroutine allocates nothing once the pool is warm, and
// coroutines started together have their frames side by side (the routine and task phases walk
// them in start order).
// Routine frames: main thread only, like routines themselves. Task frames: any thread, since a
// task that has no scheduler ends, and frees its frame, on the thread that completes it; their
// pool is locked (a lock per start and per end, none per resume).
#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

void* AllocateTaskFrame(std::size_t size);
void FreeTaskFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
