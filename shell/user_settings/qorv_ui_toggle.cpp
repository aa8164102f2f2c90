/*
 * Clicks and sets from code share one path, so listeners hear both.
 */
#include "shell/user_settings/qorv_ui_toggle.h"

namespace Qorv::QorvCore {

void QorvUiToggle::SetStateToggle(bool value) {
    // Listeners must use the argument: stateToggle still holds the old value here.
    handleState.Raise(value);
    stateToggle = value;
    if (engine::Image* image = imageController.get())
        image->SetSprite(value ? onToggle.get() : offToggle.get());
}

void QorvUiToggle::Click() {
    SetStateToggle(!stateToggle);
}

}  // namespace Qorv::QorvCore
