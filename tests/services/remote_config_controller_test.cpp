// The remote advert settings: origins and the values taken, the start-up calls, the failures
// that end the start-up, the subscription's lifetime and the build's application key.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/data/component_types.h"
#include "engine/data/field_context.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "services/ad_network_build_config.h"
#include "services/remote_config_and_review_registration.h"
#include "services/remote_config_controller.h"
#include "tests/services/services_fixture.h"

// GoogleTest finds this printer through the namespace of its argument. Settings is nested in a
// global class, so the function has to stay global; inside the unnamed namespace below it would
// not be found.
void PrintTo(const RemoteConfigController::Settings& s, std::ostream* out) {
    *out << "(" << s.CooldownAdsShow << ", " << std::boolalpha << s.AdsShow << ", \""
         << s.IronSourceAndroidId << "\")";
}

namespace {

using Settings = RemoteConfigController::Settings;
using sdk::CloudServices;
using sdk::ConfigOrigin;
using sdk::RemoteConfigServer;
using ::testing::ElementsAre;

// Obvious dummies, never a real application key.
constexpr const char* kServedKey = "0000serve";
// Differs from the served key, so a value taken from the wrong run shows up in a comparison.
constexpr const char* kCachedKey = "0000cache";

// The build's application key (the dev preset configures an obvious dummy).
std::string BuiltInKey() {
    return std::string(RemoteConfigController::BuildApplicationKey());
}

// The three origin lines are compared as whole strings, so rewording one in the controller means
// changing it here too.
constexpr const char* kRemoteLine =
    "<Remote Config> New settings loaded this session; update values accordingly.";
constexpr const char* kCachedLine =
    "<Remote Config> No settings loaded this session; using cached values from a previous "
    "session.";
constexpr const char* kDefaultLine =
    "<Remote Config> No settings loaded this session; using default values.";

// Places controllers against a scripted config server. Serve sets what the server offers, Place
// starts a controller, Listen collects its RemoteLoad answers, and stepping frames lets those
// answers arrive.
class RemoteConfigControllerTest : public servicestest::ServicesTest {
protected:
    void SetUp() override { RegisterRemoteConfigAndReviewTypes(); }

