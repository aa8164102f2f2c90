#pragma once
// Installs the engine's frame-loop modules in their fixed order (the order decides who runs
// first inside a shared phase: tasks before routines, tweens before animators before feedback).
#include "engine/base/world.h"

namespace engine {

void InstallDefaultModules(World& world);

}  // namespace engine
