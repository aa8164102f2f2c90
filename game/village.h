#pragma once
// The level's village, lit when the pipeline is complete (OnLightVillage is designer-bound; the
// final pipe's sequence calls it):
// 1. every particle system of "_fakeLights" starts, in order;
// 2. "_EmissionColor" of the shared "_material" becomes "_color", so every renderer using it
//    glows;
// 3. the confetti routine starts: while "_countExplosion" > 0 a burst of "_prefabConfettiEffect"
//    comes from the pool at the height of "_pointSpawnConfetti", scattered horizontally within
//    "_radiusSpawn" (x and z of a random point inside the unit sphere), the count drops by one and
//    the routine waits "_delay" seconds. The first burst comes inside the call; the count is used
//    up, so lighting the village again in the same level plays the lights and glow only.
// OnDeactivated turns the glow off again: "_EmissionColor" becomes opaque black, since the shared
// material outlives the level.
// Faults, one error line each: no burst template skips the bursts; no point scatters them around
// the village itself; no material skips the glow.
// Designer fields: "_color", "_material", "_fakeLights", "_prefabConfettiEffect",
// "_pointSpawnConfetti", "_countExplosion", "_delay", "_radiusSpawn".
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class Village : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.Village")

    static constexpr char kEmissionColor[] = "_EmissionColor";

    Village() = default;
    // A copy (template instantiation) takes the designer fields only.
    Village(const Village& other)
        : Component(other),
          _color(other._color),
          _material(other._material),
          _fakeLights(other._fakeLights),
          _prefabConfettiEffect(other._prefabConfettiEffect),
          _pointSpawnConfetti(other._pointSpawnConfetti),
          _countExplosion(other._countExplosion),
          _delay(other._delay),
          _radiusSpawn(other._radiusSpawn) {}

    void OnLightVillage();
    void OnDeactivated() override;

    int32_t countExplosion() const { return _countExplosion; }
    engine::Material* material() const { return _material.get(); }
    const engine::Color& color() const { return _color; }
    engine::Transform* pointSpawnConfetti() const { return _pointSpawnConfetti.get(); }

private:
    engine::Routine ConfettiPlay();

    engine::Color _color{1.0f, 0.85f, 0.4f, 1.0f};
    engine::Ref<engine::Material> _material;
    std::vector<engine::Ref<engine::ParticleSystem>> _fakeLights;
    engine::Ref<engine::Object> _prefabConfettiEffect;
    engine::TransformRef _pointSpawnConfetti;
    int32_t _countExplosion = 3;
    float _delay = 0.3f;
    float _radiusSpawn = 3.0f;
    std::optional<engine::WaitForSeconds> _burstWait;
    engine::RoutineHandle confetti_;

public:
    RW_FIELDS(Village, _color, _material, _fakeLights, _prefabConfettiEffect, _pointSpawnConfetti,
              _countExplosion, _delay, _radiusSpawn)
    RW_BINDABLE(Village, OnLightVillage)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
