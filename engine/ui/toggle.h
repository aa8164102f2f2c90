#pragma once
// On/off toggles and the groups that keep at most one of them on.
//
// Toggle:
// - SetIsOn(value) changes the state and raises onValueChanged(value) only when the state
//   actually changes; SetIsOnWithoutNotify changes it silently (group rules still apply).
// - A click (pointer, or Click()) flips the state while the toggle is interactable.
// - In a group, while both the toggle and the group are enabled on active objects: switching a
//   toggle on switches the group's other toggles off first (each raising its own event when
//   notifying), then raises its own event; switching off the only toggle that is on is refused
//   unless the group allows switch-off. A toggle joins its group's list when activated and
//   leaves it when deactivated; an inactive toggle obeys no group (it may be set freely, e.g.
//   while its window is hidden).
// ToggleGroup:
// - allowSwitchOff: whether all of its toggles may be off.
// - At its start (and on EnsureValidState) a group that may not be all off switches its first
//   toggle on when none is, and keeps only the first of several that are on.
// - graphic: the graphic that shows the on state (a checkmark); the front end's picture
//   (engine/display) draws it only while the toggle is on, and draws it as usual without a
//   toggle.
// Designer fields: Toggle: those of Selectable, isOn, group (a ToggleGroup id), onValueChanged,
// graphic (a Graphic id); ToggleGroup: allowSwitchOff.
#include <vector>

#include "engine/base/handle.h"
#include "engine/events/bindable_ops.h"
#include "engine/events/designer_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
    RW_COMPONENT("Engine.UI.Toggle")

    DesignerEvent<bool> onValueChanged;

    bool isOn() const { return is_on_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    // Flips the state when interactable; returns whether it did.
    bool Click();

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (switching the others off if this one is on).
    void SetGroup(ToggleGroup* group);

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic) { graphic_ = Ref<Graphic>(graphic); }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnPointerClick(PointerEventData& event) override;

    std::string_view DumpTypeName() const override { return "Toggle"; }
    std::string DumpState() const override;

private:
    void Set(bool value, bool notify);

    bool is_on_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;

public:
    RW_BINDABLE(Toggle, Click, SetIsOn)
    RW_UI_FIELDS(Toggle, Selectable, RW_UI_FIELD(Toggle, "isOn", is_on_),
                 RW_UI_FIELD(Toggle, "group", group_),
                 RW_UI_FIELD(Toggle, "onValueChanged", onValueChanged),
                 RW_UI_FIELD(Toggle, "graphic", graphic_))
};

class ToggleGroup final : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.ToggleGroup")

    bool allowSwitchOff() const { return allow_switch_off_; }
    void SetAllowSwitchOff(bool value) { allow_switch_off_ = value; }

    // The toggles that joined (active ones), in joining order.
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    Toggle* GetFirstActiveToggle() const;
    bool AnyTogglesOn() const;
    void EnsureValidState();

    // --- used by Toggle --------------------------------------------------------------------
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);
    bool switchingAllOff() const { return switching_all_off_; }

    void OnStarted() override { EnsureValidState(); }

    std::string_view DumpTypeName() const override { return "ToggleGroup"; }
    std::string DumpState() const override;

private:
    bool allow_switch_off_ = false;
    bool switching_all_off_ = false;
    std::vector<Ref<Toggle>> toggles_;

public:
    ToggleGroup() = default;
    // A copy starts with no members; its toggles join it when they activate.
    ToggleGroup(const ToggleGroup& other)
        : Component(other), UiDumpable(other), allow_switch_off_(other.allow_switch_off_) {}
    RW_UI_FIELDS(ToggleGroup, void, RW_UI_FIELD(ToggleGroup, "allowSwitchOff", allow_switch_off_))
};

}  // namespace engine
