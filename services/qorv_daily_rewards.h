#pragma once
// The daily-rewards service: one reward day per new reward day along the reward assets of the
// settings asset "QorvDailyRewardsSettings". Nothing creates it but its singleton Instance (a
// reward component's GiveReward is the module's only caller).
//
// State (save store, engine::PersistentData::SaveStore()):
//   "qorv.daily_rewards.reward_day"   int, the last reward day taken (0 before the first)
//   "qorv.daily_rewards.last_reward"  date-time, when it was taken (absent: now)
// and each asset's received flag (qorv_daily_reward_so.h). Dates are the local wall clock,
// engine::Time::LocalNow(), kept to the microsecond like the store keeps them.
//
// Rules:
// - A reward is available (HasRewards) before the first one, and otherwise once 24 hours have
//   passed since the last one, so TimeToNextReward() <= 0 exactly when the next day is open. A
//   clock set back before the last reward keeps rewards closed until 24 h after it.
// - GiveReward(day) takes the next day only (last + 1): it records the day and the time, grants
//   every asset of that day not yet received (in list order), saves day and time and tells the
//   listeners. Another day writes "Reward not available <day>!"; a call while no reward is
//   available is ignored without a line. Component and listener callbacks that throw are logged
//   and never stop a grant half-way.
// - After the last listed day, the first state load with a reward available starts a new cycle
//   in memory (day 0, time now; the stored day keeps its value until the next reward) and clears
//   every asset's received flag, so the new cycle grants again.
// - The state is loaded at creation and at every resume (OnAppPause(false)); each load sets the
//   assets' CanReceive, and so does every grant.
// - A missing settings asset (or one of another type) is one error line at creation; the service
//   then holds no rewards and every operation on the list does nothing.
// Main thread only.
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/qorv_singleton.h"
#include "engine/base/handle.h"
#include "services/qorv_daily_rewards_settings_so.h"

class QorvDailyRewardInvolved;
class QorvDailyRewardsInvolved;

class QorvDailyRewards : public Qorv::QorvCore::Scripts::Patterns::QorvSingleton<QorvDailyRewards> {
    RW_COMPONENT("QorvDailyRewards")
public:
    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::microseconds;

    static constexpr std::string_view SystemName = "QorvDailyRewards";
    static constexpr std::string_view kSettingsName = "QorvDailyRewardsSettings";
    static constexpr std::string_view kRewardDayKey = "qorv.daily_rewards.reward_day";
    static constexpr std::string_view kLastRewardKey = "qorv.daily_rewards.last_reward";
    static constexpr std::chrono::hours kRewardInterval{24};

    // The start-up hook: a silent line with the stage's name, nothing else.
    static void RegisterAtStartup();

    bool HasRewards() const;
    // (last reward + 24 h) - now; negative once that moment has passed.
    TimeSpan TimeToNextReward() const;
    void GiveReward(int32_t day);

    // Binds the component to every asset of its day (Clear first); the last of them stays its
    // reward asset.
    void Register(QorvDailyRewardInvolved& involved);
    void UnRegister(QorvDailyRewardInvolved& involved);
    // Listeners are kept once each, in registration order, by weak handle.
    void Register(QorvDailyRewardsInvolved& involved);
    void UnRegister(QorvDailyRewardsInvolved& involved);

    // Views of the state.
    QorvDailyRewardsSettingsSo* settings() const { return _settingsSo.get(); }
    int32_t lastRewardedDay() const { return _lastRewardedDay; }
    int32_t rewardsCount() const { return _rewardsCount; }

    static void Log(std::string_view message);
    static void LogError(std::string_view message);

protected:
    void OnCreated() override;
    void OnAppPause(bool pauseStatus) override;

private:
    static DateTime Now();
    void LoadRewardsState();
    bool AllRewardsReceived() const;
    void ResetRewards();
    void OnChanged();
    void UpdateCanReceive();

    engine::Ref<QorvDailyRewardsSettingsSo> _settingsSo;
    std::vector<engine::Ref<QorvDailyRewardsInvolved>> _involveds;
    DateTime _lastRewardDateTime{};
    int32_t _lastRewardedDay = 0;
    int32_t _rewardsCount = 0;
};
