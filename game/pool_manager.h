#pragma once
// The level's object pool: scene objects that appear again and again (pickups, effects, the
// player, markers) are taken from and returned to lists keyed by object name, instead of being
// created and destroyed each time.
//
// - GetPool(template, position[, rotation]): the key is the template's object name; its list is
//   made on first use. An empty list instantiates a top-level copy of the template (in the scene
//   new objects go to) at `position` with the rotation (default: the template's current world
//   rotation) and names it exactly the key. Otherwise the front object is taken: it is activated
//   first (its activation calls see its old placement), then turned, then moved, then removed
//   from the list. Objects destroyed while pooled are skipped and dropped. Finally the first
//   IPool component of the object, if any, gets OnSpawn(). Returns the object, or none when
//   OnSpawn (or an activation call) destroyed it.
// - SetPool(target): puts `target` at the front of the list of its name (most recently
//   returned is reused first), tells its first IPool component OnDespawn(), then deactivates it.
//   An object already in its list is not added twice: it is only deactivated (with OnDespawn)
//   if something activated it meanwhile.
// - ClearPool(): forgets every list. Pooled objects are not touched; they end with their scene.
//   The game clears between levels, once the old level scene is gone.
//
// Errors go to the caller: a none template or target throws std::invalid_argument; SetPool of an
// object whose name has no list (never pooled, or returned after ClearPool) throws
// std::out_of_range and changes nothing. Two distinct live templates sharing one name share one
// list (the key is the name); the first such request per list logs a warning.
//
// The lists hold generation-checked handles and never destroy anything. They live in the current
// world. Main thread only; nothing is locked.
#include <cstddef>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Core {

class PoolManager {
public:
    PoolManager() = delete;

    static engine::Object* GetPool(const engine::Object* prefab, const glm::vec3& position);
    static engine::Object* GetPool(const engine::Object* prefab, const glm::vec3& position,
                                   const glm::quat& rotation);
    static void SetPool(engine::Object* target);
    static void ClearPool();

    // Whether a list exists for `name`, and how many live objects wait in it.
    static bool HasPool(std::string_view name);
    static size_t PooledCount(std::string_view name);
};

}  // namespace Qorv_Rillwright::Scripts::Core
