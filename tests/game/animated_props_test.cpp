// Props that move without an animator: the rescale and jitter effects, the falling pickup and the
// object that runs along its parent's spline.
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/spline_path.h"
#include "engine/data/object_tree.h"
#include "engine/feedback/feedback_player.h"
#include "engine/math/curve.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/animation_object.h"
#include "game/fall_resource.h"
#include "game/pool_manager.h"
#include "game/spline_object_placement.h"
#include "game/worker_registration.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::SplineObjectPlacement;
using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::InteractionObjects::AnimationObject;
using Qorv_Rillwright::Scripts::InteractionObjects::FallResource;

// Frame length in seconds that the worked numbers below rely on.
constexpr double kDt = 0.04;

class PropTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Level"});
        Frame(kDt);  // routines started from here on take this frame's time in their first step
    }
    // Makes the template on the first call and then takes an instance from its pool at the given
    // position. The floor height is written into the template only on that first call, so a
    // different limitFall in a later call of the same test has no effect.
    FallResource& TakeNugget(const glm::vec3& at, float limitFall = 0.0f) {
        if (!nugget_) {
            nugget_ = engine::Object::CreateTemplate("Nugget");
            nugget_->AddComponent<engine::SphereCollider>(0.3f);
            auto* fall = nugget_->AddComponent<FallResource>();
            fall->_force = 4.0f;
            fall->_speedAnim = 5.0f;
            fall->_limitFall = limitFall;
        }
        return *PoolManager::GetPool(nugget_, at)->GetComponent<FallResource>();
    }
    // Null until the first TakeNugget of the test.
    engine::Object* nugget_ = nullptr;
};

TEST_F(PropTest, RescaleRunsItsCurveOnceAndPuffsItsParticlesPastThreeTenths) {
    engine::Object* prop = engine::Object::Create("Prop");
    // Inactive while the particle system is added, so that play on awake can be switched off
    // before it wakes. Otherwise it might already be playing before the effect reaches its
    // threshold.
    prop->SetActive(false);
    prop->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* particles = prop->AddComponent<engine::ParticleSystem>();
    particles->SetPlayOnAwake(false);
    prop->SetActive(true);
    auto* animation = prop->AddComponent<AnimationObject>();
    // The curve gives a factor of 1 + 2t on the starting scale, which differs per axis so that a
    // plain overwrite would show.
    animation->_totalScale = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    animation->_speedScale = 2.0f;  // 0.08 of the way per 0.04 s frame
    animation->Rescale();
    // Rescale takes its first step at once, with the time of the last frame: t = 2 x 0.04 = 0.08,
    // so the factor is 1.16.
    EXPECT_NEAR(prop->transform().localScale().x, 2.0f * 1.16f, 1e-4f);
    std::vector<bool> playing;
    // The first pass brings t to 0.16. After 14 passes it would be 1.2, so the run is over by
    // then.
    for (int i = 0; i < 14; ++i) {
        Frame(kDt);
        playing.push_back(particles->isPlaying());
    }
    EXPECT_EQ(playing[0], false);  // t = 0.16
    EXPECT_EQ(playing[1], false);  // t = 0.24
    // The first frame in which t is past 0.3.
    EXPECT_EQ(playing[2], true);   // t = 0.32
    // Exact, because the run must finish on the end of the curve: the factor 3 on (2, 1, 1).
    EXPECT_EQ(prop->transform().localScale(), glm::vec3(6.0f, 3.0f, 3.0f));
}

TEST_F(PropTest, JitterSetsTheAbsoluteHeightFromItsCurve) {
    engine::Object* prop = engine::Object::Create("Prop");
    prop->transform().SetPosition({3.0f, 7.0f, -2.0f});
    auto* animation = prop->AddComponent<AnimationObject>();
    // A curve that is 0 throughout: if its value were added to the height, the prop would stay at
    // 7. It ends at 0, so the value replaces the height, while x and z stay as they were.
    animation->_jitterCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    animation->_speedJitter = 4.0f;
    animation->Jitter();
    Frames(10, kDt);
    EXPECT_EQ(prop->transform().position(), glm::vec3(3.0f, 0.0f, -2.0f));
}

