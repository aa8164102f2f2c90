/*
 * Guides the player with an arrow that turns towards a target, first a spawner and then the
 * finish. Init collects the references, subscribes to two events and holds the input back until
 * OnEnablePlayer shows the arrow and releases it. OnFrame reads _target, which OnNodeRuined
 * redirects and OnLevelEnded clears. Each subscription is tracked by a token, with 0 for none, and
 * OnDestroyed gives back what is still held.
 */
#include "game/tutorial.h"

#include <glm/geometric.hpp>

#include "core/base/qorv_log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/math/easing.h"
#include "engine/math/mathf.h"
#include "engine/save/persistent_data.h"
#include "engine/tween/tweens.h"

namespace Qorv_Rillwright::Scripts::Logic {

namespace {
// Below this ground distance the direction to the target is taken as none.
constexpr float kSmallestDirection = 1e-5f;
}  // namespace

// Copies the designer references only. The event tokens belong to the source object's
// subscriptions; a copy holding them could remove handlers it never added.
Tutorial::Tutorial(const Tutorial& other)
    : Component(other),
      _tutorialFeedback(other._tutorialFeedback),
      _buildingCamera(other._buildingCamera),
      _resourceNodeCamera(other._resourceNodeCamera) {}

void Tutorial::Init(engine::Object* player, std::shared_ptr<PlayerInput> playerInput,
                    Players::PlayerData* playerData, const engine::Object* directionHelperTemplate,
                    const std::vector<engine::Object*>& nodeSpawners,
                    engine::Transform* helperTarget) {
    _player = player;
    _playerData = playerData;
    if (playerData != nullptr) {
        // The handler captures a checked handle instead of this, so an event raised after the
        // component has gone does nothing.
        engine::Ref<Tutorial> self(this);
        level_token_ = playerData->LevelResult.Add([self] {
            if (self) self->OnLevelEnded();
        });
    }
    if (directionHelperTemplate != nullptr && player != nullptr) {
        engine::Object* arrow =
            engine::World::Current().Instantiate(*directionHelperTemplate, &player->transform());
        _directionHelper = arrow;
        // Stays hidden until OnEnablePlayer, in step with the disabled input.
        if (arrow != nullptr) arrow->SetActive(false);
    }
    _finishTarget = helperTarget;
    _playerInput = playerInput;
    if (playerInput) playerInput->Disable();
    if (!nodeSpawners.empty() && nodeSpawners.front() != nullptr) {
        engine::Object* first = nodeSpawners.front();
        _nodeSpawner = first->GetComponent<ResourceNodes::ResourceNodeSpawner>();
        if (_nodeSpawner) {
            engine::Ref<Tutorial> self(this);
            ruined_token_ = _nodeSpawner->NodeRuined.Add([self] {
                if (self) self->OnNodeRuined();
            });
            _target = &first->transform();
        } else {
            Qorv::QorvCore::Scripts::Log::QorvLog::LogError(
                "Tutorial", "The first spawner object '" + first->name() +
                                "' has no ResourceNodeSpawner; the arrow has no target");
        }
    }
    if (_tutorialFeedback) _tutorialFeedback->Play();
}

void Tutorial::OnEnablePlayer() {
    if (!isInitialised()) return;
    if (engine::Object* arrow = _directionHelper.get()) {
        arrow->SetActive(true);
        // The pulse repeats without end, so OnLevelEnded has to kill it.
        engine::Tweens::Scale(arrow->transform(), kPulseScale, kPulseSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (auto input = _playerInput.lock()) input->Enable();
    if (_buildingCamera) _buildingCamera->SetPriority(kBuildingCameraPriority);
    if (_resourceNodeCamera) _resourceNodeCamera->SetPriority(kResourceNodeCameraPriority);
}

void Tutorial::OnNodeRuined() {
    // Unsubscribing makes this a single switch: later ruined nodes do not touch the target again.
    StopHearingSpawner();
    _target = _finishTarget;
}

void Tutorial::OnFrame() {
    engine::Transform* target = _target.get();
    engine::Object* arrow = _directionHelper.get();
    if (target == nullptr || arrow == nullptr) return;
    glm::vec3 direction = target->position() - arrow->transform().position();
    // Dropping the height keeps the arrow level. An offset of (3, 5, 4) becomes (3, 0, 4), with
    // length 5.
    direction.y = 0.0f;
    // Almost directly above or below the target there is no usable heading, so the arrow keeps its
    // last rotation.
    if (glm::length(direction) < kSmallestDirection) return;
    // One frame turns the arrow by at most kMaxTurnRadians, so after a change of target it swings
    // round instead of jumping.
    const glm::vec3 forward =
        engine::math::RotateTowards(arrow->transform().forward(), direction, kMaxTurnRadians, 0.0f);
    arrow->transform().SetRotation(engine::math::LookRotation(forward, glm::vec3(0, 1, 0)));
}

void Tutorial::OnLevelEnded() {
    if (!isInitialised()) return;
    // With no target OnFrame returns early and the arrow is no longer turned.
    _target = nullptr;
    if (engine::Object* arrow = _directionHelper.get()) {
        arrow->SetActive(false);
        engine::Tweens::KillAll(arrow->transform(), false);
    }
    engine::PersistentData::SaveStore().SetBool(kTutorialOffKey, true);
}

void Tutorial::StopHearingSpawner() {
    if (_nodeSpawner && ruined_token_ != 0) _nodeSpawner->NodeRuined.Remove(ruined_token_);
    // Clearing the token lets OnDestroyed call this again after OnNodeRuined without removing
    // anything twice.
    ruined_token_ = 0;
}

void Tutorial::OnDestroyed() {
    // The player data may be gone before this component, so the handle is tested along with the
    // token.
    if (_playerData && level_token_ != 0) _playerData->LevelResult.Remove(level_token_);
    level_token_ = 0;
    StopHearingSpawner();
}

}  // namespace Qorv_Rillwright::Scripts::Logic
