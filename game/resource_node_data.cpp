/*
 * Makes the random draws for a node type: which template to use and how many pickups a hit gives.
 */
#include "game/resource_node_data.h"

#include <limits>

#include "engine/math/random.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

ResourceNode* ResourceNodeData::GetRandomTemplateNode() const {
    if (NodeTemplates.empty()) return nullptr;
    const int index = engine::Random::Default().Range(0, static_cast<int>(NodeTemplates.size()));
    return NodeTemplates[static_cast<size_t>(index)].get();
}

int32_t ResourceNodeData::GetRandomResourceCount() const {
    // Range leaves out its upper end, so 2 to 10 is drawn as Range(2, 11). At the largest int32
    // the + 1 is skipped, as it would overflow.
    const int32_t end = _maxResourceCount < std::numeric_limits<int32_t>::max()
                            ? _maxResourceCount + 1
                            : _maxResourceCount;
    return engine::Random::Default().Range(_minResourceCount, end);
}

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
