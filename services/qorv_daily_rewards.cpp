/*
 * Keeps the last reward day taken and its time, and hands out the assets of the following day once
 * the interval has passed. The saved pair is read at creation and on each resume; that load may
 * start a new cycle and then refreshes which assets can be taken. A grant moves the day on in
 * memory, runs the matching assets, saves the pair and tells the listeners. Without a settings
 * asset, loading, granting and binding reward components return early, while listeners can still
 * register.
 */
#include "services/qorv_daily_rewards.h"

#include <algorithm>
#include <string>

#include "core/base/qorv_log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/save/persistent_data.h"
#include "engine/save/save_time.h"
#include "services/qorv_daily_reward_involved.h"
#include "services/qorv_daily_reward_so.h"
#include "services/qorv_daily_rewards_involved.h"

using Qorv::QorvCore::Scripts::Log::QorvLog;

void QorvDailyRewards::RegisterAtStartup() {
    Log("RegisterAtStartup");
}

void QorvDailyRewards::Log(std::string_view message) {
    QorvLog::Log(SystemName, message);
}

void QorvDailyRewards::LogError(std::string_view message) {
    QorvLog::LogError(SystemName, message);
}

QorvDailyRewards::DateTime QorvDailyRewards::Now() {
    // Kept as the store keeps it, so a value reads the same before and after a restart.
    return engine::ToSaveTime(engine::Time::LocalNow());
}

void QorvDailyRewards::OnCreated() {
    QorvSingleton::OnCreated();
    // Set before the asset check, so with no settings the time to the next reward counts from
    // creation and not from the clock's epoch.
    _lastRewardDateTime = Now();
    _settingsSo = engine::Resources::Load<QorvDailyRewardsSettingsSo>(kSettingsName);
    if (!_settingsSo) {
        LogError("ZvGameSettings Not Loaded == null");
        // No later call retries the load, so the service stays without settings for its whole
        // life.
        return;
    }
    LoadRewardsState();
}

void QorvDailyRewards::OnAppPause(bool pauseStatus) {
    QorvSingleton::OnAppPause(pauseStatus);
    if (!pauseStatus) LoadRewardsState();
}

void QorvDailyRewards::LoadRewardsState() {
    QorvDailyRewardsSettingsSo* settings = _settingsSo.get();
    if (!settings) return;
    engine::SaveStore& store = engine::PersistentData::SaveStore();
    _lastRewardDateTime = store.GetDateTime(kLastRewardKey, Now());
    _lastRewardedDay = store.GetInt(kRewardDayKey, 0);
    // A stored -3 would otherwise make -2 the next day, which no asset counted from 1 can match.
    if (_lastRewardedDay < 0) {
        LogError("Stored reward day " + std::to_string(_lastRewardedDay) +
                 " is invalid, rewards start again from day 1");
        _lastRewardedDay = 0;
    }
    _rewardsCount = static_cast<int32_t>(settings->rewards.size());
    // With assets for days 1 to 7 and 7 stored, a load 30 hours later sets the day to 0 and opens
    // day 1. A resume before that grant reads 7 again and resets again, with the same result.
    if (HasRewards() && AllRewardsReceived()) ResetRewards();
    UpdateCanReceive();
}

bool QorvDailyRewards::HasRewards() const {
    // The time defaults to now when none is stored, so without this line a new player would wait
    // 24 hours.
    if (_lastRewardedDay == 0) return true;
    return Now() - _lastRewardDateTime >= kRewardInterval;
}

QorvDailyRewards::TimeSpan QorvDailyRewards::TimeToNextReward() const {
    return std::chrono::duration_cast<TimeSpan>(_lastRewardDateTime + kRewardInterval - Now());
}

bool QorvDailyRewards::AllRewardsReceived() const {
    return _lastRewardedDay >= _rewardsCount;
}

void QorvDailyRewards::ResetRewards() {
    _lastRewardedDay = 0;
    _lastRewardDateTime = Now();
    // A new cycle: without this every asset would still count as received from the last one and
    // the cycle would grant nothing.
    if (QorvDailyRewardsSettingsSo* settings = _settingsSo.get())
        for (const auto& reward : settings->rewards)
            if (reward && reward->Received()) reward->Reset();
}

