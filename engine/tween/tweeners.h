#pragma once
// Internal to engine/tween: the tweeners behind the factories of tweens.h (see there for what
// each kind does).
#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/tween/tween_core.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace engine::tween_detail {

enum class Channel { Position, Rotation, Scale };

std::unique_ptr<TweenCore> MakeMove(Transform& t, const glm::vec3& end, bool world, bool snapping);
std::unique_ptr<TweenCore> MakeJump(Transform& t, const glm::vec3& end, float power, int jumps,
                                    bool world, bool snapping);
std::unique_ptr<TweenCore> MakeScale(Transform& t, const glm::vec3& end);
std::unique_ptr<TweenCore> MakeShake(Transform& t, Channel channel, const glm::vec3& strength,
                                     int vibrato, float randomness, bool snapping, bool fade_out,
                                     Random& random);
// Channel Position or Scale.
std::unique_ptr<TweenCore> MakePunch(Transform& t, Channel channel, const glm::vec3& punch,
                                     int vibrato, float elasticity, bool snapping);
std::unique_ptr<TweenCore> MakeFloat(std::function<float()> getter,
                                     std::function<void(float)> setter, float end);

}  // namespace engine::tween_detail
