// The level number and the level cycle: which scene plays which level, what is saved, the order
// of the level change, and the changes refused with one error line.
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/scene.h"
#include "engine/data/content.h"
#include "engine/save/persistent_data.h"
#include "game/game_loader.h"
#include "game/pool_manager.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_registration.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "tests/game/worker_level_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/data_folder_test.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv_Rillwright::Scripts::GameLoader;
using Qorv_Rillwright::Scripts::Core::PoolManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Must be the same name that GameLoader uses for its scene between levels. The expected traces
// below spell it out.
constexpr char kLoaderScene[] = "KxGameLoaderScene";
constexpr int32_t kMaxLevel = std::numeric_limits<int32_t>::max();

// Runs the loader on empty scenes and records each scene event as text, so that a test can compare
// the whole order of a level change at once.
class GameLoaderTest : public rwtest::DataFolderTest {
protected:
    GameLoaderTest() : DataFolderTest("rw-loader") {}

    // The content root comes first because the settings asset is read from the shipped content.
    // The listeners are added before any level change, so the trace misses none of its events.
    void SetUp() override {
        engine::Content::SetRoot(workertest::ShippedContent());
        Qorv::QorvCore::Scripts::GameSettings::RegisterGameSettingsTypes();
        // These are the only scenes in the build. "Missing", used in a later table, is left out on
        // purpose.
        BootEmptyScenes({"First", kLoaderScene, "A", "B", "C"});
        // The active scene can become none, so the null case is written as "-" instead of being
        // dereferenced.
        world().activeSceneChanged().Add([this](engine::Scene*, engine::Scene* next) {
            trace_.push_back("active " + (next ? next->name() : std::string("-")));
        });
        world().sceneLoaded().Add([this](engine::Scene* scene, engine::LoadSceneMode) {
            trace_.push_back("loaded " + scene->name());
        });
        world().sceneUnloaded().Add(
            [this](engine::Scene* scene) { trace_.push_back("unloaded " + scene->name()); });
        QorvGameSettings::InstantiateSingleton(true);
        Frame();
        // A fatal failure in SetUp keeps the test body from running, and the next line
        // dereferences this asset.
        ASSERT_TRUE(QorvGameSettings::Instance()->qorvGameSettingsSo);
        // Replaces the shipped scene list, so the tests know which scene each level plays whatever
        // the designers ship.
        SetScenes({"A", "B", "C"});
    }
    // The content root is set on the class and would otherwise carry over into the next test.
    void TearDown() override { engine::Content::SetRoot("content"); }

    // Writes straight into the loaded settings asset, so the new list holds for changes started
    // after this call.
    void SetScenes(std::vector<std::string> scenes) {
        QorvGameSettings::Instance()->qorvGameSettingsSo->gameScenes = std::move(scenes);
    }
    // The loader is created on first use and reads the saved level at that moment. A test that
    // stores a level must do so before its first call to Loader().
    GameLoader& Loader() {
        if (!GameLoader::HasInstance()) GameLoader::InstantiateSingleton(true);
        return *GameLoader::Instance();
    }
    // Steps frames until the change is over, but at most 30, so a change that never finishes shows
    // up as a failed check and not as a hanging test.
    void RunChange() {
        for (int i = 0; i < 30 && Loader().isChanging(); ++i)
            Frame();
    }
    // Names come in the order in which the scenes are held open, and a scene that is open twice
    // appears twice.
    std::vector<std::string> OpenScenes() const {
        std::vector<std::string> names;
        for (auto* scene : world_->openScenes())
            names.push_back(scene->name());
        return names;
    }
    std::string ActiveScene() const {
        return world_->activeScene() ? world_->activeScene()->name() : "";
    }
    // The fallback of -999 is a value the loader does not store in these tests, so it tells "never
    // written" apart from a saved 0 or 1.
    static int SavedInt(const char* key) {
        return engine::PersistentData::SaveStore().GetInt(key, -999);
    }
    std::vector<std::string> Errors() const { return log_->Texts(engine::LogLevel::Error); }

    std::vector<std::string> trace_;
};

struct SceneCase {
    const char* name;
    int32_t level;
    const char* scene;
};

class LevelToScene : public GameLoaderTest, public ::testing::WithParamInterface<SceneCase> {};

// The scene is picked by (level - 1) modulo the list length. Level 4 gives 3 modulo 3 = 0, which
// is "A" again.
TEST_P(LevelToScene, CyclesThroughTheList) {
    EXPECT_EQ(Loader().GetSceneForLevelId(GetParam().level), GetParam().scene);
}

