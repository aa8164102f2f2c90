/*
 * Loads the designer's input asset, or the built-in map when that fails, and wraps it for the
 * game. Each source goes through Build, which looks up the action map and its four actions once
 * and keeps raw pointers into the owned asset. Those pointers are good only while asset_ lives, so
 * the forwarding methods test asset_ first. SetCallbacks hooks one receiver to all four actions,
 * and Unhook takes it off again before the asset is released.
 */
#include "game/player_input.h"

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/data/content.h"

namespace {

using engine::InputAssetError;

// Turns the parser's exception into an InputAssetError that names the source of the text.
nlohmann::json ParseDescription(std::string_view text, std::string_view where) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw InputAssetError("PlayerInput: malformed JSON in " + std::string(where) + ": " +
                              e.what());
    }
}

std::unique_ptr<engine::InputActionAsset> FromText(std::string_view text, std::string_view where) {
    const nlohmann::json description = ParseDescription(text, where);
    if (!description.is_object())
        throw InputAssetError("PlayerInput: " + std::string(where) + " is not a JSON object");
    // A description without a type is accepted; only a type that is present and different is
    // refused.
    if (auto type = description.find("type");
        type != description.end() && *type != engine::InputActionAsset::kAssetType)
        throw InputAssetError("PlayerInput: " + std::string(where) + " is of type " + type->dump() +
                              ", not \"InputActionAsset\"");
    return engine::InputActionAsset::FromDescription(description);
}

std::string DesignerText() {
    const auto path = engine::Content::PathOf(engine::ContentKind::Asset, PlayerInput::kAssetName);
    // An asset with no path and a file that cannot be read both leave the text empty and end in
    // the same error, which shows the path when there is one.
    std::optional<std::string> text = path ? engine::Content::ReadFile(*path) : std::nullopt;
    if (!text)
        throw InputAssetError("PlayerInput: the input asset file " +
                              path.value_or(std::string(PlayerInput::kAssetName)) +
                              " is missing or unreadable");
    return *text;
}

}  // namespace

void PlayerInput::PlayerActions::Enable() const {
    if (auto* map = Get()) map->Enable();
}
void PlayerInput::PlayerActions::Disable() const {
    if (auto* map = Get()) map->Disable();
}
bool PlayerInput::PlayerActions::enabled() const {
    auto* map = Get();
    return map && map->enabled();
}

// Any std::exception from reading, parsing or Build is logged and answered with the built-in map.
// A first attempt that failed part-way may have set some action pointers; the second Build
// overwrites them.
PlayerInput::PlayerInput() {
    try {
        const std::string text = DesignerText();
        Build(FromText(text, "assets/" + std::string(kAssetName) + ".json"));
        return;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PlayerInput: the designer input map cannot be used (") +
                           e.what() + "); the built-in map is used");
    }
    Build(engine::InputActionAsset::FromDescription(BuiltInDescription()));
}

// There is no fallback here: an error in the given text reaches the caller.
PlayerInput::PlayerInput(std::string_view description_json) {
    Build(FromText(description_json, "the description"));
}

void PlayerInput::Build(std::unique_ptr<engine::InputActionAsset> asset) {
    if (asset->name().empty()) asset->SetName(std::string(kAssetName));
    // Every lookup throws std::out_of_range naming what is missing; the asset is then dropped.
    engine::InputActionMap& map = asset->FindActionMap(kMapName);
    touchPosition_ = &map.FindAction("TouchPosition");
    touchDelta_ = &map.FindAction("TouchDelta");
    touch_ = &map.FindAction("Touch");
    move_ = &map.FindAction("Move");
    map_ = &map;
    // Taken over last, so asset_ is set only when every lookup succeeded. Moving the unique_ptr
    // does not move the asset, so the pointers stored above stay valid.
    asset_ = std::move(asset);
}

PlayerInput::~PlayerInput() {
    Dispose();
}

void PlayerInput::Dispose() {
    // Must come before the reset, because Unhook reaches into the asset's actions. A second call
    // finds no asset and no tokens, so the destructor may follow an explicit Dispose.
    Unhook();
    asset_.reset();
}

