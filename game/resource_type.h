#pragma once
// The kinds of resource the level deals in: what a node gives, what a pickup carries, what the
// stock counts, what a zone's bill asks for and which tool the player holds. Saved and designer
// data carry the integer values below (designer data also takes the names).
#include <cstdint>
#include <string>

#include "engine/data/fields.h"

namespace Qorv_Rillwright::Scripts::Common {

enum class ResourceType : int32_t {
    None = 0,
    Wood = 1,
    Silver = 2,
    Gold = 3,
};

RW_ENUM_NAMES(ResourceType, None, Wood, Silver, Gold)

// The designer name of a type ("Wood"), or its number when it has none.
inline std::string ResourceTypeName(ResourceType type) {
    for (const auto& [text, value] : RwEnumNames(static_cast<ResourceType*>(nullptr)))
        if (value == type) return std::string(text);
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Qorv_Rillwright::Scripts::Common
