#pragma once
// The framework sound manager's saved switches. Stored as JSON ({"MusicOn":true,"SfxOn":true});
// a member missing from the file keeps its default (on).
#include "engine/save/json_record.h"

struct SoundSettings {
    bool MusicOn = true;  // background music allowed
    bool SfxOn = true;    // sound effects allowed
    RW_FIELD_TABLE(SoundSettings, MusicOn, SfxOn)
};
