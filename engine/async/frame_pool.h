#pragma once
// Storage for the coroutine frames of routines. Frames are carved from blocks by size class and
// go back to a free list of their class when they end, so starting a routine allocates nothing
// once the pool is warm, and routines started together have their frames side by side (the
// routine phase walks them in start order). Frames above the largest class use the heap, and so
// does every frame in builds with AddressSanitizer.
// Main thread only, like routines themselves.
#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
