#pragma once
// Action assets: action maps, their bindings and control schemes, described in JSON:
//
//   {"name": "PlayerInput",
//    "maps": [{"name": "Player", "id": "...",
//              "actions": [{"name": "Move", "type": "Value", "id": "...",
//                           "expectedControlType": "Vector2", "processors": "",
//                           "interactions": "", "initialStateCheck": true}],
//              "bindings": [{"name": "", "id": "...", "path": "<Keyboard>/escape",
//                            "interactions": "", "processors": "", "groups": "Keyboard",
//                            "action": "Move", "isComposite": false,
//                            "isPartOfComposite": false}]}],
//    "controlSchemes": [{"name": "Keyboard", "bindingGroup": "Keyboard",
//                        "devices": [{"devicePath": "<Keyboard>", "isOptional": false,
//                                     "isOR": false}]}]}
//
// Missing fields take their defaults (empty texts, false, action type "Value"); unknown keys
// (such as the "type" an asset loader adds) are ignored. A composite head ("isComposite") is
// followed by its parts ("isPartOfComposite", "name" = part), which belong to the head's action.
// Malformed descriptions (not JSON, wrong field types, a map or action without a name, a
// repeated map or action name, an unknown action type) are refused with one error line.
// Unknown interactions, processors, composites, composite parts, device paths and bindings to
// missing actions are kept as written, have no effect, and are reported once per asset with a
// warning line.
//
// The asset owns its maps and actions; destroying it disables them (no callbacks).
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/asset.h"
#include "engine/input/input_action_map.h"

namespace engine {

class InputAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputActionAsset final : public Asset {
public:
    static constexpr std::string_view kAssetType = "InputActionAsset";

    InputActionAsset() = default;
    ~InputActionAsset() override;
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    std::string_view AssetType() const override { return kAssetType; }

    // Builds an asset from JSON text; on malformed input writes one error line and returns none.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);
    // Builds an asset from a parsed description; throws InputAssetError on malformed input
    // (nothing is logged but the warnings).
    static std::unique_ptr<InputActionAsset> FromDescription(const nlohmann::json& description);

    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    // Every action of every map, in order.
    std::vector<InputAction*> actions() const;
    // Every binding of every map, in order.
    std::vector<const InputBinding*> bindings() const;
    bool Contains(const InputAction& action) const;

    // Maps by name or id. FindActionMap throws std::out_of_range when missing.
    InputActionMap& FindActionMap(std::string_view name_or_id) const;
    InputActionMap* TryFindActionMap(std::string_view name_or_id) const;
    // "Map/Action", or an action name or id searched in every map in order. FindAction throws
    // std::out_of_range naming the asset and the missing action.
    InputAction& FindAction(std::string_view path_name_or_id) const;
    InputAction* TryFindAction(std::string_view path_name_or_id) const;

    // The scheme's index in controlSchemes(), or -1.
    int FindControlSchemeIndex(std::string_view name) const;
    const InputControlScheme* FindControlScheme(std::string_view name) const;

    // The first binding (of any action) whose non-empty fields of `mask` match: path and
    // action case-insensitively, the mask's groups each among the binding's groups, name and
    // id exactly. Returns its index among its action's bindings and sets `action`; -1 (and
    // none) when nothing matches.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    // True while any action of the asset is enabled.
    bool enabled() const;

    // With a mask, only bindings in that binding group drive actions (no mask: all do).
    const std::optional<std::string>& bindingMask() const { return binding_mask_; }
    void SetBindingMask(std::optional<std::string> group);
    // With a device list (layout names such as "Keyboard"), only bindings to those devices
    // drive actions. Changing either re-resolves the enabled actions, cancelling those in
    // progress.
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<std::string>> devices);

    // The warning texts written while loading, in order.
    const std::vector<std::string>& loadWarnings() const { return warnings_; }

    // --- building ------------------------------------------------------------------------
    InputActionMap& AddActionMap(std::string name, std::string id);
    void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }
    // Records a warning once per key; the loader writes them when the asset is complete.
    void AddLoadWarning(const std::string& key, std::string text);

private:
    void RefreshEnabledActions();

    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<std::string> binding_mask_;
    std::optional<std::vector<std::string>> devices_;
    std::vector<std::string> warnings_;
    std::set<std::string> warning_keys_;
};

// Registers the "InputActionAsset" asset type (the JSON shape above) with AssetTypes.
void RegisterInputAssetTypes();

}  // namespace engine
