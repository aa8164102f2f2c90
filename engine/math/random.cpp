#include "engine/math/random.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
// Fixed stream selector; the increment must be odd.
constexpr uint64_t kIncrement = (54ull << 1u) | 1u;
// A draw that keeps missing the disc or ball gives up after this many tries and pulls its last
// point onto the boundary, so a script of outside points cannot loop forever.
constexpr int kMaxTries = 32;

// Every rejected point is at least unit length; shrinking it a little past the boundary keeps
// the promise "length <= 1" through rounding.
template <typename V>
V PullInside(const V& p) {
    return p * (0.9999f / glm::length(p));
}

uint64_t Step(uint64_t state) {
    return state * kMultiplier + kIncrement;
}

uint32_t Output(uint64_t state) {
    const auto xorshifted = static_cast<uint32_t>(((state >> 18u) ^ state) >> 27u);
    const auto rotation = static_cast<uint32_t>(state >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

Random::Random(uint32_t seed) {
    SetSeed(seed);
}

Random Random::Scripted(std::vector<uint32_t> words) {
    Random random;
    random.script_ = std::move(words);
    return random;
}

Random& Random::Default() {
    static Random instance(kDefaultSeed);
    return instance;
}

void Random::SetSeed(uint32_t seed) {
    seed_ = seed;
    script_.clear();
    script_next_ = 0;
    state_ = Step(0);
    state_ += seed;
    state_ = Step(state_);
}

uint32_t Random::NextUInt32() {
    if (!script_.empty()) {
        const uint32_t word = script_[script_next_];
        script_next_ = (script_next_ + 1) % script_.size();
        return word;
    }
    const uint64_t old = state_;
    state_ = Step(old);
    return Output(old);
}

double Random::UnitDouble() {
    return static_cast<double>(NextUInt32()) / 4294967295.0;
}

float Random::Signed() {
    return static_cast<float>(2.0 * UnitDouble() - 1.0);
}

float Random::Value() {
    return static_cast<float>(UnitDouble());
}

float Random::Range(float min, float max) {
    const double t = UnitDouble();
    // This form is exact at both ends: t = 0 gives min and t = 1 gives max.
    return static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t);
}

int Random::Range(int min, int maxExclusive) {
    const uint32_t word = NextUInt32();
    if (maxExclusive <= min) return min;
    // Multiply-shift maps the word onto [0, span) monotonically; the bias is below
    // span / 2^32, far under anything a game can observe.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const auto offset = static_cast<int64_t>((static_cast<uint64_t>(word) * span) >> 32u);
    return static_cast<int>(min + offset);
}

Vec2 Random::InsideUnitCircle() {
    Vec2 p(0.0f);
    for (int i = 0; i < kMaxTries; ++i) {
        p.x = Signed();
        p.y = Signed();
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return PullInside(p);
}

Vec3 Random::InsideUnitSphere() {
    Vec3 p(0.0f);
    for (int i = 0; i < kMaxTries; ++i) {
        p.x = Signed();
        p.y = Signed();
        p.z = Signed();
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return PullInside(p);
}

Vec3 Random::OnUnitSphere() {
    Vec3 p(0.0f);
    for (int i = 0; i < kMaxTries; ++i) {
        p.x = Signed();
        p.y = Signed();
        p.z = Signed();
        const float len2 = glm::dot(p, p);
        // Points very near the centre are rejected too: their direction is all rounding.
        if (len2 <= 1.0f && len2 >= 1e-4f) return p / std::sqrt(len2);
    }
    const float length = glm::length(p);
    return length > 0.0f ? p / length : Vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace engine