TEST_F(PropTest, AFallingPickupDriftsSidewaysDownToItsFloorAndBecomesTakeable) {
    engine::Object* parent = engine::Object::Create("Chest");
    FallResource& nugget = TakeNugget({1.0f, 3.0f, 0.0f});
    EXPECT_FALSE(nugget.collider()->enabled()) << "not takeable while out of the pool";
    // The object passed in sets the direction and the speed of the drift, measured from where it
    // stands.
    nugget.Drop(&parent->transform());
    std::vector<glm::vec3> path{nugget.transform().position()};
    // The enabled collider is the sign that the fall has ended. The cap on the path keeps a pickup
    // that never lands from looping for ever.
    while (!nugget.collider()->enabled() && path.size() < 200) {
        Frame(kDt);
        path.push_back(nugget.transform().position());
    }
    ASSERT_TRUE(nugget.collider()->enabled());
    // The template's floor is 0 here, the default of TakeNugget.
    EXPECT_LE(path.back().y, 0.0f);
    EXPECT_GT(path[3].y, path[0].y) << "thrown upwards first";
    // Only x and z are compared, since the height changes at its own pace during the throw.
    const glm::vec2 first(path[2].x - path[1].x, path[2].z - path[1].z);
    // The last entry is the frame that found the floor and stopped.
    const size_t end = path.size() - 2;
    const glm::vec2 last(path[end].x - path[end - 1].x, path[end].z - path[end - 1].z);
    // The pickup starts 1 unit to the side of the chest, so it drifts 1 unit per second, or 0.04
    // per frame. Its 3 units of height do not count.
    EXPECT_NEAR(glm::length(first), 1.0f * kDt, 1e-4f) << "the drift is the distance to the chest";
    EXPECT_NEAR(glm::length(last), glm::length(first), 1e-4f) << "and keeps its speed";
    // Straight away from the chest is +x. A turn of up to 60 degrees leaves at least half the step
    // on that axis, so x must grow whichever way it turned.
    EXPECT_GT(first.x, 0.0f) << "away from the chest, within 60 degrees";
    nugget.Take();
    EXPECT_FALSE(nugget.collider()->enabled());
}

TEST_F(PropTest, APickupAlreadyOnItsFloorStaysAndIsTakeableAtOnce) {
    // Starts at -1, already below the floor at 0.
    FallResource& nugget = TakeNugget({0.0f, -1.0f, 0.0f});
    engine::Object* parent = engine::Object::Create("Chest");
    // One unit to the side, so a drift that started by mistake would show in the pickup's x.
    parent->transform().SetPosition({-1.0f, 0.0f, 0.0f});
    nugget.Drop(&parent->transform());
    // No frame has run since Drop, so the call itself has to make the pickup takeable.
    EXPECT_TRUE(nugget.collider()->enabled());
    Frames(3, kDt);
    EXPECT_EQ(nugget.transform().position(), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(PropTest, APickupFlyingToAMovingTargetFollowsItAndReturnsOnArrival) {
    engine::Object* target = engine::Object::Create("Hand");
    target->transform().SetPosition({2.0f, 0.0f, 0.0f});
    FallResource& nugget = TakeNugget({0.0f, 0.0f, 0.0f});
    nugget.MoveTo(&target->transform());
    Frames(5, kDt);
    // The pickup and the first target both have z = 0, so a z above 0 can only come from following
    // the move.
    target->transform().SetPosition({2.0f, 0.0f, 3.0f});
    Frames(5, kDt);
    EXPECT_GT(nugget.transform().position().z, 0.0f) << "heads for where the target is now";
    int frames = 0;
    // Arrival shows as the object going inactive when it returns to the pool; the cap ends the
    // wait if it never arrives.
    while (nugget.gameObject().activeSelf() && frames++ < 100)
        Frame(kDt);
    EXPECT_FALSE(nugget.gameObject().activeSelf());
    // The pool is looked up by the template's name and holds the one instance again.
    EXPECT_EQ(PoolManager::PooledCount("Nugget"), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(PropTest, ASplinePropRunsFromTheSplinesEndToItsStartOncePerSecond) {
    engine::Object* rail = engine::Object::Create("Rail");
    auto* path = rail->AddComponent<engine::SplinePath>();
    path->SetSpline(engine::Spline({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}, false));
    engine::Object* cart = engine::Object::Create("Cart");
    cart->transform().SetParent(&rail->transform());
    auto* placement = cart->AddComponent<SplineObjectPlacement>();
    placement->_offsetPos = {0.0f, 1.0f, 0.0f};
    const float length = path->Length();
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) {
        // Twenty of these frames make up the one second of a full pass.
        Frame(0.05);
        xs.push_back(cart->transform().localPosition().x);
        EXPECT_NEAR(cart->transform().localPosition().y, 1.0f, 1e-4f) << "the offset, turned";
    }
    // Ten frames are half a second, so the cart is at the middle of the rail whichever end it
    // started from.
    EXPECT_NEAR(xs[9], path->Evaluate(length * 0.5f).position.x, 1e-3f);  // half a second in
    // The pass wraps where its time passes one second: from near the start back to the end.
    EXPECT_LT(xs[18], xs[17]);
    // Rounding decides whether the wrap falls on frame 19 or 20, so the two are summed. Either way
    // one of them is near 10, against a sum of about 1.5 for the frames before.
    EXPECT_GT(xs[19] + xs[20], xs[18] + xs[17]);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// The props as designer data: their fields by name, and sequences calling their operations.
constexpr char kPropScene[] = R"({"objects": [
  {"name": "Chest", "id": 1, "transform": {"position": [-1, 0, 0]}},
  {"name": "Bush", "components": [
    {"type": "AnimationObject", "id": 2, "fields": {
      "_totalScale": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
      "_speedScale": 5, "_speedJitter": 5,
      "_jitterCurve": {"keys": [{"time": 0, "value": 4}, {"time": 1, "value": 4}]}}}]},
  {"name": "Nugget", "transform": {"position": [0, 2, 0]}, "components": [
    {"type": "SphereCollider", "fields": {"radius": 0.2}},
    {"type": "FallResource", "id": 3, "fields": {
      "_force": 0, "_speedAnim": 3, "_resourceType": "Gold", "_limitFall": 0.5}}]},
  {"name": "Rail", "components": [
    {"type": "SplinePath", "fields": {"spline": {"points": [[0, 0, 0], [0, 0, 4]]}}}],
   "children": [{"name": "Cart", "components": [
    {"type": "SplineObjectPlacement", "fields": {"_offsetRot": [0, 90, 0], "_offsetPos": [0, 1, 0]}}]}]},
  {"name": "Director", "components": [{"type": "FeedbackPlayer", "id": 4, "fields": {"effects": [
    {"kind": "Invoke", "action": [{"target": 2, "operation": "Rescale"},
                                  {"target": 2, "operation": "Jitter"},
                                  {"target": 3, "operation": "Drop", "arg": {"id": 1}}]}]}}]}
]})";

class PropData : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // Registered before Boot, because building the scene creates components from their type
        // names.
        Qorv_Rillwright::Scripts::Logic::Players::RegisterWorkerTypes();
        world().SetBuildList({"Props"});
        // The name must match the build list entry, so that booting runs this builder.
        world().RegisterSceneBuilder(
            "Props", [](engine::Scene&) { return engine::BuildSceneObjects(kPropScene, "Props"); });
        world().Boot({});
        Frame(kDt);
    }
};

