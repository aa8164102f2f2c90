/*
 * Turns the std::out_of_range that SetPool throws for a missing list into a log line and a
 * deactivation; std::invalid_argument, thrown for an object no longer alive, still reaches the
 * caller.
 */
#include "game/pool_return.h"

#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "game/pool_manager.h"

namespace Qorv_Rillwright::Scripts::Core {

bool ReturnToPool(engine::Object& object, std::string_view who) {
    try {
        PoolManager::SetPool(&object);
        return true;
    } catch (const std::out_of_range&) {
        engine::Log::Error(std::string(who) + ": \"" + object.name() +
                           "\" has no pool to go back to; deactivating it");
        // SetPool looks for the list before it calls the IPool listener, so a missing list means
        // OnDespawn has not run.
        object.SetActive(false);
        return false;
    }
}

}  // namespace Qorv_Rillwright::Scripts::Core
