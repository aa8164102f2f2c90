#pragma once
// The settings of one resource type's nodes (settings asset "ResourceNodeData"; the level has one
// per type: "WoodData", "SilverData", "GoldData").
//
// Fields, with the defaults of a new asset: "Type" (None), "NodeTemplates" (node templates to
// choose from; empty), "ResourceTemplate" (the pickup a hit bursts into; none),
// "RuinedNodeTemplate" (what stands there while the node is broken; none), "Icon" (the type's
// sprite on building bills; none), "_minResourceCount" 2 and "_maxResourceCount" 10 (pickups per
// hit, both included), "HitToDestroy" 4 (hits that break a node), "TimeToRespawn" 8 (seconds from
// the break to the next node).
// - GetRandomTemplateNode(): a template at a uniformly drawn index (engine::Random::Default());
//   none when the list is empty.
// - GetRandomResourceCount(): a uniformly drawn count from min to max, both included (min when
//   max is smaller).
#include <cstdint>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/field_asset.h"
#include "engine/render/sprite.h"
#include "game/resource.h"
#include "game/resource_node.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

class ResourceNodeData : public engine::Asset {
    RW_ASSET_TYPE("ResourceNodeData")

    ResourceNode* GetRandomTemplateNode() const;
    int32_t GetRandomResourceCount() const;

    Common::ResourceType Type = Common::ResourceType::None;
    std::vector<engine::Ref<ResourceNode>> NodeTemplates;
    engine::Ref<Resource> ResourceTemplate;
    engine::Ref<engine::Object> RuinedNodeTemplate;
    engine::Ref<engine::Sprite> Icon;
    int32_t _minResourceCount = 2;
    int32_t _maxResourceCount = 10;
    int32_t HitToDestroy = 4;
    float TimeToRespawn = 8.0f;

    RW_FIELDS(ResourceNodeData, Type, NodeTemplates, ResourceTemplate, RuinedNodeTemplate, Icon,
              _minResourceCount, _maxResourceCount, HitToDestroy, TimeToRespawn)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
