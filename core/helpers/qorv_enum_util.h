#pragma once
// Parsing enumeration values from text, case ignored. T must list its member names with
// RW_ENUM_NAMES (engine/data/fields.h).
//
// Accepted text, after trimming blanks at both ends: a member name in any letter case, or a
// decimal whole number (optional sign) that fits T's underlying type, which parses to that value
// whether or not a member has it. Anything else (empty text included) is an error; comma lists
// of flags are not accepted.
// - CanBeParsedToEnum: whether the text parses.
// - ParseEnum: the value; on an error the warning "Enum Parsing failed: " + the error's message
//   (plain engine log) and T's default value.
// - TryParseEnum: true and the value, or false and T's default value, silently.
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/data/fields.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvEnumUtil {
public:
    template <class T>
    requires engine::fields_detail::NamedEnum<T>
    static bool CanBeParsedToEnum(std::string_view value) {
        std::string error;
        return Parse<T>(value, error).has_value();
    }

    template <class T>
    requires engine::fields_detail::NamedEnum<T>
    static T ParseEnum(std::string_view value) {
        std::string error;
        if (std::optional<T> parsed = Parse<T>(value, error)) return *parsed;
        engine::Log::Warning("Enum Parsing failed: " + error);
        return T{};
    }

    template <class T>
    requires engine::fields_detail::NamedEnum<T>
    static bool TryParseEnum(std::string_view value, T& result) {
        std::string error;
        std::optional<T> parsed = Parse<T>(value, error);
        result = parsed.value_or(T{});
        return parsed.has_value();
    }

private:
    static std::string_view Trim(std::string_view text) {
        auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }

    template <class T>
    static std::optional<T> Parse(std::string_view value, std::string& error) {
        const std::string_view text = Trim(value);
        if (text.empty()) {
            error = "the value is empty or blank";
            return std::nullopt;
        }
        for (const auto& [name, member] : RwEnumNames(static_cast<T*>(nullptr)))
            if (EqualsIgnoringCase(name, text)) return member;

        const char first = text.front();
        if (first == '-' || first == '+' || std::isdigit(static_cast<unsigned char>(first))) {
            using U = std::underlying_type_t<T>;
            // from_chars takes no leading '+'; "+-1" is no number.
            std::string_view digits = first == '+' ? text.substr(1) : text;
            const bool well_formed = !digits.empty() && !(first == '+' && digits.front() == '-');
            U number{};
            auto [end, code] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (well_formed && code == std::errc() && end == digits.data() + digits.size())
                return static_cast<T>(number);
            if (code == std::errc::result_out_of_range) {
                error = "'" + std::string(text) + "' is out of range of the enumeration";
                return std::nullopt;
            }
        }
        error = "'" + std::string(text) + "' is not a value of the enumeration";
        return std::nullopt;
    }
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
