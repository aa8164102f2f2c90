/*
 * Samples the easing curves through Evaluate and checks their shape first, then pins the formulas
 * with a table of worked values. The end-point, monotonic and name tests loop over
 * engine::AllEases(), so a kind that appears there is picked up by them, and IsMonotonic decides
 * whether it also has to rise steadily. The family table and the known values are written by hand
 * and need their own rows. The tests keep no state between them.
 */
#include "engine/math/easing.h"

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Evaluate;

// Elastic, back and bounce kinds turn back on the way, so they are listed as exceptions. A kind
// missing from the switch falls to the default and is held to the strict rising check.
bool IsMonotonic(Ease e) {
    switch (e) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::InBounce:
        case Ease::OutBounce:
        case Ease::InOutBounce: return false;
        default: return true;
    }
}

TEST(EasingTest, EveryKindRunsFromZeroToOne) {
    // 31 is Linear plus ten families of In, Out and InOut. The count has to change together with
    // the set of kinds.
    ASSERT_EQ(engine::AllEases().size(), 31u);
    for (Ease e : engine::AllEases()) {
        SCOPED_TRACE(std::string(engine::ToString(e)));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Input outside [0, 1] is clamped, so -0.5 gives the start value and 3 the end value, both
        // exactly.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f);
        // No jump at the ends beyond the exponential family's 2^-10.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 2e-3f);
        // The tolerance also has to cover the circular curves, which are vertical at one end:
        // sqrt(1 - (1 - 1e-6)^2) is about 0.0014.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
    }
}

TEST(EasingTest, MonotonicKindsNeverTurnBack) {
    for (Ease e : engine::AllEases()) {
        if (!IsMonotonic(e)) continue;
        SCOPED_TRACE(std::string(engine::ToString(e)));
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
            // ASSERT stops at the first bad sample; EXPECT could report up to a thousand for one
            // curve.
            ASSERT_GE(v, previous) << "at " << i;
            ASSERT_LE(v, 1.0f);
            previous = v;
        }
    }
}

TEST(EasingTest, NonMonotonicKindsOvershootOrBounce) {
    auto extremes = [](Ease e) {
        // Starts inverted, lowest at 1 and highest at 0, so the samples at t = 0 and t = 1 already
        // widen it to the full unit range.
        std::pair<float, float> r{1.0f, 0.0f};
        for (int i = 0; i <= 1000; ++i) {
            const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
            r.first = std::min(r.first, v);
            r.second = std::max(r.second, v);
        }
        return r;
    };
    EXPECT_LT(extremes(Ease::InBack).first, -0.05f);
    EXPECT_GT(extremes(Ease::OutBack).second, 1.05f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.2f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.2f);
    // The bounce reaches its end value at t = 1 / 2.75, then dips back before settling.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    // 0.5 lies past the first touch at about 0.364, inside the dip, where the curve is at
    // 0.765625.
    EXPECT_LT(Evaluate(Ease::OutBounce, 0.5f), 0.8f);
    EXPECT_LE(extremes(Ease::OutBounce).second, 1.0f + 1e-5f);
}

TEST(EasingTest, InMirrorsOutAndInOutIsSymmetric) {
    const std::vector<std::array<Ease, 3>> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    // The names bind by position, so each row must keep the order In, Out, InOut.
    for (const auto& [in, out, inOut] : families) {
        SCOPED_TRACE(std::string(engine::ToString(inOut)));
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            // Out is In turned half round: InQuad(0.25) = 0.0625 and OutQuad(0.75) = 0.9375, which
            // add up to 1.
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(Evaluate(inOut, t), 1.0f - Evaluate(inOut, 1.0f - t), 1e-5f) << t;
            // InOut is In squeezed into the first half (elastic and back retune their shape).
            const bool retuned = inOut == Ease::InOutElastic || inOut == Ease::InOutBack;
            // InOutBack(0.25) is about -0.0997, while half of InBack(0.5) is about -0.0438, so the
            // halving rule cannot hold for the retuned pair.
            if (t < 0.5f && !retuned) {
                EXPECT_NEAR(Evaluate(inOut, t), 0.5f * Evaluate(in, 2.0f * t), 1e-5f) << t;
            }
        }
    }
}

struct KnownValue {
    Ease ease;
    float t, expected;
};

TEST(EasingTest, KnownValues) {
    // Expected values come from the closed forms, for example InExpo(0.5) = 2^-5 = 0.03125 and
    // InSine(0.5) = 1 - cos(45 degrees) = 0.29289322.
    const std::vector<KnownValue> cases = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.13397460f},   {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::InOutBack, 0.25f, -0.09968184f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.25f, 0.01196944f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << engine::ToString(c.ease) << " at " << c.t;
    }
}

TEST(EasingTest, NamesRoundTripAndUnknownNamesAreRefused) {
    std::set<std::string> names;
    for (Ease e : engine::AllEases()) {
        const std::string_view name = engine::ToString(e);
        EXPECT_EQ(engine::ParseEase(name), e) << name;
        names.emplace(name);
    }
    // The set drops duplicates, so equal sizes mean that no two kinds share a name.
    EXPECT_EQ(names.size(), engine::AllEases().size());
    EXPECT_EQ(engine::ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(engine::ParseEase("InBounce"), Ease::InBounce);
    // Parsing needs the whole name in its exact case: a trailing space, an extra letter or a
    // family without its direction is refused.
    for (const char* bad : {"", "outquad", "OutQuad ", "Flash", "InOutSines", "Quad"}) {
        EXPECT_FALSE(engine::ParseEase(bad).has_value()) << "'" << bad << "'";
    }
}

}  // namespace
