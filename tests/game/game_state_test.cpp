// The level's set-up and end on a level scene of the shipped templates: what is ready once the
// level has started, when the tutorial and the store review are due, the 7 s end sequence and
// what it resets, and bad designer data that still lets the level start and end once.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/base/scene.h"
#include "engine/data/content.h"
#include "engine/data/object_tree.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources.h"
#include "engine/data/resources_module.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/save/persistent_data.h"
#include "game/chain_registration.h"
#include "game/game_loader.h"
#include "game/game_state.h"
#include "game/joystick_virtual.h"
#include "game/level_registration.h"
#include "game/pool_types.h"
#include "game/sound_and_play_area_types.h"
#include "game/stock_registration.h"
#include "game/storage.h"
#include "game/store_review_hook.h"
#include "game/tutorial.h"
#include "game/worker_registration.h"
#include "sdk/drav_fjorn_sdk.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_registration.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "tests/game/worker_level_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/data_folder_test.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv_Rillwright::Scripts::GameLoader;
using Qorv_Rillwright::Scripts::GameState;
using Qorv_Rillwright::Scripts::StoreReviewHook;
using Qorv_Rillwright::Scripts::Logic::Tutorial;
using Qorv_Rillwright::Scripts::Logic::Players::Storage;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kScene[] = "LevelSetUp";
// Compared as text with the saved string, so the order of the keys and the lack of spaces matter
// as much as the counts.
constexpr char kDefaultStock[] =
    R"({"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]})";

// The path is built from the location of this source file, so the test needs the source tree in
// place when it runs.
std::filesystem::path SceneFile() {
    return std::filesystem::path(__FILE__).parent_path() / "scenes" / "LevelSetUp.json";
}

// Returns a reference into the given document, so a patch edits the scene in place. It takes the
// first component of the object named "GameState" and throws if there is no such object, so a
// renamed object is not mistaken for a patch that had no effect.
nlohmann::json& GameStateFields(nlohmann::json& scene) {
    for (auto& object : scene["objects"])
        if (object["name"] == "GameState") return object["components"][0]["fields"];
    throw std::runtime_error("no GameState in the scene");
}

// Plays a real level scene through the loader, with a stored level number and an optional patch of
// the scene data, and records SDK calls and review requests.
class GameStateTest : public rwtest::DataFolderTest {
protected:
    GameStateTest() : DataFolderTest("rw-level") {}

    // The order matters: the content root before anything that reads content, the registered types
    // before the scene that is built from them, and the scene builders before Boot.
    void SetUp() override {
        engine::Content::SetRoot(workertest::ShippedContent());
        auto project = engine::ProjectSettings::LoadFromContent();
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(project.has_value());
        engine::Physics::SetLayerNames({project->layers.begin(), project->layers.end()});
        // Moves the project away, so the layer names have to be copied out of it first.
        world().FindModule<engine::ResourcesModule>()->SetProject(std::move(*project));
        // A fixed seed makes random choices in the level repeat from run to run.
        engine::Random::Default().SetSeed(3);
        namespace Scripts = Qorv_Rillwright::Scripts;
        Qorv::QorvCore::Scripts::GameSettings::RegisterGameSettingsTypes();
        Scripts::Core::RegisterPoolTypes();
        Scripts::Core::RegisterSoundAndPlayAreaTypes();
        Scripts::Core::JoystickVirtual::RegisterJoystickTypes();
        Scripts::Logic::Players::RegisterStockTypes();
        Scripts::Logic::Players::RegisterWorkerTypes();
        Scripts::InteractionObjects::RegisterChainTypes();
        Scripts::RegisterLevelTypes();
        // The recorded SDK calls are kept on the class, so calls left by an earlier test would
        // otherwise appear in this test's reports.
        sdk::DefaultAnalytics::Reset();
        // Counts the requests in place of a real store review. The lambda holds a pointer to this
        // fixture, so TearDown has to take it out again.
        StoreReviewHook::Set([this] { ++reviews_; });

        world().SetBuildList({"First", GameLoader::LoadingBetweenLevelsScene, kScene});
        world().RegisterSceneBuilder("First", [](engine::Scene&) { return true; });
        world().RegisterSceneBuilder(GameLoader::LoadingBetweenLevelsScene,
                                     [](engine::Scene&) { return true; });
        // The file is read and patched anew on each load, and patch is looked up at that moment. A
        // test must therefore set it before Start(), and a patched fault comes back when the next
        // level loads the scene again.
        world().RegisterSceneBuilder(kScene, [this](engine::Scene&) {
            std::ifstream in(SceneFile());
            nlohmann::json scene = nlohmann::json::parse(in);
            if (patch) patch(scene);
            return engine::BuildSceneObjects(scene.dump(), SceneFile().string());
        });
        world().Boot({});
        engine::Screen::SetResolution(1080, 1920);
        QorvGameSettings::InstantiateSingleton(true);
        Frame();
        // With a single entry each level number plays the same scene, so tests can choose any
        // level.
        QorvGameSettings::Instance()->qorvGameSettingsSo->gameScenes = {kScene};
    }
    // The review hook goes first because it refers to this fixture, which is about to be
    // destroyed.
    void TearDown() override {
        StoreReviewHook::Set(nullptr);
        sdk::DefaultAnalytics::Reset();
        engine::Content::SetRoot("content");
    }

