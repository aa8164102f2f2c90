// The ad event family: each operation's record (format, action, keys in order, values), missing
// arguments, and failures kept away from the caller.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/qorv_analytics_ad.h"
#include "tests/analytics/analytics_fixture.h"

namespace {

namespace AdNs = ::Qorv::QorvCore::Scripts::GameAnalytics::Ad;
using AdNs::QorvAnalyticsAd;
using Format = AdNs::QorvAnalyticsAdFormat;
using Action = AdNs::QorvAnalyticsAdEventType;
using Reason = rwtest::Runtime::QorvAnalyticsAdErrorType;
using rwtest::Runtime::ParamValue;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class AdFamilyTest : public rwtest::AnalyticsTest {
protected:
    // Returns the parameter keys in the dictionary's own iteration order, so the tests can check
    // the order as well as the presence of keys.
    std::vector<std::string> Keys(const rwtest::Runtime::QorvGameEvent& e) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : *e.EventParams)
            keys.push_back(key);
        return keys;
    }
    // As a member it subscribes while the fixture is constructed, before SetUp and before any
    // handler a test adds, and it is destroyed after TearDown has ended the world.
    rwtest::EventRecorder recorder_;
};

// One operation and the record it must produce. The call is wrapped in send so that it runs only
// when the test reaches the row, after the recorder has been cleared.
struct Row {
    const char* name;
    std::function<void()> send;
    Format format;
    Action action;
    std::vector<std::string> keys;  // the family's keys, before the three stamps
};

// Every argument distinct, so each key's source shows.
const ParamValue kLevel = int32_t{7};
const ParamValue kReward = "gold";
constexpr Reason kReason = Reason::NoFill;

// Argument order is not uniform across the operations: InterstitialLoadFail takes the reason
// before the level and RewardVideoLoadFail the reverse, while for the two ShowFail calls it is the
// other way round. Start rows expect the Show action and End rows expect Hide.
std::vector<Row> Rows() {
    using A = QorvAnalyticsAd;
    // The key order shared by most interstitial and rewarded rows. RewardVideoClick spells out its
    // own list because it puts adProvider before missionID.
    const std::vector<std::string> pmp = {"placement", "missionID", "adProvider"};
    // For the failure rows: the same order with the error type last. BannerLoadFail differs, with
    // adErrorType ahead of adProvider.
    const std::vector<std::string> pmpe = {"placement", "missionID", "adProvider", "adErrorType"};
    return {
        {"BannerLoad",
         [] { A::BannerLoad("p", "n"); },
         Format::Banner,
         Action::Loaded,
         {"placement", "adProvider"}},
        {"BannerLoadFail",
         [] { A::BannerLoadFail("n", kReason); },
         Format::Banner,
         Action::LoadFail,
         {"placement", "adErrorType", "adProvider"}},
        {"BannerShow",
         [] { A::BannerShow("p", "n"); },
         Format::Banner,
         Action::Show,
         {"placement", "adProvider"}},
        {"BannerShowFail",
         [] { A::BannerShowFail("p", "n", kReason); },
         Format::Banner,
         Action::ShowFail,
         {"placement", "adProvider", "adErrorType"}},
        {"BannerHide", [] { A::BannerHide("p"); }, Format::Banner, Action::Hide, {"placement"}},
        {"InterstitialLoad", [] { A::InterstitialLoad("p", "n", kLevel); }, Format::Interstitial,
         Action::Loaded, pmp},
        {"InterstitialLoadFail", [] { A::InterstitialLoadFail("n", kReason, kLevel); },
         Format::Interstitial, Action::LoadFail, pmpe},
        {"InterstitialShow", [] { A::InterstitialShow("p", "n", kLevel); }, Format::Interstitial,
         Action::Show, pmp},
        {"InterstitialShowFail", [] { A::InterstitialShowFail("p", "n", kLevel, kReason); },
         Format::Interstitial, Action::ShowFail, pmpe},
        {"InterstitialStart", [] { A::InterstitialStart("p", "n", kLevel); }, Format::Interstitial,
         Action::Show, pmp},
        {"InterstitialEnd", [] { A::InterstitialEnd("p", "n", kLevel); }, Format::Interstitial,
         Action::Hide, pmp},
        {"InterstitialClick", [] { A::InterstitialClick("p", "n", kLevel); }, Format::Interstitial,
         Action::Clicked, pmp},
        {"RewardVideoLoad", [] { A::RewardVideoLoad("p", "n", kLevel); }, Format::RewardedVideo,
         Action::Loaded, pmp},
        {"RewardVideoLoadFail", [] { A::RewardVideoLoadFail("n", kLevel, kReason); },
         Format::RewardedVideo, Action::LoadFail, pmpe},
        {"RewardVideoShow", [] { A::RewardVideoShow("p", "n", kLevel); }, Format::RewardedVideo,
         Action::Show, pmp},
        {"RewardVideoShowFail", [] { A::RewardVideoShowFail("p", "n", kReason, kLevel); },
         Format::RewardedVideo, Action::ShowFail, pmpe},
        {"RewardVideoStart", [] { A::RewardVideoStart("p", "n", kLevel); }, Format::RewardedVideo,
         Action::Show, pmp},
        {"RewardVideoEnd", [] { A::RewardVideoEnd("p", "n", kLevel); }, Format::RewardedVideo,
         Action::Hide, pmp},
        {"RewardVideoClick",
         [] { A::RewardVideoClick("p", "n", kLevel); },
         Format::RewardedVideo,
         Action::Clicked,
         {"placement", "adProvider", "missionID"}},
        {"RewardVideoCollect",
         [] { A::RewardVideoCollect("p", kReward, kLevel); },
         Format::RewardedVideo,
         Action::RewardRecieved,
         {"placement", "missionID", "reward"}},
    };
}

