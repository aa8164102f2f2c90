/*
 * Looks for an active interactable near the worker by filling a member buffer from a sphere
 * overlap and taking the first match in slot order.
 */
#include "game/interaction_trigger.h"

#include "engine/base/object.h"
#include "engine/physics/physics.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

using Core::Interface::IInteractable;

InteractionTrigger::InteractionTrigger(FindTargetProperties props,
                                       engine::Transform& playerTransform)
    : _props(std::move(props)), _playerTransform(&playerTransform) {}

IInteractable* InteractionTrigger::FindObject() {
    const engine::Transform* player = _playerTransform.get();
    if (player == nullptr) return nullptr;
    engine::Physics::OverlapSphereNonAlloc(player->position(), _props.SearchRadius, _colliders,
                                           _props.LayerMask);
    IInteractable* found = nullptr;
    // Slot order decides, not distance: with an inactive node in slot 0 and active ones in slots 1
    // and 2, slot 1 wins. Unused slots read null because the buffer is cleared after each search.
    for (engine::Collider* collider : _colliders) {
        if (collider == nullptr) continue;
        auto* interactable = collider->gameObject().GetComponent<IInteractable>();
        if (interactable != nullptr && interactable->IsActive()) {
            found = interactable;
            break;
        }
    }
    _colliders.fill(nullptr);
    return found;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
