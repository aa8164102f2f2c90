// The game's sound manager: its singleton object, the pooled audio sources of a level, the
// per-level reset and the two application switches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/world.h"
#include "game/sound_manager.h"
#include "game/sound_manager_component.h"
#include "shell/default_ux/sound_switches.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioSource;
using Qorv_Rillwright::Scripts::Core::SoundManager;
using Qorv_Rillwright::Scripts::Core::SoundManagerComponent;

// The fixture registers three scenes. "Main" adds nothing of its own, and single tests load
// "Level" or "Placed" on top of it. Tests that load no level call Init() on the manager themselves
// to get a level object.
class SoundManagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main", "Level", "Placed"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        // A level whose set-up resets the sound manager, as the level start does.
        world().RegisterSceneBuilder("Level", [](engine::Scene&) {
            // Init() runs while the level scene is being built, so the level object it makes
            // belongs to that scene and ends with it.
            SoundManager::Instance()->Init();
            return true;
        });
        world().RegisterSceneBuilder("Placed", [](engine::Scene&) {
            // The manager is placed here without Init(), so a later Instance() has an existing
            // component to find instead of making its own.
            engine::Object::Create("PlacedSound")->AddComponent<SoundManager>();
            return true;
        });
        world().Boot({});
    }

    // Looks the singleton up on each call, so the first use in a test may be what creates it.
    SoundManager& Manager() { return *SoundManager::Instance(); }
    // The `true` also counts inactive objects. It is needed because a pooled source sits on a
    // deactivated object.
    size_t SoundObjects() { return world().FindAllOfType<AudioSource>(true).size(); }
    // Additive loading keeps "Main" loaded. The one frame lets the asynchronous load finish, so
    // callers can use the scene's objects straight away.
    void Load(const char* scene) {
        world().LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
        Frame();
    }
    void Unload(const char* scene) {
        world().UnloadSceneAsync(scene);
        Frame();
    }

    engine::AudioClip blip{"Blip", 0.01f};  // ends within the first frame after it starts
    // At 1/60 s a frame, 0.5 s is 30 frames, long enough to stay playing through the short tests.
    engine::AudioClip hum{"Hum", 0.5f};
};

// With no manager in a scene, Instance() makes one on a persistent object. The second call must
// find that one, so the count stays at 1.
TEST_F(SoundManagerTest, InstanceIsOnePersistentObjectNamedAfterTheFullTypeName) {
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "[SINGLETON]Qorv_Rillwright.Scripts.Core.SoundManager");
    EXPECT_TRUE(first->gameObject().isPersistent());
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(world().FindAllOfType<SoundManager>(true).size(), 1u);
}

// A manager found in a scene is taken as it is: its object keeps its name and is not made
// persistent, so unloading the scene destroys it.
TEST_F(SoundManagerTest, ManagerPlacedInASceneIsUsedAndEndsWithItsScene) {
    Load("Placed");
    SoundManager* placed = SoundManager::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject().name(), "PlacedSound");
    EXPECT_FALSE(placed->gameObject().isPersistent());

    Unload("Placed");
    // Clearing here makes the count below cover just the two refused sounds.
    log().Clear();
    EXPECT_EQ(SoundManager::PlaySound(&blip, false), nullptr);
    EXPECT_EQ(SoundManager::PlaySound(&hum, true), nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u) << "one error line for the run, not one per sound";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "SoundManager"));
    // The refused calls must not have made a replacement manager.
    EXPECT_TRUE(world().FindAllOfType<SoundManager>(true).empty());
}

// Follows one source round the whole cycle: made under the level object, played, found stopped,
// deactivated into the pool, then handed out again.
TEST_F(SoundManagerTest, OneShotComesBackOnTheFrameAfterItStopsAndIsReused) {
    Manager().Init();
    AudioSource* source = SoundManager::PlaySound(&blip, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().name(), "SoundObject");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_EQ(source->transform().parent(), &Manager().component()->transform());
    EXPECT_EQ(Manager().component()->gameObject().name(), "SoundManager");

    Frame();  // the clip plays to its end in this frame's audio phase
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Manager().pooledCount(), 0u) << "still out during the frame it ended in";
    // The search for stopped sources comes before the audio phase within a frame, so a clip that
    // ends in one frame is collected in the next.
    Frame();
    EXPECT_EQ(Manager().pooledCount(), 1u);
    EXPECT_FALSE(source->gameObject().activeSelf());
    EXPECT_EQ(Manager().component()->activeCount(), 0u);

    // Reuse has to undo what the last use left behind: the object is active again and the clip
    // changes from blip to hum.
    AudioSource* again = SoundManager::PlaySound(&hum, false);
    EXPECT_EQ(again, source);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(again->clip(), &hum);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(SoundObjects(), 1u) << "no new SoundObject while one is idle";
    EXPECT_EQ(Manager().pooledCount(), 0u);
}

