#pragma once
// Tween factories and global operations, on the current world's tween module
// (InstallTweenModule). Every factory returns a playing tween (see tween.h for the timing); when
// the module is missing it writes an error line and returns an inactive handle.
//
// Transform tweens target the transform: KillAll(transform) finds them, and they are dropped
// without callbacks when its object is destroyed.
//
// Kinds:
// - Move / LocalMove: world or local position to `end`.
// - Jump / LocalJump: to `end` along `jumps` arcs of height `power` above the straight line
//   (arcs follow linear time; the ease shapes the progress along the line). Lands exactly on
//   `end`. Fewer than 1 jump counts as 1.
// - Scale: local scale to `end`.
// - ShakePosition / ShakeRotation / ShakeScale: offsets from the base value read at start
//   (local position, local rotation as Euler degrees, local scale). The shake runs through
//   max(2, round(vibrato x duration)) equal segments between random offset points; each point
//   lies within `randomness` degrees (0..180) of the direction opposite to the previous one,
//   scaled per axis by `strength` and, with fadeOut, by (1 - k / segments) for point k. The
//   last point is the base itself, which the shake ends on exactly. Points are drawn from the
//   module's engine::Random when the shake starts, so a seeded run repeats exactly.
//   With snapping, positions are rounded to whole units.
// - PunchPosition / PunchScale: offset(u) = punch x (1 - u) x sin(pi (2 vibrato + 1) u), with
//   the swings opposite to `punch` scaled by `elasticity` (0..1); starts and ends at the base.
// - To: a float through getter and setter (the getter is read once, at start). Set a target
//   with SetTarget when the setter refers to an engine object.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {

class EngineObject;
class Transform;
class TweenModule;

class Tweens {
public:
    static TweenModule* Module();

    static TweenHandle Move(Transform& t, const glm::vec3& end, float duration,
                            bool snapping = false);
    static TweenHandle LocalMove(Transform& t, const glm::vec3& end, float duration,
                                 bool snapping = false);
    static TweenHandle Jump(Transform& t, const glm::vec3& end, float power, int jumps,
                            float duration, bool snapping = false);
    static TweenHandle LocalJump(Transform& t, const glm::vec3& end, float power, int jumps,
                                 float duration, bool snapping = false);
    static TweenHandle Scale(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& t, float end, float duration) {
        return Scale(t, glm::vec3(end), duration);
    }

    static TweenHandle ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1.0f,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool snapping = false, bool fadeOut = true) {
        return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping,
                             fadeOut);
    }
    static TweenHandle ShakeRotation(Transform& t, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, float duration, float strength = 90.0f,
                                     int vibrato = 10, float randomness = 90.0f,
                                     bool fadeOut = true) {
        return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    static TweenHandle ShakeScale(Transform& t, float duration, const glm::vec3& strength,
                                  int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, float strength = 1.0f,
                                  int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }

    static TweenHandle PunchPosition(Transform& t, const glm::vec3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.0f,
                                     bool snapping = false);
    static TweenHandle PunchScale(Transform& t, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);

    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration);

    static SequenceHandle Sequence();

    static void Kill(const TweenHandle& tween, bool complete = false) {
        TweenHandle(tween).Kill(complete);
    }
    // Kills every top-level tween whose target is `target` (sequences only when their own
    // target is it; tweens inside sequences stay with their sequence). Returns the count.
    static int KillAll(const Transform& target, bool complete = false);
    static int KillAll(const EngineObject& target, bool complete = false);
    static bool IsActive(const TweenHandle& tween) { return tween.IsActive(); }
};

}  // namespace engine
