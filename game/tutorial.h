#pragma once
// The guided intro of the first level, played until that level has ended once.
//
// - Init(player, playerInput, playerData, directionHelperTemplate, nodeSpawners, helperTarget),
//   called by the level set-up: hears LevelResult; makes an inactive copy of the arrow template
//   under the worker; holds input back (disables the level's input map); points at the first
//   spawner object and hears its NodeRuined (when there is one); plays the tutorial sequence.
// - OnEnablePlayer() (the sequence calls it): shows the arrow, gives input back, pulses the
//   arrow (scale 1.25 over 0.7 s, in-out sine, back and forth for ever) and drops the two
//   tutorial cameras to priorities 5 and 6, below the player's camera.
// - OnNodeRuined(): the first break of the first spawner's node points the arrow at the helper
//   target; the spawner is not heard again.
// - OnFrame: turns the arrow to point at its target across the ground, whatever the worker's
//   rotation; a target straight above, below or at the arrow leaves the rotation alone.
// - OnLevelEnded(): hides the arrow, kills its tweens without completing them and saves
//   "TutorialOff" = true, so the tutorial never runs again.
// - OnDestroyed: stops hearing LevelResult and the spawner.
// Before Init, OnEnablePlayer and OnLevelEnded do nothing. A first spawner object without a
// ResourceNodeSpawner is one error line; the arrow then has no target.
#include <memory>
#include <vector>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_player.h"
#include "engine/render/virtual_camera.h"
#include "game/player_data.h"
#include "game/player_input.h"
#include "game/resource_node_spawner.h"

namespace Qorv_Rillwright::Scripts::Logic {

class Tutorial : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Tutorial")
public:
    static constexpr char kTutorialOffKey[] = "TutorialOff";
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.7f;
    static constexpr int kBuildingCameraPriority = 5;
    static constexpr int kResourceNodeCameraPriority = 6;
    static constexpr float kMaxTurnRadians = 6.0f;

    Tutorial() = default;
    Tutorial(const Tutorial& other);

    void Init(engine::Object* player, std::shared_ptr<PlayerInput> playerInput,
              Players::PlayerData* playerData, const engine::Object* directionHelperTemplate,
              const std::vector<engine::Object*>& nodeSpawners, engine::Transform* helperTarget);
    void OnEnablePlayer();
    void OnNodeRuined();
    void OnLevelEnded();

    void OnFrame() override;
    void OnDestroyed() override;

    // Views.
    bool isInitialised() const { return static_cast<bool>(_playerData); }
    engine::Object* directionHelper() const { return _directionHelper.get(); }
    engine::Transform* target() const { return _target.get(); }
    engine::VirtualCamera* buildingCamera() const { return _buildingCamera.get(); }
    engine::VirtualCamera* resourceNodeCamera() const { return _resourceNodeCamera.get(); }

private:
    void StopHearingSpawner();

    engine::Ref<engine::FeedbackPlayer> _tutorialFeedback;
    engine::Ref<engine::VirtualCamera> _buildingCamera;
    engine::Ref<engine::VirtualCamera> _resourceNodeCamera;
    engine::Ref<engine::Object> _directionHelper;
    std::weak_ptr<PlayerInput> _playerInput;
    engine::Ref<Players::PlayerData> _playerData;
    engine::Ref<engine::Object> _player;
    engine::Ref<ResourceNodes::ResourceNodeSpawner> _nodeSpawner;
    engine::TransformRef _finishTarget;
    engine::TransformRef _target;
    engine::EventToken level_token_ = 0;
    engine::EventToken ruined_token_ = 0;

public:
    RW_FIELDS(Tutorial, _tutorialFeedback, _buildingCamera, _resourceNodeCamera)
    RW_BINDABLE(Tutorial, OnEnablePlayer)
};

}  // namespace Qorv_Rillwright::Scripts::Logic
