/*
 * Each object is switched independently, so a component with only one of them set still works.
 */
#include "shell/user_settings/qorv_on_off_ui.h"

namespace Qorv::QorvCore::Scripts::QorvUi {

void QorvOnOffUi::OnOff(bool isOn) {
    if (engine::Object* shown_when_on = on.get()) shown_when_on->SetActive(isOn);
    if (engine::Object* shown_when_off = off.get()) shown_when_off->SetActive(!isOn);
}

}  // namespace Qorv::QorvCore::Scripts::QorvUi
