/*
 * Turns points into cubic segments with arc-length tables, then samples position and frame at a
 * distance along them. The constructor filters the points and runs Build, which derives the
 * segments and total length from points_ and closed_, so any change to those two needs another
 * Build. Evaluate picks a segment by its start distance, lets Parameter turn the remaining
 * distance into u, and reads the cubic there. Parse validates JSON and ends in the same
 * constructor; FromJson adds the logging.
 */
#include "engine/math/spline.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/log.h"

namespace engine {
namespace {

// Merging also protects the divisions in MakeSegment: two equal neighbours would give a chord root
// of zero.
constexpr float kMergeDistance = 1e-5f;

// Five-point Gauss-Legendre rule on [-1, 1].
constexpr std::array<double, 5> kNodes{0.0, -0.5384693101056831, 0.5384693101056831,
                                       -0.9061798459386640, 0.9061798459386640};
// Paired with kNodes by index. The weights sum to 2, the width of [-1, 1], hence the scaling by
// half the interval in ArcLength.
constexpr std::array<double, 5> kWeights{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                         0.2369268850561891, 0.2369268850561891};

bool IsFinite(const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Fail(std::string& error, const std::string& what) {
    error = what;
}

}  // namespace

// Integrates speed over [u0, u1] by mapping each node to mid + half * node. For u0 = 0.25 and u1 =
// 0.5, half is 0.125 and mid is 0.375. Equal bounds give 0.
float Spline::Segment::ArcLength(float u0, float u1) const {
    const double half = 0.5 * (static_cast<double>(u1) - u0);
    const double mid = 0.5 * (static_cast<double>(u1) + u0);
    double sum = 0.0;
    for (size_t i = 0; i < kNodes.size(); ++i) {
        const auto u = static_cast<float>(mid + half * kNodes[i]);
        sum += kWeights[i] * glm::length(Velocity(u));
    }
    return static_cast<float>(sum * half);
}

Spline::Spline(std::vector<Vec3> points, bool closed) : closed_(closed) {
    size_t refused = 0;
    for (const Vec3& p : points) {
        if (!IsFinite(p)) {
            ++refused;
            continue;
        }
        // Compares with the last point kept, not the last one read: of x = 0, 0.000006 and
        // 0.000012 the second is dropped and the third stays.
        if (!points_.empty() && math::Distance(points_.back(), p) < kMergeDistance) continue;
        points_.push_back(p);
    }
    if (refused > 0) {
        Log::Error("spline: dropped " + std::to_string(refused) + " point(s) that are not finite");
    }
    if (closed_) {
        // A loop, because several trailing points can lie near the first yet far enough from each
        // other to survive the merge above. One point is always left.
        while (points_.size() > 1 &&
               math::Distance(points_.back(), points_.front()) < kMergeDistance) {
            points_.pop_back();
        }
    }
    Build();
}

Spline::Segment Spline::MakeSegment(size_t index) const {
    const size_t n = points_.size();
    const Vec3& p1 = points_[index];
    const Vec3& p2 = points_[(index + 1) % n];
    Vec3 p0, p3;
    if (closed_) {
        // Adding n before subtracting keeps the unsigned index from wrapping at 0. With 4 points,
        // segment 3 runs from point 3 to point 0, with 2 and 1 as outer neighbours.
        p0 = points_[(index + n - 1) % n];
        p3 = points_[(index + 2) % n];
    } else {
        p0 = index > 0 ? points_[index - 1] : 2.0f * p1 - p2;
        p3 = index + 2 < n ? points_[index + 2] : 2.0f * p2 - p1;
    }
    // Centripetal knot spacing: square roots of the chord lengths (all non-zero after merging).
    const float d01 = std::sqrt(math::Distance(p0, p1));
    const float d12 = std::sqrt(math::Distance(p1, p2));
    const float d23 = std::sqrt(math::Distance(p2, p3));
    // End tangents of the segment, scaled to its parameter u in [0, 1].
    const Vec3 m1 = (p2 - p1) + d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12));
    // The next segment starts with the same derivative scaled by its own chord root, so direction
    // is continuous across the joint while speed in u may jump.
    const Vec3 m2 = (p2 - p1) + d12 * ((p3 - p2) / d23 - (p3 - p1) / (d12 + d23));
    Segment s;
    // Hermite form: u = 0 gives p1 with velocity m1, and u = 1 gives p2 with velocity m2.
    s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
    s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
    s.c = m1;
    s.d = p1;
    return s;
}

void Spline::Build() {
    segments_.clear();
    length_ = 0.0f;
    const size_t n = points_.size();
    // Leaves no segments and zero length, the state Evaluate tests for first.
    if (n < 2) return;
    const size_t count = closed_ ? n : n - 1;
    segments_.reserve(count);
    // Summed in double so that rounding does not build up over many segments; only the stored
    // values are narrowed to float.
    double total = 0.0;
    for (size_t i = 0; i < count; ++i) {
        Segment s = MakeSegment(i);
        s.start = static_cast<float>(total);
        double within = 0.0;
        s.lengths[0] = 0.0f;
        for (int k = 0; k < kSteps; ++k) {
            within +=
                s.ArcLength(static_cast<float>(k) / kSteps, static_cast<float>(k + 1) / kSteps);
            s.lengths[k + 1] = static_cast<float>(within);
        }
        total += within;
        segments_.push_back(s);
    }
    length_ = static_cast<float>(total);
}

