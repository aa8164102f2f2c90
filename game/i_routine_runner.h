#pragma once
// Runs a frame-stepped routine on a component (the worker runs its building routine on itself).
#include "engine/async/routine.h"

namespace Qorv_Rillwright::Scripts::Core::Interface {

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    // Starts `routine` (its first step runs inside the call) and returns its handle.
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Core::Interface
