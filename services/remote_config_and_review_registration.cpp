#include "services/remote_config_and_review_registration.h"

#include "engine/base/log.h"
#include "engine/data/component_types.h"
#include "game/store_review_hook.h"
#include "services/qorv_app_review_google_play.h"
#include "services/remote_config_controller.h"

void RegisterRemoteConfigAndReviewTypes() {
    engine::ComponentTypes::Register<RemoteConfigController>();
    engine::ComponentTypes::Register<QorvAppReviewGooglePlay>();
    Qorv_Rillwright::Scripts::StoreReviewHook::Set([] {
        if (QorvAppReviewGooglePlay* review = QorvAppReviewGooglePlay::Instance()) {
            review->Review();
        } else {
            engine::Log::Error("The store review service has gone; no review is asked for");
        }
    });
}
