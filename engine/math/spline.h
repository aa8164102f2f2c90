#pragma once
// A smooth path through points, sampled by distance along it.
//
// Shape: a centripetal Catmull-Rom spline (alpha 0.5) through every point, in the coordinates the
// points are given in (a spline component's local space). Centripetal spacing keeps the curve
// free of cusps and self-loops even with unevenly spaced points, and evenly spaced points on a
// line give an evenly paced straight line. An open spline's ends are shaped by mirroring the
// neighbouring point (2 P0 - P1, likewise at the far end); a closed spline also runs from the
// last point back to the first and joins smoothly there.
//
// Points: consecutive points closer than 1e-5 are merged; on a closed spline a last point that
// repeats the first is dropped (designers often close a loop that way). Points that are not
// finite are refused with an error line. Fewer than two points leave a spline of length 0 whose
// sample sits on the point (or the origin when there is none).
//
// Distance: an arc-length table, accurate to about 1e-5 of the length, maps distance to the
// curve. Evaluate clamps the distance to [0, Length()] on an open spline and wraps it into
// [0, Length()) on a closed one.
//
// Frame: tangent is the unit direction of travel; up is world up (0, 1, 0) made perpendicular to
// the tangent; rotation = LookRotation(tangent, up), so rotation * (0, 0, 1) = tangent. Where the
// tangent is vertical the frame follows LookRotation's fallback (see mathf.h).
//
// JSON form: {"closed": false, "points": [[x, y, z], ...]}; "closed" is optional (false), any
// other member is an error.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

namespace engine {

struct SplineSample {
    Vec3 position{0.0f};
    Vec3 tangent{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Spline {
public:
    Spline() = default;
    Spline(std::vector<Vec3> points, bool closed);

    // The spline described by `json`, or nullopt after one error line naming `where`.
    static std::optional<Spline> FromJson(const nlohmann::json& json,
                                          std::string_view where = "spline");
    // The same without logging: on failure `error` holds the message (without a prefix).
    static std::optional<Spline> Parse(const nlohmann::json& json, std::string& error);
    nlohmann::ordered_json ToJson() const;

    // The points the spline runs through, after merging (see above).
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    float Length() const { return length_; }
    size_t SegmentCount() const { return segments_.size(); }

    SplineSample Evaluate(float distance) const;

private:
    static constexpr int kSteps = 16;  // arc-length table entries per segment

    struct Segment {
        // position(u) = ((a u + b) u + c) u + d for u in [0, 1].
        Vec3 a, b, c, d;
        float start = 0.0f;                       // distance along the spline at u = 0
        std::array<float, kSteps + 1> lengths{};  // distance from u = 0 to u = k / kSteps
        Vec3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
        Vec3 Velocity(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
        float ArcLength(float u0, float u1) const;
    };

    void Build();
    Segment MakeSegment(size_t index) const;
    float Parameter(const Segment& segment, float local) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    float length_ = 0.0f;
};

}  // namespace engine
