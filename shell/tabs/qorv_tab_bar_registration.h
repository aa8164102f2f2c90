#pragma once
// Registers the tab bars' designer types, once, from the start-up table (before any designer
// data loads): the components QorvTabBarNavigation and QorvTabUI (full names, plus their class
// names as short names) and the bindable operations SetActiveWindow(int) (the navigation),
// Click and SetStateTab (the tab button). QorvTab and QorvTabBar are plain records read as
// fields of the types that hold them.
namespace Qorv::QorvCore {

void RegisterTabBarTypes();

}  // namespace Qorv::QorvCore
