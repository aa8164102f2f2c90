#pragma once
// A villager: idle until the level is won, then it runs straight (in three dimensions) at the
// finish point, facing it, and celebrates once closer than 4 units. It stops where it is then,
// up to 4 units short of the point.
//
// - MoveTo(point): starts the run; a none point does nothing.
// - Celebrate(): the victory animation (designer-bound).
// - OnStarted: the idle animation.
// - OnFrame while running: a step of at most `_moveSpeed` x frame time toward the point (no
//   overshoot), a turn to look at it (kept when the point is straight above, below or at the
//   villager), the run animation at full speed, and the stop test. A point that has gone (its
//   scene unloaded) ends the run where the villager stands.
// Before its animator is set (designer data), the animation calls do nothing.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "game/villager_animator.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

class Villager : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Villagers.Villager")
public:
    static constexpr float kStopDistance = 4.0f;
    static constexpr float kDefaultMoveSpeed = 6.5f;

    Villager() = default;
    Villager(const Villager& other)
        : Component(other), _animator(other._animator), _moveSpeed(other._moveSpeed) {}

    void MoveTo(engine::Transform* point);
    void Celebrate();

    void OnStarted() override;
    void OnFrame() override;

    bool isMoving() const { return _isMoving; }
    engine::Transform* target() const { return _target.get(); }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }
    void SetAnimator(VillagerAnimator* animator) { _animator = animator; }

private:
    engine::Ref<VillagerAnimator> _animator;
    float _moveSpeed = kDefaultMoveSpeed;
    engine::TransformRef _target;
    bool _isMoving = false;

public:
    RW_FIELDS(Villager, _animator, _moveSpeed)
    RW_BINDABLE(Villager, Celebrate)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
