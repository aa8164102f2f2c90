/*
 * Adds the analytics client's component and the publisher SDK's component to the engine's
 * component type table.
 */
#include "sdk/analytics_sdk_registration.h"

#include "engine/data/component_types.h"
#include "sdk/drav_fjorn_sdk.h"
#include "sdk/game_analytics.h"

namespace sdk {

void RegisterAnalyticsSdkTypes() {
    engine::ComponentTypes::Register<game_analytics::GameAnalyticsComponent>();
    engine::ComponentTypes::Register<DravFjornSdk>();
}

}  // namespace sdk
