#pragma once
// Registers the building chain for designer data: the components ZoneTrigger, UUID,
// PartStructure, WaterTower, FinalPipe and Village (under their full and short names) and the
// bindable operations the sequences call (ZoneTrigger.OffWindow, PartStructure.OpenNextPart,
// Village.OnLightVillage). Called once from the start-up table; registering again replaces the
// entries.
namespace Qorv_Rillwright::Scripts::InteractionObjects {

void RegisterChainTypes();

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
