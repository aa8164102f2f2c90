#pragma once
// Registers the worker, the resource nodes, the pickups and the animated props for designer
// data: the components (under their full and short names), the settings asset type
// "ResourceNodeData", the animation event "HitLogicEvent" (Player::HitLogicEvent), the
// animator-state behaviour AnimatorStateReporter and the props' bindable operations. Called once
// from the start-up table; registering again replaces the entries.
namespace Qorv_Rillwright::Scripts::Logic::Players {

void RegisterWorkerTypes();

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
