// The GameAnalytics provider: the mapping of every record kind to the client's calls, its start
// rule, and the queueing wrapper before and after the service starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/qorv_analytics.h"
#include "analytics/qorv_analytics_application.h"
#include "analytics_providers/game_analytics_provider.h"
#include "analytics_providers/qorv_game_analytics_wrapper.h"
#include "engine/base/object.h"
#include "sdk/game_analytics.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/analytics_providers/analytics_provider_fixture.h"

namespace providertest {
namespace {

namespace ga = sdk::game_analytics;
using ::Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProvider;
using ::Qorv::QorvGameAnalytics::Scripts::QorvGameAnalyticsWrapper;
using Severity = Analytics::LogEvents::QorvAnalyticsLogEventsEventType;
using ErrorType = Runtime::QorvAnalyticsAdErrorType;

// One record and the calls it must produce. For error records, expected holds a single text that
// is only the start of the call; for other kinds it holds whole texts, and an empty list means
// that nothing is sent.
struct MappingCase {
    const char* name;
    Runtime::QorvGameEvent record;
    std::vector<std::string> expected;
};

class GameAnalyticsMappingTest : public GameAnalyticsProviderTest,
                                 public ::testing::WithParamInterface<MappingCase> {};

// Builds the records by hand instead of through the analytics families, so it can hold values
// those would not pass, such as an ad action of 8 or a mission given as a number. An empty
// expectation covers both records the mapping leaves out and records it drops as malformed; the
// table does not tell the two apart.
std::vector<MappingCase> MappingCases() {
    using P = ProviderTest;
    // A parameter whose key is present but whose value is nothing. It differs from a missing key
    // in the record, yet a level whose missionID is nothing is left unsent just like one without
    // the key.
    const Runtime::ParamValue none;
    // Gathers any number of entries into the braced list AdRecord takes. Called without entries it
    // passes an empty list, which is how the rows with no parameters are made.
    const auto ad = [](AdFormat f, AdAction a, auto... params) {
        return P::AdRecord(f, a, {params...});
    };
    using E = Runtime::EventParamsDictionary::Entry;
    // In ad rows a missing adProvider or placement is sent as "unknown", and a missing or
    // out-of-range adErrorType (9) as Undefined, while a placement of the wrong type drops the
    // event. In debug ids empty parts vanish before the parts are counted: "a::b 50%:c:d:e:f" has
    // six, so the last two are joined into "a:b 50_:c:d:e_f", and ":::" has none and falls back to
    // "Debug". "W:1 #\xc3\xa9" becomes "W_1 __", its last two underscores standing for the hash
    // sign and the two-byte letter.
    return {
        {"ApplicationStartIgnored",
         [] {
             // The lambda is called on the spot, because the application subtype is set on the
             // record after it has been created.
             auto r = P::Record(Kind::Application);
             r.QorvAnalyticsApplicationEventType = AppEvent::Started;
             return r;
         }(),
         {}},
        {"HeartbeatWithoutDictionary", P::Record(Kind::Heartbeat), {"NewDesignEvent(Heartbeat)"}},
        {"DebugWithTextAndValue",
         P::Record(Kind::Debug, {E{"message", "tap"}, E{"messageValue", 2.5f}}),
         {"NewDesignEvent(tap, 2.5)"}},
        {"DebugWithEmptyMessage",
         P::Record(Kind::Debug, {E{"message", ""}}),
         {"NewDesignEvent(Debug)"}},
        {"InterstitialReady",
         ad(AdFormat::Interstitial, AdAction::Loaded, E{"placement", "interstitial"},
            E{"missionID", none}, E{"adProvider", "unknown"}),
         {"AddAdEvent(Loaded, Interstitial, unknown, interstitial, none, false)"}},
        {"InterstitialLoadFailed",
         ad(AdFormat::Interstitial, AdAction::LoadFail, E{"placement", "no_placement"},
            E{"missionID", none}, E{"adProvider", "interstitial"},
            E{"adErrorType", ErrorType::Undefined}),
         {"AddAdEvent(FailedShow, Interstitial, interstitial, no_placement, Undefined, none, "
          "false)"}},
        {"RewardedShowFailedNoFill",
         ad(AdFormat::RewardedVideo, AdAction::ShowFail, E{"placement", "reward"},
            E{"adProvider", "unknown"}, E{"adErrorType", ErrorType::NoFill}),
         {"AddAdEvent(FailedShow, RewardedVideo, unknown, reward, NoFill, none, false)"}},
        {"LoadFailWithoutErrorType",
         ad(AdFormat::Banner, AdAction::LoadFail),
         {"AddAdEvent(FailedShow, Banner, unknown, unknown, Undefined, none, false)"}},
        {"LoadFailErrorOutOfRange",
         ad(AdFormat::Banner, AdAction::LoadFail, E{"adErrorType", 9}),
         {"AddAdEvent(FailedShow, Banner, unknown, unknown, Undefined, none, false)"}},
        // The service has no action for a closed advert: not sent.
        {"InterstitialClosedIsNotSent",
         ad(AdFormat::Interstitial, AdAction::Hide, E{"placement", "interstitial"},
            E{"adProvider", "unknown"}),
         {}},
        {"UndefinedAdActionNotSent", ad(AdFormat::Banner, AdAction::Undefined), {}},
        {"RewardCollected",
         ad(AdFormat::RewardedVideo, AdAction::RewardRecieved, E{"placement", "reward"},
            E{"missionID", none}, E{"reward", none}),
         {"AddAdEvent(RewardReceived, RewardedVideo, unknown, reward, none, false)"}},
        {"ClickedOfUnknownFormatNotSent", ad(static_cast<AdFormat>(7), AdAction::Clicked), {}},
        {"ClickedOfUndefinedFormatNotSent", ad(AdFormat::Undefined, AdAction::Clicked), {}},
        {"AdActionAboveTableNotSent", ad(AdFormat::Video, static_cast<AdAction>(8)), {}},
        {"AdPlacementOfWrongTypeDropped",
         ad(AdFormat::Video, AdAction::Show, E{"placement", 3}),
         {}},
        {"LevelStart",
         P::LevelRecord(Level::Start, {E{"missionID", "3"}, E{"missionAttempt", 1},
                                       E{"userScore", 5}, E{"levelCollection1", "w"}}),
         {"AddProgressionEvent(Start, 3, w, , 5, none, false)"}},
        {"LevelCompleteWithoutScore",
         P::LevelRecord(Level::Complete, {E{"missionID", "7"}}),
         {"AddProgressionEvent(Complete, 7, , , 0, none, false)"}},
        // Without a mission there is no first progression part: not sent.
        {"LevelWithoutMissionNotSent", P::LevelRecord(Level::Complete), {}},
        {"LevelFailWithNoMissionNotSent", P::LevelRecord(Level::Fail, {E{"missionID", none}}), {}},
        {"LevelRestartIsAStart",
         P::LevelRecord(Level::Restart, {E{"missionID", "2"}}),
         {"AddProgressionEvent(Start, 2, , , 0, none, false)"}},
        {"LevelUndefinedNotSent", P::LevelRecord(Level::Undefined, {E{"missionID", "2"}}), {}},
        {"LevelSecondCollectionMovesUp",
         P::LevelRecord(Level::Start, {E{"missionID", "2"}, E{"levelCollection2", "cave"}}),
         {"AddProgressionEvent(Start, 2, cave, , 0, none, false)"}},
        {"LevelTextsMadeValidIds",
         P::LevelRecord(Level::Fail, {E{"missionID", "2"}, E{"levelCollection1", "W:1 #\xc3\xa9"},
                                      E{"levelCollection2", std::string(70, 'z')}}),
         {"AddProgressionEvent(Fail, 2, W_1 __, " + std::string(64, 'z') + ", 0, none, false)"}},
        {"DebugMessageMadeAValidId",
         P::Record(Kind::Debug, {E{"message", "a::b 50%:c:d:e:f"}}),
         {"NewDesignEvent(a:b 50_:c:d:e_f)"}},
        {"DebugMessageOfColonsIsTheKind",
         P::Record(Kind::Debug, {E{"message", ":::"}}),
         {"NewDesignEvent(Debug)"}},
        {"LevelSubtypeOutOfRangeDropped", P::LevelRecord(static_cast<Level>(5)), {}},
        {"LevelMissionNotTextDropped", P::LevelRecord(Level::Start, {E{"missionID", 4}}), {}},
        {"PurchaseNotSent", P::Record(Kind::IAP, {E{"transactionID", "t"}}), {}},
        {"PredictionIgnored", P::Record(Kind::ML, {E{"modelName", "m"}}), {}},
        {"CohortIgnored", P::Record(Kind::ABTest, {E{"experimentName", "x"}}), {}},
        {"FunnelIgnored", P::Record(Kind::Funnel, {E{"funnelStep", 1}}), {}},
        {"RetentionIgnored", P::Record(Kind::Custom, {E{"d1_retained", none}}), {}},
        {"ErrorSeverityOutOfRangeIsAnError",
         P::Record(Kind::Error, {E{"message", "x"}, E{"errorType", 9}}),
         {"AddErrorEvent(Error, x, {message=x, errorType=9,"}},
        {"ErrorWithoutSeverityIsAnError",
         P::Record(Kind::Error, {E{"message", "x"}}),
         {"AddErrorEvent(Error, x, {message=x,"}},
    };
}

// Each record gives the client call of its row (error events: the start of it, their fields end
// in the stamps), and the service rejects nothing that is sent.
TEST_P(GameAnalyticsMappingTest, SendsTheClientCallOfTheTable) {
    // Started first, so the record goes straight through the mapping and does not wait in the
    // queue.
    StartedProvider();
    Send(GetParam().record);
    std::vector<std::string> delivered = Delivered();
    EXPECT_TRUE(ga::GameAnalytics::RejectedEvents().empty())
        << ::testing::PrintToString(ga::GameAnalytics::RejectedEvents());
    // The stamps at the end of an error's fields change from run to run, so only the beginning can
    // be compared.
    if (GetParam().record.QorvAnalyticsEventType == Kind::Error) {
        // Fatal on purpose: the next line reads element 0, which must exist.
        ASSERT_EQ(delivered.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means "starts with". The expected texts end in a comma after the record's own
        // parameters, which makes the check cover the whole last value: "{message=x," does not
        // match a message of "xy".
        EXPECT_EQ(delivered[0].rfind(GetParam().expected.at(0), 0), 0u) << delivered[0];
        return;
    }
    EXPECT_EQ(delivered, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Records, GameAnalyticsMappingTest, ::testing::ValuesIn(MappingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAnalyticsProviderTest, AnErrorEventCarriesEveryParameterThatIsNotNothingAsText) {
    StartedProvider();
    // Three kinds of value: a text, an enumeration member that must arrive as its name, and a
    // value of nothing that must leave no key behind.
    Send(Record(Kind::Error, {{"message", "boom"},
                              {"errorType", Severity::Critical},
                              {"additionalData", Runtime::ParamValue()}}));
    const auto& call = ga::GameAnalytics::Calls().back();
    ASSERT_EQ(call.call, ga::ClientCall::AddErrorEvent);
    EXPECT_EQ(call.severity, ga::ErrorSeverity::Critical);
    EXPECT_EQ(call.message, "boom");
    EXPECT_FALSE(call.mergeFields);
    ASSERT_TRUE(call.fields.has_value());
    std::vector<std::string> keys;
    for (const auto& [key, value] : *call.fields)
        keys.push_back(key);
    // The order counts as well as the set: the record's own parameters come first, in the order
    // given, then the three stamps. The indices used below rely on this order, so entry 1 is
    // errorType, entry 2 timeInApp and entry 4 sequenceId.
    EXPECT_EQ(keys, (std::vector<std::string>{"message", "errorType", "timeInApp", "timestamp",
                                              "sequenceId"}));
    EXPECT_EQ((*call.fields)[1].second, "Critical");
    EXPECT_EQ((*call.fields)[2].second, "0");
    // The index has already moved past the event that was just stamped, so that event's number is
    // one less than the current value.
    EXPECT_EQ((*call.fields)[4].second,
              std::to_string(Analytics::QorvAnalytics::SequenceIndex() - 1));
}

TEST_F(GameAnalyticsProviderTest, EventsWaitInArrivalOrderUntilTheServiceStarts) {
    // Constructing the fixture's provider has already subscribed it, so events arrive before any
    // start and the wrapper holds them.
    Send(Record(Kind::Heartbeat));
    Send(AdRecord(AdFormat::Interstitial, AdAction::Show, {{"placement", "interstitial"}}));
    Send(Record(Kind::Debug, {{"message", "third"}}));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 3u);
    EXPECT_TRUE(ga::GameAnalytics::Calls().empty());

    // Starting flushes the three waiting events. The fourth is sent afterwards and must come last,
    // which shows that the flush is complete before new events go out directly.
    StartedProvider();
    Send(Record(Kind::Debug, {{"message", "fourth"}}));
    EXPECT_EQ(Delivered(), (std::vector<std::string>{
                               "NewDesignEvent(Heartbeat)",
                               "AddAdEvent(Show, Interstitial, unknown, interstitial, none, false)",
                               "NewDesignEvent(third)", "NewDesignEvent(fourth)"}));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 0u);
    EXPECT_TRUE(QorvGameAnalyticsWrapper::IsInitialized());
}

TEST_F(GameAnalyticsProviderTest, TheClientObjectIsThePrefabCopyRenamedOrANewOne) {
    StartedProvider();
    engine::Object* object = world().FindObject("GameAnalytics");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<ga::GameAnalyticsComponent>(), nullptr);
    // Exactly one component may exist. A copy of the prefab left beside a newly created object
    // would make this two.
    EXPECT_EQ(world().FindAllOfType<ga::GameAnalyticsComponent>().size(), 1u);

    QorvGameAnalyticsWrapper::Initialize(true);  // again: the same object is found
    EXPECT_EQ(world().FindAllOfType<ga::GameAnalyticsComponent>().size(), 1u);
}

TEST_F(GameAnalyticsProviderTest, WithoutAClientInTheSceneTheWrapperCreatesOne) {
    // Calls the wrapper directly, so the provider's step of copying the prefab is skipped and the
    // scene holds no client to find.
    EXPECT_TRUE(QorvGameAnalyticsWrapper::Initialize(true));
    engine::Object* object = world().FindObject("GameAnalytics");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<ga::GameAnalyticsComponent>(), nullptr);
    EXPECT_TRUE(ga::GameAnalytics::IsInitialized());
}

// Fails the start at two different depths, then lets it succeed. The heartbeat sent at the
// beginning must outlast both failures and be delivered once.
TEST_F(GameAnalyticsProviderTest, AFailedStartKeepsTheQueueForALaterStart) {
    Send(Record(Kind::Heartbeat));
    Settings().gameAnalyticsEnabled = true;
    Settings().gameAnalyticsPrefab = nullptr;
    // With the main switch on but no prefab set, the provider throws to its caller.
    EXPECT_THROW(provider_.Initialize(true, nullptr), Runtime::NullReferenceError);
    // Arms one failure of the client's own start. It is used up by the next line, so the third
    // attempt goes through.
    ga::GameAnalytics::ThrowOnNext(ga::ClientCall::Initialize);
    EXPECT_THROW(QorvGameAnalyticsWrapper::Initialize(true), ga::GameAnalyticsException);
    // The wrapper may count itself as started only after the client has. Were it marked earlier,
    // the queued event would be stranded and later ones sent to a client that is not running.
    EXPECT_FALSE(QorvGameAnalyticsWrapper::IsInitialized());
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 1u);

