/*
 * Replaces the global operator new and delete so that heap requests made through them raise one
 * shared atomic counter. The plain and nothrow forms go through one malloc-based helper and the
 * aligned forms through another, so a single free serves every delete overload. AllocationCount
 * reads the running total, which never goes down on delete.
 */
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rwbench {
namespace {

// Relaxed order is enough: the number is only a tally and no other data is published through it.
std::atomic<uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhaustion below, while operator new
    // must return a non-null pointer even for zero bytes.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 100 bytes at
    // alignment 64 become 128.
    size = (size + alignment - 1) / alignment * alignment;
    if (size == 0) size = alignment;
    if (void* p = std::aligned_alloc(alignment, size)) return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace rwbench

void* operator new(std::size_t size) {
    return rwbench::Allocate(size);
}
void* operator new[](std::size_t size) {
    return rwbench::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form reports failure as null, so the helper's bad_alloc must not leave a noexcept
    // function.
    try {
        return rwbench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return rwbench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return rwbench::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return rwbench::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