TEST_F(SoundManagerTest, LoopStaysOutUntilItsCallerStopsIt) {
    Manager().Init();
    AudioSource* loop = SoundManager::PlaySound(&blip, true);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    // Thirty frames are 0.5 s, about fifty lengths of the 0.01 s clip, so only looping can keep it
    // playing this long.
    Frames(30);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(Manager().component()->IsActiveSource(loop));
    EXPECT_EQ(Manager().pooledCount(), 0u);

    // A looping clip has no end of its own. Stop() is what lets the next frame's search find it
    // stopped and pool it.
    loop->Stop();
    Frame();
    EXPECT_EQ(Manager().pooledCount(), 1u);
    EXPECT_FALSE(loop->gameObject().activeSelf());
}

TEST_F(SoundManagerTest, MostRecentlyReturnedSourceIsReusedFirst) {
    Manager().Init();
    AudioSource* first = SoundManager::PlaySound(&blip, false);
    AudioSource* second = SoundManager::PlaySound(&blip, false);
    ASSERT_NE(first, second);
    Frames(2);  // both returned in list order: first, then second in front of it
    ASSERT_EQ(Manager().pooledCount(), 2u);
    // The pool works as a stack, with second on top of first. The object count of 2 shows that
    // both calls were served from it.
    EXPECT_EQ(SoundManager::PlaySound(&hum, true), second);
    EXPECT_EQ(SoundManager::PlaySound(&hum, true), first);
    EXPECT_EQ(SoundObjects(), 2u);
}

// A source held by the listener pause must not be taken for a finished one, or its object would be
// reused before the clip had played out.
TEST_F(SoundManagerTest, SourcesFrozenByTheListenerPauseStayOut) {
    Manager().Init();
    AudioSource* source = SoundManager::PlaySound(&hum, false);
    engine::AudioListener::SetPause(true);
    // Sixty frames are 1 s, twice the length of hum, so without the pause the source would be back
    // by now.
    Frames(60);
    EXPECT_TRUE(Manager().component()->IsActiveSource(source));
    engine::AudioListener::SetPause(false);
    // No frame ran before the pause, so the whole 0.5 s is still to play. Forty frames, about 0.67
    // s, cover that and the return on the following frame.
    Frames(40);
    EXPECT_EQ(Manager().pooledCount(), 1u) << "the clip finished after the resume";
}

// One source is made idle first, so that the empty pool after the second Init() shows a reset and
// not just a pool that was never filled.
TEST_F(SoundManagerTest, InitGivesAFreshLevelObjectAndAnEmptyPool) {
    Manager().Init();
    SoundManagerComponent* old_level = Manager().component();
    SoundManager::PlaySound(&blip, false);
    Frames(2);
    ASSERT_EQ(Manager().pooledCount(), 1u);

    Manager().Init();
    SoundManagerComponent* level = Manager().component();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level, old_level);
    EXPECT_EQ(level->gameObject().name(), "SoundManager");
    EXPECT_EQ(level->activeCount(), 0u);
    EXPECT_EQ(Manager().pooledCount(), 0u);
    AudioSource* fresh = SoundManager::PlaySound(&blip, false);
    EXPECT_EQ(fresh->transform().parent(), &level->transform());
    // The count is the new source plus the old idle one, which still exists but is no longer in
    // the pool.
    EXPECT_EQ(SoundObjects(), 2u) << "the old level's idle source is forgotten";
}

// The sources are children of the level object and share its scene, while the manager outlives
// both.
TEST_F(SoundManagerTest, LevelSourcesEndWithTheLevelScene) {
    Load("Level");
    SoundManagerComponent* level = Manager().component();
    ASSERT_NE(level, nullptr);
    AudioSource* source = SoundManager::PlaySound(&blip, false);
    EXPECT_EQ(level->gameObject().scene()->name(), "Level");
    EXPECT_EQ(source->gameObject().scene()->name(), "Level");
    Frames(2);
    ASSERT_EQ(Manager().pooledCount(), 1u);

    // Unloading destroys the level object and the pooled source under it, so the manager must stop
    // reporting either of them.
    Unload("Level");
    EXPECT_EQ(SoundObjects(), 0u);
    EXPECT_EQ(Manager().component(), nullptr);
    EXPECT_EQ(Manager().pooledCount(), 0u);

    log().Clear();
    // Playing without a level object is allowed: one is made on demand, with a warning, and the
    // sound still starts.
    AudioSource* later = SoundManager::PlaySound(&blip, false);
    ASSERT_NE(later, nullptr) << "a sound without a level object gets one made for it";
    EXPECT_TRUE(later->isPlaying());
    EXPECT_NE(Manager().component(), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "no level object"));
}

