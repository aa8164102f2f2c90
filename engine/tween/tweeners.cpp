/*
 * Holds the tweens that write values: moves, jumps, scaling, shakes and punches of a Transform,
 * and a float behind a getter and setter. Capture reads the start value when a tween first plays,
 * and Apply then computes the value for a progress from that start alone, without building on the
 * previous frame. Playing backwards or jumping to the end therefore needs no extra state. At the
 * ends the exact start, end or base value is used in place of a computed one. The Make functions
 * at the bottom build the tweens for their callers to time and register.
 */
#include "engine/tween/tweeners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/block_pool.h"
#include "engine/base/euler.h"
#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/math/random.h"

namespace engine::tween_detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Exact at both ends; eases that overshoot still pass through in between.
glm::vec3 LerpExact(const glm::vec3& a, const glm::vec3& b, double e) {
    // The formula alone can miss the end through float rounding: from 1e8 to 1, b - a rounds to
    // -1e8 and the sum gives 0 instead of 1.
    if (e == 0.0) return a;
    if (e == 1.0) return b;
    return a + (b - a) * static_cast<float>(e);
}

// Rounds to whole units, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The tweens
// apply it to the finished position, so a snapped move advances in steps and its end is rounded as
// well.
glm::vec3 Snap(const glm::vec3& v, bool snapping) {
    return snapping ? glm::vec3(std::round(v.x), std::round(v.y), std::round(v.z)) : v;
}

class TransformTweener : public Tweener {
public:
    explicit TransformTweener(Transform& t) : transform_(&t) {
        // KillAll matches on the Transform's address, while the tween's life is tied to the game
        // object that holds the Transform.
        target = &t;
        owner = Ref<EngineObject>(&t.gameObject());
        has_owner = true;
    }

protected:
    // Valid whenever Capture or Apply runs: GoTo checks the owner first.
    Transform& transform() const { return *transform_; }

private:
    Transform* transform_;
};

class MoveTweener final : public TransformTweener {
public:
    MoveTweener(Transform& t, const glm::vec3& end, bool world, bool snapping)
        : TransformTweener(t), end_(end), world_(world), snapping_(snapping) {}

private:
    void Capture() override {
        // The start must be read in the same space that Apply writes, or the tween would jump at
        // its first step under a moved parent.
        start_ = world_ ? transform().position() : transform().localPosition();
    }
    void Apply(double, double e) override {
        const glm::vec3 p = Snap(LerpExact(start_, end_, e), snapping_);
        if (world_)
            transform().SetPosition(p);
        else
            transform().SetLocalPosition(p);
    }

    glm::vec3 start_{0.0f}, end_;
    bool world_, snapping_;
};

class JumpTweener final : public TransformTweener {
public:
    JumpTweener(Transform& t, const glm::vec3& end, float power, int jumps, bool world,
                bool snapping)
        : TransformTweener(t),
          end_(end),
          power_(power),
          jumps_(std::max(1, jumps)),
          world_(world),
          snapping_(snapping) {}

private:
    void Capture() override {
        start_ = world_ ? transform().position() : transform().localPosition();
    }
    // The path follows the eased progress, but the hops follow the linear one, so they take equal
    // time whatever the ease. Each hop is the parabola 4f(1 - f), which peaks at 1 in its middle:
    // with 2 jumps, u = 0.25 gives f = 0.5 and a lift of the full power_, and u = 0.5 gives f = 0,
    // a landing between the hops.
    void Apply(double u, double e) override {
        glm::vec3 p = LerpExact(start_, end_, e);
        // At the ends no lift is added, so the exact start and end from LerpExact stay untouched.
        if (u > 0.0 && u < 1.0) {
            const double along = u * jumps_;
            const double f = along - std::floor(along);
            p.y += static_cast<float>(4.0 * power_ * f * (1.0 - f));
        }
        p = Snap(p, snapping_);
        if (world_)
            transform().SetPosition(p);
        else
            transform().SetLocalPosition(p);
    }

    glm::vec3 start_{0.0f}, end_;
    float power_;
    int jumps_;
    bool world_, snapping_;
};

class ScaleTweener final : public TransformTweener {
public:
    ScaleTweener(Transform& t, const glm::vec3& end) : TransformTweener(t), end_(end) {}

private:
    void Capture() override { start_ = transform().localScale(); }
    void Apply(double, double e) override { transform().SetLocalScale(LerpExact(start_, end_, e)); }

