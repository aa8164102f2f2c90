#pragma once
// A world with a fresh save folder, the game's sound manager, a HUD of three bars and texts, a
// player object (at (1, 0, 3)) carrying Storage, and one pickup template per stock item.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/object.h"
#include "engine/save/persistent_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/i_pickup.h"
#include "game/score_manager.h"
#include "game/sound_manager.h"
#include "game/sound_manager_component.h"
#include "game/storage.h"
#include "sdk/haptics.h"
#include "shell/default_ux/sound_switches.h"
#include "tests/support/data_folder_test.h"

namespace stocktest {

using Qorv_Rillwright::Scripts::ScoreManager;
using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::Logic::Players::Storage;

// A pickup that remembers where it was sent.
class FakePickup : public engine::Component,
                   public Qorv_Rillwright::Scripts::Core::Interface::IPickup {
public:
    RW_COMPONENT("StockTest.FakePickup")
    void MoveTo(engine::Transform& target) override { target_ = &target; }
    // Not owned; stays null until MoveTo is called.
    engine::Transform* target_ = nullptr;
};

// Compared with the saved text character by character, so member order and the lack of spaces
// matter.
inline constexpr char kDefaultJson[] =
    R"({"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]})";

// The stored stock text for counts of wood, silver and gold.
inline std::string StockJson(int wood, int silver, int gold) {
    // StockJson(0, 0, 0) gives exactly kDefaultJson.
    return R"({"Items":[{"Type":1,"Count":)" + std::to_string(wood) + R"(},{"Type":2,"Count":)" +
           std::to_string(silver) + R"(},{"Type":3,"Count":)" + std::to_string(gold) + "}]}";
}

class StockTest : public rwtest::DataFolderTest {
protected:
    StockTest() : DataFolderTest("rw-stock") {}

    void SetUp() override {
        sdk::Haptics::Reset();
        Qorv_Rillwright::Scripts::Core::SoundManager::Instance()->Init();

        engine::Object* hud = engine::CreateUiObject("HUD");
        score = hud->AddComponent<ScoreManager>();
        for (const char* name : {"Wood", "Silver", "Gold"}) {
            score->BarResources.push_back(engine::CreateUiObject(std::string(name) + "Bar"));
            score->TextResources.push_back(
                engine::CreateUiObject(std::string(name) + "Text")->AddComponent<engine::Text>());
        }

        engine::Object* player = engine::Object::Create("Player");
        player->transform().SetPosition({1.0f, 0.0f, 3.0f});
        storage = player->AddComponent<Storage>();
        storage->_takeResource = &take_;
        storage->_dropResource = &drop_;
        for (const char* name : {"WoodPickup", "SilverPickup", "GoldPickup"}) {
            engine::Object* pickup = engine::Object::CreateTemplate(name);
            pickup->AddComponent<FakePickup>();
            storage->_resources.push_back(pickup);
        }
    }
    void TearDown() override { sdk::Haptics::Reset(); }

    engine::SaveStore& store() { return engine::PersistentData::SaveStore(); }
    // The fallback makes an absent key look different from any stock text.
    std::string Saved() { return store().GetString(Storage::kSaveKey, "<missing>"); }

    // Stores `json` as the saved stock and restores it.
    void InitWith(const std::string& json) {
        // The text must be stored before Init, which would otherwise find no key and save the
        // default stock.
        store().SetString(Storage::kSaveKey, json);
        storage->Init(score);
    }
    std::vector<int> Counts() const {
        return {storage->CountOf(ResourceType::Wood), storage->CountOf(ResourceType::Silver),
                storage->CountOf(ResourceType::Gold)};
    }
    bool BarShown(size_t i) const { return score->Bar(i)->activeSelf(); }
    std::string TextOf(size_t i) const { return score->Text(i)->text(); }

    // Sources started with `clip` so far (idle sources are only reused a frame after they stop).
    int Played(const engine::AudioClip& clip) {
        int n = 0;
        for (auto* source : world().FindAllOfType<engine::AudioSource>(true))
            n += source->clip() == &clip ? 1 : 0;
        return n;
    }

    engine::AudioClip take_{"take", 0.2f};
    engine::AudioClip drop_{"drop", 0.2f};
    ScoreManager* score = nullptr;
    Storage* storage = nullptr;
};

}  // namespace stocktest
