/*
 * Picks one link's key and address out of the asset's fields and returns both as copies, so a
 * later change to the asset does not alter a pair already handed out.
 */
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvCore::Scripts::GameSettings {

std::pair<std::string, std::string> QorvGameSettingsSo::GetUrl(UrlType urlType) const {
    switch (urlType) {
        case UrlType::Site: return {urlRemoteKeySite, urlSite};
        case UrlType::UpdateAndroid: return {urlRemoteKeyUpdateAndroid, urlUpdateAndroid};
        case UrlType::UpdateIos: return {urlRemoteKeyUpdateIos, urlUpdateIos};
        case UrlType::Merch: return {urlRemoteKeyMerch, urlMerch};
        case UrlType::YouTube: return {urlRemoteKeyYoutube, urlYoutube};
        case UrlType::Discord: return {urlRemoteKeyDiscord, urlDiscord};
        case UrlType::TicTok: return {urlRemoteKeyTikTok, urlTikTok};
        case UrlType::Instagram: return {urlRemoteKeyInstagram, urlInstagram};
    }
    // A number without an enumerator, such as 8, matches no case and arrives here.
    return {urlRemoteKeySite, urlSite};
}

}  // namespace Qorv::QorvCore::Scripts::GameSettings
