// The Facebook provider: its start rule and the client's start, app activation from the
// application's events, and the level-achieved app event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/qorv_analytics_application.h"
#include "analytics_providers/qorv_facebook_analytics_provider.h"
#include "sdk/facebook.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/analytics_providers/analytics_provider_fixture.h"

namespace providertest {
namespace {

using sdk::Facebook;
using sdk::FacebookCall;

// Holds one provider that already listens to log events before it is started. Tests that need
// another provider to be the sole listener call UnregisterEvents first.
class FacebookProviderTest : public ProviderTest {
protected:
    // The frame lets the client finish its start, so a test using this begins with one
    // ActivateApp() already delivered.
    void Start() {
        Settings().facebookEnabled = true;
        provider_.Initialize(true, nullptr);
        Frame();
    }
    static Runtime::QorvGameEvent App(AppEvent sub) {
        Runtime::QorvGameEvent r = Record(Kind::Application);
        r.QorvAnalyticsApplicationEventType = sub;
        return r;
    }
    // Each comparison adds 0 or 1, giving the number of recorded calls of that kind, whether or
    // not they led to a delivered event.
    static size_t Count(FacebookCall call) {
        size_t n = 0;
        for (const auto& r : Facebook::Calls())
            n += r.call == call;
        return n;
    }