TEST_F(PropData, PropsReadTheirFieldsAndSequencesCallTheirOperations) {
    EXPECT_EQ(log().ErrorCount(), 0u);
    auto* bush = world().FindObject("Bush");
    auto* nugget = world().FindObject("Nugget")->GetComponent<FallResource>();
    EXPECT_EQ(nugget->ResourceType(), Qorv_Rillwright::Scripts::Common::ResourceType::Gold);
    // Runs the three operations of the Invoke effect. Their targets are found by the ids in the
    // data, and Drop gets the chest, id 1, as its argument.
    world().FindFirstOfType<engine::FeedbackPlayer>()->Play();
    // At speed 5 a frame of 0.04 s covers 0.2 of a curve, so both effects on the bush finish well
    // within ten frames.
    Frames(10, kDt);
    EXPECT_EQ(bush->transform().localScale(), glm::vec3(2.0f));
    // The jitter curve is 4 at both ends, and the height takes that value directly.
    EXPECT_EQ(bush->transform().position().y, 4.0f);
    // The pickup falls from 2 to its floor at _limitFall, 0.5.
    EXPECT_LE(nugget->transform().position().y, 0.5f);
    EXPECT_TRUE(nugget->collider()->enabled());
    // The chest stands at x = -1 and the pickup starts at 0, so away from it means a growing x.
    EXPECT_GT(nugget->transform().position().x, 0.0f) << "dropped away from the chest";
    const auto* cart = world().FindObject("Cart");
    EXPECT_NEAR(cart->transform().localPosition().y, 1.0f, 1e-4f);
    // This rail runs along +z, which adds no turn of its own, so only the 90 degrees of _offsetRot
    // remain. The offset position lies along the axis of that turn and keeps its height of 1.
    EXPECT_NEAR(engine::math::QuatToEuler(cart->transform().localRotation()).y, 90.0f, 1e-3f);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
