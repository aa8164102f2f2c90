#pragma once
// The worker level with its pipeline, from tests/game/scenes/ChainLevel.json: the worker level
// (worker_level_fixture.h) plus a water tower at (-8, 0, 8), three pipe parts at x = -4, 0, 4
// (z 8) with their zones 3.5 in front of them (z 4.5), a final pipe at (8, 0, 8) and the village
// at (0, 0, -12). Bills: part 1 wood 6, part 2 silver 6, part 3 gold 4 and silver 3. Each part's
// build sequence switches its zone off at once and opens the next link 0.6 s later; the final
// sequence lights the village at once and ends the level 1 s later.
//
// A test may seed the save store before the scene is built (savedIds, savedStock: the blackboard
// then loads the ids before the parts activate, as the level set-up does) and edit the designer
// data (edit). The level's first frame runs the tower's walk.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/physics/collider.h"
#include "engine/save/persistent_data.h"
#include "game/final_pipe.h"
#include "game/part_structure.h"
#include "game/storage.h"
#include "game/village.h"
#include "game/water_tower.h"
#include "game/zone_trigger.h"
#include "tests/game/worker_level_fixture.h"

namespace chaintest {

using Qorv_Rillwright::Scripts::InteractionObjects::FinalPipe;
using Qorv_Rillwright::Scripts::InteractionObjects::PartStructure;
using Qorv_Rillwright::Scripts::InteractionObjects::Village;
using Qorv_Rillwright::Scripts::InteractionObjects::WaterTower;
using Qorv_Rillwright::Scripts::InteractionObjects::ZoneTrigger;
using workertest::ResourceType;

inline const std::string kId1 = "00000000-0000-4000-8000-000000000001";
inline const std::string kId2 = "00000000-0000-4000-8000-000000000002";
inline const std::string kId3 = "00000000-0000-4000-8000-000000000003";

// The JSON text of a stock of wood, silver and gold.
inline std::string StockText(int wood, int silver, int gold) {
    return R"({"Items":[{"Type":1,"Count":)" + std::to_string(wood) + R"(},{"Type":2,"Count":)" +
           std::to_string(silver) + R"(},{"Type":3,"Count":)" + std::to_string(gold) + "}]}";
}

class ChainLevelTest : public workertest::WorkerLevelTest {
protected:
    std::string SceneName() const override { return "ChainLevel"; }

    void BeforeBoot() override {
        engine::SaveStore& store = engine::PersistentData::SaveStore();
        if (savedIds) store.SetStringList("ID_objects", *savedIds);
        if (savedStock) store.SetString("StorageData", *savedStock);
        savedIds.reset();
        savedStock.reset();
        engine::Resources::Load<workertest::PlayerData>("PlayerData")->LoadSave();
        idsLoadedBeforeBoot = true;
    }

    std::string EditScene(std::string text) const override {
        if (!edit) return text;
        nlohmann::json scene = nlohmann::json::parse(text);
        edit(scene);
        return scene.dump();
    }

public:
    // Seeds, builds and sets up the level, then runs its first frame.
    void StartLevel() {
        Restart();
        InitLevel();
        data->LevelResult.Add([this] { ++levelEnds; });
        Frame();
    }

    // The scene object named `name` among the scene's top objects (edit helpers).
    static nlohmann::json& Top(nlohmann::json& scene, const std::string& name) {
        for (nlohmann::json& object : scene["objects"])
            if (object["name"] == name) return object;
        throw std::runtime_error("no object " + name);
    }
    static nlohmann::json& Fields(nlohmann::json& object, const std::string& type) {
        for (nlohmann::json& component : object["components"])
            if (component["type"] == type) return component["fields"];
        throw std::runtime_error("no component " + type);
    }

    PartStructure* Part(int k) const {
        return world_->FindObject("Part" + std::to_string(k))->GetComponent<PartStructure>();
    }
    ZoneTrigger* Zone(int k) const { return Part(k)->zoneTrigger(); }
    engine::Object* Child(const std::string& parent, const std::string& name) const {
        return &world_->FindObject(parent)->transform().Find(name)->gameObject();
    }
    bool Shown(const std::string& parent, const std::string& name) const {
        return Child(parent, name)->activeSelf();
    }
    bool ZoneOpen(int k) const { return Zone(k)->gameObject().activeSelf(); }
    FinalPipe* Final() const { return world_->FindFirstOfType<FinalPipe>(); }
    Village* TheVillage() const { return world_->FindFirstOfType<Village>(); }
    glm::vec3 ZoneCentre(int k) const { return Zone(k)->transform().position(); }

    // Waits for zone k to be scaled in, walks the worker into it and waits until its part is
    // built; false on a time-out.
    bool PayZone(int k) {
        if (!RunUntil([&] { return Zone(k)->transform().localScale().x >= 1.0f; }, 3.0))
            return false;
        if (!WalkTo(ZoneCentre(k), 0.3f)) return false;
        return RunUntil([&] { return Part(k)->isCompleted(); }, 10.0);
    }

    std::vector<std::string> SavedIds() const {
        return engine::PersistentData::SaveStore().GetStringList("ID_objects", {});
    }
    std::string SavedStock() const {
        return engine::PersistentData::SaveStore().GetString("StorageData", "");
    }

    std::optional<std::vector<std::string>> savedIds;
    std::optional<std::string> savedStock;
    std::function<void(nlohmann::json&)> edit;
    int levelEnds = 0;
};

}  // namespace chaintest