    // A controller as designer data places it (it has no designer fields).
    static RemoteConfigController* Place() {
        // Adding the component already begins the start-up, so failures and reachability have to
        // be scripted before this call. A second call makes a second controller beside the first.
        return engine::Object::Create("Ads")->AddComponent<RemoteConfigController>();
    }
    void Listen(RemoteConfigController& controller) {
        // Answers from all controllers listened to this way land in one list, so its size counts
        // them together.
        controller.RemoteLoad.Add([this](Settings settings) { received.push_back(settings); });
    }
    // Sets all three values at once; the test for missing values sets an unrelated name directly
    // instead.
    static void Serve(float cooldown, bool ads, const char* key) {
        RemoteConfigServer::Set("CooldownAdsShow", cooldown);
        RemoteConfigServer::Set("AdsShow", ads);
        RemoteConfigServer::Set("IronSourceAndroidId", key);
    }
    static int CallCount(const std::string& name) {
        const auto& calls = CloudServices::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    std::vector<std::string> OriginLines() const {
        std::vector<std::string> lines;
        // Origin lines are logged at Info level and recognised by their leading tag.
        for (const std::string& text : log_->Texts(engine::LogLevel::Info))
            if (text.rfind("<Remote Config>", 0) == 0) lines.push_back(text);
        return lines;
    }
    void ExpectNoKeyLogged() const {
        // Looks through lines of every level for the built-in, served and cached keys.
        for (const engine::LogLine& line : log_->Lines())
            for (const std::string& key :
                 {BuiltInKey(), std::string(kServedKey), std::string(kCachedKey)})
                if (!key.empty()) {
                    // An empty key would be found at position 0 of any line and fail them all, so
                    // it is skipped.
                    EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
                }
    }
    std::vector<Settings> received;
};

// --- origins --------------------------------------------------------------------------------

struct OriginCase {
    const char* name;
    bool online;
    bool cached_by_earlier_run;          // an earlier run fetched (12, true, kCachedKey)
    // A plain int lets a row pass 7, which is none of the origins the controller knows.
    std::optional<int> scripted_origin;  // the client answers with this origin
    const char* line;                    // null: no origin line
    Settings expected;
};

class RemoteConfigOriginTest : public RemoteConfigControllerTest,
                               public ::testing::WithParamInterface<OriginCase> {};

TEST_P(RemoteConfigOriginTest, AnswerRaisesRemoteLoadOnceWithTheValuesOfItsOrigin) {
    const OriginCase& c = GetParam();
    if (c.cached_by_earlier_run) {
        Serve(12.0f, true, kCachedKey);
        Place();
        Frames(5);
        // Makes sure the earlier run really took the server's values; otherwise there would be no
        // cache to fall back on and the row would prove nothing.
        ASSERT_EQ(sdk::RemoteConfig::AppConfig().origin(), ConfigOrigin::Remote);
        NewRun();
    }
    // Runs for every row, including those that must not use it. If 30 turns up in a cached or
    // default row, the controller has taken its values from the wrong place.
    Serve(30.0f, true, kServedKey);
    sdk::Platform::SetInternetReachable(c.online);
    if (c.scripted_origin) RemoteConfigServer::ScriptNextOrigin(ConfigOrigin(*c.scripted_origin));
    // Removes the origin line of the earlier run, so that only this run's line is compared.
    log_->Clear();

    RemoteConfigController* controller = Place();
    // Listening after Place is early enough even when offline: the fetch is requested inside
    // Place, but its answer arrives in a later frame.
    Listen(*controller);
    Frames(5);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), c.expected);
    EXPECT_EQ(controller->value(), c.expected);
    if (c.line)
        EXPECT_THAT(OriginLines(), ElementsAre(c.line));
    else
        EXPECT_TRUE(OriginLines().empty());
    EXPECT_EQ(log_->ErrorCount(), 0u);
    ExpectNoKeyLogged();
}

