/*
 * Tests overlap and ray queries against colliders placed so that the expected answers can be
 * worked out by hand. The overlap fixture builds one small scene, and its tests query a sphere of
 * radius 1.5 at the origin, mostly through a shared helper, while they move, disable, relayer or
 * destroy colliders in between. Results are compared as ordered lists, because creation order is
 * part of the contract. The ray tests build their own scenes and check which collider is nearest,
 * the hit data, the filters and the error log.
 */
#include <array>
#include <functional>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggers;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// These are layer indices, not masks. A filter has to turn them into bits with FromLayer, so
// kNodeLayer becomes 1 << 8.
constexpr int kPlayerLayer = 3;
constexpr int kNodeLayer = 8;
constexpr int kZoneLayer = 9;

// Five colliders around the origin: two nodes, a zone trigger, a player and a far node.
class OverlapTest : public rwtest::PhysicsTest {
protected:
    // The base setup must run first, since it boots the world and installs physics before any
    // collider exists. The order of creation below is the order the tests expect back, so moving a
    // line here changes their expected lists.
    void SetUp() override {
        PhysicsTest::SetUp();
        tree = Sphere("Tree", {1, 0, 0}, 0.8f, kNodeLayer);
        // Box sizes are full edge lengths: the rock spans z 1.0 to 2.0, so its near face lies
        // inside the 1.5 query sphere while its centre is right on the boundary.
        rock = Make("Rock", {0, 0, 1.5f}, kNodeLayer)
                   ->AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        // The zone spans x -2.5 to 0.5 and so contains the query centre. Being a trigger, it shows
        // up only when the query collides with triggers.
        zone = Make("Zone", {-1, 0, 0}, kZoneLayer)
                   ->AddComponent<engine::BoxCollider>(glm::vec3(3, 2, 3));
        zone->SetTrigger(true);
        player = Make("Player", {0, 0, 0}, kPlayerLayer)
                     ->AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
        far_node = Sphere("Far", {30, 0, 0}, 0.8f, kNodeLayer);
    }
    // Runs the query shared by most tests here. The defaults are the widest filter, so a collider
    // missing from the result is missing because of its own state or place, not the mask.
    std::vector<Collider*> Near(LayerMask mask = LayerMask::Everything(),
                                QueryTriggers triggers = QueryTriggers::Collide) {
        return Physics::OverlapSphere({0, 0, 0}, 1.5f, mask, triggers);
    }

    Collider* tree = nullptr;
    Collider* rock = nullptr;
    Collider* zone = nullptr;
    Collider* player = nullptr;
    Collider* far_node = nullptr;
};

TEST_F(OverlapTest, FindsTouchingShapesInCreationOrderIncludingTriggers) {
    EXPECT_THAT(Near(), ElementsAre(tree, rock, zone, player));
}

TEST_F(OverlapTest, BufferTakesTheFirstResultsAndReportsTheCount) {
    // Four colliders match but only three fit. The return value is the number written, not the
    // number found, and the buffer keeps the earliest created ones.
    std::array<Collider*, 3> three{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.5f, three), 3);
    EXPECT_THAT(three, ElementsAre(tree, rock, zone));

    std::array<Collider*, 6> six;
    // Filling with a collider that does not match makes a leftover entry visible: slots 4 and 5
    // must come back null, not as far_node.
    six.fill(far_node);  // stale contents are cleared
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.5f, six.data(), 6), 4);
    EXPECT_THAT(six, ElementsAre(tree, rock, zone, player, nullptr, nullptr));

    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.5f, std::span<Collider*>()), 0);
}

