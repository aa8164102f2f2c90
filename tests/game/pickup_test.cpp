// Pickups: the gathering jump and homing flight to the worker, and the paying jump into a zone.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/data/resources.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "game/pool_manager.h"
#include "game/resource.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::Resource;
using workertest::ResourceType;

// Follows a wood pickup through its movements, one frame at a time. Gathering starts a routine
// that jumps, then homes in on the worker, adds to the count and returns the pickup to the pool.
// Paying uses a tween sequence into a zone and returns the pickup without adding. Tests read the
// position after each step and use the object's inactive state as the sign that it is back in the
// pool.
constexpr double kFrame = 1.0 / 60.0;

class PickupTest : public workertest::WorkerLevelTest {
protected:
    void SetUp() override {
        WorkerLevelTest::SetUp();
        InitPlayer();
        Frame(kFrame);  // a pickup starts inside a frame, with that frame's time
    }
    // The copy comes from the pool, so it may be a reused one; the template must carry a Resource
    // component, because the result is dereferenced unchecked.
    Resource& Take(const glm::vec3& at) {
        engine::Object* copy =
            PoolManager::GetPool(engine::Resources::LoadTemplate("WoodPickup"), at);
        return *copy->GetComponent<Resource>();
    }
    // The routine runs on the pickup itself, and its first step is executed before this call
    // returns.
    void Jump(Resource& pickup, const glm::vec3& target) {
        engine::StartRoutine(pickup, pickup.JumpRoutine(target));
    }
    bool Pooled(const Resource& pickup) const { return !pickup.gameObject().activeSelf(); }
};

TEST_F(PickupTest, JumpsUntilItsUpwardSpeedFallsToMinusOneThenHomesToTheWorker) {
    // Every draw at the low end: force 6 - 1 = 5, so the jump lasts (5 + 1) / 14 = 0.43 s, which
    // ends in the 26th frame of 1/60 s (0.4167 s after 25 frames, 0.4333 s after 26).
    engine::Random::Default() = engine::Random::Scripted({0});
    // The worker stands on the opposite side from the landing point, so x grows during the jump
    // and falls while homing; the change of direction marks the switch.
    worker().transform().SetPosition({-10.0f, 0.0f, 0.0f});
    Resource& pickup = Take({0.0f, 2.0f, 0.0f});
    const glm::vec3 landing{20.0f, 2.0f, 0.0f};  // level with the start, too far to reach
    std::vector<float> xs{pickup.transform().position().x};
    Jump(pickup, landing);  // the first jump frame runs inside the start
    xs.push_back(pickup.transform().position().x);
    for (int i = 0; i < 30; ++i) {
        Frame(kFrame);
        xs.push_back(pickup.transform().position().x);
    }
    int jumpFrames = 0;
    // Counts the leading run of growing steps. Step 1 is the one made inside the start, so 26
    // growing steps mean the start plus 25 further frames.
    while (jumpFrames + 1 < static_cast<int>(xs.size()) && xs[jumpFrames + 1] > xs[jumpFrames])
        ++jumpFrames;
    EXPECT_EQ(jumpFrames, 26);
    EXPECT_NEAR(xs[1] - xs[0], 8.0f * kFrame, 1e-4f) << "8 units per second along the line";
    // The first step after the turn is the first homing step: 20 / 60 = 0.333 units towards
    // negative x.
    EXPECT_NEAR(xs[jumpFrames] - xs[jumpFrames + 1], 20.0f * kFrame, 1e-3f) << "20 when homing";
}

