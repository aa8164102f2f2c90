/*
 * Appends audio events to a bounded queue and counts them by kind and clip name.
 */
#include "engine/audio/audio_log.h"

#include <algorithm>
#include <array>

#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {

std::string_view ToString(AudioEventKind kind) {
    // Indexed by the enum value, so the order must match AudioEventKind.
    static constexpr std::array<std::string_view, 9> kNames{
        "Play", "Resume",     "PlayOneShot",   "Pause",         "Stop",
        "End",  "OneShotEnd", "ListenerPause", "ListenerResume"};
    return kNames[static_cast<size_t>(kind)];
}

void AudioLog::Record(AudioEventKind kind, std::string_view clip, std::string_view source) {
    const int64_t frame = World::HasCurrent() ? Time::frameCount() : 0;
    entries_.push_back({frame, kind, std::string(clip), std::string(source)});
    // The 4097th entry pushes out the oldest one.
    while (entries_.size() > kCapacity)
        entries_.pop_front();
}

size_t AudioLog::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        // An empty clip name matches entries of that kind for every clip.
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

}  // namespace engine
