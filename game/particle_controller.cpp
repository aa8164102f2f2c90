/*
 * Runs a pooled effect from one cached ParticleSystem handle, looked up at creation, started at
 * each spawn and polled every frame.
 */
#include "game/particle_controller.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "game/pool_return.h"

namespace Qorv_Rillwright::Scripts::Core {

void ParticleController::OnCreated() {
    _particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
    if (!_particleSystem)
        engine::Log::Error("ParticleController on \"" + gameObject().name() +
                           "\" has no ParticleSystem");
}

void ParticleController::OnSpawn() {
    if (engine::ParticleSystem* system = _particleSystem.get()) system->Play();
}

void ParticleController::OnFrame() {
    engine::ParticleSystem* system = _particleSystem.get();
    // A system that keeps playing, such as a looping one, keeps its object out of the pool.
    if (system && system->isPlaying()) return;
    ReturnToPool(gameObject(), "ParticleController");
}

}  // namespace Qorv_Rillwright::Scripts::Core