void QorvDailyRewards::UpdateCanReceive() {
    QorvDailyRewardsSettingsSo* settings = _settingsSo.get();
    if (!settings) return;
    // Asked once, so every asset is judged by the same moment. If day 2 was the last, only day 3
    // assets can become true and the rest are set to false.
    const bool available = HasRewards();
    for (const auto& reward : settings->rewards)
        if (reward) reward->SetCanReceive(available && reward->day == _lastRewardedDay + 1);
}

void QorvDailyRewards::GiveReward(int32_t day) {
    QorvDailyRewardsSettingsSo* settings = _settingsSo.get();
    if (!settings) return;
    if (!HasRewards()) return;
    if (day != _lastRewardedDay + 1) {
        LogError("Reward not available " + std::to_string(day) + "!");
        return;
    }
    // Day and time change before any reward code runs, so a nested call from a reward finds
    // nothing available and returns.
    _lastRewardedDay = day;
    _lastRewardDateTime = Now();
    // Before the grant, so the UI drawn from it already shows the day as taken.
    UpdateCanReceive();
    // A copy: a reward's own code may edit the list.
    const std::vector<engine::Ref<QorvDailyRewardSo>> rewards = settings->rewards;
    // Received() reads each asset's own flag in memory, so two assets of one day are both granted
    // although they share a save key.
    for (const auto& ref : rewards) {
        QorvDailyRewardSo* reward = ref.get();
        if (!reward || reward->Received() || reward->day != day) continue;
        // A throwing reward must not leave the day unsaved and the listeners untold.
        engine::GuardedCall([reward] { reward->GetReward(); });
    }
    engine::SaveStore& store = engine::PersistentData::SaveStore();
    store.SetInt(kRewardDayKey, _lastRewardedDay);
    store.SetDateTime(kLastRewardKey, _lastRewardDateTime);
    OnChanged();
}

void QorvDailyRewards::OnChanged() {
    // Callbacks may register or unregister during the round. The copy keeps the loop valid: a
    // listener added now is first told next time.
    const std::vector<engine::Ref<QorvDailyRewardsInvolved>> told = _involveds;
    for (const auto& ref : told) {
        QorvDailyRewardsInvolved* involved = ref.get();
        if (!involved) continue;
        engine::GuardedCall([involved] { involved->OnDailyRewardsChanged(); });
    }
    std::erase_if(_involveds, [](const engine::Ref<QorvDailyRewardsInvolved>& r) { return !r; });
}

void QorvDailyRewards::Register(QorvDailyRewardInvolved& involved) {
    QorvDailyRewardsSettingsSo* settings = _settingsSo.get();
    if (!settings) return;
    // Cleared once before the loop, so a component whose day has no asset stays cleared.
    involved.Clear();
    const std::vector<engine::Ref<QorvDailyRewardSo>> rewards = settings->rewards;
    for (const auto& ref : rewards)
        if (QorvDailyRewardSo* reward = ref.get(); reward && reward->day == involved.day)
            reward->Register(involved);
}

// Assets are found by the component's present day, so that day must not change between registering
// and unregistering, or the earlier asset keeps its handle.
void QorvDailyRewards::UnRegister(QorvDailyRewardInvolved& involved) {
    QorvDailyRewardsSettingsSo* settings = _settingsSo.get();
    if (!settings) return;
    for (const auto& ref : settings->rewards)
        if (QorvDailyRewardSo* reward = ref.get(); reward && reward->day == involved.day)
            reward->UnRegister(involved);
}

void QorvDailyRewards::Register(QorvDailyRewardsInvolved& involved) {
    std::erase_if(_involveds, [](const engine::Ref<QorvDailyRewardsInvolved>& r) { return !r; });
    engine::Ref<QorvDailyRewardsInvolved> ref(&involved);
    if (std::find(_involveds.begin(), _involveds.end(), ref) == _involveds.end())
        _involveds.push_back(ref);
}

void QorvDailyRewards::UnRegister(QorvDailyRewardsInvolved& involved) {
    std::erase(_involveds, engine::Ref<QorvDailyRewardsInvolved>(&involved));
}
