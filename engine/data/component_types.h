#pragma once
// Component types designer data may place on objects, by name. Each area registers its types
// from its explicit registration function (never from a static initialiser):
//
//     engine::ComponentTypes::Register<QorvLoader>();               // "Qorv.QorvCore.QorvLoader"
//     engine::ComponentTypes::Register<QorvLoader>("QorvLoader");   // and a short name
//
// The full dotted name (RW_COMPONENT) is always a key; a short name is an extra key. A short
// name already taken by another type is refused with an error line (the first stays).
// Registering a type again replaces its entry. The type must be default-constructible; its
// designer fields come from its RW_FIELDS table (none when it has no table). The field readers
// and writers take a component of the entry's type; any other throws std::bad_cast.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace engine {

struct ComponentTypeEntry {
    std::string full_name;
    const ComponentTypeInfo* info = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    // Reads the "fields" object of a component of this type.
    std::function<void(Component&, const DataJson&, FieldReader&)> read_fields;
    std::function<DataJsonOut(Component&, FieldWriter&)> write_fields;
};

class ComponentTypes {
public:
    template <class T>
    static void Register(std::string_view short_name = {}) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "designer components derive from engine::Component and are "
                      "default-constructible");
        ComponentTypeEntry entry;
        entry.full_name = std::string(T::kTypeName);
        entry.info = &ComponentTypeInfo::Of<T>();
        entry.create = [] { return std::make_unique<T>(); };
        if constexpr (FieldRecord<T>) {
            entry.read_fields = [](Component& c, const DataJson& j, FieldReader& r) {
                ReadFields(j, dynamic_cast<T&>(c), r);
            };
            entry.write_fields = [](Component& c, FieldWriter& w) {
                return WriteFields(dynamic_cast<T&>(c), w);
            };
        } else {
            entry.read_fields = [](Component&, const DataJson& j, FieldReader& r) {
                if (!j.is_object()) return r.Error("must be an object of fields");
                for (auto it = j.begin(); it != j.end(); ++it) {
                    FieldReader::Scope scope(r, it.key());
                    r.Error("no such field");
                }
            };
            entry.write_fields = [](Component&, FieldWriter&) { return DataJsonOut::object(); };
        }
        Add(std::move(entry), short_name);
    }

    // By full or short name; none when unknown.
    static std::shared_ptr<const ComponentTypeEntry> Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentTypeEntry entry, std::string_view short_name);
};

}  // namespace engine
