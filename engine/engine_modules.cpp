#include "engine/engine_modules.h"

#include "engine/async/async_modules.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_module.h"
#include "engine/physics/physics.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_module.h"

namespace engine {

void InstallDefaultModules(World& world) {
    RegisterRenderAssetTypes();
    RegisterAudioAssetTypes();
    // Tasks resume before routines; physics contacts are delivered before the routines that wait
    // for the physics step (the routine runner runs its physics waits in its own later hook).
    InstallAsyncModules(world);
    InstallPhysicsModule(world);
    // Last among the modules with render work, so the overlay pass opens right before the
    // OnDrawOverlay calls.
    InstallRenderModule(world);
    InstallAudioModule(world);
}

}  // namespace engine
