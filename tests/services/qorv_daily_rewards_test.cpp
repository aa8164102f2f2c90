/*
 * Checks the rules of the daily reward service: which day may be granted, when, what is saved and
 * who is told. A grant passes only for the day after the last rewarded one and once 24 hours have
 * gone by; it then hands out the assets of that day, stores day and time, and notifies views and
 * listeners. The service keeps its state in memory, loads it at creation and reloads it on resume,
 * so the tests write to the store before calling Service() or call Resume() afterwards. The clock
 * is the fixture's now_, moved by Advance.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/save/save_time.h"
#include "services/qorv_daily_rewards_registration.h"
#include "services/qorv_daily_rewards_settings_so.h"
#include "tests/services/daily_rewards_fixture.h"

namespace rewardstest {
namespace {

using std::chrono::hours;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(DailyRewardsTest, FirstRunGrantsEveryAssetOfDayOneInListOrderAndSaves) {
    WriteReward("DayOneCoins", 1);
    WriteReward("DayOneGems", 1);
    WriteReward("DayTwo", 2);
    // DayTwo sits between the two assets of day 1, so the grant has to pick by day and keep the
    // list order.
    WriteSettings({"DayOneCoins", "DayTwo", "DayOneGems"});
    QorvDailyRewards& service = Service();
    auto* listener = engine::Object::Create("listener")->AddComponent<RecordingListener>();

    // Zero means that no day has been rewarded yet, which makes day 1 the next one.
    EXPECT_EQ(service.lastRewardedDay(), 0);
    EXPECT_TRUE(service.HasRewards());
    EXPECT_TRUE(Reward("DayOneCoins").CanReceive());
    EXPECT_FALSE(Reward("DayTwo").CanReceive());

    service.GiveReward(1);

    EXPECT_THAT(Grants(), ElementsAre("DayOneCoins", "DayOneGems"));
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(Store().GetInt("qorv.daily_rewards.reward_day", -1), 1);
    // The expected time goes through ToSaveTime so that it is compared in the form the store gives
    // back.
    EXPECT_EQ(Store().GetDateTime("qorv.daily_rewards.last_reward", {}), engine::ToSaveTime(now_));
    EXPECT_TRUE(Store().GetBool("qorv.zv.days_reward.day_1.received", false));
    EXPECT_FALSE(Store().Has("qorv.zv.days_reward.day_2.received"));
    EXPECT_EQ(listener->changes, 1);
    EXPECT_FALSE(service.HasRewards());
    EXPECT_FALSE(Reward("DayOneCoins").CanReceive()) << "a grant refreshes CanReceive";
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// One attempt made after day 1 was granted. granted and error_line are separate because a refusal
// can be silent.
struct GiveCase {
    const char* label;
    int hours_later;
    int day;
    bool granted;
    bool error_line;
};

class GiveRewardAfterDayOne : public DailyRewardsTest,
                              public testing::WithParamInterface<GiveCase> {};

TEST_P(GiveRewardAfterDayOne, FollowsTheNextDayAndTwentyFourHourRules) {
    const GiveCase& c = GetParam();
    WriteCycle(3);
    Service().GiveReward(1);
    // Kept so that a refused attempt can be shown to leave the stored time as it was.
    const auto first_time = Store().GetDateTime("qorv.daily_rewards.last_reward", {});
    // Removes the grant of day 1, so the count below belongs to the second attempt.
    Grants().clear();
    log().Clear();

    Advance(hours(c.hours_later));
    Service().GiveReward(c.day);

    EXPECT_EQ(Grants().size(), c.granted ? 1u : 0u);
    EXPECT_EQ(Service().lastRewardedDay(), c.granted ? c.day : 1);
    EXPECT_EQ(Store().GetInt("qorv.daily_rewards.reward_day", -1), c.granted ? c.day : 1);
    // A grant stamps the current time; a refusal must not, or failed tries would keep pushing the
    // next reward away.
    EXPECT_EQ(Store().GetDateTime("qorv.daily_rewards.last_reward", {}),
              c.granted ? engine::ToSaveTime(now_) : first_time);
    EXPECT_EQ(ErrorLinesEqualTo(Error("Reward not available " + std::to_string(c.day) + "!")),
              c.error_line ? 1u : 0u);
    // Also rules out error lines with any other text.
    EXPECT_EQ(log().ErrorCount(), c.error_line ? 1u : 0u);
}

// The limit is inclusive: 23 hours are refused, 24 pass. A week's gap still leads to day 2, so
// missed days do not restart the cycle. The last case asks for the wrong day after 1 hour and logs
// nothing, which shows that the time rule is applied before the day rule that reports an error.
INSTANTIATE_TEST_SUITE_P(Cases, GiveRewardAfterDayOne,
                         testing::Values(GiveCase{"skip_ahead", 24, 3, false, true},
                                         GiveCase{"same_day_again", 24, 1, false, true},
                                         GiveCase{"next_day_too_soon", 1, 2, false, false},
                                         GiveCase{"just_short_of_a_day", 23, 2, false, false},
                                         GiveCase{"a_day_later", 24, 2, true, false},
                                         GiveCase{"a_week_later", 24 * 7, 2, true, false},
                                         GiveCase{"too_soon_and_wrong", 1, 3, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DailyRewardsTest, TimeToNextRewardCountsFromTheLastRewardAndGoesNegative) {
    WriteCycle(2);
    Service().GiveReward(1);
    Advance(hours(10));
    // 24 - 10 = 14 hours remain. After 20 more the total is 30, and 24 - 30 gives -6: the value is
    // not clamped at zero.
    EXPECT_EQ(Service().TimeToNextReward(), hours(14));
    Advance(hours(20));
    EXPECT_EQ(Service().TimeToNextReward(), -hours(6));
}

TEST_F(DailyRewardsTest, ClockSetBackKeepsRewardsClosed) {
    WriteCycle(2);
    Service().GiveReward(1);
    // The last reward now lies 48 hours in the future, so the elapsed time is negative and falls
    // short of 24 hours.
    Advance(hours(-48));
    Resume();
    EXPECT_FALSE(Service().HasRewards());
    Service().GiveReward(2);
    EXPECT_EQ(Service().lastRewardedDay(), 1);
}

TEST_F(DailyRewardsTest, StateLoadsFromTheStoreAndSetsCanReceive) {
    WriteCycle(3);
    Store().SetInt("qorv.daily_rewards.reward_day", 1);
    // 30 hours is past the limit, so day 2 opens. Day 1 is behind and day 3 too far ahead, which
    // leaves one day that can be received.
    Store().SetDateTime("qorv.daily_rewards.last_reward", now_ - hours(30));
    QorvDailyRewards& service = Service();
    EXPECT_EQ(service.lastRewardedDay(), 1);
    EXPECT_EQ(service.rewardsCount(), 3);
    EXPECT_TRUE(service.HasRewards());
    EXPECT_FALSE(Reward("Day1").CanReceive());
    EXPECT_TRUE(Reward("Day2").CanReceive());
    EXPECT_FALSE(Reward("Day3").CanReceive());
}

TEST_F(DailyRewardsTest, ResumeReloadsWhatAnotherWriterStored) {
    WriteCycle(3);
    QorvDailyRewards& service = Service();
    Store().SetInt("qorv.daily_rewards.reward_day", 2);
    Store().SetDateTime("qorv.daily_rewards.last_reward", now_);
    // The service still answers from memory; the values written to the store take effect with the
    // resume.
    EXPECT_EQ(service.lastRewardedDay(), 0);
    Resume();
    EXPECT_EQ(service.lastRewardedDay(), 2);
    EXPECT_FALSE(service.HasRewards());
}

TEST_F(DailyRewardsTest, AfterTheLastDayANewDayStartsAFreshCycleThatGrantsAgain) {
    WriteCycle(2);
    Service().GiveReward(1);
    Advance(hours(24));
    Service().GiveReward(2);
    // The reset needs both a finished cycle, here day 2 of 2, and a full day since the last
    // reward. Resume is what evaluates it.
    Advance(hours(24));
    Resume();

    EXPECT_EQ(Service().lastRewardedDay(), 0);
    EXPECT_EQ(Store().GetInt("qorv.daily_rewards.reward_day", -1), 2)
        << "the stored day keeps its value until the next reward";
    // The received mark must be cleared as well, or the new cycle would skip the asset and grant
    // nothing.
    EXPECT_FALSE(Reward("Day1").Received());
    EXPECT_TRUE(Reward("Day1").CanReceive());

    Grants().clear();
    Service().GiveReward(1);
    EXPECT_THAT(Grants(), ElementsAre("Day1"));
    EXPECT_EQ(Store().GetInt("qorv.daily_rewards.reward_day", -1), 1);
}

TEST_F(DailyRewardsTest, CompletedCycleWaitsForTheNextDayBeforeResetting) {
    WriteCycle(1);
    Service().GiveReward(1);
    // The cycle is complete after its single day, but 2 hours are not enough to start over, so day
    // and received mark stay.
    Advance(hours(2));
    Resume();
    EXPECT_EQ(Service().lastRewardedDay(), 1);
    EXPECT_TRUE(Reward("Day1").Received());
}

TEST_F(DailyRewardsTest, AnAssetAlreadyReceivedIsSkippedWhileTheDayStillAdvances) {
    WriteCycle(2);
    // Written before the service is created, since the asset reads its mark when it is created.
    Store().SetBool("qorv.zv.days_reward.day_1.received", true);
    Service();
    auto* listener = engine::Object::Create("listener")->AddComponent<RecordingListener>();
    EXPECT_TRUE(Reward("Day1").Received()) << "read at the asset's creation";

    Service().GiveReward(1);

    EXPECT_THAT(Grants(), IsEmpty());
    EXPECT_EQ(Service().lastRewardedDay(), 1);
    // Listeners are told because the day moved on, even though no asset was handed out.
    EXPECT_EQ(listener->changes, 1);
}

TEST_F(DailyRewardsTest, ThrowingRewardComponentStillLetsTheGrantComplete) {
    WriteCycle(2);
    QorvDailyRewards& service = Service();
    auto* view = engine::Object::Create("view")->AddComponent<RecordingRewardView>();
    auto* other = engine::Object::Create("other")->AddComponent<RecordingRewardView>();
    // Set after the components were added to active objects, so both views are registered by hand
    // once their day is known.
    view->day = other->day = 1;
    service.Register(*view);
    service.Register(*other);
    // Switched on only after registering, because registering draws the view and would throw too
    // early.
    view->throw_on_update = true;
    auto* listener = engine::Object::Create("listener")->AddComponent<RecordingListener>();
    const int other_updates = other->updates;

    service.GiveReward(1);

    EXPECT_THAT(Grants(), ElementsAre("Day1"));
    // The failing view was registered first, so this shows that its exception does not stop the
    // ones after it.
    EXPECT_EQ(other->updates, other_updates + 1);
    EXPECT_EQ(Store().GetInt("qorv.daily_rewards.reward_day", -1), 1);
    EXPECT_EQ(listener->changes, 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "view broke"));
}

TEST_F(DailyRewardsTest, NegativeStoredDayIsReportedAndStartsFromDayOne) {
    WriteCycle(2);
    Store().SetInt("qorv.daily_rewards.reward_day", -4);
    // The stored -4 is replaced by 0 with one error, and the grant of day 1 then works as in a
    // first run.
    EXPECT_EQ(Service().lastRewardedDay(), 0);
    EXPECT_EQ(log().ErrorCount(), 1u);
    Service().GiveReward(1);
    EXPECT_THAT(Grants(), ElementsAre("Day1"));
}

struct MissingSettingsCase {
    const char* label;
    const char* settings_json;  // none: no file
};

class DailyRewardsWithoutSettings : public DailyRewardsTest,
                                    public testing::WithParamInterface<MissingSettingsCase> {};

TEST_P(DailyRewardsWithoutSettings, LogsOnceAndEveryOperationDoesNothing) {
    WriteReward("Day1", 1);
    // With a null text no file is written, which leaves the asset absent altogether.
    if (GetParam().settings_json) WriteAsset("QorvDailyRewardsSettings", GetParam().settings_json);
    QorvDailyRewards& service = Service();
    EXPECT_EQ(service.settings(), nullptr);
    EXPECT_EQ(ErrorLinesEqualTo(Error("ZvGameSettings Not Loaded == null")), 1u);

    auto* view = engine::Object::Create("view")->AddComponent<RecordingRewardView>();
    view->day = 1;
    auto* listener = engine::Object::Create("listener")->AddComponent<RecordingListener>();
    service.GiveReward(1);
    view->GiveReward();
    Resume();
    // The view was never bound to an asset, so there is nothing for this to remove.
    service.UnRegister(*view);

    EXPECT_THAT(Grants(), IsEmpty());
    EXPECT_EQ(view->rewardSo(), nullptr);
    EXPECT_EQ(listener->changes, 0);
    // A refused operation must not create the entry either, or a later run with settings would
    // start from a false state.
    EXPECT_FALSE(Store().Has("qorv.daily_rewards.reward_day"));
    EXPECT_EQ(service.lastRewardedDay(), 0);
}

// Absent file, JSON cut off in the middle, and valid JSON of another asset type: all three must
// end in null settings and the same single message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardsWithoutSettings,
    testing::Values(MissingSettingsCase{"no_file", nullptr},
                    MissingSettingsCase{"bad_json", "{\"type\": "},
                    MissingSettingsCase{"other_type", R"({"type": "TestDailyReward", "day": 1})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DailyRewardsTest, BrokenListEntryCountsAsADayAndGrantsNothing) {
    WriteReward("Day1", 1);
    WriteSettings({"Day1", "Missing"});
    QorvDailyRewards& service = Service();
    // The entry without an asset still counts, so the cycle keeps its length and day 2 can be
    // passed with nothing granted.
    EXPECT_EQ(service.rewardsCount(), 2);
    service.GiveReward(1);
    Advance(hours(24));
    service.GiveReward(2);
    EXPECT_EQ(service.lastRewardedDay(), 2);
    EXPECT_THAT(Grants(), ElementsAre("Day1"));
}

TEST_F(DailyRewardsTest, StartupHookOnlyLogsSilently) {
    engine::StartupModule module = QorvDailyRewardsStartupModule();
    EXPECT_EQ(module.name, "QorvDailyRewards");
    ASSERT_TRUE(module.register_at_startup);
    // The other hooks must stay empty; a module that filled one would run code at a stage this
    // test does not call.
    EXPECT_FALSE(module.on_code_loaded || module.on_before_splash || module.on_before_first_scene ||
                 module.on_after_first_scene);
    log().Clear();
    module.register_at_startup();
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_FALSE(QorvDailyRewards::HasInstance()) << "nothing creates the service at start-up";
}

TEST_F(DailyRewardsTest, ShippedSettingsAssetLoadsWithAnEmptyList) {
    // Three parent steps lead from this source file through tests/services and tests to the root
    // that holds content. Moving the file to another depth means changing their number.
    engine::Content::SetRoot(
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
            .string());
    auto* settings =
        engine::Resources::Load<QorvDailyRewardsSettingsSo>("QorvDailyRewardsSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_THAT(settings->rewards, IsEmpty());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
}  // namespace rewardstest
