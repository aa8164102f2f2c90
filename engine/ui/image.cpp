/*
 * Limits an image's fill amount and formats its state.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // Not a number needs its own test, since std::clamp would return it unchanged.
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::string Image::DumpState() const {
    const Sprite* s = sprite();
    std::string state = "sprite=" + (s ? s->name() : std::string("none")) + " " + GraphicState();
    if (type_ != ImageType::Simple) {
        // Indexed by the enum's value, so the order must match ImageType.
        static constexpr const char* kTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
        state += std::string(" type=") + kTypes[static_cast<int>(type_)];
    }
    return state + " fill=" + ui_format::Number(fill_amount_);
}

}  // namespace engine