TEST_F(PickupTest, ArrivesAtTheWorkersGroundPositionAtHeightTwoAndAddsOneUnit) {
    worker().transform().SetPosition({3.0f, 5.0f, 1.0f});  // the height does not matter
    Resource& pickup = Take({0.0f, 2.0f, 0.0f});
    Jump(pickup, {1.0f, 0.1f, 1.0f});
    glm::vec3 last{};
    ASSERT_TRUE(RunUntil(
        [&] {
            // The position is noted while the pickup is still active, so the value compared below
            // is where it arrived and not where the pool may have put it.
            if (!Pooled(pickup)) last = pickup.transform().position();
            return Pooled(pickup);
        },
        3.0));
    // The worker's x and z are used but its height of 5 is replaced by 2.
    EXPECT_NEAR(glm::length(last - glm::vec3(3.0f, 2.0f, 1.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(Count(ResourceType::Wood), 1);
    EXPECT_EQ(HudText(ResourceType::Wood), "1");
    EXPECT_EQ(PoolManager::PooledCount("WoodPickup"), 1u);
    EXPECT_NE(pickup.transform().localEulerAngles(), glm::vec3(0.0f)) << "kept from the jump";
}

TEST_F(PickupTest, KeepsHomingWhileTheWorkerOutrunsIt) {
    Resource& pickup = Take({0.0f, 2.0f, 0.0f});
    Jump(pickup, {1.0f, 0.1f, 0.0f});
    for (int i = 0; i < 100; ++i) {
        // Over 100 frames the worker covers 50 units, while 20 units per second allows the pickup
        // about 33, so it cannot catch up until the worker stops.
        worker().transform().SetPosition(worker().transform().position() +
                                         glm::vec3(0.0f, 0.0f, 0.5f));  // 30 units per second
        Frame(kFrame);
    }
    EXPECT_FALSE(Pooled(pickup));
    EXPECT_EQ(Count(ResourceType::Wood), 0);
    ASSERT_TRUE(RunUntil([&] { return Pooled(pickup); }, 5.0));
    EXPECT_EQ(Count(ResourceType::Wood), 1);
}

TEST_F(PickupTest, APaidPickupJumpsIntoTheZoneShrinksAndGoesBackAtFullScale) {
    engine::Object* zone = engine::Object::Create("Zone");
    zone->transform().SetPosition({4.0f, 0.0f, 4.5f});
    Resource& pickup = Take({0.0f, 2.0f, 0.0f});
    pickup.MoveTo(zone->transform());
    // 21 frames of 1/30 s cover the whole jump, so the pickup is at the zone but has not been
    // pooled: the shrink still has to run.
    Frames(21, 1.0 / 30.0);  // 0.7 s
    EXPECT_NEAR(glm::length(pickup.transform().position() - zone->transform().position()), 0.0f,
                1e-4f);
    EXPECT_FALSE(Pooled(pickup));
    ASSERT_TRUE(RunUntil([&] { return Pooled(pickup); }, 0.35));  // the 0.3 s shrink
    EXPECT_NEAR(glm::length(pickup.transform().position() - zone->transform().position()), 0.0f,
                1e-4f);
    // The scale has to be restored after the shrink, or the next user of this pooled copy would
    // get an invisible pickup.
    EXPECT_EQ(pickup.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(Count(ResourceType::Wood), 0) << "paying never adds";
}

TEST_F(PickupTest, DisableStopsAPaidJumpWhereItIs) {
    engine::Object* zone = engine::Object::Create("Zone");
    zone->transform().SetPosition({4.0f, 0.0f, 4.5f});
    Resource& pickup = Take({0.0f, 2.0f, 0.0f});
    pickup.MoveTo(zone->transform());
    Frames(5);
    // Called in the middle of the jump: it both pools the object and ends the sequence. A sequence
    // left running would go on moving an object that the pool may already have handed out.
    pickup.Disable();
    const glm::vec3 at = pickup.transform().position();
    EXPECT_TRUE(Pooled(pickup));
    EXPECT_FALSE(pickup.jumpSequence().IsActive());
    Frames(60);
    EXPECT_EQ(pickup.transform().position(), at);
}

TEST_F(PickupTest, JumpToHopsLinearlyThenPauses) {
    Resource& pickup = Take({0.0f, 0.0f, 0.0f});
    pickup.JumpTo({2.0f, 0.0f, 0.0f});
    // 7 x 0.05 = 0.35 s is half the time and gives x = 1, half the distance, so there is no easing
    // along the ground.
    Frames(7, 0.05);  // half of the 0.7 s jump
    EXPECT_NEAR(pickup.transform().position().x, 1.0f, 1e-4f);
    Frames(7, 0.05);
    EXPECT_NEAR(pickup.transform().position().x, 2.0f, 1e-4f);
    // The jump is complete at 0.7 s, yet the sequence stays active for its pause; another 0.5 s is
    // enough to finish it.
    EXPECT_TRUE(pickup.jumpSequence().IsActive());
    Frames(10, 0.05);
    EXPECT_FALSE(pickup.jumpSequence().IsActive());
    EXPECT_FALSE(Pooled(pickup)) << "nothing runs after it";
}

}  // namespace
