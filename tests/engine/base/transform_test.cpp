/*
 * Checks how transforms combine local values through parents, what reparenting keeps or refuses,
 * and how Euler angles convert to quaternions and back. Positions, scales and directions are
 * compared through Near, since rotations in float arithmetic rarely give exact results. Two
 * parameter tables hold the cases for reparenting and for Euler angles, each with its expected
 * vectors worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/base/euler.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

// True only if x, y and z each differ by less than eps; one component out of range is enough to
// fail.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class TransformTest : public rwtest::EngineTest {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto* p = engine::Object::Create("P");
    auto* c = engine::Object::Create("C");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetParent(&p->transform(), false);
    // The parent's scale turns (0, 0, 1) into (0, 0, 2), its rotation turns that into (2, 0, 0),
    // and its position moves it to (12, 0, 0).
    c->transform().SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about y takes +z to +x (left-handed, y up).
    EXPECT_TRUE(Near(c->transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Near(c->transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(c->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 0}));
    // The same steps undone: (12, 0, 0) less the parent's position is (2, 0, 0), turned back it is
    // (0, 0, 2), and divided by the scale it is (0, 0, 1).
    EXPECT_TRUE(Near(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
}

// The parent stands at x = 5 and the child at (1, 1, 1). Keeping the world place gives local x = 1
// - 5 = -4; keeping the local place gives world x = 5 + 1 = 6.
struct ReparentCase {
    bool keep_world;
    glm::vec3 expected_local;
    glm::vec3 expected_world;
};

class ReparentTable : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTable, KeepsWorldOrLocalPlacement) {
    auto* p = engine::Object::Create("P");
    p->transform().SetPosition({5, 0, 0});
    auto* c = engine::Object::Create("C");
    c->transform().SetPosition({1, 1, 1});
    c->transform().SetParent(&p->transform(), GetParam().keep_world);
    EXPECT_TRUE(Near(c->transform().localPosition(), GetParam().expected_local));
    EXPECT_TRUE(Near(c->transform().position(), GetParam().expected_world));
}

INSTANTIATE_TEST_SUITE_P(Transform, ReparentTable,
                         ::testing::Values(ReparentCase{true, {-4, 1, 1}, {1, 1, 1}},
                                           ReparentCase{false, {1, 1, 1}, {6, 1, 1}}),
                         [](const auto& info) {
                             return rwtest::CaseName(info.param.keep_world ? "keeps world"
                                                                           : "keeps local");
                         });

TEST_F(TransformTest, ParentingUnderDescendantIsRefused) {
    auto* p = engine::Object::Create("P");
    auto* c = engine::Object::Create("C");
    c->transform().SetParent(&p->transform());
    // Accepting this would close a cycle of parents. The call must leave p without a parent and
    // log an error.
    p->transform().SetParent(&c->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, ChildOfPersistentObjectIsPersistent) {
    BootEmptyScenes({"S"});
    auto* p = engine::Object::Create("P");
    world().MakePersistent(*p);
    auto* c = engine::Object::Create("C");
    // Being created after a persistent object changes nothing; only the parent link below makes c
    // persistent.
    EXPECT_FALSE(c->isPersistent());
    c->transform().SetParent(&p->transform());
    EXPECT_TRUE(c->isPersistent());
    EXPECT_EQ(p->transform().Find("C"), &c->transform());
}

// Angles are in degrees about x, y and z; forward is the direction in which the rotation turns +z.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
};

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, RoundTripsAndTurnsForwardAsDocumented) {
    const glm::quat q = engine::EulerDegreesToQuat(GetParam().euler);
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), GetParam().forward));
    // The round trip is compared as rotations, not as angles, since different angles can describe
    // one rotation. A quaternion and its negative also mean the same rotation, hence the absolute
    // value of the dot product.
    const glm::quat back = engine::EulerDegreesToQuat(engine::QuatToEulerDegrees(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
}

// For (30, 45, 60) forward is (cos 30 * sin 45, -sin 30, cos 30 * cos 45), about (0.6124, -0.5,
// 0.6124). The z angle has no effect, because turning about z leaves +z where it is.
INSTANTIATE_TEST_SUITE_P(Euler, EulerTable,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}},
                                           EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, -1, 0}},
                                           EulerCase{{-90, 0, 0}, {0, 1, 0}},
                                           EulerCase{{30, 45, 60}, {0.6124f, -0.5f, 0.6124f}},
                                           EulerCase{{0, 180, 0}, {0, 0, -1}}),
                         [](const auto& info) {
                             const auto& e = info.param.euler;
                             return rwtest::CaseName(e.x, e.y, e.z);
                         });

}  // namespace
