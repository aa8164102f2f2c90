/*
 * Counts down the hits on a node and reports them to listeners through two events. Init loads the
 * counter from the node's data, Interaction spends one hit per call, and the last hit runs
 * Breakdown. Init has to run before the first hit: the counter starts at 0, so an earlier hit
 * would take it to -1 and break the node at once.
 */
#include "game/resource_node.h"

#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/tween/tweens.h"
#include "game/pool_manager.h"
#include "game/resource_node_data.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

// The members left out here take their in-class defaults, so a copy starts inactive, with 0 hits,
// no data and no listeners, whatever state the source is in.
ResourceNode::ResourceNode(const ResourceNode& other)
    : Component(other),
      _animation(other._animation),
      _collider(other._collider),
      _visual(other._visual),
      _prefabHits(other._prefabHits),
      _demolishFeedback(other._demolishFeedback),
      _growFeedback(other._growFeedback) {}

ResourceNodeData* ResourceNode::data() const {
    return _data.get();
}

Common::ResourceType ResourceNode::GetResourceType() const {
    const ResourceNodeData* data = _data.get();
    return data != nullptr ? data->Type : Common::ResourceType::None;
}

void ResourceNode::Init(ResourceNodeData* data) {
    _data = data;
    _hitToDestroy = data != nullptr ? data->HitToDestroy : 0;
    _isActive = true;
    CheckDesignerData();
    if (engine::FeedbackPlayer* grow = _growFeedback.get()) grow->Play();
}

void ResourceNode::CheckDesignerData() const {
    const std::string where = "ResourceNode '" + gameObject().name() + "': ";
    if (!_collider) engine::Log::Error(where + "no _collider; the worker cannot find the node");
    if (!_visual) engine::Log::Error(where + "no _visual; the node does not shake");
    if (!_prefabHits) engine::Log::Error(where + "no _prefabHits; hits show no effect");
}

void ResourceNode::Interaction(std::function<void()> onInteractionEnded) {
    engine::Ref<ResourceNode> self(this);
    if (const engine::Object* effect = _prefabHits.get())
        Core::PoolManager::GetPool(
            effect, transform().position() + glm::vec3(0.0f, kHitEffectHeight, 0.0f));
    --_hitToDestroy;
    Shake();
    NodeHit.Raise();
    // A NodeHit listener may destroy this node, so self is tested before the counter is read.
    // Starting from 4, the counter is 3, 2 and 1 on calls that stop here, and 0 on the fourth.
    if (!self || _hitToDestroy > 0) return;
    Breakdown();
    if (onInteractionEnded) onInteractionEnded();
}

void ResourceNode::Shake() {
    engine::Transform* visual = _visual.get();
    if (visual == nullptr) return;
    engine::Tweens::ShakePosition(*visual, kShakeSeconds, 0.25f, 10, 90.0f, false, true);
    engine::Tweens::ShakeRotation(*visual, kShakeSeconds, 1.0f, 10, 90.0f, true);
    engine::Tweens::ShakeScale(*visual, kShakeSeconds, 0.2f, 10, 120.0f, true);
}

void ResourceNode::Breakdown() {
    if (const engine::Transform* visual = _visual.get()) engine::Tweens::KillAll(*visual, false);
    // The flag and the collider change before the event, so NodeDestroyed listeners and the hit
    // callback meet a node that is already out of play.
    _isActive = false;
    if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
    if (engine::FeedbackPlayer* demolish = _demolishFeedback.get()) demolish->Play();
    NodeDestroyed.Raise();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
