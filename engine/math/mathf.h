#pragma once
// Scalar, vector and rotation helpers for game code.
//
// Conventions (shared with engine/base/euler.h and Transform):
// - Left-handed, y up, +z forward, +x right. An object's forward is rotation * (0, 0, 1).
// - A positive angle about an axis turns clockwise as seen from the axis's tip looking back at
//   the origin (the left-hand rule): AngleAxis(90, up) turns forward into right,
//   AngleAxis(90, right) turns forward into down, AngleAxis(90, forward) turns right into up.
// - Angles at this interface are degrees unless the name says radians.
// - Euler angles (x, y, z) in degrees are applied Z first, then X, then Y: q = qY * qX * qZ.
//   So EulerToQuat({90, 0, 0}) * forward = (0, -1, 0), EulerToQuat({0, 90, 0}) * forward =
//   (1, 0, 0) and EulerToQuat({0, 0, 90}) * right = (0, 1, 0). QuatToEuler inverts it with
//   every angle in [0, 360); at x = 90 or 270 (gimbal lock) the whole turn about y is reported
//   in y and z is 0.
// - Quaternions q and -q are the same rotation; comparisons here treat them as equal.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kBack{0.0f, 0.0f, -1.0f};
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kDown{0.0f, -1.0f, 0.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// ---- Scalars ----

float Clamp(float value, float min, float max);
float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1]; t = 0 gives a and t = 1 gives b exactly.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// The t for which Lerp(a, b, t) == value, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float InverseLerpUnclamped(float a, float b, float value);
// t wrapped into [0, length): Repeat(-0.5, 2) = 1.5. A length <= 0 gives 0.
float Repeat(float t, float length);
// t bouncing between 0 and length: 0, 1, 2, 1, 0, 1 ... for length 2. A length <= 0 gives 0.
float PingPong(float t, float length);
// Steps current toward target by at most maxDelta and returns target exactly once within reach.
// A maxDelta <= 0 leaves current where it is (it never moves away from target).
float MoveTowards(float current, float target, float maxDelta);
// True when a and b differ by at most 1e-6, or by at most 1e-6 of the larger magnitude.
bool Approximately(float a, float b);
// Critically damped spring toward target, reaching it in about smoothTime seconds without
// overshoot. `velocity` carries state between calls; maxSpeed caps the approach speed.
// A deltaTime <= 0 returns current and leaves velocity alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.0e38f);

// ---- Vectors ----

Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
// Straight-line steps of at most maxDistanceDelta; returns target exactly once the remaining
// distance is <= maxDistanceDelta. A maxDistanceDelta <= 0 leaves current unchanged.
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
// Turns the direction of current toward that of target by at most maxRadiansDelta and moves its
// length toward target's by at most maxMagnitudeDelta. Lands on target's direction exactly when
// within reach. Opposite directions turn about world up made perpendicular to current (about
// right when current is vertical). When either vector is zero it acts as
// MoveTowards(current, target, maxMagnitudeDelta). Non-positive deltas do not move.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadiansDelta,
                   float maxMagnitudeDelta);
float Distance(const Vec2& a, const Vec2& b);
float Distance(const Vec3& a, const Vec3& b);
float SqrMagnitude(const Vec3& v);
// The normalised vector, or zero for a vector shorter than 1e-5.
Vec3 SafeNormalize(const Vec3& v);
// Shortened to maxLength when longer; direction kept. A negative maxLength counts as 0.
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// v without its component along normal (normal need not be unit; zero normal returns v).
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// v's component along onNormal (zero when onNormal is zero).
Vec3 Project(const Vec3& v, const Vec3& onNormal);
// Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle in degrees in (-180, 180], positive when AngleAxis(angle, axis) turns from toward to
// (with the clockwise rule above: SignedAngle(forward, right, up) = 90).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Equal when the squared distance is below 1e-10.
bool Approximately(const Vec3& a, const Vec3& b);

// ---- Rotations ----

// Rotation of `degrees` about axis (normalised here; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& rotation);
// Rotation whose forward is `forward` and whose up lies in the plane of forward and `up`.
// A zero forward gives identity. When up is zero or parallel to forward, the result is
// FromToRotation(kForward, forward): the shortest turn from +z to forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
// Shortest rotation taking direction from onto direction to. Identity for zero vectors;
// opposite directions turn 180 degrees about world up made perpendicular to from (about right
// when from is vertical).
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees of the rotation taking a onto b, in [0, 180].
float Angle(const Quat& a, const Quat& b);
// Turns from toward to by at most maxDegrees along the shortest arc, returning to (normalised)
// exactly once within reach. A maxDegrees <= 0 returns from (normalised).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Shortest-arc spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Same rotation within 0.001 degrees (q and -q are equal).
bool Approximately(const Quat& a, const Quat& b);

}  // namespace math
}  // namespace engine
