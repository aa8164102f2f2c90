#pragma once
// Installs the asynchronous-flow modules: the task scheduler, then the routine runner. Safe to
// call more than once (a module already present is kept). Call it on the World's thread; it also
// records that thread as the main thread (main_thread.h).
#include "engine/base/world.h"

namespace engine {

void InstallAsyncModules(World& world);

}  // namespace engine
