#pragma once
// A pooled particle effect: plays its particle system when taken from the pool and returns its
// own object to the pool on the first frame on which the system is no longer playing.
//
// - OnCreated caches the ParticleSystem of the same object (an error line when there is none;
//   the effect then counts as stopped and goes back at its first frame).
// - OnSpawn plays it; OnDespawn does nothing.
// - OnFrame: not playing -> PoolManager::SetPool(own object). An object that never came from
//   the pool (placed in a scene, or taken before the pools were cleared) has no list to go
//   back to: it is deactivated instead, with one error line, rather than failing every frame.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/render/particle_system.h"
#include "game/i_pool.h"

namespace Qorv_Rillwright::Scripts::Core {

class ParticleController : public engine::Component, public Interface::IPool {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Core.ParticleController")
    ParticleController() = default;
    ParticleController(const ParticleController& other) : Component(other) {}

    void OnCreated() override;
    void OnSpawn() override;
    void OnDespawn() override {}
    void OnFrame() override;

    engine::ParticleSystem* particleSystem() const { return _particleSystem.get(); }

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace Qorv_Rillwright::Scripts::Core
