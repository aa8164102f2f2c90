#pragma once
// Designer descriptions of audio assets, registered with AssetTypes by
// RegisterAudioAssetTypes() (call it once from the start-up table). A malformed description
// throws std::runtime_error naming the field; the loader logs it and the asset is none.
//   {"type": "AudioClip", "length": 1.25 (seconds) | "samples": 55125, "channels": 2 (default 1),
//    "frequency": 44100 (default)}
//   {"type": "AudioMixerGroup"}
// A "name" field, when present, names the asset.
namespace engine {

void RegisterAudioAssetTypes();

}  // namespace engine
