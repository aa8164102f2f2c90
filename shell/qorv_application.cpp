/*
 * Brings a world from nothing to its booted state in one fixed sequence. The seed and folders are
 * set first, then the modules and types are installed, then project facts are copied to the
 * platform and physics, and Boot runs last because its start-up hooks may rely on all of these.
 */
#include "shell/qorv_application.h"

#include "engine/data/content.h"
#include "engine/data/data_modules.h"
#include "engine/data/project_settings.h"
#include "engine/engine_modules.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/save/persistent_data.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"
#include "shell/qorv_shell_registration.h"

namespace Qorv::QorvCore::Scripts::Core {

void StartApplication(engine::World& world, const ApplicationOptions& options) {
    engine::Random::Default().SetSeed(options.random_seed);
    engine::PersistentData::SetFolder(options.data_folder);
    engine::Content::SetRoot(options.content_root);
    engine::InstallDefaultModules(world);
    sdk::InstallSdkModule(world);
    RegisterShellTypes();
    if (options.register_types) options.register_types();
    if (engine::ProjectSettings::HasCurrent()) {
        const auto& project = engine::ProjectSettings::Current();
        // An empty id or version leaves the platform's own value in place, while the debug flag is
        // copied either way.
        if (!project.applicationId.empty()) sdk::Platform::SetApplicationId(project.applicationId);
        if (!project.version.empty()) sdk::Platform::SetVersion(project.version);
        sdk::Platform::SetDebugBuild(project.debugBuild);
        engine::Physics::SetLayerNames({project.layers.begin(), project.layers.end()});
    }
    // A non-empty options.modules replaces the shell's table instead of extending it; two modules
    // there plus one extra give Boot three.
    auto modules = options.modules.empty() ? ShellStartupModules() : options.modules;
    modules.insert(modules.end(), options.extra_modules.begin(), options.extra_modules.end());
    world.Boot(modules);
}

}  // namespace Qorv::QorvCore::Scripts::Core
