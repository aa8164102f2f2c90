#pragma once
// Values of the save store and the text form of its file.
//
// File form (UTF-8 JSON, no white space, keys in byte order):
//   {"version":1,"entries":{"<key>":{"<kind>":<value>},...}}
// with one member per entry whose name gives the kind:
//   "bool"     true / false
//   "int"      an integer in the 32-bit signed range
//   "float"    a number within the range of a 32-bit float, or one of the texts "NaN",
//              "Infinity", "-Infinity" (JSON has no literal for those)
//   "string"   a text
//   "datetime" an instant as ISO-8601 UTC text with exactly six fraction digits,
//              "2026-12-26T03:55:00.123456Z"; the reader also takes 0 to 6 fraction digits
//   "strings"  an array of texts
// Keys are any UTF-8 text (the empty text included); they are data only and never name files.
// Members of the top-level object other than "version" and "entries" are ignored. Anything else
// that does not match this form (an unknown kind, a value of the wrong shape, an out-of-range
// number, a bad date-time) makes the whole document unreadable: the store then falls back to its
// backup file instead of silently dropping a value.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/save/save_time.h"

namespace engine {

// The order of alternatives is the order of SaveValueKind.
using SaveValue =
    std::variant<bool, int32_t, float, std::string, SaveTime, std::vector<std::string>>;

enum class SaveValueKind { Bool, Int, Float, String, DateTime, StringList };

SaveValueKind KindOf(const SaveValue& value);
// The kind's name in the file ("bool", "int", ...).
std::string_view ToString(SaveValueKind kind);

// Entries by key; std::less<> allows lookups by string_view.
using SaveEntries = std::map<std::string, SaveValue, std::less<>>;

// Parses a whole save file. Never throws; on failure returns nullopt and, when `error` is given,
// a one-line reason. Safe on arbitrary bytes.
std::optional<SaveEntries> ParseSaveDocument(std::string_view bytes, std::string* error = nullptr);
// The file form of `entries`. Texts must be valid UTF-8 (the store checks this on write).
std::string SerializeSaveDocument(const SaveEntries& entries);

// True when `text` can be written to a save document unchanged.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
