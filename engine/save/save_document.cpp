/*
 * Converts the store's entries to JSON text and back. Writing wraps each value in a one-member
 * object named after its kind; reading uses that name to pick a checking reader, and a single
 * rejected value fails the whole parse. The kind names in ToString and ReadValue have to match, or
 * a written file cannot be read again.
 */
#include "engine/save/save_document.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The parser accepts this number alone, so raising it makes files already written unreadable
// unless the check is widened too.
constexpr int kVersion = 1;

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

Json ValueToJson(const SaveValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) {
                if (std::isnan(v)) return std::string(kNaN);
                if (std::isinf(v)) return std::string(v > 0 ? kInfinity : kNegativeInfinity);
                // A float is exact as a double, so narrowing on read gives the same value back:
                // 0.1f is written as 0.10000000149011612.
                return static_cast<double>(v);
            } else if constexpr (std::is_same_v<V, SaveTime>) {
                return FormatSaveTime(v);
            } else {
                return v;
            }
        },
        value);
}

std::optional<SaveValue> ReadFloat(const Json& j) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // The range is tested before narrowing, because casting a double beyond the float range is
    // undefined. For example, 3.5e38 is finite but above the float limit of about 3.4e38, so it is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<SaveValue> ReadInt(const Json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // The library holds non-negative literals as unsigned. Read as int64_t, 18446744073709551615
    // would turn into -1 and pass the range check below, so this case is compared unsigned.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    const auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(i);
}

std::optional<SaveValue> ReadStrings(const Json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<std::string> list;
    list.reserve(j.size());
    for (const auto& item : j) {
        if (!item.is_string()) return std::nullopt;
        list.push_back(item.get<std::string>());
    }
    return list;
}

std::optional<SaveValue> ReadValue(std::string_view kind, const Json& j) {
    if (kind == "bool") {
        if (!j.is_boolean()) return std::nullopt;
        return j.get<bool>();
    }
    if (kind == "int") return ReadInt(j);
    if (kind == "float") return ReadFloat(j);
    if (kind == "string") {
        if (!j.is_string()) return std::nullopt;
        return j.get<std::string>();
    }
    if (kind == "datetime") {
        if (!j.is_string()) return std::nullopt;
        auto instant = ParseSaveTime(j.get_ref<const std::string&>());
        if (!instant) return std::nullopt;
        return *instant;
    }
    if (kind == "strings") return ReadStrings(j);
    return std::nullopt;
}

// Lets a parse step record its reason and return in one statement; the reason is dropped when the
// caller passed no string.
std::optional<SaveEntries> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

SaveValueKind KindOf(const SaveValue& value) {
    // Holds only while the enumerators follow the order of the variant's alternatives: a float has
    // index 2, which is SaveValueKind::Float. Insert new kinds at the same place in both.
    return static_cast<SaveValueKind>(value.index());
}

std::string_view ToString(SaveValueKind kind) {
    switch (kind) {
        case SaveValueKind::Bool: return "bool";
        case SaveValueKind::Int: return "int";
        case SaveValueKind::Float: return "float";
        case SaveValueKind::String: return "string";
        case SaveValueKind::DateTime: return "datetime";
        case SaveValueKind::StringList: return "strings";
    }
    return "?";
}

// Decodes each sequence instead of checking bit patterns alone, so overlong forms, surrogates and
// codes above 0x10FFFF are refused as well. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A lead byte near the end can announce more bytes than remain; this check keeps text[i +
        // k] inside the view.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and ends
            // as 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, the smallest code that needs that many bytes. C0 80 decodes
        // to 0 in two bytes, below 0x80, so it is refused as overlong.
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<SaveEntries> ParseSaveDocument(std::string_view bytes, std::string* error) {
    Json document;
    try {
        document = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& e) {
        return Fail(error, e.what());
    }
    if (!document.is_object()) return Fail(error, "the document is not a JSON object");
    const auto version = document.find("version");
    // The type is tested before get, which throws on a text or object; the try block has already
    // ended here.
    if (version == document.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kVersion)
        return Fail(error, "unsupported or missing \"version\"");
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_object())
        return Fail(error, "missing \"entries\" object");

    SaveEntries result;
    for (const auto& [key, entry] : entries->items()) {
        // Exactly one member is required, which also makes begin() below valid to read.
        if (!entry.is_object() || entry.size() != 1)
            return Fail(error, "entry \"" + key + "\" is not a one-member object");
        const auto member = entry.begin();
        const std::string& kind = member.key();
        auto value = ReadValue(kind, member.value());
        if (!value) return Fail(error, "entry \"" + key + "\" has a bad \"" + kind + "\" value");
        result.insert_or_assign(key, std::move(*value));
    }
    return result;
}

std::string SerializeSaveDocument(const SaveEntries& entries) {
    // The ordered JSON type keeps insertion order, so entries come out in the map's sorted order
    // and "version" stays first.
    Json list = Json::object();
    for (const auto& [key, value] : entries) {
        Json entry = Json::object();
        entry[std::string(ToString(KindOf(value)))] = ValueToJson(value);
        list[key] = std::move(entry);
    }
    Json document = Json::object();
    document["version"] = kVersion;
    document["entries"] = std::move(list);
    // An indent of -1 gives a single line, and false leaves non-ASCII text as UTF-8. With the
    // default error handler, dump would throw on invalid UTF-8; replace writes U+FFFD instead.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
