#pragma once
// The autoplay bot: plays the running game as a player would. Each frame (Step, before the
// world's step) it reads the level through LevelView and moves one finger through the input
// layer; it never calls the game's operations.
//
// Its plan, re-made every frame: while the level is not in play (loading, the tutorial's intro,
// the end sequence) or the worker is working or pickups are in flight, the finger is lifted. Else
// it looks at the open zone's remaining bill: for the first type the stock does not cover it
// walks to a spawner of that type (the nearest with a standing node, else the nearest, to wait
// for the node to grow again) and lets go within reach, so the worker starts on the node; once
// the stock covers the bill it walks into the zone and lets go there, and the zone takes payment.
//
// It reports each level start, part built and level end as it sees them, through `report`.
#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "autoplay/finger.h"
#include "autoplay/game_views.h"

namespace rillwright::autoplay {

class Bot {
public:
    static constexpr float kNodeReach = 1.2f;
    static constexpr float kZoneReach = 0.3f;

    using Report = std::function<void(const std::string& line)>;

    explicit Bot(Report report = nullptr) : report_(std::move(report)) {}

    void Step();

    // Levels whose end the bot has seen, and the level in play (0 while none is).
    int levelsEnded() const { return levels_ended_; }
    int levelsStarted() const { return levels_started_; }
    const std::optional<LevelView>& level() const { return view_; }
    // The last observed state, for a time-out message.
    std::string Describe() const;

private:
    void FollowLevel();
    void Play();
    // Walks to `target` and lets go within `reach`; true once there.
    bool Reach(const glm::vec3& from, const glm::vec3& target, float reach);
    void Say(const std::string& line) const;

    Report report_;
    Finger finger_;
    std::optional<LevelView> view_;
    int levels_started_ = 0;
    int levels_ended_ = 0;
    bool end_seen_ = false;
    size_t parts_seen_ = 0;
    int frames_without_level_ = 0;
    std::string goal_ = "waiting for a level";
};

}  // namespace rillwright::autoplay
