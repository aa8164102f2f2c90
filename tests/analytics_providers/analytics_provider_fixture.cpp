#include "tests/analytics_providers/analytics_provider_fixture.h"

#include <memory>

#include "analytics/qorv_analytics.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/base/object.h"
#include "sdk/analytics_sdk_registration.h"
#include "sdk/cloud_services.h"
#include "sdk/drav_fjorn_sdk.h"
#include "sdk/facebook.h"
#include "sdk/game_analytics.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_registration.h"

namespace providertest {
namespace {

// These services hold static state that outlives a test, so the same reset runs on both sides of
// each one.
void ResetOutside() {
    sdk::game_analytics::GameAnalytics::Reset();
    sdk::Facebook::Reset();
    sdk::DefaultAnalytics::Reset();
    sdk::CloudServices::Reset();
    sdk::Platform::Reset();
}

}  // namespace

using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;

void ProviderTest::SetUp() {
    // The asset names just its type, so every field keeps its default value. It must be on disk
    // before the settings service starts.
    content_.Write("assets/QorvGameSettings.json", R"({"type": "QorvGameSettingsSo"})");
    ResetOutside();
    // Client settings come after the reset, so the reset cannot wipe them.
    sdk::game_analytics::GameAnalytics::SetSettings({"dummy-game-key", "dummy-secret-key"});
    sdk::Facebook::SetSettings({"dummy-app-id", "dummy-client-token"});
    ::Qorv::QorvCore::Scripts::GameSettings::RegisterGameSettingsTypes();
    sdk::RegisterAnalyticsSdkTypes();
    sdk::InstallSdkModule(world());
    ::Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons::Initialize();
    QorvGameSettings::InstantiateSingleton(true);
    Frame();
    // The asset is expected after the frame above, not straight after the singleton is created. A
    // fatal failure in SetUp makes gtest skip the test body.
    ASSERT_NE(QorvGameSettings::Instance()->qorvGameSettingsSo.get(), nullptr);
}

void ProviderTest::TearDown() {
    world_.reset();
    ResetOutside();
}

// Returns the live asset, so a changed switch is seen by the next code that reads it. Valid only
// after SetUp has loaded the asset.
QorvGameSettingsSo& ProviderTest::Settings() {
    return *QorvGameSettings::Instance()->qorvGameSettingsSo;
}

void ProviderTest::Send(Runtime::QorvGameEvent record) {
    Analytics::QorvAnalytics::LogEvent(std::move(record));
}

Runtime::QorvGameEvent ProviderTest::Record(
    Kind kind, std::initializer_list<Runtime::EventParamsDictionary::Entry> params) {
    Runtime::QorvGameEvent record;
    record.QorvAnalyticsEventType = kind;
    // An empty list leaves EventParams at the record's own default instead of attaching an empty
    // dictionary, which lets tests cover records sent without parameters.
    if (params.size() > 0)
        record.EventParams = std::make_shared<Runtime::EventParamsDictionary>(params);
    return record;
}

Runtime::QorvGameEvent ProviderTest::LevelRecord(
    Level subtype, std::initializer_list<Runtime::EventParamsDictionary::Entry> params) {
    Runtime::QorvGameEvent record = Record(Kind::Level, params);
    record.EventType = subtype;
    return record;
}

Runtime::QorvGameEvent ProviderTest::AdRecord(
    AdFormat format, AdAction action,
    std::initializer_list<Runtime::EventParamsDictionary::Entry> params) {
    Runtime::QorvGameEvent record = Record(Kind::Ad, params);
    record.QorvAnalyticsAdType = format;
    record.QorvAnalyticsAdEventType = action;
    return record;
}

void GameAnalyticsProviderTest::SetUp() {
    ProviderTest::SetUp();
    engine::Object* prefab = world().CreateObject("GameAnalyticsPrefab", true);
    prefab->AddComponent<sdk::game_analytics::GameAnalyticsComponent>();
    // Must follow the base SetUp, because Settings() dereferences the asset loaded there.
    Settings().gameAnalyticsPrefab = prefab;
}

::Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProvider&
GameAnalyticsProviderTest::StartedProvider() {
    // The switch is set before Initialize, which gets user consent as its first argument.
    Settings().gameAnalyticsEnabled = true;
    provider_.Initialize(true, nullptr);
    return provider_;
}

std::vector<std::string> GameAnalyticsProviderTest::Delivered() {
    return sdk::game_analytics::GameAnalytics::DeliveredEvents();
}

}  // namespace providertest
