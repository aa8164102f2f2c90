/*
 * Moves a pickup by two per-frame routines: a fall that ends at a floor height and a flight that
 * ends in the pool. Drop and MoveTo start them, and each then runs until its own end condition
 * holds. The collider marks the stage between them: off on activation, on once Fall has landed,
 * off again in Take.
 */
#include "game/fall_resource.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "game/pool_return.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

void FallResource::OnCreated() {
    _collider = gameObject().GetComponent<engine::Collider>();
}

void FallResource::OnActivated() {
    if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
    transform().SetLocalScale(glm::vec3(1.0f));
}

void FallResource::Drop(engine::Transform* parent) {
    if (parent == nullptr) {
        engine::Log::Error("FallResource '" + gameObject().name() + "': Drop without a parent");
        return;
    }
    // The offset is not normalised and serves as a velocity, so distance sets the drift: 2 units
    // away on the ground plane drifts at 2 units per second.
    const glm::vec3 away = transform().position() - parent->position();
    const float angle = engine::Random::Default().Range(-kDropAngle, kDropAngle);
    engine::StartRoutine(*this, Fall(engine::math::AngleAxis(angle, engine::math::kUp) * away));
}

void FallResource::Take() {
    if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
}

void FallResource::MoveTo(engine::Transform* target) {
    engine::StartRoutine(*this, Move(target));
}

engine::Routine FallResource::Fall(glm::vec3 direction) {
    float time = 0.0f;
    const float gravity = engine::Random::Default().Range(kLeastGravity, kMostGravity);
    for (;;) {
        if (transform().position().y <= _limitFall) {
            if (engine::Collider* collider = _collider.get()) collider->SetEnabled(true);
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        time += dt;
        // Vertical speed starts near _force and drops with time: with force 5 and gravity 15 the
        // object rises for about a third of a second, then falls.
        transform().SetPosition(transform().position() +
                                glm::vec3(direction.x, _force - time * gravity, direction.z) * dt);
        co_await engine::NextFrame();
    }
}

engine::Routine FallResource::Move(engine::TransformRef target) {
    for (;;) {
        // Fetched again after every wait because the target may be destroyed between frames; the
        // null test must come before its position is read.
        const engine::Transform* goal = target.get();
        if (goal == nullptr || engine::math::SqrMagnitude(transform().position() -
                                                          goal->position()) < kArrivedSqrDistance) {
            Core::ReturnToPool(gameObject(), "FallResource");
            co_return;
        }
        // The step is capped at the remaining distance, so the object lands on the goal and the
        // tiny arrival threshold can be met.
        transform().SetPosition(engine::math::MoveTowards(transform().position(), goal->position(),
                                                          engine::Time::deltaTime() * _speedAnim));
        co_await engine::NextFrame();
    }
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