// Checks the whole record of each operation. No frame runs between the call and the checks, so an
// event that was only queued for later would fail here.
TEST_F(AdFamilyTest, EveryOperationSendsItsRowBeforeReturning) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Without this the recorder would keep the earlier rows' events, and both the count of one
        // and index 0 below would be wrong.
        recorder_.Clear();
        row.send();
        // An ASSERT, because the next line indexes the first event.
        ASSERT_EQ(recorder_.events().size(), 1u);
        const auto& e = recorder_.events()[0];
        EXPECT_EQ(e.QorvAnalyticsEventType, rwtest::Runtime::QorvAnalyticsEventType::Ad);
        EXPECT_EQ(e.QorvAnalyticsAdType, row.format);
        EXPECT_EQ(e.QorvAnalyticsAdEventType, row.action);
        // The record also has fields for other event kinds; an ad event must leave them at 0. They
        // are compared as integers, so no enumerator name is needed.
        EXPECT_EQ(static_cast<int>(e.EventType), 0);
        EXPECT_EQ(static_cast<int>(e.QorvAnalyticsApplicationEventType), 0);
        EXPECT_EQ(static_cast<int>(e.QorvAnalyticsIAPEventType), 0);
        EXPECT_EQ(static_cast<int>(e.QorvAnalyticsIAPStore), 0);

        std::vector<std::string> expected = row.keys;
        // The stamps come after the family's own keys, in this order; a key added, dropped or
        // moved on either side fails the comparison.
        expected.insert(expected.end(), {"timeInApp", "timestamp", "sequenceId"});
        EXPECT_THAT(Keys(e), ElementsAreArray(expected));

        // Expected values for all rows, looked up by key. The LoadFail operations take no
        // placement argument, so their records must carry the fixed text "no_placement" instead of
        // "p".
        const std::map<std::string, ParamValue> values = {
            {"placement", row.action == Action::LoadFail ? "no_placement" : "p"},
            {"adProvider", "n"},
            {"missionID", kLevel},
            {"reward", kReward},
            {"adErrorType", kReason},
        };
        // Looks only at the family's keys; the stamps' values vary, so just their names and order
        // are checked above.
        for (const std::string& key : row.keys) {
            const ParamValue* value = e.EventParams->Find(key);
            ASSERT_NE(value, nullptr) << key;
            // at() throws for a key without an entry, so a new key in a row also needs a value in
            // the table.
            EXPECT_EQ(*value, values.at(key)) << key;
        }
    }
}

