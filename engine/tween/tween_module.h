#pragma once
// The frame-loop module that owns and plays tweens (see tween.h for the semantics). It plays in
// OnAnimate (frame phase 9), installed before the animation and feedback modules, and drops the
// tweens of destroyed objects and components (OnObjectDestroyed / OnComponentDestroyed)
// without running their callbacks.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/base/module.h"
#include "engine/math/random.h"
#include "engine/tween/tween_core.h"

namespace engine {

class World;

class TweenModule final : public EngineModule {
public:
    // The current world's module; none when it is not installed.
    static TweenModule* Current();

    // Takes a new top-level tween and returns its handle.
    TweenHandle Add(std::unique_ptr<tween_detail::TweenCore> tween);
    // The live tween with that id (nested ones included); none once gone.
    tween_detail::TweenCore* Find(uint64_t id) const;

    void Kill(uint64_t id, bool complete);
    int KillAll(const void* target, bool complete);
    // Moves the top-level, not yet played tween `child` into `sequence` at `at` seconds; false
    // (with a warning naming `op`) when it cannot be nested.
    bool Nest(tween_detail::SequenceCore& sequence, uint64_t child, double at, const char* op);

    // Top-level tweens alive (playing, waiting or paused), and started since the module began.
    size_t activeCount() const;
    uint64_t startedCount() const { return started_; }
    // The source of shake offsets; seed it for a repeatable run.
    Random& random() { return random_; }

    void OnAnimate() override;
    void OnObjectDestroyed(Object& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    // Marks a top-level tween killed and forgets its ids; memory is freed when no tween code
    // is running (a callback may be running inside it).
    void Remove(tween_detail::TweenCore& tween);
    void Complete(tween_detail::TweenCore& tween);
    void DropTweensOf(const EngineObject& gone);
    void Compact();

    std::vector<std::unique_ptr<tween_detail::TweenCore>> tweens_;  // top level; null once moved
    std::unordered_map<
        uint64_t, tween_detail::TweenCore*, std::hash<uint64_t>, std::equal_to<uint64_t>,
        detail::MainThreadAllocator<std::pair<const uint64_t, tween_detail::TweenCore*>>>
        by_id_;
    Random random_;
    int busy_ = 0;
    uint64_t started_ = 0;
};

// Installs the module once (later calls do nothing). Install it before the animation and
// feedback modules.
void InstallTweenModule(World& world);

}  // namespace engine
