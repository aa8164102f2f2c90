// The shipped first level as its picture shows it once the worker is in play: the application
// booted from content/ on a fresh save folder, one picture through the front end's renderer.
// The worker, the trees and the open zone are drawn in their own colours where the level
// camera projects them, and the zones of parts not yet open are not drawn at all.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application_boot.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/display/framebuffer.h"
#include "engine/display/picture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/virtual_camera.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/zone_trigger.h"
#include "tests/support/level_picture.h"
#include "tests/support/temp_folder.h"

namespace displaytest {
namespace {

using Qorv_Rillwright::Scripts::GameState;
using rwtest::PicturePoint;
using rwtest::PixelsOfColourNear;
using rwtest::ShowsColour;

constexpr int64_t kFrameUs = 16667;
constexpr int kMaxBootFrames = 60 * 60;

class LevelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::AddSink(log_);
        world_ = std::make_unique<engine::World>();
        rillwright::BootApplication(*world_, {RW_CONTENT_DIR, data_.path().string(), 5, {}});
        engine::Screen::SetResolution(1080, 1920);
        picture_.Resize(540, 960);
    }
    void TearDown() override {
        world_.reset();
        engine::Log::RemoveSink(log_);
    }

    // Frames until the level's worker is in play under the level's own follow camera.
    GameState* PlayLevel() {
        for (int i = 0; i < kMaxBootFrames; ++i) {
            world_->Step(kFrameUs);
            auto* state = world_->FindFirstOfType<GameState>();
            engine::Camera* camera = engine::Camera::main();
            auto* brain =
                camera ? camera->gameObject().GetComponent<engine::CameraBrain>() : nullptr;
            if (state && state->isStarted() && state->player() && brain &&
                brain->activeVirtualCamera() == state->virtualCamera()) {
                world_->RunFrames(30, kFrameUs);
                return state;
            }
        }
        return nullptr;
    }
    // The live mesh renderers of objects called `name`.
    std::vector<engine::MeshRenderer*> Shapes(const std::string& name, bool active) const {
        std::vector<engine::MeshRenderer*> found;
        for (auto* r : world_->FindAllOfType<engine::MeshRenderer>(true))
            if (r->gameObject().name() == name && r->gameObject().activeInHierarchy() == active)
                found.push_back(r);
        return found;
    }

    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    rwtest::TempFolder data_{"rw-level-picture"};
    std::unique_ptr<engine::World> world_;
    engine::PicturePainter painter_;
    engine::Framebuffer picture_;
};

TEST_F(LevelPicture, TheWorkerTreesAndTheOpenZoneShowInTheirColoursWhereTheCameraPutsThem) {
    GameState* state = PlayLevel();
    ASSERT_NE(state, nullptr) << "the first level never came into play";
    ASSERT_EQ(world_->activeScene()->name(), "Level01");
    painter_.Paint(picture_);
    const engine::Camera& camera = *engine::Camera::main();

    engine::Transform* body = state->player()->transform().Find("Shape/Body");
    ASSERT_NE(body, nullptr) << "the worker has no body shape";
    const engine::Color worker = rwtest::ShapeColour(body->gameObject());
    const glm::vec2 worker_at = PicturePoint(picture_, camera, body->position());
    ASSERT_TRUE(rwtest::InPicture(picture_, worker_at, 20)) << worker_at.x << ", " << worker_at.y;
    EXPECT_GT(PixelsOfColourNear(picture_, worker_at, 4, worker), 40)
        << "the worker's colour is not where the camera puts the worker";

    // Trees (a crown on a trunk) and silver rocks stand at the spawners; the camera sees at
    // least one tree, and each tree in the picture shows its crown's colour.
    const auto crowns = Shapes("Crown", true);
    const auto rocks = Shapes("Rock", true);
    ASSERT_FALSE(crowns.empty());
    ASSERT_FALSE(rocks.empty());
    const engine::Color leaf = rwtest::ShapeColour(crowns.front()->gameObject());
    const engine::Color silver = rwtest::ShapeColour(rocks.front()->gameObject());
    engine::Object* ground = world_->FindObject("Ground");
    ASSERT_NE(ground, nullptr);
    for (const engine::Color& other : {leaf, silver, rwtest::ShapeColour(*ground)})
        EXPECT_FALSE(ShowsColour(worker, other) || ShowsColour(other, worker));
    EXPECT_FALSE(ShowsColour(leaf, silver));
    int trees_seen = 0;
    for (engine::MeshRenderer* crown : crowns) {
        const glm::vec2 at = PicturePoint(picture_, camera, crown->transform().position());
        if (!rwtest::InPicture(picture_, at, 10)) continue;
        ++trees_seen;
        EXPECT_GT(PixelsOfColourNear(picture_, at, 4, leaf), 20)
            << "no crown colour at the tree at " << at.x << ", " << at.y;
        EXPECT_EQ(PixelsOfColourNear(picture_, at, 4, worker), 0);
    }
    EXPECT_GT(trees_seen, 0) << "the camera shows no tree";

    // The first part's zone takes payment and is drawn; the later parts' zones are not yet.
    int zones_seen = 0, closed_zones_checked = 0;
    for (auto* zone :
         world_->FindAllOfType<Qorv_Rillwright::Scripts::InteractionObjects::ZoneTrigger>(true)) {
        engine::Transform* pad = zone->transform().Find("Shape");
        ASSERT_NE(pad, nullptr) << zone->gameObject().name() << " has no pad";
        const engine::Color colour = rwtest::ShapeColour(pad->gameObject());
        const glm::vec2 at = PicturePoint(picture_, camera, pad->position());
        if (!rwtest::InPicture(picture_, at, 10)) continue;
        const int shown = PixelsOfColourNear(picture_, at, 3, colour);
        if (zone->gameObject().activeInHierarchy()) {
            ++zones_seen;
            EXPECT_GT(shown, 20) << zone->gameObject().name();
        } else {
            ++closed_zones_checked;
            EXPECT_EQ(shown, 0) << zone->gameObject().name() << " is drawn before it opens";
        }
    }
    EXPECT_EQ(zones_seen, 1);
    EXPECT_GT(closed_zones_checked, 0);
    EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace displaytest
