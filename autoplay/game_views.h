#pragma once
// Small read-only views of the running level, for the autoplay bot: what a player sees on the
// screen, read from the game's components and never changed through them.
//
// A LevelView is taken once per level (when its GameState has started) and keeps handles, so
// every read after the level has gone gives "none" or zero instead of touching freed objects.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/handle.h"
#include "game/final_pipe.h"
#include "game/game_state.h"
#include "game/resource_node_spawner.h"
#include "game/resource_type.h"
#include "game/zone_trigger.h"

namespace rillwright::autoplay {

using Qorv_Rillwright::Scripts::GameState;
using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::Common::ResourceTypeName;

enum class WorkerActivity { None, Idle, Moving, Gathering, Building };
const char* ToString(WorkerActivity activity);

struct WorkerView {
    glm::vec3 position{0.0f};
    WorkerActivity activity = WorkerActivity::None;
};

struct SpawnerView {
    ResourceType type = ResourceType::None;
    glm::vec3 position{0.0f};
    bool standing = false;  // a node stands there and can be worked
};

struct BillLine {
    ResourceType type = ResourceType::None;
    int remaining = 0;
};

struct ZoneView {
    std::string name;
    glm::vec3 centre{0.0f};
    bool ready = false;  // fully scaled in
    std::vector<BillLine> bill;
};

class LevelView {
public:
    // The started level of the active scene, or none.
    static std::optional<LevelView> Find();

    bool alive() const;
    const GameState* state() const { return state_.get(); }
    std::string sceneName() const { return scene_name_; }
    int level() const;
    bool ending() const;
    // The level's input map takes touches (false during the tutorial's intro).
    bool inputEnabled() const;

    std::optional<WorkerView> Worker() const;
    int Stock(ResourceType type) const;
    std::vector<SpawnerView> Spawners() const;
    // Pickups on their way to the worker (or to a zone).
    int PickupsInFlight() const;
    // The zone that takes payment now, or none (between parts, or once the pipe is open).
    std::optional<ZoneView> OpenZone() const;
    // Saved ids of the built parts, in build order.
    std::vector<std::string> BuiltParts() const;
    bool PipeOpen() const;

private:
    engine::Ref<GameState> state_;
    std::string scene_name_;
    // The level's zones and pipe, found once when the level is first seen.
    std::vector<engine::Ref<Qorv_Rillwright::Scripts::InteractionObjects::ZoneTrigger>> zones_;
    engine::Ref<Qorv_Rillwright::Scripts::InteractionObjects::FinalPipe> pipe_;
};

}  // namespace rillwright::autoplay
