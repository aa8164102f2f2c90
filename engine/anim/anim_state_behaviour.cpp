/*
 * Keeps one shared map from type name to factory, which Register fills and Create consults to
 * build a new instance on each call.
 */
#include "engine/anim/anim_state_behaviour.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, AnimStateBehaviours::Factory>& Registry() {
    static std::unordered_map<std::string, AnimStateBehaviours::Factory> registry;
    return registry;
}

}  // namespace

void AnimStateBehaviours::Register(std::string type_name, Factory factory) {
    Registry()[std::move(type_name)] = std::move(factory);
}

bool AnimStateBehaviours::Has(std::string_view type_name) {
    return Registry().count(std::string(type_name)) > 0;
}

std::unique_ptr<AnimStateBehaviour> AnimStateBehaviours::Create(std::string_view type_name) {
    auto it = Registry().find(std::string(type_name));
    // Calling an empty std::function would throw, so a name registered with one yields null here
    // even though Has reports it.
    if (it == Registry().end() || !it->second) return nullptr;
    return it->second();
}

void AnimStateBehaviours::Clear() {
    Registry().clear();
}

}  // namespace engine
