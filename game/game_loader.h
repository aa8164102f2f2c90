#pragma once
// The player's level number and the level cycle.
//
// A framework service under the persistent root, created by a first-priority action of the
// framework loader; that action also hands the loader the game's start action, so the loader's
// finish runs once the first level scene is active and the between-levels scene is gone.
//
// - The level number (1-based) is read once at creation from "CurrentUserGameLevel" (default 1;
//   a stored value of 0 or less becomes 1 and is saved). The attempt counter starts at 0 in every
//   run and is only written ("CurrentUserGameLevelAttempt"), never read back.
// - Levels cycle through `gameScenes` of the game settings asset: level n plays entry
//   (n - 1) mod length, read at every change.
// - A level change: load "KxGameLoaderScene" and make it active; unload the first open scene (in
//   the engine's order) that the list names; clear the pools; load the level scene and make it
//   active; unload "KxGameLoaderScene"; then the callback, if any.
//
// Refused with one error line, changing nothing (no level is counted up or skipped):
// - a change while another one runs;
// - an empty or missing scene list, or a level scene or the between-levels scene that is not in
//   the build's scene list (the chain would otherwise stop with nothing said);
// - a level whose list entry is the between-levels scene itself.
// A list that names the between-levels scene gets one error line per change, and that entry is
// never taken for the old level scene. At the largest level number LoadNexLevel logs one error
// line and plays that level again instead of overflowing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/qorv_singleton.h"
#include "engine/base/world.h"

namespace Qorv_Rillwright::Scripts {

class GameLoader : public Qorv::QorvCore::Scripts::Patterns::QorvSingleton<GameLoader> {
    RW_COMPONENT("Qorv_Rillwright.Scripts.GameLoader")
public:
    using Callback = std::function<void()>;

    static constexpr char LoadingBetweenLevelsScene[] = "KxGameLoaderScene";
    static constexpr char CurrentUserGameLevelSaveKey[] = "CurrentUserGameLevel";
    static constexpr char CurrentUserGameLevelAttemptSaveKey[] = "CurrentUserGameLevelAttempt";
    static constexpr char kLogSystem[] = "KxGameLoader";

    int32_t CurrentUserGameLevel() const { return _currentUserGameLevel; }
    void SetCurrentUserGameLevel(int32_t value);
    int32_t CurrentUserGameLevelAttempt() const { return _currentUserGameLevelAttempt; }
    void SetCurrentUserGameLevelAttempt(int32_t value);

    static void RegisterAtStartup();
    static void GameStartActionAfterLoadCores(Callback callback);
    static void Log(std::string_view message);

    void Load(Callback callback);
    void LoadCurrentLevel(Callback callback);
    void LoadNexLevel();
    void RestartCurrentLevel();
    void LoadingLevel(int32_t level, Callback callback);
    // The scene that plays `level`; empty when the list is empty or missing.
    std::string GetSceneForLevelId(int32_t level) const;

    // A level change is running (from its start until its callback).
    bool isChanging() const { return _changing; }

protected:
    void OnCreated() override;

private:
    static std::vector<std::string> GameScenes();
    // The error that refuses a change to `level`, or empty when it may start.
    std::string RefusalFor(int32_t level, const std::vector<std::string>& scenes) const;
    void UnloadOldLevelScene(int32_t level);
    void LoadLevelScene(int32_t level);
    void Finish();

    int32_t _currentUserGameLevel = 1;
    int32_t _currentUserGameLevelAttempt = 0;
    bool _changing = false;
    Callback callback_;
};

// The start-up module whose hook appends GameLoader's action to the first-priority list.
engine::StartupModule GameLoaderStartupModule();

}  // namespace Qorv_Rillwright::Scripts
