/*
 * Enters two component types in the engine's component table, which must happen before designer
 * data refers to them.
 */
#include "services/remote_config_and_review_registration.h"

#include "engine/data/component_types.h"
#include "services/qorv_app_review_google_play.h"
#include "services/remote_config_controller.h"

void RegisterRemoteConfigAndReviewTypes() {
    engine::ComponentTypes::Register<RemoteConfigController>();
    engine::ComponentTypes::Register<QorvAppReviewGooglePlay>();
}
