/*
 * Runs virtual cameras against a real camera whose brain picks one of them each frame and takes
 * over its position and rotation. The enabled camera with the highest priority wins, and among
 * equals the one activated last. Changes to priority, targets or activation show in the brain once
 * a frame has run, so the tests call Frame between a change and its check.
 */
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::CameraBrain;
using engine::Object;
using engine::VirtualCamera;

void ExpectAt(const engine::Transform& t, glm::vec3 expected) {
    EXPECT_NEAR(t.position().x, expected.x, 1e-4f);
    EXPECT_NEAR(t.position().y, expected.y, 1e-4f);
    EXPECT_NEAR(t.position().z, expected.z, 1e-4f);
}

class VirtualCameraTest : public rwtest::RenderTest {
protected:
    void SetUp() override {
        // Has to come first: it boots the world in which the objects below are created.
        RenderTest::SetUp();
        Object* camera = Object::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        brain = camera->AddComponent<CameraBrain>();
        // Records each switch as (new, previous), so tests can check the order and number of
        // switches.
        brain->cameraActivated().Add([this](VirtualCamera* now, VirtualCamera* before) {
            switches.emplace_back(now, before);
        });
        target = Object::Create("Worker");
        target->transform().SetPosition({1, 2, 3});
    }
    VirtualCamera* Make(const char* name, int priority, glm::vec3 at = {}) {
        auto* vcam = Object::Create(name)->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        vcam->transform().SetPosition(at);
        return vcam;
    }
    CameraBrain* brain = nullptr;
    Object* target = nullptr;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> switches;
};

TEST_F(VirtualCameraTest, TheHighestPriorityCameraDrivesTheRealOne) {
    VirtualCamera* follow = Make("Follow", 10);
    follow->SetFollow(target);
    follow->SetFollowOffset({0, 5, -10});
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), follow);
    EXPECT_TRUE(follow->isLive());
    // The target at (1, 2, 3) plus the offset (0, 5, -10).
    ExpectAt(brain->transform(), {1, 7, -7});

    target->transform().SetPosition({4, 2, 3});
    Frame();
    ExpectAt(brain->transform(), {4, 7, -7});
    ExpectAt(follow->transform(), {4, 7, -7});

    VirtualCamera* overview = Make("Overview", 20, {0, 30, 0});
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), overview);
    EXPECT_FALSE(follow->isLive());
    ExpectAt(brain->transform(), {0, 30, 0});
    // The first switch was from no camera to the follow camera. Moving the target in between added
    // none, since the live camera stayed the same.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1], std::make_pair(overview, follow));
}

TEST_F(VirtualCameraTest, ADisabledOrDestroyedCameraHandsOver) {
    VirtualCamera* low = Make("Low", 5, {1, 0, 0});
    VirtualCamera* high = Make("High", 15, {2, 0, 0});
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    high->SetEnabled(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), low);
    ExpectAt(brain->transform(), {1, 0, 0});
    high->SetEnabled(true);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    engine::Destroy(&high->gameObject());
    Frame();  // destroyed in this frame's destroy phase, before the brain runs
    EXPECT_EQ(brain->activeVirtualCamera(), low);
}

TEST_F(VirtualCameraTest, PriorityChangesTakeEffectAndTiesGoToTheLatestActivated) {
    VirtualCamera* a = Make("A", 10);
    VirtualCamera* b = Make("B", 10);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    // Switching the object off and on makes this the latest activation, which turns the tie in its
    // favour although it was created first.
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    a->SetPriority(0);  // the end-of-level drop
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
}

TEST_F(VirtualCameraTest, WithoutEligibleCamerasTheBrainLeavesItsTransform) {
    brain->transform().SetPosition({9, 9, 9});
    VirtualCamera* only = Make("Only", 10, {1, 1, 1});
    only->SetEnabled(false);
    Frame();
    // With no camera to choose, the brain must keep its own position rather than fall back to the
    // origin or to the disabled camera at (1, 1, 1).
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectAt(brain->transform(), {9, 9, 9});
}

TEST_F(VirtualCameraTest, LookAtTurnsTheCameraTowardsItsTarget) {
    // From (1, 2, -7) to the target at (1, 2, 3) is (0, 0, 10), so the expected forward direction
    // is +z.
    VirtualCamera* vcam = Make("Look", 10, {1, 2, -7});
    vcam->SetLookAt(target);
    Frame();
    const glm::vec3 forward = brain->transform().forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, TemplateCopiesFollowTheirOwnTargets) {
    Object* rig = Object::CreateTemplate("Rig");
    Object* cam = Object::CreateTemplate("Cam");
    Object* anchor = Object::CreateTemplate("Anchor");
    cam->transform().SetParent(&rig->transform());
    anchor->transform().SetParent(&rig->transform());
    anchor->transform().SetLocalPosition({0, 0, 5});
    auto* vcam = cam->AddComponent<VirtualCamera>();
    vcam->SetFollow(anchor);
    // A zero offset makes the expected position that of the anchor itself.
    vcam->SetFollowOffset({0, 0, 0});
    // References inside the copied hierarchy are redirected to the copies, so the new camera
    // follows the new anchor. A plain pointer copy would keep following the anchor of the
    // template.
    Object* copy = engine::Instantiate(*rig);
    copy->transform().SetPosition({10, 0, 0});
    auto* copied = copy->GetComponentInChildren<VirtualCamera>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->follow(), nullptr);
    EXPECT_NE(copied->follow(), anchor);
    EXPECT_EQ(copied->follow()->name(), "Anchor");
    Frame();
    // The copied root at (10, 0, 0) plus the anchor's local (0, 0, 5); following the template's
    // anchor would give x = 0.
    ExpectAt(brain->transform(), {10, 0, 5});
}

}  // namespace
