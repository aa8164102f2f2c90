/*
 * Raises the click event for pointer clicks and direct calls alike, but only while the button is
 * interactable.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

std::string Button::DumpState() const {
    return std::string("interactable=") + ui_format::Flag(interactable());
}

}  // namespace engine
