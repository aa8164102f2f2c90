/*
 * Checks the settings asset in two ways: as a freshly constructed object, for its defaults and
 * link lookup, and as an asset loaded from JSON. One table ties each link type to its default key
 * and to the two fields it reads, and the link tests loop over it. The loading tests write their
 * own data into a temporary folder, except the last, which reads the shipped asset.
 */
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "tests/shell/game_settings/game_settings_fixture.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;
using UrlType = QorvGameSettingsSo::UrlType;
using StringField = std::string QorvGameSettingsSo::*;

// One link type with the data expected for it. The pointers to members belong to no object, so a
// test can use the same row to write fields on any settings instance.
struct LinkRow {
    UrlType type;
    const char* default_key;
    StringField key_field;
    StringField address_field;
};

// A link type without a row here goes untested, so a new type needs one. Rows must not share a
// field, or the per-type test would see one row's value overwritten by another.
const std::vector<LinkRow>& LinkTable() {
    static const std::vector<LinkRow> rows = {
        {UrlType::Site, "qorv.url.site", &QorvGameSettingsSo::urlRemoteKeySite,
         &QorvGameSettingsSo::urlSite},
        {UrlType::UpdateAndroid, "qorv.version.android.updateurl",
         &QorvGameSettingsSo::urlRemoteKeyUpdateAndroid, &QorvGameSettingsSo::urlUpdateAndroid},
        {UrlType::UpdateIos, "qorv.version.ios.updateurl",
         &QorvGameSettingsSo::urlRemoteKeyUpdateIos, &QorvGameSettingsSo::urlUpdateIos},
        {UrlType::Merch, "qorv.url.merch", &QorvGameSettingsSo::urlRemoteKeyMerch,
         &QorvGameSettingsSo::urlMerch},
        {UrlType::YouTube, "qorv.url.youtube", &QorvGameSettingsSo::urlRemoteKeyYoutube,
         &QorvGameSettingsSo::urlYoutube},
        {UrlType::Discord, "qorv.url.discord", &QorvGameSettingsSo::urlRemoteKeyDiscord,
         &QorvGameSettingsSo::urlDiscord},
        {UrlType::TicTok, "qorv.url.tiktok", &QorvGameSettingsSo::urlRemoteKeyTikTok,
         &QorvGameSettingsSo::urlTikTok},
        {UrlType::Instagram, "qorv.url.instagram", &QorvGameSettingsSo::urlRemoteKeyInstagram,
         &QorvGameSettingsSo::urlInstagram},
    };
    return rows;
}

using Pair = std::pair<std::string, std::string>;

TEST(GameSettingsSoLinks, NewAssetPairsEveryDefaultKeyWithTheStudioSite) {
    QorvGameSettingsSo settings;
    for (const LinkRow& row : LinkTable()) {
        // Adds the type's number to any failure inside the loop, which would otherwise not say
        // which row failed.
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(settings.GetUrl(row.type),
                  Pair(row.default_key, QorvGameSettingsSo::kStudioSite));
    }
}

TEST(GameSettingsSoLinks, EachTypeReadsItsOwnFieldsAtTheCall) {
    QorvGameSettingsSo settings;
    // Every field gets a value made from its row's index, and all are written before any is read.
    // Row 3, Merch, must give "key-3" and an address ending in 3, so crossed fields show as a
    // wrong number.
    for (size_t i = 0; i < LinkTable().size(); ++i) {
        const LinkRow& row = LinkTable()[i];
        settings.*row.key_field = "key-" + std::to_string(i);
        settings.*row.address_field = "https://rillwright.example/" + std::to_string(i);
    }
    for (size_t i = 0; i < LinkTable().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            settings.GetUrl(LinkTable()[i].type),
            Pair("key-" + std::to_string(i), "https://rillwright.example/" + std::to_string(i)));
    }
    // Changed after GetUrl has already been called for this type, so a result cached by the first
    // call would fail here.
    settings.urlDiscord = "https://discord.example/later";
    EXPECT_EQ(settings.GetUrl(UrlType::Discord).second, "https://discord.example/later");
}

