#pragma once
// Small game helpers.
// - AddComponent<T>(object, toAdd): adds a new T to `object` and returns GetCopyOf of it from
//   `toAdd` (see extension_component.h; none when the state cannot be copied, though the new
//   component stays on the object; a none `toAdd` throws std::invalid_argument, adding nothing).
// - RandomBool(chance, options): true when a random int in [1, options) is below `chance`, so
//   chance 1 is never true and chance == options (>= 2) always is. Drawn from `random` (the
//   game's default source unless given).
#include <stdexcept>

#include "engine/base/object.h"
#include "engine/math/random.h"
#include "game/extension_component.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class Extension {
public:
    Extension() = delete;

    template <class T>
    static T* AddComponent(engine::Object& object, const T* toAdd) {
        if (!toAdd) throw std::invalid_argument("Extension.AddComponent: nothing to copy");
        return ExtensionComponent::GetCopyOf<T>(object.AddComponent<T>(), toAdd);
    }

    static bool RandomBool(int chance, int options,
                           engine::Random& random = engine::Random::Default());
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
