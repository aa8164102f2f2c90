#pragma once
// Registers the shell's component, asset and bindable-operation types with designer data, and
// gives the start-up table of the framework modules in their fixed order.
#include <vector>

#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Core {

void RegisterShellTypes();

// The shell's entries of the start-up table, one by one, so the application can place other
// modules between them.
engine::StartupModule QorvUiManagerStartupModule();
engine::StartupModule QorvUsesGameSettingsStartupModule();
engine::StartupModule FrameworkSoundManagerStartupModule();
// QorvGameCore first, then the modules that append to the loader's lists, in the order their
// first-priority actions run: the UI manager, the user settings, the framework sound manager.
std::vector<engine::StartupModule> ShellStartupModules();

}  // namespace Qorv::QorvCore::Scripts::Core
