/*
 * Keeps the built-part ids in memory and in the save store, and gives access to the level's
 * joystick, stock and player through handles that Init fills. AddIdObject and ClearSaveIDs write
 * the list out at once, while LoadSave only reads it.
 */
#include "game/player_data.h"

#include <algorithm>
#include <unordered_set>

#include "engine/save/persistent_data.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

void PlayerData::Init(JoystickVirtual* joystick, Storage* storage, engine::Transform* player) {
    joystick_ = joystick;
    storage_ = storage;
    player_ = player != nullptr ? &player->gameObject() : nullptr;
}

engine::Transform* PlayerData::player() const {
    engine::Object* player = player_.get();
    return player != nullptr ? &player->transform() : nullptr;
}

bool PlayerData::IsMove() const {
    const JoystickVirtual* joystick = joystick_.get();
    return joystick != nullptr && joystick->IsTouch();
}

void PlayerData::LoadSave() {
    const std::vector<std::string> saved =
        engine::PersistentData::SaveStore().GetStringList(kIdsSaveKey, {});
    // The set starts empty and covers the saved list alone: with "a" in memory and "a", "b", "b"
    // saved, the result is "a", "a", "b".
    std::unordered_set<std::string> seen;
    for (const std::string& id : saved)
        if (seen.insert(id).second) _IDsObject.push_back(id);
}

bool PlayerData::HasId(const std::string& id) const {
    return std::find(_IDsObject.begin(), _IDsObject.end(), id) != _IDsObject.end();
}

void PlayerData::AddIdObject(const std::string& id) {
    if (HasId(id)) return;
    // Without a stock this step is skipped and the id is still saved.
    if (const Storage* stock = storage_.get()) stock->SaveRestored();
    _IDsObject.push_back(id);
    engine::PersistentData::SaveStore().SetStringList(kIdsSaveKey, _IDsObject);
}

void PlayerData::ClearSaveIDs() {
    _IDsObject.clear();
    engine::PersistentData::SaveStore().SetStringList(kIdsSaveKey, {});
}

void PlayerData::EndLevel() {
    if (LevelResult.HasHandlers()) LevelResult.Raise();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
