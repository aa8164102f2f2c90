#include "engine/engine_modules.h"

namespace engine {

void InstallDefaultModules(World& /*world*/) {}

}  // namespace engine
