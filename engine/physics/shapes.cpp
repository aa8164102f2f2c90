/*
 * Tests pairs of world-space shapes for overlap, casts rays at them and computes their bounds and
 * point distances. Overlaps reduces the pairings to sphere against any shape, box-box, box-capsule
 * and capsule-capsule, swapping arguments where needed, while Raycast picks one ray routine per
 * shape. Round shapes are handled as a point or segment with a radius, and box tests work in a
 * box's own frame, where it is axis-aligned. The functions keep no state and rely on unit
 * rotations and non-negative radii and extents.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine::shapes {
namespace {

// At or below about this size, squared lengths, the segment determinant and a ray's component
// along a box axis are treated as zero, which keeps them out of divisions.
constexpr float kParallelEpsilon = 1e-12f;

// Projects p onto the segment's line and clamps to the ends; a zero-length segment acts as the
// point a. For a = (0,0,0), b = (4,0,0), p = (6,1,0), t is 24/16 = 1.5, clamped to 1, and the
// result is 4 + 1 = 5.
float PointSegmentDistanceSquared(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// The conjugate equals the inverse rotation only for a unit quaternion.
glm::vec3 ToBoxLocal(const Box& box, const glm::vec3& p) {
    return glm::conjugate(box.rotation) * (p - box.center);
}

// Clamping gives the nearest point of the box, so a point inside yields 0. With half (1,1,1),
// local (3,0,2) clamps to (1,0,1) and gives 4 + 1 = 5.
float LocalPointBoxDistanceSquared(const glm::vec3& local, const glm::vec3& half) {
    const glm::vec3 d = local - glm::clamp(local, -half, half);
    return glm::dot(d, d);
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const Box& a, const Box& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    float r[3][3];
    float abs_r[3][3];
    // Slightly inflated absolute values keep near-parallel edge axes from giving false gaps.
    constexpr float kEpsilon = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cosine between axis i of a and axis j of b, which lets the tests below run without
            // further vector math.
            r[i][j] = glm::dot(ra[i], rb[j]);
            abs_r[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
    const glm::vec3& ea = a.half_extents;
    const glm::vec3& eb = b.half_extents;

    // Face axes of a: a reaches its own half extent, b the sum of its extents weighted by the
    // cosines. A single axis with a gap proves separation; the strict comparison lets touching
    // boxes overlap.
    for (int i = 0; i < 3; ++i) {
        const float extent_b = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
        if (std::abs(t[i]) > ea[i] + extent_b) return false;
    }
    // Face axes of b; the columns of r turn the centre offset into b's frame.
    for (int j = 0; j < 3; ++j) {
        const float extent_a = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > extent_a + eb[j]) return false;
    }
    // Cross products of one edge direction from each box, needed for boxes that are apart edge to
    // edge while their face axes all overlap. The axes are not normalized, since both sides of the
    // comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float extent_a = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
            const float extent_b = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > extent_a + extent_b) return false;
        }
    }
    return true;
}

// The squared distance from a point moving along a segment to a box is convex in the segment
// parameter, so a golden-section search finds its minimum.
bool BoxCapsuleOverlap(const Box& box, const Capsule& capsule) {
    const glm::vec3 a = ToBoxLocal(box, capsule.a);
    const glm::vec3 b = ToBoxLocal(box, capsule.b);
    const glm::vec3& half = box.half_extents;
    const float limit = capsule.radius * capsule.radius;
    auto f = [&](float t) { return LocalPointBoxDistanceSquared(a + (b - a) * t, half); };
    // The search below only probes inside the interval and would merely approach a minimum at an
    // end, so the ends are tested exactly first.
    float best = std::min(f(0.0f), f(1.0f));
    if (best <= limit) return true;
    // Inverse golden ratio: after the interval shrinks by this factor, one old probe already sits
    // where the next round needs it, so each round evaluates f once. The first probes are near
    // 0.382 and 0.618.
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1);
    float f2 = f(x2);
    // Sixty rounds shrink the interval to about 3e-13, finer than float spacing near 1. Any probe
    // within the radius proves overlap, so the loop can stop early.
    for (int i = 0; i < 60; ++i) {
        best = std::min(best, std::min(f1, f2));
        if (best <= limit) return true;
        // By convexity a minimum lies on the lower probe's side of the higher one, so the part
        // beyond the higher probe is dropped.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    // The final round's new probe has not been merged into best yet.
    return std::min(best, std::min(f1, f2)) <= limit;
}

// Holds one argument order for each mixed pair; Overlaps swaps its arguments to fit, which works
// because overlap is symmetric.
struct OverlapVisitor {
    bool operator()(const Sphere& a, const Shape& b) const {
        return OverlapsSphere(b, a.center, a.radius);
    }
    bool operator()(const Box& a, const Box& b) const { return BoxesOverlap(a, b); }
    bool operator()(const Box& a, const Capsule& b) const { return BoxCapsuleOverlap(a, b); }
    bool operator()(const Capsule& a, const Capsule& b) const {
        const float reach = a.radius + b.radius;
        return SegmentSegmentDistanceSquared(a.a, a.b, b.a, b.b) <= reach * reach;
    }
};

// Solves for the distance t at which the ray meets the surface; with a unit dir the leading
// coefficient is 1, and the smaller root is the entry. From (-5,0,0) along +x at a unit sphere at
// the origin, b = -5, c = 24, disc = 1 and t = 4.
std::optional<RayHit> RaySphere(const glm::vec3& center, float radius, const glm::vec3& origin,
                                const glm::vec3& dir, float max_distance) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    if (c < 0.0f) return std::nullopt;  // starts inside
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > max_distance) return std::nullopt;
    RayHit hit;
    hit.distance = t;
    hit.point = origin + dir * t;
    // With radius 0 the hit point is the centre, so the normal faces back along the ray instead of
    // dividing by zero.
    hit.normal = radius > 0.0f ? (hit.point - center) / radius : -dir;
    return hit;
}

// Clips the ray against the box's three pairs of faces. The ray is inside from the latest entry to
// the earliest exit, and misses if that range is empty. Rotation keeps lengths, so t found in the
// box frame is also the world distance.
std::optional<RayHit> RayBox(const Box& box, const glm::vec3& origin, const glm::vec3& dir,
                             float max_distance) {
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 o = inv * (origin - box.center);
    const glm::vec3 d = inv * dir;
    const glm::vec3& h = box.half_extents;
    float t_enter = -std::numeric_limits<float>::infinity();
    float t_exit = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallelEpsilon) {
            // A ray parallel to these faces never crosses them: it either misses or gets no limit
            // from this axis.
            if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison means that a ray entering exactly at an edge or corner takes its
        // normal from the lower axis.
        if (t1 > t_enter) {
            t_enter = t1;
            enter_axis = i;
            // A ray moving towards + enters through the - face, so the normal opposes the
            // direction.
            enter_sign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        t_exit = std::min(t_exit, t2);
        if (t_enter > t_exit) return std::nullopt;
    }
    // A negative entry means that the origin is inside the box or the box is behind it. The axis
    // stays -1 when no direction component reached the cutoff.
    if (enter_axis < 0 || t_enter < 0.0f || t_enter > max_distance) return std::nullopt;
    RayHit hit;
    hit.distance = t_enter;
    hit.point = origin + dir * t_enter;
    glm::vec3 n(0.0f);
    n[enter_axis] = enter_sign;
    hit.normal = box.rotation * n;
    return hit;
}

// Keeps the nearest of three candidates: both end spheres and the side between them. A sphere
// entry buried within the capsule does no harm, because a ray from outside has entered the capsule
// earlier and that hit is nearer.
std::optional<RayHit> RayCapsule(const Capsule& cap, const glm::vec3& origin, const glm::vec3& dir,
                                 float max_distance) {
    if (PointSegmentDistanceSquared(origin, cap.a, cap.b) < cap.radius * cap.radius)
        return std::nullopt;  // starts inside
    std::optional<RayHit> best;
    auto keep = [&](const std::optional<RayHit>& h) {
        if (h && (!best || h->distance < best->distance)) best = h;
    };
    keep(RaySphere(cap.a, cap.radius, origin, dir, max_distance));
    keep(RaySphere(cap.b, cap.radius, origin, dir, max_distance));

    const glm::vec3 axis = cap.b - cap.a;
    const float length = glm::length(axis);
    if (length > 0.0f) {
        const glm::vec3 n = axis / length;
        const glm::vec3 m = origin - cap.a;
        const float md = glm::dot(m, n);
        const float nd = glm::dot(dir, n);
        // Removing the parts along the axis turns the side test into a ray against a circle. dp
        // may be shorter than unit length, so qa has to stay in the quadratic.
        const glm::vec3 mp = m - n * md;
        const glm::vec3 dp = dir - n * nd;
        const float qa = glm::dot(dp, dp);
        // A ray parallel to the axis can only enter through an end sphere, already tested above.
        if (qa > kParallelEpsilon) {
            const float qb = glm::dot(mp, dp);
            const float qc = glm::dot(mp, mp) - cap.radius * cap.radius;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                // Position of the hit along the axis. Outside 0..length it lies on the endless
                // cylinder beyond the segment, where the end spheres decide.
                const float s = md + t * nd;
                if (t >= 0.0f && t <= max_distance && s >= 0.0f && s <= length) {
                    RayHit hit;
                    hit.distance = t;
                    hit.point = origin + dir * t;
                    const glm::vec3 on_axis = cap.a + n * s;
                    hit.normal = cap.radius > 0.0f ? (hit.point - on_axis) / cap.radius : -dir;
                    keep(hit);
                }
            }
        }
    }
    return best;
}

}  // namespace

// Finds the closest s on the first segment, derives t on the second, and if t leaves 0..1 pins it
// to that end and solves s again. Zero-length segments branch off first, so the divisions by a and
// e have usable divisors.
float SegmentSegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                    const glm::vec3& q1) {
    const glm::vec3 d1 = p1 - p0;
    const glm::vec3 d2 = q1 - q0;
    const glm::vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kParallelEpsilon && e <= kParallelEpsilon) {
        // both are points
    } else if (a <= kParallelEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kParallelEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom vanishes and any s is an equally good start, so 0 is
            // taken and the end cases below correct it.
            s = denom > kParallelEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Example: x from 0 to 1 against x from 3 to 5 gives s = 0 and t = -6/4 = -1.5, so t
            // becomes 0, s becomes 3 clamped to 1, and the result is 2 squared = 4.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

Aabb BoundsOf(const Shape& shape) {
    if (const auto* s = std::get_if<Sphere>(&shape))
        return Aabb::FromCenterExtents(s->center, glm::vec3(s->radius));
    if (const auto* b = std::get_if<Box>(&shape)) {
        // The columns are the box axes in world space, and their absolute values scaled by the
        // half extents add up to the tightest bounds. A (1,1,1) box turned 45 degrees about z
        // reaches about 1.414 in x and y.
        const glm::mat3 m = glm::mat3_cast(b->rotation);
        glm::vec3 extents(0.0f);
        for (int col = 0; col < 3; ++col)
            extents += glm::abs(m[col]) * b->half_extents[col];
        return Aabb::FromCenterExtents(b->center, extents);
    }
    const auto& c = std::get<Capsule>(shape);
    return {glm::min(c.a, c.b) - glm::vec3(c.radius), glm::max(c.a, c.b) + glm::vec3(c.radius)};
}

float DistanceSquared(const Shape& shape, const glm::vec3& p) {
    if (const auto* s = std::get_if<Sphere>(&shape)) {
        // Floored at 0 before squaring, or a point inside would come out as a positive distance.
        const float d = std::max(0.0f, glm::length(p - s->center) - s->radius);
        return d * d;
    }
    if (const auto* b = std::get_if<Box>(&shape))
        return LocalPointBoxDistanceSquared(ToBoxLocal(*b, p), b->half_extents);
    const auto& c = std::get<Capsule>(shape);
    const float d = std::max(0.0f, std::sqrt(PointSegmentDistanceSquared(p, c.a, c.b)) - c.radius);
    return d * d;
}

// Sphere cases go first, from either side; after them only boxes and capsules remain, so each
// std::get names the one type left.
bool Overlaps(const Shape& a, const Shape& b) {
    OverlapVisitor visit;
    if (const auto* s = std::get_if<Sphere>(&a)) return visit(*s, b);
    if (const auto* s = std::get_if<Sphere>(&b)) return visit(*s, a);
    if (const auto* box = std::get_if<Box>(&a)) {
        if (const auto* other = std::get_if<Box>(&b)) return visit(*box, *other);
        return visit(*box, std::get<Capsule>(b));
    }
    const auto& capsule = std::get<Capsule>(a);
    if (const auto* box = std::get_if<Box>(&b)) return visit(*box, capsule);
    return visit(capsule, std::get<Capsule>(b));
}

// The direction is not normalized here, and RaySphere would compute wrong roots for one that is
// not unit length.
std::optional<RayHit> Raycast(const Shape& shape, const glm::vec3& origin,
                              const glm::vec3& direction, float max_distance) {
    if (const auto* s = std::get_if<Sphere>(&shape))
        return RaySphere(s->center, s->radius, origin, direction, max_distance);
    if (const auto* b = std::get_if<Box>(&shape))
        return RayBox(*b, origin, direction, max_distance);
    return RayCapsule(std::get<Capsule>(shape), origin, direction, max_distance);
}

}  // namespace engine::shapes
