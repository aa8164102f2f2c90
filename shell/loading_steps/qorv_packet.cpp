#include "shell/loading_steps/qorv_packet.h"

#include <charconv>
#include <cmath>

namespace {

// Shortest text that reads back as the same float, '.' as decimal mark and an upper-case
// exponent ("42.5", "100", "1E-05").
std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace

std::string QorvPacket::FormatProgress(const std::string& name, float progress) {
    return name + "... " + FormatFloat(progress) + "%";
}

void QorvPacket::SetProgress(float progress) {
    _progress = progress;
    handleProgress.Raise(FormatProgress(namePacket, progress));
    if (_progress >= 100.0f) _loaded = true;
}
