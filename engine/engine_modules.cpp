#include "engine/engine_modules.h"

#include "engine/anim/animation_module.h"
#include "engine/anim/animator_controller.h"
#include "engine/async/async_modules.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_types.h"
#include "engine/data/data_modules.h"
#include "engine/events/engine_ops.h"
#include "engine/feedback/feedback_module.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_module.h"
#include "engine/render/render_types.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_types.h"

namespace engine {

void InstallDefaultModules(World& world) {
    RegisterEngineBindableOps();
    RegisterRenderAssetTypes();
    RegisterAudioAssetTypes();
    RegisterInputAssetTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterFeedbackTypes();
    InstallInputModule(world);  // the input phase comes first
    // Resources first: asynchronous loads complete in its task-phase hook, so tasks waiting on
    // them resume in the same frame. Tasks resume before routines; physics contacts are
    // delivered before the routines that wait for the physics step.
    InstallDataModules(world);
    InstallAsyncModules(world);
    InstallPhysicsModule(world);
    // The animate phase: tweens, then animators, then feedback sequences.
    InstallTweenModule(world);
    InstallAnimationModule(world);
    InstallFeedbackModule(world);
    // Last among the modules with render work, so the overlay pass opens right before the
    // OnDrawOverlay calls.
    InstallRenderModule(world);
    InstallAudioModule(world);
}

}  // namespace engine