    QorvGameAnalyticsWrapper::Initialize(true);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"NewDesignEvent(Heartbeat)"}));
}

TEST_F(GameAnalyticsProviderTest, AnEventFailingInTheFlushIsLoggedAndTheRestAreStillSent) {
    Send(Record(Kind::Debug, {{"message", "one"}}));
    Send(AdRecord(AdFormat::Banner, AdAction::Show));
    Send(Record(Kind::Debug, {{"message", "three"}}));
    // Armed before the start, so it hits the second of the three queued events, the only advert
    // among them, in the middle of the flush.
    ga::GameAnalytics::ThrowOnNext(ga::ClientCall::AddAdEvent);
    StartedProvider();
    EXPECT_TRUE(QorvGameAnalyticsWrapper::IsInitialized());
    EXPECT_EQ(Delivered(),
              (std::vector<std::string>{"NewDesignEvent(one)", "NewDesignEvent(three)"}));
    // Exactly one logged error: the failed event is reported, and neither its neighbours nor the
    // start itself count as failed.
    EXPECT_EQ(log().ErrorCount(), 1u);
    Send(Record(Kind::Heartbeat));  // later events go out at once
    // Two from the flush plus the heartbeat make three; the failed advert is not tried again.
    EXPECT_EQ(Delivered().size(), 3u);
}

