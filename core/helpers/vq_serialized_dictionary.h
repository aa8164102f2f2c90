#pragma once
// A dictionary that designer data can store: around the engine's field reading and writing it
// mirrors itself into two parallel lists, keyData and valueData (entry i of one belongs to entry
// i of the other). The lists are the stored form; the dictionary (the std::map base, so the
// stored order is the key order and does not churn between saves) is the working form.
// - OnBeforeStore (before the fields are written): both lists are rebuilt from the dictionary.
// - OnAfterRestore (after the fields are read): the dictionary is rebuilt from the lists, for
//   each index below both lengths; a later duplicate key replaces an earlier one and the surplus
//   of a longer list is ignored. The lists are left as they are.
// K and V must be field kinds the engine's designer data reads and writes (engine/data/fields.h).
#include <map>
#include <vector>

#include "engine/data/fields.h"

namespace Qorv::QorvCore::Scripts::Collections {

template <class K, class V>
class VqSerializedDictionary : public std::map<K, V> {
public:
    using Base = std::map<K, V>;
    using Base::Base;

    std::vector<K> keyData;
    std::vector<V> valueData;

    void OnBeforeStore() {
        keyData.clear();
        valueData.clear();
        keyData.reserve(this->size());
        valueData.reserve(this->size());
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    void OnAfterRestore() {
        this->clear();
        const size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (size_t i = 0; i < count; ++i)
            this->insert_or_assign(keyData[i], valueData[i]);
    }

    RW_FIELD_TABLE(VqSerializedDictionary, keyData, valueData)
};

}  // namespace Qorv::QorvCore::Scripts::Collections
