/*
 * Provides stateless scalar, vector and rotation helpers for interpolating, stepping towards a
 * target, measuring angles and building rotations. Degenerate input is mostly answered with a
 * defined fallback, such as zero, identity or the unchanged value, before a division could produce
 * NaN. The stepping functions return the target itself once it is within reach, so repeated calls
 * settle exactly. Quaternion functions bring their input to unit length first, and treat q and -q
 * as the same rotation.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/euler.h"

namespace engine::math {
namespace {

constexpr float kZeroLength = 1e-6f;

// Unit quaternion, identity for a zero or non-finite one. A quaternion that is already unit is
// returned bit for bit, so callers that land on a target hand back exactly what they were given.
Quat Normalized(const Quat& q) {
    // The squared length is compared with 1e-12, which is a length of 1e-6. The negated test
    // catches NaN, and isfinite catches overflow to infinity.
    const float len2 = glm::dot(q, q);
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return kIdentity;
    if (std::abs(len2 - 1.0f) < 1e-6f) return q;
    return q * (1.0f / std::sqrt(len2));
}

// A unit axis perpendicular to the unit vector v: world up with its part along v removed, or
// world right the same way when v is (nearly) vertical.
Vec3 PerpendicularAxis(const Vec3& v) {
    // What remains has the sine of the angle between v and up as its length, so a value below 1e-3
    // means the direction is mostly rounding error.
    Vec3 axis = kUp - glm::dot(kUp, v) * v;
    if (glm::length(axis) < 1e-3f) axis = kRight - glm::dot(kRight, v) * v;
    return glm::normalize(axis);
}

// Angle in radians between two unit vectors; atan2 keeps small angles accurate.
float UnitAngleRadians(const Vec3& a, const Vec3& b) {
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

}  // namespace

// ---- Scalars ----

float Clamp(float value, float min, float max) {
    // If min exceeds max, min wins. A NaN value also gives min, because std::min and std::max
    // return their first argument when the comparison is false; the argument order matters.
    return std::max(min, std::min(value, max));
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float LerpUnclamped(float a, float b, float t) {
    // a + (b - a) can miss b through rounding: in float, a = 1e8 and b = 1 would give 0.
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float InverseLerpUnclamped(float a, float b, float value) {
    // An empty range has no meaningful fraction, and dividing would give NaN or infinity. A
    // reversed range works: a = 10, b = 0 and value 2.5 give 0.75.
    if (a == b) return 0.0f;
    return (value - a) / (b - a);
}
float InverseLerp(float a, float b, float value) {
    return Clamp01(InverseLerpUnclamped(a, b, value));
}

// floor rounds downwards, so negative t wraps upwards: t = -1 with length 3 gives -1 + 3 = 2.
float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land on length itself, as for a tiny negative t, or slightly below 0; these two
    // lines pull the result back.
    if (r >= length) r -= length;
    return r < 0.0f ? 0.0f : r;
}

// Folds a sawtooth of twice the length: t = 4 with length 3 gives r = 4 and 3 - 1 = 2, already on
// the way back.
float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, 2.0f * length);
    return length - std::abs(r - length);
}

// Steps of 3 from 0 to 10 give 3, 6, 9 and then exactly 10. A zero or negative maxDelta does not
// move the value.
float MoveTowards(float current, float target, float maxDelta) {
    const float gap = target - current;
    if (std::abs(gap) <= maxDelta) return target;
    if (maxDelta <= 0.0f) return current;
    return current + (gap > 0.0f ? maxDelta : -maxDelta);
}

// The tolerance is relative for large numbers and at least 1e-6 near zero. Around one million it
// is about 1, so 1000000 and 1000000.5 count as equal.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
    return std::abs(a - b) <= tolerance;
}

// velocity is both input and output: the caller has to keep it between calls for the motion to
// stay smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Without elapsed time both the value and velocity stay as they are.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    // Critically damped spring, integrated with a rational approximation of exp(-omega * dt).
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Speed is limited by shortening the distance the spring sees. With maxSpeed 10 and smoothTime
    // 0.3, going from 0 to 100 gives change = -3 and a nearer goal of 3.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    // temp has to be computed from the old velocity, before the next line overwrites it.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never pass the real target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // Clearing the velocity stops the next call from carrying the old motion beyond the
        // target.
        velocity = 0.0f;
    }
    return result;
}

// ---- Vectors ----

Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// The limit applies to the length of the whole step, not to single components, so the path is
// straight: (0, 0) towards (3, 4) by 1 gives (0.6, 0.8).
template <typename V>
static V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V gap = target - current;
    const float distance = glm::length(gap);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    if (maxDistanceDelta <= 0.0f) return current;
    return current + gap * (maxDistanceDelta / distance);
}
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

// Direction and length advance independently, each under its own limit.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta,
                   float maxMagnitudeDelta) {
    const float currentLength = glm::length(current);
    const float targetLength = glm::length(target);
    // A vector of almost no length has no direction to turn, so the step goes in a straight line.
    if (currentLength < kZeroLength || targetLength < kZeroLength) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vec3 from = current / currentLength;
    const Vec3 to = target / targetLength;
    const float length = MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    const float angle = UnitAngleRadians(from, to);
    if (angle <= std::max(maxRadiansDelta, 0.0f)) {
        // When the length has arrived as well, target is returned itself rather than rebuilt with
        // rounding.
        return length == targetLength ? target : to * length;
    }
    if (maxRadiansDelta <= 0.0f) return from * length;
    Vec3 axis = glm::cross(from, to);
    const float axisLength = glm::length(axis);
    // Opposite vectors have a vanishing cross product although they are half a turn apart, so a
    // perpendicular axis is picked for the turn.
    axis = axisLength < kZeroLength ? PerpendicularAxis(from) : axis / axisLength;
    return (glm::angleAxis(maxRadiansDelta, axis) * from) * length;
}

float Distance(const Vec2& a, const Vec2& b) {
    return glm::length(b - a);
}
float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

Vec3 SafeNormalize(const Vec3& v) {
    const float length = glm::length(v);
    return length < 1e-5f ? Vec3(0.0f) : v / length;
}

template <typename V>
static V ClampMagnitudeImpl(const V& v, float maxLength) {
    // A negative limit acts as 0. A zero vector then returns at the length test, before the
    // division.
    maxLength = std::max(maxLength, 0.0f);
    const float length = glm::length(v);
    if (length <= maxLength) return v;
    return v * (maxLength / length);
}
Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}

// onNormal need not be unit, as dividing by its squared length corrects for it: (3, 4, 0) on (2,
// 0, 0) gives (3, 0, 0). A near-zero onNormal gives zero, which makes ProjectOnPlane return v
// unchanged.
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float len2 = glm::dot(onNormal, onNormal);
    if (len2 < kZeroLength * kZeroLength) return Vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / len2);
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

float Angle(const Vec3& from, const Vec3& to) {
    if (glm::length(from) < kZeroLength || glm::length(to) < kZeroLength) return 0.0f;
    return UnitAngleRadians(glm::normalize(from), glm::normalize(to)) * kRadToDeg;
}

// The sign tells whether the turn runs with or against axis: x to y about z is 90, y to x is -90.
// A dot product of 0 leaves the angle positive.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

bool Approximately(const Vec3& a, const Vec3& b) {
    // Compares squared lengths, so the limit is a distance of 1e-5.
    return SqrMagnitude(a - b) < 1e-10f;
}

// ---- Rotations ----

Quat AngleAxis(float degrees, const Vec3& axis) {
    const float length = glm::length(axis);
    if (length < kZeroLength) return kIdentity;
    return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quat EulerToQuat(const Vec3& degrees) {
    return EulerDegreesToQuat(degrees);
}
Vec3 QuatToEuler(const Quat& rotation) {
    return QuatToEulerDegrees(Normalized(rotation));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kZeroLength || toLength < kZeroLength) return kIdentity;
    const Vec3 a = from / fromLength;
    const Vec3 b = to / toLength;
    const float d = glm::dot(a, b);
    // For opposite vectors both 1 + d and the cross product approach 0, leaving nothing to
    // normalise below. Half a turn about a perpendicular axis does the job.
    if (d < -1.0f + 1e-6f) return glm::angleAxis(kPi, PerpendicularAxis(a));
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    const Vec3 c = glm::cross(a, b);
    // From x to y, d is 0 and c is (0, 0, 1); normalising gives about 0.707 for w and z, a quarter
    // turn about z.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float forwardLength = glm::length(forward);
    // The negated comparison rejects NaN as well as short vectors.
    if (!(forwardLength >= kZeroLength) || !std::isfinite(forwardLength)) return kIdentity;
    const Vec3 f = forward / forwardLength;
    const float upLength = glm::length(up);
    Vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    // rightLength / upLength is the sine of the angle between up and forward.
    if (!(upLength >= kZeroLength) || rightLength < 1e-5f * upLength) {
        // up is missing or parallel to forward here, so it cannot fix the roll and the shortest
        // turn is used.
        return FromToRotation(kForward, f);
    }
    right /= rightLength;
    // up need not be perpendicular to forward; this second cross product yields the unit vector
    // that is, as the matrix columns must be orthonormal.
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float Angle(const Quat& a, const Quat& b) {
    // The conjugate equals the inverse for unit quaternions, which is why both are normalised
    // first.
    const Quat delta = glm::conjugate(Normalized(a)) * Normalized(b);
    const float s = glm::length(Vec3(delta.x, delta.y, delta.z));
    // The absolute value of w selects the shorter way round, so the result lies between 0 and 180
    // and is 0 for q against -q.
    return 2.0f * std::atan2(s, std::abs(delta.w)) * kRadToDeg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    const Quat from = Normalized(a);
    Quat to = Normalized(b);
    float cosine = glm::dot(from, to);
    if (cosine < 0.0f) {
        // Negating a quaternion keeps its rotation, and doing so here makes the blend take the
        // shorter arc.
        to = -to;
        cosine = -cosine;
    }
    // For nearly equal rotations the sine below approaches 0, so a normalised straight blend
    // replaces the division.
    if (cosine > 1.0f - 1e-6f) return glm::normalize(from + (to - from) * t);
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    return glm::normalize(from * (std::sin((1.0f - t) * theta) / sine) +
                          to * (std::sin(t * theta) / sine));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const Quat start = Normalized(from);
    if (maxDegrees <= 0.0f) return start;
    const float angle = Angle(start, to);
    if (angle <= maxDegrees) return Normalized(to);
    // angle exceeds maxDegrees, which is positive, so the fraction is between 0 and 1: 30 of 90
    // degrees gives a third.
    return Slerp(start, to, maxDegrees / angle);
}

bool Approximately(const Quat& a, const Quat& b) {
    // The tolerance is in degrees.
    return Angle(a, b) <= 1e-3f;
}

}  // namespace engine::math
