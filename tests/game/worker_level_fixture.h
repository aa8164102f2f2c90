#pragma once
// A level for the worker, built from the shipped designer data: the scene
// tests/game/scenes/WorkerLevel.json (an event system, the joystick ring and the stock HUD on an
// overlay canvas of 1080 x 1920 pixels, the play area "Location" of radius 14 and one spawner per
// resource type: wood at (-7, 0, -2), silver at (7, 0, -2), gold at (0, 0, -8)) over the shipped
// templates and assets ("Player", the nodes, pickups, "WoodData" ...). The save folder is fresh
// and the random source seeded.
//
// Nothing is set up by itself: a test calls InitLevel() (or its two halves), which runs the
// level set-up's steps in their order: the sound manager's reset, an enabled input map handed to
// the joystick, the blackboard's saved ids, the worker taken from the pool at "Spawn" and
// initialised, then every tagged spawner initialised with the data asset of its type.
//
// The finger goes through the input layer: Press() puts it down at kTouchAt, Steer(direction)
// drags it so that the stick points along a ground direction (x, z), Release() lifts it.
// WalkTo() steers each frame until the worker is near a point, then releases.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/joystick_virtual.h"
#include "game/location_controller.h"
#include "game/player.h"
#include "game/player_data.h"
#include "game/player_input.h"
#include "game/resource_node_data.h"
#include "game/resource_node_spawner.h"
#include "game/score_manager.h"
#include "tests/support/data_folder_test.h"

namespace workertest {

using Qorv_Rillwright::Scripts::ScoreManager;
using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::Core::JoystickVirtual::JoystickVirtual;
using Qorv_Rillwright::Scripts::Logic::Players::Player;
using Qorv_Rillwright::Scripts::Logic::Players::PlayerData;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::ResourceNodeData;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::ResourceNodeSpawner;

// The shipped designer data.
std::string ShippedContent();

class WorkerLevelTest : public rwtest::DataFolderTest {
public:
    static constexpr char kScene[] = "WorkerLevel";
    static constexpr glm::vec2 kTouchAt{400.0f, 300.0f};
    static constexpr float kStickReach = 100.0f;  // the joystick's limit in pixels
    static constexpr uint32_t kSeed = 7;

protected:
    WorkerLevelTest() : DataFolderTest("rw-worker") {}

    // The scene file under tests/game/scenes (without ".json"); a derived fixture may pick
    // another level built on the same pieces.
    virtual std::string SceneName() const { return kScene; }

    void SetUp() override;
    void TearDown() override;
    // Runs before the scene is built and activated (the save store may be seeded here).
    virtual void BeforeBoot() {}
    // The scene's text as it is built (a derived fixture may change the designer data).
    virtual std::string EditScene(std::string text) const { return text; }
    // Drops the world without any quit or focus call (as a kill does) and starts a new one over
    // the same save folder; the level is built again and nothing is set up.
    void Restart();
    // Every world of the test is the level's.
    void Install() override { StartWorld(); }

    void StartWorld();
    void InitLevel();
    void InitPlayer();
    void InitSpawners();

    // The finger, through the input layer (effective in the next frame).
    void Press(glm::vec2 at = kTouchAt);
    // Drags so that the stick points along (x, z) on the ground with the given length (0..1).
    void Steer(glm::vec2 groundDirection, float length = 1.0f);
    void Release();
    // Holds the finger down and steers towards `target` every frame until the worker is within
    // `stopDistance` of it (on the ground plane), then releases; false when `seconds` pass first.
    bool WalkTo(const glm::vec3& target, float stopDistance, double seconds = 10.0);

    // Frames of 1/60 s until `done` holds (checked after each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // Views.
    Player& worker() const { return *player; }
    glm::vec3 WorkerPosition() const;
    ResourceNodeSpawner* Spawner(ResourceType type) const;
    ResourceNodeData* NodeData(ResourceType type) const;
    int Count(ResourceType type) const;
    std::string HudText(ResourceType type) const;
    bool HudBarShown(ResourceType type) const;
    // Pickups out of the pool (active).
    int PickupsOut() const;
    // The worker animator's playing state ("" before its first update).
    std::string AnimatorState() const;
    // The type of the tool shown, or "none".
    std::string ToolShown() const;
    // Every error and exception line logged so far, one per line.
    std::string Errors() const;

    // Set when BeforeBoot has loaded the saved ids already (the level set-up loads them once).
    bool idsLoadedBeforeBoot = false;
    JoystickVirtual* joystick = nullptr;
    ScoreManager* score = nullptr;
    LocationController* location = nullptr;
    PlayerData* data = nullptr;
    Player* player = nullptr;
    std::vector<ResourceNodeSpawner*> spawners;
    std::unique_ptr<PlayerInput> input;
};

}  // namespace workertest
