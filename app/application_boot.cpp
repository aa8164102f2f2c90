/*
 * Translates the boot settings into the shell's options, adds the application's module table and
 * type registration, then starts the application.
 */
#include "app/application_boot.h"

#include "app/startup_table.h"
#include "shell/qorv_application.h"

namespace rillwright {

void BootApplication(engine::World& world, const ApplicationBoot& boot) {
    Qorv::QorvCore::Scripts::Core::ApplicationOptions options;
    options.content_root = boot.content_root;
    options.data_folder = boot.data_folder;
    options.random_seed = boot.seed;
    options.modules = ApplicationStartupModules();
    options.register_types = &RegisterApplicationTypes;
    options.extra_modules = boot.extra_modules;
    // Comes last, as the options must be complete by then.
    Qorv::QorvCore::Scripts::Core::StartApplication(world, options);
}

}  // namespace rillwright
