// Fetch answers: timing, origins, the values behind the getters, the cache between runs.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "sdk/remote_config_cache.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::ConfigOrigin;
using sdk::RemoteConfig;
using sdk::RemoteConfigServer;
using ::testing::ElementsAre;

// An obvious dummy: never a real application key.
constexpr const char* kDummyKey = "0000dummy";

class RemoteConfigTest : public sdktest::SdkTest {
protected:
    // The handler records each answer together with the frame it arrived in, so answers[i] and
    // frames[i] describe the same event.
    void SetUp() override {
        RemoteConfig::FetchCompleted().Add([this](sdk::ConfigResponse response) {
            answers.push_back(response);
            frames.push_back(engine::Time::frameCount());
        });
    }
    void Fetch() { RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{}); }
    // Each request gets a frame of its own to finish, and initialization goes first. Tests that
    // expect a Remote answer call this before Fetch; without it even an online fetch ends as
    // Default, as the OnlineNotSignedIn row shows.
    void SignIn() {
        (void)sdk::CloudServices::InitializeAsync();
        Frame();
        (void)sdk::Authentication::SignInAnonymouslyAsync();
        Frame();
    }
    // Three values of three types: float, bool and string. The log test relies on there being
    // exactly three when it checks that a refused load left the server alone.
    void ServeAdSettings() {
        RemoteConfigServer::Set("CooldownAdsShow", 30.0f);
        RemoteConfigServer::Set("AdsShow", true);
        RemoteConfigServer::Set("IronSourceAndroidId", kDummyKey);
    }
    std::vector<sdk::ConfigResponse> answers;
    std::vector<int64_t> frames;
};

// The fetch is made in frame 1, so the answer is due in frame 2: nothing is delivered during the
// call, and the fetch counts as pending until then.
TEST_F(RemoteConfigTest, AnswerArrivesInALaterFrameNeverInsideTheFetch) {
    Frame();
    Fetch();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(RemoteConfig::pendingFetches(), 1);
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(frames.front(), 2);
    EXPECT_EQ(RemoteConfig::pendingFetches(), 0);
    // Three more frames without a new fetch must not deliver the same answer again.
    Frames(3);
    EXPECT_EQ(answers.size(), 1u);  // raised once
}

// Both fetches are made before a frame passes. The first still counts as Remote although the
// connection is gone by the time it is answered, so reachability is judged at the call. The second
// finds the cache filled because the answers are handled in order.
TEST_F(RemoteConfigTest, EveryFetchIsAnsweredInOrder) {
    SignIn();
    Fetch();
    sdk::Platform::SetInternetReachable(false);
    Fetch();
    Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].origin, ConfigOrigin::Remote);
    EXPECT_EQ(answers[0].status, sdk::ConfigRequestStatus::Success);
    EXPECT_EQ(answers[1].origin, ConfigOrigin::Cached);  // the first answer was cached
    // Status and origin are separate: a failed request can still come with usable cached values.
    EXPECT_EQ(answers[1].status, sdk::ConfigRequestStatus::Failed);
}

// The first four flags after the name set the scene; origin, cooldown, ads and key are what the
// answer and the getters must then report.
struct OriginCase {
    const char* name;
    bool online;
    bool signed_in;
    bool earlier_cache;  // a previous run cached (45, false, "cached-key")
    bool server_fails;
    ConfigOrigin origin;
    float cooldown;
    bool ads;
    std::string key;
};

class OriginTable : public RemoteConfigTest, public ::testing::WithParamInterface<OriginCase> {};

