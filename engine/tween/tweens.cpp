/*
 * Turns each public tween call into a tweener and hands it to the current tween module. The
 * factories differ only in the tweener they build; Start does the shared work of finding the
 * module, checking the duration and adding the result. Shakes also take the module's random
 * generator, which is why the builder is passed the module. Nothing is built when there is no
 * module, and the caller gets an empty handle.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/transform.h"
#include "engine/tween/tween_module.h"
#include "engine/tween/tweeners.h"

namespace engine {
namespace {

using tween_detail::Channel;
using tween_detail::TweenCore;

// Makes the tween with `make(module)` and hands it to the module.
template <class Make>
TweenHandle Start(const char* kind, float duration, Make make) {
    // Looked up on each call and not kept, so a tween goes to the module that is current at that
    // moment.
    TweenModule* module = TweenModule::Current();
    if (!module) {
        Log::Error(std::string("Tweens.") + kind + ": the tween module is not installed");
        return {};
    }
    // Written as a negated comparison so that NaN fails it too; the second test catches infinity.
    // A duration of -1 is logged and becomes 0, and the tween is still made.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::Error(std::string("Tweens.") + kind +
                   ": the duration must be a number >= 0; 0 is used");
        duration = 0.0f;
    }
    // The builder runs before Start returns, so the factories' lambdas can capture their arguments
    // by reference. What must outlive the call has to be copied or moved into the tweener.
    std::unique_ptr<TweenCore> core = make(*module);
    // Must come before Add, which takes ownership of the tween. A shake reads this value in
    // Capture to work out its number of segments.
    core->duration = duration;
    return module->Add(std::move(core));
}

}  // namespace

TweenModule* Tweens::Module() {
    return TweenModule::Current();
}

TweenHandle Tweens::Move(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    // The true passed to MakeMove selects world space; LocalMove passes false and is otherwise the
    // same.
    return Start("Move", duration,
                 [&](TweenModule&) { return tween_detail::MakeMove(t, end, true, snapping); });
}

TweenHandle Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return Start("LocalMove", duration,
                 [&](TweenModule&) { return tween_detail::MakeMove(t, end, false, snapping); });
}

TweenHandle Tweens::Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration,
                         bool snapping) {
    return Start("Jump", duration, [&](TweenModule&) {
        // Here too true means world space, so the arcs rise along world y. LocalJump's arcs rise
        // along the parent's y axis.
        return tween_detail::MakeJump(t, end, power, jumps, true, snapping);
    });
}

TweenHandle Tweens::LocalJump(Transform& t, const glm::vec3& end, float power, int jumps,
                              float duration, bool snapping) {
    return Start("LocalJump", duration, [&](TweenModule&) {
        return tween_detail::MakeJump(t, end, power, jumps, false, snapping);
    });
}

TweenHandle Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Start("Scale", duration, [&](TweenModule&) { return tween_detail::MakeScale(t, end); });
}

TweenHandle Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                                  int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Start("ShakePosition", duration, [&](TweenModule& m) {
        return tween_detail::MakeShake(t, Channel::Position, strength, vibrato, randomness,
                                       snapping, fadeOut, m.random());
    });
}

TweenHandle Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strength,
                                  int vibrato, float randomness, bool fadeOut) {
    return Start("ShakeRotation", duration, [&](TweenModule& m) {
        // Snapping is fixed to false, as OffsetTweener rounds positions only; ShakeScale and
        // PunchScale do the same.
        return tween_detail::MakeShake(t, Channel::Rotation, strength, vibrato, randomness, false,
                                       fadeOut, m.random());
    });
}

TweenHandle Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    return Start("ShakeScale", duration, [&](TweenModule& m) {
        return tween_detail::MakeShake(t, Channel::Scale, strength, vibrato, randomness, false,
                                       fadeOut, m.random());
    });
}

TweenHandle Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity, bool snapping) {
    return Start("PunchPosition", duration, [&](TweenModule&) {
        return tween_detail::MakePunch(t, Channel::Position, punch, vibrato, elasticity, snapping);
    });
}

TweenHandle Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return Start("PunchScale", duration, [&](TweenModule&) {
        return tween_detail::MakePunch(t, Channel::Scale, punch, vibrato, elasticity, false);
    });
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    // Both functions are moved into the tweener, so whatever they capture must stay valid while
    // the tween can run. With no module the builder is not called and they are dropped unused.
    return Start("To", duration, [&](TweenModule&) {
        return tween_detail::MakeFloat(std::move(getter), std::move(setter), end);
    });
}

SequenceHandle Tweens::Sequence() {
    // Sequences are added through Start like the other tweens, then the plain handle's id is
    // wrapped in a SequenceHandle. Without a module that id comes from an empty handle.
    TweenHandle h = Start("Sequence", 0.0f, [](TweenModule&) {
        auto sequence = std::make_unique<tween_detail::SequenceCore>();
        sequence->ease = Ease::Linear;
        return sequence;
    });
    return SequenceHandle(h.id());
}

int Tweens::KillAll(const Transform& target, bool complete) {
    TweenModule* module = TweenModule::Current();
    // Passes the address, so tweens are matched by identity. Without a module the result is 0 and,
    // unlike in the factories, no error is logged.
    return module ? module->KillAll(&target, complete) : 0;
}

// Transform tweens are created with the transform as target, not its game object, so pass the
// transform to find those.
int Tweens::KillAll(const EngineObject& target, bool complete) {
    TweenModule* module = TweenModule::Current();
    return module ? module->KillAll(&target, complete) : 0;
}

}  // namespace engine
