// The pipeline's pieces on their own: scene ids, the bill's icon layout, the village's bursts
// and the piston.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/data/object_tree.h"
#include "engine/math/guid.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"
#include "game/chain_registration.h"
#include "game/particle_controller.h"
#include "game/pool_manager.h"
#include "game/pool_types.h"
#include "game/uuid.h"
#include "tests/game/chain_level_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace chaintest {
namespace {

using Qorv_Rillwright::Scripts::UUID;
using Qorv_Rillwright::Scripts::Core::ParticleController;

constexpr char kIdScene[] = R"({"objects": [
  {"name": "Changed", "components": [{"type": "UUID", "fields": {"m_UUID": "a", "m_IDBackup": "old"}}]},
  {"name": "Empty", "components": [{"type": "UUID", "fields": {"m_UUID": "", "m_IDBackup": ""}}]},
  {"name": "Taker", "components": [{"type": "UUID", "fields": {"m_UUID": "a", "m_IDBackup": "b"}}]},
  {"name": "Copy", "components": [{"type": "UUID", "fields": {"m_UUID": "a", "m_IDBackup": "a"}}]}
]})";

class SceneIds : public rwtest::EngineTest {
protected:
    void SetUp() override {
        Qorv_Rillwright::Scripts::InteractionObjects::RegisterChainTypes();
        world().SetBuildList({"Ids"});
        world().RegisterSceneBuilder(
            "Ids", [](engine::Scene&) { return engine::BuildSceneObjects(kIdScene, "Ids"); });
        world().Boot({});
    }
    UUID* Id(const char* name) { return world().FindObject(name)->GetComponent<UUID>(); }
};

TEST_F(SceneIds, RegistrationFollowsOwnershipAndCopiesKeepTheirIds) {
    const auto& maps = UUID::registries();
    UUID* changed = Id("Changed");
    EXPECT_EQ(changed->ID(), "a") << "an unknown id is registered as it stands";
    EXPECT_EQ(maps.m_UUIDtoObj.at("a").get(), changed);
    EXPECT_TRUE(engine::IsGuidText(Id("Empty")->ID())) << "an empty id gets a new one";
    EXPECT_EQ(Id("Empty")->ID(), Id("Empty")->IDBackup());
    EXPECT_TRUE(engine::IsGuidText(Id("Taker")->ID())) << "a live component owns \"a\"";
    EXPECT_EQ(Id("Copy")->ID(), "a") << "id equal to its backup: never registered";
    EXPECT_FALSE(Id("Copy")->idWasMade());

    // The owner goes: both entries leave and its id is cleared; a later registration of the
    // same id takes it.
    engine::DestroyImmediate(changed);
    EXPECT_EQ(maps.m_UUIDtoObj.count("a"), 0u);
    UUID* copy = Id("Copy");
    UUID::RegisterUUID(copy);
    EXPECT_EQ(copy->ID(), "a");
    EXPECT_EQ(maps.m_UUIDtoObj.at("a").get(), copy);
    // Registering again keeps the registered id.
    UUID::RegisterUUID(copy);
    EXPECT_EQ(copy->ID(), "a");
    EXPECT_EQ(log().ErrorCount(), 0u);
}

struct LayoutCase {
    int lines;
    float padding;
    std::vector<float> xs;
};

class IconLayout : public ChainLevelTest, public ::testing::WithParamInterface<LayoutCase> {};

// Zone 1 (three slots, one wood line) given more lines; the icons stand centred on the panel's
// axis, `padding` apart, at depth 1.8.
TEST_P(IconLayout, IconsStandCentredAndPaddedApart) {
    const LayoutCase& c = GetParam();
    const float padding = c.padding;
    edit = [padding](nlohmann::json& scene) {
        nlohmann::json& zone = ChainLevelTest::Top(scene, "Part1")["children"][0];
        ChainLevelTest::Fields(zone, "ZoneTrigger")["_paddingIcons"] = padding;
    };
    StartLevel();
    ZoneTrigger* zone = Zone(1);
    for (int i = 1; i < c.lines; ++i)
        zone->SetupResourceInput(NodeData(ResourceType::Silver), 1, i);
    ASSERT_EQ(zone->resourceInput().size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
        const engine::SpriteRenderer* icon = zone->resourceInput()[i].Renderer.get();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->gameObject().activeSelf());
        EXPECT_EQ(icon->transform().localPosition(), glm::vec3(c.xs[i], 0.0f, 1.8f)) << i;
    }
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, IconLayout,
                         ::testing::Values(LayoutCase{1, 2.0f, {0.0f}},
                                           LayoutCase{2, 2.0f, {-1.0f, 1.0f}},
                                           LayoutCase{3, 1.5f, {-1.5f, 0.0f, 1.5f}}),
                         [](const auto& info) {
                             return rwtest::CaseName(info.param.lines, "lines padding",
                                                     info.param.padding);
                         });

