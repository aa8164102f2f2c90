#pragma once
// Internal to engine/anim: the controller reader behind AnimatorControllerDefinition::FromJson
// and the "AnimatorController" asset factory.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"

namespace engine::anim_detail {

// Problems of single entries are logged (the entry is left out); a problem that makes the whole
// description unusable is returned in `fatal` with none, for the caller to report.
std::shared_ptr<AnimatorControllerDefinition> ParseController(const nlohmann::json& json,
                                                              std::string_view where,
                                                              std::string& fatal);

}  // namespace engine::anim_detail
