/*
 * Makes the tab navigation and the tab button known by name to designer data, and lets designer
 * events call the operations each class lists in its RW_BINDABLE.
 */
#include "shell/tabs/qorv_tab_bar_registration.h"

#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "shell/tabs/qorv_tab_bar_navigation.h"
#include "shell/tabs/qorv_tab_ui.h"

namespace Qorv::QorvCore {

void RegisterTabBarTypes() {
    engine::ComponentTypes::Register<QorvTabBarNavigation>("QorvTabBarNavigation");
    engine::ComponentTypes::Register<QorvTabUI>("QorvTabUI");
    engine::BindableOps::Register<QorvTabBarNavigation>();
    engine::BindableOps::Register<QorvTabUI>();
}

}  // namespace Qorv::QorvCore
