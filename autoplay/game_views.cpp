/*
 * Finds the started level of the active scene and answers the bot's questions about it. The search
 * stores references to the level's state, zones and pipe once; the queries then read the game's
 * objects afresh on each call. When the state or an object behind it is absent, they fall back to
 * zero, false or an empty result, so the bot can ask without checking each link itself.
 */
#include "autoplay/game_views.h"

#include "engine/base/object.h"
#include "engine/base/scene.h"
#include "engine/base/world.h"
#include "game/idle_state.h"
#include "game/movement_state.h"
#include "game/player.h"
#include "game/player_data.h"
#include "game/resource.h"
#include "game/storage.h"
#include "game/work_state.h"

namespace rillwright::autoplay {

using Qorv_Rillwright::Scripts::Logic::Players::Player;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::Resource;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::ResourceNodeSpawner;
namespace States = Qorv_Rillwright::Scripts::Logic::Players::States;

// There is no default case, so a compiler can warn when an enumerator is added without a name; the
// final return covers values outside the enum.
const char* ToString(WorkerActivity activity) {
    switch (activity) {
        case WorkerActivity::None: return "none";
        case WorkerActivity::Idle: return "idle";
        case WorkerActivity::Moving: return "moving";
        case WorkerActivity::Gathering: return "gathering";
        case WorkerActivity::Building: return "building";
    }
    return "?";
}

std::optional<LevelView> LevelView::Find() {
    engine::World& world = engine::World::Current();
    engine::Scene* active = world.activeScene();
    if (active == nullptr) return std::nullopt;
    for (GameState* state : world.FindAllOfType<GameState>()) {
        // A state that has not started, or that belongs to another scene, is passed over; the bot
        // simply searches again later.
        if (!state->isStarted() || state->gameObject().scene() != active) continue;
        LevelView view;
        view.state_ = state;
        view.scene_name_ = active->name();
        // Zones are collected only here, so one created after the search does not join this view.
        for (auto* zone :
             world.FindAllOfType<Qorv_Rillwright::Scripts::InteractionObjects::ZoneTrigger>(true))
            if (zone->gameObject().scene() == active) view.zones_.emplace_back(zone);
        // The first pipe met in the active scene is kept and further ones are ignored.
        for (auto* pipe :
             world.FindAllOfType<Qorv_Rillwright::Scripts::InteractionObjects::FinalPipe>(true))
            if (pipe->gameObject().scene() == active && !view.pipe_) view.pipe_ = pipe;
        return view;
    }
    return std::nullopt;
}

bool LevelView::alive() const {
    return static_cast<bool>(state_);
}

int LevelView::level() const {
    return state_ ? state_->numberLevel() : 0;
}

bool LevelView::ending() const {
    return state_ && state_->isEnding();
}

// A missing input object reads as disabled, which makes the bot keep its finger up.
bool LevelView::inputEnabled() const {
    PlayerInput* input = state_ ? state_->playerInput() : nullptr;
    return input != nullptr && input->Player().enabled();
}

std::optional<WorkerView> LevelView::Worker() const {
    const Player* player = state_ ? state_->player() : nullptr;
    if (player == nullptr) return std::nullopt;
    WorkerView view;
    view.position = player->transform().position();
    // If none of the three states matches, the activity keeps the default of WorkerView.
    if (player->IsIn<States::WorkState>()) {
        const auto* work = player->workState();
        // Work without a state object counts as gathering; the bot waits in both cases, so only
        // its goal text differs.
        view.activity = work != nullptr && work->isBuilding() ? WorkerActivity::Building
                                                              : WorkerActivity::Gathering;
    } else if (player->IsIn<States::MovementState>()) {
        view.activity = WorkerActivity::Moving;
    } else if (player->IsIn<States::IdleState>()) {
        view.activity = WorkerActivity::Idle;
    }
    return view;
}

// With no player or storage the stock is 0, so any bill line with something remaining looks
// uncovered.
int LevelView::Stock(ResourceType type) const {
    const Player* player = state_ ? state_->player() : nullptr;
    const auto* storage = player != nullptr ? player->components().Storage.get() : nullptr;
    return storage != nullptr ? storage->CountOf(type) : 0;
}

std::vector<SpawnerView> LevelView::Spawners() const {
    std::vector<SpawnerView> views;
    if (!state_) return views;
    for (const auto& object : state_->nodeSpawners()) {
        // Empty references and objects without the component are skipped, so positions in the
        // result need not match those in nodeSpawners().
        const auto* spawner = object ? object->GetComponent<ResourceNodeSpawner>() : nullptr;
        if (spawner == nullptr) continue;
        SpawnerView view;
        view.type = spawner->GetResourceType();
        view.position = object->transform().position();
        // Both conditions are needed: a spawner may not be worked out and yet have no node to walk
        // to.
        view.standing = !spawner->isWorkedOut() && spawner->resourceNode() != nullptr;
        views.push_back(view);
    }
    return views;
}

// Counts Resource objects across the world, without the active-scene filter that Find applies to
// zones.
int LevelView::PickupsInFlight() const {
    if (!state_) return 0;
    return static_cast<int>(engine::World::Current().FindAllOfType<Resource>().size());
}

// The order of the IDs is passed on unchanged, and the bot relies on it to tell new parts from
// old.
std::vector<std::string> LevelView::BuiltParts() const {
    const auto* data = state_ ? state_->data() : nullptr;
    return data != nullptr ? data->IDs() : std::vector<std::string>{};
}

}  // namespace rillwright::autoplay