// With only silver carried, the two-line bill of part 3 (gold 4, silver 3) pays silver while
// gold stays owed; the silver line leaves the bill and the gold icon moves to the centre on the
// same tick.
TEST_F(ChainLevelTest, ALineTheWorkerCannotPayIsSkipped) {
    savedIds = {kId1, kId2};
    savedStock = StockText(0, 9, 0);
    StartLevel();
    ASSERT_TRUE(ZoneOpen(3));
    ASSERT_TRUE(RunUntil([&] { return Zone(3)->transform().localScale().x >= 1.0f; }, 3.0));
    ASSERT_TRUE(WalkTo(ZoneCentre(3), 0.3f));
    ASSERT_TRUE(RunUntil([&] { return Zone(3)->Owed(ResourceType::Silver) == 0; }, 3.0));
    EXPECT_EQ(Zone(3)->Owed(ResourceType::Gold), 4);
    ASSERT_EQ(Zone(3)->resourceInput().size(), 1u);
    EXPECT_EQ(Zone(3)->resourceInput()[0].Renderer->transform().localPosition(),
              glm::vec3(0.0f, 0.0f, 1.8f));
    EXPECT_EQ(Count(ResourceType::Silver), 6);
    Frames(60);
    EXPECT_FALSE(Part(3)->isCompleted());
    EXPECT_EQ(Zone(3)->Owed(ResourceType::Gold), 4) << "a tick without gold takes nothing";
}

// The finger on the joystick stops the payments however long the worker stays, while the
// cooldown keeps falling; once it lifts, the next physics step pays. Time outside the zone does
// not count.
TEST_F(ChainLevelTest, PaymentsWaitForTheFingerToLift) {
    savedStock = StockText(9, 0, 0);
    StartLevel();
    ASSERT_TRUE(RunUntil([&] { return Zone(1)->transform().localScale().x >= 1.0f; }, 3.0));
    Press();
    Frame();
    ASSERT_TRUE(RunUntil(
        [&] {
            const glm::vec3 to = ZoneCentre(1) - WorkerPosition();
            if (glm::length(glm::vec2(to.x, to.z)) <= 0.3f) return true;
            Steer({to.x, to.z});
            return false;
        },
        10.0));
    Steer({0.0f, 0.0f}, 0.0f);  // the finger stays down, the stick is centred
    Frames(60);
    EXPECT_EQ(Zone(1)->Owed(ResourceType::Wood), 6);
    EXPECT_LT(Zone(1)->cooldown(), -0.5f);
    Release();
    // Paid within a few frames, well before a fresh cooldown of 0.15 s would end.
    EXPECT_TRUE(RunUntil([&] { return Zone(1)->Owed(ResourceType::Wood) == 4; }, 4.0 / 60.0));
    const float cooldown = Zone(1)->cooldown();
    ASSERT_TRUE(WalkTo(ZoneCentre(1) + glm::vec3(0.0f, 0.0f, -5.0f), 0.3f));
    Frames(60);  // time outside the zone does not count
    EXPECT_GT(Zone(1)->cooldown(), cooldown - 0.5f);
    EXPECT_LT(Zone(1)->cooldown(), 0.0f);
    EXPECT_EQ(Zone(1)->Owed(ResourceType::Wood), 4);
    EXPECT_EQ(Errors(), "");
}

// Three bursts 0.3 s apart around the village, at its height and within its radius of 3; the
// count is used up, and deactivation turns the shared glow off.
TEST_F(ChainLevelTest, TheVillageBurstsItsConfettiAndUsesTheCountUp) {
    StartLevel();
    Village* village = TheVillage();
    const glm::vec3 centre = village->pointSpawnConfetti()->position();
    village->OnLightVillage();
    EXPECT_EQ(village->countExplosion(), 2) << "the first burst comes inside the call";
    std::vector<float> burstsAt{0.0f};
    const float start = engine::Time::time();
    int count = village->countExplosion();
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        if (village->countExplosion() != count) {
            count = village->countExplosion();
            burstsAt.push_back(engine::Time::time() - start);
        }
        for (const auto* burst : world().FindAllOfType<ParticleController>()) {
            const glm::vec3 at = burst->transform().position();
            EXPECT_FLOAT_EQ(at.y, centre.y);
            EXPECT_LE(std::hypot(at.x - centre.x, at.z - centre.z), 3.0f + 1e-4f);
        }
    }
    ASSERT_EQ(burstsAt.size(), 3u);
    for (size_t i = 1; i < burstsAt.size(); ++i) {  // each wait ends on a frame boundary
        EXPECT_GE(burstsAt[i] - burstsAt[i - 1], 0.3f - 1e-4f);
        EXPECT_LE(burstsAt[i] - burstsAt[i - 1], 0.3f + 1.0f / 60.0f + 1e-4f);
    }
    EXPECT_EQ(village->countExplosion(), 0);
    village->gameObject().SetActive(false);
    EXPECT_EQ(village->material()->GetColor("_EmissionColor"), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(Errors(), "");
}

// The piston stands still until the pipe opens, then follows |cos(t x speed)| between bottom and
// top.
TEST_F(ChainLevelTest, ThePistonMovesOnlyOnceThePipeIsOpen) {
    StartLevel();
    FinalPipe* pipe = Final();
    const float before = pipe->porshen()->localPosition().y;
    Frames(10);
    EXPECT_EQ(pipe->porshen()->localPosition().y, before);
    pipe->CheckThisPart();
    for (int i = 0; i < 20; ++i) {
        Frame();
        const float wave = std::abs(std::cos(engine::Time::time() * 3.0f));
        EXPECT_NEAR(pipe->porshen()->localPosition().y, 0.6f * wave, 1e-4f);
    }
}

}  // namespace
}  // namespace chaintest
