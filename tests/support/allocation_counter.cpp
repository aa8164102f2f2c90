/*
 * Counts heap allocations by replacing the global new and delete operators when
 * RW_COUNTS_ALLOCATIONS is set; otherwise the counter stays at zero. The forms of new lead to two
 * helpers that count and then allocate, and the forms of delete simply free. Frees are not
 * subtracted, so a caller compares two readings of AllocationCount to learn how many requests lie
 * between them.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rwalloc {
namespace {

// Relaxed order is enough because the number guards no other data.
std::atomic<uint64_t> g_allocations{0};

}  // namespace

uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace rwalloc

#if RW_COUNTS_ALLOCATIONS
namespace {

// Counts the request before trying it, so failures count too. Size 0 becomes 1, since malloc(0)
// may return null, which would look like a failure.
void* Allocate(std::size_t size) {
    rwalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    rwalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc expects a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16
    // = 32. Zero stays zero and is replaced by one full alignment unit below.
    size = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, size ? size : alignment)) return p;
    throw std::bad_alloc();
}

// Turns the bad_alloc of the helpers into the null that the nothrow forms must return.
template <class F>
void* NoThrow(F&& allocate) noexcept {
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}
// free accepts blocks from both malloc and aligned_alloc, so the delete forms need no size or
// alignment.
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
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
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
