/*
 * Makes the daily-rewards types known to the engine, so that designer data can name them and bind
 * to their operations, and fills in the module's start-up entry.
 */
#include "services/qorv_daily_rewards_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "services/qorv_daily_reward_involved.h"
#include "services/qorv_daily_reward_so.h"
#include "services/qorv_daily_rewards.h"
#include "services/qorv_daily_rewards_settings_so.h"

void RegisterDailyRewardsTypes() {
    engine::RegisterFieldAssetType<QorvDailyRewardsSettingsSo>();
    engine::ComponentTypes::Register<QorvDailyRewards>();
    engine::ComponentTypes::Register<QorvDailyRewardInvolved>();
    engine::BindableOps::Register<QorvDailyRewardInvolved>();
    // Reset is put into the table by hand here, whereas the component's registration above passes
    // no table function.
    engine::BindableOps::Register<QorvDailyRewardSo>(
        [](engine::BindableTable<QorvDailyRewardSo>& table) {
            table.Add("Reset", &QorvDailyRewardSo::Reset);
        });
}

engine::StartupModule QorvDailyRewardsStartupModule() {
    engine::StartupModule module;
    module.name = "QorvDailyRewards";
    // The other stages keep their StartupModule defaults.
    module.register_at_startup = &QorvDailyRewards::RegisterAtStartup;
    return module;
}
