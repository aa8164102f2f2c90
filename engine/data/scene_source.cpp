/*
 * Turns a scene's designer file into objects for the World; once the file has been read, the scene
 * counts as built, even when its content proves malformed.
 */
#include "engine/data/scene_source.h"

#include "engine/data/content.h"
#include "engine/data/object_tree.h"

namespace engine {

bool DesignerDataSceneSource::Build(std::string_view scene_name, Scene& /*scene*/) {
    auto path = Content::PathOf(ContentKind::Scene, scene_name);
    if (!path) return false;
    auto bytes = Content::ReadFile(*path);
    if (!bytes) return false;
    BuildSceneObjects(*bytes, *path);
    return true;
}

void InstallDesignerDataSceneSource(World& world) {
    world.SetSceneSource(std::make_shared<DesignerDataSceneSource>());
}

}  // namespace engine
