/*
 * Keeps a process-wide table of component types in two maps, one from full name to entry and one
 * from short name to full name. Registration fills both, and lookup tries the full name first,
 * then goes through the short name to the same entry.
 */
#include "engine/data/component_types.h"

#include <map>

#include "engine/base/log.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<ComponentTypeEntry>, std::less<>> by_full;
    std::map<std::string, std::string, std::less<>> short_to_full;
};

Registry& Types() {
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentTypes::Add(ComponentTypeEntry entry, std::string_view short_name) {
    auto& reg = Types();
    // Copied out first because the entry is moved from on the next line.
    const std::string full = entry.full_name;
    // Registering again installs a new shared entry, so a caller still holding the old pointer
    // keeps a valid one.
    reg.by_full[full] = std::make_shared<ComponentTypeEntry>(std::move(entry));
    if (short_name.empty() || short_name == full) return;
    auto it = reg.short_to_full.find(short_name);
    // A repeat registration of the same type passes this check, since the stored full name
    // matches.
    if (it != reg.short_to_full.end() && it->second != full) {
        Log::Error("Component type short name '" + std::string(short_name) + "' is taken by " +
                   it->second + "; " + full + " keeps only its full name");
        return;
    }
    reg.short_to_full[std::string(short_name)] = full;
}

std::shared_ptr<const ComponentTypeEntry> ComponentTypes::Find(std::string_view name) {
    auto& reg = Types();
    if (auto it = reg.by_full.find(name); it != reg.by_full.end()) return it->second;
    if (auto s = reg.short_to_full.find(name); s != reg.short_to_full.end())
        if (auto it = reg.by_full.find(s->second); it != reg.by_full.end()) return it->second;
    return nullptr;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> out;
    for (auto& [name, entry] : Types().by_full)
        out.push_back(name);
    return out;
}

}  // namespace engine