    QorvFacebookAnalyticsProvider provider_;
};

TEST_F(FacebookProviderTest, InitializePassesTheClientSettingsAndTheFixedLocale) {
    // The five flags alternate between false and true, so two neighbours swapped on their way to
    // the client would be noticed.
    Facebook::SetSettings({"dummy-app-id", "dummy-client-token", false, true, false, true, false});
    Settings().facebookEnabled = true;
    provider_.Initialize(true, nullptr);
    ASSERT_EQ(Facebook::Calls().size(), 1u);
    const auto& init = Facebook::Calls()[0];
    EXPECT_EQ(init.call, FacebookCall::Init);
    EXPECT_EQ(init.appId, "dummy-app-id");
    EXPECT_EQ(init.clientToken, "dummy-client-token");
    EXPECT_EQ(std::vector<bool>(
                  {init.cookie, init.logging, init.status, init.xfbml, init.frictionlessRequests}),
              std::vector<bool>({false, true, false, true, false}));
    EXPECT_FALSE(init.authResponse.has_value());
    EXPECT_EQ(init.locale, "en_US");
    // Initialize only begins the start; the client reports itself ready a frame later, and that is
    // when the app is activated.
    EXPECT_FALSE(QorvFacebookAnalyticsProvider::Inited());
    Frame();
    EXPECT_TRUE(QorvFacebookAnalyticsProvider::Inited());
    EXPECT_EQ(Facebook::DeliveredEvents(), std::vector<std::string>{"ActivateApp()"});
}

class FacebookSwitchTest : public FacebookProviderTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(FacebookSwitchTest, StartsTheClientOnlyWithConsentAndItsSwitches) {
    const SwitchCase c = GetParam();
    Settings().facebookEnabled = c.main_switch;
    Settings().facebookInEditorEnabled = c.editor_switch;
    // The editor state is an argument of the rule, so the editor rows can be checked here even
    // though the rest of the test cannot run for them.
    EXPECT_EQ(QorvFacebookAnalyticsProvider::ShouldStart(c.consent, &Settings(), c.in_editor),
              c.starts);
    if (c.in_editor) return;  // this build never runs inside the editor
    provider_.Initialize(c.consent, nullptr);
    // A refused start must not even call Init, which is stricter than delivering no events.
    EXPECT_EQ(Count(FacebookCall::Init), c.starts ? 1u : 0u);
    Frame();
    Send(App(AppEvent::Started));
    Send(LevelRecord(Level::Start, {{"missionID", "1"}}));
    // Without a start nothing reaches the client but its is-initialised question.
    EXPECT_EQ(Facebook::DeliveredEvents().empty(), !c.starts);
}

// On a device the editor switch has no say: row one starts with it off, and rows two and three
// stay off despite it, for want of consent or of the main switch. In the editor both switches are
// needed, as the last two rows show.
INSTANTIATE_TEST_SUITE_P(Switches, FacebookSwitchTest,
                         ::testing::Values(SwitchCase{true, true, false, false, true},
                                           SwitchCase{false, true, false, true, false},
                                           SwitchCase{true, false, false, true, false},
                                           SwitchCase{true, true, true, false, false},
                                           SwitchCase{true, true, true, true, true}),
                         SwitchCaseName);

TEST_F(FacebookProviderTest, AppStartActivatesOnlyOnceTheClientReportsItselfStarted) {
    // Left subscribed, it would answer the same events as the provider created below and double
    // the activations.
    QorvFacebookAnalyticsProvider::UnregisterEvents();  // the fixture's own provider
    Settings().facebookEnabled = true;
    // The application analytics starts the providers, then sends the application-start event
    // while the client is still starting: only the init handler activates the app.
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
        QorvAnalyticsApplication::Initialize(true,
                                             {std::make_shared<QorvFacebookAnalyticsProvider>()});
    // The application-start event has been sent by now but found a client that was not ready, so
    // it caused no activation.
    EXPECT_EQ(Count(FacebookCall::ActivateApp), 0u);
    Frame();
    EXPECT_EQ(Facebook::DeliveredEvents(), std::vector<std::string>{"ActivateApp()"});

    // Resumed and Started each activate the app once the client is up. The four records after them
    // add nothing, so the total is 1 + 2 = 3.
    Send(App(AppEvent::Resumed));
    Send(App(AppEvent::Started));
    Send(App(AppEvent::Paused));
    Send(App(AppEvent::Ended));
    Send(Record(Kind::Heartbeat));
    Send(AdRecord(AdFormat::Banner, AdAction::Show));
    EXPECT_EQ(Facebook::DeliveredEvents(),
              (std::vector<std::string>{"ActivateApp()", "ActivateApp()", "ActivateApp()"}));
}

// One level record and the client events it must cause; an empty list means that the record is
// dropped.
struct LevelCase {
    const char* name;
    Runtime::QorvGameEvent record;
    std::vector<std::string> expected;
};

class FacebookLevelTest : public FacebookProviderTest,
                          public ::testing::WithParamInterface<LevelCase> {};

TEST_P(FacebookLevelTest, SendsTheLevelAchievedEventOfTheTable) {
    Start();
    Send(GetParam().record);
    // Start() has already activated the app, so that event comes before whatever the row adds.
    std::vector<std::string> expected{"ActivateApp()"};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(Facebook::DeliveredEvents(), expected);
}

// Complete and Fail carry fb_success, 1 or 0, and fb_num_items; Start and Restart carry neither. A
// missing missionID and one holding nothing both give a blank fb_level, but the number 7 is not
// text and drops the whole event. The rows are built outside any fixture object, which is why the
// record builders have to be public and static.
INSTANTIATE_TEST_SUITE_P(
    Levels, FacebookLevelTest,
    ::testing::Values(
        LevelCase{"CompleteWithoutMission",
                  ProviderTest::LevelRecord(Level::Complete),
                  {"LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"\", fb_success=1, "
                   "fb_num_items=0, fb_description=\"Level Complete\"})"}},
        LevelCase{"Start",
                  ProviderTest::LevelRecord(Level::Start, {{"missionID", "4"}}),
                  {"LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"4\", "
                   "fb_description=\"Level Started\"})"}},
        LevelCase{"Fail",
                  ProviderTest::LevelRecord(Level::Fail, {{"missionID", Runtime::ParamValue()}}),
                  {"LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"\", fb_success=0, "
                   "fb_num_items=0, fb_description=\"Level Failed\"})"}},
        LevelCase{"Restart",
                  ProviderTest::LevelRecord(Level::Restart, {{"missionID", "2"}}),
                  {"LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"2\", "
                   "fb_description=\"Level Restart\"})"}},
        LevelCase{"UndefinedSendsNothing", ProviderTest::LevelRecord(Level::Undefined), {}},
        LevelCase{"SubtypeOutOfRangeDropped", ProviderTest::LevelRecord(static_cast<Level>(5)), {}},
        LevelCase{"MissionNotTextDropped",
                  ProviderTest::LevelRecord(Level::Start, {{"missionID", 7}}),
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacebookProviderTest, LevelEventsBeforeTheStartAreDroppedForGood) {
    Settings().facebookEnabled = true;
    provider_.Initialize(true, nullptr);
    // Sent before the first frame, while the client is still starting.
    Send(LevelRecord(Level::Start, {{"missionID", "1"}}));
    // Several frames pass so that a queued event would have had time to come out; the activation
    // alone shows that nothing was kept.
    Frames(3);
    EXPECT_EQ(Facebook::DeliveredEvents(), std::vector<std::string>{"ActivateApp()"});
    EXPECT_EQ(Count(FacebookCall::LogAppEvent), 0u);
}

TEST_F(FacebookProviderTest, InitErrorsReachTheCallerAndAClientErrorOnAnEventIsContained) {
    Facebook::SetSettings({"", ""});
    Settings().facebookEnabled = true;
    // Blank client settings make the start throw, and the provider lets that through to its
    // caller. The same provider object can then be initialised again with valid settings.
    EXPECT_THROW(provider_.Initialize(true, nullptr), sdk::FacebookException);
    Facebook::SetSettings({"dummy-app-id", "dummy-client-token"});
    provider_.Initialize(true, nullptr);
    Frame();
    Facebook::ThrowOnNext(FacebookCall::LogAppEvent);
    // Once the client runs, its error on an event stays inside the logging path, so game code that
    // logs a level start never sees it.
    EXPECT_NO_THROW(Send(LevelRecord(Level::Start)));
}

TEST_F(FacebookProviderTest, TheStartupHookAppendsAFactoryWhoseProviderListensAtOnce) {
    // With the fixture's provider silenced, the single LogAppEvent counted at the end can come
    // only from the provider made by the factory.
    QorvFacebookAnalyticsProvider::UnregisterEvents();  // the fixture's own provider
    using ::Qorv::QorvCore::Scripts::Core::QorvLoader;
    const size_t before = QorvLoader::AnalyticsInitializeFuncList()->size();
    QorvFacebookAnalyticsProviderStartupModule().register_at_startup();
    // ASSERT, because the next line calls the last entry of the list as the new factory.
    ASSERT_EQ(QorvLoader::AnalyticsInitializeFuncList()->size(), before + 1);
    auto provider = QorvLoader::AnalyticsInitializeFuncList()->back()();
    ASSERT_NE(provider, nullptr);
    // The started state belongs to the client and not to one provider object, so the factory's
    // provider can send although its own Initialize was never called.
    Start();  // the fixture's provider object starts the client
    Send(LevelRecord(Level::Start, {{"missionID", "9"}}));
    EXPECT_EQ(Count(FacebookCall::LogAppEvent), 1u);
}

}  // namespace
}  // namespace providertest