// Re-enabling must not move a collider to the end of the results, so the order cannot simply
// follow when colliders were last enabled.
TEST_F(OverlapTest, CreationOrderSurvivesDisableAndReenable) {
    tree->SetEnabled(false);
    EXPECT_THAT(Near(), ElementsAre(rock, zone, player));
    tree->SetEnabled(true);
    EXPECT_THAT(Near(), ElementsAre(tree, rock, zone, player));
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<const char*> expected;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// rather than the raw bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class MaskTable : public OverlapTest, public ::testing::WithParamInterface<MaskCase> {};

// Cases name their expected objects by string because the parameter table exists before SetUp
// creates the colliders, so it cannot hold their pointers.
TEST_P(MaskTable, FiltersByLayerAndTriggerMode) {
    std::vector<std::string> names;
    for (Collider* c : Near(GetParam().mask, GetParam().triggers))
        names.push_back(c->gameObject().name());
    EXPECT_THAT(names, ElementsAreArray(GetParam().expected));
}

// Layer mask and trigger mode must both let a collider through. The zone passes its own layer's
// mask in the fifth case and is still dropped by Ignore, which leaves an empty list. The last
// lambda makes the case name part of the test name, so names must be unique and contain only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Queries, MaskTable,
    ::testing::Values(MaskCase{"Everything",
                               LayerMask::Everything(),
                               QueryTriggers::Collide,
                               {"Tree", "Rock", "Zone", "Player"}},
                      MaskCase{"IgnoringTriggers",
                               LayerMask::Everything(),
                               QueryTriggers::Ignore,
                               {"Tree", "Rock", "Player"}},
                      MaskCase{"NodesOnly",
                               LayerMask::FromLayer(kNodeLayer),
                               QueryTriggers::Collide,
                               {"Tree", "Rock"}},
                      MaskCase{"NodesAndZones",
                               LayerMask::FromLayer(kNodeLayer) | LayerMask::FromLayer(kZoneLayer),
                               QueryTriggers::Collide,
                               {"Tree", "Rock", "Zone"}},
                      MaskCase{"ZonesIgnoringTriggers",
                               LayerMask::FromLayer(kZoneLayer),
                               QueryTriggers::Ignore,
                               {}},
                      MaskCase{"Nothing", LayerMask::Nothing(), QueryTriggers::Collide, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers three ways to drop out: a disabled component, an inactive object, and an inactive parent.
// Reactivating the parent brings the rock back in its old place ahead of the zone.
TEST_F(OverlapTest, SkipsDisabledCollidersAndInactiveObjects) {
    auto* parent = Make("Parent");
    rock->transform().SetParent(&parent->transform(), true);
    tree->SetEnabled(false);
    parent->SetActive(false);
    player->gameObject().SetActive(false);
    EXPECT_THAT(Near(), ElementsAre(zone));
    parent->SetActive(true);
    EXPECT_THAT(Near(), ElementsAre(rock, zone));
}

TEST_F(OverlapTest, SeesMovesScalesAndShapeEditsAtOnce) {
    tree->transform().SetPosition({10, 0, 0});
    EXPECT_THAT(Near(), ElementsAre(rock, zone, player));
    // With radius 0.8 at x = 1.6 the sphere reaches in to 0.8, well inside 1.5. It is listed last
    // because it was created last, not because it moved last.
    far_node->transform().SetPosition({1.6f, 0, 0});
    EXPECT_THAT(Near(), ElementsAre(rock, zone, player, far_node));
    static_cast<engine::SphereCollider*>(far_node)->SetRadius(0.05f);  // reaches 1.55 only
    // A zone scaled to zero is no longer found, even though its position is still within the query
    // sphere.
    zone->transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_THAT(Near(), ElementsAre(rock, player));
    // Scale multiplies the radius: 0.05 * 10 = 0.5, so the near side comes in to 1.1 and the
    // sphere is found again.
    far_node->transform().SetLocalScale(glm::vec3(10.0f));  // radius 0.5
    EXPECT_THAT(Near(), ElementsAre(rock, player, far_node));
    // Both the layer change and the move must be visible to the next query without a frame in
    // between. The zone shares this layer but still has zero scale, so only the tree is returned.
    tree->gameObject().SetLayer(kZoneLayer);
    tree->transform().SetPosition({1, 0, 0});
    EXPECT_THAT(Near(LayerMask::FromLayer(kZoneLayer)), ElementsAre(tree));
}

TEST_F(OverlapTest, DestroyedCollidersDropOut) {
    // Immediate destruction removes the rock before the next query, while the tree stays visible
    // until a frame has run.
    engine::DestroyImmediate(&rock->gameObject());
    engine::Destroy(tree);
    EXPECT_THAT(Near(), ElementsAre(tree, zone, player));  // deferred until the destroy phase
    Frame();
    EXPECT_THAT(Near(), ElementsAre(zone, player));
}

TEST_F(OverlapTest, BadArgumentsLogAndFindNothing) {
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 0}, -1.0f), IsEmpty());
    EXPECT_THAT(Physics::OverlapSphere({NAN, 0, 0}, 1.0f), IsEmpty());
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, nullptr, 3), 0);
    EXPECT_EQ(log().ErrorCount(), 3u);
    // A zero radius is valid, unlike a negative one. At x = 1 only the tree contains the point:
    // the rock, zone and player all end at x = 0.5.
    EXPECT_THAT(Physics::OverlapSphere({1, 0, 0}, 0.0f), ElementsAre(tree));  // a point query
}

// --- raycasts ---------------------------------------------------------------------------------

class RaycastTest : public rwtest::PhysicsTest {};

// The pole spans y 5 to 7, the ball 2 to 4, and the ground's top is at 0, so a ray straight down
// meets them in that order.
TEST_F(RaycastTest, ReportsTheNearestHitWithPointNormalAndDistance) {
    auto* ground =
        Make("Ground", {0, -0.5f, 0})->AddComponent<engine::BoxCollider>(glm::vec3(100, 1, 100));
    auto* ball = Sphere("Ball", {0, 3, 0}, 1.0f);
    auto* pole = Make("Pole", {0, 6, 0})->AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);

    engine::RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: 10 - 7 = 3, not
    // 1.5. Raycast therefore must not rely on a unit direction from the caller.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.collider, pole);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);

    ASSERT_TRUE(Physics::Raycast({0, 4.5f, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, ball);
    // A collider that contains the ray's origin is not reported, so the ray passes out of the ball
    // and hits the ground 3 units below.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));  // starts inside the ball
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), &ground->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RaycastTest, RespectsDistanceMaskTriggersAndReportsBadRays) {
    Sphere("Solid", {0, 0, 10}, 1.0f, 4);
    auto* trigger = Sphere("Trigger", {0, 0, 5}, 1.0f, 5);
    trigger->SetTrigger(true);
    engine::RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, trigger);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::Everything(),
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Solid");
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::FromLayer(4)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Solid");
    // The trigger's surface is at z = 5 - 1 = 4, just beyond 3.9. A miss must also reset the hit,
    // otherwise the collider from the previous call would remain in it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_EQ(log().ErrorCount(), 0u);
    // A zero vector has no direction, so it counts as a bad argument and logs an error, whereas
    // the plain misses above log nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(log().ErrorCount(), 1u);
}

// Both boxes fill the same space, so distance cannot decide between them. The tie goes to the
// collider created first, which keeps the result repeatable.
TEST_F(RaycastTest, EqualDistancesGoToTheOlderCollider) {
    auto* first = Make("First", {0, 0, 5})->AddComponent<engine::BoxCollider>();
    Make("Second", {0, 0, 5})->AddComponent<engine::BoxCollider>();
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider, first);
}

}  // namespace
