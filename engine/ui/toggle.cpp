/*
 * Implements on/off toggles and the exclusion between members of a group. Setters, clicks and
 * group rules all change the state through Toggle::Set, which may call the group's NotifyToggleOn,
 * which calls Set on the other members; a member already off returns at once, which ends the
 * recursion. Toggles enter the group's list on activation and leave it on deactivation.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

// ---- Toggle ---------------------------------------------------------------------------------

void Toggle::Set(bool value, bool notify) {
    if (is_on_ == value) return;
    const bool previous = is_on_;
    // Written before the group is consulted: AnyTogglesOn must count the new state, and members
    // switched off below must find this one on, or a group that forbids all-off would refuse.
    is_on_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled() && !g->switchingAllOff()) {
        // A refused switch-off puts is_on_ back to true, so it equals previous and no event is
        // raised.
        if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            is_on_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (notify && previous != is_on_) onValueChanged.Raise(is_on_);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!is_on_);
    return true;
}

void Toggle::OnPointerClick(PointerEventData&) {
    Click();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    // A toggle that joins while on wins: members already on go off with their events, while this
    // one raises none.
    if (is_on_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this, true);
}

void Toggle::OnActivated() {
    // group_ survives deactivation, so passing it back in rejoins the list.
    SetGroup(group_.get());
}

void Toggle::OnDeactivated() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

std::string Toggle::DumpState() const {
    std::string s = std::string("on=") + ui_format::Flag(is_on_) +
                    " interactable=" + ui_format::Flag(interactable());
    if (const ToggleGroup* g = group()) s += " group=" + g->name();
    return s;
}

// ---- ToggleGroup ----------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* p = t.get()) out.push_back(p);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> all = toggles();
    if (!allow_switch_off_ && !AnyTogglesOn() && !all.empty()) all.front()->SetIsOn(true);
    // Read again because the line above may have switched one on. With B and D on, in that order,
    // B stays and D goes off, even where all-off is allowed.
    const std::vector<Toggle*> on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    // Also drops entries whose reference has become empty.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return t == ref || !t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Iterates over a copy, so a listener that makes toggles join or leave does not disturb the
    // loop.
    for (Toggle* t : toggles()) {
        if (t == &toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

std::string ToggleGroup::DumpState() const {
    return std::string("allowSwitchOff=") + ui_format::Flag(allow_switch_off_) +
           " members=" + std::to_string(toggles().size());
}

}  // namespace engine
