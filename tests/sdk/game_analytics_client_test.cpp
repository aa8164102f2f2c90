/*
 * Exercises the GameAnalytics client: what Initialize requires, how events are refused before it,
 * and how calls are recorded. Initialize needs a GameAnalyticsComponent in the world and two
 * non-empty keys, and it takes effect inside the call, with no frame to wait for. The client keeps
 * its settings, call record and scripted throws in static state, so the fixture resets it around
 * each test. Calls() includes refused calls, while DeliveredEvents() holds just the events that
 * went through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/object.h"
#include "sdk/game_analytics.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

namespace ga = sdk::game_analytics;
using ga::GameAnalytics;

class GameAnalyticsClientTest : public sdktest::SdkTest {
protected:
    GameAnalyticsClientTest() {
        GameAnalytics::Reset();
        GameAnalytics::SetSettings({"test-game-key", "test-secret-key"});
    }
    ~GameAnalyticsClientTest() override { GameAnalytics::Reset(); }

    // Not part of the constructor, because some tests need a world without the client object.
    void PlaceClient() {
        engine::Object::Create("client")->AddComponent<ga::GameAnalyticsComponent>();
    }
};

TEST_F(GameAnalyticsClientTest, InitializeNeedsTheClientObjectAndBothKeys) {
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);  // no client object
    PlaceClient();
    // The client object exists now, so the empty second key is the one thing left that can make
    // Initialize throw.
    GameAnalytics::SetSettings({"test-game-key", ""});
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);
    EXPECT_FALSE(GameAnalytics::IsInitialized());

    GameAnalytics::SetSettings({"test-game-key", "test-secret-key"});
    GameAnalytics::Initialize();
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    // Three calls were recorded: one without the object, one with an empty key and one that
    // succeeded. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(GameAnalytics::Calls().size(), 3u);
    EXPECT_FALSE(GameAnalytics::Calls()[1].delivered);
    EXPECT_TRUE(GameAnalytics::Calls()[2].delivered);
    // Neither key may reach the log, on the failing paths or on the successful one.
    for (const auto& line : log().Lines()) {
        EXPECT_EQ(line.text.find("test-game-key"), std::string::npos);
        EXPECT_EQ(line.text.find("test-secret-key"), std::string::npos);
    }
}

TEST_F(GameAnalyticsClientTest, ScriptedFailureThrowsOnceAndLeavesTheClientUnstarted) {
    PlaceClient();
    // The throw is armed for one call, so the second Initialize succeeds with the same settings
    // and object.
    GameAnalytics::ThrowOnNext(ga::ClientCall::Initialize);
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    GameAnalytics::Initialize();
    EXPECT_TRUE(GameAnalytics::IsInitialized());
}

TEST_F(GameAnalyticsClientTest, EventsBeforeInitializeAreRefusedWithAWarning) {
    // An event sent too early does not throw. It is recorded as undelivered and a warning is
    // logged.
    GameAnalytics::NewDesignEvent("Heartbeat");
    ASSERT_EQ(GameAnalytics::Calls().size(), 1u);
    EXPECT_FALSE(GameAnalytics::Calls()[0].delivered);
    EXPECT_TRUE(GameAnalytics::DeliveredEvents().empty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "event dropped"));
}

// Covers the overloads one by one, since each has its own argument list. An empty optional is
// printed as "none" and an empty string as nothing, so the Fail line reads "2, , , 7, none".
TEST_F(GameAnalyticsClientTest, EveryCallVariantIsRecordedWithItsArgumentsInClientOrder) {
    PlaceClient();
    GameAnalytics::Initialize();
    GameAnalytics::AddProgressionEvent(ga::ProgressionStatus::Start, "1", "a", "b", std::nullopt,
                                       false);
    GameAnalytics::AddProgressionEvent(ga::ProgressionStatus::Fail, "2", "", "", 7, std::nullopt,
                                       false);
    GameAnalytics::NewDesignEvent("Heartbeat");
    GameAnalytics::NewDesignEvent("tap", 2.5f);
    GameAnalytics::AddAdEvent(ga::AdAction::Loaded, ga::AdType::Banner, "net", "home", std::nullopt,
                              false);
    GameAnalytics::AddAdEvent(ga::AdAction::FailedShow, ga::AdType::Interstitial, "net", "home",
                              ga::AdError::NoFill, std::nullopt, false);
    // The explicit int64_t selects the overload that takes a number in the place where the call
    // above passes an AdError.
    GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Video, "net", "home", int64_t{1500},
                              std::nullopt, false);
    GameAnalytics::AddErrorEvent(ga::ErrorSeverity::Critical, std::string("boom"),
                                 ga::CustomFields{{{"sequenceId", "4"}}}, false);
    // Initialize is missing from this list even though it succeeded, because the list holds events
    // only.
    EXPECT_EQ(GameAnalytics::DeliveredEvents(),
              (std::vector<std::string>{
                  "AddProgressionEvent(Start, 1, a, b, none, false)",
                  "AddProgressionEvent(Fail, 2, , , 7, none, false)",
                  "NewDesignEvent(Heartbeat)",
                  "NewDesignEvent(tap, 2.5)",
                  "AddAdEvent(Loaded, Banner, net, home, none, false)",
                  "AddAdEvent(FailedShow, Interstitial, net, home, NoFill, none, false)",
                  "AddAdEvent(Show, Video, net, home, 1500, none, false)",
                  "AddErrorEvent(Critical, boom, {sequenceId=4}, false)",
              }));
}

TEST_F(GameAnalyticsClientTest, AScriptedEventFailureThrowsAndIsNotDelivered) {
    PlaceClient();
    GameAnalytics::Initialize();
    // The throw is scripted for AddAdEvent alone and is used up by the first call. Of the two
    // identical events below, just the second is delivered.
    GameAnalytics::ThrowOnNext(ga::ClientCall::AddAdEvent);
    EXPECT_THROW(GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Banner, "n", "p",
                                           std::nullopt, false),
                 ga::GameAnalyticsException);
    GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Banner, "n", "p", std::nullopt,
                              false);
    EXPECT_EQ(GameAnalytics::DeliveredEvents().size(), 1u);
}

TEST_F(GameAnalyticsClientTest, ANewRunStartsUninitialised) {
    PlaceClient();
    GameAnalytics::Initialize();
    // A new run clears the call record along with the started flag, so the Initialize made above
    // leaves no trace.
    NewRun();
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_TRUE(GameAnalytics::Calls().empty());
}

TEST(GameAnalyticsEnums, NamesFollowTheClientsNumbering) {
    EXPECT_EQ(ga::ToString(ga::AdAction::Loaded), "Loaded");
    // Pins the number behind the name, so reordering the enumerators would be noticed.
    EXPECT_EQ(static_cast<int>(ga::AdAction::Loaded), 6);
    EXPECT_EQ(ga::ToString(ga::AdError::UnableToPrecache), "UnableToPrecache");
    EXPECT_EQ(ga::ToString(ga::ErrorSeverity::Critical), "Critical");
    // A value without an enumerator is printed as its number, so the record stays readable for
    // values the enum does not know.
    EXPECT_EQ(ga::ToString(static_cast<ga::AdType>(9)), "9");
}

}  // namespace
