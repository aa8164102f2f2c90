#pragma once
// A named group of actions and the bindings that drive them; owned by an InputActionAsset.
// Enabling a map enables each of its actions; a map counts as enabled while any of its
// actions is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset& asset() const { return *asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // By name (case-insensitive) or id ("{...}" braces optional). Throws std::out_of_range
    // naming the map and the missing action.
    InputAction& FindAction(std::string_view name_or_id) const;
    InputAction* TryFindAction(std::string_view name_or_id) const;

    void Enable();
    void Disable();
    bool enabled() const;

    // --- building and evaluation (the asset loader and the actions) ----------------------
    InputAction& AddAction(std::string name, std::string id, InputActionType type);
    void AddBinding(InputBinding binding, detail::ResolvedBinding resolved);
    const detail::ResolvedBinding& resolved(size_t index) const { return resolved_[index]; }
    // Whether a binding passes the asset's binding mask and device filter.
    bool IsBindingLive(int index) const;

private:
    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<detail::ResolvedBinding> resolved_;
};

// Name or id match used by every Find: names compare case-insensitively, ids with or without
// their braces.
bool MatchesNameOrId(std::string_view name, std::string_view id, std::string_view query);

}  // namespace engine
