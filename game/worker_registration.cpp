/*
 * Fills the engine's registries so that names found in designer data lead to C++ types, handlers
 * and operations. One function makes all the entries, keeps no state and returns nothing. The
 * strings are a contract with the data: a name changed only here no longer matches what the data
 * uses.
 */
#include "game/worker_registration.h"

#include "engine/anim/anim_state_behaviour.h"
#include "engine/anim/animation_events.h"
#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "game/animation_object.h"
#include "game/animator_state_reporter.h"
#include "game/fall_resource.h"
#include "game/instrument.h"
#include "game/player.h"
#include "game/player_animator.h"
#include "game/resource.h"
#include "game/resource_node.h"
#include "game/resource_node_data.h"
#include "game/resource_node_spawner.h"
#include "game/spline_object_placement.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

void RegisterWorkerTypes() {
    using Animations::AnimatorStateReporter;
    using InteractionObjects::AnimationObject;
    using InteractionObjects::FallResource;

    engine::ComponentTypes::Register<Player>("Player");
    engine::ComponentTypes::Register<PlayerAnimator>("PlayerAnimator");
    engine::ComponentTypes::Register<Instruments::Instrument>("Instrument");
    engine::ComponentTypes::Register<Instruments::InstrumentView>("InstrumentView");
    engine::ComponentTypes::Register<ResourceNodes::ResourceNode>("ResourceNode");
    engine::ComponentTypes::Register<ResourceNodes::ResourceNodeSpawner>("ResourceNodeSpawner");
    engine::ComponentTypes::Register<ResourceNodes::Resource>("Resource");
    engine::ComponentTypes::Register<AnimationObject>("AnimationObject");
    engine::ComponentTypes::Register<FallResource>("FallResource");
    engine::ComponentTypes::Register<SplineObjectPlacement>("SplineObjectPlacement");
    engine::RegisterFieldAssetType<ResourceNodes::ResourceNodeData>();

    // Renaming the method leaves this string as it is, so the event keeps working under the name
    // the animations use.
    engine::AnimationEvents::Register<Player>("HitLogicEvent", &Player::HitLogicEvent);
    // The behaviour is entered twice because data may name it by either constant.
    engine::AnimStateBehaviours::Register<AnimatorStateReporter>(AnimatorStateReporter::kTypeName);
    engine::AnimStateBehaviours::Register<AnimatorStateReporter>(AnimatorStateReporter::kShortName);

    // These two types also appear in the component list: that entry lets data place them, this one
    // lets data call their operations.
    engine::BindableOps::Register<AnimationObject>();
    engine::BindableOps::Register<FallResource>();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