    glm::vec3 start_{1.0f}, end_;
};

// Offsets from a base value on one channel; the base is read at start and written exactly at
// the end.
class OffsetTweener : public TransformTweener {
public:
    OffsetTweener(Transform& t, Channel channel, bool snapping)
        : TransformTweener(t), channel_(channel), snapping_(snapping) {}

protected:
    // All three channels are read, though Write and WriteBase touch just the chosen one.
    void Capture() override {
        base_position_ = transform().localPosition();
        base_rotation_ = transform().localRotation();
        base_scale_ = transform().localScale();
    }
    // The offset is added to the captured base and not to the current value, so offsets do not
    // pile up from frame to frame. Changes made elsewhere to the same channel are overwritten
    // while the tween plays.
    void Write(const glm::vec3& offset) {
        switch (channel_) {
            case Channel::Position:
                transform().SetLocalPosition(Snap(base_position_ + offset, snapping_));
                break;
            case Channel::Rotation:
                // Multiplying on the right turns about the object's own axes as they stand in the
                // base pose; the offset is read as Euler angles in degrees.
                transform().SetLocalRotation(base_rotation_ * EulerDegreesToQuat(offset));
                break;
            case Channel::Scale: transform().SetLocalScale(base_scale_ + offset); break;
        }
    }
    // Writes the captured value without snapping, so a position that was not on whole units comes
    // back exactly.
    void WriteBase() {
        switch (channel_) {
            case Channel::Position: transform().SetLocalPosition(base_position_); break;
            case Channel::Rotation: transform().SetLocalRotation(base_rotation_); break;
            case Channel::Scale: transform().SetLocalScale(base_scale_); break;
        }
    }

private:
    Channel channel_;
    bool snapping_;
    glm::vec3 base_position_{0.0f};
    glm::quat base_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 base_scale_{1.0f};
};

// A direction within `randomness` degrees of the one opposite to `previous`.
glm::vec3 NextDirection(const glm::vec3& previous, float randomness, Random& random) {
    const float angle = random.Range(-randomness, randomness);
    glm::vec3 axis = glm::cross(previous, random.OnUnitSphere());
    // The cross product vanishes when the random vector is parallel to `previous`, and normalizing
    // it would then divide by zero. The up axis is tried next; if `previous` is vertical too, the
    // x axis is at right angles to it.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(previous, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
    return glm::normalize(turn * -previous);
}

class ShakeTweener final : public OffsetTweener {
public:
    ShakeTweener(Transform& t, Channel channel, const glm::vec3& strength, int vibrato,
                 float randomness, bool snapping, bool fade_out, Random& random)
        : OffsetTweener(t, channel, snapping),
          strength_(strength),
          vibrato_(std::max(0, vibrato)),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          fade_out_(fade_out),
          random_(&random) {}

private:
    // Draws the whole shake in advance as a chain of offsets, so Apply can go to any progress,
    // also backwards, and find the same path. Vibrato counts points per second: 10 over 0.5 s
    // gives 5 segments and 6 points. `duration` has to be set before the tween first plays.
    void Capture() override {
        OffsetTweener::Capture();
        const int segments =
            std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato_) * duration)));
        points_.assign(static_cast<size_t>(segments) + 1, glm::vec3(0.0f));
        glm::vec3 direction = random_->OnUnitSphere();
        for (int k = 1; k < segments; ++k) {
            if (k > 1) direction = NextDirection(direction, randomness_, *random_);
            // With 5 segments and fading, the inner points get 0.8, 0.6, 0.4 and 0.2 of the
            // strength, which runs evenly into the zero at the end.
            const float amplitude = fade_out_ ? 1.0f - static_cast<float>(k) / segments : 1.0f;
            // The strength is multiplied per axis, so a zero component keeps the shake out of that
            // axis.
            points_[k] = direction * strength_ * amplitude;
        }
    }
    void Apply(double u, double e) override {
        if (u >= 1.0 || u <= 0.0) {
            WriteBase();
            return;
        }
        const double segments = static_cast<double>(points_.size() - 1);
        // An ease that overshoots can give e below 0 or above 1, which would index outside the
        // points.
        const double along = std::clamp(e, 0.0, 1.0) * segments;
        // The cap keeps k + 1 in range when e reaches 1 before u does. With 5 segments, e = 0.5
        // gives along = 2.5, so k = 2 and f = 0.5: halfway between points 2 and 3.
        const size_t k = std::min(static_cast<size_t>(along), points_.size() - 2);
        const float f = static_cast<float>(along - static_cast<double>(k));
        Write(points_[k] + (points_[k + 1] - points_[k]) * f);
    }

    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fade_out_;
    Random* random_;  // the module's; it outlives its tweens
    std::vector<glm::vec3, detail::MainThreadAllocator<glm::vec3>> points_;
};

