#pragma once
// A tree or rock the worker hits until it breaks. Its spawner makes it from one of its type's
// templates and gives it the type's data with Init.
//
// - Init(data): keeps the data, sets the hits left to data.HitToDestroy, becomes active (the
//   worker's search may pick it) and plays "_growFeedback". Designer parts that are missing are
//   one error line each, and the hit goes on without them: no collider (the search cannot find
//   it), no visual (no shake), no hit effect.
// - Interaction(onInteractionEnded), one hit: a pooled hit effect 1.5 units above the node, one
//   hit fewer, the visual shakes, NodeHit is raised (the spawner bursts pickups, on the breaking
//   hit too). While hits are left that is all. On the last hit: Breakdown(), then
//   onInteractionEnded.
// - Shake(): three 0.5 s tweens on the visual: position (0.25 units, vibrato 10, randomness 90,
//   no snapping), rotation (1 degree, 10, 90) and scale (0.2, 10, 120), all fading out.
// - Breakdown(): kills the visual's tweens where they are, becomes inactive, disables the
//   collider, plays "_demolishFeedback" and raises NodeDestroyed. The broken node keeps its
//   object; the spawner makes a new one when it respawns.
// Designer fields: "_animation" (a prop animator; not used), "_collider", "_visual",
// "_prefabHits" (the hit effect template), "_demolishFeedback", "_growFeedback".
#include <cstdint>
#include <functional>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/feedback/feedback_player.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/animation_object.h"
#include "game/i_interactable.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

class ResourceNodeData;

class ResourceNode : public engine::Component, public Core::Interface::IResourceNode {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.ResourceNodes.ResourceNode")

    static constexpr float kHitEffectHeight = 1.5f;
    static constexpr float kShakeSeconds = 0.5f;

    ResourceNode() = default;
    // A copy (template instantiation) takes the designer fields only.
    ResourceNode(const ResourceNode& other);

    engine::Event<> NodeDestroyed;
    engine::Event<> NodeHit;

    void Init(ResourceNodeData* data);
    bool IsActive() const override { return _isActive; }
    engine::Transform& GetTransform() override { return transform(); }
    Common::ResourceType GetResourceType() const override;
    void Interaction(std::function<void()> onInteractionEnded) override;
    void Shake();
    void Breakdown();

    int32_t hitsLeft() const { return _hitToDestroy; }
    ResourceNodeData* data() const;
    engine::Transform* visual() const { return _visual.get(); }
    engine::Collider* collider() const { return _collider.get(); }

private:
    void CheckDesignerData() const;

    engine::Ref<InteractionObjects::AnimationObject> _animation;
    engine::Ref<engine::Collider> _collider;
    engine::TransformRef _visual;
    engine::Ref<engine::Object> _prefabHits;
    engine::Ref<engine::FeedbackPlayer> _demolishFeedback;
    engine::Ref<engine::FeedbackPlayer> _growFeedback;
    bool _isActive = false;
    engine::Ref<ResourceNodeData> _data;
    int32_t _hitToDestroy = 0;
    engine::TweenHandle _shakeTween;

public:
    RW_FIELDS(ResourceNode, _animation, _collider, _visual, _prefabHits, _demolishFeedback,
              _growFeedback)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
