// The name-keyed object pool: taking, returning, reuse order, clearing, and pooled particle
// effects that return themselves.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/euler.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/data/component_types.h"
#include "engine/render/particle_system.h"
#include "game/i_pool.h"
#include "game/particle_controller.h"
#include "game/pool_manager.h"
#include "game/pool_types.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::ParticleController;
using Qorv_Rillwright::Scripts::Core::PoolManager;

// Records the pool notifications and where the object stood when it was activated.
class PoolProbe : public engine::Component,
                  public Qorv_Rillwright::Scripts::Core::Interface::IPool {
    RW_COMPONENT("Qorv_Rillwright.Tests.PoolProbe")
public:
    // Declared by hand because the copy constructor below suppresses the implicit default one,
    // which AddComponent<PoolProbe>() needs.
    PoolProbe() = default;
    // Copies just the Component base, so both vectors start empty in a copy. A pooled copy
    // therefore reports its own calls, whatever the template has recorded, and tests can compare
    // the whole list.
    PoolProbe(const PoolProbe& other) : Component(other) {}
    void OnActivated() override {
        calls.push_back("activated");
        // Taken during the activation call, so it shows whether the pool had already moved the
        // object by then.
        activatedAt.push_back(transform().position());
    }
    void OnSpawn() override { calls.push_back("spawn"); }
    void OnDespawn() override {
        // The entry carries the active state at the moment of the call, which lets a test tell a
        // notice sent before deactivation from one sent after it.
        calls.push_back(gameObject().activeSelf() ? "despawn(active)" : "despawn(inactive)");
    }
    std::vector<std::string> calls;
    std::vector<glm::vec3> activatedAt;
};

// Clears the pool from its activation call.
struct PoolClearer : engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Tests.PoolClearer")
    void OnActivated() override { PoolManager::ClearPool(); }
};

// 0 for the same rotation (q and -q included).
float RotationGap(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and abs drops the sign. Identity against a 90 degree turn gives 1 - cos(45°), about 0.29,
    // far above the 1e-5 the tests allow.
    return 1.0f - std::abs(glm::dot(a, b));
}

// Gives each test a booted scene and a template named "Coin" that carries a probe. The template is
// itself a live object in the world; the tests hand it to GetPool and use its name as the key for
// HasPool and PooledCount.
class PoolManagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Level"});
        coin = world().CreateObject("Coin", true);
        // Turned away from identity on purpose: a take that dropped the template's rotation would
        // show a gap of about 0.29.
        coin->transform().SetRotation(engine::EulerDegreesToQuat({0, 90, 0}));
        coin->AddComponent<PoolProbe>();
    }
    // Dereferences without a check, so pass only objects that carry a PoolProbe, such as the coin
    // and its copies.
    static PoolProbe& Probe(engine::Object* object) { return *object->GetComponent<PoolProbe>(); }

    engine::Object* coin = nullptr;
};

// With no rotation argument the copy takes the template's rotation; an explicit one replaces it.
// The position comes from the call in both cases.
TEST_F(PoolManagerTest, FirstTakeCopiesTheTemplateWithItsNameAndRotation) {
    engine::Object* a = PoolManager::GetPool(coin, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, coin);
    EXPECT_EQ(a->name(), "Coin");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(a->scene(), world().activeScene());
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_LT(RotationGap(a->transform().rotation(), coin->transform().rotation()), 1e-5f);
    EXPECT_EQ(Probe(a).calls, (std::vector<std::string>{"activated", "spawn"}));
    EXPECT_TRUE(PoolManager::HasPool("Coin"));
    // The first take makes the list, but the count covers objects waiting in it, and this one has
    // been handed out.
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 0u);

    const glm::quat given = engine::EulerDegreesToQuat({0, 0, 45});
    engine::Object* b = PoolManager::GetPool(coin, {0, 0, 0}, given);
    // The first copy is still out, so the list is empty and a second copy has to be made.
    EXPECT_NE(b, a);
    EXPECT_LT(RotationGap(b->transform().rotation(), given), 1e-5f);
}

// Pins the order inside a reusing take: activate, then place. OnActivated code therefore sees the
// position from the previous use and must not rely on the new one.
TEST_F(PoolManagerTest, ReturnedObjectIsReusedActivatedBeforeItIsMoved) {
    engine::Object* a = PoolManager::GetPool(coin, {1, 0, 0});
    PoolManager::SetPool(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 1u);
    Probe(a).calls.clear();
    // Without this, front() below would still be the position from the first take rather than from
    // the reuse.
    Probe(a).activatedAt.clear();

    const glm::quat given = engine::EulerDegreesToQuat({30, 0, 0});
    engine::Object* again = PoolManager::GetPool(coin, {5, 0, 0}, given);
    EXPECT_EQ(again, a);
    EXPECT_EQ(Probe(a).calls, (std::vector<std::string>{"activated", "spawn"}));
    EXPECT_EQ(Probe(a).activatedAt.front(), glm::vec3(1, 0, 0));  // still the old placement
    EXPECT_EQ(a->transform().position(), glm::vec3(5, 0, 0));
    EXPECT_LT(RotationGap(a->transform().rotation(), given), 1e-5f);
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 0u);
}

