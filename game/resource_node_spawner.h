#pragma once
// The place a resource node stands on: a level object tagged "ResourceNodeSpawner". It makes a
// node from its type's data, keeps a hidden ruined copy, swaps the two when the node breaks,
// makes a new node TimeToRespawn seconds later, and bursts pickups on every hit.
//
// - Init(nodeData), once, by the level set-up: the spawner's scale becomes f x (1, 1, 1) with f
//   drawn in [0.8, 1.2]; the data is kept; the ruined copy is made as a child (keeping the
//   template's local placement) and hidden; the first node is spawned; the first floating-text
//   effect of "_floatingTextFeedback" is looked up.
//   Missing designer data is one error line each and the rest of the level goes on: no data
//   (nothing is spawned), a data asset without node templates (no node ever stands here), without
//   a pickup template (hits burst nothing), without a ruined template (nothing shows while
//   broken), or a sequence without a floating-text effect (no count is shown).
// - SpawnNode(): standing again, the timer at 0; a copy of a randomly chosen node template as a
//   child (keeping its local placement), Init with the data, its NodeDestroyed and NodeHit
//   heard; the ruined copy hidden.
// - OnFrame: while worked out the timer runs; at TimeToRespawn or more the node respawns (a time
//   of 0 or less: on the first frame after the break).
// - OnNodeDestroyed(): worked out; NodeRuined raised; the node no longer heard and forgotten
//   (its object stays where it is, as its demolish sequence left it); the ruined copy shown.
// - SpawnResource(), on each hit, the breaking one included: the light-impact haptic when
//   vibration is on (a failure of the library is logged and the burst goes on); n drawn from the
//   data's count range; the floating text set to "+ n" and its sequence played; n pickups taken
//   from the pool 2 units above the spawner, each jumping to its own point
//   GetRandomDropEndPointOnRadius of that start.
// - GetRandomDropEndPointOnRadius(start): r drawn in ["_minDropRadius", "_maxDropRadius"], a
//   drawn in [0, 360] and used as radians; (start.x + r cos a, 0.1, start.z + r sin a).
// Designer fields: "_resourceType", "_floatingTextFeedback", "_minDropRadius" (1.5),
// "_maxDropRadius" (3).
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/feedback/feedback_player.h"
#include "game/resource_node.h"
#include "game/resource_node_data.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

class ResourceNodeSpawner : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.ResourceNodes.ResourceNodeSpawner")

    static constexpr char kTag[] = "ResourceNodeSpawner";
    static constexpr float kSmallestScale = 0.8f;
    static constexpr float kLargestScale = 1.2f;
    static constexpr float kBurstHeight = 2.0f;
    static constexpr float kDropHeight = 0.1f;

    ResourceNodeSpawner() = default;
    // A copy takes the designer fields only.
    ResourceNodeSpawner(const ResourceNodeSpawner& other);
    ~ResourceNodeSpawner() override;

    engine::Event<> NodeRuined;

    void Init(ResourceNodeData* nodeData);
    Common::ResourceType GetResourceType() const { return _resourceType; }
    void SpawnRuinedNode();
    void SpawnNode();
    void OnNodeDestroyed();
    void SpawnResource();
    glm::vec3 GetRandomDropEndPointOnRadius(const glm::vec3& startPosition) const;

    void OnFrame() override;

    // Read-only views for the level and its tests.
    bool isWorkedOut() const { return _isWorkedOut; }
    // The node standing now; none while worked out (or before Init).
    ResourceNode* resourceNode() const { return _resourceNode.get(); }
    engine::Object* ruinedNodeObject() const { return _ruinedNodeObject.get(); }
    ResourceNodeData* nodeData() const { return _nodeData.get(); }
    engine::FeedbackEffect* floatingText() const;
    float minDropRadius() const { return _minDropRadius; }
    float maxDropRadius() const { return _maxDropRadius; }

private:
    void Unhook();

    Common::ResourceType _resourceType = Common::ResourceType::None;
    engine::Ref<engine::FeedbackPlayer> _floatingTextFeedback;
    float _minDropRadius = 1.5f;
    float _maxDropRadius = 3.0f;
    engine::Ref<ResourceNodeData> _nodeData;
    engine::Ref<ResourceNode> _resourceNode;
    engine::Ref<engine::Object> _ruinedNodeObject;
    // The first floating-text effect of the sequence, by its index in the sequence's effects.
    std::optional<size_t> _floatingText;
    bool _isWorkedOut = false;
    float _currentTimerToRespawn = 0.0f;
    bool canSpawn_ = false;
    engine::EventToken destroyedToken_ = 0;
    engine::EventToken hitToken_ = 0;

public:
    RW_FIELDS(ResourceNodeSpawner, _resourceType, _floatingTextFeedback, _minDropRadius,
              _maxDropRadius)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
