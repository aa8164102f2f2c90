// Designer fields read into a collider the physics module already tracks take effect at once.
#include <gtest/gtest.h>

#include "engine/data/fields.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

class ColliderFieldsTest : public rwtest::PhysicsTest {};

TEST_F(ColliderFieldsTest, ReadingTheShapeFieldsOfARegisteredColliderRefreshesItsShape) {
    engine::SphereCollider* sphere = Sphere("Node", {0, 0, 0}, 0.5f);
    EXPECT_TRUE(engine::Physics::OverlapSphere({1.5f, 0, 0}, 0.1f).empty());
    engine::FieldReader r("node.json", "object 'Node'");
    engine::ReadFields(engine::DataJson::parse(R"({"radius": 2, "center": [0, 1, 0]})"), *sphere,
                       r);
    EXPECT_EQ(r.errorCount(), 0);
    EXPECT_EQ(engine::Physics::OverlapSphere({1.5f, 1, 0}, 0.1f).size(), 1u);
}

}  // namespace
