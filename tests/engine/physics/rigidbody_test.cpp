/*
 * Tests how a rigid body's pose changes: through queued moves, direct transform writes, and
 * simulation. Queued moves wait for the next physics step, while transform writes show on the body
 * at once. The fixture's body is kinematic, so only moves and teleports displace it until a test
 * makes it dynamic. Tests advance time by whole steps and compare the body's pose, often with the
 * transform's as well, since the two must agree after a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

// Off the origin, so that a body reset to zero is not mistaken for one that stayed put.
const glm::vec3 kStart(1.0f, 0.0f, 0.0f);

class RigidbodyTest : public rwtest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        object = Make("Body", kStart);
        body = object->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
    }
    engine::Object* object = nullptr;
    engine::Rigidbody* body = nullptr;
};

// Reads the body's pose inside OnPhysicsStep, before that step's simulation.
struct PoseProbe : engine::Component {
    RW_COMPONENT("Tests.PoseProbe")
    engine::Ref<engine::Rigidbody> body;
    std::vector<glm::vec3> seen;
    // The move is queued before the pose is read, so a MovePosition that acted at once would make
    // the first entry kStart + (0, 0, 1). The body reference must be set before the first step, as
    // it is used unchecked.
    void OnPhysicsStep() override {
        body->MovePosition(body->position() + glm::vec3(0, 0, 1));
        seen.push_back(body->position());
    }
};

TEST_F(RigidbodyTest, MovePositionWaitsForTheStepAndTheLastCallWins) {
    body->MovePosition({5, 0, 0});
    body->MovePosition({7, 0, 0});
    EXPECT_TRUE(body->hasPendingMove());
    EXPECT_EQ(body->position(), kStart);
    // Half a step of time is only accumulated; the second 0.01 brings the total to 0.02 and
    // triggers the step that applies the move.
    Frame(0.01);  // no physics step in this frame
    EXPECT_EQ(body->position(), kStart);
    EXPECT_EQ(object->transform().position(), kStart);
    Frame(0.01);  // the accumulator reaches one step
    EXPECT_EQ(body->position(), glm::vec3(7, 0, 0));
    EXPECT_EQ(object->transform().position(), glm::vec3(7, 0, 0));
    EXPECT_FALSE(body->hasPendingMove());
}

TEST_F(RigidbodyTest, MovesFromPhysicsStepsApplyAfterEveryStepCall) {
    auto* probe = object->AddComponent<PoseProbe>();
    probe->body = body;
    // One frame of 0.06 holds three steps of 0.02. Each must apply its own move before the next
    // callback, or the later calls would read the old pose and the total would fall short of 3.
    Frame(0.06);  // three steps
    EXPECT_THAT(probe->seen, ::testing::ElementsAre(kStart, kStart + glm::vec3(0, 0, 1),
                                                    kStart + glm::vec3(0, 0, 2)));
    EXPECT_EQ(body->position(), kStart + glm::vec3(0, 0, 3));
}

TEST_F(RigidbodyTest, MoveRotationAppliesAtTheStepAndLeavesPositionAlone) {
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    body->MoveRotation(turn);
    EXPECT_EQ(body->rotation(), glm::quat(1, 0, 0, 0));
    Step();
    // For unit quaternions a dot product of 1 means the same rotation, which tolerates rounding
    // better than comparing the components.
    EXPECT_NEAR(glm::dot(body->rotation(), turn), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(object->transform().rotation(), turn), 1.0f, 1e-6f);
    EXPECT_EQ(body->position(), kStart);
}

// The second check makes sure the step does not write a stale body pose back over the teleport.
TEST_F(RigidbodyTest, TransformWriteTeleportsAtOnce) {
    Step();
    object->transform().SetPosition({3, 4, 5});
    EXPECT_EQ(body->position(), glm::vec3(3, 4, 5));
    Step();
    EXPECT_EQ(body->position(), glm::vec3(3, 4, 5));
}

// The body takes its pose from the world transform, so moving only the parent shifts it too, with
// no step needed.
TEST_F(RigidbodyTest, ParentMoveCarriesTheBody) {
    auto* parent = Make("Parent");
    object->transform().SetParent(&parent->transform(), true);
    Step();
    parent->transform().SetPosition({0, 10, 0});
    EXPECT_EQ(body->position(), kStart + glm::vec3(0, 10, 0));
}

// The teleport is visible immediately but does not cancel the queued move, which then overrides it
// at the step.
TEST_F(RigidbodyTest, PendingMoveWinsOverATeleportBeforeTheStep) {
    body->MovePosition({9, 0, 0});
    object->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(body->position(), glm::vec3(3, 0, 0));
    Step();
    EXPECT_EQ(body->position(), glm::vec3(9, 0, 0));
}

// Without the drop, the move queued before deactivation would fire on the first step after the
// object returns and take it to x = 9.
TEST_F(RigidbodyTest, DeactivationDropsAPendingMove) {
    body->MovePosition({9, 0, 0});
    object->SetActive(false);
    object->SetActive(true);
    Step();
    EXPECT_EQ(body->position(), kStart);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreVelocityAndGravity) {
    body->SetVelocity({1, 0, 0});
    // Five steps at velocity 1 would shift the body by 0.1 if velocity were applied.
    Frames(5, kStep);
    EXPECT_EQ(body->position(), kStart);
}

TEST_F(RigidbodyTest, DynamicBodyFallsUnderGravityStepByStep) {
    body->SetKinematic(false);
    engine::Physics::SetGravity({0, -10, 0});
    Frames(4, kStep);
    // Semi-implicit Euler: after n steps y = -g dt^2 n (n + 1) / 2 and v = -g dt n.
    EXPECT_NEAR(body->position().y, -10.0f * 0.02f * 0.02f * 10.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().y, -0.8f, 1e-5f);
    EXPECT_NEAR(object->transform().position().y, body->position().y, 1e-6f);
}

TEST_F(RigidbodyTest, DynamicBodyWithoutGravityKeepsItsVelocity) {
    body->SetKinematic(false);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 2});
    Frames(5, kStep);
    EXPECT_NEAR(body->position().z, 0.2f, 1e-5f);
    EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 2));
}

TEST_F(RigidbodyTest, TeleportedFallingBodyContinuesFromTheNewPlace) {
    body->SetKinematic(false);
    engine::Physics::SetGravity({0, -10, 0});
    Frames(2, kStep);
    object->transform().SetPosition({0, 100, 0});
    Step();
    // Speed survives the teleport: two steps give -0.4, the third makes it -0.6 before moving, so
    // the drop is 0.6 * 0.02 = 0.012. The tolerance is wider because floats near 100 are coarser.
    EXPECT_NEAR(body->position().y, 100.0f - 0.6f * 0.02f, 1e-4f);
}

// Disabling takes the body out of the module altogether, as the count of zero shows, so its queued
// move is not applied either.
TEST_F(RigidbodyTest, DisabledBodyIsNotSimulated) {
    body->MovePosition({9, 0, 0});
    body->SetEnabled(false);
    Step();
    EXPECT_EQ(body->position(), kStart);
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(RigidbodyTest, NonFiniteTargetsAreRefusedWithAnError) {
    body->MovePosition({NAN, 0, 0});
    // A zero quaternion has finite components but cannot be normalised into a rotation, so it is
    // refused like NaN. Each refusal logs one error and leaves nothing pending.
    body->MoveRotation(glm::quat(0, 0, 0, 0));
    EXPECT_FALSE(body->hasPendingMove());
    EXPECT_EQ(log().ErrorCount(), 2u);
}

// The copy must carry over both settings: velocity 1 for one step gives x = 0.02. The template's
// own body stays at the origin, so templates are not simulated.
TEST_F(RigidbodyTest, InstantiatedCopyKeepsSettingsAndIsSimulated) {
    auto* tmpl = engine::Object::CreateTemplate("Falling");
    auto* source = tmpl->AddComponent<engine::Rigidbody>();
    source->SetUseGravity(false);
    source->SetVelocity({1, 0, 0});
    auto* copy = engine::Instantiate(*tmpl)->GetComponent<engine::Rigidbody>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isKinematic());
    Step();
    EXPECT_NEAR(copy->position().x, 0.02f, 1e-6f);
    EXPECT_EQ(source->position(), glm::vec3(0.0f));
}

// A collider belongs to a body on its own object or on its parent. The link depends on the body
// being enabled, so disabling it detaches the collider without any change to the hierarchy.
TEST_F(RigidbodyTest, CollidersOnTheBodyAndItsChildrenAreAttached) {
    auto* own = object->AddComponent<engine::SphereCollider>();
    auto* child = Make("Child");
    child->transform().SetParent(&object->transform(), false);
    auto* child_collider = child->AddComponent<engine::BoxCollider>();
    auto* loose = Sphere("Loose", {0, 0, 0});
    EXPECT_EQ(own->attachedRigidbody(), body);
    EXPECT_EQ(child_collider->attachedRigidbody(), body);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
    body->SetEnabled(false);
    EXPECT_EQ(own->attachedRigidbody(), nullptr);
}

}  // namespace
