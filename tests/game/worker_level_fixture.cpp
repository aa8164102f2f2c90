/*
 * Boots a world from the shipped content and a test scene, then lets tests play it through
 * injected touches and read the results back. SetUp() and Restart() both lead to StartWorld(),
 * which registers the component types, boots the scene and looks up the objects that the other
 * methods use. The worker exists only after InitPlayer(), so the views that read it need
 * InitLevel() first. Touch calls merely queue input, so a frame has to run before they show. The
 * stored raw pointers belong to the current world and go stale when it is replaced.
 */
#include "tests/game/worker_level_fixture.h"

#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/data/content.h"
#include "engine/data/object_tree.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources.h"
#include "engine/data/resources_module.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "game/chain_registration.h"
#include "game/instrument.h"
#include "game/pool_manager.h"
#include "game/pool_types.h"
#include "game/resource.h"
#include "game/sound_and_play_area_types.h"
#include "game/sound_manager.h"
#include "game/stock_registration.h"
#include "game/worker_registration.h"
#include "sdk/haptics.h"

namespace workertest {

namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::Core::SoundManager;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::Resource;

// Derived from the path of this source file, so the scenes are found without relying on a folder
// given at run time.
std::filesystem::path TestsFolder() {
    return std::filesystem::path(__FILE__).parent_path();
}

// HUD slots are the enum's values moved down by one: value 1 uses slot 0. A value of 0 would wrap
// round to the largest size_t, so pass only real resource types.
size_t HudIndex(ResourceType type) {
    return static_cast<size_t>(type) - 1;
}

}  // namespace

std::string ShippedContent() {
    // Two levels above tests/game is the root folder that holds "content".
    return (TestsFolder().parent_path().parent_path() / "content").string();
}

void WorkerLevelTest::SetUp() {
    StartWorld();
}

void WorkerLevelTest::StartWorld() {
    engine::Content::SetRoot(ShippedContent());
    auto project = engine::ProjectSettings::LoadFromContent();
    ASSERT_TRUE(project.has_value());
    // The layer names are copied here because the next line moves the project away.
    engine::Physics::SetLayerNames({project->layers.begin(), project->layers.end()});
    world().FindModule<engine::ResourcesModule>()->SetProject(std::move(*project));
    // Seeding for each new world makes a restarted level draw the same random sequence as the
    // first.
    engine::Random::Default().SetSeed(kSeed);
    sdk::Haptics::Reset();
    // The types have to be registered before Boot(), which builds the scene's objects out of them.
    Qorv_Rillwright::Scripts::Core::RegisterPoolTypes();
    Qorv_Rillwright::Scripts::Core::RegisterSoundAndPlayAreaTypes();
    Qorv_Rillwright::Scripts::Core::JoystickVirtual::RegisterJoystickTypes();
    Qorv_Rillwright::Scripts::Logic::Players::RegisterStockTypes();
    Qorv_Rillwright::Scripts::Logic::Players::RegisterWorkerTypes();

    Qorv_Rillwright::Scripts::InteractionObjects::RegisterChainTypes();

    const std::string scene = SceneName();
    world().SetBuildList({scene});
    // The builder runs later, during Boot(), so it holds its own copy of the scene name. It goes
    // through EditScene() to let a derived fixture alter the text, and it reports failure when the
    // file can't be read.
    world().RegisterSceneBuilder(scene, [this, scene](engine::Scene&) {
        const std::string path = (TestsFolder() / "scenes" / (scene + ".json")).string();
        const auto bytes = engine::Content::ReadFile(path);
        return bytes && engine::BuildSceneObjects(EditScene(*bytes), path);
    });
    // The last point at which a derived fixture can prepare saved data, since the objects come to
    // life in the next call.
    BeforeBoot();
    world().Boot({});
    // Matches the size of the HUD's canvas, which keeps the stick's reach at kStickReach pixels.
    engine::Screen::SetResolution(1080, 1920);

    joystick = world().FindFirstOfType<JoystickVirtual>();
    score = world().FindFirstOfType<ScoreManager>();
    location = world().FindFirstOfType<LocationController>();
    ASSERT_NE(joystick, nullptr);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(location, nullptr);
    for (engine::Object* object : world().FindObjectsWithTag(ResourceNodeSpawner::kTag))
        spawners.push_back(object->GetComponent<ResourceNodeSpawner>());
    // One spawner for each of wood, silver and gold. The list is appended to, so it must be empty
    // on entry.
    ASSERT_EQ(spawners.size(), 3u);
    data = engine::Resources::Load<PlayerData>("PlayerData");
    ASSERT_NE(data, nullptr);
}

// The input map and the worker belong to the old run and are dropped before it ends. Without
// clear(), the second StartWorld() would collect six spawners and fail its check for three. The
// remaining pointers are overwritten there, while player stays null until InitPlayer() runs again.
void WorkerLevelTest::Restart() {
    input.reset();
    spawners.clear();
    player = nullptr;
    NewRun();
}

// The haptics record and the content root are static and outlive the fixture, so they are put back
// for whichever test runs next.
void WorkerLevelTest::TearDown() {
    input.reset();
    sdk::Haptics::Reset();
    engine::Content::SetRoot("content");
}

void WorkerLevelTest::InitLevel() {
    InitPlayer();
    InitSpawners();
}

