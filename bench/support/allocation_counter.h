#pragma once
// Counts heap allocations made by the whole program (every thread): the bench programs replace
// the global operator new with a counting one (allocation_counter.cpp), so a benchmark can
// report allocations per operation or per frame next to its time.
#include <cstdint>

namespace rwbench {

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

}  // namespace rwbench
