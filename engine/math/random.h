#pragma once
// Seedable, deterministic random numbers.
//
// The generator is PCG32 (XSH-RR, 64-bit state) on a fixed stream; every mapping from its 32-bit
// words to results is written here in plain integer and IEEE float arithmetic (no standard
// distributions, whose output differs between standard libraries). The same seed therefore
// gives the same results on every platform, bit for bit.
//
// Every draw takes a fixed number of words whatever its arguments: one for Value, Range(float)
// and Range(int) (an empty int range still takes its word), two per try for InsideUnitCircle and
// three per try for InsideUnitSphere and OnUnitSphere (a try is rejected when the point falls
// outside the disc or ball, about half the time in 3D).
//
// For tests, Scripted(words) replays the given words in a loop instead of generating them, so an
// exact result can be forced: word 0 maps to the low end of a range, 0xFFFFFFFF to the high end.
//
// An instance is a plain value: copying it copies its position in the sequence. Not thread-safe;
// Default() is for the main thread.
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 0;

    explicit Random(uint32_t seed = kDefaultSeed);
    // Replays `words` cyclically. An empty list behaves as Random(kDefaultSeed).
    static Random Scripted(std::vector<uint32_t> words);

    // The process-wide instance that game code draws from; starts at kDefaultSeed. Tests and
    // headless runs call Default().SetSeed(n) to fix the run.
    static Random& Default();

    // Restarts the sequence for `seed` (a scripted instance becomes a generator again).
    void SetSeed(uint32_t seed);
    uint32_t seed() const { return seed_; }

    // The next raw 32-bit word.
    uint32_t NextUInt32();
    // Uniform in the closed range [0, 1].
    float Value();
    // Uniform in the closed range between min and max (either order); min == max gives min.
    float Range(float min, float max);
    // Uniform in [min, maxExclusive); returns min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform point in the unit disc (length <= 1).
    Vec2 InsideUnitCircle();
    // Uniform point in the unit ball (length <= 1).
    Vec3 InsideUnitSphere();
    // Uniform unit-length direction.
    Vec3 OnUnitSphere();

private:
    // Uniform in [0, 1] in double precision, from one word.
    double UnitDouble();
    // Uniform in [-1, 1], from one word.
    float Signed();

    uint64_t state_ = 0;
    uint32_t seed_ = kDefaultSeed;
    std::vector<uint32_t> script_;
    size_t script_next_ = 0;
};

}  // namespace engine