TEST_F(PoolManagerTest, ReturnNotifiesWhileActiveThenDeactivates) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    Probe(a).calls.clear();
    PoolManager::SetPool(a);
    // A single entry marked active shows both that the notice goes out once and that it precedes
    // the deactivation, so OnDespawn can still work on an active object.
    EXPECT_EQ(Probe(a).calls, (std::vector<std::string>{"despawn(active)"}));
    EXPECT_FALSE(a->activeSelf());
}

// The list works as a stack. Returning a and then b leaves b on top, so the takes give b, then a,
// then a new copy.
TEST_F(PoolManagerTest, MostRecentlyReturnedComesBackFirst) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    engine::Object* b = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    PoolManager::SetPool(b);
    EXPECT_EQ(PoolManager::GetPool(coin, {}), b);
    EXPECT_EQ(PoolManager::GetPool(coin, {}), a);
    EXPECT_NE(PoolManager::GetPool(coin, {}), a);  // list empty again: a new copy
}

TEST_F(PoolManagerTest, ObjectsWithoutListenersArePooledTheSameWay) {
    // Carries no component that implements the pool interface, so the take and the return have
    // nobody to notify and must still switch the object on and off.
    engine::Object* plain = world().CreateObject("Rock", true);
    engine::Object* a = PoolManager::GetPool(plain, {2, 0, 0});
    EXPECT_EQ(a->name(), "Rock");
    PoolManager::SetPool(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolManager::GetPool(plain, {3, 0, 0}), a);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolManagerTest, ClearForgetsListsWithoutTouchingObjects) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    engine::Object* kept = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    // Drops the lists themselves, not just their contents, which is why HasPool turns false while
    // the returned object stays alive and inactive.
    PoolManager::ClearPool();
    EXPECT_FALSE(PoolManager::HasPool("Coin"));
    EXPECT_TRUE(a->IsAlive());
    EXPECT_FALSE(a->activeSelf());

    // Taken before the clear, returned after: no list, nothing changes.
    Probe(kept).calls.clear();
    // The missing list has to be noticed before anything is done to the object: it is still active
    // afterwards and has heard no despawn call.
    EXPECT_THROW(PoolManager::SetPool(kept), std::out_of_range);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(Probe(kept).calls.empty());

    // Makes a new list under "Coin". Neither older copy is in it, so this take has to build a
    // third object.
    engine::Object* fresh = PoolManager::GetPool(coin, {});
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, kept);
    // Accepted although the object was copied before the clear, because a return is matched by
    // name and not by the list the object came from.
    PoolManager::SetPool(kept);  // the new list takes it
    EXPECT_EQ(PoolManager::GetPool(coin, {}), kept);
}

TEST_F(PoolManagerTest, BadRequestsGoToTheCaller) {
    // Nothing was ever taken under this name, so there is no list to return it to. Returning does
    // not create one; it throws and leaves the object active.
    engine::Object* stranger = engine::Object::Create("Stranger");
    EXPECT_THROW(PoolManager::SetPool(stranger), std::out_of_range);
    EXPECT_TRUE(stranger->activeSelf());
    // Null is reported as a different exception type from an unknown name, so a caller can tell
    // the two apart.
    EXPECT_THROW(PoolManager::GetPool(nullptr, {}), std::invalid_argument);
    EXPECT_THROW(PoolManager::SetPool(nullptr), std::invalid_argument);
}

// The second return does nothing: no despawn call and no second entry. With two entries, the two
// takes at the end would give the same object to two users.
TEST_F(PoolManagerTest, ReturningTwiceDoesNotHandOutOneObjectTwice) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    Probe(a).calls.clear();
    PoolManager::SetPool(a);
    EXPECT_TRUE(Probe(a).calls.empty());
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 1u);
    EXPECT_EQ(PoolManager::GetPool(coin, {}), a);
    EXPECT_NE(PoolManager::GetPool(coin, {}), a);
}

TEST_F(PoolManagerTest, DestroyedPooledObjectsAreSkipped) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    engine::Object* b = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    PoolManager::SetPool(b);
    // b was returned last and would be next out, so the take has to pass over the dead entry to
    // reach a. The count leaves it out as well.
    world().DestroyImmediate(b);
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 1u);
    EXPECT_EQ(PoolManager::GetPool(coin, {}), a);
}

