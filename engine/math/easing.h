#pragma once
// Easing functions for tweens: the usual families (sine, power 2 to 5, exponential, circular,
// elastic, back, bounce), each as In (slow start), Out (slow end) and InOut (slow at both ends,
// half of each, passing 0.5 at t = 0.5).
//
// Evaluate takes progress t in [0, 1] (values outside are clamped) and returns eased progress,
// exactly 0 at t = 0 and exactly 1 at t = 1 for every kind. Back and Elastic leave [0, 1] on the
// way (over- and undershoot); Bounce touches its end value several times. Every In kind mirrors
// its Out kind: In(t) = 1 - Out(1 - t).
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

float Evaluate(Ease ease, float t);

// Every kind, in declaration order.
std::span<const Ease> AllEases();
// The enumerator's name, e.g. "OutQuad".
std::string_view ToString(Ease ease);
// The kind with exactly that name (case-sensitive, as ToString writes it); nullopt otherwise.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
