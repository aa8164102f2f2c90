#pragma once
// The enabled actions of the process, in the order they were enabled. The input module asks
// them to process each batch of device changes. Internal to the input area. Main thread only.
#include <cstddef>
#include <memory>

namespace engine {

class InputAction;
class InputModule;

namespace detail {

class ActionRegistry {
public:
    static void Add(const std::shared_ptr<InputAction*>& action);
    static void Remove(const InputAction* action);
    // Every enabled action re-reads its controls; callbacks run from here.
    static void ProcessAll(const InputModule& module);
    static size_t Count();
};

}  // namespace detail
}  // namespace engine