// The order of the steps matters: the earlier cache is written before the fetch that may read it,
// and the sign-in happens before the connection is cut.
TEST_P(OriginTable, AnswerOriginDecidesWhatTheGettersRead) {
    const OriginCase& c = GetParam();
    if (c.earlier_cache) {
        // A separate cache object over the same folder plays the part of the previous run, leaving
        // only its file behind.
        sdk::RemoteConfigCache earlier(folder());
        ASSERT_TRUE(earlier.Store({{"CooldownAdsShow", 45.0f},
                                   {"AdsShow", false},
                                   {"IronSourceAndroidId", std::string("cached-key")}}));
    }
    ServeAdSettings();
    if (c.signed_in) SignIn();
    // This comes after SignIn so that the OfflineAfterSignIn row is signed in first and only then
    // loses its connection.
    sdk::Platform::SetInternetReachable(c.online);
    if (c.server_fails) RemoteConfigServer::FailNextFetches();
    Fetch();
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].origin, c.origin);
    const sdk::RuntimeConfig& config = RemoteConfig::AppConfig();
    EXPECT_EQ(config.origin(), c.origin);
    // The fallbacks 0, false and "" equal the expected values of the Default rows, so those rows
    // pass only if nothing was stored under the three names. A cached row reads 45 instead, a
    // remote one 30.
    EXPECT_FLOAT_EQ(config.GetFloat("CooldownAdsShow", 0.0f), c.cooldown);
    EXPECT_EQ(config.GetBool("AdsShow", false), c.ads);
    EXPECT_EQ(config.GetString("IronSourceAndroidId", ""), c.key);
}

// Remote needs all three: online, signed in and a server that answers. If one is missing, the
// cache of an earlier run is used, and without a cache the origin is Default. RemoteOverCache
// checks that fresh values (30, true) win over cached ones (45, false).
INSTANTIATE_TEST_SUITE_P(
    Origins, OriginTable,
    ::testing::Values(OriginCase{"Remote", true, true, false, false, ConfigOrigin::Remote, 30, true,
                                 kDummyKey},
                      OriginCase{"RemoteOverCache", true, true, true, false, ConfigOrigin::Remote,
                                 30, true, kDummyKey},
                      OriginCase{"OfflineNoCache", false, false, false, false,
                                 ConfigOrigin::Default, 0, false, ""},
                      OriginCase{"OfflineCached", false, false, true, false, ConfigOrigin::Cached,
                                 45, false, "cached-key"},
                      OriginCase{"OfflineAfterSignIn", false, true, true, false,
                                 ConfigOrigin::Cached, 45, false, "cached-key"},
                      OriginCase{"OnlineNotSignedIn", true, false, false, false,
                                 ConfigOrigin::Default, 0, false, ""},
                      OriginCase{"ServerFailsWithCache", true, true, true, true,
                                 ConfigOrigin::Cached, 45, false, "cached-key"},
                      OriginCase{"ServerFailsNoCache", true, true, false, true,
                                 ConfigOrigin::Default, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run fetches 30 from the server and leaves a cache file; the second run, offline and
// with an emptied server, can only get 30 back from that file.
TEST_F(RemoteConfigTest, RemoteAnswerIsCachedForLaterRuns) {
    ServeAdSettings();
    SignIn();
    Fetch();
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder() / sdk::RemoteConfigCache::kFileName));

    NewRun();
    RemoteConfigServer::Clear();  // what the server holds now does not matter offline
    sdk::Platform::SetInternetReachable(false);
    // Starting from Default means that an answer that never arrives also fails the Cached check
    // below.
    ConfigOrigin origin = ConfigOrigin::Default;
    RemoteConfig::FetchCompleted().Add([&origin](sdk::ConfigResponse r) { origin = r.origin; });
    Fetch();
    Frame();
    EXPECT_EQ(origin, ConfigOrigin::Cached);
    EXPECT_FLOAT_EQ(RemoteConfig::AppConfig().GetFloat("CooldownAdsShow", 0.0f), 30.0f);
    EXPECT_EQ(RemoteConfig::AppConfig().GetString("IronSourceAndroidId", ""), kDummyKey);
}

// The value is true at the fetch and false by the time the answer arrives. The getter must give
// true, so the values are copied at the call and not at delivery.
TEST_F(RemoteConfigTest, TheServerValuesAreTakenWhenTheFetchIsMade) {
    RemoteConfigServer::Set("AdsShow", true);
    SignIn();
    Fetch();
    RemoteConfigServer::Set("AdsShow", false);
    Frame();
    EXPECT_TRUE(RemoteConfig::AppConfig().GetBool("AdsShow", false));
}

// Three rounds: a normal Remote answer, then a scripted 7, then a scripted Default. Each script is
// set just before its fetch, because it applies to the next one.
TEST_F(RemoteConfigTest, ScriptedOriginOverridesTheRuleOnce) {
    ServeAdSettings();
    SignIn();
    Fetch();
    Frame();
    // 7 has no name in the enum, which is why ToString gives "Unknown". It stands for an origin
    // the client does not know and must pass through unchanged.
    RemoteConfigServer::ScriptNextOrigin(static_cast<ConfigOrigin>(7));
    Fetch();
    Frame();
    RemoteConfigServer::ScriptNextOrigin(ConfigOrigin::Default);
    Fetch();
    Frame();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(static_cast<int>(answers[1].origin), 7);
    EXPECT_EQ(answers[2].origin, ConfigOrigin::Default);
    EXPECT_STREQ(sdk::ToString(answers[1].origin), "Unknown");
    // The unknown origin left the Remote values in place; Default then cleared them.
    EXPECT_FLOAT_EQ(RemoteConfig::AppConfig().GetFloat("CooldownAdsShow", 5.0f), 5.0f);
}

TEST_F(RemoteConfigTest, RemovedHandlersAreNotCalled) {
    int kept = 0;
    int removed = 0;
    RemoteConfig::FetchCompleted().Add([&kept](sdk::ConfigResponse) { ++kept; });
    // Only the address matters: it serves as the id under which the handler is added and later
    // removed.
    const int owner = 0;
    RemoteConfig::FetchCompleted().Add([&removed](sdk::ConfigResponse) { ++removed; }, &owner);
    // The fetch is already pending when the handler is removed, so the list of handlers is read at
    // delivery and not at the call.
    Fetch();
    EXPECT_TRUE(RemoteConfig::FetchCompleted().RemoveById(&owner));  // before the answer arrives
    Frame();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

// The stream is a temporary, so the broken text is flushed and closed before the fetch looks for
// it. The file must then be gone from its usual name, so that the next run does not trip over it
// again, and exactly one error is logged.
TEST_F(RemoteConfigTest, UnreadableCacheIsSetAsideAndTheAnswerFallsBackToDefault) {
    { std::ofstream(folder() / sdk::RemoteConfigCache::kFileName) << "{not json"; }
    sdk::Platform::SetInternetReachable(false);
    Fetch();
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].origin, ConfigOrigin::Default);
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder() / sdk::RemoteConfigCache::kFileName));
}

