#pragma once
// Audio assets, headless: a clip is its length and format (no samples are held); a mixer group
// is a named routing target.
#include <string>
#include <string_view>

#include "engine/base/asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    static constexpr std::string_view kAssetType = "AudioClip";

    // Throws std::invalid_argument for a negative or non-finite length, channels < 1 or a
    // frequency < 1.
    AudioClip(std::string name, float length_seconds, int channels = 1, int frequency = 44100);
    // A clip of `samples` sample frames at `frequency`.
    static AudioClip FromSamples(std::string name, int samples, int channels, int frequency);

    std::string_view AssetType() const override { return kAssetType; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames: round(length x frequency).
    int samples() const;

private:
    float length_;
    int channels_;
    int frequency_;
};

class AudioMixerGroup final : public Asset {
public:
    static constexpr std::string_view kAssetType = "AudioMixerGroup";
    explicit AudioMixerGroup(std::string name = "Master") { SetName(std::move(name)); }
    std::string_view AssetType() const override { return kAssetType; }
};

}  // namespace engine
