#pragma once
// What the worker can act on, and the resource nodes among them.
//
// - IsActive(): whether the worker's search may pick it (resource nodes from their spawn until
//   they break; paying zones never).
// - Interaction(onInteractionEnded): one hit. The object calls `onInteractionEnded` (when given)
//   once the work on it is over, a node when it breaks.
// - GetTransform(): where it stands; the worker turns towards it.
// - IResourceNode::GetResourceType(): the kind of resource the node gives, which picks the
//   worker's tool and hit animation.
// Implementers are components (InterfaceRef keeps them by handle).
#include <functional>

#include "game/resource_type.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Qorv_Rillwright::Scripts::Core::Interface {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool IsActive() const = 0;
    virtual void Interaction(std::function<void()> onInteractionEnded) = 0;
    virtual engine::Transform& GetTransform() = 0;
};

class IResourceNode : public IInteractable {
public:
    virtual Common::ResourceType GetResourceType() const = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Core::Interface
