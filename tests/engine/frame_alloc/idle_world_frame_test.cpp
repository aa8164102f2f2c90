// A steady frame of a world where everything that runs every frame is present allocates
// nothing: cameras rendering sprites, a camera rig, playing particles and audio, animators whose
// clips fire events, and trigger contacts that stand. Each part is checked alone (so a fault
// names its part) and all together; each checks that it is at work while the frames are counted,
// so a part that stopped cannot pass for one that allocates nothing.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Object;

constexpr int kWarmFrames = 10;
constexpr int kCountedFrames = 120;

// Counts the contact stays and animation events it receives.
class Tally : public engine::Component {
    RW_COMPONENT("Tests.FrameAlloc.Tally")

    int stays = 0;
    int beats = 0;
    void OnContactStay(engine::Collider&) override { ++stays; }
    void OnBeat() { ++beats; }
};

// One part of the world: Make builds it, and the check it returns, called after the counted
// frames, says whether the part was at work during them.
using Check = std::function<bool()>;

engine::Camera* MakeCamera(const char* name, float depth) {
    auto* camera = Object::Create(name)->AddComponent<engine::Camera>();
    camera->SetDepth(depth);
    return camera;
}

Check MakeCamerasAndSprites() {
    engine::Camera* back = MakeCamera("Back Camera", 1.0f);
    engine::Camera* front = MakeCamera("Front Camera", -1.0f);
    for (int i = 0; i < 3; ++i) {
        engine::Texture2D* texture =
            engine::Texture2D::New(4, 4, engine::TextureFormat::RGBA32, false);
        texture->Apply(false);
        Object* o = Object::Create("Sprite");
        o->transform().SetPosition({static_cast<float>(i) - 1.0f, 0.0f, 5.0f});
        o->AddComponent<engine::SpriteRenderer>()->SetSprite(
            engine::Sprite::New(texture, {0, 0, 4, 4}));
    }
    const int before = back->renderCount() + front->renderCount();
    return [=] {
        const std::vector<engine::Camera*> order = engine::Camera::allCameras();
        const auto front_at = std::find(order.begin(), order.end(), front);
        return front_at < std::find(order.begin(), order.end(), back) &&
               back->renderCount() + front->renderCount() > before + kCountedFrames;
    };
}

Check MakeCameraRig() {
    Object* camera = Object::Create("Rig Camera");
    camera->AddComponent<engine::Camera>();
    auto* brain = camera->AddComponent<engine::CameraBrain>();
    Object* target = Object::Create("Target");
    auto* near = Object::Create("Near")->AddComponent<engine::VirtualCamera>();
    auto* far = Object::Create("Far")->AddComponent<engine::VirtualCamera>();
    near->SetPriority(20);
    near->SetFollow(target);
    near->SetLookAt(target);
    far->SetLookAt(target);
    return [=] {
        return brain->activeVirtualCamera() == near &&
               camera->transform().position() == near->statePosition();
    };
}

Check MakeParticles() {
    auto* sparks = Object::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    auto* smoke = Object::Create("Smoke")->AddComponent<engine::ParticleSystem>();
    for (auto* system : {sparks, smoke}) {
        system->SetLoop(true);
        system->Play();
    }
    return [=] { return sparks->isPlaying() && smoke->isPlaying(); };
}

Check MakeAudio() {
    static engine::AudioClip hum("Hum", 0.5f);
    static engine::AudioClip wind("Wind", 0.3f);
    engine::AudioSource* first = nullptr;
    for (engine::AudioClip* clip : {&hum, &wind}) {
        Object* o = Object::Create(clip->name());
        o->SetActive(false);
        auto* source = o->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        source->SetLoop(true);
        o->SetActive(true);
        source->Play();
        if (!first) first = source;
    }
    const float heard = first->time();
    return [=] { return first->isPlaying() && first->time() != heard; };
}

// Animators looping a clip of 0.25 s with an event in it, so the event fires every few frames.
Check MakeAnimators() {
    Tally* first = nullptr;
    for (const char* name : {"Dancer", "Other Dancer"}) {
        Object* o = Object::Create(name);
        Tally* tally = o->AddComponent<Tally>();
        o->AddComponent<engine::Animator>()->SetController(
            engine::AnimatorControllerDefinition::FromJson(
                nlohmann::json::parse(R"({"states": [{"name": "Loop", "clip": {"length": 0.25,
                    "loop": true, "events": [{"time": 0.1, "function": "OnBeat"}]}}]})"),
                "frame_alloc.json"));
        if (!first) first = tally;
    }
    const int beats = first->beats;
    return [=] { return first->beats > beats + kCountedFrames / 20; };
}

// Bodies standing in trigger zones; both sides tally their stays.
Check MakeContacts() {
    Tally* first = nullptr;
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 at(static_cast<float>(i) * 10.0f, -20.0f, 0.0f);
        Object* zone = Object::Create("Zone");
        zone->transform().SetPosition(at);
        zone->AddComponent<engine::BoxCollider>(glm::vec3(2.0f))->SetTrigger(true);
        Tally* tally = zone->AddComponent<Tally>();
        Object* body = Object::Create("Body");
        body->transform().SetPosition(at);
        body->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        body->AddComponent<engine::SphereCollider>(0.5f);
        body->AddComponent<Tally>();
        if (!first) first = tally;
    }
    const int stays = first->stays;
    return [=] {
        return engine::PhysicsModule::Current()->contactCount() == 6u && first->stays > stays;
    };
}

struct Part {
    const char* name;
    Check (*make)();
};

const Part kParts[] = {
    {"CamerasRenderingSprites", &MakeCamerasAndSprites},
    {"CameraRig", &MakeCameraRig},
    {"PlayingParticles", &MakeParticles},
    {"PlayingAudio", &MakeAudio},
    {"AnimatorsFiringEvents", &MakeAnimators},
    {"StandingTriggerContacts", &MakeContacts},
};

class IdleWorldFrame : public rwtest::EngineTest {
protected:
    void SetUp() override {
        if (!rwalloc::kCountsAllocations)
            GTEST_SKIP() << "allocations cannot be counted under ThreadSanitizer";
        engine::AnimationEvents::Register<Tally>("OnBeat", &Tally::OnBeat);
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    void TearDown() override { engine::AnimationEvents::Clear(); }

    // Allocations over kCountedFrames frames after kWarmFrames.
    uint64_t CountSteadyFrames() {
        Frames(kWarmFrames);
        const rwalloc::AllocationScope allocations;
        Frames(kCountedFrames);
        return allocations.count();
    }
};

class IdleWorldPart : public IdleWorldFrame, public ::testing::WithParamInterface<Part> {};

TEST_P(IdleWorldPart, ASteadyFrameAllocatesNothingOnceWarm) {
    const Check at_work = GetParam().make();
    EXPECT_EQ(CountSteadyFrames(), 0u);
    EXPECT_TRUE(at_work());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameAlloc, IdleWorldPart, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdleWorldFrame, ASteadyFrameOfEveryPartTogetherAllocatesNothingOnceWarm) {
    std::vector<Check> checks;
    for (const Part& part : kParts)
        checks.push_back(part.make());
    EXPECT_EQ(CountSteadyFrames(), 0u);
    for (size_t i = 0; i < checks.size(); ++i)
        EXPECT_TRUE(checks[i]()) << kParts[i].name;
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