TEST_F(GameAnalyticsProviderTest, AClientErrorAfterTheStartDropsThatEventOnly) {
    StartedProvider();
    ga::GameAnalytics::ThrowOnNext(ga::ClientCall::NewDesignEvent);
    // The client's exception must not travel back to the code that raised the event. The failure
    // is used up here, so the identical heartbeat below is the one that is delivered.
    EXPECT_NO_THROW(Send(Record(Kind::Heartbeat)));
    Send(Record(Kind::Heartbeat));
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"NewDesignEvent(Heartbeat)"}));
}

TEST_F(GameAnalyticsProviderTest, WithoutConsentTheQueueIsDroppedAndLaterEventsToo) {
    Send(Record(Kind::Heartbeat));
    // A refusal is reported by the return value, not by an exception, and is more than a start
    // that did not happen: it empties the queue and disables the wrapper, so the next heartbeat is
    // not stored either.
    EXPECT_FALSE(QorvGameAnalyticsWrapper::Initialize(false));
    EXPECT_TRUE(QorvGameAnalyticsWrapper::IsDisabled());
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 0u);
    Send(Record(Kind::Heartbeat));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 0u);
    EXPECT_TRUE(ga::GameAnalytics::Calls().empty());
}

TEST_F(GameAnalyticsProviderTest, TheQueueKeepsTheNewestEventsUpToItsCap) {
    const size_t cap = QorvGameAnalyticsWrapper::kMaxQueuedEvents;
    // The bound is inclusive, so cap + 1 events numbered e0 to e<cap> are sent. The last one
    // pushes out the oldest, e0, which leaves cap events, one counted as dropped, and e1 at the
    // front.
    for (size_t i = 0; i <= cap; ++i)
        Send(Record(Kind::Debug, {{"message", "e" + std::to_string(i)}}));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), cap);
    EXPECT_EQ(QorvGameAnalyticsWrapper::DroppedQueuedEvents(), 1u);
    StartedProvider();
    const std::vector<std::string> delivered = Delivered();
    ASSERT_EQ(delivered.size(), cap);
    EXPECT_EQ(delivered.front(), "NewDesignEvent(e1)");
    EXPECT_EQ(delivered.back(), "NewDesignEvent(e" + std::to_string(cap) + ")");
}

