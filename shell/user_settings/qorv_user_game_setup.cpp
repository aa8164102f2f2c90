/*
 * Restores and changes one setting, with both going through SetState.
 */
#include "shell/user_settings/qorv_user_game_setup.h"

#include "engine/base/log.h"
#include "engine/save/persistent_data.h"

namespace Qorv::QorvCore {

void QorvUserGameSetup::SetState(bool value) {
    state = value;
    if (Id.empty())
        engine::Log::Error("QorvUserGameSetup: the setup \"" + Name +
                           "\" has no Id, so its state is not saved");
    else
        engine::PersistentData::SaveStore().SetBool(Id, value);
    engine::Log::Info(Name + " set state " + (value ? "True" : "False"));
    // Raised last, so a listener reading state finds the new value.
    StateChange.Raise(value);
}

void QorvUserGameSetup::InitSetup() {
    // With nothing saved under Id, the setup turns on and that true is written.
    SetState(engine::PersistentData::SaveStore().GetBool(Id, true));
}

}  // namespace Qorv::QorvCore
