/*
 * Builds the content, clock and grant record that the daily-rewards tests run on. SetUp ties the
 * engine's wall clock to a member that tests move by hand, and the Write methods turn names and
 * days into JSON assets, with WriteCycle building a whole cycle from the other two. Service and
 * Reward fetch the live objects and record a failure when one is missing.
 */
#include "tests/services/daily_rewards_fixture.h"

#include "engine/async/task_scheduler.h"
#include "engine/base/time.h"
#include "engine/data/resources.h"
#include "engine/save/persistent_data.h"
#include "services/qorv_daily_rewards_registration.h"

namespace rewardstest {

// The list is shared by the whole process and survives a test, which is why SetUp clears it.
std::vector<std::string>& Grants() {
    static std::vector<std::string> grants;
    return grants;
}

void DailyRewardsTest::SetUp() {
    // A fixed local date well away from any epoch edge, at 23:00.
    now_ = Clock::time_point(std::chrono::sys_days(std::chrono::year(2026) / 3 / 14)) +
           std::chrono::hours(23);
    // The lambda reads now_ on each call, so Advance takes effect at once: two hours on from 23:00
    // is already the next day. It captures the fixture, so TearDown must remove it.
    engine::Time::SetWallClock([this] { return now_; });
    Grants().clear();
    RegisterDailyRewardsTypes();
    engine::RegisterFieldAssetType<TestDailyReward>();
}

void DailyRewardsTest::TearDown() {
    // The world goes first, while the scripted clock is still installed for anything that runs
    // during its destruction.
    world_.reset();
    engine::Time::SetWallClock({});
    engine::Tasks::SetUnobservedExceptionHandler({});
}

void DailyRewardsTest::WriteAsset(const std::string& name, const std::string& text) {
    content_.Write("assets/" + name + ".json", text);
}

void DailyRewardsTest::WriteReward(const std::string& name, int day) {
    WriteAsset(name, R"({"type": "TestDailyReward", "day": )" + std::to_string(day) + "}");
}

void DailyRewardsTest::WriteSettings(const std::vector<std::string>& rewards) {
    // Two names give "Day1", "Day2" with the comma only between them; no names give an empty JSON
    // array.
    std::string list;
    for (const std::string& name : rewards)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    WriteAsset("QorvDailyRewardsSettings",
               R"({"type": "QorvDailyRewardsSettingsSo", "rewards": [)" + list + "]}");
}

void DailyRewardsTest::WriteCycle(int n) {
    std::vector<std::string> names;
    for (int day = 1; day <= n; ++day) {
        names.push_back("Day" + std::to_string(day));
        WriteReward(names.back(), day);
    }
    WriteSettings(names);
}

QorvDailyRewards& DailyRewardsTest::Service() {
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    EXPECT_NE(service, nullptr);
    return *service;
}

QorvDailyRewardSo& DailyRewardsTest::Reward(const std::string& name) {
    auto* reward = engine::Resources::Load<QorvDailyRewardSo>(name);
    EXPECT_NE(reward, nullptr) << name;
    return *reward;
}

engine::SaveStore& DailyRewardsTest::Store() {
    return engine::PersistentData::SaveStore();
}

void DailyRewardsTest::Resume() {
    world().SetPaused(true);
    // The paused state gets a frame of its own before it is lifted.
    Frame();
    world().SetPaused(false);
    Frame();
}

size_t DailyRewardsTest::ErrorLinesEqualTo(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_->Texts(engine::LogLevel::Error))
        n += line == text;
    return n;
}

}  // namespace rewardstest
