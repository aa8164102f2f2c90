#pragma once
// Daily rewards in the application: RegisterDailyRewardsTypes() registers the settings asset
// type "QorvDailyRewardsSettingsSo", the components "QorvDailyRewards" and
// "QorvDailyRewardInvolved" and the bindable operations (the component's "GiveReward", the
// reward asset's "Reset"). Call it once before designer data is loaded; a game then registers
// its own reward asset types (qorv_daily_reward_so.h) and reward components.
// QorvDailyRewardsStartupModule() is the start-up table entry; its hook only logs.
#include "engine/base/world.h"

void RegisterDailyRewardsTypes();

engine::StartupModule QorvDailyRewardsStartupModule();
