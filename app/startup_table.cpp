/*
 * Gathers what the subsystems contribute at start-up: one function returns their modules as a
 * list, the other runs their type registrations. The two are independent here: neither calls the
 * other, so a caller that wants both effects has to make both calls. The list is built anew on
 * each call and handed over by value, whereas the registrations return nothing and leave their
 * effect in state kept elsewhere.
 */
#include "app/startup_table.h"

#include "analytics_providers/game_analytics_provider.h"
#include "analytics_providers/qorv_ad_analytics.h"
#include "analytics_providers/qorv_drav_service.h"
#include "analytics_providers/qorv_facebook_analytics_provider.h"
#include "analytics_providers/qorv_retention_detector_startup.h"
#include "game/chain_registration.h"
#include "game/game_loader.h"
#include "game/joystick_virtual.h"
#include "game/level_registration.h"
#include "game/pool_types.h"
#include "game/sound_and_play_area_types.h"
#include "game/stock_registration.h"
#include "game/worker_registration.h"
#include "sdk/analytics_sdk_registration.h"
#include "services/qorv_ads_iron_source.h"
#include "services/qorv_daily_rewards_registration.h"
#include "services/qorv_mobile.h"
#include "services/qorv_platform_stubs_registration.h"
#include "services/remote_config_and_review_registration.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/default_ux/qorv_default_ux.h"
#include "shell/qorv_shell_registration.h"
#include "widgets/qorv_widget_kit_registration.h"

namespace rillwright {

// The position of an entry carries meaning, so a new module belongs in the group whose actions it
// joins, not simply at the end.
std::vector<engine::StartupModule> ApplicationStartupModules() {
    namespace core = Qorv::QorvCore::Scripts::Core;
    // A braced list is evaluated left to right, so the factories are also called in the written
    // order. The vector copies its elements out of that list, which means a module has to stay
    // copyable, along with whatever its hooks capture.
    return {
        core::QorvGameCoreStartupModule(),
        // First-priority actions, in the order they run.
        QorvMobileStartupModule(),
        Qorv_Rillwright::Scripts::GameLoaderStartupModule(),
        core::QorvUiManagerStartupModule(),
        core::QorvUsesGameSettingsStartupModule(),
        Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetectorStartupModule(),
        core::FrameworkSoundManagerStartupModule(),
        // Provider factories, then the after-analytics actions.
        QorvFacebookAnalyticsProviderStartupModule(),
        Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProviderStartupModule(),
        Qorv::QorvAd::Scripts::QorvAdAnalyticsStartupModule(),
        QorvDravServiceStartupModule(),
        // Modules with hooks of their own.
        QorvDefaultUX::Scripts::QorvDefaultUxStartupModule(),
        QorvDailyRewardsStartupModule(),
    };
}

// One call per subsystem, with no result to check.
void RegisterApplicationTypes() {
    sdk::RegisterAnalyticsSdkTypes();
    RegisterRemoteConfigAndReviewTypes();
    Qorv_Rillwright::Scripts::RegisterAdsIronSourceTypes();
    RegisterPlatformStubTypes();
    RegisterDailyRewardsTypes();
    RegisterWidgetKitTypes();
    Qorv_Rillwright::Scripts::Core::RegisterPoolTypes();
    Qorv_Rillwright::Scripts::Core::RegisterSoundAndPlayAreaTypes();
    Qorv_Rillwright::Scripts::Core::JoystickVirtual::RegisterJoystickTypes();
    Qorv_Rillwright::Scripts::Logic::Players::RegisterStockTypes();
    Qorv_Rillwright::Scripts::Logic::Players::RegisterWorkerTypes();
    Qorv_Rillwright::Scripts::InteractionObjects::RegisterChainTypes();
    Qorv_Rillwright::Scripts::RegisterLevelTypes();
}

}  // namespace rillwright
