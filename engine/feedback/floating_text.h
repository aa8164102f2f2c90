#pragma once
// The headless floating text a feedback sequence spawns: an object that holds its text, rises
// by `riseSpeed` units per second (scaled time) and destroys itself after `lifetime` seconds.
#include <string>

#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace engine {

class FloatingTextView : public Component {
    RW_COMPONENT("Engine.FloatingTextView")

    std::string text;
    float lifetime = 1.0f;
    float riseSpeed = 1.0f;
    RW_FIELDS(FloatingTextView, text, lifetime, riseSpeed)

    // Restarts the life of the text.
    void Show(std::string value, float seconds);

    void OnFrame() override;

private:
    float age_ = 0.0f;
    bool leaving_ = false;
};

}  // namespace engine
