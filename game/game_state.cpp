/*
 * Runs one level from set-up to the move to the next. OnCreated prepares input, saved data, worker
 * and camera; OnStarted hands out the resource data, starts the sound and tutorial, and subscribes
 * to LevelResult on the shared PlayerData. That event leads to LevelCompleted, which starts the
 * FinalScene routine, and the routine resets the saved progress and calls
 * GameLoader::LoadNexLevel. The subscription is held as level_token_ and given up either in
 * FinalScene or in OnDestroyed, whichever comes first.
 */
#include "game/game_state.h"

#include <exception>
#include <string>

#include "core/base/qorv_log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"
#include "game/extension_list.h"
#include "game/game_loader.h"
#include "game/pool_manager.h"
#include "game/resource_node_spawner.h"
#include "game/sound_manager.h"
#include "game/store_review_hook.h"
#include "game/tutorial.h"
#include "sdk/drav_fjorn_sdk.h"

namespace Qorv_Rillwright::Scripts {

namespace {

using Qorv::QorvCore::Scripts::Log::QorvLog;
constexpr char kLogSystem[] = "GameState";

void LogError(const std::string& message) {
    QorvLog::LogError(kLogSystem, message);
}

// The publisher's SDK is outside the game: a report that fails is logged and the level goes on.
template <class Report>
void ReportToPublisher(Report report) {
    // Each report gets its own call, so a throw in one does not skip the next. Only exceptions
    // derived from std::exception are caught here.
    try {
        report();
    } catch (const std::exception& error) {
        QorvLog::LogException(error);
    }
}

}  // namespace

// Copies just the fields listed in RW_FIELDS; the worker, input map, spawner lists, flags and
// token start at their defaults. A copied level_token_ would let the copy remove the original's
// subscription. A field added to RW_FIELDS has to be added here too.
GameState::GameState(const GameState& other)
    : Component(other),
      _data(other._data),
      _playerTemplate(other._playerTemplate),
      _spawnPlayerPosition(other._spawnPlayerPosition),
      _ambientAudioClips(other._ambientAudioClips),
      _directionHelperTemplate(other._directionHelperTemplate),
      _helperTarget(other._helperTarget),
      _nodeDatas(other._nodeDatas),
      _villagers(other._villagers),
      _finishPoint(other._finishPoint),
      _joystick(other._joystick),
      _scoreManager(other._scoreManager),
      _virtualCamera(other._virtualCamera),
      _canvasUI(other._canvasUI),
      _canvasLevelCompleted(other._canvasLevelCompleted) {}

void GameState::OnCreated() {
    if (Core::SoundManager* sound = Core::SoundManager::Instance()) {
        sound->Init();
    } else {
        LogError("No sound manager; the level plays without its sounds");
    }
    if (_canvasUI) _canvasUI->SetActive(true);
    if (_canvasLevelCompleted) _canvasLevelCompleted->SetActive(false);
    // Created before the early returns below, and before the joystick, whose Init takes a
    // reference to it.
    _playerInput = std::make_shared<PlayerInput>();
    _playerInput->Enable();
    if (!_data) {
        LogError("The level has no PlayerData; it cannot be played");
        return;
    }
    _data->LoadSave();
    if (_joystick) _joystick->Init(*_playerInput);
    if (!_playerTemplate) {
        LogError("The level has no player template; it cannot be played");
        return;
    }
    // Without a spawn point the worker appears where this component's own object stands.
    const glm::vec3 spawn =
        _spawnPlayerPosition ? _spawnPlayerPosition->position() : transform().position();
    engine::Object* worker = Core::PoolManager::GetPool(_playerTemplate.get(), spawn);
    // Both an empty answer from the pool and an object with no Player leave _player empty;
    // OnStarted still runs then, so later code tests _player before use.
    _player = worker != nullptr ? worker->GetComponent<Player>() : nullptr;
    if (!_player) {
        LogError("The player template '" + _playerTemplate->name() + "' has no Player");
        return;
    }
    _player->Init(_joystick.get(), _scoreManager.get(), _data.get());
    if (_virtualCamera) {
        _virtualCamera->SetFollow(worker);
        _virtualCamera->SetPriority(kPlayCameraPriority);
    }
}

void GameState::OnStarted() {
    // Comes before CheckTutorial, which passes the spawners collected here on to the tutorial.
    InitResourceData();
    if (_ambientAudioClips.empty()) {
        LogError("The level has no ambient clip; it plays without ambient sound");
    } else {
        Core::SoundManager::PlaySound(
            Core::Extension::ExtensionList::GetRandomItem(_ambientAudioClips).get(), true);
    }
    GameLoader* loader = GameLoader::HasInstance() ? GameLoader::Instance() : nullptr;
    if (loader == nullptr) LogError("No game loader; the level number is taken as 1");
    // Read before CheckTutorial and the review request, since both decide by this number.
    _numberLevel = loader != nullptr ? loader->CurrentUserGameLevel() : 1;
    CheckTutorial();
    // Levels 1 and 2 do not ask; level 3 and every later one does so at each start.
    if (_numberLevel >= kFirstReviewLevel) StoreReviewHook::Ask();
    const int32_t level = _numberLevel;
    ReportToPublisher([level] { sdk::DefaultAnalytics::LevelStarted(level); });
    ReportToPublisher([] { sdk::DefaultAnalytics::MainMenuLoaded(); });
    ReportToPublisher([] { sdk::DefaultAnalytics::GameplayStarted(); });
    // Without PlayerData there is no subscription, so no LevelResult can end the level.
    if (_data) {
        engine::Ref<GameState> self(this);
        level_token_ = _data->LevelResult.Add([self] {
            if (self) self->LevelCompleted();
        });
    }
    _started = true;
}

void GameState::InitResourceData() {
    // Both collections are rebuilt from empty, so a repeated call does not pile up entries.
    _nodeSpawners.clear();
    for (engine::Object* object : engine::World::Current().FindObjectsWithTag(kSpawnerTag))
        _nodeSpawners.emplace_back(object);
    _resourceNodeByType.clear();
    for (const auto& data : _nodeDatas) {
        if (!data) {
            LogError("The level's node data list has an empty entry");
            continue;
        }
        // A map's emplace leaves an existing entry alone and reports false, so with two assets of
        // one type the earlier one in the list wins.
        if (!_resourceNodeByType.emplace(data->Type, data).second)
            LogError("The level's node data list has a second asset of type " +
                     Common::ResourceTypeName(data->Type) + " ('" + data->name() +
                     "'); the first is kept");
    }
    // Runs after the map is complete, because every spawner looks its asset up there by type.
    for (const auto& object : _nodeSpawners) {
        auto* spawner =
            object ? object->GetComponent<Logic::ResourceNodes::ResourceNodeSpawner>() : nullptr;
        if (spawner == nullptr) {
            LogError("The object '" + (object ? object->name() : std::string()) +
                     "' is tagged as a spawner but has no ResourceNodeSpawner");
            continue;
        }
        ResourceNodeData* data = GetResourceNodeData(spawner->GetResourceType());
        if (data == nullptr) {
            LogError("The spawner '" + object->name() + "' has no node data of type " +
                     Common::ResourceTypeName(spawner->GetResourceType()) + "; it spawns nothing");
            continue;
        }
        spawner->Init(data);
    }
}

GameState::ResourceNodeData* GameState::GetResourceNodeData(ResourceType type) const {
    // Uses find because operator[] would insert an empty entry for an unknown type. The returned
    // pointer is null for such a type.
    auto it = _resourceNodeByType.find(type);
    return it == _resourceNodeByType.end() ? nullptr : it->second.get();
}

void GameState::CheckTutorial() {
    if (_numberLevel != kTutorialLevel) return;
    if (engine::PersistentData::SaveStore().GetBool(kTutorialOffKey, false)) return;
    auto* tutorial = engine::World::Current().FindFirstOfType<Logic::Tutorial>();
    if (tutorial == nullptr) return;
    std::vector<engine::Object*> spawners;
    // Empty handles are left out, so the tutorial gets pointers to existing objects only.
    for (const auto& object : _nodeSpawners)
        if (object) spawners.push_back(object.get());
    tutorial->Init(_player ? &_player->gameObject() : nullptr, _playerInput, _data.get(),
                   _directionHelperTemplate.get(), spawners, _helperTarget.get());
}

void GameState::LevelCompleted() {
    if (_ending) {
        LogError("The level was won a second time; the level ends once");
        return;
    }
    // Set before any other step, so a LevelResult raised while the level is ending meets the check
    // above and starts no second routine.
    _ending = true;
    if (_playerInput) _playerInput->Disable();
    if (_joystick) _joystick->EndInput();
    for (const auto& villager : _villagers)
        if (villager) villager->MoveTo(_finishPoint.get());
    engine::StartRoutine(*this, FinalScene(kFirstEndWait));
}

// The two waits add up to 5 + 2 = 7 seconds between the win and the reset. The handles are tested
// again after each wait, since their objects may have gone by then.
engine::Routine GameState::FinalScene(float time) {
    if (_virtualCamera) _virtualCamera->SetPriority(kEndCameraPriority);
    co_await engine::WaitForSeconds(time);
    if (_virtualCamera) _virtualCamera->SetPriority(_virtualCamera->priority() * 2);
    co_await engine::WaitForSeconds(kSecondEndWait);
    // Ends the subscription before the stock is reset, so a LevelResult raised by the reset does
    // not reach this level.
    StopHearingLevelResult();
    if (_data) {
        if (Logic::Players::Storage* storage = _data->storage()) {
            storage->LoadDefaultStorageData();
        } else {
            LogError("The level's stock has gone; the stock is not reset");
        }
        // The stock and ids have to be reset before the next level is requested: its GameState
        // calls LoadSave when created and would otherwise find the ids of this level's parts.
        _data->ClearSaveIDs();
    }
    ReportToPublisher([] { sdk::DefaultAnalytics::LevelFailed(); });
    if (GameLoader* loader = GameLoader::HasInstance() ? GameLoader::Instance() : nullptr) {
        // Comes last because it starts the change that unloads this level's scene.
        loader->LoadNexLevel();
    } else {
        LogError("No game loader; the next level cannot be loaded");
    }
}

void GameState::StopHearingLevelResult() {
    // Token 0 means not subscribed. Clearing it makes a second call harmless, as when OnDestroyed
    // follows FinalScene.
    if (_data && level_token_ != 0) _data->LevelResult.Remove(level_token_);
    level_token_ = 0;
}

void GameState::OnDestroyed() {
    // Covers a level whose scene goes before FinalScene has run, such as on a restart.
    StopHearingLevelResult();
}

}  // namespace Qorv_Rillwright::Scripts
