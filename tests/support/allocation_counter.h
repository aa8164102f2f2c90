#pragma once
// Counts heap allocations made by the whole program (every thread). A program that links the
// rw_allocation_counter library gets a global operator new that counts, so a test or a benchmark
// can tell how many allocations a piece of work made.
//
// ThreadSanitizer's runtime defines the global allocation functions itself, so a build under it
// cannot replace them: there nothing is replaced, kCountsAllocations is false and the count stays
// 0, and a test that counts skips.
#include <cstdint>

#if defined(__SANITIZE_THREAD__)
#define RW_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RW_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef RW_COUNTS_ALLOCATIONS
#define RW_COUNTS_ALLOCATIONS 1
#endif

namespace rwalloc {

inline constexpr bool kCountsAllocations = RW_COUNTS_ALLOCATIONS != 0;

// Allocations since the program started.
uint64_t AllocationCount();

// Allocations made since construction (or the last Restart).
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    void Restart() { start_ = AllocationCount(); }
    uint64_t count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace rwalloc