class PunchTweener final : public OffsetTweener {
public:
    PunchTweener(Transform& t, Channel channel, const glm::vec3& punch, int vibrato,
                 float elasticity, bool snapping)
        : OffsetTweener(t, channel, snapping),
          punch_(punch),
          vibrato_(std::max(0, vibrato)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

private:
    void Apply(double u, double e) override {
        if (u >= 1.0 || u <= 0.0) {
            WriteBase();
            return;
        }
        // The sine runs through 2 * vibrato_ + 1 half waves, an odd number, so the first and the
        // last swing both go along the punch. With vibrato 2 there are 5: e = 0.1 is the first
        // peak, at 0.9 of the punch, and e = 0.3 the first swing back, at 0.7 times the
        // elasticity. Vibrato 0 leaves a single push out and back.
        double swing = std::sin(kPi * (2.0 * vibrato_ + 1.0) * e);
        // Elasticity scales just the swings against the punch: at 0 the value rests at the base
        // during them, at 1 they are as strong as the falloff allows.
        if (swing < 0.0) swing *= elasticity_;
        Write(punch_ * static_cast<float>((1.0 - e) * swing));
    }

    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
};

// Has no target or owner until SetTarget is called on its handle, so whatever the getter and
// setter refer to must outlive the tween or be named there.
class FloatTweener final : public Tweener {
public:
    FloatTweener(std::function<float()> getter, std::function<void(float)> setter, float end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

private:
    // Without a getter the tween starts from 0. Without a setter it still runs its full time and
    // completes, but writes nothing.
    void Capture() override { start_ = getter_ ? getter_() : 0.0f; }
    void Apply(double, double e) override {
        if (!setter_) return;
        if (e == 0.0)
            setter_(start_);
        else if (e == 1.0)
            setter_(end_);
        else
            setter_(start_ + (end_ - start_) * static_cast<float>(e));
    }

    std::function<float()> getter_;
    std::function<void(float)> setter_;
    float start_ = 0.0f, end_;
};

}  // namespace

// Like the other Make functions, returns a tween with no id and a duration of 0; the duration has
// to be set and the tween handed to TweenModule::Add before it plays.
std::unique_ptr<TweenCore> MakeMove(Transform& t, const glm::vec3& end, bool world, bool snapping) {
    return std::make_unique<MoveTweener>(t, end, world, snapping);
}

std::unique_ptr<TweenCore> MakeJump(Transform& t, const glm::vec3& end, float power, int jumps,
                                    bool world, bool snapping) {
    return std::make_unique<JumpTweener>(t, end, power, jumps, world, snapping);
}

std::unique_ptr<TweenCore> MakeScale(Transform& t, const glm::vec3& end) {
    return std::make_unique<ScaleTweener>(t, end);
}

// `random` is kept by pointer and first drawn from when the shake starts, not here, so the order
// in which shakes start decides their numbers.
std::unique_ptr<TweenCore> MakeShake(Transform& t, Channel channel, const glm::vec3& strength,
                                     int vibrato, float randomness, bool snapping, bool fade_out,
                                     Random& random) {
    auto shake = std::make_unique<ShakeTweener>(t, channel, strength, vibrato, randomness, snapping,
                                                fade_out, random);
    // Replaces the OutQuad default, which would crowd the swings into the first part of the shake.
    // SetEase can still change it later.
    shake->ease = Ease::Linear;
    return shake;
}

std::unique_ptr<TweenCore> MakePunch(Transform& t, Channel channel, const glm::vec3& punch,
                                     int vibrato, float elasticity, bool snapping) {
    auto punch_tween =
        std::make_unique<PunchTweener>(t, channel, punch, vibrato, elasticity, snapping);
    // Linear progress keeps the swings evenly spaced in time, as the sine is driven by the eased
    // value.
    punch_tween->ease = Ease::Linear;
    return punch_tween;
}

std::unique_ptr<TweenCore> MakeFloat(std::function<float()> getter,
                                     std::function<void(float)> setter, float end) {
    return std::make_unique<FloatTweener>(std::move(getter), std::move(setter), end);
}

}  // namespace engine::tween_detail
