/*
 * Gives true with odds (chance - 1) in (options - 1).
 */
#include "game/extension.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

bool Extension::RandomBool(int chance, int options, engine::Random& random) {
    return random.Range(1, options) < chance;
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
