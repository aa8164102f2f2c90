/*
 * Checks the generator at two levels: the raw 32-bit words, and the mapping from words to floats,
 * integers and points. Random::Scripted replaces the generator with a fixed list of words, so
 * mapping tests can feed the lowest, middle and top word and expect exact results. Tests that need
 * many samples use fixed seeds, so their statistical bounds pass or fail the same way on each run.
 * How many words a draw takes matters too, since it decides what the following draws see.
 */
#include "engine/math/random.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

// One of each kind of draw, so sequences compare across every mapping.
std::vector<float> MixedDraws(Random& random, int rounds) {
    // Each round adds eight floats: one unit value, one float range, one integer, three sphere and
    // two circle coordinates. A draw that took a different number of words would shift the values
    // after it and show up in the comparison.
    std::vector<float> out;
    for (int i = 0; i < rounds; ++i) {
        out.push_back(random.Value());
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        const Vec3 s = random.InsideUnitSphere();
        out.insert(out.end(), {s.x, s.y, s.z});
        const Vec2 c = random.InsideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
    }
    return out;
}

TEST(RandomTest, GeneratorIsStandardPcg32) {
    // PCG32 on stream 54 with state seed 42: the algorithm's published reference output.
    Random random(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                              0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t word : expected)
        EXPECT_EQ(random.NextUInt32(), word);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(1234), b(1234), other(1235);
    const auto first = MixedDraws(a, 50);
    EXPECT_EQ(first, MixedDraws(b, 50));
    EXPECT_NE(first, MixedDraws(other, 50));

    // SetSeed starts over from the beginning, although 50 rounds were already drawn from this
    // object.
    a.SetSeed(1234);
    EXPECT_EQ(MixedDraws(a, 50), first);
    EXPECT_EQ(a.seed(), 1234u);

    // A copy carries on from the same place.
    Random copy = a;
    // The copy and the original advance separately, so the order in which the two arguments are
    // evaluated does not matter.
    EXPECT_EQ(MixedDraws(copy, 10), MixedDraws(a, 10));
}

TEST(RandomTest, DefaultInstanceIsReseedable) {
    // Default() hands out one shared object, and this test leaves it reseeded and advanced. Code
    // that needs a known sequence from it must seed it first.
    Random::Default().SetSeed(99);
    Random reference(99);
    EXPECT_EQ(MixedDraws(Random::Default(), 20), MixedDraws(reference, 20));
    EXPECT_EQ(&Random::Default(), &Random::Default());
}

struct WordCase {
    uint32_t word;
    float value;
};

