#pragma once
// The application-wide designer settings, one settings asset loaded by the name
// "QorvGameSettings" (content/assets/QorvGameSettings.json, {"type": "QorvGameSettingsSo", ...}):
// the level scenes played in a cycle, the splash colour, the debug-overlay switches and
// templates, the analytics and provider switches, and the link table.
//
// Field defaults are those of a new asset; the designers' asset supplies the real values. Every
// link address defaults to the studio's web site (kStudioSite); each link also names the
// remote-configuration key under which its address may be replaced ("qorv.url.site", ...).
// Templates are object templates given by name.
//
// Like every settings asset it is one shared, mutable instance for the whole run.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/object.h"
#include "engine/data/field_asset.h"
#include "engine/render/color.h"

namespace Qorv::QorvCore::Scripts::GameSettings {

class QorvGameSettingsSo : public engine::Asset {
    RW_ASSET_TYPE("QorvGameSettingsSo")
public:
    // The splash scene's name, fixed for the application.
    static constexpr char SplashScreenSceneName[] = "[Qorv]SplashScreen";
    // The default address of every link: the studio's web site.
    static constexpr char kStudioSite[] = "https://rillwright.example/";

    enum class UrlType : int32_t {
        Site = 0,
        UpdateAndroid = 1,
        UpdateIos = 2,
        Merch = 3,
        YouTube = 4,
        Discord = 5,
        TicTok = 6,
        Instagram = 7,
    };

    // (remote-configuration key, address) of the link, read at the call. A value outside the
    // enum gives the Site pair.
    std::pair<std::string, std::string> GetUrl(UrlType urlType) const;

    std::vector<std::string> gameScenes;
    engine::Color splashScreenColor = engine::Color::Clear();
    bool debugConsoleInRelease = false;
    bool debugConsoleInDebug = true;
    engine::Ref<engine::Object> debugConsolePrefab;
    bool fpsConsoleInRelease = false;
    bool fpsConsoleInDebug = true;
    engine::Ref<engine::Object> fpsConsolePrefab;
    bool qorvAnalyticsEnabled = false;
    bool facebookEnabled = false;
    bool facebookInEditorEnabled = false;
    bool gameAnalyticsEnabled = false;
    bool gameAnalyticsInEditorEnabled = false;
    engine::Ref<engine::Object> gameAnalyticsPrefab;

    std::string urlSite = kStudioSite;
    std::string urlRemoteKeySite = "qorv.url.site";
    std::string urlUpdateAndroid = kStudioSite;
    std::string urlRemoteKeyUpdateAndroid = "qorv.version.android.updateurl";
    std::string urlUpdateIos = kStudioSite;
    std::string urlRemoteKeyUpdateIos = "qorv.version.ios.updateurl";
    std::string urlMerch = kStudioSite;
    std::string urlRemoteKeyMerch = "qorv.url.merch";
    std::string urlYoutube = kStudioSite;
    std::string urlRemoteKeyYoutube = "qorv.url.youtube";
    std::string urlDiscord = kStudioSite;
    std::string urlRemoteKeyDiscord = "qorv.url.discord";
    std::string urlTikTok = kStudioSite;
    std::string urlRemoteKeyTikTok = "qorv.url.tiktok";
    std::string urlInstagram = kStudioSite;
    std::string urlRemoteKeyInstagram = "qorv.url.instagram";

    RW_FIELDS(QorvGameSettingsSo, gameScenes, splashScreenColor, debugConsoleInRelease,
              debugConsoleInDebug, debugConsolePrefab, fpsConsoleInRelease, fpsConsoleInDebug,
              fpsConsolePrefab, qorvAnalyticsEnabled, facebookEnabled, facebookInEditorEnabled,
              gameAnalyticsEnabled, gameAnalyticsInEditorEnabled, gameAnalyticsPrefab, urlSite,
              urlRemoteKeySite, urlUpdateAndroid, urlRemoteKeyUpdateAndroid, urlUpdateIos,
              urlRemoteKeyUpdateIos, urlMerch, urlRemoteKeyMerch, urlYoutube, urlRemoteKeyYoutube,
              urlDiscord, urlRemoteKeyDiscord, urlTikTok, urlRemoteKeyTikTok, urlInstagram,
              urlRemoteKeyInstagram)
};

}  // namespace Qorv::QorvCore::Scripts::GameSettings