// CachedFromEarlierRun stores 12 in its first run, goes offline while the server offers 30, and
// must still end with 12. Default rows give 45, adverts off and the build's key. An origin of 7
// leaves the settings as constructed and logs no origin line, yet still raises RemoteLoad once.
INSTANTIATE_TEST_SUITE_P(
    Origins, RemoteConfigOriginTest,
    ::testing::Values(OriginCase{"Remote", true, false, std::nullopt, kRemoteLine,
                                 Settings(30.0f, true, kServedKey)},
                      OriginCase{"CachedFromEarlierRun", false, true, std::nullopt, kCachedLine,
                                 Settings(12.0f, true, kCachedKey)},
                      OriginCase{"DefaultIgnoresTheServer", false, false, std::nullopt,
                                 kDefaultLine, Settings(45.0f, false, BuiltInKey())},
                      OriginCase{"ScriptedDefaultWhileOnline", true, false, 0, kDefaultLine,
                                 Settings(45.0f, false, BuiltInKey())},
                      OriginCase{"UnknownOriginKeepsTheValue", true, false, 7, nullptr,
                                 Settings()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigControllerTest, RemoteAnswerWithoutTheKeysGivesZeroOffAndEmpty) {
    RemoteConfigServer::Set("Unrelated", 3);
    RemoteConfigController* controller = Place();
    Listen(*controller);
    Frames(5);
    // A remote answer is read without the controller's own defaults, so missing names give 0,
    // false and an empty key, not 45 and the built-in key.
    EXPECT_THAT(received, ElementsAre(Settings(0.0f, false, "")));
    for (const char* getter :
         {"GetFloat(CooldownAdsShow)", "GetBool(AdsShow)", "GetString(IronSourceAndroidId)"})
        EXPECT_EQ(CallCount(getter), 1) << getter;
}

// --- the start-up calls -----------------------------------------------------------------------

TEST_F(RemoteConfigControllerTest, OnlineStartInitialisesSignsInThenSubscribesAndFetches) {
    // Online, the services have to initialise and sign in first, which takes frames, so nothing is
    // subscribed when Place returns.
    RemoteConfigController* controller = Place();
    EXPECT_FALSE(controller->subscribed()) << "waits for the services first";
    Frames(5);
    EXPECT_TRUE(controller->subscribed());
    EXPECT_EQ(CallCount("InitializeAsync"), 1);
    EXPECT_EQ(CallCount("SignInAnonymouslyAsync"), 1);
    EXPECT_EQ(CallCount("FetchConfigs"), 1);
    EXPECT_TRUE(sdk::Authentication::IsSignedIn());
}

TEST_F(RemoteConfigControllerTest, AlreadySignedInSkipsTheSignIn) {
    Place();
    Frames(5);
    // The sign-in belongs to the service and not to a controller. The second controller finds it
    // done and goes on to its own fetch, giving one sign-in and two fetches.
    Place();
    Frames(5);
    EXPECT_EQ(CallCount("SignInAnonymouslyAsync"), 1);
    EXPECT_EQ(CallCount("FetchConfigs"), 2);
}

TEST_F(RemoteConfigControllerTest, OfflineStartSkipsTheServicesButStillFetches) {
    sdk::Platform::SetInternetReachable(false);
    RemoteConfigController* controller = Place();
    // Offline, the subscription and the fetch request both happen inside Place, before any frame
    // has run.
    EXPECT_TRUE(controller->subscribed()) << "nothing to wait for";
    EXPECT_EQ(CallCount("InitializeAsync"), 0);
    EXPECT_EQ(CallCount("SignInAnonymouslyAsync"), 0);
    EXPECT_EQ(CallCount("FetchConfigs"), 1);
    Listen(*controller);  // in the same frame, as the scheduler does at its activation
    Frames(3);
    EXPECT_THAT(received, ElementsAre(Settings(45.0f, false, BuiltInKey())));
}

// --- failures end the start-up ----------------------------------------------------------------

struct FailureCase {
    const char* name;
    void (*script)();
    // Counts the attempt, so a fetch request that throws is still true here.
    bool fetch_requested;
    bool subscribed;  // a fetch request that throws comes after the subscription
};

class RemoteConfigFailureTest : public RemoteConfigControllerTest,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteConfigFailureTest, FailureEndsTheStartUpWithNoRemoteLoad) {
    Serve(30.0f, true, kServedKey);
    // Has to run before Place, where the start-up begins and would otherwise pass the failing
    // step.
    GetParam().script();
    RemoteConfigController* controller = Place();
    Listen(*controller);
    Frames(10);

    EXPECT_TRUE(received.empty());
    EXPECT_EQ(CallCount("FetchConfigs"), GetParam().fetch_requested ? 1 : 0);
    EXPECT_EQ(log_->Texts(engine::LogLevel::Exception).size(), 1u) << "reported once";
    EXPECT_TRUE(OriginLines().empty());

    // Nothing retries; later answers of the client reach the controller only when it subscribed.
    EXPECT_EQ(controller->subscribed(), GetParam().subscribed);
    // Fetches from outside the controller with the failure used up. Only FetchRequestThrows had
    // subscribed, so only there does this answer arrive; in the other rows the list stays empty.
    sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
    Frames(10);
    EXPECT_EQ(received.size(), GetParam().subscribed ? 1u : 0u);
    // Still one after twenty frames and a later fetch, so the failed start-up was not begun again.
    EXPECT_EQ(CallCount("InitializeAsync"), 1);
}

// The sign-in rows cover a sign-in that fails and a call that itself throws; both must stop before
// the subscription. FetchRequestThrows is the only row with both flags true, because subscribing
// comes just before the request.
INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteConfigFailureTest,
    ::testing::Values(
        FailureCase{"Initialisation", [] { CloudServices::FailNextInitializations(); }, false,
                    false},
        FailureCase{"SignIn", [] { sdk::Authentication::FailNextSignIns(); }, false, false},
        FailureCase{"SignInCallThrows",
                    [] { CloudServices::ThrowOnNext(sdk::CloudCall::SignInAnonymouslyAsync); },
                    false, false},
        FailureCase{"FetchRequestThrows",
                    [] { CloudServices::ThrowOnNext(sdk::CloudCall::FetchConfigs); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigControllerTest, OfflineFailingFetchRequestIsReportedNotThrown) {
    sdk::Platform::SetInternetReachable(false);
    // Offline, the request is made while the component is being added, so an exception that got
    // out would leave through Place. It must be caught and logged, and the component must still be
    // returned.
    CloudServices::ThrowOnNext(sdk::CloudCall::FetchConfigs);
    RemoteConfigController* controller = Place();
    ASSERT_NE(controller, nullptr);
    Listen(*controller);
    Frames(5);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(log_->Texts(engine::LogLevel::Exception).size(), 1u);
}

// --- lifetime of the subscription -------------------------------------------------------------

TEST_F(RemoteConfigControllerTest, DestroyedWhileSigningInNeverSubscribes) {
    RemoteConfigController* controller = Place();
    // The sign-in is still under way here. The ten frames give it time to finish, and its
    // continuation must then notice that the controller is gone, without subscribing, fetching or
    // logging an error.
    engine::DestroyImmediate(&controller->gameObject());
    Frames(10);
    EXPECT_FALSE(sdk::RemoteConfig::FetchCompleted().HasHandlers());
    EXPECT_EQ(CallCount("FetchConfigs"), 0);
    EXPECT_EQ(log_->ErrorCount(), 0u);
}

TEST_F(RemoteConfigControllerTest, DeactivationUnsubscribesAndReactivationDoesNotResubscribe) {
    RemoteConfigController* controller = Place();
    Listen(*controller);
    Frames(5);
    ASSERT_EQ(received.size(), 1u);

    // Deactivation has to remove the handler at once, as the next line checks without stepping a
    // frame.
    controller->gameObject().SetActive(false);
    EXPECT_FALSE(sdk::RemoteConfig::FetchCompleted().HasHandlers());
    controller->gameObject().SetActive(true);
    // This answer arrives while the object is active again, so a renewed subscription would raise
    // the count to 2.
    sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
    Frames(5);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(controller->subscribed());
}

TEST_F(RemoteConfigControllerTest, DestroyedAfterSubscribingLeavesNoHandler) {
    RemoteConfigController* controller = Place();
    Frames(5);
    // Proves that a handler existed, without which the final check would pass trivially.
    // FetchCompleted is static, so a handler left behind would outlive its controller.
    ASSERT_TRUE(sdk::RemoteConfig::FetchCompleted().HasHandlers());
    engine::Destroy(&controller->gameObject());
    Frame();
    EXPECT_FALSE(sdk::RemoteConfig::FetchCompleted().HasHandlers());
}

TEST_F(RemoteConfigControllerTest, EveryLaterAnswerAppliesAgainAndLateListenersWaitForIt) {
    Serve(30.0f, true, kServedKey);
    RemoteConfigController* controller = Place();
    // The first answer arrives with nobody listening; it must still update the value and raise no
    // error.
    Frames(5);
    EXPECT_EQ(controller->value(), Settings(30.0f, true, kServedKey)) << "no listener: no error";
    EXPECT_EQ(log_->ErrorCount(), 0u);

    Listen(*controller);
    Frames(3);
    EXPECT_TRUE(received.empty()) << "answers are not replayed";

    // The new cooldown and advert flag differ from the first answer, so the listener's single
    // entry can only be the second one.
    Serve(60.0f, false, kServedKey);
    sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
    Frames(3);
    EXPECT_THAT(received, ElementsAre(Settings(60.0f, false, kServedKey)));
    // One line for the unheard answer and one for the heard one: logging does not depend on
    // listeners.
    EXPECT_THAT(OriginLines(), ElementsAre(kRemoteLine, kRemoteLine));
}

TEST_F(RemoteConfigControllerTest, ListenerRemovedByOwnerGetsNothing) {
    RemoteConfigController* controller = Place();
    int owner = 0;
    // The address of owner serves only as an identity for removal; its value is not read. Removal
    // happens before the first answer, which then finds no listener.
    controller->RemoteLoad.Add([this](Settings s) { received.push_back(s); }, &owner);
    controller->RemoteLoad.RemoveById(&owner);
    Frames(5);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(log_->ErrorCount(), 0u);
}

// --- designer data ----------------------------------------------------------------------------

TEST_F(RemoteConfigControllerTest, TypesAreRegisteredByTheirClassNames) {
    EXPECT_NE(engine::ComponentTypes::Find("RemoteConfigController"), nullptr);
    EXPECT_NE(engine::ComponentTypes::Find("QorvAppReviewGooglePlay"), nullptr);
}

// The built-in key is the build's: designer data can neither set it nor read it out, and a
// default answer carries exactly the configured value.
TEST_F(RemoteConfigControllerTest, TheBuiltInKeyComesFromTheBuildNeverFromDesignerData) {
    EXPECT_EQ(RemoteConfigController::BuildApplicationKey(),
              services_build::kAdNetworkApplicationKey);
    // Going offline forces a default answer, the one that carries the built-in key.
    sdk::Platform::SetInternetReachable(false);
    auto entry = engine::ComponentTypes::Find("RemoteConfigController");
    ASSERT_NE(entry, nullptr);
    RemoteConfigController* controller = Place();
    engine::FieldReader reader("test", "Ads");
    // Tries to set the key through a designer field. The reader must log the unknown field and
    // leave the controller as it was, which the default answer below confirms.
    entry->read_fields(*controller, engine::DataJson{{"_ironSourceAndroidIdDefault", "0000evil0"}},
                       reader);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no such field"));
    Listen(*controller);
    Frames(3);
    EXPECT_THAT(received, ElementsAre(Settings(45.0f, false, BuiltInKey())));

    engine::FieldWriter writer("test");
    // An empty result means the key cannot leak out through saved designer data either.
    EXPECT_TRUE(entry->write_fields(*controller, writer).empty()) << "no designer fields";
    ExpectNoKeyLogged();
}

TEST_F(RemoteConfigControllerTest, CopyTakesNoRunState) {
    sdk::Platform::SetInternetReachable(false);
    RemoteConfigController* original = Place();
    Listen(*original);
    Frames(3);
    ASSERT_EQ(received.size(), 1u);

    engine::Object* copy = engine::Instantiate(original->gameObject());
    auto* controller = copy->GetComponent<RemoteConfigController>();
    ASSERT_NE(controller, nullptr);
    // Listeners and received values belong to the running original. The copy starts with no
    // handlers and freshly constructed settings, though the original already holds the defaults.
    EXPECT_FALSE(controller->RemoteLoad.HasHandlers());
    EXPECT_EQ(controller->value(), Settings());
    std::vector<Settings> copied;
    controller->RemoteLoad.Add([&copied](Settings s) { copied.push_back(s); });
    Frames(3);
    EXPECT_THAT(copied, ElementsAre(Settings(45.0f, false, BuiltInKey())));
    // The copy subscribes and fetches for itself, but FetchCompleted is shared, so its answer
    // reaches both controllers: the copy's list gets one entry and the original's goes from 1 to
    // 2.
    EXPECT_EQ(received.size(), 2u) << "the original hears the copy's answer too";
}

}  // namespace
