// The game's singleton base: lazy creation on a persistent object, the scene search, and the end
// of the singleton once its instance has been destroyed.
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "game/singleton.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::Singleton;

// Passing itself as the template argument gives each class its own instance and its own ended
// state. Lantern exists to show that what happens to Jukebox leaves other types alone.
class Jukebox : public Singleton<Jukebox> {
    RW_COMPONENT("Qorv_Rillwright.Tests.Jukebox")
};

class Lantern : public Singleton<Lantern> {
    RW_COMPONENT("Qorv_Rillwright.Tests.Lantern")
};

// Asks for its own instance while it is being created.
class Echo : public Singleton<Echo> {
    RW_COMPONENT("Qorv_Rillwright.Tests.Echo")
public:
    // Runs while the first Instance() call is still building the object, so this inner call must
    // find the unfinished instance rather than start a second one.
    void OnCreated() override { seen = Instance(); }
    Echo* seen = nullptr;
};

// Registers three scenes, of which "Level" alone places a Jukebox. Tests load it when they need a
// placed instance; otherwise Instance() has to create one.
class GameSingletonTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main", "Level", "Next"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().RegisterSceneBuilder("Level", [](engine::Scene&) {
            engine::Object::Create("Placed")->AddComponent<Jukebox>();
            return true;
        });
        world().RegisterSceneBuilder("Next", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    size_t ObjectsNamed(const std::string& name) {
        size_t count = 0;
        for (Jukebox* j : world().FindAllOfType<Jukebox>(true))
            if (j->gameObject().name() == name) ++count;
        return count;
    }
    // The load is only requested by the first call; the frame after it carries it out, so callers
    // can check the result at once.
    void LoadSingle(const char* scene) {
        world().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
        Frame();
    }
};

TEST_F(GameSingletonTest, FirstInstanceCreatesOnePersistentNamedObject) {
    Jukebox* first = Jukebox::Instance();
    ASSERT_NE(first, nullptr);
    // The name is the prefix followed by the component's registered type name, which keeps the
    // objects of different singleton types apart.
    EXPECT_EQ(first->gameObject().name(), "[SINGLETON]Qorv_Rillwright.Tests.Jukebox");
    EXPECT_TRUE(first->gameObject().isPersistent());
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(world().FindAllOfType<Jukebox>().size(), 1u);
    EXPECT_EQ(Lantern::Instance()->gameObject().name(), "[SINGLETON]Qorv_Rillwright.Tests.Lantern")
        << "each type has its own instance";

    // A single-mode load replaces the scenes that were open, so an object bound to one of them
    // would be gone here.
    LoadSingle("Next");
    EXPECT_EQ(Jukebox::Instance(), first) << "the created object outlives scene loads";
}

TEST_F(GameSingletonTest, ComponentPlacedInASceneIsUsedWhereItIs) {
    world().LoadSceneAsync("Level");
    // The placed component must exist before the first lookup. Asking earlier would find nothing
    // and create a separate persistent object.
    Frame();
    Jukebox* placed = Jukebox::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject().name(), "Placed");
    EXPECT_FALSE(placed->gameObject().isPersistent());
    // Finding a component in the scene must neither create the generated object nor make the
    // placed one persistent.
    EXPECT_EQ(ObjectsNamed(Jukebox::ObjectName()), 0u);
}

TEST_F(GameSingletonTest, InactiveComponentIsNotFound) {
    engine::Object* hidden = engine::Object::Create("Hidden");
    hidden->AddComponent<Jukebox>();
    // Switched off before the first lookup. The search passes over components on inactive objects,
    // so Instance() creates its own even though a Jukebox already exists.
    hidden->SetActive(false);
    Jukebox* instance = Jukebox::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().name(), Jukebox::ObjectName());
}

// Whichever way the instance goes (its scene unloads, or it is destroyed), the type is done for
// this run: none from then on, and no new object.
struct EndCase {
    const char* name;
    bool placed_in_scene;
};

