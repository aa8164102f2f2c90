/*
 * Lets code search, switch on or off and filter a whole set of actions through the maps that own
 * them. Lookups walk the maps in order and the first match wins; the Find forms wrap the TryFind
 * forms and turn a null result into std::out_of_range. The binding mask and device list are only
 * stored here: InputActionMap::IsBindingLive reads them back from the asset, so a setter stores
 * its value before it refreshes the actions.
 */
#include "engine/input/input_action_asset.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"

namespace engine {
namespace {

// The size test must come first, because std::equal with three iterators reads b for the full
// length of a. The unsigned char casts keep bytes above 127 from reaching tolower as negative
// values, which is undefined.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Members are destroyed in reverse order of declaration, so without this clear the filters would
// go before the maps. Clearing here destroys the actions while the rest of the asset still exists.
InputActionAsset::~InputActionAsset() {
    // Actions leave the registry in their destructors; no callbacks on the way out.
    maps_.clear();
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            out.push_back(a.get());
    return out;
}

std::vector<const InputBinding*> InputActionAsset::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& m : maps_)
        for (const auto& b : m->bindings())
            out.push_back(&b);
    return out;
}

bool InputActionAsset::Contains(const InputAction& action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            if (a.get() == &action) return true;
    return false;
}

InputActionMap* InputActionAsset::TryFindActionMap(std::string_view name_or_id) const {
    for (const auto& m : maps_)
        if (MatchesNameOrId(m->name(), m->id(), name_or_id)) return m.get();
    return nullptr;
}

InputActionMap& InputActionAsset::FindActionMap(std::string_view name_or_id) const {
    if (InputActionMap* m = TryFindActionMap(name_or_id)) return *m;
    throw std::out_of_range("InputActionAsset \"" + name() + "\": no action map \"" +
                            std::string(name_or_id) + "\"");
}

InputAction* InputActionAsset::TryFindAction(std::string_view query) const {
    // A slash commits the query to one map: for "Player/Move" only the map "Player" is searched,
    // and an unknown map gives null without a try in the others.
    const size_t slash = query.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = TryFindActionMap(query.substr(0, slash));
        return map ? map->TryFindAction(query.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->TryFindAction(query)) return a;
    return nullptr;
}

InputAction& InputActionAsset::FindAction(std::string_view query) const {
    if (InputAction* a = TryFindAction(query)) return *a;
    throw std::out_of_range("InputActionAsset \"" + name() + "\": no action \"" +
                            std::string(query) + "\"");
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (EqualsIgnoreCase(schemes_[i].name, name)) return static_cast<int>(i);
    return -1;
}

const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view name) const {
    const int i = FindControlSchemeIndex(name);
    return i < 0 ? nullptr : &schemes_[static_cast<size_t>(i)];
}

// Goes through the bindings action by action, because the index it returns counts within the
// action's own list. A binding attached to no action is therefore never found, and a mask with all
// fields empty matches the first attached one.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    auto matches = [&](const InputBinding& b) {
        if (!mask.path.empty() && !EqualsIgnoreCase(mask.path, b.path)) return false;
        if (!mask.action.empty() && !EqualsIgnoreCase(mask.action, b.action)) return false;
        if (!mask.name.empty() && mask.name != b.name) return false;
        if (!mask.id.empty() && mask.id != b.id) return false;
        for (const auto& g : mask.groupList())
            if (!b.InGroup(g)) return false;
        return true;
    };
    for (const auto& m : maps_) {
        for (const auto& a : m->actions()) {
            const auto list = a->bindings();
            for (size_t i = 0; i < list.size(); ++i) {
                if (matches(*list[i])) {
                    action = a.get();
                    return static_cast<int>(i);
                }
            }
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_)
        m->Disable();
}

bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

void InputActionAsset::SetBindingMask(std::optional<std::string> group) {
    binding_mask_ = std::move(group);
    RefreshEnabledActions();
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
    devices_ = std::move(devices);
    RefreshEnabledActions();
}

void InputActionAsset::RefreshEnabledActions() {
    for (InputAction* a : actions())
        a->Refresh();
}

// The map sits behind a unique_ptr, so the returned reference survives later additions.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name), std::move(id)));
    return *maps_.back();
}

// The set tells whether a key was seen and the vector keeps the order of arrival. For a repeated
// key the first text stays and later ones are dropped.
void InputActionAsset::AddLoadWarning(const std::string& key, std::string text) {
    if (!warning_keys_.insert(key).second) return;
    warnings_.push_back(std::move(text));
}

}  // namespace engine
