#include "engine/anim/animation_events.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/nested_buffers.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    AnimationEvents::Invoker invoker;
};
// A function's entries are replaced whole on registration, so a dispatch holds the list it
// started with even when a receiver registers.
using Entries = std::shared_ptr<const std::vector<Entry>>;

std::unordered_map<std::string, Entries>& Registry() {
    static std::unordered_map<std::string, Entries> registry;
    return registry;
}

// Handles of the receivers of the dispatches under way, kept from dispatch to dispatch; a
// receiver may make another animator fire, which takes the next level.
NestedBuffers<std::vector<Ref<Component>>>& ReceiverLists() {
    static NestedBuffers<std::vector<Ref<Component>>> lists;
    return lists;
}

}  // namespace

void AnimationEvents::Register(std::string function, std::type_index type, Invoker invoker) {
    Entries& entries = Registry()[std::move(function)];
    auto next = entries ? std::make_shared<std::vector<Entry>>(*entries)
                        : std::make_shared<std::vector<Entry>>();
    entries = next;
    for (Entry& e : *next) {
        if (e.type == type) {
            e.invoker = std::move(invoker);
            return;
        }
    }
    next->push_back({type, std::move(invoker)});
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
    if (found == Registry().end()) return result;
    // Receivers may add or remove components, or register: walk a snapshot of handles and the
    // entries as they stood.
    const Entries entries = found->second;
    auto receivers = ReceiverLists().Take();
    std::vector<Ref<Component>>& components = receivers.get();
    components.clear();
    for (const auto& c : object.components())
        if (c->IsAlive()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
        for (const Entry& entry : *entries) {
            Component* c = ref.get();
            if (!c) break;
            Outcome outcome = Outcome::Called;  // stays so when the operation throws
            Guarded([&] { outcome = entry.invoker(*c, event.argument); });
            if (outcome == Outcome::NotThisType) continue;
            if (outcome == Outcome::Called) {
                ++result.receivers;
            } else if (result.problem.empty()) {
                result.problem = "the argument of '" + event.function + "' does not fit " +
                                 std::string(c->TypeName());
            }
            break;  // one call per component
        }
    }
    return result;
}

}  // namespace engine
