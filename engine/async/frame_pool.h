#pragma once
// Storage for the coroutine frames of routines and tasks. Frames are carved from blocks by size
// class and go back to a free list of their class when they end, so starting a coroutine
// allocates nothing once the pool is warm, and coroutines started together have their frames
// side by side (the routine and task phases walk them in start order). Frames above the largest
// class use the heap, and so does every frame in builds with AddressSanitizer.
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
