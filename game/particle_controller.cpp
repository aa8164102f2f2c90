/*
 * Ties a particle effect's life to its pooled object: OnSpawn starts the system, and OnFrame polls
 * it and hands the object back once playback has ended.
 */
#include "game/particle_controller.h"

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "game/pool_manager.h"

namespace Qorv_Rillwright::Scripts::Core {

void ParticleController::OnCreated() {
    _particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
    if (!_particleSystem)
        engine::Log::Error("ParticleController on \"" + gameObject().name() +
                           "\" has no ParticleSystem");
}

void ParticleController::OnSpawn() {
    // Playing here means the system is already running when OnFrame first checks it.
    if (engine::ParticleSystem* system = _particleSystem.get()) system->Play();
}

void ParticleController::OnFrame() {
    engine::ParticleSystem* system = _particleSystem.get();
    // A null system falls through to the return path, so an effect without one does not linger.
    if (system && system->isPlaying()) return;
    engine::Object& object = gameObject();
    try {
        PoolManager::SetPool(&object);
    } catch (const std::out_of_range&) {
        engine::Log::Error("ParticleController: \"" + object.name() +
                           "\" did not come from the pool; deactivating it");
        object.SetActive(false);
    }
}

}  // namespace Qorv_Rillwright::Scripts::Core