void WorkerLevelTest::InitPlayer() {
    SoundManager::Instance()->Init();
    input = std::make_unique<PlayerInput>();
    input->Enable();
    // Skipped when BeforeBoot() has already loaded the ids, so that the load happens once per
    // set-up.
    if (!idsLoadedBeforeBoot) data->LoadSave();
    joystick->Init(*input);
    const engine::Object* spawn = world().FindObject("Spawn");
    ASSERT_NE(spawn, nullptr);
    // The pool hands out a copy of the template at the "Spawn" object's position, so the scene has
    // to contain an object of that name.
    engine::Object* copy = PoolManager::GetPool(engine::Resources::LoadTemplate("Player"),
                                                spawn->transform().position());
    ASSERT_NE(copy, nullptr);
    player = copy->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    player->Init(joystick, score, data);
}

void WorkerLevelTest::InitSpawners() {
    for (ResourceNodeSpawner* spawner : spawners)
        spawner->Init(NodeData(spawner->GetResourceType()));
}

void WorkerLevelTest::Press(glm::vec2 at) {
    engine::Input::InjectTouchDown(at);
}

// Only the direction of groundDirection counts, as it is scaled to unit length first: (1, 1) at
// length 1 drags the finger from (400, 300) to about (470.7, 370.7). A zero vector would divide by
// zero, so it puts the finger back at kTouchAt, a centred stick.
void WorkerLevelTest::Steer(glm::vec2 groundDirection, float length) {
    const float size = glm::length(groundDirection);
    const glm::vec2 unit = size > 0.0f ? groundDirection / size : glm::vec2(0.0f);
    engine::Input::InjectTouchMove(kTouchAt + unit * (length * kStickReach));
}

void WorkerLevelTest::Release() {
    engine::Input::InjectTouchUp(kTouchAt);
}

bool WorkerLevelTest::WalkTo(const glm::vec3& target, float stopDistance, double seconds) {
    Press();
    Frame();
    // The condition also does the steering. RunUntil() calls it before each frame, so every step
    // uses a fresh direction from the worker's current position, and height is left out of the
    // distance.
    const bool reached = RunUntil(
        [&] {
            const glm::vec3 to = target - WorkerPosition();
            const glm::vec2 ground(to.x, to.z);
            if (glm::length(ground) <= stopDistance) return true;
            Steer(ground);
            return false;
        },
        seconds);
    // Reached on a time-out too, so no finger stays down, and the extra frame lets the release
    // take effect.
    Release();
    Frame();
    return reached;
}

// The time is turned into whole frames, rounded down: 0.5 s gives 30. The condition is tested
// before the first frame and once more after the last, so it is called up to 31 times then, and
// with 0 seconds it is still tested once.
bool WorkerLevelTest::RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

glm::vec3 WorkerLevelTest::WorkerPosition() const {
    return player->transform().position();
}

ResourceNodeSpawner* WorkerLevelTest::Spawner(ResourceType type) const {
    for (ResourceNodeSpawner* spawner : spawners)
        if (spawner->GetResourceType() == type) return spawner;
    return nullptr;
}

ResourceNodeData* WorkerLevelTest::NodeData(ResourceType type) const {
    switch (type) {
        case ResourceType::Wood: return engine::Resources::Load<ResourceNodeData>("WoodData");
        case ResourceType::Silver: return engine::Resources::Load<ResourceNodeData>("SilverData");
        case ResourceType::Gold: return engine::Resources::Load<ResourceNodeData>("GoldData");
        // There is no default label, so a compiler can warn when a new enum value is not handled.
        // None has no asset and gives null.
        case ResourceType::None: break;
    }
    return nullptr;
}

int WorkerLevelTest::Count(ResourceType type) const {
    return player->components().Storage->CountOf(type);
}

std::string WorkerLevelTest::HudText(ResourceType type) const {
    const engine::Text* text = score->Text(HudIndex(type));
    return text != nullptr ? text->text() : "<none>";
}

// A missing bar and a hidden one both read as false.
bool WorkerLevelTest::HudBarShown(ResourceType type) const {
    const engine::Object* bar = score->Bar(HudIndex(type));
    return bar != nullptr && bar->activeSelf();
}

int WorkerLevelTest::PickupsOut() const {
    return static_cast<int>(world_->FindAllOfType<Resource>().size());
}

std::string WorkerLevelTest::AnimatorState() const {
    const engine::Animator* animator = player->components().Animator->animator();
    return animator != nullptr ? animator->currentStateName() : "<none>";
}

std::string WorkerLevelTest::ToolShown() const {
    const auto* view = player->components().Instrument->activeInstrument();
    // "none" in lower case means that no tool is active. An active tool whose type is None gives
    // the enum's own name "None" instead, and tests rely on the difference.
    if (view == nullptr) return "none";
    for (const auto& [text, value] :
         Qorv_Rillwright::Scripts::Common::RwEnumNames(static_cast<ResourceType*>(nullptr)))
        if (value == view->Type()) return std::string(text);
    return "?";
}

std::string WorkerLevelTest::Errors() const {
    // Grouped by level, with errors before exceptions, so the order is not that of logging. An
    // empty result means that neither was logged.
    std::string joined;
    for (engine::LogLevel level : {engine::LogLevel::Error, engine::LogLevel::Exception})
        for (const std::string& text : log_->Texts(level))
            joined += text + "\n";
    return joined;
}

}  // namespace workertest
