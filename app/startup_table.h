#pragma once
// The application's start-up table and type registrations: every subsystem's modules, in the
// order their entries reach the loader's lists.
#include <vector>

#include "engine/base/world.h"

namespace rillwright {

std::vector<engine::StartupModule> ApplicationStartupModules();
void RegisterApplicationTypes();

}  // namespace rillwright
