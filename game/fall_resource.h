#pragma once
// A pickup variant for level scenes and sequences (bindable "Drop", "Take", "MoveTo"): thrown out
// sideways, it falls under a random gravity to a floor height, lies there ready to be taken and
// then flies to a target before it goes back to the pool. It never reaches the stock.
//
// - OnCreated: keeps the object's collider. OnActivated (also when the pool hands it out): the
//   collider off, local scale (1, 1, 1).
// - Drop(parent): d = own position - parent's position, turned about world up by a random angle
//   in [-60, 60] degrees; Fall(d) starts. Without a parent: one error line, nothing falls.
// - Fall(direction): gravity drawn in [12, 20]; each frame, once the height is at most
//   "_limitFall" the collider goes on and the fall ends; otherwise time += frame time and the
//   object moves by (d.x, "_force" - time x gravity, d.z) x frame time. The height of d is not
//   used and the sideways drift keeps its speed.
// - Take(): the collider off. MoveTo(target): Move(target) starts.
// - Move(target): each frame, on the target's position (squared distance below 1e-10) the object
//   goes back to the pool and the flight ends; otherwise it moves straight towards the target's
//   current position by at most "_speedAnim" x frame time. A target destroyed mid-flight ends the
//   flight there and the object goes back to the pool.
// Designer fields: "_force", "_speedAnim", "_resourceType", "_limitFall".
#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/physics/collider.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class FallResource : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.FallResource")

    static constexpr float kDropAngle = 60.0f;
    static constexpr float kLeastGravity = 12.0f;
    static constexpr float kMostGravity = 20.0f;
    static constexpr float kArrivedSqrDistance = 1e-10f;

    Common::ResourceType ResourceType() const { return _resourceType; }
    void Drop(engine::Transform* parent);
    void Take();
    void MoveTo(engine::Transform* target);
    engine::Routine Fall(glm::vec3 direction);
    engine::Routine Move(engine::TransformRef target);

    void OnCreated() override;
    void OnActivated() override;

    engine::Collider* collider() const { return _collider.get(); }

    float _force = 5.0f;
    float _speedAnim = 10.0f;
    Common::ResourceType _resourceType = Common::ResourceType::None;
    float _limitFall = 0.0f;

private:
    engine::Ref<engine::Collider> _collider;

public:
    RW_FIELDS(FallResource, _force, _speedAnim, _resourceType, _limitFall)
    RW_BINDABLE(FallResource, Drop, Take, MoveTo)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
