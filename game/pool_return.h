#pragma once
// Handing an object that returns itself (a pickup, an effect) back to the pool without failing.
//
// ReturnToPool(object, who): PoolManager::SetPool(object). An object whose name has no pool list
// (it never came from the pool, or the pools were cleared while it was out) cannot go back: it
// is deactivated instead, with one error line naming `who` and the object, so nothing fails and
// it never acts again. Returns whether the pool took it.
#include <string_view>

#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Core {

bool ReturnToPool(engine::Object& object, std::string_view who);

}  // namespace Qorv_Rillwright::Scripts::Core
