/*
 * Evaluates keyframed curves, edits their key lists and converts them to and from JSON. The
 * constructor and AddKey refuse keys without a finite time and keep keys_ sorted, which the binary
 * searches in Evaluate and AddKey depend on. FromJson adds logging around Parse, which stops at
 * the first problem and otherwise passes its keys to the constructor for sorting. ToJson writes
 * the member names that Parse accepts.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/base/log.h"

namespace engine {
namespace {

// Keys with equal times compare as equivalent. That lets upper_bound land after all of them and
// stable_sort keep their given order.
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Needs a.time < b.time, since the span is a divisor; Evaluate picks its segments that way.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    // One non-finite tangent on either side makes the step. Used in the sum below it would give
    // infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, so each is multiplied by the span.
    // From (0, 0) to (2, 2) with both tangents 1, time 1 gives 0.125 * 2 + 0.5 * 2 - 0.125 * 2 =
    // 1, on the straight line.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Only stores the message. FromJson logs it, while a direct caller of Parse gets it back unlogged.
void Fail(std::string& error, const std::string& what) {
    error = what;
}

constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// Reads a numeric member into `out`; false (after logging) when it is missing but required, or
// present but unusable. Tangents may also be "Infinity" or "-Infinity" (a step).
bool ReadNumber(const nlohmann::json& key, const char* name, size_t index, bool isTangent,
                float& out, std::string& error) {
    const std::string prefix = "curve key " + std::to_string(index) + " \"" + name + "\"";
    const auto it = key.find(name);
    if (it == key.end()) {
        // `out` is left alone, so the key keeps the default tangent of Keyframe, 0.
        if (isTangent) return true;
        Fail(error, prefix + " is missing");
        return false;
    }
    // Any other text falls through to the number check and is refused there.
    if (isTangent && it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (text == kInfinity || text == kMinusInfinity) {
            out = text == kInfinity ? INFINITY : -INFINITY;
            return true;
        }
    }
    if (!it->is_number()) {
        Fail(error, prefix + " is not a number");
        return false;
    }
    out = it->get<float>();
    // A JSON number too large for a float, such as 1e39, ends up infinite and is caught here. An
    // infinite tangent can therefore come only from the two texts.
    if (!std::isfinite(out)) {
        Fail(error, prefix + " is out of range");
        return false;
    }
    return true;
}

// JSON has no number for infinity, so a step is written as text that ReadNumber takes back. A NaN
// tangent becomes "-Infinity", which is still a step.
nlohmann::ordered_json TangentJson(float tangent) {
    if (std::isfinite(tangent)) return tangent;
    return std::string(tangent > 0 ? kInfinity : kMinusInfinity);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // This has to come before the sort: a NaN time breaks the ordering that std::stable_sort
    // requires.
    const auto timeless = std::remove_if(keys_.begin(), keys_.end(),
                                         [](const Keyframe& k) { return !std::isfinite(k.time); });
    if (timeless != keys_.end()) {
        Log::Error("curve: dropped " + std::to_string(keys_.end() - timeless) +
                   " key(s) without a finite time");
        keys_.erase(timeless, keys_.end());
    }
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (1, 2) to (3, 6) the slope is 4 / 2 = 2. Equal times would divide by zero, so they get
    // slope 0 and form a jump.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The negated test also sends a NaN time here, so it gets a key's value instead of reaching
    // the search.
    if (!(time > keys_.front().time)) {
        // At or before the first time: the last key sharing that time holds.
        const auto after = std::upper_bound(keys_.begin(), keys_.end(), keys_.front(), EarlierThan);
        return std::prev(after)->value;
    }
    // Returning here for the last time and beyond means the search below finds a key and not the
    // end.
    if (time >= keys_.back().time) return keys_.back().value;
    // keys_[i - 1].time <= time < keys_[i].time, so the segment has a positive span.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, EarlierThan);
    return Hermite(*std::prev(next), *next, time);
}

// Inserting moves the index of each later key up by one. After a successful call the returned
// index is below size(), so a result equal to size() marks a refusal.
size_t AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) {
        Log::Error("curve: a key without a finite time was not added");
        return keys_.size();
    }
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto inserted = keys_.insert(at, key);
    return static_cast<size_t>(inserted - keys_.begin());
}

bool AnimationCurve::RemoveKey(size_t index) {
    if (index >= keys_.size()) return false;
    // Erasing keeps the order, so no new sort is needed; later keys move down by one index.
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json,
                                                       std::string_view where) {
    std::string error;
    std::optional<AnimationCurve> parsed = Parse(json, error);
    if (!parsed) Log::Error(std::string(where) + ": " + error);
    return parsed;
}

// `error` is written only on failure and is not cleared on success. An empty "keys" array is valid
// and gives an empty curve.
std::optional<AnimationCurve> AnimationCurve::Parse(const nlohmann::json& json,
                                                    std::string& error) {
    if (!json.is_object()) {
        Fail(error, "a curve must be an object with \"keys\"");
        return std::nullopt;
    }
    for (const auto& [name, unused] : json.items()) {
        if (name != "keys") {
            Fail(error, "unknown curve member \"" + name + "\"");
            return std::nullopt;
        }
    }
    const auto keys = json.find("keys");
    if (keys == json.end() || !keys->is_array()) {
        Fail(error, "curve \"keys\" must be an array");
        return std::nullopt;
    }
    std::vector<Keyframe> result;
    result.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& entry = (*keys)[i];
        if (!entry.is_object()) {
            Fail(error, "curve key " + std::to_string(i) + " is not an object");
            return std::nullopt;
        }
        for (const auto& [name, unused] : entry.items()) {
            if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
                Fail(error,
                     "curve key " + std::to_string(i) + " has unknown member \"" + name + "\"");
                return std::nullopt;
            }
        }
        Keyframe key;
        // Evaluation stops at the first member that fails, so the message names that one. The
        // index in it is the position in the JSON array, before sorting.
        if (!ReadNumber(entry, "time", i, false, key.time, error) ||
            !ReadNumber(entry, "value", i, false, key.value, error) ||
            !ReadNumber(entry, "inTangent", i, true, key.inTangent, error) ||
            !ReadNumber(entry, "outTangent", i, true, key.outTangent, error)) {
            return std::nullopt;
        }
        result.push_back(key);
    }
    // The keys may be in any order in the JSON, as the constructor sorts them. It drops none,
    // since ReadNumber has already refused non-finite times.
    return AnimationCurve(std::move(result));
}

// Writes all four members of each key, defaults included; ordered_json keeps them in this order.
nlohmann::ordered_json AnimationCurve::ToJson() const {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const Keyframe& key : keys_) {
        keys.push_back({{"time", key.time},
                        {"value", key.value},
                        {"inTangent", TangentJson(key.inTangent)},
                        {"outTangent", TangentJson(key.outTangent)}});
    }
    return {{"keys", std::move(keys)}};
}

}  // namespace engine