class GameAnalyticsSwitchTest : public GameAnalyticsProviderTest,
                                public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(GameAnalyticsSwitchTest, StartsOnlyWithConsentAndItsSwitches) {
    const SwitchCase c = GetParam();
    Settings().gameAnalyticsEnabled = c.main_switch;
    Settings().gameAnalyticsInEditorEnabled = c.editor_switch;
    EXPECT_EQ(GameAnalyticsProvider::ShouldStart(c.consent, &Settings(), c.in_editor), c.starts);
    // Missing settings refuse the start whatever the other inputs are, even for a case that would
    // otherwise start.
    EXPECT_FALSE(GameAnalyticsProvider::ShouldStart(c.consent, nullptr, c.in_editor));
    // Cases inside the editor can be checked only through ShouldStart, which takes the editor
    // state as an argument; the steps below use the real start.
    if (c.in_editor) return;  // this build never runs inside the editor
    provider_.Initialize(c.consent, nullptr);
    EXPECT_EQ(ga::GameAnalytics::IsInitialized(), c.starts);
    // A refused start must leave the scene untouched, so the client object exists exactly when the
    // service runs.
    EXPECT_EQ(world().FindObject("GameAnalytics") != nullptr, c.starts);
    Send(Record(Kind::Heartbeat));  // subscribed either way
    // When the provider does not start, the event stays queued and the count is 1. That differs
    // from passing a refusal to the wrapper itself, which would disable it and leave 0.
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), c.starts ? 0u : 1u);
}