// The largest level gives 2147483646, which divides evenly by 3, so it plays "A". In C++ the
// remainder of a negative number is negative, so it has to be lifted back into range: level 0
// gives -1, which becomes 2 and plays "C"; level -4 gives -5, remainder -2, which becomes 1 and
// plays "B".
INSTANTIATE_TEST_SUITE_P(Levels, LevelToScene,
                         ::testing::Values(SceneCase{"First", 1, "A"}, SceneCase{"Second", 2, "B"},
                                           SceneCase{"Third", 3, "C"},
                                           SceneCase{"FourthReplaysTheFirst", 4, "A"},
                                           SceneCase{"Fifth", 5, "B"},
                                           SceneCase{"Largest", kMaxLevel, "A"},
                                           SceneCase{"ZeroNeverNegative", 0, "C"},
                                           SceneCase{"NegativeNeverNegative", -4, "B"}),
                         [](const auto& info) { return rwtest::CaseName(info.param.name); });

struct StoredCase {
    const char* name;
    // When false the key is left unwritten and the value is ignored.
    bool stored;
    int32_t value;
    int32_t level;
    int32_t saved;  // what the key holds after creation (-999: not written)
};

class StoredLevel : public GameLoaderTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLevel, IsReadOnceAtCreation) {
    // Has to happen before the first Loader() call, which creates the loader and reads the key.
    if (GetParam().stored)
        engine::PersistentData::SaveStore().SetInt(GameLoader::CurrentUserGameLevelSaveKey,
                                                   GetParam().value);
    EXPECT_EQ(Loader().CurrentUserGameLevel(), GetParam().level);
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelSaveKey), GetParam().saved);
    // Creation starts the attempt count at 0 in memory only; its key stays unwritten until a level
    // is started anew.
    EXPECT_EQ(Loader().CurrentUserGameLevelAttempt(), 0);
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelAttemptSaveKey), -999);
}

// Levels start at 1. A first launch uses 1 without saving it, while a stored value below 1 is
// raised to 1 and written back. A valid 5 is left alone.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredLevel,
    ::testing::Values(StoredCase{"FirstLaunchWritesNothing", false, 0, 1, -999},
                      StoredCase{"NegativeBecomesOneAndIsSaved", true, -3, 1, 1},
                      StoredCase{"ZeroBecomesOne", true, 0, 1, 1},
                      StoredCase{"KeptAsStored", true, 5, 5, 5}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

// With no earlier level there is nothing to unload before "A" loads. The callback notes the open
// scenes at the moment it runs, which proves that it comes after the loader scene has gone and the
// level is active.
TEST_F(GameLoaderTest, FirstLoadShowsTheLoaderSceneThenTheLevelThenCallsBack) {
    std::vector<std::string> at_callback;
    Loader().Load([&] {
        at_callback = OpenScenes();
        at_callback.push_back("active " + ActiveScene());
    });
    RunChange();
    // The loader scene turns active before the level loads and is unloaded last, so some scene is
    // on screen throughout the change.
    EXPECT_THAT(trace_, ElementsAre("loaded KxGameLoaderScene", "active KxGameLoaderScene",
                                    "loaded A", "active A", "unloaded KxGameLoaderScene"));
    EXPECT_THAT(at_callback, ElementsAre("First", "A", "active A"));
    EXPECT_FALSE(Loader().isChanging());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// Level 7 plays "A" (6 modulo 3 = 0) and level 8 plays "B" (7 modulo 3 = 1), so the old and the
// new scene can be told apart in the trace.
TEST_F(GameLoaderTest, NextLevelUnloadsTheOldSceneBeforeThePoolsClearAndTheNewOneLoads) {
    engine::PersistentData::SaveStore().SetInt(GameLoader::CurrentUserGameLevelSaveKey, 7);
    Loader().Load(nullptr);
    RunChange();
    ASSERT_EQ(ActiveScene(), "A");
    // Sets up a pool named "Pickup" while level "A" is active. The check below makes sure it
    // exists, since otherwise its absence later would prove nothing.
    engine::Object* pooled_template = world().CreateObject("Pickup", true);
    PoolManager::SetPool(PoolManager::GetPool(pooled_template, glm::vec3(0.0f)));
    ASSERT_TRUE(PoolManager::HasPool("Pickup"));
    // Drops the events of the first load so that the comparison covers the second change alone.
    trace_.clear();
    // Starts as false and is set only when "B" is announced, so the test also fails if that scene
    // never loads.
    bool pools_cleared_before_load = false;
    world().sceneLoaded().Add([&](engine::Scene* scene, engine::LoadSceneMode) {
        if (scene->name() == "B") pools_cleared_before_load = !PoolManager::HasPool("Pickup");
    });

    Loader().LoadNexLevel();
    // No frame has run since the call, so the new level and the attempt are saved at once.
    // Progress is kept even if the game closes during the change.
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelSaveKey), 8);
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelAttemptSaveKey), 1);
    RunChange();
    // "unloaded A" stands before "loaded B": the two levels are never open together.
    EXPECT_THAT(trace_,
                ElementsAre("loaded KxGameLoaderScene", "active KxGameLoaderScene", "unloaded A",
                            "loaded B", "active B", "unloaded KxGameLoaderScene"));
    EXPECT_TRUE(pools_cleared_before_load);
    EXPECT_THAT(OpenScenes(), ElementsAre("First", "B"));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// "B" is opened before "C", while the list names "C" first. "B" is the one unloaded, so the order
