/*
 * Takes the player from level to level through a chain of scene loads and unloads, with the level
 * number kept in the save store. Load, LoadCurrentLevel, LoadNexLevel and RestartCurrentLevel all
 * lead to LoadingLevel, which refuses the change or starts it. The later steps follow as the scene
 * manager reports back: UnloadOldLevelScene, LoadLevelScene, Finish. The flag _changing is set
 * once the checks have passed and cleared in Finish, so one change runs at a time.
 * RegisterAtStartup has to be called before the framework loader works through its first-priority
 * actions, because the singleton is created in one of them.
 */
#include "game/game_loader.h"

#include <algorithm>
#include <limits>

#include "core/base/qorv_log.h"
#include "engine/base/scene.h"
#include "engine/save/persistent_data.h"
#include "game/pool_manager.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/bootstrap/qorv_scene_manager.h"
#include "shell/game_settings/qorv_game_settings.h"

namespace Qorv_Rillwright::Scripts {

namespace {

using Qorv::QorvCore::Scripts::Core::QorvLoader;
using Qorv::QorvCore::Scripts::Core::QorvSceneManager;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv::QorvCore::Scripts::Log::QorvLog;

bool InBuild(const std::string& name) {
    const auto& build = engine::World::Current().buildList();
    return std::find(build.begin(), build.end(), name) != build.end();
}

void LogError(const std::string& message) {
    QorvLog::LogError(GameLoader::kLogSystem, message);
}

}  // namespace

// Changes the field and the stored value together. The value is not range-checked here; OnCreated
// corrects a stored 0 or less.
void GameLoader::SetCurrentUserGameLevel(int32_t value) {
    _currentUserGameLevel = value;
    engine::PersistentData::SaveStore().SetInt(CurrentUserGameLevelSaveKey, value);
}

void GameLoader::SetCurrentUserGameLevelAttempt(int32_t value) {
    _currentUserGameLevelAttempt = value;
    engine::PersistentData::SaveStore().SetInt(CurrentUserGameLevelAttemptSaveKey, value);
}

void GameLoader::RegisterAtStartup() {
    Log("RegisterAtStartup");
    // Only queues the action; the singleton does not exist until the framework loader runs it.
    QorvLoader::AppendFirstPriority([] {
        Log("Starting...");
        InstantiateSingleton(true);
        // The action is a static function that looks the singleton up when it is called, so the
        // framework loader holds no pointer to this component.
        QorvLoader::GameStartActionAfterLoadCores() = &GameLoader::GameStartActionAfterLoadCores;
        Log("Started");
    });
}

void GameLoader::GameStartActionAfterLoadCores(Callback callback) {
    GameLoader* loader = Instance();
    if (loader == nullptr) {
        LogError("No game loader: the first level cannot be loaded");
        return;
    }
    loader->Load(std::move(callback));
}

void GameLoader::Log(std::string_view message) {
    QorvLog::Log(kLogSystem, message);
}

void GameLoader::OnCreated() {
    QorvSingleton::OnCreated();
    _currentUserGameLevel =
        engine::PersistentData::SaveStore().GetInt(CurrentUserGameLevelSaveKey, 1);
    // A stored 7 is only read. A stored 0 or -3 goes through the setter, so the store is corrected
    // to 1 along with the field.
    if (_currentUserGameLevel <= 0) SetCurrentUserGameLevel(1);
}

void GameLoader::Load(Callback callback) {
    LoadingLevel(CurrentUserGameLevel(), std::move(callback));
}

// Leaves the level number and the attempt counter as they are; RestartCurrentLevel is the reload
// that counts an attempt.
void GameLoader::LoadCurrentLevel(Callback callback) {
    LoadingLevel(CurrentUserGameLevel(), std::move(callback));
}

void GameLoader::LoadNexLevel() {
    // Asked here as well as in RefusalFor, because the new number and attempt are saved before
    // LoadingLevel makes its own check. Without it, a second call during the change to level 4
    // would store 5 while the scene of level 4 is still loading.
    if (_changing) {
        LogError("A level change is already running; the next level is not started twice");
        return;
    }
    if (CurrentUserGameLevel() == std::numeric_limits<int32_t>::max()) {
        LogError("The level number is at its largest; level " +
                 std::to_string(CurrentUserGameLevel()) + " is played again");
    } else {
        SetCurrentUserGameLevel(CurrentUserGameLevel() + 1);
    }
    SetCurrentUserGameLevelAttempt(1);
    LoadingLevel(CurrentUserGameLevel(), nullptr);
}

void GameLoader::RestartCurrentLevel() {
    if (_changing) {
        LogError("A level change is already running; the level is not restarted");
        return;
    }
    // LoadNexLevel leaves the counter at 1, so the first restart after it saves 2. At the largest
    // value the counter stays put and the level is still reloaded.
    if (CurrentUserGameLevelAttempt() < std::numeric_limits<int32_t>::max())
        SetCurrentUserGameLevelAttempt(CurrentUserGameLevelAttempt() + 1);
    LoadingLevel(CurrentUserGameLevel(), nullptr);
}

std::vector<std::string> GameLoader::GameScenes() {
    QorvGameSettings* settings =
        QorvGameSettings::HasInstance() ? QorvGameSettings::Instance() : nullptr;
    // A missing settings object or asset gives an empty list, which RefusalFor turns into a logged
    // refusal.
    if (settings == nullptr || !settings->qorvGameSettingsSo) return {};
    return settings->qorvGameSettingsSo->gameScenes;
}

std::string GameLoader::GetSceneForLevelId(int32_t level) const {
    const std::vector<std::string> scenes = GameScenes();
    if (scenes.empty()) return {};
    // In 64 bits and never negative, whatever the level.
    const int64_t count = static_cast<int64_t>(scenes.size());
    // With three scenes, level 1 gives 0, level 3 gives 2 and level 4 gives 0 again. For level 0,
    // -1 % 3 is -1 in C++; adding 3 before the second remainder makes it 2.
    const int64_t index = ((static_cast<int64_t>(level) - 1) % count + count) % count;
    return scenes[static_cast<size_t>(index)];
}

std::string GameLoader::RefusalFor(int32_t level, const std::vector<std::string>& scenes) const {
    if (_changing)
        return "A level change is already running; level " + std::to_string(level) +
               " is not loaded";
    // Has to come before the scene lookup, which returns an empty name for an empty list.
    if (scenes.empty()) return "The game settings list no game scenes; no level can be loaded";
    const std::string scene = GetSceneForLevelId(level);
    if (scene == LoadingBetweenLevelsScene)
        return "Level " + std::to_string(level) + " names the between-levels scene '" + scene +
               "'; it is not loaded as a level";
    if (!InBuild(LoadingBetweenLevelsScene))
        return std::string("The between-levels scene '") + LoadingBetweenLevelsScene +
               "' is not in the build; no level can be loaded";
    if (!InBuild(scene))
        return "The scene '" + scene + "' of level " + std::to_string(level) +
               " is not in the build; the level is not loaded";
    return {};
}

void GameLoader::LoadingLevel(int32_t level, Callback callback) {
    const std::vector<std::string> scenes = GameScenes();
    // Nothing has been changed yet at this point. On a refusal the new callback is dropped without
    // being called, and the callback of a running change stays in place.
    if (const std::string refusal = RefusalFor(level, scenes); !refusal.empty()) {
        LogError(refusal);
        return;
    }
    if (std::find(scenes.begin(), scenes.end(), LoadingBetweenLevelsScene) != scenes.end())
        LogError(std::string("The game scene list names the between-levels scene '") +
                 LoadingBetweenLevelsScene + "'; that entry is never unloaded as a level");
    _changing = true;
    callback_ = std::move(callback);
    // Each callback tests this handle before using the loader, so the chain stops if the loader
    // has gone in the meantime.
    engine::Ref<GameLoader> self(this);
    QorvSceneManager::LoadAdditively(
        LoadingBetweenLevelsScene,
        [self, level](engine::Scene* scene) {
            if (!self) return;
            engine::World::Current().SetActiveScene(scene);
            self->UnloadOldLevelScene(level);
        },
        false);
}

void GameLoader::UnloadOldLevelScene(int32_t level) {
    const std::vector<std::string> scenes = GameScenes();
    engine::Ref<GameLoader> self(this);
    for (engine::Scene* open : engine::World::Current().openScenes()) {
        if (open->name() == LoadingBetweenLevelsScene) continue;
        if (std::find(scenes.begin(), scenes.end(), open->name()) == scenes.end()) continue;
        QorvSceneManager::Unload(open, [self, level] {
            if (self) self->LoadLevelScene(level);
        });
        // One scene is unloaded per change, and the return also ends the walk over the open scenes
        // once an unload has been requested.
        return;
    }
    // Reached when no open scene is a listed level, as when the first level is loaded; there is
    // nothing to wait for.
    LoadLevelScene(level);
}

void GameLoader::LoadLevelScene(int32_t level) {
    // Has to happen before the new scene loads: its GameState takes the worker from the pool in
    // OnCreated, and a later clear would hit objects already in use.
    Core::PoolManager::ClearPool();
    engine::Ref<GameLoader> self(this);
    QorvSceneManager::LoadAdditively(
        GetSceneForLevelId(level),
        [self](engine::Scene* scene) {
            if (!self) return;
            engine::World::Current().SetActiveScene(scene);
            QorvSceneManager::Unload(LoadingBetweenLevelsScene, [self] {
                if (self) self->Finish();
            });
        },
        false);
}

void GameLoader::Finish() {
    _changing = false;
    // The flag is cleared and the callback moved out before the call, so the callback may itself
    // start a new change. Resetting callback_ after the call would wipe the callback stored by
    // that new change.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

engine::StartupModule GameLoaderStartupModule() {
    engine::StartupModule module;
    module.name = "GameLoader";
    module.register_at_startup = &GameLoader::RegisterAtStartup;
    return module;
}

}  // namespace Qorv_Rillwright::Scripts