class GameSingletonEndTest : public GameSingletonTest,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameSingletonEndTest, DestroyedInstanceEndsTheSingletonForGood) {
    if (GetParam().placed_in_scene) {
        world().LoadSceneAsync("Level");
        Frame();
        // This lookup makes the singleton take hold of the placed component before its scene is
        // unloaded.
        ASSERT_NE(Jukebox::Instance(), nullptr);
        world().UnloadSceneAsync("Level");
        Frame();
    } else {
        Jukebox* created = Jukebox::Instance();
        ASSERT_NE(created, nullptr);
        // Destruction is deferred, so the frame after it is needed before the ended state can be
        // checked.
        engine::Destroy(&created->gameObject());
        Frame();
    }
    EXPECT_TRUE(Jukebox::isApplicationQuitting());
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    // Asked twice because the first refusal must not reset the state and let the next call create
    // an object.
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_TRUE(world().FindAllOfType<Jukebox>(true).empty()) << "nothing created again";
    // The ended state belongs to one type: Lantern can still create its instance after Jukebox is
    // finished.
    EXPECT_FALSE(Lantern::isApplicationQuitting());
    EXPECT_NE(Lantern::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, GameSingletonEndTest,
                         ::testing::Values(EndCase{"SceneUnloaded", true},
                                           EndCase{"CreatedObjectDestroyed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroying one of several copies ends nothing: the lookup keeps, or finds, a live one.
struct CopyCase {
    const char* name;
    bool looked_up_first;  // the placed copy was already kept when the other went
    bool destroy_kept;     // the kept (placed) copy goes, the extra one survives
};

class GameSingletonCopyTest : public GameSingletonTest,
                              public ::testing::WithParamInterface<CopyCase> {};

TEST_P(GameSingletonCopyTest, DestroyingOneOfTwoCopiesKeepsTheSingleton) {
    const CopyCase& c = GetParam();
    world().LoadSceneAsync("Level");
    Frame();
    engine::Object* extra = engine::Object::Create("Extra");
    // The order matters. The component is added to an inactive object and disabled before the
    // object is switched on, so at no point is it enabled.
    extra->SetActive(false);
    extra->AddComponent<Jukebox>()->SetEnabled(false);
    extra->SetActive(true);  // a copy that was never enabled
    engine::Ref<Jukebox> placed(world().FindFirstOfType<Jukebox>());
    // Checks the setup: the search must give the placed copy, since the steps below treat it as
    // the kept one.
    ASSERT_EQ(placed->gameObject().name(), "Placed");
    // Without this lookup the singleton holds no instance when the extra copy goes, and that
    // destruction must still not end the type.
    if (c.looked_up_first) {
        ASSERT_EQ(Jukebox::Instance(), placed.get());
    }
    // Takes effect at once, so the state can be checked without running a frame.
    engine::DestroyImmediate(c.destroy_kept ? &placed->gameObject() : extra);

    EXPECT_FALSE(Jukebox::isApplicationQuitting());
    Jukebox* found = Jukebox::Instance();
    ASSERT_NE(found, nullptr);
    // When the placed copy goes, the disabled extra is found. A disabled component on an active
    // object therefore counts for the search, unlike one on an inactive object.
    EXPECT_EQ(found->gameObject().name(), c.destroy_kept ? "Extra" : "Placed");
    EXPECT_EQ(ObjectsNamed(Jukebox::ObjectName()), 0u) << "no new object while a copy lives";

    // No other copy is left now, so this destruction has to end the type where the previous one
    // did not.
    engine::DestroyImmediate(&found->gameObject());
    EXPECT_TRUE(Jukebox::isApplicationQuitting()) << "the last one ends the singleton";
    EXPECT_EQ(Jukebox::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Copies, GameSingletonCopyTest,
                         ::testing::Values(CopyCase{"ExtraGoesBeforeAnyLookup", false, false},
                                           CopyCase{"ExtraGoesAfterTheLookup", true, false},
                                           CopyCase{"KeptGoesExtraSurvives", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies that go in one destruction (an object and its child) are not each other's survivors.
TEST_F(GameSingletonTest, CopiesDestroyedTogetherEndTheSingleton) {
    engine::Object* parent = engine::Object::Create("Parent");
    parent->AddComponent<Jukebox>();
    engine::Object* child = engine::Object::Create("Child");
    child->AddComponent<Jukebox>();
    child->transform().SetParent(&parent->transform(), false);
    ASSERT_NE(Jukebox::Instance(), nullptr);
    // Both components go in this one call. While the first is being removed the second may still
    // be reachable, but taking it as the survivor would leave the singleton holding a component
    // about to vanish.
    engine::DestroyImmediate(parent);
    EXPECT_TRUE(Jukebox::isApplicationQuitting());
    EXPECT_EQ(Jukebox::Instance(), nullptr);
}

TEST_F(GameSingletonTest, InstanceAskedForDuringCreationIsTheNewComponent) {
    Echo* echo = Echo::Instance();
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->seen, echo);
    // One Echo in the world shows that the nested lookup did not lead to a second creation.
    EXPECT_EQ(world().FindAllOfType<Echo>(true).size(), 1u);
    EXPECT_TRUE(echo->gameObject().isPersistent());
}

TEST_F(GameSingletonTest, EveryWorldStartsWithoutAnInstance) {
    Jukebox* created = Jukebox::Instance();
    // Ends the type in the first world, so the checks after the switch show that the ended state
    // does not carry over.
    engine::DestroyImmediate(&created->gameObject());
    ASSERT_EQ(Jukebox::Instance(), nullptr);

    // The old world is destroyed before the new one is built. Assigning directly would construct
    // the second world while the first was still alive.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    EXPECT_FALSE(Jukebox::isApplicationQuitting());
    EXPECT_NE(Jukebox::Instance(), nullptr);
}

}  // namespace