// An omitted argument does not remove its key: the key stays in its place and its value reports
// IsNothing. Code reading a record therefore cannot take the presence of a key as proof of a
// value.
TEST_F(AdFamilyTest, MissingArgumentsBecomeKeysWithNoValue) {
    QorvAnalyticsAd::InterstitialLoadFail("interstitial", Reason::Undefined, {});
    QorvAnalyticsAd::RewardVideoCollect("reward", {}, {});
    QorvAnalyticsAd::BannerShow(std::nullopt, std::nullopt);
    ASSERT_EQ(recorder_.events().size(), 3u);

    const auto& fail = *recorder_.events()[0].EventParams;
    // The one text argument of InterstitialLoadFail is the provider, so "interstitial" must turn
    // up under adProvider and not here.
    EXPECT_EQ(*fail.Find("placement"), ParamValue("no_placement"));
    EXPECT_TRUE(fail.Find("missionID")->IsNothing());
    EXPECT_EQ(*fail.Find("adProvider"), ParamValue("interstitial"));
    // Undefined is a real enum value that was passed in, so it is stored and can be read back by
    // type, unlike the empty missionID.
    EXPECT_EQ(*fail.Find("adErrorType"), ParamValue(Reason::Undefined));
    EXPECT_EQ(recorder_.events()[0].TryGetParam<Reason>("adErrorType"), Reason::Undefined);

    const auto& collect = *recorder_.events()[1].EventParams;
    EXPECT_TRUE(collect.Find("reward")->IsNothing());
    EXPECT_TRUE(collect.Find("missionID")->IsNothing());

    // Both arguments are missing, yet all five keys are present and in the usual order.
    EXPECT_THAT(Keys(recorder_.events()[2]),
                ElementsAre("placement", "adProvider", "timeInApp", "timestamp", "sequenceId"));
    EXPECT_TRUE(recorder_.events()[2].EventParams->Find("placement")->IsNothing());
}

// Sends both operations with equal arguments and compares the two records field by field, leaving
// out the stamps, which belong to the single event.
TEST_F(AdFamilyTest, StartAndShowBuildTheSameRecordApartFromTheStamps) {
    QorvAnalyticsAd::InterstitialStart("interstitial", "unknown", {});
    QorvAnalyticsAd::InterstitialShow("interstitial", "unknown", {});
    ASSERT_EQ(recorder_.events().size(), 2u);
    const auto& a = recorder_.events()[0];
    const auto& b = recorder_.events()[1];
    EXPECT_EQ(a.QorvAnalyticsAdEventType, b.QorvAnalyticsAdEventType);
    EXPECT_EQ(a.QorvAnalyticsAdType, b.QorvAnalyticsAdType);
    EXPECT_EQ(Keys(a), Keys(b));
    // missionID was passed as {}, so for that key two empty values are compared and must count as
    // equal.
    for (const char* key : {"placement", "missionID", "adProvider"})
        EXPECT_EQ(*a.EventParams->Find(key), *b.EventParams->Find(key)) << key;
    // Each event gets a sequence number of its own, which is what tells two otherwise equal
    // records apart.
    EXPECT_NE(*a.EventParams->Find("sequenceId"), *b.EventParams->Find("sequenceId"));
    EXPECT_NE(a.EventParams, b.EventParams);  // a dictionary per record
}

// Follows one failure through the family: the subscriber throws, the caller sees nothing, and the
// exception arrives at the fixture's unobserved-exception hook.
TEST_F(AdFamilyTest, AThrowingProviderNeverReachesTheCallerAndTheNextCallStartsAfresh) {
    bool fail = true;
    rwtest::Analytics::QorvAnalytics::OnLogEvent().Add([&](rwtest::Runtime::QorvGameEvent) {
        if (fail) throw std::runtime_error("provider down");
    });
    EXPECT_NO_THROW(QorvAnalyticsAd::RewardVideoClick("reward", "unknown", {}));
    // Checked without running a frame, so the error must have been handed to the hook by the time
    // the call returned.
    ASSERT_EQ(unobserved_.size(), 1u);
    EXPECT_EQ(rwtest::Message(unobserved_[0]), "provider down");

    // The handler captured fail by reference, so from here on it lets events pass.
    fail = false;
    QorvAnalyticsAd::RewardVideoClick("reward", "unknown", {});
    Frames(2);  // the task's last step: nothing more happens
    EXPECT_EQ(unobserved_.size(), 1u);
    // Two calls, two records: the recorder subscribed before the throwing handler and so received
    // the first event as well.
    EXPECT_EQ(recorder_.events().size(), 2u);
}

}  // namespace
