/*
 * Moves a villager by a flag and a target: MoveTo sets both, and OnFrame steps, turns and animates
 * until it clears the flag. Calling MoveTo during a run just redirects it.
 */
#include "game/villager.h"

#include <glm/geometric.hpp>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

namespace {
// Shortest horizontal distance that still gives a usable facing; below it the look direction would
// be parallel to the up vector.
constexpr float kSmallestDirection = 1e-5f;
}  // namespace

void Villager::MoveTo(engine::Transform* point) {
    if (point == nullptr) return;
    _target = point;
    _isMoving = true;
}

void Villager::Celebrate() {
    if (_animator) _animator->PlayVictory();
}

void Villager::OnStarted() {
    if (_animator) _animator->PlayIdle();
}

void Villager::OnFrame() {
    if (!_isMoving) return;
    engine::Transform* target = _target.get();
    if (target == nullptr) {
        _isMoving = false;
        return;
    }
    const glm::vec3 goal = target->position();
    // At speed 6.5 and a 0.02 s frame the step is 0.13 units.
    transform().SetPosition(engine::math::MoveTowards(transform().position(), goal,
                                                      _moveSpeed * engine::Time::deltaTime()));
    glm::vec3 look = goal - transform().position();
    const glm::vec3 flat(look.x, 0.0f, look.z);
    if (glm::length(flat) >= kSmallestDirection) transform().LookAt(goal, glm::vec3(0, 1, 0));
    if (_animator) _animator->PlayRun(1.0f);
    // Tested after the step and after PlayRun, so on the stopping frame the victory call comes
    // last.
    if (glm::distance(transform().position(), goal) < kStopDistance) {
        _isMoving = false;
        if (_animator) _animator->PlayVictory();
    }
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