std::optional<std::string> PlayerInput::bindingMask() const {
    return asset_ ? asset_->bindingMask() : std::nullopt;
}
void PlayerInput::SetBindingMask(std::optional<std::string> group) {
    if (asset_) asset_->SetBindingMask(std::move(group));
}
std::optional<std::vector<std::string>> PlayerInput::devices() const {
    return asset_ ? asset_->devices() : std::nullopt;
}
void PlayerInput::SetDevices(std::optional<std::vector<std::string>> devices) {
    if (asset_) asset_->SetDevices(std::move(devices));
}
std::vector<engine::InputControlScheme> PlayerInput::controlSchemes() const {
    return asset_ ? asset_->controlSchemes() : std::vector<engine::InputControlScheme>{};
}
bool PlayerInput::Contains(const engine::InputAction& action) const {
    return asset_ && asset_->Contains(action);
}
std::vector<engine::InputAction*> PlayerInput::actions() const {
    return asset_ ? asset_->actions() : std::vector<engine::InputAction*>{};
}
std::vector<const engine::InputBinding*> PlayerInput::bindings() const {
    return asset_ ? asset_->bindings() : std::vector<const engine::InputBinding*>{};
}

engine::InputAction* PlayerInput::FindAction(std::string_view name_or_id,
                                             bool throw_if_not_found) const {
    // After Dispose every name counts as not found, so the throwing form throws then too.
    engine::InputAction* action = asset_ ? asset_->TryFindAction(name_or_id) : nullptr;
    if (!action && throw_if_not_found)
        throw std::out_of_range("no action '" + std::string(name_or_id) + "' in " +
                                std::string(kAssetName));
    return action;
}

int PlayerInput::FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
    // Cleared first, so the -1 given without an asset comes with a null action, not the caller's
    // old pointer.
    action = nullptr;
    return asset_ ? asset_->FindBinding(mask, action) : -1;
}

void PlayerInput::Enable() {
    if (asset_) asset_->Enable();
}
void PlayerInput::Disable() {
    if (asset_) asset_->Disable();
}

const engine::InputControlScheme* PlayerInput::Scheme(std::string_view name, int& index) {
    if (!asset_) return nullptr;
    // The index is the caller's cache, and -1 means not looked up yet. Once it holds 1, say, later
    // calls skip the search; if the search itself gives -1, the next call searches again.
    if (index == -1) index = asset_->FindControlSchemeIndex(name);
    if (index < 0 || index >= static_cast<int>(asset_->controlSchemes().size())) return nullptr;
    return &asset_->controlSchemes()[static_cast<size_t>(index)];
}
const engine::InputControlScheme* PlayerInput::TouchScheme() {
    return Scheme("Touch", m_TouchSchemeIndex);
}
const engine::InputControlScheme* PlayerInput::KeyboardScheme() {
    return Scheme("Keyboard", m_KeyboardSchemeIndex);
}

void PlayerInput::Unhook() {
    if (asset_ && !callbackTokens_.empty()) {
        // The order must match the hooks in SetCallbacks, since tokens are matched by position:
        // three per action, 12 in all. The performed token of touch_, the third action, is at 2 x
        // 3 + 1 = 7.
        engine::InputAction* hooked[] = {touchPosition_, touchDelta_, touch_, move_};
        size_t token = 0;
        for (engine::InputAction* action : hooked) {
            action->started().Remove(callbackTokens_[token++]);
            action->performed().Remove(callbackTokens_[token++]);
            action->canceled().Remove(callbackTokens_[token++]);
        }
    }
    callbackTokens_.clear();
    m_PlayerActionsCallbackInterface = nullptr;
}

void PlayerInput::SetCallbacks(IPlayerActions* receiver) {
    // The old receiver comes off first, so there is at most one; passing null just unhooks.
    Unhook();
    if (!receiver || !asset_) return;
    m_PlayerActionsCallbackInterface = receiver;
    using Slot = void (IPlayerActions::*)(engine::InputAction::CallbackContext&);
    const std::pair<engine::InputAction*, Slot> hooks[] = {
        {touchPosition_, &IPlayerActions::OnTouchPosition},
        {touchDelta_, &IPlayerActions::OnTouchDelta},
        {touch_, &IPlayerActions::OnTouch},
        {move_, &IPlayerActions::OnMove}};
    for (const auto& [action, slot] : hooks) {
        // The receiver is held as a raw pointer, so it must outlive the hooks. The slot is copied
        // by an init-capture because C++17 does not let a lambda capture a structured binding by
        // name.
        auto forward = [receiver, slot = slot](engine::InputAction::CallbackContext& context) {
            (receiver->*slot)(context);
        };
        // All three phases go to the same method, so a receiver gets started, performed and
        // canceled through one call.
        callbackTokens_.push_back(action->started().Add(forward));
        callbackTokens_.push_back(action->performed().Add(forward));
        callbackTokens_.push_back(action->canceled().Add(forward));
    }
}
