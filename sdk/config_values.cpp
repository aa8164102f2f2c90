/*
 * Reads typed values out of a configuration map and builds such a map from JSON text. The four
 * readers share one lookup that treats a missing key and a value of another kind alike, which is
 * how both end in the fallback. The parser chooses each member's stored kind, and so decides which
 * reader will later find it.
 */
#include "sdk/config_values.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// T must be exactly one of the kinds ConfigValue holds. The pointer leads into the map, so it is
// good only while that entry remains unchanged.
template <class T>
const T* Find(const ConfigValues& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// A JSON number as a 32-bit float; none when it lies beyond the float range (converting it would
// be undefined, and an infinite cooldown or count is no setting).
std::optional<float> ToFloat(double number) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with infinity and numbers such as 1e39.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(number);
}

}  // namespace

float ConfigFloat(const ConfigValues& values, std::string_view key, float fallback) {
    if (const float* f = Find<float>(values, key)) return *f;
    // A stored 30 reads as 30.0. Integers beyond 16777216 may be rounded: 16777217 reads as
    // 16777216.
    if (const int32_t* i = Find<int32_t>(values, key)) return static_cast<float>(*i);
    return fallback;
}

bool ConfigBool(const ConfigValues& values, std::string_view key, bool fallback) {
    // The pointer is tested, not the value, so a stored false is returned as false and does not
    // give way to a true fallback.
    const bool* b = Find<bool>(values, key);
    return b ? *b : fallback;
}

int32_t ConfigInt(const ConfigValues& values, std::string_view key, int32_t fallback) {
    // No narrowing here: 2.0 is stored as a float, so an integer read of it returns the fallback.
    const int32_t* i = Find<int32_t>(values, key);
    return i ? *i : fallback;
}

std::string ConfigString(const ConfigValues& values, std::string_view key,
                         std::string_view fallback) {
    const std::string* s = Find<std::string>(values, key);
    return s ? *s : std::string(fallback);
}

std::optional<ConfigValues> ParseConfigJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<ConfigValues> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("the text is not valid JSON");
    if (!doc.is_object()) return fail("the document is not a JSON object");
    // Filled locally and returned only at the end, so one bad member rejects the whole document.
    ConfigValues values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_boolean()) {
            values[it.key()] = v.get<bool>();
        } else if (v.is_number_integer()) {
            // Unsigned numbers are compared in their own type, since a huge one read as int64_t
            // could turn negative and seem to fit. 3000000000 exceeds 2147483647 and is stored as
            // a float; -5 takes the signed branch and stays an integer.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                  : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                values[it.key()] = static_cast<int32_t>(v.get<int64_t>());
            } else if (const auto f = ToFloat(v.get<double>())) {
                values[it.key()] = *f;
            } else {
                return fail("the value of key \"" + it.key() + "\" is beyond the range of a float");
            }
        } else if (v.is_number_float()) {
            const auto f = ToFloat(v.get<double>());
            if (!f)
                return fail("the value of key \"" + it.key() + "\" is beyond the range of a float");
            values[it.key()] = *f;
        } else if (v.is_string()) {
            values[it.key()] = v.get<std::string>();
        } else {
            return fail("the value of key \"" + it.key() + "\" is not a bool, number or string");
        }
    }
    return values;
}

}  // namespace sdk
