#pragma once
// Adopts the publisher SDK's main object into the framework: once the loader has passed its
// analytics step (whether or not analytics are enabled), the action gets the SDK's component
// through its find-or-create accessor, marks its object persistent across scene loads and moves
// it under the persistent root "[Qorv] Singletons", keeping its world placement (with no root,
// the object stays at the top level, still persistent). It sends no analytics and does not
// initialise the SDK. An SDK error reaches the loader's per-action guard.
#include <functional>

#include "engine/base/world.h"

class QorvDravService {
public:
    QorvDravService() = default;

    // Appends the cached action to the loader's after-analytics list.
    static void RegisterAtStartup();
    // The action.
    static void AdoptPublisherSdk();
};

// The start-up table entry whose first stage runs QorvDravService::RegisterAtStartup.
engine::StartupModule QorvDravServiceStartupModule();
