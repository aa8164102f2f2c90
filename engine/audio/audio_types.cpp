/*
 * Ties the names used in data to AudioSource and to four of its playback calls, none of which
 * takes an argument; PlayOneShot, which needs a clip, is not bound.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"

namespace engine {

void RegisterAudioTypes() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    BindableOps::Register<AudioSource>([](BindableTable<AudioSource>& t) {
        t.Add("Play", &AudioSource::Play);
        t.Add("Stop", &AudioSource::Stop);
        t.Add("Pause", &AudioSource::Pause);
        t.Add("UnPause", &AudioSource::UnPause);
    });
}

}  // namespace engine
