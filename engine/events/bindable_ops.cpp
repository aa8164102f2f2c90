/*
 * Keeps one process-wide list of types, each with its named operations, and resolves a name
 * against a live object. Add fills the list and Find reads it, handing out shared ownership so
 * that an operation outlives its replacement in the list.
 */
#include "engine/events/bindable_ops.h"

#include "engine/base/asset.h"
#include "engine/base/component.h"
#include "engine/base/object.h"

namespace engine {
namespace {

struct TypeEntry {
    std::type_index type;
    bool (*is)(const EngineObject&);
    std::vector<std::shared_ptr<const BindableOp>> ops;

    std::shared_ptr<const BindableOp> Named(std::string_view name) const {
        for (auto& op : ops)
            if (op->name == name) return op;
        return nullptr;
    }
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<TypeEntry>& Registry() {
    static std::vector<TypeEntry> entries;
    return entries;
}

}  // namespace

void BindableOps::Add(std::type_index type, bool (*is)(const EngineObject&),
                      std::vector<BindableOp> ops) {
    auto& registry = Registry();
    TypeEntry* entry = nullptr;
    for (auto& e : registry)
        if (e.type == type) entry = &e;
    if (!entry) {
        registry.push_back(TypeEntry{type, is, {}});
        // Stays valid below because nothing more is pushed to the registry during this call.
        entry = &registry.back();
    }
    for (auto& op : ops) {
        auto shared = std::make_shared<const BindableOp>(std::move(op));
        bool replaced = false;
        for (auto& existing : entry->ops) {
            if (existing->name == shared->name) {
                // Swaps the pointer rather than editing the operation, so listeners bound earlier
                // go on calling the old one.
                existing = shared;
                replaced = true;
            }
        }
        if (!replaced) entry->ops.push_back(std::move(shared));
    }
}

std::shared_ptr<const BindableOp> BindableOps::Find(const EngineObject& target,
                                                    std::string_view name) {
    // typeid on a reference gives the object's dynamic class, not EngineObject.
    const std::type_index exact(typeid(target));
    for (auto& e : Registry())
        if (e.type == exact)
            if (auto op = e.Named(name)) return op;
    // Reached also when the exact class is registered but lacks the name, so a derived type need
    // not list its bases' operations again.
    for (auto& e : Registry())
        if (e.type != exact && e.is(target))
            if (auto op = e.Named(name)) return op;
    return nullptr;
}

std::string BindableOps::TypeNameOf(const EngineObject& target) {
    if (auto* c = dynamic_cast<const Component*>(&target)) return std::string(c->TypeName());
    if (auto* a = dynamic_cast<const Asset*>(&target)) return std::string(a->AssetType());
    if (dynamic_cast<const Object*>(&target)) return "Object";
    return "EngineObject";
}

}  // namespace engine
