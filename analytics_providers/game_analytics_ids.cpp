/*
 * Rewrites free texts into ids that keep to the limits in sdk/game_analytics.h. One function
 * cleans and cuts a single part; the design and progression functions only decide how texts are
 * divided into parts and call it for each one. No state is kept between calls.
 */
#include "analytics_providers/game_analytics_ids.h"

#include <vector>

#include "sdk/game_analytics.h"

namespace Qorv::QorvGameAnalytics::Scripts {
namespace {

namespace ga = sdk::game_analytics;

// The bytes a UTF-8 sequence starting with `lead` takes (1 for anything malformed).
size_t SequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and leads from 0xF8 up give 1, so each stray byte costs
    // one '_'.
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string GameAnalyticsIdPart(std::string_view text) {
    std::string part;
    for (size_t i = 0; i < text.size() && part.size() < ga::kMaxIdPartLength;) {
        const char c = text[i];
        if (ga::IsIdCharacter(c)) {
            part.push_back(c);
            ++i;
            continue;
        }
        part.push_back('_');
        size_t length = SequenceLength(static_cast<unsigned char>(c));
        size_t next = i + 1;
        // Stops at the end of the text or at the first byte that is not a continuation, so a
        // broken sequence does not swallow the character after it: 0xE2 followed by 'a' gives
        // "_a".
        while (next < text.size() && next < i + length &&
               (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        i = next;
    }
    return part;
}

std::optional<std::string> GameAnalyticsDesignId(std::string_view text) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= text.size();) {
        size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) colon = text.size();
        if (colon > start) {
            const std::string_view piece = text.substr(start, colon - start);
            // With five parts allowed, "a:b:c:d:e:f:g" becomes "a:b:c:d:e_f_g". The joining comes
            // before the length cut, so a long tail is shortened with the fifth part.
            if (parts.size() < ga::kMaxDesignIdParts)
                parts.emplace_back(piece);
            else
                (parts.back() += '_') += piece;  // beyond the fifth: kept in the fifth
        }
        start = colon + 1;
    }
    if (parts.empty()) return std::nullopt;
    std::string id;
    for (const std::string& piece : parts) {
        if (!id.empty()) id.push_back(':');
        id += GameAnalyticsIdPart(piece);
    }
    return id;
}

std::array<std::string, 3> GameAnalyticsProgression(std::string_view first, std::string_view second,
                                                    std::string_view third) {
    std::array<std::string, 3> parts = {GameAnalyticsIdPart(first), GameAnalyticsIdPart(second),
                                        GameAnalyticsIdPart(third)};
    // "m", "", "x" becomes "m", "x", ""; with both empty the swap changes nothing.
    if (parts[1].empty()) std::swap(parts[1], parts[2]);
    return parts;
}

}  // namespace Qorv::QorvGameAnalytics::Scripts