    // Loads the level scene as level `level`, until its set-up has started.
    GameState* Start(int32_t level) {
        // Stored before the loader is created, since the loader reads the level only then.
        engine::PersistentData::SaveStore().SetInt(GameLoader::CurrentUserGameLevelSaveKey, level);
        GameLoader::InstantiateSingleton(true);
        GameLoader::Instance()->Load(nullptr);
        return WaitForLevel();
    }
    // Runs at most 60 frames and returns null if no level is ready, so callers must check the
    // result. During a change the old level may still exist; the ending flag and the comparison
    // with the active scene keep it from being returned in place of the new one.
    GameState* WaitForLevel() {
        for (int i = 0; i < 60; ++i) {
            Frame();
            for (GameState* state : world().FindAllOfType<GameState>())
                if (state->isStarted() && !state->isEnding() &&
                    state->gameObject().scene() == world().activeScene())
                    return state;
        }
        return nullptr;
    }
    // The fallback text marks a key that was never written, which is different from a stored empty
    // text.
    static std::string Saved(const char* key) {
        return engine::PersistentData::SaveStore().GetString(key, "<none>");
    }
    // With the same fallback, an empty result means that an empty list was actually saved, and not
    // that the key is absent.
    static std::vector<std::string> SavedIds() {
        return engine::PersistentData::SaveStore().GetStringList("ID_objects", {"<none>"});
    }
    static const std::vector<std::string>& Sdk() { return sdk::DefaultAnalytics::Calls(); }
    // Error lines come first and exception lines after them, so front() is the earliest error and
    // not necessarily the earliest line in the log.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines = log_->Texts(engine::LogLevel::Error);
        for (const auto& line : log_->Texts(engine::LogLevel::Exception))
            lines.push_back(line);
        return lines;
    }
    // Publisher-SDK reports without the SDK's own "Instance" lookups.
    static std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        for (const auto& call : Sdk())
            if (!call.starts_with("Instance")) reports.push_back(call);
        return reports;
    }

    // Edits the scene document before it is built. When left empty the scene is used as it stands.
    std::function<void(nlohmann::json&)> patch;
    int reviews_ = 0;
};