TEST(GameSettingsSoLinks, ValuesOutsideTheEnumGiveTheSitePair) {
    QorvGameSettingsSo settings;
    // All the default addresses are equal, so the site pair gets values of its own; otherwise
    // falling back to another link would go unnoticed.
    settings.urlSite = "https://rillwright.example/site";
    settings.urlRemoteKeySite = "site.key";
    // The table has eight rows, and 8 is the value just past an index of 0 to 7. The negative
    // values and both extremes catch a range check that covers only one side.
    for (int32_t raw : {8, -1, 1000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(settings.GetUrl(static_cast<UrlType>(raw)),
                  Pair("site.key", "https://rillwright.example/site"));
    }
}

TEST(GameSettingsSoDefaults, NewAssetHasTheDesignerDefaults) {
    QorvGameSettingsSo settings;
    EXPECT_EQ(std::string(QorvGameSettingsSo::SplashScreenSceneName), "[Qorv]SplashScreen");
    EXPECT_TRUE(settings.gameScenes.empty());
    EXPECT_EQ(settings.splashScreenColor, engine::Color(0, 0, 0, 0));
    EXPECT_FALSE(settings.debugConsoleInRelease);
    EXPECT_TRUE(settings.debugConsoleInDebug);
    EXPECT_FALSE(settings.fpsConsoleInRelease);
    EXPECT_TRUE(settings.fpsConsoleInDebug);
    EXPECT_FALSE(settings.qorvAnalyticsEnabled);
    // Joined with "or", so one flag that defaults to true is enough to fail.
    EXPECT_FALSE(settings.facebookEnabled || settings.facebookInEditorEnabled ||
                 settings.gameAnalyticsEnabled || settings.gameAnalyticsInEditorEnabled);
    EXPECT_FALSE(settings.debugConsolePrefab || settings.fpsConsolePrefab ||
                 settings.gameAnalyticsPrefab);
}

// Gives the loading tests a content folder of their own; the tests above only construct an object
// and need no engine set-up.
class GameSettingsSoData : public settingstest::GameSettingsTest {};

TEST_F(GameSettingsSoData, AssetLoadsEveryFieldFromDesignerData) {
    // SetUp makes only the assets folder, and the stream below would fail without this one.
    std::filesystem::create_directories(folder_ / "content" / "templates");
    std::ofstream(folder_ / "content" / "templates" / "Overlay.json") << R"({"name": "Overlay"})";
    // The console flags are the reverse of their defaults, so a field that was not read is
    // noticed. Some fields are left out on purpose to check that they keep their defaults, and the
    // two prefabs use the two accepted forms, a plain name and an object with "template".
    WriteAsset("QorvGameSettings", R"({
        "type": "QorvGameSettingsSo",
        "gameScenes": ["Level1", "Level2"],
        "splashScreenColor": [0.25, 0.5, 0.75, 1],
        "debugConsoleInRelease": true, "debugConsoleInDebug": false,
        "fpsConsoleInRelease": true, "fpsConsoleInDebug": false,
        "fpsConsolePrefab": "Overlay", "gameAnalyticsPrefab": {"template": "Overlay"},
        "qorvAnalyticsEnabled": true, "facebookEnabled": true, "gameAnalyticsInEditorEnabled": true,
        "urlMerch": "https://shop.rillwright.example/", "urlRemoteKeyMerch": "merch.key"})");
    auto* settings = engine::Resources::Load<QorvGameSettingsSo>("QorvGameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(log().ErrorCount(), 0u);
    EXPECT_THAT(settings->gameScenes, ::testing::ElementsAre("Level1", "Level2"));
    EXPECT_EQ(settings->splashScreenColor, engine::Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(settings->debugConsoleInRelease);
    EXPECT_FALSE(settings->debugConsoleInDebug);
    EXPECT_TRUE(settings->fpsConsoleInRelease);
    EXPECT_FALSE(settings->fpsConsoleInDebug);
    ASSERT_TRUE(settings->fpsConsolePrefab);
    // Both forms must lead to the same template object, not to two equal copies, and the next line
    // checks that loading it by name gives that object too.
    EXPECT_EQ(settings->fpsConsolePrefab.get(), settings->gameAnalyticsPrefab.get());
    EXPECT_EQ(settings->fpsConsolePrefab.get(), engine::Resources::LoadTemplate("Overlay"));
    EXPECT_FALSE(settings->debugConsolePrefab);
    EXPECT_TRUE(settings->qorvAnalyticsEnabled);
    EXPECT_TRUE(settings->facebookEnabled);
    EXPECT_FALSE(settings->facebookInEditorEnabled);
    EXPECT_FALSE(settings->gameAnalyticsEnabled);
    EXPECT_TRUE(settings->gameAnalyticsInEditorEnabled);
    EXPECT_EQ(settings->GetUrl(UrlType::Merch),
              Pair("merch.key", "https://shop.rillwright.example/"));
    EXPECT_EQ(settings->GetUrl(UrlType::Site),
              Pair("qorv.url.site", QorvGameSettingsSo::kStudioSite))
        << "fields the file leaves out keep their defaults";
}

TEST_F(GameSettingsSoData, FaultyFieldIsReportedAndTheRestLoads) {
    // A string stands where a list belongs. The bad field comes before a good one, so the test
    // also shows that reading goes on after the error.
    WriteAsset("QorvGameSettings", R"({"type": "QorvGameSettingsSo", "gameScenes": "Level1",
        "qorvAnalyticsEnabled": true})");
    auto* settings = engine::Resources::Load<QorvGameSettingsSo>("QorvGameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
    // The faulty value is not turned into a list of one scene; the field keeps its empty default.
    EXPECT_TRUE(settings->gameScenes.empty());
    EXPECT_TRUE(settings->qorvAnalyticsEnabled);
}

TEST_F(GameSettingsSoData, ShippedAssetLoadsCleanly) {
    // Overrides the temporary root from SetUp for this test; TearDown sets it back.
    engine::Content::SetRoot(settingstest::ShippedContent().string());
    auto* settings = engine::Resources::Load<QorvGameSettingsSo>("QorvGameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(log().ErrorCount(), 0u);
    // A new object has this flag off, so finding it on shows that the value came from the file.
    EXPECT_TRUE(settings->qorvAnalyticsEnabled);
    EXPECT_FALSE(settings->debugConsoleInRelease || settings->fpsConsoleInRelease);
    EXPECT_TRUE(settings->debugConsoleInDebug && settings->fpsConsoleInDebug);
    EXPECT_FALSE(settings->debugConsolePrefab || settings->fpsConsolePrefab);
    // Transparent black is the default colour, so the shipped file has to set one of its own.
    EXPECT_NE(settings->splashScreenColor, engine::Color(0, 0, 0, 0));
    // The shipped links must still match the built-in defaults, so changing either the asset or
    // the defaults alone fails here, with the key naming the row.
    for (const LinkRow& row : LinkTable()) {
        SCOPED_TRACE(row.default_key);
        EXPECT_EQ(settings->GetUrl(row.type),
                  Pair(row.default_key, QorvGameSettingsSo::kStudioSite));
    }
}

}  // namespace
