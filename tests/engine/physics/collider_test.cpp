/*
 * Checks how colliders turn their own sizes and their object's transform into world bounds, and
 * when they take part in physics at all. A table test covers scaling for spheres, boxes and
 * capsules below a scaled parent. Single tests then cover rotation, degenerate shapes, refused
 * values, instantiated copies and a physics module installed after the colliders. Overlap queries
 * serve as the outside view of whether a collider is registered.
 */
#include <cmath>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Aabb;

class ColliderTest : public rwtest::PhysicsTest {};

// Compares both corners axis by axis, so a failure tells which side of which axis is off.
void ExpectBounds(const Aabb& b, const glm::vec3& min, const glm::vec3& max) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], min[i], 1e-5f) << "min axis " << i;
        EXPECT_NEAR(b.max[i], max[i], 1e-5f) << "max axis " << i;
    }
}

// One row of the scaling table. The add function attaches the collider to the given object and
// returns it; scale is the world scale the object ends up with, and min and max are world corners
// around x = 10, where the object sits.
struct ScaleCase {
    const char* name;
    std::function<engine::Collider*(engine::Object*)> add;
    glm::vec3 scale;
    glm::vec3 min;
    glm::vec3 max;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaleTable : public ColliderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTable, WorldBoundsFollowTheLossyScale) {
    auto* parent = Make("Parent", {10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* o = Make("Shape");
    // Passing false keeps the local pose, so the shape lands on the parent at x = 10 instead of
    // staying at the world origin.
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalScale(GetParam().scale * 0.5f);  // the parent doubles it back
    ExpectBounds(GetParam().add(o)->bounds(), GetParam().min, GetParam().max);
}

// A sphere scales by the largest component regardless of sign: (1, 3, -2) turns radius 1 into 3.
// The last argument makes the case name part of the test name, so names must be unique and contain
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Colliders, ScaleTable,
    ::testing::Values(
        ScaleCase{"SphereUniform",
                  [](engine::Object* o) { return o->AddComponent<engine::SphereCollider>(1.0f); },
                  {2, 2, 2},
                  {8, -2, -2},
                  {12, 2, 2}},
        ScaleCase{"SphereTakesTheLargestComponent",
                  [](engine::Object* o) { return o->AddComponent<engine::SphereCollider>(1.0f); },
                  {1, 3, -2},
                  {7, -3, -3},
                  {13, 3, 3}},
        ScaleCase{"SphereCentreIsScaled",
                  [](engine::Object* o) {
                      // The centre offset of 1 doubles along X, giving 10 + 2 = 12, and the radius
                      // grows from 0.5 to 1, so X runs from 11 to 13.
                      return o->AddComponent<engine::SphereCollider>(0.5f, glm::vec3(1, 0, 0));
                  },
                  {2, 1, 1},
                  {11, -1, -1},
                  {13, 1, 1}},
        ScaleCase{"BoxPerAxis",
                  [](engine::Object* o) {
                      // Sizes are full extents: (1, 2, 3) times (2, 1, 0.5) is (2, 2, 1.5), which
                      // reaches 1, 1 and 0.75 from the centre.
                      return o->AddComponent<engine::BoxCollider>(glm::vec3(1, 2, 3));
                  },
                  {2, 1, 0.5f},
                  {9, -1, -0.75f},
                  {11, 1, 0.75f}},
        ScaleCase{
            "CapsuleAlongY",
            [](engine::Object* o) { return o->AddComponent<engine::CapsuleCollider>(0.5f, 2.0f); },
            {1, 2, 1},
            {9.5f, -2, -0.5f},
            {10.5f, 2, 0.5f}},
        ScaleCase{"CapsuleRadiusTakesTheLargerCrossComponent",
                  [](engine::Object* o) {
                      // Along X the height stays 4 * 1, while the radius takes the larger of the Y
                      // and Z scales: 0.5 * 2 = 1.
                      return o->AddComponent<engine::CapsuleCollider>(0.5f, 4.0f,
                                                                      engine::CapsuleAxis::X);
                  },
                  {1, 2, 1},
                  {8, -1, -1},
                  {12, 1, 1}},
        ScaleCase{"ShortCapsuleIsASphere",
                  [](engine::Object* o) {
                      // A height of 0.5 is less than twice the radius, so the round ends win and
                      // the bounds are those of a sphere of radius 1.
                      return o->AddComponent<engine::CapsuleCollider>(1.0f, 0.5f,
                                                                      engine::CapsuleAxis::Z);
                  },
                  {1, 1, 1},
                  {9, -1, -1},
                  {11, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, RotationTurnsBoxesAndCapsules) {
    auto* o = Make("Turned", {0, 0, 0});
    // A quarter turn about Z swaps the X and Y extents: the capsule, upright by default, lies
    // along X, and the box of 4 by 2 becomes 2 by 4.
    o->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto* capsule = o->AddComponent<engine::CapsuleCollider>(0.5f, 3.0f);
    ExpectBounds(capsule->bounds(), {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f});
    auto* box = o->AddComponent<engine::BoxCollider>(glm::vec3(4, 2, 2));
    ExpectBounds(box->bounds(), {-1, -2, -1}, {1, 2, 1});
}

TEST_F(ColliderTest, ZeroScaleOrSizeIsDegenerate) {
    auto* o = Make("Flat");
    auto* sphere = o->AddComponent<engine::SphereCollider>(1.0f);
    // One zero extent is enough to leave a box without a world shape, though the component itself
    // is still created.
    auto* box = o->AddComponent<engine::BoxCollider>(glm::vec3(1, 0, 1));
    EXPECT_TRUE(sphere->worldShape().has_value());
    EXPECT_FALSE(box->worldShape().has_value());
    o->transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(sphere->worldShape().has_value());
    // The bounds can still be read without a shape; they then have no size.
    EXPECT_EQ(sphere->bounds().size(), glm::vec3(0.0f));
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 5.0f).empty());
}

// Each of the four setters gets one value that is negative or not finite, must leave its field as
// it was, and logs one error, hence the count of 4.
TEST_F(ColliderTest, BadSizesAreRefusedAndTheOldValueKept) {
    auto* o = Make("Bad");
    auto* sphere = o->AddComponent<engine::SphereCollider>(2.0f);
    auto* box = o->AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    sphere->SetRadius(-1.0f);
    box->SetSize({1, NAN, 1});
    capsule->SetHeight(INFINITY);
    sphere->SetCenter({0, NAN, 0});
    EXPECT_EQ(sphere->radius(), 2.0f);
    EXPECT_EQ(box->size(), glm::vec3(1.0f));
    EXPECT_EQ(capsule->height(), 2.0f);
    EXPECT_EQ(sphere->center(), glm::vec3(0.0f));
    EXPECT_EQ(log().ErrorCount(), 4u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "SphereCollider radius"));
}

TEST_F(ColliderTest, InstantiatedCopyIsANewColliderWithTheSameShape) {
    auto* tmpl = engine::Object::CreateTemplate("Pickup");
    auto* source = tmpl->AddComponent<engine::SphereCollider>(0.75f);
    source->SetTrigger(true);
    // A collider on a template stays out of the physics world; only the instantiated copy
    // registers.
    EXPECT_FALSE(source->isRegistered());
    auto* copy = engine::Instantiate(*tmpl)->GetComponent<engine::SphereCollider>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->radius(), 0.75f);
    EXPECT_TRUE(copy->isTrigger());
    EXPECT_TRUE(copy->isRegistered());
    // The copy gets a creation order of its own instead of inheriting the source's.
    EXPECT_GT(copy->creationOrder(), source->creationOrder());
    // The template's sphere covers the origin as well, so a result with just the copy shows that
    // the template is not found.
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 0.1f),
              std::vector<engine::Collider*>{copy});
}

TEST_F(ColliderTest, ModuleInstalledLaterTakesOverActiveColliders) {
    engine::World other;  // a world without the physics module
    auto* active = engine::Object::Create("Active")->AddComponent<engine::SphereCollider>();
    auto* off = engine::Object::Create("Off")->AddComponent<engine::SphereCollider>();
    off->SetEnabled(false);
    EXPECT_FALSE(active->isRegistered());
    // Without the module a query gives an empty result and logs an error.
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "physics module is not installed"));
    engine::InstallPhysicsModule(other);
    engine::InstallPhysicsModule(other);  // idempotent
    // Installing picks up the collider that already existed, once despite the second install, and
    // leaves the disabled one out.
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 1.0f),
              std::vector<engine::Collider*>{active});
}

}  // namespace
