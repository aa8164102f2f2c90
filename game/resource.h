#pragma once
// A pickup: one flying unit of a resource, taken from the pool and returning to it.
//
// Gathering, JumpRoutine(target), a frame-stepped routine that the spawner starts on the pickup:
// 1. Set-up: time and upward speed 0; force = "_forceJump" + a draw in [-1, 1]; the local Euler
//    angles kept; three draws in ["_rangeRotate".x, .y] (x, y, z) give the random rotation.
// 2. Jump, each frame while the upward speed of the previous frame is above -1 (the first frame
//    always runs): time += frame time; speed = force - time x "_gravity"; the pickup moves
//    towards `target` by at most 8 units per second (exactly onto it when nearer), then rises by
//    speed x frame time; scale = "_scaleCurve"(time); rotation = the kept angles blended towards
//    the random ones by clamp01("_rotCurve"(time)).
// 3. Homing, each frame: when the pickup stands on the target (squared distance below 1e-10) it
//    has arrived; otherwise the target becomes (worker x, 2, worker z) of the blackboard's
//    worker and the pickup moves towards it by at most 20 units per second.
// 4. Arrival: the blackboard's stock gets AddStack of "_resourceType" and the pickup goes back
//    to the pool, keeping its last jump scale and rotation.
// A pickup whose blackboard has no worker (or no stock) any more ends its flight and goes back
// to the pool with nothing added.
// Paying, MoveTo(target): a local jump to the target's position (power 2, 1 jump, 0.7 s, the
// tween library's default ease), then a shrink to zero scale in 0.3 s (ease-in bounce), then
// Disable().
// - Disable(): kills the pickup's tweens and its kept jump, sets scale 1 and returns it to the
//   pool.
// - Drop(target): starts JumpRoutine(target) on the pickup.
// - JumpTo(end): a linear local jump (2, 1, 0.7 s) followed by a 0.5 s pause, kept as the jump.
// Returning to a pool that was cleared meanwhile deactivates the pickup with one error line
// instead of failing (pool_return.h).
// "_gravity" must be above 0, or the jump never ends and the unit never arrives: a value of 0 or
// less read from designer data (or set) is one error line and kMinimumGravity is used.
// Designer fields: "_resourceType", "_playerData", "_scaleCurve", "_rotCurve", "_forceJump",
// "_gravity", "_rangeRotate" ([lowest, highest] degrees).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/math/curve.h"
#include "engine/tween/tween.h"
#include "game/i_pickup.h"
#include "game/player_data.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

class Resource : public engine::Component, public Core::Interface::IPickup {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.ResourceNodes.Resource")

    static constexpr float kForceJitter = 1.0f;
    static constexpr float kJumpEndSpeed = -1.0f;
    static constexpr float kLandingSpeed = 8.0f;
    static constexpr float kHomingSpeed = 20.0f;
    static constexpr float kHomingHeight = 2.0f;
    static constexpr float kArrivedSqrDistance = 1e-10f;
    static constexpr float kPayJumpPower = 2.0f;
    static constexpr int kPayJumps = 1;
    static constexpr float kPayJumpSeconds = 0.7f;
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kJumpToPauseSeconds = 0.5f;
    static constexpr float kMinimumGravity = 1.0f;

    engine::Routine JumpRoutine(glm::vec3 target);
    void Drop(glm::vec3 targetDrop);
    void MoveTo(engine::Transform& target) override;
    void Disable();
    void JumpTo(glm::vec3 endPosition);

    Common::ResourceType resourceType() const { return _resourceType; }
    float gravity() const { return _gravity; }
    void SetGravity(float gravity);
    Players::PlayerData* playerData() const { return _playerData.get(); }
    const engine::TweenHandle& jumpSequence() const { return _jumpSequence; }

private:
    void OnAfterRestore();
    void CheckGravity();
    void ArriveOrLeave(bool arrived);

    Common::ResourceType _resourceType = Common::ResourceType::None;
    engine::Ref<Players::PlayerData> _playerData;
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _rotCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float _forceJump = 6.0f;
    float _gravity = 14.0f;
    glm::vec2 _rangeRotate{0.0f, 360.0f};
    engine::TweenHandle _jumpSequence;

public:
    RW_FIELDS(Resource, _resourceType, _playerData, _scaleCurve, _rotCurve, _forceJump, _gravity,
              _rangeRotate)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
