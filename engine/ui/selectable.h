#pragma once
// Controls the player can operate (buttons, toggles). A control acts only while interactable:
// its own interactable switch is on, it is enabled on an active object, and its canvas groups
// are interactable (engine/ui/canvas_group.h).
// Designer fields: interactable.
#include "engine/base/component.h"
#include "engine/ui/ui_dumpable.h"
#include "engine/ui/ui_fields.h"

namespace engine {

class Selectable : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.Selectable")

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool interactable_ = true;

public:
    RW_UI_FIELDS(Selectable, void, RW_UI_FIELD(Selectable, "interactable", interactable_))
};

}  // namespace engine
