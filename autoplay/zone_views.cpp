#include "autoplay/game_views.h"

#include "engine/base/object.h"

namespace rillwright::autoplay {

namespace {
// A zone scales in from nothing; from this scale on it counts as shown.
constexpr float kShownScale = 0.99f;
}  // namespace

std::optional<ZoneView> LevelView::OpenZone() const {
    if (!state_) return std::nullopt;
    for (const auto& zone : zones_) {
        if (!zone || !zone->isOpen()) continue;
        ZoneView view;
        view.name = zone->gameObject().name();
        view.centre = zone->transform().position();
        view.ready = zone->transform().localScale().x >= kShownScale;
        for (const auto& line : zone->resourceInput())
            view.bill.push_back(BillLine{line.Type, line.Count});
        return view;
    }
    return std::nullopt;
}

bool LevelView::PipeOpen() const {
    return state_ && pipe_ && pipe_->isOpen();
}

}  // namespace rillwright::autoplay
