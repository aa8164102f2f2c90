#pragma once
// The level: one per level scene. It sets the level up, starts it and ends it once it is won.
//
// OnCreated: the sound manager's per-level reset; the play canvas shown and the level-complete
// canvas hidden; a new, enabled input map; the saved built-part ids loaded (before any part of
// the building chain activates: this component runs first in its scene); the joystick set up;
// the worker taken from the pool at the spawn point and initialised; the follow camera on the
// worker at priority 10.
// OnStarted: every active spawner (tag "ResourceNodeSpawner", engine order) given the data asset
// of its type; a looping ambient clip; the tutorial on level 1 while "TutorialOff" is false; a
// store review asked for from level 3 on; LevelStarted(level), MainMenuLoaded() and
// GameplayStarted() to the publisher's SDK; then it hears the blackboard's LevelResult.
// LevelCompleted (the first LevelResult): input off, the finger lifted, the villagers sent to the
// finish point, then FinalScene(5): the follow camera at 0, 5 s, (its priority doubled) 2 s, the
// stock and the built-part ids reset and saved, LevelFailed() to the SDK (the SDK's only level-end
// report), and the next level.
//
// Bad designer data gets one error line each and the level still starts and ends once: a second
// data asset of a type (the first is kept), a spawner whose type has no asset (left without
// one), no ambient clip (no ambient sound), a second LevelResult (ignored). A publisher SDK call
// that throws is logged and the start or end goes on. The level stops hearing LevelResult when it
// is destroyed, so the shared blackboard never calls a level that has gone.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/render/virtual_camera.h"
#include "game/joystick_virtual.h"
#include "game/player.h"
#include "game/player_data.h"
#include "game/player_input.h"
#include "game/resource_node_data.h"
#include "game/resource_type.h"
#include "game/score_manager.h"
#include "game/villager.h"

namespace Qorv_Rillwright::Scripts {

class GameState : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.GameState")
public:
    // First in its scene: the ids must be in memory before the building chain activates, and
    // LevelResult heard before the chain's start can end the level.
    static constexpr int kExecutionOrder = -1000;

    static constexpr int kPlayCameraPriority = 10;
    static constexpr int kEndCameraPriority = 0;
    static constexpr float kFirstEndWait = 5.0f;
    static constexpr float kSecondEndWait = 2.0f;
    static constexpr char kSpawnerTag[] = "ResourceNodeSpawner";
    static constexpr char kTutorialOffKey[] = "TutorialOff";
    static constexpr int32_t kTutorialLevel = 1;
    static constexpr int32_t kFirstReviewLevel = 3;

    using PlayerData = Logic::Players::PlayerData;
    using Player = Logic::Players::Player;
    using ResourceNodeData = Logic::ResourceNodes::ResourceNodeData;
    using ResourceType = Common::ResourceType;
    using Villager = Logic::Villagers::Villager;
    using JoystickVirtual = Core::JoystickVirtual::JoystickVirtual;

    GameState() = default;
    GameState(const GameState& other);

    void InitResourceData();
    ResourceNodeData* GetResourceNodeData(ResourceType type) const;
    void CheckTutorial();
    void LevelCompleted();
    engine::Routine FinalScene(float time);

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

    // Views.
    Player* player() const { return _player.get(); }
    PlayerData* data() const { return _data.get(); }
    PlayerInput* playerInput() const { return _playerInput.get(); }
    int32_t numberLevel() const { return _numberLevel; }
    bool isStarted() const { return _started; }
    bool isEnding() const { return _ending; }
    const std::vector<engine::Ref<engine::Object>>& nodeSpawners() const { return _nodeSpawners; }
    engine::VirtualCamera* virtualCamera() const { return _virtualCamera.get(); }
    const std::vector<engine::Ref<Villager>>& villagers() const { return _villagers; }

private:
    void StopHearingLevelResult();

    engine::Ref<PlayerData> _data;
    engine::Ref<engine::Object> _playerTemplate;
    engine::TransformRef _spawnPlayerPosition;
    std::vector<engine::Ref<engine::AudioClip>> _ambientAudioClips;
    engine::Ref<engine::Object> _directionHelperTemplate;
    engine::TransformRef _helperTarget;
    std::vector<engine::Ref<ResourceNodeData>> _nodeDatas;
    std::vector<engine::Ref<Villager>> _villagers;
    engine::TransformRef _finishPoint;
    engine::Ref<JoystickVirtual> _joystick;
    engine::Ref<ScoreManager> _scoreManager;
    engine::Ref<engine::VirtualCamera> _virtualCamera;
    engine::Ref<engine::Object> _canvasUI;
    engine::Ref<engine::Object> _canvasLevelCompleted;

    std::vector<engine::Ref<engine::Object>> _nodeSpawners;
    std::map<ResourceType, engine::Ref<ResourceNodeData>> _resourceNodeByType;
    int32_t _numberLevel = 0;
    engine::Ref<Player> _player;
    std::shared_ptr<PlayerInput> _playerInput;

    bool _started = false;
    bool _ending = false;
    engine::EventToken level_token_ = 0;

public:
    RW_FIELDS(GameState, _data, _playerTemplate, _spawnPlayerPosition, _ambientAudioClips,
              _directionHelperTemplate, _helperTarget, _nodeDatas, _villagers, _finishPoint,
              _joystick, _scoreManager, _virtualCamera, _canvasUI, _canvasLevelCompleted)
};

}  // namespace Qorv_Rillwright::Scripts
