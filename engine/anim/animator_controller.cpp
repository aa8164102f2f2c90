/*
 * Finds states and parameters of a controller definition by hash, and wraps parsed definitions in
 * assets. Both FromJson functions and the registered loader end in anim_detail::ParseController,
 * which hands back a fatal text instead of logging it. The FromJson path logs that text and
 * returns null, while the loader throws it.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>

#include "engine/anim/animator_controller_parse.h"
#include "engine/base/log.h"

namespace engine {

int AnimatorControllerDefinition::FindState(int32_t hash) const {
    // One hash can match either form, so callers need not say which they hold. Parsed definitions
    // have at most one match, because ReadStates drops clashing states.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].short_hash == hash || states[i].full_hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerDefinition::FindParameter(int32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorControllerDefinition> AnimatorControllerDefinition::FromJson(
    const nlohmann::json& json, std::string_view where) {
    std::string fatal;
    auto def = anim_detail::ParseController(json, where, fatal);
    if (!def) Log::Error("AnimatorController '" + std::string(where) + "': " + fatal);
    return def;
}

AnimatorController::AnimatorController(
    std::shared_ptr<const AnimatorControllerDefinition> definition)
    : definition_(std::move(definition)) {
    // A null definition is accepted and leaves the asset's name unset.
    if (definition_) SetName(definition_->name);
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string_view where) {
    auto def = AnimatorControllerDefinition::FromJson(json, where);
    if (!def) return nullptr;
    return std::make_unique<AnimatorController>(std::move(def));
}

void RegisterAnimationAssetTypes() {
    AssetTypes::Register(
        std::string(AnimatorController::kAssetType),
        [](const nlohmann::json& json, AssetResolver& resolver) -> std::unique_ptr<Asset> {
            // CurrentFile() supplies the place named in error lines, and the controller's name
            // when the data has none.
            std::string fatal;
            auto def = anim_detail::ParseController(json, resolver.CurrentFile(), fatal);
            if (!def) throw std::runtime_error("AnimatorController: " + fatal);
            return std::make_unique<AnimatorController>(std::move(def));
        });
}

}  // namespace engine
