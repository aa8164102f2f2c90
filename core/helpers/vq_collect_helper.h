#pragma once
// Generic helpers over dictionaries (any map with find / emplace / insert_or_assign, such as
// std::map and std::unordered_map) and over any iterable sequence.
//
// - AddRange: adds every pair of dicToAdd; a key already in dic throws std::invalid_argument
//   (naming the key when it can be printed) at that pair, and the pairs before it stay added.
// - AddRangeNewOnly: adds only the pairs whose key is missing; existing values stay.
// - AddRangeOverride: stores every pair, replacing existing values.
// - ContainsKeys: whether at least one of keys is in dic; stops at the first hit (false for none).
// - ForEach: calls action on each element in enumeration order.
// - ForEachOrBreak: calls func on each element in order and stops after the first for which it
//   returns true.
// Exceptions from actions and functions go on to the caller. A helper must not be given the
// same dictionary as dic and dicToAdd.
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace Qorv::QorvCore::Scripts::Collections {

class VqCollectHelper {
public:
    template <class Map, class Source>
    static void AddRange(Map& dic, const Source& dicToAdd) {
        ForEach(dicToAdd, [&dic](const auto& pair) {
            if (!dic.emplace(pair.first, pair.second).second) ThrowDuplicate(pair.first);
        });
    }

    template <class Map, class Source>
    static void AddRangeNewOnly(Map& dic, const Source& dicToAdd) {
        ForEach(dicToAdd, [&dic](const auto& pair) { dic.emplace(pair.first, pair.second); });
    }

    template <class Map, class Source>
    static void AddRangeOverride(Map& dic, const Source& dicToAdd) {
        ForEach(dicToAdd,
                [&dic](const auto& pair) { dic.insert_or_assign(pair.first, pair.second); });
    }

    template <class Map, class Keys>
    static bool ContainsKeys(const Map& dic, const Keys& keys) {
        bool found = false;
        ForEachOrBreak(keys, [&](const auto& key) {
            found = dic.find(key) != dic.end();
            return found;
        });
        return found;
    }

    template <std::ranges::input_range Source, class Action>
    static void ForEach(Source&& source, Action&& action) {
        for (auto&& element : source)
            action(element);
    }

    template <std::ranges::input_range Source, class Func>
    static void ForEachOrBreak(Source&& source, Func&& func) {
        for (auto&& element : source)
            if (func(element)) break;
    }

private:
    template <class K>
    [[noreturn]] static void ThrowDuplicate(const K& key) {
        std::string message = "An item with the same key has already been added";
        if constexpr (requires(std::ostringstream & out) { out << key; }) {
            std::ostringstream out;
            out << key;
            message += ". Key: " + out.str();
        }
        throw std::invalid_argument(message);
    }
};

}  // namespace Qorv::QorvCore::Scripts::Collections
