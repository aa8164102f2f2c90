#pragma once
// The headless audio backend's record: one entry per audible event, with the frame number, the
// clip's name and the source's object name. Kept for tests and debugging; the oldest entries
// are dropped beyond kCapacity so long runs stay bounded. The entries sit in a ring and the
// names in a table of their own, so that recording allocates nothing once the ring is made and
// a name has been seen.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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
    std::string_view clip;  // names live as long as the log
    std::string_view source;
};

class AudioLog {
public:
    static constexpr size_t kCapacity = 4096;

    // The entries, oldest first.
    class Entries {
    public:
        size_t size() const { return log_.ring_.size(); }
        bool empty() const { return log_.ring_.empty(); }
        const AudioEvent& operator[](size_t i) const {
            return log_.ring_[(log_.oldest_ + i) % log_.ring_.size()];
        }
        const AudioEvent& front() const { return (*this)[0]; }
        const AudioEvent& back() const { return (*this)[size() - 1]; }

    private:
        friend class AudioLog;
        explicit Entries(const AudioLog& log) : log_(log) {}
        const AudioLog& log_;
    };

    AudioLog() = default;
    // Entries point into the log's own name table.
    AudioLog(const AudioLog&) = delete;
    AudioLog& operator=(const AudioLog&) = delete;

    void Record(AudioEventKind kind, std::string_view clip, std::string_view source);
    Entries entries() const { return Entries(*this); }
    // Entries of that kind (and clip, when one is given).
    size_t Count(AudioEventKind kind, std::string_view clip = {}) const;
    void Clear() {
        ring_.clear();
        oldest_ = 0;
    }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::string_view Keep(std::string_view name);

    std::vector<AudioEvent> ring_;
    size_t oldest_ = 0;  // position of the oldest entry once the ring is full
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
};

}  // namespace engine
