/*
 * Maps an event's function name to a list of typed invokers and uses it to deliver animation
 * events to an object's components. Register keeps one invoker per type under a name; Dispatch
 * tries them on each component and gathers a call count and the first argument problem.
 */
#include "engine/anim/animation_events.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    AnimationEvents::Invoker invoker;
};

std::unordered_map<std::string, std::vector<Entry>>& Registry() {
    static std::unordered_map<std::string, std::vector<Entry>> registry;
    return registry;
}

}  // namespace

void AnimationEvents::Register(std::string function, std::type_index type, Invoker invoker) {
    auto& entries = Registry()[std::move(function)];
    for (Entry& e : entries) {
        if (e.type == type) {
            // Replacing in place keeps the entry's position, which matters because Dispatch tries
            // entries in registration order.
            e.invoker = std::move(invoker);
            return;
        }
    }
    entries.push_back({type, std::move(invoker)});
}

bool AnimationEvents::Has(std::string_view function) {
    return Registry().count(std::string(function)) > 0;
}

void AnimationEvents::Clear() {
    Registry().clear();
}

AnimationEvents::DispatchResult AnimationEvents::Dispatch(Object& object,
                                                          const AnimationEventDef& event) {
    DispatchResult result;
    auto found = Registry().find(event.function);
    // An unregistered name is not a problem: the result has zero receivers and empty text.
    if (found == Registry().end()) return result;
    // Receivers may add or remove components; walk a snapshot of handles and a copy of the
    // entries (a receiver may also register).
    const std::vector<Entry> entries = found->second;
    std::vector<Ref<Component>> components;
    components.reserve(object.components().size());
    for (const auto& c : object.components())
        if (c->IsAlive()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        for (const Entry& entry : entries) {
            Component* c = ref.get();
            // An earlier receiver may have destroyed this component, which empties its handle.
            if (!c) break;
            Outcome outcome = Outcome::Called;  // stays so when the operation throws
            GuardedCall([&] { outcome = entry.invoker(*c, event.argument); });
            if (outcome == Outcome::NotThisType) continue;
            if (outcome == Outcome::Called) {
                // A receiver that throws is counted too, since outcome was preset to Called.
                ++result.receivers;
            } else if (result.problem.empty()) {
                result.problem = "the argument of '" + event.function + "' does not fit " +
                                 std::string(c->TypeName());
            }
            // The first entry that accepts the type settles it, even on a bad argument. If a base
            // type was registered before a derived one, a derived component gets the base's
            // operation.
            break;  // one call per component
        }
    }
    return result;
}

}  // namespace engine
