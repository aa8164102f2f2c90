#pragma once
// Installs designer data on a world: the resources module (resources.h), the scene source
// (scene_source.h) and, when <content>/project.json exists, the project settings and the build's
// scene list from it (a malformed project file is one error line; a missing one is silent).
// Idempotent. Call after Content::SetRoot.
#include "engine/base/world.h"

namespace engine {

void InstallDataModules(World& world);

}  // namespace engine
