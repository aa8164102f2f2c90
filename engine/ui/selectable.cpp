/*
 * Decides whether a control may act now, from its own state and its canvas groups.
 */
#include "engine/ui/selectable.h"

#include "engine/base/object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::EffectiveAt(gameObject()).interactable;
}

}  // namespace engine