TEST_F(PoolManagerTest, DistinctTemplatesSharingANameShareAListWithAWarning) {
    engine::Object* other = world().CreateObject("Coin", true);
    engine::Object* a = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    // The key is the name alone, so a request made with one template can receive a copy of the
    // other.
    EXPECT_EQ(PoolManager::GetPool(other, {}), a);
    // The list is empty by now, so this take makes a copy. Both takes with the second template
    // together log one warning, not one each.
    PoolManager::GetPool(other, {});
    EXPECT_EQ(log().Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "\"Coin\""));
}

// Activation calls run inside a take; one that clears the pool (or returns other objects) must
// not leave the taken object listed or hand it out twice.
TEST_F(PoolManagerTest, ClearingThePoolDuringATakeLeavesNothingListed) {
    engine::Object* a = PoolManager::GetPool(coin, {});
    engine::Object* b = PoolManager::GetPool(coin, {});
    PoolManager::SetPool(a);
    PoolManager::SetPool(b);
    // Added while b is inactive, so the clear runs when the next take activates b. b was returned
    // last and is the one that take picks.
    b->AddComponent<PoolClearer>();
    EXPECT_EQ(PoolManager::GetPool(coin, {}), b);
    // The take must not bring the list back after the callback has removed it, nor go on using it.
    EXPECT_FALSE(PoolManager::HasPool("Coin"));
    PoolManager::GetPool(coin, {});  // a new list, empty: a new copy
    PoolManager::SetPool(b);
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 1u);
    EXPECT_EQ(PoolManager::GetPool(coin, {}), b);
    // Taking b ran PoolClearer again, so the list is gone once more; PooledCount gives 0 for a
    // name without one.
    EXPECT_EQ(PoolManager::PooledCount("Coin"), 0u);
}

// Adds a template for a short effect that ends by itself, next to the coin from the base fixture.
class ParticleControllerTest : public PoolManagerTest {
protected:
    void SetUp() override {
        PoolManagerTest::SetUp();
        effect = world().CreateObject("Burst", true);
        auto* system = effect->AddComponent<engine::ParticleSystem>();
        system->SetLoop(false);
        // Off so that playback seen after a take comes from the controller and not from the system
        // starting itself.
        system->SetPlayOnAwake(false);
        system->SetDuration(0.05f);
        effect->AddComponent<ParticleController>();
    }
    engine::Object* effect = nullptr;
};

TEST_F(ParticleControllerTest, PlaysWhenTakenAndReturnsItselfOnceStopped) {
    engine::Object* burst = PoolManager::GetPool(effect, {});
    auto* controller = burst->GetComponent<ParticleController>();
    ASSERT_NE(controller->particleSystem(), nullptr);
    EXPECT_EQ(controller->particleSystem(), burst->GetComponent<engine::ParticleSystem>());
    EXPECT_TRUE(controller->particleSystem()->isPlaying());

    int frames = 0;
    // The frame limit turns an effect that never goes back into a failed check instead of an
    // endless loop.
    while (burst->activeSelf() && frames < 20) {
        // Read before the frame, because the system may stop during it. The return is due in the
        // following frame, so an object that began a frame playing must still be active when it
        // ends.
        const bool wasPlaying = controller->particleSystem()->isPlaying();
        Frame();
        ++frames;
        // Back in the pool on the first frame that begins with the system stopped.
        if (wasPlaying) {
            EXPECT_TRUE(burst->activeSelf());
        }
    }
    EXPECT_FALSE(burst->activeSelf());
    // More than one frame shows that the effect got to play before it went back.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(PoolManager::PooledCount("Burst"), 1u);
    EXPECT_EQ(PoolManager::GetPool(effect, {}), burst);
    // The controller pointer is still good because the same object came back, and the second take
    // has to start the stopped system again.
    EXPECT_TRUE(controller->particleSystem()->isPlaying());
}

TEST_F(ParticleControllerTest, EffectThatNeverCameFromThePoolIsSwitchedOffOnce) {
    engine::Object* placed = world().Instantiate(*effect);
    placed->SetName("Burst");  // as placed by a designer, though no pool was ever made
    Frames(3);
    EXPECT_FALSE(placed->activeSelf());
    // Comparing the whole list checks the count too: three frames ran, yet there is one error,
    // since the object is inactive after the first report.
    EXPECT_EQ(log().Texts(engine::LogLevel::Error),
              std::vector<std::string>{"ParticleController: \"Burst\" has no pool to go back "
                                       "to; deactivating it"});
}

TEST(PoolTypesTest, RegistersTheParticleEffectForDesignerData) {
    Qorv_Rillwright::Scripts::Core::RegisterPoolTypes();
    // This string is what template data writes as the component type, so renaming it breaks
    // existing data.
    auto entry = engine::ComponentTypes::Find("Qorv_Rillwright.Scripts.Core.ParticleController");
    ASSERT_NE(entry, nullptr);
    // Builds a component through the registered entry, which shows that the name leads to the
    // right class and not merely to some entry.
    EXPECT_NE(dynamic_cast<ParticleController*>(entry->create().get()), nullptr);
}

}  // namespace