// of the open scenes decides and not the order of the list. The "C" that was already open stays,
// and level 1 loads another one next to it.
TEST_F(GameLoaderTest, OnlyTheFirstOpenGameSceneIsUnloaded) {
    SetScenes({"C", "B", "A"});
    for (const char* name : {"B", "C"}) {
        // One frame per scene lets each load finish before the next, which keeps the open order
        // certain.
        world().LoadSceneAsync(name);
        Frame();
    }
    trace_.clear();
    Loader().Load(nullptr);  // level 1 plays "C"
    RunChange();
    EXPECT_THAT(trace_, ::testing::Contains("unloaded B"));
    EXPECT_THAT(OpenScenes(), ElementsAre("First", "C", "C"));
}

// A restart saves the first attempt, 0 + 1 = 1, and replays the same scene. The level key remains
// unwritten because the level did not change.
TEST_F(GameLoaderTest, ARestartCountsTheAttemptFromZeroInEveryRun) {
    Loader().RestartCurrentLevel();
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelAttemptSaveKey), 1);
    RunChange();
    EXPECT_EQ(ActiveScene(), "A");
    EXPECT_EQ(SavedInt(GameLoader::CurrentUserGameLevelSaveKey), -999);
}

// Each refused or doubtful change: one error line, nothing crashes, no level is skipped and the
// scenes are not duplicated.
struct MendCase {
    const char* name;
    std::vector<std::string> scenes;
    int32_t stored_level;  // 0: none
    // Asks for another change in the same frame, while the first is still running.
    bool second_change;
    const char* error;
    int32_t level_after;
    std::vector<std::string> open_after;
};

class RefusedChange : public GameLoaderTest, public ::testing::WithParamInterface<MendCase> {};

TEST_P(RefusedChange, LogsOneErrorAndSkipsNoLevel) {
    const MendCase& c = GetParam();
    SetScenes(c.scenes);
    if (c.stored_level != 0)
        engine::PersistentData::SaveStore().SetInt(GameLoader::CurrentUserGameLevelSaveKey,
                                                   c.stored_level);
    // The level counts up even when its scene cannot be loaded, so the rows without a stored level
    // expect 2 afterwards.
    Loader().LoadNexLevel();
    // Refused outright: the level stays at 2 and does not move on to 3.
    if (c.second_change) Loader().LoadNexLevel();
    RunChange();
    // A few more frames give a stray late load or a repeated error the chance to show up before
    // the counts are checked.
    Frames(5);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());
    EXPECT_THAT(Errors().front(), HasSubstr(c.error));
    EXPECT_EQ(Loader().CurrentUserGameLevel(), c.level_after);
    EXPECT_THAT(OpenScenes(), ElementsAreArray(c.open_after));
}

// Level 2 takes the second entry of each list, which is where "Missing" and the loader scene
// stand. An empty list has to be caught before the modulo, which would divide by zero. The largest
// level cannot be raised without signed overflow, so it is kept and its own scene "A" is loaded.
INSTANTIATE_TEST_SUITE_P(
    Mends, RefusedChange,
    ::testing::Values(
        MendCase{"EmptyList", {}, 0, false, "no game scenes", 2, {"First"}},
        MendCase{"SecondChangeWhileOneRuns",
                 {"A", "B", "C"},
                 0,
                 true,
                 "already running",
                 2,
                 {"First", "B"}},
        MendCase{
            "SceneNotInTheBuild", {"A", "Missing"}, 0, false, "not in the build", 2, {"First"}},
        MendCase{"LevelCounterAtItsLargest",
                 {"A", "B", "C"},
                 kMaxLevel,
                 false,
                 "largest",
                 kMaxLevel,
                 {"First", "A"}},
        MendCase{"ListNamesTheLoaderScene",
                 {"A", kLoaderScene},
                 0,
                 false,
                 "names the between-levels scene",
                 2,
                 {"First"}}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

// The loader scene is open during the change and its name is in the list, so a search for the old
// level by name would match it. It must be passed over with one error; unloading it there would
// take away the scene that covers the change.
TEST_F(GameLoaderTest, AListNamingTheLoaderSceneNeverUnloadsItAsTheOldLevel) {
    SetScenes({kLoaderScene, "A", "B"});
    Loader().LoadNexLevel();  // level 2 plays "A"
    RunChange();
    ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());
    EXPECT_THAT(Errors().front(), HasSubstr("never unloaded as a level"));
    EXPECT_THAT(OpenScenes(), ElementsAre("First", "A"));
    EXPECT_EQ(ActiveScene(), "A");
}

}  // namespace
