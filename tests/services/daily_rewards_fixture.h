#pragma once
// A fresh run for the daily-rewards tests: private content and persistent data folders, a
// scripted wall clock, the daily-rewards types and a test reward type ("TestDailyReward") that
// records each grant.
#include <chrono>
#include <string>
#include <vector>

#include "engine/data/field_asset.h"
#include "engine/save/save_store.h"
#include "services/qorv_daily_reward_involved.h"
#include "services/qorv_daily_reward_so.h"
#include "services/qorv_daily_rewards.h"
#include "services/qorv_daily_rewards_involved.h"
#include "tests/support/content_folder.h"
#include "tests/support/data_folder_test.h"

namespace rewardstest {

// Names of the assets granted, in grant order (per test).
std::vector<std::string>& Grants();

class TestDailyReward : public QorvDailyRewardSo {
    RW_ASSET_TYPE("TestDailyReward")
    void GetReward() override {
        QorvDailyRewardSo::GetReward();
        Grants().push_back(name());
    }
    RW_FIELDS_BASE(TestDailyReward, QorvDailyRewardSo)
};

// A reward component recording its UI calls.
class RecordingRewardView : public QorvDailyRewardInvolved {
    RW_COMPONENT("Tests.RecordingRewardView")
    int updates = 0;
    int clears = 0;
    bool throw_on_update = false;
    void OnUpdateUi() override {
        ++updates;
        if (throw_on_update) throw std::runtime_error("view broke");
    }
    void Clear() override { ++clears; }
};

class RecordingListener : public QorvDailyRewardsInvolved {
    RW_COMPONENT("Tests.RecordingListener")
    int enabled_calls = 0;
    int disabled_calls = 0;
    int changes = 0;
    void OnEnabled() override { ++enabled_calls; }
    void OnDisabled() override { ++disabled_calls; }
    void OnDailyRewardsChanged() override { ++changes; }
};

using Clock = std::chrono::system_clock;

class DailyRewardsTest : public rwtest::DataFolderTest {
protected:
    DailyRewardsTest() : DataFolderTest("rw-rewards") {}

    void SetUp() override;
    void TearDown() override;

    // Writes <content>/assets/<name>.json.
    void WriteAsset(const std::string& name, const std::string& text);
    // A "TestDailyReward" asset of `day`.
    void WriteReward(const std::string& name, int day);
    // The settings asset listing `rewards` by name.
    void WriteSettings(const std::vector<std::string>& rewards);
    // Days 1..n, one asset each ("Day1", ...), listed in order.
    void WriteCycle(int n);

    QorvDailyRewards& Service();
    QorvDailyRewardSo& Reward(const std::string& name);
    engine::SaveStore& Store();
    // Lets `hours` of wall-clock time pass.
    void Advance(std::chrono::hours hours) { now_ += hours; }
    // Background then foreground: the resume reloads the state.
    void Resume();
    size_t ErrorLinesEqualTo(const std::string& text) const;

    static std::string Error(const std::string& message) {
        return "<color=red>[QorvDailyRewards] " + message + "</color>";
    }

    rwtest::ContentFolder content_{"rw-rewards-content"};
    Clock::time_point now_;
};

}  // namespace rewardstest
