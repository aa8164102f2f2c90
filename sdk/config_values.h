#pragma once
// Remote-configuration values: what the configuration server holds under each key, what an
// answer carries and what the client caches between runs.
//
// A value is a bool, a 32-bit integer, a 32-bit float or a string. Typed reads return the given
// fallback when the key is missing or holds another kind, with one widening: a float read of an
// integer gives the integer as a float (the server does not tell 30 from 30.0).
//
// JSON form (server data supplied by content): one object whose members are the keys; true/false
// is a bool, an integer within 32 bits an int, any other number (a larger integer too) a float,
// a text a string. A number beyond the range of a float makes the answer unreadable, like a
// value of another JSON type.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

using ConfigValue = std::variant<bool, int32_t, float, std::string>;
// By key; std::less<> allows lookups by string_view.
using ConfigValues = std::map<std::string, ConfigValue, std::less<>>;

float ConfigFloat(const ConfigValues& values, std::string_view key, float fallback);
bool ConfigBool(const ConfigValues& values, std::string_view key, bool fallback);
int32_t ConfigInt(const ConfigValues& values, std::string_view key, int32_t fallback);
std::string ConfigString(const ConfigValues& values, std::string_view key,
                         std::string_view fallback);

// Parses the JSON form. Malformed text, a non-object or a member of another JSON type (null,
// array, object) gives nullopt and sets `error` to a one-line reason that may name a key but
// never a value.
std::optional<ConfigValues> ParseConfigJson(std::string_view text, std::string* error);

}  // namespace sdk