TEST_F(GameStateTest, TheStartedLevelHasItsWorkerCameraSpawnersSoundAndReports) {
    // Level 1 starts on a fresh save, which is also the case where the tutorial runs, so its
    // set-up is covered by the final error check.
    GameState* state = Start(1);
    ASSERT_NE(state, nullptr);
    auto* worker = state->player();
    ASSERT_NE(worker, nullptr);
    // Compared exactly: the worker is to stand on the spawn point itself, not merely close to it.
    EXPECT_EQ(worker->transform().position(), world().FindObject("Spawn")->transform().position());
    EXPECT_EQ(worker->gameObject().scene(), state->gameObject().scene());
    EXPECT_EQ(state->virtualCamera()->follow(), &worker->gameObject());
    EXPECT_EQ(state->virtualCamera()->priority(), GameState::kPlayCameraPriority);
    EXPECT_TRUE(world().FindObject("CanvasUI") != nullptr);
    EXPECT_EQ(world().FindObject("CanvasDone"), nullptr);  // inactive
    // Fatal, so that the loop below cannot pass by running over an empty list.
    ASSERT_EQ(state->nodeSpawners().size(), 3u);
    for (const auto& object : state->nodeSpawners()) {
        auto* spawner = object->GetComponent<
            Qorv_Rillwright::Scripts::Logic::ResourceNodes::ResourceNodeSpawner>();
        EXPECT_NE(spawner->resourceNode(), nullptr) << object->name();
    }
    // Any one source is enough, but it must meet all conditions at once: the right clip, playing
    // and looping. The clip is tested for null first, since a source may have none.
    bool ambient = false;
    for (auto* source : world().FindAllOfType<engine::AudioSource>())
        ambient =
            ambient || (source->clip() != nullptr && source->clip()->name() == "ClipAmbient" &&
                        source->isPlaying() && source->loop());
    EXPECT_TRUE(ambient);
    // The whole list is compared in order, so an extra, missing or repeated report fails too.
    EXPECT_THAT(Reports(), ElementsAre("LevelStarted(1)", "MainMenuLoaded()", "GameplayStarted()"));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// The first three values after the name set up the case; the last two are the expected outcome.
struct GateCase {
    const char* name;
    int32_t level;
    bool tutorial_off;
    bool tutorial_in_scene;
    bool tutorial_runs;
    int reviews;
};

class LevelGates : public GameStateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LevelGates, TutorialOnTheFirstLevelOnlyAndReviewsFromTheThird) {
    const GateCase& c = GetParam();
    // Written before Start(), because the set-up of the level decides whether the tutorial runs.
    if (c.tutorial_off)
        engine::PersistentData::SaveStore().SetBool(Tutorial::kTutorialOffKey, true);
    // Removes the tutorial object from the scene data, to show that a level without one still
    // starts without an error.
    if (!c.tutorial_in_scene)
        patch = [](nlohmann::json& scene) {
            auto& objects = scene["objects"];
            for (auto it = objects.begin(); it != objects.end(); ++it)
                if ((*it)["name"] == "Tutorial") {
                    // Erasing from the array invalidates the iterator, so the loop has to end here
                    // and not step on.
                    objects.erase(it);
                    break;
                }
        };
    GameState* state = Start(c.level);
    ASSERT_NE(state, nullptr);
    auto* tutorial = world().FindFirstOfType<Tutorial>();
    // The object may be in the scene without being started, as on level 2, so being present is not
    // enough; the null test covers the scene without it.
    EXPECT_EQ(tutorial != nullptr && tutorial->isInitialised(), c.tutorial_runs);
    // The tutorial and free play exclude each other: the player's input is off exactly while the
    // tutorial runs.
    EXPECT_EQ(state->playerInput()->Player().enabled(), !c.tutorial_runs);
    EXPECT_EQ(reviews_, c.reviews);
    EXPECT_EQ(Reports().front(), "LevelStarted(" + std::to_string(c.level) + ")");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// The tutorial needs all three: level 1, no saved "off" flag, and the object in the scene. Reviews
// depend on the level alone: none on levels 1 and 2, one request on level 3, and again on level 4
// in its own run.
INSTANTIATE_TEST_SUITE_P(
    Gates, LevelGates,
    ::testing::Values(GateCase{"FirstLevelNewInstall", 1, false, true, true, 0},
                      GateCase{"FirstLevelAfterItsTutorial", 1, true, true, false, 0},
                      GateCase{"FirstLevelWithoutTutorial", 1, false, false, false, 0},
                      GateCase{"SecondLevel", 2, false, true, false, 0},
                      GateCase{"ThirdLevelAsksForAReview", 3, false, true, false, 1},
                      GateCase{"FourthLevelAsksAgain", 4, true, true, false, 1}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(GameStateTest, TheEndWaitsSevenSecondsThenResetsAndLoadsTheNextLevel) {
    GameState* state = Start(2);
    ASSERT_NE(state, nullptr);
    // Scenes stay allocated for the world's lifetime, so the old level's scene can be compared
    // after its objects are freed (a freed state's address may be reused by the next one).
    const engine::Scene* first_level = state->gameObject().scene();
    // Taken as a plain pointer for the call below. It belongs to the player and must not be used
    // once the level is gone.
    Storage* storage = state->player()->components().Storage.get();
    storage->AddStack(Qorv_Rillwright::Scripts::Common::ResourceType::Wood);
    state->data()->AddIdObject("part-a");
    // Makes sure that the stock was changed and saved. Without this the later comparison with the
    // default would pass even if nothing were reset.
    ASSERT_NE(Saved(Storage::kSaveKey), kDefaultStock);

    // No frame runs between this call and the checks below, so input, camera and villagers must
    // react within the call itself.
    state->data()->EndLevel();
    EXPECT_FALSE(state->playerInput()->Player().enabled());
    EXPECT_EQ(state->virtualCamera()->priority(), GameState::kEndCameraPriority);
    for (const auto& villager : state->villagers())
        EXPECT_TRUE(villager->isMoving());
    const auto before_end = Reports().size();
    // 410 frames at 60 per second, just short of the wait. Nothing may have been reported,
    // advanced or cleared yet.
    Frames(6 * 60 + 50);  // 6.83 s
    EXPECT_EQ(Reports().size(), before_end);
    EXPECT_EQ(GameLoader::Instance()->CurrentUserGameLevel(), 2);
    EXPECT_THAT(SavedIds(), ElementsAre("part-a"));
    // 425 frames in all, about 7.08 s, so the end has now run.
    Frames(15);  // past 7 s
    const std::vector<std::string> reports = Reports();
    ASSERT_GE(reports.size(), 4u);
    // Only the first four are compared, since the next level may already have begun to add its own
    // reports.
    EXPECT_THAT(
        std::vector<std::string>(reports.begin(), reports.begin() + 4),
        ElementsAre("LevelStarted(2)", "MainMenuLoaded()", "GameplayStarted()", "LevelFailed()"));
    EXPECT_EQ(Saved(Storage::kSaveKey), kDefaultStock);
    // The id saved above is gone and an empty list has been written in its place, so the next
    // level does not start with objects of the old one.
    EXPECT_TRUE(SavedIds().empty());
    // Level 2 becomes 3, and the attempt counter is saved as 1 for the new level.
    EXPECT_EQ(
        engine::PersistentData::SaveStore().GetInt(GameLoader::CurrentUserGameLevelSaveKey, 0), 3);
    EXPECT_EQ(engine::PersistentData::SaveStore().GetInt(
                  GameLoader::CurrentUserGameLevelAttemptSaveKey, 0),
              1);

    GameState* next = WaitForLevel();
    ASSERT_NE(next, nullptr);
    // Shows that a new scene was loaded; the scene name is the same for both levels and would not
    // tell them apart.
    EXPECT_NE(next->gameObject().scene(), first_level);
    EXPECT_EQ(next->numberLevel(), 3);
    EXPECT_EQ(Reports().back(), "GameplayStarted()");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// Bad designer data and a doubled result: one error line, and the level starts and ends once.
struct MendCase {
    const char* name;
    std::function<void(nlohmann::json&)> patch;
    // Sends the level result again while the end sequence of the first one is still waiting.
    bool second_result;
    const char* error;
};

class LevelMend : public GameStateTest, public ::testing::WithParamInterface<MendCase> {};

TEST_P(LevelMend, OneErrorLineAndTheLevelStillEndsOnce) {
    // May be null, which leaves patch empty, and the scene is then built unchanged.
    patch = GetParam().patch;
    GameState* state = Start(2);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Reports().back(), "GameplayStarted()");
    state->data()->EndLevel();
    if (GetParam().second_result) {
        // One second later, well inside the 7 s wait, so the level object still exists when the
        // second result arrives.
        Frames(60);
        state->data()->EndLevel();
    }
    // 480 frames or 8 s after the last result. This exceeds the wait counted from either result,
    // so a second end would have shown up by now.
    Frames(8 * 60);
    ASSERT_NE(WaitForLevel(), nullptr);
    const auto reports = Reports();
    // Exactly one report and one step from level 2 to 3: the repeated result neither restarts the
    // wait nor skips a level.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "LevelFailed()"), 1);
    EXPECT_EQ(GameLoader::Instance()->CurrentUserGameLevel(), 3);
    // The level scene loaded the second time carries the same fault: count the first load's.
    const auto errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.front(), HasSubstr(GetParam().error));
    // Faulty scene data is logged at each of the two loads, which makes 2 lines. The repeated
    // result happens only in the first level, which makes 1.
    const size_t per_load = GetParam().second_result ? 0u : 1u;
    EXPECT_EQ(errors.size(), 1u + per_load) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, LevelMend,
    ::testing::Values(MendCase{"RepeatedNodeType",
                               [](nlohmann::json& s) {
                                   // Wood is already in the list, so the type now occurs twice.
                                   GameStateFields(s)["_nodeDatas"].push_back("WoodData");
                               },
                               false, "second asset of type Wood"},
                      MendCase{"SpawnerTypeWithoutData",
                               [](nlohmann::json& s) {
                                   // Leaves the gold spawner without data. Two plain strings in
                                   // braces become a JSON array here; the library makes an object
                                   // only when each element is itself a pair that starts with a
                                   // string.
                                   GameStateFields(s)["_nodeDatas"] = {"WoodData", "SilverData"};
                               },
                               false, "no node data of type Gold"},
                      MendCase{"NoAmbientClip",
                               [](nlohmann::json& s) {
                                   // An explicit empty array, because empty braces would give a
                                   // JSON null instead of a list without entries.
                                   GameStateFields(s)["_ambientAudioClips"] =
                                       nlohmann::json::array();
                               },
                               false, "no ambient clip"},
                      MendCase{"SecondLevelResult", nullptr, true, "won a second time"}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

// The level data outlives the level scene, so a level that did not stop listening would be called
// after it was destroyed.
TEST_F(GameStateTest, AGoneLevelNoLongerHearsTheResult) {
    GameState* state = Start(2);
    ASSERT_NE(state, nullptr);
    // Fetched while the state is alive, because the state itself must not be touched after the
    // unload.
    auto* data = state->data();
    const size_t heard = data->LevelResult.Count();
    world().UnloadSceneAsync(kScene);
    // The unload is asynchronous and gets a few frames to complete before the listeners are
    // counted.
    Frames(3);
    // Exactly one listener leaves with the level; others on the same event are kept.
    EXPECT_EQ(data->LevelResult.Count(), heard - 1);
    data->EndLevel();
    // Longer than the 7 s wait, so an end sequence that had started anyway would have reported by
    // now.
    Frames(8 * 60);
    const std::vector<std::string> reports = Reports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "LevelFailed()"), 0);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(GameStateTest, AFailingPublisherSdkIsLoggedAndTheLevelGoesOn) {
    // Set before Start(), because the report comes during the level's set-up.
    sdk::DefaultAnalytics::ThrowOnNext(sdk::PublisherCall::LevelStarted);
    GameState* state = Start(2);
    ASSERT_NE(state, nullptr);
    // The failing call is still recorded, and the two reports after it show that the exception did
    // not cut the set-up short.
    EXPECT_THAT(Reports(), ElementsAre("LevelStarted(2)", "MainMenuLoaded()", "GameplayStarted()"));
    // Logged once as an exception. The level then ends as usual and moves on from 2 to 3.
    EXPECT_EQ(log_->Texts(engine::LogLevel::Exception).size(), 1u);
    state->data()->EndLevel();
    Frames(8 * 60);
    EXPECT_EQ(GameLoader::Instance()->CurrentUserGameLevel(), 3);
}

}  // namespace
