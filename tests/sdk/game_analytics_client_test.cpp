/*
 * Checks the analytics client by calling its static functions and then reading back what it
 * recorded. Each call leaves a record that says whether it was delivered, and refused events also
 * leave a warning in the log. The client must be placed as an object and given its keys before
 * Initialize() succeeds, and events are delivered only after that. Since this state is shared by
 * the whole program, the fixture resets it around each test. The second half is a table of single
 * calls that pins down which event arguments are taken and which are rejected.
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

// Gives each test a client that has keys but is neither placed nor started, so that a test can
// leave out the step it is about.
class GameAnalyticsClientTest : public sdktest::SdkTest {
protected:
    GameAnalyticsClientTest() {
        // Reset comes before the settings, so that nothing an earlier test recorded or scripted is
        // still there when the test's own keys are set.
        GameAnalytics::Reset();
        GameAnalytics::SetSettings({"test-game-key", "test-secret-key"});
    }
    ~GameAnalyticsClientTest() override { GameAnalytics::Reset(); }

    // Initialize() looks for this component in the scene and throws without it. Tests that need a
    // started client call this first.
    void PlaceClient() {
        engine::Object::Create("client")->AddComponent<ga::GameAnalyticsComponent>();
    }
};

TEST_F(GameAnalyticsClientTest, InitializeNeedsTheClientObjectAndBothKeys) {
    // The fixture has already set both keys, so the missing object is the one reason left for this
    // throw.
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);  // no client object
    PlaceClient();
    GameAnalytics::SetSettings({"test-game-key", ""});
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);
    EXPECT_FALSE(GameAnalytics::IsInitialized());

    GameAnalytics::SetSettings({"test-game-key", "test-secret-key"});
    GameAnalytics::Initialize();
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    // Failed attempts are recorded as well: entries 0 and 1 are the two calls that threw, and
    // entry 2 is the one that worked.
    ASSERT_EQ(GameAnalytics::Calls().size(), 3u);
    EXPECT_FALSE(GameAnalytics::Calls()[1].delivered);
    EXPECT_TRUE(GameAnalytics::Calls()[2].delivered);
    // The keys must not appear in any log line, including those written by the failed attempts.
    for (const auto& line : log().Lines()) {
        EXPECT_EQ(line.text.find("test-game-key"), std::string::npos);
        EXPECT_EQ(line.text.find("test-secret-key"), std::string::npos);
    }
}

TEST_F(GameAnalyticsClientTest, ScriptedFailureThrowsOnceAndLeavesTheClientUnstarted) {
    PlaceClient();
    // The scripted failure is used up by the next Initialize(), so the second call goes through
    // without any further setup.
    GameAnalytics::ThrowOnNext(ga::ClientCall::Initialize);
    EXPECT_THROW(GameAnalytics::Initialize(), ga::GameAnalyticsException);
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    GameAnalytics::Initialize();
    EXPECT_TRUE(GameAnalytics::IsInitialized());
}

TEST_F(GameAnalyticsClientTest, EventsBeforeInitializeAreRefusedWithAWarning) {
    // An event sent too early does not throw. It is recorded as not delivered and leaves a
    // warning, so game code can send events without checking first.
    GameAnalytics::NewDesignEvent("Heartbeat");
    ASSERT_EQ(GameAnalytics::Calls().size(), 1u);
    EXPECT_FALSE(GameAnalytics::Calls()[0].delivered);
    EXPECT_TRUE(GameAnalytics::DeliveredEvents().empty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "event dropped"));
}

TEST_F(GameAnalyticsClientTest, EveryCallVariantIsRecordedWithItsArgumentsInClientOrder) {
    PlaceClient();
    GameAnalytics::Initialize();
    GameAnalytics::AddProgressionEvent(ga::ProgressionStatus::Start, "1", "a", "b", std::nullopt,
                                       false);
    // The number 7 selects the overload with a score, which takes one more argument than the call
    // above. An absent optional is written as "none" in the record's text.
    GameAnalytics::AddProgressionEvent(ga::ProgressionStatus::Fail, "2", "", "", 7, std::nullopt,
                                       false);
    GameAnalytics::NewDesignEvent("Heartbeat");
    GameAnalytics::NewDesignEvent("tap", 2.5f);
    GameAnalytics::AddAdEvent(ga::AdAction::Loaded, ga::AdType::Banner, "net", "home", std::nullopt,
                              false);
    // This overload carries the ad error, and the next call carries a number in the same place.
    // The int64_t type there makes it clear which of them is meant.
    GameAnalytics::AddAdEvent(ga::AdAction::FailedShow, ga::AdType::Interstitial, "net", "home",
                              ga::AdError::NoFill, std::nullopt, false);
    GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Video, "net", "home", int64_t{1500},
                              std::nullopt, false);
    // The innermost braces make one key and value pair, which the record writes as {sequenceId=4}.
    GameAnalytics::AddErrorEvent(ga::ErrorSeverity::Critical, std::string("boom"),
                                 ga::CustomFields{{{"sequenceId", "4"}}}, false);
    // The list holds events in the order they were sent. The Initialize() call is recorded too,
    // but is not an event and does not appear here.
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
    // The failure is scripted for one kind of call, here the ad events, and the first of them
    // takes it.
    GameAnalytics::ThrowOnNext(ga::ClientCall::AddAdEvent);
    EXPECT_THROW(GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Banner, "n", "p",
                                           std::nullopt, false),
                 ga::GameAnalyticsException);
    GameAnalytics::AddAdEvent(ga::AdAction::Show, ga::AdType::Banner, "n", "p", std::nullopt,
                              false);
    // Two identical events were sent and one threw, so just the second counts as delivered.
    EXPECT_EQ(GameAnalytics::DeliveredEvents().size(), 1u);
}

TEST_F(GameAnalyticsClientTest, ANewRunStartsUninitialised) {
    PlaceClient();
    GameAnalytics::Initialize();
    // A new run must clear the started flag and the records, although both are static and would
    // otherwise last as long as the program.
    NewRun();
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    EXPECT_TRUE(GameAnalytics::Calls().empty());
}

// The service's public rules: one call each, taken or rejected.
struct RuleCase {
    const char* name;
    // A plain function pointer is enough because the rows' lambdas capture nothing. The call runs
    // inside the test, after the client has started.
    void (*call)();
    const char* rejection;  // part of the reason, or none when the service takes the call
};

class GameAnalyticsRules : public GameAnalyticsClientTest,
                           public ::testing::WithParamInterface<RuleCase> {};

TEST_P(GameAnalyticsRules, TakesOrRejectsTheCallWithAWarning) {
    PlaceClient();
    GameAnalytics::Initialize();
    // Placing and starting the client may write log lines, so the log is emptied to let the test
    // count the lines of this one call.
    log().Clear();
    GetParam().call();
    // The two records are the Initialize() call and the call under test, which is why the last one
    // is examined.
    ASSERT_EQ(GameAnalytics::Calls().size(), 2u);
    const ga::ClientCallRecord& record = GameAnalytics::Calls().back();
    if (!GetParam().rejection) {
        EXPECT_TRUE(record.delivered);
        EXPECT_EQ(record.rejection, "");
        // An accepted call has to be silent, so a single log line fails the row.
        EXPECT_EQ(log().Lines().size(), 0u);
        return;
    }
    EXPECT_FALSE(record.delivered);
    EXPECT_NE(record.rejection.find(GetParam().rejection), std::string::npos) << record.rejection;
    // A rejected event goes into its own list with the same text as its record, and stays out of
    // the delivered list.
    EXPECT_EQ(GameAnalytics::RejectedEvents(), std::vector<std::string>{record.Text()});
    EXPECT_TRUE(GameAnalytics::DeliveredEvents().empty());
    ASSERT_EQ(log().Lines().size(), 1u);
    EXPECT_EQ(log().Lines()[0].level, engine::LogLevel::Warning);
    // The whole line is compared: the fixed start, then the reason, then the text of the call, so
    // that a reader of the log can tell which event was refused and why.
    EXPECT_EQ(log().Lines()[0].text,
              "GameAnalytics: event rejected, " + record.rejection + ": " + record.Text());
}

// These three helpers keep the table rows short by filling in the arguments that the rules under
// test do not depend on.
void Design(const std::string& id) {
    GameAnalytics::NewDesignEvent(id);
}
void Progress(ga::ProgressionStatus status, const char* p1, const char* p2, const char* p3) {
    GameAnalytics::AddProgressionEvent(status, p1, p2, p3, std::nullopt, false);
}
// The network and placement are fixed, so a rejection must come from the action or the type.
void Ad(ga::AdAction action, ga::AdType type) {
    GameAnalytics::AddAdEvent(action, type, "net", "home", std::nullopt, false);
}
using PS = ga::ProgressionStatus;

// The rows sit on both sides of each limit. A design id may have five parts but not six, and a
// part may have 64 characters but not 65; in "a::b" the middle part is empty, which is refused.
// Numbers cast to an enum beyond its names are rejected with the number in the reason, such as
// "progression status 4", while Undefined is rejected by name.
INSTANTIATE_TEST_SUITE_P(
    Calls, GameAnalyticsRules,
    ::testing::Values(
        RuleCase{"DesignOnePart", [] { Design("Heartbeat"); }, nullptr},
        RuleCase{"DesignEveryAllowedCharacter", [] { Design("Az 09-_.()!?:x"); }, nullptr},
        RuleCase{"DesignFiveParts", [] { Design("a:b:c:d:e"); }, nullptr},
        RuleCase{"DesignPartOf64", [] { Design(std::string(64, 'x')); }, nullptr},
        RuleCase{"DesignSixParts", [] { Design("a:b:c:d:e:f"); }, "design event id"},
        RuleCase{"DesignPartOf65", [] { Design("a:" + std::string(65, 'x')); }, "design event id"},
        RuleCase{"DesignEmpty", [] { Design(""); }, "design event id"},
        RuleCase{"DesignEmptyPart", [] { Design("a::b"); }, "design event id"},
        RuleCase{"DesignTrailingColon", [] { Design("a:"); }, "design event id"},
        RuleCase{"DesignOtherCharacter", [] { Design("50%"); }, "design event id"},
        RuleCase{"DesignNonAscii", [] { Design("\xd0\x9c\xd0\xb8\xd1\x80"); }, "design event id"},
        RuleCase{"ProgressionOnePart", [] { Progress(PS::Start, "1", "", ""); }, nullptr},
        RuleCase{"ProgressionThreeParts", [] { Progress(PS::Fail, "1", "a b", "(c)"); }, nullptr},
        RuleCase{"ProgressionUndefined", [] { Progress(PS::Undefined, "1", "", ""); },
                 "progression status Undefined"},
        RuleCase{"ProgressionOutOfRange", [] { Progress(static_cast<PS>(4), "1", "", ""); },
                 "progression status 4"},
        RuleCase{"ProgressionNoFirst", [] { Progress(PS::Complete, "", "", ""); },
                 "no first progression part"},
        RuleCase{"ProgressionThirdWithoutSecond", [] { Progress(PS::Start, "1", "", "c"); },
                 "a third progression part without a second"},
        RuleCase{"ProgressionPartWithColon", [] { Progress(PS::Start, "1", "a:b", ""); },
                 "progression part 'a:b'"},
        RuleCase{"ProgressionPartOf65",
                 [] { Progress(PS::Start, std::string(65, '1').c_str(), "", ""); },
                 "progression part"},
        RuleCase{"AdDefined", [] { Ad(ga::AdAction::Request, ga::AdType::OfferWall); }, nullptr},
        RuleCase{"AdActionUndefined", [] { Ad(ga::AdAction::Undefined, ga::AdType::Banner); },
                 "ad action Undefined"},
        RuleCase{"AdActionOutOfRange", [] { Ad(static_cast<ga::AdAction>(7), ga::AdType::Banner); },
                 "ad action 7"},
        RuleCase{"AdTypeUndefined", [] { Ad(ga::AdAction::Show, ga::AdType::Undefined); },
                 "ad type Undefined"},
        RuleCase{"AdWithUndefinedReason",
                 [] {
                     // An undefined reason for a failed ad is accepted, unlike an undefined action
                     // or type. The rule thus covers what the event is about and not why it
                     // failed.
                     GameAnalytics::AddAdEvent(ga::AdAction::FailedShow, ga::AdType::Video, "net",
                                               "home", ga::AdError::Undefined, std::nullopt, false);
                 },
                 nullptr},
        RuleCase{"ErrorDefined",
                 [] {
                     // Debug severity is taken, and custom fields may be left out. The next two
                     // rows change only the severity, so their rejection can come from nothing
                     // else.
                     GameAnalytics::AddErrorEvent(ga::ErrorSeverity::Debug, "m", std::nullopt,
                                                  false);
                 },
                 nullptr},
        RuleCase{"ErrorUndefined",
                 [] {
                     GameAnalytics::AddErrorEvent(ga::ErrorSeverity::Undefined, "m", std::nullopt,
                                                  false);
                 },
                 "error severity Undefined"},
        RuleCase{"ErrorOutOfRange",
                 [] {
                     GameAnalytics::AddErrorEvent(static_cast<ga::ErrorSeverity>(6), "m",
                                                  std::nullopt, false);
                 },
                 "error severity 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAnalyticsClientTest, ARejectedEventIsRejectedBeforeTheClientHasStarted) {
    // The client is not started and the id has an empty middle part, so two complaints are
    // possible. The arguments are checked first: the event is reported as rejected, and the "event
    // dropped" warning for a client that has not started must not appear.
    GameAnalytics::NewDesignEvent("a::b");
    ASSERT_EQ(GameAnalytics::Calls().size(), 1u);
    EXPECT_NE(GameAnalytics::Calls()[0].rejection, "");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "event rejected"));
    EXPECT_FALSE(log().Contains(engine::LogLevel::Warning, "event dropped"));
}

}  // namespace
