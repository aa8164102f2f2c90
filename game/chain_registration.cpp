/*
 * Makes the component types of this group known to the engine by name, and some of them also to
 * the bindable operations, through one function.
 */
#include "game/chain_registration.h"

#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "game/final_pipe.h"
#include "game/part_structure.h"
#include "game/uuid.h"
#include "game/village.h"
#include "game/water_tower.h"
#include "game/zone_trigger.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

// A new type needs a line in the first group; the second group holds just ZoneTrigger,
// PartStructure and Village.
void RegisterChainTypes() {
    engine::ComponentTypes::Register<ZoneTrigger>("ZoneTrigger");
    engine::ComponentTypes::Register<UUID>("UUID");
    engine::ComponentTypes::Register<PartStructure>("PartStructure");
    engine::ComponentTypes::Register<WaterTower>("WaterTower");
    engine::ComponentTypes::Register<FinalPipe>("FinalPipe");
    engine::ComponentTypes::Register<Village>("Village");

    engine::BindableOps::Register<ZoneTrigger>();
    engine::BindableOps::Register<PartStructure>();
    engine::BindableOps::Register<Village>();
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
