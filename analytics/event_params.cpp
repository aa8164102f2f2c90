/*
 * Holds the text conversion, comparison and error reporting of parameter values, and the
 * operations of the insertion-ordered dictionary that stores them. The As template in the header
 * calls FailCast and FailNull when a read does not fit the stored kind. The dictionary is a plain
 * vector searched from the front, so every lookup is linear in the number of entries.
 */
#include "analytics/event_params.h"

#include <algorithm>
#include <charconv>

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

std::string ParamValue::ToText() const {
    // kind() is the variant's index cast to Kind, so the enumerators and the variant's
    // alternatives must stay in the same order, or the std::get calls below throw.
    switch (kind()) {
        case Kind::Nothing: return {};
        case Kind::Text: return std::get<std::string>(value_);
        case Kind::Int: return std::to_string(std::get<int32_t>(value_));
        case Kind::Enum: {
            const EnumValue& e = std::get<EnumValue>(value_);
            // The name is empty when the enumeration has no EnumName; a value of 7 then reads "7".
            return e.name.empty() ? std::to_string(e.value) : e.name;
        }
        case Kind::Float: {
            // The shortest form of a float fits well within 32 characters, so the error code needs
            // no check. to_chars writes no terminator, hence the length taken from result.ptr.
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value_));
            return std::string(buffer, result.ptr);
        }
        case Kind::Object: return std::get<ObjectValue>(value_).text;
    }
    return {};
}

std::string_view ParamValue::KindName() const {
    switch (kind()) {
        case Kind::Nothing: return "nothing";
        case Kind::Text: return "text";
        case Kind::Int: return "an integer";
        case Kind::Enum: return "an enumeration";
        case Kind::Float: return "a float";
        case Kind::Object: return "an object";
    }
    return "?";
}

void ParamValue::FailCast(std::string_view key, std::string_view wanted) const {
    throw InvalidCastError("Parameter '" + std::string(key) + "' holds " + std::string(KindName()) +
                           ", not " + std::string(wanted));
}

void ParamValue::FailNull(std::string_view key, std::string_view wanted) {
    throw NullReferenceError("Parameter '" + std::string(key) + "' holds nothing, read as " +
                             std::string(wanted));
}

bool operator==(const ParamValue& a, const ParamValue& b) {
    // Kinds are never converted for comparison: the integer 1 and the float 1.0 are unequal.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ParamValue::Kind::Nothing: return true;
        case ParamValue::Kind::Text:
            return std::get<std::string>(a.value_) == std::get<std::string>(b.value_);
        case ParamValue::Kind::Int:
            return std::get<int32_t>(a.value_) == std::get<int32_t>(b.value_);
        case ParamValue::Kind::Enum: {
            const auto& x = std::get<ParamValue::EnumValue>(a.value_);
            const auto& y = std::get<ParamValue::EnumValue>(b.value_);
            return x.type == y.type && x.value == y.value;
        }
        // Plain float comparison, so a NaN value does not equal even itself.
        case ParamValue::Kind::Float: return std::get<float>(a.value_) == std::get<float>(b.value_);
        case ParamValue::Kind::Object:
            return std::get<ParamValue::ObjectValue>(a.value_).object ==
                   std::get<ParamValue::ObjectValue>(b.value_).object;
    }
    return false;
}

EventParamsDictionary::EventParamsDictionary(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        Add(e.first, e.second);
}

void EventParamsDictionary::Add(std::string key, ParamValue value) {
    // The check runs before the vector is touched and before key is moved from, which keeps the
    // dictionary unchanged on failure and the key usable in the message.
    if (ContainsKey(key))
        throw DuplicateKeyError("An item with the same key has already been added. Key: " + key);
    entries_.emplace_back(std::move(key), std::move(value));
}

void EventParamsDictionary::Set(std::string key, ParamValue value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool EventParamsDictionary::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    // Erasing shifts the later entries down, keeping their order but invalidating pointers and
    // iterators to them.
    entries_.erase(it);
    return true;
}

// The result points into the vector, so a later Add, Set or Remove can leave it dangling.
const ParamValue* EventParamsDictionary::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime
