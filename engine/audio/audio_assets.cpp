/*
 * Turns JSON descriptions into audio clips and mixer groups. RegisterAudioAssetTypes binds each
 * type name to a factory function, which reads fields through NameOf and IntOr and returns a newly
 * allocated asset. Both readers treat a missing or null field as unset, while a value of the wrong
 * type throws through Fail.
 */
#include "engine/audio/audio_assets.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view type, const std::string& message) {
    throw std::runtime_error(std::string(type) + ": " + message);
}

std::string NameOf(const json& d, std::string_view type) {
    auto it = d.find("name");
    if (it == d.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(type, "\"name\" must be a text");
    return it->get<std::string>();
}

int IntOr(const json& d, const char* key, int fallback, std::string_view type) {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return fallback;
    // A number written with a fraction is refused even when whole: 2 passes, 2.0 does not.
    if (!it->is_number_integer()) Fail(type, std::string("\"") + key + "\" must be an integer");
    return it->get<int>();
}

std::unique_ptr<Asset> MakeClip(const json& d, AssetResolver&) {
    constexpr std::string_view kType = "AudioClip";
    const int channels = IntOr(d, "channels", 1, kType);
    const int frequency = IntOr(d, "frequency", 44100, kType);
    auto length = d.find("length");
    const bool has_length = length != d.end() && !length->is_null();
    // The contains test must come first, since operator[] on a const json requires the key to
    // exist.
    const bool has_samples = d.contains("samples") && !d["samples"].is_null();
    // Equal flags mean both or neither were given. A null counts as absent, so a null "length"
    // beside "samples" is accepted.
    if (has_length == has_samples) Fail(kType, "give exactly one of \"length\" and \"samples\"");
    try {
        if (has_samples)
            return std::make_unique<AudioClip>(AudioClip::FromSamples(
                NameOf(d, kType), IntOr(d, "samples", 0, kType), channels, frequency));
        if (!length->is_number()) Fail(kType, "\"length\" must be a number of seconds");
        return std::make_unique<AudioClip>(NameOf(d, kType), length->get<float>(), channels,
                                           frequency);
    } catch (const std::invalid_argument& e) {
        // Rewraps an invalid_argument as a runtime_error prefixed with the type. Errors thrown by
        // Fail inside the try are already runtime_error and pass this handler by.
        Fail(kType, e.what());
    }
}

std::unique_ptr<Asset> MakeMixerGroup(const json& d, AssetResolver&) {
    auto group = std::make_unique<AudioMixerGroup>();
    const std::string name = NameOf(d, "AudioMixerGroup");
    if (!name.empty()) group->SetName(name);
    return group;
}

}  // namespace

void RegisterAudioAssetTypes() {
    AssetTypes::Register(std::string(AudioClip::kAssetType), MakeClip);
    AssetTypes::Register(std::string(AudioMixerGroup::kAssetType), MakeMixerGroup);
}

}  // namespace engine
