#pragma once
// A run for the provider tests: a private data folder, a private content folder holding a
// settings asset (every switch off), the game-settings service started, the persistent root, and
// the analytics outside services reset. Records are built as producers build them and sent through
// LogEvent.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "analytics/qorv_game_event.h"
#include "analytics_providers/game_analytics_provider.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "tests/support/case_name.h"
#include "tests/support/content_folder.h"
#include "tests/support/data_folder_test.h"

namespace providertest {

namespace Analytics = ::Qorv::QorvCore::Scripts::GameAnalytics;
namespace Runtime = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
using Kind = Runtime::QorvAnalyticsEventType;
using Level = Analytics::Game::QorvAnalyticsGameEventType;
using AdFormat = Analytics::Ad::QorvAnalyticsAdFormat;
using AdAction = Analytics::Ad::QorvAnalyticsAdEventType;
using AppEvent = ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
    QorvAnalyticsApplicationEventType;

// A provider's start rule: user consent, its main switch, and inside the editor its editor switch.
struct SwitchCase {
    bool consent, main_switch, in_editor, editor_switch, starts;
};
inline std::string SwitchCaseName(const ::testing::TestParamInfo<SwitchCase>& info) {
    const SwitchCase& c = info.param;
    return rwtest::CaseName(c.consent ? "consent" : "no consent", c.main_switch ? "on" : "off",
                            c.in_editor ? "in editor" : "on device",
                            c.editor_switch ? "editor on" : "editor off");
}

class ProviderTest : public rwtest::DataFolderTest {
protected:
    ProviderTest() : DataFolderTest("rw-providers") {}

    void SetUp() override;
    void TearDown() override;

    // The loaded settings asset (switches may be changed in place).
    ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo& Settings();

    rwtest::ContentFolder content_{"rw-providers-content"};

public:
    // Sends a record through QorvAnalytics::LogEvent (so it carries the three stamps).
    static void Send(Runtime::QorvGameEvent record);
    static Runtime::QorvGameEvent Record(
        Kind kind, std::initializer_list<Runtime::EventParamsDictionary::Entry> params = {});
    static Runtime::QorvGameEvent LevelRecord(
        Level subtype, std::initializer_list<Runtime::EventParamsDictionary::Entry> params = {});
    static Runtime::QorvGameEvent AdRecord(
        AdFormat format, AdAction action,
        std::initializer_list<Runtime::EventParamsDictionary::Entry> params = {});
};

// With the client's object template set in the settings and one provider as its factory makes
// it (subscribed, not started).
class GameAnalyticsProviderTest : public ProviderTest {
protected:
    void SetUp() override;
    // Starts the provider with every switch on.
    ::Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProvider& StartedProvider();
    static std::vector<std::string> Delivered();

    ::Qorv::QorvGameAnalytics::Scripts::GameAnalyticsProvider provider_;
};

}  // namespace providertest
