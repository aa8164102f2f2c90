/*
 * Supplies a loading step that has no work of its own.
 */
#include "shell/loading_steps/load_packet_bundle.h"

#include "engine/async/task_scheduler.h"

namespace Qorv::QorvCore {

engine::Task<void> LoadPacketBundle::Load() {
    return engine::Tasks::Completed();
}

}  // namespace Qorv::QorvCore