// Four yes-or-no inputs allow sixteen combinations, of which these six are tried. Two of them
// start.
INSTANTIATE_TEST_SUITE_P(Switches, GameAnalyticsSwitchTest,
                         ::testing::Values(SwitchCase{true, true, false, false, true},
                                           SwitchCase{false, true, false, true, false},
                                           SwitchCase{true, false, false, true, false},
                                           SwitchCase{true, true, true, false, false},
                                           SwitchCase{true, true, true, true, true},
                                           SwitchCase{true, false, true, true, false}),
                         SwitchCaseName);

TEST_F(GameAnalyticsProviderTest, EachConstructionSubscribesOnceAndUnregisterRemovesOne) {
    // The fixture already holds one provider, so there are now two subscriptions and the single
    // heartbeat below is queued twice.
    GameAnalyticsProvider second;
    Send(Record(Kind::Heartbeat));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 2u);
    // Static, so it names no instance; it takes away one subscription. The next heartbeat adds one
    // (2 + 1 = 3), and after the second removal nobody listens and the count stays at 3.
    GameAnalyticsProvider::UnregisterEvents();
    Send(Record(Kind::Heartbeat));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 3u);
    GameAnalyticsProvider::UnregisterEvents();
    Send(Record(Kind::Heartbeat));
    EXPECT_EQ(QorvGameAnalyticsWrapper::QueuedCount(), 3u);
}

