/*
 * Samples one spline path in its own space and through its object's transform, so the two results
 * can be compared point by point. The track is moved, turned and scaled at once, which makes a
 * step left out of the world conversion show up in the expected numbers.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/spline_path.h"
#include "engine/base/euler.h"
#include "engine/base/object.h"
#include "tests/support/engine_fixture.h"

namespace {

class SplinePathTest : public rwtest::EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SplinePathTest, SamplesInTheObjectsSpaceAndThroughItsTransform) {
    engine::Object* parent = engine::Object::Create("Track");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(engine::EulerDegreesToQuat({0, 90, 0}));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* path = parent->AddComponent<engine::SplinePath>();
    EXPECT_EQ(path->Length(), 0.0f);
    path->SetSpline(engine::Spline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, false));
    // Two stretches of 2 units each. The length is in local units, so the object's scale of 2 does
    // not enter.
    EXPECT_NEAR(path->Length(), 4.0f, 1e-4f);

    const engine::SplineSample local = path->Evaluate(1.0f);
    ExpectNear(local.position, {0, 0, 1});
    ExpectNear(local.tangent, {0, 0, 1});

    // The local +z axis points along world +x; the scale doubles distances.
    const engine::SplineSample world = path->EvaluateWorld(1.0f);
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along x.
    ExpectNear(world.position, {12, 0, 0});
    // Directions are turned but not scaled: the tangent keeps length 1.
    ExpectNear(world.tangent, {1, 0, 0});
    ExpectNear(world.up, {0, 1, 0});
    ExpectNear(world.rotation * glm::vec3(0, 0, 1), {1, 0, 0});
    // Distances beyond the ends clamp, as the spline itself does.
    ExpectNear(path->Evaluate(99.0f).position, {0, 0, 4});
}

}  // namespace
