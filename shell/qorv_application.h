#pragma once
// Everything a run needs before its first frame: designer data from the content folder, the
// save folder, the engine modules, the registered types, the platform facts from the project
// file, and the start-up stages. The executable and the start-up tests both go through here.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Core {

struct ApplicationOptions {
    std::string content_root;
    std::string data_folder;  // the persistent data path
    uint32_t random_seed = 1;
    // The whole start-up table; empty means the shell's own (ShellStartupModules).
    std::vector<engine::StartupModule> modules;
    // Extra start-up modules after the table.
    std::vector<engine::StartupModule> extra_modules;
    // Registers further designer types and bindable operations, after the shell's own and
    // before any designer data loads.
    std::function<void()> register_types;
};

// Prepares `world` and runs the start-up stages up to the first frame.
void StartApplication(engine::World& world, const ApplicationOptions& options);

}  // namespace Qorv::QorvCore::Scripts::Core