TEST_F(GameAnalyticsProviderTest, TheStartupHookAppendsAFactoryTheApplicationInitialises) {
    // Left in place, it would queue the heartbeat a second time and the final comparison would
    // find two.
    GameAnalyticsProvider::UnregisterEvents();  // the fixture's own provider
    using ::Qorv::QorvCore::Scripts::Core::QorvLoader;
    ASSERT_TRUE(QorvLoader::AnalyticsInitializeFuncList().has_value());
    // The list is shared and may already hold other entries, so the test compares sizes and does
    // not expect a list of one.
    const size_t before = QorvLoader::AnalyticsInitializeFuncList()->size();
    ::Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProviderStartupModule().register_at_startup();
    ASSERT_EQ(QorvLoader::AnalyticsInitializeFuncList()->size(), before + 1);

    // Has to be on before Initialize below, or the provider would refuse to start and the
    // heartbeat would remain queued.
    Settings().gameAnalyticsEnabled = true;
    // Takes the newest factory, the one just appended, and calls it. Constructing the provider
    // subscribes it, which is why the heartbeat on the next lines is caught although nothing has
    // been started yet.
    auto provider = QorvLoader::AnalyticsInitializeFuncList()->back()();
    ASSERT_NE(provider, nullptr);
    Send(Record(Kind::Heartbeat));
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
        QorvAnalyticsApplication::Initialize(true, {provider});
    // The application-start event that follows the providers' start is not mapped.
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"NewDesignEvent(Heartbeat)"}));
}

}  // namespace
}  // namespace providertest
