#pragma once
// One designer on/off user setting ("setup"): a save key, a display name and a change event.
// Setups live in the "QorvUserGameSettings" asset (qorv_user_game_settings_so.h), so every holder
// of the asset sees the same values.
//
// - State(): the current value; false until restored at start.
// - SetState(value), in this order: stores the value; saves it as a bool under Id in the save
//   store (engine::PersistentData::SaveStore()); writes "<Name> set state True|False" to the
//   engine log; raises StateChange(value). A setup without an Id keeps its value in memory only
//   and says so in one error line instead of saving under an empty key.
// - InitSetup(): SetState(saved bool under Id, true when absent), so a restore writes the key and
//   raises StateChange once. Setups sharing an Id share one saved value.
// Main thread only.
#include <string>

#include "core/base/qorv_event_handles.h"
#include "engine/data/fields.h"

namespace Qorv::QorvCore {

class QorvUserGameSetup {
public:
    std::string Id;
    std::string Name;
    bool state = false;
    QorvEventHandleBool StateChange;

    bool State() const { return state; }
    void SetState(bool value);
    void InitSetup();

    RW_FIELDS(QorvUserGameSetup, Id, Name, state, StateChange)
};

}  // namespace Qorv::QorvCore
