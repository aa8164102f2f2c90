#pragma once
// The daily-rewards settings asset, loaded by the name "QorvDailyRewardsSettings"
// (content/assets/QorvDailyRewardsSettings.json, {"type": "QorvDailyRewardsSettingsSo",
// "rewards": [<reward asset names>]}). `rewards` lists the reward assets of one cycle; an entry
// whose asset cannot be loaded stays none (one error line from the loader), still counts as a
// day of the cycle, and grants nothing.
#include <vector>

#include "engine/base/handle.h"
#include "engine/data/field_asset.h"
#include "services/qorv_daily_reward_so.h"

class QorvDailyRewardsSettingsSo : public engine::Asset {
    RW_ASSET_TYPE("QorvDailyRewardsSettingsSo")

    std::vector<engine::Ref<QorvDailyRewardSo>> rewards;

    RW_FIELDS(QorvDailyRewardsSettingsSo, rewards)
};
