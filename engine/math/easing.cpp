/*
 * Maps linear progress to eased progress through one switch over the easing kinds. The switch is
 * entered with progress strictly between 0 and 1, because both ends are answered beforehand;
 * several formulas depend on that, as they miss 0 or 1 slightly. Most In kinds outside the sine
 * and power families are derived by mirroring the Out function. One table of names backs the
 * listing, printing and parsing of kinds.
 */
#include "engine/math/easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the Back family (about 10 %), and its InOut variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Elastic: period of the oscillation in units of t, for the one-sided and the InOut kinds.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Plain repeated multiplication, which suits the small exponents 2 to 5 used here; n = 0 would
// give 1.
float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

// Power family: In = t^n, Out = 1 - (1 - t)^n, InOut joins the two halves.
float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Both halves meet at 0.5. For n = 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 -
// 0.125 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

float OutBounce(float t) {
    // Four parabolic arcs of falling height; the first reaches 1 at t = 1 / 2.75.
    constexpr float k = 7.5625f;
    // k is d squared, which is what makes the first arc end at k * (1 / d)^2 = 1. Change the two
    // together.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Recentres t on the arc's lowest point, midway between 1 / d and 2 / d. At its edges t is
        // 0.5 / d off centre, so k * t * t is 0.25 and the sum with 0.75 is 1.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        // The half width is now 0.25 / d, adding 0.0625 to 0.9375 so the arc again meets its
        // neighbours at 1.
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    // The last arc has half width 0.125 / d and adds 0.015625 at its edges, which brings t = 1 to
    // the value 1.
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The quarter-period shift makes the sine -1 at t = 0, so the result starts at 0. At t = 1 the
// remaining swing is about 0.0005, which Evaluate hides by returning 1 there.
float OutElastic(float t) {
    // Decaying sine that starts at its first crest above 1.
    return std::exp2(-10.0f * t) *
               std::sin((t - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod) +
           1.0f;
}

// At the join s is 0 and phase is -1, so the first formula gives 0.5 and the second -0.5 + 1 =
// 0.5. The growing and decaying exponentials make the swings largest around the middle.
float InOutElastic(float t) {
    const float w = (2.0f * kPi) / kElasticInOutPeriod;
    const float s = 2.0f * t - 1.0f;  // -1 .. 1, the join at 0
    const float phase = std::sin((s - kElasticInOutPeriod / 4.0f) * w);
    if (s < 0.0f) return -0.5f * std::exp2(10.0f * s) * phase;
    return 0.5f * std::exp2(-10.0f * s) * phase + 1.0f;
}

// With u running from -1 to 0, the cubic and square terms cancel the 1 at the start and vanish at
// the end. In between it overshoots: t = 0.5 gives about 1.088.
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}

// The first half is negative while u is below c / (c + 1), which is the pull back before the move.
// Both halves give 0.5 at t = 0.5.
float InOutBack(float t) {
    constexpr float c = kBackInOut;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((c + 1.0f) * u - c);
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((c + 1.0f) * u + c) + 2.0f);
}

// A quarter circle: t = 0.4 gives u = -0.6 and sqrt(0.64) = 0.8. The max keeps a rounding error
// from putting a negative number under the root, which would yield NaN.
float OutCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(std::max(0.0f, 1.0f - u * u));
}

float InOutCirc(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u)));
    }
    const float u = 2.0f - 2.0f * t;
    return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
}

// Approaches its end without reaching it: at t = 1 the formula gives 1 - 2^-10, about 0.999.
float OutExpo(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}

float InOutExpo(float t) {
    if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
    return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

// The In kind of a family from its Out kind.
template <float (*Out)(float)>
float Mirror(float t) {
    // For example, Mirror<OutCirc>(0.6) is 1 - OutCirc(0.4) = 0.2.
    return 1.0f - Out(1.0f - t);
}

// Each half runs OutBounce over its full 0 to 1 range, flipped in the first half, and both meet at
// 0.5 where OutBounce is 0.
float InOutBounce(float t) {
    return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                    : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
}

// Rows follow the declaration order of Ease, which AllEases passes on. A new kind needs a row
// here, a larger array size and a case in Evaluate.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

constexpr std::array<Ease, kNames.size()> MakeAll() {
    std::array<Ease, kNames.size()> all{};
    for (size_t i = 0; i < kNames.size(); ++i)
        all[i] = kNames[i].first;
    return all;
}
// Has static storage, so the span handed out by AllEases does not dangle.
constexpr std::array<Ease, kNames.size()> kAll = MakeAll();

}  // namespace

float Evaluate(Ease ease, float t) {
    // The negated test also sends a NaN t to 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return Mirror<OutExpo>(t);
        case Ease::OutExpo: return OutExpo(t);
        case Ease::InOutExpo: return InOutExpo(t);
        case Ease::InCirc: return Mirror<OutCirc>(t);
        case Ease::OutCirc: return OutCirc(t);
        case Ease::InOutCirc: return InOutCirc(t);
        case Ease::InElastic: return Mirror<OutElastic>(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBack: return Mirror<OutBack>(t);
        case Ease::OutBack: return OutBack(t);
        case Ease::InOutBack: return InOutBack(t);
        case Ease::InBounce: return Mirror<OutBounce>(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOutBounce(t);
    }
    // Reached for a value that is no enumerator; it eases linearly, in line with the "Linear"
    // fallback of ToString.
    return t;
}

std::span<const Ease> AllEases() {
    return kAll;
}

std::string_view ToString(Ease ease) {
    for (const auto& [kind, name] : kNames) {
        if (kind == ease) return name;
    }
    return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [kind, name_of_kind] : kNames) {
        if (name_of_kind == name) return kind;
    }
    return std::nullopt;
}

}  // namespace engine
