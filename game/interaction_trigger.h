#pragma once
// The worker's search for something to work on: a sphere overlap around the worker.
//
// FindObject():
// 1. An overlap query at the worker's position with radius SearchRadius on the layers of the
//    props' LayerMask (trigger colliders included, the physics default), writing at most 3
//    colliders, in collider creation order.
// 2. The first of the 3 slots that holds a collider whose object has a component implementing
//    IInteractable with IsActive() true is the result.
// 3. The buffer is emptied again, so no result of one search is seen by the next.
// Only 3 colliders are read: colliders on the mask that are not active interactables can hide
// one, so the mask should hold the nodes' layer only (player_properties.h).
// Runs every frame while the worker is idle; it allocates nothing.
#include <array>

#include "engine/base/transform.h"
#include "engine/data/transform_ref.h"
#include "engine/physics/collider.h"
#include "game/i_interactable.h"
#include "game/player_properties.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

class InteractionTrigger {
public:
    static constexpr int kSlots = 3;

    InteractionTrigger(FindTargetProperties props, engine::Transform& playerTransform);

    Core::Interface::IInteractable* FindObject();

private:
    FindTargetProperties _props;
    engine::TransformRef _playerTransform;
    std::array<engine::Collider*, kSlots> _colliders{};
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
