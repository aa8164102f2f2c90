#pragma once
// A booted world for benchmarks: an empty first scene "Main" and the chosen engine modules. One
// is current at a time; make it in the benchmark body, outside the timed loop.
#include <memory>

#include "engine/base/world.h"

namespace rwbench {

enum class Modules {
    None,     // the bare frame loop: lifecycle and per-frame calls only
    Async,    // plus the task scheduler and the routine runner
    Default,  // every engine module, as the game runs
};

class BenchWorld {
public:
    explicit BenchWorld(Modules modules = Modules::Default);
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    engine::World& world() { return *world_; }
    // One 60 Hz frame.
    void Frame() { world_->Step(kFrameUs); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    static constexpr int64_t kFrameUs = 16667;

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace rwbench
