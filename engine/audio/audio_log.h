#pragma once
// The headless audio backend's record: one entry per audible event, with the frame number, the
// clip's name and the source's object name. Kept for tests and debugging; the oldest entries
// are dropped beyond kCapacity so long runs stay bounded.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class AudioEventKind {
    Play,         // a source starts (or restarts) its clip
    Resume,       // Play or UnPause on a paused source
    PlayOneShot,  // a one-shot voice starts
    Pause,
    Stop,        // Stop(), a clip change, or the source's deactivation
    End,         // a non-looping clip played to its end
    OneShotEnd,  // a one-shot voice played to its end
    ListenerPause,
    ListenerResume,
};

std::string_view ToString(AudioEventKind kind);

struct AudioEvent {
    int64_t frame = 0;
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;
    std::string source;
};

class AudioLog {
public:
    static constexpr size_t kCapacity = 4096;

    void Record(AudioEventKind kind, std::string_view clip, std::string_view source);
    const std::deque<AudioEvent>& entries() const { return entries_; }
    // Entries of that kind (and clip, when one is given).
    size_t Count(AudioEventKind kind, std::string_view clip = {}) const;
    void Clear() { entries_.clear(); }

private:
    std::deque<AudioEvent> entries_;
};

}  // namespace engine