// Covers the paths that handle the key: serving, fetching, reading through a getter and a failed
// JSON load. The dummy key contains "dummy", so searching for that word finds a leak of the key in
// any log line.
TEST_F(RemoteConfigTest, NoLogLineEverCarriesAValue) {
    ServeAdSettings();
    SignIn();
    Fetch();
    Frame();
    (void)RemoteConfig::AppConfig().GetString("IronSourceAndroidId", "");
    // The key entry is well formed, but the null under "Broken" makes the whole load fail.
    EXPECT_FALSE(RemoteConfigServer::LoadJson(std::string(R"({"IronSourceAndroidId":")") +
                                              kDummyKey + R"(","Broken":null})"));
    EXPECT_EQ(log().ErrorCount(), 1u);
    const std::vector<engine::LogLine> lines = log().Lines();
    for (const auto& line : lines)
        EXPECT_THAT(line.text, ::testing::Not(::testing::HasSubstr("dummy")));
    ASSERT_FALSE(lines.empty());
    // The error may name the entry at fault, though not show the values around it.
    EXPECT_THAT(lines.back().text, ::testing::HasSubstr("\"Broken\""));
    // The bad text changed nothing on the server.
    EXPECT_EQ(RemoteConfigServer::Values().size(), 3u);
}

}  // namespace
