/*
 * Ages a floating text by each frame's scaled time, moves it upwards and destroys its object once
 * the age reaches the lifetime; Show sets the age back to 0.
 */
#include "engine/feedback/floating_text.h"

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {

void FloatingTextView::Show(std::string value, float seconds) {
    text = std::move(value);
    lifetime = seconds;
    age_ = 0.0f;
}

void FloatingTextView::OnFrame() {
    const float dt = Time::deltaTime();
    age_ += dt;
    transform().Translate({0.0f, riseSpeed * dt, 0.0f});
    // The flag keeps Destroy from being asked for again if another frame comes first.
    if (age_ >= lifetime && !leaving_) {
        leaving_ = true;
        Destroy(&gameObject());
    }
}

}  // namespace engine
