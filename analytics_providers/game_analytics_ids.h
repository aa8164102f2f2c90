#pragma once
// Turns the framework's free texts into ids the GameAnalytics service takes (its rules stand in
// sdk/game_analytics.h): every character outside the id set (a multi-byte UTF-8 character
// counts as one) becomes '_', and a part longer than the service allows is cut to its length.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Qorv::QorvGameAnalytics::Scripts {

// One id part: the text with its characters made valid and cut to the longest part; "" stays "".
std::string GameAnalyticsIdPart(std::string_view text);

// A design event id from a free text: split at ':', empty parts left out, the parts beyond the
// fifth joined to the fifth by '_', each part made valid. None when no part is left.
std::optional<std::string> GameAnalyticsDesignId(std::string_view text);

// The three progression strings, each made a valid part; a third without a second moves up to
// be the second. The first may come back empty (the event then has no progression).
std::array<std::string, 3> GameAnalyticsProgression(std::string_view first, std::string_view second,
                                                    std::string_view third);

}  // namespace Qorv::QorvGameAnalytics::Scripts
