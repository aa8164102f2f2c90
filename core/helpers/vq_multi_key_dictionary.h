#pragma once
// A dictionary from a first key to an inner dictionary from a second key to a value. Inner
// dictionaries are created on demand and owned by the outer one.
// - operator[](key1) returns the inner dictionary, first adding an empty one when the key has
//   none (reading creates it, as with std::unordered_map::operator[]).
// - ContainsKey(key1, key2): whether an inner dictionary exists for key1 and holds key2; a
//   missing inner dictionary is not created.
// The one-key ContainsKey / find / erase and the rest of the map interface are the base's.
#include <unordered_map>

namespace Qorv::QorvCore::Scripts::Collections {

template <class K1, class K2, class V>
class VqMultiKeyDictionary : public std::unordered_map<K1, std::unordered_map<K2, V>> {
public:
    using Inner = std::unordered_map<K2, V>;
    using Base = std::unordered_map<K1, Inner>;
    using Base::Base;
    using Base::operator[];

    bool ContainsKey(const K1& key1) const { return this->find(key1) != this->end(); }
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto inner = this->find(key1);
        return inner != this->end() && inner->second.find(key2) != inner->second.end();
    }
};

}  // namespace Qorv::QorvCore::Scripts::Collections
