/*
 * Wraps a shared input action asset so that callers need no null checks of their own: without a
 * usable asset, each operation falls back to an empty result or does nothing. The constructor
 * accepts the asset only when its map and back action are both found. The accessors map() and
 * back() depend on the asset handle, so losing the asset disables them too. SetCallbacks and
 * Unhook work as a pair and keep at most one listener instance hooked.
 */
#include "shell/default_ux/qorv_default_ux_input.h"

#include <stdexcept>

#include "engine/data/resources.h"
#include "shell/default_ux/qorv_default_ux_log.h"

namespace QorvDefaultUX::Scripts {

void QorvDefaultUxInput::InputActions::Enable() const {
    if (auto* m = Get()) m->Enable();
}
void QorvDefaultUxInput::InputActions::Disable() const {
    if (auto* m = Get()) m->Disable();
}
bool QorvDefaultUxInput::InputActions::enabled() const {
    auto* m = Get();
    return m && m->enabled();
}

QorvDefaultUxInput::QorvDefaultUxInput() {
    auto* asset = engine::Resources::Load<engine::InputActionAsset>(kAssetName);
    if (!asset) return;  // the loader has written why
    map_ = asset->TryFindActionMap(kMapName);
    back_ = map_ ? map_->TryFindAction(kBackActionName) : nullptr;
    if (!back_) {
        QorvDefaultUxLog::Error("the input asset " + std::string(kAssetName) + " lacks " +
                                std::string(kMapName) + "/" + std::string(kBackActionName) +
                                "; the back key does nothing");
        map_ = nullptr;
        return;
    }
    // Stored last, after both lookups succeed; until then map() and back() return none, so a
    // half-complete asset is never used.
    asset_ = asset;
}

QorvDefaultUxInput::~QorvDefaultUxInput() {
    Unhook();
}

void QorvDefaultUxInput::Dispose() {
    // Must come before the asset is released: afterwards back() returns none and the callbacks
    // could no longer be removed from the action.
    Unhook();
    if (auto* asset = asset_.get()) engine::Resources::Unload(asset);
    asset_ = nullptr;
}

std::optional<std::string> QorvDefaultUxInput::bindingMask() const {
    return asset_ ? asset_->bindingMask() : std::nullopt;
}
void QorvDefaultUxInput::SetBindingMask(std::optional<std::string> group) {
    if (auto* asset = asset_.get()) asset->SetBindingMask(std::move(group));
}
std::optional<std::vector<std::string>> QorvDefaultUxInput::devices() const {
    return asset_ ? asset_->devices() : std::nullopt;
}
void QorvDefaultUxInput::SetDevices(std::optional<std::vector<std::string>> devices) {
    if (auto* asset = asset_.get()) asset->SetDevices(std::move(devices));
}
std::vector<engine::InputControlScheme> QorvDefaultUxInput::controlSchemes() const {
    return asset_ ? asset_->controlSchemes() : std::vector<engine::InputControlScheme>{};
}
std::vector<const engine::InputBinding*> QorvDefaultUxInput::bindings() const {
    return asset_ ? asset_->bindings() : std::vector<const engine::InputBinding*>{};
}
bool QorvDefaultUxInput::Contains(const engine::InputAction& action) const {
    return asset_ && asset_->Contains(action);
}
std::vector<engine::InputAction*> QorvDefaultUxInput::actions() const {
    return asset_ ? asset_->actions() : std::vector<engine::InputAction*>{};
}
void QorvDefaultUxInput::Enable() {
    if (auto* asset = asset_.get()) asset->Enable();
}
void QorvDefaultUxInput::Disable() {
    if (auto* asset = asset_.get()) asset->Disable();
}

engine::InputAction* QorvDefaultUxInput::FindAction(std::string_view action_name_or_id,
                                                    bool throw_if_not_found) const {
    engine::InputAction* action = asset_ ? asset_->TryFindAction(action_name_or_id) : nullptr;
    // A missing asset counts as a missing action, so it throws too when the caller asked for that.
    if (!action && throw_if_not_found)
        throw std::out_of_range("no action '" + std::string(action_name_or_id) + "' in " +
                                std::string(kAssetName));
    return action;
}

int QorvDefaultUxInput::FindBinding(const engine::InputBinding& binding_mask,
                                    engine::InputAction*& action) const {
    // Cleared first, so that without an asset the caller gets -1 and no stale action.
    action = nullptr;
    return asset_ ? asset_->FindBinding(binding_mask, action) : -1;
}

const engine::InputControlScheme* QorvDefaultUxInput::Scheme(std::string_view name, int& index) {
    if (!asset_) return nullptr;
    // The index is cached in the caller's member through the reference. If "Touch" is second in
    // the list, the first TouchScheme() call turns -1 into 1 and later calls skip the search; a
    // negative result yields none.
    if (index == -1) index = asset_->FindControlSchemeIndex(name);
    if (index < 0 || index >= static_cast<int>(asset_->controlSchemes().size())) return nullptr;
    return &asset_->controlSchemes()[static_cast<size_t>(index)];
}
const engine::InputControlScheme* QorvDefaultUxInput::KeyboardScheme() {
    return Scheme("Keyboard", keyboardSchemeIndex_);
}
const engine::InputControlScheme* QorvDefaultUxInput::TouchScheme() {
    return Scheme("Touch", touchSchemeIndex_);
}

void QorvDefaultUxInput::Unhook() {
    // The tokens are stored all three together or not at all, in the order started, performed,
    // canceled; removal relies on that order.
    if (engine::InputAction* action = back(); action && callback_tokens_.size() == 3) {
        action->started().Remove(callback_tokens_[0]);
        action->performed().Remove(callback_tokens_[1]);
        action->canceled().Remove(callback_tokens_[2]);
    }
    callback_tokens_.clear();
    callbacks_ = nullptr;
}

void QorvDefaultUxInput::SetCallbacks(IInputActions* instance) {
    // Unhooking first means that setting the same instance twice does not make it hear each event
    // twice, and that passing null just detaches the old one.
    Unhook();
    engine::InputAction* action = back();
    if (!instance || !action) return;
    callbacks_ = instance;
    // Holds a plain pointer, so the instance must outlive the hook, which lasts until the next
    // SetCallbacks, Dispose or the destructor.
    auto forward = [instance](engine::InputAction::CallbackContext& context) {
        instance->OnBack(context);
    };
    callback_tokens_ = {action->started().Add(forward), action->performed().Add(forward),
                        action->canceled().Add(forward)};
}

}  // namespace QorvDefaultUX::Scripts
