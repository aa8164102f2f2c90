/*
 * Moves a pickup through the scene and hands it back to the pool when its trip ends. Drop runs a
 * per-frame routine that throws the pickup, lets it chase the worker and adds it to the worker's
 * storage. MoveTo and JumpTo use tweens instead and share _jumpSequence, which Disable kills.
 * Drop's trip ends in ArriveOrLeave and MoveTo's in Disable, while JumpTo leaves the pickup in the
 * scene.
 */
#include "game/resource.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/tween/tweens.h"
#include "game/pool_return.h"
#include "game/storage.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

void Resource::SetGravity(float gravity) {
    _gravity = gravity;
    CheckGravity();
}

// A missing _playerData is reported but stops nothing: a dropped pickup still jumps and returns to
// the pool, without adding stock.
void Resource::OnAfterRestore() {
    CheckGravity();
    if (!_playerData)
        engine::Log::Error("Resource '" + gameObject().name() +
                           "': no _playerData; gathered pickups cannot find the worker");
}

void Resource::CheckGravity() {
    // Zero, negative values and NaN fail the first test, and infinity fails the second.
    if (_gravity > 0.0f && std::isfinite(_gravity)) return;
    engine::Log::Error("Resource '" + gameObject().name() + "': _gravity " +
                       std::to_string(_gravity) + " is not above 0, so the pickup would never " +
                       "come down; " + std::to_string(kMinimumGravity) + " is used");
    _gravity = kMinimumGravity;
}

// `target` is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first co_await.
engine::Routine Resource::JumpRoutine(glm::vec3 target) {
    engine::Random& random = engine::Random::Default();
    engine::Transform& self = transform();
    float time = 0.0f;
    float step = 0.0f;
    const float force = _forceJump + random.Range(-kForceJitter, kForceJitter);
    const glm::vec3 currentRotate = self.localEulerAngles();
    glm::vec3 randomRotate;
    randomRotate.x = random.Range(_rangeRotate.x, _rangeRotate.y);
    randomRotate.y = random.Range(_rangeRotate.x, _rangeRotate.y);
    randomRotate.z = random.Range(_rangeRotate.x, _rangeRotate.y);

    // `step` is the vertical speed and starts at 0, so kJumpEndSpeed has to be negative for the
    // jump to run at all. The jump ends on falling speed, not on reaching `target`.
    while (step > kJumpEndSpeed) {
        const float dt = engine::Time::deltaTime();
        time += dt;
        // The speed comes from the total time, not from the previous step. With force 5 and
        // gravity 10 it is 2 after 0.3 s, still rising, and -3 after 0.8 s.
        step = force - time * _gravity;
        glm::vec3 position = engine::math::MoveTowards(self.position(), target, kLandingSpeed * dt);
        position.y += step * dt;
        self.SetPosition(position);
        self.SetLocalScale(glm::vec3(1.0f) * _scaleCurve.Evaluate(time));
        // The clamp keeps the turn between the two poses even if the curve overshoots: from 10 to
        // 50 degrees, a blend of 0.25 gives 20.
        const float blend = engine::math::Clamp01(_rotCurve.Evaluate(time));
        self.SetLocalEulerAngles(currentRotate + (randomRotate - currentRotate) * blend);
        co_await engine::NextFrame();
    }

    for (;;) {
        // The limit is a squared distance, so 0.04 would mean 0.2 units.
        if (engine::math::SqrMagnitude(self.position() - target) < kArrivedSqrDistance) break;
        // The worker is looked up again each frame, since it may be gone after a co_await; in that
        // case the pickup leaves without adding stock.
        const Players::PlayerData* data = _playerData.get();
        const engine::Transform* worker = data != nullptr ? data->player() : nullptr;
        if (worker == nullptr) {
            ArriveOrLeave(false);
            co_return;
        }
        const glm::vec3 at = worker->position();
        target = glm::vec3(at.x, kHomingHeight, at.z);
        self.SetPosition(engine::math::MoveTowards(self.position(), target,
                                                   kHomingSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    ArriveOrLeave(true);
}

void Resource::ArriveOrLeave(bool arrived) {
    const Players::PlayerData* data = _playerData.get();
    Players::Storage* storage = data != nullptr ? data->storage() : nullptr;
    if (arrived && storage != nullptr) storage->AddStack(_resourceType);
    Core::ReturnToPool(gameObject(), "Resource");
}

void Resource::Drop(glm::vec3 targetDrop) {
    engine::StartRoutine(*this, JumpRoutine(targetDrop));
}

void Resource::MoveTo(engine::Transform& target) {
    engine::Transform& self = transform();
    _jumpSequence = engine::Tweens::LocalJump(self, target.position(), kPayJumpPower, kPayJumps,
                                              kPayJumpSeconds, false);
    // The steps are chained by callbacks: the jump ends, the pickup shrinks to nothing, then
    // Disable returns it to the pool.
    _jumpSequence.OnComplete([this] {
        engine::Tweens::Scale(transform(), glm::vec3(0.0f), kShrinkSeconds)
            .SetEase(engine::Ease::InBounce)
            .OnComplete([this] { Disable(); });
    });
}

void Resource::Disable() {
    engine::Transform& self = transform();
    // Tweens are stopped before the scale is reset, or a running shrink could overwrite it. The
    // reset is needed because the pool does not restore scale, and a reused pickup would stay at
    // size 0 after MoveTo.
    engine::Tweens::KillAll(self, false);
    _jumpSequence.Kill();
    self.SetLocalScale(glm::vec3(1.0f));
    Core::ReturnToPool(gameObject(), "Resource");
}

void Resource::JumpTo(glm::vec3 endPosition) {
    engine::SequenceHandle sequence = engine::Tweens::Sequence();
    sequence.Append(engine::Tweens::LocalJump(transform(), endPosition, kPayJumpPower, kPayJumps,
                                              kPayJumpSeconds, false)
                        .SetEase(engine::Ease::Linear));
    // The pause keeps the sequence running for a while after the landing.
    sequence.AppendInterval(kJumpToPauseSeconds);
    _jumpSequence = sequence;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
