/*
 * Builds clips from a length in seconds, a channel count and a frequency, and throws on values out
 * of range. The sample count is not stored: FromSamples turns it into seconds and samples() works
 * it back out.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, float length_seconds, int channels, int frequency)
    : length_(length_seconds), channels_(channels), frequency_(frequency) {
    // Set before the checks, since their messages read name().
    SetName(std::move(name));
    if (!std::isfinite(length_seconds) || length_seconds < 0.0f)
        throw std::invalid_argument("AudioClip '" + this->name() +
                                    "': the length must be 0 or more");
    if (channels < 1)
        throw std::invalid_argument("AudioClip '" + this->name() + "': channels must be 1 or more");
    if (frequency < 1)
        throw std::invalid_argument("AudioClip '" + this->name() +
                                    "': the frequency must be 1 or more");
}

AudioClip AudioClip::FromSamples(std::string name, int samples, int channels, int frequency) {
    if (samples < 0) throw std::invalid_argument("AudioClip '" + name + "': negative sample count");
    // The division below runs before the constructor could reject a frequency of 0.
    if (frequency < 1)
        throw std::invalid_argument("AudioClip '" + name + "': the frequency must be 1 or more");
    return AudioClip(std::move(name), static_cast<float>(samples) / static_cast<float>(frequency),
                     channels, frequency);
}

int AudioClip::samples() const {
    // Rounding absorbs float error in the length; truncating a product just under a whole number
    // would lose a frame.
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

}  // namespace engine
