#pragma once
// Scenes from designer data: <content>/scenes/<name>.json (object_tree.h). The World calls the
// source while it holds lifecycle calls back, so a loaded scene integrates as usual (objects,
// then OnCreated, then OnActivated, then scene-loaded).
// - No file for a scene: the source declines, and the World falls back to code-registered
//   builders (its own error line names the scene when there is none).
// - A malformed file: one error line naming it; the scene loads empty.
#include <string_view>

#include "engine/base/scene.h"
#include "engine/base/world.h"

namespace engine {

class DesignerDataSceneSource final : public SceneSource {
public:
    bool Build(std::string_view scene_name, Scene& scene) override;
};

void InstallDesignerDataSceneSource(World& world);

}  // namespace engine
