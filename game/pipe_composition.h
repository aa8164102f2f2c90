#pragma once
// One line of a pipe part's bill: the settings asset of the resource type owed (its type and
// icon are used) and the number of units. Designer record {"ResNodeData": "WoodData",
// "Count": 6}.
#include <cstdint>

#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "game/resource_node_data.h"

namespace Qorv_Rillwright::Scripts::Common {

struct PipeComposition {
    engine::Ref<Logic::ResourceNodes::ResourceNodeData> ResNodeData;
    int32_t Count = 0;

    RW_FIELDS(PipeComposition, ResNodeData, Count)
};

}  // namespace Qorv_Rillwright::Scripts::Common
