#pragma once
// Buttons: a click (pointer press and release over the button, or Click() from code or a
// designer binding) raises onClick while the button is interactable.
// Designer fields: those of Selectable, then onClick (designer listeners).
#include "engine/events/bindable_ops.h"
#include "engine/events/designer_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
    RW_COMPONENT("Engine.UI.Button")

    DesignerEvent<> onClick;

    // Raises onClick when interactable; returns whether it did.
    bool Click();
    void OnPointerClick(PointerEventData& event) override;

    std::string_view DumpTypeName() const override { return "Button"; }
    std::string DumpState() const override;

    RW_BINDABLE(Button, Click)
    RW_UI_FIELDS(Button, Selectable, RW_UI_FIELD(Button, "onClick", onClick))
};

}  // namespace engine
