/*
 * Equips a world with designer data: the resources module and scene source first, then the project
 * settings, unless the module already holds a project.
 */
#include "engine/data/data_modules.h"

#include "engine/data/project_settings.h"
#include "engine/data/resources_module.h"
#include "engine/data/scene_source.h"

namespace engine {

void InstallDataModules(World& world) {
    ResourcesModule& module = InstallResourcesModule(world);
    InstallDesignerDataSceneSource(world);
    if (module.hasProject()) return;
    if (auto project = ProjectSettings::LoadFromContent()) {
        // The scene list must be taken before the move below gives the project away.
        world.SetBuildList(project->scenes);
        module.SetProject(std::move(*project));
    }
}

}  // namespace engine
