#pragma once
// Keyframed animation curves for designer data (scale pops, rotation blends, jitter heights).
//
// Between two keys the curve is the cubic Hermite segment through their values, leaving the
// first with its outTangent and entering the second with its inTangent (tangents are value per
// unit of time). Before the first key the curve holds the first value, after the last key the
// last value. An empty curve is 0 everywhere; a single key is its value everywhere. A tangent
// that is not finite makes its segment a step: it holds the first key's value until the next.
//
// Keys stay sorted by time. Two keys may share a time (a jump): at exactly that time, and after,
// the later one wins.
//
// JSON form: {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0}, ...]}. "time" and
// "value" are required numbers; the tangents are optional numbers (default 0) or the texts
// "Infinity" / "-Infinity" for a step; any other member is an error, so a misspelt tangent is
// caught instead of silently read as 0.
//
// A key whose time is not finite is refused with an error line (constructor and AddKey).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (stable for equal times).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1), held flat outside. Equal times give a step.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth S-shape from (t0, v0) to (t1, v1): both tangents 0.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // `value` everywhere, with keys at t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    // Inserts in time order (after keys of the same time) and returns the new key's index;
    // a key without a finite time is refused (logged) and size() is returned.
    size_t AddKey(const Keyframe& key);
    // Removes the key at index; false when there is none.
    bool RemoveKey(size_t index);

    // The curve described by `json`, or nullopt after one error line naming `where` and the
    // offending key or member.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json,
                                                  std::string_view where = "curve");
    // The same without logging: on failure `error` holds the message (without a prefix).
    static std::optional<AnimationCurve> Parse(const nlohmann::json& json, std::string& error);
    nlohmann::ordered_json ToJson() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