// PutPoolSound leaves the source in the level's active list, so the same source reaches the pool
// by two routes and must be stored once.
TEST_F(SoundManagerTest, SourceReturnedByHandIsPooledOnce) {
    Manager().Init();
    AudioSource* source = SoundManager::PlaySound(&hum, false);
    SoundManager::PutPoolSound(source);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->gameObject().activeSelf());
    Frames(2);  // the level's list finds it stopped and returns it again
    EXPECT_EQ(Manager().pooledCount(), 1u);
    // A source held twice by the pool would be handed to both of these calls.
    AudioSource* a = SoundManager::PlaySound(&hum, true);
    AudioSource* b = SoundManager::PlaySound(&hum, true);
    EXPECT_NE(a, b) << "two callers never share one source";
}

// Covers a destroyed source in both places that can hold one, the level's active list and the idle
// pool.
TEST_F(SoundManagerTest, DestroyedSourcesAreDropped) {
    Manager().Init();
    AudioSource* active = SoundManager::PlaySound(&hum, true);
    AudioSource* idle = SoundManager::PlaySound(&blip, false);
    Frames(2);
    ASSERT_EQ(Manager().pooledCount(), 1u);
    engine::DestroyImmediate(&active->gameObject());
    engine::DestroyImmediate(&idle->gameObject());
    Frame();
    EXPECT_EQ(Manager().component()->activeCount(), 0u);
    // The pool's one source was destroyed above, so PlaySound must get past it and still give a
    // source that plays, without logging an error.
    AudioSource* next = SoundManager::PlaySound(&blip, false);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isPlaying());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// A null clip is refused before a source is made, which is why no SoundObject exists afterwards.
// Each of the two calls adds one error line.
TEST_F(SoundManagerTest, MissingClipOrSourceIsOneErrorLine) {
    Manager().Init();
    EXPECT_EQ(SoundManager::PlaySound(nullptr, false), nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
    SoundManager::PutPoolSound(nullptr);
    EXPECT_EQ(log().ErrorCount(), 2u);
    EXPECT_EQ(SoundObjects(), 0u);
    EXPECT_EQ(Manager().pooledCount(), 0u);
}

// The two switches forward to the application's switches, both ways, and do not gate PlaySound.
struct SwitchCase {
    // Also used as the suffix of the test's name, so it may hold only characters that are valid
    // there.
    const char* name;
    // Plain function pointers are enough here because the switch functions are static on both
    // classes.
    bool (*read)();
    void (*write)(bool);
    bool (*shell_read)();
    void (*shell_write)(bool);
};

class SoundSwitchTest : public SoundManagerTest,
                        public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, ForwardsToTheApplicationSwitch) {
    const SwitchCase& c = GetParam();
    EXPECT_TRUE(c.read()) << "on at start";
    // Writing on one side and reading on the other, in both directions, would expose a separate
    // copy of the value on either side.
    c.write(false);
    EXPECT_FALSE(c.shell_read());
    c.shell_write(true);
    EXPECT_TRUE(c.read());
    // Leaves the switch off, so the sound started below shows that PlaySound does not look at it.
    c.write(false);

    Manager().Init();
    AudioSource* source = SoundManager::PlaySound(&hum, false);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying()) << "sound is silenced by the listener pause, not here";
}

using Qorv::QorvCore::SoundSwitches;
// Each case pairs a manager switch with the shell switch of the same name. The first one runs as
// Switches/SoundSwitchTest.ForwardsToTheApplicationSwitch/OnSounds.
INSTANTIATE_TEST_SUITE_P(
    Switches, SoundSwitchTest,
    ::testing::Values(SwitchCase{"OnSounds", &SoundManager::OnSounds, &SoundManager::SetOnSounds,
                                 &SoundSwitches::OnSounds, &SoundSwitches::SetOnSounds},
                      SwitchCase{"OnVibration", &SoundManager::OnVibration,
                                 &SoundManager::SetOnVibration, &SoundSwitches::OnVibration,
                                 &SoundSwitches::SetOnVibration}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
