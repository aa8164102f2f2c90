#pragma once
// The level blackboard: one shared settings asset ("type": "PlayerData") that every level object
// needing the player refers to. Its state (the id list, the three references, the LevelResult
// subscribers) belongs to the asset, so it outlives a level scene.
//
// - Init(joystick, storage, player): the player's set-up stores its joystick, its stock and its
//   own transform. They are weak handles: once the level that owns them is gone they read none
//   until the next level's set-up overwrites them.
// - IsMove(): a finger is on the joystick (whatever the stick offset); false without a joystick.
// - The built-part ids of the current level, saved in the save store under "ID_objects" (a string
//   list) the moment each one is added:
//   - IDs(): a copy, in the order they were added.
//   - LoadSave(): appends the saved list, with repeats dropped (first of each kept). Ids already
//     in memory stay, and a loaded id equal to one of them is appended again.
//   - HasId(id): whether the id is in the list (no copy is made).
//   - AddIdObject(id): an id already present changes and saves nothing; a new one is appended and
//     the whole list saved, right after the carried stock (Storage::SaveRestored), so the saved
//     stock never lags behind the saved parts.
//   - ClearSaveIDs(): empties the list and saves the empty list.
// - EndLevel(): raises LevelResult (designer-bound; the final pipe's sequence calls it).
// Main thread only.
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "game/joystick_virtual.h"
#include "game/storage.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

class PlayerData : public engine::Asset {
    RW_ASSET_TYPE("PlayerData")

    static constexpr char kIdsSaveKey[] = "ID_objects";

    using JoystickVirtual = Core::JoystickVirtual::JoystickVirtual;

    void Init(JoystickVirtual* joystick, Storage* storage, engine::Transform* player);

    JoystickVirtual* joystickVirtual() const { return joystick_.get(); }
    Storage* storage() const { return storage_.get(); }
    engine::Transform* player() const;

    bool IsMove() const;
    std::vector<std::string> IDs() const { return _IDsObject; }
    bool HasId(const std::string& id) const;
    void LoadSave();
    void AddIdObject(const std::string& id);
    void ClearSaveIDs();
    void EndLevel();

    engine::Event<> LevelResult;

private:
    std::vector<std::string> _IDsObject;
    engine::Ref<JoystickVirtual> joystick_;
    engine::Ref<Storage> storage_;
    // The object holding the player component (a transform has no handle of its own).
    engine::Ref<engine::Object> player_;

public:
    RW_FIELDS(PlayerData, _IDsObject)
    RW_BINDABLE(PlayerData, EndLevel)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