TEST(RandomTest, WordsMapToTheClosedUnitRange) {
    // The divisor is 2^32 - 1, so the top word gives exactly 1. The middle word gives a hair over
    // 0.5, which rounds to 0.5 in float.
    const std::vector<WordCase> cases = {
        {0u, 0.0f}, {0xFFFFFFFFu, 1.0f}, {0x80000000u, 0.5f}, {0x40000000u, 0.25f}};
    for (const auto& c : cases) {
        Random random = Random::Scripted({c.word});
        EXPECT_EQ(random.Value(), c.value) << std::hex << c.word;
    }
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    // The script repeats, so successive calls alternate between the lowest and the top word, and
    // each pair of checks reads one bound and then the other. Adding or removing a draw would swap
    // them.
    Random random = Random::Scripted({0u, 0xFFFFFFFFu});
    EXPECT_EQ(random.Range(2.5f, 7.25f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, 7.25f), 7.25f);
    EXPECT_EQ(random.Range(-0.3f, 0.1f), -0.3f);
    EXPECT_EQ(random.Range(-0.3f, 0.1f), 0.1f);
    // Reversed bounds are the same closed range.
    EXPECT_EQ(random.Range(7.0f, 2.0f), 7.0f);
    EXPECT_EQ(random.Range(7.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);

    Random seeded(7);
    for (int i = 0; i < 10000; ++i) {
        const float f = seeded.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

struct IntCase {
    int min, maxExclusive;
    uint32_t word;
    int expected;
};

TEST(RandomTest, IntRangeIsHalfOpen) {
    // The results match min + floor(word * span / 2^32). For a span of 10, 0x19999999 * 10 is
    // 4294967290, just under 2^32, and gives 0; the next word gives 4294967300 and so 1. The span
    // from INT_MIN to INT_MAX is 2^32 - 1, too large for a signed int.
    const std::vector<IntCase> cases = {
        {0, 10, 0u, 0},
        {0, 10, 0xFFFFFFFFu, 9},  // the top word stays below the exclusive bound
        {0, 10, 0x80000000u, 5},
        {0, 10, 0x19999999u, 0},  // just below a tenth
        {0, 10, 0x1999999Au, 1},  // just at a tenth
        {-3, 3, 0u, -3},
        {-3, 3, 0xFFFFFFFFu, 2},
        {INT_MIN, INT_MAX, 0u, INT_MIN},  // the widest span does not overflow
        {INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MAX - 1},
    };
    for (const auto& c : cases) {
        Random random = Random::Scripted({c.word});
        EXPECT_EQ(random.Range(c.min, c.maxExclusive), c.expected)
            << "[" << c.min << ", " << c.maxExclusive << ") word " << std::hex << c.word;
    }
}

TEST(RandomTest, EmptyIntRangeReturnsMinAndStillTakesItsWord) {
    const std::vector<std::pair<int, int>> empty = {{5, 5}, {5, 3}, {-2, -7}, {0, INT_MIN}};
    for (const auto& [min, max] : empty) {
        // The two words differ so the second check can tell them apart: had the empty range taken
        // nothing, the next read would return 0xFFFFFFFF.
        Random random = Random::Scripted({0xFFFFFFFFu, 0u});
        EXPECT_EQ(random.Range(min, max), min);
        EXPECT_EQ(random.NextUInt32(), 0u) << "the empty draw consumed one word";
    }
}

TEST(RandomTest, IntRangeCoversEveryValueEvenly) {
    Random random(2024);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int v = random.Range(0, 6);
        // These must be ASSERTs, because v indexes counts just below.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[static_cast<size_t>(v)];
    }
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 91,
    // so the margin is wide.
    for (int count : counts)
        EXPECT_NEAR(count, draws / 6, draws / 6 / 10);
}

TEST(RandomTest, PointsStayInsideTheirShapes) {
    Random random(5);
    Vec3 sphereSum(0.0f);
    Vec2 circleSum(0.0f);
    float longest = 0.0f;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const Vec3 s = random.InsideUnitSphere();
        ASSERT_LE(glm::length(s), 1.0f);
        longest = std::max(longest, glm::length(s));
        sphereSum += s;
        const Vec2 c = random.InsideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f);
        circleSum += c;
        ASSERT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
    }
    // About 3 percent of a ball's volume lies beyond radius 0.99, so 20000 points should reach it;
    // points bunched near the centre would not. The averages below catch a lean to one side.
    EXPECT_GT(longest, 0.99f);
    EXPECT_LT(glm::length(sphereSum / static_cast<float>(draws)), 0.02f);
    EXPECT_LT(glm::length(circleSum / static_cast<float>(draws)), 0.02f);
}

TEST(RandomTest, ScriptedPointsMapWordsToCoordinates) {
    // Each coordinate is 2 * word / (2^32 - 1) - 1: word 0 gives -1, the top word +1.
    Random centre = Random::Scripted({0x80000000u});
    const Vec3 c = centre.InsideUnitSphere();
    EXPECT_NEAR(glm::length(c), 0.0f, 1e-6f);

    // Words go to x, y and z in that order, so only y gets the top word. The point lies on the
    // surface, which has to count as inside.
    Random axis = Random::Scripted({0x80000000u, 0xFFFFFFFFu, 0x80000000u});
    const Vec3 up = axis.InsideUnitSphere();
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);

    // A script that never lands inside still ends, inside the ball.
    Random corner = Random::Scripted({0xFFFFFFFFu});
    // Each coordinate is +1, at distance sqrt(3) in the ball and sqrt(2) in the circle, so
    // redrawing until a point fits would never finish.
    EXPECT_LE(glm::length(corner.InsideUnitSphere()), 1.0f);
    EXPECT_LE(glm::length(corner.InsideUnitCircle()), 1.0f);
    EXPECT_NEAR(glm::length(corner.OnUnitSphere()), 1.0f, 1e-5f);
    Random zero = Random::Scripted({0x80000000u});
    // These words give a point almost at the centre, with no usable direction to normalise, yet
    // the result must have unit length.
    EXPECT_NEAR(glm::length(zero.OnUnitSphere()), 1.0f, 1e-5f);
}

TEST(RandomTest, ReseedingEndsAScript) {
    Random random = Random::Scripted({1u, 2u});
    EXPECT_EQ(random.NextUInt32(), 1u);
    EXPECT_EQ(random.NextUInt32(), 2u);
    // After its last word, the script starts again from the first.
    EXPECT_EQ(random.NextUInt32(), 1u);
    random.SetSeed(42);
    EXPECT_EQ(random.NextUInt32(), 0xa15c02b7u);
    Random empty = Random::Scripted({});
    Random reference;
    // An empty script has no words to repeat, so it behaves like a default-constructed generator.
    EXPECT_EQ(empty.NextUInt32(), reference.NextUInt32());
}

}  // namespace
