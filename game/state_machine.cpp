/*
 * Finds a registered state by its class and turns a miss into an exception that names the class.
 */
#include "game/state_machine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Qorv_Rillwright::Scripts::Logic::Players::States {
namespace {

// The demangled name is allocated with malloc, so free has to release it; if demangling fails, the
// raw type name is used.
std::string Readable(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

IExitableState* StateMachine::Lookup(const std::type_info& type) const {
    auto it = _states.find(std::type_index(type));
    if (it == _states.end())
        throw std::out_of_range("StateMachine: the state " + Readable(type) + " was never added");
    return it->second;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
