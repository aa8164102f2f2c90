// A pooled effect as designer data places it: a template with a non-looping particle system and
// a ParticleController goes back to its pool once the system's duration has run out.
#include <string>

#include <gtest/gtest.h>

#include "engine/data/resources.h"
#include "engine/render/particle_system.h"
#include "game/particle_controller.h"
#include "game/pool_manager.h"
#include "game/pool_types.h"
#include "tests/support/content_folder.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;

class PooledEffectDataTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        Qorv_Rillwright::Scripts::Core::RegisterPoolTypes();
        content_.Write("templates/HitFx.json", R"({"name": "HitFx", "components": [
            {"type": "ParticleSystem", "fields": {"duration": 0.25, "loop": false}},
            {"type": "Qorv_Rillwright.Scripts.Core.ParticleController"}]})");
        BootEmptyScenes({"Level"});
        PoolManager::ClearPool();
    }
    void TearDown() override {
        PoolManager::ClearPool();
        world_.reset();
    }
    rwtest::ContentFolder content_{"rw-pooled-effect"};
};

TEST_F(PooledEffectDataTest, ANonLoopingEffectIsBackInItsPoolAfterItsDuration) {
    engine::Object* effect = engine::Resources::LoadTemplate("HitFx");
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));

    engine::Object* burst = PoolManager::GetPool(effect, {0, 1.5f, 0});
    auto* system = burst->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->loop());
    EXPECT_TRUE(system->isPlaying());
    // Frames of 0.1 s: the system stops in the third frame's render phase, and the controller
    // hands the effect back at the next frame.
    Frames(3, 0.1);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(burst->activeSelf());
    Frame(0.1);
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_EQ(PoolManager::PooledCount("HitFx"), 1u);

    // Taken again, the same object plays again and goes back again.
    EXPECT_EQ(PoolManager::GetPool(effect, {2, 0, 0}), burst);
    EXPECT_TRUE(system->isPlaying());
    Frames(4, 0.1);
    EXPECT_EQ(PoolManager::PooledCount("HitFx"), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
