#pragma once
// Shortcuts on lists (std::vector, std::deque), arrays (std::array, std::span) and dictionaries.
//
// - Last / Peek: the element at index count - 1 / 0.
// - Dequeue(list): removes and returns the element at index 0.
// - Trim(list): takes Last(list), removes the FIRST element equal to it (not necessarily the
//   last one) and returns it: [a, b, a] gives a and leaves [b, a].
// - GetRandomItem: the element at a uniform random index in [0, count), drawn from `random`
//   (the game's default source unless given).
// - KeyByValue(dictionary, val): the first key, in the dictionary's iteration order, whose value
//   equals `val`; a default-constructed key when none does.
// Every operation on an empty list or array throws std::out_of_range.
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/math/random.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionList {
public:
    ExtensionList() = delete;

    template <class List>
    static decltype(auto) Last(List& list) {
        RequireItems(list, "Last");
        return list[list.size() - 1];
    }

    template <class List>
    static decltype(auto) Peek(List& list) {
        RequireItems(list, "Peek");
        return list[0];
    }

    template <class List>
    static typename List::value_type Dequeue(List& list) {
        RequireItems(list, "Dequeue");
        typename List::value_type first = std::move(list[0]);
        list.erase(list.begin());
        return first;
    }

    template <class List>
    static typename List::value_type Trim(List& list) {
        typename List::value_type last = Last(list);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == last) {
                list.erase(it);
                break;
            }
        }
        return last;
    }

    template <class List>
    static decltype(auto) GetRandomItem(List& list,
                                        engine::Random& random = engine::Random::Default()) {
        RequireItems(list, "GetRandomItem");
        return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
    }

    template <class Dictionary, class Value>
    static typename Dictionary::key_type KeyByValue(const Dictionary& dictionary,
                                                    const Value& val) {
        for (const auto& [key, value] : dictionary)
            if (value == val) return key;
        return typename Dictionary::key_type{};
    }

private:
    // The check sits in each caller with the throw out of line and marked noreturn, so the
    // optimiser sees that nothing after it runs on an empty list (otherwise it analyses erase on
    // an empty vector and warns about that impossible path).
    template <class List>
    static void RequireItems(const List& list, const char* operation) {
        if (list.size() == 0) ThrowEmpty(operation);
    }
    [[noreturn]] static void ThrowEmpty(const char* operation) {
        throw std::out_of_range(std::string("ExtensionList.") + operation + ": the list is empty");
    }
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
