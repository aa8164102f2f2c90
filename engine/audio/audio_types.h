#pragma once
// Registers the AudioSource component type for designer data (full and short names) and its
// bindable operations Play, Stop, Pause and UnPause. Called once from the start-up table;
// registering again replaces the entries.
namespace engine {

void RegisterAudioTypes();

}  // namespace engine
