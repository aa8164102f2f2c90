/*
 * Stores audio events in a bounded ring and counts them by kind and clip. Event names are interned
 * in the log's own set first, so the stored views do not depend on the caller's strings.
 */
#include "engine/audio/audio_log.h"

#include <array>

#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {

std::string_view ToString(AudioEventKind kind) {
    // Indexed by the enum's value, so the order must match AudioEventKind.
    static constexpr std::array<std::string_view, 9> kNames{
        "Play", "Resume",     "PlayOneShot",   "Pause",         "Stop",
        "End",  "OneShotEnd", "ListenerPause", "ListenerResume"};
    return kNames[static_cast<size_t>(kind)];
}

void AudioLog::Record(AudioEventKind kind, std::string_view clip, std::string_view source) {
    const int64_t frame = World::HasCurrent() ? Time::frameCount() : 0;
    const AudioEvent event{frame, kind, Keep(clip), Keep(source)};
    if (ring_.size() < kCapacity) {
        if (ring_.capacity() == 0) ring_.reserve(kCapacity);
        ring_.push_back(event);
        return;
    }
    // The ring is full: the oldest entry is overwritten and the mark moves on, from 4095 back to
    // 0.
    ring_[oldest_] = event;
    oldest_ = (oldest_ + 1) % kCapacity;
}

std::string_view AudioLog::Keep(std::string_view name) {
    // Rehashing never moves a set's elements, so views handed out earlier stay valid.
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

size_t AudioLog::Count(AudioEventKind kind, std::string_view clip) const {
    size_t count = 0;
    for (const AudioEvent& e : ring_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) ++count;
    return count;
}

}  // namespace engine
