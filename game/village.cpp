/*
 * Lights the village in one call and spreads the confetti over time in a routine. OnLightVillage
 * does the immediate work and replaces the running routine; ConfettiPlay then counts the shared
 * burst counter down. The counter is a member, so a restarted run continues with the bursts that
 * are left.
 */
#include "game/village.h"

#include <string>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "game/pool_manager.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

void Village::OnLightVillage() {
    for (const engine::Ref<engine::ParticleSystem>& light : _fakeLights)
        if (engine::ParticleSystem* system = light.get()) system->Play();
    if (engine::Material* material = _material.get())
        material->SetColor(kEmissionColor, _color);
    else
        engine::Log::Error("Village on '" + gameObject().name() + "': no _material to light");
    if (!_prefabConfettiEffect) {
        engine::Log::Error("Village on '" + gameObject().name() +
                           "': no _prefabConfettiEffect; the confetti bursts are skipped");
        return;
    }
    if (!_pointSpawnConfetti)
        engine::Log::Error("Village on '" + gameObject().name() +
                           "': no _pointSpawnConfetti; the bursts go off around the village");
    // The running bursts (if any) await _burstWait, which the new run remakes.
    engine::StopRoutine(confetti_);
    confetti_ = engine::StartRoutine(*this, ConfettiPlay());
}

engine::Routine Village::ConfettiPlay() {
    // _delay is read once per run. With 3 bursts and 0.3 s they come at about 0, 0.3 and 0.6 s,
    // and the routine ends after one more wait.
    _burstWait.emplace(_delay);
    while (_countExplosion > 0) {
        const engine::Object* burst = _prefabConfettiEffect.get();
        // The template is looked up again for each burst, so losing it during a wait ends the run.
        if (burst == nullptr) co_return;
        const glm::vec3 u = engine::Random::Default().InsideUnitSphere();
        const engine::Transform* point = _pointSpawnConfetti.get();
        const glm::vec3 p = (point != nullptr ? *point : transform()).position();
        // With radius 3 and u = (0.5, 0.8, -0.2) the burst is shifted by 1.5 in x and -0.6 in z;
        // u.y is ignored.
        Core::PoolManager::GetPool(burst,
                                   {p.x + u.x * _radiusSpawn, p.y, p.z + u.z * _radiusSpawn});
        // Counted before the wait, so a run stopped while waiting does not repeat this burst.
        --_countExplosion;
        co_await *_burstWait;
    }
}

void Village::OnDeactivated() {
    if (engine::Material* material = _material.get())
        material->SetColor(kEmissionColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