// The parameter u at which `local` distance into the segment is reached: bracket it in the
// table, then refine with Newton steps on the arc-length integral.
float Spline::Parameter(const Segment& segment, float local) const {
    const auto& table = segment.lengths;
    const auto upper = std::upper_bound(table.begin() + 1, table.end(), local);
    // For a table 0, 1, 2, 3, ... and local = 2.5, upper is entry 3, so k = 2 and u lies in
    // [0.125, 0.1875]. A distance at or past the last entry is clamped to the last bracket.
    const int k = std::clamp(static_cast<int>(upper - table.begin()) - 1, 0, kSteps - 1);
    const float u0 = static_cast<float>(k) / kSteps;
    const float u1 = static_cast<float>(k + 1) / kSteps;
    const float s0 = table[k];
    const float s1 = table[k + 1];
    float u = s1 > s0 ? u0 + (u1 - u0) * std::clamp((local - s0) / (s1 - s0), 0.0f, 1.0f) : u0;
    // The derivative of arc length is speed, so error / speed is the Newton correction. Clamping
    // keeps u in the bracket that s0 and u0 belong to.
    for (int i = 0; i < 3; ++i) {
        const float speed = glm::length(segment.Velocity(u));
        // Speed can vanish: a closed spline of two points has zero tangents at both ends of each
        // segment.
        if (speed < 1e-6f) break;
        const float error = s0 + segment.ArcLength(u0, u) - local;
        u = std::clamp(u - error / speed, u0, u1);
    }
    return u;
}

SplineSample Spline::Evaluate(float distance) const {
    SplineSample sample;
    if (segments_.empty()) {
        if (!points_.empty()) sample.position = points_.front();
        return sample;
    }
    if (!std::isfinite(distance)) distance = 0.0f;
    distance = closed_ ? math::Repeat(distance, length_) : math::Clamp(distance, 0.0f, length_);

    // Finds the first segment starting beyond the distance, then steps back one. With starts 0, 4
    // and 7, distance 4 selects the second. The first start is 0, so a predecessor exists for any
    // distance from 0 up.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), distance,
                               [](float d, const Segment& s) { return d < s.start; });
    const Segment& segment = *std::prev(it);
    const float u = Parameter(segment, distance - segment.start);

    sample.position = segment.Position(u);
    Vec3 tangent = math::SafeNormalize(segment.Velocity(u));
    // Centripetal segments have no cusps, but a near-zero speed would still leave the direction
    // to rounding: fall back to the chord.
    if (tangent == Vec3(0.0f)) tangent = math::SafeNormalize(segment.Position(1.0f) - segment.d);
    sample.tangent = tangent;
    sample.rotation = math::LookRotation(tangent, math::kUp);
    sample.up = sample.rotation * math::kUp;
    return sample;
}

std::optional<Spline> Spline::FromJson(const nlohmann::json& json, std::string_view where) {
    std::string error;
    std::optional<Spline> parsed = Parse(json, error);
    if (!parsed) Log::Error(std::string(where) + ": " + error);
    return parsed;
}

std::optional<Spline> Spline::Parse(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        Fail(error, "a spline must be an object with \"points\"");
        return std::nullopt;
    }
    for (const auto& [name, unused] : json.items()) {
        if (name != "closed" && name != "points") {
            Fail(error, "unknown spline member \"" + name + "\"");
            return std::nullopt;
        }
    }
    bool closed = false;
    if (const auto it = json.find("closed"); it != json.end()) {
        if (!it->is_boolean()) {
            Fail(error, "spline \"closed\" must be true or false");
            return std::nullopt;
        }
        closed = it->get<bool>();
    }
    const auto points = json.find("points");
    if (points == json.end() || !points->is_array()) {
        Fail(error, "spline \"points\" must be an array");
        return std::nullopt;
    }
    std::vector<Vec3> result;
    result.reserve(points->size());
    for (size_t i = 0; i < points->size(); ++i) {
        const nlohmann::json& p = (*points)[i];
        // The shape is checked before any get<float>(), which throws on a value that is not a
        // number.
        const bool shaped =
            p.is_array() && p.size() == 3 &&
            std::all_of(p.begin(), p.end(), [](const auto& c) { return c.is_number(); });
        Vec3 point(0.0f);
        if (shaped) point = Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // One bad point fails the whole parse, whereas the constructor merely drops it.
        if (!shaped || !IsFinite(point)) {
            Fail(error, "spline point " + std::to_string(i) + " is not [x, y, z] in range");
            return std::nullopt;
        }
        result.push_back(point);
    }
    return Spline(std::move(result), closed);
}

nlohmann::ordered_json Spline::ToJson() const {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Writes the points kept after merging, so the array can be shorter than the one read.
    for (const Vec3& p : points_)
        points.push_back({p.x, p.y, p.z});
    return {{"closed", closed_}, {"points", std::move(points)}};
}

}  // namespace engine
