// A steady frame of a world where everything that runs every frame is present allocates
// nothing: cameras rendering sprites, a camera rig, playing particles and audio, animators whose
// clips fire events, trigger contacts that stand, tweens and routines that end and start again,
// and objects destroyed one by one. Each part is checked alone (so a fault names its part) and
// all together; each checks that it is at work while the frames are counted, so a part that
// stopped cannot pass for one that allocates nothing.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/async/routine.h"
#include "engine/async/routine_runner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/block_pool.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween_module.h"
#include "engine/tween/tweens.h"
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

// Short tweens of every storage kind (a scale, a jump, a shake with its own path) started again
// as soon as the last ones end, so tweens end and start all through the counted frames.
class Restarter : public engine::Component {
    RW_COMPONENT("Tests.FrameAlloc.Restarter")

public:
    void OnFrame() override {
        if (engine::TweenModule::Current()->activeCount() > 0) return;
        engine::Transform& t = transform();
        engine::Tweens::Scale(t, t.localScale().x > 1.5f ? 1.0f : 2.0f, 0.05f);
        engine::Tweens::LocalJump(t, glm::vec3(0.0f), 1.0f, 1, 0.05f);
        engine::Tweens::ShakePosition(t, 0.05f, 0.5f, 40);
    }
};

Check MakeTweens() {
    Object::Create("Tweened")->AddComponent<Restarter>();
    engine::TweenModule* tweens = engine::TweenModule::Current();
    const uint64_t started = tweens->startedCount();
    return [=] { return tweens->startedCount() > started + 3 * (kCountedFrames / 10); };
}

// Short routines started again as soon as they end, so the runner takes and hands back frames
// and slots all through the counted frames.
class Relauncher : public engine::Component {
    RW_COMPONENT("Tests.FrameAlloc.Relauncher")

public:
    int ended = 0;
    static engine::Routine Twice(Relauncher* self) {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        ++self->ended;
    }
    void OnFrame() override {
        if (!engine::Routines::Runner()->IsRunning(running_))
            running_ = engine::StartRoutine(*this, Twice(this));
    }

private:
    engine::RoutineHandle running_;
};

Check MakeRoutines() {
    Relauncher* first = nullptr;
    for (const char* name : {"Runner", "Other Runner"}) {
        auto* relauncher = Object::Create(name)->AddComponent<Relauncher>();
        if (!first) first = relauncher;
    }
    const int ended = first->ended;
    return [=] { return first->ended > ended + kCountedFrames / 4; };
}

// Trees of a parent and two children, one destroyed each frame.
class Demolisher : public engine::Component {
    RW_COMPONENT("Tests.FrameAlloc.Demolisher")

public:
    std::vector<engine::Ref<Object>> trees;
    size_t next = 0;
    void OnFrame() override {
        if (next < trees.size()) engine::DestroyImmediate(trees[next++].get());
    }
};

Check MakeDestroys() {
    auto* demolisher = Object::Create("Demolisher")->AddComponent<Demolisher>();
    for (int i = 0; i < kWarmFrames + kCountedFrames + 10; ++i) {
        Object* root = Object::Create("Tree");
        for (int k = 0; k < 2; ++k)
            Object::Create("Branch")->transform().SetParent(&root->transform(), false);
        demolisher->trees.emplace_back(root);
    }
    const size_t before = engine::World::Current().liveObjectCount();
    return
        [=] { return engine::World::Current().liveObjectCount() + 3 * kCountedFrames <= before; };
}

struct Part {
    const char* name;
    Check (*make)();
    // Its storage comes from the engine's block pools, which hand every request to the heap
    // under AddressSanitizer.
    bool pooled = false;
};

bool Runs(const Part& part) {
    return !part.pooled || engine::detail::kBlocksPooled;
}

const Part kParts[] = {
    {"CamerasRenderingSprites", &MakeCamerasAndSprites},
    {"CameraRig", &MakeCameraRig},
    {"PlayingParticles", &MakeParticles},
    {"PlayingAudio", &MakeAudio},
    {"AnimatorsFiringEvents", &MakeAnimators},
    {"StandingTriggerContacts", &MakeContacts},
    {"TweensEndingAndStarting", &MakeTweens, true},
    {"ObjectsDestroyedOneByOne", &MakeDestroys},
    {"RoutinesEndingAndStarting", &MakeRoutines, true},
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
    if (!Runs(GetParam())) GTEST_SKIP() << "the block pools are off under AddressSanitizer";
    const Check at_work = GetParam().make();
    EXPECT_EQ(CountSteadyFrames(), 0u);
    EXPECT_TRUE(at_work());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameAlloc, IdleWorldPart, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdleWorldFrame, ASteadyFrameOfEveryPartTogetherAllocatesNothingOnceWarm) {
    std::vector<std::pair<const Part*, Check>> checks;
    for (const Part& part : kParts)
        if (Runs(part)) checks.emplace_back(&part, part.make());
    EXPECT_EQ(CountSteadyFrames(), 0u);
    for (const auto& [part, check] : checks)
        EXPECT_TRUE(check()) << part->name;
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
