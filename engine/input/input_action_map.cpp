/*
 * Keeps the actions of a map beside the bindings that drive them, and decides which bindings count
 * under the asset's current filters. A binding is held twice at the same index, as written in
 * bindings_ and prepared for evaluation in resolved_, while its action is given only that index.
 * Actions must therefore be added before the bindings that name them. The name and id matching
 * here also serves the asset's lookups and its loader.
 */
#include "engine/input/input_action_map.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/input/input_action_asset.h"

namespace engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Removes one surrounding pair, so "{ab12}" and "ab12" compare equal; a lone "{" is left as it is.
std::string_view StripBraces(std::string_view id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

}  // namespace

// An empty query matches nothing, even an entry whose own name is empty. An entry without an id
// can match by name only.
bool MatchesNameOrId(std::string_view name, std::string_view id, std::string_view query) {
    if (query.empty()) return false;
    if (EqualsIgnoreCase(name, query)) return true;
    return !id.empty() && EqualsIgnoreCase(StripBraces(id), StripBraces(query));
}

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

InputAction* InputActionMap::TryFindAction(std::string_view name_or_id) const {
    for (const auto& a : actions_)
        if (MatchesNameOrId(a->name(), a->id(), name_or_id)) return a.get();
    return nullptr;
}

InputAction& InputActionMap::FindAction(std::string_view name_or_id) const {
    if (InputAction* a = TryFindAction(name_or_id)) return *a;
    throw std::out_of_range("InputActionMap \"" + name_ + "\": no action \"" +
                            std::string(name_or_id) + "\"");
}

void InputActionMap::Enable() {
    for (const auto& a : actions_)
        a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : actions_)
        a->Disable();
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const auto& a) { return a->enabled(); });
}

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type) {
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type));
    return *actions_.back();
}

// The index is taken before the push and the action number before the move, as both are needed
// afterwards. An actionIndex of -1, or one past the actions added so far, still stores the binding
// but attaches it to no action.
void InputActionMap::AddBinding(InputBinding binding, detail::ResolvedBinding resolved) {
    const int index = static_cast<int>(bindings_.size());
    const int action = resolved.actionIndex;
    bindings_.push_back(std::move(binding));
    resolved_.push_back(std::move(resolved));
    if (action >= 0 && action < static_cast<int>(actions_.size()))
        actions_[static_cast<size_t>(action)]->AddBindingIndex(index);
}

bool InputActionMap::IsBindingLive(int index) const {
    const InputBinding& b = bindings_[static_cast<size_t>(index)];
    if (b.isComposite) return true;  // composites are filtered through their parts
    if (const auto& mask = asset_->bindingMask(); mask && !b.InGroup(*mask)) return false;
    // A device list that is set but empty lets no plain binding or part through, unlike having no
    // list at all. Entries may be written with or without angle brackets.
    if (const auto& devices = asset_->devices()) {
        const std::string_view layout = PathLayout(b.path);
        return std::any_of(devices->begin(), devices->end(), [&](const std::string& d) {
            std::string_view want = d;
            if (want.size() >= 2 && want.front() == '<' && want.back() == '>')
                want = want.substr(1, want.size() - 2);
            if (EqualsIgnoreCase(want, layout)) return true;
            // Pointer bindings reach mice and touchscreens.
            return EqualsIgnoreCase(layout, "Pointer") &&
                   (EqualsIgnoreCase(want, "Mouse") || EqualsIgnoreCase(want, "Touchscreen"));
        });
    }
    return true;
}

std::vector<std::string> InputBinding::groupList() const {
    std::vector<std::string> out;
    size_t start = 0;
    // Empty pieces are dropped, so "A;;B;" gives A and B. After the final semicolon start equals
    // the size, which substr still accepts, and the missing next semicolon ends the loop.
    while (start <= groups.size()) {
        size_t semi = groups.find(';', start);
        std::string g = groups.substr(start, semi == std::string::npos ? semi : semi - start);
        if (!g.empty()) out.push_back(std::move(g));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

bool InputBinding::InGroup(std::string_view group) const {
    for (const auto& g : groupList())
        if (EqualsIgnoreCase(g, group)) return true;
    return false;
}

}  // namespace engine
