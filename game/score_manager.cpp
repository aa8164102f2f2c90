/*
 * Looks up HUD bars and texts by index, giving null past the end or for a dead reference.
 */
#include "game/score_manager.h"

namespace Qorv_Rillwright::Scripts {

engine::Object* ScoreManager::Bar(size_t index) const {
    return index < BarResources.size() ? BarResources[index].get() : nullptr;
}

engine::Text* ScoreManager::Text(size_t index) const {
    return index < TextResources.size() ? TextResources[index].get() : nullptr;
}

}  // namespace Qorv_Rillwright::Scripts
